#include "generic/files/object_storage.h"

#include <gtest/gtest.h>

#include <string>

#include "generic/compression/compression_stream.h"
#include "generic/files/data_file_streams.h"
#include "generic/files/file_manager.h"
#include "generic/files/tests/temp_tree.h"
#include "generic/streams/tests/test_streams.h"
#include "generic/files/tests/storage_key.h"

namespace {

using vhcore::INPUT_STREAM;
using vhcore::OUTPUT_STREAM;
using vhcore::STRING;
using vhcore::testing::BYTES_INPUT_STREAM;
using vhcore::testing::BYTES_OUTPUT_STREAM;

using KEY = vhcore::testing::STORAGE_KEY;

// `size` raw bytes of `fill`; a read asks for `size` bytes.
struct BLOCK {
    uint8_t fill = 0;
    int32_t size = 4;
    bool write(OUTPUT_STREAM& s) const {
        const std::string bytes(static_cast<size_t>(size), static_cast<char>(fill));
        return s.write(bytes.data(), size) == size && s.is_good();
    }
    bool read(INPUT_STREAM& s) {
        std::string bytes(static_cast<size_t>(size), '\0');
        if (s.read(bytes.data(), size) != size || !s.is_good()) return false;
        fill = static_cast<uint8_t>(bytes[0]);
        return bytes.find_first_not_of(bytes[0]) == std::string::npos;
    }
};

using STORAGE = db::OBJECT_STORAGE<BLOCK, KEY>;

class ObjectStorageTest : public ::testing::Test {
protected:
    std::unique_ptr<STORAGE> open(const char* name, int32_t limit, bool compress) {
        vhcore::INPUT_STREAM_REFERENCE in;
        vhcore::OUTPUT_STREAM_REFERENCE out;
        EXPECT_EQ(vhcore::open_read_write_data_file(in, out, tree.item().get(), STRING(name),
                                                    vhcore::SYMBOL::intern(".obs"), 1, vhcore::OPEN_MODE_KEEP),
                  0);
        return std::make_unique<STORAGE>(in, out, limit, compress);
    }
    static bool holds(STORAGE& storage, uint32_t group, uint8_t fill, int32_t size = 4) {
        BLOCK block{0, size};
        return storage.load(block, KEY{group, 2020}) && block.fill == fill;
    }

    vhcore::testing::TEMP_TREE tree;
};

TEST_F(ObjectStorageTest, SavedBlockAndFileBytes) {
    auto storage = open("fixtures", -1, false);
    ASSERT_TRUE(storage->store(BLOCK{0xAB, 3}, KEY{7, 0x07E4}));
    BYTES_OUTPUT_STREAM save;
    ASSERT_TRUE(storage->save_entries(save));
    const std::vector<uint8_t> expected = {
        1,                                    // marker
        1, 0, 0, 0,                           // entry count
        7, 0, 0, 0, 0xE4, 0x07,               // key: group, year
        0, 0, 0, 0, 5, 0, 0, 0,               // offset 0, length 2 + 3
        0xFF, 0xFF, 0xFF, 0xFF,               // limit -1
        5, 0, 0, 0,                           // write offset
        0,                                    // no compression
        5, 0, 0, 0,                           // high-water mark
        1, 0, 0xAB, 0xAB, 0xAB,               // the file: version 1, object
        1};                                   // byte-order flag
    EXPECT_EQ(save.data, expected);
    storage.reset();
    // Header (version 3, own byte order, type '.obs', version 1), then the object.
    EXPECT_EQ(tree.read("fixtures.obs"), std::string("\x03\x01sbo.\x01\x00"
                                                     "\x01\x00\xAB\xAB\xAB", 13));
}

// A zlib object is one zlib stream at the entry's offset holding the version
// and the object's bytes.
TEST_F(ObjectStorageTest, ZlibObjectBytes) {
    auto storage = open("zlib_bytes", -1, true);
    storage->compression = db::OBJECT_STORAGE_BASE::COMPRESSION_ZLIB;
    ASSERT_TRUE(storage->store(BLOCK{1, 4}, KEY{1, 2020}));
    ASSERT_TRUE(storage->store(BLOCK{2, 6}, KEY{2, 2020}));
    const size_t offset = size_t(storage->entries[1]->offset);
    const size_t length = size_t(storage->entries[1]->length);
    storage.reset();
    const std::string file = tree.read("zlib_bytes.obs").substr(8);
    ASSERT_EQ(file.size(), offset + length);
    const std::string object = file.substr(offset);
    EXPECT_EQ(object.substr(0, 2), "\x78\x9C");  // deflate, default level
    vhcore::INPUT_STREAM_REFERENCE raw(new BYTES_INPUT_STREAM(std::vector<uint8_t>(object.begin(), object.end())));
    vhcore::INPUT_STREAM_REFERENCE unpacked = vhcompression::make_zip_uncompression_stream(raw);
    uint8_t content[9] = {};
    EXPECT_EQ(unpacked->read(content, 9), 8);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(content), 8), std::string("\x01\x00\x02\x02\x02\x02\x02\x02", 8));
}

