// Record files: nodes appended to and read back from file linked lists (in
// both index modes), and objects stored and loaded through object storage,
// plain and compressed.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "generic/files/data_file_streams.h"
#include "generic/files/linked_list_file.h"
#include "generic/files/object_storage.h"
#include "generic/files/tests/temp_tree.h"
#include "generic/streams/stream_values.h"
#include "generic/files/tests/storage_key.h"

namespace {

using vhcore::INPUT_STREAM;
using vhcore::OUTPUT_STREAM;
using vhcore::STRING;
using vhcore::SYMBOL;

// A 40-byte record, the size of a player-history row.
struct RECORD40 {
    int32_t id = 0;
    int32_t value = 0;
    char fill[32] = {};

    bool write(OUTPUT_STREAM& s) const {
        vhcore::write_int32(s, id);
        vhcore::write_int32(s, value);
        s.write(fill, sizeof(fill));
        return s.is_good();
    }
    bool read(INPUT_STREAM& s, uint16_t) {
        vhcore::read_int32(s, id);
        vhcore::read_int32(s, value);
        return s.read(fill, sizeof(fill)) == static_cast<int64_t>(sizeof(fill)) && s.is_good();
    }
};

using LIST = vhcore::FILE_LLIST<RECORD40>;

constexpr int32_t LIST_COUNT = 256;
constexpr int32_t NODES_PER_LIST = 20;

RECORD40 record(int32_t id) {
    RECORD40 r;
    r.id = id;
    r.value = id * 10;
    std::memset(r.fill, id & 0x7F, sizeof(r.fill));
    return r;
}

std::unique_ptr<LIST> make_list(const vhcore::testing::TEMP_TREE& tree, int32_t memory_index) {
    return std::make_unique<LIST>(tree.item(), STRING("pl_hist"), SYMBOL::intern(".dat"), 3, memory_index, 40);
}

// Arg: 0 keeps heads and tails in an index file, 1 keeps the lists in memory.
void BM_LlistAppendNode(benchmark::State& state) {
    vhcore::testing::TEMP_TREE tree;
    auto list = make_list(tree, static_cast<int32_t>(state.range(0)));
    std::vector<int32_t> heads(LIST_COUNT, -1);
    const RECORD40 r = record(7);
    int32_t n = 0;
    for (auto _ : state) {
        list->add_node(heads[static_cast<size_t>(n % LIST_COUNT)], r);
        ++n;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * 40);
}
BENCHMARK(BM_LlistAppendNode)->Arg(0)->Arg(1);

// Appending a whole list at once.
void BM_LlistAppendNodes(benchmark::State& state) {
    vhcore::testing::TEMP_TREE tree;
    auto list = make_list(tree, static_cast<int32_t>(state.range(0)));
    std::vector<RECORD40> records;
    for (int32_t i = 0; i < NODES_PER_LIST; ++i) records.push_back(record(i));
    for (auto _ : state) {
        int32_t head = -1;
        list->add_nodes(head, records);
        benchmark::DoNotOptimize(head);
    }
    state.SetItemsProcessed(state.iterations() * NODES_PER_LIST);
}
BENCHMARK(BM_LlistAppendNodes)->Arg(0)->Arg(1);

// Lists built a node at a time in turn, so each list's nodes lie scattered
// through the data file, as after a season of appends.
void BM_LlistReadList(benchmark::State& state) {
    vhcore::testing::TEMP_TREE tree;
    auto list = make_list(tree, static_cast<int32_t>(state.range(0)));
    std::vector<int32_t> heads(LIST_COUNT, -1);
    for (int32_t node = 0; node < NODES_PER_LIST; ++node)
        for (int32_t l = 0; l < LIST_COUNT; ++l) list->add_node(heads[static_cast<size_t>(l)], record(l));
    size_t n = 0;
    for (auto _ : state) {
        auto records = list->get_list(heads[n++ % LIST_COUNT], true);
        if (!records || records->size() != NODES_PER_LIST) {
            state.SkipWithError("a list did not read back");
            break;
        }
        benchmark::DoNotOptimize(records->data());
    }
    state.SetItemsProcessed(state.iterations() * NODES_PER_LIST);
}
BENCHMARK(BM_LlistReadList)->Arg(0)->Arg(1);

using KEY = vhcore::testing::STORAGE_KEY;

// A season's table of a competition: 2 KiB of small numbers.
struct TABLE {
    std::vector<int32_t> cells = std::vector<int32_t>(512);

    bool write(OUTPUT_STREAM& s) const {
        return s.write(cells.data(), static_cast<int64_t>(cells.size() * 4)) ==
                   static_cast<int64_t>(cells.size() * 4) &&
               s.is_good();
    }
    bool read(INPUT_STREAM& s) {
        return s.read(cells.data(), static_cast<int64_t>(cells.size() * 4)) ==
                   static_cast<int64_t>(cells.size() * 4) &&
               s.is_good();
    }
};

TABLE make_table(uint32_t seed) {
    TABLE table;
    for (size_t i = 0; i < table.cells.size(); ++i) table.cells[i] = static_cast<int32_t>((seed * 31 + i * 7) % 97);
    return table;
}

using STORAGE = db::OBJECT_STORAGE<TABLE, KEY>;
constexpr int32_t STORAGE_LIMIT = 8 << 20;
constexpr uint32_t STORED_OBJECTS = 500;

std::unique_ptr<STORAGE> open_storage(const vhcore::testing::TEMP_TREE& tree, bool compress) {
    vhcore::INPUT_STREAM_REFERENCE in;
    vhcore::OUTPUT_STREAM_REFERENCE out;
    if (vhcore::open_read_write_data_file(in, out, tree.item().get(), STRING("tables"), SYMBOL::intern(".obs"), 1,
                                          vhcore::OPEN_MODE_KEEP) != 0)
        return nullptr;
    return std::make_unique<STORAGE>(in, out, STORAGE_LIMIT, compress);
}

// Arg: 0 plain, 1 compressed. The file is a ring, so it stops growing.
void BM_ObjectStorageStore(benchmark::State& state) {
    vhcore::testing::TEMP_TREE tree;
    auto storage = open_storage(tree, state.range(0) != 0);
    if (!storage) {
        state.SkipWithError("no storage file");
        return;
    }
    const TABLE table = make_table(3);
    uint32_t n = 0;
    for (auto _ : state) {
        if (!storage->store(table, KEY{n++ % STORED_OBJECTS, 2024})) {
            state.SkipWithError("store failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * 2048);
}
BENCHMARK(BM_ObjectStorageStore)->Arg(0)->Arg(1);

void BM_ObjectStorageLoad(benchmark::State& state) {
    vhcore::testing::TEMP_TREE tree;
    auto storage = open_storage(tree, state.range(0) != 0);
    if (!storage) {
        state.SkipWithError("no storage file");
        return;
    }
    for (uint32_t g = 0; g < STORED_OBJECTS; ++g) {
        if (!storage->store(make_table(g), KEY{g, 2024})) {
            state.SkipWithError("store failed");
            return;
        }
    }
    TABLE table;
    uint32_t n = 0;
    for (auto _ : state) {
        // Spread over the whole entry list, which load searches from the newest.
        const uint32_t group = (n++ * 211) % STORED_OBJECTS;
        if (!storage->load(table, KEY{group, 2024})) {
            state.SkipWithError("load failed");
            break;
        }
        benchmark::DoNotOptimize(table.cells.data());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * 2048);
}
BENCHMARK(BM_ObjectStorageLoad)->Arg(0)->Arg(1);

}  // namespace
