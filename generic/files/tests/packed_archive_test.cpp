#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <thread>

#include "generic/compression/compression_stream.h"
#include "generic/dates/four_char_code.h"
#include "generic/files/archive_item.h"
#include "generic/files/data_file_streams.h"
#include "generic/files/tests/archive_test_support.h"
#include "generic/files/tests/temp_tree.h"
#include "generic/streams/stream_values.h"

namespace vhapplication {
namespace {

using namespace vhapplication::testing;
using vhcore::FILE_ITEM_REFERENCE;
using vhcore::FOLDER_LISTING_REFERENCE;
using vhcore::INPUT_STREAM_REFERENCE;
using vhcore::OUTPUT_STREAM_REFERENCE;
using vhcore::STRING;
using vhcore::testing::BYTES_OUTPUT_STREAM;
using vhcore::testing::TEMP_TREE;

constexpr int64_t kUnixOrigin = vhcore::UNIX_ORIGIN_DATE_TIME;

// The names in a tree's top folder, sorted.
std::vector<std::string> names_in(const TEMP_TREE& tree) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(tree.root())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

uint64_t u64_at(const std::vector<uint8_t>& b, size_t at) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = v << 8 | b[at + i];
    return v;
}

// An archive made in memory: the root is released (finishing it) before the
// bytes are answered.
struct MEMORY_ARCHIVE {
    BYTES_OUTPUT_STREAM* bytes = new BYTES_OUTPUT_STREAM();
    OUTPUT_STREAM_REFERENCE keep{bytes};
    ARCHIVE_ITEM_REFERENCE root;

    MEMORY_ARCHIVE(uint8_t method, bool enciphered) {
        root = ARCHIVE_ITEM::create_archive(keep, nullptr, "made", method, enciphered, ARCHIVE_DEFAULT_QUALITY);
    }
    std::vector<uint8_t> finish() {
        root.reset();
        return bytes->data;
    }
};

// Raw archive bytes with a directory record given as plain bytes, for the
// damaged and hostile cases.
std::vector<uint8_t> zstd_bytes(const std::vector<uint8_t>& plain) {
    auto* sink = new BYTES_OUTPUT_STREAM();
    OUTPUT_STREAM_REFERENCE keep(sink);
    {
        OUTPUT_STREAM_REFERENCE z = vhcompression::make_zstd_compression_stream(keep);
        z->write(plain.data(), static_cast<int64_t>(plain.size()));
    }
    return sink->data;
}

std::vector<uint8_t> header(uint8_t header_version, uint32_t type, uint16_t version) {
    return {header_version, 1, uint8_t(type), uint8_t(type >> 8), uint8_t(type >> 16), uint8_t(type >> 24),
            uint8_t(version), uint8_t(version >> 8), 0};
}

// The data always starts at byte 26; `data_offset` is what the preamble
// claims, and entry offsets count from 9 + that.
std::vector<uint8_t> raw_archive(const std::vector<uint8_t>& data, const std::vector<uint8_t>& directory_record,
                                 uint8_t method = 0, uint16_t version = 8, uint64_t data_offset = 17) {
    const uint32_t cvf = vhcore::make_four_char_code(".cvf");
    std::vector<uint8_t> out = header(2, cvf, version);
    auto put64 = [&](uint64_t v) {
        for (int i = 0; i < 8; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    put64(17 + data.size());
    put64(data_offset);
    out.push_back(method);
    out.insert(out.end(), data.begin(), data.end());
    const std::vector<uint8_t> dh = header(2, cvf, version);
    out.insert(out.end(), dh.begin(), dh.end());
    const std::vector<uint8_t> z = zstd_bytes(directory_record);
    out.insert(out.end(), z.begin(), z.end());
    return out;
}

// Directory records written field by field.
struct RECORD_BYTES {
    BYTES_OUTPUT_STREAM* s = new BYTES_OUTPUT_STREAM();
    OUTPUT_STREAM_REFERENCE keep{s};
    RECORD_BYTES& text(const char* t) {
        vhcore::write_string(*s, STRING(t));
        return *this;
    }
    RECORD_BYTES& u32(uint32_t v) {
        vhcore::write_uint32(*s, v);
        return *this;
    }
    RECORD_BYTES& file(const char* name, const char* type, uint64_t offset, uint64_t stored, uint64_t size) {
        text(name).text(type);
        vhcore::write_uint64(*s, offset);
        vhcore::write_uint64(*s, stored);
        vhcore::write_uint64(*s, size);
        vhcore::write_int64(*s, 0);
        vhcore::write_int64(*s, 0);
        return *this;
    }
};

TEST(PackedArchive, EmptyArchiveLayout) {
    MEMORY_ARCHIVE made(ARCHIVE_METHOD_ZSTD, false);
    ASSERT_TRUE(made.root);
    const std::vector<uint8_t> b = made.finish();
    ASSERT_GE(b.size(), 35u);
    const std::vector<uint8_t> start = {0x02, 0x01, 0x66, 0x76, 0x63, 0x2E, 0x08, 0x00, 0x00};
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 9), start);
    EXPECT_EQ(u64_at(b, 9), 17u);   // directory offset
    EXPECT_EQ(u64_at(b, 17), 17u);  // data offset
    EXPECT_EQ(b[25], ARCHIVE_METHOD_ZSTD);
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 26, b.begin() + 35), start);  // directory header at 26

    ARCHIVE_ITEM_REFERENCE root = ARCHIVE_ITEM::open_archive(input_over(b), nullptr, "opened");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->get_name(), "opened");
    EXPECT_TRUE(root->files.empty());
    EXPECT_TRUE(root->folders.empty());
}

