#include "database/match_shared/match_database_helper.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "database/match_shared/entity_keys.h"
#include "database/match_shared/tests/match_test_support.h"

namespace vhmatchshared {
namespace {

using match_test::str;
using vhcore::STRING;

COMP_HANDLE make_comp(MATCH_DATABASE_HELPER& helper, const char* short_name) {
    COMP_HANDLE comp = nullptr;
    EXPECT_TRUE(helper.get_comp(3, 600000003, 4, 7, 600000007, 600000001, 2, STRING("Premier Division"),
                                STRING(short_name), comp));
    return comp;
}

TEAM_HANDLE make_team(MATCH_DATABASE_HELPER& helper, int64_t index) {
    TEAM_HANDLE team = nullptr;
    EXPECT_TRUE(helper.get_team(index, 600000100 + index, 0, 1, 12, 600000012, team));
    return team;
}

MATCH_PERSON_DETAILS person_named(const char* first, const char* second, const char* common = "") {
    MATCH_PERSON_DETAILS details;
    details.first_name = STRING(first);
    details.second_name = STRING(second);
    details.common_name = STRING(common);
    return details;
}

TEST(MatchDatabaseHelper, EqualValuesShareOneHandle) {
    MATCH_DATABASE_HELPER helper;
    const COMP_HANDLE first = make_comp(helper, "PD");
    EXPECT_EQ(make_comp(helper, "PD"), first);
    const COMP_HANDLE other = make_comp(helper, "Prem");
    EXPECT_NE(other, first);
    EXPECT_EQ(helper.get_short_name(other), "Prem");
    EXPECT_EQ(helper.get_level(first), 2);
    EXPECT_EQ(helper.get_name_type(first), 4);
    EXPECT_EQ(helper.get_nation_unique_id(first), 600000007);

    // Persons with the same ids but other names are two values.
    PERSON_HANDLE ana = nullptr, eva = nullptr, again = nullptr;
    helper.get_person(5, 2, 600000500, person_named("Ana", "Berg"), ana);
    helper.get_person(5, 2, 600000500, person_named("Eva", "Berg"), eva);
    helper.get_person(5, 2, 600000500, person_named("Ana", "Berg"), again);
    EXPECT_NE(ana, eva);
    EXPECT_EQ(ana, again);

    STAGE_NAME_HANDLE final_stage = nullptr, named = nullptr;
    helper.get_default_stage_name(final_stage);
    helper.get_stage_name(1000, 20, named, STRING("Final"));
    EXPECT_EQ(final_stage, named);

    CITY_HANDLE city = nullptr, other_city = nullptr;
    helper.get_city(1, 2, city);
    helper.get_city(3, 4, other_city);
    EXPECT_NE(city, other_city);
    EXPECT_EQ(reinterpret_cast<vhcore::RECORD*>(other_city)->get(keys::NAME).get_string(), "Unknown City");
    EXPECT_EQ(helper.get_cache_size(), 7u);
}

TEST(MatchDatabaseHelper, TeamsKeepTheirHandleAsKitsAndNamesChange) {
    MATCH_DATABASE_HELPER helper;
    const TEAM_HANDLE team = make_team(helper, 9);
    KIT_COLOUR_FLAGS red, white;
    red.flags[0] = red.flags[2] = 1;
    white.flags[3] = 1;
    EXPECT_TRUE(helper.set_team_kit(STRING("Home"), 0, STRING("stripes"), red, white, red, 3, team));
    EXPECT_TRUE(helper.set_team_kit(STRING("Away"), 1, STRING("plain"), white, red, white, 2, team));
    helper.set_kit_id(team, 4);
    helper.set_value_name(team, STRING("Northbridge"));
    EXPECT_EQ(make_team(helper, 9), team);
    EXPECT_EQ(helper.get_cache_size(), 1u);

    // Both kit names are kept, the colours and 'kits' of the last call only.
    EXPECT_EQ(helper.get_kit_name(team, 0), "Home");
    EXPECT_EQ(helper.get_kit_name(team, 1), "Away");
    EXPECT_EQ(helper.get_kit_name(team, 2), "");
    EXPECT_EQ(helper.get_kit_ktlo(team).get(keys::KIT_KTLO).get_string(), "plain");
    EXPECT_EQ(kit_colour_flags_to_value(helper.get_kit_background(team, 0, 0)), 0x000000FFu);
    EXPECT_EQ(helper.get_kits_entry(team, 0, 0), 2);
    EXPECT_EQ(helper.get_kit_id(team), 4);
    EXPECT_EQ(helper.get_name(team), "Northbridge");
    EXPECT_FALSE(helper.set_team_kit(STRING("Home"), 0, STRING(), red, red, red, 1, nullptr));
}

TEST(MatchDatabaseHelper, NullHandlesAnswerDefaults) {
    MATCH_DATABASE_HELPER helper;
    EXPECT_EQ(helper.get_index(static_cast<COMP_HANDLE>(nullptr)), -1);
    EXPECT_EQ(helper.get_unique_id(static_cast<INJURY_HANDLE>(nullptr)), -1);
    EXPECT_EQ(helper.get_nation_index(nullptr), -1);
    EXPECT_EQ(helper.get_level(nullptr), 255);
    EXPECT_EQ(helper.get_name(static_cast<STADIUM_HANDLE>(nullptr)), "");
    EXPECT_TRUE(helper.get_ccdg_flag(nullptr));
    EXPECT_TRUE(helper.is_club_team(nullptr));
    EXPECT_FALSE(helper.is_human(nullptr));
    EXPECT_FALSE(helper.get_pife_flag(nullptr));
    EXPECT_EQ(helper.get_kits_entry(nullptr, 0, 0), 1);
    EXPECT_EQ(helper.get_kit_id(nullptr), -3);
    EXPECT_EQ(helper.get_team_type(nullptr), -1);
    EXPECT_EQ(helper.get_pfla(nullptr), 0u);
    EXPECT_EQ(helper.get_date_of_birth(nullptr), 0);
    EXPECT_EQ(kit_colour_flags_to_value(helper.get_kit_outline(nullptr, 0, 0)), 0u);
    EXPECT_EQ(helper.get_person_index(nullptr), ~uint64_t{0});
    EXPECT_EQ(helper.get_team_unique_id(nullptr), ~uint64_t{0});
    EXPECT_EQ(helper.get_fixture_name_comp(nullptr), nullptr);
    EXPECT_EQ(helper.get_kit_ktlo(nullptr).get(keys::KIT_KTLO).get_string(), "");
}

TEST(MatchDatabaseHelper, IdsWidenWithoutSign) {
    MATCH_DATABASE_HELPER helper;
    PERSON_HANDLE none = nullptr, five = nullptr, high = nullptr;
    helper.get_person(-1, -1, -1, MATCH_PERSON_DETAILS(), none);
    helper.get_person(5, 0, int64_t{0x1'8000'0000}, MATCH_PERSON_DETAILS(), five);
    helper.get_person(-2, 0, 0, MATCH_PERSON_DETAILS(), high);
    EXPECT_EQ(helper.get_person_index(none), ~uint64_t{0});
    EXPECT_EQ(helper.get_person_index(five), 5u);
    // Of a 64-bit id the low 32 bits are kept.
    EXPECT_EQ(helper.get_person_unique_id(five), 0x8000'0000u);
    EXPECT_EQ(helper.get_person_index(high), 0xFFFF'FFFEu);
}

TEST(MatchDatabaseHelper, ColourFlags) {
    KIT_COLOUR_FLAGS flags;
    flags.flags[0] = 1;
    flags.flags[2] = 7;
    EXPECT_EQ(kit_colour_flags_to_value(flags), 0xFF00FF00u);
    const KIT_COLOUR_FLAGS back = kit_colour_value_to_flags(0xFF00FF00u);
    EXPECT_TRUE(back.flags[0] && back.flags[2]);
    EXPECT_FALSE(back.flags[1] || back.flags[3]);
    for (const uint32_t value : {0x7F000000u, 0xFE00FEFEu}) {
        const KIT_COLOUR_FLAGS off = kit_colour_value_to_flags(value);
        EXPECT_FALSE(off.flags[0] || off.flags[1] || off.flags[2] || off.flags[3]) << value;
    }
}

TEST(MatchDatabaseHelper, CacheLookupsAndReplacement) {
    MATCH_DATABASE_HELPER helper;
    make_comp(helper, "A");
    make_comp(helper, "B");
    const TEAM_HANDLE team = make_team(helper, 4);
    PERSON_HANDLE person = nullptr;
    helper.get_person(8, 0, 600000008, person_named("Ana", "Berg"), person);

    std::vector<CACHED_VALUE_REFERENCE> teams;
    helper.collect_cached_values(&teams, ENTITY_TEAM);
    ASSERT_EQ(teams.size(), 1u);
    EXPECT_EQ(teams[0].position, 2);
    EXPECT_EQ(reinterpret_cast<TEAM_HANDLE>(teams[0].value), team);
    helper.collect_cached_values(nullptr, ENTITY_TEAM);

    EXPECT_EQ(helper.find_cached_value_by_id(4), team);
    EXPECT_EQ(helper.find_cached_value_by_id(8), nullptr);
    EXPECT_EQ(helper.get_value_by_index(8), person);
    EXPECT_EQ(helper.get_value_by_index(4), nullptr);

    // Replacing keeps the cached object; a negative position, one past the
    // cache and the cached object itself change nothing.
    vhcore::RECORD changed(*reinterpret_cast<vhcore::RECORD*>(team));
    changed.set(keys::INDEX, vhcore::TYPED_VALUE(40));
    helper.replace_cached_value({&changed, -1});
    helper.replace_cached_value({&changed, 9});
    helper.replace_cached_value({teams[0].value, 2});
    EXPECT_EQ(helper.find_cached_value_by_id(4), team);
    helper.replace_cached_value({&changed, 2});
    EXPECT_EQ(helper.find_cached_value_by_id(40), team);
    EXPECT_EQ(make_team(helper, 4), make_team(helper, 4));
    EXPECT_NE(make_team(helper, 4), team);
    EXPECT_EQ(helper.get_cache_size(), 5u);

    // A team value without 'TISC' is no club team.
    changed.remove(keys::IS_CLUB_TEAM);
    helper.replace_cached_value({&changed, 2});
    EXPECT_FALSE(helper.is_club_team(team));

    helper.clear_value_cache();
    EXPECT_EQ(helper.get_value_by_index(8), nullptr);
    make_team(helper, 4);
    helper.collect_cached_values(&teams, ENTITY_TEAM);
    ASSERT_EQ(teams.size(), 1u);
    EXPECT_EQ(teams[0].position, 0);
}

TEST(MatchDatabaseHelper, AChangedValueIsFoundByItsNewContent) {
    MATCH_DATABASE_HELPER helper;
    STADIUM_HANDLE stadium = nullptr, same = nullptr, old_name = nullptr;
    helper.get_stadium(1, 600000001, stadium, STRING("Old Ground"));
    helper.set_value_name(stadium, STRING("New Ground"));
    helper.get_stadium(1, 600000001, same, STRING("New Ground"));
    EXPECT_EQ(same, stadium);
    helper.get_stadium(1, 600000001, old_name, STRING("Old Ground"));
    EXPECT_NE(old_name, stadium);

    // A value holding a key of an unexpected kind is still compared: an
    // unsigned index equals the integer one a maker stores.
    std::vector<CACHED_VALUE_REFERENCE> stadiums;
    helper.collect_cached_values(&stadiums, ENTITY_STADIUM);
    vhcore::RECORD odd(*stadiums[0].value);
    odd.set(keys::INDEX, vhcore::TYPED_VALUE(7u));
    helper.replace_cached_value({&odd, stadiums[0].position});
    STADIUM_HANDLE found = nullptr;
    helper.get_stadium(7, 600000001, found, STRING("New Ground"));
    EXPECT_EQ(found, stadium);
}

TEST(MatchDatabaseHelper, ManyRenamedValuesAreFoundByTheirNewNames) {
    MATCH_DATABASE_HELPER helper;
    std::vector<STADIUM_HANDLE> stadiums(600);
    for (int i = 0; i < 600; ++i)
        helper.get_stadium(i, 1, stadiums[i], STRING::format("Ground %d", i));
    for (int i = 0; i < 600; i += 2) helper.set_value_name(stadiums[i], STRING::format("Renamed %d", i));
    for (int i = 0; i < 600; ++i) {
        STADIUM_HANDLE found = nullptr;
        helper.get_stadium(i, 1, found, i % 2 ? STRING::format("Ground %d", i) : STRING::format("Renamed %d", i));
        EXPECT_EQ(found, stadiums[i]) << i;
    }
    EXPECT_EQ(helper.get_cache_size(), 600u);
    STADIUM_HANDLE old_name = nullptr;
    helper.get_stadium(0, 1, old_name, STRING("Ground 0"));
    EXPECT_NE(old_name, stadiums[0]);
}

TEST(MatchDatabaseHelper, HandlesSurviveTheCacheGrowing) {
    MATCH_DATABASE_HELPER helper;
    const TEAM_HANDLE first = make_team(helper, 0);
    for (int64_t i = 1; i < 2000; ++i) make_team(helper, i);
    EXPECT_EQ(helper.get_cache_size(), 2000u);
    EXPECT_EQ(helper.get_team_index(first), 0u);
    EXPECT_EQ(helper.get_team_container_unique_id(first), 600000012);
    EXPECT_EQ(make_team(helper, 0), first);
}

TEST(MatchDatabaseHelper, ThreadsInterningTheSameValuesGetOneHandleEach) {
    MATCH_DATABASE_HELPER helper;
    constexpr int THREADS = 8, VALUES = 300;
    std::vector<std::vector<TEAM_HANDLE>> seen(THREADS);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < VALUES; ++i) {
                TEAM_HANDLE team = nullptr;
                helper.get_team((i * 7 + t) % VALUES, 1, 0, 1, 0, 0, team);
                seen[t].push_back(team);
                EXPECT_EQ(helper.get_team_index(team), static_cast<uint64_t>((i * 7 + t) % VALUES));
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(helper.get_cache_size(), static_cast<size_t>(VALUES));
    for (int t = 0; t < THREADS; ++t) {
        for (int i = 0; i < VALUES; ++i) {
            const int64_t index = (i * 7 + t) % VALUES;
            EXPECT_EQ(seen[t][i], helper.find_cached_value_by_id(static_cast<int32_t>(index)));
        }
    }
}

TEST(MatchDatabaseHelper, FixtureNamesHoldTheirHandles) {
    MATCH_DATABASE_HELPER helper;
    const COMP_HANDLE comp = make_comp(helper, "PD");
    STAGE_NAME_HANDLE main = nullptr, extra = nullptr;
    helper.get_stage_name(1, 2, main, STRING("Round 1"));
    helper.get_stage_name(3, 4, extra, STRING("Replay"));
    FIXTURE_NAME_HANDLE name = nullptr, again = nullptr;
    helper.get_fixture_name(comp, main, nullptr, extra, nullptr, name);
    helper.get_fixture_name(comp, main, nullptr, extra, nullptr, again);
    EXPECT_EQ(name, again);
    EXPECT_EQ(helper.get_fixture_name_comp(name), comp);
    EXPECT_EQ(helper.get_fixture_name_main(name), main);
    EXPECT_EQ(helper.get_fixture_name_subs(name), nullptr);
    EXPECT_EQ(helper.get_fixture_name_extr(name), extra);
    EXPECT_EQ(helper.get_fixture_name_joco(name), nullptr);
}

// ---------------------------------------------------------------- display names

struct DISPLAY_CASE {
    const char* format;
    const char* text;
};

constexpr DISPLAY_CASE ANA_BERG[] = {
    {"reversed_initial", "Berg, A"}, {"initial_surname", "A. Berg"},      {"surname", "Berg"},
    {"short", "Berg"},               {"shirt", "Berg"},                   {"full", "Ana Berg"},
    {nullptr, "Ana Berg"},           {"the initial_surname form", "A. Berg"},
    {"initial_surname reversed_initial", "Berg, A"},
};

void expect_display_names(MATCH_DATABASE_HELPER& helper) {
    PERSON_HANDLE ana = nullptr, emile = nullptr, common = nullptr, first_only = nullptr, second_only = nullptr,
                  nameless = nullptr;
    helper.get_person(1, 0, 1, person_named("Ana", "Berg"), ana);
    helper.get_person(2, 0, 2, person_named("\xC3\x89mile", "Berg"), emile);
    helper.get_person(3, 0, 3, person_named("Ana", "Berg", "Anita"), common);
    helper.get_person(4, 0, 4, person_named("Ana", ""), first_only);
    helper.get_person(5, 0, 5, person_named("", "Berg"), second_only);
    helper.get_person(6, 0, 6, person_named("", ""), nameless);
    for (const DISPLAY_CASE& c : ANA_BERG) {
        const char* format = c.format ? c.format : "(null)";
        EXPECT_EQ(str(helper.get_person_display_name(ana, c.format)), c.text) << format;
        EXPECT_EQ(helper.get_person_display_name(common, c.format), "Anita") << format;
        EXPECT_EQ(helper.get_person_display_name(first_only, c.format), "Ana") << format;
        EXPECT_EQ(helper.get_person_display_name(second_only, c.format), "Berg") << format;
        EXPECT_EQ(helper.get_person_display_name(nameless, c.format), "") << format;
    }
    EXPECT_EQ(str(helper.get_person_display_name(emile, "initial_surname")), "\xC3\x89. Berg");
}

TEST(MatchDisplayNames, WithoutATranslationManager) {
    MATCH_DATABASE_HELPER helper;
    expect_display_names(helper);
    EXPECT_EQ(get_formation_mentality_text(2), "");
}

class MatchTexts : public match_test::MATCH_TEXT_FIXTURE {};

TEST_F(MatchTexts, DisplayNamesWithATranslationManager) {
    expect_display_names(*helper);
}

TEST_F(MatchTexts, MentalityTexts) {
    load({465557, 298012, 465561});
    EXPECT_EQ(get_formation_mentality_text(0), "");
    EXPECT_EQ(get_formation_mentality_text(8), "");
    EXPECT_EQ(get_formation_mentality_text(2), "<298012>");
    EXPECT_EQ(get_formation_mentality_text(7), "<465561>");
}

TEST_F(MatchTexts, TacticalRoleTextOfTheHelper) {
    load({297438, 297461, 300963});
    EXPECT_EQ(helper->get_tactical_role_text(role_bit(5) | role_bit(21)), "<297438>");
    EXPECT_EQ(helper->get_tactical_role_text(role_bit(21)), "<297461>");
    EXPECT_EQ(helper->get_tactical_role_grammar_form(role_bit(5)), 127);
}

}  // namespace
}  // namespace vhmatchshared
