// The database language: which installed databases give their language
// files, the language of a symbol, and what a switch reloads.
#include "database/loading/language_switch.h"

#include "database/database/database_summary.h"
#include "database/loading/change_files.h"
#include "database/loading/tests/loading_test_support.h"
#include "generic/files/data_file_streams.h"
#include "generic/xml/record_xml_writer.h"

namespace db::testing {
namespace {

using vhcore::RECORD;
using vhcore::STRING;
using vhcore::TYPED_VALUE;

int& lnc_lines() {
    static int count = 0;
    return count;
}

class COUNTING_PARSER final : public CONFIG_PARSER {
public:
    using CONFIG_PARSER::CONFIG_PARSER;
    void run_command() override { ++lnc_lines(); }
};

// Notes the summary calls of a switch into a shared event list.
class RECORDING_SUMMARY final : public DATABASE_SUMMARY {
public:
    explicit RECORDING_SUMMARY(std::vector<std::string>& events)
        : events_(events), previous_(DATABASE_SUMMARY::get_instance_pointer()) {
        set_instance(this);
    }
    ~RECORDING_SUMMARY() override { set_instance(previous_); }
    bool is_empty() const override {
        events_.push_back("is_empty");
        return !filled_;
    }
    void fill(const DATABASE&) override {
        events_.push_back("fill");
        filled_ = true;
    }
    void rename_languages(const LANGUAGE_NAMER& name_of) override {
        events_.push_back("rename");
        renamed = name_of(11, STRING("summary german"));
    }
    STRING renamed;

private:
    std::vector<std::string>& events_;
    DATABASE_SUMMARY* previous_;
    bool filled_ = false;
};

class LanguageSwitchTest : public LoadingTest {
protected:
    void SetUp() override {
        LoadingTest::SetUp();
        tree.make_folder("db");
        std::vector<vhcore::FILE_ITEM_REFERENCE> roots;
        list_database_roots(roots);
        lnc_lines() = 0;
        set_config_parser_factory([](bool report) { return std::make_unique<COUNTING_PARSER>(report); });
        set_language_table_reader([this](LANGUAGE_NAME_SET& table, vhcore::FILE_ITEM&, bool, bool, bool, bool, bool,
                                         uint8_t, bool) {
            read_languages.push_back(table.get_language_id());
            languages_seen = database->database_languages;
            events.push_back("read");
            return reader_result;
        });
    }
    void TearDown() override {
        set_language_table_reader(nullptr);
        set_config_parser_factory(nullptr);
        LoadingTest::TearDown();
    }

    vhcore::FILE_ITEM_REFERENCE install(const std::string& name, const char* version, bool language_files) {
        tree.make_folder("db/" + name);
        const vhcore::FILE_ITEM_REFERENCE folder = tree.item("db/" + name + "/");
        RECORD description(code("reqv"), TYPED_VALUE(STRING("0.0.1")), code("vers"), TYPED_VALUE(STRING(version)));
        EXPECT_TRUE(vhxml::write_record_to_file(description, folder.get(), STRING(name.c_str()), 0));
        if (language_files) write_language_file(*folder, "lang_db");
        return folder;
    }

    static void write_language_file(vhcore::FILE_ITEM& folder, const char* name) {
        const vhcore::OUTPUT_STREAM_REFERENCE stream = vhcore::create_data_file_for_writing(
            &folder, STRING(name), vhcore::SYMBOL::intern(".dat"), 3400, vhcore::OPEN_MODE_REPLACE);
        ASSERT_TRUE(stream);
        const vhapplication::ARCHIVE_ITEM_REFERENCE archive = vhapplication::ARCHIVE_ITEM::create_archive(
            stream, &folder, STRING(name), vhapplication::ARCHIVE_METHOD_ZSTD, false, 2);
        ASSERT_EQ(archive->finish_archive(), 0);
    }

    void use_database(const vhcore::FILE_ITEM_REFERENCE& folder) {
        files->set_special_item(vhcore::SYMBOL::intern("database_folder"), folder);
    }

