// Teams, clubs and nations: their streams, keys, ages, reputations, the
// container lists and in-game sections, properties and kits by year.
#include <gtest/gtest.h>

#include "database/records/comp_records.h"
#include "database/records/person_records.h"
#include "database/records/small_records.h"
#include "database/records/context_values.h"
#include "database/records/start_data_records.h"
#include "database/records/team_naming.h"
#include "database/records/team_records.h"
#include "database/records/team_unit.h"
#include "database/records/tests/records_test_support.h"
#include "generic/streams/stream_reading.h"
#include "generic/object/typed_traits.h"
#include "generic/streams/stream_values.h"

namespace db::testing {
namespace {

using vhcore::STRING;
using vhcore::TYPED_VALUE;

class TeamRecordsTest : public DatabaseFixture {
protected:
    template <class T>
    T* add(int32_t type, int32_t unique_id) {
        T* record = T::create();
        record->unique_id = unique_id;
        database->get_table(type)->add_record(record);
        return record;
    }
    // Reads `bytes` into a new record of class T; null when the read fails.
    template <class T>
    T* read_back(std::vector<uint8_t> bytes, bool full_data = true) {
        BYTES_INPUT_STREAM in(std::move(bytes));
        RECORD_READ_ARGUMENTS arguments;
        arguments.flag = full_data;
        T* record = T::create();
        if (!record->read_from_stream(in, arguments)) {
            record->destroy(1);
            return nullptr;
        }
        EXPECT_EQ(vhcore::get_remaining_size(in), 0);
        owned.push_back(record);
        return record;
    }
    void TearDown() override {
        for (DATABASE_RECORD* record : owned) record->destroy(1);
        DatabaseFixture::TearDown();
    }
    std::vector<DATABASE_RECORD*> owned;
};

// ---- team streams

TEST_F(TeamRecordsTest, TheTeamBaseStreamsItsFieldsThenTheHeader) {
    TEAM_BASE team;
    team.team_type = 10;
    team.container_kind = 1;
    team.generated = 1;
    team.store_maximum_age(21);
    team.minimum_age = 16;
    team.team_flags = TEAM_BASE::FLAG_KEY_BY_ORIGINAL;
    team.container = PACKED_REFERENCE_FIELD<TEAM_CONTAINER>::stored_position(7);
    team.long_name = STRING("Harrow Vale Under 21");
    team.long_name_form = 2;
    team.short_name = STRING("Harrow U21");
    team.short_name_form = 3;
    team.unique_id = 600000123;
    team.random_id = 700000001;

    BYTES_OUTPUT_STREAM with_marker;
    ASSERT_TRUE(team.write_team_base(with_marker, true));
    BYTES_OUTPUT_STREAM plain;
    ASSERT_TRUE(team.write_to_stream(plain));
    // The marker only on request; then type, kind, generated, ages, flags.
    ASSERT_EQ(with_marker.data.size(), plain.data.size() + 1);
    EXPECT_EQ(with_marker.data[0], 0);
    EXPECT_EQ(std::vector<uint8_t>(plain.data.begin(), plain.data.begin() + 6),
              (std::vector<uint8_t>{10, 1, 1, 21, 16, TEAM_BASE::FLAG_KEY_BY_ORIGINAL}));

    TEAM_BASE* copy = read_back<TEAM_BASE>(plain.data);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->team_type, 10);
    EXPECT_EQ(copy->container_kind, 1);
    EXPECT_EQ(copy->generated, 1);
    EXPECT_EQ(copy->get_maximum_age(), 21);
    EXPECT_EQ(copy->minimum_age, 16);
    EXPECT_EQ(copy->container.get_position(), 7);
    EXPECT_EQ(copy->long_name, team.long_name);
    EXPECT_EQ(copy->short_name_form, 3);
    EXPECT_EQ(copy->unique_id, 600000123);

    // Every truncation fails the read.
    for (size_t length = 0; length < plain.data.size(); ++length)
        EXPECT_EQ(read_back<TEAM_BASE>({plain.data.begin(), plain.data.begin() + static_cast<long>(length)}),
                  nullptr)
            << length;
}

TEST_F(TeamRecordsTest, TheTeamStreamRoundTripsAndMendsItsReputation) {
    TEAM team;
    team.team_type = 1;
    team.status_flags = TEAM::STATUS_MADE_ACTIVE;
    team.last_position = 4;
    team.reputation = 5400;
    team.division = PACKED_REFERENCE_FIELD<COMP>::stored_position(3);
    team.stadium = PACKED_REFERENCE_FIELD<STADIUM>::stored_position(9);
    team.manager = PACKED_REFERENCE_FIELD<PERSON>::stored_position(-1);
    team.captain = PACKED_REFERENCE_FIELD<PERSON>::stored_position(12);
    team.stored_players = std::make_unique<std::vector<int32_t>>(std::vector<int32_t>{5, 6, 8});
    team.extra_byte_4 = 77;
    team.last_position_other = 2;
    team.long_name = STRING("Copse Reserves");
    team.unique_id = 600000200;
    team.table_index = 0;

    BYTES_OUTPUT_STREAM out;
    ASSERT_TRUE(team.write_team(out, true, true, true));
    EXPECT_EQ(out.data[0], 10);
    std::vector<uint8_t> bytes(out.data.begin() + 1, out.data.end());
    TEAM* copy = read_back<TEAM>(bytes);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->reputation, 5400);
    EXPECT_EQ(copy->status_flags, TEAM::STATUS_MADE_ACTIVE);
    EXPECT_EQ(copy->division.get_position(), 3);
    EXPECT_EQ(copy->stadium.get_position(), 9);
    EXPECT_EQ(copy->captain.get_position(), 12);
    EXPECT_EQ(*copy->stored_players, (std::vector<int32_t>{5, 6, 8}));
    EXPECT_EQ(copy->extra_byte_4, 77);
    EXPECT_EQ(copy->last_position_other, 2);
    EXPECT_EQ(copy->long_name, team.long_name);
    BYTES_OUTPUT_STREAM again;
    ASSERT_TRUE(copy->write_to_stream(again));
    EXPECT_EQ(again.data, bytes);