TEST_F(ObjectStorageTest, CompressedObjectsComeBack) {
    for (const uint8_t compression : {db::OBJECT_STORAGE_BASE::COMPRESSION_ZSTD,
                                      db::OBJECT_STORAGE_BASE::COMPRESSION_ZLIB}) {
        auto storage = open(compression == 3 ? "zstd" : "zlib", -1, true);
        storage->compression = compression;
        for (uint32_t g = 1; g <= 3; ++g) ASSERT_TRUE(storage->store(BLOCK{uint8_t(g), 1000}, KEY{g, 2020}));
        for (uint32_t g = 1; g <= 3; ++g) EXPECT_TRUE(holds(*storage, g, uint8_t(g), 1000)) << int(compression);
        EXPECT_FALSE(holds(*storage, 9, 0, 1000));
        EXPECT_LT(storage->high_water_mark, 3000);
    }
}

TEST_F(ObjectStorageTest, LimitWrapsAndDropsOverwrittenEntries) {
    auto storage = open("ring", 20, false);  // each object takes 2 + 8 bytes
    for (uint32_t g = 1; g <= 3; ++g) ASSERT_TRUE(storage->store(BLOCK{uint8_t(g), 8}, KEY{g, 2020}));
    // The third started at 20, so it went to 0 and replaced the first.
    ASSERT_EQ(storage->entries.size(), 2u);
    EXPECT_EQ(storage->entries[1]->offset, 0);
    EXPECT_EQ(storage->high_water_mark, 20);
    EXPECT_FALSE(holds(*storage, 1, 1, 8));
    EXPECT_TRUE(holds(*storage, 2, 2, 8));
    EXPECT_TRUE(holds(*storage, 3, 3, 8));
}

// A limit of 0 (what the owner passes when its rules set none) means no limit
// rather than a file that can hold one object.
TEST_F(ObjectStorageTest, ZeroLimitMeansNoLimit) {
    auto storage = open("zero", 0, true);
    for (uint32_t g = 1; g <= 4; ++g) ASSERT_TRUE(storage->store(BLOCK{uint8_t(g), 8}, KEY{g, 2020}));
    EXPECT_EQ(storage->entries.size(), 4u);
    for (uint32_t g = 1; g <= 4; ++g) EXPECT_TRUE(holds(*storage, g, uint8_t(g), 8));
}

TEST_F(ObjectStorageTest, SameKeyTwiceLoadsTheNewer) {
    auto storage = open("twice", -1, true);
    ASSERT_TRUE(storage->store(BLOCK{1, 8}, KEY{5, 2020}));
    ASSERT_TRUE(storage->store(BLOCK{2, 8}, KEY{5, 2020}));
    EXPECT_EQ(storage->entries.size(), 2u);  // the older stays listed
    EXPECT_TRUE(holds(*storage, 5, 2, 8));
}

