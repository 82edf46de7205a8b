#include "generic/core/memory_handler.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "generic/core/application_hooks.h"

namespace vhcore {
namespace {

struct SHOWN {
    std::string title;
    std::string message;
    uint32_t flags = 0;
    int calls = 0;
};
SHOWN g_shown;

uint32_t record_display(const STRING& title, const STRING& message, uint32_t flags) {
    g_shown.title = std::string(title.view());
    g_shown.message = std::string(message.view());
    g_shown.flags = flags;
    ++g_shown.calls;
    // Death tests read what the child wrote.
    const std::string line = "shown: " + g_shown.title + "\n";
    ssize_t ignored = write(STDERR_FILENO, line.data(), line.size());
    (void)ignored;
    return 0x646F6B20;  // 'dok '
}

bool test_names(APPLICATION_NAMES& names) {
    names.name = STRING("Corvane Editor 2025");
    names.short_name = STRING("CE 2025");
    return true;
}

bool no_names(APPLICATION_NAMES&) { return false; }

// Installs the hooks and the handler for one test and puts everything back.
class OutOfMemoryHandler : public ::testing::Test {
protected:
    void SetUp() override {
        g_shown = {};
        saved_callback_ = error_display_callback;
        saved_names_ = application_names_hook;
        error_display_callback = &record_display;
        application_names_hook = &test_names;
        previous_ = install_memory_handler(&handler_);
    }
    void TearDown() override {
        inject_allocation_failures(0);
        install_memory_handler(previous_);
        error_display_callback = saved_callback_;
        application_names_hook = saved_names_;
    }

    OUT_OF_MEMORY_HANDLER handler_;
    MEMORY_HANDLER* previous_ = nullptr;
    ERROR_DISPLAY_CALLBACK saved_callback_ = nullptr;
    APPLICATION_NAMES_HOOK saved_names_ = nullptr;
};

TEST_F(OutOfMemoryHandler, FirstShortageWarnsAndRetries) {
    ASSERT_TRUE(handler_.holds_reserve());
    inject_allocation_failures(1);
    void* block = allocate_memory(100, 0);
    ASSERT_NE(block, nullptr);
    free_memory(block, 0);

    EXPECT_FALSE(handler_.holds_reserve());
    EXPECT_EQ(g_shown.calls, 1);
    EXPECT_EQ(g_shown.title, "CE25 Memory Warning");
    EXPECT_EQ(g_shown.message,
              "Corvane Editor 2025 is running dangerously low on memory. Please quit and free up some memory."
              "\n\nTried to allocate 100 bytes");
    EXPECT_EQ(g_shown.flags, 1u);
}

TEST_F(OutOfMemoryHandler, SecondShortageTellsTheUserAndExits) {
    EXPECT_EXIT(
        {
            inject_allocation_failures(2);
            allocate_memory(100, 0);
        },
        ::testing::ExitedWithCode(255), "shown: CE25 Memory Warning\nshown: CE25 Out Of Memory\n");
}

TEST_F(OutOfMemoryHandler, WithoutCallbackOrNamesNothingIsShown) {
    application_names_hook = &no_names;
    handler_.handle_low_memory(10, 1);
    EXPECT_FALSE(handler_.holds_reserve());
    EXPECT_EQ(g_shown.calls, 0);

    OUT_OF_MEMORY_HANDLER second;
    error_display_callback = nullptr;
    application_names_hook = &test_names;
    second.handle_low_memory(10, 1);
    EXPECT_FALSE(second.holds_reserve());
    EXPECT_EQ(g_shown.calls, 0);
}

TEST_F(OutOfMemoryHandler, TitleWithoutYearKeepsTheShortName) {
    application_names_hook = [](APPLICATION_NAMES& names) {
        names.name = STRING("Editor");
        names.short_name = STRING("ED");
        return true;
    };
    handler_.handle_low_memory(5, 1);
    EXPECT_EQ(g_shown.title, "ED Memory Warning");
}

}  // namespace
}  // namespace vhcore
