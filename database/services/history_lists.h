#pragma once
// A person's playing and non-playing histories, reached by history index
// rather than through a table. A kind's lists live either in a history list
// cache, loaded in one pass from its ".dat" file, or in a pair of linked-list
// files (vhcore::FILE_LLIST) read one person at a time; the history id maps
// turn a person's record id into a history index.
//
// Everything exists once per entry type (PLAYING_HISTORY, NON_PLAYING_HISTORY)
// with the same logic. The linked-list files belong to the thread that counts
// as the main thread; caches and maps take no lock (the loader builds them
// before anything reads them).
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "database/records/history_records.h"
#include "generic/core/string.h"
#include "generic/files/file_item.h"
#include "generic/files/linked_list_file.h"
#include "generic/object/symbol.h"
#include "generic/streams/stream.h"

namespace db {

// One slot of a history list: an entry from its class's pool, owned, or none.
// It is also the record type of the linked-list files: reading takes a blank
// entry from the pool (given back when the read fails).
template <class T>
class HISTORY_ENTRY {
public:
    HISTORY_ENTRY() = default;
    explicit HISTORY_ENTRY(T* entry) : entry_(entry) {}
    HISTORY_ENTRY(HISTORY_ENTRY&& other) noexcept : entry_(std::exchange(other.entry_, nullptr)) {}
    HISTORY_ENTRY& operator=(HISTORY_ENTRY&& other) noexcept {
        if (this != &other) reset(std::exchange(other.entry_, nullptr));
        return *this;
    }
    HISTORY_ENTRY(const HISTORY_ENTRY&) = delete;
    HISTORY_ENTRY& operator=(const HISTORY_ENTRY&) = delete;
    ~HISTORY_ENTRY() { reset(); }

    T* get() const { return entry_; }
    T* operator->() const { return entry_; }
    explicit operator bool() const { return entry_ != nullptr; }
    void reset(T* entry = nullptr) {
        if (entry_) entry_->destroy(1);
        entry_ = entry;
    }

    bool read(vhcore::INPUT_STREAM& stream, uint16_t data_version) {
        reset(T::create());
        if (entry_->read_entry(stream, data_version)) return true;
        reset();
        return false;
    }
    // A slot without an entry is written as a blank entry, so a node keeps
    // its size.
    bool write(vhcore::OUTPUT_STREAM& stream) const {
        if (entry_) return entry_->write_entry(stream);
        const T blank;
        return blank.write_entry(stream);
    }

private:
    T* entry_ = nullptr;
};

// The entries of one person's history in the order they were read or added.
template <class T>
using HISTORY_LIST = std::vector<HISTORY_ENTRY<T>>;

// Appends a copy of every source entry (fields and record header as they
// are, the copy from the class's pool), or a null slot where the source has
// none. The destination is not emptied first.
template <class T>
void append_copies(HISTORY_LIST<T>& destination, const HISTORY_LIST<T>& source) {
    if (destination.capacity() < destination.size() + source.size())
        destination.reserve(destination.size() + source.size());
    for (const HISTORY_ENTRY<T>& entry : source) {
        if (!entry) {
            destination.emplace_back();
            continue;
        }
        T* copy = T::create();
        copy->copy_entry(*entry.get());
        destination.emplace_back(copy);
    }
}

// Every list of one history kind in memory, by history index.
//
// Cache file (a data file of version 1): u16 data version, i32 list count
// N, then per list an i32 entry count n (negative: the list is not in the
// file) followed by n entries in the entry form of that data version.
template <class T>
class HISTORY_LIST_CACHE {
public:
    explicit HISTORY_LIST_CACHE(const vhcore::STRING& name) : file_name(name) {}
    HISTORY_LIST_CACHE(const HISTORY_LIST_CACHE&) = delete;
    HISTORY_LIST_CACHE& operator=(const HISTORY_LIST_CACHE&) = delete;

    // A missing file is no error: true, and the cache keeps what it holds.
    // False when the file is cut short or its counts are impossible; the
    // lists read before the failure stay.
    bool load(vhcore::FILE_ITEM* folder, vhcore::SYMBOL file_type);
    // The same from the data after the file's header. Afterwards the cache
    // holds exactly the file's lists: every other slot is empty, and the
    // free index queue names the lists not held, in index order.
    bool load_from_stream(vhcore::INPUT_STREAM& stream);
    // Writes the file's content after its header, entries in the newest
    // form; empty slots as lists that are not in the file.
    bool write_to_stream(vhcore::OUTPUT_STREAM& stream) const;
    // Writes the whole file into the folder.
    bool save(vhcore::FILE_ITEM* folder, vhcore::SYMBOL file_type) const;

    // Replaces the list held at the index (its entries go back to the pool),
    // growing the slots with empty ones as needed. The cache owns the list.
    void set_list(std::unique_ptr<HISTORY_LIST<T>> list, int32_t index);
    // Only list i is loaded when i is below the filter's size and bit i is
    // set; null loads every list.
    void set_keep_filter(std::vector<bool> bits) { keep_filter = std::make_unique<std::vector<bool>>(std::move(bits)); }