// Every method, plain and enciphered: content, sizes, types, times and the
// placement of data and directory survive a write and a read.
TEST(PackedArchive, RoundTripsEveryMethod) {
    const std::string big = sample_text(300000);
    for (const uint8_t method : {0, 1, 2, 3, 5}) {
        for (const bool enciphered : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "method " << int(method) << " enciphered " << enciphered);
            MEMORY_ARCHIVE made(method, enciphered);
            ASSERT_TRUE(write_entry(*made.root, "big", ".txt", big));
            ASSERT_TRUE(write_entry(*made.root, "empty", ".dat", ""));
            FILE_ITEM_REFERENCE sub = made.root->create_child("sub", folder_type());
            ASSERT_TRUE(sub);
            ASSERT_TRUE(write_entry(*sub, "plain", ".", "no extension"));
            FILE_ITEM_REFERENCE big_item = made.root->get_child("big", type_of(".txt"));
            big_item->set_modification_time(vhcore::FILE_TIME_CREATION, kUnixOrigin - 1);  // -1 ms: -1 s
            big_item->set_modification_time(vhcore::FILE_TIME_MODIFICATION, kUnixOrigin + 86'400'999);
            sub->set_modification_time(vhcore::FILE_TIME_MODIFICATION, kUnixOrigin + 5000);
            const auto* first = static_cast<ARCHIVE_ITEM*>(big_item.get());
            const int64_t first_end = first->offset + first->stored_size;
            const int64_t second_offset = made.root->files[1]->offset;
            big_item.reset();
            sub.reset();
            const std::vector<uint8_t> b = made.finish();

            EXPECT_EQ(b[2], enciphered ? 0x61 : 0x66);  // '.efa' or '.cvf' reversed
            EXPECT_EQ(b[25], method);
            const uint64_t directory = 9 + u64_at(b, 9);
            EXPECT_EQ(b[directory + 2], 0x66);  // the directory header says '.cvf'
            EXPECT_EQ(second_offset, first_end);

            ARCHIVE_ITEM_REFERENCE root = ARCHIVE_ITEM::open_archive(input_over(b), nullptr, "again");
            ASSERT_TRUE(root);
            FILE_ITEM_REFERENCE back = root->get_child("BIG", type_of(".txt"));
            ASSERT_TRUE(back);
            EXPECT_EQ(back->get_size(), big.size());
            EXPECT_TRUE(read_all(back.get()) == big);
            EXPECT_EQ(back->get_modification_time(vhcore::FILE_TIME_CREATION), kUnixOrigin - 1000);
            EXPECT_EQ(back->get_modification_time(vhcore::FILE_TIME_MODIFICATION), kUnixOrigin + 86'400'000);
            EXPECT_EQ(read_all(root->get_child("empty", type_of(".dat")).get()), "");
            FILE_ITEM_REFERENCE sub_back = root->get_child("sub", folder_type());
            ASSERT_TRUE(sub_back);
            EXPECT_EQ(sub_back->get_modification_time(vhcore::FILE_TIME_MODIFICATION), 0);  // folders keep no times
            EXPECT_EQ(read_all(sub_back->get_child("plain", type_of(".")).get()), "no extension");
            EXPECT_EQ(sub_back->get_child("plain", type_of("."))->get_path(), "again\\sub\\plain");
        }
    }
}

TEST(PackedArchive, LookupsIgnoreCaseAndTheLastDuplicateWins) {
    MEMORY_ARCHIVE made(ARCHIVE_METHOD_RAW, false);
    ASSERT_TRUE(write_entry(*made.root, "one", ".txt", "first"));
    ASSERT_TRUE(write_entry(*made.root, "two", ".txt", "second"));
    EXPECT_EQ(made.root->get_child("two", type_of(".txt"))->rename("ONE", vhcore::NULL_SYMBOL), 0);
    ARCHIVE_ITEM_REFERENCE root = ARCHIVE_ITEM::open_archive(input_over(made.finish()), nullptr, "r");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->files.size(), 2u);
    EXPECT_EQ(read_all(root->get_child("One", type_of(".txt")).get()), "second");
    EXPECT_FALSE(root->get_child("one", type_of("*")));
    EXPECT_FALSE(root->get_child("one", type_of("file")));
    EXPECT_FALSE(root->get_child("one", type_of(".xml")));
}

