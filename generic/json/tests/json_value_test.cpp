#include "generic/json/json_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

using namespace vhcore;

namespace {

JSON_VALUE array_of(std::initializer_list<int32_t> numbers) {
    JSON_VALUE array;
    array.make_array(0);
    for (int32_t n : numbers) array.push_back(JSON_VALUE(n));
    return array;
}

JSON_VALUE wrapped(JSON_VALUE inner) {
    JSON_VALUE array;
    array.push_back(std::move(inner));
    return array;
}

std::string member_names(const JSON_VALUE& object) {
    std::string names;
    for (const JSON_OBJECT::MEMBER& member : object.get_object()->members) names += std::string(member.name) + "|";
    return names;
}

}  // namespace

TEST(JsonValue, EqualityNeedsTheSameKindAndSpelling) {
    EXPECT_FALSE(JSON_VALUE(int32_t{5}).equals(JSON_VALUE(uint32_t{5})));
    EXPECT_TRUE(JSON_VALUE(int32_t{5}).equals(JSON_VALUE(int32_t{5})));
    EXPECT_FALSE(JSON_VALUE(std::nan("")).equals(JSON_VALUE(std::nan(""))));
    EXPECT_TRUE(JSON_VALUE("ab\0c", 4).equals(JSON_VALUE("ab\0c", 4)));
    EXPECT_FALSE(JSON_VALUE("ab\0c", 4).equals(JSON_VALUE("ab\0d", 4)));

    JSON_VALUE upper;
    upper.set_member("A", JSON_VALUE(int32_t{1}));
    JSON_VALUE lower;
    lower.set_member("a", JSON_VALUE(int32_t{1}));
    EXPECT_FALSE(upper.equals(lower));
    EXPECT_EQ(upper.get_member("a").get_int_or(0), 1);
    EXPECT_TRUE(upper.get_object()->has_member("a"));
    EXPECT_TRUE(upper.equals(JSON_VALUE(upper)));
}

TEST(JsonValue, NumberReadersUnwrapSingleElementArrays) {
    EXPECT_EQ(JSON_VALUE(int32_t{7}).get_int_or(-1), 7);
    EXPECT_EQ(wrapped(JSON_VALUE(int32_t{7})).get_int_or(-1), 7);
    EXPECT_EQ(wrapped(wrapped(JSON_VALUE(int32_t{7}))).get_int_or(-1), 7);
    EXPECT_EQ(array_of({1, 2}).get_int_or(-1), -1);
    EXPECT_EQ(array_of({}).get_int_or(-1), -1);
    EXPECT_EQ(JSON_VALUE("7").get_int_or(-1), -1);
    EXPECT_STREQ(wrapped(JSON_VALUE("x")).get_c_string_or("d"), "x");
    // get_bool_or does not unwrap: a one-element array is simply non-empty.
    EXPECT_TRUE(wrapped(JSON_VALUE(false)).get_bool_or(false));
}

