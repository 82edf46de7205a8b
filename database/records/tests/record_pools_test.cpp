#include "database/records/record_classes.h"

#include <gtest/gtest.h>

#include "database/records/context_values.h"
#include "database/records/human_part.h"
#include "database/records/record_pictures.h"
#include "database/records/tests/records_test_support.h"
#include "generic/memory/allocation.h"

namespace db {
namespace {

using testing::DatabaseFixture;

// Pages are only real when pools are not routed to the system allocator.
#define SKIP_WITHOUT_POOL_PAGES()                                                  \
    do {                                                                           \
        if (vhcore::pools_use_system_allocator) GTEST_SKIP() << "pools use malloc"; \
    } while (0)

TEST(RecordPools, PoolsFreeingPagesStartAgainWithTheFirstPageSize) {
    SKIP_WITHOUT_POOL_PAGES();
    auto& pool = get_pool<STARTING_TEAM_LEAGUE_HISTORY>();
    EXPECT_STREQ(pool.name(), "STARTING_TEAM_LEAGUE_HISTORY");
    STARTING_TEAM_LEAGUE_HISTORY* record = STARTING_TEAM_LEAGUE_HISTORY::create();
    EXPECT_EQ(record->get_record_type(), -1);
    record->destroy(1);
    EXPECT_EQ(pool.page_count(), 0);
    STARTING_TEAM_LEAGUE_HISTORY* again = STARTING_TEAM_LEAGUE_HISTORY::create();
    EXPECT_EQ(pool.page_count(), 1);
    EXPECT_EQ(pool.free_count(), 250000 - 1);
    again->destroy(1);
}

TEST(RecordPools, PoolsKeepingPagesHandOutTheLastReturnedFirst) {
    SKIP_WITHOUT_POOL_PAGES();
    auto& pool = get_pool<CITY>();
    CITY* first = CITY::create();
    CITY* second = CITY::create();
    const int32_t pages = pool.page_count();
    second->destroy(1);
    first->destroy(1);
    EXPECT_EQ(pool.page_count(), pages);
    CITY* reused = CITY::create();
    EXPECT_EQ(static_cast<void*>(reused), static_cast<void*>(first));
    reused->destroy(1);
}

TEST(RecordPools, EachConcreteClassHasItsOwnPool) {
    LEAGUE_BODY_CLUB* league_body = LEAGUE_BODY_CLUB::create();
    CLUB* club = CLUB::create();
    const int32_t league_bodies = get_pool<LEAGUE_BODY_CLUB>().live_count();
    const int32_t clubs = get_pool<CLUB>().live_count();
    EXPECT_STREQ(get_pool<LEAGUE_BODY_CLUB>().name(), "LEAGUE_BODY_CLUB");
    // Destroyed through the club part, it still goes back to its own pool.
    static_cast<CLUB*>(league_body)->destroy(1);
    EXPECT_EQ(get_pool<LEAGUE_BODY_CLUB>().live_count(), league_bodies - 1);
    EXPECT_EQ(get_pool<CLUB>().live_count(), clubs);
    club->destroy(1);
    EXPECT_STREQ(get_pool<FIXTURE_NAME>().name(), "FIXTURE_NAME");
}

TEST(RecordPools, DestroyWithoutFreeRunsTheCleanUpOnly) {
    WEATHER* weather = WEATHER::create();
    weather->texts[0] = vhcore::STRING("rain");
    const int32_t live = get_pool<WEATHER>().live_count();
    weather->destroy(0);
    EXPECT_TRUE(weather->texts[0].is_empty());
    EXPECT_EQ(get_pool<WEATHER>().live_count(), live);
    weather->destroy(1);
    EXPECT_EQ(get_pool<WEATHER>().live_count(), live - 1);

    free_to_pool<STADIUM_CHANGE>(nullptr);  // makes the pool, nothing else
    EXPECT_EQ(get_pool<STADIUM_CHANGE>().live_count(), 0);
}

TEST(RecordClasses, SmallAnswersOfTheClasses) {
    struct CASE {
        int32_t unique_id;
        bool usable;
    } languages[] = {{999999, true}, {1000000, false}, {1000004, false}, {1000005, true}, {-1, true}};
    LANGUAGE* language = LANGUAGE::create();
    for (const CASE& c : languages) {
        language->unique_id = c.unique_id;
        EXPECT_EQ(language->is_usable(), c.usable) << c.unique_id;
    }
    language->destroy(1);

    TEAM_BASE* team = TEAM_BASE::create();
    for (const uint8_t flags : {4, 5, 255}) {
        team->team_flags = flags;
        EXPECT_TRUE(team->is_active_in_game()) << int(flags);
    }
    for (const uint8_t flags : {0, 3, 8}) {
        team->team_flags = flags;
        EXPECT_FALSE(team->is_active_in_game_alternative()) << int(flags);
    }
    team->destroy(1);

    FIXTURE_RECORD* fixture = FIXTURE_RECORD::create();
    STARTING_LOAN* loan = STARTING_LOAN::create();
    NATIONAL_TEAM* national = NATIONAL_TEAM::create();
    BASIC_PERSON* basic = BASIC_PERSON::create();
    ACTUAL_PLAYER* player = ACTUAL_PLAYER::create();
    EXPECT_EQ(fixture->get_record_type(), 53);
    EXPECT_EQ(loan->get_record_type(), -1);
    EXPECT_EQ(national->get_record_subtype(), 11);
    EXPECT_EQ(basic->get_record_subtype(), 17);
    EXPECT_EQ(player->get_record_subtype(), 2);
    EXPECT_EQ(player->get_record_type(), 1);
    EXPECT_TRUE(player->is_person());
    CONTINENT* continent = CONTINENT::create();
    EXPECT_EQ(continent->get_record_type(), 5);
    REMOVED_RECORD* removed = REMOVED_RECORD::create();
    EXPECT_EQ(removed->get_record_type(), 28);
    for (DATABASE_RECORD* record :
         std::initializer_list<DATABASE_RECORD*>{fixture, loan, national, basic, player, removed, continent})
        record->destroy(1);
}

class COUNTED_FIXTURE final : public ATTACHED_FIXTURE {
public:
    explicit COUNTED_FIXTURE(int& destroyed) : destroyed_(destroyed) {}
    void destroy(int32_t free_flag) override {
        ++destroyed_;
        if (free_flag) delete this;
    }

private:
    int& destroyed_;
};

TEST(RecordClearing, FixtureRecordOwnsItsLinksOnlyWithItsFlag) {
    int destroyed = 0;
    auto* fixture = new COUNTED_FIXTURE(destroyed);
    TEAM_FUTURE_FIXTURE* entry = allocate_team_future_fixture();
    const int32_t entries = get_pool<TEAM_FUTURE_FIXTURE>().live_count();

    FIXTURE_RECORD* borrowing = FIXTURE_RECORD::create();
    borrowing->fixture = fixture;
    borrowing->future_fixture = entry;
    borrowing->further_link = borrowing;
    borrowing->destroy(0);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(get_pool<TEAM_FUTURE_FIXTURE>().live_count(), entries);
    EXPECT_EQ(borrowing->fixture, nullptr);
    EXPECT_EQ(borrowing->further_link, nullptr);
    borrowing->destroy(1);

    FIXTURE_RECORD* owning = FIXTURE_RECORD::create();
    owning->fixture = fixture;
    owning->future_fixture = entry;
    owning->owns_links = 1;
    owning->destroy(1);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(get_pool<TEAM_FUTURE_FIXTURE>().live_count(), entries - 1);
}

TEST(RecordClearing, EraseRecordsDestroysTheRangeAndKeepsTheRest) {
    std::vector<STADIUM*> records;
    for (int32_t id = 1; id <= 5; ++id) {
        records.push_back(STADIUM::create());
        records.back()->unique_id = id;
    }
    records[1]->texts[0] = vhcore::STRING("owned text");
    make_alternative_name_entry(records[2]->alternative_names, vhcore::STRING("alias"), 1, 2);
    const int32_t live = get_pool<STADIUM>().live_count();
    const int32_t names = alternative_name_entries_alive();
    const size_t capacity = records.capacity();
    EXPECT_EQ(erase_records(records, 1, 3), 1u);
    EXPECT_EQ(get_pool<STADIUM>().live_count(), live - 2);
    EXPECT_EQ(alternative_name_entries_alive(), names - 1);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]->unique_id, 1);
    EXPECT_EQ(records[1]->unique_id, 4);
    EXPECT_EQ(records[2]->unique_id, 5);

