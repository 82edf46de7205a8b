#pragma once
// A blocking message box for the moments when the program's own interface
// cannot be used: start-up errors, the termination message, fatal log
// entries. The answer is a four-character code: 'dok ', 'dyes', 'dno ', or
// 'NULL' when the box was closed or could not be shown.
#include <cstdint>

#include "generic/core/string.h"
#include "generic/dates/four_char_code.h"

namespace vhcore {

struct NATIVE_MESSAGE_BOX {
    STRING caption;
    STRING text;
    STRING details;  // shown after the message; may be empty
    int32_t kind = 0;  // 1 asks a yes/no question; anything else has one OK button
    int32_t option = 0;

    // 'NULL' without showing anything when the caption or the text is empty.
    FOUR_CHAR_CODE show_if_complete();
    FOUR_CHAR_CODE show();
    void destroy();
};

// A box with one OK button and no details.
FOUR_CHAR_CODE show_message_box(const STRING& caption, const STRING& text);

}  // namespace vhcore
