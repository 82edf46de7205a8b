#pragma once
// Stand-in for handing a document to the desktop shell: starts a program
// directly with an argument vector. No shell ever parses the arguments.

namespace vhplatform {

// Starts `argv[0]` (searched on PATH) with the null-terminated argument
// vector. True when it started and had not failed within a short wait; a
// program still running then is reaped in the background.
bool start_program(const char* const* argv);

}  // namespace vhplatform
