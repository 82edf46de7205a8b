#include "generic/json/json_text.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "generic/core/string_builder.h"
#include "generic/files/tests/temp_tree.h"
#include "generic/logging/log_entry.h"
#include "generic/logging/log_manager.h"
#include "generic/logging/tests/log_capture.h"

using namespace vhcore;

namespace {

JSON_VALUE parse(const char* text, bool expect_ok = true) {
    JSON_VALUE value;
    EXPECT_EQ(parse_json_text(text, &value), expect_ok) << text;
    return value;
}

JSON_VALUE object_of(std::initializer_list<std::pair<const char*, JSON_VALUE>> members) {
    JSON_VALUE object;
    object.make_object(0);
    for (const auto& [name, value] : members) object.set_member(name, JSON_VALUE(value));
    return object;
}

}  // namespace

TEST(JsonText, NumbersTakeTheNarrowestKind) {
    struct CASE {
        const char* number;
        JSON_KIND kind;
    };
    const CASE cases[] = {
        {"0", JSON_KIND_INT32},
        {"2147483647", JSON_KIND_INT32},
        {"-2147483648", JSON_KIND_INT32},
        {"2147483648", JSON_KIND_UINT32},
        {"4294967295", JSON_KIND_UINT32},
        {"4294967296", JSON_KIND_UINT64},
        {"18446744073709551615", JSON_KIND_UINT64},
        {"-2147483649", JSON_KIND_INT64},
        {"-9223372036854775808", JSON_KIND_INT64},
        {"18446744073709551616", JSON_KIND_DOUBLE},
        {"-9223372036854775809", JSON_KIND_DOUBLE},
        {"1.0", JSON_KIND_DOUBLE},
        {"1e2", JSON_KIND_DOUBLE},
    };
    for (const CASE& c : cases) {
        const std::string text = std::string("[") + c.number + "]";
        const JSON_VALUE value = parse(text.c_str());
        EXPECT_EQ(value.at(0).get_kind(), c.kind) << c.number;
    }
    EXPECT_EQ(parse("[4294967295]").at(0).get_uint_or(0), 4294967295u);
    EXPECT_EQ(parse("[-2147483649]").at(0).get_double_or(0), -2147483649.0);
    EXPECT_EQ(parse("[18446744073709551615]").at(0).get_uint64_or(0), 18446744073709551615ull);
}

// Extreme reals: each parses to the correctly rounded double or fails with
// a clear message; none may crash the reader or give a wrong finite value.
TEST(JsonText, ExtremeNumbersAreCorrectlyRoundedOrRefused) {
    struct CASE {
        const char* number;
        double expected;   // ignored when `refused`
        bool refused;
    };
    const double smallest = 4.9406564584124654e-324;
    const CASE cases[] = {
        // Near 1e-332 with 18 and more significant digits: far below the
        // smallest denormal, so zero.
        {"1.23456789012345678e-332", 0.0, false},
        {"9.99999999999999999e-333", 0.0, false},
        {"-1.23456789012345678e-332", -0.0, false},
        {"1e-400", 0.0, false},
        {"-1e-400", -0.0, false},
        {"1e-99999999999", 0.0, false},
        // Denormals, at and around the halfway point below the smallest.
        {"4.9406564584124654e-324", smallest, false},
        {"2.4703282292062328e-324", smallest, false},
        {"2.4703282292062327e-324", 0.0, false},
        {"2.2250738585072011e-308", 2.2250738585072009e-308, false},
        {"1.0000000000000000000e-310", 1e-310, false},
        // 18 to 20 significant digits, where a fast path gives up.
        {"0.123456789012345678", 0.123456789012345678, false},
        {"1.2345678901234567890", 1.2345678901234567890, false},
        {"9007199254740993.0", 9007199254740992.0, false},
        {"1.00000000000000011102230246251565404236316680908203125", 1.0, false},
        {"1.00000000000000011102230246251565404236316680908203126", 1.0000000000000002, false},
        {"123456789012345678901e-20", 1.23456789012345678901, false},
        {"1.7976931348623157e308", 1.7976931348623157e308, false},
        // Too big for a double: refused, never infinity or a wrong number.
        {"1e400", 0.0, true},
        {"-1e400", 0.0, true},
        {"1.8e308", 0.0, true},
        {"17976931348623159077e289", 0.0, true},
    };
    for (const CASE& c : cases) {
        const std::string text = std::string("[") + c.number + "]";
        JSON_VALUE value;
        STRING message;
        int32_t offset = -1;
        const bool ok = parse_json_text(text.c_str(), &value, &message, &offset);
        if (c.refused) {
            EXPECT_FALSE(ok) << c.number;
            EXPECT_EQ(message.view(), "Number too big to be stored in double.") << c.number;
            EXPECT_EQ(offset, 1) << c.number;
            continue;
        }
        ASSERT_TRUE(ok) << c.number << ": " << message.view();
        const double got = value.at(0).get_double_or(-1.0);
        EXPECT_EQ(value.at(0).get_kind(), JSON_KIND_DOUBLE) << c.number;
        EXPECT_EQ(got, c.expected) << c.number;
        EXPECT_EQ(std::signbit(got), std::signbit(c.expected)) << c.number;
    }
}

