#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "generic/core/string_builder.h"
#include "generic/xml/log_rectangle.h"

namespace vhcore {
namespace {

std::string entry_text(const RECTANGLE_F32& rectangle) {
    LOG_ENTRY* entry = log_entry_begin(log_entry_allocate(), __FILE__, __LINE__, __func__, 0, LOG_LEVEL_DEBUG);
    EXPECT_EQ(log_append_rectangle(log_append_text(entry, "bad "), rectangle), entry);
    STRING_BUILDER text;
    log_entry_append_text_to(entry, text);
    log_entry_release_pieces(entry);
    log_entry_free(entry);
    return std::string(text.view());
}

TEST(LogRectangle, AppendsTheRectangleWithTwoDecimals) {
    EXPECT_EQ(entry_text({1.5f, 2.0f, 100.25f, 0.0f}), "bad (pos:1.50,2.00 size:100.25 x 0.00>");
    EXPECT_EQ(entry_text({-3.0f, 0.004f, 1e6f, -0.5f}), "bad (pos:-3.00,0.00 size:1000000.00 x -0.50>");
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(entry_text({std::nanf(""), inf, -inf, 0.0f}), "bad (pos:nan,inf size:-inf x 0.00>");
}

}  // namespace
}  // namespace vhcore
