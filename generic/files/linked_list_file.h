#pragma once
// vhcore::FILE_LLIST: many singly linked lists of fixed-size records kept in
// files; only node offsets live in memory. Index-file mode keeps each list's
// head and tail in "<base>_id" and links the nodes of "<base>_dt"; memory-index
// mode keeps every list as the vector of its node offsets, saved to "<base>_ls".
// All list operations belong to the main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "generic/core/string.h"
#include "generic/files/file_item.h"
#include "generic/object/symbol.h"
#include "generic/streams/stream.h"

namespace vhcore {

struct FILE_LLIST_ENTRY {
    int32_t head = -1;
    int32_t tail = -1;
};

// What the untyped core needs of the record type; a list of records is a
// std::vector of them, handed through as void*.
struct LLIST_RECORD_OPERATIONS {
    virtual void* new_list() const = 0;
    virtual void delete_list(void* list) const = 0;
    virtual size_t list_size(const void* list) const = 0;
    virtual const void* record_at(const void* list, size_t n) const = 0;
    virtual bool write_record(const void* record, OUTPUT_STREAM& output) const = 0;
    // Reads one record and appends it to the list.
    virtual bool read_append(void* list, INPUT_STREAM& input, uint16_t version) const = 0;

protected:
    ~LLIST_RECORD_OPERATIONS() = default;
};

constexpr int32_t FILE_LLIST_MAX_INDEX = 10000000;
constexpr uint16_t FILE_LLIST_INDEX_VERSION = 1;
constexpr uint16_t FILE_LLIST_LIST_VERSION = 4;

// The lists belong to the program's logic thread. This layer only knows the
// main thread; the application installs its own test, which answers for the
// application thread while that runs. Null restores the main-thread test.
using FILE_LLIST_THREAD_TEST = bool (*)();
void set_file_llist_thread_test(FILE_LLIST_THREAD_TEST test);

class FILE_LLIST_CORE {
public:
    FILE_LLIST_CORE(const LLIST_RECORD_OPERATIONS& operations, FILE_ITEM_REFERENCE folder, const STRING& base_name,
                    SYMBOL extension, uint16_t data_version, int32_t memory_index, int32_t record_size);
    // Same folder, names and settings, nothing else; the keep mask moves over.
    FILE_LLIST_CORE(FILE_LLIST_CORE& source);
    FILE_LLIST_CORE& operator=(FILE_LLIST_CORE&& other) noexcept;
    FILE_LLIST_CORE& operator=(const FILE_LLIST_CORE&) = delete;
    ~FILE_LLIST_CORE();

    void remove_list(int32_t& list_index);
    // Sets `offset` to -1 (and logs) unless it is -1 or a node boundary not
    // beyond `size`.
    void check_valid_offset(int32_t& offset, int64_t size) const;
    bool save(FILE_ITEM* folder, SYMBOL extension);
    bool load(FILE_ITEM* folder, SYMBOL extension);
    // Takes over the lists saved in `folder` with `extension` as they are:
    // from then on this list reads the data file beside that list file, in
    // its own node version. False (nothing changed) without a readable list
    // file; `current` tells whether its node version and record size are
    // this list's.
    bool open_lists(FILE_ITEM* folder, SYMBOL extension, bool& current);
    void release_streams();
    void remove_files();

    // Bit i keeps list i on the next load; none keeps every list.
    void set_keep_mask(std::vector<bool> mask) { keep_mask_ = std::make_unique<std::vector<bool>>(std::move(mask)); }
    void clear_keep_mask() { keep_mask_.reset(); }

    int32_t node_size() const { return memory_index_ ? record_size_ : record_size_ + 4; }
    bool is_loaded() const { return loaded_ != 0; }
    const std::vector<std::vector<int32_t>>& lists() const { return lists_; }
    const std::vector<int32_t>& free_offsets() const { return free_offsets_; }
    const std::vector<int32_t>& free_list_indices() const { return free_list_indices_; }
    const STRING& list_file_name() const { return list_name_; }

protected:
    void add_node_untyped(int32_t& list_index, const void* record, FILE_LLIST_ENTRY* entry);
    void add_nodes_untyped(int32_t& list_index, const void* records);
    // Appends to `list`; false gives none (the caller drops what was read).
    bool get_list_untyped(int32_t list_index, bool read_only, void* list);

private:
    bool open_index_files();
    bool open_data_files();
    bool open_pair(INPUT_STREAM_REFERENCE& input, OUTPUT_STREAM_REFERENCE& output, const STRING& name,
                   uint16_t version, bool is_index);
    int32_t new_list_index();
    int32_t new_node_offset();
    void record_offset(int32_t& list_index, int32_t index, int32_t offset);
    bool read_list_file(FILE_ITEM* folder, SYMBOL extension, bool& found);

    const LLIST_RECORD_OPERATIONS* operations_;
    FILE_ITEM_REFERENCE folder_;
    STRING index_name_;
    STRING data_name_;
    STRING list_name_;
    SYMBOL extension_;
    std::vector<int32_t> free_list_indices_;
    INPUT_STREAM_REFERENCE index_input_;
    OUTPUT_STREAM_REFERENCE index_output_;
    INPUT_STREAM_REFERENCE data_input_;
    OUTPUT_STREAM_REFERENCE data_output_;
    std::vector<int32_t> free_offsets_;
    std::vector<std::vector<int32_t>> lists_;
    std::unique_ptr<std::vector<bool>> keep_mask_;
    int32_t memory_index_ = 0;
    int64_t data_size_ = 0;
    int32_t record_size_ = 0;
    uint16_t data_version_ = 0;
    uint8_t first_add_ = 0;
    uint8_t loaded_ = 0;
};

// T: default constructible; bool write(OUTPUT_STREAM&) const writing exactly
// the record size; bool read(INPUT_STREAM&, uint16_t version).
template <class T>
class FILE_LLIST : public FILE_LLIST_CORE {
public:
    FILE_LLIST(FILE_ITEM_REFERENCE folder, const STRING& base_name, SYMBOL extension, uint16_t data_version,
               int32_t memory_index, int32_t record_size)
        : FILE_LLIST_CORE(operations(), std::move(folder), base_name, extension, data_version, memory_index,
                          record_size) {}

    void add_node(int32_t& list_index, const T& record) { add_node_untyped(list_index, &record, nullptr); }
    void add_nodes(int32_t& list_index, const std::vector<T>& records) { add_nodes_untyped(list_index, &records); }
    std::optional<std::vector<T>> get_list(int32_t list_index, bool read_only) {
        std::vector<T> records;
        if (!get_list_untyped(list_index, read_only, &records)) return std::nullopt;
        return records;
    }

private:
    struct OPERATIONS final : LLIST_RECORD_OPERATIONS {
        void* new_list() const override { return new std::vector<T>(); }
        void delete_list(void* list) const override { delete static_cast<std::vector<T>*>(list); }
        size_t list_size(const void* list) const override { return static_cast<const std::vector<T>*>(list)->size(); }
        const void* record_at(const void* list, size_t n) const override {
            return &(*static_cast<const std::vector<T>*>(list))[n];
        }
        bool write_record(const void* record, OUTPUT_STREAM& output) const override {
            return static_cast<const T*>(record)->write(output);
        }
        bool read_append(void* list, INPUT_STREAM& input, uint16_t version) const override {
            T record{};
            if (!record.read(input, version)) return false;
            static_cast<std::vector<T>*>(list)->push_back(std::move(record));
            return true;
        }
    };
    static const LLIST_RECORD_OPERATIONS& operations() {
        static const OPERATIONS instance;
        return instance;
    }
};

}  // namespace vhcore
