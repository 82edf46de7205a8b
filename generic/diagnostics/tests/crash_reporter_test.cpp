#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "generic/diagnostics/crash_reporter.h"
#include "generic/diagnostics/tests/map_crash_settings.h"
#include "generic/files/tests/temp_tree.h"

namespace vhbreakpad {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using vhcore::testing::TEMP_TREE;

using TEST_SETTINGS = vhbreakpad::testing::MAP_CRASH_SETTINGS;

struct REPORTER : BREAKPAD_EXCEPTION_HANDLER_BASE {
    REPORTER() : BREAKPAD_EXCEPTION_HANDLER_BASE(nullptr) {}
    bool write_dump(vhcore::FILE_ITEM*, const STRING&) override { return false; }
    std::string keys() const {
        std::string out;
        for (const auto& [key, value] : parameters) out += std::string(key.view()) + "=" + std::string(value.view()) + ";";
        return out;
    }
};

TEST(CrashReportParameters, KeysStaySortedUniqueAndEmptyRemoves) {
    REPORTER reporter;
    reporter.set_parameter("Version", "1");
    reporter.set_parameter("ApplicationUptime", "x");
    reporter.set_parameter("ProductName", "Corvane");
    reporter.set_parameter("Version", "2");
    EXPECT_EQ(reporter.keys(), "ApplicationUptime=x;ProductName=Corvane;Version=2;");
    reporter.set_parameter("Missing", "");
    reporter.set_parameter("ProductName", "");
    EXPECT_EQ(reporter.keys(), "ApplicationUptime=x;Version=2;");
}

TEST(CrashReportTexts, UptimeHistoryHardwareAndJson) {
    EXPECT_EQ(std::string(format_uptime(3725.5).view()), "01:02:05.50");
    EXPECT_EQ(std::string(format_uptime(0).view()), "00:00:00.00");

    for (int i = 1; i <= 31; ++i) add_application_history_entry(STRING::format("entry %d", i));
    const std::string history(application_history_text().view());
    EXPECT_EQ(history.rfind("entry 2\nentry 3\n", 0), 0u);
    EXPECT_EQ(history.substr(history.size() - 9), "\nentry 31");

    HARDWARE_FIGURES figures;
    figures.processor_name = STRING("CPU X");
    figures.core_count = 8;
    figures.logical_processor_count = 16;
    figures.total_physical = 32ull * 1048576000;
    figures.available_physical = 20ull * 1048576000 + 5;
    figures.available_virtual = 131000ull * 1073741824000 / 1000;  // about 128 TiB
    figures.os_version_text = STRING("Version 6.1.0-18-amd64");
    figures.edition_name = STRING("Other");
    EXPECT_EQ(std::string(format_hardware_details(figures).view()),
              "CPU X(8 cores, 16 threads). Total Physical Memory is 32gb (20gb available). Available virtual "
              "memory is 131tb. OS is 64-bit. Version 6.1.0-18-amd64. Extended System Details: Other.");
    figures.available_virtual = 3000ull * 1048576;
    EXPECT_THAT(std::string(format_hardware_details(figures).view()), HasSubstr("virtual memory is 3gb."));

    REPORTER reporter;
    reporter.set_parameter("Version", "1.0");
    reporter.set_parameter("AdditionalDetails", "a \"quoted\"\nline\\");
    EXPECT_EQ(std::string(make_upload_parameters_json(STRING(), reporter.parameters, STRING("\\x\\1.gpudmp")).view()),
              R"({"server":"","AdditionalDetails":"a \"quoted\"\nline\\","Version":"1.0",)"
              R"("attachment_gpudump.gpudmp":"\\x\\1.gpudmp"})");
}

