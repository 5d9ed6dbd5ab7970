// Heap set-up of a batch run.
#include "model/batch_heap.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#endif

address_span whole_pages(std::uintptr_t at, std::size_t bytes, std::uintptr_t page) {
    const std::uintptr_t begin = (at + page - 1) & ~(page - 1), end = (at + bytes) & ~(page - 1);
    return end > begin ? address_span{begin, end} : address_span{begin, begin};
}

void prepare_batch_heap() {
#if defined(__GLIBC__)
    // The model's nucleotide array and the closure's constraint lists grow
    // to megabytes. Large blocks come from the heap instead of mappings of
    // their own, freed memory is not given back, and a first block taken
    // and freed at once leaves its huge pages to what comes after: a run
    // then faults a few hundred times instead of ten thousand.
    constexpr std::size_t FIRST_BLOCK = std::size_t(64) << 20;
    constexpr std::uintptr_t HUGE_PAGE = std::uintptr_t(2) << 20;
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    void* block = std::malloc(FIRST_BLOCK);
    if (!block) return;
    const address_span s = whole_pages(reinterpret_cast<std::uintptr_t>(block), FIRST_BLOCK, HUGE_PAGE);
    // Advice only: a system without transparent huge pages refuses it.
    if (s.end > s.begin) madvise(reinterpret_cast<void*>(s.begin), s.end - s.begin, MADV_HUGEPAGE);
    std::free(block);
#endif
}
