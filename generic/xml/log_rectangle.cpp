#include "generic/xml/log_rectangle.h"

namespace vhcore {

LOG_ENTRY* log_append_rectangle(LOG_ENTRY* entry, const RECTANGLE_F32& rectangle) {
    // The closing '>' is the established form of this text; readers of old
    // logs match it.
    const STRING text = STRING::format("(pos:%0.2lf,%0.2lf size:%0.2lf x %0.2lf>", static_cast<double>(rectangle.x),
                                       static_cast<double>(rectangle.y), static_cast<double>(rectangle.width),
                                       static_cast<double>(rectangle.height));
    return log_append_string(entry, text);
}

}  // namespace vhcore
