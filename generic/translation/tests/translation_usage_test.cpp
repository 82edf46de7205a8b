#include "generic/translation/translation_usage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "generic/core/string_builder.h"
#include "generic/files/tests/temp_tree.h"
#include "generic/logging/log_entry.h"
#include "generic/logging/log_manager.h"
#include "generic/translation/language_text_file.h"
#include "generic/logging/tests/log_capture.h"

namespace vhtranslation {
namespace {

using vhcore::testing::TEMP_TREE;

uint32_t u32(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

// The log lines of one write_usage_data call.
std::vector<std::string> logged_usage(vhcore::FILE_ITEM* folder, const std::map<uint32_t, uint32_t>& usage) {
    vhcore::testing::LOG_CAPTURE capture({.channel = &translation_usage_log_channel, .with_function = true});
    EXPECT_TRUE(capture.started());
    write_usage_data(folder, usage);
    capture.stop();
    return capture.texts();
}

TEST(TranslationUsage, RankingFileOrdersByCountThenId) {
    TEMP_TREE tree;
    ASSERT_TRUE(tree.ok());
    const auto lines = logged_usage(tree.item("").get(), {{10, 5}, {3, 5}, {7, 9}});
    const std::string file = tree.read("preload.ltp");
    ASSERT_EQ(file.size(), 8u + 4 + 3 * 8);
    EXPECT_EQ(file.substr(6, 2), std::string("\x04\x00", 2));  // data version 4
    EXPECT_EQ(u32(file, 8), 3u);
    const std::vector<uint32_t> records{u32(file, 12), u32(file, 16), u32(file, 20),
                                        u32(file, 24), u32(file, 28), u32(file, 32)};
    EXPECT_EQ(records, (std::vector<uint32_t>{7, 0, 3, 1, 10, 2}));
    EXPECT_EQ(read_preload_ranks(tree.item("").get()), (std::map<uint32_t, uint32_t>{{3, 1}, {7, 0}, {10, 2}}));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "write_usage_data|3 translations have been used at least once.");
    EXPECT_EQ(lines[1], "write_usage_data|Translation ID 7 has been used 9 times, placing it at rank 0. Preload: true");

    // A record count larger than the file keeps the records that are there.
    std::string cut = file;
    const uint32_t huge = 0xFFFFFFFF;
    std::memcpy(cut.data() + 8, &huge, 4);
    tree.write("preload.ltp", cut.substr(0, cut.size() - 4));
    EXPECT_EQ(read_preload_ranks(tree.item("").get()), (std::map<uint32_t, uint32_t>{{3, 1}, {7, 0}}));
    // Another data version is not a ranking.
    cut[6] = 5;
    tree.write("preload.ltp", cut);
    EXPECT_TRUE(read_preload_ranks(tree.item("").get()).empty());
}

TEST(TranslationUsage, PreloadStopsAtRankOneThousand) {
    TEMP_TREE tree;
    ASSERT_TRUE(tree.ok());
    std::map<uint32_t, uint32_t> usage;
    for (uint32_t id = 1; id <= 1500; ++id) usage[id] = 2000 - id;  // id n ranks n - 1
    const auto lines = logged_usage(tree.item("").get(), usage);
    ASSERT_EQ(lines.size(), 1501u);
    EXPECT_NE(lines[1001].find("rank 1000. Preload: true"), std::string::npos) << lines[1001];
    EXPECT_NE(lines[1002].find("rank 1001. Preload: false"), std::string::npos) << lines[1002];
    EXPECT_NE(lines[1500].find("rank 1499. Preload: false"), std::string::npos) << lines[1500];

    // Without a file every text is logged as not preloaded.
    const auto unwritten = logged_usage(nullptr, {{7, 1}});
    ASSERT_EQ(unwritten.size(), 2u);
    EXPECT_NE(unwritten[1].find("Preload: false"), std::string::npos) << unwritten[1];
}

TEST(TranslationUsage, StreamResources) {
    EXPECT_EQ(ltf_stream_type().get_name().view(), "LTF Stream");
    EXPECT_EQ(ltc_stream_type().get_name().view(), "LTC Stream");
    EXPECT_FALSE(ltf_stream_type().handles_extension(ltc_extension_symbol()));
    EXPECT_TRUE(ltc_stream_type().handles_extension(ltc_extension_symbol()));

    TEMP_TREE tree;
    ASSERT_TRUE(tree.ok());
    tree.write("english.ltf", "KEY-1: a\n");
    tree.write("french.ltf", "KEY-1: b\nSTR-1: c\n");
    LTF_STREAM_RESOURCE_REFERENCE resource(new LTF_STREAM_RESOURCE_IMP(tree.item("english.ltf"), ltf_stream_type()));
    EXPECT_FALSE(resource->is_loaded());
    ASSERT_TRUE(resource->load());
    EXPECT_EQ(resource->get_size(), 9u);
    const vhcore::INPUT_STREAM_REFERENCE first = resource->get_stream();
    // A second load replaces the stream and the file.
    ASSERT_TRUE(resource->load(vhcore::STRING("french.ltf")));
    EXPECT_NE(resource->get_stream().get(), first.get());
    EXPECT_EQ(resource->get_file()->get_name().view(), "french");
    // Only files of the resource's own type; a failed load holds nothing.
    EXPECT_FALSE(resource->load(vhcore::STRING("missing.ltf")));
    EXPECT_FALSE(resource->is_loaded());
    EXPECT_FALSE(resource->get_file());
    tree.write("other.ltc", "x");
    EXPECT_FALSE(resource->load(vhcore::STRING("other.ltc")));
}

}  // namespace
}  // namespace vhtranslation
