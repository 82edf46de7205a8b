#include "database/host/database_host.h"

#include <gtest/gtest.h>

namespace {

class ENGINE_HOST : public db::DATABASE_HOST {
public:
    bool is_editor() const override { return false; }
};

TEST(DatabaseHost, DefaultKeepsErrorsBelowLevelOne) {
    db::DATABASE_HOST& host = db::host();
    host.clear_comp_errors();
    EXPECT_TRUE(host.add_comp_error("first", true, 0));
    EXPECT_TRUE(host.add_comp_error("second", false, -3));
    EXPECT_FALSE(host.add_comp_error("", true, 0));
    EXPECT_FALSE(host.add_comp_error("ignored", true, 1));
    ASSERT_EQ(host.comp_errors().size(), 2u);
    EXPECT_STREQ(host.comp_errors()[1].c_str(), "second");
    host.clear_comp_errors();
    EXPECT_TRUE(host.is_editor());
    EXPECT_TRUE(host.has_rule_group_manager());
    EXPECT_EQ(host.get_data_version(), db::PROGRAM_DATA_VERSION);
    EXPECT_FALSE(host.engine_host_hook());
    EXPECT_TRUE(host.game_type_is_cv());
    EXPECT_EQ(host.get_current_human(), nullptr);
}

TEST(DatabaseHost, InstalledHostAnswersUntilRemoved) {
    ENGINE_HOST engine;
    EXPECT_EQ(db::install_host(&engine), nullptr);
    EXPECT_FALSE(db::host().is_editor());
    EXPECT_EQ(db::install_host(nullptr), &engine);
    EXPECT_TRUE(db::host().is_editor());
}

}  // namespace