// Past a few entries look-ups go through an index; its answers must be the
// comparison's: names equal only beyond ASCII (here by case folding, as
// without a collator) still match, the last match wins, and renames and new
// entries are seen at once.
TEST(PackedArchive, IndexedLookupsAnswerAsTheComparisonDoes) {
    MEMORY_ARCHIVE made(ARCHIVE_METHOD_RAW, false);
    ARCHIVE_ITEM& root = *made.root;
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(root.create_child(("e" + std::to_string(i)).c_str(), type_of(".txt")));
    ASSERT_TRUE(root.create_child("STRASSE", type_of(".txt")));
    ASSERT_TRUE(root.create_child("stra\xC3\x9F" "e", type_of(".dat")));
    ASSERT_TRUE(root.create_child("Sub", folder_type()));
    // create_child answers an existing match, so the later duplicate is added by hand.
    ARCHIVE_ITEM_REFERENCE folded(new ARCHIVE_ITEM(root.archive, "stra\xC3\x9F" "e", type_of(".txt")));
    folded->parent = &root;
    root.files.push_back(folded);
    // The entry's own name (and a file's type), or "-".
    auto found = [&](const char* name, const char* type) -> std::string {
        const bool folder = std::string(type) == "folder";
        const FILE_ITEM_REFERENCE item = root.get_child(name, folder ? folder_type() : type_of(type));
        if (!item) return "-";
        return std::string(item->get_name().view()) + (folder ? "" : std::string(item->get_extension().get_name().view()));
    };
    EXPECT_EQ(found("strasse", ".txt"), "stra\xC3\x9F" "e.txt");  // the last of two matches
    EXPECT_EQ(found("STRA\xC3\x9F" "E", ".txt"), "stra\xC3\x9F" "e.txt");
    EXPECT_EQ(found("Strasse", ".dat"), "stra\xC3\x9F" "e.dat");
    EXPECT_EQ(found("E7", ".txt"), "e7.txt");
    EXPECT_EQ(found("e10", ".txt"), "-");
    EXPECT_EQ(found("strasse", "folder"), "-");
    EXPECT_EQ(found("sub", "folder"), "Sub");

    ASSERT_EQ(folded->rename("gone", vhcore::NULL_SYMBOL), 0);
    EXPECT_EQ(found("strasse", ".txt"), "STRASSE.txt");
    EXPECT_EQ(found("GONE", ".txt"), "gone.txt");
    ASSERT_TRUE(root.create_child("e10", type_of(".txt")));
    EXPECT_EQ(found("E10", ".txt"), "e10.txt");
}

// Two entry streams on the archive's thread share its input stream.
TEST(PackedArchive, InterleavedReadsOnTheOwningThread) {
    MEMORY_ARCHIVE made(ARCHIVE_METHOD_RAW, false);
    ASSERT_TRUE(write_entry(*made.root, "a", ".bin", "AAAAAAAA"));
    ASSERT_TRUE(write_entry(*made.root, "b", ".bin", "BBBBBBBB"));
    ARCHIVE_ITEM_REFERENCE root = ARCHIVE_ITEM::open_archive(input_over(made.finish()), nullptr, "r");
    ASSERT_TRUE(root);
    INPUT_STREAM_REFERENCE a = root->get_child("a", type_of(".bin"))->open_input_stream();
    INPUT_STREAM_REFERENCE b = root->get_child("b", type_of(".bin"))->open_input_stream();
    std::string got;
    for (int i = 0; i < 4; ++i) {
        char two[2];
        a->read(two, 2);
        got.append(two, 2);
        b->read(two, 2);
        got.append(two, 2);
    }
    EXPECT_EQ(got, "AABBAABBAABBAABB");
}

TEST(PackedArchive, RefusesBadHeaders) {
    MEMORY_ARCHIVE made(ARCHIVE_METHOD_RAW, false);
    const std::vector<uint8_t> good = made.finish();
    struct CASE {
        const char* what;
        size_t at;
        uint8_t value;
    } cases[] = {{"format 9", 6, 9}, {"format 6", 6, 6}, {"header version 3", 0, 3}, {"type .dat", 2, 't'},
                 {"directory header format 9", 26 + 6, 9}};
    for (const CASE& c : cases) {
        std::vector<uint8_t> bad = good;
        bad[c.at] = c.value;
        EXPECT_FALSE(ARCHIVE_ITEM::open_archive(input_over(bad), nullptr, "x")) << c.what;
    }
    EXPECT_TRUE(ARCHIVE_ITEM::open_archive(input_over(good), nullptr, "x"));
}

