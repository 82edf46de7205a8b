#include <gtest/gtest.h>

#include <string>

#include "database/database/database.h"
#include "database/database/tests/database_test_support.h"

namespace db {
namespace {

using testing::DatabaseTest;
using vhcore::RANDOM_NUMBER_GENERATOR;
using vhcore::STRING;

class PersonNamesTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        continent = add<CONTINENT>(RECORD_TYPE_CONTINENT, 1);
        region = add<REGION>(RECORD_TYPE_REGION, 2);
    }

    NATION* nation(int32_t unique_id, bool in_region = true) {
        NATION* made = add<NATION>(RECORD_TYPE_NATION, unique_id);
        made->continent = continent;
        if (in_region) made->region = region;
        return made;
    }

    // `count` names of the kind for the nation, each of the weight.
    void names(const NATION* of, int32_t kind, int count, int16_t weight, uint8_t flags = 0) {
        for (int n = 0; n < count; ++n) {
            const std::string text = std::to_string(of->unique_id) + "-" + std::to_string(kind) + "-" +
                                     std::to_string(n) + "name";
            PERSON_NAME* name = database->add_person_name(kind, STRING(text.c_str()), of->table_index, -1, 0, 0);
            name->frequency = weight;
            name->flags = flags;
        }
    }

    void finish() {
        for (auto& sorted : database->sorted_person_names) sorted.clear();
        database->build_person_name_ranges();
    }

    // A generator whose first draws scaled to 100 are the percentages.
    static RANDOM_NUMBER_GENERATOR seeded_for(std::initializer_list<uint32_t> percentages) {
        for (uint32_t seed = 1;; ++seed) {
            RANDOM_NUMBER_GENERATOR probe(seed);
            bool all = true;
            for (const uint32_t p : percentages) all = all && probe.next_below(100) == p;
            if (all) return RANDOM_NUMBER_GENERATOR(seed);
        }
    }

    CONTINENT* continent = nullptr;
    REGION* region = nullptr;
};

const NATION* nation_of(DATABASE& database, const PERSON_NAME* name) {
    return name ? database.nation_table()->get_typed_record(name->nation_position) : nullptr;
}

TEST_F(PersonNamesTest, ReservedFirstNamesByNationThenRegion) {
    // In ascending ids, as the nation table keeps them.
    NATION* lender = nation(796, false);
    NATION* borrower = nation(114502, false);
    NATION* few = nation(600000001);
    NATION* other = nation(600000002);
    NATION* enough = nation(600000003, false);
    names(few, 0, 3, 10, 4);    // weight 30 but only three names: region mode
    names(other, 0, 2, 10, 4);
    names(enough, 0, 4, 10, 4);
    names(lender, 0, 5, 10, 4);
    names(borrower, 0, 1, 10, 4);
    names(other, 0, 3, 50);  // not reserved: never drawn here
    finish();
    RANDOM_NUMBER_GENERATOR random(7);
    for (int round = 0; round < 20; ++round) {
        const PERSON_NAME* regional = database->pick_first_name(few, 0, &random);
        ASSERT_NE(regional, nullptr);
        EXPECT_NE(regional->flags & 4, 0);
        EXPECT_EQ(nation_of(*database, regional)->region, region);
        EXPECT_EQ(nation_of(*database, database->pick_first_name(enough, 0, &random)), enough);
        EXPECT_EQ(nation_of(*database, database->pick_first_name(borrower, 0, &random)), lender);
    }
    // Without a region and with too few names: none.
    NATION* lonely = nation(600000009, false);
    names(lonely, 0, 2, 40, 4);
    finish();
    EXPECT_EQ(database->pick_first_name(lonely, 0, &random), nullptr);
    // No nation has a continent: no nation is drawn, no name.
    for (NATION* each : database->nation_table()->records()) each->continent = nullptr;
    EXPECT_EQ(database->pick_first_name(nullptr, 0, &random), nullptr);
    EXPECT_EQ(database->pick_person_name(nullptr, nullptr, -1, 0, 0, &random), nullptr);
}

TEST_F(PersonNamesTest, NameNationsOfMixedDescent) {
    NATION* fallback = nation(125);
    NATION* caribbean = nation(134);
    NATION* mixed_nation = nation(753);
    NATION* seven_eight_eight = nation(788);
    nation(796);
    NATION* target = nation(788995);
    bool mixed = false;
    RANDOM_NUMBER_GENERATOR first = seeded_for({77});
    EXPECT_EQ(database->choose_name_nation(mixed_nation, mixed, &first), seven_eight_eight);
    EXPECT_TRUE(mixed);

    target->name_counts = {25, 25, 0};
    RANDOM_NUMBER_GENERATOR second = seeded_for({99, 0});
    RANDOM_NUMBER_GENERATOR again = second;
    EXPECT_EQ(database->choose_name_nation(caribbean, mixed, &second), target);
    target->name_counts = {25, 24, 0};
    EXPECT_EQ(database->choose_name_nation(caribbean, mixed, &again), fallback);

    NATION* plain = nation(600000001);
    EXPECT_EQ(database->choose_name_nation(plain, mixed, &first), plain);
    EXPECT_FALSE(mixed);
    EXPECT_EQ(database->choose_name_nation(nullptr, mixed, &first), nullptr);
}

