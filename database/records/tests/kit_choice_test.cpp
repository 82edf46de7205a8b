// Kit clash scores and the choice of kits for a fixture.
#include <gtest/gtest.h>

#include "database/records/kit_choice.h"
#include "database/records/team_records.h"
#include "database/records/tests/records_test_support.h"

namespace db::testing {
namespace {

constexpr uint32_t RED = 0xFFFF0000;
constexpr uint32_t BLUE = 0xFF0000FF;
constexpr uint32_t GREEN = 0xFF00C800;
constexpr uint32_t WHITE = WHITE_COLOUR;
constexpr uint32_t BLACK = BLACK_COLOUR;

KIT_PART_COLOURS part(uint32_t background, uint32_t foreground = 0, uint8_t style = 0) {
    KIT_PART_COLOURS colours;
    colours.background = background;
    colours.foreground = foreground ? foreground : background;
    colours.outline = background;
    colours.style = style;
    return colours;
}

// An outfit with plain parts; slots 0 and 1 take `trim` so that two outfits
// of different trims never meet the forbidden further-part clashes.
TEAM_KIT_COMBINATION outfit(uint32_t shirt, uint32_t shorts, uint32_t socks, uint32_t trim, int8_t kit_index = 0) {
    TEAM_KIT_COMBINATION combination;
    combination.parts = {part(trim), part(trim), part(shirt), part(shorts), part(socks)};
    combination.kit_index = kit_index;
    combination.shirt_kit_index = kit_index;
    combination.shorts_kit_index = kit_index;
    combination.socks_kit_index = kit_index;
    return combination;
}

int32_t score(const TEAM_KIT_COMBINATION& a, const TEAM_KIT_COMBINATION& b, bool allow_both_first = true,
              bool soften_socks = false, bool shirt_only = false) {
    return a.get_clash_score(b, allow_both_first, true, soften_socks, shirt_only, true, true, true, nullptr);
}

TEST(KitClashTest, ForbiddenAndPenalisedPairs) {
    const TEAM_KIT_COMBINATION home = outfit(RED, WHITE, RED, WHITE);
    TEAM_KIT_COMBINATION same_shirt = outfit(RED, BLUE, BLUE, BLACK);
    EXPECT_EQ(score(home, same_shirt), FORBIDDEN_CLASH_SCORE);

    const TEAM_KIT_COMBINATION away = outfit(BLUE, BLACK, BLUE, BLACK);
    const int32_t allowed = score(home, away, true);
    EXPECT_EQ(score(home, away, false), allowed + 100000);
    // The default outfits' -2 indexes never carry the first-shirt penalty.
    TEAM_KIT_COMBINATION* white = make_default_kit_combination(WHITE, BLACK);
    TEAM_KIT_COMBINATION* black = make_default_kit_combination(BLACK, WHITE);
    EXPECT_EQ(white->get_clash_score(*black, false, false, false, false, false, true, false, nullptr),
              white->get_clash_score(*black, true, true, false, false, false, true, false, nullptr));
    free_kit_combination(white);
    free_kit_combination(black);

    // Further parts that cannot be told apart forbid the pair when asked.
    const TEAM_KIT_COMBINATION same_trim = outfit(BLUE, BLACK, BLUE, WHITE);
    EXPECT_EQ(score(home, same_trim), FORBIDDEN_CLASH_SCORE);
    EXPECT_NE(home.get_clash_score(same_trim, true, true, false, false, false, true, false, nullptr),
              FORBIDDEN_CLASH_SCORE);
}

TEST(KitClashTest, SocksSoftenAndShortlessOutfitsScoreTheShirtAlone) {
    // Only the socks clash: 50 + 50, or a tenth of it.
    const TEAM_KIT_COMBINATION home = outfit(RED, RED, BLUE, WHITE);
    const TEAM_KIT_COMBINATION away = outfit(GREEN, GREEN, BLUE, BLACK);
    EXPECT_EQ(score(home, away), 100);
    EXPECT_EQ(score(home, away, true, true), 10);

    TEAM_KIT_COMBINATION bare = outfit(RED, 0, 0, WHITE);
    bare.parts[TEAM_KIT_COMBINATION::SLOT_SHORTS] = KIT_PART_COLOURS{};
    const TEAM_KIT_COMBINATION red_shorts = outfit(GREEN, RED, RED, BLACK);
    EXPECT_EQ(score(bare, red_shorts), score(bare, red_shorts, true, false, true));
    TEAM_KIT_COMBINATION with_shorts = bare;
    with_shorts.parts[TEAM_KIT_COMBINATION::SLOT_SHORTS] = part(RED);
    EXPECT_GT(score(with_shorts, red_shorts), score(bare, red_shorts));
}

TEST(KitClashTest, ALightPatternWithANearWhiteColourKeepsOffTheDetailedPath) {
    // A two-coloured shirt whose colours sit on the other's shirt and shorts
    // scores 200 on the detailed path.
    TEAM_KIT_COMBINATION home = outfit(WHITE, RED, RED, GREEN);
    home.parts[TEAM_KIT_COMBINATION::SLOT_SHIRT] = part(WHITE, BLACK, 4);
    const TEAM_KIT_COMBINATION away = outfit(BLACK, WHITE, WHITE, BLUE);
    EXPECT_EQ(score(home, away), 200);
    home.parts[TEAM_KIT_COMBINATION::SLOT_SHIRT].style = 9;
    EXPECT_NE(score(home, away), 200);
}

TEST(KitClashTest, ASpecialCaseThatDoesNotApplyLeavesTheRunningScore) {
    // Two near-black two-coloured shirts whose socks differ: the first case
    // gets as far as its partial score but does not apply.
    TEAM_KIT_COMBINATION a = outfit(BLACK, WHITE, RED, GREEN);
    TEAM_KIT_COMBINATION b = outfit(BLACK, BLACK, BLUE, BLUE);
    a.parts[TEAM_KIT_COMBINATION::SLOT_SHIRT] = part(BLACK, RED, 4);
    b.parts[TEAM_KIT_COMBINATION::SLOT_SHIRT] = part(BLACK, 0xFF3080FF, 4);
    int32_t running = 7;
    EXPECT_FALSE(a.check_special_clash(b, running));
    EXPECT_EQ(running, 7);
    b.parts[TEAM_KIT_COMBINATION::SLOT_SOCKS] = part(RED);
    EXPECT_TRUE(a.check_special_clash(b, running));
    EXPECT_EQ(running, 40);  // the shorts' order of lightness is not the shirts'
}

// ---- the choice

class KitChoiceTest : public ::testing::Test {
protected:
    void TearDown() override {
        release_kit_combinations(first);
        release_kit_combinations(second);
    }
    TEAM_KIT_COMBINATION* add(KIT_COMBINATION_LIST& list, const TEAM_KIT_COMBINATION& combination) {
        TEAM_KIT_COMBINATION* copy = allocate_kit_combination();
        *copy = combination;
        list.push_back(copy);
        return copy;
    }
    KIT_COMBINATION_LIST first;
    KIT_COMBINATION_LIST second;
};

TEST_F(KitChoiceTest, EmptyListsFallBackToTheDefaults) {
    int16_t home = 0;
    int16_t away = 0;
    const int32_t best = get_best_kits(first, second, false, true, home, away, false, false, false, false);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(home, 0);
    EXPECT_NE(away, 0);  // white against white is never chosen
    EXPECT_LT(best, FORBIDDEN_CLASH_SCORE);
    EXPECT_EQ(first[0]->shirt().background, WHITE);
    EXPECT_EQ(second[2]->shirt().background, DARK_RED_COLOUR);

    // With no defaults allowed nothing is chosen.
    release_kit_combinations(first);
    release_kit_combinations(second);
    EXPECT_EQ(get_best_kits(first, second, false, true, home, away, false, true, false, false),
              FORBIDDEN_CLASH_SCORE);
    EXPECT_EQ(home, -1);
    EXPECT_EQ(away, -1);
}

TEST_F(KitChoiceTest, KeepingTheFirstKitRepeatsOnceWhenItClashes) {
    // The home team's first kit clashes; its second kit does not.
    add(first, outfit(RED, RED, RED, WHITE, 0));
    add(first, outfit(GREEN, WHITE, GREEN, WHITE, 1));
    add(second, outfit(0xFFF00000, RED, RED, BLACK, 0));
    int16_t home = -1;
    int16_t away = -1;
    const int32_t best = get_best_kits(first, second, true, true, home, away, true, false, false, false);
    EXPECT_EQ(home, 1);
    EXPECT_EQ(away, 0);
    EXPECT_LT(best, 140);
    // A first kit that clashes little is kept.
    first[0]->parts[TEAM_KIT_COMBINATION::SLOT_SHIRT] = part(BLUE);
    first[0]->parts[TEAM_KIT_COMBINATION::SLOT_SHORTS] = part(WHITE);
    first[0]->parts[TEAM_KIT_COMBINATION::SLOT_SOCKS] = part(BLUE);
    get_best_kits(first, second, true, true, home, away, true, false, false, false);
    EXPECT_EQ(home, 0);
}

TEST_F(KitChoiceTest, ATieAtANeutralVenueTakesTheSecondRun) {
    // In the first run only the home list's second entry passes pass 0 (its
    // shorts and socks are the kit's own); the second run takes the first.
    TEAM_KIT_COMBINATION red = outfit(RED, WHITE, RED, GREEN);
    red.shorts_kit_index = -1;
    red.socks_kit_index = -1;
    add(first, red);
    add(first, outfit(RED, WHITE, RED, GREEN));
    add(second, outfit(BLUE, WHITE, BLUE, BLACK));
    int16_t home = -1;
    int16_t away = -1;
    const int32_t forward = get_best_kits(first, second, true, true, home, away, false, false, false, true);
    EXPECT_EQ(home, 1);
    const int32_t backward = get_best_kits(second, first, true, true, away, home, false, false, false, true);
    ASSERT_EQ(forward, backward);
    EXPECT_EQ(home, 0);
    get_best_kits(first, second, true, true, home, away, false, false, true, false);
    EXPECT_EQ(home, 0);
    EXPECT_EQ(away, 0);
}

TEST_F(KitChoiceTest, ChoosingAgainstAList) {
    EXPECT_EQ(choose_kit_combination_against(first, second, false, true, false, false, -1), -1);
    add(first, outfit(RED, RED, RED, WHITE));
    add(first, outfit(GREEN, WHITE, GREEN, WHITE));
    EXPECT_EQ(choose_kit_combination_against(first, second, false, true, false, false, -1), 0);
    add(second, outfit(0xFFF00000, RED, RED, BLACK));
    // The red candidate clashes past 149 and is dropped.
    EXPECT_EQ(choose_kit_combination_against(first, second, false, true, false, false, -1), 1);
}

TEST_F(KitChoiceTest, FixedColourListsMakeOneOrTwoOutfitsPerColour) {
    add_plain_colour_kit_combinations(first);
    ASSERT_EQ(first.size(), 9u);
    EXPECT_EQ(first[5]->shirt().background, BLACK);
    EXPECT_EQ(first[5]->shirt().foreground, WHITE);
    EXPECT_EQ(first[6]->shirt().foreground, BLACK);  // white takes black trim
    add_official_colour_kit_combinations(second, [](const char* name) {
        return std::string(name) == "official colour 11" ? BLUE : RED;
    });
    ASSERT_EQ(second.size(), 22u);
    EXPECT_EQ(second[20]->shirt().background, BLUE);
    EXPECT_EQ(second[20]->shorts().background, BLACK);
    EXPECT_EQ(second[21]->shorts().background, BLUE);
}

class KitBuildTest : public DatabaseFixture {
protected:
    void SetUp() override {
        DatabaseFixture::SetUp();
        club.flags = CLUB::FLAG_OWN_KITS;
        club.ensure_in_game_data();
        team.container = static_cast<TEAM_CONTAINER*>(&club);
        club.teams.push_back(&team);
    }
    void TearDown() override {
        club.teams.clear();
        release_kit_combinations(list);
        DatabaseFixture::TearDown();
    }
    void kit(uint32_t colour, uint8_t kit_part, bool outfield, uint8_t kit_index = 0) {
        TEAM_KIT_FOR_YEAR entry;
        entry.kit.background = colour;
        entry.kit.foreground = colour;
        entry.kit_index = kit_index;
        entry.kit_part_and_style = kit_part;
        entry.outfield = outfield ? 1 : 0;
        club.in_game_data->add_kit_copy(entry);
    }
    CLUB club;
    TEAM team;
    KIT_COMBINATION_LIST list;
};

TEST_F(KitBuildTest, GoalkeeperSocksGoWithAnything) {
    for (const bool outfield : {false, true}) {
        club.in_game_data->clear_kits();
        kit(GREEN, 1, outfield);
        kit(BLACK, 4, outfield);
        build_team_kit_combinations(team, nullptr, list, outfield, true, false, nullptr);
        // No socks: one outfit with socks like the shorts, one like the shirt.
        EXPECT_GE(list.size(), 2u) << outfield;
        ASSERT_FALSE(list.empty());
        EXPECT_EQ(list[0]->socks().background, BLACK);
        EXPECT_EQ(list[0]->socks_kit_index, -1);
        EXPECT_EQ(list[1]->socks().background, GREEN);
        release_kit_combinations(list);

        kit(RED, 5, outfield);
        build_team_kit_combinations(team, nullptr, list, outfield, true, false, nullptr);
        // Red socks: a goalkeeper's match both; an outfield kit adds both.
        const size_t per_run = outfield ? 3 : 1;
        EXPECT_EQ(list[0]->socks().background, RED) << outfield;
        if (outfield) {
            EXPECT_EQ(list[per_run - 1]->socks().background, GREEN);
        } else {
            EXPECT_EQ(list.size(), per_run);
        }
        release_kit_combinations(list);
    }
}

TEST_F(KitBuildTest, ATeamWithoutKitsGetsTheDefaults) {
    TEAM orphan;
    build_team_kit_combinations(orphan, nullptr, list, true, false, false, nullptr);
    EXPECT_TRUE(list.empty());
    build_team_kit_combinations(team, nullptr, list, true, false, false, nullptr);
    KIT_COMBINATION_LIST other;
    int16_t home = -1;
    int16_t away = -1;
    get_best_kits(list, other, false, true, home, away, false, false, false, false);
    EXPECT_EQ(home, 0);
    EXPECT_NE(away, -1);
    release_kit_combinations(other);
}

}  // namespace
}  // namespace db::testing