TEST(JsonText, SyntaxCommentsAndWhatFollowsTheRoot) {
    JSON_VALUE pair = parse("[1, 2] and then anything");
    EXPECT_EQ(pair.size(), 2u);
    EXPECT_EQ(pair.at(1).get_int_or(0), 2);

    const JSON_VALUE commented = parse("// leading comment\n{\"a\": 1, /* between */ \"b\": true}");
    EXPECT_EQ(commented.get_member("a").get_int_or(0), 1);
    EXPECT_TRUE(commented.get_member("b").get_bool_or(false));

    struct FAILURE {
        const char* text;
        const char* message;
        int32_t offset;
    };
    const FAILURE failures[] = {
        {"", "The document is empty.", 0},
        {"  /* only a comment */ ", "The document is empty.", 23},
        {"[1, 2,]", "Invalid value.", 6},
        {"{\"a\": 1,}", "Missing a name for object member.", 8},
        {"[1] /* never read */", nullptr, 0},
        {"/* unclosed", "Unspecific syntax error.", 11},
        {"/ [1]", "Unspecific syntax error.", 1},
        {"[NaN]", "Invalid value.", 1},
    };
    for (const FAILURE& f : failures) {
        JSON_VALUE value;
        STRING message;
        int32_t offset = -1;
        const bool ok = parse_json_text(f.text, &value, &message, &offset);
        if (!f.message) {
            EXPECT_TRUE(ok) << f.text;
            continue;
        }
        EXPECT_FALSE(ok) << f.text;
        EXPECT_EQ(message.view(), f.message) << f.text;
        EXPECT_EQ(offset, f.offset) << f.text;
        EXPECT_TRUE(value.is_null());
    }
    EXPECT_FALSE(parse_json_text(nullptr, &pair));
    EXPECT_FALSE(parse_json_text("[1]", nullptr));
}

TEST(JsonText, OnlyArraysAndObjectsAreDocuments) {
    for (const char* text : {"\"text\"", "12", "null", "true"}) {
        JSON_VALUE value;
        STRING message;
        EXPECT_FALSE(parse_json_text(text, &value, &message)) << text;
        EXPECT_TRUE(value.is_null());
        EXPECT_TRUE(message.is_empty());
    }
    EXPECT_TRUE(parse("[]").is_array());
    EXPECT_TRUE(parse("{}").is_object());
}

TEST(JsonText, StringsAndNamesEndAtAZeroCharacter) {
    const JSON_VALUE value = parse("{\"A\": 1, \"a\": 2, \"cut\\u0000off\": \"ab\\u0000cd\", \"u\": \"\\u00e9\"}");
    ASSERT_EQ(value.size(), 3u);
    EXPECT_STREQ(value.get_object()->members[0].name, "A");
    EXPECT_EQ(value.get_member("a").get_int_or(0), 2);
    EXPECT_EQ(value.get_member("cut").get_string_length(), 2u);
    EXPECT_STREQ(value.get_member("cut").get_c_string_or(""), "ab");
    EXPECT_STREQ(value.get_member("u").get_c_string_or(""), "\xC3\xA9");
}

