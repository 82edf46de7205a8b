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
    const db::DATABASE_TABLE_BASE* points = database.get_table(db::RECORD_TYPE_STARTING_AVERAGE_POINTS);
    if (points && points->get_count() > 256) {
        database.reset();
        fuzzing::populate(database);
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
    fuzzing::populate(*g_database);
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
