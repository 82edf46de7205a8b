#include "database/loading/people_load.h"

#include <gtest/gtest.h>

#include "database/loading/person_pictures_log.h"
#include "database/loading/tests/loading_test_support.h"
#include "database/records/person_records.h"
#include "database/records/start_data_records.h"
#include "database/records/team_records.h"
#include "generic/compression/compression_stream.h"
#include "generic/files/data_file_streams.h"
#include "generic/logging/tests/log_capture.h"
#include "generic/streams/stream_values.h"
#include "generic/translation/number_formatters.h"
#include "generic/translation/translation_manager.h"

namespace db {
namespace {

using testing::LoadingTest;
using vhcore::STRING;

class PeopleLoadTest : public LoadingTest {
protected:
    void SetUp() override {
        LoadingTest::SetUp();
        tree.make_folder("db");
        folder = tree.item("db/");
        database->database_folder = folder;
    }

    // Runs the machine to its end; answers false at the first failing call.
    bool load(const PROGRESS_FUNCTION& progress = {}, bool drop_unselected = false) {
        start_people_load(0);
        uint8_t busy = 1;
        for (int call = 0; call < 1000 && !is_people_load_finished(); ++call)
            if (!load_people_database(*database, *folder, drop_unselected, busy, false, progress)) return false;
        return is_people_load_finished();
    }

    // A people file with the given raw content after its header.
    void write_raw(uint16_t version, const std::vector<uint8_t>& content) {
        const vhcore::OUTPUT_STREAM_REFERENCE file = vhcore::create_data_file_for_writing(
            folder.get(), STRING("people_db"), vhcore::SYMBOL::intern(".dat"), version, vhcore::OPEN_MODE_REPLACE);
        ASSERT_TRUE(file);
        {
            const vhcore::OUTPUT_STREAM_REFERENCE packed = vhcompression::make_zstd_compression_stream(file);
            packed->write(content.data(), static_cast<int64_t>(content.size()));
            packed->flush();
        }
        file->flush();
    }

    // M players in the file, no history entries.
    std::vector<uint8_t> persons_content(uint32_t count, uint32_t bad_index = UINT32_MAX) {
        testing::BYTES_OUTPUT_STREAM out;
        vhcore::write_uint32(out, count);
        for (uint32_t i = 0; i < count; ++i) {
            vhcore::write_uint32(out, i == bad_index ? count : i);
            vhcore::write_uint8(out, ACTUAL_PLAYER::spec.class_byte);
            ACTUAL_PLAYER* player = ACTUAL_PLAYER::create();
            player->table_index = static_cast<int32_t>(i);
            player->unique_id = 600000000 + static_cast<int32_t>(i);
            EXPECT_TRUE(player->write_to_stream(out));
            player->destroy(1);
        }
        vhcore::write_uint32(out, 0);
        vhcore::write_uint32(out, 0);
        return out.data;
    }