    records.insert(records.begin() + 1, nullptr);
    EXPECT_EQ(erase_records(records, 1, 2), 1u);  // a null slot: only the slot goes
    EXPECT_EQ(get_pool<STADIUM>().live_count(), live - 2);
    erase_records(records, 0, records.size());
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(records.capacity(), capacity);
}

TEST(RecordClearing, ClearingStartDataGivesItsPagesBack) {
    SKIP_WITHOUT_POOL_PAGES();
    std::vector<STARTING_MEDIA_EXPECTATIONS*> records{STARTING_MEDIA_EXPECTATIONS::create()};
    records[0]->add_expectation();
    records[0]->add_expectation();
    std::vector<STARTING_INJURY*> injuries{STARTING_INJURY::create(), STARTING_INJURY::create()};
    erase_records(records, 0, 1);
    erase_records(injuries, 0, 2);
    EXPECT_EQ(get_pool<MEDIA_SOURCE_EXPECTATION>().page_count(), 0);
    EXPECT_EQ(get_pool<STARTING_MEDIA_EXPECTATIONS>().page_count(), 0);
    EXPECT_EQ(get_pool<STARTING_INJURY>().page_count(), 0);
}

class RecordClassesTest : public DatabaseFixture {};

TEST_F(RecordClassesTest, DatabaseMakesTablesAndRecordsByType) {
    EXPECT_NE(dynamic_cast<DATABASE_TABLE<PERSON>*>(database->get_table(1)), nullptr);
    EXPECT_NE(dynamic_cast<DATABASE_TABLE<STARTING_RECORD>*>(database->get_table(48)), nullptr);
    EXPECT_NE(dynamic_cast<DATABASE_TABLE<STARTING_NEWGEN_PARAMETER>*>(database->get_table(69)), nullptr);
    EXPECT_NE(dynamic_cast<DATABASE_TABLE<REMOVED_RECORD>*>(database->get_table(28)), nullptr);
    EXPECT_EQ(database->get_table(28)->get_record_type(), -1);
    EXPECT_NE(dynamic_cast<DATABASE_TABLE<ACTUAL_PLAYER>*>(database->get_actual_player_table()), nullptr);
    EXPECT_EQ(database->get_table(53), nullptr);

    struct CASE {
        int32_t type;
        uint8_t class_byte;
        uint8_t expected_class_byte;
        int32_t expected_type;
    } cases[] = {{3, 0, 0, 3}, {3, 12, 12, 3}, {24, 11, 11, 24}, {1, 17, 17, 1}, {1, 2, 2, 1}, {39, 0, 0, -1}};
    for (const CASE& c : cases) {
        DATABASE_RECORD* record = database->create_registered_record(c.type, c.class_byte);
        ASSERT_NE(record, nullptr) << c.type;
        EXPECT_EQ(record->get_record_subtype(), c.expected_class_byte);
        EXPECT_EQ(record->get_record_type(), c.expected_type);
        EXPECT_EQ(record->table_index, -1);
        EXPECT_EQ(record->unique_id, -1);
        EXPECT_EQ(record->random_id, 0);
        record->destroy(1);
    }
    EXPECT_EQ(database->create_registered_record(1, 99), nullptr);
    EXPECT_EQ(database->create_registered_record(53, 0), nullptr);
}

