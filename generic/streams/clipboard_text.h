#pragma once
// Text on the clipboard. The clipboard keeps 16-bit Unicode text with CR LF
// line ends; the program's texts use LF alone.
#include "generic/core/string.h"

namespace vhcore {

// True when the clipboard offers text; the clipboard is not opened.
bool clipboard_has_text();

// Fills `text` from the clipboard with the carriage returns removed. False
// (text untouched) when there is no text format or the clipboard cannot be
// opened; otherwise whether text data was present (without it the text
// keeps what it held, its carriage returns removed all the same).
bool get_clipboard_text(STRING& text);

// Puts the text on the clipboard with each LF as CR LF (also an LF that
// already follows a CR). An empty text, or a clipboard that cannot be opened
// or emptied, leaves the clipboard as it was; text that cannot be handed
// over leaves it empty.
void set_clipboard_text(const STRING& text);

}  // namespace vhcore
