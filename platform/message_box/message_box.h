#pragma once
// Stand-in for the system's blocking message box. There is no display here:
// the box is written to standard error and the default button answers it.
namespace vhplatform {

enum MESSAGE_BOX_ANSWER {
    MESSAGE_BOX_NONE = 0,  // closed without an answer, or the box could not be shown
    MESSAGE_BOX_OK = 1,
    MESSAGE_BOX_YES = 2,
    MESSAGE_BOX_NO = 3,
};

enum MESSAGE_BOX_BUTTONS {
    MESSAGE_BOX_BUTTONS_OK = 0,
    MESSAGE_BOX_BUTTONS_YES_NO = 1,
};

// Caption and message are UTF-8. An OK box answers OK once it has been
// written; a yes/no question has nobody to answer it and answers NONE, as
// does a box that cannot be written.
MESSAGE_BOX_ANSWER show_message_box(const char* caption, const char* message, MESSAGE_BOX_BUTTONS buttons);

}  // namespace vhplatform
