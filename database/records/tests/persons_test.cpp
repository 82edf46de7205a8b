#include <gtest/gtest.h>

#include "database/records/database_table.h"
#include "database/records/person_records.h"
#include "database/records/small_records.h"
#include "database/records/team_records.h"
#include "database/records/tests/records_test_support.h"
#include "generic/streams/stream_values.h"

namespace db::testing {
namespace {

// A database that keeps replaced persons and has a date.
class KEEPING_DATABASE final : public DATABASE_BASE {
public:
    bool keep_replaced_person(PERSON* person) override {
        kept.push_back(person);
        return true;
    }
    cvdate::VH_DATE get_current_date() const override { return date; }
    ~KEEPING_DATABASE() override {
        for (PERSON* person : kept) person->destroy(1);
    }
    std::vector<PERSON*> kept;
    cvdate::VH_DATE date;
};

class PersonsTest : public ::testing::Test {
protected:
    void SetUp() override {
        register_record_classes();
        database = new KEEPING_DATABASE();
        database->create_tables();
    }
    void TearDown() override { delete database; }

    RECORD_READ_ARGUMENTS arguments(int32_t index, DATABASE_TABLE_BASE* table = nullptr) const {
        RECORD_READ_ARGUMENTS read;
        read.database = database;
        read.slot_index = index;
        read.table = table;
        read.slot_count = 10;
        return read;
    }
    DATABASE_TABLE_BASE& persons() const { return *database->get_table(RECORD_TYPE_PERSON); }