    // Reputation (bytes 2-3 of the team part) -5 reads as 1.
    bytes[2] = 0xFB;
    bytes[3] = 0xFF;
    ASSERT_NE(read_back<TEAM>(bytes), nullptr);
    EXPECT_EQ(static_cast<TEAM*>(owned.back())->reputation, 1);
}

TEST_F(TeamRecordsTest, VersionsWithTheCountedBlockSkipItAndRefuseLongOnes) {
    TEAM team;
    team.reputation = 100;
    database->loaded_data_version = 3015;
    BYTES_OUTPUT_STREAM out;
    ASSERT_TRUE(team.write_to_stream(out));
    ASSERT_NE(read_back<TEAM>(out.data), nullptr);

    // The block sits after the team part: find it by writing without it.
    database->loaded_data_version = 3010;
    BYTES_OUTPUT_STREAM without;
    ASSERT_TRUE(team.write_team(without, false, false, true));
    std::vector<uint8_t> bytes = out.data;
    const size_t block = without.data.size();
    ASSERT_EQ(bytes[block], 0);
    bytes[block] = 3;
    bytes.insert(bytes.begin() + static_cast<long>(block) + 4, {1, 2, 3});
    database->loaded_data_version = 3015;
    EXPECT_NE(read_back<TEAM>(bytes), nullptr);
    bytes[block] = 9;
    bytes.insert(bytes.begin() + static_cast<long>(block) + 4, {4, 5, 6, 7, 8, 9});
    EXPECT_EQ(read_back<TEAM>(bytes), nullptr);
}

TEST_F(TeamRecordsTest, TheTeamInGameStreamCarriesLegacyBytesFrom3024) {
    TEAM team;
    team.create_in_game_data();
    team.in_game_data->legacy_bytes = {1, 2, 3, 4, 5, 6, 7, 8};
    team.in_game_data->reference_reputation = 333;
    for (const uint32_t value : {10u, 20u, 30u, 40u}) team.in_game_data->push_recent_value(value);
    for (const uint16_t version : {3023, 3024}) {
        database->loaded_data_version = version;
        BYTES_OUTPUT_STREAM out;
        ASSERT_TRUE(team.write_in_game_data(out, true));
        TEAM copy;
        BYTES_INPUT_STREAM in(out.data);
        ASSERT_TRUE(TEAM::read_in_game_data(&copy, in, true)) << version;
        EXPECT_EQ(vhcore::get_remaining_size(in), 0);
        EXPECT_EQ(copy.in_game_data->reference_reputation, 333);
        EXPECT_EQ(copy.in_game_data->recent_values_in_order(), (std::vector<uint32_t>{20, 30, 40}));
        const std::array<uint8_t, 8> expected =
            version >= 3024 ? team.in_game_data->legacy_bytes : TEAM_IN_GAME_DATA{}.legacy_bytes;
        EXPECT_EQ(copy.in_game_data->legacy_bytes, expected);
        // With no team the section is read and dropped.
        BYTES_INPUT_STREAM dropped(out.data);
        EXPECT_TRUE(TEAM::read_in_game_data(nullptr, dropped, true));
        EXPECT_EQ(vhcore::get_remaining_size(dropped), 0);
    }
}

// ---- keys, ages, reputations

TEST_F(TeamRecordsTest, KeysFollowTheOriginalIdRule) {
    TEAM_BASE team;
    team.unique_id = 5;
    team.random_id = 0;
    EXPECT_EQ(team.get_key(), (RECORD_KEY{5, 5}));
    team.random_id = 77;
    EXPECT_EQ(team.get_key(), (RECORD_KEY{5, 77}));
    team.team_flags = TEAM_BASE::FLAG_KEY_BY_ORIGINAL;
    EXPECT_EQ(team.get_key(), (RECORD_KEY{77, 77}));
    TEAM club_team;
    club_team.unique_id = 5;
    club_team.random_id = 77;
    club_team.status_flags = TEAM::STATUS_KEY_BY_ORIGINAL;
    EXPECT_EQ(club_team.get_key(), (RECORD_KEY{77, 77}));
}

