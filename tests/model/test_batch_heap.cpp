// The page arithmetic of the batch heap's set-up, and the heap after it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "model/batch_heap.h"

TEST(BatchHeap, WholePagesOfABlock) {
    constexpr std::uintptr_t P = 0x1000;
    struct row {
        std::uintptr_t at;
        std::size_t bytes;
        std::uintptr_t begin, end;
    };
    const row rows[] = {
        {0x10000, 3 * P, 0x10000, 0x10000 + 3 * P},          // aligned both ends
        {0x10001, 3 * P, 0x11000, 0x10000 + 3 * P},          // start rounded up, end down
        {0x10000, 3 * P - 1, 0x10000, 0x10000 + 2 * P},      // a page less one byte is not whole
        {0x10800, P, 0x11000, 0x11000},                      // within two pages: none whole
        {0x10001, 10, 0x11000, 0x11000},                     // within one page
        {0x10000, 0, 0x10000, 0x10000},                      // nothing
    };
    for (const row& r : rows) {
        const address_span s = whole_pages(r.at, r.bytes, P);
        EXPECT_EQ(s.begin, r.begin) << std::hex << r.at << " + " << r.bytes;
        EXPECT_EQ(s.end, r.end) << std::hex << r.at << " + " << r.bytes;
    }
}

TEST(BatchHeap, AllocationsWorkAfterSetUp) {
    prepare_batch_heap();
    // Blocks below and above the usual mapping threshold, written whole and
    // read back.
    for (std::size_t bytes : {std::size_t(64), std::size_t(1) << 20, std::size_t(80) << 20}) {
        auto* p = static_cast<unsigned char*>(std::malloc(bytes));
        ASSERT_NE(p, nullptr);
        std::memset(p, 0xa5, bytes);
        EXPECT_EQ(p[0], 0xa5);
        EXPECT_EQ(p[bytes - 1], 0xa5);
        std::free(p);
    }
}