    KEEPING_DATABASE* database = nullptr;
};

cvdate::VH_DATE date(int16_t day, uint8_t month, uint16_t year) {
    cvdate::VH_DATE d;
    d.set(day, month, year, 0);
    return d;
}

// A person that overrides nothing.
class BARE_PERSON final : public PERSON {};

std::vector<uint8_t> person_part(uint32_t flags_low, bool wide, int32_t index, int32_t id, int32_t original) {
    BYTES_OUTPUT_STREAM out;
    vhcore::write_uint32(out, flags_low);
    if (wide) vhcore::write_uint32(out, 0);
    vhcore::write_int32(out, index);
    vhcore::write_int32(out, id);
    vhcore::write_int32(out, original);
    return out.data;
}

TEST_F(PersonsTest, TheFlagsWordWidensBelowItsVersion) {
    for (const auto& [version, expected] : {std::pair<uint16_t, uint64_t>{3032, ~uint64_t{0}}, {3033, 0xFFFFFFFFu}}) {
        database->loaded_data_version = version;
        BARE_PERSON person;
        BYTES_INPUT_STREAM in(person_part(0xFFFFFFFFu, version >= 3033, 3, 600000001, 0));
        ASSERT_TRUE(person.read_from_stream(in, arguments(-1)));
        EXPECT_EQ(person.flags_word, expected) << version;
        EXPECT_EQ(person.table_index, 3);
    }
}

TEST_F(PersonsTest, HeaderIndexesAndOriginalIds) {
    BARE_PERSON person;
    person.unique_id = 600000007;
    person.random_id = 0;
    person.flags_word = uint64_t{1} << 40;
    BYTES_OUTPUT_STREAM out;
    ASSERT_TRUE(person.write_to_stream(out));
    BARE_PERSON back;
    BYTES_INPUT_STREAM in(out.data);
    ASSERT_TRUE(back.read_from_stream(in, arguments(-1)));
    EXPECT_EQ(back.random_id, 600000007);
    EXPECT_EQ(back.flags_word, uint64_t{1} << 40);

    // A stored index of 10,000,001 or more takes the caller's index.
    BYTES_INPUT_STREAM far(person_part(0, true, 10000001, 1, 1));
    ASSERT_TRUE(back.read_from_stream(far, arguments(-1)));
    EXPECT_EQ(back.table_index, -1);
    BYTES_INPUT_STREAM cut(std::vector<uint8_t>(10, 0));
    BARE_PERSON cut_person;
    EXPECT_FALSE(cut_person.read_from_stream(cut, arguments(2, &persons())));
    EXPECT_EQ(persons().get_count(), 0u);
}

TEST_F(PersonsTest, AReferencedPersonReplacedInTheTableIsKept) {
    for (const bool referenced : {true, false}) {
        persons().reset();
        for (PERSON* kept : database->kept) kept->destroy(1);
        database->kept.clear();
        BASIC_PERSON* old = BASIC_PERSON::create();
        old->flags_word = referenced ? PERSON_FLAG_REFERENCED : 0;
        persons().set_record_at(old, 0, true);
        ACTUAL_PLAYER* player = ACTUAL_PLAYER::create();
        player->unique_id = 600000001;
        BYTES_OUTPUT_STREAM out;
        ASSERT_TRUE(player->write_to_stream(out));
        player->destroy(1);
        ACTUAL_PLAYER* read = ACTUAL_PLAYER::create();
        BYTES_INPUT_STREAM in(out.data);
        ASSERT_TRUE(read->read_from_stream(in, arguments(0, &persons())));
        EXPECT_EQ(persons().get_record(0), read);
        EXPECT_EQ(database->kept.size(), referenced ? 1u : 0u);
        if (referenced) {
            EXPECT_EQ(database->kept[0], old);
        }
    }
}

TEST_F(PersonsTest, APersonOverridingNothingAnswersTheBaseValues) {
    BARE_PERSON person;
    EXPECT_EQ(person.get_person_type(), 0);
    EXPECT_EQ(person.get_record_type(), RECORD_TYPE_PERSON);
    EXPECT_EQ(person.get_height(), 182);
    EXPECT_EQ(person.get_weight(), 75);
    EXPECT_EQ(person.get_nationality_count(), 1);
    EXPECT_EQ(person.get_nationality(0), nullptr);
    EXPECT_TRUE(person.get_date_of_birth().is_unset());
    EXPECT_EQ(person.get_ethnicity(), 255);
    EXPECT_TRUE(person.is_full_record());
    EXPECT_FALSE(person.is_player() || person.is_non_player() || person.is_official() || person.is_agent());
    EXPECT_EQ(person.as_actual_person(), nullptr);
    EXPECT_EQ(person.as_basic_person(), nullptr);
    EXPECT_EQ(person.as_player(), nullptr);
    EXPECT_EQ(person.get_link_count(), 0);
    EXPECT_EQ(person.get_link_entry(0), nullptr);
    EXPECT_EQ(person.get_age(date(1, 1, 2020)), 0);
}

TEST_F(PersonsTest, DefaultsTakeTheDefaultNation) {
    NATION* nation = NATION::create();
    nation->unique_id = 765;
    database->get_table(RECORD_TYPE_NATION)->add_record(nation);
    BASIC_PERSON basic;
    basic.set_defaults();
    EXPECT_EQ(basic.get_main_nation(), nation);
    ACTUAL_NON_PLAYER staff;
    staff.set_defaults();
    EXPECT_EQ(staff.get_main_nation(), nation);
}

TEST_F(PersonsTest, EmptyPersonsByType) {
    for (const int32_t type : {0, 10, 15, 20, 255}) EXPECT_EQ(create_empty_person(type), nullptr) << type;
    for (const int32_t type : {1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 17, 18, 19}) {
        PERSON* person = create_empty_person(type);
        ASSERT_NE(person, nullptr) << type;
        EXPECT_EQ(person->get_person_type(), type);
        EXPECT_EQ(person->get_record_subtype(), type);
        person->destroy(1);
    }
    // Kind 3 holds one actual person reached from both sides.
    PERSON* both = create_empty_person(3);
    ACTUAL_PERSON* through_player = both->as_actual_player()->as_actual_person();
    EXPECT_EQ(through_player, both->as_non_player()->as_actual_person());
    EXPECT_TRUE(both->is_player() && both->is_non_player());
    EXPECT_NE(both->as_actual_player_and_non_player(), nullptr);
    both->destroy(1);
    PERSON* virtual_player = create_empty_person(7);
    EXPECT_FALSE(virtual_player->is_full_record());
    EXPECT_EQ(virtual_player->get_club_job(), 1);
    virtual_player->destroy(1);
}

TEST_F(PersonsTest, AgesAtBirthdays) {
    struct CASE {
        cvdate::VH_DATE birth;
        cvdate::VH_DATE at;
        uint8_t age;
    };
    for (const CASE& test : {CASE{date(29, 2, 2000), date(27, 2, 2005), 4}, CASE{date(29, 2, 2000), date(28, 2, 2005), 5},
                             CASE{date(1, 3, 2001), date(29, 2, 2004), 2}, CASE{date(1, 3, 2001), date(1, 3, 2004), 3},
                             CASE{date(1, 3, 2030), date(1, 3, 2004), 0}}) {
        EXPECT_EQ(get_whole_years_age(test.birth, test.at), test.age)
            << test.birth.get_year() << " " << test.at.get_day_of_year();
    }
    ACTUAL_PLAYER* player = ACTUAL_PLAYER::create();
    player->date_of_birth = date(10, 5, 1990);
    database->date = date(1, 6, 2020);
    EXPECT_EQ(player->get_age(cvdate::VH_DATE()), 30);
    player->destroy(1);
}

TEST_F(PersonsTest, PersonalityChangesStayWithinOneToTwenty) {
    ACTUAL_NON_PLAYER* person = ACTUAL_NON_PLAYER::create();
    person->personality[ACTUAL_PERSON_BASE::LOYALTY] = 10;
    person->change_personality(ACTUAL_PERSON_BASE::LOYALTY, -25);
    EXPECT_EQ(person->get_personality(ACTUAL_PERSON_BASE::LOYALTY), 1);
    person->personality[ACTUAL_PERSON_BASE::AMBITION] = 20;
    person->change_personality(ACTUAL_PERSON_BASE::AMBITION, 120);
    EXPECT_EQ(person->get_personality(ACTUAL_PERSON_BASE::AMBITION), 20);
    person->destroy(1);
}

// ---- actual persons

ACTUAL_PLAYER* full_player() {
    ACTUAL_PLAYER* player = ACTUAL_PLAYER::create();
    player->unique_id = 600000010;
    player->stored_word_1 = -3;
    player->stored_word_2 = 9;
    player->linked_club = RECORD_FIELD::stored_position(4);
    player->international_appearances = 12;
    player->youth_international_goals = 3;
    player->club_joined_date = date(3, 7, 2019);
    player->club_nation_joined_date = date(1, 7, 2018);
    player->transfer_offer_ids = {5, 7};
    player->non_playing_history_id = 11;
    player->playing_history_id = 12;
    auto contract = BASIC_CONTRACT::create(CONTRACT_KIND_FULL);
    contract->team = RECORD_FIELD::stored_position(2);
    contract->job = 1;
    contract->wage = 5000;
    player->set_contract_slot(0, std::move(contract));
    player->set_contract_slot(2, BASIC_CONTRACT::create(CONTRACT_KIND_TRIAL));
    CONTRACT_OFFER* offer = CONTRACT_OFFER::create();
    offer->add_reference();
    offer->contract = BASIC_CONTRACT::create(CONTRACT_KIND_LOAN);
    offer->list = std::make_unique<OFFER_LIST>();
    offer->list->values = {1, 2};
    offer->first_amount.value = 700;
    player->contract_offers.push_back(offer);
    CONTRACT_OFFER* bare = CONTRACT_OFFER::create();
    bare->add_reference();
    player->contract_offers.push_back(bare);
    player->language_links.push_back({RECORD_FIELD::stored_position(1), 7});
    player->career_plans = std::make_unique<std::vector<std::unique_ptr<CAREER_PLAN>>>();
    player->career_plans->push_back(std::make_unique<CAREER_PLAN>(CAREER_PLAN{2, 41, 3, 1, {600000001, 0}}));
    player->job_preferences = std::make_unique<JOB_PREFERENCES>();
    for (uint8_t i = 0; i < 14; ++i) player->job_preferences->ratings[i] = static_cast<uint8_t>(20 + i);
    player->interested_clubs = {3, 4, 5};
    player->coded_status = -4;
    player->person_state_flags = (uint64_t{1} << 53) | 6;
    player->playing_history_index = 99;
    player->date_of_birth = date(4, 4, 1999);
    player->personality = {1, 2, 3, 4, 5, 6, 7, 20};
    return player;
}

std::vector<uint8_t> own_part(const ACTUAL_PERSON& person) {
    BYTES_OUTPUT_STREAM out;
    EXPECT_TRUE(person.write_own_part(out));
    return out.data;
}

TEST_F(PersonsTest, AnActualPersonReadsBackWhatItWrote) {
    ACTUAL_PLAYER* player = full_player();
    BYTES_OUTPUT_STREAM out;
    ASSERT_TRUE(player->write_to_stream(out));
    ACTUAL_PLAYER* back = ACTUAL_PLAYER::create();
    BYTES_INPUT_STREAM in(out.data);
    ASSERT_TRUE(back->read_from_stream(in, arguments(-1)));
    EXPECT_EQ(own_part(*back), own_part(*player));
    EXPECT_EQ(back->transfer_offer_ids, (std::vector<int32_t>{5, 7}));
    EXPECT_EQ(back->get_contract_slot(0)->wage, 5000);
    EXPECT_EQ(back->get_contract_slot(2)->kind, CONTRACT_KIND_TRIAL);
    EXPECT_EQ(back->contract_offers[1]->contract, nullptr);
    EXPECT_EQ(back->playing_history_index, -1);
    EXPECT_EQ(back->interaction_promise_count, 0);
    EXPECT_EQ(back->date_of_birth, player->date_of_birth);
    EXPECT_EQ(back->personality, player->personality);
    EXPECT_EQ(back->unique_id, 600000010);
    player->destroy(1);
    back->destroy(1);
}

TEST_F(PersonsTest, ActualPersonVersionGates) {
    // 3035 takes a 4-byte club reference, 3036 an 8-byte one.
    ACTUAL_NON_PLAYER source;
    source.linked_club = RECORD_FIELD::stored_position(4);
    source.person_state_flags = uint64_t{1} << 53;
    const std::vector<uint8_t> wide = own_part(source);
    std::vector<uint8_t> narrow = wide;
    narrow.erase(narrow.begin() + 2 + 4, narrow.begin() + 2 + 8);
    for (const auto& [version, bytes] : {std::pair{uint16_t{3035}, narrow}, {uint16_t{3036}, wide}}) {
        ACTUAL_NON_PLAYER back;
        BYTES_INPUT_STREAM in(bytes);
        ASSERT_TRUE(back.read_own_part(in, version)) << version;
        EXPECT_EQ(back.linked_club.get_position(), 4) << version;
    }
    // Data of 2905 or older clears bit 53 of the state flags.
    for (const auto& [version, kept] : {std::pair<uint16_t, bool>{2905, false}, {2906, true}}) {
        ACTUAL_NON_PLAYER back;
        BYTES_INPUT_STREAM in(narrow);
        ASSERT_TRUE(back.read_own_part(in, version)) << version;
        EXPECT_EQ((back.person_state_flags >> 53) & 1, kept ? 1u : 0u) << version;
    }
}

TEST_F(PersonsTest, ActualPersonListsOnRead) {
    ACTUAL_NON_PLAYER source;
    source.transfer_offer_ids = {5, -1, 7, -1};
    source.career_plans = std::make_unique<std::vector<std::unique_ptr<CAREER_PLAN>>>();
    source.career_plans->push_back(std::make_unique<CAREER_PLAN>(CAREER_PLAN{1, 42, 255, 1, {1, 1}}));
    source.career_plans->push_back(std::make_unique<CAREER_PLAN>(CAREER_PLAN{1, 41, 255, 1, {2, 2}}));
    source.set_contract_slot(0, BASIC_CONTRACT::create(CONTRACT_KIND_FULL));
    const std::vector<uint8_t> bytes = own_part(source);
    ACTUAL_NON_PLAYER back;
    BYTES_INPUT_STREAM in(bytes);
    ASSERT_TRUE(back.read_own_part(in, CURRENT_DATA_VERSION));
    EXPECT_EQ(back.transfer_offer_ids, (std::vector<int32_t>{5, 7}));
    ASSERT_EQ(back.career_plans->size(), 1u);
    EXPECT_EQ((*back.career_plans)[0]->job, 41);
    EXPECT_EQ(back.extra_contracts, nullptr);
    EXPECT_NE(back.main_contract, nullptr);
    // Slots 1-4 of a main contract alone are 255.
    const size_t slots_at = 2 + 8 + 4 + 8 + 1 + 1 + 4 * 4 + 4;
    EXPECT_EQ(bytes[slots_at], 5);
    EXPECT_EQ(bytes[slots_at + 1], CONTRACT_KIND_FULL);
}

TEST_F(PersonsTest, CorruptActualPersonsFailTheRead) {
    ACTUAL_NON_PLAYER source;
    source.set_contract_slot(0, BASIC_CONTRACT::create(CONTRACT_KIND_FULL));
    const std::vector<uint8_t> good = own_part(source);
    const size_t slots_at = 2 + 8 + 4 + 8 + 1 + 1 + 4;
    struct CASE {
        size_t at;
        uint8_t value;
    };
    // Six slots; an unknown contract kind; a negative interested-club count.
    for (const CASE& test : {CASE{slots_at, 6}, CASE{slots_at + 1, 6}, CASE{slots_at + 1, 254}}) {
        std::vector<uint8_t> bad = good;
        bad[test.at] = test.value;
        ACTUAL_NON_PLAYER back;
        BYTES_INPUT_STREAM in(bad);
        EXPECT_FALSE(back.read_own_part(in, CURRENT_DATA_VERSION)) << test.at << " " << int{test.value};
    }
    for (size_t cut = 0; cut < good.size(); cut += 7) {
        ACTUAL_NON_PLAYER back;
        BYTES_INPUT_STREAM in(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut)));
        EXPECT_FALSE(back.read_own_part(in, CURRENT_DATA_VERSION)) << cut;
    }
    ACTUAL_NON_PLAYER crowded;
    crowded.transfer_offer_ids.assign(256, 1);
    BYTES_OUTPUT_STREAM out;
    EXPECT_FALSE(crowded.write_own_part(out));
}

