#include "generic/system/library_memory_hooks.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <openssl/crypto.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "generic/memory/allocation.h"
#include "generic/memory/size_class_allocator.h"

namespace vhcore {
namespace {

TEST(LibraryMemoryHooksTest, StrdupCopiesWithItsTerminator) {
    char* empty = c_allocator_strdup("");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty[0], '\0');
    EXPECT_EQ(read_allocation_header(empty, 8), 1u);
    char* copy = c_allocator_strdup("some text");
    EXPECT_STREQ(copy, "some text");
    EXPECT_EQ(c_allocator_strdup(nullptr), nullptr);
    c_allocator_free(empty);
    c_allocator_free(copy);
}

TEST(LibraryMemoryHooksTest, CallocZeroesReusedBlocksAndRefusesOverflow) {
    for (int round = 0; round < 4; ++round) {
        auto* dirty = static_cast<unsigned char*>(c_allocator_curl_malloc(48));
        std::memset(dirty, 0xAB, 48);
        c_allocator_free(dirty);
        auto* clean = static_cast<unsigned char*>(c_allocator_calloc(6, 8));
        ASSERT_NE(clean, nullptr);
        for (int i = 0; i < 48; ++i) ASSERT_EQ(clean[i], 0) << i;
        c_allocator_free(clean);
    }
    EXPECT_EQ(c_allocator_calloc(SIZE_MAX / 2, 4), nullptr);
    void* none = c_allocator_calloc(0, 16);
    c_allocator_free(none);
}

TEST(LibraryMemoryHooksDeathTest, LibrariesAllocateThroughThePools) {
    // A fresh process: OpenSSL takes new hooks only before its first allocation.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (!network_library_startup() || !network_library_startup()) std::_Exit(2);
            CRYPTO_malloc_fn malloc_hook = nullptr;
            CRYPTO_realloc_fn realloc_hook = nullptr;
            CRYPTO_free_fn free_hook = nullptr;
            CRYPTO_get_mem_functions(&malloc_hook, &realloc_hook, &free_hook);
            if (malloc_hook != &c_allocator_malloc || realloc_hook != &c_allocator_realloc) std::_Exit(3);
            // Blocks of the allocator carry the requested size in front.
            void* block = OPENSSL_malloc(100);
            if (read_allocation_header(block, 8) != 100) std::_Exit(4);
            block = OPENSSL_realloc(block, 300);
            if (read_allocation_header(block, 8) != 300) std::_Exit(5);
            OPENSSL_free(block);
            curl_slist* list = curl_slist_append(nullptr, "Accept: application/json");
            if (!list || read_allocation_header(list, 8) != sizeof(curl_slist)) std::_Exit(6);
            curl_slist_free_all(list);
            network_library_cleanup();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace vhcore