TEST(CrashReportUpload, OnlySecureOrLocalAddresses) {
    const std::pair<const char*, bool> cases[] = {
        {"https://reports.example.com/minidump", true}, {"http://127.0.0.1:8080/x", true},
        {"http://localhost/x", true},                   {"http://reports.example.com/minidump", false},
        {"ftp://127.0.0.1/x", false},                   {"file:///etc/passwd", false},
        {"", false},                                    {"not an address", false},
    };
    for (const auto& [address, acceptable] : cases)
        EXPECT_EQ(is_acceptable_upload_address(STRING(address)), acceptable) << address;
    EXPECT_EQ(upload_crash_report(STRING("http://reports.example.com/"), {}, {}), 1);
}

// One HTTP exchange on 127.0.0.1: keeps the request and answers 200.
class LOCAL_HTTP_SERVER {
public:
    // Waits `wait_ms` for the request: the upload is over when the call
    // that makes it returns.
    explicit LOCAL_HTTP_SERVER(int wait_ms) : wait_ms_(wait_ms) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 1);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~LOCAL_HTTP_SERVER() {
        if (thread_.joinable()) thread_.join();
        close(listener_);
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_) + "/minidump"; }
    // The request received, empty when none came within the wait.
    const std::string& request() {
        if (thread_.joinable()) thread_.join();
        return request_;
    }

private:
    void serve() {
        pollfd waiting{listener_, POLLIN, 0};
        if (poll(&waiting, 1, wait_ms_) != 1) return;
        const int connection = accept(listener_, nullptr, nullptr);
        char chunk[4096];
        size_t wanted = std::string::npos;
        while (request_.size() < wanted) {
            pollfd readable{connection, POLLIN, 0};
            if (poll(&readable, 1, 3000) != 1) break;
            const ssize_t n = read(connection, chunk, sizeof chunk);
            if (n <= 0) break;
            request_.append(chunk, static_cast<size_t>(n));
            const size_t end = request_.find("\r\n\r\n");
            const size_t field = request_.find("Content-Length: ");
            if (end != std::string::npos && field != std::string::npos && field < end)
                wanted = end + 4 + std::stoul(request_.substr(field + 16));
            if (request_.find("Expect: 100-continue") != std::string::npos && request_.size() == end + 4)
                (void)!write(connection, "HTTP/1.1 100 Continue\r\n\r\n", 25);
        }
        const char answer[] = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        (void)!write(connection, answer, sizeof answer - 1);
        close(connection);
    }

    int wait_ms_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::string request_;
};

// A dump folder with a file manager whose locations point into the tree,
// the runtime folder inside it too, and test settings.
struct CRASH_FIXTURE : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(tree.ok());
        tree.make_folder("user");
        tree.make_folder("runtime");
        tree.make_folder("bin");
        chmod(tree.posix("runtime").c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", tree.posix("runtime").c_str(), 1);
        manager = vhcore::FILE_MANAGER::create_instance();
        manager->set_special_path("user_folder", tree.path("user/"));
        manager->set_special_path("application_executable", tree.path("bin/editor"));
        install_crash_settings(&settings);
    }
    void TearDown() override {
        install_crash_settings(nullptr);
        vhcore::FILE_MANAGER::destroy_instance();
        unsetenv("XDG_RUNTIME_DIR");
    }
    // A stand-in server program that only leaves a mark that it ran.
    void write_server_program(const std::string& folder) {
        const std::string path = tree.posix(folder + "/crash_reporter.exe");
        std::ofstream(path) << "#!/bin/sh\necho \"$1\" > '" << tree.posix("server_ran") << "'\n";
        chmod(path.c_str(), 0755);
    }
    // The program is started by the time the constructor returns; the mark
    // follows within moments, so a short wait tells that it never came.
    bool server_ran(int wait_ms = 2000) {
        for (int i = 0; i < wait_ms / 20 && !tree.exists("server_ran"); ++i) usleep(20000);
        return tree.exists("server_ran");
    }
    // Listens where the crash server would.
    int listen_as_crash_server() {
        const std::string path = crash_server_socket_path();
        mkdir(tree.posix("runtime/BreakpadCrashServices").c_str(), 0700);
        const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        memcpy(address.sun_path, path.c_str(), path.size());
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener, 4);
        return listener;
    }

    TEMP_TREE tree;
    TEST_SETTINGS settings;
    vhcore::FILE_MANAGER* manager = nullptr;
};