TEST_F(TeamRecordsTest, AgeLimitsComeFromTheStoredValueOrTheType) {
    struct CASE {
        uint8_t type;
        int8_t stored;
        int32_t unique_id;
        int8_t limit;
    } cases[] = {{10, 0, 1, 21}, {10, 17, 1, 17}, {10, 100, 1, 21}, {0, 0, 562397, 21},
                 {0, -1, 562398, 21}, {36, 0, 1, 19}, {44, 0, 1, 100}};
    for (const CASE& c : cases) {
        TEAM team;
        team.team_type = c.type;
        team.unique_id = c.unique_id;
        team.store_maximum_age(c.stored);
        EXPECT_EQ(team.get_max_age(), c.limit) << int(c.type) << "/" << int(c.stored);
        EXPECT_EQ(team.get_maximum_age(), c.limit);
    }
    TEAM team;
    TYPED_VALUE value;
    for (const int stored : {0, 51, 100, 255}) {
        team.store_maximum_age(static_cast<int8_t>(stored));
        ASSERT_TRUE(team.get_property(code("Cmag"), value));
        EXPECT_TRUE(value.is_null()) << stored;
    }
    team.store_maximum_age(18);
    ASSERT_TRUE(team.set_property(code("Cnag"), TYPED_VALUE(20)));
    EXPECT_EQ(team.minimum_age, 18);
    for (const uint8_t type : {3, 13, 14, 15, 16, 17, 30, 18}) {
        team.team_type = type;
        ASSERT_TRUE(team.get_property(code("Tibt"), value));
        EXPECT_EQ(value.get_bool(), type != 18) << int(type);
    }
}

TEST_F(TeamRecordsTest, NewTeamsStartFromTheFirstTeamsReputation) {
    for (const bool national : {false, true}) {
        TEAM_CONTAINER* container = national ? static_cast<TEAM_CONTAINER*>(add<NATION>(RECORD_TYPE_NATION, 9))
                                             : add<CLUB>(RECORD_TYPE_CLUB, 3);
        TEAM* first = add<TEAM>(RECORD_TYPE_TEAM, 100 + (national ? 1 : 0));
        first->reputation = 6000;
        first->container = container;
        container->teams.push_back(first);
        TEAM* under_21 = add<TEAM>(RECORD_TYPE_TEAM, 200 + (national ? 1 : 0));
        under_21->team_type = 10;
        under_21->container = container;
        under_21->container_kind = container->container_kind;
        EXPECT_EQ(under_21->derive_reputation(), national ? 4200 : 2100);
        EXPECT_EQ(first->derive_reputation(), 6000);
    }
    CLUB* empty = add<CLUB>(RECORD_TYPE_CLUB, 4);
    LEAGUE_BODY_CLUB* body = add<LEAGUE_BODY_CLUB>(RECORD_TYPE_CLUB, 5);
    TEAM team;
    team.container = empty;
    EXPECT_EQ(team.derive_reputation(), 1000);
    team.container = body;
    EXPECT_EQ(team.derive_reputation(), 4000);
    // A first team without a container gets half its own.
    TEAM lone;
    lone.reputation = 3001;
    EXPECT_EQ(lone.derive_reputation(), 1500);
}

// ---- the container part

class ContainerTest : public TeamRecordsTest {
protected:
    std::vector<uint8_t> written(const TEAM_CONTAINER& container, bool full_data) {
        BYTES_OUTPUT_STREAM out;
        EXPECT_TRUE(container.write_record(out, full_data));
        return out.data;
    }
};

TEST_F(ContainerTest, WithoutFullDataOnlyKindFormsAndNamesPrecedeTheHeader) {
    CLUB club;
    club.name = STRING("Harrow Vale");
    club.short_name = STRING("Harrow");
    club.long_name_form = 1;
    club.short_name_form = 2;
    club.nickname_form = 3;
    club.staff_list_1.push_back(add<BASIC_PERSON>(RECORD_TYPE_PERSON, 1));
    const std::vector<uint8_t> bytes = written(club, false);
    EXPECT_EQ(bytes.size(), 4 + (4 + 11) + (4 + 6) + 12u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), (std::vector<uint8_t>{0, 1, 2, 3}));
    CLUB* copy = read_back<CLUB>(bytes, false);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, club.name);
    EXPECT_EQ(copy->nickname_form, 3);
    EXPECT_EQ(copy->stored_lists, nullptr);
}

