#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "generic/files/data_file_streams.h"
#include "generic/files/tests/temp_tree.h"
#include "generic/streams/stream_values.h"
#include "generic/translation/language_cache.h"
#include "generic/translation/translation_manager.h"
#include "generic/translation/translation_usage.h"

namespace vhtranslation {
namespace {

using vhcore::testing::TEMP_TREE;

uint32_t u32(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}
void put_u32(std::string& bytes, size_t at, uint32_t v) { std::memcpy(bytes.data() + at, &v, 4); }

std::string le16_with_mark(const std::string& ascii) {
    std::string out("\xFF\xFE", 2);
    for (char c : ascii) {
        out.push_back(c);
        out.push_back('\0');
    }
    return out;
}

// Index records of a cache file: key -> value.
std::map<uint32_t, uint32_t> index_of(const std::string& cache) {
    std::map<uint32_t, uint32_t> records;
    const uint32_t at = u32(cache, 8);
    const uint32_t count = u32(cache, at);
    for (uint32_t i = 0; i < count; ++i) records[u32(cache, at + 4 + 8 * i)] = u32(cache, at + 8 + 8 * i);
    return records;
}

const char* const kBase =
    "LANGNAME: English\n"
    "KEY-5: greeting\nSTR-1: Hello\nSTR-2: Hello\n"
    "KEY-6: farewell\nSTR-1: Goodbye\nSTR-3: Bye\n"
    "KEY-7: team\nSTR-1: Team\n";

class LanguageCache : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tree.ok());
        manager = TRANSLATION_MANAGER::create({});
        manager->set_language(vhcore::SYMBOL::intern("english"));
        tree.make_folder("languages");
        tree.make_folder("languages/changes");
    }
    void TearDown() override { TRANSLATION_MANAGER::destroy(); }

    vhcore::FILE_ITEM_REFERENCE item(const std::string& relative) { return tree.item(relative); }
    bool build(const char* text_file, const char* changes = nullptr) {
        LANGUAGE_CACHE_CREATOR creator(item(text_file), changes ? item(changes) : vhcore::FILE_ITEM_REFERENCE(),
                                       {});
        return creator.create(true);
    }
    bool load(const char* cache, uint32_t expected, const char* changes = nullptr) {
        vhcore::INPUT_STREAM_REFERENCE changes_stream;
        if (changes) changes_stream = item(changes)->open_input_stream();
        return load_language_cache(*manager, item(cache)->open_input_stream(), changes_stream, expected, 0, 0);
    }
    // Texts of (id, variant) as the table answers them, loading from the cache.
    std::vector<std::string> texts(uint32_t id, int32_t variant) {
        std::vector<std::string> out;
        const TRANSLATION_ROW* found = nullptr;
        for (const TRANSLATION_ROW& row : manager->get_imp().table)
            if (row.id == id && row.variant <= variant) found = &row;  // nearest lower variant
        if (!found || found->id != id) return out;
        if (found->entry->variants.empty()) manager->load_entry(found->entry);
        for (const TRANSLATION_VARIANT* v : found->entry->variants)
            out.emplace_back(v->chunks.empty() ? "" : v->chunks[0]->text.view());
        return out;
    }

    TEMP_TREE tree;
    TRANSLATION_MANAGER* manager = nullptr;
};

using TEXTS = std::vector<std::string>;