// Whatever order the names come in, the result is what setting the members
// one by one in text order gives: member order, one member per name ignoring
// ASCII case, the first spelling and the last value. Sibling objects in an
// array share their name order only when their names really are the same.
// Reals are read again from their own text wherever they stand: between
// comments, after a colon, last in an array, beside integers.
TEST(JsonText, RealsAnywhereKeepTheirOwnText) {
    // Digits enough that a quick conversion would round them wrongly.
    const JSON_VALUE value = parse(
        "{\"a\":/*x*/0.123456789012345678/*y*/, \"b\" :\n1e-400 , "
        "\"c\":[ -1.2345678901234567890,7,9007199254740993.0],\"d\":123456789012345678901e-20}");
    EXPECT_EQ(value.get_member("a").get_double_or(0), 0.123456789012345678);
    EXPECT_EQ(value.get_member("b").get_double_or(-1), 0.0);
    const JSON_VALUE& c = value.get_member("c");
    EXPECT_EQ(c.at(0).get_double_or(0), -1.2345678901234567890);
    EXPECT_EQ(c.at(1).get_kind(), JSON_KIND_INT32);
    EXPECT_EQ(c.at(2).get_double_or(0), 9007199254740992.0);
    EXPECT_EQ(value.get_member("d").get_double_or(0), 1.23456789012345678901);
}

