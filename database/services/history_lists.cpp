#include "database/services/history_lists.h"

#include <algorithm>

#include "generic/files/data_file_streams.h"
#include "generic/streams/stream_reading.h"
#include "generic/streams/stream_values.h"

namespace db {

namespace {

constexpr uint16_t CACHE_FILE_VERSION = 1;
// Every list of the file takes at least its entry count.
constexpr int64_t LIST_COUNT_BYTES = 4;

}  // namespace

template <class T>
bool HISTORY_LIST_CACHE<T>::load(vhcore::FILE_ITEM* folder, vhcore::SYMBOL file_type) {
    vhcore::DATA_FILE_HEADER header;
    vhcore::default_data_file_header(header);
    const vhcore::INPUT_STREAM_REFERENCE stream =
        folder ? vhcore::open_data_file_for_reading(header, folder, file_name, file_type, CACHE_FILE_VERSION)
               : vhcore::INPUT_STREAM_REFERENCE();
    if (!stream) return true;
    return load_from_stream(*stream);
}

template <class T>
bool HISTORY_LIST_CACHE<T>::load_from_stream(vhcore::INPUT_STREAM& stream) {
    uint16_t version = 0;
    int32_t list_count = 0;
    if (vhcore::read_uint16(stream, version) != vhcore::STREAM_STATUS_GOOD) return false;
    data_version = version;
    if (vhcore::read_int32(stream, list_count) != vhcore::STREAM_STATUS_GOOD) return false;
    entry_count = 0;
    // Indices queued by an earlier load would be handed out twice.
    free_indices.clear();
    if (list_count < 1) {
        lists.clear();
        return true;
    }
    const int64_t remaining = vhcore::get_remaining_size(stream);
    if (remaining >= 0 && list_count > remaining / LIST_COUNT_BYTES) return false;
    // Lists of an earlier load that this file does not hold would be taken
    // for this database's. Slots grow with the lists read, so a count that
    // the file does not back never allocates.
    lists.clear();

    for (int32_t index = 0; index < list_count; ++index) {
        const size_t slot = static_cast<size_t>(index);
        const bool kept = !keep_filter || (slot < keep_filter->size() && (*keep_filter)[slot]);
        int32_t count = 0;
        if (vhcore::read_int32(stream, count) != vhcore::STREAM_STATUS_GOOD) return false;
        if (count < 0) {
            free_indices.push_back(index);
            continue;
        }
        HISTORY_LIST<T>* list = nullptr;
        if (kept) {
            set_list(std::make_unique<HISTORY_LIST<T>>(), index);
            list = lists[slot].get();
        } else {
            free_indices.push_back(index);
        }
        for (int32_t n = 0; n < count; ++n) {
            T entry;
            if (!entry.read_entry(stream, static_cast<uint16_t>(data_version))) return false;
            if (!list) continue;
            ++entry_count;
            T* copy = T::create();
            copy->copy_entry(entry);
            list->emplace_back(copy);
        }
    }
    lists.resize(static_cast<size_t>(list_count));
    return true;
}

template <class T>
bool HISTORY_LIST_CACHE<T>::write_to_stream(vhcore::OUTPUT_STREAM& stream) const {
    vhcore::write_uint16(stream, static_cast<uint16_t>(data_version));
    vhcore::write_int32(stream, static_cast<int32_t>(lists.size()));
    for (const std::unique_ptr<HISTORY_LIST<T>>& list : lists) {
        if (!list) {
            vhcore::write_int32(stream, -1);
            continue;
        }
        vhcore::write_int32(stream, static_cast<int32_t>(list->size()));
        for (const HISTORY_ENTRY<T>& entry : *list) entry.write(stream);
    }
    return stream.is_good();
}

template <class T>
bool HISTORY_LIST_CACHE<T>::save(vhcore::FILE_ITEM* folder, vhcore::SYMBOL file_type) const {
    if (!folder) return false;
    const vhcore::OUTPUT_STREAM_REFERENCE stream = vhcore::create_data_file_for_writing(
        folder, file_name, file_type, CACHE_FILE_VERSION, vhcore::OPEN_MODE_REPLACE);
    if (!stream || !write_to_stream(*stream)) return false;
    stream->flush();
    return stream->is_good();
}

template <class T>
void HISTORY_LIST_CACHE<T>::set_list(std::unique_ptr<HISTORY_LIST<T>> list, int32_t index) {
    if (index < 0) return;
    const size_t slot = static_cast<size_t>(index);
    if (lists.size() <= slot) lists.resize(slot + 1);
    lists[slot] = std::move(list);
}

template class HISTORY_LIST_CACHE<PLAYING_HISTORY>;
template class HISTORY_LIST_CACHE<NON_PLAYING_HISTORY>;

template <class T>
bool HISTORY_WORKING_LISTS<T>::load(vhcore::FILE_ITEM* folder, vhcore::SYMBOL extension) {
    if (!folder) return false;
    if (file_side) {
        vhcore::DATA_FILE_HEADER header;
        vhcore::default_data_file_header(header);
        const vhcore::INPUT_STREAM_REFERENCE stream =
            vhcore::open_data_file_for_reading(header, folder, base_name, extension, 0);
        if (stream && file_side->load_from_stream(*stream)) {
            if (list) {
                for (size_t slot = 0; slot < file_side->lists.size(); ++slot) {
                    const HISTORY_LIST<T>* entries = file_side->lists[slot].get();
                    if (!entries || entries->empty()) continue;
                    int32_t index = static_cast<int32_t>(slot);
                    list->add_nodes(index, *entries);
                }
            }
            file_side.reset();
            return true;
        }
    }
    if (!list) return false;
    file_side.reset();

    std::unique_ptr<HISTORY_FILE_LLIST<T>> opened = make_list(vhcore::FILE_ITEM_REFERENCE(folder));
    bool current = false;
    if (!opened->open_lists(folder, extension, current)) return false;
    if (current) {
        // The save's own files become the working lists.
        list = std::move(opened);
        return true;
    }
    // Older lists are read from the save's own data file, in their own node
    // layout, and appended in the current one.
    const size_t slots = opened->lists().size();
    for (size_t slot = 0; slot < slots; ++slot) {
        std::optional<HISTORY_LIST<T>> entries = opened->get_list(static_cast<int32_t>(slot), true);
        if (!entries || entries->empty()) continue;
        int32_t index = static_cast<int32_t>(slot);
        list->add_nodes(index, *entries);
    }
    opened->release_streams();
    return true;
}

template class HISTORY_WORKING_LISTS<PLAYING_HISTORY>;
template class HISTORY_WORKING_LISTS<NON_PLAYING_HISTORY>;

bool write_history_index_list(vhcore::OUTPUT_STREAM& stream, const HISTORY_ID_MAP& map) {
    vhcore::write_uint32(stream, static_cast<uint32_t>(map.size()));
    for (const std::unique_ptr<HISTORY_ID_PAIR>& pair : map) {
        vhcore::write_int32(stream, pair ? pair->record_id : -1);
        vhcore::write_int32(stream, pair ? pair->history_index : -1);
    }
    return stream.is_good();
}

void sort_history_id_map(HISTORY_ID_MAP& map) {
    std::sort(map.begin(), map.end(), [](const std::unique_ptr<HISTORY_ID_PAIR>& a,
                                         const std::unique_ptr<HISTORY_ID_PAIR>& b) {
        return a->record_id < b->record_id;
    });
}

bool find_in_history_id_map(const HISTORY_ID_MAP& map, int32_t record_id, int32_t& history_index) {
    const auto found = std::lower_bound(
        map.begin(), map.end(), record_id,
        [](const std::unique_ptr<HISTORY_ID_PAIR>& pair, int32_t id) { return pair->record_id < id; });
    if (found == map.end() || (*found)->record_id != record_id) return false;
    history_index = (*found)->history_index;
    return true;
}

}  // namespace db
