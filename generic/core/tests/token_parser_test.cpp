#include "generic/core/token_parser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace vhcore {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

std::vector<std::string> split(TOKEN_PARSER& parser, const char* text) {
    TOKENISER tokeniser{STRING(text)};
    std::vector<std::string> out;
    for (const STRING& token : tokeniser.tokens(parser)) out.emplace_back(token.view());
    return out;
}

struct CASE {
    const char* name;
    std::function<std::unique_ptr<TOKEN_PARSER>()> make;
    const char* text;
    std::vector<std::string> expected;
};

template <class T, class... ARGS>
std::function<std::unique_ptr<TOKEN_PARSER>()> parser(ARGS... args) {
    return [=] { return std::unique_ptr<TOKEN_PARSER>(new T(args...)); };
}

TEST(TokenParsers, Examples) {
    const CASE cases[] = {
        {"word", parser<WORD_PARSER>(), "  a b  ", {"a", "b"}},
        {"word empty", parser<WORD_PARSER>(), "", {}},
        {"word blank", parser<WORD_PARSER>(), "   ", {}},
        {"word zero-width space", parser<WORD_PARSER>(), "a\xE2\x80\x8B" "b\tc\xC2\xA0" "d", {"a", "b", "c", "d"}},
        {"line crlf", parser<LINE_PARSER>(), "a\r\n\r\nb", {"a", "", "b"}},
        {"line lf", parser<LINE_PARSER>(), "a\n", {"a"}},
        {"line cr", parser<LINE_PARSER>(), "\r", {""}},
        {"line mixed", parser<LINE_PARSER>(), "a\rb\nc\n\nd", {"a", "b", "c", "", "d"}},
        {"line blanks kept", parser<LINE_PARSER>(), " x \n", {" x "}},
        {"comma empty field", parser<COMMA_SEPARATED_WORD_PARSER>(), "a,,b", {"a", "", "b"}},
        {"comma trailing", parser<COMMA_SEPARATED_WORD_PARSER>(), "a,", {"a", ""}},
        {"comma leading", parser<COMMA_SEPARATED_WORD_PARSER>(), ",b", {"", "b"}},
        {"comma spaces", parser<COMMA_SEPARATED_WORD_PARSER>(), "a , b", {"a", "b"}},
        {"comma separator only", parser<COMMA_SEPARATED_WORD_PARSER>(U',', true), "a b ,c", {"a b ", "c"}},
        {"hyphen separator", parser<COMMA_SEPARATED_WORD_PARSER>(U'-', false), "1-2-", {"1", "2", ""}},
        {"quoted phrase", parser<QUOTED_WORD_PARSER>(), "say \"hello world\" now", {"say", "hello world", "now"}},
        {"quote inside word", parser<QUOTED_WORD_PARSER>(), "ab\"cd ef\"", {"ab\"cd", "ef\""}},
        {"empty quotes", parser<QUOTED_WORD_PARSER>(), "\"\"", {""}},
        {"unclosed quote", parser<QUOTED_WORD_PARSER>(), "\"abc", {"abc"}},
        {"closing quote ends token", parser<QUOTED_WORD_PARSER>(), "\"a b\"c", {"a b", "c"}},
        {"no escapes", parser<QUOTED_WORD_PARSER>(), "\"a\\\"b c", {"a\\", "b", "c"}},
        {"other quote pair", parser<QUOTED_WORD_PARSER>(U'(', U')'), "(a (b) c) d", {"a (b) c", "d"}},
        {"comma quoted", parser<COMMA_SEPARATED_QUOTED_WORD_PARSER>(), "\"a,b\",c", {"a,b", "c"}},
        {"comma quoted empty", parser<COMMA_SEPARATED_QUOTED_WORD_PARSER>(), "a,,\"\",", {"a", "", "", ""}},
        {"malformed utf-8", parser<COMMA_SEPARATED_WORD_PARSER>(), "\xE2\x82,\xC3" "a,\xFF", {"\xE2\x82", "\xC3" "a", "\xFF"}},
        {"values", parser<VALUE_PARSER>(), "-1,-1,-1", {"-1", "-1", "-1"}},
        {"values with units", parser<VALUE_PARSER>(), "10px;20", {"10", "20"}},
    };
    for (const CASE& c : cases) {
        std::unique_ptr<TOKEN_PARSER> p = c.make();
        EXPECT_THAT(split(*p, c.text), ElementsAreArray(c.expected)) << c.name;
    }
}

TEST(TokenParsers, NextTokenAnswersFalseAtTheEnd) {
    WORD_PARSER p;
    TOKENISER t{STRING(" a ")};
    EXPECT_TRUE(t.next_token(p));
    EXPECT_EQ(p.current_token, "a");
    EXPECT_TRUE(p.has_token());
    EXPECT_FALSE(t.next_token(p));
    EXPECT_FALSE(p.has_token());
    EXPECT_FALSE(t.next_token(p));
}

