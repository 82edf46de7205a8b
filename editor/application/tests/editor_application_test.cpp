// The editor's own start-up, run in a child process with a home folder of its
// own; a probe runs at the end of the editor's set-up on the application
// thread.
#include "editor/application/editor_application.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "generic/dates/game/game_date.h"
#include "generic/files/path_item.h"
#include "generic/files/tests/temp_tree.h"
#include "generic/memory/allocation.h"
#include "generic/object/property_record.h"
#include "generic/xml/record_parser.h"
#include "generic/xml/xml_name_registry.h"

extern char** environ;

namespace {

using vhcore::testing::TEMP_TREE;

void (*g_probe)() = nullptr;

class PROBED_EDITOR final : public editor::APPLICATION {
public:
    void startup_application_thread() override {
        editor::APPLICATION::startup_application_thread();
        if (g_probe) g_probe();
    }
};

vhapplication::APPLICATION* make_probed_editor() { return new PROBED_EDITOR(); }

// Runs the program's start-up and main loop as main does, with `options`,
// in a home of its own below `home`, and ends the process with its exit
// code. A program that does not end within a minute is killed by the alarm.
[[noreturn]] void run_program(const std::string& home, std::vector<std::string> options) {
    alarm(60);
    std::vector<std::string> xdg;
    for (char** entry = environ; *entry; ++entry) {
        if (std::strncmp(*entry, "XDG_", 4) == 0) xdg.emplace_back(*entry, std::strchr(*entry, '=') - *entry);
    }
    for (const std::string& name : xdg) unsetenv(name.c_str());
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
    options.insert(options.begin(), "corvane_editor");
    std::vector<char*> argv;
    for (std::string& option : options) argv.push_back(option.data());
    argv.push_back(nullptr);
    const int code = editor::run_editor(static_cast<int>(options.size()), argv.data(), &make_probed_editor);
    std::fflush(nullptr);
    _exit(code);
}

void say(const char* text) {
    std::fputs(text, stderr);
    std::fflush(stderr);
}

}  // namespace

// The program's start-up installs the out-of-memory handler: the first
// shortage shows the memory warning and the request is retried; the
// application then shuts down by itself, as its reserve is gone. A second
// shortage ends the process with -1 after the out-of-memory message.
TEST(EditorStartup, InstallsTheOutOfMemoryHandler) {
    TEMP_TREE home;
    ASSERT_TRUE(home.ok());

    g_probe = [] {
        vhcore::inject_allocation_failures(1);
        void* block = vhcore::allocate_memory(4096, 0);
        if (block) say("the request was retried and answered\n");
        vhcore::free_memory(block, 0);
    };
    EXPECT_EXIT(run_program(home.root(), {}), ::testing::ExitedWithCode(0),
                "\\[Corvane Editor Memory Warning\\]\n"
                "Corvane Editor is running dangerously low on memory\\. Please quit and free up some memory\\.\n"
                "\nTried to allocate 4096 bytes\n(.|\n)*"
                "the request was retried and answered");

    g_probe = [] {
        vhcore::inject_allocation_failures(2);
        vhcore::allocate_memory(4096, 0);
        say("not reached\n");
    };
    EXPECT_EXIT(run_program(home.root(), {}), ::testing::ExitedWithCode(255),
                "Memory Warning\\](.|\n)*"
                "\\[Corvane Editor Out Of Memory\\]\n"
                "Corvane Editor has run out of memory and will now quit\\.\n\nTried to allocate 4096 bytes");

    // Before the start-up nothing is installed: the same shortage is the
    // plain 'omem' exit.
    g_probe = nullptr;
    EXPECT_EXIT(
        {
            vhcore::inject_allocation_failures(1);
            vhcore::allocate_memory(4096, 0);
        },
        ::testing::ExitedWithCode(vhcore::OUT_OF_MEMORY_EXIT_CODE & 0xFF), "a memory allocation has failed");
}

// The editor's set-up registers the XML vocabulary: a record file naming a
// property "number_teams" holds it under 'ntms' once the editor is running.
TEST(EditorStartup, RegistersTheXmlVocabulary) {
    TEMP_TREE home;
    ASSERT_TRUE(home.ok());
    home.write("rules.xml", "<record><integer id=\"number_teams\" value=\"20\"/></record>");
    static std::string file;
    file = home.posix("rules.xml");

    g_probe = [] {
        vhxml::RECORD_PARSER parser;
        vhcore::FILE_ITEM_REFERENCE item = vhcore::make_path_item(vhcore::system_path_from_posix(file));
        if (!item || !parser.parse_file(item.get())) return;
        vhcore::RECORD record;
        parser.take_result(record);
        const vhcore::TYPED_VALUE& teams = record.get(vhcore::make_four_char_code("ntms"));
        if (teams.is_integer() && teams.get_int() == 20) say("number_teams read as 'ntms'\n");
    };
    EXPECT_NE(vhxml::text_to_property_code(vhcore::STRING("number_teams")), vhcore::make_four_char_code("ntms"))
        << "registered before the editor started";
    EXPECT_EXIT(run_program(home.root(), {"--quit_after_startup"}), ::testing::ExitedWithCode(0),
                "number_teams read as 'ntms'");
}

// The load job is a batch run: it puts dates back in day, month, year order
// before it runs, whether or not a database is found.
TEST(EditorStartup, TheLoadJobOrdersDatesDayFirst) {
    TEMP_TREE home;
    ASSERT_TRUE(home.ok());

    g_probe = [] {
        if (cvdate::date_display_order.load() == 0) say("dates day first\n");
    };
    EXPECT_EXIT(
        {
            cvdate::date_display_order.store(2);
            run_program(home.root(), {"--quit_after_startup", "--load_database"});
        },
        [](int) { return true; }, "dates day first");
}
