#include "generic/streams/clipboard_text.h"

#include "generic/core/unicode.h"
#include "platform/clipboard/clipboard.h"

namespace vhcore {

bool clipboard_has_text() { return vhplatform::is_clipboard_unicode_text_available(); }

bool get_clipboard_text(STRING& text) {
    if (!vhplatform::is_clipboard_unicode_text_available() || !vhplatform::open_clipboard()) return false;
    const char16_t* data = vhplatform::get_clipboard_unicode_text();
    if (data) text = utf16_to_string(data, -1);
    text = text.replace_all("\r", 1, "", 0, CASE_MODE_EXACT);
    vhplatform::close_clipboard();
    return data != nullptr;
}

void set_clipboard_text(const STRING& text) {
    if (text.is_empty() || !vhplatform::open_clipboard()) return;
    if (vhplatform::empty_clipboard()) {
        const STRING windows_lines = text.replace_all("\n", 1, "\r\n", 2, CASE_MODE_EXACT);
        const int32_t units = utf8_utf16_length(windows_lines.c_str(), windows_lines.length());
        char16_t* block = vhplatform::allocate_clipboard_block(static_cast<size_t>(units) + 1);
        if (block) {
            utf8_to_utf16_copy(block, units, windows_lines.c_str(), windows_lines.length());
            if (!vhplatform::set_clipboard_unicode_text(block)) vhplatform::free_clipboard_block(block);
        }
    }
    vhplatform::close_clipboard();
}

}  // namespace vhcore
