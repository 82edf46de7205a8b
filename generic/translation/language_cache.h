#pragma once
// The binary language cache (".ltc"): every text of a language once, an index
// from (translation id, variant) to the position of its texts, and the two
// word tables. Loading reads only the index and the word tables; texts are
// read from the open cache stream when an entry is first used.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "generic/core/string.h"
#include "generic/files/file_item.h"
#include "generic/object/symbol.h"
#include "generic/streams/stream.h"
#include "generic/translation/language_text_file.h"
#include "generic/translation/translation_manager.h"
#include "generic/translation/translation_usage.h"

namespace vhtranslation {

constexpr uint16_t LANGUAGE_CACHE_VERSION = 16;
constexpr uint32_t CACHE_PRELOAD_RANK_LIMIT = PRELOAD_RANK_LIMIT;
constexpr uint32_t CACHE_KEEP_FLAG = 0x80000000u;
constexpr uint32_t CACHE_MAXIMUM_ID = 0x0FFFFFFFu;
constexpr int32_t CACHE_MAXIMUM_VARIANT = 15;

using CACHE_TEXTS = std::map<std::pair<uint32_t, int32_t>, std::vector<vhcore::STRING>>;
// Per grammar form: present flag and the (word, text) pairs.
struct CACHE_WORD_SLOT {
    bool present = false;
    std::vector<std::pair<vhcore::STRING, vhcore::STRING>> pairs;
};
using CACHE_WORD_TABLE = std::vector<CACHE_WORD_SLOT>;
// Index records in key order: key = (variant << 28) | id; value = position | keep flag.
using CACHE_INDEX = std::vector<std::pair<uint32_t, uint32_t>>;

class LANGUAGE_CACHE_CREATOR final : public LTF_BUILDER {
public:
    // Takes the opened file and stream of each text resource (changes and
    // fallback_folder may be null). The fallback folder is a second place to
    // write the caches when the text file's folder cannot be written.
    LANGUAGE_CACHE_CREATOR(LTF_STREAM_RESOURCE_IMP* text, LTF_STREAM_RESOURCE_IMP* changes,
                           const vhcore::FILE_ITEM_REFERENCE& fallback_folder);
    // The same over plain files, whose streams are opened here.
    LANGUAGE_CACHE_CREATOR(const vhcore::FILE_ITEM_REFERENCE& text_file,
                           const vhcore::FILE_ITEM_REFERENCE& changes_file,
                           const vhcore::FILE_ITEM_REFERENCE& fallback_folder);

    // Writes the cache of the text file and, with a changes file, the changes
    // cache; true when everything was written. With check_sizes the caches
    // record the text files' sizes, so that an edited file makes them stale.
    bool create(bool check_sizes);

    void add_cache_text(uint32_t id, uint32_t file_index, const vhcore::STRING& text, int32_t variant) override;
    void add_cache_word_pair(int32_t form, const vhcore::SYMBOL& word, const vhcore::STRING& text,
                             bool is_prefix) override;
    void set_language_name(const vhcore::STRING& name) override { language_name = name; }

    // One cache: file index 0 the text file's, 1 the changes file's.
    bool write_language_cache(const vhcore::FILE_ITEM_REFERENCE& folder, uint32_t source_size, uint32_t file_index);

    CACHE_TEXTS base_texts;
    CACHE_TEXTS changes_texts;
    CACHE_WORD_TABLE prefix_words;
    CACHE_WORD_TABLE suffix_words;
    vhcore::STRING language_name;
    vhcore::FILE_ITEM_REFERENCE base_text_file;
    vhcore::FILE_ITEM_REFERENCE changes_text_file;
    vhcore::INPUT_STREAM_REFERENCE base_text_stream;
    vhcore::INPUT_STREAM_REFERENCE changes_text_stream;
    vhcore::FILE_ITEM_REFERENCE fallback_folder;
    vhcore::STRING cache_name;
    // Set when input could not be held by the format (id, variant or count).
    bool rejected_input = false;

    // Reads one text file in builder mode; the reader's status (0 = success).
    int32_t read_text_file(const vhcore::INPUT_STREAM_REFERENCE& stream, uint32_t file_index);
};

bool write_cache_index(const CACHE_INDEX& index, vhcore::OUTPUT_STREAM& stream);
bool write_word_table(const CACHE_WORD_TABLE& table, vhcore::OUTPUT_STREAM& stream);

struct LANGUAGE_CACHE_HEADER {
    uint32_t index_position = 0;  // from the start of the file
    uint32_t source_size = 0;
    uint32_t header_length = 8;   // bytes before the stream's position 0
    vhcore::STRING language_name;
};
// The stream after the language name (its positions start after the
// data-file header), or none when the header is unreadable or unfinished.
vhcore::INPUT_STREAM_REFERENCE read_language_cache_header(const vhcore::INPUT_STREAM_REFERENCE& cache,
                                                          LANGUAGE_CACHE_HEADER& header);

// Loads a cache into the manager: mode 0 a language's cache (then, when
// given, its changes cache in mode 1), mode 1 a changes cache over the
// loaded texts. An expected size of 0 skips the staleness check. False when
// the cache is damaged, stale or of another format; the table and word
// tables are then left as they were. In mode 0 a changes cache that fails
// leaves the base texts loaded and the result true; `changes_loaded` (may be
// null) tells whether it loaded, so a caller can rebuild a stale one.
bool load_language_cache(TRANSLATION_MANAGER& manager, const vhcore::INPUT_STREAM_REFERENCE& cache,
                         const vhcore::INPUT_STREAM_REFERENCE& changes_cache, uint32_t expected_size,
                         uint32_t expected_changes_size, uint32_t mode, bool* changes_loaded = nullptr);

// Reads the texts without a cache: the text file in table mode, then the
// changes file's texts over it (by id and variant) and, when it has any
// grammar words, its word tables. Answers the text file reader's status
// (0 = success); entries read before an error stay. A changes file that
// fails to read is left out. `changes` may be null.
int32_t read_language_text_files(TRANSLATION_MANAGER& manager, const vhcore::INPUT_STREAM_REFERENCE& text,
                                 const vhcore::INPUT_STREAM_REFERENCE& changes);

// The whole load of a language from plain files: its caches next to the text
// files (or in the fallback folder), rebuilt when missing, stale or damaged,
// and the text files read directly when no usable cache can be written.
// Answers 0 when loaded, 1 without a text file, else the reader's status.
// The texts are cleared first.
int32_t load_language_files(TRANSLATION_MANAGER& manager, const vhcore::FILE_ITEM_REFERENCE& text_file,
                            const vhcore::FILE_ITEM_REFERENCE& changes_file,
                            const vhcore::FILE_ITEM_REFERENCE& fallback_folder);

bool read_word_table(TRANSLATION_MANAGER& manager, vhcore::INPUT_STREAM& stream, bool is_prefix);
// Reads one text block at the stream's position into the entry; the number
// of texts read (0 and nothing added on a stream error).
uint32_t read_entry_texts(vhcore::INPUT_STREAM& stream, TRANSLATION_ENTRY& entry);

}  // namespace vhtranslation
