#include "generic/resources/resource_mapping.h"

#include <gtest/gtest.h>

#include "generic/resources/tests/resource_test_support.h"

namespace vhapplication {
namespace {

using testing::COUNTING_TYPE;
using testing::id;

// A table of names, each holding a plain resource (so it is a real entry)
// and, for aliases, a mapping.
class ResourceMappingTable : public ::testing::Test {
protected:
    void plain(const char* name) { table[id(name)].push_back(type.create_resource({}, {})); }
    RESOURCE_MAPPING_IMP& alias(const char* name, const char* target, const char* filter = "", bool final = false) {
        RESOURCE_SET& set = table[id(name)];
        if (RESOURCE_MAPPING_IMP* existing = find_mapping(set)) {
            existing->add_entry(id(target), vhcore::STRING(filter), final);
            return *existing;
        }
        auto* mapping = new RESOURCE_MAPPING_IMP(id(target), vhcore::STRING(filter), final);
        set.push_back(RESOURCE_REFERENCE(mapping));
        return *mapping;
    }
    // The name whose set the look-up reaches, or "<null>".
    std::string resolve(const char* name, const char* filter = "") {
        RESOURCE_ID resolved;
        const RESOURCE_SET* set = follow_resource_mappings(table, id(name), vhcore::STRING(filter), resolved);
        if (!set) return "<null>";
        EXPECT_EQ(set, &table.at(resolved));
        return resolved.c_str();
    }

    COUNTING_TYPE type;
    RESOURCE_TABLE table;
};

TEST_F(ResourceMappingTable, FilterTextChoosesTheEntry) {
    plain("button_fr");
    plain("button_en");
    alias("button", "button_fr", "fr");
    alias("button", "button_en", "");
    EXPECT_EQ(resolve("button", "fr"), "button_fr");
    EXPECT_EQ(resolve("button", "en"), "button_en");
    EXPECT_EQ(resolve("button", ""), "button_fr");  // no filter text: the first entry

    // Only fr and de: under en no entry applies and the alias's own set answers.
    plain("title_fr");
    plain("title_de");
    alias("title", "title_fr", "fr");
    alias("title", "title_de", "de");
    EXPECT_EQ(resolve("title", "en"), "title");
    EXPECT_EQ(resolve("title", "de"), "title_de");
}

TEST_F(ResourceMappingTable, ChainsFollowUntilFinalOrUnmapped) {
    plain("c");
    alias("a", "b");
    alias("b", "c");
    EXPECT_EQ(resolve("a"), "c");

    alias("x", "b", "", true);
    EXPECT_EQ(resolve("x"), "b");  // final: b's own mapping is not followed

    alias("dangling", "nowhere");
    EXPECT_EQ(resolve("dangling"), "<null>");
    EXPECT_EQ(resolve("unknown"), "<null>");
}

TEST_F(ResourceMappingTable, CirclesAnswerNull) {
    alias("p", "q");
    alias("q", "r");
    alias("r", "p");
    EXPECT_EQ(resolve("p"), "<null>");
    alias("self", "self");
    EXPECT_EQ(resolve("self"), "<null>");
    // A final entry back to the start ends at that name instead.
    alias("s", "t");
    alias("t", "s", "", true);
    EXPECT_EQ(resolve("s"), "s");
}

TEST(ResourceMappingCache, RoundTripsWithItsByteCount) {
    RESOURCE_MAPPING_IMP mapping(id("a/b"), vhcore::STRING(""), true);
    mapping.add_entry(id("c"), vhcore::STRING("fr"), false);
    testing::BYTES_OUTPUT out;
    ASSERT_EQ(mapping.write_cache(out.stream.get()), 0);
    EXPECT_EQ(out.bytes().size(), 28u);

    RESOURCE_REFERENCE read = RESOURCE_MAPPING_TYPE_IMP::get_instance().create_resource({}, {});
    auto* copy = static_cast<RESOURCE_MAPPING_IMP*>(read.get());
    ASSERT_EQ(copy->entries.size(), 1u);  // the placeholder
    testing::BYTES_INPUT in(out.bytes());
    ASSERT_EQ(copy->read_cache(&in), 0);
    ASSERT_EQ(copy->entries.size(), 2u);
    EXPECT_EQ(copy->entries[0].target, id("a/b"));
    EXPECT_TRUE(copy->entries[0].final);
    EXPECT_EQ(copy->entries[1].filter, "fr");
    EXPECT_FALSE(copy->entries[1].final);

    // Cut short: a non-zero status.
    std::vector<uint8_t> cut(out.bytes().begin(), out.bytes().end() - 3);
    testing::BYTES_INPUT short_in(cut);
    EXPECT_NE(copy->read_cache(&short_in), 0);
}

}  // namespace
}  // namespace vhapplication