TEST_F(LanguageCache, BuildThenReloadGivesTheSameTexts) {
    for (const std::string& file : {std::string(kBase), le16_with_mark(kBase)}) {
        tree.write("languages/english.ltf", file);
        ASSERT_TRUE(build("languages/english.ltf"));
        const std::string cache = tree.read("languages/english.ltc");
        ASSERT_GT(cache.size(), 24u);
        EXPECT_EQ(u32(cache, 12), file.size());
        EXPECT_EQ(u32(cache, 16), 7u);
        EXPECT_EQ(cache.substr(20, 7), "English");
        EXPECT_EQ(u32(cache, 27), 0u);  // no preload file
        // id 5 variant 2 repeats variant 1: one block, one record.
        const auto index = index_of(cache);
        EXPECT_EQ(index.size(), 4u);
        EXPECT_TRUE(index.count((1u << 28) | 5));
        EXPECT_FALSE(index.count((2u << 28) | 5));
        EXPECT_TRUE(index.count((3u << 28) | 6));
        EXPECT_EQ(index.at((1u << 28) | 5), 31u);  // first block follows the preload count
        EXPECT_EQ(static_cast<uint8_t>(cache[31]), 1u);

        manager->clear_texts();
        ASSERT_TRUE(load("languages/english.ltc", static_cast<uint32_t>(file.size())));
        EXPECT_EQ(texts(5, 1), TEXTS{"Hello"});
        EXPECT_EQ(texts(5, 2), TEXTS{"Hello"});
        EXPECT_EQ(texts(6, 1), TEXTS{"Goodbye"});
        EXPECT_EQ(texts(6, 3), TEXTS{"Bye"});
        EXPECT_EQ(texts(7, 1), TEXTS{"Team"});
    }
}

TEST_F(LanguageCache, SourceSizeMismatchRejectsTheCache) {
    std::string file = "KEY-1: a\nSTR-1: One\n#";
    file.append(1000 - file.size() - 1, 'x');
    file.push_back('\n');
    ASSERT_EQ(file.size(), 1000u);
    tree.write("languages/english.ltf", file);
    ASSERT_TRUE(build("languages/english.ltf"));
    EXPECT_FALSE(load("languages/english.ltc", 1001));
    EXPECT_TRUE(load("languages/english.ltc", 0));
    EXPECT_EQ(texts(1, 1), TEXTS{"One"});
}

TEST_F(LanguageCache, PreloadRanksMarkTheTopThousandAndOne) {
    {
        vhcore::DATA_FILE_HEADER record;
        vhcore::default_data_file_header(record);
        vhcore::FILE_ITEM_REFERENCE ltp = item("languages/")->create_child("preload", preload_extension_symbol());
        vhcore::OUTPUT_STREAM_REFERENCE out = vhcore::open_data_file_output_stream(record, ltp.get(), 4, 0);
        ASSERT_TRUE(out);
        for (uint32_t v : {2u, 5u, 1000u, 6u, 1001u}) vhcore::write_uint32(*out, v);
        ASSERT_EQ(out->flush(), vhcore::STREAM_STATUS_GOOD);
    }
    tree.write("languages/english.ltf", "KEY-5: a\nSTR-1: Five\nKEY-6: b\nSTR-1: Six\n");
    ASSERT_TRUE(build("languages/english.ltf"));
    const std::string cache = tree.read("languages/english.ltc");
    EXPECT_EQ(u32(cache, 20), 1u);  // preload count after an empty name
    const auto index = index_of(cache);
    EXPECT_EQ(index.at((1u << 28) | 5) & CACHE_KEEP_FLAG, CACHE_KEEP_FLAG);
    EXPECT_EQ(index.at((1u << 28) | 6) & CACHE_KEEP_FLAG, 0u);

    ASSERT_TRUE(load("languages/english.ltc", 0));
    EXPECT_EQ(manager->get_imp().preload_all, 0);
    // Only the ranked entry was read up front.
    for (const TRANSLATION_ROW& row : manager->get_imp().table)
        EXPECT_EQ(row.entry->variants.empty(), row.id == 6) << row.id;
}

