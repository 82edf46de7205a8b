#include "database/setup/register_database_types.h"

#include <gtest/gtest.h>

TEST(RegisterDatabaseTypes, RegistersOnceAndUnregisters) {
    db::register_database_types();
    db::register_database_types();
    EXPECT_TRUE(db::are_database_types_registered());
    db::unregister_database_types();
    EXPECT_FALSE(db::are_database_types_registered());
}