TEST_F(RecordClassesTest, ContextRecordsResolveThroughReferences) {
    auto& teams = table<TEAM_BASE>(RECORD_TYPE_TEAM);
    auto& clubs = table<CLUB>(RECORD_TYPE_CLUB);
    TEAM_BASE* team = TEAM_BASE::create();
    team->unique_id = 600000040;
    teams.add_record(team);
    CLUB* club = CLUB::create();
    club->unique_id = 600000041;
    club->teams.push_back(team);
    clubs.add_record(club);

    set_context_club_record(club);
    EXPECT_EQ(get_context_club_record(), club);
    EXPECT_EQ(get_context_team_record(), nullptr);
    set_context_value(testing::code("Tcon"), record_reference_value(club->get_reference()));
    EXPECT_EQ(get_context_team_container_record(), club);
    EXPECT_EQ(get_context_team_record(), team);  // the container's first team
    set_context_team_record(club);  // not a team: the container still answers
    EXPECT_EQ(get_context_team_record(), team);
    EXPECT_EQ(get_context_comp_record(), nullptr);
    EXPECT_EQ(as_team_record(club), nullptr);

    // Indexes address the record vector; the active list plays no part.
    CLUB* listed = CLUB::create();
    clubs.active_records().push_back(listed);
    EXPECT_EQ(get_context_club_record(), club);
    clubs.active_records().clear();
    listed->destroy(1);

    vhcore::TYPED_VALUE key_by_reference = record_reference_value(team->get_reference());
    EXPECT_EQ(typed_value_get_record_key(key_by_reference, 0), (RECORD_KEY{600000040, 600000040}));
    for (const FOUR_CHAR_CODE entry : {testing::code("Tcon"), testing::code("Ttea"), testing::code("Cclu")})
        context_values().remove(entry);
}

