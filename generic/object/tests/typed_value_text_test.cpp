#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "generic/core/string_builder.h"
#include "generic/object/property_record.h"
#include "generic/object/typed_traits.h"
#include "generic/object/typed_value.h"
#include "generic/object/typed_value_text.h"

namespace vhcore {
namespace {

std::string nested_text(const TYPED_VALUE& value) {
    STRING_BUILDER builder;
    builder.append("x:");  // an entry name before it, as in a record
    write_typed_value_text(value, builder, "", true);
    return std::string(builder.view().substr(2));
}

TEST(TypedValueText, RecordWithANestedList) {
    const FOUR_CHAR_CODE list_code = make_four_char_code("tTls");
    SYMBOL::intern_with_code("list", list_code);
    TYPED_LIST list;
    list.push_back_moved(TYPED_VALUE(1));
    list.push_back_moved(TYPED_VALUE(2));
    RECORD record;
    record.add_moved(make_four_char_code("id  "), TYPED_VALUE(5));
    record.add_moved(list_code, TYPED_VALUE(std::move(list)));

    STRING_BUILDER builder;
    write_typed_value_text(TYPED_VALUE(std::move(record)), builder, "", false);
    // The log piece drops the last comma.
    EXPECT_EQ(builder.view(),
              "\n"
              "{\n"
              "  id:\"5\",\n"
              "  list:  [\n"
              "\"1\",\n"
              "\"2\"\n"
              "  ]\n"
              "},\n");
}

TEST(TypedValueText, UnsignedNumbersShowTheirCodeForm) {
    EXPECT_EQ(nested_text(TYPED_VALUE(1952807028u)), "\"1952807028  ('text')\",\n");
    EXPECT_EQ(nested_text(TYPED_VALUE(7u)), "\"7\",\n");
    EXPECT_EQ(nested_text(TYPED_VALUE(1234u)), "\"1234  ('1234')\",\n");
    EXPECT_EQ(nested_text(TYPED_VALUE(1234)), "\"1234\",\n");  // only unsigned values
}

TEST(TypedValueText, TopLevelScalarIsItsTextAlone) {
    STRING_BUILDER builder;
    write_typed_value_text(TYPED_VALUE("plain"), builder, "    ", false);
    EXPECT_EQ(builder.view(), "plain");
}

TEST(TypedValueText, PointerWithoutASymbol) {
    int local = 0;
    const std::string text = nested_text(POINTER_TYPED_TRAITS::make_value(&local));
    EXPECT_TRUE(std::regex_match(text, std::regex("\"Pointer<0x[0-9A-F]{16}>\",\n"))) << text;
}

TEST(TypedValueText, CodesWithoutASymbolAreQuotedWithUnprintableBytesAsQuestionMarks) {
    RECORD record;
    record.add_moved(0x01FF7A79u, TYPED_VALUE(true));
    STRING_BUILDER builder;
    builder.append("prefix");
    write_typed_value_text(TYPED_VALUE(std::move(record)), builder, "", false);
    EXPECT_EQ(builder.view(), "prefix{\n  \"??zy\":\"true\"\n},\n");
}

TEST(TypedValueText, CloseTextBlockLeavesAHandedOverTextAlone) {
    STRING_BUILDER builder;
    builder.append("\"a\",\n");
    const STRING handed = builder.to_string(1);
    builder.close_text_block("]", "  ");
    EXPECT_EQ(handed, "\"a\",\n");
    EXPECT_EQ(builder.view(), "\"a\"\n  ],\n");

    STRING_BUILDER short_text;
    short_text.append(",");
    short_text.close_text_block("}", "");
    EXPECT_EQ(short_text.view(), ",},\n");
}

}  // namespace
}  // namespace vhcore
