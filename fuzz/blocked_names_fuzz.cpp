// Any bytes as the name lists of a saved database: the blocked names, then
// the swear words, read from one stream as the loader reads them.
//
// CORVANE_FUZZ_SEEDS=<folder> writes seed files made by our writers and exits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "database/records/blocked_names.h"
#include "generic/streams/tests/test_streams.h"

namespace {

using vhcore::testing::BYTES_INPUT_STREAM;
using vhcore::testing::BYTES_OUTPUT_STREAM;

void write_seeds(const std::string& folder) {
    db::BLOCKED_NAME_LIST names;
    names.push_back(std::make_unique<db::BLOCKED_NAME>(db::BLOCKED_NAME{"Ada", ""}));
    names.push_back(std::make_unique<db::BLOCKED_NAME>(db::BLOCKED_NAME{"", "Quill"}));
    names.push_back(std::make_unique<db::BLOCKED_NAME>(db::BLOCKED_NAME{"Tom", "Reed"}));
    db::SWEAR_WORD_LIST words;
    words.push_back(std::make_unique<db::SWEAR_WORD>(db::SWEAR_WORD{"blargh", vhcore::SYMBOL::intern("english")}));
    words.push_back(std::make_unique<db::SWEAR_WORD>(db::SWEAR_WORD{"zut", vhcore::SYMBOL::intern("french")}));
    BYTES_OUTPUT_STREAM out;
    db::write_blocked_names(out, names);
    db::write_swear_words(out, words);
    std::ofstream file(folder + "/lists.bin", std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data.data()), static_cast<std::streamsize>(out.data.size()));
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
    if (size > (1u << 20)) return 0;
    BYTES_INPUT_STREAM stream(std::vector<uint8_t>(data, data + size));
    db::BLOCKED_NAME_LIST names;
    if (db::read_blocked_names(stream, names) != 0) return 0;
    db::SWEAR_WORD_LIST words;
    db::read_swear_words(stream, words);
    return 0;
}
