#include "database/database/lookups.h"

#include <gtest/gtest.h>

#include <atomic>
#include <shared_mutex>
#include <thread>

#include "database/database/tests/database_test_support.h"

namespace db {
namespace {

using testing::DatabaseTest;

TEST_F(DatabaseTest, FindByKeyHonoursOriginalIdsAndReplacements) {
    auto& clubs = table<CLUB>(RECORD_TYPE_CLUB);
    CLUB* plain = add<CLUB>(RECORD_TYPE_CLUB, 500);
    CLUB* other = add<CLUB>(RECORD_TYPE_CLUB, 600, 66);
    EXPECT_EQ(clubs.find_by_key({500, 0}), plain);
    EXPECT_EQ(clubs.find_by_key({500, 500}), plain);  // original id 0 means the unique id
    EXPECT_EQ(clubs.find_by_key({500, 77}), nullptr);
    plain->random_id = 77;
    EXPECT_EQ(clubs.find_by_key({500, 0}), plain);
    EXPECT_EQ(clubs.find_by_key({500, 77}), plain);
    EXPECT_EQ(clubs.find_by_key({500, 78}), nullptr);
    // (500, 78) was renumbered to 600.
    clubs.add_replaced_id({500, 600, 78});
    EXPECT_EQ(clubs.find_by_key({500, 78}), other);
    EXPECT_EQ(clubs.find_by_key({0, 0}), nullptr);
    EXPECT_EQ(clubs.find_by_key({-1, -1}), nullptr);
}

TEST_F(DatabaseTest, LookUpsByIdAndPosition) {
    add<COMP>(RECORD_TYPE_COMP, 10);
    COMP* twenty = add<COMP>(RECORD_TYPE_COMP, 20);
    add<CLUB>(RECORD_TYPE_CLUB, 30);
    add<LANGUAGE>(RECORD_TYPE_LANGUAGE, 40);
    auto* person = add<BASIC_PERSON>(RECORD_TYPE_PERSON, 50);
    TEAM* team = add<TEAM>(RECORD_TYPE_TEAM, 60);
    NATION* nation = add<NATION>(RECORD_TYPE_NATION, 70);
    EXPECT_EQ(find_comp_by_id(20), twenty);
    EXPECT_EQ(find_comp_by_id(15), nullptr);
    EXPECT_NE(find_club_by_id(30), nullptr);
    EXPECT_NE(find_language_by_id(40), nullptr);
    EXPECT_EQ(find_person_by_id(50), person);
    EXPECT_EQ(find_team_by_id(60), team);
    EXPECT_EQ(find_nation_by_id(70), nation);
    EXPECT_EQ(find_comp_by_id(-1), nullptr);
    EXPECT_EQ(find_club_by_id(-1), nullptr);
    EXPECT_EQ(find_language_by_id(-1), nullptr);
    EXPECT_EQ(find_person_by_id(-1), nullptr);
    EXPECT_EQ(find_team_by_id(-1), nullptr);
    EXPECT_EQ(find_nation_by_id(-1), nullptr);

    EXPECT_EQ(get_comp_by_index(1), twenty);
    EXPECT_EQ(get_comp_by_index(2), nullptr);
    EXPECT_EQ(get_comp_by_index(-1), nullptr);
    EXPECT_EQ(get_comp_count(), 2u);
    EXPECT_EQ(get_team_by_index(0), team);
    EXPECT_EQ(get_nation_by_index(0), nation);
    EXPECT_EQ(get_person_by_index(0), person);
    EXPECT_EQ(get_person_by_index(1), nullptr);
    EXPECT_EQ(get_nation_records().size(), 1u);
    EXPECT_EQ(get_club_records().size(), 1u);
}

TEST_F(DatabaseTest, TablesWithEmptySlotsNeverHandOutOrTouchOne) {
    auto& comps = table<COMP>(RECORD_TYPE_COMP);
    COMP* first = add<COMP>(RECORD_TYPE_COMP, 10);
    COMP* far = COMP::create();
    far->unique_id = 40;
    comps.set_record_at(far, 4, false);  // slots 1-3 stay empty
    EXPECT_EQ(get_comp_count(), 5u);
    for (const int32_t empty : {1, 2, 3}) EXPECT_EQ(get_comp_by_index(empty), nullptr);
    EXPECT_EQ(get_comp_by_index(4), far);
    EXPECT_EQ(find_comp_by_id(40), far);
    EXPECT_EQ(find_comp_by_id(20), nullptr);
    EXPECT_EQ(record_from_reference(RECORD_REFERENCE(make_record_reference(RECORD_TYPE_COMP, 2))), nullptr);
    EXPECT_EQ(record_from_reference(RECORD_REFERENCE(make_record_reference(RECORD_TYPE_COMP, 4))), far);

    // Sorting puts the empty slots last; without renumbering the indexes stay.
    comps.sort_records(
        [](const DATABASE_RECORD* a, const DATABASE_RECORD* b) {
            if (!a || !b) return a != nullptr && b == nullptr;
            return a->unique_id > b->unique_id;
        },
        false);
    EXPECT_EQ(comps.get_typed_record(0), far);
    EXPECT_EQ(far->table_index, 4);
    EXPECT_EQ(first->table_index, 0);

    // The derived lists step over the empty slots as well.
    auto& cities = table<CITY>(RECORD_TYPE_CITY);
    CITY* city = CITY::create();
    city->unique_id = 5;
    cities.set_record_at(city, 2, false);
    database->build_cities_by_nation();
    database->build_nation_club_lists();
    database->build_person_role_lists();
    EXPECT_EQ(database->cities_by_nation, std::vector<CITY*>{city});
}

TEST_F(DatabaseTest, ReplacingAPersonKeepsTheOldOneAside) {
    auto* old = add<ACTUAL_PLAYER>(RECORD_TYPE_PERSON, 600000200);
    old->attributes = std::make_unique<PLAYER_ATTRIBUTES>();
    database->build_person_role_lists();
    ASSERT_EQ(database->record_lists[ROLE_LIST_PLAYERS].size(), 1u);

    ACTUAL_PLAYER* incomplete = ACTUAL_PLAYER::create();
    database->replace_person(incomplete, 0, true);  // a player without attributes
    EXPECT_EQ(database->person_table()->get_record(0), old);
    database->replace_person(incomplete, 1, true);  // the slot count
    EXPECT_EQ(database->person_table()->get_count(), 1u);

    ACTUAL_PLAYER* replacement = incomplete;
    replacement->attributes = std::make_unique<PLAYER_ATTRIBUTES>();
    replacement->unique_id = 600000200;
    database->replace_person(replacement, 0, true);
    EXPECT_EQ(database->person_table()->get_record(0), replacement);
    EXPECT_EQ(database->replaced_persons, std::vector<PERSON*>{old});
    EXPECT_EQ(old->unique_id, -1);
    EXPECT_NE(old->flags_word & PERSON_FLAG_REFERENCED, 0u);
    EXPECT_EQ(database->record_lists[ROLE_LIST_PLAYERS], std::vector<PERSON_PART*>{replacement});
    EXPECT_EQ(find_person_by_id(600000200), replacement);
}

TEST_F(DatabaseTest, PersonSlotsAreReservedOnceTheyRunShort) {
    auto& persons = *database->person_table();
    const size_t reserved = persons.capacity();
    EXPECT_GE(reserved, 165000u);
    database->reserve_person_slots();
    EXPECT_EQ(persons.capacity(), reserved);
    persons.reset();
    persons.shrink_records();
    for (int32_t id = 1; id <= 10; ++id) add<BASIC_PERSON>(RECORD_TYPE_PERSON, id);
    const size_t small = persons.capacity();
    database->reserve_person_slots();
    EXPECT_EQ(persons.capacity(), small + 1500);
}

// A search thread walks the person table under the shared lock while the
// database adds persons: no walk may see the record vector move.
TEST_F(DatabaseTest, PersonTableChangesHoldTheLockAgainstSearchThreads) {
    auto& persons = *database->person_table();
    persons.reset();
    persons.shrink_records();
    std::atomic<bool> done{false};
    std::thread search([&] {
        while (!done.load()) {
            std::shared_lock<std::shared_mutex> lock(person_table_lock());
            int64_t sum = 0;
            for (uint64_t slot = 0; slot < persons.get_count(); ++slot)
                if (const DATABASE_RECORD* person = persons.get_record(static_cast<int32_t>(slot))) sum += person->unique_id;
            EXPECT_GE(sum, 0);
        }
    });
    for (int32_t id = 1; id <= 3000; ++id) add<BASIC_PERSON>(RECORD_TYPE_PERSON, id);
    database->reserve_person_slots();
    database->reset();
    done.store(true);
    search.join();
    EXPECT_EQ(persons.get_count(), 0u);
}

}  // namespace
}  // namespace db
