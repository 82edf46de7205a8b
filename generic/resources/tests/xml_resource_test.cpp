#include "generic/resources/xml_resource.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "generic/resources/tests/resource_test_support.h"

namespace vhapplication {
namespace {

using testing::id;

class XmlResourceTest : public testing::ResourceFixture {
protected:
    void SetUp() override {
        ResourceFixture::SetUp();
        make_folders("res/ui/");
        root = tree.item("res/");
        ASSERT_TRUE(root);
        manager->register_resource_type(&XML_RESOURCE_TYPE_IMP::get_instance());
    }
    XML_RESOURCE_IMP* add(const char* name, const std::string& file, const std::string& content) {
        write("res/" + file, content);
        RESOURCE_REFERENCE made = XML_RESOURCE_TYPE_IMP::get_instance().create_resource(root, {});
        manager->add_cached_resource(id(name), made);
        return static_cast<XML_RESOURCE_IMP*>(made.get());
    }

    vhcore::FILE_ITEM_REFERENCE root;
};

TEST_F(XmlResourceTest, RegistrationAddsTheFrameKindsOnce) {
    XML_RESOURCE_TYPE_IMP& type = XML_RESOURCE_TYPE_IMP::get_instance();
    EXPECT_EQ(type.default_data_kind, xml_record_data_kind());
    EXPECT_TRUE(type.has_data_constructor(xml_generic_data_kind()));
    EXPECT_EQ(xml_generic_data_kind(), XML_GENERIC_RECORD_RESOURCE_TYPE);
    type.default_data_kind = xml_generic_data_kind();
    type.on_registered();  // already registered: nothing changes
    EXPECT_EQ(type.default_data_kind, xml_generic_data_kind());
    type.default_data_kind = xml_record_data_kind();
}

TEST_F(XmlResourceTest, RecordDataLoadsThroughTheManager) {
    add("ui/main", "ui/main.xml", R"(<record><integer id="size" value="7"/></record>)");
    XML_RESOURCE_REFERENCE main = get_xml_record_data_resource(*manager, id("ui/main"));
    ASSERT_TRUE(main);
    const vhcore::RECORD& record = get_xml_resource_records(main.get());
    ASSERT_EQ(record.size(), 1u);
    EXPECT_EQ(record.value_at(0).get_int(), 7);
    // Plain look-ups load the default kind too.
    EXPECT_TRUE(get(("ui/main"), XML_RESOURCE_TYPE_IMP::get_instance()));
    EXPECT_TRUE(get_xml_resource_records(nullptr).is_empty());
}

TEST_F(XmlResourceTest, EmptyOrMissingFilesAreNotLoaded) {
    add("empty", "empty.xml", "<record/>");
    XML_RESOURCE_IMP* missing = add("missing", "other.xml", "<record/>");
    EXPECT_FALSE(get_xml_record_data_resource(*manager, id("empty")));
    EXPECT_FALSE(get_xml_record_data_resource(*manager, id("missing")));
    EXPECT_FALSE(missing->is_loaded());
    EXPECT_FALSE(get_xml_record_data_resource(*manager, id("unknown")));
}

TEST_F(XmlResourceTest, AnotherKindOfALoadedFileIsAPrivateCopy) {
    XML_RESOURCE_IMP* registered = add("panel", "panel.xml", R"(<record><integer id="size" value="7"/></record>)");
    XML_RESOURCE_REFERENCE records = get_xml_record_data_resource(*manager, id("panel"));
    ASSERT_EQ(records.get(), registered);

    XML_RESOURCE_REFERENCE generic = get_xml_record_resource(*manager, id("panel"), xml_generic_data_kind());
    ASSERT_TRUE(generic);
    EXPECT_NE(generic.get(), registered);
    EXPECT_FALSE(generic->is_registered());
    EXPECT_EQ(generic->get_data()->get_kind(), xml_generic_data_kind());
    EXPECT_FALSE(get_xml_resource_records(generic.get()).is_empty());
    EXPECT_TRUE(registered->is_loaded());
    EXPECT_EQ(registered->get_data()->get_kind(), xml_record_data_kind());

    // A kind without a constructor falls back to the default kind.
    records.reset();
    registered->unload();
    XML_RESOURCE_REFERENCE fallback =
        get_xml_record_resource(*manager, id("panel"), vhcore::SYMBOL::intern("xml_resource_unknown_kind"));
    ASSERT_EQ(fallback.get(), registered);
    EXPECT_EQ(registered->get_data()->get_kind(), xml_record_data_kind());
}

TEST_F(XmlResourceTest, CachedFormOfRecordDataIsOneZeroByte) {
    XML_RESOURCE_IMP* panel = add("panel", "panel.xml", R"(<record><integer id="size" value="7"/></record>)");
    XML_RESOURCE_REFERENCE held = get_xml_record_data_resource(*manager, id("panel"));
    ASSERT_TRUE(held);
    testing::BYTES_OUTPUT out;
    EXPECT_EQ(panel->write_cache(out.stream.get()), 0);
    EXPECT_EQ(out.bytes(), std::vector<uint8_t>{0});

    // A cached kind nobody can make: 1.
    testing::BYTES_OUTPUT unknown;
    vhcore::write_uint8(*unknown.stream, 1);
    vhcore::write_string(*unknown.stream, vhcore::STRING("xml_resource_unknown_kind"));
    RESOURCE_REFERENCE fresh = XML_RESOURCE_TYPE_IMP::get_instance().create_resource(root, {});
    testing::BYTES_INPUT in(unknown.bytes());
    EXPECT_EQ(fresh->read_cache(&in), 1);
    testing::BYTES_INPUT none(std::vector<uint8_t>{0});
    EXPECT_EQ(fresh->read_cache(&none), 0);
    EXPECT_FALSE(fresh->is_loaded());
}

// Threads asking for different kinds of one file while it keeps unloading:
// the data object is only replaced while nobody can be reading it.
TEST_F(XmlResourceTest, ConcurrentRequestsForDifferentKindsShareNoFreedData) {
    XML_RESOURCE_IMP* shared = add("shared", "shared.xml", R"(<record><integer id="size" value="7"/></record>)");
    shared->set_cache(manager->get_cache(vhcore::SYMBOL::intern("false")));
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&, t] {
            const vhcore::SYMBOL kind = t % 2 ? xml_generic_data_kind() : xml_record_data_kind();
            for (int i = 0; i < 40; ++i) {
                XML_RESOURCE_REFERENCE got = get_xml_record_resource(*manager, id("shared"), kind);
                if (!got || got->get_data()->get_kind() != kind || get_xml_resource_records(got.get()).is_empty()) {
                    ++failures;
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(failures.load(), 0);
}

}  // namespace
}  // namespace vhapplication