TEST(JsonValue, NumericConversionsClampAtTheirRanges) {
    constexpr int32_t int_max = std::numeric_limits<int32_t>::max();
    constexpr int32_t int_min = std::numeric_limits<int32_t>::min();
    constexpr uint32_t uint_max = std::numeric_limits<uint32_t>::max();
    constexpr uint64_t uint64_max = std::numeric_limits<uint64_t>::max();

    EXPECT_EQ(JSON_VALUE(uint32_t{3000000000u}).get_int_or(0), int_max);
    EXPECT_EQ(JSON_VALUE(int64_t{-5000000000}).get_int_or(0), int_min);
    EXPECT_EQ(JSON_VALUE(3e9f).get_int_or(0), int_max);
    EXPECT_EQ(JSON_VALUE(-2147483648.0f).get_int_or(0), int_min);
    EXPECT_EQ(JSON_VALUE(-7.9).get_int_or(0), -7);
    EXPECT_EQ(JSON_VALUE(true).get_int_or(0), 1);

    EXPECT_EQ(JSON_VALUE(int32_t{-5}).get_uint_or(9), 0u);
    EXPECT_EQ(JSON_VALUE(1e10).get_uint_or(9), uint_max);
    EXPECT_EQ(JSON_VALUE(int64_t{10000000000}).get_uint_or(9), uint_max);
    EXPECT_EQ(JSON_VALUE(uint64_t{1} << 40).get_uint_or(9), uint_max);
    EXPECT_EQ(JSON_VALUE(4294967040.0f).get_uint_or(9), 4294967040u);

    EXPECT_EQ(JSON_VALUE(1e30).get_uint64_or(9), uint64_max);
    EXPECT_EQ(JSON_VALUE(int64_t{-1}).get_uint64_or(9), 0u);
    EXPECT_EQ(JSON_VALUE(uint64_t{1} << 63).get_uint64_or(9), uint64_t{1} << 63);

    EXPECT_FLOAT_EQ(JSON_VALUE(uint64_t{1} << 63).get_float_or(0.0f), 9.223372e18f);
    EXPECT_DOUBLE_EQ(JSON_VALUE(0.1f).get_double_or(0.0), static_cast<double>(0.1f));
    EXPECT_EQ(JSON_VALUE("1.5").get_double_or(-1.0), -1.0);

    // A NaN converts to nothing: the default.
    EXPECT_EQ(JSON_VALUE(std::nan("")).get_int_or(4), 4);
    EXPECT_EQ(JSON_VALUE(std::nanf("")).get_uint64_or(4), 4u);
}

TEST(JsonValue, BoolTextAndEmptiness) {
    EXPECT_FALSE(JSON_VALUE("").get_bool_or(true));
    EXPECT_FALSE(array_of({}).get_bool_or(true));
    EXPECT_FALSE(JSON_VALUE(0.0).get_bool_or(true));
    EXPECT_TRUE(JSON_VALUE().get_bool_or(true));
    EXPECT_TRUE(JSON_VALUE("x").get_bool_or(false));

    EXPECT_FALSE(JSON_VALUE("").is_empty());
    EXPECT_FALSE(JSON_VALUE(int32_t{0}).is_empty());
    EXPECT_TRUE(JSON_VALUE().is_empty());
    EXPECT_TRUE(array_of({}).is_empty());

    EXPECT_STREQ(JSON_VALUE(false).get_c_string_or("d"), "false");
    EXPECT_STREQ(JSON_VALUE(int32_t{0}).get_c_string_or("d"), "d");
    EXPECT_EQ(JSON_VALUE(true).get_interned_string_or(nullptr), json_intern_name("true"));
    EXPECT_EQ(JSON_VALUE("Name").get_interned_string_or(nullptr), json_intern_name("Name"));
    EXPECT_EQ(wrapped(JSON_VALUE("x")).get_interned_string_or(nullptr), nullptr);
}

TEST(JsonValue, HashFoldsNamesAndKeepsNumbers) {
    EXPECT_EQ(JSON_VALUE("").hash(0), 0x811C9DC5u);
    EXPECT_EQ(JSON_VALUE("a").hash(0), 0xE40C292Cu);  // FNV-1a of "a", top bit already set
    EXPECT_EQ(JSON_VALUE("Camera").hash(0), JSON_VALUE("camera").hash(0));
    EXPECT_NE(JSON_VALUE("Camera").hash(0) & 0x80000000u, 0u);
    EXPECT_EQ(JSON_VALUE(int32_t{12}).hash(0), 12u);
    EXPECT_EQ(wrapped(JSON_VALUE(int32_t{12})).hash(0), 12u);
    EXPECT_EQ(JSON_VALUE().hash(77), 77u);
    // 0x7F folds to the zero byte: XOR with 0 leaves the hash, then multiplies.
    EXPECT_EQ(JSON_VALUE("\x7F").hash(0), (2166136261u * 16777619u) | 0x80000000u);
}

