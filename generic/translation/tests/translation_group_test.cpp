#include "generic/translation/translation_group.h"

#include "generic/dates/four_char_code.h"
#include "generic/translation/embedded_data.h"
#include "generic/translation/tests/translation_test_support.h"

using namespace translation_test;
using vhtranslation::TRANSLATION;
using vhtranslation::TRANSLATION_GROUP;
using vhtranslation::TRANSLATION_MANAGER;

namespace {

using GROUPS = TRANSLATION_FIXTURE;

TRANSLATABLE_REFERENCE text(const char* t) { return vhtranslation::make_string_translatable(t); }

TEST_F(GROUPS, PrintsMembersInOrder) {
    TRANSLATION_GROUP group;
    group.add_text(vhcore::STRING("[%string#1]"));
    group.add_space();
    group.add_text(vhcore::STRING("[%string#2]"));
    group.add_line_break();
    group.set_argument(1, text("a")).set_argument(2, text("b"));
    EXPECT_EQ(group.get_string().view(), "a b\n");

    group.assign_text(vhcore::STRING());
    EXPECT_FALSE(group.is_not_empty());
    EXPECT_TRUE(group.get_string().is_empty());

    group.assign_translation(TRANSLATION_MANAGER::make_translation(vhcore::STRING("[%string#home]")));
    group.set_named_argument(vhcore::STRING("home"), text("x"));
    EXPECT_EQ(group.get_string().view(), "x");
}

TEST_F(GROUPS, CapitalisesSentenceStarts) {
    for (const auto& [first, expected] : {std::pair{"[%string#1].", "Ab.Cd"}, std::pair{"[%string#1],", "Ab,cd"}}) {
        TRANSLATION_GROUP group;
        group.add_text(vhcore::STRING(first));
        group.add_text(vhcore::STRING("[%string#2]"));
        group.set_argument(1, text("ab")).set_argument(2, text("cd"));
        EXPECT_EQ(group.build_string(true).view(), expected);
    }
}

TEST_F(GROUPS, FindsPlaceholdersOnlyInUnprintedMembers) {
    const vhcore::SYMBOL key = vhcore::SYMBOL::intern("string#1");
    TRANSLATION_GROUP group;
    group.add_text(vhcore::STRING("[%string#1]"));
    EXPECT_EQ(group.find_placeholder(key), 1);
    group.set_argument(1, text("a"));
    EXPECT_EQ(group.find_placeholder(key), 2);
    EXPECT_EQ(group.find_placeholder(vhcore::SYMBOL::intern("string#9")), 0);
    group.get_string();
    EXPECT_EQ(group.find_placeholder(key), 0);
}

TEST_F(GROUPS, AdapterBindCarriesLinkData) {
    TRANSLATION plain = TRANSLATION_MANAGER::make_translation(vhcore::STRING("[%string#1]"));
    { TRANSLATION::ADAPTER_BIND bind(1, plain, vhtranslation::EMBEDDED_DATA_NONE, text(" a ")); }
    EXPECT_EQ(plain.get_string().view(), " a ");

    TRANSLATION linked = TRANSLATION_MANAGER::make_translation(vhcore::STRING("[%string#1]"));
    vhcore::RECORD data;
    data.add_moved(vhcore::make_four_char_code("clid"), vhcore::TYPED_VALUE(7));
    {
        TRANSLATION::ADAPTER_BIND bind(1, linked, vhtranslation::EMBEDDED_DATA_NONE, text(" a "));
        bind.set_embedded_data(data);
        EXPECT_TRUE(linked.has_unbound_placeholder());  // bound when the bind ends
    }
    const vhcore::STRING printed = linked.get_string();
    const std::string expected = std::string(1, '\x01') + vhtranslation::encode_embedded_data(data).c_str() + '\x02' + "a\x01";
    EXPECT_EQ(printed.view(), expected);
}

TEST_F(GROUPS, AdapterReplacesTheFormatter) {
    struct CASE {
        const char* condition;
        const char* text;
        const char* expected;
    };
    const CASE cases[] = {
        {"", "[%number#1-long-x]", "s:7"},
        {"long", "[%number#1-long-x]", "s:7"},
        {"long", "[%number#1-short]", "s:7"},
        {"long", "[%number#1]", "7"},
    };
    for (const CASE& c : cases) {
        TRANSLATION t = TRANSLATION_MANAGER::make_translation(vhcore::STRING(c.text));
        auto* adapter = new vhtranslation::TRANSLATABLE_ADAPTER(value("7", "number"));
        adapter->replacement_text = vhcore::STRING("short");
        adapter->replacement_condition = vhcore::STRING(c.condition);
        t.set_argument(1, TRANSLATABLE_REFERENCE(adapter));
        EXPECT_EQ(t.get_string().view(), c.expected) << c.condition << " " << c.text;
    }

    TRANSLATION typed = TRANSLATION_MANAGER::make_translation(vhcore::STRING("[%club#1]"));
    {
        TRANSLATION::ADAPTER_BIND bind(1, typed, vhtranslation::EMBEDDED_DATA_NONE, value("Hull", "club"));
        bind.set_type("club");
    }
    EXPECT_EQ(typed.get_string().view(), "Hull");
}

}  // namespace
