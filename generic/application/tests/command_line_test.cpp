#include "generic/application/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using vhapplication::COMMAND_LINE;

namespace {

std::vector<std::string> items_of(const COMMAND_LINE& line) {
    std::vector<std::string> out;
    for (const vhcore::STRING& item : line) out.emplace_back(item.view());
    return out;
}

}  // namespace

TEST(CommandLine, EveryArgumentAfterTheProgramBecomesAnItemWithQuotesRemoved) {
    const char* argv[] = {"corvane.exe", "--a=b", "--a",   "-a=",         "---a", "-",
                          "--",          "x\"y z\"", "\"\"", "caf\xC3\xA9", "--A"};
    COMMAND_LINE line;
    line.parse(static_cast<int32_t>(std::size(argv)), argv);
    const std::vector<std::string> expected = {"--a=b", "--a", "-a=", "---a", "-", "--", "xy z", "", "caf\xC3\xA9", "--A"};
    EXPECT_EQ(items_of(line), expected);
    EXPECT_EQ(line.get_item_count(), expected.size());
    EXPECT_EQ(line.get_item(0).view(), "--a=b");
    EXPECT_TRUE(line.get_item(expected.size()).is_empty());
    EXPECT_TRUE(line.get_item(~0ull).is_empty());

    const struct {
        const char* text;
        bool present;
    } cases[] = {
        {"--a", true},   {"--a=b", true},  {"a", false},   {"--a=", false}, {"--A", true},
        {"--b", false},  {"-A=", false},   {"--", true},   {"caf\xC3\xA9", true}, {"CAF\xC3\x89", false},
        {"xy z", true},  {"x\"y z\"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(line.has_option(c.text), c.present) << c.text;
}

TEST(CommandLine, NoArgumentsAndALaterParseAppends) {
    const char* program_only[] = {"corvane"};
    COMMAND_LINE line;
    line.parse(1, program_only);
    EXPECT_EQ(line.get_item_count(), 0u);
    EXPECT_TRUE(line.get_item(0).is_empty());
    EXPECT_FALSE(line.has_option(""));

    const char* first[] = {"corvane", "--one"};
    const char* second[] = {"corvane", "two"};
    line.parse(2, first);
    line.parse(2, second);
    EXPECT_EQ(items_of(line), (std::vector<std::string>{"--one", "two"}));
}