TEST(JsonValue, EnumLookUpIgnoresAsciiCase) {
    const JSON_ENUM_ENTRY table[] = {{"Linear", 1}, {"point", 2}, {"TRUE", 3}, {"linear", 4}, {nullptr, 0}};
    EXPECT_EQ(JSON_VALUE("LINEAR").get_enum_or(table, -1), 1);
    EXPECT_EQ(JSON_VALUE("Point").get_enum_or(table, -1), 2);
    EXPECT_EQ(JSON_VALUE(true).get_enum_or(table, -1), 3);
    EXPECT_EQ(wrapped(JSON_VALUE("point")).get_enum_or(table, -1), 2);
    EXPECT_EQ(JSON_VALUE("points").get_enum_or(table, -1), -1);
    EXPECT_EQ(JSON_VALUE(int32_t{1}).get_enum_or(table, -1), -1);
}

TEST(JsonValue, ContainerAccessOutOfRange) {
    JSON_VALUE array = array_of({1, 2});
    EXPECT_EQ(&array.at(-1), &JSON_VALUE::null_value());
    EXPECT_EQ(&array.at(2), &JSON_VALUE::null_value());
    EXPECT_EQ(array.at(1).get_int_or(0), 2);

    JSON_VALUE& scratch = array.at_mutable(5);
    scratch.set_int32(9);
    EXPECT_TRUE(JSON_VALUE(int32_t{3}).at_mutable(0).is_null());  // reset for the next miss
    EXPECT_EQ(array.size(), 2u);
    JSON_VALUE* other_thread_scratch = nullptr;
    std::thread([&] { other_thread_scratch = &array.at_mutable(7); }).join();
    EXPECT_NE(other_thread_scratch, &array.at_mutable(7));  // one per thread

    array.erase_at(0);
    array.erase_at(7);
    EXPECT_TRUE(array.equals(array_of({2})));
    array.clear_contents();
    EXPECT_TRUE(array.is_array());
    EXPECT_EQ(array.size(), 0u);

    JSON_VALUE text("abc");
    text.push_back(JSON_VALUE(int32_t{1}));
    EXPECT_STREQ(text.get_c_string_or(""), "abc");
    EXPECT_FALSE(text.make_array(4));
    EXPECT_FALSE(text.make_object(4));
    text.set_member("x", JSON_VALUE(true));
    EXPECT_TRUE(text.is_string());

    JSON_VALUE null_value;
    null_value.push_back(JSON_VALUE(int32_t{1}));
    EXPECT_TRUE(null_value.equals(array_of({1})));
    EXPECT_TRUE(JSON_VALUE().get_elements().empty());
}

TEST(JsonValue, MembersFollowTheFoldedSignedByteOrder) {
    JSON_VALUE object;
    for (const char* name : {"b", "ab", "a\xC3\xA9", "a", "B_", "Width", "width"})
        object.set_member(name, JSON_VALUE(name));
    // A byte of 0x80 or above sorts before the end of the shorter name.
    EXPECT_EQ(member_names(object), "a\xC3\xA9|a|ab|b|B_|Width|");
    EXPECT_STREQ(object.get_member("WIDTH").get_c_string_or(""), "width");  // last value, first spelling
    EXPECT_STREQ(object.get_member("A").get_c_string_or(""), "a");
    EXPECT_TRUE(object.get_member("c").is_null());

    EXPECT_TRUE(object.get_object()->remove_member("AB"));
    EXPECT_FALSE(object.get_object()->remove_member("ab"));
    EXPECT_EQ(object.size(), 5u);
    EXPECT_EQ(json_compare_names("abc", "ABC"), 0);
    EXPECT_LT(json_compare_names("a", "a["), 0);
    EXPECT_GT(json_compare_names("a", "A\x80"), 0);
}

TEST(JsonValue, InterningKeepsOneCopyPerExactText) {
    const char* width = json_intern_name("Width");
    const char* lower = json_intern_name("width");
    EXPECT_NE(width, lower);
    std::string copy = "Width";
    EXPECT_EQ(json_intern_name(copy.c_str()), width);
    EXPECT_NE(width, copy.c_str());

    const size_t count = json_interned_name_count();
    EXPECT_EQ(json_intern_name(""), json_intern_name(""));
    EXPECT_STREQ(json_intern_name(""), "");
    EXPECT_EQ(json_intern_name(nullptr), nullptr);
    EXPECT_EQ(json_interned_name_count(), count);

    static const char literal[] = "json_test_static_literal";
    EXPECT_EQ(json_intern_static_name(literal), literal);
    EXPECT_EQ(json_intern_name("json_test_static_literal"), literal);
    EXPECT_EQ(json_intern_static_name("Width"), width);  // an earlier copy wins
}

