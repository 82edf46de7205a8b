#pragma once
// The separators of the money display, shared by every money and grouped
// number text. Chosen by the user's settings; read by any rendering thread.
#include <atomic>
#include <cstdint>

namespace cvdate {

// Code points; start as "." and ",".
extern std::atomic<int32_t> money_decimal_separator;
extern std::atomic<int32_t> money_group_separator;

// A separator setting: 0 ",", 1 ".", 2 U+00A0 (no-break space); other values
// give `fallback`.
int32_t separator_from_setting(int32_t setting, int32_t fallback);

}  // namespace cvdate