TEST_F(PersonsTest, CopyFromMovesTheSubRecords) {
    ACTUAL_PLAYER* source = full_player();
    ACTUAL_NON_PLAYER* target = ACTUAL_NON_PLAYER::create();
    target->copy_from(*source);
    EXPECT_EQ(source->main_contract, nullptr);
    EXPECT_EQ(source->extra_contracts, nullptr);
    EXPECT_EQ(source->job_preferences, nullptr);
    EXPECT_EQ(source->career_plans, nullptr);
    EXPECT_TRUE(source->language_links.empty() && source->contract_offers.empty());
    EXPECT_EQ(target->get_main_contract()->person, target);
    EXPECT_EQ(target->contract_offers.size(), 2u);
    EXPECT_EQ(target->date_of_birth, date(4, 4, 1999));
    source->destroy(1);
    target->destroy(1);
}

// ---- basic persons

TEST_F(PersonsTest, BasicPersonKindsAndVersions) {
    BASIC_PERSON official;
    official.person_kind = PERSON_TYPE_OFFICIAL;
    official.current_reputation = 77;
    official.year_of_birth = 1970;
    BYTES_OUTPUT_STREAM out;
    ASSERT_TRUE(official.write_own_part(out));
    EXPECT_EQ(out.data.size(), 1u + 1 + 8 + 2 + 2);  // record type, type, nation, reputation, year
    BASIC_PERSON retired;
    retired.person_kind = PERSON_TYPE_RETIRED_NAME_POINTERS;
    BYTES_OUTPUT_STREAM retired_out;
    ASSERT_TRUE(retired.write_own_part(retired_out));
    EXPECT_EQ(retired_out.data.size(), 2u);

    BASIC_PERSON player;
    player.person_kind = PERSON_TYPE_PLAYER;
    player.club_job = 300;
    player.nation = RECORD_FIELD::stored_position(6);
    BYTES_OUTPUT_STREAM player_out;
    ASSERT_TRUE(player.write_own_part(player_out));
    std::vector<uint8_t> bytes(player_out.data.begin() + 1, player_out.data.end());
    BASIC_PERSON back;
    BYTES_INPUT_STREAM wide(bytes);
    ASSERT_TRUE(back.read_own_part(wide, 3036));
    EXPECT_EQ(back.club_job, 300);
    EXPECT_EQ(back.nation.get_position(), 6);
    EXPECT_FALSE(wide.read(bytes.data(), 1) > 0);  // nothing left over

    // 3035 takes 4-byte ids; 2930 one-byte job positions.
    std::vector<uint8_t> old;
    old.push_back(PERSON_TYPE_PLAYER);
    for (int id = 0; id < 4; ++id) put32(old, static_cast<uint32_t>(id == 0 ? 6 : -1));
    for (int word = 0; word < 2; ++word) put32(old, 0);
    for (int half = 0; half < 6; ++half) old.insert(old.end(), {0, 0});
    old.insert(old.end(), {7, 8, 9, 0, 0, 0});
    BASIC_PERSON narrow;
    BYTES_INPUT_STREAM narrow_in(old);
    ASSERT_TRUE(narrow.read_own_part(narrow_in, 2930));
    EXPECT_EQ(narrow.nation.get_position(), 6);
    EXPECT_EQ(narrow.club_job, 7);
    EXPECT_EQ(narrow.nation_job, 9);
}

