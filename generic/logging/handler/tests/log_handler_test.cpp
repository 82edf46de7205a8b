#include "generic/logging/handler/log_handler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/time.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "generic/dates/date_time.h"
#include "generic/files/file_manager.h"
#include "generic/system/console.h"

using namespace vhcore;
using APP_HANDLER = vhapplication::LOG_HANDLER;
namespace fs = std::filesystem;

namespace {

LOG_CHANNEL_DEFINITION buffered_channel("lh buffered", LOG_ENABLED | LOG_STORE_TEXT, 0, &root_log_channel);
LOG_CHANNEL_DEFINITION immediate_channel("lh immediate", LOG_ENABLED | LOG_STORE_TEXT | LOG_STORE_IMMEDIATE, 0,
                                         &root_log_channel);
LOG_CHANNEL_DEFINITION dated_channel("lh dated", 0x210E9, 0, &root_log_channel);

// What the console receives.
std::mutex g_console_mutex;
std::string g_console_text;
APP_HANDLER* g_reentering_handler = nullptr;
uint32_t g_reentered_result = 99;

LOG_ENTRY* make_entry(LOG_CHANNEL* channel, uint32_t flags, const char* text, int64_t time = 0) {
    LOG_ENTRY* entry = log_entry_begin(log_entry_allocate(), "src\\app\\loader.cpp", 88, "load", 0, LOG_LEVEL_DEBUG);
    log_append_copied_text(entry, text);
    entry->channel = channel;
    entry->flags = flags;
    entry->thread_id = 1234;
    if (time != 0) entry->time = time;
    return entry;
}

void free_entry(LOG_ENTRY* entry) {
    log_entry_release_pieces(entry);
    log_entry_free(entry);
}

uint32_t write_one(LOG_CHANNEL* channel, uint32_t flags, const std::string& text, int64_t time = 0) {
    LOG_ENTRY* entry = make_entry(channel, flags, text.c_str(), time);
    APP_HANDLER handler;
    const uint32_t result = handler.write_entry(entry);
    free_entry(entry);
    return result;
}

uint32_t capture_console(const char* text, size_t length, size_t* written) {
    if (g_reentering_handler) {
        LOG_ENTRY* entry = make_entry(&immediate_channel, 0x29, "nested");
        g_reentered_result = g_reentering_handler->write_entry(entry);
        free_entry(entry);
    }
    std::lock_guard<std::mutex> lock(g_console_mutex);
    g_console_text.append(text, length);
    *written = length;
    return 0;
}
bool not_a_terminal() { return false; }
const CONSOLE_OUTPUT g_capture{&capture_console, &not_a_terminal};

int64_t local_time(int32_t year, int32_t month, int32_t day, int32_t hours, int32_t minutes, int32_t seconds) {
    return day_number_from_civil(year, month, day) * MILLISECONDS_PER_DAY +
           ((hours * 60 + minutes) * 60 + seconds) * int64_t{1000};
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void make_file(const fs::path& path, int64_t age_seconds, uint64_t size = 3) {
    { std::ofstream(path) << "old"; }
    if (size > 3) fs::resize_file(path, size);
    struct timeval times[2];
    gettimeofday(&times[0], nullptr);
    times[0].tv_sec -= age_seconds;
    times[1] = times[0];
    ASSERT_EQ(utimes(path.c_str(), times), 0);
}

class LogHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/lh_logs_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        folder_ = root_ / "logs";
        log_manager_start_nested();
        FILE_MANAGER::create_instance();
        FILE_MANAGER::get_instance_pointer()->initialise(false);
        // The folder is made when the handler is installed.
        FILE_MANAGER::get_instance_pointer()->set_special_path(
            "logs_application", system_path_from_posix(folder_.string() + "/"));
        set_console_output(&g_capture);
        g_console_text.clear();
    }
    void TearDown() override {
        vhapplication::close_log_files();
        set_console_output(nullptr);
        log_manager_stop_nested();
        FILE_MANAGER::shutdown_instance();
        FILE_MANAGER::destroy_instance();
        fs::remove_all(root_);
    }
    void install() { vhapplication::install_application_log_handler(); }
    std::string file(const std::string& name) const { return read_file(folder_ / name); }

    fs::path root_;
    fs::path folder_;
};

}  // namespace

