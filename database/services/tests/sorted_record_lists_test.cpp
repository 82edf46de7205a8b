#include "database/services/sorted_record_lists.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "generic/object/property_record.h"

namespace db {
namespace {

using vhcore::STRING;

TEST(SortedRecordLists, KeepScoresHighestFirst) {
    struct CANDIDATE {
        int id;
        int16_t keep_score;
    };
    std::vector<CANDIDATE> bucket{{1, 10000}, {2, -5}, {3, 300}};
    std::vector<CANDIDATE*> pointers{&bucket[0], &bucket[1], &bucket[2]};
    sort_by_keep_score(pointers.begin(), pointers.end(), [](const CANDIDATE* c) { return c->keep_score; });
    EXPECT_EQ(pointers[0]->id, 1);
    EXPECT_EQ(pointers[1]->id, 3);
    EXPECT_EQ(pointers[2]->id, 2);
}

TEST(SortedRecordLists, CommonNameLinksByTextWithoutNameLast) {
    struct LINK {
        std::optional<STRING> name;
    };
    std::vector<LINK> links{{STRING("b")}, {std::nullopt}, {STRING("a")}, {STRING("")}};
    std::vector<LINK*> pointers{&links[0], &links[1], &links[2], &links[3]};
    sort_common_name_links(pointers.begin(), pointers.end(),
                           [](const LINK* link) { return link->name ? &*link->name : nullptr; });
    std::vector<std::string> order;
    for (const LINK* link : pointers) order.push_back(link->name ? std::string(link->name->view()) : "<none>");
    // An empty text is a text like any other.
    EXPECT_EQ(order, (std::vector<std::string>{"", "a", "b", "<none>"}));
}

vhcore::TYPED_VALUE description(const char* version) {
    vhcore::RECORD record;
    if (version) record.set(vhcore::make_four_char_code("vers"), vhcore::TYPED_VALUE(version));
    return vhcore::TYPED_VALUE(std::move(record));
}

TEST(SortedRecordLists, ChangeArchivesBySmallestVersion) {
    // 1.2.3 build 4 and 1.10.0 build 1 are releases; 1.2.3 build 9 is stage b.
    std::vector<vhcore::TYPED_VALUE> values{description("1.10.0.1"), description("1.2.3.b9"), description("1.2.3.4"),
                                            description(nullptr)};
    std::vector<vhcore::TYPED_VALUE*> pointers;
    for (auto& value : values) pointers.push_back(&value);
    sort_change_archives_by_version(pointers.data(), pointers.data() + pointers.size());
    std::vector<std::string> order;
    for (const auto* value : pointers)
        order.push_back(std::string(value->get_record().get(vhcore::make_four_char_code("vers")).get_string().view()));
    // Without 'vers' the version of empty text (0.0.0) comes first; minor 2
    // before 10; the smaller build first whatever the stage.
    EXPECT_EQ(order, (std::vector<std::string>{"", "1.2.3.4", "1.2.3.b9", "1.10.0.1"}));
}

TEST(SortedRecordLists, VersionFieldsInOrder) {
    using vhapplication::VERSION_NUMBER;
    struct CASE {
        VERSION_NUMBER a;
        VERSION_NUMBER b;
        bool a_first;
    };
    const CASE cases[] = {
        {{1, 2, 3, 7, 2, 0}, {1, 2, 3, 7, 5, 0}, true},   // stage b before a release
        {{1, 2, 3, 7, 5, 0}, {1, 2, 3, 7, 2, 0}, false},
        {{1, 2, 3, -1, 5, 0}, {1, 2, 3, 0, 5, 0}, true},  // builds are signed
        {{-1, 0, 0, 0, 5, 0}, {2, 0, 0, 0, 5, 0}, false}, // majors are not
        {{1, 2, 3, 4, 5, 0}, {1, 2, 3, 4, 5, 1}, false},  // the kind is not compared
    };
    for (const CASE& test : cases) EXPECT_EQ(version_before(test.a, test.b), test.a_first);
}

TEST(SortedRecordLists, FixtureNameKeysSmallerIdsFirstMissingNamesLast) {
    struct NAME {
        FIXTURE_NAME_KEY key;
    };
    NAME a{{{5, 1, 1, 1, 9}}};
    NAME b{{{5, 1, 1, 1, 3}}};  // differs only in its fifth reference
    NAME c{{{-1, 7, 7, 7, 7}}}; // no competition
    std::vector<NAME*> index{&a, nullptr, &b, &c};
    sort_fixture_name_index(index.begin(), index.end(), [](const NAME* name) { return name->key; });
    EXPECT_EQ(index, (std::vector<NAME*>{&c, &b, &a, nullptr}));
}

}  // namespace
}  // namespace db
