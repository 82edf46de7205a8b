// BM_NameLinesAgainstTokenising: 10,000 name-change lines of clubs,
// competitions and cities run through the change-file language on the
// sample world, against only tokenising the same lines. "ratio" is the run
// over the tokenising; the goal is that it stays flat as the world doubles
// (arguments: 10 the full world, 20 twice its size).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/paired.h"
#include "database/loading/change_file_parser.h"
#include "database/records/record_classes.h"
#include "database/sample_world/sample_world.h"
#include "generic/core/token_parser.h"
#include "generic/logging/log_manager.h"

namespace {

constexpr int LINE_COUNT = 10000;

std::string key_of(const db::DATABASE_RECORD& record) {
    const int32_t original = record.random_id ? record.random_id : record.unique_id;
    return std::to_string(record.unique_id) + "," + std::to_string(original);
}

// Lines naming records spread over the whole of each table.
std::vector<vhcore::STRING> make_lines(const db::DATABASE& database) {
    const std::pair<int32_t, const char*> kinds[] = {{db::RECORD_TYPE_CLUB, "CLUB_LONG_NAME_CHANGE"},
                                                     {db::RECORD_TYPE_COMP, "COMP_SHORT_NAME_CHANGE"},
                                                     {db::RECORD_TYPE_CITY, "CITY_NAME_CHANGE"}};
    std::vector<vhcore::STRING> lines;
    for (int i = 0; i < LINE_COUNT; ++i) {
        const auto& [type, keyword] = kinds[i % 3];
        const db::DATABASE_TABLE_BASE* table = database.get_table(static_cast<uint32_t>(type));
        const uint64_t count = table->get_count();
        const db::DATABASE_RECORD* record = table->get_record(static_cast<int32_t>((uint64_t(i) * 7919) % count));
        if (!record) continue;
        const std::string line = "\"" + std::string(keyword) + "\" \"" + key_of(*record) + "\" \"Renamed " +
                                 std::to_string(i) + "\" \"\"";
        lines.emplace_back(line.c_str());
    }
    return lines;
}

void BM_NameLinesAgainstTokenising(benchmark::State& state) {
    vhcore::log_manager_visit_channels(
        [](vhcore::LOG_CHANNEL* channel, void*) { channel->flags &= ~uint32_t{vhcore::LOG_ENABLED}; }, nullptr);
    db::register_record_classes();
    db::install_change_file_parser();
    db::DATABASE* database = db::DATABASE::create_instance();
    database->initialise();
    db::sample::WORLD_OPTIONS options;
    options.scale = db::sample::full_world(static_cast<double>(state.range(0)) / 10.0);
    db::sample::build_world(*database, options);
    const std::vector<vhcore::STRING> lines = make_lines(*database);
    const std::unique_ptr<db::CONFIG_PARSER> parser = db::make_config_parser(false);
    size_t tokens = 0;

    corvane_bench::run_paired(
        state,
        [&] {
            vhcore::QUOTED_WORD_PARSER words;
            for (const vhcore::STRING& line : lines) {
                words.reset();
                vhcore::TOKENISER tokeniser(line);
                while (tokeniser.next_token(words)) ++tokens;
            }
        },
        [&] {
            for (const vhcore::STRING& line : lines) {
                db::process_change_file_line(*database, vhcore::STRING(), line, 1, *parser, false);
                parser->reset_line_state();
            }
        },
        [&] {
            for (vhcore::TYPED_LIST& list : database->change_file_name_lists) list.clear();
        });
    benchmark::DoNotOptimize(tokens);
    db::DATABASE::destroy_instance();
    db::set_config_parser_factory(nullptr);
}
BENCHMARK(BM_NameLinesAgainstTokenising)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

}  // namespace
