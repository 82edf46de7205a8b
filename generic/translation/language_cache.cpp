#include "generic/translation/language_cache.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <new>

#include "generic/files/data_file_streams.h"
#include "generic/streams/stream_reading.h"
#include "generic/streams/stream_values.h"
#include "generic/streams/text_reader.h"
#include "generic/translation/translation_table.h"
#include "generic/translation/translation_usage.h"

namespace vhtranslation {

using vhcore::INPUT_STREAM;
using vhcore::INPUT_STREAM_REFERENCE;
using vhcore::OUTPUT_STREAM;
using vhcore::STRING;

namespace {

bool write_cache_string(OUTPUT_STREAM& stream, const STRING& text) {
    vhcore::write_uint32(stream, static_cast<uint32_t>(text.length()));
    if (text.length() > 0) stream.write(text.c_str(), text.length());
    return stream.is_good();
}

// Counts and lengths come from the file: never trust one beyond what the
// stream still holds.
bool fits(const INPUT_STREAM& stream, uint64_t count, uint64_t unit) {
    const int64_t remaining = vhcore::get_remaining_size(stream);
    return remaining < 0 || count * unit <= static_cast<uint64_t>(remaining);
}

bool read_cache_string(INPUT_STREAM& stream, STRING& text) {
    text.clear();
    uint32_t length = 0;
    if (vhcore::read_uint32(stream, length) != vhcore::STREAM_STATUS_GOOD) return false;
    return vhcore::read_sized_string(stream, length, text);
}

bool same_texts(const std::vector<STRING>& a, const std::vector<STRING>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].view() != b[i].view()) return false;
    return true;
}

uint32_t cache_type_code() { return vhcore::data_file_type_code(ltc_extension_symbol()); }

const struct CACHE_READER_INSTALLER {
    CACHE_READER_INSTALLER() { install_cache_variant_reader(&read_entry_texts); }
} g_cache_reader_installer;

}  // namespace

LANGUAGE_CACHE_CREATOR::LANGUAGE_CACHE_CREATOR(LTF_STREAM_RESOURCE_IMP* text, LTF_STREAM_RESOURCE_IMP* changes,
                                               const vhcore::FILE_ITEM_REFERENCE& fallback)
    : fallback_folder(fallback) {
    if (text) {
        base_text_file = text->get_file();
        base_text_stream = text->get_stream();
        if (base_text_file) cache_name = base_text_file->get_name();
    }
    if (changes) {
        changes_text_file = changes->get_file();
        changes_text_stream = changes->get_stream();
    }
}

LANGUAGE_CACHE_CREATOR::LANGUAGE_CACHE_CREATOR(const vhcore::FILE_ITEM_REFERENCE& text_file,
                                               const vhcore::FILE_ITEM_REFERENCE& changes_file,
                                               const vhcore::FILE_ITEM_REFERENCE& fallback)
    : base_text_file(text_file), changes_text_file(changes_file), fallback_folder(fallback) {
    if (base_text_file) {
        base_text_stream = base_text_file->open_input_stream();
        cache_name = base_text_file->get_name();
    }
    if (changes_text_file) changes_text_stream = changes_text_file->open_input_stream();
}

void LANGUAGE_CACHE_CREATOR::add_cache_text(uint32_t id, uint32_t file_index, const STRING& text, int32_t variant) {
    // The index key holds 28 bits of id and 4 of variant; a text file that
    // needs more is read directly instead of being cached.
    if (id > CACHE_MAXIMUM_ID || variant < 0 || variant > CACHE_MAXIMUM_VARIANT) {
        rejected_input = true;
        return;
    }
    std::vector<STRING>& texts = (file_index == 0 ? base_texts : changes_texts)[{id, variant}];
    if (texts.size() >= 255) {
        rejected_input = true;
        return;
    }
    texts.push_back(text);
}

