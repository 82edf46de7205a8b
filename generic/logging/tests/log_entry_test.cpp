#include "generic/logging/log_entry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "generic/core/string_builder.h"
#include "generic/core/thread.h"
#include "generic/memory/allocation.h"

using namespace vhcore;

namespace {

LOG_ENTRY* begin_entry() { return log_entry_begin(log_entry_allocate(), __FILE__, __LINE__, "test", 0, LOG_LEVEL_DEBUG); }

void finish(LOG_ENTRY* entry) {
    log_entry_release_pieces(entry);
    log_entry_free(entry);
}

std::string text_of(const LOG_ENTRY* entry) {
    STRING_BUILDER builder;
    log_entry_append_text_to(entry, builder);
    return std::string(builder.view());
}

std::vector<const char*> piece_texts(const LOG_ENTRY* entry) {
    std::vector<const char*> texts;
    for (LOGGABLE* p = entry->first_piece; p; p = p->next) texts.push_back(p->get_text());
    return texts;
}

}  // namespace

TEST(LogEntry, PieceTextsFollowTheirKind) {
    struct CASE {
        LOG_ENTRY* (*append)(LOG_ENTRY*);
        const char* expected;
    };
    const CASE cases[] = {
        {[](LOG_ENTRY* e) { return log_append_int8(e, -1); }, "-1"},
        {[](LOG_ENTRY* e) { return log_append_uint8(e, 255); }, "255"},
        {[](LOG_ENTRY* e) { return log_append_int16(e, -32768); }, "-32768"},
        {[](LOG_ENTRY* e) { return log_append_uint32(e, 0xFFFFFFFFu); }, "4294967295"},
        {[](LOG_ENTRY* e) { return log_append_int64(e, std::numeric_limits<int64_t>::min()); },
         "-9223372036854775808"},
        {[](LOG_ENTRY* e) { return log_append_uint64(e, std::numeric_limits<uint64_t>::max()); },
         "18446744073709551615"},
        {[](LOG_ENTRY* e) { return log_append_float(e, 0.5f); }, "0.500000"},
        {[](LOG_ENTRY* e) { return log_append_double(e, -2.25); }, "-2.250000"},
        {[](LOG_ENTRY* e) { return log_append_bool(e, true); }, "true"},
        {[](LOG_ENTRY* e) { return log_append_bool(e, false); }, "false"},
        {[](LOG_ENTRY* e) { return log_append_string(e, STRING()); }, ""},
        {[](LOG_ENTRY* e) { return log_append_std_string(e, std::string("json")); }, "json"},
        {[](LOG_ENTRY* e) { return log_append_pointer(e, nullptr); }, "<pointer: 0000000000000000>"},
        {[](LOG_ENTRY* e) { return log_append_pointer(e, reinterpret_cast<void*>(0xABCDEF)); },
         "<pointer: 0000000000ABCDEF>"},
    };
    for (const CASE& c : cases) {
        LOG_ENTRY* entry = c.append(begin_entry());
        ASSERT_NE(entry->first_piece, nullptr);
        EXPECT_STREQ(entry->first_piece->get_text(), c.expected);
        finish(entry);
    }
}

TEST(LogEntry, NullTextHasNoTextAndIsSkipped) {
    LOG_ENTRY* entry = begin_entry();
    log_append_text(entry, "a");
    log_append_text(entry, nullptr);
    log_append_copied_text(entry, nullptr);
    log_append_text(entry, "b");
    EXPECT_EQ(piece_texts(entry)[1], nullptr);
    EXPECT_EQ(piece_texts(entry)[2], nullptr);
    EXPECT_EQ(text_of(entry), "ab");
    finish(entry);
}

TEST(LogEntry, ConstantTextIsKeptByPointerAndCopiedTextIsCopied) {
    char buffer[8] = "before";
    static const char literal[] = "literal";
    LOG_ENTRY* entry = begin_entry();
    log_append_text(entry, literal);
    log_append_copied_text(entry, buffer);
    std::strcpy(buffer, "after");
    EXPECT_EQ(entry->first_piece->get_text(), literal);
    EXPECT_STREQ(entry->last_piece->get_text(), "before");
    finish(entry);
}