TEST_F(ObjectStorageTest, ReadStopsAtTheEntrysEnd) {
    auto storage = open("bounded", -1, false);
    ASSERT_TRUE(storage->store(BLOCK{1, 4}, KEY{1, 2020}));
    ASSERT_TRUE(storage->store(BLOCK{1, 8}, KEY{2, 2020}));
    // Asking the first entry for more bytes than it holds must not run on
    // into the second object.
    BLOCK greedy{0, 5};  // the next object starts with the byte 1
    EXPECT_FALSE(storage->load(greedy, KEY{1, 2020}));
    EXPECT_TRUE(holds(*storage, 1, 1, 4));
}

TEST_F(ObjectStorageTest, ClearForgetsEntriesAndPicksZstd) {
    auto storage = open("clear", -1, true);
    storage->compression = db::OBJECT_STORAGE_BASE::COMPRESSION_ZLIB;
    ASSERT_TRUE(storage->store(BLOCK{1, 8}, KEY{1, 2020}));
    storage->clear();
    EXPECT_FALSE(holds(*storage, 1, 1, 8));
    EXPECT_EQ(storage->compression, db::OBJECT_STORAGE_BASE::COMPRESSION_ZSTD);
    EXPECT_EQ(storage->write_offset, 0);
    EXPECT_EQ(storage->high_water_mark, 0);
}

TEST_F(ObjectStorageTest, StateRestoresIntoAnotherFile) {
    BYTES_OUTPUT_STREAM save;
    {
        auto storage = open("first", 100, true);
        for (uint32_t g = 1; g <= 3; ++g) ASSERT_TRUE(storage->store(BLOCK{uint8_t(g), 8}, KEY{g, 2020}));
        ASSERT_TRUE(storage->save_entries(save));
    }
    auto restored = open("second", -1, false);
    BYTES_INPUT_STREAM input(save.data);
    ASSERT_TRUE(restored->load_entries(input));
    EXPECT_EQ(restored->limit, 100);
    EXPECT_EQ(restored->compression, db::OBJECT_STORAGE_BASE::COMPRESSION_ZSTD);
    for (uint32_t g = 1; g <= 3; ++g) EXPECT_TRUE(holds(*restored, g, uint8_t(g), 8));

    // An entry reaching past the restored part of the file cannot be loaded.
    restored->high_water_mark = restored->entries[2]->offset + restored->entries[2]->length - 1;
    EXPECT_FALSE(holds(*restored, 3, 3, 8));
    EXPECT_TRUE(holds(*restored, 2, 2, 8));
}

// A compressed object whose last bytes cannot be written is not stored.
TEST_F(ObjectStorageTest, FailedFinishStoresNothing) {
    vhcore::REFERENCE_COUNTER<BYTES_OUTPUT_STREAM> out(new BYTES_OUTPUT_STREAM);
    vhcore::INPUT_STREAM_REFERENCE in(new BYTES_INPUT_STREAM({}));
    STORAGE storage(in, vhcore::OUTPUT_STREAM_REFERENCE(out.get()), -1, true);
    out->accept_per_call = 3;
    EXPECT_FALSE(storage.store(BLOCK{1, 64}, KEY{1, 2020}));
    EXPECT_TRUE(storage.entries.empty());
    out->accept_per_call = -1;
    EXPECT_TRUE(storage.store(BLOCK{1, 64}, KEY{1, 2020}));
}

// Damaged saves: nonsense state is refused, and a file copy that falls short
// leaves nothing loadable.
TEST_F(ObjectStorageTest, DamagedSavesLeaveNothingLoadable) {
    BYTES_OUTPUT_STREAM save;
    {
        auto storage = open("source", -1, false);
        ASSERT_TRUE(storage->store(BLOCK{1, 8}, KEY{1, 2020}));
        ASSERT_TRUE(storage->save_entries(save));
    }
    // marker, count, entry (14), limit, write offset, then compression.
    const size_t compression_at = 1 + 4 + 14 + 4 + 4;
    for (const auto& [at, value] : std::vector<std::pair<size_t, uint8_t>>{{compression_at, 2},
                                                                           {compression_at + 4, 0x80}}) {
        std::vector<uint8_t> bytes = save.data;
        bytes[at] = value;  // compression 2; a negative high-water mark
        auto restored = open("damaged", -1, false);
        BYTES_INPUT_STREAM input(bytes);
        EXPECT_FALSE(restored->load_entries(input)) << at;
        EXPECT_TRUE(restored->entries.empty());
    }
    std::vector<uint8_t> cut(save.data.begin(), save.data.end() - 4);
    auto restored = open("cut", -1, false);
    BYTES_INPUT_STREAM input(cut);
    EXPECT_FALSE(restored->load_entries(input));
    EXPECT_EQ(restored->high_water_mark, 0);
    EXPECT_FALSE(holds(*restored, 1, 1, 8));
}