TEST_F(ContainerTest, ListsAreCutOnSaveAndResolvedOnLoad) {
    NATION* nation = add<NATION>(RECORD_TYPE_NATION, 9);
    std::vector<BASIC_PERSON*> people;
    for (int n = 0; n < 150; ++n) people.push_back(add<BASIC_PERSON>(RECORD_TYPE_PERSON, 1000 + n));
    CLUB* club = add<CLUB>(RECORD_TYPE_CLUB, 3);
    CLUB* other = add<CLUB>(RECORD_TYPE_CLUB, 4);
    TEAM* own = add<TEAM>(RECORD_TYPE_TEAM, 30);
    club->teams.push_back(own);
    for (BASIC_PERSON* person : people) club->staff_list_1.push_back(person);
    for (int n = 0; n < 300; ++n) {
        RELATIONSHIP entry;
        entry.data[2] = n == 0 ? 51 : n == 1 ? RELATIONSHIP::TARGET_NATION : RELATIONSHIP::TARGET_CLUB;
        entry.value = n == 0 ? 0x0102030405060708 : -1;
        entry.record = n == 0 ? nullptr : n == 1 ? static_cast<DATABASE_RECORD*>(nation) : other;
        club->relationships.push_back(entry);
    }
    club->alternative_stadiums = std::make_unique<std::vector<ALTERNATIVE_STADIUM*>>();
    const std::vector<uint8_t> bytes = written(*club, true);

    CLUB* copy = read_back<CLUB>(bytes);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->stored_lists->staff[0].size(), 100u);
    EXPECT_EQ(copy->relationships.size(), 255u);
    EXPECT_EQ(copy->alternative_stadiums, nullptr);  // present but empty: none
    BYTES_OUTPUT_STREAM again;
    ASSERT_TRUE(copy->write_record(again, true));
    EXPECT_EQ(again.data, bytes);

    // Club 4 leaves (the table destroys it): its relationships go, the
    // value and the nation stay.
    database->get_table(RECORD_TYPE_CLUB)->set_record_at(nullptr, other->table_index, true);
    ASSERT_TRUE(copy->resolve_record_references(*database, false, 0));
    ASSERT_EQ(copy->relationships.size(), 2u);
    for (const RELATIONSHIP& entry : copy->relationships) {
        if (entry.target_type() == 51) EXPECT_EQ(entry.value, 0x0102030405060708);
        else EXPECT_EQ(entry.record, nation);
    }
    ASSERT_EQ(copy->staff_list_1.size(), 100u);
    EXPECT_EQ(copy->staff_list_1[99], people[99]);
    ASSERT_EQ(copy->teams.size(), 1u);
    EXPECT_EQ(copy->teams[0], own);
    // The team read without a container takes this one's index and kind.
    EXPECT_EQ(own->container.get_position(), copy->table_index);
}

TEST_F(ContainerTest, StaffCountsAndNarrowRelationshipsReadAsStored) {
    // Kind, forms, two empty names, teams 0, affiliates 0, then the staff.
    const auto container_bytes = [](uint8_t list_1, uint8_t list_3, size_t entries) {
        std::vector<uint8_t> bytes{0, 0, 0, 0};
        put32(bytes, 0);
        put32(bytes, 0);
        bytes.insert(bytes.end(), {0, 0, list_1, 0, list_3});
        for (size_t n = 0; n < entries; ++n) put32(bytes, 0xFFFFFFFF);
        return bytes;
    };
    std::vector<uint8_t> bytes = container_bytes(0, 0xC8, 200);
    bytes.push_back(1);  // one relationship, 12 bytes below 3036
    put32(bytes, 0x11223344);
    bytes.insert(bytes.end(), {9, 8, 51, 1, 2, 3, 4, 5});
    bytes.insert(bytes.end(), {0, 0});  // no stadiums
    bytes.insert(bytes.end(), 12, 0);   // header
    database->loaded_data_version = 3035;
    CLUB* club = read_back<CLUB>(bytes);
    ASSERT_NE(club, nullptr);
    EXPECT_EQ(club->stored_lists->staff[2].size(), 200u);
    ASSERT_EQ(club->relationships.size(), 1u);
    EXPECT_EQ(club->relationships[0].value, 0x11223344);
    EXPECT_EQ(club->relationships[0].kind(), 1);
    // A first or second list count the reader would take as negative
    // cannot be skipped: the read fails.
    EXPECT_EQ(read_back<CLUB>(container_bytes(0xC8, 0, 0)), nullptr);
}

TEST_F(ContainerTest, LeagueBodiesWriteTheirOwnFieldsFirst) {
    LEAGUE_BODY_CLUB body;
    body.comp = RECORD_FIELD::stored_position(6);
    body.body_byte = 2;
    body.name = STRING("Body");
    const std::vector<uint8_t> bytes = written(body, true);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 6), (std::vector<uint8_t>{6, 0, 0, 0, 2, 0}));
    LEAGUE_BODY_CLUB* copy = read_back<LEAGUE_BODY_CLUB>(bytes);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->comp.get_position(), 6);
    EXPECT_EQ(copy->name, body.name);
}

// ---- the in-game section

