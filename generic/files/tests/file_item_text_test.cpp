#include <gtest/gtest.h>

#include <string>

#include "generic/files/file_item.h"
#include "generic/files/tests/temp_tree.h"
#include "generic/streams/text_encoding.h"

namespace vhcore {
namespace {

TEST(FileItemText, ReadsAChildThroughATextReader) {
    testing::TEMP_TREE tree;
    ASSERT_TRUE(tree.ok());
    tree.write("notes.txt", "\xEF\xBB\xBF" "one\r\ntwo");
    const FILE_ITEM_REFERENCE folder = tree.item("");
    ASSERT_TRUE(folder);
    const SYMBOL txt = SYMBOL::intern(".txt");

    STRING text;
    EXPECT_EQ(folder->read_child_text(STRING("notes"), txt, text, TEXT_ENCODING_DETECT), 0);
    EXPECT_EQ(text, "one\ntwo");

    text = STRING("stale");
    EXPECT_EQ(folder->read_child_text(STRING("missing"), txt, text, TEXT_ENCODING_DETECT), 1);
    EXPECT_TRUE(text.is_empty());

    tree.write("empty.txt", "");
    EXPECT_EQ(folder->read_child_text(STRING("empty"), txt, text, TEXT_ENCODING_DETECT), STREAM_STATUS_SHORT_READ);
    EXPECT_TRUE(text.is_empty());
}

}  // namespace
}  // namespace vhcore
