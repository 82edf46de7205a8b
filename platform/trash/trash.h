#pragma once
// Stand-in for the desktop recycle bin: the user's trash folder as desktop
// environments share it ($XDG_DATA_HOME/Trash, else ~/.local/share/Trash),
// with an info file that records where each item came from, so that it can
// be restored. Nothing is ever deleted here.

namespace vhplatform {

// Moves the file or folder at the POSIX path into the trash. 0 on success,
// else an errno value; the item is then where it was (EXDEV when the trash
// lies on another file system, ENOENT when no trash folder can be named).
int move_to_trash(const char* path);

}  // namespace vhplatform
