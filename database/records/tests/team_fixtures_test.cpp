// A team's fixture caches, competition entries, fixture blocks, future
// fixtures and special kick-off times, against a fake competition engine.
#include <gtest/gtest.h>

#include "database/records/comp_records.h"
#include "database/records/team_fixtures.h"
#include "database/records/team_records.h"
#include "database/records/tests/records_test_support.h"

namespace db::testing {
namespace {

using cvdate::VH_DATE;

VH_DATE day(uint16_t day_of_year, uint16_t year = 2023) { return VH_DATE::from_parts(day_of_year, year); }

class FAKE_RUNNING final : public RUNNING_COMP {
public:
    COMP* get_record() const override { return record; }
    uint8_t get_running_type() const override { return type; }
    RUNNING_COMP* get_parent() const override { return parent; }
    COMP* record = nullptr;
    uint8_t type = 0;
    RUNNING_COMP* parent = nullptr;
};

class FAKE_ENGINE final : public ENGINE_HOST {
public:
    RUNNING_COMP* get_running_comp(const COMP& competition) const override {
        for (FAKE_RUNNING* instance : running)
            if (instance->record == &competition) return instance;
        return nullptr;
    }
    bool find_next_fixture(const TEAM&, const VH_DATE& from, int32_t days, bool window,
                           SHORT_FIXTURE& out) const override {
        ++searches;
        last_window = window;
        EXPECT_EQ(days, 200);
        if (!next) return false;
        out.fixture = next;
        out.date = next_date;
        (void)from;
        return true;
    }
    std::vector<FAKE_RUNNING*> running;
    const void* next = nullptr;
    VH_DATE next_date;
    mutable int searches = 0;
    mutable bool last_window = false;
};

class TeamFixturesTest : public DatabaseFixture {
protected:
    void SetUp() override {
        DatabaseFixture::SetUp();
        previous = install_engine_host(&engine);
        team.create_in_game_data();
        today(day(69));  // 10 March 2023
    }
    void TearDown() override {
        team.clean_up();
        install_engine_host(previous);
        set_current_game_date(VH_DATE());
        DatabaseFixture::TearDown();
    }
    void today(const VH_DATE& date) { set_current_game_date(date); }
    COMP* comp(int32_t unique_id) {
        COMP* record = COMP::create();
        record->unique_id = unique_id;
        database->get_table(RECORD_TYPE_COMP)->add_record(record);
        return record;
    }
    TEAM_FIXTURE_BLOCK* block(const VH_DATE& start, const VH_DATE& end, uint16_t key = 0) {
        TEAM_FIXTURE_BLOCK* made = allocate_team_fixture_block();
        made->start_date = start;
        made->end_date = end;
        made->match_date = start;
        made->fixture_key = key;
        return made;
    }

