#pragma once
// Stand-in for the system clipboard: an in-process clipboard holding one
// zero-terminated 16-bit Unicode text. It keeps the shape of the system
// interface: open, empty, take or hand over a text block, close.
#include <cstddef>

namespace vhplatform {

// False when another thread holds the clipboard open.
bool open_clipboard();
// False when the calling thread does not hold it open.
bool close_clipboard();
// Drops the text; only while open.
bool empty_clipboard();
bool is_clipboard_unicode_text_available();
// The text, or null when there is none or the clipboard is not open. Valid
// until the clipboard is emptied or closed.
const char16_t* get_clipboard_unicode_text();

// Blocks handed to set_clipboard_unicode_text: `units` includes the zero.
// Null when the memory cannot be had.
char16_t* allocate_clipboard_block(size_t units);
void free_clipboard_block(char16_t* block);
// On success the clipboard owns the block; on failure the caller still does.
// Only while open.
bool set_clipboard_unicode_text(char16_t* block);

// Test control: the next calls of the marked operations fail.
struct CLIPBOARD_FAULTS {
    bool open = false;
    bool empty = false;
    bool set = false;
    bool close = false;
};
void set_clipboard_faults(const CLIPBOARD_FAULTS& faults);

}  // namespace vhplatform