TEST_F(ContainerTest, TheInGameSectionRoundTripsItsKitsAndColours) {
    NATION nation;
    nation.create_in_game_data();
    TEAM_CONTAINER_IN_GAME_DATA& data = *nation.in_game_data;
    data.nickname = STRING("The Herons");
    data.second_text = STRING("Since 1911");
    data.background_colour = 0x80102030;
    data.text_colour = 0xFFFFFFFF;
    data.attendance = 25000;
    TEAM_KIT_FOR_YEAR kit;
    kit.kit.foreground = make_colour(0, 18, 52, 86);
    kit.kit.background = 0xFF000010;
    kit.year = 2021;
    kit.kit_index = 1;
    for (int n = 0; n < 130; ++n) data.add_kit_copy(kit);
    TEAM_KIT_FOR_YEAR blank;
    data.kits[5]->kit = blank.kit;  // no colours: dropped on reading

    BYTES_OUTPUT_STREAM out;
    ASSERT_TRUE(nation.write_in_game_data(out, true));
    NATION copy;
    BYTES_INPUT_STREAM in(out.data);
    ASSERT_TRUE(TEAM_CONTAINER::read_in_game_data(&copy, in, true, TEAM_CONTAINER::KIND_NATION));
    EXPECT_EQ(vhcore::get_remaining_size(in), 0);
    const TEAM_CONTAINER_IN_GAME_DATA& read = *copy.in_game_data;
    EXPECT_EQ(read.nickname, data.nickname);
    EXPECT_EQ(read.second_text, data.second_text);
    EXPECT_EQ(read.background_colour, 0x80102030u);
    EXPECT_EQ(read.attendance, 25000);
    ASSERT_EQ(read.kits.size(), 119u);
    EXPECT_EQ(read.kits[0]->kit.foreground, make_colour(255, 16, 48, 80));
    EXPECT_EQ(read.kits[0]->year, 2021);
    EXPECT_EQ(read.kits[0]->kit_index, 1);

    // Without full data the section ends after the colours.
    BYTES_OUTPUT_STREAM short_form;
    ASSERT_TRUE(nation.write_in_game_data(short_form, false));
    NATION plain;
    BYTES_INPUT_STREAM short_in(short_form.data);
    ASSERT_TRUE(TEAM_CONTAINER::read_in_game_data(&plain, short_in, false, TEAM_CONTAINER::KIND_NATION));
    EXPECT_EQ(vhcore::get_remaining_size(short_in), 0);
    EXPECT_EQ(plain.in_game_data->attendance, 10000);
    EXPECT_EQ(plain.in_game_data->maximum_attendance, 10000);

    // A club's section has no nickname.
    CLUB club;
    BYTES_OUTPUT_STREAM club_out;
    ASSERT_TRUE(club.write_in_game_data(club_out, false));
    EXPECT_EQ(club_out.data.size(), 2 + 4 + 1 + 8u);
}

TEST_F(ContainerTest, DisplayColoursChangeTheirByteOrderAt3014) {
    // A nation section without full data: empty nickname, word, empty text,
    // no kits, then the two colours.
    std::vector<uint8_t> bytes;
    put32(bytes, 0);
    bytes.insert(bytes.end(), {0, 0});
    put32(bytes, 0);
    bytes.push_back(0);
    bytes.insert(bytes.end(), {0x10, 0x20, 0x30, 0x40, 0, 0, 0, 0});
    for (const uint16_t version : {3013, 3014}) {
        database->loaded_data_version = version;
        NATION nation;
        BYTES_INPUT_STREAM in(bytes);
        ASSERT_TRUE(TEAM_CONTAINER::read_in_game_data(&nation, in, false, TEAM_CONTAINER::KIND_NATION));
        EXPECT_EQ(nation.in_game_data->background_colour, version == 3013 ? 0x40102030u : 0x10203040u);
    }
}

TEST_F(ContainerTest, InGamePropertiesAreStoredOrDeferred) {
    CLUB* club = add<CLUB>(RECORD_TYPE_CLUB, 3);
    ASSERT_TRUE(club->set_property(code("Catd"), TYPED_VALUE(25000)));
    const vhcore::TYPED_LIST* deferred = database->get_table(RECORD_TYPE_CLUB)->get_deferred_changes();
    ASSERT_NE(deferred, nullptr);
    EXPECT_EQ(deferred->size(), 1u);
    club->create_in_game_data();
    ASSERT_TRUE(club->set_property(code("Catd"), TYPED_VALUE(25000)));
    EXPECT_EQ(club->in_game_data->attendance, 25000);
    EXPECT_TRUE(club->set_property(code("Crkt"), TYPED_VALUE(1)));
    EXPECT_EQ(deferred->size(), 1u);
    EXPECT_FALSE(TEAM_CONTAINER_IN_GAME_DATA::set_property(club->in_game_data, *club, code("zzzz"), TYPED_VALUE(1)));
    // Staff codes: handled in game mode only.
    EXPECT_TRUE(TEAM_CONTAINER_IN_GAME_DATA::set_property(club->in_game_data, *club, code("RP05"), TYPED_VALUE(1)));
    database->game_mode = 0;
    EXPECT_FALSE(TEAM_CONTAINER_IN_GAME_DATA::set_property(club->in_game_data, *club, code("RP05"), TYPED_VALUE(1)));
}