TEST_F(LanguageCache, WordTableWithAGap) {
    CACHE_WORD_TABLE table(3);
    table[0] = {true, {{"the", "der"}}};
    table[2] = {true, {{"the", "das"}, {"a", "ein"}}};
    vhcore::FILE_ITEM_REFERENCE file = item("languages/")->create_child("words", vhcore::SYMBOL::intern(".bin"));
    {
        vhcore::OUTPUT_STREAM_REFERENCE out = file->open_output_stream(0);
        ASSERT_TRUE(write_word_table(table, *out));
        out->flush();
    }
    const std::string bytes = tree.read("languages/words.bin");
    ASSERT_GE(bytes.size(), 6u);
    EXPECT_EQ(bytes.substr(0, 2), std::string("\x03\x00", 2));
    EXPECT_EQ(bytes[2], 1);
    // slot 0: count 1, "the" (4 + 3) and "der" (4 + 3); then slot 1 absent.
    EXPECT_EQ(bytes[2 + 1 + 2 + 14], 0);
    vhcore::INPUT_STREAM_REFERENCE in = file->open_input_stream();
    ASSERT_TRUE(read_word_table(*manager, *in, true));
    const vhcore::SYMBOL the = vhcore::SYMBOL::intern("the");
    EXPECT_EQ(manager->find_prefix_word(the, 0).view(), "der");
    EXPECT_TRUE(manager->find_prefix_word(the, 1).is_empty());
    EXPECT_EQ(manager->find_prefix_word(the, 2).view(), "das");
}

TEST_F(LanguageCache, DamagedCachesAreRejectedAndRebuilt) {
    tree.write("languages/english.ltf", kBase);
    ASSERT_TRUE(build("languages/english.ltf"));
    const std::string good = tree.read("languages/english.ltc");
    const uint32_t index_at = u32(good, 8);
    struct CASE {
        const char* what;
        std::string bytes;
    };
    std::vector<CASE> cases;
    cases.push_back({"truncated", good.substr(0, good.size() - 5)});
    cases.push_back({"unfinished", good});
    put_u32(cases.back().bytes, 8, 0);
    cases.push_back({"huge entry count", good});
    put_u32(cases.back().bytes, index_at, 0xFFFFFFFF);
    cases.push_back({"block beyond the index", good});
    put_u32(cases.back().bytes, index_at + 8, index_at + 100);
    cases.push_back({"wrong type", good});
    cases.back().bytes[4] ^= 0x20;
    cases.push_back({"huge name", good});
    put_u32(cases.back().bytes, 16, 0x7FFFFFF0);
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        tree.write("languages/english.ltc", c.bytes);
        manager->clear_texts();
        EXPECT_FALSE(load("languages/english.ltc", 0));
        EXPECT_EQ(manager->get_translation_count(), 0u);  // nothing half-loaded
        manager->clear_texts();
        ASSERT_EQ(load_language_files(*manager, item("languages/english.ltf"), {}, {}), 0);
        EXPECT_EQ(texts(6, 3), TEXTS{"Bye"});
        EXPECT_EQ(tree.read("languages/english.ltc"), good);
    }
    // A text block whose count runs past the file: the entry reads nothing.
    std::string bad_block = good;
    bad_block[31] = static_cast<char>(200);
    tree.write("languages/english.ltc", bad_block);
    manager->clear_texts();
    ASSERT_TRUE(load("languages/english.ltc", 0));
    EXPECT_TRUE(texts(5, 1).empty());
    EXPECT_EQ(texts(7, 1), TEXTS{"Team"});
}

TEST_F(LanguageCache, ChangesCacheHoldsOnlyDifferences) {
    tree.write("languages/english.ltf", kBase);
    // id 6 variant 3 repeats variant 1 of the changes but not the language's own.
    tree.write("languages/changes/english.ltf", "KEY-5: greeting\nSTR-1: Hello\nKEY-7: team\nSTR-1: Squad\n"
                                                "KEY-9: new\nSTR-1: Fresh\nSTR-2: Fresh\n"
                                                "KEY-6: farewell\nSTR-1: Ciao\nSTR-3: Ciao\n");
    ASSERT_TRUE(build("languages/english.ltf", "languages/changes/english.ltf"));
    const auto changes = index_of(tree.read("languages/changes/english.ltc"));
    EXPECT_EQ(changes.size(), 4u);
    EXPECT_FALSE(changes.count((1u << 28) | 5));
    EXPECT_TRUE(changes.count((1u << 28) | 7));
    EXPECT_TRUE(changes.count((1u << 28) | 9));
    EXPECT_FALSE(changes.count((2u << 28) | 9));
    EXPECT_TRUE(changes.count((3u << 28) | 6));

    ASSERT_TRUE(load("languages/english.ltc", 0, "languages/changes/english.ltc"));
    EXPECT_EQ(texts(5, 1), TEXTS{"Hello"});
    EXPECT_EQ(texts(7, 1), TEXTS{"Squad"});
    EXPECT_EQ(texts(9, 2), TEXTS{"Fresh"});
    EXPECT_EQ(texts(6, 3), TEXTS{"Ciao"});
}

