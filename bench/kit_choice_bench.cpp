// BM_KitChoiceAgainstClashPass: one club's first team choosing kits against
// the first teams of 31 other clubs of the full sample world (both outfit
// lists built, get_best_kits, the outfits given back), against one plain
// pass of colours_clash over the shirt colours of the same outfit pairs.
// "ratio" is the choice over the pass. Arguments: 0 the small world, 1 the
// full world.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/paired.h"
#include "database/database/database.h"
#include "database/records/kit_choice.h"
#include "database/records/record_classes.h"
#include "database/records/team_records.h"
#include "database/records/typed_table.h"
#include "database/sample_world/sample_world.h"
#include "generic/logging/log_manager.h"

namespace {

constexpr size_t OPPONENTS = 31;

void BM_KitChoiceAgainstClashPass(benchmark::State& state) {
    vhcore::log_manager_visit_channels(
        [](vhcore::LOG_CHANNEL* channel, void*) { channel->flags &= ~uint32_t{vhcore::LOG_ENABLED}; }, nullptr);
    db::register_record_classes();
    db::DATABASE* database = db::DATABASE::create_instance();
    database->initialise();
    db::sample::WORLD_OPTIONS options;
    options.scale = state.range(0) == 0 ? db::sample::small_world() : db::sample::full_world(1.0);
    options.with_change_data = false;
    db::sample::build_world(*database, options);

    // The first teams of clubs that have kits: the first is the home side.
    std::vector<const db::TEAM_BASE*> teams;
    db::DATABASE_TABLE_BASE* clubs = database->get_table(db::RECORD_TYPE_CLUB);
    for (uint64_t index = 0; index < clubs->get_count() && teams.size() <= OPPONENTS; ++index) {
        const auto* club = dynamic_cast<const db::CLUB*>(clubs->get_record(static_cast<int32_t>(index)));
        if (club && club->get_first_team() && club->in_game_data && !club->in_game_data->kits.empty())
            teams.push_back(club->get_first_team());
    }
    // The sample world's kits have shirts and further parts only: give the
    // chosen clubs shorts and socks of their kits' colours.
    for (const db::TEAM_BASE* team : teams) {
        db::TEAM_CONTAINER* club = team->get_container();
        std::vector<db::TEAM_KIT_FOR_YEAR> added;
        for (const db::TEAM_KIT_FOR_YEAR* kit : club->in_game_data->kits) {
            if (!kit || kit->kit_part() != 1) continue;
            for (const uint8_t part : {4, 5}) {
                db::TEAM_KIT_FOR_YEAR lower = *kit;
                lower.kit_part_and_style = part;
                std::swap(lower.kit.foreground, lower.kit.background);
                added.push_back(lower);
            }
        }
        for (const db::TEAM_KIT_FOR_YEAR& kit : added) club->in_game_data->add_kit_copy(kit);
    }
    if (teams.size() < 2) {
        state.SkipWithError("no clubs with kits");
        db::DATABASE::destroy_instance();
        return;
    }

    // The baseline's colour pairs: the shirts of every outfit pair.
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    for (size_t opponent = 1; opponent < teams.size(); ++opponent) {
        db::KIT_COMBINATION_LIST home;
        db::KIT_COMBINATION_LIST away;
        db::build_team_kit_combinations(*teams[0], nullptr, home, true, false, false, teams[opponent]);
        db::build_team_kit_combinations(*teams[opponent], nullptr, away, true, false, false, teams[0]);
        for (const db::TEAM_KIT_COMBINATION* u : home)
            for (const db::TEAM_KIT_COMBINATION* v : away) pairs.emplace_back(u->shirt().background, v->shirt().background);
        db::release_kit_combinations(home);
        db::release_kit_combinations(away);
    }

    int64_t chosen = 0;
    corvane_bench::run_paired(
        state,
        [&pairs] {
            int32_t clashes = 0;
            for (const auto& [a, b] : pairs) clashes += db::colours_clash(a, b, 0, 0, nullptr) ? 1 : 0;
            benchmark::DoNotOptimize(clashes);
        },
        [&] {
            for (size_t opponent = 1; opponent < teams.size(); ++opponent) {
                db::KIT_COMBINATION_LIST home;
                db::KIT_COMBINATION_LIST away;
                db::build_team_kit_combinations(*teams[0], nullptr, home, true, false, false, teams[opponent]);
                db::build_team_kit_combinations(*teams[opponent], nullptr, away, true, false, false, teams[0]);
                int16_t home_index = -1;
                int16_t away_index = -1;
                chosen += db::get_best_kits(home, away, false, true, home_index, away_index, true, false, false, false);
                db::release_kit_combinations(home);
                db::release_kit_combinations(away);
            }
        });
    benchmark::DoNotOptimize(chosen);
    state.counters["opponents"] = static_cast<double>(teams.size() - 1);
    state.counters["pairs"] = static_cast<double>(pairs.size());
    db::DATABASE::destroy_instance();
}

BENCHMARK(BM_KitChoiceAgainstClashPass)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
