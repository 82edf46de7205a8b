#include <gtest/gtest.h>

#include <algorithm>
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
    set_clipboard_text(STRING("first\nsecond \xC3\xA9"));
    EXPECT_EQ(clipboard_units(), u"first\r\nsecond \u00E9");
    STRING text;
    EXPECT_TRUE(get_clipboard_text(text));
    EXPECT_EQ(text, "first\nsecond \xC3\xA9");
}

void put_units(const std::u16string& units) {
    ASSERT_TRUE(vhplatform::open_clipboard());
    vhplatform::empty_clipboard();
    char16_t* block = vhplatform::allocate_clipboard_block(units.size() + 1);
    std::copy(units.c_str(), units.c_str() + units.size() + 1, block);
    ASSERT_TRUE(vhplatform::set_clipboard_unicode_text(block));
    vhplatform::close_clipboard();
}

// Every CR goes on the way in, also a lone one; every LF gains a CR on the
// way out, also one that already follows a CR.
TEST_F(ClipboardText, LineEndRules) {
    EXPECT_FALSE(clipboard_has_text());
    put_units(u"a\r\nb\rc");
    EXPECT_TRUE(clipboard_has_text());
    STRING text;
    EXPECT_TRUE(get_clipboard_text(text));
    EXPECT_EQ(text, "a\nbc");

    const struct {
        const char* text;
        std::u16string units;
    } cases[] = {
        {"a\nb", u"a\r\nb"},
        {"a\r\nb", u"a\r\r\nb"},
        {"\xF0\x9F\x98\x80!", u"\U0001F600!"},  // two units for one character
    };
    for (const auto& c : cases) {
        set_clipboard_text(STRING(c.text));
        EXPECT_EQ(clipboard_units(), c.units) << c.text;
    }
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
    set_clipboard_text(STRING());
    EXPECT_EQ(clipboard_units(), u"before");
    vhplatform::set_clipboard_faults({.open = true});
    set_clipboard_text(STRING("after"));
    vhplatform::set_clipboard_faults({.empty = true});
    set_clipboard_text(STRING("after"));
    vhplatform::set_clipboard_faults({});
    EXPECT_EQ(clipboard_units(), u"before");
}

// A refused block is freed (the sanitizer build would see a leak) and the
// clipboard is left empty and closed.
TEST_F(ClipboardText, RefusedTextLeavesTheClipboardEmpty) {
    set_clipboard_text(STRING("before"));
    vhplatform::set_clipboard_faults({.set = true});
    set_clipboard_text(STRING("lost"));
    vhplatform::set_clipboard_faults({});
    EXPECT_FALSE(vhplatform::close_clipboard());  // not left open
    EXPECT_EQ(clipboard_units(), u"<none>");
}

}  // namespace
}  // namespace vhcore
