// Basic person property codes: get_property over 165,000 basic persons for
// every code of the 'BSPD' bundle (the codes the editor's lists read),
// against reading the same fields directly. "ratio" is get_property's time
// over the direct reads' in the same run; "bytes_per_record" is the size of
// one basic person.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/paired.h"
#include "database/records/person_records.h"

namespace {

constexpr int32_t PERSON_COUNT = 165000;

struct FIXTURE {
    FIXTURE() {
        persons.reserve(PERSON_COUNT);
        for (int32_t i = 0; i < PERSON_COUNT; ++i) {
            db::BASIC_PERSON* person = db::BASIC_PERSON::create();
            person->unique_id = 600000000 + i;
            person->table_index = i;
            person->person_kind = static_cast<uint8_t>(1 + i % 3);
            person->club_job = static_cast<uint16_t>(i % 7);
            person->current_reputation = static_cast<int16_t>(i % 10000);
            person->set_current_ability(1 + i % 200);
            person->year_of_birth = static_cast<uint16_t>(1960 + i % 40);
            persons.push_back(person);
        }
    }
    ~FIXTURE() {
        for (db::BASIC_PERSON* person : persons) person->destroy(1);
    }
    std::vector<db::BASIC_PERSON*> persons;
};

FIXTURE& fixture() {
    static FIXTURE made;
    return made;
}

void BM_BasicPersonCodesAgainstFields(benchmark::State& state) {
    FIXTURE& f = fixture();
    const auto& codes = db::BASIC_PERSON::bundle_codes();
    corvane_bench::run_paired(
        state,
        [&f] {
            int64_t sum = 0;
            for (const db::BASIC_PERSON* person : f.persons) {
                // What the codes read, one field (or two) per code.
                sum += person->club_team.get() != nullptr;
                sum += person->club_job + person->second_job;
                sum += person->nation_team.get() != nullptr;
                sum += person->person_kind == db::PERSON_TYPE_AGENT ? person->world_reputation : 0;
                sum += person->nation.get() != nullptr;
                sum += person->current_ability + person->potential_ability;
                sum += person->current_reputation / 50 + person->home_reputation / 50 + person->world_reputation / 50;
                sum += person->year_of_birth + person->caps + person->person_kind + person->table_index;
            }
            benchmark::DoNotOptimize(sum);
        },
        [&f, &codes] {
            int64_t sum = 0;
            vhcore::TYPED_VALUE value;
            for (const db::BASIC_PERSON* person : f.persons) {
                for (const vhcore::FOUR_CHAR_CODE code : codes)
                    if (person->get_property(code, value)) sum += 1;
            }
            benchmark::DoNotOptimize(sum);
        });
    state.counters["bytes_per_record"] = static_cast<double>(sizeof(db::BASIC_PERSON));
    state.SetItemsProcessed(state.iterations() * PERSON_COUNT * static_cast<int64_t>(codes.size()));
}
BENCHMARK(BM_BasicPersonCodesAgainstFields)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
