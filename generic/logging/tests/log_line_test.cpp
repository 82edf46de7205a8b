#include "generic/logging/log_line.h"

#include <gtest/gtest.h>

#include <string>

#include "generic/core/clock.h"
#include "generic/logging/log_manager.h"

using namespace vhcore;

namespace {

struct LINE_CASE {
    uint32_t flags;
    int32_t level;
    const char* thread_name;
    const char* expected;
};

std::string line_of(const LINE_CASE& c, double seconds_after_start) {
    LOG_ENTRY* entry = log_entry_begin(log_entry_allocate(), "src\\app\\loader.cpp", 88, "load", 0, c.level);
    log_append_text(entry, "hello");
    entry->channel = &default_log_channel;
    entry->flags = c.flags;
    entry->thread_id = 1234;
    entry->thread_name = STRING(c.thread_name);
    const int64_t now = log_manager_start_counter() + seconds_to_ticks(seconds_after_start);
    const STRING line = format_log_line_at(entry, false, now);
    log_entry_release_pieces(entry);
    log_entry_free(entry);
    return std::string(line.view());
}

}  // namespace

TEST(LogLine, PartsFollowTheEntrysFlags) {
    const LINE_CASE cases[] = {
        // time, names, file, console, enabled: the usual console line
        {0xE9, LOG_LEVEL_DEBUG, "", "/01:05.00 default D 01234 Main Thread: hello"},
        {0xE9, LOG_LEVEL_NORMAL, "Loader", "/01:05.00 default N 01234 Loader: hello"},
        {0xE9, LOG_LEVEL_HIGH, "", "/01:05.00 default 01234 Main Thread: hello"},
        {0xE9, LOG_LEVEL_CRITICAL, "", "/01:05.00 default C 01234 Main Thread: hello"},
        {0x21, LOG_LEVEL_DEBUG, "", "hello"},
        {0x61, LOG_LEVEL_DEBUG, "", "default D 01234 Main Thread: hello"},
        {0xA1, LOG_LEVEL_DEBUG, "", "/01:05.00 hello"},
        {0x121, LOG_LEVEL_DEBUG, "", "/01:05.00 default hello (in load, src\\app\\loader.cpp, 88)"},
    };
    for (const LINE_CASE& c : cases) EXPECT_EQ(line_of(c, 65.0), c.expected) << std::hex << c.flags;
}

TEST(LogLine, TimeCountsMinutesPastAnHourAndAddsTheNewlineWhenAsked) {
    EXPECT_EQ(line_of({0xA1, LOG_LEVEL_DEBUG, "", nullptr}, 3723.25), "/62:03.25 hello");
    LOG_ENTRY* entry = log_entry_begin(log_entry_allocate(), __FILE__, __LINE__, "f", 0, LOG_LEVEL_DEBUG);
    log_append_text(entry, "x");
    entry->flags = LOG_ENABLED;
    EXPECT_EQ(std::string(format_log_line(entry, true).view()), "x\n");
    log_entry_release_pieces(entry);
    log_entry_free(entry);
}