// Damaged or hostile archives are refused before anything is made from what
// they claim.
TEST(PackedArchive, RefusesHostileDirectories) {
    const std::vector<uint8_t> data = {'d', 'a', 't', 'a'};
    auto root_with = [](auto&& add_files) {
        RECORD_BYTES r;
        r.text("root");
        add_files(r);
        r.u32(0);  // no folders
        return r.s->data;
    };
    struct CASE {
        const char* what;
        std::vector<uint8_t> archive;
    };
    std::vector<CASE> cases;
    cases.push_back({"parent step in a name", raw_archive(data, root_with([](RECORD_BYTES& r) {
                                                         r.u32(1).file("..\\x", ".txt", 0, 4, 4);
                                                     }))});
    cases.push_back({"name is ..", raw_archive(data, root_with([](RECORD_BYTES& r) {
                                              r.u32(1).file("..", ".", 0, 4, 4);
                                          }))});
    cases.push_back({"separator in a type", raw_archive(data, root_with([](RECORD_BYTES& r) {
                                                       r.u32(1).file("x", ".a/b", 0, 4, 4);
                                                   }))});
    cases.push_back({"type container for a file", raw_archive(data, root_with([](RECORD_BYTES& r) {
                                                             r.u32(1).file("x", "container", 0, 4, 4);
                                                         }))});
    cases.push_back({"huge file count", raw_archive(data, root_with([](RECORD_BYTES& r) { r.u32(0xFFFFFFFF); }))});
    cases.push_back({"offset past the end", raw_archive(data, root_with([](RECORD_BYTES& r) {
                                                       r.u32(1).file("x", ".txt", 1'000'000, 4, 4);
                                                   }))});
    cases.push_back({"stored size past the end", raw_archive(data, root_with([](RECORD_BYTES& r) {
                                                            r.u32(1).file("x", ".txt", 0, ~0ull, 4);
                                                        }))});
    cases.push_back({"raw size beyond the stored bytes", raw_archive(data, root_with([](RECORD_BYTES& r) {
                                                                    r.u32(1).file("x", ".txt", 0, 4, 1ull << 40);
                                                                }))});
    {
        RECORD_BYTES deep;
        deep.text("root");
        for (int i = 0; i < 200; ++i) deep.u32(0).u32(1).text("d");
        cases.push_back({"folders nested too deep", raw_archive(data, deep.s->data)});
    }
    {
        std::vector<uint8_t> cut = raw_archive(data, root_with([](RECORD_BYTES& r) {
            r.u32(1).file("x", ".txt", 0, 4, 4);
        }));
        cut.resize(cut.size() - 6);
        cases.push_back({"truncated directory", cut});
    }
    {
        std::vector<uint8_t> far = raw_archive(data, root_with([](RECORD_BYTES& r) { r.u32(0); }));
        far[9 + 7] = 0x7F;  // directory offset far past the end
        cases.push_back({"directory past the end", far});
    }
    for (const CASE& c : cases) {
        EXPECT_FALSE(ARCHIVE_ITEM::open_archive(input_over(c.archive), nullptr, "x")) << c.what;
    }
    // The same layout with a sound entry opens: the cases fail for their fault.
    ARCHIVE_ITEM_REFERENCE sound = ARCHIVE_ITEM::open_archive(
        input_over(raw_archive(data, root_with([](RECORD_BYTES& r) { r.u32(1).file("x", ".txt", 0, 4, 4); }))),
        nullptr, "x");
    ASSERT_TRUE(sound);
    EXPECT_EQ(read_all(sound->get_child("x", type_of(".txt")).get()), "data");
}

// Names given to entries are checked the same way, so no archive written
// here holds a name that escapes the folder it is copied to.
TEST(PackedArchive, EntryNamesStayInsideTheirFolder) {
    MEMORY_ARCHIVE made(ARCHIVE_METHOD_RAW, false);
    EXPECT_FALSE(made.root->create_child("..", folder_type()));
    EXPECT_FALSE(made.root->create_child("a\\b", type_of(".txt")));
    EXPECT_FALSE(made.root->create_child("", type_of(".")));
    ASSERT_TRUE(write_entry(*made.root, "ok", ".txt", "x"));
    FILE_ITEM_REFERENCE ok = made.root->get_child("ok", type_of(".txt"));
    EXPECT_EQ(ok->rename("..\\evil", vhcore::NULL_SYMBOL), 1);
    EXPECT_EQ(ok->rename("", type_of("/x")), 1);
    EXPECT_EQ(ok->get_name(), "ok");
}

TEST(PackedArchive, TreeChanges) {
    MEMORY_ARCHIVE made(ARCHIVE_METHOD_RAW, false);
    FILE_ITEM_REFERENCE a = made.root->create_child("a", folder_type());
    FILE_ITEM_REFERENCE b = a->create_child("b", folder_type());
    ASSERT_TRUE(write_entry(*b, "f", ".xml", "<x/>"));
    FILE_ITEM_REFERENCE f = b->get_child("f", type_of(".xml"));
    EXPECT_EQ(a->rename("", type_of(".xml")), 1);          // a folder keeps its type
    EXPECT_EQ(f->rename("", folder_type()), 1);            // a file never becomes a folder
    EXPECT_EQ(f->rename("", type_of(".txt")), 0);
    EXPECT_EQ(a->move_to("", vhcore::NULL_SYMBOL, b.get()), 1);  // never below itself
    EXPECT_EQ(f->move_to("", vhcore::NULL_SYMBOL, made.root.get()), 0);
    EXPECT_EQ(f->get_parent()->get_path(), made.root->get_path());
    EXPECT_EQ(f->remove(vhcore::REMOVE_TO_RECYCLE), 1);
    const std::vector<uint8_t> bytes = made.finish();
    ARCHIVE_ITEM_REFERENCE root = ARCHIVE_ITEM::open_archive(input_over(bytes), nullptr, "r");
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->get_child("f", type_of(".txt")));
    EXPECT_TRUE(root->get_item_at_path("a\\b\\"));
    FOLDER_LISTING_REFERENCE everything;
    root->list_children("*", type_of("*"), everything, vhcore::LIST_RECURSIVE | vhcore::LIST_NOT_SELF);
    EXPECT_EQ(everything->get_count(), 3u);  // a, b (each once) and f
}

