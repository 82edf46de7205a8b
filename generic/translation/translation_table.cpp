#include "generic/translation/translation_table.h"

#include "generic/translation/language_cache.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>

#include "generic/memory/allocation.h"

namespace vhtranslation {

namespace {

std::atomic<CACHE_VARIANT_READER> g_cache_variant_reader{nullptr};

using LOCK = std::lock_guard<std::recursive_mutex>;

bool row_less(const TRANSLATION_ROW& a, const TRANSLATION_ROW& b) {
    if (a.id != b.id) return a.id < b.id;
    return a.variant < b.variant;
}

// Age in look-ups since the entry was last used; the clock wraps at 65,536.
int32_t age_of(uint16_t clock, const TRANSLATION_ENTRY& entry) {
    int32_t age = static_cast<int32_t>(clock) - static_cast<int32_t>(entry.stamp);
    if (age < 0) age += 65535;
    return age;
}

bool exceeds(uint64_t count, int64_t maximum) { return static_cast<uint64_t>(maximum) < count; }

void release_stream(vhcore::INPUT_STREAM*& stream) {
    if (stream) stream->release_reference();
    stream = nullptr;
}

void take_stream(vhcore::INPUT_STREAM*& slot, vhcore::INPUT_STREAM_REFERENCE& stream) {
    release_stream(slot);
    if (stream) {
        slot = stream.get();
        slot->add_reference();
        stream = vhcore::INPUT_STREAM_REFERENCE();
    }
}

// Unloads the oldest entries until a tenth of the maximum is freed. Texts
// parsed from a text file (no stream offset) cannot be read again, so they
// are never unloaded.
void free_old_entries(TRANSLATION_MANAGER_IMP& imp) {
    const uint64_t target = static_cast<uint64_t>(imp.maximum_texts) / 10;
    if (target == 0) return;
    std::vector<TRANSLATION_ENTRY*>& list = imp.loaded_entries;
    if (list.empty()) {
        list.reserve(imp.table.size());
        for (const TRANSLATION_ROW& row : imp.table)
            if (row.entry) list.push_back(row.entry);
    }
    const auto loaded_end = std::partition(list.begin(), list.end(), [](const TRANSLATION_ENTRY* entry) {
        return !entry->variants.empty() && entry->stream_offset != 0;
    });
    const size_t loaded = static_cast<size_t>(loaded_end - list.begin());
    const size_t k = static_cast<size_t>(std::min<uint64_t>(target, loaded));
    const uint16_t clock = imp.use_clock;
    std::partial_sort(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(k), loaded_end,
                      [clock](const TRANSLATION_ENTRY* a, const TRANSLATION_ENTRY* b) {
                          const int32_t age_a = age_of(clock, *a);
                          const int32_t age_b = age_of(clock, *b);
                          if (age_a != age_b) return age_a > age_b;
                          return a->keep_loaded < b->keep_loaded;
                      });
    uint64_t freed = 0;
    for (size_t i = 0; i < k && freed < target; ++i) freed += list[i]->unload_variants();
    imp.loaded_text_count = imp.loaded_text_count > freed ? imp.loaded_text_count - freed : 0;
}

}  // namespace

void TRANSLATION_ENTRY_STORE::add_block(size_t at_least) {
    constexpr size_t FIRST_BLOCK = 256;
    constexpr size_t LARGEST_GROWN_BLOCK = 16384;
    size_t capacity = blocks_.empty() ? FIRST_BLOCK : std::min(blocks_.back().capacity * 2, LARGEST_GROWN_BLOCK);
    capacity = std::max(capacity, at_least);
    static_assert(alignof(TRANSLATION_ENTRY) <= alignof(std::max_align_t));
    BLOCK block;
    block.entries = static_cast<TRANSLATION_ENTRY*>(vhcore::allocate_memory(capacity * sizeof(TRANSLATION_ENTRY), 0));
    block.capacity = capacity;
    blocks_.push_back(block);
}

void TRANSLATION_ENTRY_STORE::reserve(size_t count) {
    if (count == 0) return;
    if (!blocks_.empty() && blocks_.back().capacity - blocks_.back().used >= count) return;
    add_block(count);
}

void TRANSLATION_ENTRY_STORE::clear() {
    for (BLOCK& block : blocks_) {
        std::destroy_n(block.entries, block.used);
        vhcore::free_memory(block.entries, 0);
    }
    blocks_.clear();
}

void install_cache_variant_reader(CACHE_VARIANT_READER reader) {
    g_cache_variant_reader.store(reader, std::memory_order_release);
}

TRANSLATION_ENTRY* TRANSLATION_MANAGER::add_text_entry(int32_t id, const vhcore::STRING& text, int32_t variant) {
    TRANSLATION_MANAGER_IMP& imp = imp_;
    LOCK hold(imp.lock);
    TRANSLATION_ENTRY* entry = imp.entries.make(text);
    imp.table.push_back({static_cast<uint32_t>(id), variant, entry});
    imp.table_sorted = 0;
    return entry;
}

TRANSLATION_ENTRY* TRANSLATION_MANAGER::add_stream_entry(uint32_t id, int32_t offset, uint8_t selector, uint8_t keep,
                                                         int32_t variant) {
    TRANSLATION_MANAGER_IMP& imp = imp_;
    LOCK hold(imp.lock);
    if (selector == 0) {
        const TRANSLATION_ROW key{id, variant, nullptr};
        const auto found = std::lower_bound(imp.table.begin(), imp.table.end(), key, row_less);
        if (found != imp.table.end() && found->id == id && found->variant == variant && found->entry) {
            found->entry->stream_offset = offset;
            found->entry->stream_selector = 0;
            found->entry->keep_loaded = keep;
            return found->entry;
        }
    }
    TRANSLATION_ENTRY* entry = imp.entries.make(offset, selector, keep);
    if (selector != 0) {
        imp.table.push_back({id, variant, entry});
        imp.table_sorted = 0;
    } else {
        imp.pending.push_back({id, variant, entry});
    }
    return entry;
}

void TRANSLATION_MANAGER::add_stream_entries(const std::vector<std::pair<uint32_t, uint32_t>>& index, uint32_t base,
                                             uint8_t selector) {
    TRANSLATION_MANAGER_IMP& imp = imp_;
    LOCK hold(imp.lock);
    if (selector != 0) {
        imp.table.reserve(imp.table.size() + index.size());
        imp.entries.reserve(index.size());
    }
    // Rows that arrive in order leave a sorted table sorted, and finish_table
    // with nothing to do.
    bool in_order = imp.table_sorted != 0;
    for (const auto& [key, value] : index) {
        const uint32_t id = key & CACHE_MAXIMUM_ID;
        const int32_t variant = static_cast<int32_t>(key >> 28);
        const auto offset = static_cast<int32_t>((value & ~CACHE_KEEP_FLAG) - base);
        const auto keep = static_cast<uint8_t>(value >> 31);
        if (selector == 0) {
            add_stream_entry(id, offset, selector, keep, variant);
            continue;
        }
        const TRANSLATION_ROW row{id, variant, imp.entries.make(offset, selector, keep)};
        if (in_order && !imp.table.empty() && row_less(row, imp.table.back())) in_order = false;
        imp.table.push_back(row);
    }
    if (selector != 0 && !index.empty()) imp.table_sorted = in_order ? 1 : 0;
}

void TRANSLATION_MANAGER::finish_table() {
    TRANSLATION_MANAGER_IMP& imp = imp_;
    LOCK hold(imp.lock);
    if (!imp.pending.empty()) {
        imp.table.insert(imp.table.end(), imp.pending.begin(), imp.pending.end());
        imp.table_sorted = 0;
    }
    std::vector<TRANSLATION_ROW>().swap(imp.pending);
    // Caches list their texts in order of variant, then id: a few sorted
    // runs, merged as they stand (as stable as sorting them afresh).
    if (!imp.table_sorted) {
        std::vector<size_t> run_ends;
        constexpr size_t MOST_RUNS = 32;
        for (size_t i = 1; i < imp.table.size() && run_ends.size() <= MOST_RUNS; ++i)
            if (row_less(imp.table[i], imp.table[i - 1])) run_ends.push_back(i);
        if (run_ends.size() > MOST_RUNS) {
            std::stable_sort(imp.table.begin(), imp.table.end(), row_less);
        } else {
            const auto first = imp.table.begin();
            for (size_t k = 0; k < run_ends.size(); ++k) {
                const size_t next = k + 1 < run_ends.size() ? run_ends[k + 1] : imp.table.size();
                std::inplace_merge(first, first + static_cast<std::ptrdiff_t>(run_ends[k]),
                                   first + static_cast<std::ptrdiff_t>(next), row_less);
            }
        }
    }
    imp.table_sorted = 1;
}

void TRANSLATION_MANAGER::set_base_stream(vhcore::INPUT_STREAM_REFERENCE& stream) {
    TRANSLATION_MANAGER_IMP& imp = imp_;
    LOCK hold(imp.lock);
    take_stream(imp.base_cache_stream, stream);
}

void TRANSLATION_MANAGER::set_changes_stream(vhcore::INPUT_STREAM_REFERENCE& stream) {
    TRANSLATION_MANAGER_IMP& imp = imp_;
    LOCK hold(imp.lock);
    take_stream(imp.changes_cache_stream, stream);
}

void TRANSLATION_MANAGER::load_entry(TRANSLATION_ENTRY* entry) {
    TRANSLATION_MANAGER_IMP& imp = imp_;
    LOCK hold(imp.lock);
    if (!entry || entry->stream_offset == 0) return;
    vhcore::INPUT_STREAM* stream = entry->stream_selector ? imp.base_cache_stream : imp.changes_cache_stream;
    const CACHE_VARIANT_READER reader = g_cache_variant_reader.load(std::memory_order_acquire);
    if (!stream || !reader) return;
    if (exceeds(imp.loaded_text_count, imp.maximum_texts)) free_old_entries(imp);
    if (stream->seek(entry->stream_offset) != vhcore::STREAM_STATUS_GOOD) return;
    imp.loaded_text_count += reader(*stream, *entry);
}

void TRANSLATION_MANAGER::preload(uint32_t count) {
    TRANSLATION_MANAGER_IMP& imp = imp_;
    LOCK hold(imp.lock);
    if (exceeds(count, imp.maximum_texts)) imp.maximum_texts = 2 * static_cast<int64_t>(count);
    for (const TRANSLATION_ROW& row : imp.table) {
        if (imp.preload_all ||
            (row.entry && row.entry->keep_loaded && row.variant == static_cast<int32_t>(imp.preferred_variant)))
            load_entry(row.entry);
        if (imp.loaded_text_count >= static_cast<uint64_t>(imp.maximum_texts)) {
            imp.preload_all = 0;
            break;
        }
    }
    if (imp.preload_all) {
        release_stream(imp.base_cache_stream);
        release_stream(imp.changes_cache_stream);
    } else if (imp.maximum_texts == -1) {
        imp.maximum_texts = std::max<int64_t>(1000, 2 * static_cast<int64_t>(imp.loaded_text_count));
    }
}

void TRANSLATION_MANAGER::clear_texts() {
    TRANSLATION_MANAGER_IMP& imp = imp_;
    LOCK hold(imp.lock);
    imp.table.clear();
    imp.pending.clear();
    imp.entries.clear();
    imp.usage.clear();
    imp.loaded_entries.clear();
    imp.table_sorted = 1;
    imp.loaded_text_count = 0;
    imp.use_clock = 0;
}

size_t TRANSLATION_MANAGER::get_translation_count() const {
    const TRANSLATION_MANAGER_IMP& imp = imp_;
    LOCK hold(imp.lock);
    return imp.table.size();
}

uint32_t TRANSLATION_MANAGER::get_usage_count(uint32_t id) const {
    const TRANSLATION_MANAGER_IMP& imp = imp_;
    LOCK hold(imp.lock);
    const auto found = imp.usage.find(id);
    return found == imp.usage.end() ? 0 : found->second;
}

TRANSLATION TRANSLATION_MANAGER::get_translation(uint32_t id) {
    LOCK hold(imp_.lock);
    const int32_t variant = static_cast<int32_t>(imp_.preferred_variant);
    TRANSLATION_ENTRY* entry = nullptr;
    const TRANSLATION_ROW key{id, variant, nullptr};
    const auto found = std::lower_bound(imp_.table.begin(), imp_.table.end(), key, row_less);
    if (found != imp_.table.end() && found->id == id && found->variant == variant) {
        entry = found->entry;
    } else if (variant != 1 && found != imp_.table.begin() && (found - 1)->id == id) {
        // The same text in the largest variant below the one asked for.
        entry = (found - 1)->entry;
    }
    if (entry) {
        entry->stamp = imp_.use_clock++;
        if (entry->variants.empty()) load_entry(entry);
        if (get_debug_flags() & TRANSLATION_DEBUG_COUNT_USAGE) ++imp_.usage[id];
    }
    return TRANSLATION(entry, vhcore::STRING(), static_cast<int32_t>(id));
}

}  // namespace vhtranslation