TEST_F(PersonsTest, AnEmptyTeamlessPlayerDerivesTheLowestReputations) {
    BASIC_PERSON person;
    person.person_kind = PERSON_TYPE_PLAYER;
    person.club_team = RECORD_FIELD::stored_position(-1);
    database->get_table(RECORD_TYPE_TEAM)->set_populated(true);
    ASSERT_TRUE(person.resolve_record_references(*database, true, 0));
    EXPECT_EQ(person.current_reputation, 50);
    EXPECT_EQ(person.home_reputation, 50);
    EXPECT_EQ(person.world_reputation, 50);
    EXPECT_EQ(person.current_ability, 1);

    // Saved and loaded again, the values stay.
    BYTES_OUTPUT_STREAM out;
    ASSERT_TRUE(person.write_own_part(out));
    BASIC_PERSON again;
    BYTES_INPUT_STREAM in(std::vector<uint8_t>(out.data.begin() + 1, out.data.end()));
    ASSERT_TRUE(again.read_own_part(in, CURRENT_DATA_VERSION));
    ASSERT_TRUE(again.resolve_record_references(*database, true, 0));
    EXPECT_EQ(again.current_reputation, 50);
    EXPECT_EQ(again.world_reputation, 50);
    EXPECT_EQ(again.current_ability, 1);
}