TEST(PackedArchive, RemovingTheRootsContentsEmptiesTheArchive) {
    MEMORY_ARCHIVE made(ARCHIVE_METHOD_RAW, false);
    ASSERT_TRUE(write_entry(*made.root, "x", ".txt", "x"));
    made.root->create_child("d", folder_type());
    EXPECT_EQ(made.root->remove(vhcore::REMOVE_CONTENTS), 1);  // the root has no parent
    EXPECT_EQ(made.root->remove(vhcore::REMOVE_CONTENTS | vhcore::REMOVE_KEEP_ITEM), 0);
    ARCHIVE_ITEM_REFERENCE root = ARCHIVE_ITEM::open_archive(input_over(made.finish()), nullptr, "r");
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->files.empty() && root->folders.empty());
}

TEST(PackedArchive, EntryOutputRules) {
    MEMORY_ARCHIVE made(ARCHIVE_METHOD_ZSTD, false);
    FILE_ITEM_REFERENCE f = made.root->create_child("f", type_of(".txt"));
    EXPECT_FALSE(f->open_output_stream(vhcore::OPEN_MODE_KEEP));  // no appending inside an archive
    OUTPUT_STREAM_REFERENCE other_thread_stream;
    std::thread([&] { other_thread_stream = f->open_output_stream(0); }).join();
    EXPECT_FALSE(other_thread_stream);
    OUTPUT_STREAM_REFERENCE first = f->open_output_stream(0);
    ASSERT_TRUE(first);
    // A second entry while the first is open would interleave their bytes.
    EXPECT_FALSE(made.root->create_child("g", type_of(".txt"))->open_output_stream(0));
    // Finishing with an entry still open would cut it short: refused.
    EXPECT_NE(made.root->finish_archive(), 0);
    EXPECT_EQ(first->write("late", 4), 0);
    first.reset();
    made.root.reset();
    EXPECT_FALSE(ARCHIVE_ITEM::open_archive(input_over(made.bytes->data), nullptr, "r"));
}

TEST(PackedArchive, FinishingReportsAFailedWrite) {
    auto* sink = new BYTES_OUTPUT_STREAM();
    OUTPUT_STREAM_REFERENCE keep(sink);
    ARCHIVE_ITEM_REFERENCE root =
        ARCHIVE_ITEM::create_archive(keep, nullptr, "r", ARCHIVE_METHOD_RAW, false, ARCHIVE_DEFAULT_QUALITY);
    ASSERT_TRUE(root);
    sink->accept_per_call = 0;  // the disk is full from here on
    EXPECT_FALSE(write_entry(*root, "x", ".txt", "content"));
    EXPECT_NE(root->finish_archive(), 0);
}

// Reading on another thread opens its own stream on the archive file.
TEST(PackedArchive, OtherThreadsReadThroughTheArchiveFile) {
    TEMP_TREE tree;
    ASSERT_TRUE(tree.ok());
    FILE_ITEM_REFERENCE folder = tree.item("");
    {
        ARCHIVE_ITEM_REFERENCE root = ARCHIVE_ITEM::create_archive_file(folder.get(), "pack", type_of(".cvf"),
                                                                        ARCHIVE_METHOD_LZ4, true, 2);
        ASSERT_TRUE(root);
        ASSERT_TRUE(write_entry(*root, "x", ".txt", "shared"));
        EXPECT_EQ(root->finish_archive(), 0);
    }
    ARCHIVE_ITEM_REFERENCE root = ARCHIVE_ITEM::open_archive_child(folder.get(), "pack", type_of(".cvf"));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->get_path(), tree.path("pack/"));
    FILE_ITEM_REFERENCE x = root->get_child("x", type_of(".txt"));
    std::string seen;
    std::thread([&] { seen = read_all(x.get()); }).join();
    EXPECT_EQ(seen, "shared");
    EXPECT_EQ(read_all(x.get()), "shared");
}

