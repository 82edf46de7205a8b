#include "generic/files/linked_list_file.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <unordered_set>

#include "generic/core/thread.h"
#include "generic/files/data_file_streams.h"
#include "generic/logging/log_manager.h"
#include "generic/streams/stream_reading.h"
#include "generic/streams/stream_values.h"

namespace vhcore {

namespace {
LOG_CHANNEL_DEFINITION file_llist_log_channel_definition("file llist errors", LOG_ENABLED, LOG_LEVEL_NORMAL,
                                                         &root_log_channel);

#define LLIST_LOG(text) VHCORE_LOG(file_llist_log_channel_definition, LOG_LEVEL_HIGH, text)

std::atomic<FILE_LLIST_THREAD_TEST> thread_test{nullptr};

bool on_list_thread() {
    const FILE_LLIST_THREAD_TEST test = thread_test.load();
    return test ? test() : is_main_thread();
}

bool write_vector(OUTPUT_STREAM& output, const std::vector<int32_t>& values) {
    write_uint32(output, static_cast<uint32_t>(values.size()));
    for (int32_t value : values) write_int32(output, value);
    return output.is_good();
}

// A count is bounded both by the fixed limit and by what the rest of the
// file can hold, so a damaged count never asks for a huge allocation.
bool read_count(INPUT_STREAM& input, uint32_t& count) {
    if (read_uint32(input, count) != STREAM_STATUS_GOOD || count >= STREAM_ELEMENT_LIMIT) return false;
    const int64_t remaining = get_remaining_size(input);
    return remaining < 0 || static_cast<int64_t>(count) * 4 <= remaining;
}

bool read_vector(INPUT_STREAM& input, std::vector<int32_t>& values, bool decode) {
    uint32_t count = 0;
    if (!read_count(input, count)) return false;
    values.clear();
    values.reserve(count);
    int32_t previous_word = 0;
    for (uint32_t n = 0; n < count; ++n) {
        int32_t word = 0;
        if (read_int32(input, word) != STREAM_STATUS_GOOD) return false;
        // Wrapping arithmetic: a damaged word must not be undefined behaviour.
        const uint32_t sum = static_cast<uint32_t>(word) + static_cast<uint32_t>(previous_word);
        values.push_back(decode ? static_cast<int32_t>(sum) : word);
        previous_word = word;
    }
    return true;
}

bool read_entry(INPUT_STREAM& input, FILE_LLIST_ENTRY& entry) {
    return read_int32(input, entry.head) == STREAM_STATUS_GOOD && read_int32(input, entry.tail) == STREAM_STATUS_GOOD;
}

bool write_entry(OUTPUT_STREAM& output, const FILE_LLIST_ENTRY& entry) {
    return write_int32(output, entry.head) == STREAM_STATUS_GOOD &&
           write_int32(output, entry.tail) == STREAM_STATUS_GOOD;
}

}  // namespace

void set_file_llist_thread_test(FILE_LLIST_THREAD_TEST test) { thread_test.store(test); }

FILE_LLIST_CORE::FILE_LLIST_CORE(const LLIST_RECORD_OPERATIONS& operations, FILE_ITEM_REFERENCE folder,
                                 const STRING& base_name, SYMBOL extension, uint16_t data_version,
                                 int32_t memory_index, int32_t record_size)
    : operations_(&operations),
      folder_(std::move(folder)),
      index_name_(base_name.concatenate("_id")),
      data_name_(base_name.concatenate("_dt")),
      list_name_(base_name.concatenate("_ls")),
      extension_(extension),
      memory_index_(memory_index),
      record_size_(record_size),
      data_version_(data_version) {}

FILE_LLIST_CORE::FILE_LLIST_CORE(FILE_LLIST_CORE& source)
    : operations_(source.operations_),
      folder_(source.folder_),
      index_name_(source.index_name_),
      data_name_(source.data_name_),
      list_name_(source.list_name_),
      extension_(source.extension_),
      keep_mask_(std::move(source.keep_mask_)),
      memory_index_(source.memory_index_),
      record_size_(source.record_size_),
      data_version_(source.data_version_) {}

FILE_LLIST_CORE& FILE_LLIST_CORE::operator=(FILE_LLIST_CORE&& other) noexcept {
    if (this == &other) return *this;
    operations_ = other.operations_;
    folder_ = std::move(other.folder_);
    index_name_ = std::move(other.index_name_);
    data_name_ = std::move(other.data_name_);
    list_name_ = std::move(other.list_name_);
    extension_ = other.extension_;
    free_list_indices_ = std::move(other.free_list_indices_);
    index_input_ = std::move(other.index_input_);
    index_output_ = std::move(other.index_output_);
    data_input_ = std::move(other.data_input_);
    data_output_ = std::move(other.data_output_);
    free_offsets_ = std::move(other.free_offsets_);
    lists_ = std::move(other.lists_);
    keep_mask_ = std::move(other.keep_mask_);
    memory_index_ = other.memory_index_;
    data_size_ = other.data_size_;
    record_size_ = other.record_size_;
    data_version_ = other.data_version_;
    first_add_ = other.first_add_;
    loaded_ = other.loaded_;
    return *this;
}

FILE_LLIST_CORE::~FILE_LLIST_CORE() { release_streams(); }

bool FILE_LLIST_CORE::open_pair(INPUT_STREAM_REFERENCE& input, OUTPUT_STREAM_REFERENCE& output, const STRING& name,
                                uint16_t version, bool is_index) {
    if (input && output) return true;
    if (!folder_) return false;
    // A file of another version is kept and reported: recreating it would
    // silently throw away every list stored in it.
    if (folder_->get_child_size(name, extension_) > 0) {
        DATA_FILE_HEADER header{};
        if (!open_data_file_for_reading(default_data_file_header(header), folder_.get(), name, extension_, version)) {
            if (is_index) {
                LLIST_LOG("index file version does not match, file kept");
            } else {
                LLIST_LOG("data file version does not match, file kept");
            }
            return false;
        }
    }
    return open_read_write_data_file(input, output, folder_.get(), name, extension_, version, OPEN_MODE_KEEP) == 0;
}

bool FILE_LLIST_CORE::open_index_files() {
    return open_pair(index_input_, index_output_, index_name_, FILE_LLIST_INDEX_VERSION, true);
}

bool FILE_LLIST_CORE::open_data_files() {
    return open_pair(data_input_, data_output_, data_name_, data_version_, false);
}

int32_t FILE_LLIST_CORE::new_list_index() {
    if (memory_index_) {
        const int32_t slots = static_cast<int32_t>(lists_.size());
        while (!free_list_indices_.empty()) {
            const int32_t index = free_list_indices_.back();
            free_list_indices_.pop_back();
            // A slot that holds nodes again (a damaged list file, an index
            // freed twice) belongs to a list already.
            if (index >= 0 && index < slots && lists_[static_cast<size_t>(index)].empty()) return index;
        }
        return slots;
    }
    return static_cast<int32_t>(std::max<int64_t>(index_input_->get_size(), 0) / 8);
}

int32_t FILE_LLIST_CORE::new_node_offset() {
    // Offsets from a list file are trusted only when they name a node
    // boundary inside the data file.
    while (!free_offsets_.empty()) {
        const int32_t offset = free_offsets_.back();
        free_offsets_.pop_back();
        if (offset >= 0 && offset % node_size() == 0 && int64_t{offset} + node_size() <= data_size_) return offset;
    }
    // Offsets are 32-bit: a file that cannot take one more node gives -1,
    // which no seek accepts.
    if (data_size_ > std::numeric_limits<int32_t>::max() - node_size()) return -1;
    const int32_t offset = static_cast<int32_t>(data_size_);
    if (memory_index_) data_size_ += record_size_;
    return offset;
}

void FILE_LLIST_CORE::record_offset(int32_t& list_index, int32_t index, int32_t offset) {
    if (lists_.size() <= static_cast<size_t>(index)) lists_.resize(static_cast<size_t>(index) + 1);
    lists_[static_cast<size_t>(index)].push_back(offset);
    list_index = index;
}

void FILE_LLIST_CORE::add_node_untyped(int32_t& list_index, const void* record, FILE_LLIST_ENTRY* entry) {
    if (!on_list_thread()) {
        LLIST_LOG("FILE_LLIST::add_node outside of main thread");
        return;
    }
    if (list_index < -1 || list_index > FILE_LLIST_MAX_INDEX) {
        LLIST_LOG("fixing invalid index");
        list_index = -1;
    }
    int32_t index = list_index;
    FILE_LLIST_ENTRY own_entry;
    if (memory_index_) {
        if (index == -1) index = new_list_index();
        entry = nullptr;
    } else if (!entry) {
        if (!open_index_files()) {
            LLIST_LOG("Failed to open index files");
            return;
        }
        if (index == -1) {
            index = new_list_index();
            if (index_output_->seek(static_cast<int64_t>(index) * 8) != STREAM_STATUS_GOOD ||
                !write_entry(*index_output_, own_entry)) {
                LLIST_LOG("Failed to write offets to index output file");
                return;
            }
        } else {
            if (index_input_->seek(static_cast<int64_t>(index) * 8) != STREAM_STATUS_GOOD) {
                LLIST_LOG("Failed to set_position in index input file");
                return;
            }
            if (!read_entry(*index_input_, own_entry)) {
                LLIST_LOG("Failed to unpack offsets from index input file");
                return;
            }
            if (own_entry.tail == -1)
                std::erase(free_list_indices_, index);
        }
        if (index_output_->seek(static_cast<int64_t>(index) * 8) != STREAM_STATUS_GOOD) {
            LLIST_LOG("Failed to set position on index output file");
            return;
        }
    }
    if (!open_data_files()) {
        LLIST_LOG("Failed to open data files");
        return;
    }
    if (!memory_index_ || data_size_ <= 0) data_size_ = std::max<int64_t>(data_input_->get_size(), 0);
    FILE_LLIST_ENTRY* used = memory_index_ ? nullptr : (entry ? entry : &own_entry);
    if (entry) {
        check_valid_offset(entry->head, data_size_);
        check_valid_offset(entry->tail, data_size_);
    }
    if (!first_add_) {
        if (data_size_ > 0 && !loaded_)
            LLIST_LOG(
                "this file linked list has not been loaded properly, load() function must be called before it is "
                "used");
        first_add_ = 1;
    }
    OUTPUT_STREAM& data = *data_output_;
    if (memory_index_) {
        const int32_t offset = new_node_offset();
        if (data.seek(offset) != STREAM_STATUS_GOOD) {
            LLIST_LOG("Failed to set_position on data out file");
            data_size_ = 0;
            return;
        }
        record_offset(list_index, index, offset);
        if (!operations_->write_record(record, data) || !data.is_good()) {
            LLIST_LOG("Failed to pack data to output file");
            data_size_ = 0;
        }
        return;
    }

    // Writes the record and its end-of-list link at `offset`.
    auto write_node = [&](int32_t offset) {
        if (data.seek(offset) != STREAM_STATUS_GOOD) {
            LLIST_LOG("Failed to set_position on data out file");
            return false;
        }
        record_offset(list_index, index, offset);
        if (!operations_->write_record(record, data) || !data.is_good()) {
            LLIST_LOG("Failed to pack data to output file");
            return false;
        }
        if (write_int32(data, -1) != STREAM_STATUS_GOOD) {
            LLIST_LOG("Failed to write -1 to data output file");
            return false;
        }
        return true;
    };

    // A removed list's head is reused only when it is a node of this file.
    if (used->head != -1 && used->tail == -1) check_valid_offset(used->head, data_size_);

    if (used->head == -1 && used->tail == -1) {
        const int32_t offset = new_node_offset();
        if (!write_node(offset)) return;
        used->head = used->tail = offset;
    } else if (used->head != -1 && used->tail == -1) {
        // The entry still names this node, so it must not also be handed out
        // as a free node.
        std::erase(free_offsets_, used->head);
        if (!write_node(used->head)) return;
        used->tail = used->head;
    } else if (used->head < 0 || used->tail < 0 || used->tail >= data_size_ || used->tail % node_size() != 0) {
        // A link written at a tail that is no node boundary would land in the
        // middle of another node.
        LLIST_LOG("file linked list offsets look wrong");
        if (data_size_ > std::numeric_limits<int32_t>::max() - node_size()) {
            LLIST_LOG("Failed to set_position on data out file");
            return;
        }
        const int32_t offset = static_cast<int32_t>(data_size_);
        if (!write_node(offset)) return;
        used->head = used->tail = offset;
    } else {
        const int64_t link = static_cast<int64_t>(used->tail) + record_size_;
        if (data.seek(link) != STREAM_STATUS_GOOD) {
            LLIST_LOG("Failed to set_position on data out file");
            return;
        }
        const int32_t offset = new_node_offset();
        if (!write_node(offset)) return;
        if (data.seek(link) != STREAM_STATUS_GOOD) {
            LLIST_LOG("Failed to set_position on data out file");
            return;
        }
        if (write_int32(data, offset) != STREAM_STATUS_GOOD) {
            LLIST_LOG("Failed to write offset to data outut file");
            return;
        }
        used->tail = offset;
    }
    // Keep the cached size in step for the next node of a batch.
    data_size_ = std::max<int64_t>(data_size_, data_input_->get_size());
    if (!entry && !write_entry(*index_output_, own_entry)) LLIST_LOG("Failed to write offsets to index outut file");
}

void FILE_LLIST_CORE::add_nodes_untyped(int32_t& list_index, const void* records) {
    if (!on_list_thread()) {
        LLIST_LOG("FILE_LLIST::add_nodes outside of main thread");
        return;
    }
    const size_t count = operations_->list_size(records);
    if (count == 0) return;
    FILE_LLIST_ENTRY entry;
    if (memory_index_) {
        if (list_index == -1) list_index = new_list_index();
        for (size_t n = 0; n < count; ++n) add_node_untyped(list_index, operations_->record_at(records, n), nullptr);
        return;
    }
    if (!open_index_files()) {
        LLIST_LOG("Failed to open index files");
        return;
    }
    // A slot outside the range names no list of this file: the batch is
    // refused rather than appended to an entry of another list.
    if (list_index < -1 || list_index > FILE_LLIST_MAX_INDEX) {
        LLIST_LOG("fixing invalid index");
        return;
    }
    if (list_index == -1) {
        const int64_t end = index_output_->get_size();
        if (index_output_->seek(end) != STREAM_STATUS_GOOD || !write_entry(*index_output_, entry)) {
            LLIST_LOG("Failed to pack offsets to index output file");
            return;
        }
        list_index = static_cast<int32_t>(end / 8);
    } else {
        if (index_input_->seek(static_cast<int64_t>(list_index) * 8) != STREAM_STATUS_GOOD) {
            LLIST_LOG("Failed to set_position on index input file");
            return;
        }
        if (!read_entry(*index_input_, entry)) {
            LLIST_LOG("Failed to unpack offsets from index input file");
            return;
        }
    }
    // Placed before any node is written, so that a failure here leaves the
    // data untouched too.
    if (index_output_->seek(static_cast<int64_t>(list_index) * 8) != STREAM_STATUS_GOOD) {
        LLIST_LOG("Failed to set_position on index output file");
        return;
    }
    for (size_t n = 0; n < count; ++n) add_node_untyped(list_index, operations_->record_at(records, n), &entry);
    if (!write_entry(*index_output_, entry)) LLIST_LOG("Failed to pack offsets to index output file");
}

bool FILE_LLIST_CORE::get_list_untyped(int32_t list_index, bool read_only, void* list) {
    if (!on_list_thread()) {
        LLIST_LOG("FILE_LLIST::get_list outside of main thread");
        return false;
    }
    if (list_index == -1) return false;
    if (read_only) {
        if (!data_input_) data_input_ = open_input_data_file(folder_.get(), data_name_, extension_, data_version_);
        if (!data_input_) return false;
    } else if (!open_data_files()) {
        return false;
    }
    INPUT_STREAM& data = *data_input_;
    const int64_t size = std::max<int64_t>(data.get_size(), 0);

    auto read_record_at = [&](int32_t offset) {
        if (offset < 0 || data.seek(offset) != STREAM_STATUS_GOOD ||
            !operations_->read_append(list, data, data_version_)) {
            LLIST_LOG("invalid offset");
            return false;
        }
        return true;
    };

    if (memory_index_) {
        if (list_index < 0 || static_cast<size_t>(list_index) >= lists_.size()) return false;
        const std::vector<int32_t>& offsets = lists_[static_cast<size_t>(list_index)];
        if (offsets.empty()) return false;
        for (int32_t offset : offsets) {
            check_valid_offset(offset, size);
            if (!read_record_at(offset)) return false;
        }
        return true;
    }

    if (list_index < 0) return false;
    INPUT_STREAM_REFERENCE index_input;
    if (read_only) {
        index_input = index_input_ ? index_input_
                                   : open_input_data_file(folder_.get(), index_name_, extension_,
                                                          FILE_LLIST_INDEX_VERSION);
    } else if (open_index_files()) {
        index_input = index_input_;
    }
    FILE_LLIST_ENTRY entry;
    if (!index_input || index_input->seek(static_cast<int64_t>(list_index) * 8) != STREAM_STATUS_GOOD ||
        !read_entry(*index_input, entry))
        return false;
    if (entry.tail == -1) return false;

    auto read_link = [&](int32_t& link) {
        if (read_int32(data, link) != STREAM_STATUS_GOOD) {
            LLIST_LOG("invalid offset");
            return false;
        }
        return true;
    };

    // The head comes from the file as well: a head off the node grid would
    // read a record out of two halves.
    int32_t head = entry.head;
    check_valid_offset(head, size);
    if (!read_record_at(head)) return false;
    int32_t next = -1;
    if (!read_link(next)) return false;
    check_valid_offset(next, size);
    if (head == entry.tail) return true;
    std::unordered_set<int32_t> seen;
    for (;;) {
        if (next == -1) return true;
        if (!read_record_at(next)) return false;
        if (next == entry.tail) return true;
        if (!read_link(next)) return false;
        if (seen.contains(next)) {
            LLIST_LOG("detected recursive loop in file linked list");
            return false;
        }
        check_valid_offset(next, size);
        seen.insert(next);
    }
}

void FILE_LLIST_CORE::check_valid_offset(int32_t& offset, int64_t size) const {
    if (offset <= size && (offset == -1 || (offset >= 0 && offset % node_size() == 0))) return;
    LLIST_LOG("offset is invalid");
    offset = -1;
}

void FILE_LLIST_CORE::remove_list(int32_t& list_index) {
    if (list_index == -1) return;
    free_list_indices_.push_back(list_index);
    const bool has_slot = list_index >= 0 && static_cast<size_t>(list_index) < lists_.size();
    if (memory_index_) {
        if (has_slot) {
            std::vector<int32_t>& offsets = lists_[static_cast<size_t>(list_index)];
            free_offsets_.insert(free_offsets_.end(), offsets.begin(), offsets.end());
            offsets.clear();
        }
        list_index = -1;
        return;
    }
    if (list_index < 0 || list_index > FILE_LLIST_MAX_INDEX || !open_index_files()) return;
    FILE_LLIST_ENTRY entry;
    if (index_input_->seek(static_cast<int64_t>(list_index) * 8) != STREAM_STATUS_GOOD ||
        !read_entry(*index_input_, entry))
        return;
    entry.tail = -1;
    if (index_output_->seek(static_cast<int64_t>(list_index) * 8) != STREAM_STATUS_GOOD ||
        !write_entry(*index_output_, entry))
        return;
    // Only once the index no longer names the chain are its nodes free; the
    // head stays with the entry, which reuses it for the next record.
    if (has_slot) {
        std::vector<int32_t>& offsets = lists_[static_cast<size_t>(list_index)];
        for (int32_t offset : offsets)
            if (offset != entry.head) free_offsets_.push_back(offset);
        offsets.clear();
    }
    list_index = -1;
}

bool FILE_LLIST_CORE::save(FILE_ITEM* folder, SYMBOL extension) {
    if (!folder) return false;
    const FILE_ITEM_REFERENCE child = folder->create_child(list_name_, extension);
    if (!child) return false;
    DATA_FILE_HEADER header{};
    const OUTPUT_STREAM_REFERENCE output = open_data_file_output_stream(default_data_file_header(header), child.get(),
                                                                        FILE_LLIST_LIST_VERSION, OPEN_MODE_REPLACE);
    if (!output) return false;
    OUTPUT_STREAM& out = *output;
    write_vector(out, free_offsets_);
    write_uint32(out, static_cast<uint32_t>(lists_.size()));
    for (const std::vector<int32_t>& offsets : lists_) {
        write_uint32(out, static_cast<uint32_t>(offsets.size()));
        int32_t previous_word = 0;
        for (int32_t offset : offsets) {
            const int32_t word =
                static_cast<int32_t>(static_cast<uint32_t>(offset) - static_cast<uint32_t>(previous_word));
            write_int32(out, word);
            previous_word = word;
        }
    }
    write_vector(out, free_list_indices_);
    write_int32(out, record_size_);
    write_uint16(out, data_version_);
    out.flush();
    return out.is_good();
}

bool FILE_LLIST_CORE::read_list_file(FILE_ITEM* folder, SYMBOL extension, bool& found) {
    found = false;
    if (!folder || !folder->child_exists(list_name_, extension)) return true;
    const FILE_ITEM_REFERENCE file = folder->get_child(list_name_, extension);
    if (!file) return false;
    DATA_FILE_HEADER header{};
    const INPUT_STREAM_REFERENCE input =
        read_data_file_header(default_data_file_header(header), file->open_input_stream(), DATA_FILE_TYPE_ANY, 0);
    if (!input) return false;
    found = true;
    INPUT_STREAM& in = *input;
    const bool decode = header.version >= FILE_LLIST_LIST_VERSION;
    if (!read_vector(in, free_offsets_, false)) return false;
    uint32_t slots = 0;
    if (!read_count(in, slots)) return false;
    lists_.assign(slots, {});
    std::vector<int32_t> dropped;
    for (uint32_t n = 0; n < slots; ++n) {
        const bool keep = !keep_mask_ || (n < keep_mask_->size() && (*keep_mask_)[n]);
        std::vector<int32_t>& target = keep ? lists_[n] : dropped;
        if (!read_vector(in, target, decode)) return false;
        if (!keep) free_offsets_.insert(free_offsets_.end(), dropped.begin(), dropped.end());
    }
    if (!read_vector(in, free_list_indices_, false)) return false;
    int32_t stored_record_size = 0;
    uint16_t stored_version = 0;
    read_int32(in, stored_record_size);
    read_uint16(in, stored_version);
    // The stored size becomes the node size the old file is read with.
    if (!in.is_good() || stored_record_size <= 0) return false;
    const int32_t own_record_size = record_size_;
    record_size_ = stored_record_size;
    if (stored_version < data_version_) {
        data_version_ = stored_version;
        return true;
    }
    if (stored_record_size != own_record_size) return false;
    loaded_ = 1;
    return true;
}

bool FILE_LLIST_CORE::open_lists(FILE_ITEM* folder, SYMBOL extension, bool& current) {
    current = false;
    if (!on_list_thread() || !folder) return false;
    FILE_LLIST_CORE opened(*this);
    opened.folder_ = FILE_ITEM_REFERENCE(folder);
    opened.extension_ = extension;
    bool found = false;
    if (!opened.read_list_file(folder, extension, found) || !found) {
        keep_mask_ = std::move(opened.keep_mask_);
        return false;
    }
    current = opened.loaded_ != 0;
    *this = std::move(opened);
    return true;
}

bool FILE_LLIST_CORE::load(FILE_ITEM* folder, SYMBOL extension) {
    FILE_LLIST_CORE copy(*this);
    // The mask outlives this load: the owner sets it once for its lists.
    struct MASK_RETURN {
        FILE_LLIST_CORE& list;
        FILE_LLIST_CORE& copy;
        ~MASK_RETURN() {
            if (copy.keep_mask_) list.keep_mask_ = std::move(copy.keep_mask_);
        }
    } mask_return{*this, copy};

    bool found = false;
    if (!copy.read_list_file(folder, extension, found)) return false;
    if (!found) {
        // Without its list file the data file cannot be mapped to lists; it
        // is kept (a save that lost its list file must not take the records
        // with it) and new nodes go after its end.
        if (folder_ && folder_->get_child_size(data_name_, extension_) > 0)
            LLIST_LOG("no list file found, existing data file kept");
        return true;
    }
    if (copy.loaded_) {
        copy.folder_ = folder_;
        *this = std::move(copy);
        return true;
    }
    // An older data version: the records move into a new data file written
    // in the current layout.
    release_streams();
    if (copy.lists_.empty()) {
        // No list refers to the old file.
        copy.remove_files();
        return true;
    }
    static const SYMBOL temporary_extension = SYMBOL::intern(".flltmp");
    if (!folder_ || folder_->rename_child(data_name_, extension_, data_name_, temporary_extension) != 0) return false;
    copy.extension_ = temporary_extension;
    if (const FILE_ITEM_REFERENCE moved = folder_->get_child(data_name_, temporary_extension)) {
        if (const INPUT_STREAM_REFERENCE raw = moved->open_input_stream()) {
            DATA_FILE_HEADER header{};
            copy.data_input_ =
                read_data_file_header(default_data_file_header(header), raw, DATA_FILE_TYPE_ANY, copy.data_version_);
        }
    }
    // What this list held referred to the old file.
    data_size_ = 0;
    lists_.clear();
    free_offsets_.clear();
    for (size_t n = 0; n < copy.lists_.size(); ++n) {
        void* records = operations_->new_list();
        if (copy.get_list_untyped(static_cast<int32_t>(n), true, records)) {
            int32_t index = static_cast<int32_t>(n);
            add_nodes_untyped(index, records);
        }
        operations_->delete_list(records);
    }
    // Every slot of the save stays reserved, so an owner's index of an empty
    // list is never handed out to another list.
    if (lists_.size() < copy.lists_.size()) lists_.resize(copy.lists_.size());
    free_list_indices_ = copy.free_list_indices_;
    copy.remove_files();
    return true;
}

void FILE_LLIST_CORE::release_streams() {
    index_input_.reset();
    index_output_.reset();
    data_input_.reset();
    data_output_.reset();
}

void FILE_LLIST_CORE::remove_files() {
    release_streams();
    if (!folder_) return;
    if (const FILE_ITEM_REFERENCE index = folder_->get_child(index_name_, extension_)) index->remove(REMOVE_ITEM);
    if (const FILE_ITEM_REFERENCE data = folder_->get_child(data_name_, extension_)) data->remove(REMOVE_ITEM);
}

}  // namespace vhcore
