#include "generic/diagnostics/crash_reporter.h"

#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <system_error>

#include "generic/core/clock.h"
#include "generic/core/string_builder.h"
#include "generic/core/unicode.h"
#include "generic/core/uuid.h"
#include "generic/dates/four_char_code.h"
#include "generic/files/file_manager.h"
#include "generic/files/path_item.h"
#include "generic/files/path_text.h"
#include "generic/logging/log_manager.h"
#include "generic/system/system_information.h"
#include "platform/crash/crash_handling.h"
#include "platform/process/process.h"

namespace vhbreakpad {

using vhcore::FILE_ITEM;
using vhcore::FILE_ITEM_REFERENCE;
using vhcore::FILE_MANAGER;
using vhcore::STRING_BUILDER;
using vhcore::SYMBOL;

// ---- settings

namespace {
CRASH_SETTINGS* g_settings = nullptr;
}

CRASH_SETTINGS::~CRASH_SETTINGS() = default;
void install_crash_settings(CRASH_SETTINGS* settings) { g_settings = settings; }
bool get_crash_setting_bool(SYMBOL key, bool default_value) {
    return g_settings ? g_settings->get_bool_or_default(key, default_value) : default_value;
}
STRING get_crash_setting_string(SYMBOL key, const STRING& default_value) {
    return g_settings ? g_settings->get_string_or_default(key, default_value) : default_value;
}

SYMBOL breakpad_enabled_setting_symbol() {
    static const SYMBOL symbol = SYMBOL::intern_with_code("breakpad_enabled", vhcore::make_four_char_code("bkpe"));
    return symbol;
}
SYMBOL breakpad_upload_server_url_setting_symbol() {
    static const SYMBOL symbol =
        SYMBOL::intern_with_code("breakpad_upload_server_url", vhcore::make_four_char_code("bkus"));
    return symbol;
}
SYMBOL disable_out_of_process_crash_handler_setting_symbol() {
    static const SYMBOL symbol =
        SYMBOL::intern_with_code("disable_out_of_process_crash_handler", vhcore::make_four_char_code("DoPh"));
    return symbol;
}
SYMBOL breakpad_upload_enabled_setting_symbol() {
    static const SYMBOL symbol = SYMBOL::intern("breakpad_upload_enabled");
    return symbol;
}

namespace {
[[maybe_unused]] const bool g_symbols_made =
    (breakpad_enabled_setting_symbol(), breakpad_upload_server_url_setting_symbol(),
     disable_out_of_process_crash_handler_setting_symbol(), breakpad_upload_enabled_setting_symbol(), true);
}

// ---- the dump client

namespace {

// Clients in order of construction; the newest is the filter's. Never
// destroyed: a crash may come during the exit.
std::mutex& clients_mutex() {
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}
std::vector<CRASH_DUMP_CLIENT*>& clients() {
    static auto* list = new std::vector<CRASH_DUMP_CLIENT*>;
    return *list;
}
std::atomic<CRASH_DUMP_CLIENT*> g_active_client{nullptr};
vhcore::UNHANDLED_EXCEPTION_FILTER g_filter_before_clients = nullptr;

void client_filter(const vhcore::EXCEPTION_POINTERS& pointers) {
    if (CRASH_DUMP_CLIENT* client = g_active_client.load()) client->handle(pointers);
}

bool copy_text(char* out, size_t room, const std::string& text) {
    if (text.size() >= room) return false;
    memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

}  // namespace

CRASH_DUMP_CLIENT::CRASH_DUMP_CLIENT(FILTER filter, MINIDUMP_CALLBACK callback, void* context,
                                     int server_connection)
    : filter_(filter), callback_(callback), context_(context), server_(server_connection) {
    std::lock_guard<std::mutex> hold(clients_mutex());
    if (clients().empty()) g_filter_before_clients = vhcore::set_unhandled_exception_filter(&client_filter);
    clients().push_back(this);
    g_active_client.store(this);
    vhcore::install_crash_hooks();
}

CRASH_DUMP_CLIENT::~CRASH_DUMP_CLIENT() {
    {
        std::lock_guard<std::mutex> hold(clients_mutex());
        auto& list = clients();
        std::erase(list, this);
        g_active_client.store(list.empty() ? nullptr : list.back());
        if (list.empty()) vhcore::set_unhandled_exception_filter(g_filter_before_clients);
    }
    vhplatform::close_descriptor(server_);
}

bool CRASH_DUMP_CLIENT::set_next_dump(const std::string& folder, const std::string& name) {
    std::string base = name;
    if (base.empty()) {
        vhcore::UUID id;
        vhcore::UUID::generate(id);
        base = std::string(vhcore::UUID::to_string(id).view());
    }
    if (base.find('/') != std::string::npos || folder.empty()) return false;
    const std::string path = folder + "/" + base + ".dmp";
    if (path.size() >= PATH_ROOM || base.size() >= sizeof name_) return false;
    copy_text(folder_, PATH_ROOM, folder);
    copy_text(name_, sizeof name_, base);
    copy_text(path_, PATH_ROOM, path);
    return true;
}

bool CRASH_DUMP_CLIENT::handle(const vhcore::EXCEPTION_POINTERS& pointers) {
    if (!filter_ || !filter_(context_, pointers)) return false;
    const bool succeeded = vhplatform::write_crash_report(path_, &pointers);
    if (server_ >= 0) {
        // Tells the server which dump is new; the bytes were prepared before.
        vhplatform::write_all(server_, "dump ", 5);
        vhplatform::write_all(server_, path_, strlen(path_));
        vhplatform::write_all(server_, "\n", 1);
    }
    return callback_ ? callback_(folder_, name_, context_, succeeded) : succeeded;
}

// ---- the reporter base

BREAKPAD_EXCEPTION_HANDLER_BASE::BREAKPAD_EXCEPTION_HANDLER_BASE(BREAKPAD_EXCEPTION_HANDLER* owner_handler)
    : owner(owner_handler), start_counter(vhcore::get_tick_count()) {}

BREAKPAD_EXCEPTION_HANDLER_BASE::~BREAKPAD_EXCEPTION_HANDLER_BASE() = default;

namespace {
bool key_less(const std::pair<STRING, STRING>& pair, const STRING& key) {
    return vhcore::compare_utf8(pair.first.c_str(), key.c_str(), -1, pair.first.length(), key.length()) < 0;
}
}  // namespace

void BREAKPAD_EXCEPTION_HANDLER_BASE::set_parameter(const STRING& key, const STRING& value) {
    auto at = std::lower_bound(parameters.begin(), parameters.end(), key, &key_less);
    const bool found = at != parameters.end() && at->first == key;
    if (value.is_empty()) {
        if (found) parameters.erase(at);
    } else if (found) {
        at->second = value;
    } else {
        parameters.insert(at, {key, value});
    }
}

STRING BREAKPAD_EXCEPTION_HANDLER_BASE::get_parameter(const char* key) const {
    const STRING wanted(key);
    auto at = std::lower_bound(parameters.begin(), parameters.end(), wanted, &key_less);
    return at != parameters.end() && at->first == wanted ? at->second : STRING();
}

void BREAKPAD_EXCEPTION_HANDLER_BASE::update_application_uptime() {
    set_parameter("ApplicationUptime",
                  format_uptime(vhcore::ticks_to_seconds(vhcore::get_tick_count() - start_counter)));
}

// ---- the reporter on this platform

namespace {

std::string without_trailing_slashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// "crash_reporter.exe" beside the running program: never a bare name that
// a search could resolve elsewhere.
std::string crash_server_program_path() {
    STRING folder;
    if (FILE_MANAGER* manager = FILE_MANAGER::get_instance_pointer()) {
        const STRING executable = manager->get_special_path("application_executable");
        if (!executable.is_empty()) folder = vhcore::get_parent_path(executable);
    }
    if (folder.is_empty()) {
        char target[4096];
        const ssize_t n = readlink("/proc/self/exe", target, sizeof target - 1);
        if (n <= 0) return std::string();
        target[n] = 0;
        folder = vhcore::get_parent_path(vhcore::system_path_from_posix(target));
    }
    const std::string path = vhcore::system_call_path(folder.concatenate("crash_reporter.exe"));
    return !path.empty() && path[0] == '/' ? path : std::string();
}

FILE_ITEM_REFERENCE dump_location_folder(SYMBOL location) {
    FILE_MANAGER* manager = FILE_MANAGER::get_instance_pointer();
    if (!manager) return FILE_ITEM_REFERENCE();
    FILE_ITEM_REFERENCE folder = manager->get_special_item(location);
    if (!folder) folder = manager->get_special_item(SYMBOL::intern("application_root"));
    return folder;
}

bool file_has_content(const STRING& path) {
    FILE_ITEM_REFERENCE item = vhcore::make_path_item(path);
    return item && item->is_file() && item->get_size() > 0;
}

bool write_text_file(const STRING& path, const STRING& text) {
    FILE_ITEM_REFERENCE item = vhcore::make_path_item(path);
    if (!item) return false;
    vhcore::OUTPUT_STREAM_REFERENCE stream = item->open_output_stream(0);
    if (!stream) return false;
    stream->write(text.c_str(), text.length());
    const bool good = stream->flush() == 0 && stream->is_good();
    return good;
}

// A few reports a day at most, as the report sender allows.
constexpr int MAX_REPORTS_PER_DAY = 5;
int g_reports_sent = 0;
int64_t g_report_day = -1;

bool may_send_report() {
    const int64_t today = vhcore::current_date_time() / 86400000;
    if (today != g_report_day) {
        g_report_day = today;
        g_reports_sent = 0;
    }
    return g_reports_sent < MAX_REPORTS_PER_DAY;
}

vhcore::LOG_CHANNEL_DEFINITION crash_report_log_channel("CRASH_REPORT_CHANNEL", 1, vhcore::LOG_LEVEL_NORMAL,
                                                        &vhcore::root_log_channel);

}  // namespace

std::string crash_server_socket_path() {
    const std::string folder = vhplatform::runtime_folder();
    return folder.empty() ? std::string() : folder + "/BreakpadCrashServices/CorvaneServer";
}

BREAKPAD_EXCEPTION_HANDLER_POSIX::BREAKPAD_EXCEPTION_HANDLER_POSIX(BREAKPAD_EXCEPTION_HANDLER* owner_handler,
                                                                   const STRING& product_name, const STRING& version,
                                                                   const STRING& upload, SYMBOL dump_location)
    : BREAKPAD_EXCEPTION_HANDLER_BASE(owner_handler) {
    std::string system_folder;
    if (FILE_ITEM_REFERENCE location = dump_location_folder(dump_location)) {
        dump_folder_ = vhcore::join_path(location->get_path(), vhcore::crash_dumps_folder_name(),
                                         vhcore::file_item_constants().folder_type);
        system_folder = without_trailing_slashes(vhcore::system_call_path(dump_folder_));
    }

    const bool server_running = vhplatform::is_program_running("crash_reporter.exe");
    if (!server_running && !get_crash_setting_bool(disable_out_of_process_crash_handler_setting_symbol(), false)) {
        const std::string program = crash_server_program_path();
        if (!program.empty() && access(program.c_str(), X_OK) == 0 && !system_folder.empty())
            started_server_ = vhplatform::start_detached_program(program.c_str(), system_folder.c_str(), nullptr);
    }

    if (server_running || started_server_) {
        const std::string socket = crash_server_socket_path();
        int connection = -1;
        // A server just started is ready once its socket accepts.
        if (!socket.empty())
            connection = started_server_ ? vhplatform::wait_for_local_socket(socket, 10000)
                                         : vhplatform::connect_local_socket(socket);
        library_handler = new CRASH_DUMP_CLIENT(&dump_filter, &on_minidump_out_of_process, this, connection);
    } else {
        library_handler = new CRASH_DUMP_CLIENT(&dump_filter, &on_minidump_in_process, this, -1);
    }
    if (!system_folder.empty()) library_handler->set_next_dump(system_folder, std::string());

    set_parameter("ProductName", product_name);
    set_parameter("Version", version);
    upload_url = upload;
}

BREAKPAD_EXCEPTION_HANDLER_POSIX::~BREAKPAD_EXCEPTION_HANDLER_POSIX() { delete library_handler; }

bool BREAKPAD_EXCEPTION_HANDLER_POSIX::write_dump(FILE_ITEM* folder, const STRING& name) {
    if (!folder || !library_handler) return false;
    const SYMBOL dump_type = vhcore::dump_extension_symbol();
    if (folder->child_exists(name, dump_type)) {
        if (FILE_ITEM_REFERENCE old = folder->get_child(name, dump_type)) old->remove(3);
    }
    const std::string system_folder = without_trailing_slashes(vhcore::system_call_path(folder->get_path()));
    if (!library_handler->set_next_dump(system_folder, std::string(name.view()))) return false;
    dump_requested = true;
    return true;
}

bool BREAKPAD_EXCEPTION_HANDLER_POSIX::uses_crash_server() const {
    return library_handler && library_handler->is_connected_to_server();
}

bool BREAKPAD_EXCEPTION_HANDLER_POSIX::dump_filter(void* context, const vhcore::EXCEPTION_POINTERS& pointers) {
    auto* reporter = static_cast<BREAKPAD_EXCEPTION_HANDLER_POSIX*>(context);
    if (!reporter || !reporter->owner) return false;
    if (vhcore::EXCEPTION_HANDLER_BASE* platform = reporter->owner->get_platform())
        platform->set_exception_pointers(&pointers);
    reporter->dump_requested = false;
    reporter->owner->handle_exception();
    return reporter->dump_requested;
}

bool BREAKPAD_EXCEPTION_HANDLER_POSIX::on_minidump_out_of_process(const char* dump_folder, const char* dump_id,
                                                                  void* context, bool succeeded) {
    auto* reporter = static_cast<BREAKPAD_EXCEPTION_HANDLER_POSIX*>(context);
    if (!reporter) return succeeded;
    reporter->update_application_uptime();
    if (reporter->owner) reporter->owner->on_dump_written();
    const STRING folder = vhcore::make_normalised_path(vhcore::system_path_from_posix(dump_folder),
                                                       vhcore::PATH_FORM_FOLDER);
    STRING gpu_dump = vhcore::join_path(folder, STRING(dump_id), vhcore::gpu_dump_extension_symbol());
    if (!file_has_content(gpu_dump)) gpu_dump = STRING();
    const STRING json = make_upload_parameters_json(reporter->upload_url, reporter->parameters, gpu_dump);
    write_text_file(vhcore::join_path(folder, STRING("upload_parameters"), SYMBOL::intern(".json")), json);
    return succeeded;
}

bool BREAKPAD_EXCEPTION_HANDLER_POSIX::on_minidump_in_process(const char* dump_folder, const char* dump_id,
                                                              void* context, bool succeeded) {
    auto* reporter = static_cast<BREAKPAD_EXCEPTION_HANDLER_POSIX*>(context);
    if (!reporter) return succeeded;
    const STRING folder = vhcore::make_normalised_path(vhcore::system_path_from_posix(dump_folder),
                                                       vhcore::PATH_FORM_FOLDER);
    const STRING dump = vhcore::join_path(folder, STRING(dump_id), vhcore::dump_extension_symbol());
    const bool present = !FILE_MANAGER::exists() || file_has_content(dump);
    reporter->update_application_uptime();
    if (reporter->owner) reporter->owner->on_dump_written();

    if (!present || reporter->upload_url.is_empty()) return succeeded;
    // Crash reports hold memory contents: they leave the machine only with
    // the user's consent.
    if (!get_crash_setting_bool(breakpad_upload_enabled_setting_symbol(), false)) return succeeded;
    if (!may_send_report()) return succeeded;
    std::vector<std::pair<std::string, std::string>> files;
    files.emplace_back("upload_file_minidump", vhcore::system_call_path(dump));
    const STRING gpu_dump = vhcore::join_path(folder, STRING(dump_id), vhcore::gpu_dump_extension_symbol());
    if (file_has_content(gpu_dump)) files.emplace_back("attachment_gpudump.gpudmp", vhcore::system_call_path(gpu_dump));
    ++g_reports_sent;
    const int32_t status = upload_crash_report(reporter->upload_url, reporter->parameters, files);
    if (status != 0)
        VHCORE_LOG(crash_report_log_channel, vhcore::LOG_LEVEL_HIGH, "The crash report could not be sent (status ",
                   status, ")");
    return succeeded;
}

// ---- the handler

BREAKPAD_EXCEPTION_HANDLER::BREAKPAD_EXCEPTION_HANDLER(const STRING& product_name, const STRING& version,
                                                       const STRING& upload_url, SYMBOL dump_location)
    : vhcore::EXCEPTION_HANDLER(new vhcore::EXCEPTION_HANDLER_POSIX),
      reporter(new BREAKPAD_EXCEPTION_HANDLER_POSIX(this, product_name, version, upload_url, dump_location)) {}

BREAKPAD_EXCEPTION_HANDLER::~BREAKPAD_EXCEPTION_HANDLER() { delete reporter; }

bool BREAKPAD_EXCEPTION_HANDLER::write_dump(FILE_ITEM* folder, const STRING& name) {
    return reporter->write_dump(folder, name);
}

void BREAKPAD_EXCEPTION_HANDLER::add_history_entry(const STRING& text) {
    add_application_history_entry(text);
    set_parameter("ApplicationHistory", application_history_text());
}

void BREAKPAD_EXCEPTION_HANDLER::set_hardware_details(BREAKPAD_EXCEPTION_HANDLER_BASE& reporter) {
    vhcore::init_processor_information();
    const vhcore::PROCESSOR_INFORMATION& processors = vhcore::get_processor_information();
    HARDWARE_FIGURES figures;
    figures.processor_name = processors.processor_name;
    figures.core_count = processors.processor_core_count;
    figures.logical_processor_count = processors.logical_processor_count;
    vhplatform::MEMORY_STATUS memory;
    vhplatform::read_memory_status(memory);
    figures.total_physical = memory.total_physical;
    figures.available_physical = memory.available_physical;
    figures.available_virtual = memory.available_virtual;
    figures.os_version_text = vhcore::format_os_version_text(vhcore::get_os_version());
    figures.edition_name = vhcore::get_os_edition_name();
    reporter.set_parameter("HardwareDetails", format_hardware_details(figures));
    reporter.set_parameter("SystemName", vhcore::get_os_description());
}

// ---- report texts

STRING format_uptime(double seconds) {
    const double hours = std::floor(seconds / 3600);
    const double minutes = std::floor(std::fmod(seconds, 3600) / 60);
    return STRING::format("%02.0f:%02.0f:%05.2f", hours, minutes, std::fmod(seconds, 60));
}

namespace {
struct HISTORY {
    STRING entries[30];
    uint8_t count = 0;
    uint8_t oldest = 0;
};
HISTORY& history() {
    static HISTORY ring;
    return ring;
}
}  // namespace

void add_application_history_entry(const STRING& text) {
    HISTORY& ring = history();
    if (ring.count < 30) {
        ring.entries[ring.count++] = text;
    } else {
        ring.entries[ring.oldest] = text;
        ring.oldest = static_cast<uint8_t>((ring.oldest + 1) % 30);
    }
}

STRING application_history_text() {
    const HISTORY& ring = history();
    STRING_BUILDER text;
    for (int i = 0; i < ring.count; ++i) {
        if (!text.is_empty()) text.append("\n");
        text.append_string(ring.entries[(ring.oldest + i) % 30]);
    }
    return text.to_string();
}

STRING format_hardware_details(const HARDWARE_FIGURES& figures) {
    constexpr uint64_t GB = 1048576000;
    using ULL = unsigned long long;
    STRING_BUILDER text;
    text.append_string(figures.processor_name);
    text.append("(");
    text.append_format("%llu cores, ", static_cast<ULL>(figures.core_count));
    text.append_format("%llu threads).", static_cast<ULL>(figures.logical_processor_count));
    text.append(" Total Physical Memory is ");
    text.append_format("%llugb (", static_cast<ULL>(figures.total_physical / GB));
    text.append_format("%llugb available). Available virtual memory is ",
                       static_cast<ULL>(figures.available_physical / GB));
    const uint64_t virtual_mib = figures.available_virtual / 1048576;
    if (virtual_mib < 10001000)
        text.append_format("%llugb", static_cast<ULL>(virtual_mib / 1000));
    else
        text.append_format("%llutb", static_cast<ULL>(figures.available_virtual / 1073741824000ull));
    text.append(".");
    text.append(" OS is 64-bit. ");
    text.append_string(figures.os_version_text);
    text.append(".");
    text.append(" Extended System Details: ");
    text.append_string(figures.edition_name);
    text.append(".");
    return text.to_string();
}

namespace {
void append_json_string(STRING_BUILDER& out, std::string_view text) {
    out.append("\"");
    for (const char c : text) {
        switch (c) {
            case '"': out.append("\\\""); break;
            case '\\': out.append("\\\\"); break;
            case '\n': out.append("\\n"); break;
            case '\r': out.append("\\r"); break;
            case '\t': out.append("\\t"); break;
            default:
                if (static_cast<unsigned char>(c) < 0x20)
                    out.append_format("\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                else
                    out.append_char(c);
        }
    }
    out.append("\"");
}
void append_json_member(STRING_BUILDER& out, bool& first, std::string_view name, std::string_view value) {
    out.append(first ? "{" : ",");
    first = false;
    append_json_string(out, name);
    out.append(":");
    append_json_string(out, value);
}
}  // namespace

STRING make_upload_parameters_json(const STRING& server, const BREAKPAD_EXCEPTION_HANDLER_BASE::PARAMETERS& parameters,
                                   const STRING& gpu_dump_path) {
    STRING_BUILDER out;
    bool first = true;
    append_json_member(out, first, "server", server.view());
    for (const auto& [key, value] : parameters) append_json_member(out, first, key.view(), value.view());
    if (!gpu_dump_path.is_empty()) append_json_member(out, first, "attachment_gpudump.gpudmp", gpu_dump_path.view());
    out.append("}");
    return out.to_string();
}

bool is_acceptable_upload_address(const STRING& address) {
    if (address.is_empty()) return false;
    CURLU* url = curl_url();
    if (!url) return false;
    bool acceptable = false;
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_set(url, CURLUPART_URL, address.c_str(), 0) == CURLUE_OK &&
        curl_url_get(url, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(url, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
        const std::string_view s(scheme), h(host);
        // Plain http would send the report readable by anyone on the way.
        acceptable = s == "https" || (s == "http" && (h == "localhost" || h.starts_with("127.") || h == "[::1]"));
    }
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(url);
    return acceptable;
}

int32_t upload_crash_report(const STRING& address, const BREAKPAD_EXCEPTION_HANDLER_BASE::PARAMETERS& parameters,
                            const std::vector<std::pair<std::string, std::string>>& files) {
    if (!is_acceptable_upload_address(address)) return 1;
    CURL* easy = curl_easy_init();
    if (!easy) return 1;
    curl_mime* form = curl_mime_init(easy);
    for (const auto& [key, value] : parameters) {
        curl_mimepart* part = curl_mime_addpart(form);
        curl_mime_name(part, std::string(key.view()).c_str());
        curl_mime_data(part, value.c_str(), static_cast<size_t>(value.length()));
    }
    curl_mimepart* client = curl_mime_addpart(form);
    curl_mime_name(client, "client_upload");
    curl_mime_data(client, "true", CURL_ZERO_TERMINATED);
    for (const auto& [name, path] : files) {
        curl_mimepart* part = curl_mime_addpart(form);
        curl_mime_name(part, name.c_str());
        curl_mime_filedata(part, path.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
    curl_easy_setopt(easy, CURLOPT_MIMEPOST, form);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, 60L);
    int32_t status = curl_easy_perform(easy);
    if (status == CURLE_OK) {
        long code = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        if (code < 200 || code > 299) status = static_cast<int32_t>(code ? code : 1);
    }
    curl_mime_free(form);
    curl_easy_cleanup(easy);
    return status;
}

}  // namespace vhbreakpad