TEST(JsonText, MembersInAnyOrderMatchSettingThemOneByOne) {
    const char* const cases[] = {
        R"({"d": 4, "c": 3, "b": 2, "a": 1})",
        R"({"b": 1, "B": 2, "a": {"x": 1}, "A": [2], "b": 3})",
        R"({"_": 1, "Z": 2, "a": 3, "[": 4, "z": 5, "é": 6, "": 7})",
        R"([{"b": 1, "a": 2}, {"b": 3, "a": 4}, {"a": 5, "b": 6}, {"b": 7, "a": 8, "B": 9}, {"b": 1, "A": 2}])",
        R"([{"k": {"y": 1, "x": 2}}, {"k": {"y": 3, "X": 4, "x": 5}}, {"k": [{"y": 6, "x": 7}]}])",
    };
    // Many names shuffled, some given again in other letter cases.
    std::string shuffled = "{";
    for (int i = 0; i < 3000; ++i) {
        const int n = (i * 7919) % 2000;
        shuffled += (i ? ", \"" : "\"") + std::string(i >= 2000 && n % 3 == 0 ? "K" : "k") + std::to_string(n) +
                    "\": " + std::to_string(i);
    }
    shuffled += "}";
    // Names alike in their first 16 bytes and more, so that only the rest
    // tells them apart; some repeated in other letter cases.
    std::string long_names = "{";
    for (int i = 0; i < 1500; ++i) {
        const int n = (i * 4099) % 1000;
        long_names += (i ? ", \"" : "\"") + std::string(i >= 1000 && n % 4 == 0 ? "A_SHARED_PREFIX_OF" : "a_shared_prefix_of") +
                      "_names_" + std::to_string(n) + "\": " + std::to_string(i);
    }
    long_names += "}";
    std::vector<std::string> texts(std::begin(cases), std::end(cases));
    texts.push_back(shuffled);
    texts.push_back(long_names);
    for (const std::string& case_text : texts) {
        const char* text = case_text.c_str();
        SCOPED_TRACE(case_text.substr(0, 80));
        const JSON_VALUE parsed = parse(text);
        // The reference: RapidJSON's own document, every object's members
        // set one by one in text order.
        rapidjson::Document document;
        document.Parse(text);
        std::function<JSON_VALUE(const rapidjson::Value&)> build = [&](const rapidjson::Value& node) {
            JSON_VALUE out;
            if (node.IsObject()) {
                out.make_object(0);
                for (const auto& member : node.GetObject()) out.set_member(member.name.GetString(), build(member.value));
            } else if (node.IsArray()) {
                out.make_array(0);
                for (const auto& element : node.GetArray()) out.push_back(build(element));
            } else if (node.IsString()) {
                out.set_string(node.GetString());
            } else if (node.IsInt()) {
                out.set_int32(node.GetInt());
            }
            return out;
        };
        const JSON_VALUE expected = build(document);
        // Interned names compare by address: this checks the spellings too.
        EXPECT_TRUE(parsed.equals(expected));
    }
}

TEST(JsonText, PrettyFormatting) {
    JSON_VALUE inner;
    inner.push_back(JSON_VALUE(true));
    inner.push_back(JSON_VALUE());
    JSON_VALUE object;
    object.set_member("b", JSON_VALUE(int32_t{1}));
    object.set_member("a", std::move(inner));
    EXPECT_EQ(json_to_pretty_buffer(object),
              "{\n"
              "    \"a\": [\n"
              "        true,\n"
              "        null\n"
              "    ],\n"
              "    \"b\": 1\n"
              "}");

    JSON_VALUE numbers;
    for (JSON_VALUE v : {JSON_VALUE(0.1f), JSON_VALUE(1.0), JSON_VALUE(int64_t{-5000000000}), JSON_VALUE(uint64_t{1} << 63),
                         JSON_VALUE(uint32_t{4294967295u}), JSON_VALUE(std::nan("")), JSON_VALUE("q\"\\\n\xC3\xA9")})
        numbers.push_back(std::move(v));
    EXPECT_EQ(json_to_pretty_buffer(numbers),
              "[\n    0.10000000149011612,\n    1.0,\n    -5000000000,\n    9223372036854775808,\n    4294967295,\n"
              "    null,\n    \"q\\\"\\\\\\n\xC3\xA9\"\n]");

    EXPECT_EQ(json_to_pretty_buffer(JSON_VALUE("alone")), "null");
    STRING text;
    EXPECT_TRUE(json_to_string(JSON_VALUE(int32_t{3}), text));
    EXPECT_EQ(text.view(), "null");
}

TEST(JsonText, RoundTripKeepsValuesButNotKinds) {
    JSON_VALUE original;
    original.push_back(JSON_VALUE(uint64_t{5}));
    original.push_back(JSON_VALUE("text"));
    original.push_back(object_of({{"x", JSON_VALUE(-2.5)}}));
    JSON_VALUE back;
    ASSERT_TRUE(parse_json_text(json_to_pretty_buffer(original).c_str(), &back));
    EXPECT_TRUE(back.at(0).equals(JSON_VALUE(int32_t{5})));
    EXPECT_FALSE(back.equals(original));
    EXPECT_TRUE(back.at(2).equals(original.at(2)));
}

TEST(JsonText, DeepNestingIsAnErrorNotACrash) {
    const std::string deep(100000, '[');
    JSON_VALUE value;
    STRING message;
    int32_t offset = 0;
    EXPECT_FALSE(parse_json_text(deep.c_str(), &value, &message, &offset));
    EXPECT_FALSE(message.is_empty());
    EXPECT_EQ(offset, JSON_MAXIMUM_DEPTH + 1);  // just after the bracket too many
    EXPECT_TRUE(value.is_null());

    const std::string allowed = std::string(JSON_MAXIMUM_DEPTH, '[') + std::string(JSON_MAXIMUM_DEPTH, ']');
    EXPECT_TRUE(parse_json_text(allowed.c_str(), &value));

    // A value built deeper than the writer takes is refused, not written.
    JSON_VALUE built;
    for (int i = 0; i < JSON_MAXIMUM_DEPTH + 1; ++i) {
        JSON_VALUE outer;
        outer.push_back(std::move(built));
        built = std::move(outer);
    }
    EXPECT_EQ(json_to_pretty_buffer(built), "");
    STRING text("old");
    EXPECT_FALSE(json_to_string(built, text));
}

TEST(JsonText, TemplatesMergeFromTheFarthest) {
    JSON_VALUE entries = parse(R"({
        "base": {"x": 1, "y": 2, "deep": {"p": 1, "q": 2}, "list": [1, 2]},
        "middle": {"template": "base", "y": 3, "deep": {"q": 5}},
        "item": {"template": "middle", "list": [9], "z": 4},
        "lonely": {"template": "missing", "own": true},
        "odd": {"template": 12, "own": 1},
        "empty": null
    })");
    EXPECT_TRUE(apply_json_templates(*entries.get_object()));

    EXPECT_TRUE(entries.get_member("base").equals(
        parse(R"({"x": 1, "y": 2, "deep": {"p": 1, "q": 2}, "list": [1, 2]})")));
    const JSON_VALUE& item = entries.get_member("item");
    EXPECT_FALSE(item.get_object()->has_member("template"));
    EXPECT_EQ(item.get_member("x").get_int_or(0), 1);
    EXPECT_EQ(item.get_member("y").get_int_or(0), 3);
    EXPECT_EQ(item.get_member("z").get_int_or(0), 4);
    EXPECT_EQ(item.get_member("deep").get_member("p").get_int_or(0), 1);
    EXPECT_EQ(item.get_member("deep").get_member("q").get_int_or(0), 5);
    EXPECT_EQ(item.get_member("list").size(), 1u);

    // A missing template is added as an empty object.
    EXPECT_TRUE(entries.get_member("missing").is_object());
    EXPECT_EQ(entries.get_member("missing").size(), 0u);
    EXPECT_TRUE(entries.get_member("lonely").get_member("own").get_bool_or(false));
    EXPECT_EQ(entries.get_member("odd").get_member("template").get_int_or(0), 12);
    EXPECT_TRUE(entries.get_member("empty").is_object());
}

