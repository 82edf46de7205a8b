#pragma once
// The program's entry: keeps the arguments as the command line, lets the
// program name itself and register its option names, runs the application
// and answers the process exit code.
#include <cstdint>

namespace vhguiapp {

// Called by the entry after the command line is parsed and before start-up:
// the program sets its application name and interns the symbols of its
// command-line options, so the settings' command-line layer knows them.
using PROGRAM_PREPARATION = void (*)();
void install_program_preparation(PROGRAM_PREPARATION preparation);

// argv as main receives it (UTF-8 here). Answers the exit code.
int32_t wWinMain(int argc, char** argv);

}  // namespace vhguiapp
