#include "generic/system/console.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace vhcore {
namespace {

// A console that refuses pieces longer than `limit` bytes.
struct FAKE_CONSOLE {
    std::vector<std::string> calls;
    std::string shown;
    size_t limit = SIZE_MAX;
    uint32_t refusal = 8;  // not enough memory
    size_t partial = 0;    // when set, the first call writes this much and fails
    bool terminal = true;
};
FAKE_CONSOLE* g_console = nullptr;

uint32_t fake_write(const char* text, size_t length, size_t* written) {
    g_console->calls.emplace_back(text, length);
    *written = 0;
    if (g_console->partial) {
        *written = g_console->partial;
        g_console->shown.append(text, g_console->partial);
        g_console->partial = 0;
        return 11;
    }
    if (length > g_console->limit) return g_console->refusal;
    g_console->shown.append(text, length);
    *written = length;
    return 0;
}
bool fake_is_terminal() { return g_console->terminal; }
constexpr CONSOLE_OUTPUT FAKE_OUTPUT{&fake_write, &fake_is_terminal};

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_console = &console_;
        set_console_output(&FAKE_OUTPUT);
    }
    void TearDown() override {
        set_console_output(nullptr);
        g_console = nullptr;
    }
    FAKE_CONSOLE console_;
};

TEST_F(ConsoleTest, AcceptedTextIsWrittenInOneCall) {
    write_console_text(STRING("line of text\n"));
    ASSERT_EQ(console_.calls.size(), 1u);
    EXPECT_EQ(console_.shown, "line of text\n");
}

TEST_F(ConsoleTest, RefusedTextArrivesInHalvesSplitBetweenCharacters) {
    // Twelve characters, 2-byte and 3-byte ones among them.
    const std::string text = "ab\xC3\xA9" "cd\xE2\x82\xAC" "efghijk";
    console_.limit = 4;
    write_console_text(STRING(text));
    EXPECT_EQ(console_.shown, text);
    EXPECT_GT(console_.calls.size(), 2u);
    EXPECT_EQ(console_.calls[0], text);
    EXPECT_EQ(console_.calls[1], "ab\xC3\xA9" "cd\xE2\x82\xAC");  // the first six characters
    for (const std::string& call : console_.calls) {
        EXPECT_NE(static_cast<unsigned char>(call.front()) & 0xC0, 0x80u) << "piece starts inside a character";
    }
}

TEST_F(ConsoleTest, NoConsoleMeansOneAttempt) {
    console_.limit = 0;
    console_.refusal = CONSOLE_NO_HANDLE;
    write_console_text(STRING("nobody reads this"));
    EXPECT_EQ(console_.calls.size(), 1u);
    EXPECT_EQ(console_.shown, "");
}

TEST_F(ConsoleTest, AfterAPartialWriteOnlyTheRestIsWritten) {
    console_.partial = 5;
    write_console_text(STRING("12345678"));
    EXPECT_EQ(console_.shown, "12345678");
    ASSERT_EQ(console_.calls.size(), 2u);
    EXPECT_EQ(console_.calls[1], "678");
}

TEST_F(ConsoleTest, TitleGoesToATerminalWithoutControlCharacters) {
    set_console_title(STRING("editor.exe --batch \x1b]0;owned\x07 x\xC2\x9B" "2J\xE2\x82\xAC\xFF"));
    ASSERT_EQ(console_.calls.size(), 1u);
    EXPECT_EQ(console_.calls[0], "\x1b]0;editor.exe --batch ]0;owned x2J\xE2\x82\xAC\x07");

    console_.calls.clear();
    console_.terminal = false;
    set_console_title(STRING("editor.exe"));
    EXPECT_TRUE(console_.calls.empty());
}

std::atomic<int> g_interrupts{0};
void count_interrupt() { ++g_interrupts; }

TEST(ConsoleControlTest, InterruptAndCloseAreHandledOthersAreNot) {
    g_interrupts = 0;
    EXPECT_EQ(console_control_handler(CTRL_C_EVENT), 1);  // no application: handled all the same
    install_console_interrupt_hook(&count_interrupt);
    EXPECT_EQ(console_control_handler(CTRL_C_EVENT), 1);
    EXPECT_EQ(console_control_handler(CTRL_CLOSE_EVENT), 1);
    EXPECT_EQ(console_control_handler(CTRL_BREAK_EVENT), 0);
    EXPECT_EQ(console_control_handler(CTRL_LOGOFF_EVENT), 0);
    EXPECT_EQ(console_control_handler(CTRL_SHUTDOWN_EVENT), 0);
    EXPECT_EQ(g_interrupts, 2);
    install_console_interrupt_hook(nullptr);
}

TEST(ConsoleControlDeathTest, CtrlCReachesTheApplicationAndDoesNotEndTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            g_interrupts = 0;
            install_console_interrupt_hook(&count_interrupt);
            open_console();
            raise(SIGINT);
            raise(SIGTERM);
            for (int i = 0; i < 500 && g_interrupts < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::_Exit(g_interrupts == 2 && is_console_open() ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
    // Closed, the console gives the signals back their default action.
    EXPECT_EXIT(
        {
            open_console();
            close_console();
            raise(SIGINT);
            std::this_thread::sleep_for(std::chrono::seconds(5));
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGINT), "");
}

}  // namespace
}  // namespace vhcore
