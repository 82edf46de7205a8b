#include <gtest/gtest.h>

#include "database/match_shared/distance_translatable.h"
#include "database/match_shared/match_texts.h"
#include "database/match_shared/match_translatables.h"
#include "database/match_shared/tests/match_test_support.h"
#include "generic/application/settings_manager.h"
#include "generic/translation/translation_group.h"

namespace vhmatchshared {
namespace {

using match_test::str;
using vhcore::STRING;
using vhtranslation::TRANSLATABLE_REFERENCE;

class MatchTextsTest : public match_test::MATCH_TEXT_FIXTURE {
protected:
    void TearDown() override {
        vhmatch::install_translatable_helper(nullptr);
        MATCH_TEXT_FIXTURE::TearDown();
    }
    PERSON_HANDLE person(int64_t index, const char* first, const char* second, bool female = false) {
        MATCH_PERSON_DETAILS details;
        details.first_name = STRING(first);
        details.second_name = STRING(second);
        details.is_female = female;
        PERSON_HANDLE made = nullptr;
        helper->get_person(index, -1, 600000000 + index, details, made);
        return made;
    }
};

// ---------------------------------------------------------------- distances

TEST(Distances, TextAndNumbersByScale) {
    struct CASE {
        float distance;
        uint8_t unit;
        bool fixed;
        uint8_t variant;
        bool singular;
        uint32_t scale;
        uint32_t id;
        bool whole_bound;
        uint16_t whole;
        bool whole_grouped;
    };
    const CASE cases[] = {
        {2.0f, 2, false, 0, false, SCALE_KILOMETRES, 331009, true, 2, true},
        {2.0f, 2, false, 0, false, SCALE_MILES, 329595, true, 1, false},
        {2.0f, 2, false, 0, true, SCALE_KILOMETRES, 331008, true, 2, true},
        {5.0f, 3, false, 0, false, SCALE_MILES, 331011, true, 3, false},
        {2.0f, 2, true, 0, false, SCALE_KILOMETRES, 313825, false, 2, false},
        {2.0f, 2, true, 3, false, SCALE_MILES, 345678, false, 1, false},
        {2.0f, 2, false, 2, false, SCALE_KILOMETRES, 345673, false, 2, false},
        {0.5f, 4, false, 0, false, SCALE_METRES, 0, true, 0, false},
        {0.5f, 4, false, 0, true, SCALE_METRES, 337043, true, 0, false},
        {1.0f, 4, false, 0, false, SCALE_METRES, 337043, true, 1, false},
        {7.5f, 4, false, 0, false, SCALE_METRES, 337044, true, 7, false},
        {100.0f, 4, false, 0, false, SCALE_YARDS, 337046, true, 109, false},
        {0.2f, 4, false, 0, false, SCALE_YARDS, 0, true, 0, false},
        {0.2f, 4, true, 0, false, SCALE_YARDS, 257158, true, 0, false},
        {1.0f, 4, false, 0, false, 3, 0, false, 0, false},
    };
    for (const CASE& c : cases) {
        const DISTANCE_TRANSLATABLE distance(c.distance, c.unit, c.fixed, c.variant);
        const DISTANCE_TEXT text = choose_distance_text(distance, c.singular, c.scale);
        EXPECT_EQ(text.id, c.id) << c.distance << " scale " << c.scale;
        EXPECT_EQ(text.bind_whole, c.whole_bound) << c.distance;
        if (c.whole_bound) {
            EXPECT_EQ(text.whole, c.whole) << c.distance;
        }
        EXPECT_EQ(text.whole_grouped, c.whole_grouped) << c.distance;
    }
    const DISTANCE_TEXT kilometres =
        choose_distance_text(DISTANCE_TRANSLATABLE(2.0f, 2, false, 0), false, SCALE_KILOMETRES);
    EXPECT_TRUE(kilometres.bind_real);
    EXPECT_FLOAT_EQ(kilometres.real, 2.0f);
    const DISTANCE_TEXT miles = choose_distance_text(DISTANCE_TRANSLATABLE(2.0f, 2, false, 0), false, SCALE_MILES);
    EXPECT_TRUE(miles.bind_real);
    EXPECT_FLOAT_EQ(miles.real, 1.2427424f);
}

TEST_F(MatchTextsTest, DistancesPrintInTheUsersScale) {
    load({337046}, {{331009, "km [%number#1]"}, {329595, "mile [%number#1]"}, {337043, "metre"}});
    EXPECT_EQ(read_distance_scale(2), static_cast<uint32_t>(SCALE_KILOMETRES));
    EXPECT_EQ(read_distance_scale(4), static_cast<uint32_t>(SCALE_METRES));
    EXPECT_EQ(read_distance_scale(5), static_cast<uint32_t>(SCALE_MILES));
    EXPECT_EQ(render("[%distance#1]", TRANSLATABLE_REFERENCE(new DISTANCE_TRANSLATABLE(2.0f, 2, false, 0))), "km 2");
    EXPECT_EQ(render("<[%distance#1]>", TRANSLATABLE_REFERENCE(new DISTANCE_TRANSLATABLE(0.5f, 4, false, 0))), "<>");
    EXPECT_EQ(render("[%distance#1-singular]", TRANSLATABLE_REFERENCE(new DISTANCE_TRANSLATABLE(0.5f, 4, false, 0))),
              "metre");
    EXPECT_EQ(render("[%distance#1-plural]", TRANSLATABLE_REFERENCE(new DISTANCE_TRANSLATABLE(2.0f, 3, false, 0))),
              "mile 1");

    // Units 0 and 1 leave the output as it is.
    const vhtranslation::FORMATTER_REFERENCE formatter =
        manager->find_formatter(vhtranslation::make_formatter_key(STRING("distance"), STRING("default")));
    ASSERT_TRUE(formatter);
    for (const uint8_t unit : {0, 1}) {
        vhcore::STRING_BUILDER out;
        out.append("kept");
        formatter->format(TRANSLATABLE_REFERENCE(new DISTANCE_TRANSLATABLE(2.0f, unit, false, 0)),
                          vhtranslation::VARIABLE(), out);
        EXPECT_EQ(out.view(), "kept");
    }

    // The scales are read from the settings each time.
    vhapplication::SETTINGS_MANAGER* settings = vhapplication::SETTINGS_MANAGER::create_instance();
    ASSERT_TRUE(settings->set_value_immediately(long_distance_scale_setting(), vhcore::TYPED_VALUE(0u), false));
    ASSERT_TRUE(settings->set_value_immediately(short_distance_scale_setting(), vhcore::TYPED_VALUE(1u), false));
    EXPECT_EQ(render("[%distance#1]", TRANSLATABLE_REFERENCE(new DISTANCE_TRANSLATABLE(2.0f, 2, false, 0))), "mile 1");
    EXPECT_EQ(render("[%distance#1]", TRANSLATABLE_REFERENCE(new DISTANCE_TRANSLATABLE(100.0f, 4, false, 0))),
              "<337046>");
    vhapplication::SETTINGS_MANAGER::destroy_instance();
}

// ---------------------------------------------------------------- text arguments

TEST_F(MatchTextsTest, ArgumentsBindTheHelpersNames) {
    COMP_HANDLE comp = nullptr;
    helper->get_comp(1, 2, 0, 3, 4, 5, 1, STRING("Cup"), STRING("C"), comp);
    STAGE_NAME_HANDLE stage = nullptr;
    helper->get_stage_name(1, 2, stage, STRING("Final"));
    TEAM_HANDLE team = nullptr;
    helper->get_team(1, 2, 0, 1, 3, 4, team);
    helper->set_value_name(team, STRING("Northbridge"));
    load({}, {{298012, "cautious"}});

    vhtranslation::TRANSLATION t = vhtranslation::TRANSLATION_MANAGER::make_translation(
        STRING("[%comp#1] [%team#2] [%stage_name#3] [%formation_mentality#4]"));
    bind_competition_name_argument(t, 1, comp, vhtranslation::EMBEDDED_DATA_NONE);
    bind_team_name_argument(t, 2, team, vhtranslation::EMBEDDED_DATA_NONE);
    bind_stage_name_argument(t, 3, stage, vhtranslation::EMBEDDED_DATA_NONE);
    bind_formation_mentality_argument(t, 4, 2, vhtranslation::EMBEDDED_DATA_NONE);
    EXPECT_EQ(str(t.get_string(false)), "Cup Northbridge Final cautious");

    STRING text;
    make_person_text(text, person(3, "Ana", "Berg"), vhtranslation::EMBEDDED_DATA_NONE, "initial_surname");
    EXPECT_EQ(text, "A. Berg");
}

TEST_F(MatchTextsTest, AnInstalledHookDoesTheWorkAlone) {
    static int calls = 0;
    calls = 0;
    MATCH_HOOKS hooks;
    hooks.competition_name_argument = [](vhtranslation::TRANSLATION& t, uint32_t number, COMP_HANDLE,
                                         vhtranslation::EMBEDDED_DATA_FLAGS) {
        ++calls;
        t.set_argument(number, STRING("hooked"));
    };
    hooks.person_text = [](STRING& out, PERSON_HANDLE, vhtranslation::EMBEDDED_DATA_FLAGS, const char*) {
        out = STRING("hooked person");
    };
    static int made = 0;
    install_match_hooks(hooks, [] {
        ++made;
        return static_cast<I_DATABASE_HELPERS*>(new MATCH_DATABASE_HELPER());
    });
    EXPECT_EQ(made, 1);
    EXPECT_NE(get_match_database_helper(), helper);
    helper = nullptr;
    vhtranslation::TRANSLATION t = vhtranslation::TRANSLATION_MANAGER::make_translation(STRING("[%string#1]"));
    bind_competition_name_argument(t, 1, nullptr, vhtranslation::EMBEDDED_DATA_NONE);
    EXPECT_EQ(str(t.get_string(false)), "hooked");
    EXPECT_EQ(calls, 1);
    STRING text;
    make_person_text(text, nullptr, vhtranslation::EMBEDDED_DATA_NONE, nullptr);
    EXPECT_EQ(text, "hooked person");
}

// ---------------------------------------------------------------- match translatables

TEST_F(MatchTextsTest, PersonTranslatables) {
    load({376202, 261780, 376203, 248735});
    vhmatch::MATCH_PERSON own;
    own.full_name = STRING("\xC3\x89mile Berg");
    own.surname = STRING("Berg");
    vhmatch::TRANSLATABLE_HELPER& maker = vhmatch::get_translatable_helper();
    const TRANSLATABLE_REFERENCE plain = maker.make_person_translatable(&own);
    EXPECT_EQ(render("[%person#1]", plain), "\xC3\x89mile Berg");
    EXPECT_EQ(render("[%person#1-surname]", plain), "Berg");
    EXPECT_EQ(render("[%person#1-uppercase]", plain), "\xC3\x89MILE BERG");
    EXPECT_EQ(render("<[%person#1-hidden]>", plain), "<>");

    // A person with a handle prints the helper's display name.
    vhmatch::MATCH_PERSON linked;
    linked.person = person(4, "Ana", "Berg", true);
    const TRANSLATABLE_REFERENCE female = maker.make_person_translatable(&linked);
    EXPECT_EQ(render("[%person#1]", female), "Ana Berg");
    // The pronoun words print themselves, whatever the person.
    EXPECT_EQ(render("[%person#1-his] [%person#1-He] [%person#1-your]", female), "his He your");
    EXPECT_EQ(female->get_type(), vhcore::SYMBOL::intern("female"));
    EXPECT_EQ(female->get_other_type(), vhcore::SYMBOL::intern("male"));
    EXPECT_EQ(plain->get_type(), vhcore::SYMBOL::intern("male"));

    auto* surname = new vhmatch::MATCH_PERSON_TRANSLATABLE(&linked);
    const TRANSLATABLE_REFERENCE held_surname(surname);
    surname->use_surname = true;
    EXPECT_EQ(render("[%person#1]", held_surname), "Berg");

    // No match person, or an index that finds no cached person: nothing.
    EXPECT_EQ(render("<[%person#1]>", maker.make_person_translatable(nullptr)), "<>");
    auto* by_index = new vhmatch::MATCH_PERSON_TRANSLATABLE(nullptr);
    const TRANSLATABLE_REFERENCE held_index(by_index);
    by_index->person_index = 99;
    EXPECT_EQ(render("<[%person#1]>", held_index), "<>");
    by_index->person_index = 4;
    EXPECT_EQ(render("[%person#1]", held_index), "Ana Berg");
    EXPECT_TRUE(by_index->is_female());

    auto* fixed = new vhmatch::MATCH_PERSON_TRANSLATABLE(nullptr);
    const TRANSLATABLE_REFERENCE held_fixed(fixed);
    fixed->fixed_text_b = true;
    EXPECT_EQ(render("[%person#1]", held_fixed), "<248735>");
    fixed->female = true;
    EXPECT_EQ(render("[%person#1]", held_fixed), "<376203>");
    fixed->fixed_text_a = true;
    EXPECT_EQ(render("[%person#1]", held_fixed), "<376202>");
    EXPECT_TRUE(fixed->is_female());
}

TEST_F(MatchTextsTest, TeamAndEntityTranslatables) {
    TEAM_HANDLE team = nullptr;
    helper->get_team(1, 2, 0, 1, 3, 4, team);
    helper->set_value_name(team, STRING("Northbridge Rovers"));
    const TRANSLATABLE_REFERENCE by_record = vhmatch::get_team_translatable(team);
    EXPECT_EQ(render("[%team#1]", by_record), "Northbridge Rovers");
    EXPECT_EQ(render("[%team#1-uppercase]", by_record), "NORTHBRIDGE ROVERS");

    vhmatch::MATCH_TEAM linked_team;
    linked_team.short_name = STRING("Rovers");
    vhmatch::MATCH_TEAM match_team;
    match_team.name = STRING("Northbridge Rovers FC");
    match_team.short_name = STRING("Rovers");
    match_team.team = team;
    vhmatch::TRANSLATABLE_HELPER& maker = vhmatch::get_translatable_helper();
    const TRANSLATABLE_REFERENCE differs = maker.make_match_team_translatable(&match_team);
    EXPECT_EQ(render("[%team#1]", differs), "Northbridge Rovers FC");
    EXPECT_EQ(render("[%team#1-short]", differs), "Rovers");
    EXPECT_EQ(differs->get_replacement_text(STRING()), "short");
    match_team.linked = &linked_team;
    const TRANSLATABLE_REFERENCE same = maker.make_match_team_translatable(&match_team);
    EXPECT_EQ(same->get_replacement_text(STRING()), "");

    const TRANSLATABLE_REFERENCE dummy = vhmatch::get_team_translatable(nullptr);
    EXPECT_EQ(dummy->get_type(), vhtranslation::unknown_symbol());
    EXPECT_EQ(dummy->get_generic_type(), vhtranslation::unknown_symbol());
    EXPECT_EQ(vhmatch::get_comp_translatable(nullptr)->get_other_type(), vhtranslation::unknown_symbol());

    COMP_HANDLE comp = nullptr;
    helper->get_comp(1, 2, 0, 3, 4, 5, 1, STRING("Cup"), STRING("C"), comp);
    INJURY_HANDLE injury = nullptr;
    helper->get_injury(1, 2, STRING("Sprain"), 0, injury);
    STADIUM_HANDLE stadium = nullptr;
    helper->get_stadium(1, 2, stadium, STRING("Riverside"));
    STAGE_NAME_HANDLE stage = nullptr;
    helper->get_stage_name(1, 2, stage, STRING("Final"));
    vhmatch::MATCH_STADIUM match_stadium{stadium};
    vhmatch::MATCH_STADIUM no_stadium;
    EXPECT_EQ(render("[%comp#1]", vhmatch::get_comp_translatable(comp)), "Cup");
    EXPECT_EQ(render("[%injury#1]", maker.make_injury_translatable(injury)), "Sprain");
    EXPECT_EQ(render("[%stadium#1]", maker.make_stadium_translatable(&match_stadium)), "Riverside");
    EXPECT_EQ(render("<[%stadium#1]>", maker.make_stadium_translatable(&no_stadium)), "<>");
    EXPECT_EQ(render("[%stage_name#1]", maker.make_stage_name_translatable(stage)), "Final");
    EXPECT_EQ(render("<[%stage_name#1]>", maker.make_stage_name_translatable(nullptr)), "<>");
}

TEST_F(MatchTextsTest, RegisteringTwiceReplacesTheFormatters) {
    vhmatch::get_translatable_helper();
    const size_t registered = manager->get_imp().formatters.size();
    vhmatch::get_translatable_helper().register_formatters();
    EXPECT_EQ(manager->get_imp().formatters.size(), registered);
    // A new helper registers its formatters again on its first use.
    vhmatch::install_translatable_helper(new vhmatch::TRANSLATABLE_HELPER());
    vhtranslation::TRANSLATION_MANAGER::destroy();
    manager = vhtranslation::TRANSLATION_MANAGER::create({});
    vhmatch::get_translatable_helper();
    EXPECT_TRUE(manager->has_formatter(vhtranslation::make_formatter_key(STRING("team"), STRING("short"))));
}

// A helper whose registration adds nothing (the database's, before its record
// classes bring their formatters) still registers once per manager, not once
// per translatable; a manager made anew, even at the old address, gets them.
TEST_F(MatchTextsTest, AHelperRegistersOncePerManager) {
    struct COUNTING_HELPER final : vhmatch::TRANSLATABLE_HELPER {
        explicit COUNTING_HELPER(int& registrations) : count(registrations) {}
        void register_formatters() override { ++count; }
        int& count;
    };
    int registrations = 0;
    vhmatch::install_translatable_helper(new COUNTING_HELPER(registrations));
    TEAM_HANDLE team = nullptr;
    helper->get_team(1, 2, 0, 1, 3, 4, team);
    for (int n = 0; n < 3; ++n) vhmatch::get_team_translatable(team);
    EXPECT_EQ(registrations, 1);
    vhtranslation::TRANSLATION_MANAGER::destroy();
    manager = vhtranslation::TRANSLATION_MANAGER::create({});
    vhmatch::get_team_translatable(team);
    vhmatch::get_team_translatable(team);
    EXPECT_EQ(registrations, 2);
    vhmatch::install_translatable_helper(nullptr);
}

}  // namespace
}  // namespace vhmatchshared