TEST(LogEntry, PiecesSpillToTheHeapInOrderAndSmallOnesStillFitInline) {
    LOG_ENTRY* entry = begin_entry();
    std::string expected;
    // Integers until one no longer fits inline.
    for (int i = 0; entry->last_piece == nullptr || entry->last_piece->is_inline; ++i) {
        log_append_int32(entry, i);
        expected += std::to_string(i);
    }
    const uint64_t room = LOG_ENTRY_INLINE_BYTES - entry->inline_used;
    ASSERT_LT(room, sizeof(INTEGER_LOGGABLE));
    // A larger piece goes to the heap too; a boolean fits the room left.
    ASSERT_GT(sizeof(STL_STRING_LOGGABLE), room);
    log_append_std_string(entry, std::string(100, 'x'));
    expected += std::string(100, 'x');
    EXPECT_FALSE(entry->last_piece->is_inline);
    ASSERT_GE(room, sizeof(BOOLEAN_LOGGABLE));
    log_append_bool(entry, true);
    expected += "true";
    EXPECT_TRUE(entry->last_piece->is_inline);
    log_append_string(entry, STRING("end"));
    expected += "end";
    EXPECT_EQ(text_of(entry), expected);
    finish(entry);
}

TEST(LogEntry, BeginRecordsTimeThreadAndClearsState) {
    LOG_ENTRY* entry = log_entry_begin(log_entry_allocate(), "file.cpp", 12, "f", 0, LOG_LEVEL_HIGH);
    EXPECT_STREQ(entry->file, "file.cpp");
    EXPECT_EQ(entry->line, 12);
    EXPECT_EQ(entry->level, LOG_LEVEL_HIGH);
    EXPECT_EQ(entry->first_piece, nullptr);
    EXPECT_EQ(entry->inline_used, 0u);
    EXPECT_EQ(entry->thread_id, get_current_thread_id());
    // Not a THREAD: no name.
    EXPECT_TRUE(entry->thread_name.is_empty());
    // Local time after the year 2000 on the millisecond scale from year 1.
    EXPECT_GT(entry->time, 63'082'281'600'000);
    finish(entry);
}

namespace {

class NAMED_THREAD : public THREAD {
public:
    NAMED_THREAD() : THREAD(STRING("Loader")) {}
    RESULT do_work() override {
        LOG_ENTRY* entry = begin_entry();
        name = std::string(entry->thread_name.view());
        finish(entry);
        return RESULT(0);
    }
    std::string name;
};

}  // namespace

TEST(LogEntry, EntryOfATHREADCarriesItsName) {
    NAMED_THREAD thread;
    ASSERT_TRUE(thread.start().succeeded());
    ASSERT_TRUE(thread.wait_with_message_pump());
    EXPECT_EQ(thread.name, "Loader");
}

TEST(LogEntry, FreeListGrowsToTheLargestNumberAliveAndNeverShrinks) {
    if (pools_use_system_allocator) GTEST_SKIP() << "entries are plain heap blocks in this build";
    log_entry_free(log_entry_allocate());  // the list exists from here on
    const uint64_t waiting = log_entry_free_list_count();
    ASSERT_GE(waiting, 20u);
    std::vector<LOG_ENTRY*> alive;
    for (uint64_t i = 0; i < waiting + 1; ++i) alive.push_back(log_entry_allocate());
    EXPECT_EQ(log_entry_free_list_count(), 0u);
    for (LOG_ENTRY* e : alive) log_entry_free(e);
    EXPECT_EQ(log_entry_free_list_count(), waiting + 1);
}

TEST(LogEntry, HasFlagsNeedsEveryBit) {
    LOG_ENTRY* entry = begin_entry();
    entry->flags = LOG_ENABLED | LOG_DIALOG;
    EXPECT_TRUE(log_entry_has_flags(entry, LOG_ENABLED | LOG_DIALOG));
    EXPECT_FALSE(log_entry_has_flags(entry, LOG_ENABLED | LOG_ASSERTION));
    finish(entry);
}
