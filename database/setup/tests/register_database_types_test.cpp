#include "database/setup/register_database_types.h"

#include <gtest/gtest.h>

#include "database/match_shared/match_database_helper.h"
#include "database/records/database.h"
#include "database/services/match_translatables.h"

TEST(RegisterDatabaseTypes, RegistersOnceAndUnregisters) {
    db::register_database_types();
    db::register_database_types();
    EXPECT_TRUE(db::are_database_types_registered());
    EXPECT_GT(db::registered_table_type_count(), 60u);
    EXPECT_NE(vhmatchshared::get_match_database_helper(), nullptr);
    EXPECT_NE(dynamic_cast<db::MATCH_TRANSLATABLE_HELPER*>(&vhmatch::get_translatable_helper()), nullptr);
    db::unregister_database_types();
    EXPECT_FALSE(db::are_database_types_registered());
    EXPECT_EQ(db::registered_table_type_count(), 0u);
    EXPECT_EQ(vhmatchshared::get_match_database_helper(), nullptr);
    EXPECT_EQ(dynamic_cast<db::MATCH_TRANSLATABLE_HELPER*>(&vhmatch::get_translatable_helper()), nullptr);
}
