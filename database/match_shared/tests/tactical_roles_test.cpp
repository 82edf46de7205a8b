#include "database/match_shared/tactical_roles.h"

#include <gtest/gtest.h>

#include "database/match_shared/tests/match_test_support.h"

namespace vhmatchshared {
namespace {

using match_test::str;
using vhcore::STRING;

class TacticalRoles : public match_test::MATCH_TEXT_FIXTURE {
protected:
    void SetUp() override {
        MATCH_TEXT_FIXTURE::SetUp();
        load({297433, 297438, 297441, 297442, 376566, 317877, 297461, 383294, 301318, 297464, 297465, 300963, 383254,
              351933});
    }
};

TEST_F(TacticalRoles, RoleNamesFollowThePriorityOrder) {
    STRING name;
    EXPECT_TRUE(get_tactical_role_name(role_bit(5) | role_bit(0), name, false));
    EXPECT_EQ(name, "<297433>");
    EXPECT_TRUE(get_tactical_role_name(role_bit(5) | role_bit(0), name, true));
    EXPECT_EQ(name, "<317877>");
    EXPECT_TRUE(get_tactical_role_name(role_bit(27) | role_bit(9), name, false));
    EXPECT_EQ(name, "<297441>");
    for (const int bit : {8, 13, 52}) {
        EXPECT_FALSE(get_tactical_role_name(role_bit(bit), name, false)) << bit;
        EXPECT_EQ(name, "");
        EXPECT_FALSE(get_tactical_duty_name(role_bit(bit), name, STRING(), 0)) << bit;
    }

    // Lists go in ascending bit order, unlike the single name.
    std::vector<STRING> names;
    std::vector<ROLE_SET> bits;
    collect_tactical_role_names(role_bit(46) | role_bit(0) | role_bit(8) | role_bit(21), names, bits, false);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "<297433>");
    EXPECT_EQ(names[1], "<376566>");
    EXPECT_EQ(bits[1], role_bit(46));
    names.clear();
    bits.clear();
    collect_tactical_duty_names(role_bit(23) | role_bit(21) | role_bit(5), names, bits, STRING("two_letter"));
    ASSERT_EQ(bits.size(), 2u);
    EXPECT_EQ(bits[0], role_bit(21));
    EXPECT_EQ(names[0], "<383294>");
}

TEST_F(TacticalRoles, DutyNames) {
    struct CASE {
        ROLE_SET roles;
        const char* format;
        int32_t sub_duty;
        const char* name;
    };
    const CASE cases[] = {
        {role_bit(21), "two_letter", 0, "<383294>"},
        {role_bit(21), "two_letter one_letter", 0, "<301318>"},
        {role_bit(21), "", 0, "<297461>"},
        {role_bit(22) | role_bit(21), "", 0, "<297461>"},
        {role_bit(34), "", 0, "<300963>"},
        {role_bit(34), "", 2, "<300963> (<297461>)"},
        {role_bit(34), "", 4, "<300963> (<297464>)"},
        {role_bit(34), "", 9, "<300963> (<297465>)"},
        {role_bit(34), "", -1, "<300963> (<297465>)"},
        {role_bit(34), "one_letter", 1, "<351933> (<301318>)"},
    };
    for (const CASE& c : cases) {
        STRING name;
        EXPECT_TRUE(get_tactical_duty_name(c.roles, name, STRING(c.format), c.sub_duty));
        EXPECT_EQ(str(name), c.name) << c.format << " " << c.sub_duty;
    }
}

TEST_F(TacticalRoles, TheTranslatablePrintsThroughTheHelper) {
    const vhtranslation::TRANSLATABLE_REFERENCE role(new TACTICAL_ROLE(role_bit(9) | role_bit(22)));
    EXPECT_EQ(render("[%tactical_role#1]", role), "<297442>");
    const vhtranslation::FORMATTER_REFERENCE formatter = manager->find_formatter(
        vhtranslation::make_formatter_key(STRING("tactical_role"), STRING("default")));
    ASSERT_TRUE(formatter);
    EXPECT_EQ(formatter->get_grammar_form(role), 127);

    // Without a helper the output is left alone and the form is the
    // language's.
    delete exchange_match_database_helper(nullptr);
    vhcore::STRING_BUILDER out;
    out.append("kept");
    formatter->format(role, vhtranslation::VARIABLE(), out);
    EXPECT_EQ(out.view(), "kept");
    EXPECT_EQ(formatter->get_grammar_form(role), 0);
    load({}, {}, "spanish");
    EXPECT_EQ(formatter->get_grammar_form(role), 1);
}

}  // namespace
}  // namespace vhmatchshared
