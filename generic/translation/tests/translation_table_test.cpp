#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "generic/translation/translation_manager.h"
#include "generic/translation/translation_table.h"

namespace vhtranslation {
namespace {

// A cache stream whose texts the test reader makes up from the offset.
class FAKE_CACHE_STREAM final : public vhcore::INPUT_STREAM {
public:
    int64_t read(void*, int64_t) override { return 0; }
    int32_t seek(int64_t) override { return vhcore::STREAM_STATUS_GOOD; }
};

uint32_t read_fake_variants(vhcore::INPUT_STREAM&, TRANSLATION_ENTRY& entry) {
    entry.add_variant(vhcore::STRING::format("text %d", entry.stream_offset));
    return 1;
}

class TranslationTable : public ::testing::Test {
protected:
    void SetUp() override {
        manager = TRANSLATION_MANAGER::create({});
        manager->set_language(vhcore::SYMBOL::intern("english"));
        install_cache_variant_reader(read_fake_variants);
    }
    void TearDown() override { TRANSLATION_MANAGER::destroy(); }

    void attach_streams() {
        vhcore::INPUT_STREAM_REFERENCE base(new FAKE_CACHE_STREAM());
        vhcore::INPUT_STREAM_REFERENCE changes(new FAKE_CACHE_STREAM());
        manager->set_base_stream(base);
        manager->set_changes_stream(changes);
        EXPECT_FALSE(base);
    }
    std::string text_of(uint32_t id) { return std::string(manager->get_translation(id).get_string().view()); }
    size_t loaded_entries() {
        size_t n = 0;
        for (const TRANSLATION_ROW& row : manager->get_imp().table) n += row.entry->variants.empty() ? 0 : 1;
        return n;
    }

