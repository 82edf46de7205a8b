#include <gtest/gtest.h>

#include "database/records/person_records.h"
#include "database/records/team_records.h"

namespace db {
namespace {

constexpr FOUR_CHAR_CODE c(const char (&text)[5]) { return vhcore::make_four_char_code(text); }

TEST(ActualPersonInterface, NationalitiesAndOpinionsFromLinkEntries) {
    ACTUAL_NON_PLAYER person;
    NATION* main = NATION::create();
    NATION* second = NATION::create();
    NATION* third = NATION::create();
    person.nation.set(main);
    EXPECT_EQ(person.get_nationality_count(), 1);
    RELATIONSHIP_LIST& links = person.get_preferences()->relationships;
    add_relationship(links, 9, 0, second);
    add_relationship(links, 3, 0, third);
    add_relationship(links, 9, 0, third);
    EXPECT_EQ(person.get_nationality_count(), 3);
    EXPECT_EQ(person.get_nationality(2), third);
    EXPECT_EQ(person.get_nationality(3), nullptr);
    EXPECT_EQ(person.get_second_nation(), second);
    EXPECT_EQ(person.get_nation_for_rules(), main);
    links[2].set_info('W');
    EXPECT_EQ(person.get_nation_for_rules(), third);

    ACTUAL_PLAYER club_man;
    add_relationship(club_man.get_preferences()->relationships, 2, 6, main);
    EXPECT_EQ(club_man.get_opinion(main, 1, 2), -6);
    uint8_t reason = 0;
    EXPECT_EQ(club_man.get_link_level_kind_1(main, &reason, nullptr), 0);
    EXPECT_EQ(reason, 7);
    EXPECT_EQ(club_man.get_link_entry(5), nullptr);
    for (NATION* nation : {main, second, third}) nation->destroy(1);
}

TEST(ActualPersonInterface, HairLengthAndCommonNameKinds) {
    ACTUAL_PLAYER person;
    person.flags_word = uint64_t{1} << 3;
    for (const auto& [id, length] : {std::pair{47, 1}, {48, 2}, {57, 3}}) {
        person.unique_id = id;
        EXPECT_EQ(person.get_hair_length(false), length) << id;
    }
    person.flags_word = 0;
    EXPECT_EQ(person.get_hair_length(true), 6);
    person.flags_word = (uint64_t{1} << 29) | (uint64_t{1} << 32);
    person.set_generated_common_name(nullptr, 3);
    EXPECT_EQ(person.flags_word, (uint64_t{1} << 31) | (uint64_t{1} << 32));
}

TEST(ActualPersonInterface, CareerPlansAndLanguageLinks) {
    ACTUAL_NON_PLAYER person;
    person.add_career_plan().target_kind = RECORD_TYPE_NATION;
    person.add_career_plan().target_kind = RECORD_TYPE_CLUB;
    CAREER_PLAN& added = person.add_career_plan();
    EXPECT_EQ(added.target_kind, 255);
    ASSERT_EQ(person.career_plans->size(), 3u);
    EXPECT_EQ((*person.career_plans)[0]->target_kind, RECORD_TYPE_CLUB);
    EXPECT_EQ((*person.career_plans)[1]->target_kind, RECORD_TYPE_NATION);
    EXPECT_EQ((*person.career_plans)[2].get(), &added);

    struct CASE {
        uint8_t level;
        bool native;
        int proe;  // -1: empty
    };
    for (const CASE& test : {CASE{255, true, -1}, CASE{6, false, 3}, CASE{4, false, 4}, CASE{1, false, 5}, CASE{9, false, 2}}) {
        PERSON_LANGUAGE_LINK link;
        link.level = test.level;
        vhcore::TYPED_VALUE out;
        ASSERT_TRUE(link.get_property(c("csln"), out));
        EXPECT_EQ(out.get_bool(), test.native);
        ASSERT_TRUE(link.get_property(c("proe"), out));
        if (test.proe < 0) {
            EXPECT_TRUE(out.is_null()) << int{test.level};
        } else {
            EXPECT_EQ(out.get_int(), test.proe) << int{test.level};
        }
        ASSERT_TRUE(link.get_property(c("lang"), out));
        EXPECT_TRUE(out.is_null());
    }
}

}  // namespace
}  // namespace db
