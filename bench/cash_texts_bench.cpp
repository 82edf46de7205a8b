// Money texts: a CASH in a foreign currency switches the selected currency
// (and builds its texts) for every text, and back afterwards. The ratio of
// the two benchmarks is that switch's cost against a plain cash text.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "generic/dates/game/cash.h"
#include "generic/dates/game/cash_formatters.h"
#include "generic/translation/translation.h"
#include "generic/translation/translation_manager.h"

namespace {

constexpr int64_t TEXTS = 10'000;

class CASH_TEXTS {
public:
    CASH_TEXTS() {
        manager_ = vhtranslation::TRANSLATION_MANAGER::create({});
        manager_->add_text_entry(330731, vhcore::STRING("pound"), 1);
        manager_->add_text_entry(317340, vhcore::STRING("euro ([%string#1])"), 1);
        manager_->finish_table();
        vhcomps::select_currency(0, true, true);
    }
    ~CASH_TEXTS() {
        vhcomps::restore_selected_currency(vhcomps::SELECTED_CURRENCY);
        vhtranslation::TRANSLATION_MANAGER::destroy();
    }

    // Prints TEXTS amounts of the currency; answers the bytes written.
    int64_t print(uint8_t currency) {
        int64_t bytes = 0;
        for (int64_t i = 0; i < TEXTS; ++i) {
            auto* cash = new vhcomps::CASH(vhcomps::CASH::construct_with_amount(1'000 + i * 37, 0, currency));
            vhtranslation::TRANSLATION text =
                vhtranslation::TRANSLATION_MANAGER::make_translation(vhcore::STRING("[%cash#1-long]"));
            text.set_argument(1, vhtranslation::TRANSLATABLE_REFERENCE(cash));
            bytes += text.get_string(false).length();
        }
        return bytes;
    }

private:
    vhtranslation::TRANSLATION_MANAGER* manager_;
};

void run(benchmark::State& state, uint8_t currency) {
    CASH_TEXTS texts;
    for (auto _ : state) benchmark::DoNotOptimize(texts.print(currency));
    state.SetItemsProcessed(state.iterations() * TEXTS);
}

void BM_CashTextsSelectedCurrency(benchmark::State& state) { run(state, vhcomps::SELECTED_CURRENCY); }
BENCHMARK(BM_CashTextsSelectedCurrency)->Unit(benchmark::kMillisecond);

void BM_CashTextsForeignCurrency(benchmark::State& state) { run(state, 7); }
BENCHMARK(BM_CashTextsForeignCurrency)->Unit(benchmark::kMillisecond);

}  // namespace
