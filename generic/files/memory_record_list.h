#pragma once
// vhcore::MEMORY_LLIST: numbered lists of records held in memory and saved to
// one data file. vhcore::LLIST_STORE: the holder an owner keeps its record
// lists in, either a FILE_LLIST (with a pending MEMORY_LLIST that carries the
// lists of an older save over on the first load) or a MEMORY_LLIST.
//
// File (header version 1): u16 data version, u32 slot count, then per slot
// i32 record count (-1 for a free slot) followed by the records.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "generic/files/data_file_streams.h"
#include "generic/files/linked_list_file.h"
#include "generic/streams/stream_reading.h"
#include "generic/streams/stream_values.h"

namespace vhcore {

constexpr uint16_t MEMORY_LLIST_FILE_VERSION = 1;

// T: copyable and default constructible; bool write(OUTPUT_STREAM&) const;
// bool read(INPUT_STREAM&, uint16_t version).
template <class T>
class MEMORY_LLIST {
public:
    MEMORY_LLIST(const FILE_ITEM_REFERENCE& /*folder*/, const STRING& name, SYMBOL /*extension*/,
                 int32_t data_version)
        : name_(name), data_version_(data_version) {}

    void add(int32_t& list_index, const T& record) {
        if (list_index < 0) {
            int32_t slot = static_cast<int32_t>(slots_.size());
            if (!free_slots_.empty()) {
                slot = free_slots_.front();
                free_slots_.pop_front();
            } else {
                slots_.emplace_back();
            }
            slots_[static_cast<size_t>(slot)] = std::make_unique<std::vector<T>>();
            list_index = slot;
        } else if (static_cast<size_t>(list_index) >= slots_.size() || !slots_[static_cast<size_t>(list_index)]) {
            return;
        }
        ++record_count_;
        slots_[static_cast<size_t>(list_index)]->push_back(record);
    }

    std::optional<std::vector<T>> get_list(int32_t list_index) const {
        if (list_index < 0 || static_cast<size_t>(list_index) >= slots_.size() ||
            !slots_[static_cast<size_t>(list_index)])
            return std::nullopt;
        return *slots_[static_cast<size_t>(list_index)];
    }

    void remove(int32_t& list_index) {
        if (list_index < 0) return;
        // A slot that is already free is not queued twice: two new lists
        // would share it and the second would wipe the first.
        if (static_cast<size_t>(list_index) < slots_.size()) {
            std::unique_ptr<std::vector<T>>& slot = slots_[static_cast<size_t>(list_index)];
            if (slot) {
                record_count_ -= static_cast<int32_t>(slot->size());
                slot.reset();
                free_slots_.push_back(list_index);
            }
        }
        list_index = -1;
    }

    void clear() {
        slots_.clear();
        free_slots_.clear();
        record_count_ = 0;
    }

    bool save(FILE_ITEM* folder, SYMBOL extension) const {
        const OUTPUT_STREAM_REFERENCE output =
            create_data_file_for_writing(folder, name_, extension, MEMORY_LLIST_FILE_VERSION, OPEN_MODE_REPLACE);
        if (!output) return false;
        OUTPUT_STREAM& out = *output;
        if (write_uint16(out, static_cast<uint16_t>(data_version_)) != STREAM_STATUS_GOOD) return false;
        if (write_uint32(out, static_cast<uint32_t>(slots_.size())) != STREAM_STATUS_GOOD) return false;
        for (const std::unique_ptr<std::vector<T>>& slot : slots_) {
            if (write_int32(out, slot ? static_cast<int32_t>(slot->size()) : -1) != STREAM_STATUS_GOOD) return false;
            if (!slot) continue;
            for (const T& record : *slot)
                if (!record.write(out) || !out.is_good()) return false;
        }
        return out.flush() == STREAM_STATUS_GOOD && out.is_good();
    }

    bool load(FILE_ITEM* folder, SYMBOL extension) {
        const INPUT_STREAM_REFERENCE input = open_input_data_file(folder, name_, extension, MEMORY_LLIST_FILE_VERSION);
        if (!input) return true;
        INPUT_STREAM& in = *input;
        uint16_t stored_version = 0;
        uint32_t count = 0;
        read_uint16(in, stored_version);
        read_uint32(in, count);
        if (!in.is_good()) return false;
        record_count_ = 0;
        slots_.clear();
        free_slots_.clear();
        if (count == 0) return true;
        // Every slot takes at least its four-byte count: a larger slot count
        // is damage, not a reason to allocate.
        const int64_t remaining = get_remaining_size(in);
        if (count >= STREAM_ELEMENT_LIMIT || (remaining >= 0 && static_cast<int64_t>(count) * 4 > remaining))
            return false;
        slots_.resize(count);
        for (uint32_t n = 0; n < count; ++n) {
            int32_t records = 0;
            if (read_int32(in, records) != STREAM_STATUS_GOOD || records >= static_cast<int32_t>(STREAM_ELEMENT_LIMIT))
                return false;
            if (records < 0) {
                free_slots_.push_back(static_cast<int32_t>(n));
                continue;
            }
            const bool keep = !keep_mask_ || (n < keep_mask_->size() && (*keep_mask_)[n]);
            if (keep)
                slots_[n] = std::make_unique<std::vector<T>>();
            else
                free_slots_.push_back(static_cast<int32_t>(n));
            for (int32_t r = 0; r < records; ++r) {
                T record{};
                if (!record.read(in, stored_version)) return false;
                if (!keep) continue;
                ++record_count_;
                slots_[n]->push_back(std::move(record));
            }
        }
        return true;
    }

