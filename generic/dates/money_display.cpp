#include "generic/dates/money_display.h"

namespace cvdate {

std::atomic<int32_t> money_decimal_separator{'.'};
std::atomic<int32_t> money_group_separator{','};

int32_t separator_from_setting(int32_t setting, int32_t fallback) {
    switch (setting) {
        case 0: return ',';
        case 1: return '.';
        case 2: return 0xA0;
        default: return fallback;
    }
}

}  // namespace cvdate