TEST_F(PersonsTest, PotentialBandsAndAges) {
    database->date = date(1, 7, 2020);
    BASIC_PERSON person;
    person.person_kind = PERSON_TYPE_PLAYER;
    person.potential_ability = 150;
    person.year_of_birth = 1990;
    EXPECT_EQ(person.get_potential_band(), -5);
    person.set_current_ability(130);
    EXPECT_EQ(person.get_potential_band(), -7);
    person.potential_ability = -3;
    EXPECT_EQ(person.get_potential_band(), -3);
    person.person_kind = PERSON_TYPE_NON_PLAYER;
    EXPECT_EQ(person.get_potential_band(), 0);
    EXPECT_EQ(person.get_age(cvdate::VH_DATE()), 30);
    person.year_of_birth = 1900;
    EXPECT_EQ(person.get_age(date(1, 1, 2020)), 0);
}

// ---- relationship entries

TEST_F(PersonsTest, RelationshipListsAndOpinions) {
    RELATIONSHIP_LIST list;
    for (int i = 0; i < 256; ++i) add_relationship(list, 5, 1, nullptr);
    EXPECT_EQ(list.size(), 255u);

    ACTUAL_PLAYER* person = ACTUAL_PLAYER::create();
    person->unique_id = 600000100;
    struct CASE {
        int8_t like;
        int8_t dislike;
        bool permanent;
        int8_t amount;
        int32_t like_after;     // -1: gone
        int32_t dislike_after;  // -1: gone
    };
    for (const CASE& test : {CASE{0, 30, false, 50, 20, -1}, CASE{60, 0, true, 25, 65, -1}, CASE{40, 40, false, 0, -1, -1},
                             CASE{0, 30, false, 10, -1, 20}}) {
        RELATIONSHIP_LIST opinions;
        if (test.like) add_relationship(opinions, RELATIONSHIP::KIND_FAVOURED_PERSON, test.like, person);
        if (test.dislike) add_relationship(opinions, RELATIONSHIP::KIND_DISLIKED_PERSON, test.dislike, person);
        if (test.permanent) opinions[0].set_info(RELATIONSHIP::INFO_PERMANENT);
        adjust_opinion_of_person(opinions, person, 3, test.amount, 9, 0);
        int32_t like = -1;
        int32_t dislike = -1;
        for (const RELATIONSHIP& entry : opinions) {
            if (entry.kind() == RELATIONSHIP::KIND_FAVOURED_PERSON) like = entry.signed_level();
            if (entry.kind() == RELATIONSHIP::KIND_DISLIKED_PERSON) dislike = entry.signed_level();
        }
        EXPECT_EQ(like, test.like_after) << int{test.like} << "/" << int{test.dislike} << " " << int{test.amount};
        EXPECT_EQ(dislike, test.dislike_after) << int{test.like} << "/" << int{test.dislike};
    }
    // A first bad opinion is a dislike; a strong dislike made worse stays 100.
    RELATIONSHIP_LIST first;
    adjust_opinion_of_person(first, person, 3, -30, 9, 0);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].kind(), RELATIONSHIP::KIND_DISLIKED_PERSON);
    EXPECT_EQ(first[0].signed_level(), 30);
    adjust_opinion_of_person(first, person, 3, -100, 9, 0);
    EXPECT_EQ(first[0].signed_level(), 100);
    uint8_t reason = 0;
    EXPECT_FALSE(is_permanent_favourite({}, person, &reason));
    EXPECT_EQ(reason, 1);
    person->destroy(1);
}

