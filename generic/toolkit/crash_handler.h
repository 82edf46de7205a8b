#pragma once
// The toolkit's crash handler (dump in the user's "crash dumps" folder, log
// files flushed, an error dialog unless a crash server informs the user),
// its installation at start-up, and report parameters set from anywhere.
#include "generic/diagnostics/crash_reporter.h"

namespace vhtoolkit {

using vhcore::STRING;

class EXCEPTION_HANDLER : public vhbreakpad::BREAKPAD_EXCEPTION_HANDLER {
public:
    EXCEPTION_HANDLER(const STRING& product_name, const STRING& version, const STRING& upload_url,
                      vhcore::SYMBOL dump_location);
    ~EXCEPTION_HANDLER() override = default;

    // Dump "<application> (time stamp).dmp" in "crash dumps" under
    // "user_folder" (else "application_root"), log files flushed, dialog
    // texts prepared unless the crash server is in use.
    void handle_exception() override;
    // Shows the dialog unless the crash server is in use or it is suppressed.
    void on_dump_written() override;

    const STRING& get_error_file_path() const { return error_file_path; }
    // The maker's support address named in the dialog message.
    void set_support_address(const STRING& address) { support_address = address; }

protected:
    STRING error_file_path;
    STRING support_address;
};

// "A serious error ... generated in:\n<path>\n\nPlease accept ... at
// <support address> for further assistance."
STRING make_crash_dialog_message(const STRING& dump_path, const STRING& support_address);

// Makes the crash handler instead of a plain vhtoolkit::EXCEPTION_HANDLER
// (the editor installs its own); null until set.
using CRASH_HANDLER_FACTORY = EXCEPTION_HANDLER* (*)(const STRING& product_name, const STRING& version,
                                                      const STRING& upload_url);
void set_crash_handler_factory(CRASH_HANDLER_FACTORY factory);

struct CRASH_REPORTER_SETUP {
    STRING product_name;
    STRING version;
    STRING branch_name;      // "BranchName" when not empty
    STRING support_address;  // a setting of the product
};
// Start-up: unless "breakpad_enabled" (default true) is false, makes the
// handler with "breakpad_upload_server_url" (default empty), fills in the
// report parameters and installs it, keeping its own crash filter.
void install_crash_reporter(const CRASH_REPORTER_SETUP& setup);

// Forwards to the installed handler when it is a crash reporter.
void set_crash_parameter(const STRING& key, const STRING& value);

}  // namespace vhtoolkit
