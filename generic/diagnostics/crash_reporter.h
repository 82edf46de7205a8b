#pragma once
// The crash reporter: a crash handler that turns a crash into a dump file
// plus named report parameters (product, version, hardware, open dialogs, a
// history of recent actions, uptime). The dump is written on the crashing
// thread; with a crash server running ("crash_reporter.exe", reached over a
// local socket) "upload_parameters.json" is left beside the dump for it,
// otherwise the report is uploaded from this process, but only to an
// endpoint the settings name and only when the user enabled uploads.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "generic/diagnostics/exception_handler.h"
#include "generic/object/symbol.h"

namespace vhbreakpad {

using vhcore::STRING;

// ---- settings

// The application settings the crash handling reads; installed by the
// settings manager. Until then every setting has its default.
class CRASH_SETTINGS {
public:
    virtual ~CRASH_SETTINGS();
    virtual bool get_bool_or_default(vhcore::SYMBOL key, bool default_value) = 0;
    virtual STRING get_string_or_default(vhcore::SYMBOL key, const STRING& default_value) = 0;
};
// Not owned; null removes it.
void install_crash_settings(CRASH_SETTINGS* settings);
bool get_crash_setting_bool(vhcore::SYMBOL key, bool default_value);
STRING get_crash_setting_string(vhcore::SYMBOL key, const STRING& default_value);

vhcore::SYMBOL breakpad_enabled_setting_symbol();                      // "breakpad_enabled" 'bkpe'
vhcore::SYMBOL breakpad_upload_server_url_setting_symbol();            // "breakpad_upload_server_url" 'bkus'
vhcore::SYMBOL disable_out_of_process_crash_handler_setting_symbol();  // "disable_out_of_process_crash_handler" 'DoPh'
// "breakpad_upload_enabled" (default false): the user's consent to send reports.
vhcore::SYMBOL breakpad_upload_enabled_setting_symbol();

// ---- the dump client (what writes the dump on the crashing thread)

class CRASH_DUMP_CLIENT {
public:
    // Answers whether a dump is wanted.
    using FILTER = bool (*)(void* context, const vhcore::EXCEPTION_POINTERS& pointers);
    // Gets the POSIX dump folder and the dump's base name.
    using MINIDUMP_CALLBACK = bool (*)(const char* dump_folder, const char* dump_id, void* context, bool succeeded);

    // Becomes the process's crash filter (the newest client wins; the one
    // before is restored when it goes). `server_connection` (owned; -1 for
    // none) is the connection to the crash server, told of each dump.
    CRASH_DUMP_CLIENT(FILTER filter, MINIDUMP_CALLBACK callback, void* context, int server_connection);
    ~CRASH_DUMP_CLIENT();
    CRASH_DUMP_CLIENT(const CRASH_DUMP_CLIENT&) = delete;
    CRASH_DUMP_CLIENT& operator=(const CRASH_DUMP_CLIENT&) = delete;

    // The next dump becomes "<folder>/<name>.dmp" (POSIX folder). An empty
    // name gives a fresh identifier. False when the path would not fit.
    bool set_next_dump(const std::string& folder, const std::string& name);
    bool is_connected_to_server() const { return server_ >= 0; }
    const char* next_dump_path() const { return path_; }

    // The crash path: filter, dump, server notice, callback. Answers the
    // callback's result (false when no dump was wanted).
    bool handle(const vhcore::EXCEPTION_POINTERS& pointers);

private:
    static constexpr size_t PATH_ROOM = 4096;

    FILTER filter_;
    MINIDUMP_CALLBACK callback_;
    void* context_;
    int server_ = -1;
    // Prepared before any crash: nothing is built while crashing.
    char folder_[PATH_ROOM] = {};
    char name_[256] = {};
    char path_[PATH_ROOM] = {};
};

// ---- the reporter

class BREAKPAD_EXCEPTION_HANDLER;

class BREAKPAD_EXCEPTION_HANDLER_BASE {
public:
    using PARAMETERS = std::vector<std::pair<STRING, STRING>>;

