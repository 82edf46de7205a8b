#include <gtest/gtest.h>

#include "database/database/database.h"
#include "database/database/tests/database_test_support.h"
#include "database/records/context_values.h"

namespace db {
namespace {

using testing::DatabaseTest;
using testing::code;

bool has_replacement(const DATABASE_TABLE_BASE& table, const REPLACED_ID& wanted) {
    for (const REPLACED_ID& entry : table.get_replaced_ids())
        if (entry.old_unique_id == wanted.old_unique_id && entry.new_unique_id == wanted.new_unique_id &&
            entry.random_id == wanted.random_id)
            return true;
    return false;
}

TEST_F(DatabaseTest, FactoryMakesEachTypesClass) {
    database->basic_person_mode = 0;
    struct CASE {
        int32_t type;
        uint8_t kind;
        uint8_t subtype;
    } cases[] = {{3, 0, 0}, {3, 12, 12}, {3, 5, 0}, {24, 11, 11}, {24, 10, 10}, {24, 0, 0}, {1, 0, 2}, {1, 17, 17}, {4, 0, 0}};
    for (const CASE& c : cases) {
        DATABASE_RECORD* record = create_record(c.type, c.kind);
        ASSERT_NE(record, nullptr) << c.type << "/" << int(c.kind);
        EXPECT_EQ(record->get_record_subtype(), c.subtype);
        EXPECT_EQ(record->unique_id, -1);
        EXPECT_EQ(record->table_index, -1);
        record->destroy(1);
    }
    DATABASE_RECORD* team = create_record(24, 10);
    EXPECT_NE(dynamic_cast<TEAM*>(team), nullptr);
    team->destroy(1);
    // The team table knows three class markers.
    EXPECT_EQ(create_record(24, 5), nullptr);
    for (const int32_t none : {10, 11, 13, 15, 16, 17, 20, 28, 40, 53, 54, 55, 71, -1})
        EXPECT_EQ(create_record(none, 0), nullptr) << none;
    // While basic persons are read, every person is one, with its kind.
    database->basic_person_mode = 1;
    DATABASE_RECORD* person = create_record(1, 2);
    auto* basic = dynamic_cast<BASIC_PERSON*>(person);
    ASSERT_NE(basic, nullptr);
    EXPECT_EQ(basic->person_kind, 2);
    person->destroy(1);
}

TEST_F(DatabaseTest, DraftTransferLowersTheStartYear) {
    store_game_start_year(2024);
    DATABASE_RECORD* record = create_record(RECORD_TYPE_STARTING_DRAFT_TRANSFER, 0);
    auto* transfer = dynamic_cast<STARTING_DRAFT_TRANSFER*>(record);
    ASSERT_NE(transfer, nullptr);
    EXPECT_EQ(transfer->year, 2022);
    EXPECT_EQ(get_game_start_year(), 2022);
    record->destroy(1);
}

TEST_F(DatabaseTest, ClubsNationsAndTeamsShareOneIdRange) {
    EXPECT_EQ(database->get_next_unique_id(RECORD_TYPE_CLUB), 1);  // no clubs yet: the table's own range
    add<TEAM>(RECORD_TYPE_TEAM, 900);
    add<CLUB>(RECORD_TYPE_CLUB, 40);
    add<NATION>(RECORD_TYPE_NATION, 950);
    EXPECT_EQ(database->get_next_unique_id(RECORD_TYPE_CLUB), 901);
    EXPECT_EQ(database->get_next_unique_id(RECORD_TYPE_NATION), 951);
    EXPECT_EQ(database->get_next_unique_id(RECORD_TYPE_TEAM), 951);
    EXPECT_EQ(database->get_next_unique_id(RECORD_TYPE_CITY), 1);
    EXPECT_EQ(database->get_next_unique_id(53), 0);
}

TEST_F(DatabaseTest, NewClubTakesTheNextSharedIdAndRecordsTheReplacement) {
    add<TEAM>(RECORD_TYPE_TEAM, 900);
    add<CLUB>(RECORD_TYPE_CLUB, 30);
    bool existed = true;
    DATABASE_RECORD* club = database->find_or_create_record(RECORD_TYPE_CLUB, 0, 50, 0, 77, &existed);
    ASSERT_NE(club, nullptr);
    EXPECT_FALSE(existed);
    EXPECT_EQ(club->unique_id, 901);
    EXPECT_NE(club->random_id, 0);
    EXPECT_GT(club->random_id, 0);
    EXPECT_LT(club->random_id, 1000000000);
    const DATABASE_TABLE_BASE& clubs = *database->get_table(RECORD_TYPE_CLUB);
    const DATABASE_TABLE_BASE& teams = *database->get_table(RECORD_TYPE_TEAM);
    for (const DATABASE_TABLE_BASE* listing : {&clubs, &teams}) {
        EXPECT_TRUE(has_replacement(*listing, {50, 901, club->random_id}));
        EXPECT_TRUE(has_replacement(*listing, {77, 901, club->random_id}));
        EXPECT_FALSE(listing->are_replaced_ids_sorted());
    }
    // The old key now finds the new club.
    EXPECT_EQ(database->get_table(RECORD_TYPE_CLUB)->find_by_key({50, club->random_id}), club);

    // Asking again for the club's own key finds it.
    EXPECT_EQ(database->find_or_create_record(RECORD_TYPE_CLUB, 0, 901, club->random_id, -1, &existed), club);
    EXPECT_TRUE(existed);
    EXPECT_EQ(clubs.get_count(), 2u);
}

TEST_F(DatabaseTest, CreatedRecordsAreListedWhileAListIsSet) {
    std::vector<DATABASE_RECORD*> made;
    database->created_record_list = &made;
    DATABASE_RECORD* city = database->find_or_create_record(RECORD_TYPE_CITY, 0, -1, 0, -1);
    database->created_record_list = nullptr;
    ASSERT_NE(city, nullptr);
    EXPECT_EQ(city->unique_id, 1);
    EXPECT_EQ(made, std::vector<DATABASE_RECORD*>{city});
    EXPECT_EQ(database->find_or_create_record(RECORD_TYPE_REMOVED_RECORD, 0, 5, 0, -1), nullptr);
    EXPECT_EQ(database->find_or_create_record(RECORD_TYPE_FIXTURE_RECORD, 0, 5, 0, -1), nullptr);
    // A type with a class but no table makes nothing that would be lost.
    EXPECT_EQ(database->find_or_create_record(RECORD_TYPE_RGB_COLOUR, 0, 5, 0, -1), nullptr);
}

TEST_F(DatabaseTest, FullPersonTakesTheSlotOfItsBasicPerson) {
    auto* kept = add<BASIC_PERSON>(RECORD_TYPE_PERSON, 600000100);
    kept->flags = 1;
    kept->state = BASIC_PERSON::STATE_SUBSTITUTE;
    auto* unkept = add<BASIC_PERSON>(RECORD_TYPE_PERSON, 600000101);
    set_context_value(code("NRBP"), vhcore::TYPED_VALUE(true));
    database->basic_person_mode = 0;

    bool existed = true;
    DATABASE_RECORD* full = database->find_or_create_record(RECORD_TYPE_PERSON, 2, 600000100, 600000100, -1, &existed);
    ASSERT_NE(full, nullptr);
    EXPECT_FALSE(existed);
    EXPECT_EQ(full->unique_id, 600000100);
    EXPECT_EQ(full->table_index, kept->table_index);
    EXPECT_EQ(database->person_table()->get_record(0), full);
    EXPECT_NE(dynamic_cast<PERSON*>(full)->flags_word & PERSON_FLAG_SUBSTITUTE_TAKEN, 0u);
    EXPECT_EQ(database->replaced_persons, std::vector<PERSON*>{kept});
    // A basic person kept in no way is not replaced.
    EXPECT_EQ(database->find_or_create_record(RECORD_TYPE_PERSON, 2, 600000101, 600000101, -1), nullptr);
    EXPECT_EQ(database->person_table()->get_record(1), unkept);
    context_values().remove(code("NRBP"));
}

}  // namespace
}  // namespace db
