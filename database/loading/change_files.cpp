#include "database/loading/change_files.h"

#include "generic/core/unicode.h"
#include "generic/files/path_item.h"
#include "generic/streams/text_reader.h"
#include "generic/translation/basic_translatable.h"
#include "generic/translation/translation.h"
#include "generic/translation/translation_manager.h"
#include "generic/xml/record_parser.h"

namespace db {

using vhcore::FILE_ITEM;
using vhcore::FILE_ITEM_REFERENCE;
using vhcore::RECORD;
using vhcore::STRING;
using vhcore::TYPED_VALUE;
using vhcore::make_four_char_code;

vhcore::LOG_CHANNEL_DEFINITION edt_errors_log_channel("edt errors",
                                                     vhcore::LOG_ENABLED | vhcore::LOG_DISPLAY | vhcore::LOG_STORE_TEXT,
                                                     vhcore::LOG_LEVEL_DEBUG, &vhcore::root_log_channel);

namespace {

constexpr vhcore::FOUR_CHAR_CODE FILE_CODE = make_four_char_code("file");
constexpr vhcore::FOUR_CHAR_CODE LINE_CODE = make_four_char_code("line");
constexpr vhcore::FOUR_CHAR_CODE ERROR_CODE = make_four_char_code("erro");
constexpr vhcore::FOUR_CHAR_CODE COMMAND_CODE = make_four_char_code("comm");
constexpr vhcore::FOUR_CHAR_CODE SWITCHED_OFF = make_four_char_code("disa");

CONFIG_PARSER_FACTORY& parser_factory() {
    static CONFIG_PARSER_FACTORY factory;
    return factory;
}

// A command line starts with a straight or a left curly double quote.
bool starts_with_quote(const STRING& line) {
    const std::string_view text = line.view();
    if (text.empty()) return false;
    if (text.front() == '"') return true;
    return text.size() >= 3 && text.substr(0, 3) == "\xE2\x80\x9C";
}

vhcore::SYMBOL folder_kind() { return vhcore::SYMBOL::intern("container"); }

// True when the file's switch-off file says it is switched off.
bool is_switched_off(const DATABASE& database, const FILE_ITEM& file) {
    const FILE_ITEM* preferences = database.database_preferences_folder.get();
    if (!preferences) return false;
    std::string_view extension = file.get_extension().get_name().view();
    if (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
    const STRING name = file.get_name()
                            .concatenate_char('(')
                            .concatenate(STRING(std::string(extension).c_str()))
                            .concatenate_char(')');
    const FILE_ITEM_REFERENCE switch_file = preferences->get_child(name, vhcore::SYMBOL::intern(".xml"));
    if (!switch_file) return false;
    vhxml::RECORD_PARSER parser;
    if (!parser.parse_file(switch_file.get())) return false;
    return parser.result.get_bool(SWITCHED_OFF);
}

void apply_file(DATABASE& database, const FILE_ITEM& file, bool report) {
    vhcore::INPUT_STREAM_REFERENCE stream = const_cast<FILE_ITEM&>(file).open_input_stream();
    if (!stream) return;
    vhcore::STRING_READER_REFERENCE reader;
    if (!vhcore::STRING_READER::create(reader, stream, vhcore::TEXT_ENCODING_DETECT)) return;
    std::unique_ptr<CONFIG_PARSER> parser = make_config_parser(report);
    static const STRING ddt(".ddt");
    const STRING extension = file.get_extension().get_name();
    parser->is_ddt_file = vhcore::utf8_equals_ignore_case(extension.c_str(), extension.length(), ddt.c_str(), ddt.length());
    parser->file_name = file.get_name();
    int32_t line_number = 1;
    while (parser->go_on_reading) {
        int32_t result = 0;
        STRING line;
        reader->read_line(result, line);
        if (result != 0) break;
        process_change_file_line(database, parser->file_name, line, line_number, *parser, report);
        parser->reset_line_state();
        ++line_number;
    }
}

}  // namespace

CONFIG_PARSER::CONFIG_PARSER(bool report) : vhcore::QUOTED_WORD_PARSER(U'"'), report(report) {
    quote_list.push_back({U'\u201C', U'\u201D'});
}

void CONFIG_PARSER::take_token() {
    if (!current_token.is_empty()) words.push_back(current_token);
}

void CONFIG_PARSER::reset_line_state() {
    words.clear();
    command = STRING();
    line_text = STRING();
    error_flag = false;
    line_number = -1;
}

void set_config_parser_factory(CONFIG_PARSER_FACTORY factory) { parser_factory() = std::move(factory); }

std::unique_ptr<CONFIG_PARSER> make_config_parser(bool report) {
    if (parser_factory())
        if (std::unique_ptr<CONFIG_PARSER> parser = parser_factory()(report)) return parser;
    return std::make_unique<CONFIG_PARSER>(report);
}

void process_change_file_line(DATABASE& database, const STRING& file_name, const STRING& line, int32_t line_number,
                              CONFIG_PARSER& parser, bool report) {
    if (!starts_with_quote(line)) return;
    parser.line_number = line_number;
    parser.line_text = line;
    parser.error_flag = false;
    parser.reset();
    vhcore::TOKENISER tokeniser(line);
    while (tokeniser.next_token(parser)) {
        parser.take_token();
        if (!parser.has_command() || parser.line_complete()) return;
    }
    if (!parser.has_command()) return;
    parser.run_command();
    if (report && parser.error_flag)
        log_extra_data_error(database, file_name, line_number, STRING(INCOMPLETE_ENTRY_MESSAGE), line);
}

STRING format_extra_data_error(const STRING& file_name, int32_t line_number, const STRING& error, const STRING& line) {
    vhtranslation::TRANSLATION message = vhtranslation::TRANSLATION_MANAGER::make_translation(
        STRING("[%string#1] ([%number#1]): [%string#2], [%string#3]"));
    message.set_argument(1, vhtranslation::make_integer_translatable(line_number));
    message.set_argument(1, file_name);
    message.set_argument(2, error);
    message.set_argument(3, line);
    return message.get_string();
}

void log_extra_data_error(DATABASE& database, const STRING& file_name, int32_t line_number, const STRING& error,
                          const STRING& line) {
    if (vhcore::is_log_channel_enabled(&edt_errors_log_channel, vhcore::LOG_LEVEL_NORMAL)) {
        const STRING text = format_extra_data_error(file_name, line_number, error, line);
        VHCORE_LOG(edt_errors_log_channel, vhcore::LOG_LEVEL_NORMAL, text.c_str());
    }
    RECORD entry;
    entry.add_moved(FILE_CODE, TYPED_VALUE(file_name));
    if (line_number >= 0) entry.add_moved(LINE_CODE, TYPED_VALUE(line_number));
    entry.add_moved(ERROR_CODE, TYPED_VALUE(error));
    entry.add_moved(COMMAND_CODE, TYPED_VALUE(line));
    database.extra_data_errors.push_back_moved(TYPED_VALUE(std::move(entry)));
}

std::vector<STRING> test_change_files(DATABASE& database, const FILE_ITEM* folder) {
    static const vhcore::SYMBOL edt = vhcore::SYMBOL::intern(".edt");
    load_change_files(database, folder, edt, true, true);
    std::vector<STRING> lines;
    for (const TYPED_VALUE* value : database.extra_data_errors) {
        if (!value) continue;
        const RECORD& entry = value->get_record();
        vhtranslation::TRANSLATION text = vhtranslation::TRANSLATION_MANAGER::make_translation(
            STRING("[%string#1] line [%number#1]: [%string#2] ([%string#3])"));
        text.set_argument(1, vhtranslation::make_integer_translatable(static_cast<int32_t>(entry.get(LINE_CODE).get_int())));
        text.set_argument(1, entry.get(FILE_CODE).get_string());
        text.set_argument(2, entry.get(ERROR_CODE).get_string());
        text.set_argument(3, entry.get(COMMAND_CODE).get_string());
        lines.push_back(text.get_string());
    }
    return lines;
}

void log_postponed_change_lines(const DATABASE& database) {
    for (const STRING& line : database.deferred_edt_lines)
        VHCORE_LOG(edt_errors_log_channel, vhcore::LOG_LEVEL_NORMAL, "still postponed when the load ended: ", line.c_str());
}

void list_files_recursively(const FILE_ITEM& folder, vhcore::SYMBOL extension, bool include_hidden,
                            std::vector<FILE_ITEM_REFERENCE>& out) {
    const uint32_t flags = include_hidden ? vhcore::LIST_HIDDEN : 0;
    vhcore::FOLDER_LISTING_REFERENCE files;
    folder.list_children(STRING("*"), extension, files, flags);
    if (files)
        for (const FILE_ITEM_REFERENCE& file : files->files()) out.push_back(file);
    vhcore::FOLDER_LISTING_REFERENCE folders;
    folder.list_children(STRING("*"), folder_kind(), folders, flags);
    if (!folders) return;
    for (const FILE_ITEM_REFERENCE& child : folders->folders()) {
        // A link could lead out of the database or back into it.
        if (vhcore::path_is_symbolic_link(child->get_path())) continue;
        list_files_recursively(*child, extension, include_hidden, out);
    }
}

void load_change_files(DATABASE& database, const FILE_ITEM* folder, vhcore::SYMBOL extension, bool report,
                       bool folder_is_root) {
    if (report) edt_errors_log_channel.flags |= vhcore::LOG_ENABLED;
    FILE_ITEM_REFERENCE root;
    if (folder) root = folder_is_root ? FILE_ITEM_REFERENCE(const_cast<FILE_ITEM*>(folder)) : folder->get_parent();
    if (!root || !root->is_folder()) return;
    std::vector<FILE_ITEM_REFERENCE> files;
    list_files_recursively(*root, extension, true, files);
    for (const FILE_ITEM_REFERENCE& file : files) {
        if (is_switched_off(database, *file)) continue;
        apply_file(database, *file, report);
    }
}

}  // namespace db
