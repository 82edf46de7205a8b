// Any bytes through the object storage and the linked-list files. The first
// byte picks what the rest is:
//   0: a saved storage block (entries, state and the file's bytes), restored
//      into an in-memory file and every listed object read back;
//   1: an ".obs" file, opened as the storage does and read as one object
//      in each compression;
//   2: a byte whose low bit picks the memory-index mode, then the files of
//      a linked list: u16 length of "_ls", u16 length of "_id", the lists,
//      the index and the rest as "_dt"; loaded and every list read, then a
//      node added.
//
// CORVANE_FUZZ_SEEDS=<folder> writes seed files made by this code and exits.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "generic/files/data_file_streams.h"
#include "generic/files/linked_list_file.h"
#include "generic/files/object_storage.h"
#include "generic/files/tests/temp_tree.h"
#include "generic/logging/log_manager.h"
#include "generic/object/data_buffer.h"
#include "generic/streams/tests/test_streams.h"
#include "generic/files/tests/storage_key.h"

namespace {

using vhcore::INPUT_STREAM;
using vhcore::OUTPUT_STREAM;
using vhcore::STRING;
using vhcore::SYMBOL;

constexpr int64_t OBJECT_READ_LIMIT = 1 << 22;  // what one object may unpack to
constexpr size_t ENTRY_LIMIT = 256;
constexpr int32_t LIST_LIMIT = 64;

using KEY = vhcore::testing::STORAGE_KEY;

// An object of any length: everything its stream gives.
struct BLOB {
    std::vector<uint8_t> bytes;
    bool write(OUTPUT_STREAM& s) const {
        return s.write(bytes.data(), static_cast<int64_t>(bytes.size())) == static_cast<int64_t>(bytes.size());
    }
    bool read(INPUT_STREAM& s) {
        uint8_t block[4096];
        int64_t total = 0;
        while (total < OBJECT_READ_LIMIT) {
            const int64_t got = s.read(block, sizeof(block));
            if (got <= 0) break;
            total += got;
            if (got < static_cast<int64_t>(sizeof(block))) break;
        }
        return total > 0;
    }
};

using STORAGE = db::OBJECT_STORAGE<BLOB, KEY>;

// A 40-byte record: id, extra, 32 bytes of filling.
struct RECORD {
    int32_t id = 0;
    int32_t extra = 0;
    bool write(OUTPUT_STREAM& s) const {
        vhcore::write_int32(s, id);
        vhcore::write_int32(s, extra);
        const std::string fill(32, static_cast<char>(id));
        s.write(fill.data(), 32);
        return s.is_good();
    }
    bool read(INPUT_STREAM& s, uint16_t) {
        vhcore::read_int32(s, id);
        vhcore::read_int32(s, extra);
        char fill[32];
        s.read(fill, 32);
        return s.is_good();
    }
};

using LIST = vhcore::FILE_LLIST<RECORD>;
const char* const kListName = "lists";
const char* const kListExtension = ".dat";

vhcore::testing::TEMP_TREE* g_tree = nullptr;

std::string text_of(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

std::unique_ptr<STORAGE> memory_storage() {
    vhcore::DATA_BUFFER_STORE_REFERENCE store(new vhcore::DATA_BUFFER_STORE());
    return std::make_unique<STORAGE>(vhcore::INPUT_STREAM_REFERENCE(new vhcore::DATA_BUFFER_INPUT_STREAM(store)),
                                     vhcore::OUTPUT_STREAM_REFERENCE(new vhcore::DATA_BUFFER_OUTPUT_STREAM(store)), -1,
                                     true);
}

void saved_block(const uint8_t* data, size_t size) {
    auto storage = memory_storage();
    vhcore::testing::BYTES_INPUT_STREAM input(std::vector<uint8_t>(data, data + size));
    if (!storage->load_entries(input)) return;
    std::vector<KEY> keys;
    for (size_t i = 0; i < storage->entries.size() && i < ENTRY_LIMIT; ++i) keys.push_back(storage->entries[i]->key);
    for (const KEY& key : keys) {
        BLOB object;
        storage->load(object, key);
    }
}

void obs_file(const uint8_t* data, size_t size) {
    g_tree->write("storage.obs", text_of(data, size));
    vhcore::INPUT_STREAM_REFERENCE in;
    vhcore::OUTPUT_STREAM_REFERENCE out;
    if (vhcore::open_read_write_data_file(in, out, g_tree->item().get(), STRING("storage"), SYMBOL::intern(".obs"), 1,
                                          vhcore::OPEN_MODE_KEEP) != 0 ||
        !in) {
        return;
    }
    const int64_t file_size = in->get_size();
    if (file_size <= 0 || file_size > INT32_MAX) return;
    STORAGE storage(in, out, -1, false);
    storage.high_water_mark = static_cast<int32_t>(file_size);
    storage.entries.push_back(std::make_unique<STORAGE::ENTRY>(KEY{1, 1}));
    storage.entries.back()->length = static_cast<int32_t>(file_size);
    for (const uint8_t compression : {db::OBJECT_STORAGE_BASE::COMPRESSION_NONE,
                                      db::OBJECT_STORAGE_BASE::COMPRESSION_ZLIB,
                                      db::OBJECT_STORAGE_BASE::COMPRESSION_ZSTD}) {
        storage.compression = compression;
        BLOB object;
        storage.load(object, KEY{1, 1});
    }
}

void list_files(const uint8_t* data, size_t size, bool memory_index) {
    if (size < 4) return;
    const size_t list_length = std::min<size_t>(data[0] | data[1] << 8, size - 4);
    const size_t index_length = std::min<size_t>(data[2] | data[3] << 8, size - 4 - list_length);
    const uint8_t* at = data + 4;
    const std::string base(kListName);
    g_tree->write(base + "_ls" + kListExtension, text_of(at, list_length));
    g_tree->write(base + "_id" + kListExtension, text_of(at + list_length, index_length));
    g_tree->write(base + "_dt" + kListExtension,
                  text_of(at + list_length + index_length, size - 4 - list_length - index_length));
    ::remove(g_tree->posix(base + "_dt.flltmp").c_str());

    const vhcore::FILE_ITEM_REFERENCE folder = g_tree->item();
    LIST list(folder, STRING(kListName), SYMBOL::intern(kListExtension), 3, memory_index ? 1 : 0, 40);
    list.load(folder.get(), SYMBOL::intern(kListExtension));
    const int32_t lists = memory_index ? static_cast<int32_t>(list.lists().size()) : LIST_LIMIT;
    for (int32_t i = 0; i < lists && i < LIST_LIMIT; ++i) list.get_list(i, true);
    int32_t first = 0;
    list.add_node(first, RECORD{7, 7});
    list.get_list(first, false);
    list.release_streams();
}

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

void write_seeds(const std::string& folder) {
    vhcore::testing::TEMP_TREE tree;
    // Saved blocks, one per compression.
    for (const uint8_t compression : {db::OBJECT_STORAGE_BASE::COMPRESSION_NONE,
                                      db::OBJECT_STORAGE_BASE::COMPRESSION_ZLIB,
                                      db::OBJECT_STORAGE_BASE::COMPRESSION_ZSTD}) {
        auto storage = memory_storage();
        storage->compression = compression;
        for (uint32_t g = 1; g <= 3; ++g) storage->store(BLOB{std::vector<uint8_t>(20 * g, uint8_t(g))}, KEY{g, 2020});
        vhcore::testing::BYTES_OUTPUT_STREAM save;
        if (!storage->save_entries(save)) std::fprintf(stderr, "seed block was not saved\n");
        write_file(folder + "/block_" + std::to_string(compression) + ".bin",
                   std::string(1, '\0') + text_of(save.data.data(), save.data.size()));
    }
    // An ".obs" file holding one zstd object.
    {
        vhcore::INPUT_STREAM_REFERENCE in;
        vhcore::OUTPUT_STREAM_REFERENCE out;
        vhcore::open_read_write_data_file(in, out, tree.item().get(), STRING("seed"), SYMBOL::intern(".obs"), 1,
                                          vhcore::OPEN_MODE_KEEP);
        STORAGE storage(in, out, -1, true);
        storage.store(BLOB{std::vector<uint8_t>(64, 0x41)}, KEY{1, 1});
    }
    write_file(folder + "/file.bin", std::string(1, '\1') + tree.read("seed.obs"));
    // Linked lists in both modes.
    for (const int32_t memory_index : {0, 1}) {
        const std::string base = std::string(kListName);
        {
            LIST list(tree.item(), STRING(kListName), SYMBOL::intern(kListExtension), 3, memory_index, 40);
            for (int32_t n = 0; n < 3; ++n) {
                int32_t index = -1;
                for (int32_t r = 0; r <= n; ++r) list.add_node(index, RECORD{n * 10 + r, r});
            }
            int32_t removed = 1;
            list.remove_list(removed);
            list.save(tree.item().get(), SYMBOL::intern(kListExtension));
        }
        const std::string lists = tree.read(base + "_ls" + kListExtension);
        const std::string index = tree.read(base + "_id" + kListExtension);
        std::string bytes{'\2', static_cast<char>(memory_index)};
        for (const size_t length : {lists.size(), index.size()}) {
            bytes.push_back(static_cast<char>(length & 0xFF));
            bytes.push_back(static_cast<char>(length >> 8));
        }
        bytes += lists + index + tree.read(base + "_dt" + kListExtension);
        write_file(folder + "/lists_" + std::to_string(memory_index) + ".bin", bytes);
        for (const char* part : {"_ls", "_id", "_dt"}) ::remove(tree.posix(base + part + kListExtension).c_str());
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Damaged lists log on every run; the messages only slow the search.
    vhcore::log_manager_visit_channels(
        [](vhcore::LOG_CHANNEL* channel, void*) { channel->flags &= ~uint32_t{vhcore::LOG_ENABLED}; }, nullptr);
    g_tree = new vhcore::testing::TEMP_TREE();
    std::atexit([] { delete g_tree; });
    if (const char* seeds = std::getenv("CORVANE_FUZZ_SEEDS")) {
        write_seeds(seeds);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > (1u << 20)) return 0;
    switch (data[0] % 3) {
        case 0:
            saved_block(data + 1, size - 1);
            break;
        case 1:
            obs_file(data + 1, size - 1);
            break;
        default:
            list_files(data + 2, size - 2, (data[1] & 1) != 0);
            break;
    }
    return 0;
}