TEST_F(LanguageCache, UnwritableCacheStillAppliesTheChanges) {
    tree.write("languages/english.ltf", kBase);
    tree.write("languages/changes/english.ltf", "KEY-7: team\nSTR-1: Squad\n");
    // A folder where the cache file should go: the cache cannot be written.
    tree.make_folder("languages/english.ltc");
    EXPECT_FALSE(build("languages/english.ltf", "languages/changes/english.ltf"));
    ASSERT_EQ(load_language_files(*manager, item("languages/english.ltf"), item("languages/changes/english.ltf"), {}),
              0);
    EXPECT_EQ(texts(7, 1), TEXTS{"Squad"});
    EXPECT_EQ(texts(6, 1), (TEXTS{"Goodbye", "Bye"}));  // read directly: one entry per block
}

TEST_F(LanguageCache, HandMadeIndexRecordIsDecoded) {
    // Header bytes as the writer makes them; everything after is laid out by hand.
    tree.write("languages/english.ltf", "KEY-1: a\nSTR-1: One\n");
    ASSERT_TRUE(build("languages/english.ltf"));
    const std::string made = tree.read("languages/english.ltc");
    ASSERT_EQ(made.substr(0, 2), std::string("\x03\x01", 2));
    ASSERT_EQ(made.substr(6, 2), std::string("\x10\x00", 2));

    std::string bytes = made.substr(0, 8);
    bytes.resize(1024, '\0');
    put_u32(bytes, 12, 0);  // no source size
    put_u32(bytes, 16, 0);  // empty name
    put_u32(bytes, 20, 1);  // one preloaded text
    bytes += std::string("\x01\x05\x00\x00\x00", 5) + "Hallo";
    put_u32(bytes, 8, static_cast<uint32_t>(bytes.size()));
    bytes += std::string(12, '\0');
    put_u32(bytes, bytes.size() - 12, 1);
    put_u32(bytes, bytes.size() - 8, 0x40000123);
    put_u32(bytes, bytes.size() - 4, 0x80000400);
    bytes += std::string(4, '\0');  // two empty word tables
    tree.write("languages/english.ltc", bytes);

    ASSERT_TRUE(load("languages/english.ltc", 1000));
    const auto& table = manager->get_imp().table;
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].id, 291u);
    EXPECT_EQ(table[0].variant, 4);
    EXPECT_EQ(table[0].entry->keep_loaded, 1);
    EXPECT_EQ(table[0].entry->stream_offset, 1024 - 8);  // the stream starts after the header
    EXPECT_EQ(texts(291, 4), TEXTS{"Hallo"});
}