    const HISTORY_LIST<T>* get_list(int32_t index) const {
        return index >= 0 && static_cast<size_t>(index) < lists.size() ? lists[static_cast<size_t>(index)].get()
                                                                         : nullptr;
    }

    std::vector<std::unique_ptr<HISTORY_LIST<T>>> lists;
    vhcore::STRING file_name;  // "pl_hist" or "non_pl_hist"
    uint32_t data_version = 3;  // low 16 bits used
    // Indices whose lists are not held: the loader takes new indices from
    // its front before it appends slots.
    std::deque<int32_t> free_indices;
    int32_t entry_count = 0;  // entries held in all lists
    int32_t fill_limit = 0;
    int32_t limit_switch = 0;
    int32_t fill_flag = -1;
    std::unique_ptr<std::vector<bool>> keep_filter;
};

// The linked-list files of one history kind. get_list reads one person's
// list: a fresh list the caller owns, or none on every failure (logged on
// "file llist errors").
template <class T>
using HISTORY_FILE_LLIST = vhcore::FILE_LLIST<HISTORY_ENTRY<T>>;

using PLAYING_HISTORY_LIST = HISTORY_LIST<PLAYING_HISTORY>;
using NON_PLAYING_HISTORY_LIST = HISTORY_LIST<NON_PLAYING_HISTORY>;
using PLAYING_HISTORY_CACHE = HISTORY_LIST_CACHE<PLAYING_HISTORY>;
using NON_PLAYING_HISTORY_CACHE = HISTORY_LIST_CACHE<NON_PLAYING_HISTORY>;
using PLAYING_HISTORY_FILE_LLIST = HISTORY_FILE_LLIST<PLAYING_HISTORY>;
using NON_PLAYING_HISTORY_FILE_LLIST = HISTORY_FILE_LLIST<NON_PLAYING_HISTORY>;

// The working lists of one history kind: the lists built or changed while
// the program runs, in memory-index mode in the temporary folder. The
// file-side store only stages a test save's single-file history while it is
// taken over. Main thread only, like the list itself.
template <class T>
class HISTORY_WORKING_LISTS {
public:
    HISTORY_WORKING_LISTS(vhcore::FILE_ITEM_REFERENCE folder, const vhcore::STRING& name, vhcore::SYMBOL extension,
                          int32_t record_size)
        : base_name(name),
          extension_(extension),
          record_size_(record_size),
          list(make_list(std::move(folder))),
          file_side(std::make_unique<HISTORY_LIST_CACHE<T>>(name)) {}

    // Fills the working lists from a test save's folder: its single file
    // "<base>" + extension when there is one, else its three list files
    // (taken over when current, copied slot by slot from their own data
    // file when older). Every list keeps its slot. False when neither
    // could be read.
    bool load(vhcore::FILE_ITEM* folder, vhcore::SYMBOL extension);

    vhcore::STRING base_name;  // "pl_hist" or "non_pl_hist"

private:
    std::unique_ptr<HISTORY_FILE_LLIST<T>> make_list(vhcore::FILE_ITEM_REFERENCE folder) const {
        return std::make_unique<HISTORY_FILE_LLIST<T>>(std::move(folder), base_name, extension_,
                                                       CURRENT_HISTORY_NODE_VERSION, 1, record_size_);
    }

    vhcore::SYMBOL extension_;
    int32_t record_size_;

public:
    std::unique_ptr<HISTORY_FILE_LLIST<T>> list;
    std::unique_ptr<HISTORY_LIST_CACHE<T>> file_side;
};

// A person's record id and its history index; each pair is its own
// allocation, owned by the map.
struct HISTORY_ID_PAIR {
    int32_t record_id = -1;
    int32_t history_index = -1;
};
using HISTORY_ID_MAP = std::vector<std::unique_ptr<HISTORY_ID_PAIR>>;

// A history index list: u32 count, then each pair as {i32 id, i32 index},
// in the map's order (ascending ids, as readers expect).
bool write_history_index_list(vhcore::OUTPUT_STREAM& stream, const HISTORY_ID_MAP& map);

// Ascending by record id; pairs with equal ids keep no particular order.
void sort_history_id_map(HISTORY_ID_MAP& map);
// Search by halving of a sorted map: the history index of the first pair
// with the id; false when there is none.
bool find_in_history_id_map(const HISTORY_ID_MAP& map, int32_t record_id, int32_t& history_index);

extern template class HISTORY_LIST_CACHE<PLAYING_HISTORY>;
extern template class HISTORY_LIST_CACHE<NON_PLAYING_HISTORY>;
extern template class HISTORY_WORKING_LISTS<PLAYING_HISTORY>;
extern template class HISTORY_WORKING_LISTS<NON_PLAYING_HISTORY>;

}  // namespace db
