#include "generic/logging/native_message_box.h"

#include "platform/message_box/message_box.h"

namespace vhcore {

FOUR_CHAR_CODE NATIVE_MESSAGE_BOX::show_if_complete() {
    if (caption.is_empty() || text.is_empty()) return NULL_FOUR_CHAR_CODE;
    return show();
}

FOUR_CHAR_CODE NATIVE_MESSAGE_BOX::show() {
    // The blank line stays even without details.
    const STRING message = text.concatenate("\n\n").concatenate(details);
    const vhplatform::MESSAGE_BOX_ANSWER answer = vhplatform::show_message_box(
        caption.c_str(), message.c_str(),
        kind == 1 ? vhplatform::MESSAGE_BOX_BUTTONS_YES_NO : vhplatform::MESSAGE_BOX_BUTTONS_OK);
    switch (answer) {
        case vhplatform::MESSAGE_BOX_OK: return make_four_char_code("dok ");
        case vhplatform::MESSAGE_BOX_YES: return make_four_char_code("dyes");
        case vhplatform::MESSAGE_BOX_NO: return make_four_char_code("dno ");
        default: return NULL_FOUR_CHAR_CODE;
    }
}

void NATIVE_MESSAGE_BOX::destroy() {
    caption.clear();
    text.clear();
    details.clear();
}

FOUR_CHAR_CODE show_message_box(const STRING& caption, const STRING& text) {
    NATIVE_MESSAGE_BOX box;
    box.caption = caption;
    box.text = text;
    return box.show_if_complete();
}

}  // namespace vhcore
