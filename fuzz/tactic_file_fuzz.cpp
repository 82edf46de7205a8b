// Any bytes as a tactic file (".tac") or a strategy file (".stra"): the
// first byte picks which, the rest is the whole file, data-file header
// included. Whatever reads without error is written, read back and written
// again: the written forms must settle to the same bytes.
//
// CORVANE_FUZZ_SEEDS=<folder> writes seed files made by our own writers
// (the sample world's tactics and strategies) and exits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "database/match_shared/match_constants.h"
#include "database/match_shared/tactic_file.h"
#include "generic/files/data_file_streams.h"
#include "generic/streams/tests/test_streams.h"

namespace {

using namespace vhmatch;
using vhcore::testing::BYTES_INPUT_STREAM;
using vhcore::testing::BYTES_OUTPUT_STREAM;
using BYTES = std::vector<uint8_t>;

enum MODE : uint8_t { TACTIC_FILE, STRATEGY_FILE_MODE, MODES };

void check(bool condition) {
    if (!condition) __builtin_trap();
}

vhcore::SYMBOL type_of(MODE mode) {
    return mode == TACTIC_FILE ? vhmatchshared::match_file_names().tactic_extension
                               : vhmatchshared::match_file_names().strategy_extension;
}

// The data after a header of the mode's type, or none.
vhcore::INPUT_STREAM_REFERENCE open_body(MODE mode, const BYTES& file, uint16_t& version) {
    vhcore::DATA_FILE_HEADER record{};
    vhcore::default_data_file_header(record);
    vhcore::INPUT_STREAM_REFERENCE stream =
        vhcore::read_data_file_header(record, vhcore::INPUT_STREAM_REFERENCE(new BYTES_INPUT_STREAM(file)),
                                      vhcore::data_file_type_code(type_of(mode)), 0);
    version = record.version;
    return stream;
}

BYTES with_header(MODE mode, uint16_t version, const BYTES& body) {
    auto* file = new BYTES_OUTPUT_STREAM();
    vhcore::OUTPUT_STREAM_REFERENCE keep(file);
    vhcore::DATA_FILE_HEADER record{};
    vhcore::default_data_file_header(record);
    {
        vhcore::OUTPUT_STREAM_REFERENCE data = vhcore::write_data_file_header(
            record, keep, vhcore::data_file_type_code(type_of(mode)), version, false, true);
        if (data) data->write(body.data(), static_cast<int64_t>(body.size()));
    }
    return file->data;
}

BYTES written_tactic(const TACTIC& tactic) {
    BYTES_OUTPUT_STREAM out;
    check(write_tactic_body(tactic, out));
    return out.data;
}

void tactic_file(const BYTES& file) {
    uint16_t version = 0;
    vhcore::INPUT_STREAM_REFERENCE body = open_body(TACTIC_FILE, file, version);
    if (!body || version < TACTIC_FILE_VERSION) return;
    TACTIC tactic(CURRENT_VERSION_STAMP, true);
    if (!read_tactic_body(tactic, *body)) return;
    const BYTES once = written_tactic(tactic);
    TACTIC second;
    BYTES_INPUT_STREAM again(once);
    check(read_tactic_body(second, again));
    check(again.position == static_cast<int64_t>(once.size()));
    check(written_tactic(second) == once);
}

void strategy_file(const BYTES& file) {
    uint16_t version = 0;
    vhcore::INPUT_STREAM_REFERENCE body = open_body(STRATEGY_FILE_MODE, file, version);
    if (!body) return;
    STRATEGY_FILE strategy;
    if (!read_strategy_body(strategy, *body)) return;
    BYTES_OUTPUT_STREAM once;
    check(write_strategy_body(strategy, once));
    STRATEGY_FILE second;
    BYTES_INPUT_STREAM again(once.data);
    check(read_strategy_body(second, again));
    BYTES_OUTPUT_STREAM twice;
    check(write_strategy_body(second, twice) && twice.data == once.data);
}

// ---------------------------------------------------------------- seeds

void write_file(const std::string& path, MODE mode, const BYTES& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.put(static_cast<char>(mode));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void write_seeds(const std::string& folder) {
    // Tactics of several formations, one with named routines and lists.
    const uint8_t formations[] = {3, 4, 9, 38};
    for (const uint8_t code : formations) {
        TACTIC tactic(CURRENT_VERSION_STAMP, true);
        tactic.set_from_formation(code, true, true, true);
        tactic.header.name = vhcore::STRING("Seed");
        tactic.header.position_set.set(code, true);
        if (code == 9) {
            tactic.code_lists[2].push_back({1, 2, 3});
            tactic.slot_lists[1].resize(1);
            SET_PIECE_ROUTINE_POINTER routine = copy_set_piece_routine(tactic.routines.default_routine(ATTACK_CORNER, 1));
            routine->name = vhcore::STRING("Near post");
            routine->manual_mask = 1 << 4;
            tactic.routines.stored_routines(ATTACK_CORNER, 1).push_back(std::move(routine));
        }
        write_file(folder + "/tactic_" + std::to_string(code) + ".bin", TACTIC_FILE,
                   with_header(TACTIC_FILE, TACTIC_FILE_VERSION, written_tactic(tactic)));
    }
    STRATEGY_FILE strategy;
    strategy.value = 1;
    strategy.style_id = 600000101;
    strategy.header.name = vhcore::STRING("Harbour Press");
    BYTES_OUTPUT_STREAM body;
    write_strategy_body(strategy, body);
    write_file(folder + "/strategy.bin", STRATEGY_FILE_MODE, with_header(STRATEGY_FILE_MODE, 1, body.data));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* seeds = std::getenv("CORVANE_FUZZ_SEEDS")) {
        write_seeds(seeds);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    const MODE mode = static_cast<MODE>(data[0] % MODES);
    const BYTES file(data + 1, data + size);
    if (mode == TACTIC_FILE)
        tactic_file(file);
    else
        strategy_file(file);
    return 0;
}