using CrashServerStart = CRASH_FIXTURE;

TEST_F(CrashServerStart, DisabledBySettingStartsNothing) {
    write_server_program("bin");
    settings.values["disable_out_of_process_crash_handler"] = "true";
    BREAKPAD_EXCEPTION_HANDLER handler(STRING("Corvane"), STRING("1.0"), STRING(), vhcore::SYMBOL::intern("user_folder"));
    EXPECT_FALSE(handler.uses_crash_server());
    EXPECT_FALSE(server_ran(200));
    auto* reporter = static_cast<BREAKPAD_EXCEPTION_HANDLER_POSIX*>(handler.get_reporter());
    EXPECT_EQ(reporter->get_dump_folder(), tree.path("user/crash dumps/"));
    EXPECT_EQ(reporter->get_parameter("ProductName"), "Corvane");
    EXPECT_EQ(reporter->get_parameter("Version"), "1.0");
}

TEST_F(CrashServerStart, StartsTheServerBesideTheExecutableOnly) {
    // One on the search path is never taken.
    tree.make_folder("on_path");
    write_server_program("on_path");
    const std::string old_path = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (tree.posix("on_path") + ":" + old_path).c_str(), 1);
    {
        BREAKPAD_EXCEPTION_HANDLER handler(STRING("Corvane"), STRING("1.0"), STRING(),
                                           vhcore::SYMBOL::intern("user_folder"));
        EXPECT_FALSE(server_ran(200));
    }
    setenv("PATH", old_path.c_str(), 1);

    write_server_program("bin");
    const int listener = listen_as_crash_server();
    BREAKPAD_EXCEPTION_HANDLER handler(STRING("Corvane"), STRING("1.0"), STRING(), vhcore::SYMBOL::intern("user_folder"));
    EXPECT_TRUE(server_ran());
    EXPECT_EQ(tree.read("server_ran"), tree.posix("user/crash dumps") + "\n");
    EXPECT_TRUE(handler.uses_crash_server());
    close(listener);
}

TEST_F(CrashServerStart, InProcessUploadNeedsTheUsersConsent) {
    settings.values["disable_out_of_process_crash_handler"] = "true";
    tree.make_folder("user/crash dumps");
    tree.write("user/crash dumps/d1.dmp", "dump bytes");
    tree.write("user/crash dumps/d1.gpudmp", "");
    for (const bool consent : {false, true}) {
        SCOPED_TRACE(consent);
        LOCAL_HTTP_SERVER server(consent ? 3000 : 0);
        settings.values["breakpad_upload_enabled"] = consent ? "true" : "false";
        BREAKPAD_EXCEPTION_HANDLER handler(STRING("Corvane"), STRING("1.0"), STRING(server.address()),
                                           vhcore::SYMBOL::intern("user_folder"));
        EXPECT_TRUE(BREAKPAD_EXCEPTION_HANDLER_POSIX::on_minidump_in_process(
            tree.posix("user/crash dumps").c_str(), "d1", handler.get_reporter(), true));
        const std::string request = server.request();
        if (!consent) {
            EXPECT_TRUE(request.empty());
            continue;
        }
        EXPECT_EQ(request.rfind("POST /minidump ", 0), 0u);
        EXPECT_THAT(request, HasSubstr("name=\"ProductName\"\r\n\r\nCorvane"));
        EXPECT_THAT(request, HasSubstr("name=\"client_upload\"\r\n\r\ntrue"));
        EXPECT_THAT(request, HasSubstr("name=\"upload_file_minidump\"; filename=\"d1.dmp\""));
        EXPECT_THAT(request, HasSubstr("dump bytes"));
        EXPECT_THAT(request, HasSubstr("ApplicationUptime"));
        EXPECT_THAT(request, Not(HasSubstr("gpudmp")));  // an empty GPU dump is not attached
    }
}

