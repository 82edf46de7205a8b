#include "database/database/accessors.h"

#include "database/database/tests/database_test_support.h"
#include "generic/translation/translation_manager.h"

namespace db::testing {
namespace {

class STARTED_HOST final : public DATABASE_HOST {
public:
    bool is_game_started() const override { return started; }
    bool started = false;
};

class AccessorsTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        previous = install_host(&game);
    }
    void TearDown() override {
        install_host(previous);
        DatabaseTest::TearDown();
    }
    CLUB_LINK* link(CLUB* a, CLUB* b, uint8_t kind) {
        CLUB_LINK* made = CLUB_LINK::create();
        made->first_club.set(a);
        made->second_club.set(b);
        made->kind = kind;
        a->links.push_back(made);
        b->links.push_back(made);
        database->club_links.entries.push_back(made);
        return made;
    }
    STARTED_HOST game;
    DATABASE_HOST* previous = nullptr;
};

TEST_F(AccessorsTest, LookUpsAnswerNoneForWhatTheyCannotFind) {
    CLUB* club = add<CLUB>(RECORD_TYPE_CLUB, 600000001);
    add<AWARD>(RECORD_TYPE_AWARD, 600000002);
    EXPECT_EQ(get_club_by_index(-1), nullptr);
    EXPECT_EQ(get_club_by_index(0), club);
    EXPECT_EQ(get_club_by_index(5), nullptr);
    EXPECT_EQ(get_award_by_id(-1), nullptr);
    EXPECT_NE(get_award_by_id(600000002), nullptr);
    EXPECT_EQ(get_stadium_by_id(600000002), nullptr);
    EXPECT_EQ(get_player_count(), 0u);
    EXPECT_EQ(get_player_at(0), nullptr);  // outside the list: none, not a read past it
    EXPECT_EQ(get_injury_count(), 0u);
    EXPECT_EQ(get_app_database_record(), nullptr);
    vhcore::STRING name("x");
    EXPECT_TRUE(get_record_type_name(name, 4).is_empty());
}

TEST_F(AccessorsTest, ClubLinksStayOrGoAsTheirKindAndTheGameSay) {
    CLUB* a = add<CLUB>(RECORD_TYPE_CLUB, 600000001);
    CLUB* b = add<CLUB>(RECORD_TYPE_CLUB, 600000002);
    CLUB_LINK* parent = link(a, b, 5);
    game.started = true;
    remove_club_link(parent, true);
    EXPECT_EQ(database->club_links.entries.size(), 1u);
    game.started = false;
    remove_club_link(parent, true);
    EXPECT_TRUE(database->club_links.entries.empty());
    EXPECT_TRUE(a->links.empty());
    EXPECT_TRUE(b->links.empty());

    link(a, b, 17);
    remove_link_between_clubs(a, b, false);
    EXPECT_EQ(database->club_links.entries.size(), 1u);
    remove_link_between_clubs(a, b, true);
    EXPECT_TRUE(database->club_links.entries.empty());
    EXPECT_TRUE(b->links.empty());
}

}  // namespace
}  // namespace db::testing
