#include <gtest/gtest.h>

#include "generic/files/archive_output_stream.h"
#include "generic/streams/buffered_stream.h"
#include "generic/streams/tests/test_streams.h"

namespace vhapplication {
namespace {

using vhcore::OUTPUT_STREAM_REFERENCE;
using vhcore::REFERENCE_COUNTER;
using vhcore::testing::BYTES_OUTPUT_STREAM;

PACKED_ARCHIVE* make_archive(OUTPUT_STREAM_REFERENCE stream) {
    auto* archive = new PACKED_ARCHIVE();
    archive->output = std::move(stream);
    return archive;
}

REFERENCE_COUNTER<ARCHIVE_ITEM> make_item(PACKED_ARCHIVE* archive) {
    return REFERENCE_COUNTER<ARCHIVE_ITEM>(
        new ARCHIVE_ITEM(REFERENCE_COUNTER<PACKED_ARCHIVE>(archive), "entry", vhcore::SYMBOL::intern(".txt")));
}

TEST(ArchiveOutputStream, SelectorsCountIntoTheItemSizes) {
    auto* file = new BYTES_OUTPUT_STREAM();
    OUTPUT_STREAM_REFERENCE keep(file);
    auto item = make_item(make_archive(keep));
    const struct {
        int32_t selector;
        int64_t stored, content;
    } cases[] = {{0, 3, 0}, {1, 0, 3}, {2, 3, 3}, {7, 0, 0}};
    for (const auto& c : cases) {
        item->stored_size = item->content_size = 0;
        ARCHIVE_OUTPUT_STREAM out(keep, item, c.selector);
        out.write("abc", 3);
        EXPECT_EQ(item->stored_size, c.stored) << c.selector;
        EXPECT_EQ(item->content_size, c.content) << c.selector;
    }
}

TEST(ArchiveOutputStream, PositionsCountFromWhereTheEntryStarts) {
    auto* file = new BYTES_OUTPUT_STREAM();
    OUTPUT_STREAM_REFERENCE keep(file);
    keep->write("PREVIOUS", 8);
    ARCHIVE_OUTPUT_STREAM out(keep, REFERENCE_COUNTER<ARCHIVE_ITEM>(), 2);
    out.write("xyz", 3);
    EXPECT_EQ(out.get_position(), 3);
    EXPECT_EQ(out.get_size(), 3);
    EXPECT_EQ(out.seek(1), 0);
    EXPECT_EQ(file->position, 9);
    EXPECT_EQ(out.seek(-1), 1);
}

// Stored bytes below a buffer: the content count sees every byte at once,
// the stored count as the buffer hands them down; the destructor of the
// current entry stream records where the next entry starts.
TEST(ArchiveOutputStream, StackedEntryRecordsEndWhenDestroyed) {
    auto* file = new BYTES_OUTPUT_STREAM();
    OUTPUT_STREAM_REFERENCE keep(file);
    keep->write("HDR", 3);
    auto* archive = make_archive(keep);
    auto item = make_item(archive);
    {
        OUTPUT_STREAM_REFERENCE stored(new ARCHIVE_OUTPUT_STREAM(keep, item, 0));
        OUTPUT_STREAM_REFERENCE buffered(new vhcore::BUFFERED_OUTPUT_STREAM(stored, 64));
        stored.reset();
        OUTPUT_STREAM_REFERENCE content(new ARCHIVE_OUTPUT_STREAM(buffered, item, 1));
        buffered.reset();
        archive->current_entry_stream = content.get();
        content->write("0123456789", 10);
        EXPECT_EQ(item->content_size, 10);
        EXPECT_EQ(item->stored_size, 0);
        archive->write_cursor = -1;
    }
    EXPECT_EQ(item->stored_size, 10);
    EXPECT_EQ(archive->current_entry_stream, nullptr);
    EXPECT_EQ(archive->write_cursor, 13);
}

TEST(ArchiveOutputStream, CountsEntriesBeyondTwoGigabytes) {
    auto* file = new BYTES_OUTPUT_STREAM();
    file->pretend = true;
    OUTPUT_STREAM_REFERENCE keep(file);
    auto item = make_item(make_archive(keep));
    ARCHIVE_OUTPUT_STREAM out(keep, item, 2);
    const char byte = 0;
    const int64_t huge = int64_t{3} << 30;  // counted, never touched
    EXPECT_EQ(out.write(&byte, huge), huge);
    EXPECT_EQ(item->stored_size, huge);
    EXPECT_EQ(item->content_size, huge);
}

// Once the archive is finished its directory lies where the stream stands:
// an entry stream still held must not write over it.
TEST(ArchiveOutputStream, RefusesWritesAfterTheArchiveClosed) {
    auto* file = new BYTES_OUTPUT_STREAM();
    OUTPUT_STREAM_REFERENCE keep(file);
    auto* archive = make_archive(keep);
    auto item = make_item(archive);
    ARCHIVE_OUTPUT_STREAM out(keep, item, 2);
    EXPECT_EQ(out.flush(), 0);  // nothing written: nothing to push
    archive->output.reset();
    EXPECT_EQ(out.write("abc", 3), 0);
    EXPECT_EQ(out.status, 1);
    EXPECT_TRUE(file->data.empty());
}

}  // namespace
}  // namespace vhapplication