// The owner's files live in the temporary folder; a kept file keeps its
// bytes, one of another version is made anew.
TEST_F(ObjectStorageTest, StreamsOfTheTemporaryFolder) {
    EXPECT_FALSE(db::open_object_storage_streams(STRING("fixtures")).first);
    vhcore::FILE_MANAGER::create_instance();
    vhcore::FILE_MANAGER::get_instance_pointer()->set_special_item(vhcore::SYMBOL::intern("temporary_application"),
                                                                   tree.item());
    {
        auto [in, out] = db::open_object_storage_streams(STRING("fixtures"));
        ASSERT_TRUE(in && out);
        STORAGE storage(in, out, 0, true);
        ASSERT_TRUE(storage.store(BLOCK{1, 8}, KEY{1, 2020}));
    }
    const size_t stored = tree.read("fixtures.obs").size();
    EXPECT_GT(stored, 8u);
    {
        auto [in, out] = db::open_object_storage_streams(STRING("fixtures"));
        ASSERT_TRUE(in && out);
    }
    EXPECT_EQ(tree.read("fixtures.obs").size(), stored);
    {
        std::string other = tree.read("fixtures.obs");
        other[6] = 2;  // format version 2
        tree.write("fixtures.obs", other);
        auto [in, out] = db::open_object_storage_streams(STRING("fixtures"));
        ASSERT_TRUE(in && out);
    }
    EXPECT_EQ(tree.read("fixtures.obs"), std::string("\x03\x01sbo.\x01\x00", 8));
    vhcore::FILE_MANAGER::destroy_instance();
}

TEST_F(ObjectStorageTest, MissingStreamsFail) {
    STORAGE storage({}, {}, -1, true);
    EXPECT_FALSE(storage.store(BLOCK{1, 4}, KEY{1, 2020}));
    EXPECT_TRUE(storage.entries.empty());
    BYTES_OUTPUT_STREAM save;
    EXPECT_FALSE(storage.save_entries(save));
}

TEST(CountedVectorTest, CountLimitsAndShortData) {
    auto make = [](INPUT_STREAM& s) {
        auto entry = std::make_unique<db::OBJECT_STORAGE_ENTRY<KEY>>();
        if (!entry->load(s)) entry.reset();
        return entry;
    };
    std::vector<std::unique_ptr<db::OBJECT_STORAGE_ENTRY<KEY>>> out;
    BYTES_INPUT_STREAM too_many({0, 0, 0, 8});
    EXPECT_EQ(db::read_counted_record_vector(too_many, out, make), 1);
    EXPECT_EQ(too_many.position, 4);
    BYTES_INPUT_STREAM none({0, 0, 0, 0});
    EXPECT_EQ(db::read_counted_record_vector(none, out, make), 0);
    EXPECT_TRUE(out.empty());
    // Two announced, one and a half present: the whole one stays.
    std::vector<uint8_t> bytes = {2, 0, 0, 0};
    for (int i = 0; i < 14; ++i) bytes.push_back(uint8_t(i));
    bytes.insert(bytes.end(), {1, 2, 3});
    BYTES_INPUT_STREAM short_data(bytes);
    EXPECT_EQ(db::read_counted_record_vector(short_data, out, make), 1);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]->key.group, 0x03020100u);
}

}  // namespace
