#include "generic/dates/money_display.h"

#include <gtest/gtest.h>

TEST(MoneyDisplay, SeparatorSettings) {
    EXPECT_EQ(cvdate::money_decimal_separator.load(), '.');
    EXPECT_EQ(cvdate::money_group_separator.load(), ',');
    const struct { int32_t setting; int32_t expected; } cases[] = {
        {0, ','}, {1, '.'}, {2, 0xA0}, {3, '?'}, {-1, '?'},
    };
    for (const auto& c : cases) EXPECT_EQ(cvdate::separator_from_setting(c.setting, '?'), c.expected) << c.setting;
}
