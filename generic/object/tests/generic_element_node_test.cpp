#include <gtest/gtest.h>

#include "generic/object/generic_element_node.h"
#include "generic/object/symbol_manager.h"
#include "generic/object/typed_value.h"

namespace vhxml {
namespace {

using vhcore::RECORD;
using vhcore::STRING;
using vhcore::SYMBOL;
using vhcore::TYPED_VALUE;

vhcore::FOUR_CHAR_CODE code_of(const char* attribute_name) {
    return vhcore::get_symbol_manager().find_or_add(attribute_name).get_code();
}

TEST(GenericElementNode, EmptyElementHasNameAndEmptyAttributes) {
    GENERIC_ELEMENT_NODE node;
    node.construct(STRING("empty"), {});
    RECORD out(GENERIC_ELEMENT_NODE::TEXT_CODE, TYPED_VALUE("stale"));
    node.finish(out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_TRUE(out.get(GENERIC_ELEMENT_NODE::NAME_CODE).equals_c_string("empty"));
    EXPECT_TRUE(out.get(GENERIC_ELEMENT_NODE::ATTRIBUTES_CODE).is_record());
    EXPECT_TRUE(out.get(GENERIC_ELEMENT_NODE::ATTRIBUTES_CODE).get_record().is_empty());
    EXPECT_FALSE(out.has(GENERIC_ELEMENT_NODE::ELEMENTS_CODE));
    EXPECT_FALSE(out.has(GENERIC_ELEMENT_NODE::TEXT_CODE));
    EXPECT_TRUE(node.record.is_empty());
}

TEST(GenericElementNode, RepeatedAttributeKeepsTheLastValueUnderOneCode) {
    GENERIC_ELEMENT_NODE node;
    node.construct(STRING("item"), {{STRING("colour"), STRING("red")},
                                     {STRING("size"), STRING("2")},
                                     {STRING("colour"), STRING("blue")}});
    RECORD out;
    node.finish(out);
    const RECORD& attributes = out.get(GENERIC_ELEMENT_NODE::ATTRIBUTES_CODE).get_record();
    ASSERT_EQ(attributes.size(), 2u);
    EXPECT_EQ(attributes.code_at(0), code_of("colour"));
    EXPECT_TRUE(attributes.value_at(0).equals_c_string("blue"));
    EXPECT_TRUE(attributes.get(code_of("size")).equals_c_string("2"));
}

TEST(GenericElementNode, AttributeNamesGoToTheGivenTable) {
    vhcore::BASE_SYMBOL_MANAGER table;
    const SYMBOL coded = SYMBOL::intern_with_code("width", vhcore::make_four_char_code("widt"), &table);
    GENERIC_ELEMENT_NODE node;
    node.construct(STRING("box"), {{STRING("width"), STRING("3")}}, &table);
    RECORD out;
    node.finish(out);
    EXPECT_TRUE(out.get(GENERIC_ELEMENT_NODE::ATTRIBUTES_CODE).get_record().get(coded.get_code()).equals_c_string("3"));
}

TEST(GenericElementNode, ChildrenAndTrimmedText) {
    GENERIC_ELEMENT_NODE child;
    child.construct(STRING("child"), {});
    child.text = STRING(" \n\t ");  // white space only: no text
    RECORD child_record;
    child.finish(child_record);
    EXPECT_FALSE(child_record.has(GENERIC_ELEMENT_NODE::TEXT_CODE));

    GENERIC_ELEMENT_NODE parent;
    parent.construct(STRING("parent"), {});
    parent.children.push_back_moved(TYPED_VALUE(std::move(child_record)));
    parent.text = STRING("\n  some text \n");
    RECORD out;
    parent.finish(out);
    ASSERT_TRUE(out.get(GENERIC_ELEMENT_NODE::ELEMENTS_CODE).is_list());
    const auto& elements = out.get(GENERIC_ELEMENT_NODE::ELEMENTS_CODE).get_list();
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_TRUE(elements[0].get_record().get(GENERIC_ELEMENT_NODE::NAME_CODE).equals_c_string("child"));
    EXPECT_TRUE(out.get(GENERIC_ELEMENT_NODE::TEXT_CODE).equals_c_string("some text"));

    // The node can start the next element afresh.
    parent.construct(STRING("next"), {});
    RECORD next;
    parent.finish(next);
    EXPECT_EQ(next.size(), 2u);
}

}  // namespace
}  // namespace vhxml
