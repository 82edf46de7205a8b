// Change files: which files of a folder tree are applied, in what order,
// which lines are commands, switch-off files and the problem log.
#include "database/loading/change_files.h"

#include <unistd.h>

#include "database/loading/tests/loading_test_support.h"
#include "generic/translation/number_formatters.h"
#include "generic/translation/translation_manager.h"
#include "generic/xml/record_xml_writer.h"

namespace db::testing {
namespace {

using vhcore::RECORD;
using vhcore::STRING;
using vhcore::TYPED_VALUE;

struct SEEN_LINE {
    std::string file;
    int32_t line;
    std::string first_word;
};

std::vector<SEEN_LINE>& seen() {
    static std::vector<SEEN_LINE> lines;
    return lines;
}

// Notes every command; "STOP" stops the file, a command without arguments
// is incomplete.
class NOTING_PARSER final : public CONFIG_PARSER {
public:
    using CONFIG_PARSER::CONFIG_PARSER;
    void run_command() override {
        seen().push_back({file_name.c_str(), line_number, words.front().c_str()});
        if (words.front() == "STOP") go_on_reading = false;
        if (words.size() == 1) error_flag = true;
    }
};

class ChangeFilesTest : public LoadingTest {
protected:
    void SetUp() override {
        LoadingTest::SetUp();
        seen().clear();
        set_config_parser_factory([](bool report) { return std::make_unique<NOTING_PARSER>(report); });
        for (const char* folder : {"db", "db/a", "db/a/sub", "db/b", "outside", "prefs"}) tree.make_folder(folder);
        database->database_preferences_folder = tree.item("prefs/");
    }
    void TearDown() override {
        set_config_parser_factory(nullptr);
        LoadingTest::TearDown();
    }

    void switch_off(const std::string& name, bool off) {
        RECORD record(code("disa"), TYPED_VALUE(off));
        ASSERT_TRUE(vhxml::write_record_to_file(record, tree.item("prefs/").get(), STRING(name.c_str()), 0));
    }

    std::vector<std::string> applied_files() const {
        std::vector<std::string> files;
        for (const SEEN_LINE& line : seen())
            if (files.empty() || files.back() != line.file) files.push_back(line.file);
        std::sort(files.begin(), files.end());
        return files;
    }
};

TEST_F(ChangeFilesTest, EveryChangeFileBelowTheParentApplies) {
    tree.write("db/a/capital.EDT", "\"CAPITAL\" \"x\"\n");
    tree.write("db/a/.hidden.edt", "\"HIDDEN\" \"x\"\n");
    tree.write("db/a/sub/nested.edt", "\"NESTED\" \"x\"\n");
    tree.write("db/b/sibling.edt", "\"SIBLING\" \"x\"\n");
    tree.write("db/a/other.lnc", "\"LANGUAGE\" \"x\"\n");
    tree.write("outside/linked.edt", "\"LINKED\" \"x\"\n");
    ASSERT_EQ(symlink(tree.posix("outside").c_str(), tree.posix("db/a/link").c_str()), 0);
    load_change_files(*database, tree.item("db/a/").get(), vhcore::SYMBOL::intern(".edt"), false, false);
    EXPECT_EQ(applied_files(), (std::vector<std::string>{".hidden", "capital", "nested", "sibling"}));
}

TEST_F(ChangeFilesTest, SwitchOffFiles) {
    tree.write("db/a/off.edt", "\"OFF\" \"x\"\n");
    tree.write("db/a/on.edt", "\"ON\" \"x\"\n");
    tree.write("db/a/broken.edt", "\"BROKEN\" \"x\"\n");
    switch_off("off(edt)", true);
    switch_off("on(edt)", false);
    tree.write("prefs/broken(edt).xml", "<record><boolean id=\"disa\"");
    load_change_files(*database, tree.item("db/a/").get(), vhcore::SYMBOL::intern(".edt"), false, false);
    EXPECT_EQ(applied_files(), (std::vector<std::string>{"broken", "on"}));
}

TEST_F(ChangeFilesTest, OnlyQuotedLinesAreCommands) {
    tree.write("db/a/lines.edt",
               "# a comment\n"
               "\n"
               "PLAIN \"x\"\n"
               "\"FIRST\" \"x\"\n"
               "\xE2\x80\x9C" "CURLY\xE2\x80\x9D \"x\"\n"
               "\"STOP\" \"x\"\n"
               "\"NEVER\" \"x\"");
    tree.write("db/a/next.edt", "\"NEXT\" \"x\"");
    load_change_files(*database, tree.item("db/a/").get(), vhcore::SYMBOL::intern(".edt"), false, false);
    std::vector<std::string> commands;
    for (const SEEN_LINE& line : seen()) commands.push_back(line.first_word);
    std::sort(commands.begin(), commands.end());
    EXPECT_EQ(commands, (std::vector<std::string>{"CURLY", "FIRST", "NEXT", "STOP"}));
    for (const SEEN_LINE& line : seen()) {
        if (line.first_word == "CURLY") {
            EXPECT_EQ(line.line, 5);
        }
    }
}

TEST_F(ChangeFilesTest, IncompleteEntriesAreReportedOnlyWhenAsked) {
    tree.write("db/a/short.edt", "\"ALONE\"\n");
    load_change_files(*database, tree.item("db/a/").get(), vhcore::SYMBOL::intern(".edt"), false, false);
    EXPECT_TRUE(database->extra_data_errors.is_empty());
    load_change_files(*database, tree.item("db/a/").get(), vhcore::SYMBOL::intern(".edt"), true, true);
    ASSERT_EQ(database->extra_data_errors.size(), 1u);
    const RECORD& entry = database->extra_data_errors.begin()[0]->get_record();
    EXPECT_EQ(entry.get(code("file")).get_string(), STRING("short"));
    EXPECT_EQ(entry.get(code("line")).get_int(), 1);
    EXPECT_EQ(entry.get(code("erro")).get_string(), STRING(INCOMPLETE_ENTRY_MESSAGE));
}

TEST_F(ChangeFilesTest, ALineWithoutNumberHasNoLineEntry) {
    log_extra_data_error(*database, STRING(), -1, STRING("bad"), STRING("\"X\""));
    log_extra_data_error(*database, STRING(), -1, STRING("worse"), STRING("\"X\""));
    ASSERT_EQ(database->extra_data_errors.size(), 2u);
    const RECORD& first = database->extra_data_errors.begin()[0]->get_record();
    EXPECT_FALSE(first.has(code("line")));
    EXPECT_EQ(first.get(code("erro")).get_string(), STRING("bad"));
    EXPECT_EQ(database->extra_data_errors.begin()[1]->get_record().get(code("erro")).get_string(), STRING("worse"));
    vhtranslation::TRANSLATION_MANAGER::create({});
    vhtranslation::register_number_formatters();
    const STRING text = format_extra_data_error(STRING("file"), -1, STRING("bad"), STRING("\"X\""));
    vhtranslation::TRANSLATION_MANAGER::destroy();
    EXPECT_EQ(std::string(text.c_str()), "file (-1): bad, \"X\"");
}

}  // namespace
}  // namespace db::testing
