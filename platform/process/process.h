#pragma once
// Stand-ins for the process-level calls: the per-user lock that tells
// whether another instance runs, standard output as the console, the
// console's interrupt signals, and files opened for writing.
#include <cstddef>
#include <cstdio>
#include <string>

namespace vhplatform {

// ---- single instance

// The user's runtime folder: $XDG_RUNTIME_DIR, else /tmp/corvane-<uid>
// (made with mode 0700). A folder that is not the user's own, that others
// may enter, or that is a link is refused. Empty when none is usable.
std::string runtime_folder();
// The choice itself: `xdg_runtime_dir` (may be null) when it is usable,
// else `fallback`, made when missing.
std::string choose_runtime_folder(const char* xdg_runtime_dir, const std::string& fallback);

// Opens (creating, mode 0600) `file_name` in the runtime folder and takes an
// exclusive lock on it without waiting. Answers the descriptor holding the
// lock, or -1 with *error set: EWOULDBLOCK when another holder has it,
// otherwise the failing call's errno. The lock lasts until
// release_instance_lock or the end of the process.
int take_instance_lock(const std::string& file_name, int* error);
void release_instance_lock(int descriptor);

// ---- console

// Writes every byte to standard output. 0, or the errno of the failing
// write (EBADF when there is no standard output); *written tells how much
// went out. A reader that went away gives EPIPE, not a signal.
int write_standard_output(const char* text, size_t length, size_t* written);
bool standard_output_is_terminal();

// SIGINT and SIGTERM go to `handler` on a thread of its own (never inside
// the signal). A handler answering false lets the signal take its default
// action. Replaces an earlier handler; false when it cannot be set up.
using CONSOLE_SIGNAL_HANDLER = bool (*)(int signal_number);
bool install_console_signal_handler(CONSOLE_SIGNAL_HANDLER handler);
// Gives both signals back their earlier dispositions.
void remove_console_signal_handler();

// ---- files

// Opens a file for writing, created anew or, with append, kept and written
// at its end. Null when it cannot be opened.
std::FILE* open_file_for_writing(const char* path, bool append);

}  // namespace vhplatform