// An info the test's stream hooks make: type and date chosen per entry.
class TEST_INFO final : public TRANSFER_INFO {
public:
    TEST_INFO(uint8_t type, cvdate::VH_DATE date) : type_(type), date_(date) {}
    TRANSFER_INFO* destroy(int32_t free_flag) override {
        if (free_flag) delete this;
        return this;
    }
    bool read(vhcore::INPUT_STREAM&) override { return true; }
    bool write(vhcore::OUTPUT_STREAM&) const override { return true; }
    uint8_t get_info_type() const override { return type_; }
    bool applies_to_owner(const TEAM_CONTAINER*) const override { return true; }
    const cvdate::VH_DATE* get_load_date() const override { return type_ == 31 ? &date_ : nullptr; }

private:
    uint8_t type_;
    cvdate::VH_DATE date_;
};

TEST_F(ContainerTest, ReadInfosDropTypeOneAndScoutingTooFarAhead) {
    const cvdate::VH_DATE today = cvdate::VH_DATE::from_parts(100, 2022);
    const cvdate::VH_DATE saved_today = get_current_game_date();
    set_current_game_date(today);
    TRANSFER_INFO_STREAMS streams;
    streams.read = [](vhcore::INPUT_STREAM& stream, std::vector<TRANSFER_INFO*>& out) {
        uint8_t marker = 0;
        vhcore::read_uint8(stream, marker);
        out.push_back(new TEST_INFO(1, {}));
        out.push_back(new TEST_INFO(31, cvdate::VH_DATE::from_parts(120, 2022)));
        out.push_back(new TEST_INFO(31, cvdate::VH_DATE::from_parts(121, 2022)));
        out.push_back(new TEST_INFO(7, {}));
        return stream.is_good();
    };
    streams.write = [](vhcore::OUTPUT_STREAM& stream, const std::vector<TRANSFER_INFO*>&) {
        return vhcore::write_uint8(stream, 0) == 0;
    };
    install_transfer_info_streams(streams);
    CLUB club;
    BYTES_OUTPUT_STREAM out;
    ASSERT_TRUE(club.write_in_game_data(out, true));
    CLUB copy;
    BYTES_INPUT_STREAM in(out.data);
    EXPECT_TRUE(CLUB::read_in_game_data(&copy, in, true));
    install_transfer_info_streams({});
    set_current_game_date(saved_today);
    ASSERT_EQ(copy.in_game_data->infos.size(), 2u);
    EXPECT_EQ(copy.in_game_data->infos[0]->get_info_type(), 31);
    EXPECT_EQ(*copy.in_game_data->infos[0]->get_load_date(), cvdate::VH_DATE::from_parts(120, 2022));
    EXPECT_EQ(copy.in_game_data->infos[1]->get_info_type(), 7);
}

// ---- teams of a container

class ContainerTeamsTest : public TeamRecordsTest {
protected:
    TEAM* team_of(TEAM_CONTAINER& container, uint8_t type, int32_t unique_id) {
        TEAM* team = add<TEAM>(RECORD_TYPE_TEAM, unique_id);
        team->team_type = type;
        team->container = &container;
        container.insert_team(*team);
        return team;
    }
};

TEST_F(ContainerTeamsTest, TeamsOfATypeFallBackAlongTheAgeChain) {
    CLUB* club = add<CLUB>(RECORD_TYPE_CLUB, 3);
    team_of(*club, 0, 10);
    TEAM* under_23 = team_of(*club, 9, 11);
    EXPECT_EQ(club->get_team_for_kind(10, 0, false, false, false), nullptr);
    EXPECT_EQ(club->get_team_for_kind(10, 1, false, false, false), under_23);
    EXPECT_EQ(club->get_team_for_kind(10, 2, false, false, false), nullptr);
    EXPECT_EQ(club->get_team_for_kind(10, 4, false, false, false), under_23);

    CLUB* other = add<CLUB>(RECORD_TYPE_CLUB, 4);
    TEAM* type_21 = team_of(*other, 21, 12);
    TEAM* type_36 = team_of(*other, 36, 13);
    EXPECT_EQ(other->get_team_for_kind(10, 0, false, false, false), type_21);  // both under 21
    EXPECT_EQ(other->get_team_for_kind(11, 0, false, false, false), nullptr);  // 36 only by equivalence
    EXPECT_EQ(other->get_team_for_kind(11, 2, false, false, false), type_36);
    // Disabled teams are skipped unless asked for.
    type_21->status_flags = TEAM::STATUS_DISABLED;
    EXPECT_EQ(other->get_team_for_kind(21, 0, false, false, false), nullptr);
    EXPECT_EQ(other->get_team_for_kind(21, 0, false, true, false), type_21);
}