void LANGUAGE_CACHE_CREATOR::add_cache_word_pair(int32_t form, const vhcore::SYMBOL& word, const STRING& text,
                                                 bool is_prefix) {
    if (form < 0 || form >= 0xFFFF) {
        rejected_input = true;
        return;
    }
    CACHE_WORD_TABLE& table = is_prefix ? prefix_words : suffix_words;
    if (table.size() <= static_cast<size_t>(form)) table.resize(static_cast<size_t>(form) + 1);
    CACHE_WORD_SLOT& slot = table[static_cast<size_t>(form)];
    if (slot.pairs.size() >= 0xFFFF) {
        rejected_input = true;
        return;
    }
    slot.present = true;
    slot.pairs.emplace_back(word.get_name(), text);
}

int32_t LANGUAGE_CACHE_CREATOR::read_text_file(const INPUT_STREAM_REFERENCE& stream, uint32_t file_index) {
    if (!stream) return vhcore::STREAM_STATUS_NOT_POSSIBLE;
    if (stream->get_position() != 0 && stream->seek(0) != vhcore::STREAM_STATUS_GOOD) return stream->status;
    vhcore::STRING_READER_REFERENCE reader;
    if (!vhcore::STRING_READER::create(reader, stream, vhcore::TEXT_ENCODING_DETECT))
        return vhcore::STREAM_STATUS_NOT_POSSIBLE;
    LTF_READER ltf(nullptr, this, file_index);
    int32_t status = 0;
    vhcore::KEY_VALUE_READER::read(ltf, status, *reader);
    if (status == 0 && rejected_input) return vhcore::STREAM_STATUS_NOT_POSSIBLE;
    return status;
}

bool LANGUAGE_CACHE_CREATOR::create(bool check_sizes) {
    if (!base_text_file) return false;
    if (read_text_file(base_text_stream, 0) != 0) return false;
    vhcore::FILE_ITEM_REFERENCE folder = base_text_file->get_parent();
    // The format keeps the low 32 bits of the size.
    uint32_t size = check_sizes ? static_cast<uint32_t>(base_text_file->get_size()) : 0;
    if (!write_language_cache(folder, size, 0)) return false;
    if (changes_text_file) {
        folder = changes_text_file->get_parent();
        prefix_words.clear();
        suffix_words.clear();
        if (read_text_file(changes_text_stream, 1) != 0) return false;
        for (auto it = changes_texts.begin(); it != changes_texts.end();) {
            const auto base = base_texts.find(it->first);
            if (base != base_texts.end() && same_texts(base->second, it->second))
                it = changes_texts.erase(it);
            else
                ++it;
        }
        size = check_sizes ? static_cast<uint32_t>(changes_text_file->get_size()) : 0;
        if (!write_language_cache(folder, size, 1)) return false;
    }
    return true;
}

bool write_cache_index(const CACHE_INDEX& index, OUTPUT_STREAM& stream) {
    vhcore::write_uint32(stream, static_cast<uint32_t>(index.size()));
    for (const auto& [key, value] : index) {
        vhcore::write_uint32(stream, key);
        vhcore::write_uint32(stream, value);
    }
    return stream.is_good();
}

bool write_word_table(const CACHE_WORD_TABLE& table, OUTPUT_STREAM& stream) {
    if (table.size() > 0xFFFF) return false;
    vhcore::write_uint16(stream, static_cast<uint16_t>(table.size()));
    for (const CACHE_WORD_SLOT& slot : table) {
        vhcore::write_uint8(stream, slot.present ? 1 : 0);
        if (!slot.present) continue;
        if (slot.pairs.size() > 0xFFFF) return false;
        vhcore::write_uint16(stream, static_cast<uint16_t>(slot.pairs.size()));
        for (const auto& [word, text] : slot.pairs) {
            write_cache_string(stream, word);
            write_cache_string(stream, text);
        }
    }
    return stream.is_good();
}

