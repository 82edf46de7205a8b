// Pool and allocator speed against the C heap.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "generic/memory/memory_pool.h"
#include "generic/memory/size_class_allocator.h"

namespace {

constexpr int BATCH = 64;

void BM_MallocFree(benchmark::State& state) {
    const size_t size = static_cast<size_t>(state.range(0));
    void* held[BATCH];
    for (auto _ : state) {
        for (void*& p : held) p = std::malloc(size);
        benchmark::DoNotOptimize(held);
        for (void* p : held) std::free(p);
    }
    state.SetItemsProcessed(state.iterations() * BATCH);
}
BENCHMARK(BM_MallocFree)->Arg(24)->Arg(200)->ThreadRange(1, 8);

void BM_MemoryPool(benchmark::State& state) {
    static vhcore::MEMORY_POOL pool("BENCH_POOL", 4096, 24, false, false, 4096, 0);
    void* held[BATCH];
    for (auto _ : state) {
        for (void*& p : held) p = pool.allocate();
        benchmark::DoNotOptimize(held);
        for (void* p : held) pool.free(p);
    }
    state.SetItemsProcessed(state.iterations() * BATCH);
}
BENCHMARK(BM_MemoryPool)->ThreadRange(1, 8);

void BM_SingleThreadedPool(benchmark::State& state) {
    vhcore::SINGLE_THREADED_POOL pool("BENCH_SINGLE_POOL", 4096, 24, false, false, 4096, 0);
    void* held[BATCH];
    for (auto _ : state) {
        for (void*& p : held) p = pool.allocate();
        benchmark::DoNotOptimize(held);
        for (void* p : held) pool.free(p);
    }
    state.SetItemsProcessed(state.iterations() * BATCH);
}
BENCHMARK(BM_SingleThreadedPool);

void BM_StringAllocator(benchmark::State& state) {
    const size_t size = static_cast<size_t>(state.range(0));
    vhcore::MULTI_THREADED_SIZE_CLASS_ALLOCATOR& strings = vhcore::init_string_allocator_pools();
    void* held[BATCH];
    for (auto _ : state) {
        for (void*& p : held) p = strings.allocate(size);
        benchmark::DoNotOptimize(held);
        for (void* p : held) strings.free(p);
    }
    state.SetItemsProcessed(state.iterations() * BATCH);
}
BENCHMARK(BM_StringAllocator)->Arg(24)->Arg(200)->ThreadRange(1, 8);

}  // namespace