TEST_F(ContainerTeamsTest, NewTeamsAreMadeInRankOrderWithinTheLimit) {
    NATION* nation = add<NATION>(RECORD_TYPE_NATION, 9);
    CLUB* club = add<CLUB>(RECORD_TYPE_CLUB, 3);
    club->nation = nation;
    EXPECT_EQ(club->get_first_team_reputation(), 1500);
    EXPECT_EQ(club->get_reputation_band(), 11);
    TEAM_BASE* first = club->get_or_create_team(0, true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->unique_id, 3);
    EXPECT_EQ(club->get_or_create_team(0, true), nullptr);  // has one
    for (const uint8_t type : {10, 2, 22, 44}) ASSERT_NE(club->get_or_create_team(type, false), nullptr) << int(type);
    std::vector<uint8_t> order;
    for (const TEAM_BASE* team : club->teams) order.push_back(team->team_type);
    EXPECT_EQ(order, (std::vector<uint8_t>{0, 2, 44, 10, 22}));
    ASSERT_NE(club->get_or_create_team(11, false), nullptr);
    // Four teams besides 22 and 44: no reserves, but a type 23 still.
    EXPECT_EQ(club->get_or_create_team(1, false), nullptr);
    EXPECT_NE(club->get_or_create_team(23, false), nullptr);
    auto* under_21 = dynamic_cast<TEAM*>(club->get_team_of_type(10));
    ASSERT_NE(under_21, nullptr);
    EXPECT_EQ(under_21->status_flags & TEAM::STATUS_DISABLED, TEAM::STATUS_DISABLED);
    EXPECT_EQ(under_21->generated, 1);
    EXPECT_EQ(database->get_table(RECORD_TYPE_TEAM)->find_by_id(under_21->unique_id), under_21);
}

TEST_F(ContainerTeamsTest, TakingOverATeamMovesItFromItsOldClub) {
    CLUB* club = add<CLUB>(RECORD_TYPE_CLUB, 3);
    CLUB* old_club = add<CLUB>(RECORD_TYPE_CLUB, 4);
    old_club->nation = add<NATION>(RECORD_TYPE_NATION, 9);
    old_club->name = STRING("Old Field");
    TEAM* own = team_of(*club, 0, 10);
    TEAM* moving = team_of(*old_club, 0, 11);
    EXPECT_EQ(club->get_or_create_team(1, true, own->unique_id), nullptr);
    ASSERT_EQ(club->get_or_create_team(1, true, moving->unique_id), moving);
    EXPECT_EQ(moving->get_container(), club);
    EXPECT_EQ(moving->team_type, 1);
    EXPECT_EQ(moving->long_name, STRING("Old Field"));
    EXPECT_TRUE(old_club->teams.empty());
    EXPECT_EQ(old_club->nation, nullptr);
    // A nation's team is reported and stays.
    NATION* nation = add<NATION>(RECORD_TYPE_NATION, 20);
    TEAM* national = team_of(*nation, 0, 12);
    national->container_kind = 1;
    EXPECT_EQ(club->get_or_create_team(2, true, national->unique_id), nullptr);
    EXPECT_EQ(national->get_container(), nation);
    ASSERT_FALSE(host().comp_errors().empty());
    EXPECT_EQ(host().comp_errors().back(), STRING("team should not be a nation"));
}

// ---- naming

TEST_F(TeamRecordsTest, TeamNamesComeFromTemplatesOrTextIds) {
    CLUB* club = add<CLUB>(RECORD_TYPE_CLUB, 3);
    NATION* nation = add<NATION>(RECORD_TYPE_NATION, 9);
    struct CASE {
        int32_t type;
        const TEAM_CONTAINER* container;
        uint8_t form;
        int32_t number;
        const char* text;
    } cases[] = {
        {0, club, TEAM_NAME_SHORT, 0, "[%club#1-short]"},
        {0, club, TEAM_NAME_SHORT, 12, "[%club#1-short12]"},
        {0, nation, TEAM_NAME_SHORT, 0, "[%nation#1-short]"},
        {0, nation, TEAM_NAME_LONG, 0, "[%nation#1-long]"},
        {0, nation, TEAM_NAME_SIX_LETTER, 0, "[%nation#1-3letter]"},
        {0, club, TEAM_NAME_SIX_LETTER, 0, "[%club#1-6letter]"},
        {20, nation, TEAM_NAME_PLAIN, 0, "[%club#1-short]"},
        {5, club, TEAM_NAME_SHORT, 0, "Predator"},
        {5, club, TEAM_NAME_LONG, 0, "Team Predator"},
        {19, club, TEAM_NAME_SHORT, 0, ""},
        {40, club, TEAM_NAME_SHORT, 0, ""},
        {46, club, TEAM_NAME_SHORT, 0, ""},
        {-1, nullptr, TEAM_NAME_SHORT, 0, ""},
    };
    for (const CASE& c : cases) {
        vhtranslation::TRANSLATION name;
        get_team_name_translation(name, c.type, c.container, c.form, false, false, c.number);
        EXPECT_EQ(std::string(name.get_text().c_str()), c.text) << c.type << "/" << int(c.form);
    }
    // With ignore_type a youth team takes the first team's texts.
    vhtranslation::TRANSLATION name;
    get_team_name_translation(name, 9, club, TEAM_NAME_SHORT, true, false, 0);
    EXPECT_EQ(std::string(name.get_text().c_str()), "[%club#1-short]");
    EXPECT_TRUE(get_team_property_label(code("zzzz"), false).is_empty());
    EXPECT_EQ(std::string(official_colour_symbols()[10].c_str()), "official colour 11");
}

