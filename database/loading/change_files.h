#pragma once
// Text change files (".edt" edits, ".lnc" language-dependent name changes,
// ".ddt" changes that belong to the extracted data): one command per line,
// handed to the change-file parser. Problems go to the log channel
// "edt errors" and to the database's list `extra_data_errors`.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "database/database/database.h"
#include "generic/core/token_parser.h"
#include "generic/files/file_item.h"
#include "generic/logging/log_manager.h"

namespace db {

extern vhcore::LOG_CHANNEL_DEFINITION edt_errors_log_channel;

inline constexpr const char* INCOMPLETE_ENTRY_MESSAGE = "Missing parameter(s), failed to process as incomplete entry";

// The change-file parser as the loaders drive it: it collects the words of
// one line (quoted with straight or curly double quotes) and runs the
// command they make. The commands themselves belong to the change-file
// unit, which installs its parser through set_config_parser_factory; this
// base collects the words and applies nothing.
class CONFIG_PARSER : public vhcore::QUOTED_WORD_PARSER {
public:
    explicit CONFIG_PARSER(bool report);
    ~CONFIG_PARSER() override = default;

    // Takes the token the tokeniser has just read.
    virtual void take_token();
    // Runs the command the collected words make.
    virtual void run_command() {}
    // The line has a command to run (after its first token).
    virtual bool has_command() const { return !words.empty(); }
    // The command has run; the rest of the line is not read.
    virtual bool line_complete() const { return false; }
    // Forgets the line: words, command, line text, error flag, line number.
    virtual void reset_line_state();

    bool report;
    vhcore::STRING file_name;
    bool is_ddt_file = false;
    // Cleared by a command to stop reading the rest of the file.
    bool go_on_reading = true;
    int32_t line_number = -1;
    vhcore::STRING line_text;
    // Set whenever the parser has reported a problem with the line.
    bool error_flag = false;
    std::vector<vhcore::STRING> words;
    vhcore::STRING command;
};

using CONFIG_PARSER_FACTORY = std::function<std::unique_ptr<CONFIG_PARSER>(bool report)>;
// Installs the parser the loaders make (none: the collecting base).
void set_config_parser_factory(CONFIG_PARSER_FACTORY factory);
std::unique_ptr<CONFIG_PARSER> make_config_parser(bool report);

// One line: a command only when its first character is a straight (U+0022)
// or curly (U+201C) double quote; empty lines, comments ("#") and other
// lines are passed over without a report. Reading stops once the command
// has run; a line that ends early runs its command with what it has.
void process_change_file_line(DATABASE& database, const vhcore::STRING& file_name, const vhcore::STRING& line,
                              int32_t line_number, CONFIG_PARSER& parser, bool report);

// "<file> (<line>): <error>, <line text>": the text logged for a problem.
vhcore::STRING format_extra_data_error(const vhcore::STRING& file_name, int32_t line_number,
                                       const vhcore::STRING& error, const vhcore::STRING& line);
// Logs the problem on "edt errors" (when enabled) and keeps it in the
// database's `extra_data_errors` ('line' only for a line number of 0 or more).
void log_extra_data_error(DATABASE& database, const vhcore::STRING& file_name, int32_t line_number,
                          const vhcore::STRING& error, const vhcore::STRING& line);

// Applies every change file with the extension (".edt", ".lnc", ".ddt")
// below the root, one after another, line by line: the root is the folder's
// parent unless `folder_is_root`. Hidden files and folders are included;
// folders reached through symbolic links are not entered. A file whose
// switch-off file "<name>(<ext>).xml" in the database's preferences folder
// holds 'disa' true is passed over.
void load_change_files(DATABASE& database, const vhcore::FILE_ITEM* folder, vhcore::SYMBOL extension, bool report,
                       bool folder_is_root);

// The test run of the change files (the batch job "test_edts"): applies the
// ".edt" files below the folder with every problem reported, then answers
// one text per entry of the error list: "<file> line <n>: <problem> (<line>)".
std::vector<vhcore::STRING> test_change_files(DATABASE& database, const vhcore::FILE_ITEM* folder);

// Lines still postponed when a load ends stay for the next replay; each is
// noted on "edt errors".
void log_postponed_change_lines(const DATABASE& database);

// Appends the files with the extension (ignoring case) below the folder:
// its own files in listing order, then each sub-folder's, depth first.
// Symbolically linked folders are never entered.
void list_files_recursively(const vhcore::FILE_ITEM& folder, vhcore::SYMBOL extension, bool include_hidden,
                            std::vector<vhcore::FILE_ITEM_REFERENCE>& out);

}  // namespace db
