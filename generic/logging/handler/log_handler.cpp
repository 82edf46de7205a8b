#include "generic/logging/handler/log_handler.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "generic/core/condition_variable.h"
#include "generic/core/string_builder.h"
#include "generic/dates/date_time.h"
#include "generic/files/file_manager.h"
#include "generic/files/path_item.h"
#include "generic/files/path_text.h"
#include "generic/logging/log_hooks.h"
#include "generic/logging/log_line.h"
#include "generic/logging/native_message_box.h"
#include "generic/streams/memory_buffer.h"
#include "generic/streams/memory_output_stream.h"
#include "generic/system/console.h"
#include "generic/system/system_information.h"

namespace vhapplication {

using namespace vhcore;

namespace {

constexpr uint32_t TIME_FLAGS = LOG_SHOW_TIME | LOG_SHOW_CONTEXT;
constexpr uint32_t NAME_FLAGS = LOG_SHOW_NAMES | LOG_SHOW_CONTEXT;

// One channel's file.
struct LOG_FILE_RECORD {
    std::mutex lock;
    STRING file_name;  // empty while no file is open
    REFERENCE_COUNTER<MEMORY_BUFFER> buffer;
    REFERENCE_COUNTER<MEMORY_OUTPUT_STREAM> stream;
    std::FILE* file = nullptr;
    int64_t buffer_size = 0;  // 0: every line is written at once
};

struct HANDLER_STATE {
    std::atomic<bool> console_echo{true};
    std::atomic<bool> alerts_allowed{true};
    std::atomic<bool> files_enabled{false};
    std::atomic<bool> files_prepared{false};
    CRITICAL_SECTION handler_lock;
    FILE_ITEM_REFERENCE log_folder;
    // Changed only while no writer reads it (see prepare and close).
    std::map<std::string, std::unique_ptr<LOG_FILE_RECORD>, std::less<>> records;
    std::mutex stamp_lock;
    STRING run_stamp;
};

// Never destroyed: entries may still be written while static objects go.
HANDLER_STATE& state() {
    static HANDLER_STATE* s = new HANDLER_STATE;
    return *s;
}

thread_local bool writing_entry = false;

struct DATE_TIME_PARTS {
    int32_t year, month, day, hours, minutes, seconds, milliseconds;
};

DATE_TIME_PARTS split_date_time(int64_t date_time) {
    int64_t day_number = date_time / MILLISECONDS_PER_DAY;
    int64_t rest = date_time % MILLISECONDS_PER_DAY;
    if (rest < 0) {
        rest += MILLISECONDS_PER_DAY;
        --day_number;
    }
    DATE_TIME_PARTS p{};
    civil_from_day_number(day_number, p.year, p.month, p.day);
    p.hours = static_cast<int32_t>(rest / 3'600'000);
    p.minutes = static_cast<int32_t>(rest / 60'000 % 60);
    p.seconds = static_cast<int32_t>(rest / 1000 % 60);
    p.milliseconds = static_cast<int32_t>(rest % 1000);
    return p;
}

// "DD/MM/YYYY HH:MM:SS:mmm"
STRING console_stamp(int64_t date_time) {
    const DATE_TIME_PARTS p = split_date_time(date_time);
    return STRING::format("%02d/%02d/%d %02d:%02d:%02d:%03d", p.day, p.month, p.year, p.hours, p.minutes,
                          p.seconds, p.milliseconds);
}

// "HH:MM:SS:mmm"
STRING file_stamp(int64_t date_time) {
    const DATE_TIME_PARTS p = split_date_time(date_time);
    return STRING::format("%02d:%02d:%02d:%03d", p.hours, p.minutes, p.seconds, p.milliseconds);
}

// Drops the channel's name and the character before it: the file is named
// after the channel already.
void remove_channel_name(std::string& line, std::string_view name) {
    if (name.empty()) return;
    const size_t at = line.find(name);
    if (at == std::string::npos) return;
    size_t from = at;
    if (from > 0) {
        --from;
        while (from > 0 && (static_cast<unsigned char>(line[from]) & 0xC0) == 0x80) --from;
    }
    line.erase(from, at + name.size() - from);
}

// Bytes held while no file is open stay for the file that opens later.
void write_out_buffer(LOG_FILE_RECORD& record) {
    if (!record.stream || !record.file) return;
    const int64_t used = record.stream->get_position();
    if (used <= 0) return;
    std::fwrite(record.buffer->get_data(), 1, static_cast<size_t>(used), record.file);
    record.stream->seek(0);
}

void close_record_file(LOG_FILE_RECORD& record) {
    write_out_buffer(record);
    if (record.file) std::fclose(record.file);
    record.file = nullptr;
    record.file_name.clear();
}

STRING get_run_stamp(int64_t date_time) {
    HANDLER_STATE& s = state();
    std::lock_guard<std::mutex> lock(s.stamp_lock);
    if (s.run_stamp.is_empty()) s.run_stamp = make_log_run_stamp(date_time);
    return s.run_stamp;
}

void write_to_file(const LOG_ENTRY* entry, const std::string& line) {
    HANDLER_STATE& s = state();
    if (!s.log_folder || !entry->channel || !entry->channel->name) return;
    const std::string_view channel_name(entry->channel->name);
    const auto found = s.records.find(channel_name);
    if (found == s.records.end()) return;
    LOG_FILE_RECORD& record = *found->second;

    const bool dated = (entry->flags & LOG_DATED_FILE) != 0;
    STRING file_name(channel_name);
    if (dated) {
        file_name.append_char('_');
        file_name.append_string(get_run_stamp(entry->time));
    }

    std::lock_guard<std::mutex> lock(record.lock);
    if (record.file_name.view() != file_name.view()) {
        if (record.file) close_record_file(record);
        STRING path = s.log_folder->get_path();
        path.append_string(file_name);
        path.append(".txt", 4);
        if (std::FILE* file = open_log_file(path, dated)) {
            // Our own buffer decides when bytes go out.
            std::setvbuf(file, nullptr, _IONBF, 0);
            record.file = file;
            record.file_name = file_name;
        }
    }
    if (!record.stream && record.buffer_size != 0) {
        record.buffer = REFERENCE_COUNTER<MEMORY_BUFFER>(new ALLOCATED_MEMORY_BUFFER(record.buffer_size));
        record.stream = REFERENCE_COUNTER<MEMORY_OUTPUT_STREAM>(new MEMORY_OUTPUT_STREAM(record.buffer));
    }
    const int64_t length = static_cast<int64_t>(line.size());
    if (record.stream) {
        if (record.buffer_size - record.stream->get_position() < length) write_out_buffer(record);
        if (length <= record.buffer_size) {
            // Without a file the buffer may still be full; the line is lost then.
            if (record.buffer_size - record.stream->get_position() >= length)
                record.stream->write(line.data(), length);
            return;
        }
    }
    if (record.file) std::fwrite(line.data(), 1, line.size(), record.file);
}

struct CHANNEL_INFO {
    std::string name;
    uint32_t flags;
};

void collect_channel(LOG_CHANNEL* channel, void* context) {
    if (!channel->name) return;
    static_cast<std::vector<CHANNEL_INFO>*>(context)->push_back({channel->name, channel->flags});
}

// The folder's own registration, else "logs_application" under the user's
// folder (made when missing).
FILE_ITEM_REFERENCE find_log_folder() {
    FILE_MANAGER* manager = FILE_MANAGER::get_instance_pointer();
    if (!manager) return FILE_ITEM_REFERENCE();
    const SYMBOL folder_symbol = SYMBOL::intern("logs_application");
    const SYMBOL folder_type = file_item_constants().folder_type;
    FILE_ITEM_REFERENCE folder = manager->get_special_item(folder_symbol);
    if (folder) {
        if (file_path_exists(folder->get_path())) return folder;
        const FILE_ITEM_REFERENCE parent = folder->get_parent();
        return parent ? parent->create_child(get_file_name(folder->get_path()), folder_type) : FILE_ITEM_REFERENCE();
    }
    const FILE_ITEM_REFERENCE user = manager->get_special_item(SYMBOL::intern("user_folder"));
    if (!user) return FILE_ITEM_REFERENCE();
    folder = user->create_child(STRING("logs_application"), folder_type);
    if (folder) manager->set_special_item(folder_symbol, folder);
    return folder;
}

void purge_channel_files(FILE_ITEM* folder, const std::string& channel_name, DATE_TIME now) {
    FOLDER_LISTING_REFERENCE listing;
    folder->list_children(STRING("*"), SYMBOL::intern(".txt"), listing, 0);
    if (!listing) return;
    for (const FILE_ITEM_REFERENCE& file : listing->files()) {
        if (!is_channel_log_file_name(file->get_name().view(), channel_name)) continue;
        const DATE_TIME modified = file->get_modification_time(FILE_TIME_MODIFICATION);
        const bool too_old = modified != 0 && now - modified > LOG_FILE_MAXIMUM_AGE_MS;
        if (too_old || file->get_size() > LOG_FILE_MAXIMUM_SIZE) {
            if (file->remove(REMOVE_ITEM) != 0) return;
        }
    }
}

bool is_digits(std::string_view text) {
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return !text.empty();
}

}  // namespace

STRING make_log_run_stamp(int64_t date_time) {
    const DATE_TIME_PARTS p = split_date_time(date_time);
    return STRING::format("%02d-%02d-%d_%02d-%02d-%02d", p.day, p.month, p.year, p.hours, p.minutes, p.seconds);
}

bool is_channel_log_file_name(std::string_view file_name, std::string_view channel_name) {
    if (channel_name.empty() || file_name.substr(0, channel_name.size()) != channel_name) return false;
    std::string_view rest = file_name.substr(channel_name.size());
    if (rest.empty()) return true;
    // "_DD-MM-YYYY_HH-MM-SS"
    if (rest.size() < 20 || rest[0] != '_') return false;
    rest.remove_prefix(1);
    const std::string_view day = rest.substr(0, 2), month = rest.substr(3, 2);
    if (!is_digits(day) || rest[2] != '-' || !is_digits(month) || rest[5] != '-') return false;
    rest.remove_prefix(6);
    const size_t year_end = rest.find('_');
    if (year_end == std::string_view::npos || !is_digits(rest.substr(0, year_end))) return false;
    rest.remove_prefix(year_end + 1);
    return rest.size() == 8 && is_digits(rest.substr(0, 2)) && rest[2] == '-' && is_digits(rest.substr(3, 2)) &&
           rest[5] == '-' && is_digits(rest.substr(6, 2));
}

// ---- the handler

STRING LOG_HANDLER::format_line(const LOG_ENTRY* entry, bool with_newline) {
    return format_log_line(entry, with_newline);
}

STRING LOG_HANDLER::format_message(const LOG_ENTRY* entry) {
    STRING_BUILDER text;
    log_entry_append_text_to(entry, text);
    if (entry->flags & LOG_SHOW_CONTEXT) {
        std::string_view file(entry->file ? entry->file : "");
        const size_t folder_end = file.find_last_of("\\/");
        if (folder_end != std::string_view::npos) file.remove_prefix(folder_end + 1);
        text.append(" (in ");
        text.append(entry->function ? entry->function : "");
        text.append(", ");
        text.append(file);
        text.append_format(", %u)", static_cast<unsigned>(entry->line));
    }
    return text.to_string(1);
}

bool LOG_HANDLER::accepts_entry(LOG_ENTRY* entry) {
    return (entry->flags & (LOG_DISPLAY | LOG_DIALOG | LOG_STORE_TEXT)) != 0;
}

uint32_t LOG_HANDLER::write_entry(LOG_ENTRY* entry) {
    if (writing_entry) return 0;
    writing_entry = true;
    struct CLEAR_ON_EXIT {
        ~CLEAR_ON_EXIT() { writing_entry = false; }
    } clear_on_exit;

    HANDLER_STATE& s = state();
    const uint32_t flags = entry->flags;
    const STRING line = format_line(entry, false);
    const bool stamped = (flags & TIME_FLAGS) != 0;

    if (s.console_echo.load() && (flags & LOG_DISPLAY)) {
        STRING text = stamped ? console_stamp(entry->time) : STRING();
        text.append_string(line);
        text.append("\r\n", 2);
        write_console_text(text);
    }

    if (s.alerts_allowed.load() && (flags & LOG_DIALOG)) {
        NATIVE_MESSAGE_BOX box;
        box.caption = STRING(entry->channel ? entry->channel->name : nullptr);
        box.text = format_message(entry);
        if (flags & LOG_RECORD_STACK) {
            STRING_BUILDER detail;
            append_call_stack_text(detail, entry, 12);
            box.details = detail.to_string(1);
        }
        box.kind = 0;
        std::lock_guard<CRITICAL_SECTION> lock(s.handler_lock);
        if (!box.caption.is_empty() && !box.text.is_empty()) box.show();
    }

    if (s.files_enabled.load() && (flags & LOG_STORE_TEXT)) {
        std::string file_line;
        if (stamped) file_line = std::string(file_stamp(entry->time).view());
        file_line.append(line.view());
        file_line.append("\r\n");
        if ((flags & NAME_FLAGS) && entry->channel && entry->channel->name)
            remove_channel_name(file_line, entry->channel->name);
        if (!s.files_prepared.load(std::memory_order_acquire)) {
            std::lock_guard<CRITICAL_SECTION> lock(s.handler_lock);
            if (!s.files_prepared.load() && !(flags & LOG_DISPLAY) && !file_line.empty())
                write_console_text(STRING(std::string_view(file_line)));
            return 0;
        }
        write_to_file(entry, file_line);
    }
    return 0;
}

void LOG_HANDLER::on_channel_changed(LOG_CHANNEL* channel) {
    if (!channel || channel->level != LOG_LEVEL_NONE || !channel->name) return;
    HANDLER_STATE& s = state();
    std::lock_guard<CRITICAL_SECTION> lock(s.handler_lock);
    const auto found = s.records.find(std::string_view(channel->name));
    if (found == s.records.end()) return;
    LOG_FILE_RECORD& record = *found->second;
    std::lock_guard<std::mutex> record_lock(record.lock);
    if (!record.file_name.is_empty()) close_record_file(record);
}

// ---- files

void install_application_log_handler() {
    HANDLER_STATE& s = state();
    log_manager_add_handler(new LOG_HANDLER);
    s.files_enabled.store(true);
    if (!s.files_prepared.load()) prepare_log_files();
    s.alerts_allowed.store(!get_log_setting_bool(dont_log_alert_setting_symbol(), false));
    if (get_log_setting_bool(console_setting_symbol(), false)) s.console_echo.store(true);
}

void prepare_log_files() {
    HANDLER_STATE& s = state();
    if (s.files_prepared.load()) return;
    s.log_folder = find_log_folder();

    // Copied first: purging works on files, and must not hold the
    // registration lock while it does.
    std::vector<CHANNEL_INFO> channels;
    log_manager_visit_channels(&collect_channel, &channels);
    const DATE_TIME now = current_date_time();
    for (const CHANNEL_INFO& channel : channels) {
        if (s.log_folder) purge_channel_files(s.log_folder.get(), channel.name, now);
        if (s.records.count(channel.name)) continue;
        auto record = std::make_unique<LOG_FILE_RECORD>();
        record->buffer_size = (channel.flags & LOG_STORE_IMMEDIATE) ? 0 : LOG_FILE_BUFFER_SIZE;
        s.records.emplace(channel.name, std::move(record));
    }
    s.files_prepared.store(true, std::memory_order_release);
}

void flush_log_files() {
    HANDLER_STATE& s = state();
    std::lock_guard<CRITICAL_SECTION> lock(s.handler_lock);
    for (auto& entry : s.records) {
        std::lock_guard<std::mutex> record_lock(entry.second->lock);
        write_out_buffer(*entry.second);
    }
}

void close_log_files() {
    HANDLER_STATE& s = state();
    flush_log_files();
    s.files_prepared.store(false);
    s.log_folder.reset();
    {
        std::lock_guard<CRITICAL_SECTION> lock(s.handler_lock);
        for (auto& entry : s.records) {
            std::lock_guard<std::mutex> record_lock(entry.second->lock);
            close_record_file(*entry.second);
        }
        s.records.clear();
    }
    // The next run names its dated files anew.
    std::lock_guard<std::mutex> stamp_lock(s.stamp_lock);
    s.run_stamp.clear();
}

}  // namespace vhapplication
