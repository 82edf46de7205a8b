// Language start-up: loading a language of 20,000 texts from its binary
// cache against building that cache from the text file (or reading the text
// file directly when no cache can be written), and the first look-up of a
// text that the start-up left in the cache.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/paired.h"

#include "generic/core/unicode.h"
#include "generic/files/data_file_streams.h"
#include "generic/files/tests/temp_tree.h"
#include "generic/streams/stream_values.h"
#include "generic/translation/language_cache.h"
#include "generic/translation/language_startup.h"
#include "generic/translation/translation_manager.h"
#include "generic/translation/translation_table.h"
#include "generic/translation/translation_usage.h"

namespace {

using vhcore::STRING;
using vhcore::SYMBOL;
using vhtranslation::TRANSLATION_MANAGER;

constexpr uint32_t ENTRY_COUNT = 20000;
// The usage ranking marks these ids as used most, so the start-up preloads them.
constexpr uint32_t RANKED_COUNT = 1000;
// Looked up once per timed pass; none of them is ranked.
constexpr uint32_t LOOKUP_COUNT = 1000;
constexpr uint32_t FIRST_UNRANKED_ID = 10000;

std::string language_text() {
    static const char* const words[] = {"corner", "keeper", "league", "match", "striker", "transfer", "season",
                                        "board"};
    std::string out = "LANGNAME: English\n";
    out.reserve(ENTRY_COUNT * 80);
    for (uint32_t id = 1; id <= ENTRY_COUNT; ++id) {
        out += "KEY-" + std::to_string(id) + ": text_" + std::to_string(id) + "\n";
        out += "STR-1: The ";
        out += words[id % 8];
        out += " of [%club#1] after ";
        out += std::to_string(id);
        out += " days\n";
        // Some texts have a second form.
        if (id % 10 == 0) out += "STR-2: " + std::string(words[(id / 10) % 8]) + " " + std::to_string(id) + "\n";
    }
    return out;
}

// A languages folder with "english.ltf", its usage ranking and (once built) its cache.
class LANGUAGE_FOLDER {
public:
    LANGUAGE_FOLDER() {
        tree.make_folder("languages");
        tree.make_folder("languages/changes");
        tree.write("languages/english.ltf", language_text());
        write_ranking();
        vhcore::init_text_services();
        resources = std::make_unique<vhtranslation::FOLDER_LANGUAGE_RESOURCES>(tree.item("languages/"));
        vhtranslation::install_language_resources(resources.get());
        vhtranslation::install_cache_variant_reader(&vhtranslation::read_entry_texts);
    }
    ~LANGUAGE_FOLDER() {
        vhtranslation::install_language_resources(nullptr);
        vhcore::shutdown_text_services();
    }

    // The ranking a previous run would have left: ids 1 to RANKED_COUNT in order.
    void write_ranking() const {
        vhcore::DATA_FILE_HEADER record;
        vhcore::default_data_file_header(record);
        const vhcore::FILE_ITEM_REFERENCE file = tree.item("languages/")->create_child(
            vhtranslation::preload_file_name(), vhtranslation::preload_extension_symbol());
        vhcore::OUTPUT_STREAM_REFERENCE out =
            vhcore::open_data_file_output_stream(record, file.get(), vhtranslation::PRELOAD_VERSION, 0);
        if (!out) return;
        vhcore::write_uint32(*out, RANKED_COUNT);
        for (uint32_t rank = 0; rank < RANKED_COUNT; ++rank) {
            vhcore::write_uint32(*out, rank + 1);
            vhcore::write_uint32(*out, rank);
        }
        out->flush();
    }
    void remove_cache() const { std::remove(tree.posix("languages/english.ltc").c_str()); }
    bool has_cache() const { return tree.exists("languages/english.ltc"); }
    vhcore::FILE_ITEM_REFERENCE text_file() const { return tree.item("languages/english.ltf"); }