    explicit BREAKPAD_EXCEPTION_HANDLER_BASE(BREAKPAD_EXCEPTION_HANDLER* owner_handler);
    virtual ~BREAKPAD_EXCEPTION_HANDLER_BASE();
    BREAKPAD_EXCEPTION_HANDLER_BASE(const BREAKPAD_EXCEPTION_HANDLER_BASE&) = delete;
    BREAKPAD_EXCEPTION_HANDLER_BASE& operator=(const BREAKPAD_EXCEPTION_HANDLER_BASE&) = delete;

    virtual bool write_dump(vhcore::FILE_ITEM* folder, const STRING& name) = 0;
    // Keys stay sorted and unique; an empty value removes the key.
    virtual void set_parameter(const STRING& key, const STRING& value);
    virtual void set_dialog_title(const STRING& text) { dialog_title = text; }
    virtual void set_dialog_message(const STRING& text) { dialog_message = text; }
    virtual void set_dialog_button_text(const STRING& text) { dialog_button_text = text; }
    virtual void set_dialog_extra_text(const STRING& text) { dialog_extra_text = text; }
    virtual bool suppresses_crash_dialog() const { return false; }
    virtual bool uses_crash_server() const { return false; }

    // The value of a parameter; empty when not set.
    STRING get_parameter(const char* key) const;
    const PARAMETERS& get_parameters() const { return parameters; }
    // "ApplicationUptime" from the time since construction.
    void update_application_uptime();

    BREAKPAD_EXCEPTION_HANDLER* owner;
    bool dump_requested = false;
    int64_t start_counter = 0;
    STRING upload_url;
    PARAMETERS parameters;
    STRING dialog_title;
    STRING dialog_message;
    STRING dialog_button_text;
    STRING dialog_extra_text;
};

class BREAKPAD_EXCEPTION_HANDLER_POSIX final : public BREAKPAD_EXCEPTION_HANDLER_BASE {
public:
    // Finds the dump folder (the location's folder, else "application_root",
    // joined with "crash dumps"), looks for a running crash server and,
    // unless "disable_out_of_process_crash_handler" is set, starts the one
    // beside the executable; then makes the dump client and sets
    // "ProductName" and "Version".
    BREAKPAD_EXCEPTION_HANDLER_POSIX(BREAKPAD_EXCEPTION_HANDLER* owner_handler, const STRING& product_name,
                                     const STRING& version, const STRING& upload, vhcore::SYMBOL dump_location);
    ~BREAKPAD_EXCEPTION_HANDLER_POSIX() override;

    // Removes an old "<name>.dmp" and points the next dump there; the dump
    // is written after the owner's handle_exception returns.
    bool write_dump(vhcore::FILE_ITEM* folder, const STRING& name) override;
    bool uses_crash_server() const override;

    // The dump folder in the program's form (ends with "\"); empty when no
    // location was known.
    const STRING& get_dump_folder() const { return dump_folder_; }
    CRASH_DUMP_CLIENT* get_client() const { return library_handler; }
    bool started_crash_server() const { return started_server_; }

    static bool dump_filter(void* context, const vhcore::EXCEPTION_POINTERS& pointers);
    static bool on_minidump_out_of_process(const char* dump_folder, const char* dump_id, void* context, bool succeeded);
    static bool on_minidump_in_process(const char* dump_folder, const char* dump_id, void* context, bool succeeded);

private:
    CRASH_DUMP_CLIENT* library_handler = nullptr;
    STRING dump_folder_;
    bool started_server_ = false;
};
using BREAKPAD_EXCEPTION_HANDLER_WINDOWS = BREAKPAD_EXCEPTION_HANDLER_POSIX;

class BREAKPAD_EXCEPTION_HANDLER : public vhcore::EXCEPTION_HANDLER {
public:
    BREAKPAD_EXCEPTION_HANDLER(const STRING& product_name, const STRING& version, const STRING& upload_url,
                               vhcore::SYMBOL dump_location);
    ~BREAKPAD_EXCEPTION_HANDLER() override;