    void set_keep_mask(std::vector<bool> mask) { keep_mask_ = std::make_unique<std::vector<bool>>(std::move(mask)); }
    int32_t get_record_count() const { return record_count_; }
    int32_t get_slot_count() const { return static_cast<int32_t>(slots_.size()); }
    const STRING& get_name() const { return name_; }
    int32_t get_data_version() const { return data_version_; }

private:
    std::vector<std::unique_ptr<std::vector<T>>> slots_;
    STRING name_;
    int32_t data_version_ = 0;
    std::deque<int32_t> free_slots_;
    int32_t record_count_ = 0;
    std::unique_ptr<std::vector<bool>> keep_mask_;
};

template <class T>
class LLIST_STORE {
public:
    // With `file_list`: a FILE_LLIST in memory-index mode and a pending
    // MEMORY_LLIST of the same name; otherwise a MEMORY_LLIST alone.
    LLIST_STORE(const FILE_ITEM_REFERENCE& folder, const STRING& base_name, SYMBOL extension, uint16_t data_version,
                int32_t record_size, bool file_list) {
        if (file_list) {
            file_ = std::make_unique<FILE_LLIST<T>>(folder, base_name, extension, data_version, 1, record_size);
            pending_ = std::make_unique<MEMORY_LLIST<T>>(folder, base_name, extension, data_version);
        } else {
            memory_ = std::make_unique<MEMORY_LLIST<T>>(folder, base_name, extension, data_version);
        }
    }

    void add(int32_t& list_index, const T& record) {
        if (memory_)
            memory_->add(list_index, record);
        else
            file_->add_node(list_index, record);
    }
    void add_records(int32_t& list_index, const std::vector<T>& records) {
        if (!memory_) {
            file_->add_nodes(list_index, records);
            return;
        }
        for (const T& record : records) memory_->add(list_index, record);
    }
    void replace(int32_t& list_index, const std::vector<T>& records) {
        if (!memory_) {
            file_->remove_list(list_index);
            file_->add_nodes(list_index, records);
            return;
        }
        memory_->remove(list_index);
        for (const T& record : records) memory_->add(list_index, record);
    }
    std::optional<std::vector<T>> get_list(int32_t list_index) {
        return memory_ ? memory_->get_list(list_index) : file_->get_list(list_index, false);
    }
    void clear() {
        if (memory_)
            memory_->clear();
        else
            file_->remove_files();
    }
    void release_files() {
        if (file_) file_->release_streams();
    }
    bool save(FILE_ITEM* folder, SYMBOL extension) {
        return memory_ ? memory_->save(folder, extension) : file_->save(folder, extension);
    }
    bool load(FILE_ITEM* folder, SYMBOL extension) {
        if (memory_) return memory_->load(folder, extension);
        // Once the file list has saved its own list file beside an old
        // memory-list file, that list file is the newer state: migrating the
        // old file again would drop every record added since.
        if (pending_ && folder && folder->child_exists(file_->list_file_name(), extension)) pending_.reset();
        if (pending_) {
            DATA_FILE_HEADER header{};
            const bool present = static_cast<bool>(open_data_file_for_reading(
                default_data_file_header(header), folder, pending_->get_name(), extension, MEMORY_LLIST_FILE_VERSION));
            if (present) {
                if (pending_->load(folder, extension)) {
                    for (int32_t n = 0; n < pending_->get_slot_count(); ++n) {
                        const std::optional<std::vector<T>> records = pending_->get_list(n);
                        if (!records || records->empty()) continue;
                        int32_t index = n;
                        file_->add_nodes(index, *records);
                    }
                }
                pending_.reset();
                return true;
            }
            pending_.reset();
        }
        return file_ ? file_->load(folder, extension) : false;
    }

    FILE_LLIST<T>* file_list() { return file_.get(); }
    MEMORY_LLIST<T>* memory_list() { return memory_.get(); }
    bool has_pending_list() const { return static_cast<bool>(pending_); }

private:
    std::unique_ptr<FILE_LLIST<T>> file_;
    std::unique_ptr<MEMORY_LLIST<T>> memory_;
    std::unique_ptr<MEMORY_LLIST<T>> pending_;
};

}  // namespace vhcore