    vhcore::testing::TEMP_TREE tree;
    std::unique_ptr<vhtranslation::FOLDER_LANGUAGE_RESOURCES> resources;
};

LANGUAGE_FOLDER& folder() {
    static LANGUAGE_FOLDER instance;
    return instance;
}

// A fresh manager as at start-up, with no language loaded.
TRANSLATION_MANAGER* fresh_manager() {
    TRANSLATION_MANAGER::destroy();
    return TRANSLATION_MANAGER::create(TRANSLATION_MANAGER::APPLICATION_ARGUMENTS(SYMBOL(), nullptr, false));
}

bool ensure_cache(benchmark::State& state) {
    if (!folder().has_cache()) {
        fresh_manager();
        if (vhtranslation::load_language(STRING("english")) != 0 || !folder().has_cache()) {
            state.SkipWithError("the language cache could not be built");
            return false;
        }
    }
    return true;
}

void BM_LanguageStartupFromCache(benchmark::State& state) {
    if (!ensure_cache(state)) return;
    for (auto _ : state) {
        state.PauseTiming();
        fresh_manager();
        state.ResumeTiming();
        if (vhtranslation::load_language(STRING("english")) != 0) state.SkipWithError("load failed");
    }
    state.counters["texts"] = static_cast<double>(TRANSLATION_MANAGER::get_instance_pointer()->get_translation_count());
    TRANSLATION_MANAGER::destroy();
    state.SetItemsProcessed(state.iterations() * ENTRY_COUNT);
}
BENCHMARK(BM_LanguageStartupFromCache)->Unit(benchmark::kMillisecond);

// Start-up from the cache against reading the cache file into memory.
void BM_LanguageStartupAgainstReadingTheCache(benchmark::State& state) {
    if (!ensure_cache(state)) return;
    const std::string cache = folder().tree.posix("languages/english.ltc");
    bool loaded = true;
    corvane_bench::run_paired(
        state,
        [&] {
            std::string bytes;
            const int descriptor = ::open(cache.c_str(), O_RDONLY);
            struct stat info {};
            if (descriptor >= 0 && ::fstat(descriptor, &info) == 0) {
                bytes.resize(static_cast<size_t>(info.st_size));
                benchmark::DoNotOptimize(::read(descriptor, bytes.data(), bytes.size()));
            }
            if (descriptor >= 0) ::close(descriptor);
        },
        [&] { loaded = vhtranslation::load_language(STRING("english")) == 0 && loaded; }, [] { fresh_manager(); });
    if (!loaded) state.SkipWithError("load failed");
    TRANSLATION_MANAGER::destroy();
}
BENCHMARK(BM_LanguageStartupAgainstReadingTheCache)->UseManualTime()->Unit(benchmark::kMillisecond);

// No cache yet: the text file is read, the cache written, then loaded.
void BM_LanguageStartupBuildingTheCache(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        folder().remove_cache();
        fresh_manager();
        state.ResumeTiming();
        if (vhtranslation::load_language(STRING("english")) != 0) state.SkipWithError("load failed");
    }
    TRANSLATION_MANAGER::destroy();
    state.SetItemsProcessed(state.iterations() * ENTRY_COUNT);
}
BENCHMARK(BM_LanguageStartupBuildingTheCache)->Unit(benchmark::kMillisecond)->Iterations(5);

// What a start-up pays when no cache can be written: the text file read
// straight into the table.
void BM_LanguageReadTextFileDirectly(benchmark::State& state) {
    const vhcore::FILE_ITEM_REFERENCE text = folder().text_file();
    for (auto _ : state) {
        state.PauseTiming();
        TRANSLATION_MANAGER* manager = fresh_manager();
        vhcore::INPUT_STREAM_REFERENCE stream = text->open_input_stream();
        state.ResumeTiming();
        if (vhtranslation::read_language_text_files(*manager, stream, {}) != 0) state.SkipWithError("read failed");
    }
    TRANSLATION_MANAGER::destroy();
    state.SetItemsProcessed(state.iterations() * ENTRY_COUNT);
}
BENCHMARK(BM_LanguageReadTextFileDirectly)->Unit(benchmark::kMillisecond)->Iterations(5);

std::string look_up(TRANSLATION_MANAGER& manager, uint32_t id) {
    return std::string(manager.get_translation(id).get_string().view());
}

// Texts the start-up did not preload: each look-up reads its block from the
// open cache.
void BM_LanguageFirstUseLookup(benchmark::State& state) {
    if (!ensure_cache(state)) return;
    size_t characters = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TRANSLATION_MANAGER* manager = fresh_manager();
        if (vhtranslation::load_language(STRING("english")) != 0 || manager->get_imp().preload_all) {
            state.SkipWithError("the language did not load with its usage ranking");
            break;
        }
        state.ResumeTiming();
        for (uint32_t id = FIRST_UNRANKED_ID; id < FIRST_UNRANKED_ID + LOOKUP_COUNT; ++id)
            characters += look_up(*manager, id).size();
    }
    benchmark::DoNotOptimize(characters);
    TRANSLATION_MANAGER::destroy();
    state.SetItemsProcessed(state.iterations() * LOOKUP_COUNT);
}
BENCHMARK(BM_LanguageFirstUseLookup)->Unit(benchmark::kMicrosecond);

// The same texts once they are in memory, for comparison.
void BM_LanguageLoadedLookup(benchmark::State& state) {
    if (!ensure_cache(state)) return;
    TRANSLATION_MANAGER* manager = fresh_manager();
    if (vhtranslation::load_language(STRING("english")) != 0) {
        state.SkipWithError("load failed");
        return;
    }
    for (uint32_t id = FIRST_UNRANKED_ID; id < FIRST_UNRANKED_ID + LOOKUP_COUNT; ++id) look_up(*manager, id);
    size_t characters = 0;
    for (auto _ : state) {
        for (uint32_t id = FIRST_UNRANKED_ID; id < FIRST_UNRANKED_ID + LOOKUP_COUNT; ++id)
            characters += look_up(*manager, id).size();
    }
    benchmark::DoNotOptimize(characters);
    TRANSLATION_MANAGER::destroy();
    state.SetItemsProcessed(state.iterations() * LOOKUP_COUNT);
}
BENCHMARK(BM_LanguageLoadedLookup)->Unit(benchmark::kMicrosecond);

}  // namespace
