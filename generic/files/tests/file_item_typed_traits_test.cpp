#include "generic/files/file_item_typed_traits.h"

#include <gtest/gtest.h>

#include <string>

#include "generic/files/file_manager.h"
#include "generic/files/path_text.h"
#include "generic/files/tests/temp_tree.h"
#include "generic/object/typed_stream.h"
#include "generic/object/xml_writer.h"
#include "generic/streams/text_encoding.h"

namespace vhcore {
namespace {

using testing::TEMP_TREE;

class FileItemValueTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tree.ok());
        FILE_MANAGER::create_instance();
        ASSERT_EQ(FILE_MANAGER::get_instance_pointer()->initialise(false), 0);
    }
    void TearDown() override { FILE_MANAGER::shutdown_instance(); }

    TEMP_TREE tree;
};

TEST_F(FileItemValueTest, EqualityIgnoresCaseOnlyBetweenItems) {
    tree.write("Rules.xml", "r");
    const TYPED_VALUE upper = FILE_ITEM_TYPED_TRAITS::make_value(tree.item("Rules.xml").get());
    const TYPED_VALUE lower = FILE_ITEM_TYPED_TRAITS::make_value(tree.item("rules.xml").get());
    EXPECT_EQ(upper.get_kind(), TYPED_KIND_FILE_ITEM);
    EXPECT_TRUE(TYPED_VALUE::equals(upper, lower));
    EXPECT_TRUE(TYPED_VALUE::equals(upper, TYPED_VALUE(tree.path("Rules.xml"))));
    EXPECT_FALSE(TYPED_VALUE::equals(upper, TYPED_VALUE(tree.path("rules.xml"))));

    const TYPED_VALUE none = FILE_ITEM_TYPED_TRAITS::make_value(nullptr);
    EXPECT_TRUE(TYPED_VALUE::equals(none, TYPED_VALUE(STRING())));
    EXPECT_TRUE(TYPED_VALUE::equals(none, TYPED_VALUE()));
    EXPECT_FALSE(TYPED_VALUE::equals(upper, TYPED_VALUE()));
    EXPECT_FALSE(TYPED_VALUE::equals(none, upper));
    EXPECT_FALSE(TYPED_VALUE::equals(none, TYPED_VALUE(SYMBOL::intern("x"))));  // a symbol has a text

    // No conversions; copies share the item.
    EXPECT_TRUE(upper.get_string().is_empty());
    EXPECT_FALSE(upper.try_get_string());
    EXPECT_FALSE(upper.get_bool());
    FILE_ITEM_REFERENCE item = FILE_ITEM_TYPED_TRAITS::get_file_item(upper);
    const int32_t references = item->get_reference_count();
    {
        const TYPED_VALUE copy(upper);
        EXPECT_EQ(item->get_reference_count(), references + 1);
    }
    EXPECT_EQ(item->get_reference_count(), references);
}

TEST_F(FileItemValueTest, ItemsFromTextNeedAnExistingPathAndTheManager) {
    tree.write("here.txt", "h");
    EXPECT_EQ(FILE_ITEM_TYPED_TRAITS::get_file_item(TYPED_VALUE(tree.path("here.txt")))->get_path(),
              tree.path("here.txt"));
    EXPECT_FALSE(FILE_ITEM_TYPED_TRAITS::get_file_item(TYPED_VALUE(tree.path("gone.txt"))));
    EXPECT_FALSE(FILE_ITEM_TYPED_TRAITS::get_file_item(TYPED_VALUE(5)));
    FILE_MANAGER::shutdown_instance();
    EXPECT_FALSE(FILE_ITEM_TYPED_TRAITS::get_file_item(TYPED_VALUE(tree.path("here.txt"))));
    FILE_MANAGER::create_instance()->initialise(false);
}

TEST_F(FileItemValueTest, StreamsTheItemsPath) {
    FILE_ITEM_REFERENCE file = tree.item("values.bin");
    const STRING missing = tree.path("not/yet/there.txt");
    {
        OUTPUT_STREAM_REFERENCE out = file->open_output_stream(OPEN_MODE_REPLACE);
        ASSERT_TRUE(out);
        write_typed_value(*out, FILE_ITEM_TYPED_TRAITS::make_value(make_path_item(missing).get()));
        write_typed_value(*out, FILE_ITEM_TYPED_TRAITS::make_value(nullptr));
        write_typed_value(*out, FILE_ITEM_TYPED_TRAITS::make_value(make_path_item(missing).get()));
        ASSERT_EQ(out->flush(), 0);
        ASSERT_EQ(out->status, 0);
    }
    INPUT_STREAM_REFERENCE in = file->open_input_stream();
    ASSERT_TRUE(in);
    TYPED_VALUE value;
    ASSERT_EQ(read_typed_value(*in, value), 0);
    ASSERT_EQ(value.get_kind(), TYPED_KIND_FILE_ITEM);
    EXPECT_EQ(FILE_ITEM_TYPED_TRAITS::get_file_item(value)->get_path(), missing);  // no existence test
    ASSERT_EQ(read_typed_value(*in, value), 0);
    EXPECT_EQ(value.get_kind(), TYPED_KIND_FILE_ITEM);
    EXPECT_FALSE(FILE_ITEM_TYPED_TRAITS::get_file_item(value));
    FILE_MANAGER::shutdown_instance();  // without the manager no item is made
    ASSERT_EQ(read_typed_value(*in, value), 0);
    EXPECT_FALSE(FILE_ITEM_TYPED_TRAITS::get_file_item(value));
    FILE_MANAGER::create_instance()->initialise(false);
}

TEST_F(FileItemValueTest, WritesAFolderElementIntoAnXmlFile) {
    const STRING target = tree.path("data/");
    {
        vhxml::XML_WRITER_REFERENCE writer =
            vhxml::XML_WRITER::create_for_file(tree.item().get(), STRING("out"), TEXT_ENCODING_UTF8);
        ASSERT_TRUE(writer);
        ASSERT_EQ(writer->start_element(STRING("root")), 0);
        EXPECT_TRUE(vhxml::write_typed_value(*writer, FILE_ITEM_TYPED_TRAITS::make_value(make_path_item(target).get()),
                                             NULL_FOUR_CHAR_CODE));
        EXPECT_TRUE(vhxml::write_typed_value(*writer, FILE_ITEM_TYPED_TRAITS::make_value(nullptr), NULL_FOUR_CHAR_CODE));
    }
    EXPECT_EQ(tree.read("out.xml"), "<root>\r\n\t<folder path=\"" + std::string(target.view()) +
                                        "\"/>\r\n\t<folder/>\r\n</root>\r\n");
    EXPECT_FALSE(vhxml::XML_WRITER::create_for_file(tree.item("missing/").get(), STRING("x"), TEXT_ENCODING_UTF8));
    EXPECT_FALSE(vhxml::XML_WRITER::create_for_file(nullptr, STRING("x"), TEXT_ENCODING_UTF8));
}

}  // namespace
}  // namespace vhcore
