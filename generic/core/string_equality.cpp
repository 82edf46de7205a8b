#include "generic/core/string.h"
#include "generic/core/unicode.h"

namespace vhcore {

bool STRING::equals(const STRING& a, const STRING& b) {
    if (a.handle() == b.handle()) return true;
    const std::string_view x = a.view();
    const std::string_view y = b.view();
    return compare_utf8_ignore_case(x.data(), y.data(), -1, static_cast<int32_t>(x.size()),
                                    static_cast<int32_t>(y.size())) == 0;
}

}  // namespace vhcore