bool LANGUAGE_CACHE_CREATOR::write_language_cache(const vhcore::FILE_ITEM_REFERENCE& folder, uint32_t source_size,
                                                  uint32_t file_index) {
    if (!folder) return false;
    vhcore::DATA_FILE_HEADER record;
    vhcore::OUTPUT_STREAM_REFERENCE out;
    auto open_in = [&](vhcore::FILE_ITEM* target) {
        if (!target) return;
        vhcore::FILE_ITEM_REFERENCE item = target->create_child(cache_name, ltc_extension_symbol());
        if (!item) return;
        vhcore::default_data_file_header(record);
        out = vhcore::open_data_file_output_stream(record, item.get(), LANGUAGE_CACHE_VERSION, 0);
    };
    open_in(folder.get());
    if (!out && fallback_folder) {
        // Both caches carry the language's name: the changes cache goes one
        // folder down so that it does not replace the language's cache.
        vhcore::FILE_ITEM_REFERENCE target = fallback_folder;
        if (file_index != 0) target = fallback_folder->create_child_item(STRING("changes"));
        open_in(target.get());
    }
    if (!out) return false;

    const std::map<uint32_t, uint32_t> ranks = read_preload_ranks(folder.get());
    // Stream positions start after the header; the file's positions do not.
    const uint32_t base = record.header_length;
    const int64_t index_slot = out->get_position();
    vhcore::write_uint32(*out, 0);
    vhcore::write_uint32(*out, source_size);
    write_cache_string(*out, language_name);
    uint32_t preload_count = 0;
    for (const auto& [id, rank] : ranks)
        if (id != 0xFFFFFFFFu && rank < CACHE_PRELOAD_RANK_LIMIT) ++preload_count;
    vhcore::write_uint32(*out, preload_count);

    CACHE_INDEX index;
    const CACHE_TEXTS& texts = file_index == 0 ? base_texts : changes_texts;
    const std::vector<STRING>* last_texts = nullptr;
    uint32_t last_id = 0;
    for (const auto& [key, entry_texts] : texts) {
        // A variant equal to the one before it is found through the look-up's
        // fall-back to the nearest lower variant. Not in the changes cache
        // when the language has that variant itself: left out, the language's
        // own text would win over the change.
        if (last_texts && key.first == last_id && same_texts(*last_texts, entry_texts) &&
            (file_index == 0 || base_texts.count(key) == 0))
            continue;
        const int64_t position = out->get_position() + base;
        if (position < 0 || position >= static_cast<int64_t>(CACHE_KEEP_FLAG)) return false;
        uint32_t value = static_cast<uint32_t>(position);
        if (key.first != 0xFFFFFFFFu) {
            const auto rank = ranks.find(key.first);
            if (rank != ranks.end() && rank->second < CACHE_PRELOAD_RANK_LIMIT) value |= CACHE_KEEP_FLAG;
        }
        index.emplace_back((static_cast<uint32_t>(key.second) << 28) | key.first, value);
        vhcore::write_uint8(*out, static_cast<uint8_t>(entry_texts.size()));
        for (const STRING& text : entry_texts) write_cache_string(*out, text);
        last_id = key.first;
        last_texts = &entry_texts;
        if (!out->is_good()) return false;
    }
    const int64_t index_position = out->get_position() + base;
    if (index_position >= static_cast<int64_t>(0xFFFFFFFFu)) return false;
    if (!write_cache_index(index, *out) || !write_word_table(prefix_words, *out) ||
        !write_word_table(suffix_words, *out))
        return false;
    // Flush before the index position goes in, so the file never points at
    // an index that did not reach the disk.
    if (out->flush() != vhcore::STREAM_STATUS_GOOD) return false;
    if (out->seek(index_slot) != vhcore::STREAM_STATUS_GOOD) return false;
    vhcore::write_uint32(*out, static_cast<uint32_t>(index_position));
    return out->flush() == vhcore::STREAM_STATUS_GOOD && out->is_good();
}

INPUT_STREAM_REFERENCE read_language_cache_header(const INPUT_STREAM_REFERENCE& cache,
                                                  LANGUAGE_CACHE_HEADER& header) {
    if (!cache) return {};
    vhcore::DATA_FILE_HEADER record;
    vhcore::default_data_file_header(record);
    INPUT_STREAM_REFERENCE stream =
        vhcore::read_data_file_header(record, cache, cache_type_code(), LANGUAGE_CACHE_VERSION);
    if (!stream) return {};
    header.header_length = record.header_length;
    vhcore::read_uint32(*stream, header.index_position);
    vhcore::read_uint32(*stream, header.source_size);
    // An index position of 0 marks a file whose writing never finished.
    if (!stream->is_good() || header.index_position < header.header_length) return {};
    if (!read_cache_string(*stream, header.language_name)) return {};
    return stream;
}

