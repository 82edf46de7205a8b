// Language archives: the layouts of the name tables, the rules their readers
// apply, and which tables a name set reads in which mode.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "database/database/language_name_set.h"
#include "database/loading/tests/loading_test_support.h"
#include "generic/files/archive_item.h"
#include "generic/files/data_file_streams.h"
#include "generic/streams/stream_values.h"

namespace db::testing {
namespace {

using vhcore::STRING;

// Table files of an archive: file name (without ".dat") -> writer of the
// bytes after the header.
using TABLE_WRITER = std::function<void(vhcore::OUTPUT_STREAM&)>;
using ARCHIVE_FILES = std::map<std::string, TABLE_WRITER>;

std::unique_ptr<LANGUAGE_NAME_ENTRY> entry(int32_t id, std::vector<const char*> texts, std::vector<uint8_t> forms = {}) {
    auto made = std::make_unique<LANGUAGE_NAME_ENTRY>();
    made->unique_id = id;
    for (size_t i = 0; i < texts.size(); ++i) made->texts[i] = STRING(texts[i]);
    for (size_t i = 0; i < forms.size(); ++i) made->forms[i] = forms[i];
    return made;
}

TABLE_WRITER entries_writer(uint8_t kind, std::vector<std::shared_ptr<LANGUAGE_NAME_ENTRY>> entries, uint16_t version) {
    return [=](vhcore::OUTPUT_STREAM& out) {
        vhcore::write_int32(out, static_cast<int32_t>(entries.size()));
        for (const auto& e : entries) write_language_entry(kind, *e, out, version);
    };
}

std::string table_file(int32_t language, uint8_t kind) {
    return std::string(language_table_name(language, language_kind_record_type(kind)).c_str());
}

// Every kind's table for language 8 with no entries, and empty person names.
ARCHIVE_FILES empty_tables() {
    ARCHIVE_FILES files;
    for (uint8_t kind = 1; kind <= LANGUAGE_KIND_COUNT; ++kind) {
        if (kind == LANGUAGE_KIND_PERSON_NAMES) continue;
        files[table_file(8, kind)] = [](vhcore::OUTPUT_STREAM& out) { vhcore::write_int32(out, 0); };
    }
    files["8person_names"] = [](vhcore::OUTPUT_STREAM& out) { vhcore::write_string(out, STRING()); };
    return files;
}

class LanguageTablesTest : public LoadingTest {
protected:
    // Writes "<name>.dat" as a language archive and opens it again.
    vhapplication::ARCHIVE_ITEM_REFERENCE archive(const std::string& name, const ARCHIVE_FILES& files,
                                                  uint16_t version = CURRENT_DATA_VERSION) {
        const vhcore::FILE_ITEM_REFERENCE folder = tree.item("");
        {
            const vhcore::OUTPUT_STREAM_REFERENCE stream = vhcore::create_data_file_for_writing(
                folder.get(), STRING(name.c_str()), vhcore::SYMBOL::intern(".dat"), version, vhcore::OPEN_MODE_REPLACE);
            const vhapplication::ARCHIVE_ITEM_REFERENCE made = vhapplication::ARCHIVE_ITEM::create_archive(
                stream, folder.get(), STRING(name.c_str()), vhapplication::ARCHIVE_METHOD_ZSTD, false, 2);
            for (const auto& [file, writer] : files) {
                const vhcore::OUTPUT_STREAM_REFERENCE table = create_table_file(*made, STRING(file.c_str()), version);
                writer(*table);
                table->flush();
            }
            EXPECT_EQ(made->finish_archive(), 0);
        }
        vhcore::DATA_FILE_HEADER header;
        vhcore::default_data_file_header(header);
        const vhcore::INPUT_STREAM_REFERENCE input = vhcore::open_data_file_for_reading(
            header, folder.get(), STRING(name.c_str()), vhcore::SYMBOL::intern(".dat"), 0);
        return vhapplication::ARCHIVE_ITEM::open_archive(input, folder.get(), STRING(name.c_str()));
    }
};

// Reads one entry from raw bytes.
bool read_bytes(uint8_t kind, const std::function<void(vhcore::OUTPUT_STREAM&)>& write, LANGUAGE_NAME_ENTRY& out,
                uint16_t version, int32_t language = 8) {
    BYTES_OUTPUT_STREAM bytes;
    write(bytes);
    BYTES_INPUT_STREAM in(bytes.data);
    return read_language_entry(kind, out, in, language, version) && in.position == static_cast<int64_t>(bytes.data.size());
}

void text(vhcore::OUTPUT_STREAM& out, const char* value) { vhcore::write_string(out, STRING(value)); }

TEST(LanguageEntries, ClubFieldsFollowTheDataVersion) {
    // id, name, form, short name, form, six-letter name, [dropped], [3 letters,
    // alternative 3 letters], nickname form, nickname, ALT, removed value.
    auto club = [](bool dropped, bool three_letters) {
        return [=](vhcore::OUTPUT_STREAM& out) {
            vhcore::write_int32(out, 7);
            text(out, "Name"), vhcore::write_uint8(out, 1), text(out, "Short"), vhcore::write_uint8(out, 2);
            text(out, "Six");
            if (dropped) text(out, "dropped");
            if (three_letters) text(out, "THR"), text(out, "ALT");
            vhcore::write_uint8(out, 3), text(out, "Nick");
            vhcore::write_uint8(out, 0);
            vhcore::write_int16(out, 42);
        };
    };
    struct CASE {
        uint16_t version;
        bool dropped;
        bool three_letters;
    };
    for (const CASE& c : {CASE{3010, false, false}, CASE{3019, true, true}, CASE{3025, true, true},
                          CASE{3030, true, true}, CASE{3031, false, true}}) {
        LANGUAGE_NAME_ENTRY read;
        ASSERT_TRUE(read_bytes(LANGUAGE_KIND_CLUBS, club(c.dropped, c.three_letters), read, c.version)) << c.version;
        EXPECT_STREQ(read.texts[2].c_str(), "Six");
        EXPECT_STREQ(read.texts[3].c_str(), c.three_letters ? "THR" : "") << c.version;
        EXPECT_STREQ(read.texts[5].c_str(), "Nick") << c.version;
        EXPECT_EQ(read.forms[2], 3);
        EXPECT_EQ(read.removed_club_value, 42);
    }
}

TEST(LanguageEntries, StadiumSecondNameFromItsVersion) {
    for (const bool second : {false, true}) {
        LANGUAGE_NAME_ENTRY read;
        ASSERT_TRUE(read_bytes(
            LANGUAGE_KIND_STADIUMS,
            [&](vhcore::OUTPUT_STREAM& out) {
                vhcore::write_int32(out, 5);
                text(out, "Ground");
                if (second) text(out, "Arena");
                vhcore::write_uint8(out, 2);
                if (second) vhcore::write_uint8(out, 9);
                vhcore::write_uint8(out, 0);
            },
            read, second ? 3044 : 3043));
        EXPECT_STREQ(read.texts[1].c_str(), second ? "Arena" : "");
        EXPECT_EQ(read.forms[0], 2);
    }
}

TEST(LanguageEntries, AlternativeNamesAndLanguageRules) {
    LANGUAGE_NAME_ENTRY read;
    ASSERT_TRUE(read_bytes(
        LANGUAGE_KIND_CITIES,
        [](vhcore::OUTPUT_STREAM& out) {
            vhcore::write_int32(out, 3), text(out, "Town"), vhcore::write_uint8(out, 1);
            vhcore::write_uint8(out, 2);
            text(out, "Old Town"), vhcore::write_int16(out, 4), vhcore::write_uint8(out, 255);
            text(out, "Burgh"), vhcore::write_int16(out, -2), vhcore::write_uint8(out, 7);
        },
        read, CURRENT_DATA_VERSION));
    ASSERT_NE(read.alternative_names, nullptr);
    ASSERT_EQ(read.alternative_names->size(), 2u);
    EXPECT_EQ((*read.alternative_names)[0]->number, 0);
    EXPECT_EQ((*read.alternative_names)[1]->type, -2);
    EXPECT_EQ((*read.alternative_names)[1]->number, 7);

    // Chinese short names of up to six characters become the three-letter
    // names of nations 111, 124 and 138 only.
    struct CASE {
        int32_t id;
        int32_t language;
        const char* short_name;
        const char* three_letters;
    };
    for (const CASE& c : {CASE{111, 1000002, "\xE4\xB8\xAD\xE5\x9B\xBD", "\xE4\xB8\xAD\xE5\x9B\xBD"},
                          CASE{138, 1000002, "ABCDEF", "ABCDEF"}, CASE{124, 1000002, "ABCDEFG", "XYZ"},
                          CASE{112, 1000002, "AB", "XYZ"}, CASE{111, 8, "AB", "XYZ"}}) {
        auto nation = entry(c.id, {"Name", c.short_name, "XYZ", "Nationality"});
        LANGUAGE_NAME_ENTRY back;
        ASSERT_TRUE(read_bytes(
            LANGUAGE_KIND_NATIONS,
            [&](vhcore::OUTPUT_STREAM& out) { write_language_entry(LANGUAGE_KIND_NATIONS, *nation, out, 3100); },
            back, 3100, c.language));
        EXPECT_STREQ(back.texts[2].c_str(), c.three_letters) << c.id << " " << c.language;
    }
    auto stage = entry(4, {"Final", "F", "The Final"});
    LANGUAGE_NAME_ENTRY korean;
    ASSERT_TRUE(read_bytes(
        LANGUAGE_KIND_STAGE_NAMES,
        [&](vhcore::OUTPUT_STREAM& out) { write_language_entry(LANGUAGE_KIND_STAGE_NAMES, *stage, out, 3100); },
        korean, 3100, 17));
    EXPECT_STREQ(korean.texts[1].c_str(), "Final");
}

TEST(LanguageEntries, TruncatedEntriesFail) {
    auto comp = entry(9, {"Cup", "C", "CUP"});
    BYTES_OUTPUT_STREAM bytes;
    write_language_entry(LANGUAGE_KIND_COMPS, *comp, bytes, 3100);
    for (size_t cut = 0; cut < bytes.data.size(); ++cut) {
        BYTES_INPUT_STREAM in(std::vector<uint8_t>(bytes.data.begin(), bytes.data.begin() + static_cast<long>(cut)));
        LANGUAGE_NAME_ENTRY read;
        EXPECT_FALSE(read_language_entry(LANGUAGE_KIND_COMPS, read, in, 8, 3100)) << cut;
    }
}

TEST_F(LanguageTablesTest, SelectorsAndTheCurrentFlag) {
    // An archive with no files at all: nothing selected, nothing opened.
    const auto none = archive("none", {});
    ASSERT_TRUE(none);
    for (const uint8_t selector : {17, 19, 200}) {
        LANGUAGE_NAME_SET set(8);
        EXPECT_TRUE(set.read_archive(*none, false, false, true, true, selector, true)) << int(selector);
    }
    // Not current: only competitions and stage names are wanted.
    ARCHIVE_FILES files;
    std::shared_ptr<LANGUAGE_NAME_ENTRY> cup = entry(1, {"Cup"});
    std::shared_ptr<LANGUAGE_NAME_ENTRY> final_stage = entry(2, {"Final"});
    files[table_file(8, LANGUAGE_KIND_COMPS)] = entries_writer(LANGUAGE_KIND_COMPS, {cup}, CURRENT_DATA_VERSION);
    files[table_file(8, LANGUAGE_KIND_STAGE_NAMES)] =
        entries_writer(LANGUAGE_KIND_STAGE_NAMES, {final_stage}, CURRENT_DATA_VERSION);
    const auto old = archive("old", files);
    LANGUAGE_NAME_SET set(8);
    EXPECT_TRUE(set.read_archive(*old, false, false, true, true, 0, false));
    EXPECT_EQ(set.entries(LANGUAGE_KIND_COMPS).size(), 1u);
    EXPECT_EQ(set.entries(LANGUAGE_KIND_STAGE_NAMES).size(), 1u);
    // Current, the same archive: the nation table is missing.
    EXPECT_FALSE(set.read_archive(*old, false, false, true, true, 0, true));

    // Selector 12 in apply mode without a person-name file still succeeds.
    LANGUAGE_NAME_SET names(8);
    EXPECT_TRUE(names.read_archive(*none, false, true, true, true, 12, true));
    ASSERT_NE(database->person_name_table, nullptr);
    EXPECT_EQ(database->person_name_table->size(), 0u);
    // In store mode it fails.
    EXPECT_FALSE(names.read_archive(*none, false, false, true, true, 12, true));
}

TEST_F(LanguageTablesTest, GroupsAndTheEmptyNationTable) {
    ARCHIVE_FILES files = empty_tables();
    std::shared_ptr<LANGUAGE_NAME_ENTRY> award = entry(3, {"Award", "A"});
    files[table_file(8, LANGUAGE_KIND_AWARDS)] = entries_writer(LANGUAGE_KIND_AWARDS, {award}, CURRENT_DATA_VERSION);
    std::shared_ptr<LANGUAGE_NAME_ENTRY> region = entry(4, {"North"});
    files[table_file(8, LANGUAGE_KIND_REGIONS)] = entries_writer(LANGUAGE_KIND_REGIONS, {region}, CURRENT_DATA_VERSION);
    const auto full = archive("full", files);
    {
        // An empty nation table ends the read after the first group's start.
        LANGUAGE_NAME_SET set(8);
        EXPECT_TRUE(set.read_archive(*full, true, false, true, true, 0, true));
        EXPECT_TRUE(set.entries(LANGUAGE_KIND_REGIONS).empty());
        EXPECT_TRUE(set.entries(LANGUAGE_KIND_AWARDS).empty());
    }
    {
        LANGUAGE_NAME_SET set(8);
        EXPECT_TRUE(set.read_archive(*full, true, false, false, true, 0, true));
        EXPECT_TRUE(set.entries(LANGUAGE_KIND_AWARDS).empty());
    }
    {
        LANGUAGE_NAME_SET set(8);
        EXPECT_TRUE(set.read_archive(*full, false, false, true, true, 0, true));
        EXPECT_EQ(set.entries(LANGUAGE_KIND_REGIONS).size(), 1u);
        EXPECT_EQ(set.entries(LANGUAGE_KIND_AWARDS).size(), 1u);
    }
    // Without the stadium table the call fails before the second group.
    files.erase(table_file(8, LANGUAGE_KIND_STADIUMS));
    const auto no_stadiums = archive("no_stadiums", files);
    LANGUAGE_NAME_SET set(8);
    EXPECT_FALSE(set.read_archive(*no_stadiums, false, false, true, true, 0, true));
    EXPECT_EQ(set.entries(LANGUAGE_KIND_REGIONS).size(), 1u);
    EXPECT_TRUE(set.entries(LANGUAGE_KIND_AWARDS).empty());
}

TEST_F(LanguageTablesTest, StoreModeMergesArchivesById) {
    auto with_cities = [&](const std::string& name, std::vector<std::shared_ptr<LANGUAGE_NAME_ENTRY>> cities,
                           int32_t count_override) {
        ARCHIVE_FILES files;
        if (count_override != 0)
            files[table_file(8, LANGUAGE_KIND_CITIES)] = [=](vhcore::OUTPUT_STREAM& out) {
                vhcore::write_int32(out, count_override);
            };
        else
            files[table_file(8, LANGUAGE_KIND_CITIES)] =
                entries_writer(LANGUAGE_KIND_CITIES, std::move(cities), CURRENT_DATA_VERSION);
        return archive(name, files);
    };
    const auto first = with_cities("first", {entry(10, {"Ten"}), entry(30, {"Thirty"})}, 0);
    const auto second = with_cities("second", {entry(5, {"Five"}), entry(30, {"Dreissig"}), entry(40, {"Forty"})}, 0);
    const auto negative = with_cities("negative", {}, -1);
    LANGUAGE_NAME_SET set(8);
    ASSERT_TRUE(set.read_archive(*first, false, false, true, false, LANGUAGE_KIND_CITIES, true));
    const LANGUAGE_NAME_ENTRY* thirty = set.entries(LANGUAGE_KIND_CITIES)[1];
    ASSERT_TRUE(set.read_archive(*second, false, false, true, false, LANGUAGE_KIND_CITIES, true));
    ASSERT_TRUE(set.read_archive(*negative, false, false, true, false, LANGUAGE_KIND_CITIES, true));
    const auto& cities = set.entries(LANGUAGE_KIND_CITIES);
    ASSERT_EQ(cities.size(), 4u);
    std::vector<std::string> names;
    for (const LANGUAGE_NAME_ENTRY* city : cities) names.emplace_back(city->texts[0].c_str());
    EXPECT_EQ(names, (std::vector<std::string>{"Five", "Ten", "Dreissig", "Forty"}));
    (void)thirty;  // freed when the second archive's entry took its place
    set.clear();
    EXPECT_TRUE(set.entries(LANGUAGE_KIND_CITIES).empty());
}

TEST_F(LanguageTablesTest, ApplyModeRenamesRecords) {
    CITY* city = add<CITY>(RECORD_TYPE_CITY, 10);
    make_alternative_name_entry(city->alternative_names, STRING("Old"), 1, 1);
    NATION* nation = add<NATION>(RECORD_TYPE_NATION, 145174);
    NATION* sharing = add<NATION>(RECORD_TYPE_NATION, 219003);
    add<CLUB>(RECORD_TYPE_CLUB, 70);
    ARCHIVE_FILES files;
    files[table_file(8, LANGUAGE_KIND_CITIES)] =
        entries_writer(LANGUAGE_KIND_CITIES, {entry(10, {"Stadt"}, {2}), entry(11, {"Nowhere"})}, CURRENT_DATA_VERSION);
    files[table_file(8, LANGUAGE_KIND_NATIONS)] = entries_writer(
        LANGUAGE_KIND_NATIONS, {entry(145174, {"Land", "L", "LND", "Landish"}, {1, 2}), entry(219003, {"Other", "O", "OTH", "Otherish"})},
        CURRENT_DATA_VERSION);
    std::shared_ptr<LANGUAGE_NAME_ENTRY> gone = entry(71, {"Gone United", ""});
    gone->removed_club_value = 9;
    files[table_file(8, LANGUAGE_KIND_CLUBS)] = entries_writer(LANGUAGE_KIND_CLUBS, {gone}, CURRENT_DATA_VERSION);
    const auto names = archive("names", files);
    LANGUAGE_NAME_SET set(8);
    ASSERT_TRUE(set.read_archive(*names, false, true, true, false, LANGUAGE_KIND_CITIES, true));
    EXPECT_STREQ(city->texts[0].c_str(), "Stadt");
    EXPECT_EQ(city->name_form, 2);
    EXPECT_EQ(city->alternative_names, nullptr);  // an empty list removes the record's
    EXPECT_TRUE(set.entries(LANGUAGE_KIND_CITIES).empty());

    ASSERT_TRUE(set.read_archive(*names, false, true, true, false, LANGUAGE_KIND_NATIONS, true));
    EXPECT_STREQ(nation->name.c_str(), "Land");
    EXPECT_STREQ(nation->three_letter_name.c_str(), "LND");
    EXPECT_EQ(nation->short_name_form, 2);
    // 219003 keeps no nationality of its own: 145174 gives it its.
    EXPECT_STREQ(sharing->nationality.c_str(), "Landish");
    EXPECT_STREQ(sharing->name.c_str(), "Other");

    ASSERT_TRUE(set.read_archive(*names, false, true, true, false, LANGUAGE_KIND_CLUBS, true));
    const DATABASE_TABLE_BASE* removed = database->get_table(RECORD_TYPE_REMOVED_RECORD);
    ASSERT_EQ(removed->get_count(), 1u);
    const auto* marker = dynamic_cast<const REMOVED_RECORD*>(removed->get_record(0));
    ASSERT_NE(marker, nullptr);
    EXPECT_STREQ(marker->get_name().c_str(), "Gone United");
    EXPECT_EQ(marker->removed_record_value, 9);
}

TEST_F(LanguageTablesTest, PersonNamesStopAtTheFirstEmptyName) {
    ARCHIVE_FILES files;
    files["8person_names"] = [](vhcore::OUTPUT_STREAM& out) {
        auto record = [&](const char* name, const char* first, int32_t number) {
            text(out, name), text(out, first), text(out, ""), text(out, "");
            vhcore::write_int32(out, number), vhcore::write_uint16(out, 0), vhcore::write_uint8(out, 0);
        };
        record("Jon", "John", 1);
        record("Ivan", "John", 2);
        record("Johnny", "John", 1);  // the same key: replaces "Jon"
        text(out, "");
        record("After", "End", 1);
    };
    const auto names = archive("persons", files);
    LANGUAGE_NAME_SET set(8);
    ASSERT_TRUE(set.read_archive(*names, false, false, true, false, LANGUAGE_KIND_PERSON_NAMES, true));
    const PERSON_NAME_TABLE* table = set.person_names();
    ASSERT_EQ(table->size(), 2u);
    PERSON_NAME_KEY key;
    key.first = STRING("John");
    key.number = 1;
    ASSERT_NE(table->find(key), nullptr);
    EXPECT_STREQ(table->find(key)->c_str(), "Johnny");

    set.apply_to_database();  // the editor's host: the database gets a copy
    ASSERT_NE(database->person_name_table, nullptr);
    EXPECT_EQ(database->person_name_table->size(), 2u);
    EXPECT_NE(set.person_names(), nullptr);
}

}  // namespace
}  // namespace db::testing