    FAKE_ENGINE engine;
    ENGINE_HOST* previous = nullptr;
    TEAM team;
    const int fixture = 1;
};

// ---- caches

TEST_F(TeamFixturesTest, TheNextFixtureCacheSearchesUntilItFindsOne) {
    TEAM_IN_GAME_DATA& data = *team.in_game_data;
    data.last_fixture_year = 2030;
    EXPECT_EQ(team.get_next_fixture(), nullptr);  // first_fixture_year 10000: never
    EXPECT_EQ(engine.searches, 0);

    data.first_fixture_year = 2020;
    EXPECT_EQ(team.get_next_fixture(), nullptr);
    EXPECT_EQ(engine.searches, 1);
    EXPECT_EQ(data.next_fixture.date, day(269));  // 26 September
    EXPECT_EQ(data.next_fixture.kind, 4);
    today(day(100));
    EXPECT_EQ(team.get_next_fixture(), nullptr);
    EXPECT_EQ(engine.searches, 2);
    // Once the cache's date is reached it searches again rather than
    // answering none for ever.
    today(day(269));
    EXPECT_EQ(team.get_next_fixture(), nullptr);
    EXPECT_EQ(engine.searches, 3);
    engine.next = &fixture;
    engine.next_date = day(280);
    ASSERT_NE(team.get_next_fixture(), nullptr);
    EXPECT_EQ(team.get_next_fixture()->date, day(280));
    EXPECT_EQ(engine.searches, 4);

    // A search on 20 December dates the empty cache in the next year.
    engine.next = nullptr;
    data.next_fixture = SHORT_FIXTURE{};
    today(day(354));
    team.refresh_next_fixture();
    EXPECT_EQ(data.next_fixture.date, day(189, 2024));
}

TEST_F(TeamFixturesTest, AnEmptyWindowCacheHoldsForTheDayItWasEmptied) {
    TEAM_IN_GAME_DATA& data = *team.in_game_data;
    EXPECT_EQ(team.get_next_fixture_in_window(), nullptr);  // last_fixture_year 0
    EXPECT_EQ(engine.searches, 0);
    data.last_fixture_year = 2022;
    EXPECT_EQ(team.get_next_fixture_in_window(), nullptr);
    EXPECT_EQ(engine.searches, 1);
    EXPECT_TRUE(engine.last_window);
    EXPECT_EQ(team.get_next_fixture_in_window(), nullptr);
    EXPECT_EQ(engine.searches, 1);
    today(day(70));
    engine.next = &fixture;
    engine.next_date = day(75);
    ASSERT_NE(team.get_next_fixture_in_window(), nullptr);
    EXPECT_EQ(engine.searches, 2);
    EXPECT_NE(team.peek_next_fixture_in_window(), nullptr);
    // Yesterday's fixture is not answered; the window searches again.
    today(day(76));
    EXPECT_EQ(team.peek_next_fixture_in_window(), nullptr);
    engine.next_date = day(80);
    ASSERT_NE(team.get_next_fixture_in_window(), nullptr);
    EXPECT_EQ(team.get_next_fixture_in_window()->date, day(80));
    EXPECT_EQ(engine.searches, 3);
    // Two years past the last fixture year nothing is answered.
    today(day(1, 2024));
    EXPECT_EQ(team.get_next_fixture_in_window(), nullptr);

    // Without in-game data: none.
    TEAM bare;
    EXPECT_EQ(bare.get_next_fixture(), nullptr);
    EXPECT_EQ(bare.get_next_fixture_in_window(), nullptr);
}

TEST_F(TeamFixturesTest, CompetitionEntriesAreKeptOncePerCompetitionAndStage) {
    COMP* league = comp(40);
    const int table = 7;
    team.set_comp_stats(league, &table, 1);
    team.set_comp_stats(league, nullptr, 1);
    team.set_comp_stats(league, nullptr, 2);
    const auto& entries = team.in_game_data->competition_entries;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].table_object, &table);
    EXPECT_EQ(host().comp_errors().size(), 0u);

    CLUB crimea;
    crimea.unique_id = 215446;
    team.container = static_cast<TEAM_CONTAINER*>(&crimea);
    league->name = vhcore::STRING("League");
    team.set_comp_stats(league, nullptr, 1);
    team.set_comp_stats(league, nullptr, 3);
    ASSERT_EQ(host().comp_errors().size(), 2u);
    EXPECT_EQ(host().comp_errors()[0], vhcore::STRING("League, Crimea should not be playing any matches"));
    EXPECT_EQ(entries.size(), 3u);
    team.container = static_cast<TEAM_CONTAINER*>(nullptr);
}

// ---- fixture blocks

TEST_F(TeamFixturesTest, TheNearestBlockCoversTheDateOrStartsSoonest) {
    TEAM_FIXTURE_BLOCK* late = block(day(100), day(120), 5);
    TEAM_FIXTURE_BLOCK* early = block(day(90), day(95));
    TEAM_FIXTURE_BLOCK* same_day = block(day(100), day(110));
    team.add_fixture_block(late);
    team.add_fixture_block(early);
    team.add_fixture_block(same_day);
    EXPECT_EQ(team.find_nearest_fixture(day(92), false, -1, false, -1, 0), early);
    EXPECT_EQ(team.find_nearest_fixture(day(96), false, -1, false, -1, 0), nullptr);
    // Including later blocks: the soonest start, the later in the list on a
    // tie.
    EXPECT_EQ(team.find_nearest_fixture(day(96), false, -1, true, -1, 0), same_day);
    EXPECT_EQ(team.find_nearest_fixture(day(96), false, 5, true, -1, 0), late);
    // The cut-off ignores a block without a last fixture date.
    EXPECT_EQ(team.find_nearest_fixture(day(92), true, -1, false, -1, 0), nullptr);
    early->last_fixture_date = day(90);
    EXPECT_EQ(team.find_nearest_fixture(day(92), true, -1, false, -1, 0), early);
    early->last_fixture_date = day(80);
    EXPECT_EQ(team.find_nearest_fixture(day(92), true, -1, false, -1, 0), nullptr);
    // A block whose match date is later serves only when nothing else does.
    same_day->match_date = day(108);
    EXPECT_EQ(team.find_nearest_fixture(day(105), false, -1, false, -1, 0), late);
    late->match_date = day(109);
    EXPECT_EQ(team.find_nearest_fixture(day(105), false, -1, false, -1, 0), late);

    // Blocks that ended more than a week ago go when a block is added.
    today(day(105));
    team.add_fixture_block(block(day(110), day(111)));
    ASSERT_NE(team.in_game_data->fixture_blocks, nullptr);
    EXPECT_EQ(team.in_game_data->fixture_blocks->size(), 3u);
    team.clear_fixture_blocks();
    EXPECT_EQ(team.in_game_data->fixture_blocks, nullptr);
}

