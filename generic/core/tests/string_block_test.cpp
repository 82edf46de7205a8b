#include <gtest/gtest.h>

#include <string>

#include "generic/core/string.h"
#include "generic/memory/allocation.h"
#include "generic/memory/size_class_allocator.h"

namespace vhcore {
namespace {

// Blocks of L + 9 bytes come from the string allocator's classes up to 3,096
// bytes and from the heap above; both carry the size header.
TEST(StringBlocks, ComeFromTheStringAllocator) {
    MULTI_THREADED_SIZE_CLASS_ALLOCATOR& strings = init_string_allocator_pools();
    for (int32_t length : {1, 15, 3087, 3088, 100000}) {
        void* block = allocate_string_block(length);
        EXPECT_EQ(read_allocation_header(block, 8), static_cast<uint64_t>(length) + 9) << length;
        EXPECT_EQ(strings.pool_for_size(length + 9) != nullptr, length <= 3087) << length;
        free_string_block(block);
    }
    const std::string text(3087, 'x');
    STRING s(text.c_str());
    STRING copy = s;
    EXPECT_EQ(copy.view(), text);
    EXPECT_EQ(read_allocation_header(s.handle() - 4, 8), 3096u);
}

}  // namespace
}  // namespace vhcore