// ---- the team unit

TEST_F(TeamRecordsTest, CupHistoryEntriesAreFoundByTheirValues) {
    std::vector<STARTING_TEAM_CUP_HISTORY*> entries{STARTING_TEAM_CUP_HISTORY::create(),
                                                    STARTING_TEAM_CUP_HISTORY::create()};
    const TYPED_VALUE value = get_cup_history_values(*entries[1]);
    EXPECT_EQ(find_cup_history_entry(entries, value), 0);  // equal values: the first
    context_values().set(code("dbli"), TYPED_VALUE(1));
    EXPECT_EQ(find_cup_history_entry(entries, value), 1);
    context_values().set(code("dbli"), TYPED_VALUE(5));  // beyond the end: ignored
    EXPECT_EQ(find_cup_history_entry(entries, value), 0);
    context_values().set(code("dbli"), TYPED_VALUE());
    EXPECT_EQ(find_cup_history_entry({}, value), -1);
    for (STARTING_TEAM_CUP_HISTORY* entry : entries) entry->destroy(1);

    PER_TEAM_TABLE<uint8_t> groups;
    EXPECT_EQ(groups.get(7), 0);
    groups.set(7, 3);
    EXPECT_EQ(groups.get(7), 3);
    EXPECT_EQ(groups.size(), 1007u);
}

// ---- kits by year

class KitsTest : public TeamRecordsTest {
protected:
    void SetUp() override {
        TeamRecordsTest::SetUp();
        club.create_in_game_data();
    }
    TEAM_KIT_FOR_YEAR& kit(uint32_t colour, int16_t year, uint8_t part = 1, uint8_t priority = 0) {
        TEAM_KIT_FOR_YEAR entry;
        entry.kit.background = colour;
        entry.year = year;
        entry.kit_part_and_style = part;
        entry.priority = priority;
        club.in_game_data->add_kit_copy(entry);
        return *club.in_game_data->kits.back();
    }
    uint32_t found(uint8_t part, const COMP* competition = nullptr, bool* any = nullptr) {
        KIT_COLOURS out;
        const bool result = club.find_kit_for_year(2022, 0, true, out, part, competition, false, false, nullptr);
        if (any) *any = result;
        return result ? out.background : 0;
    }
    CLUB club;
};

TEST_F(KitsTest, TheRequestedYearWinsThenPriority) {
    kit(0xFF000001, 0);
    kit(0xFF000002, 2022);
    kit(0xFF000003, 0);
    EXPECT_EQ(found(1), 0xFF000002u);
    club.in_game_data->clear_kits();
    kit(0xFF000001, 0, 1, 2);
    kit(0xFF000002, 0, 1, 1);
    EXPECT_EQ(found(1), 0xFF000002u);
}

TEST_F(KitsTest, FallBacksServeWhenNothingMatches) {
    COMP* cup = add<COMP>(RECORD_TYPE_COMP, 50);
    TEAM_KIT_FOR_YEAR& tied = kit(0xFF0000AA, 0);
    tied.competition = {51, 51};
    EXPECT_EQ(found(1), 0xFF0000AAu);  // another competition's, as fall-back
    kit(0xFF0000BB, 0);
    EXPECT_EQ(found(1), 0xFF0000BBu);
    EXPECT_EQ(found(2), 0xFF0000BBu);  // part 2 falls back to part 1
    club.in_game_data->clear_kits();
    kit(0xFF0000CC, 0);
    EXPECT_EQ(found(2, cup), 0xFF0000CCu);
    club.in_game_data->clear_kits();
    kit(0xFF0000DD, 0, 9);
    bool any = true;
    for (uint8_t part = 0; part < 8; ++part) {
        found(part, nullptr, &any);
        EXPECT_FALSE(any) << int(part);
    }
}

TEST_F(KitsTest, WithoutInGameDataKitValuesAreDefaults) {
    CLUB bare;
    vhcore::TYPED_LIST values;
    bare.get_kit_values(0, values);
    ASSERT_EQ(values.size(), 5u);
    // A team with no kit owner answers no kit colour; one with a club a
    // default colour.
    TEAM team;
    TYPED_VALUE colour(1);
    EXPECT_TRUE(team.get_property(code("Tbc1"), colour));
    EXPECT_TRUE(colour.is_null());
    team.container = &bare;
    EXPECT_TRUE(team.get_property(code("Tbc1"), colour));
    EXPECT_FALSE(colour.is_null());
    const vhcore::RECORD& first = values.slot(0)->get_record();
    EXPECT_EQ(first.get(code("kits")).get_int(), 1);
    EXPECT_EQ(first.get(code("bost")).get_int(), 0);
    EXPECT_EQ(vhcore::RGBA_TYPED_TRAITS::get_rgba(first.get(code("ksou"))), BLACK_COLOUR);
    EXPECT_EQ(bare.count_kit_indices(true, false), 2);
}

}  // namespace
}  // namespace db::testing
