#pragma once
// The application's log writer: turns entries into text lines and sends them
// to the console, to a warning message box and to one file per channel in
// the "logs_application" folder. Its state is process-wide: there is one
// handler, installed once during application start-up and deleted by the
// log manager at shutdown.
#include <cstdint>
#include <string_view>

#include "generic/core/string.h"
#include "generic/logging/log_manager.h"

namespace vhapplication {

class LOG_HANDLER : public vhcore::LOG_HANDLER {
public:
    LOG_HANDLER() { id = -1; }

    uint32_t write_entry(vhcore::LOG_ENTRY* entry) override;
    // Level "none" closes the channel's file; the next line opens it again.
    void on_channel_changed(vhcore::LOG_CHANNEL* channel) override;
    bool accepts_entry(vhcore::LOG_ENTRY* entry) override;

    // The whole line of an entry.
    virtual vhcore::STRING format_line(const vhcore::LOG_ENTRY* entry, bool with_newline);
    // The dialog text: the pieces, and with log_show_context the function,
    // the source file's name and the line.
    virtual vhcore::STRING format_message(const vhcore::LOG_ENTRY* entry);
};

// Creates the handler, adds it to the log manager, prepares the log files
// and reads the settings "dont_log_alert" and "console". Called once by the
// toolkit application during start-up.
void install_application_log_handler();

// Purges old or oversized log files of the registered channels and makes one
// file record per channel; runs once (until close_log_files). Channels
// registered later get no file.
void prepare_log_files();
// Writes every channel's buffered lines to its file (before a crash report).
void flush_log_files();
// The last logging step at shutdown: flushes, closes and forgets the files.
void close_log_files();

// Files older than this are purged at start-up, and so are larger ones.
constexpr int64_t LOG_FILE_MAXIMUM_AGE_MS = 604'800'000;
constexpr uint64_t LOG_FILE_MAXIMUM_SIZE = 1'073'741'824;
// Write buffer of a channel without log_store_immediate.
constexpr int64_t LOG_FILE_BUFFER_SIZE = 16'384;

// The stamp of dated file names: "16-12-2026_13-07-27" for 16 December
// 2026, 13:07:27.
vhcore::STRING make_log_run_stamp(int64_t date_time);
// True for the names of a channel's own files: the channel's name alone, or
// followed by "_" and a run stamp.
bool is_channel_log_file_name(std::string_view file_name, std::string_view channel_name);

}  // namespace vhapplication