TEST_F(RecordClassesTest, PlayersHandOutTheirRecordPart) {
    DATABASE_TABLE<ACTUAL_PLAYER> own(RECORD_TYPE_PERSON);
    ACTUAL_PLAYER* player = ACTUAL_PLAYER::create();
    DATABASE_RECORD* part = player;
    part->unique_id = 600000010;
    own.build_id_index();
    own.add_record(part);
    EXPECT_EQ(own.get_record(0), part);
    EXPECT_EQ(own.find_by_id(600000010), part);
    EXPECT_EQ(own.find_by_key({600000010, 0}), part);
    EXPECT_EQ(part->table_index, 0);
}

TEST_F(RecordClassesTest, PersonValuesByIndexOrByRecord) {
    auto& persons = table<PERSON>(RECORD_TYPE_PERSON);
    BASIC_PERSON* kept = BASIC_PERSON::create();
    kept->unique_id = 600000020;
    kept->flags = 1;
    BASIC_PERSON* removed = BASIC_PERSON::create();
    removed->unique_id = 600000021;
    removed->flags = BASIC_PERSON::REMOVED;
    persons.add_record(kept);
    persons.add_record(removed);

    vhcore::TYPED_VALUE value;
    set_person_value({nullptr, 0}, value);
    PERSON_LINK link;
    get_person_from_value(value, link);
    EXPECT_EQ(link.index, 0);
    set_person_value({nullptr, 1}, value);
    EXPECT_TRUE(value.is_null());
    set_person_value({nullptr, -3}, value);
    EXPECT_TRUE(value.is_null());

    database->get_table(RECORD_TYPE_NATION)->state = 4;
    set_person_value({removed, -1}, value);
    get_person_from_value(value, link);
    EXPECT_EQ(link.record, nullptr);  // a basic person kept in no way
    set_person_value({kept, -1}, value);
    get_person_from_value(value, link);
    EXPECT_EQ(link.record, kept);
}

TEST_F(RecordClassesTest, TypedGettersFindByKey) {
    auto& cities = table<CITY>(RECORD_TYPE_CITY);
    CITY* city = CITY::create();
    city->unique_id = 600000030;
    cities.add_record(city);
    vhcore::TYPED_VALUE value;
    set_city_value(city, value);
    CITY* found = nullptr;
    EXPECT_TRUE(get_city_from_value(found, value));
    EXPECT_EQ(found, city);
    set_city_value(nullptr, value);
    EXPECT_TRUE(get_city_from_value(found, value));
    EXPECT_EQ(found, nullptr);
}

}  // namespace
}  // namespace db