TEST_F(PersonsTest, RivalBandsAndPruning) {
    DATABASE_TABLE_BASE& clubs = *database->get_table(RECORD_TYPE_CLUB);
    auto* nation = NATION::create();
    std::vector<CLUB*> made;
    RELATIONSHIP_LIST list;
    for (const int8_t level : {85, 84, 49}) {
        CLUB* club = CLUB::create();
        club->nation = nation;
        TEAM* team = TEAM::create();
        club->teams.push_back(team);
        clubs.add_record(club);
        made.push_back(club);
        add_relationship(list, RELATIONSHIP::KIND_RIVAL, level, club);
    }
    std::vector<const RELATIONSHIP*> high;
    std::vector<const RELATIONSHIP*> middle;
    EXPECT_EQ(collect_rivals(list, false, high, -1, true), 1u);
    EXPECT_EQ(high[0]->signed_level(), 85);
    EXPECT_EQ(collect_rivals(list, false, middle, -1, false), 1u);
    EXPECT_EQ(middle[0]->signed_level(), 84);
    EXPECT_EQ(get_rivalry_level(list, made[1]), 84);

    list[0].set_kind('m');
    for (CLUB* club : made) club->table_index = -1;
    prune_removed_relationship_targets(list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].kind(), 'm');
    for (CLUB* club : made) {
        for (TEAM_BASE* team : club->teams) team->destroy(1);
        club->teams.clear();
    }
    nation->destroy(1);
}

}  // namespace
}  // namespace db::testing