TEST_F(LanguageCache, ChangesWithoutGrammarWordsKeepTheLanguagesOwn) {
    tree.write("languages/english.ltf", std::string(kBase) + "GENDERINFO: 2, f, la, \"la \", <blank>\n");
    const vhcore::SYMBOL la = vhcore::SYMBOL::intern("la");
    struct CASE {
        const char* changes;
        const char* form_2;
    };
    const CASE cases[] = {
        {"KEY-7: team\nSTR-1: Squad\n", "la "},
        {"KEY-7: team\nSTR-1: Squad\nGENDERINFO: 2, f, la, l', <blank>\n", "l'"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.changes);
        tree.write("languages/changes/english.ltf", c.changes);
        // From the caches...
        ASSERT_EQ(load_language_files(*manager, item("languages/english.ltf"), item("languages/changes/english.ltf"),
                                      {}),
                  0);
        ASSERT_TRUE(tree.exists("languages/changes/english.ltc"));
        EXPECT_EQ(manager->find_prefix_word(la, 2).view(), c.form_2);
        EXPECT_EQ(texts(7, 1), TEXTS{"Squad"});
        // ...and straight from the text files.
        manager->clear_texts();
        manager->get_imp().prefix_words.clear();
        EXPECT_EQ(read_language_text_files(*manager, item("languages/english.ltf")->open_input_stream(),
                                           item("languages/changes/english.ltf")->open_input_stream()),
                  0);
        EXPECT_EQ(manager->find_prefix_word(la, 2).view(), c.form_2);
        EXPECT_EQ(texts(7, 1), TEXTS{"Squad"});
        // Read directly, a block's texts are the variants of one entry.
        EXPECT_EQ(texts(5, 1), (TEXTS{"Hello", "Hello"}));
    }
}

TEST_F(LanguageCache, StaleChangesCacheIsRebuilt) {
    tree.write("languages/english.ltf", kBase);
    tree.write("languages/changes/english.ltf", "KEY-7: team\nSTR-1: Squad\n");
    const auto text = item("languages/english.ltf");
    const auto changes = item("languages/changes/english.ltf");
    ASSERT_EQ(load_language_files(*manager, text, changes, {}), 0);
    EXPECT_EQ(texts(7, 1), TEXTS{"Squad"});
    tree.write("languages/changes/english.ltf", "KEY-7: team\nSTR-1: Players\n");
    ASSERT_EQ(load_language_files(*manager, text, changes, {}), 0);
    EXPECT_EQ(texts(7, 1), TEXTS{"Players"});
}

TEST_F(LanguageCache, FallbackFolderHoldsBothCachesApart) {
    tree.write("languages/english.ltf", kBase);
    tree.write("languages/changes/english.ltf", "KEY-7: team\nSTR-1: Squad\n");
    tree.make_folder("languages/english.ltc");
    tree.make_folder("languages/changes/english.ltc");
    tree.make_folder("fallback");
    const auto text = item("languages/english.ltf");
    const auto changes = item("languages/changes/english.ltf");
    for (int pass = 0; pass < 2; ++pass) {  // built, then loaded as it stands
        SCOPED_TRACE(pass);
        ASSERT_EQ(load_language_files(*manager, text, changes, item("fallback/")), 0);
        EXPECT_EQ(texts(7, 1), TEXTS{"Squad"});
        EXPECT_EQ(texts(6, 3), TEXTS{"Bye"});
        EXPECT_EQ(manager->get_imp().base_cache_stream != nullptr, manager->get_imp().preload_all == 0);
    }
    EXPECT_EQ(index_of(tree.read("fallback/english.ltc")).size(), 4u);
    EXPECT_EQ(index_of(tree.read("fallback/changes/english.ltc")).size(), 1u);
}

TEST_F(LanguageCache, TextFileErrorKeepsWhatWasReadAndTellsTheStatus) {
    tree.write("languages/english.ltf", "KEY-1: a\nSTR-1: One\nBOGUS: x\nKEY-2: b\nSTR-1: Two\n");
    EXPECT_EQ(load_language_files(*manager, item("languages/english.ltf"), {}, {}),
              static_cast<int32_t>(LTF_STATUS_UNKNOWN_KEY));
    EXPECT_FALSE(tree.exists("languages/english.ltc"));
    EXPECT_EQ(texts(1, 1), TEXTS{"One"});
    EXPECT_TRUE(texts(2, 1).empty());
    EXPECT_EQ(load_language_files(*manager, item("languages/missing.ltf"), {}, {}), 1);
}

}  // namespace
}  // namespace vhtranslation