TEST(JsonText, TemplateCyclesStopWithAnError) {
    JSON_VALUE entries = parse(R"({
        "a": {"template": "b", "from_a": 1},
        "b": {"template": "c", "from_b": 1},
        "c": {"template": "A", "from_c": 1},
        "self": {"template": "self"},
        "fine": {"template": "plain"},
        "plain": {"v": 1}
    })");
    const JSON_VALUE before(entries);
    EXPECT_FALSE(apply_json_templates(*entries.get_object()));
    for (const char* name : {"a", "b", "c", "self"}) EXPECT_TRUE(entries.get_member(name).equals(before.get_member(name))) << name;
    EXPECT_EQ(entries.get_member("fine").get_member("v").get_int_or(0), 1);

    // A chain longer than the nesting limit ends the same way.
    JSON_VALUE chain;
    chain.make_object(0);
    for (int i = 0; i < JSON_MAXIMUM_DEPTH + 10; ++i) {
        JSON_VALUE entry;
        entry.set_member("template", JSON_VALUE(("t" + std::to_string(i + 1)).c_str()));
        chain.set_member(("t" + std::to_string(i)).c_str(), std::move(entry));
    }
    EXPECT_FALSE(apply_json_templates(*chain.get_object()));
}

TEST(JsonText, FilesRoundTrip) {
    vhcore::testing::TEMP_TREE tree;
    ASSERT_TRUE(tree.ok());
    const JSON_VALUE value = object_of({{"name", JSON_VALUE("upload")}, {"size", JSON_VALUE(int32_t{3})}});
    ASSERT_TRUE(write_json_file(tree.path("upload_parameters.json"), value));
    EXPECT_EQ(tree.read("upload_parameters.json"), json_to_pretty_buffer(value));

    JSON_VALUE back;
    STRING message;
    EXPECT_TRUE(parse_json_file(tree.item("upload_parameters.json").get(), &back, &message));
    EXPECT_TRUE(back.equals(value));
    EXPECT_TRUE(message.is_empty());

    tree.write("broken.json", "{\"a\": }");
    JSON_VALUE broken;
    int32_t offset = 0;
    EXPECT_FALSE(parse_json_file(tree.item("broken.json").get(), &broken, &message, &offset));
    EXPECT_EQ(message.view(), "Invalid value.");
    EXPECT_EQ(offset, 6);

    EXPECT_FALSE(parse_json_file(tree.item("missing.json").get(), &broken));
    EXPECT_FALSE(write_json_file(tree.path("no_such_folder/x.json"), value));
}

namespace {

LOG_CHANNEL_DEFINITION g_json_test_channel("json_test_CHANNEL", LOG_ENABLED, LOG_LEVEL_DEBUG, &root_log_channel);

}  // namespace

TEST(JsonText, LogEntries) {
    vhcore::testing::LOG_CAPTURE capture({.with_function = true});
    ASSERT_TRUE(capture.started());
    const JSON_VALUE value = object_of({{"k", JSON_VALUE(true)}});
    log_formatted_JSON(g_json_test_channel, "Settings", value, LOG_LEVEL_NORMAL);
    log_formatted_JSON(g_json_test_channel, nullptr, value, LOG_LEVEL_NORMAL);
    log_formatted_JSON(g_json_test_channel, "filtered", value, LOG_LEVEL_ALL);
    capture.stop();
    const auto texts = capture.texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "log_formatted_JSON|Settings:\n{\n    \"k\": true\n}");
    EXPECT_EQ(texts[1], "log_formatted_JSON|{\n    \"k\": true\n}");

    LOG_ENTRY* entry = log_entry_begin(log_entry_allocate(), __FILE__, __LINE__, "test", 0, LOG_LEVEL_DEBUG);
    log_append_text(entry, "Applied rule: ");
    EXPECT_EQ(append_json_to_log_entry(entry, value), entry);
    STRING_BUILDER text;
    log_entry_append_text_to(entry, text);
    EXPECT_EQ(text.view(), "Applied rule: {\n    \"k\": true\n}");
    log_entry_release_pieces(entry);
    log_entry_free(entry);
}
