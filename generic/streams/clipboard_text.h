#pragma once
// Text on the clipboard. The clipboard keeps 16-bit Unicode text with CR LF
// line ends; the program's texts use LF alone.
#include "generic/core/string.h"

namespace vhcore {

// Fills `text` from the clipboard with the carriage returns removed. False
// (text untouched) when there is no text format or the clipboard cannot be
// opened; otherwise whether text data was present.
bool get_clipboard_text(STRING& text);

// Puts the text on the clipboard with each LF as CR LF. False for an empty
// text or a clipboard that cannot be opened; otherwise whether closing the
// clipboard succeeded.
bool set_clipboard_text(const STRING& text);

}  // namespace vhcore