    TRANSLATION_MANAGER* manager = nullptr;
};

TEST_F(TranslationTable, VariantFallsBackToLowerVariantOfSameId) {
    manager->add_text_entry(12, vhcore::STRING("twelve console"), 4);
    manager->add_text_entry(10, vhcore::STRING("ten"), 1);
    manager->add_text_entry(10, vhcore::STRING("ten console"), 4);
    manager->add_text_entry(11, vhcore::STRING("eleven"), 1);
    manager->finish_table();
    EXPECT_EQ(manager->get_translation_count(), 4u);

    manager->get_imp().preferred_variant = 4;
    EXPECT_EQ(text_of(10), "ten console");
    EXPECT_EQ(text_of(11), "eleven");
    manager->get_imp().preferred_variant = 1;
    EXPECT_EQ(text_of(10), "ten");
    EXPECT_EQ(text_of(12), "");
    EXPECT_EQ(text_of(99), "");
}

// A cache lists its rows by variant, then id: a few sorted runs. Finished,
// the table is in (id, variant) order with equal rows in the order added,
// however many runs there were, also when the rows come after a larger one.
TEST_F(TranslationTable, FinishedTableIsInIdThenVariantOrder) {
    struct CASE {
        int32_t runs;
        bool after_larger_row;  // the table already holds id 60
    };
    for (const CASE c : {CASE{1, false}, CASE{3, false}, CASE{40, false}, CASE{1, true}}) {
        manager->clear_texts();
        if (c.after_larger_row) {
            manager->add_stream_entry(60, 1, 1, 0, 1);
            manager->finish_table();
        }
        std::vector<std::pair<uint32_t, uint32_t>> index;
        for (int32_t variant = 1; variant <= c.runs; ++variant) {
            for (uint32_t id = 1; id <= 50; id += static_cast<uint32_t>(variant)) {
                index.emplace_back(static_cast<uint32_t>(variant % 16) << 28 | id, 8 + index.size());
            }
        }
        manager->add_stream_entries(index, 0, 1);
        manager->finish_table();
        const std::vector<TRANSLATION_ROW>& table = manager->get_imp().table;
        ASSERT_EQ(table.size(), index.size() + (c.after_larger_row ? 1 : 0));
        for (size_t i = 1; i < table.size(); ++i) {
            const TRANSLATION_ROW& a = table[i - 1];
            const TRANSLATION_ROW& b = table[i];
            ASSERT_TRUE(a.id < b.id || (a.id == b.id && a.variant < b.variant) ||
                        (a.id == b.id && a.variant == b.variant && a.entry->stream_offset < b.entry->stream_offset))
                << c.runs << " runs, row " << i;
        }
    }
}

TEST_F(TranslationTable, ChangesStreamRedirectsOrAddsRows) {
    attach_streams();
    TRANSLATION_ENTRY* base = manager->add_stream_entry(5, 100, 1, 0, 1);
    manager->finish_table();
    EXPECT_EQ(manager->add_stream_entry(5, 200, 0, 1, 1), base);
    EXPECT_EQ(base->stream_selector, 0);
    EXPECT_EQ(base->keep_loaded, 1);
    manager->add_stream_entry(6, 300, 0, 0, 1);
    EXPECT_EQ(manager->get_translation_count(), 1u);
    manager->finish_table();
    EXPECT_EQ(manager->get_translation_count(), 2u);
    EXPECT_EQ(text_of(5), "text 200");
    EXPECT_EQ(text_of(6), "text 300");
}

TEST_F(TranslationTable, UsageCountedOnlyForFoundTexts) {
    manager->add_text_entry(7, vhcore::STRING("seven"), 1);
    manager->finish_table();
    manager->set_debug_flags(TRANSLATION_DEBUG_COUNT_USAGE);
    text_of(7);
    text_of(7);
    text_of(8);
    EXPECT_EQ(manager->get_usage_count(7), 2u);
    EXPECT_EQ(manager->get_usage_count(8), 0u);
    EXPECT_EQ(manager->get_imp().usage.count(8), 0u);
}

TEST_F(TranslationTable, EvictionFreesATenthOldestFirstKeepLast) {
    attach_streams();
    for (uint32_t id = 1; id <= 120; ++id) manager->add_stream_entry(id, static_cast<int32_t>(id), 1, id % 2, 1);
    manager->add_text_entry(500, vhcore::STRING("from text file"), 1);
    manager->finish_table();
    manager->get_imp().maximum_texts = 100;
    manager->preload(50);
    EXPECT_EQ(manager->get_imp().loaded_text_count, 100u);
    EXPECT_EQ(manager->get_imp().preload_all, 0);

    EXPECT_EQ(text_of(115), "text 115");  // 101 loaded: nothing freed yet
    EXPECT_EQ(manager->get_imp().loaded_text_count, 101u);
    EXPECT_EQ(text_of(116), "text 116");  // frees 10 of the never-used ones
    EXPECT_EQ(manager->get_imp().loaded_text_count, 92u);
    int unloaded = 0;
    for (const TRANSLATION_ROW& row : manager->get_imp().table) {
        if (row.id > 100 && row.id != 500) continue;  // never loaded
        if (row.entry->variants.empty()) {
            ++unloaded;
            EXPECT_EQ(row.entry->keep_loaded, 0) << row.id;
        }
    }
    EXPECT_EQ(unloaded, 10);
    EXPECT_EQ(text_of(500), "from text file");
}

// A text read from a text file has nothing to be read back from: even when it
// is the oldest, eviction leaves it alone.
TEST_F(TranslationTable, EvictionKeepsTextsThatCannotBeReloaded) {
    attach_streams();
    manager->add_text_entry(1000, vhcore::STRING("only copy"), 1);
    for (uint32_t id = 1; id <= 12; ++id) manager->add_stream_entry(id, static_cast<int32_t>(id), 1, 0, 1);
    manager->finish_table();
    manager->get_imp().maximum_texts = 10;
    EXPECT_EQ(text_of(1000), "only copy");
    for (uint32_t id = 1; id <= 12; ++id) text_of(id);
    EXPECT_TRUE(manager->get_imp().table[0].entry->variants.empty());  // id 1, the oldest cached text
    EXPECT_EQ(text_of(1000), "only copy");
}

TEST_F(TranslationTable, SmallMaximumFreesNothing) {
    attach_streams();
    for (uint32_t id = 1; id <= 12; ++id) manager->add_stream_entry(id, static_cast<int32_t>(id), 1, 0, 1);
    manager->finish_table();
    manager->get_imp().maximum_texts = 9;
    for (uint32_t id = 1; id <= 12; ++id) text_of(id);
    EXPECT_EQ(manager->get_imp().loaded_text_count, 12u);
    EXPECT_EQ(loaded_entries(), 12u);
}

TEST_F(TranslationTable, PreloadAllReleasesStreams) {
    attach_streams();
    for (uint32_t id = 1; id <= 5; ++id) manager->add_stream_entry(id, static_cast<int32_t>(id), 1, 0, 1);
    manager->finish_table();
    manager->preload(5);
    EXPECT_EQ(loaded_entries(), 5u);
    EXPECT_EQ(manager->get_imp().base_cache_stream, nullptr);
    EXPECT_EQ(manager->get_imp().changes_cache_stream, nullptr);
    TRANSLATION_ENTRY* late = manager->add_stream_entry(9, 9, 1, 0, 1);
    manager->finish_table();
    EXPECT_EQ(text_of(9), "");
    EXPECT_TRUE(late->variants.empty());
}

// Look-ups while another thread loads a language wait for the table instead
// of searching rows that are being moved.
TEST_F(TranslationTable, LookUpWhileLoading) {
    std::atomic<bool> done{false};
    std::thread reader([&] {
        while (!done.load()) {
            TRANSLATION found = manager->get_translation(3);
            EXPECT_EQ(found.get_id(), 3);
        }
    });
    for (int round = 0; round < 20; ++round) {
        for (int32_t id = 0; id < 500; ++id) manager->add_text_entry(id, vhcore::STRING("x"), 1);
        manager->finish_table();
    }
    done = true;
    reader.join();
    EXPECT_EQ(manager->get_translation_count(), 10000u);
}

}  // namespace
}  // namespace vhtranslation
