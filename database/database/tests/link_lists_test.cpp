#include "database/database/link_lists.h"

#include <gtest/gtest.h>

#include <set>

#include "database/database/tests/database_test_support.h"
#include "generic/streams/stream_values.h"

namespace db {
namespace {

using testing::BYTES_INPUT_STREAM;
using testing::BYTES_OUTPUT_STREAM;
using testing::DatabaseTest;

void put_common_link(BYTES_OUTPUT_STREAM& out, int32_t name, uint8_t first, int32_t common, uint8_t weight) {
    vhcore::write_int32(out, name);
    vhcore::write_uint8(out, first);
    vhcore::write_int32(out, common);
    vhcore::write_uint8(out, weight);
}

CLUB_LINK* club_link(int32_t first, int32_t second, uint8_t kind) {
    CLUB_LINK* link = CLUB_LINK::create();
    link->first_club = RECORD_FIELD::stored_position(first);
    link->second_club = RECORD_FIELD::stored_position(second);
    link->kind = kind;
    return link;
}

// The four readers fail on a missing count and on a cut entry, keep what
// they read before, and leave a list alone for a count of 0.
TEST(LinkListReaders, CountsAndCutEntries) {
    const std::vector<uint8_t> zero = {0, 0, 0, 0};
    const std::vector<uint8_t> cut_count = {2, 0};
    LINK_LIST<COMMON_NAME_LINK> names;
    LINK_LIST<POTENTIAL_TARGET> targets;
    LINK_LIST<MANAGER_PLAYER_PREFERENCE> preferences;
    LINK_LIST<CLUB_LINK> links;
    auto read_all = [&](const std::vector<uint8_t>& bytes) {
        std::vector<bool> results;
        BYTES_INPUT_STREAM a(bytes), b(bytes), c(bytes), d(bytes);
        results.push_back(read_common_name_link_list(names, a));
        results.push_back(read_potential_targets(targets, b));
        results.push_back(read_manager_player_preferences(preferences, c));
        results.push_back(read_club_links(links, d));
        return results;
    };
    EXPECT_EQ(read_all(zero), std::vector<bool>(4, true));
    EXPECT_EQ(read_all(cut_count), std::vector<bool>(4, false));
    EXPECT_EQ(read_all({0, 0, 0, 8}), std::vector<bool>(4, false));  // a count of 134,217,728

    // Two targets written, the second cut short: the first stays.
    LINK_LIST<POTENTIAL_TARGET> written;
    for (int32_t person : {3, 4}) {
        POTENTIAL_TARGET* entry = allocate_record<POTENTIAL_TARGET>();
        entry->person = RECORD_FIELD::stored_position(person);
        entry->first_date = cvdate::VH_DATE::from_parts(10, 2030);
        written.entries.push_back(entry);
    }
    BYTES_OUTPUT_STREAM out;
    ASSERT_TRUE(write_potential_targets(written, out));
    std::vector<uint8_t> bytes = out.data;
    bytes.resize(bytes.size() - 3);
    BYTES_INPUT_STREAM in(bytes);
    EXPECT_FALSE(read_potential_targets(targets, in));
    ASSERT_EQ(targets.entries.size(), 1u);
    EXPECT_EQ(targets.entries[0]->person.get_position(), 3);
    EXPECT_EQ(targets.entries[0]->first_date, cvdate::VH_DATE::from_parts(10, 2030));
}

TEST(LinkListReaders, UnusedCommonNameLinksAndSelfLinksAreDropped) {
    BYTES_OUTPUT_STREAM out;
    vhcore::write_uint32(out, 3);
    put_common_link(out, 0, 1, 2, 7);
    put_common_link(out, 1, 0, -1, 7);  // unused
    put_common_link(out, 9, 1, 0, 3);
    LINK_LIST<COMMON_NAME_LINK> names;
    BYTES_INPUT_STREAM in(out.data);
    ASSERT_TRUE(read_common_name_link_list(names, in));
    ASSERT_EQ(names.entries.size(), 2u);
    EXPECT_EQ(names.entries[1]->name.get_position(), 9);
    EXPECT_EQ(names.entries[1]->weight, 3);

    LINK_LIST<CLUB_LINK> written;
    written.entries = {club_link(0, 1, 4), club_link(2, 2, 4), club_link(1, 3, 9)};
    written.entries[2]->dates[2] = cvdate::VH_DATE::from_parts(3, 2025);
    BYTES_OUTPUT_STREAM links_out;
    ASSERT_TRUE(write_club_links(written, links_out));
    LINK_LIST<CLUB_LINK> links;
    BYTES_INPUT_STREAM links_in(links_out.data);
    ASSERT_TRUE(read_club_links(links, links_in));
    ASSERT_EQ(links.entries.size(), 2u);
    EXPECT_EQ(links.entries[1]->kind, 9);
    EXPECT_EQ(links.entries[1]->dates[2], cvdate::VH_DATE::from_parts(3, 2025));
    EXPECT_EQ(links.entries[1]->bytes, (std::array<uint8_t, 2>{50, 50}));
}

TEST_F(DatabaseTest, CommonNameLinksResolveSortAndLoseTheirRepeats) {
    database->add_person_name(0, vhcore::STRING("Petra"), -1, -1, 0, 0);
    database->add_person_name(0, vhcore::STRING("Anders"), -1, -1, 0, 0);
    database->add_person_name(1, vhcore::STRING("Petra"), -1, -1, 0, 0);
    database->add_person_name(2, vhcore::STRING("Pet"), -1, -1, 0, 0);
    BYTES_OUTPUT_STREAM out;
    vhcore::write_uint32(out, 5);
    put_common_link(out, 0, 1, 0, 1);
    put_common_link(out, 1, 1, 0, 1);
    // The second name of the same text sorts among the first name's links,
    // so the repeat below does not follow the link it repeats.
    put_common_link(out, 0, 0, 0, 1);
    put_common_link(out, 0, 1, 0, 2);  // repeats the first
    put_common_link(out, 8, 1, 0, 1);  // past the first-name list
    BYTES_INPUT_STREAM in(out.data);
    ASSERT_TRUE(database->read_common_name_links(in));
    database->resolve_link_lists(0);
    const std::vector<COMMON_NAME_LINK*>& links = database->common_name_links.entries;
    ASSERT_EQ(links.size(), 4u);
    EXPECT_STREQ(links[0]->name.get()->text.c_str(), "Anders");
    const PERSON_NAME* first_petra = database->person_name_lists[0].entries[0];
    const PERSON_NAME* second_petra = database->person_name_lists[1].entries[0];
    EXPECT_EQ((std::set<const PERSON_NAME*>{links[1]->name.get(), links[2]->name.get()}),
              (std::set<const PERSON_NAME*>{first_petra, second_petra}));
    EXPECT_EQ(links[1]->common_name.get(), database->person_name_lists[2].entries[0]);
    EXPECT_EQ(links[3]->name.get(), nullptr);  // no name entry: last, and kept
}

TEST_F(DatabaseTest, ClubLinksStayOnlyBetweenClubsWithNations) {
    NATION* nation = add<NATION>(RECORD_TYPE_NATION, 1);
    std::vector<CLUB*> clubs;
    for (int32_t id = 10; id < 13; ++id) clubs.push_back(add<CLUB>(RECORD_TYPE_CLUB, id));
    clubs[0]->nation = nation;
    clubs[1]->nation = nation;  // club 12 has none
    database->club_links.entries = {club_link(0, 1, 4), club_link(0, 2, 4), club_link(0, 2, 24), club_link(0, 9, 4)};
    database->resolve_link_lists(0);
    ASSERT_EQ(database->club_links.entries.size(), 2u);
    EXPECT_EQ(database->club_links.entries[1]->kind, 24);
    EXPECT_EQ(clubs[0]->links.size(), 2u);
    EXPECT_EQ(clubs[2]->links.size(), 1u);
    EXPECT_EQ(database->club_links.status, database->get_load_resolve_flags());

    // A pass that may not resolve clubs leaves a link untouched.
    CLUB_LINK* later = club_link(0, 1, 5);
    database->club_links.entries.push_back(later);
    database->club_links.status = 1;
    database->resolve_link_lists(0);
    EXPECT_TRUE(later->first_club.holds_position());
    EXPECT_EQ(database->club_links.entries.size(), 3u);
}

}  // namespace
}  // namespace db
