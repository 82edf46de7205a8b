// Logging costs: a log site of a switched-off channel, the life of an entry
// (free list and inline pieces), and a submission through one handler.
#include <benchmark/benchmark.h>

#include "generic/logging/log_manager.h"

using namespace vhcore;

namespace {

LOG_CHANNEL_DEFINITION g_bench_off("bench_off_CHANNEL", 0xE8, LOG_LEVEL_ALL, &root_log_channel);
LOG_CHANNEL_DEFINITION g_bench_on("bench_on_CHANNEL", LOG_ENABLED, LOG_LEVEL_ALL, &root_log_channel);

class DISCARDING_HANDLER : public LOG_HANDLER {
public:
    uint32_t write_entry(LOG_ENTRY* entry) override {
        benchmark::DoNotOptimize(entry->first_piece->get_text());
        return 0;
    }
    bool accepts_entry(LOG_ENTRY*) override { return true; }
};

void BM_LogSiteOfSwitchedOffChannel(benchmark::State& state) {
    int n = 0;
    for (auto _ : state) VHCORE_LOG(g_bench_off, LOG_LEVEL_DEBUG, "value ", ++n);
}
BENCHMARK(BM_LogSiteOfSwitchedOffChannel);

void BM_LogEntryLife(benchmark::State& state) {
    int n = 0;
    for (auto _ : state) {
        LOG_ENTRY* entry = log_entry_begin(log_entry_allocate(), __FILE__, __LINE__, "bench", 0, LOG_LEVEL_DEBUG);
        log_append_text(entry, "value ");
        log_append_int32(entry, ++n);
        log_entry_release_pieces(entry);
        log_entry_free(entry);
    }
}
BENCHMARK(BM_LogEntryLife);

void BM_LogSubmitThroughOneHandler(benchmark::State& state) {
    log_manager_start_nested();
    log_manager_add_handler(new DISCARDING_HANDLER);
    int n = 0;
    for (auto _ : state) VHCORE_LOG(g_bench_on, LOG_LEVEL_DEBUG, "value ", ++n);
    log_manager_stop_nested();
}
BENCHMARK(BM_LogSubmitThroughOneHandler);

}  // namespace