    bool write_dump(vhcore::FILE_ITEM* folder, const STRING& name) override;

    void set_parameter(const STRING& key, const STRING& value) { reporter->set_parameter(key, value); }
    void set_product_name(const STRING& text) { set_parameter("ProductName", text); }
    void set_version(const STRING& text) { set_parameter("Version", text); }
    void set_branch_name(const STRING& text) { set_parameter("BranchName", text); }
    void set_graphics_hardware_model(const STRING& text) { set_parameter("GraphicsHardwareModel", text); }
    void set_graphics_hardware_details(const STRING& text) { set_parameter("GraphicsHardwareDetails", text); }
    void set_graphics_hardware_vendor(const STRING& text) { set_parameter("GraphicsHardwareVendor", text); }
    void set_dialog_name(const STRING& text) { set_parameter("DialogName", text); }
    void set_additional_details(const STRING& text) { set_parameter("AdditionalDetails", text); }
    void set_system_locale(const STRING& text) { set_parameter("SystemLocale", text); }
    // "HardwareDetails" and "SystemName".
    void update_hardware_details() { set_hardware_details(*reporter); }
    void add_history_entry(const STRING& text);

    void set_dialog_title(const STRING& text) { reporter->set_dialog_title(text); }
    void set_dialog_message(const STRING& text) { reporter->set_dialog_message(text); }
    void set_dialog_button_text(const STRING& text) { reporter->set_dialog_button_text(text); }
    const STRING& dialog_title() const { return reporter->dialog_title; }
    const STRING& dialog_message() const { return reporter->dialog_message; }
    const STRING& dialog_button_text() const { return reporter->dialog_button_text; }
    bool suppresses_crash_dialog() const { return reporter->suppresses_crash_dialog(); }
    bool uses_crash_server() const { return reporter->uses_crash_server(); }

    BREAKPAD_EXCEPTION_HANDLER_BASE* get_reporter() const { return reporter; }
    static void set_hardware_details(BREAKPAD_EXCEPTION_HANDLER_BASE& reporter);

private:
    BREAKPAD_EXCEPTION_HANDLER_BASE* reporter;
};

// ---- the report texts, each on its own

// "%02.0f:%02.0f:%05.2f" of hours, minutes and seconds.
STRING format_uptime(double seconds);
// The process-wide history (30 entries, the oldest overwritten), oldest
// first, joined by "\n"; process-wide, it outlives handlers.
void add_application_history_entry(const STRING& text);
STRING application_history_text();
// The hardware summary from its figures.
struct HARDWARE_FIGURES {
    STRING processor_name;
    uint64_t core_count = 0;
    uint64_t logical_processor_count = 0;
    uint64_t total_physical = 0;
    uint64_t available_physical = 0;
    uint64_t available_virtual = 0;
    STRING os_version_text;
    STRING edition_name;
};
STRING format_hardware_details(const HARDWARE_FIGURES& figures);
// The "upload_parameters.json" text: "server", every parameter, then the
// GPU dump when given.
STRING make_upload_parameters_json(const STRING& server, const BREAKPAD_EXCEPTION_HANDLER_BASE::PARAMETERS& parameters,
                                   const STRING& gpu_dump_path);
// True for https addresses, and for http ones to this machine only.
bool is_acceptable_upload_address(const STRING& address);
// Posts the parameters (plus "client_upload" = "true") and the files
// (form name, POSIX path) as a multipart form. 0 on success; the libcurl
// code, or the HTTP status for an answer that is not 2xx, or 1 for an
// address that is refused.
int32_t upload_crash_report(const STRING& address, const BREAKPAD_EXCEPTION_HANDLER_BASE::PARAMETERS& parameters,
                            const std::vector<std::pair<std::string, std::string>>& files);
// The crash server's local socket: "<runtime folder>/BreakpadCrashServices/CorvaneServer".
std::string crash_server_socket_path();

}  // namespace vhbreakpad
