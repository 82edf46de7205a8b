// Any bytes as a language cache (".ltc"), loaded as a language's cache and
// as its changes cache with every entry's texts then read, and as the
// preload ranking ("preload.ltp") that the cache builder reads.
//
// CORVANE_FUZZ_SEEDS=<folder> writes seed files made by this code and exits.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "generic/files/tests/temp_tree.h"
#include "generic/streams/tests/test_streams.h"
#include "generic/translation/language_cache.h"
#include "generic/translation/translation_manager.h"
#include "generic/translation/translation_usage.h"

namespace {

using vhtranslation::TRANSLATION_MANAGER;

vhcore::testing::TEMP_TREE* g_tree = nullptr;
TRANSLATION_MANAGER* g_manager = nullptr;

vhcore::INPUT_STREAM_REFERENCE memory_stream(const uint8_t* data, size_t size) {
    return vhcore::INPUT_STREAM_REFERENCE(
        new vhcore::testing::BYTES_INPUT_STREAM(std::vector<uint8_t>(data, data + size)));
}

void load_every_entry(TRANSLATION_MANAGER& manager) {
    for (const vhtranslation::TRANSLATION_ROW& row : manager.get_imp().table) {
        if (row.entry && row.entry->variants.empty()) manager.load_entry(row.entry);
    }
}

void copy_file(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream(to, std::ios::binary) << in.rdbuf();
}

// A small language with variants, grammar words and a changes file, its two
// caches (with a preload ranking) and that ranking.
void write_seeds(const std::string& folder) {
    vhcore::testing::TEMP_TREE tree;
    tree.write("english.ltf",
               "LANGNAME: English\n"
               "KEY-5: greeting\nSTR-1: Hello\nSTR-2: Hi\n"
               "KEY-6: farewell\nSTR-1: Goodbye\nSTR-3: Bye\n"
               "GENDERINFO: 2, f, la, \"la \", <blank>\n");
    tree.make_folder("changes");
    tree.write("changes/english.ltf", "KEY-6: farewell\nSTR-1: Ciao\nKEY-9: new\nSTR-1: Fresh\n");
    std::map<uint32_t, uint32_t> usage{{5, 3}, {6, 1}};
    vhtranslation::write_usage_data(tree.item().get(), usage);
    vhtranslation::LANGUAGE_CACHE_CREATOR creator(tree.item("english.ltf"), tree.item("changes/english.ltf"), {});
    if (!creator.create(true)) std::fprintf(stderr, "seed caches were not written\n");
    copy_file(tree.posix("english.ltc"), folder + "/english.ltc");
    copy_file(tree.posix("changes/english.ltc"), folder + "/changes.ltc");
    copy_file(tree.posix("preload.ltp"), folder + "/preload.ltp");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_tree = new vhcore::testing::TEMP_TREE();
    std::atexit([] { delete g_tree; });
    g_manager = TRANSLATION_MANAGER::create({});
    g_manager->set_language(vhcore::SYMBOL::intern("english"));
    if (const char* seeds = std::getenv("CORVANE_FUZZ_SEEDS")) {
        write_seeds(seeds);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    TRANSLATION_MANAGER& manager = *g_manager;

    // The bytes as a language's cache, with and without a changes cache.
    manager.clear_texts();
    if (vhtranslation::load_language_cache(manager, memory_stream(data, size), {}, 0, 0, 0)) {
        load_every_entry(manager);
        bool changes_loaded = false;
        manager.clear_texts();
        vhtranslation::load_language_cache(manager, memory_stream(data, size), memory_stream(data, size), 0, 0, 0,
                                           &changes_loaded);
        load_every_entry(manager);
    }
    manager.clear_texts();

    // The bytes as the preload ranking; the one file of this process.
    g_tree->write("preload.ltp", std::string(reinterpret_cast<const char*>(data), size));
    vhtranslation::read_preload_ranks(g_tree->item().get());
    return 0;
}