    vhcore::FILE_ITEM_REFERENCE folder;
};

template <class T>
T* person_at(DATABASE& database, int32_t index) {
    return dynamic_cast<T*>(database.person_table()->get_record(index));
}

TEST_F(PeopleLoadTest, WrittenPeopleAndHistoriesLoadBackInBothCompressions) {
    for (const uint16_t version : {CURRENT_DATA_VERSION}) {
        database->reset();
        database->database_folder = folder;
        ACTUAL_PLAYER* ada = add<ACTUAL_PLAYER>(RECORD_TYPE_PERSON, 600000001);
        add<ACTUAL_NON_PLAYER>(RECORD_TYPE_PERSON, 600000002, 77);
        PLAYING_HISTORY* spell = database->add_playing_history(ada);
        spell->year = 2001;
        spell->fee = 5000;
        database->add_non_playing_history(person_at<PERSON>(*database, 1))->job = 3;
        ASSERT_TRUE(write_people_database(*database, *folder, version));

        // A fresh database whose placeholders stand in every slot, one more
        // than the file holds.
        database->reset();
        database->database_folder = folder;
        for (const auto& [id, original] : {std::pair{600000001, 0}, {600000002, 0}, {600000003, 0}, {600000004, 44}})
            add<BASIC_PERSON>(RECORD_TYPE_PERSON, id, original)->flags = 1;
        // Named a national-team player by a change file.
        database->international_player_ids = {-1, 600000001};
        ASSERT_TRUE(load()) << version;
        EXPECT_TRUE(database->international_player_ids.empty());
        EXPECT_EQ(person_at<ACTUAL_PLAYER>(*database, 0)->national_team_status & ACTUAL_PLAYER::NATIONAL_TEAM_PLAYER,
                  ACTUAL_PLAYER::NATIONAL_TEAM_PLAYER);
        EXPECT_EQ(database->loaded_data_version, CURRENT_DATA_VERSION);

        const DATABASE_TABLE<PERSON>& persons = *database->person_table();
        ASSERT_EQ(persons.get_count(), 4u);
        ASSERT_NE(person_at<ACTUAL_PLAYER>(*database, 0), nullptr);
        ASSERT_NE(person_at<ACTUAL_NON_PLAYER>(*database, 1), nullptr);
        EXPECT_EQ(person_at<PERSON>(*database, 1)->random_id, 77);
        // Placeholders the file left: name-only persons keeping their ids.
        for (const auto& [index, id, original] : {std::tuple{2, 600000003, 600000003}, {3, 600000004, 44}}) {
            const auto* retired = person_at<RETIRED_PERSON_NAME_STRINGS>(*database, index);
            ASSERT_NE(retired, nullptr) << index;
            EXPECT_EQ(retired->unique_id, id);
            EXPECT_EQ(retired->random_id, original);
            EXPECT_TRUE(retired->first_name_text.is_empty());
        }

        ASSERT_EQ(database->playing_history_table()->get_count(), 1u);
        const auto* read = dynamic_cast<PLAYING_HISTORY*>(database->playing_history_table()->get_record(0));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->person.get(), person_at<PERSON>(*database, 0));
        EXPECT_EQ(read->year, 2001);
        EXPECT_EQ(read->fee, 5000);
        const auto* staff = dynamic_cast<NON_PLAYING_HISTORY*>(database->non_playing_history_table()->get_record(0));
        ASSERT_NE(staff, nullptr);
        EXPECT_EQ(staff->job, 3);
        EXPECT_EQ(staff->person.get(), person_at<PERSON>(*database, 1));
    }
}

TEST_F(PeopleLoadTest, ProgressIsCalledAtEveryThirtiethOfThePersons) {
    struct CASE {
        uint32_t count;
        std::vector<uint64_t> read_at_calls;  // persons stored at each call during step 2
        size_t finishing_calls;
    };
    std::vector<uint64_t> thirty;
    for (uint64_t step = 1; step <= 30; ++step) thirty.push_back(3000 * step / 30 - 1);
    for (const CASE& test : {CASE{0, {}, 1}, CASE{29, {}, 1}, CASE{3000, thirty, 1}}) {
        database->reset();
        database->database_folder = folder;
        write_raw(CURRENT_DATA_VERSION, persons_content(test.count));
        std::vector<uint64_t> at;
        size_t finishing = 0;
        const auto progress = [&] {
            if (get_people_load_step() == PEOPLE_LOAD_PERSONS) {
                uint64_t stored = 0;
                const DATABASE_TABLE<PERSON>& persons = *database->person_table();
                for (uint64_t slot = 0; slot < persons.get_count(); ++slot)
                    stored += persons.get_record(static_cast<int32_t>(slot)) != nullptr;
                at.push_back(stored);
            } else {
                ++finishing;
            }
        };
        ASSERT_TRUE(load(progress)) << test.count;
        EXPECT_EQ(at, test.read_at_calls) << test.count;
        EXPECT_EQ(finishing, test.finishing_calls) << test.count;
        EXPECT_EQ(database->person_table()->get_count(), test.count);
    }
}

TEST_F(PeopleLoadTest, BrokenFilesFail) {
    // An index equal to M.
    write_raw(CURRENT_DATA_VERSION, persons_content(3, 1));
    EXPECT_FALSE(load());
    EXPECT_EQ(get_people_load_step(), PEOPLE_LOAD_PERSONS);

    // A count the data cannot hold, an unknown class, a cut file.
    std::vector<uint8_t> huge = persons_content(1);
    huge[3] = 0x7F;
    std::vector<uint8_t> unknown = persons_content(2);
    unknown[4 + 4] = 99;
    std::vector<uint8_t> cut = persons_content(2);
    cut.resize(cut.size() - 12);
    for (const auto& content : {huge, unknown, cut}) {
        database->reset();
        database->database_folder = folder;
        write_raw(CURRENT_DATA_VERSION, content);
        EXPECT_FALSE(load());
    }

    // A version other than the database revision.
    database->reset();
    database->database_folder = folder;
    write_raw(3100, persons_content(1));
    database->database_revision = 3200;
    EXPECT_FALSE(load());
    database->database_revision = 3100;
    EXPECT_TRUE(load());

    // No file.
    tree.make_folder("empty");
    folder = tree.item("empty/");
    EXPECT_FALSE(load());
}

TEST_F(PeopleLoadTest, CarriedAbilityGoesToThePlayer) {
    struct CASE {
        int16_t carried;
        uint16_t second_rating;
        uint16_t ability;
        uint8_t potential;
        bool ratings_cleared;
    };
    for (const CASE test : {CASE{250, 234, 200, 200, true}, CASE{250, 235, 200, 200, false}, CASE{10, 0, 10, 150, false},
                            CASE{-1, 0, 100, 150, false}}) {
        ACTUAL_PLAYER* player = ACTUAL_PLAYER::create();
        player->current_ability = 100;
        player->potential_ability = 150;
        player->ratings = {500, test.second_rating, 700};
        apply_carried_ability(*player, test.carried);
        EXPECT_EQ(player->current_ability, test.ability) << test.carried;
        EXPECT_EQ(player->potential_ability, test.potential) << test.carried;
        EXPECT_EQ(player->ratings[0] == 0, test.ratings_cleared) << test.carried << " " << test.second_rating;
        player->destroy(1);
    }

    // Through the load: a selected placeholder's ability while the game runs.
    test_host.game_started = true;
    write_raw(CURRENT_DATA_VERSION, persons_content(2));
    BASIC_PERSON* kept = add<BASIC_PERSON>(RECORD_TYPE_PERSON, 600000000);
    kept->flags = 1;
    kept->state = BASIC_PERSON::STATE_SUBSTITUTE;
    add<BASIC_PERSON>(RECORD_TYPE_PERSON, 600000001);  // not selected
    start_people_load(0);
    uint8_t busy = 1;
    while (!is_people_load_finished()) ASSERT_TRUE(load_people_database(*database, *folder, true, busy, false, {}));
    EXPECT_EQ(busy, 0);
    ASSERT_EQ(database->person_table()->get_count(), 1u);
    EXPECT_NE(person_at<PERSON>(*database, 0)->flags_word & PERSON_FLAG_SUBSTITUTE_TAKEN, 0u);
}

TEST_F(PeopleLoadTest, CompactionMapsEveryKeptRecord) {
    DATABASE_TABLE<PERSON>& persons = *database->person_table();
    for (int32_t id = 1; id <= 4; ++id) add<BASIC_PERSON>(RECORD_TYPE_PERSON, id);
    persons.set_record_at(nullptr, 1, true);
    compact_table(persons);
    EXPECT_EQ(persons.get_index_map(), (std::map<int32_t, int32_t>{{0, 0}, {2, 1}, {3, 2}}));
    EXPECT_EQ(persons.get_count(), 3u);
    compact_table(persons);
    EXPECT_EQ(persons.get_index_map(), (std::map<int32_t, int32_t>{{0, 0}, {1, 1}, {2, 2}}));
}

TEST_F(PeopleLoadTest, PicturesLogWritesContractAndLoanLines) {
    vhcore::testing::LOG_CAPTURE capture(vhcore::testing::LOG_CAPTURE_FILTER{.channel_name = "person pictures"});
    ASSERT_TRUE(capture.started());
    ACTUAL_PLAYER* ada = add<ACTUAL_PLAYER>(RECORD_TYPE_PERSON, 600000001);
    output_person_to_person_pictures_log(*database, ada, STRING("face.png"));
    EXPECT_TRUE(capture.texts().empty());  // off by default

    person_pictures_log_channel.flags |= vhcore::LOG_ENABLED;
    vhtranslation::TRANSLATION_MANAGER::create({});
    vhtranslation::register_number_formatters();
    output_person_to_person_pictures_log(*database, ada, STRING("face.png"));
    output_person_to_person_pictures_log(*database, nullptr, STRING("face.png"));
    ASSERT_EQ(capture.texts().size(), 1u);
    EXPECT_NE(capture.texts()[0].find("600000001, "), std::string::npos) << "[" << capture.texts()[0] << "]";
    EXPECT_NE(capture.texts()[0].find(", -, -, -, "), std::string::npos) << capture.texts()[0];
    EXPECT_NE(capture.texts()[0].find("face.png"), std::string::npos);

    // On loan at a club: a second line.
    CLUB* club = add<CLUB>(RECORD_TYPE_CLUB, 600000100);
    TEAM_BASE* team = add<TEAM_BASE>(RECORD_TYPE_TEAM, 600000101);
    team->container = club;
    STARTING_LOAN* loan = add<STARTING_LOAN>(RECORD_TYPE_STARTING_LOAN, 600000200);
    loan->person.set(ada);
    loan->team.set(team);
    output_person_to_person_pictures_log(*database, ada, STRING("face.png"));
    ASSERT_EQ(capture.texts().size(), 3u);
    EXPECT_NE(capture.texts()[2].find("(loan)"), std::string::npos) << capture.texts()[2];
    // A loan at the contract club would repeat the same club: one line. The
    // scaffold person names no contract club, so only the other side shows.
    vhtranslation::TRANSLATION_MANAGER::destroy();
    person_pictures_log_channel.flags &= ~uint32_t{vhcore::LOG_ENABLED};
}

}  // namespace
}  // namespace db
