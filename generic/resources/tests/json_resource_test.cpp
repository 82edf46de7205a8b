#include "generic/resources/json_resource.h"

#include <gtest/gtest.h>

#include "generic/json/json_text.h"
#include "generic/resources/tests/resource_test_support.h"

namespace vhapplication {
namespace {

using testing::id;

class JsonResourceTest : public testing::ResourceFixture {
protected:
    void SetUp() override {
        ResourceFixture::SetUp();
        make_folders("res/");
        root = tree.item("res/");
        ASSERT_TRUE(root);
        manager->register_resource_type(&JSON_RESOURCE_TYPE::get_instance());
    }
    // A file below the root, registered as the scan would.
    void add(const char* name, const std::string& file, const std::string& content) {
        write("res/" + file, content);
        manager->add_cached_resource(id(name), JSON_RESOURCE_TYPE::get_instance().create_resource(root, {}));
    }
    static vhcore::JSON_VALUE parse(const char* text) {
        vhcore::JSON_VALUE value;
        EXPECT_TRUE(vhcore::parse_json_text(text, &value)) << text;
        return value;
    }

    vhcore::FILE_ITEM_REFERENCE root;
};

TEST_F(JsonResourceTest, IncludedFileIsMergedUnderTheIncludingOne) {
    add("b", "b.json", R"({"x": 1, "o": {"p": 1}})");
    add("a", "a.json", R"({"includes": ["b"], "x": 2, "o": {"q": 2}})");
    vhcore::JSON_VALUE value = parse(R"({"old": true})");
    ASSERT_TRUE(load_json_resource(*manager, id("a"), value));
    EXPECT_TRUE(value.get_member("old").is_null());  // reset first
    EXPECT_EQ(value.get_member("x").get_int_or(0), 2);
    EXPECT_EQ(value.get_member("o").get_member("p").get_int_or(0), 1);
    EXPECT_EQ(value.get_member("o").get_member("q").get_int_or(0), 2);
    EXPECT_TRUE(value.get_member("includes").is_array());
}

TEST_F(JsonResourceTest, IncludeElementsNameResourcesOrAreSkipped) {
    add("one", "one.json", R"({"one": 1, "order": "one"})");
    add("two", "two.json", R"({"two": 2, "order": "two"})");
    add("true", "true.json", R"({"flag": 1})");
    add("top", "top.json",
        R"({"includes": [["one"], ["one", "two"], "missing", 7], "sincludes": ["two", true]})");
    vhcore::JSON_VALUE value;
    ASSERT_TRUE(load_json_resource(*manager, id("top"), value));
    EXPECT_EQ(value.get_member("one").get_int_or(0), 1);   // a one-element array names its element
    EXPECT_EQ(value.get_member("two").get_int_or(0), 2);   // from "sincludes"
    EXPECT_EQ(value.get_member("flag").get_int_or(0), 1);  // a bool names "true"
    EXPECT_STREQ(value.get_member("order").get_c_string_or(""), "two");  // later includes win
}

TEST_F(JsonResourceTest, IncludeCirclesEnd) {
    add("ping", "ping.json", R"({"includes": ["pong"], "ping": 1})");
    add("pong", "pong.json", R"({"includes": ["ping"], "pong": 1})");
    add("self", "self.json", R"({"includes": ["self"], "self": 1})");
    vhcore::JSON_VALUE value;
    ASSERT_TRUE(load_json_resource(*manager, id("ping"), value));
    EXPECT_EQ(value.get_member("ping").get_int_or(0), 1);
    EXPECT_EQ(value.get_member("pong").get_int_or(0), 1);
    ASSERT_TRUE(load_json_resource(*manager, id("self"), value));
    EXPECT_EQ(value.get_member("self").get_int_or(0), 1);
}

TEST_F(JsonResourceTest, TextFileWinsOverBinaryAndBinaryIsReadAlone) {
    write("res/ui.jsb", std::string("\x2A\x01y\xB2", 4));  // {"y": 3}
    add("ui", "ui.json", R"({"x": 1})");
    JSON_RESOURCE_REFERENCE ui = get_json_resource(*manager, id("ui"));
    ASSERT_TRUE(ui);
    EXPECT_EQ(ui->value.get_member("x").get_int_or(0), 1);
    EXPECT_TRUE(ui->value.get_member("y").is_null());

    add("packed", "packed.jsb", std::string("\x2A\x01y\xB2", 4));
    JSON_RESOURCE_REFERENCE packed = get_json_resource(*manager, id("packed"));
    ASSERT_TRUE(packed);
    EXPECT_EQ(packed->value.get_member("y").get_int_or(0), 3);
}

TEST_F(JsonResourceTest, MissingOrBrokenResourcesLeaveTheValueAlone) {
    add("broken", "broken.json", R"({"x": )");
    manager->add_cached_resource(id("gone"), JSON_RESOURCE_TYPE::get_instance().create_resource(root, {}));
    for (const char* name : {"unknown", "broken", "gone"}) {
        vhcore::JSON_VALUE value = parse(R"({"kept": 1})");
        EXPECT_FALSE(load_json_resource(*manager, id(name), value)) << name;
        EXPECT_EQ(value.get_member("kept").get_int_or(0), 1) << name;
    }
}

}  // namespace
}  // namespace vhapplication
