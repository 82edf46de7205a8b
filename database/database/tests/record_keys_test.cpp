// Records naming records: references, property values and stored keys, the
// byte forms and what a reader finds once the table order has changed.
#include "database/records/record_keys.h"

#include "database/database/tests/database_test_support.h"
#include "generic/dates/game/date_value.h"
#include "generic/object/property_record.h"

namespace db::testing {
namespace {

class RecordKeysTest : public DatabaseTest {
protected:
    std::vector<CLUB*> clubs(int32_t count, int32_t first_id = 600000000) {
        std::vector<CLUB*> made;
        for (int32_t i = 0; i < count; ++i) made.push_back(add<CLUB>(RECORD_TYPE_CLUB, first_id + i));
        return made;
    }
    static int32_t i32_at(const std::vector<uint8_t>& bytes, size_t at) {
        return static_cast<int32_t>(bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
                                    (static_cast<uint32_t>(bytes[at + 3]) << 24));
    }
};

TEST_F(RecordKeysTest, ReferencesResolveByTypeAndIndex) {
    const std::vector<CLUB*> made = clubs(8);
    auto resolve = [](uint32_t packed) { return record_from_reference(RECORD_REFERENCE(packed)); };
    EXPECT_EQ(resolve(NO_RECORD_REFERENCE_VALUE), nullptr);
    EXPECT_EQ(resolve(0xFF000003), nullptr);
    EXPECT_EQ(resolve((RECORD_TYPE_CLUB << 24) | REFERENCE_INDEX_MASK), nullptr);
    EXPECT_EQ(resolve((RECORD_TYPE_CLUB << 24) | 3), made[3]);
    // Bit 23 plays no part.
    EXPECT_EQ(resolve((RECORD_TYPE_CLUB << 24) | 0x800000 | 3), made[3]);
    EXPECT_EQ(resolve((RECORD_TYPE_CLUB << 24) | 8), nullptr);
}

TEST_F(RecordKeysTest, PropertyValuesNameRecordsOfTheExpectedType) {
    const std::vector<CLUB*> made = clubs(8);
    CONTINENT* continent = add<CONTINENT>(RECORD_TYPE_CONTINENT, 600000100);
    DATABASE_RECORD* out = made[0];

    vhcore::TYPED_VALUE continent_value;
    record_to_typed_value(continent, continent_value);
    EXPECT_FALSE(get_record_from_value(*database, continent_value, RECORD_TYPE_CLUB, out));
    EXPECT_EQ(out, nullptr);
    EXPECT_TRUE(get_record_from_value(*database, continent_value, RECORD_TYPE_CONTINENT, out));
    EXPECT_EQ(out, continent);

    // A reference naming nothing is a success without a record.
    const vhcore::TYPED_VALUE nothing = record_reference_value(RECORD_REFERENCE((RECORD_TYPE_CLUB << 24) | 50));
    EXPECT_TRUE(get_record_from_value(*database, nothing, RECORD_TYPE_CLUB, out));
    EXPECT_EQ(out, nullptr);
    EXPECT_TRUE(get_record_from_value(*database, record_reference_value(no_record_reference()), RECORD_TYPE_CLUB, out));
    EXPECT_EQ(out, nullptr);

    // Bare numbers are table indexes.
    EXPECT_TRUE(get_record_from_value(*database, vhcore::TYPED_VALUE(int32_t{7}), RECORD_TYPE_CLUB, out));
    EXPECT_EQ(out, made[7]);
    EXPECT_TRUE(get_record_from_value(*database, vhcore::TYPED_VALUE(int32_t{-1}), RECORD_TYPE_CLUB, out));
    EXPECT_EQ(out, nullptr);
    EXPECT_TRUE(get_record_from_value(*database, vhcore::TYPED_VALUE(vhcore::STRING("7")), RECORD_TYPE_CLUB, out));
    EXPECT_EQ(out, nullptr);
}

TEST_F(RecordKeysTest, KeyBytesByIndexWidth) {
    CLUB club;
    club.unique_id = 600000001;
    club.random_id = 600000002;
    struct CASE {
        int32_t index;
        int32_t width;
        std::vector<uint8_t> index_bytes;
    };
    const CASE cases[] = {
        {40000, 2, {0xFE, 0xFF, 0x40, 0x9C, 0x00, 0x00}},
        {127, 1, {0x7F}},
        {128, 1, {0xFE, 0x80, 0x00, 0x00, 0x00}},
        {128, 2, {0x80, 0x00}},
        {-2, 4, {0xFE, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF}},
    };
    for (const CASE& c : cases) {
        club.table_index = c.index;
        BYTES_OUTPUT_STREAM out;
        ASSERT_TRUE(write_record_key(&club, out, c.width));
        if (c.index < 0) {
            // A record without a slot is written as none.
            EXPECT_EQ(out.data.size(), 1u + c.width) << c.index;
            continue;
        }
        ASSERT_EQ(out.data.size(), 1 + c.index_bytes.size() + 8) << c.index << " width " << c.width;
        EXPECT_EQ(out.data[0], KEY_FORMAT_BOTH_IDS);
        EXPECT_EQ(std::vector<uint8_t>(out.data.begin() + 1, out.data.begin() + 1 + c.index_bytes.size()),
                  c.index_bytes);
        EXPECT_EQ(i32_at(out.data, 1 + c.index_bytes.size()), 600000001);
        EXPECT_EQ(i32_at(out.data, 5 + c.index_bytes.size()), 600000002);
    }
    // An original id of 0 is stored as the unique id.
    club.table_index = 3;
    club.random_id = 0;
    BYTES_OUTPUT_STREAM twice;
    ASSERT_TRUE(write_record_key(&club, twice, 2));
    EXPECT_EQ(i32_at(twice.data, 3), 600000001);
    EXPECT_EQ(i32_at(twice.data, 7), 600000001);
    // The index-only form has no format byte and no ids; W = 4 escapes -2.
    BYTES_OUTPUT_STREAM compact(vhcore::STREAM_FLAG_STORAGE);
    ASSERT_TRUE(write_key_index(compact, -2, 4));
    EXPECT_EQ(compact.data.size(), 8u);
    BYTES_OUTPUT_STREAM none(vhcore::STREAM_FLAG_STORAGE);
    ASSERT_TRUE(write_record_key(nullptr, none, 2));
    EXPECT_EQ(none.data, (std::vector<uint8_t>{0xFF, 0xFF}));
}

TEST_F(RecordKeysTest, KeysRoundTripAndSurviveAMovedRecord) {
    const std::vector<CLUB*> made = clubs(3);
    DATABASE_TABLE_BASE* table = database->get_table(RECORD_TYPE_CLUB);
    BYTES_OUTPUT_STREAM out;
    for (CLUB* club : made) ASSERT_TRUE(write_record_key(club, out, 2));
    ASSERT_TRUE(write_record_key(nullptr, out, 2));
    // Written where slot 0 held the record that is now at slot 2.
    made[2]->table_index = 0;
    ASSERT_TRUE(write_record_key(made[2], out, 2));
    made[2]->table_index = 2;

    BYTES_INPUT_STREAM in(out.data);
    DATABASE_RECORD* read = nullptr;
    for (CLUB* club : made) {
        ASSERT_TRUE(read_record_by_key(in, table, 2, read));
        EXPECT_EQ(read, club);
    }
    ASSERT_TRUE(read_record_by_key(in, table, 2, read));
    EXPECT_EQ(read, nullptr);
    ASSERT_TRUE(read_record_by_key(in, table, 2, read));
    EXPECT_EQ(read, made[2]);
    EXPECT_EQ(made[2]->table_index, 2);
    // Cut short: a failure without a record.
    BYTES_INPUT_STREAM cut(std::vector<uint8_t>(out.data.begin(), out.data.begin() + 4));
    read = made[0];
    EXPECT_FALSE(read_record_by_key(cut, table, 2, read));
    EXPECT_EQ(read, nullptr);
}

TEST_F(RecordKeysTest, UnknownKeysAndIndexesBeyondTheTable) {
    const std::vector<CLUB*> made = clubs(3);
    DATABASE_TABLE_BASE* table = database->get_table(RECORD_TYPE_CLUB);
    CLUB stranger;
    stranger.unique_id = 699999999;
    stranger.table_index = 1;
    BYTES_OUTPUT_STREAM out;
    ASSERT_TRUE(write_record_key(&stranger, out, 2));
    stranger.table_index = 9;
    ASSERT_TRUE(write_record_key(&stranger, out, 2));
    BYTES_INPUT_STREAM in(out.data);
    DATABASE_RECORD* read = made[0];
    // An unknown key names no record, whatever sits at its index now.
    ASSERT_TRUE(read_record_by_key(in, table, 2, read));
    EXPECT_EQ(read, nullptr);
    ASSERT_TRUE(read_record_by_key(in, table, 2, read));
    EXPECT_EQ(read, nullptr);

    // With direct indexing off a found record may not grow the active list
    // past the table.
    made[2]->table_index = 9;
    BYTES_OUTPUT_STREAM far;
    ASSERT_TRUE(write_record_key(made[2], far, 2));
    made[2]->table_index = 2;
    database->game_mode = 0;
    BYTES_INPUT_STREAM far_in(far.data);
    EXPECT_FALSE(read_record_by_key(far_in, table, 2, read));
    EXPECT_EQ(table->get_active_count(), 0u);
}

TEST_F(RecordKeysTest, WithoutDirectIndexingFoundKeysFillTheActiveList) {
    const std::vector<CLUB*> made = clubs(4);
    DATABASE_TABLE_BASE* table = database->get_table(RECORD_TYPE_CLUB);
    // Written by a database whose slot 1 held the record now at slot 3.
    made[3]->table_index = 1;
    BYTES_OUTPUT_STREAM out;
    ASSERT_TRUE(write_record_key(made[3], out, 2));
    made[3]->table_index = 3;

    database->game_mode = 0;
    BYTES_INPUT_STREAM in(out.data);
    DATABASE_RECORD* read = nullptr;
    ASSERT_TRUE(read_record_by_key(in, table, 2, read));
    EXPECT_EQ(read, made[3]);
    EXPECT_EQ(made[3]->table_index, 1);
    ASSERT_EQ(table->get_active_count(), 4u);
    EXPECT_EQ(table->get_active_record(0), made[0]);
    EXPECT_EQ(table->get_active_record(1), made[3]);
    EXPECT_EQ(table->get_active_record(3), made[3]);
    // Indexes now go through the active list first.
    EXPECT_EQ(record_at_table_index(1, table), made[3]);
    EXPECT_EQ(record_from_reference(RECORD_REFERENCE((RECORD_TYPE_CLUB << 24) | 1)), made[3]);
    // The database reset turns direct indexing on again.
    database->game_mode = 1;
    EXPECT_EQ(record_at_table_index(1, table), made[1]);
}

class FAKE_FIXTURE final : public ATTACHED_FIXTURE {
public:
    FAKE_FIXTURE(DATABASE_RECORD* home, cvdate::VH_DATE date) : home(home), date(date) {}
    void destroy(int32_t) override { delete this; }
    DATABASE_RECORD* get_home_team() const override { return home; }
    cvdate::VH_DATE get_date() const override { return date; }
    bool is_result() const override { return played; }
    uint16_t get_flag_word() const override { return flags; }
    ATTACHED_FIXTURE* clone() const override { return new FAKE_FIXTURE(*this); }
    DATABASE_RECORD* home;
    cvdate::VH_DATE date;
    bool played = false;
    uint16_t flags = 0;
};

vhcore::TYPED_VALUE date_value_of(const cvdate::VH_DATE& date) {
    return cvdate::VH_DATE_TYPED_TRAITS::to_typed_value(date);
}

const TEAM_FUTURE_FIXTURE* the_future_fixture = nullptr;
const TEAM_FUTURE_FIXTURE* find_future(const DATABASE_RECORD* team, const cvdate::VH_DATE& date) {
    if (!the_future_fixture || the_future_fixture->team != team) return nullptr;
    return the_future_fixture->date.get_year() == date.get_year() &&
                   the_future_fixture->date.get_day_of_year() == date.get_day_of_year()
               ? the_future_fixture
               : nullptr;
}

TEST_F(RecordKeysTest, FixtureReferencesFindOrMakeFixtureRecords) {
    TEAM_BASE* team = add<TEAM>(RECORD_TYPE_TEAM, 600000200);
    const cvdate::VH_DATE day = cvdate::VH_DATE::from_parts(40, 2031);
    const vhcore::TYPED_VALUE date_value = date_value_of(day);
    const uint32_t packed = (RECORD_TYPE_FIXTURE_RECORD << 24) | static_cast<uint32_t>(team->table_index);

    // Nothing known about that day: none, and nothing made.
    EXPECT_EQ(record_from_reference(RECORD_REFERENCE(packed, date_value)), nullptr);
    EXPECT_EQ(record_from_reference(RECORD_REFERENCE(packed)), nullptr);
    EXPECT_TRUE(database->fixture_records.empty());

    // The team's future fixture on that day makes one record, found again.
    TEAM_FUTURE_FIXTURE entry;
    entry.team = team;
    entry.date = day;
    the_future_fixture = &entry;
    install_future_fixture_finder(&find_future);
    DATABASE_RECORD* made = record_from_reference(RECORD_REFERENCE(packed, date_value));
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(database->fixture_records.size(), 1u);
    // A future entry is found only when the reference asks for one.
    vhcore::RECORD future;
    future.add_moved(code("FxFF"), vhcore::TYPED_VALUE(true));
    future.add_moved(code("fxdt"), vhcore::TYPED_VALUE(date_value));
    EXPECT_EQ(record_from_reference(RECORD_REFERENCE(packed, vhcore::TYPED_VALUE(std::move(future)))), made);
    EXPECT_EQ(database->fixture_records.size(), 1u);

    // Without direct indexing nothing new is made.
    database->game_mode = 0;
    const cvdate::VH_DATE other = cvdate::VH_DATE::from_parts(41, 2031);
    const vhcore::TYPED_VALUE other_value = date_value_of(other);
    entry.date = other;
    EXPECT_EQ(record_from_reference(RECORD_REFERENCE(packed, other_value)), nullptr);
    EXPECT_EQ(database->fixture_records.size(), 1u);
    database->game_mode = 1;

    // A record bound to a scheduled fixture is the answer while it is not
    // moved; a moved fixture is let go.
    auto* record = static_cast<FIXTURE_RECORD*>(made);
    auto* fixture = new FAKE_FIXTURE(team, cvdate::VH_DATE::from_parts(1, 2099));
    fixture->played = true;
    record->bind_fixture(fixture);
    const vhcore::TYPED_VALUE far_value = date_value_of(cvdate::VH_DATE::from_parts(1, 2099));
    EXPECT_EQ(record_from_reference(RECORD_REFERENCE(packed, far_value)), record);
    fixture->played = false;
    fixture->flags = ATTACHED_FIXTURE::FLAG_MOVED | ATTACHED_FIXTURE::FLAG_MOVED_REASON_B;
    EXPECT_EQ(record_from_reference(RECORD_REFERENCE(packed, far_value)), nullptr);
    EXPECT_EQ(record->fixture, nullptr);
    install_future_fixture_finder(nullptr);
    the_future_fixture = nullptr;
}

// A host whose external team interface knows one scheduled fixture.
class FIXTURE_HOST final : public DATABASE_HOST {
public:
    ATTACHED_FIXTURE* find_team_fixture_on_date(const DATABASE_RECORD* team,
                                                const cvdate::VH_DATE& date) const override {
        return fixture && team == fixture->home && date.get_day_of_year() == fixture->date.get_day_of_year()
                   ? fixture
                   : nullptr;
    }
    FAKE_FIXTURE* fixture = nullptr;
};

TEST_F(RecordKeysTest, ScheduledFixturesOfTheHostAreBoundAsCopies) {
    TEAM_BASE* team = add<TEAM>(RECORD_TYPE_TEAM, 600000200);
    const cvdate::VH_DATE day = cvdate::VH_DATE::from_parts(60, 2099);
    FAKE_FIXTURE scheduled(team, day);
    FIXTURE_HOST fixtures;
    fixtures.fixture = &scheduled;
    install_host(&fixtures);
    const uint32_t packed = (RECORD_TYPE_FIXTURE_RECORD << 24) | static_cast<uint32_t>(team->table_index);
    auto* made = static_cast<FIXTURE_RECORD*>(record_from_reference(RECORD_REFERENCE(packed, date_value_of(day))));
    install_host(nullptr);
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made->fixture, nullptr);
    EXPECT_NE(made->fixture, &scheduled);
    EXPECT_EQ(made->fixture->get_home_team(), team);
    // Found again without asking the host.
    EXPECT_EQ(record_from_reference(RECORD_REFERENCE(packed, date_value_of(day))), made);
    EXPECT_EQ(database->fixture_records.size(), 1u);
}

}  // namespace
}  // namespace db::testing
