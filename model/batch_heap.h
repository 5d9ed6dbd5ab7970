// The heap of a batch run: it builds one model and exits, so what it frees
// is kept for its next allocations, and its first block of memory is backed
// by transparent huge pages where the system gives them on request.
#pragma once

#include <cstddef>
#include <cstdint>

struct address_span {
    std::uintptr_t begin = 0, end = 0;  // end == begin: empty
};

// The whole pages of `page` bytes (a power of two) within [at, at + bytes).
address_span whole_pages(std::uintptr_t at, std::size_t bytes, std::uintptr_t page);

// Sets the heap up for a batch run; call once, before the run allocates.
// Without glibc this does nothing.
void prepare_batch_heap();
