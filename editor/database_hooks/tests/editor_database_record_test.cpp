#include "editor/database_hooks/editor_database_record.h"

#include <gtest/gtest.h>

#include "database/records/human_part.h"
#include "database/records/record_classes.h"

namespace editor {
namespace {

using vhcore::make_four_char_code;

TEST(EditorDatabaseRecord, MadeAtDatabaseSetUpFromItsClassCode) {
    db::register_record_classes();
    db::create_database_hooks();
    const db::EXTERN_DATABASE_RECORD* hook = db::record_property_hook();
    ASSERT_NE(dynamic_cast<const EDITOR_DATABASE_RECORD*>(hook), nullptr);
    EXPECT_TRUE(hook->skips_set_hook());
    EXPECT_NE(db::human_service(), nullptr);

    db::ACTUAL_PLAYER* person = db::ACTUAL_PLAYER::create();
    db::DATABASE_RECORD* record = person;
    record->unique_id = 600000123;
    vhcore::TYPED_VALUE value(1);
    ASSERT_TRUE(record->get_property(make_four_char_code("EDap"), value));
    EXPECT_TRUE(value.is_null());
    person_value_map()[600000123] = 42;
    ASSERT_TRUE(record->get_property(make_four_char_code("EDap"), value));
    EXPECT_EQ(value.get_int(), 42);
    // The hook takes no changes: the base stores them.
    EXPECT_TRUE(record->set_property(make_four_char_code("rdui"), vhcore::TYPED_VALUE(5)));
    EXPECT_EQ(record->random_id, 5);

    db::CITY* city = db::CITY::create();
    EXPECT_FALSE(city->get_property(make_four_char_code("EDap"), value));
    vhcore::RECORD link;
    ASSERT_TRUE(hook->add_link_data(*city, link));
    const vhcore::RECORD& event = link.get(make_four_char_code("clke")).get_record();
    EXPECT_EQ(event.get(make_four_char_code("id  ")).get_unsigned(), EDIT_RECORD_EVENT);
    EXPECT_EQ(event.get(make_four_char_code("dtty")).get_int(), db::RECORD_TYPE_CITY);
    city->destroy(1);
    record->destroy(1);
    person_value_map().clear();
    db::destroy_database_hooks();
}

TEST(EditorDatabaseRecord, RandomIdsStayBelowOneBillion) {
    EXPECT_EQ(record_random_id_from_draw(0), 0);
    EXPECT_EQ(record_random_id_from_draw(0xFFFFFFFFu), 999999999);
    EXPECT_EQ(record_random_id_from_draw(0x80000000u), 500000000);
    const int32_t drawn = new_record_random_id();
    EXPECT_GE(drawn, 0);
    EXPECT_LT(drawn, 1000000000);
}

}  // namespace
}  // namespace editor