// An update is written to a copy: until it is finished, and when the program
// dies half-way, the archive on disk is the previous one.
TEST(PackedArchive, UpdatesNeverLeaveTheArchiveUnreadable) {
    TEMP_TREE tree;
    ASSERT_TRUE(tree.ok());
    FILE_ITEM_REFERENCE folder = tree.item("");
    {
        ARCHIVE_ITEM_REFERENCE root = ARCHIVE_ITEM::create_archive_file(folder.get(), "save", type_of(".cvf"),
                                                                        ARCHIVE_METHOD_ZSTD, false, 3);
        ASSERT_TRUE(write_entry(*root, "old", ".txt", "before"));
    }
    const std::string before = tree.read("save.cvf");
    auto old_only = [&] {
        ARCHIVE_ITEM_REFERENCE r = ARCHIVE_ITEM::open_archive_child(folder.get(), "save", type_of(".cvf"));
        return r && read_all(r->get_child("old", type_of(".txt")).get()) == "before" &&
               !r->get_child("new", type_of(".txt"));
    };
    ASSERT_TRUE(old_only());

    EXPECT_EXIT(
        {
            ARCHIVE_ITEM_REFERENCE r = ARCHIVE_ITEM::open_archive_for_update(folder.get(), "save", type_of(".cvf"));
            if (!r || !write_entry(*r, "new", ".txt", sample_text(100000))) _exit(1);
            _exit(0);  // dies before finishing
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(tree.read("save.cvf"), before);

    {
        ARCHIVE_ITEM_REFERENCE r = ARCHIVE_ITEM::open_archive_for_update(folder.get(), "save", type_of(".cvf"));
        ASSERT_TRUE(r);
        FILE_ITEM_REFERENCE old = r->get_child("old", type_of(".txt"));
        INPUT_STREAM_REFERENCE in;
        OUTPUT_STREAM_REFERENCE out;
        ASSERT_EQ(old->open_read_write_streams(in, out, 0), 0);
        char got[6];
        EXPECT_EQ(in->read(got, 6), 6);  // the old stored bytes
        EXPECT_EQ(std::string(got, 6), "before");
        out->write("after", 5);
        out.reset();
        ASSERT_TRUE(write_entry(*r, "new", ".txt", "added"));
        EXPECT_TRUE(old_only());  // not yet finished
        EXPECT_EQ(r->finish_archive(), 0);
    }
    ARCHIVE_ITEM_REFERENCE r = ARCHIVE_ITEM::open_archive_child(folder.get(), "save", type_of(".cvf"));
    ASSERT_TRUE(r);
    EXPECT_EQ(read_all(r->get_child("old", type_of(".txt")).get()), "after");
    EXPECT_EQ(read_all(r->get_child("new", type_of(".txt")).get()), "added");
}

// A format-7 archive (zlib directory, any non-zero method byte meaning zlib)
// reads, and an update rewrites it as format 8.
TEST(PackedArchive, FormatSevenReadsAndIsUpdatedAsFormatEight) {
    auto zlib = [](const std::string& plain) {
        auto* sink = new BYTES_OUTPUT_STREAM();
        OUTPUT_STREAM_REFERENCE keep(sink);
        {
            OUTPUT_STREAM_REFERENCE z = vhcompression::make_zip_compression_stream(keep, 2);
            z->write(plain.data(), static_cast<int64_t>(plain.size()));
        }
        return sink->data;
    };
    const std::vector<uint8_t> data = zlib("seven");
    RECORD_BYTES record;
    record.text("root").u32(1).file("v", ".txt", 0, data.size(), 5).u32(0);
    const std::vector<uint8_t> zdir = zlib(std::string(record.s->data.begin(), record.s->data.end()));
    const uint32_t cvf = vhcore::make_four_char_code(".cvf");
    std::vector<uint8_t> bytes = header(2, cvf, 7);
    for (int i = 0; i < 8; ++i) bytes.push_back(uint8_t(uint64_t{17 + data.size()} >> (8 * i)));
    for (int i = 0; i < 8; ++i) bytes.push_back(uint8_t(uint64_t{17} >> (8 * i)));
    bytes.push_back(5);  // format 7: zlib
    bytes.insert(bytes.end(), data.begin(), data.end());
    const std::vector<uint8_t> dh = header(2, cvf, 7);
    bytes.insert(bytes.end(), dh.begin(), dh.end());
    bytes.insert(bytes.end(), zdir.begin(), zdir.end());

    ARCHIVE_ITEM_REFERENCE seven = ARCHIVE_ITEM::open_archive(input_over(bytes), nullptr, "s");
    ASSERT_TRUE(seven);
    EXPECT_EQ(read_all(seven->get_child("v", type_of(".txt")).get()), "seven");
    seven.reset();

    TEMP_TREE tree;
    ASSERT_TRUE(tree.ok());
    tree.write("old.cvf", std::string(bytes.begin(), bytes.end()));
    FILE_ITEM_REFERENCE folder = tree.item("");
    {
        ARCHIVE_ITEM_REFERENCE r = ARCHIVE_ITEM::open_archive_for_update(folder.get(), "old", type_of(".cvf"));
        ASSERT_TRUE(r);
        ASSERT_TRUE(write_entry(*r, "w", ".txt", "eight"));
    }
    const std::string after = tree.read("old.cvf");
    EXPECT_EQ(after[6], 8);
    EXPECT_EQ(after[25], ARCHIVE_METHOD_ZIP);
    ARCHIVE_ITEM_REFERENCE r = ARCHIVE_ITEM::open_archive_child(folder.get(), "old", type_of(".cvf"));
    ASSERT_TRUE(r);
    EXPECT_EQ(read_all(r->get_child("v", type_of(".txt")).get()), "seven");
    EXPECT_EQ(read_all(r->get_child("w", type_of(".txt")).get()), "eight");
}

// Copying out of an archive writes below the target folder only.
TEST(PackedArchive, CopiesOutIntoTheTargetFolder) {
    MEMORY_ARCHIVE made(ARCHIVE_METHOD_ZIP, false);
    FILE_ITEM_REFERENCE sub = made.root->create_child("sub", folder_type());
    ASSERT_TRUE(write_entry(*sub, "inner", ".txt", "copied"));
    ASSERT_TRUE(write_entry(*made.root, "empty", ".txt", ""));
    sub.reset();
    ARCHIVE_ITEM_REFERENCE root = ARCHIVE_ITEM::open_archive(input_over(made.finish()), nullptr, "r");
    ASSERT_TRUE(root);
    TEMP_TREE tree;
    ASSERT_TRUE(tree.ok());
    tree.make_folder("target");
    FILE_ITEM_REFERENCE target = tree.item("target/");
    EXPECT_TRUE(root->copy_to("", vhcore::NULL_SYMBOL, target.get(), vhcore::COPY_MODE_OVERWRITE));
    EXPECT_EQ(tree.read("target/r/sub/inner.txt"), "copied");
    EXPECT_TRUE(tree.exists("target/r/empty.txt"));

    // And into another archive, an empty entry included.
    MEMORY_ARCHIVE other(ARCHIVE_METHOD_ZIP, false);
    EXPECT_TRUE(root->get_child("empty", type_of(".txt"))
                    ->copy_to("", vhcore::NULL_SYMBOL, other.root.get(), vhcore::COPY_MODE_OVERWRITE));
}

// A file created and never written has no data to point at; it is still
// listed, empty, once the archive is finished.
TEST(PackedArchive, AFileNeverWrittenReadsAsEmpty) {
    MEMORY_ARCHIVE made(ARCHIVE_METHOD_ZSTD, false);
    ASSERT_TRUE(made.root->create_child("empty", type_of(".txt")));
    ARCHIVE_ITEM_REFERENCE root = ARCHIVE_ITEM::open_archive(input_over(made.finish()), nullptr, "r");
    ASSERT_TRUE(root);
    FILE_ITEM_REFERENCE empty = root->get_child("empty", type_of(".txt"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->get_size(), 0u);
    EXPECT_EQ(read_all(empty.get()), "");
}

// An update rewrites the preamble and writes over the old directory: an
// archive with stored bytes in either place is refused for update and left
// as it was. Entries outside them are kept, whatever data offset the
// preamble claims.
TEST(PackedArchive, UpdatesKeepEveryEntryOrAreRefused) {
    const std::vector<uint8_t> data = {'d', 'a', 't', 'a'};
    auto archive_with = [&](uint64_t data_offset, auto&& add_files) {
        RECORD_BYTES r;
        r.text("root");
        add_files(r);
        r.u32(0);
        return raw_archive(data, r.s->data, ARCHIVE_METHOD_RAW, 8, data_offset);
    };
    struct CASE {
        const char* what;
        std::vector<uint8_t> archive;
    };
    const CASE refused[] = {
        {"data offset 0, bytes in the preamble",
         archive_with(0, [](RECORD_BYTES& r) { r.u32(1).file("pre", ".bin", 0, 4, 4); })},
        {"data offset 8, bytes across the preamble's end",
         archive_with(8, [](RECORD_BYTES& r) { r.u32(1).file("pre", ".bin", 5, 8, 8); })},
        {"bytes running into the directory",
         archive_with(17, [](RECORD_BYTES& r) { r.u32(1).file("over", ".bin", 0, 15, 15); })},
    };
    TEMP_TREE tree;
    ASSERT_TRUE(tree.ok());
    FILE_ITEM_REFERENCE folder = tree.item("");
    for (const CASE& c : refused) {
        const std::string bytes(c.archive.begin(), c.archive.end());
        tree.write("odd.cvf", bytes);
        ASSERT_TRUE(ARCHIVE_ITEM::open_archive_child(folder.get(), "odd", type_of(".cvf"))) << c.what;
        EXPECT_FALSE(ARCHIVE_ITEM::open_archive_for_update(folder.get(), "odd", type_of(".cvf"))) << c.what;
        auto* sink = new BYTES_OUTPUT_STREAM();
        EXPECT_FALSE(ARCHIVE_ITEM::open_archive_with_output(input_over(c.archive), OUTPUT_STREAM_REFERENCE(sink),
                                                            nullptr, "odd"))
            << c.what;
        EXPECT_EQ(tree.read("odd.cvf"), bytes) << c.what;
        EXPECT_TRUE(ARCHIVE_ITEM::open_archive_child(folder.get(), "odd", type_of(".cvf"))) << c.what;
        EXPECT_EQ(names_in(tree), std::vector<std::string>{"odd.cvf"}) << c.what;  // no copy left behind
    }

    // Data offset 0, its entries after the preamble: finished with the
    // offsets rewritten for the data offset every archive here gets.
    tree.write("low.cvf", [&] {
        const std::vector<uint8_t> b = archive_with(0, [](RECORD_BYTES& r) {
            r.u32(2).file("x", ".txt", 17, 4, 4).file("none", ".txt", 0, 0, 0);
        });
        return std::string(b.begin(), b.end());
    }());
    {
        ARCHIVE_ITEM_REFERENCE r = ARCHIVE_ITEM::open_archive_for_update(folder.get(), "low", type_of(".cvf"));
        ASSERT_TRUE(r);
        ASSERT_TRUE(write_entry(*r, "new", ".txt", "added"));
        EXPECT_EQ(r->finish_archive(), 0);
    }
    ARCHIVE_ITEM_REFERENCE r = ARCHIVE_ITEM::open_archive_child(folder.get(), "low", type_of(".cvf"));
    ASSERT_TRUE(r);
    EXPECT_EQ(read_all(r->get_child("x", type_of(".txt")).get()), "data");
    EXPECT_EQ(read_all(r->get_child("none", type_of(".txt")).get()), "");
    EXPECT_EQ(read_all(r->get_child("new", type_of(".txt")).get()), "added");
}

// A finished archive is read back before it replaces the old file: one the
// reader would refuse (here folders nested past its limit) leaves the old
// file in place and the finish reports the failure.
TEST(PackedArchive, AFinishedArchiveMustOpenBeforeItReplacesTheOld) {
    TEMP_TREE tree;
    ASSERT_TRUE(tree.ok());
    FILE_ITEM_REFERENCE folder = tree.item("");
    {
        ARCHIVE_ITEM_REFERENCE root = ARCHIVE_ITEM::create_archive_file(folder.get(), "keep", type_of(".cvf"),
                                                                        ARCHIVE_METHOD_ZSTD, false, 2);
        ASSERT_TRUE(write_entry(*root, "old", ".txt", "before"));
        ASSERT_EQ(root->finish_archive(), 0);
    }
    const std::string before = tree.read("keep.cvf");
    {
        ARCHIVE_ITEM_REFERENCE root = ARCHIVE_ITEM::open_archive_for_update(folder.get(), "keep", type_of(".cvf"));
        ASSERT_TRUE(root);
        ASSERT_TRUE(write_entry(*root, "new", ".txt", "after"));
        FILE_ITEM_REFERENCE at = root;
        for (int depth = 0; depth < 100 && at; ++depth) at = at->create_child("d", folder_type());
        ASSERT_TRUE(at);
        EXPECT_NE(root->finish_archive(), 0);
    }
    EXPECT_EQ(tree.read("keep.cvf"), before);
    EXPECT_EQ(names_in(tree), std::vector<std::string>{"keep.cvf"});
    ARCHIVE_ITEM_REFERENCE reopened = ARCHIVE_ITEM::open_archive_child(folder.get(), "keep", type_of(".cvf"));
    ASSERT_TRUE(reopened);
    EXPECT_EQ(read_all(reopened->get_child("old", type_of(".txt")).get()), "before");
}

// An archive written behind a data-file header is read back at the right
// place: the header's bytes lie in front of the archive's own offsets.
TEST(PackedArchive, AnArchiveBehindADataFileHeaderFinishesAndOpens) {
    TEMP_TREE tree;
    ASSERT_TRUE(tree.ok());
    FILE_ITEM_REFERENCE folder = tree.item("");
    {
        OUTPUT_STREAM_REFERENCE stream = vhcore::create_data_file_for_writing(
            folder.get(), STRING("server_db"), type_of(".dat"), 3506, vhcore::OPEN_MODE_REPLACE);
        ASSERT_TRUE(stream);
        ARCHIVE_ITEM_REFERENCE root =
            ARCHIVE_ITEM::create_archive(stream, folder.get(), STRING("server_db"), ARCHIVE_METHOD_ZSTD, false, 2);
        ASSERT_TRUE(root);
        ASSERT_TRUE(write_entry(*root, "table_39", ".dat", "points"));
        ASSERT_EQ(root->finish_archive(), 0);
    }
    vhcore::DATA_FILE_HEADER header{};
    INPUT_STREAM_REFERENCE input =
        vhcore::open_data_file_for_reading(header, folder.get(), STRING("server_db"), type_of(".dat"), 3506);
    ASSERT_TRUE(input);
    ARCHIVE_ITEM_REFERENCE reopened = ARCHIVE_ITEM::open_archive(input, folder.get(), STRING("server_db"));
    ASSERT_TRUE(reopened);
    EXPECT_EQ(read_all(reopened->get_child("table_39", type_of(".dat")).get()), "points");
}

}  // namespace
}  // namespace vhapplication