TEST_F(TeamFixturesTest, FutureFixturesAndEnteredCompetitions) {
    COMP* league = comp(1);
    COMP* cup = comp(2);
    COMP* child = comp(3);
    COMP* friendly = comp(4);
    child->parent_comp = league;
    friendly->comp_type = 9;
    FAKE_RUNNING cup_running;
    cup_running.record = cup;
    cup_running.type = 24;
    engine.running.push_back(&cup_running);

    today(day(100));
    team.add_future_fixture(day(99), league, 1, 255, 0, nullptr, 1, 0);
    team.add_future_fixture(day(100), child, 1, 2, 0, nullptr, 1, 0);
    team.add_future_fixture(day(120), cup, 1, 2, 0, nullptr, 1, 0);
    team.add_future_fixture(day(110), friendly, 1, 3, 0, nullptr, 2, 0);
    auto& fixtures = *team.get_future_fixture_list();
    ASSERT_NE(fixtures, nullptr);
    // The one before today went; today's stays.
    ASSERT_EQ(fixtures->size(), 3u);
    EXPECT_EQ((*fixtures)[0]->date, day(100));
    // A child is noted as its parent; types 9 and 24 never.
    EXPECT_EQ(team.in_game_data->entered_competitions, std::vector<uint32_t>{static_cast<uint32_t>(league->table_index)});

    EXPECT_EQ(team.find_earliest_future_fixture(nullptr), (*fixtures)[0]);
    EXPECT_EQ(team.find_earliest_future_fixture(cup), (*fixtures)[1]);
    team.remove_future_fixtures(cup, 1, 9, 255);
    EXPECT_EQ(fixtures->size(), 3u);  // round 9 is not round 2
    team.remove_future_fixtures(cup, 1, 255, 255);
    EXPECT_EQ(fixtures->size(), 2u);
    team.remove_future_fixtures(friendly, 1, 3, 1);
    EXPECT_EQ(fixtures->size(), 2u);  // kind 1 is not kind 2
    team.clear_future_fixtures();
    EXPECT_EQ(*team.get_future_fixture_list(), nullptr);

    // A running instance of type 104 is not noted; a child of a running
    // parent is noted as the parent.
    cup_running.type = 104;
    team.note_competition_entered(cup);
    FAKE_RUNNING parent;
    parent.record = cup;
    FAKE_RUNNING child_running;
    child_running.record = child;
    child_running.type = 1;
    child_running.parent = &parent;
    engine.running.push_back(&child_running);
    team.note_competition_entered(child);
    EXPECT_EQ(team.in_game_data->entered_competitions.size(), 2u);
    EXPECT_EQ(team.in_game_data->entered_competitions[1], static_cast<uint32_t>(cup->table_index));
}

TEST_F(TeamFixturesTest, SpecialKickOffTimes) {
    COMP* cup = comp(131287);
    COMP* other = comp(5);
    const VH_DATE sunday = day(1);
    ASSERT_EQ(sunday.get_day_of_week(), 1);
    struct CASE {
        int32_t team;
        const COMP* comp;
        VH_DATE date;
        bool flag;
        int32_t time;
    };
    const CASE cases[] = {
        {130220, nullptr, VH_DATE(), false, 1900}, {130220, nullptr, sunday, false, 1500},
        {130220, nullptr, day(2), false, 1900},    {465, cup, day(2), true, 0},
        {465, other, day(2), true, 1800},          {465, other, day(2), false, 0},
        {188, other, day(2), false, 1930},         {188, nullptr, day(2), false, 0},
        {99, other, day(2), true, 0},
    };
    for (const CASE& c : cases) {
        team.unique_id = c.team;
        EXPECT_EQ(team.get_special_kick_off_time(c.comp, c.date, c.flag), c.time) << c.team;
    }
    team.increment_matches_played();
    team.increment_matches_played();
    EXPECT_EQ(team.in_game_data->matches_played_counter, 2);
    team.reset_matches_played();
    EXPECT_EQ(team.in_game_data->matches_played_counter, 0);
}

}  // namespace
}  // namespace db::testing