namespace db::testing {
namespace {

constexpr FOUR_CHAR_CODE c(const char (&text)[5]) { return vhcore::make_four_char_code(text); }

TEST_F(PersonsTest, BasicPersonPropertyCodes) {
    BASIC_PERSON person;
    person.current_reputation = 7499;
    vhcore::TYPED_VALUE out;
    ASSERT_TRUE(person.get_property(c("PCRP"), out));
    EXPECT_EQ(out.get_int(), 149);
    ASSERT_TRUE(person.set_property(c("PCRP"), vhcore::TYPED_VALUE(149)));
    EXPECT_EQ(person.current_reputation, 7450);
    ASSERT_TRUE(person.set_property(c("Nwrr"), vhcore::TYPED_VALUE(149)));
    ASSERT_TRUE(person.get_property(c("Nwrr"), out));
    EXPECT_EQ(out.get_int(), 7450);
    ASSERT_TRUE(person.set_property(c("Nhmr"), vhcore::TYPED_VALUE(900)));
    EXPECT_EQ(person.home_reputation, 10000);  // kept on the held scale

    EXPECT_FALSE(person.get_property(c("Ascp"), out));
    person.person_kind = PERSON_TYPE_AGENT;
    ASSERT_TRUE(person.set_property(c("Ascp"), vhcore::TYPED_VALUE(5)));
    EXPECT_EQ(person.world_reputation, 2125);
    ASSERT_TRUE(person.get_property(c("Ascp"), out));
    EXPECT_EQ(out.get_int(), 0);
    ASSERT_TRUE(person.set_property(c("Ascp"), vhcore::TYPED_VALUE(2)));
    ASSERT_TRUE(person.get_property(c("Ascp"), out));
    EXPECT_EQ(out.get_int(), 2);

    EXPECT_FALSE(person.get_property(c("PCJO"), out));
    ASSERT_TRUE(person.get_property(c("BSPD"), out));
    EXPECT_FALSE(out.get_record().has(c("PCJO")));
    EXPECT_TRUE(out.get_record().has(c("PCRP")));
    EXPECT_FALSE(person.set_property(c("Zzzz"), vhcore::TYPED_VALUE(1)));
    EXPECT_FALSE(person.get_property(c("Zzzz"), out));
}

TEST_F(PersonsTest, BasicPersonTeamsByKeyAndBundles) {
    DATABASE_TABLE_BASE& teams = *database->get_table(RECORD_TYPE_TEAM);
    TEAM_BASE* known = TEAM::create();
    known->unique_id = 600000300;
    teams.add_record(known);
    vhcore::TYPED_VALUE named;
    typed_value_set_record_key({600000300, 600000300}, c("Ttea"), named);
    vhcore::TYPED_VALUE unknown;
    typed_value_set_record_key({600000999, 600000999}, c("Ttea"), unknown);

    BASIC_PERSON person;
    ASSERT_TRUE(person.set_property(c("Pcti"), named));
    EXPECT_EQ(person.club_team.get(), known);
    ASSERT_TRUE(person.set_property(c("Pcti"), unknown));
    EXPECT_EQ(person.club_team.get(), known);
    EXPECT_EQ(person.flags & 0x08, 0x08);
    ASSERT_TRUE(person.set_property(c("Pcti"), named));
    EXPECT_EQ(person.flags & 0x08, 0);

    // A bundle taken from one person and given to another.
    person.table_index = 7;
    person.club_job = 12;
    person.set_current_ability(140);
    person.year_of_birth = 1994;
    vhcore::TYPED_VALUE bundle;
    ASSERT_TRUE(person.get_property(c("BSPD"), bundle));
    BASIC_PERSON copy;
    ASSERT_TRUE(copy.set_property(c("BSPD"), bundle));
    EXPECT_EQ(copy.club_team.get(), known);
    EXPECT_EQ(copy.club_job, 12);
    EXPECT_EQ(copy.current_ability, 140);
    EXPECT_EQ(copy.year_of_birth, 1994);
    EXPECT_EQ(copy.original_index, 7);
}

}  // namespace
}  // namespace db::testing