TEST(JsonValue, InterningGrowsPastTheFirstBuckets) {
    const char* first = json_intern_name("grow_0");
    for (int i = 0; i < 40000; ++i) json_intern_name(("grow_" + std::to_string(i)).c_str());
    EXPECT_EQ(json_intern_name("grow_0"), first);
    EXPECT_STREQ(json_intern_name("grow_39999"), "grow_39999");
}

TEST(JsonValue, ThreadsInterningTheSameTextsGetTheSamePointers) {
    constexpr int THREADS = 4;
    constexpr int NAMES = 2000;
    std::vector<std::vector<const char*>> seen(THREADS);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([t, &seen] {
            for (int i = 0; i < NAMES; ++i) seen[t].push_back(json_intern_name(("shared_" + std::to_string(i)).c_str()));
        });
    for (std::thread& thread : threads) thread.join();
    for (int t = 1; t < THREADS; ++t) EXPECT_EQ(seen[t], seen[0]);
}

TEST(JsonValue, MergeJoinsObjectsAndReplacesTheRest) {
    JSON_VALUE target;
    target.set_member("a", array_of({3}));
    target.set_member("b", JSON_VALUE(int32_t{1}));
    JSON_VALUE source;
    source.set_member("A", array_of({1, 2}));
    JSON_VALUE nested;
    nested.set_member("x", JSON_VALUE(int32_t{1}));
    source.set_member("c", std::move(nested));
    target.merge(source);
    EXPECT_TRUE(target.get_member("a").equals(array_of({1, 2})));
    EXPECT_STREQ(target.get_object()->members[0].name, "a");  // existing spelling kept
    EXPECT_EQ(target.get_member("b").get_int_or(0), 1);
    EXPECT_EQ(target.get_member("c").get_member("x").get_int_or(0), 1);

    JSON_VALUE before(target);
    target.merge(JSON_VALUE(int32_t{5}));
    target.merge(JSON_VALUE());
    EXPECT_TRUE(target.equals(before));

    JSON_VALUE number(int32_t{4});
    number.merge(array_of({7}));
    EXPECT_TRUE(number.equals(array_of({7})));
    JSON_VALUE empty;
    empty.merge(source);
    EXPECT_TRUE(empty.equals(source));
    number.merge(source);  // an object into a non-object: unchanged
    EXPECT_TRUE(number.equals(array_of({7})));
}

TEST(JsonValue, CopiesAreDeepAndMovesAliasSafely) {
    JSON_VALUE original;
    original.set_member("list", array_of({1, 2}));
    original.set_member("text", JSON_VALUE("a fairly long string that is not stored inline"));
    JSON_VALUE copy(original);
    copy.at_mutable(0).push_back(JSON_VALUE(int32_t{3}));
    EXPECT_EQ(original.get_member("list").size(), 2u);
    EXPECT_NE(original.get_member("text").get_c_string_or(nullptr), copy.get_member("text").get_c_string_or(nullptr));
    EXPECT_EQ(copy.get_object()->use_count, 1);

    // Moving a value's own child over it must not read freed memory.
    JSON_VALUE outer = wrapped(wrapped(JSON_VALUE("inner")));
    outer = std::move(outer.at_mutable(0));
    outer = std::move(outer.at_mutable(0));
    EXPECT_STREQ(outer.get_c_string_or(""), "inner");

    JSON_VALUE self_copy = array_of({1, 2});
    self_copy = self_copy.at(1);
    EXPECT_EQ(self_copy.get_int_or(0), 2);

    JSON_VALUE text("abcdefghijklmnopqrstuvwxyz");
    text.set_string(text.get_string_data() + 1, 3);
    EXPECT_STREQ(text.get_c_string_or(""), "bcd");

    JSON_VALUE a(true), b("x");
    a.swap(b);
    EXPECT_TRUE(a.is_string());
    clear_json_value(a);
    EXPECT_TRUE(a.is_null());
}