TEST(TokenParsers, AppendTokensCountsEmptyTokens) {
    std::vector<STRING> out{STRING("kept")};
    WORD_PARSER words;
    TOKENISER a{STRING("a b")};
    EXPECT_EQ(a.append_tokens(words, out), 3u);
    COMMA_SEPARATED_WORD_PARSER fields;
    TOKENISER b{STRING("a,")};
    EXPECT_EQ(b.append_tokens(fields, out), 5u);
    EXPECT_THAT(out, ElementsAre("kept", "a", "b", "a", ""));
}

TEST(TokenParsers, WholeTextTokenSharesTheBlock) {
    const STRING text("word");
    WORD_PARSER p;
    TOKENISER t(text);
    ASSERT_TRUE(t.next_token(p));
    EXPECT_EQ(p.current_token.handle(), text.handle());
}

TEST(TokenParsers, ResetStartsAnotherText) {
    LINE_PARSER lines;
    EXPECT_THAT(split(lines, "a\r"), ElementsAre("a"));
    lines.reset();
    // The CR that ended the last text does not swallow this LF.
    EXPECT_THAT(split(lines, "\nb"), ElementsAre("", "b"));

    WORD_PARSER words;
    EXPECT_THAT(split(words, "one two three"), ElementsAre("one", "two", "three"));
    words.reset();
    EXPECT_THAT(split(words, "x y"), ElementsAre("x", "y"));
}

// A parser that ends tokens on ';' without skipping or consuming it.
class STUBBORN_PARSER : public TOKEN_PARSER {
public:
    bool is_separator(char32_t c) override { return c == U' '; }
    bool is_token_end(char32_t c, int32_t&) override { return c == U';' || c == U' '; }
};

TEST(TokenParsers, EveryCallMakesProgress) {
    STUBBORN_PARSER p;
    EXPECT_THAT(split(p, "a;b"), ElementsAre("a", "", "b"));
}

class COLLECTING_PARSER : public TOKEN_PARSER {
public:
    bool is_character_mode() const override { return true; }
    void add_character(char32_t c) override { collected.push_back(c); }
    bool is_separator(char32_t c) override { return c == U' '; }
    bool is_token_end(char32_t c, int32_t& skip) override {
        if (c == U'\\') {
            skip = 1;
            return false;
        }
        return c == U'|';
    }
    std::u32string collected;
};

TEST(TokenParsers, CharacterMode) {
    COLLECTING_PARSER p;
    TOKENISER t{STRING("|a\\b\xC3\xA9|c")};
    std::vector<std::u32string> tokens;
    while (t.next_token(p)) {
        EXPECT_TRUE(p.current_token.is_empty());  // the engine sets no token in this mode
        tokens.push_back(p.collected);
        p.collected.clear();
    }
    // An end answer on a token's first character keeps that character and
    // ends the token after it; skipped characters are not collected.
    EXPECT_THAT(tokens, ElementsAre(U"|", U"ab\u00E9", U"|", U"c"));
}

TEST(SizeInfoList, ParseDistributeAndText) {
    SIZE_INFO_LIST list;
    list.parse(STRING("100,-1,-2"));
    EXPECT_EQ(list.fixed_total, 100);
    EXPECT_EQ(list.weight_total, 3);
    EXPECT_EQ(list.weighted_count(), 2);
    auto shares = [&] {
        std::vector<int32_t> out;
        for (const SIZE_INFO* item : list.items()) out.push_back(item->share);
        return out;
    };
    list.distribute(400, 1.0f);
    EXPECT_THAT(shares(), ElementsAre(100, 100, 200));
    list.distribute(401, 1.0f);
    EXPECT_THAT(shares(), ElementsAre(100, 100, 201));
    EXPECT_EQ(list.total_share(), 401);
    list.distribute(50, 1.0f);  // no room: the weighted items keep their shares
    EXPECT_THAT(shares(), ElementsAre(100, 100, 201));
    list.distribute(400, 0.5f);  // rounding remainders carried to later items
    EXPECT_THAT(shares(), ElementsAre(50, 116, 234));

    STRING text("w=");
    list.to_text(text);
    EXPECT_EQ(text, "w=100,-1,-2");

    list.add_value(7);
    list.add_item(SIZE_INFO{-5, 0});
    EXPECT_EQ(list.fixed_total, 107);
    EXPECT_EQ(list.weight_total, 8);
    list.clear();
    EXPECT_TRUE(list.items().empty());
    EXPECT_EQ(list.fixed_total, 0);
    EXPECT_EQ(list.weight_total, 0);
    STRING none;
    list.to_text(none);
    EXPECT_EQ(none, "");
}

TEST(SizeInfoList, OddTokensAndLargeSizes) {
    SIZE_INFO_LIST list;
    list.parse(STRING("--3, 5-2; -"));
    std::vector<int32_t> values;
    for (const SIZE_INFO* item : list.items()) values.push_back(item->value);
    EXPECT_THAT(values, ElementsAre(0, 5, 0));

    // Space x weight beyond 32 bits still divides exactly.
    SIZE_INFO_LIST big;
    big.add_value(-1000000);
    big.add_value(-1);
    big.distribute(2000000000, 1.0f);
    EXPECT_EQ(big.total_share(), 2000000000);
    EXPECT_EQ(big.items()[1]->share, 2000);
}

}  // namespace
}  // namespace vhcore