// ---- a crash through the reporter, in a child process

using vhcore::FILE_ITEM_REFERENCE;

struct DUMPING_REPORTER : BREAKPAD_EXCEPTION_HANDLER {
    using BREAKPAD_EXCEPTION_HANDLER::BREAKPAD_EXCEPTION_HANDLER;
    void handle_exception() override {
        FILE_ITEM_REFERENCE folder = vhcore::make_path_item(dump_folder);
        STRING name;
        append_time_stamp(STRING("app"), name);
        write_dump(folder.get(), name);
    }
    void on_dump_written() override { ++dumps_written; }
    STRING dump_folder;
    int dumps_written = 0;
};


using CrashReporterDeathTest = CRASH_FIXTURE;

TEST_F(CrashReporterDeathTest, ServerModeLeavesParametersAndNotifiesTheServer) {
#if defined(__SANITIZE_THREAD__)
    // After a fatal signal the handler runs its own steps (folders, log
    // flush, dialog), which ThreadSanitizer reports as signal-unsafe.
    GTEST_SKIP() << "crash path under ThreadSanitizer";
#endif
    ::testing::FLAGS_gtest_death_test_style = "fast";
    tree.make_folder("dumps");
    write_server_program("bin");
    const int listener = listen_as_crash_server();
    EXPECT_EXIT(
        {
            vhcore::set_exception_handling_enabled(true);
            auto* handler = new DUMPING_REPORTER(STRING("Corvane"), STRING("1.0"), STRING("https://reports.example.com/x"),
                                                 vhcore::SYMBOL::intern("user_folder"));
            handler->dump_folder = tree.path("dumps/");
            handler->set_dialog_name(STRING("Main Menu"));
            vhcore::install_exception_handler(handler, true);
            std::abort();
        },
        ::testing::KilledBySignal(SIGABRT), "");
    pollfd waiting{listener, POLLIN, 0};
    ASSERT_EQ(poll(&waiting, 1, 3000), 1);
    const int connection = accept(listener, nullptr, nullptr);
    char notice[4096] = {};
    const ssize_t n = read(connection, notice, sizeof notice - 1);
    close(connection);
    close(listener);
    ASSERT_GT(n, 0);
    const std::string line(notice);
    ASSERT_EQ(line.rfind("dump " + tree.posix("dumps/app ("), 0), 0u) << line;
    const std::string dump = line.substr(5 + tree.root().size() + 1, line.size() - 6 - tree.root().size() - 1);
    EXPECT_THAT(tree.read(dump), HasSubstr("Signal: 6 SIGABRT"));
    const std::string json = tree.read("dumps/upload_parameters.json");
    EXPECT_EQ(json.rfind(R"({"server":"https://reports.example.com/x","ApplicationUptime":")", 0), 0u) << json;
    EXPECT_THAT(json, HasSubstr(R"("DialogName":"Main Menu","ProductName":"Corvane","Version":"1.0"})"));
}

TEST_F(CrashReporterDeathTest, HandlerThatWritesNoDumpPreventsIt) {
    ::testing::FLAGS_gtest_death_test_style = "fast";
    settings.values["disable_out_of_process_crash_handler"] = "true";
    EXPECT_EXIT(
        {
            vhcore::set_exception_handling_enabled(true);
            vhcore::install_exception_handler(new BREAKPAD_EXCEPTION_HANDLER(STRING("Corvane"), STRING("1.0"), STRING(),
                                                                             vhcore::SYMBOL::intern("user_folder")),
                                              true);
            raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    EXPECT_FALSE(tree.exists("user/crash dumps"));
}

}  // namespace
}  // namespace vhbreakpad
