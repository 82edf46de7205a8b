// Record references in streams: the byte forms the Parts fix, and what each
// reader finds when the tables moved on.
#include "database/loading/stream_references.h"

#include "database/loading/tests/loading_test_support.h"
#include "generic/streams/stream_values.h"

namespace db::testing {
namespace {

constexpr uint32_t COMPACT = vhcore::STREAM_FLAG_STORAGE;

class StreamReferenceTest : public LoadingTest {
protected:
    template <class T>
    std::vector<T*> fill(int32_t type, int32_t count, int32_t first_id) {
        std::vector<T*> made;
        for (int32_t i = 0; i < count; ++i) made.push_back(add<T>(type, first_id + i));
        return made;
    }
    static int16_t i16_at(const std::vector<uint8_t>& bytes, size_t at) {
        return static_cast<int16_t>(bytes[at] | (bytes[at + 1] << 8));
    }
    static int32_t i32_at(const std::vector<uint8_t>& bytes, size_t at) {
        return static_cast<int32_t>(bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
                                    (static_cast<uint32_t>(bytes[at + 3]) << 24));
    }
};

TEST_F(StreamReferenceTest, ShortFormsOnCompactStreams) {
    // A null team of kind 1 is its kind byte and -1, no unique id.
    BYTES_OUTPUT_STREAM team_bytes(COMPACT);
    ASSERT_TRUE(write_team_reference(nullptr, team_bytes, 1));
    ASSERT_EQ(team_bytes.data.size(), 5u);
    EXPECT_EQ(team_bytes.data[0], 1);
    EXPECT_EQ(i32_at(team_bytes.data, 1), -1);
    BYTES_INPUT_STREAM team_in(team_bytes.data, COMPACT);
    TEAM_BASE* team = reinterpret_cast<TEAM_BASE*>(1);
    EXPECT_TRUE(read_team_reference(team, team_in));
    EXPECT_EQ(team, nullptr);

    // A competition at position 40000: -2 and the position.
    COMP comp_at_40000;
    comp_at_40000.table_index = 40000;
    BYTES_OUTPUT_STREAM comp_bytes(COMPACT);
    ASSERT_TRUE(write_comp_reference(&comp_at_40000, comp_bytes));
    ASSERT_EQ(comp_bytes.data.size(), 6u);
    EXPECT_EQ(i16_at(comp_bytes.data, 0), -2);
    EXPECT_EQ(i32_at(comp_bytes.data, 2), 40000);
}

TEST_F(StreamReferenceTest, TypedReferences) {
    BYTES_OUTPUT_STREAM none;
    ASSERT_TRUE(write_record_reference(nullptr, none));
    EXPECT_EQ(none.data, std::vector<uint8_t>{255});
    BYTES_INPUT_STREAM none_in(none.data);
    DATABASE_RECORD* out = nullptr;
    EXPECT_TRUE(read_record_reference(out, none_in));
    EXPECT_EQ(out, nullptr);

    // A colour has no reference form: its type byte, then false.
    RGB_COLOUR* colour = RGB_COLOUR::create();
    BYTES_OUTPUT_STREAM colour_bytes;
    EXPECT_FALSE(write_record_reference(colour, colour_bytes));
    EXPECT_EQ(colour_bytes.data, std::vector<uint8_t>{4});
    colour->destroy(1);

    // Every kind with a form reads back the record it wrote.
    CITY* city = fill<CITY>(RECORD_TYPE_CITY, 3, 602000000)[2];
    CLUB* club = fill<CLUB>(RECORD_TYPE_CLUB, 2, 603000000)[1];
    CONTINENT* continent = fill<CONTINENT>(RECORD_TYPE_CONTINENT, 2, 605000000)[1];
    REMOVED_RECORD* removed = add<REMOVED_RECORD>(RECORD_TYPE_REMOVED_RECORD, 612000000);
    for (const uint32_t flags : {0u, COMPACT}) {
        for (DATABASE_RECORD* record : std::vector<DATABASE_RECORD*>{city, club, continent, removed}) {
            BYTES_OUTPUT_STREAM bytes(flags);
            ASSERT_TRUE(write_record_reference(record, bytes)) << record->get_record_type();
            BYTES_INPUT_STREAM in(bytes.data, flags);
            ASSERT_TRUE(read_record_reference(out, in)) << record->get_record_type();
            EXPECT_EQ(out, record) << record->get_record_type() << " flags " << flags;
            EXPECT_EQ(in.position, static_cast<int64_t>(bytes.data.size()));
        }
    }
}

TEST_F(StreamReferenceTest, OrdinaryStreamsStartWithTheLongForm) {
    TEAM_BASE* team = fill<TEAM>(RECORD_TYPE_TEAM, 2, 624000000)[1];
    COMP* comp = fill<COMP>(RECORD_TYPE_COMP, 1, 625000000)[0];
    STADIUM* stadium = fill<STADIUM>(RECORD_TYPE_STADIUM, 1, 621000000)[0];
    BYTES_OUTPUT_STREAM out;
    ASSERT_TRUE(write_team_reference(team, out, 0));
    const size_t team_end = out.data.size();
    ASSERT_TRUE(write_comp_reference(comp, out));
    const size_t comp_end = out.data.size();
    ASSERT_TRUE(write_stadium_reference(stadium, out));
    EXPECT_EQ(out.data[0], LONG_FORM);
    EXPECT_EQ(out.data[team_end], LONG_FORM);
    EXPECT_EQ(out.data[comp_end], LONG_FORM);
    BYTES_INPUT_STREAM in(out.data);
    TEAM_BASE* read_team = nullptr;
    COMP* read_comp = nullptr;
    STADIUM* read_stadium = nullptr;
    EXPECT_TRUE(read_team_reference(read_team, in));
    EXPECT_TRUE(read_comp_reference(read_comp, in));
    EXPECT_TRUE(read_stadium_reference(read_stadium, in));
    EXPECT_EQ(read_team, team);
    EXPECT_EQ(read_comp, comp);
    EXPECT_EQ(read_stadium, stadium);
}

TEST_F(StreamReferenceTest, TheCompactLongTeamFormKeepsItsOriginalId) {
    std::vector<TEAM*> teams = fill<TEAM>(RECORD_TYPE_TEAM, 3, 624000000);
    CLUB* club = add<CLUB>(RECORD_TYPE_CLUB, 603000000);
    teams[2]->container = club;
    teams[2]->team_flags = 5;
    BYTES_OUTPUT_STREAM out(COMPACT);
    ASSERT_TRUE(write_team_reference(teams[2], out, 2));
    ASSERT_TRUE(write_team_reference(teams[1], out, 0));
    teams[2]->team_flags = 0;
    BYTES_INPUT_STREAM in(out.data, COMPACT);
    TEAM_BASE* first = nullptr;
    TEAM_BASE* second = nullptr;
    ASSERT_TRUE(read_team_reference(first, in));
    ASSERT_TRUE(read_team_reference(second, in));
    EXPECT_EQ(first, teams[2]);
    EXPECT_EQ(first->team_flags, 5);
    EXPECT_EQ(second, teams[1]);
}

TEST_F(StreamReferenceTest, KindOneFindsAMovedTeamByItsId) {
    std::vector<TEAM*> teams = fill<TEAM>(RECORD_TYPE_TEAM, 3, 624000000);
    BYTES_OUTPUT_STREAM out(COMPACT);
    ASSERT_TRUE(write_team_reference(teams[0], out, 1));
    // Another team now sits at position 0.
    DATABASE_TABLE_BASE& table = *database->get_table(RECORD_TYPE_TEAM);
    table.build_id_index();
    table.sort_records([](const DATABASE_RECORD* a, const DATABASE_RECORD* b) { return a->unique_id > b->unique_id; },
                       true);
    BYTES_INPUT_STREAM in(out.data, COMPACT);
    TEAM_BASE* read = nullptr;
    ASSERT_TRUE(read_team_reference(read, in));
    EXPECT_EQ(read, teams[0]);
}

TEST_F(StreamReferenceTest, LongCompetitionPositions) {
    DATABASE_TABLE<COMP>& comps = *database->comp_table();
    COMP* far = COMP::create();
    far->unique_id = 625070000;
    comps.set_record_at(far, 70000, true);
    // 70000 travels as its low 16 bits; the id finds it again.
    BYTES_OUTPUT_STREAM out;
    ASSERT_TRUE(write_comp_reference(far, out));
    BYTES_INPUT_STREAM in(out.data);
    COMP* read = nullptr;
    ASSERT_TRUE(read_comp_reference(read, in));
    EXPECT_EQ(read, far);

    // Low 16 bits all set would read as no competition: refused.
    COMP* unwritable = COMP::create();
    unwritable->unique_id = 625065535;
    comps.set_record_at(unwritable, 65535, true);
    BYTES_OUTPUT_STREAM refused;
    EXPECT_FALSE(write_comp_reference(unwritable, refused));
}

TEST_F(StreamReferenceTest, PositionedKeyFallsBackToThePosition) {
    std::vector<CLUB*> clubs = fill<CLUB>(RECORD_TYPE_CLUB, 2, 603000000);
    BYTES_OUTPUT_STREAM out;
    vhcore::write_int32(out, 1);
    vhcore::write_int32(out, 603999999);
    vhcore::write_int32(out, 0);
    BYTES_INPUT_STREAM in(out.data);
    DATABASE_RECORD* read = nullptr;
    ASSERT_TRUE(read_positioned_key(read, in, database->get_table(RECORD_TYPE_CLUB), 2));
    EXPECT_EQ(read, clubs[1]);
}

TEST_F(StreamReferenceTest, PersonsWithoutAPosition) {
    BASIC_PERSON* stray = BASIC_PERSON::create();
    DATABASE_RECORD& header = *stray;
    header.unique_id = 601999999;
    BYTES_OUTPUT_STREAM out;
    ASSERT_TRUE(write_person_reference(stray, out));
    EXPECT_EQ(out.data.size(), 4u);
    BYTES_INPUT_STREAM in(out.data);
    PERSON* read = reinterpret_cast<PERSON*>(1);
    EXPECT_TRUE(read_person_reference(read, in));
    EXPECT_EQ(read, nullptr);
    stray->destroy(1);
}

}  // namespace
}  // namespace db::testing
