#include "generic/memory/pool_configuration.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace vhcore {
namespace {

class PoolConfiguration : public ::testing::Test {
protected:
    void read(const std::string& text) {
        std::istringstream in(text);
        read_pool_configuration(in);
    }
    static std::optional<std::pair<int32_t, int32_t>> counts(const char* name) {
        POOL_PAGE_COUNTS c;
        if (!pool_configuration_find_page_counts(name, c)) return std::nullopt;
        return std::make_pair(c.first, c.later);
    }
    // Each entry as {size, page count}.
    static std::optional<std::vector<std::pair<uint32_t, uint32_t>>> section(const char* name) {
        std::vector<uint64_t> entries;
        if (!pool_configuration_find_size_classes(name, entries)) return std::nullopt;
        std::vector<std::pair<uint32_t, uint32_t>> out;
        for (uint64_t e : entries) out.emplace_back(size_class_entry_size(e), size_class_entry_page_count(e));
        return out;
    }
    void TearDown() override { pool_configuration_reset(); }
};

using COUNTS = std::optional<std::pair<int32_t, int32_t>>;
using ENTRIES = std::vector<std::pair<uint32_t, uint32_t>>;

TEST_F(PoolConfiguration, PoolListLines) {
    read("EARLY = 5\n"  // before any header: ignored
         "[Simple Pool Allocators]\n"
         "SMALL_OBJECT_POOL=256\n"
         "TYPED_VALUE = 0x4000, 0\n"
         "RECORD = 100, 20\n"
         "  ; RECORD = 1\n"
         "RECORD = 300, 30\n"  // a repeated key replaces
         "NO_VALUE\n"
         "ZERO = 0, 10\n"
         "NEGATIVE_HEX = 0x80000000\n"
         "BARE_HEX = 0x\n"
         "UPPER_X = 0X10\n"
         "LEADING_ZERO = 010\n"
         "HEX_TAIL = 0x1fz9, 7\n"
         " = 5\n"
         "NEGATIVE_LATER = 16, -1\n"
         "LAST = 7, 8");  // no final line feed
    const std::pair<const char*, COUNTS> cases[] = {
        {"EARLY", std::nullopt},
        {"SMALL_OBJECT_POOL", std::make_pair(256, 256)},
        {"TYPED_VALUE", std::make_pair(16384, 16384)},
        {"RECORD", std::make_pair(300, 30)},
        {"NO_VALUE", std::nullopt},
        {"ZERO", std::nullopt},
        {"NEGATIVE_HEX", std::nullopt},
        {"BARE_HEX", std::nullopt},
        {"UPPER_X", std::nullopt},  // decimal "0X10" reads as 0
        {"LEADING_ZERO", std::make_pair(10, 10)},
        {"HEX_TAIL", std::make_pair(0x1f, 7)},
        {"", std::nullopt},
        {"NEGATIVE_LATER", std::make_pair(16, 16)},  // never a page of billions
        {"LAST", std::make_pair(7, 8)},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(counts(name), expected) << name;
    EXPECT_EQ(counts(nullptr), std::nullopt);
}

TEST_F(PoolConfiguration, SizeClassSections) {
    read("[Multi Threaded STL Allocator]\r\n"
         "[String Allocator]\r\n"
         "64, 0x200\r\n"
         "64\r\n"
         "32\r\n"
         "16\r\n"
         "48 , -5\r\n"
         "0, 10\r\n"
         "-8\r\n"
         "[POOL_ALLOCATION_DISABLED]\r\n"
         "96\r\n"
         "   [ Spaced Name ]   \r\n"
         "8\r\n"
         "[Unclosed\r\n"
         "12\r\n"
         "[]\r\n"
         "20\r\n"
         "[Simple Pool Allocators]\r\n"
         "X = 4\r\n"
         "[String Allocator]\r\n"
         "128\r\n");
    EXPECT_EQ(section("Multi Threaded STL Allocator"), ENTRIES{});  // present, no classes
    EXPECT_EQ(section("String Allocator"),
              (ENTRIES{{64, 512}, {64, 0}, {32, 0}, {16, 0}, {48, 0}, {96, 0}, {128, 0}}));
    EXPECT_EQ(section(" Spaced Name "), (ENTRIES{{8, 0}}));
    EXPECT_EQ(section("Unclosed"), (ENTRIES{{12, 0}}));
    EXPECT_EQ(section(""), (ENTRIES{{20, 0}}));
    EXPECT_EQ(section("Spaced Name"), std::nullopt);
    EXPECT_EQ(section("POOL_ALLOCATION_DISABLED"), std::nullopt);
    EXPECT_EQ(section("Simple Pool Allocators"), std::nullopt);
    EXPECT_EQ(section(nullptr), std::nullopt);
    EXPECT_EQ(counts("X"), std::make_pair(4, 4));
}

TEST_F(PoolConfiguration, FilesAndReset) {
    EXPECT_TRUE(read_pool_configuration_file(CORVANE_TEST_DATA "/pools.ini"));
    EXPECT_EQ(counts("RECORD"), std::make_pair(2048, 512));
    EXPECT_EQ(section("Multi Threaded C Allocator"), (ENTRIES{{16, 0}, {64, 256}}));

    EXPECT_FALSE(read_pool_configuration_file(CORVANE_TEST_DATA "/no such file.ini"));
    EXPECT_EQ(counts("RECORD"), std::nullopt);

    read("[Simple Pool Allocators]\nRECORD=1\n");
    pool_configuration_reset();
    EXPECT_EQ(counts("RECORD"), std::nullopt);
}

TEST(PoolConfigurationDefaults, BuiltInLists) {
    std::vector<uint64_t> v;
    set_default_pool_size_classes(v);
    ASSERT_EQ(v.size(), 37u);
    EXPECT_EQ(v[0], make_size_class_entry(4, 0));
    EXPECT_EQ(v[36], make_size_class_entry(4096, 64));
    set_default_single_threaded_pool_size_classes(v);
    ASSERT_EQ(v.size(), 32u);
    EXPECT_EQ(v[31], make_size_class_entry(1536, 0));
    set_default_c_allocator_size_classes(v);
    ASSERT_EQ(v.size(), 17u);
    EXPECT_EQ(v[0], make_size_class_entry(4, 256));
    set_default_string_allocator_size_classes(v);
    ASSERT_EQ(v.size(), 47u);
    EXPECT_EQ(v[46], make_size_class_entry(3084, 16));
}

}  // namespace
}  // namespace vhcore