namespace {

bool read_cache_word_table(INPUT_STREAM& stream, CACHE_WORD_TABLE& table) {
    table.clear();
    uint16_t slot_count = 0;
    if (vhcore::read_uint16(stream, slot_count) != vhcore::STREAM_STATUS_GOOD) return false;
    if (!fits(stream, slot_count, 1)) return false;
    table.resize(slot_count);
    for (CACHE_WORD_SLOT& slot : table) {
        uint8_t present = 0;
        if (vhcore::read_uint8(stream, present) != vhcore::STREAM_STATUS_GOOD) return false;
        if (present != 1) continue;
        uint16_t pair_count = 0;
        if (vhcore::read_uint16(stream, pair_count) != vhcore::STREAM_STATUS_GOOD) return false;
        // Each pair takes at least its two lengths.
        if (!fits(stream, pair_count, 8)) return false;
        slot.present = true;
        slot.pairs.resize(pair_count);
        for (auto& [word, text] : slot.pairs)
            if (!read_cache_string(stream, word) || !read_cache_string(stream, text)) return false;
    }
    return true;
}

bool has_words(const CACHE_WORD_TABLE& table) {
    for (const CACHE_WORD_SLOT& slot : table)
        if (!slot.pairs.empty()) return true;
    return false;
}

void put_words(WORD_TABLE& target, const CACHE_WORD_TABLE& table) {
    for (size_t form = 0; form < table.size(); ++form)
        for (const auto& [word, text] : table[form].pairs)
            set_gender_text(target, vhcore::SYMBOL::intern(word.c_str()), static_cast<int32_t>(form), text);
}

}  // namespace

bool read_word_table(TRANSLATION_MANAGER& manager, INPUT_STREAM& stream, bool is_prefix) {
    CACHE_WORD_TABLE table;
    if (!read_cache_word_table(stream, table)) return false;
    TRANSLATION_MANAGER_IMP& imp = manager.get_imp();
    std::lock_guard<std::recursive_mutex> hold(imp.lock);
    put_words(is_prefix ? imp.prefix_words : imp.suffix_words, table);
    return true;
}

uint32_t read_entry_texts(INPUT_STREAM& stream, TRANSLATION_ENTRY& entry) {
    uint8_t count = 0;
    if (vhcore::read_uint8(stream, count) != vhcore::STREAM_STATUS_GOOD) return 0;
    if (!fits(stream, count, 4)) return 0;
    // All texts first: a damaged block adds nothing. Most entries have one
    // or two texts: those need no list.
    STRING few[2];
    std::vector<STRING> many(count > 2 ? count : 0);
    STRING* texts = count > 2 ? many.data() : few;
    for (uint32_t i = 0; i < count; ++i)
        if (!read_cache_string(stream, texts[i])) return 0;
    for (uint32_t i = 0; i < count; ++i) entry.add_variant(texts[i]);
    return count;
}