TEST_F(PersonNamesTest, PickedNamesComeFromTheNationAndAvoidBlockedPairs) {
    NATION* home = nation(600000001);
    names(home, 0, 30, 10);
    names(home, 1, 30, 10);
    finish();
    RANDOM_NUMBER_GENERATOR random(3);
    for (const uint32_t flags : {0u, 1u}) {
        for (int round = 0; round < 10; ++round) {
            const PERSON_NAME* name = database->pick_person_name(home, nullptr, -1, 1, flags, &random);
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(nation_of(*database, name), home);
        }
    }

    // A pair blocked by its second name alone blocks every first name.
    PERSON_NAME* blocked = database->person_name_lists[1].entries[0];
    auto entry = std::make_unique<BLOCKED_NAME>();
    entry->second_name = blocked->text;
    database->add_blocked_name(std::move(entry));
    for (const PERSON_NAME* first : database->person_name_lists[0].entries)
        EXPECT_TRUE(database->is_blocked_name_pair(first, blocked));
    EXPECT_FALSE(database->is_blocked_name_pair(nullptr, database->person_name_lists[1].entries[1]));
    // A given second name blocked with every first name is replaced from round 101.
    PERSON_NAME* first = nullptr;
    PERSON_NAME* second = nullptr;
    EXPECT_TRUE(database->pick_name_pair(first, second, home, nullptr, -1, 0, false, &random, nullptr, blocked));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, blocked);
    EXPECT_NE(first, nullptr);
}

TEST_F(PersonNamesTest, GeneratedCommonNames) {
    NATION* composed_nation = nation(129);
    NATION* home = nation(1651);
    NATION* other = nation(1652);
    names(composed_nation, 0, 1, 10);
    names(composed_nation, 1, 1, 10);
    names(home, 0, 3, 10);
    names(home, 1, 3, 10);
    names(home, 2, 3, 10);
    finish();
    PERSON_NAME* first = database->person_name_lists[0].entries[0];
    PERSON_NAME* second = database->person_name_lists[1].entries[0];
    RANDOM_NUMBER_GENERATOR random(11);

    // "second first", a new common name of weight 1.
    PERSON_DESCRIPTION composed{.nation = composed_nation, .first_name = first, .second_name = second};
    const size_t commons = database->person_name_lists[2].entries.size();
    database->generate_common_name(composed, &random, nullptr, false);
    ASSERT_NE(composed.common_name, nullptr);
    EXPECT_EQ(std::string(composed.common_name->text.c_str()), std::string(second->text.c_str()) + " " + first->text.c_str());
    EXPECT_EQ(composed.common_name_kind, 1);
    EXPECT_EQ(composed.common_name->frequency, 1);
    EXPECT_EQ(database->person_name_lists[2].entries.size(), commons + 1);

    // 1652 with the second nationality 1651: none.
    PERSON_DESCRIPTION none{.nation = other, .second_nation = home, .first_name = database->person_name_lists[0].entries[1],
                            .second_name = database->person_name_lists[1].entries[1]};
    database->generate_common_name(none, &random, nullptr, false);
    EXPECT_EQ(none.common_name, nullptr);

    // Linked to the person's first name: one link names the given entry, which
    // never comes back, another a name that may.
    PERSON_NAME* home_first = database->person_name_lists[0].entries[1];
    PERSON_NAME* given = database->person_name_lists[2].entries[0];
    PERSON_NAME* kept = database->person_name_lists[2].entries[1];
    for (PERSON_NAME* common : {given, kept}) {
        auto* link = allocate_record<COMMON_NAME_LINK>();
        link->name.set(home_first);
        link->common_name.set(common);
        database->common_name_links.entries.push_back(link);
    }
    for (int round = 0; round < 50; ++round) {
        PERSON_DESCRIPTION person{.nation = home, .first_name = home_first,
                                  .second_name = database->person_name_lists[1].entries[1]};
        database->generate_common_name(person, &random, given, false);
        EXPECT_NE(person.common_name, given);
    }
}

TEST_F(PersonNamesTest, AbbreviatedNamesAreTestedOnce) {
    PERSON_NAME name;
    for (const auto& [text, abbreviated] :
         {std::pair{"J", true}, {"J.R.", true}, {"", true}, {"\xC3\x89", true}, {"Jo", false}}) {
        name.text = STRING(text);
        name.flags = 0;
        EXPECT_EQ(is_abbreviated_name(name), abbreviated) << text;
        EXPECT_EQ(name.flags, abbreviated ? 1 : 2);
    }
}

}  // namespace
}  // namespace db
