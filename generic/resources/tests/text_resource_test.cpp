#include "generic/resources/text_resource.h"

#include <gtest/gtest.h>

#include "generic/resources/tests/resource_test_support.h"

namespace vhapplication {
namespace {

using testing::id;

class TextResourceTest : public testing::ResourceFixture {
protected:
    void SetUp() override {
        ResourceFixture::SetUp();
        make_folders("res/");
        root = tree.item("res/");
        ASSERT_TRUE(root);
        manager->register_resource_type(&TEXT_RESOURCE_TYPE_IMP::get_instance());
        manager->register_resource_type(&TEXT_STREAM_RESOURCE_TYPE::get_instance());
    }
    // Both ".txt" types make a resource of the name, as the scan does.
    void add(const char* name, const std::string& file, const std::string& content) {
        write("res/" + file, content);
        for (RESOURCE_TYPE* type : {static_cast<RESOURCE_TYPE*>(&TEXT_RESOURCE_TYPE_IMP::get_instance()),
                                    static_cast<RESOURCE_TYPE*>(&TEXT_STREAM_RESOURCE_TYPE::get_instance())}) {
            ASSERT_TRUE(type->handles_extension(vhcore::SYMBOL::intern(".txt")));
            manager->add_cached_resource(id(name), type->create_resource(root, {}));
        }
    }
    vhcore::STRING text_of(const char* name) {
        RESOURCE_REFERENCE found = get(name, TEXT_RESOURCE_TYPE_IMP::get_instance());
        return found ? static_cast<TEXT_RESOURCE_IMP*>(found.get())->text : vhcore::STRING("<none>");
    }

    vhcore::FILE_ITEM_REFERENCE root;
};

TEST_F(TextResourceTest, EncodingFollowsTheByteOrderMark) {
    add("plain", "plain.txt", "caf\xC3\xA9");
    add("utf8", "utf8.txt", "\xEF\xBB\xBF" "caf\xC3\xA9");
    add("utf16", "utf16.txt", std::string("\xFF\xFE" "c\0a\0f\0\xE9\0", 10));
    EXPECT_EQ(text_of("plain"), "caf\xC3\xA9");
    EXPECT_EQ(text_of("utf8"), "caf\xC3\xA9");
    EXPECT_EQ(text_of("utf16"), "caf\xC3\xA9");
    EXPECT_EQ(text_of("unknown"), "<none>");
}

TEST_F(TextResourceTest, TextFileIsAlsoAnOpenStream) {
    add("notes", "notes.txt", "hello");
    EXPECT_EQ(text_of("notes"), "hello");
    RESOURCE_REFERENCE found = get("notes", TEXT_STREAM_RESOURCE_TYPE::get_instance());
    ASSERT_TRUE(found);
    auto* stream_resource = static_cast<STREAM_RESOURCE_IMP*>(found.get());
    ASSERT_TRUE(stream_resource->stream);
    char bytes[5] = {};
    EXPECT_EQ(stream_resource->stream->read(bytes, 5), 5);
    EXPECT_EQ(std::string(bytes, 5), "hello");
    stream_resource->unload();
    EXPECT_FALSE(stream_resource->is_loaded());
}

}  // namespace
}  // namespace vhapplication