bool load_language_cache(TRANSLATION_MANAGER& manager, const INPUT_STREAM_REFERENCE& cache,
                         const INPUT_STREAM_REFERENCE& changes_cache, uint32_t expected_size,
                         uint32_t expected_changes_size, uint32_t mode, bool* changes_loaded) {
    if (changes_loaded) *changes_loaded = false;
    LANGUAGE_CACHE_HEADER header;
    INPUT_STREAM_REFERENCE stream = read_language_cache_header(cache, header);
    if (!stream) return false;
    // Made from another text file.
    if (expected_size != 0 && header.source_size != 0 && expected_size != header.source_size) return false;
    uint32_t preload_count = 0;
    if (vhcore::read_uint32(*stream, preload_count) != vhcore::STREAM_STATUS_GOOD) return false;
    const uint32_t base = header.header_length;
    const int64_t first_block = stream->get_position() + base;

    // Read and check the whole index and both word tables before touching
    // the manager, so that a damaged cache leaves it as it was and can be
    // rebuilt.
    if (stream->seek(header.index_position - base) != vhcore::STREAM_STATUS_GOOD) return false;
    uint32_t count = 0;
    if (vhcore::read_uint32(*stream, count) != vhcore::STREAM_STATUS_GOOD) return false;
    if (!fits(*stream, count, 8)) return false;
    CACHE_INDEX index;
    // Unknown stream sizes: the index grows only with records really read.
    index.reserve(std::min<uint32_t>(count, 65536));
    // Read in large pieces: a read per number costs more than the numbers.
    constexpr uint32_t kRecordsPerRead = 8192;
    uint8_t records[kRecordsPerRead * 8];
    for (uint32_t done = 0; done < count;) {
        const uint32_t n = std::min(count - done, kRecordsPerRead);
        const int64_t bytes = int64_t{n} * 8;
        if (stream->read(records, bytes) != bytes || !stream->is_good()) return false;
        for (uint32_t i = 0; i < n; ++i) {
            const uint8_t* record = records + size_t{i} * 8;
            const uint32_t key = static_cast<uint32_t>(vhcore::load_little_endian(record, 4));
            const uint32_t value = static_cast<uint32_t>(vhcore::load_little_endian(record + 4, 4));
            const uint32_t position = value & ~CACHE_KEEP_FLAG;
            if (position < first_block || position >= header.index_position) return false;
            index.emplace_back(key, value);
        }
        done += n;
    }
    CACHE_WORD_TABLE prefix, suffix;
    if (!read_cache_word_table(*stream, prefix) || !read_cache_word_table(*stream, suffix)) return false;

    TRANSLATION_MANAGER_IMP& imp = manager.get_imp();
    std::lock_guard<std::recursive_mutex> hold(imp.lock);
    if (mode == 0) {
        imp.preload_all = preload_count == 0 ? 1 : 0;
        imp.table.reserve(imp.table.size() + index.size());
    }
    manager.add_stream_entries(index, base, mode == 0 ? 1 : 0);
    manager.finish_table();

    // A changes file without grammar words keeps the language's own.
    if (mode == 0 || has_words(prefix) || has_words(suffix)) {
        imp.prefix_words.clear();
        imp.suffix_words.clear();
        put_words(imp.prefix_words, prefix);
        put_words(imp.suffix_words, suffix);
    }

    if (mode == 0) {
        manager.set_base_stream(stream);
        if (changes_cache) {
            const bool loaded = load_language_cache(manager, changes_cache, {}, expected_changes_size, 0, 1);
            if (changes_loaded) *changes_loaded = loaded;
        }
        manager.preload(preload_count);
    } else {
        manager.set_changes_stream(stream);
    }
    return true;
}

int32_t read_language_text_files(TRANSLATION_MANAGER& manager, const INPUT_STREAM_REFERENCE& text,
                                 const INPUT_STREAM_REFERENCE& changes) {
    if (!text) return vhcore::STREAM_STATUS_NOT_POSSIBLE;
    if (text->get_position() != 0) text->seek(0);
    const int32_t status = manager.read_language_text(text);
    if (status != 0 || !changes) return status;

    const vhcore::FILE_ITEM_REFERENCE none;
    LANGUAGE_CACHE_CREATOR collector(none, none, none);
    // The changes are extras: a changes file that cannot be read leaves the
    // language's own texts.
    if (collector.read_text_file(changes, 1) != 0) return status;

    TRANSLATION_MANAGER_IMP& imp = manager.get_imp();
    std::lock_guard<std::recursive_mutex> hold(imp.lock);
    manager.finish_table();
    for (const auto& [key, texts] : collector.changes_texts) {
        if (texts.empty()) continue;
        const auto found = std::lower_bound(
            imp.table.begin(), imp.table.end(), key, [](const TRANSLATION_ROW& row, const auto& k) {
                return row.id != k.first ? row.id < k.first : row.variant < k.second;
            });
        TRANSLATION_ENTRY* entry = nullptr;
        if (found != imp.table.end() && found->id == key.first && found->variant == key.second) {
            // The table's store owns the entry: made anew where it stands.
            entry = found->entry;
            std::destroy_at(entry);
            ::new (entry) TRANSLATION_ENTRY(texts[0]);
        } else {
            entry = manager.add_text_entry(static_cast<int32_t>(key.first), texts[0], key.second);
        }
        for (size_t i = 1; i < texts.size(); ++i) entry->add_variant(texts[i]);
    }
    manager.finish_table();
    imp.loaded_entries.clear();
    if (has_words(collector.prefix_words) || has_words(collector.suffix_words)) {
        imp.prefix_words.clear();
        imp.suffix_words.clear();
        put_words(imp.prefix_words, collector.prefix_words);
        put_words(imp.suffix_words, collector.suffix_words);
    }
    return status;
}

