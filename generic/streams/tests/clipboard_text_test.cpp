#include <gtest/gtest.h>

#include <string>

#include "generic/streams/clipboard_text.h"
#include "platform/clipboard/clipboard.h"

namespace vhcore {
namespace {

std::u16string clipboard_units() {
    if (!vhplatform::open_clipboard()) return u"<not open>";
    const char16_t* text = vhplatform::get_clipboard_unicode_text();
    std::u16string copy = text ? std::u16string(text) : u"<none>";
    vhplatform::close_clipboard();
    return copy;
}

class ClipboardText : public ::testing::Test {
protected:
    void SetUp() override {
        vhplatform::set_clipboard_faults({});
        vhplatform::open_clipboard();
        vhplatform::empty_clipboard();
        vhplatform::close_clipboard();
    }
    void TearDown() override { vhplatform::set_clipboard_faults({}); }
};

TEST_F(ClipboardText, LineFeedsTravelAsCarriageReturnLineFeed) {
    EXPECT_TRUE(set_clipboard_text(STRING("first\nsecond \xC3\xA9")));
    EXPECT_EQ(clipboard_units(), u"first\r\nsecond \u00E9");
    STRING text;
    EXPECT_TRUE(get_clipboard_text(text));
    EXPECT_EQ(text, "first\nsecond \xC3\xA9");
}

TEST_F(ClipboardText, NothingToGetLeavesTheTextAlone) {
    STRING text("kept");
    EXPECT_FALSE(get_clipboard_text(text));
    EXPECT_EQ(text, "kept");

    set_clipboard_text(STRING("x"));
    vhplatform::set_clipboard_faults({.open = true});
    EXPECT_FALSE(get_clipboard_text(text));
    EXPECT_EQ(text, "kept");
}

TEST_F(ClipboardText, EmptyTextOrClosedClipboardChangesNothing) {
    set_clipboard_text(STRING("before"));
    EXPECT_FALSE(set_clipboard_text(STRING()));
    vhplatform::set_clipboard_faults({.open = true});
    EXPECT_FALSE(set_clipboard_text(STRING("after")));
    vhplatform::set_clipboard_faults({});
    EXPECT_EQ(clipboard_units(), u"before");
}

// A refused block is freed (the sanitizer build would see a leak), and the
// answer is that of closing the clipboard.
TEST_F(ClipboardText, RefusedTextStillAnswersTheClose) {
    vhplatform::set_clipboard_faults({.set = true});
    EXPECT_TRUE(set_clipboard_text(STRING("lost")));
    vhplatform::set_clipboard_faults({});
    EXPECT_EQ(clipboard_units(), u"<none>");

    vhplatform::set_clipboard_faults({.empty = true, .close = true});
    EXPECT_FALSE(set_clipboard_text(STRING("kept out")));
    vhplatform::set_clipboard_faults({});
    EXPECT_EQ(clipboard_units(), u"<none>");
}

}  // namespace
}  // namespace vhcore