TEST_F(LogHandlerTest, FileLinesFollowTheFlagsAndDropTheChannelName) {
    install();
    struct CASE {
        uint32_t flags;
        const char* expected;
    } const cases[] = {
        {0x21, "hello\r\n"},
        // names without time: the line starts with the level tag
        {0x61, " D 01234 Main Thread: hello\r\n"},
        {0x121, "13:07:27:000/"},  // time stamp, then the elapsed time
    };
    for (const CASE& c : cases) {
        fs::remove(folder_ / "lh immediate.txt");
        vhapplication::close_log_files();
        vhapplication::prepare_log_files();
        write_one(&immediate_channel, c.flags, "hello", local_time(2026, 12, 16, 13, 7, 27));
        EXPECT_THAT(file("lh immediate.txt"), ::testing::StartsWith(c.expected)) << std::hex << c.flags;
    }
    EXPECT_THAT(file("lh immediate.txt"), ::testing::EndsWith(" hello (in load, src\\app\\loader.cpp, 88)\r\n"));
    EXPECT_THAT(file("lh immediate.txt"), ::testing::Not(::testing::HasSubstr("lh immediate")));
    EXPECT_EQ(g_console_text, "");  // no log_display
}

TEST_F(LogHandlerTest, BufferedChannelWritesWhenFlushedOrWhenALineDoesNotFit) {
    install();
    write_one(&buffered_channel, 0x21, "first");
    EXPECT_EQ(file("lh buffered.txt"), "");
    vhapplication::flush_log_files();
    EXPECT_EQ(file("lh buffered.txt"), "first\r\n");

    write_one(&buffered_channel, 0x21, "second");
    const std::string long_line(20000, 'x');
    write_one(&buffered_channel, 0x21, long_line);
    // The buffer goes out first, then the long line straight to the file.
    EXPECT_TRUE(file("lh buffered.txt") == "first\r\nsecond\r\n" + long_line + "\r\n");

    write_one(&immediate_channel, 0x21, "now");
    EXPECT_EQ(file("lh immediate.txt"), "now\r\n");
}

TEST_F(LogHandlerTest, DatedFilesAreNamedOncePerRunAndAppended) {
    install();
    const int64_t first = local_time(2026, 12, 16, 13, 7, 27);
    write_one(&dated_channel, 0x210E9, "one", first);
    write_one(&dated_channel, 0x210E9, "two", first + 5000);
    const std::string run_one = "lh dated_16-12-2026_13-07-27.txt";
    std::string text = file(run_one);
    EXPECT_THAT(text, ::testing::StartsWith("13:07:27:000/"));
    EXPECT_THAT(text, ::testing::HasSubstr(" D 01234 Main Thread: one\r\n13:07:32:000/"));
    EXPECT_THAT(text, ::testing::EndsWith("Main Thread: two\r\n"));
    EXPECT_THAT(g_console_text, ::testing::StartsWith("16/12/2026 13:07:27:000/"));
    EXPECT_THAT(g_console_text, ::testing::HasSubstr(" lh dated D 01234 Main Thread: one\r\n"));

    // A new run names a new file; the old one stays.
    vhapplication::close_log_files();
    vhapplication::prepare_log_files();
    write_one(&dated_channel, 0x210E9, "three", local_time(2026, 12, 17, 8, 0, 1));
    EXPECT_THAT(file("lh dated_17-12-2026_08-00-01.txt"), ::testing::EndsWith("three\r\n"));
    EXPECT_EQ(file(run_one), text);
}