namespace {

INPUT_STREAM_REFERENCE open_cache_of(const vhcore::FILE_ITEM_REFERENCE& text_file,
                                     const vhcore::FILE_ITEM_REFERENCE& fallback_folder) {
    if (!text_file) return {};
    const STRING name = text_file->get_name();
    for (const vhcore::FILE_ITEM_REFERENCE& place : {text_file->get_parent(), fallback_folder}) {
        if (!place || !place->child_exists(name, ltc_extension_symbol())) continue;
        vhcore::FILE_ITEM_REFERENCE item = place->get_child(name, ltc_extension_symbol());
        if (!item || !item->is_file()) continue;
        INPUT_STREAM_REFERENCE stream = item->open_input_stream();
        if (stream) return stream;
    }
    return {};
}

void clear_language(TRANSLATION_MANAGER& manager) {
    manager.clear_texts();
    TRANSLATION_MANAGER_IMP& imp = manager.get_imp();
    std::lock_guard<std::recursive_mutex> hold(imp.lock);
    imp.prefix_words.clear();
    imp.suffix_words.clear();
}

bool load_caches(TRANSLATION_MANAGER& manager, const vhcore::FILE_ITEM_REFERENCE& text_file,
                 const vhcore::FILE_ITEM_REFERENCE& changes_file, const vhcore::FILE_ITEM_REFERENCE& fallback_folder) {
    INPUT_STREAM_REFERENCE cache = open_cache_of(text_file, fallback_folder);
    if (!cache) return false;
    INPUT_STREAM_REFERENCE changes;
    uint32_t changes_size = 0;
    if (changes_file) {
        vhcore::FILE_ITEM_REFERENCE changes_fallback;
        if (fallback_folder && fallback_folder->child_folder_exists(STRING("changes")))
            changes_fallback = fallback_folder->get_child_item(STRING("changes"));
        changes = open_cache_of(changes_file, changes_fallback);
        // Without a usable changes cache the language would silently lose
        // its changes: rebuild instead.
        if (!changes) return false;
        changes_size = static_cast<uint32_t>(changes_file->get_size());
    }
    clear_language(manager);
    bool changes_loaded = false;
    if (load_language_cache(manager, cache, changes, static_cast<uint32_t>(text_file->get_size()), changes_size, 0,
                            &changes_loaded) &&
        (!changes_file || changes_loaded))
        return true;
    clear_language(manager);
    return false;
}

}  // namespace

int32_t load_language_files(TRANSLATION_MANAGER& manager, const vhcore::FILE_ITEM_REFERENCE& text_file,
                            const vhcore::FILE_ITEM_REFERENCE& changes_file,
                            const vhcore::FILE_ITEM_REFERENCE& fallback_folder) {
    clear_language(manager);
    if (!text_file || !text_file->is_file()) return 1;
    const vhcore::FILE_ITEM_REFERENCE changes =
        changes_file && changes_file->is_file() ? changes_file : vhcore::FILE_ITEM_REFERENCE();
    if (load_caches(manager, text_file, changes, fallback_folder)) return 0;
    {
        LANGUAGE_CACHE_CREATOR creator(text_file, changes, fallback_folder);
        if (creator.create(true) && load_caches(manager, text_file, changes, fallback_folder)) return 0;
    }
    clear_language(manager);
    const INPUT_STREAM_REFERENCE text = text_file->open_input_stream();
    if (!text) return 1;
    const int32_t status =
        read_language_text_files(manager, text, changes ? changes->open_input_stream() : INPUT_STREAM_REFERENCE());
    manager.get_imp().preload_all = 1;
    return status;
}

}  // namespace vhtranslation
