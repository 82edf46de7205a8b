#include <gtest/gtest.h>

#include <string>

#include "generic/dates/four_char_code.h"
#include "generic/object/property_record.h"
#include "generic/object/typed_value.h"
#include "generic/translation/translation_context.h"
#include "generic/translation/translation_typed_value.h"
#include "generic/xml/record_parser.h"

namespace vhtranslation {
namespace {

vhcore::RECORD parse(const std::string& xml) {
    vhxml::RECORD_PARSER parser;
    EXPECT_TRUE(parser.parse(xml.data(), static_cast<int32_t>(xml.size()), true));
    vhcore::RECORD out;
    parser.take_result(out);
    return out;
}

TEST(TranslationContext, ReferenceOrPlainText) {
    const vhcore::RECORD record = parse(
        "<record>"
        "<translation id=\"tr_a\" type=\"USE\" translation_id=\"0x10\">ignored text</translation>"
        "<translation id=\"tr_b\" translation_id=\"0x10\">Plain</translation>"
        "<translation id=\"tr_c\">Unregistered Players[DEBUG ONLY]</translation>"
        "<translation id=\"tr_d\" type=\"use\" translation_id=\"42\"/>"
        "</record>");
    const vhcore::TYPED_VALUE& a = record.get(vhcore::make_four_char_code("tr_a"));
    EXPECT_EQ(a.get_kind(), 30);
    EXPECT_EQ(TRANSLATION_TYPED_TRAITS::get_id(a), 16);
    EXPECT_EQ(record.get(vhcore::make_four_char_code("tr_b")).get_string().view(), "Plain");
    EXPECT_EQ(record.get(vhcore::make_four_char_code("tr_c")).get_string().view(), "Unregistered Players");
    EXPECT_EQ(TRANSLATION_TYPED_TRAITS::get_id(record.get(vhcore::make_four_char_code("tr_d"))), 42);
}

TEST(TranslationContext, ListKeepsDocumentOrder) {
    const vhcore::RECORD record = parse(
        "<record><translation_list id=\"list\">"
        "<translation>First</translation>"
        "<translation type=\"use\" translation_id=\"7\"/>"
        "</translation_list></record>");
    const vhcore::TYPED_VALUE& group = record.get(vhcore::make_four_char_code("list"));
    EXPECT_EQ(group.get_kind(), 31);
    const vhcore::TYPED_LIST& list = group.get_list();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].get_string().view(), "First");
    EXPECT_EQ(list[1].get_kind(), 30);
    EXPECT_EQ(TRANSLATION_TYPED_TRAITS::get_id(list[1]), 7);
}

}  // namespace
}  // namespace vhtranslation