    std::vector<int32_t> read_languages;
    std::vector<int32_t> languages_seen;
    std::vector<std::string> events;
    bool reader_result = true;
};

TEST_F(LanguageSwitchTest, CandidatesEndWithTheNearestOlderDatabaseWithFiles) {
    install("a", "23.0", true);
    const vhcore::FILE_ITEM_REFERENCE current = install("b", "23.1", false);
    install("c", "23.2", false);
    install("d", "22.9", true);
    auto versions = [](const std::vector<RECORD>& candidates) {
        std::vector<std::string> texts;
        for (const RECORD& candidate : candidates) texts.emplace_back(candidate.get(code("vers")).get_string().c_str());
        return texts;
    };
    EXPECT_EQ(versions(language_database_candidates(*current, 8, false)), (std::vector<std::string>{"23.0", "23.1"}));
    EXPECT_EQ(versions(language_database_candidates(*current, 8, true)),
              (std::vector<std::string>{"23.0", "23.1", "23.2"}));
}

TEST_F(LanguageSwitchTest, LanguageFilesByPreference) {
    tree.make_folder("files");
    const vhcore::FILE_ITEM_REFERENCE held = tree.item("files/");
    vhcore::FILE_ITEM& folder = *held;
    EXPECT_EQ(language_file_name(folder, 8), STRING("lang_db"));
    for (const char* name : {"lang_db", "lang_update_db", "lang_db_8", "lang_update_db_8"}) {
        write_language_file(folder, name);
        EXPECT_EQ(language_file_name(folder, 8), STRING(name));
    }
    EXPECT_EQ(language_file_name(folder, 11), STRING("lang_update_db"));
}

TEST_F(LanguageSwitchTest, LanguageSymbols) {
    EXPECT_EQ(language_id_from_symbol(vhcore::SYMBOL::intern("spanish (latam)")), 8);
    EXPECT_EQ(language_id_from_symbol(vhcore::SYMBOL::intern("german")), 11);
    EXPECT_EQ(language_id_from_symbol(vhcore::SYMBOL::intern("portuguese (bra)")), 1000001);
    EXPECT_EQ(language_id_from_symbol(vhcore::SYMBOL()), 8);
}

TEST_F(LanguageSwitchTest, ASecondSwitchOnlyReloadsTheLanguageChanges) {
    const vhcore::FILE_ITEM_REFERENCE folder = install("world", "1.0", true);
    tree.write("db/world/names.lnc", "\"NAME\" \"x\"\n");
    use_database(folder);
    ASSERT_TRUE(set_database_language(*database, 11, nullptr, {}, true, true, 18));
    EXPECT_EQ(read_languages, std::vector<int32_t>{11});
    EXPECT_EQ(database->main_language_id, 11);
    EXPECT_EQ(database->database_languages, std::vector<int32_t>{11});
    EXPECT_EQ(lnc_lines(), 1);
    ASSERT_TRUE(set_database_language(*database, 11, nullptr, {}, true, true, 18));
    EXPECT_EQ(read_languages.size(), 1u);
    EXPECT_EQ(lnc_lines(), 2);
    // Forgetting the slot reads the names again.
    ASSERT_TRUE(set_database_language_from_symbol(*database, vhcore::SYMBOL::intern("german"), nullptr, {}, true, true,
                                                  true, 18));
    EXPECT_EQ(read_languages.size(), 2u);
}

TEST_F(LanguageSwitchTest, SlotsBeyondTheList) {
    const vhcore::FILE_ITEM_REFERENCE folder = install("world", "1.0", true);
    use_database(folder);
    database->database_languages = {8};
    ASSERT_TRUE(set_database_language(*database, 8, nullptr, {}, true, true, 7));
    EXPECT_TRUE(read_languages.empty());
    ASSERT_TRUE(set_database_language_from_symbol(*database, vhcore::SYMBOL::intern("english"), nullptr, {}, true,
                                                  true, true, 5));
    EXPECT_EQ(languages_seen, (std::vector<int32_t>{8, 0, 0, 0, 0, -1}));
    EXPECT_EQ(database->database_languages, (std::vector<int32_t>{8, 0, 0, 0, 0, 8}));
}

TEST_F(LanguageSwitchTest, AFolderWithoutDescriptionLoadsNoLanguage) {
    tree.make_folder("db/bare");
    use_database(tree.item("db/bare/"));
    EXPECT_FALSE(set_database_language(*database, 11, nullptr, {}, true, true, 18));
    EXPECT_EQ(database->main_language_id, -1);
}

TEST_F(LanguageSwitchTest, LanguageNamesFollowTheTranslationAfterEveryLoadAttempt) {
    struct CASE {
        const char* name;
        bool reads;
        bool already_there;
        bool expected_result;
        std::vector<std::string> expected_events;
    };
    const std::vector<CASE> cases = {
        {"loaded", true, false, true, {"is_empty", "fill", "read", "rename"}},
        {"failed", false, false, false, {"is_empty", "fill", "read", "rename"}},
        {"already there", true, true, true, {}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        use_database(install("world", "1.0", true));
        LANGUAGE* english = add<LANGUAGE>(RECORD_TYPE_LANGUAGE, 8);
        LANGUAGE* german = add<LANGUAGE>(RECORD_TYPE_LANGUAGE, 11);
        LANGUAGE* untranslated = add<LANGUAGE>(RECORD_TYPE_LANGUAGE, 40);
        english->texts[0] = STRING("old english");
        german->texts[0] = STRING("old german");
        untranslated->texts[0] = STRING("klingon");
        test_host.language_names = {{8, STRING("English")}, {11, STRING("Deutsch")}};
        reader_result = c.reads;
        if (c.already_there) database->database_languages = {11};
        {
            RECORDING_SUMMARY summary(events);
            EXPECT_EQ(set_database_language(*database, 11, nullptr, {}, true, true, 0), c.expected_result);
            EXPECT_EQ(events, c.expected_events);
            EXPECT_EQ(summary.renamed, c.already_there ? STRING() : STRING("Deutsch"));
        }
        const bool refreshed = !c.already_there;
        EXPECT_EQ(english->texts[0], refreshed ? STRING("English") : STRING("old english"));
        EXPECT_EQ(german->texts[0], refreshed ? STRING("Deutsch") : STRING("old german"));
        EXPECT_EQ(untranslated->texts[0], STRING("klingon"));
        EXPECT_EQ(get_language_count(*database), 3);
        EXPECT_EQ(get_language_at(*database, 1), german);
        EXPECT_EQ(get_language_at(*database, 3), nullptr);
        EXPECT_EQ(get_language_at(*database, -1), nullptr);
        events.clear();
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace db::testing
