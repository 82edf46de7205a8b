// Pool and allocator speed against the C heap (glibc malloc) in the same run.
// Each thread allocates a batch of blocks and frees them again; the times are
// wall-clock per batch and thread, so a flat time over 1, 2, 4 and 8 threads
// means the throughput grows with the thread count. bench/ratios.py turns a
// JSON run into project/baseline ratios.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "generic/memory/memory_pool.h"
#include "generic/memory/size_class_allocator.h"
#include "generic/memory/stl_allocator.h"

namespace {

constexpr int BATCH = 64;

template <class ALLOCATE, class FREE>
void allocate_and_free(benchmark::State& state, ALLOCATE allocate, FREE release) {
    void* held[BATCH];
    for (auto _ : state) {
        for (void*& p : held) p = allocate();
        benchmark::DoNotOptimize(held);
        for (void* p : held) release(p);
    }
    state.SetItemsProcessed(state.iterations() * BATCH);
}

void BM_Malloc(benchmark::State& state) {
    const size_t size = static_cast<size_t>(state.range(0));
    allocate_and_free(state, [size] { return std::malloc(size); }, [](void* p) { std::free(p); });
}
BENCHMARK(BM_Malloc)->Arg(24)->Arg(48)->Arg(200)->ThreadRange(1, 8)->UseRealTime();

void BM_MemoryPool(benchmark::State& state) {
    static vhcore::MEMORY_POOL pool("BENCH_POOL", 4096, 24, false, false, 4096, 0);
    allocate_and_free(state, [] { return pool.allocate(); }, [](void* p) { pool.free(p); });
}
BENCHMARK(BM_MemoryPool)->Arg(24)->ThreadRange(1, 8)->UseRealTime();

void BM_SingleThreadedPool(benchmark::State& state) {
    vhcore::SINGLE_THREADED_POOL pool("BENCH_SINGLE_POOL", 4096, 24, false, false, 4096, 0);
    allocate_and_free(state, [&] { return pool.allocate(); }, [&](void* p) { pool.free(p); });
}
BENCHMARK(BM_SingleThreadedPool)->Arg(24)->UseRealTime();

void BM_StringAllocator(benchmark::State& state) {
    const size_t size = static_cast<size_t>(state.range(0));
    vhcore::MULTI_THREADED_SIZE_CLASS_ALLOCATOR& strings = vhcore::init_string_allocator_pools();
    allocate_and_free(state, [&] { return strings.allocate(size); }, [&](void* p) { strings.free(p); });
}
BENCHMARK(BM_StringAllocator)->Arg(24)->Arg(200)->ThreadRange(1, 8)->UseRealTime();

// What a container's allocator does.
void BM_StlAllocator(benchmark::State& state) {
    const size_t size = static_cast<size_t>(state.range(0));
    allocate_and_free(state, [size] { return vhcore::stl_pool_allocate_multi_threaded(size); },
                      [size](void* p) { vhcore::stl_pool_free_multi_threaded(p, size); });
}
BENCHMARK(BM_StlAllocator)->Arg(48)->ThreadRange(1, 8)->UseRealTime();

void BM_CAllocator(benchmark::State& state) {
    const size_t size = static_cast<size_t>(state.range(0));
    allocate_and_free(state, [size] { return vhcore::c_allocator_curl_malloc(size); },
                      [](void* p) { vhcore::c_allocator_free(p); });
}
BENCHMARK(BM_CAllocator)->Arg(24)->ThreadRange(1, 8)->UseRealTime();

}  // namespace
