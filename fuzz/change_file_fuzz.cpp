// Any bytes as a change file read by the change-file language: the first
// byte chooses ".ddt" (odd) or ".edt" (even) and whether problems are
// reported; the rest are lines that run their commands against a few
// records of each table.
//
// CORVANE_FUZZ_SEEDS=<folder> writes the sample world's change files and exits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "database/loading/change_file_parser.h"
#include "database/sample_world/sample_world.h"
#include "fuzz/loading_fuzz_support.h"

namespace {

db::DATABASE* g_database = nullptr;

// The id that fuzzing::populate gives the record `index` of a table.
int32_t populated_id(int32_t type, int32_t index) { return 600000000 + type * 4000000 + index; }

// populate makes basic persons only; history lines need full ones, after them.
void add_players(db::DATABASE& database) {
    for (int32_t index = 4; index < 6; ++index) {
        db::DATABASE_RECORD* record = db::create_record(db::RECORD_TYPE_PERSON, 2);
        if (!record) return;
        record->unique_id = populated_id(db::RECORD_TYPE_PERSON, index);
        database.get_table(db::RECORD_TYPE_PERSON)->add_record(record);
    }
}

void fill(db::DATABASE& database) {
    fuzzing::populate(database);
    add_players(database);
}

// Playing-history lines against the records fill() makes.
std::string history_seed() {
    const auto id = [](int32_t type, int32_t index) { return std::to_string(populated_id(type, index)); };
    const std::string comp = id(db::RECORD_TYPE_COMP, 0);
    std::string text;
    text += "\"PLAYING_HISTORY\" " + id(db::RECORD_TYPE_PERSON, 4) + " " + id(db::RECORD_TYPE_TEAM, 0) + " " + comp +
            " 2010 30 12\n";
    text += "\"PLAYING_HISTORY\" " + id(db::RECORD_TYPE_PERSON, 4) + " " + id(db::RECORD_TYPE_TEAM, 1) +
            " \"\" 2008 \"\"\n";
    text += "\"PLAYING_HISTORY\" " + id(db::RECORD_TYPE_PERSON, 0) + " " + id(db::RECORD_TYPE_TEAM, 0) + " " + comp +
            " 2011 1 1\n";
    return text;
}

void write_seeds(const std::string& folder) {
    db::sample::WORLD_OPTIONS options;
    options.scale = db::sample::small_world();
    db::sample::build_world(*g_database, options);
    int selector = 0;
    for (const char* extension : {".edt", ".ddt", ".lnc"}) {
        const std::string text = db::sample::change_file_text(*g_database, extension);
        fuzzing::write_seed(folder + "/sample" + extension, std::vector<uint8_t>(text.begin(), text.end()),
                            selector);
        selector = selector == 0 ? 1 : 2;
    }
    const std::string history = history_seed();
    fuzzing::write_seed(folder + "/history.edt", std::vector<uint8_t>(history.begin(), history.end()), 2);
}

// What the commands add to the database, dropped between inputs.
void forget_changes(db::DATABASE& database) {
    database.extra_data_errors.clear();
    database.deferred_edt_lines.clear();
    database.positive_adjectives.clear();
    database.negative_adjectives.clear();
    database.blocked_team_names.clear();
    database.person_name_ending_rules.clear();
    database.international_player_ids.clear();
    database.blocked_names.clear();
    database.swear_words.clear();
    for (vhcore::TYPED_LIST& list : database.change_file_name_lists) list.clear();
    const auto grown = [&database](int32_t type) {
        const db::DATABASE_TABLE_BASE* table = database.get_table(static_cast<uint32_t>(type));
        return table && table->get_count() > 256;
    };
    if (grown(db::RECORD_TYPE_STARTING_AVERAGE_POINTS) || grown(db::RECORD_TYPE_PLAYING_HISTORY)) {
        database.reset();
        fill(database);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_database = fuzzing::make_quiet_database();
    db::install_change_file_parser();
    if (const char* seeds = std::getenv("CORVANE_FUZZ_SEEDS")) {
        write_seeds(seeds);
        std::exit(0);
    }
    fill(*g_database);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 16)) return 0;
    const bool ddt = (data[0] & 1) != 0;
    const bool report = (data[0] & 2) != 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::unique_ptr<db::CONFIG_PARSER> parser = db::make_config_parser(report);
    parser->is_ddt_file = ddt;
    parser->file_name = vhcore::STRING("fuzz");
    int32_t number = 1;
    for (size_t start = 0; start <= text.size() && parser->go_on_reading; ++number) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const vhcore::STRING line(text.substr(start, end - start).c_str());
        db::process_change_file_line(*g_database, parser->file_name, line, number, *parser, report);
        parser->reset_line_state();
        start = end + 1;
    }
    forget_changes(*g_database);
    return 0;
}