TEST_F(LogHandlerTest, StartUpPurgesOnlyTheChannelsOwnOldOrHugeFiles) {
    fs::create_directories(folder_);
    const int64_t eight_days = 8 * 86400;
    make_file(folder_ / "lh buffered.txt", eight_days);
    make_file(folder_ / "lh buffered_01-01-2020_10-00-00.txt", eight_days);
    make_file(folder_ / "lh immediate.txt", 60, 2'147'483'648ull);
    make_file(folder_ / "notes on lh buffered.txt", eight_days);  // merely contains the name
    make_file(folder_ / "lh buffered backup.txt", eight_days);
    make_file(folder_ / "unregistered.txt", eight_days);
    make_file(folder_ / "lh dated.txt", 6 * 86400);  // young enough
    install();
    EXPECT_FALSE(fs::exists(folder_ / "lh buffered.txt"));
    EXPECT_FALSE(fs::exists(folder_ / "lh buffered_01-01-2020_10-00-00.txt"));
    EXPECT_FALSE(fs::exists(folder_ / "lh immediate.txt"));
    EXPECT_TRUE(fs::exists(folder_ / "notes on lh buffered.txt"));
    EXPECT_TRUE(fs::exists(folder_ / "lh buffered backup.txt"));
    EXPECT_TRUE(fs::exists(folder_ / "unregistered.txt"));
    EXPECT_TRUE(fs::exists(folder_ / "lh dated.txt"));
}

TEST_F(LogHandlerTest, BufferedLinesWaitForAFileThatCannotBeOpenedYet) {
    install();
    // A folder in the file's place: opening fails.
    fs::create_directories(folder_ / "lh buffered.txt");
    write_one(&buffered_channel, 0x21, "kept");
    vhapplication::flush_log_files();
    fs::remove(folder_ / "lh buffered.txt");
    write_one(&buffered_channel, 0x21, "later");
    vhapplication::flush_log_files();
    EXPECT_EQ(file("lh buffered.txt"), "kept\r\nlater\r\n");
}

TEST_F(LogHandlerTest, ChannelSwitchedOffClosesItsFileAndTheNextLineStartsItAnew) {
    install();
    write_one(&immediate_channel, 0x21, "a");
    immediate_channel.level = LOG_LEVEL_NONE;
    APP_HANDLER().on_channel_changed(&immediate_channel);
    immediate_channel.level = 0;
    write_one(&immediate_channel, 0x21, "b");
    EXPECT_EQ(file("lh immediate.txt"), "b\r\n");
}

TEST_F(LogHandlerTest, DialogsNeedAChannelNameAndShowTheContextFileName) {
    install();
    LOG_CHANNEL unnamed{"", nullptr, nullptr, 0, 0x11};
    testing::internal::CaptureStderr();
    write_one(&unnamed, 0x111, "no caption");
    write_one(&buffered_channel, 0x111, "broken");
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_THAT(shown, ::testing::Not(::testing::HasSubstr("no caption")));
    EXPECT_THAT(shown, ::testing::HasSubstr("[lh buffered]\nbroken (in load, loader.cpp, 88)\n"));
}

TEST_F(LogHandlerTest, ConsoleTakesFileLinesBeforeTheFilesArePreparedAndNestedWritesAreRefused) {
    install();
    vhapplication::close_log_files();
    write_one(&immediate_channel, 0x21, "early");
    EXPECT_EQ(g_console_text, "early\r\n");

    vhapplication::prepare_log_files();
    g_console_text.clear();
    APP_HANDLER handler;
    g_reentering_handler = &handler;
    write_one(&immediate_channel, 0x29, "outer");
    g_reentering_handler = nullptr;
    EXPECT_EQ(g_reentered_result, 0u);
    EXPECT_EQ(g_console_text, "outer\r\n");
    EXPECT_EQ(file("lh immediate.txt"), "outer\r\n");
}

TEST_F(LogHandlerTest, LinesOfManyThreadsNeverInterleave) {
    install();
    constexpr int threads = 4, lines = 300;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([t] {
            for (int i = 0; i < lines; ++i) {
                const std::string text = "thread " + std::to_string(t) + " line " + std::to_string(i) + " " +
                                         std::string(static_cast<size_t>(50 + i), 'a' + static_cast<char>(t));
                write_one(&buffered_channel, 0x21, text);
                write_one(&immediate_channel, 0x21, text);
            }
        });
    }
    for (std::thread& w : workers) w.join();
    vhapplication::flush_log_files();
    for (const char* name : {"lh buffered.txt", "lh immediate.txt"}) {
        std::istringstream in(file(name));
        std::string line;
        int count = 0;
        while (std::getline(in, line)) {
            ++count;
            ASSERT_THAT(line, ::testing::MatchesRegex("thread [0-3] line [0-9]+ a*b*c*d*\r"));
            const size_t filler = line.find(' ', line.find("line ") + 5) + 1;
            ASSERT_EQ(line.size() - filler - 1, 50 + std::stoul(line.substr(line.find("line ") + 5)));
        }
        EXPECT_EQ(count, threads * lines) << name;
    }
}

TEST(LogFileNames, RunStampsAndTheChannelsOwnFiles) {
    EXPECT_EQ(std::string(vhapplication::make_log_run_stamp(local_time(2026, 12, 16, 13, 7, 27)).view()),
              "16-12-2026_13-07-27");
    struct CASE {
        const char* file;
        bool own;
    } const cases[] = {
        {"default", true},
        {"default_16-12-2026_13-07-27", true},
        {"Default", false},
        {"default_backup", false},
        {"my default", false},
        {"default_16-12-2026_13-07", false},
        {"default_16-12-2026_13-07-2x", false},
    };
    for (const CASE& c : cases) EXPECT_EQ(vhapplication::is_channel_log_file_name(c.file, "default"), c.own) << c.file;
}
