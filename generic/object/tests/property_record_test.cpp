#include "generic/object/property_record.h"

#include <gtest/gtest.h>

#include <vector>

#include "generic/object/typed_value.h"

namespace vhcore {
namespace {

constexpr FOUR_CHAR_CODE A = make_four_char_code("aaaa");
constexpr FOUR_CHAR_CODE B = make_four_char_code("bbbb");
constexpr FOUR_CHAR_CODE C = make_four_char_code("cccc");

RECORD record_of(std::initializer_list<std::pair<FOUR_CHAR_CODE, int>> entries) {
    RECORD r;
    for (const auto& [code, number] : entries) r.add(code, TYPED_VALUE(number));
    return r;
}

TYPED_LIST list_of(std::initializer_list<TYPED_VALUE> values) {
    TYPED_LIST l;
    for (const TYPED_VALUE& v : values) l.push_back(v);
    return l;
}

TEST(Record, RepeatedCodesUseTheFirstEntry) {
    RECORD r = record_of({{A, 1}, {B, 5}, {A, 2}});
    EXPECT_EQ(r.size(), 3u);
    EXPECT_EQ(r.get(A).get_int(), 1);
    EXPECT_EQ(r.index_of(A), 0u);
    EXPECT_EQ(r.index_of(C), RECORD::NOT_FOUND);
    EXPECT_TRUE(r.get(C).is_null());
    EXPECT_FALSE(r.has(C));

    r.set(A, TYPED_VALUE(9));
    EXPECT_EQ(r.value_at(0).get_int(), 9);
    EXPECT_EQ(r.value_at(2).get_int(), 2);

    r.remove(A);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r.code_at(0), B);
}

TEST(Record, GrowsFromFourByHalves) {
    RECORD r;
    std::vector<uint32_t> capacities;
    for (int i = 0; i < 10; ++i) {
        r.add(A, TYPED_VALUE(i));
        capacities.push_back(r.capacity());
    }
    EXPECT_EQ(capacities, (std::vector<uint32_t>{4, 4, 4, 4, 6, 6, 9, 9, 9, 13}));
    r.reserve(20);
    EXPECT_EQ(r.capacity(), 20u);
}

TEST(Record, EqualityIgnoresOrderButNotCounts) {
    EXPECT_TRUE(record_of({{A, 1}, {B, 2}}).equals(record_of({{B, 2}, {A, 1}})));
    EXPECT_TRUE(RECORD().equals(RECORD()));
    EXPECT_FALSE(record_of({{A, 1}, {B, 2}}).equals(record_of({{A, 1}, {B, 3}})));
    EXPECT_FALSE(record_of({{A, 1}}).equals(record_of({{A, 1}, {B, 2}})));
    // With repeated codes only the first entry on the right is consulted.
    EXPECT_TRUE(record_of({{A, 1}, {A, 1}}).equals(record_of({{A, 1}, {B, 2}})));
    EXPECT_FALSE(record_of({{A, 1}, {B, 2}}).equals(record_of({{A, 1}, {A, 1}})));
}

TEST(Record, UpdateFromCopiesIntoEmptyAndSetsOtherwise) {
    const RECORD source = record_of({{A, 1}, {A, 2}});
    RECORD empty;
    empty.update_from(source);
    EXPECT_EQ(empty.size(), 2u);

    RECORD holding_b = record_of({{B, 7}});
    holding_b.update_from(source);
    ASSERT_EQ(holding_b.size(), 2u);
    EXPECT_EQ(holding_b.code_at(0), B);
    EXPECT_EQ(holding_b.get(A).get_int(), 2);

    RECORD moved_from = record_of({{A, 3}, {C, 4}});
    holding_b.update_from_moved(moved_from);
    EXPECT_TRUE(moved_from.is_empty());
    EXPECT_EQ(holding_b.get(A).get_int(), 3);
    EXPECT_EQ(holding_b.get(C).get_int(), 4);
}

TEST(Record, AddMissingTakesEachAbsentCodeOnce) {
    RECORD r = record_of({{A, 1}});
    RECORD other = record_of({{A, 9}, {B, 2}, {B, 3}});
    r.add_missing(other);
    EXPECT_TRUE(r.equals(record_of({{A, 1}, {B, 2}})));

    RECORD target;
    target.add_missing_moved(other);
    EXPECT_EQ(target.size(), 2u);
    EXPECT_EQ(other.size(), 3u);
    EXPECT_TRUE(other.value_at(0).is_null());
    EXPECT_TRUE(other.value_at(1).is_null());
    EXPECT_EQ(other.value_at(2).get_int(), 3);
}

TEST(Record, SetWithAValueHeldInsideTheOldOne) {
    // The new value lives inside the value it replaces.
    RECORD r;
    r.add_moved(A, TYPED_VALUE(record_of({{B, 42}})));
    const TYPED_VALUE& inner = r.get(A).get_record().get(B);
    r.set(A, inner);
    EXPECT_EQ(r.get(A).get_int(), 42);

    TYPED_LIST l;
    l.push_back_moved(TYPED_VALUE(list_of({TYPED_VALUE(5)})));
    l.set_at(l.at(0).get_list().at(0), 0);
    EXPECT_EQ(l.at(0).get_int(), 5);
}

TEST(Record, MergeRecursesIntoRecordsAndOptionallyLists) {
    auto nested = [](int a, int b) { return TYPED_VALUE(record_of({{A, a}, {B, b}})); };
    RECORD mine;
    mine.add_moved(A, nested(1, 2));
    mine.add_moved(B, TYPED_VALUE(list_of({TYPED_VALUE(record_of({{A, 1}})), TYPED_VALUE(record_of({{B, 1}}))})));
    mine.add(C, TYPED_VALUE(1));

    RECORD theirs;
    theirs.add_moved(A, TYPED_VALUE(record_of({{B, 20}, {C, 30}})));
    theirs.add_moved(B, TYPED_VALUE(list_of({TYPED_VALUE(record_of({{C, 5}})), TYPED_VALUE(record_of({{C, 6}}))})));
    theirs.add(make_four_char_code("dddd"), TYPED_VALUE(4));

    RECORD replaced_lists = mine;
    replaced_lists.merge(theirs, false);
    EXPECT_TRUE(replaced_lists.get(A).get_record().equals(record_of({{A, 1}, {B, 20}, {C, 30}})));
    EXPECT_TRUE(replaced_lists.get(B).get_list().equals(theirs.get(B).get_list()));
    EXPECT_EQ(replaced_lists.get(make_four_char_code("dddd")).get_int(), 4);

    RECORD merged_lists = mine;
    merged_lists.merge(theirs, true);
    const TYPED_LIST& list = merged_lists.get(B).get_list();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list.at(0).get_record().equals(record_of({{A, 1}, {C, 5}})));
    EXPECT_TRUE(list.at(1).get_record().equals(record_of({{B, 1}, {C, 6}})));

    // A code named as replaced is taken whole, even for records.
    RECORD replaced_whole = mine;
    replaced_whole.merge_except(theirs, true, list_of({TYPED_VALUE(static_cast<unsigned>(A))}));
    EXPECT_TRUE(replaced_whole.get(A).get_record().equals(record_of({{B, 20}, {C, 30}})));

    // Lists of different lengths are replaced even with merge_lists.
    RECORD longer;
    longer.add_moved(B, TYPED_VALUE(list_of({TYPED_VALUE(record_of({{C, 9}}))})));
    RECORD merged_short = mine;
    merged_short.merge(longer, true);
    EXPECT_EQ(merged_short.get(B).get_list().size(), 1u);
}

TEST(Record, EqualsIgnoringSkipsCodesAtEveryDepth) {
    RECORD left;
    left.add(A, TYPED_VALUE(1));
    left.add_moved(B, TYPED_VALUE(list_of({TYPED_VALUE(record_of({{A, 1}, {C, 2}}))})));
    RECORD right;
    right.add_moved(B, TYPED_VALUE(list_of({TYPED_VALUE(record_of({{A, 1}, {C, 3}}))})));
    right.add(A, TYPED_VALUE(1));

    const TYPED_LIST none;
    const TYPED_LIST ignore_c = list_of({TYPED_VALUE(static_cast<unsigned>(C))});
    EXPECT_FALSE(left.equals_ignoring(right, none, false));
    EXPECT_TRUE(left.equals_ignoring(right, ignore_c, true));
    EXPECT_FALSE(left.equals_ignoring(right, ignore_c, false));  // nested records compare fully

    RECORD with_extra = right;
    with_extra.add(make_four_char_code("dddd"), TYPED_VALUE(1));
    EXPECT_FALSE(left.equals_ignoring(with_extra, ignore_c, true));
    with_extra.add(C, TYPED_VALUE(1));
    RECORD only_ignored_differs = left;
    only_ignored_differs.add(C, TYPED_VALUE(5));
    EXPECT_TRUE(only_ignored_differs.equals_ignoring(left, ignore_c, true));
}

TEST(Record, SearchesNestedValues) {
    RECORD inner = record_of({{C, 3}});
    TYPED_LIST list;
    list.push_back(TYPED_VALUE(inner));
    list.push_back_moved(TYPED_VALUE(list_of({TYPED_VALUE(inner)})));
    RECORD r = record_of({{C, 1}, {C, 2}});
    r.add_moved(A, TYPED_VALUE(list));

    std::vector<const RECORD*> flat;
    r.find_records_with_code(C, flat, false);
    EXPECT_EQ(flat, (std::vector<const RECORD*>{&r, &r}));
    std::vector<const RECORD*> deep;
    r.find_records_with_code(C, deep, true);
    EXPECT_EQ(deep.size(), 4u);
    TYPED_LIST collected;
    r.collect_records_with_code(C, collected, true);
    EXPECT_EQ(collected.size(), 4u);
    EXPECT_TRUE(collected.at(3).get_record().equals(inner));

    EXPECT_TRUE(r.contains_value(TYPED_VALUE(3), true, false));
    EXPECT_FALSE(r.contains_value(TYPED_VALUE(3), false, false));
    EXPECT_FALSE(r.contains_value(TYPED_VALUE(2), true, true));  // equal, but another object
    EXPECT_TRUE(r.contains_value(r.get(C), false, true));

    TYPED_LIST codes;
    r.collect_codes(codes);
    ASSERT_EQ(codes.size(), 3u);
    EXPECT_EQ(codes.at(2).get_kind(), TYPED_KIND_UNSIGNED);
    EXPECT_EQ(codes.at(2).get_unsigned(), A);
    r.remove_codes(list_of({TYPED_VALUE(static_cast<unsigned>(C))}));
    EXPECT_EQ(r.size(), 1u);
}

TEST(Record, MovesAndValueConversions) {
    RECORD r = record_of({{A, 1}});
    TYPED_VALUE v(std::move(r));
    EXPECT_TRUE(r.is_empty());
    RECORD back(std::move(v));
    EXPECT_TRUE(v.is_null());
    EXPECT_EQ(back.get(A).get_int(), 1);

    RECORD from_int{TYPED_VALUE(5)};
    EXPECT_TRUE(from_int.is_empty());

    TYPED_VALUE source(7);
    RECORD two(A, std::move(source), B, TYPED_VALUE(8));
    EXPECT_TRUE(source.is_null());
    EXPECT_EQ(two.code_at(1), B);

    TYPED_VALUE out(99);
    EXPECT_FALSE(two.get_copy(C, out));
    EXPECT_EQ(out.get_int(), 99);
    EXPECT_TRUE(two.get_copy_or_default(C, out, TYPED_VALUE(3)) == false && out.get_int() == 3);
    EXPECT_TRUE(two.get_copy(A, out));
    EXPECT_EQ(out.get_int(), 7);
}

TEST(TypedList, SetAtPastTheEndLeavesNullSlots) {
    TYPED_LIST l;
    l.set_at(TYPED_VALUE(7), 5);
    ASSERT_EQ(l.size(), 6u);
    for (uint32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(l.slot(i), nullptr);
        EXPECT_TRUE(l.at(i).is_null());
    }
    EXPECT_EQ(l.at(5).get_int(), 7);

    const TYPED_LIST copy(l);
    EXPECT_EQ(copy.slot(0), nullptr);
    EXPECT_TRUE(copy.equals(l));
}

TEST(TypedList, InsertAppendUniqueAndRetain) {
    TYPED_LIST l = list_of({TYPED_VALUE(1), TYPED_VALUE(3)});
    l.insert_at(TYPED_VALUE(2), 1);
    EXPECT_TRUE(l.equals(list_of({TYPED_VALUE(1), TYPED_VALUE(2), TYPED_VALUE(3)})));

    TYPED_VALUE duplicate(2);
    EXPECT_FALSE(l.add_unique_moved(std::move(duplicate)));
    EXPECT_EQ(duplicate.get_int(), 2);  // left with the caller
    EXPECT_TRUE(l.add_unique_moved(TYPED_VALUE(4)));

    l.append(l);
    EXPECT_EQ(l.size(), 8u);
    l.retain_only(list_of({TYPED_VALUE(2), TYPED_VALUE(4)}));
    EXPECT_TRUE(l.equals(list_of({TYPED_VALUE(2), TYPED_VALUE(4), TYPED_VALUE(2), TYPED_VALUE(4)})));
    l.retain_only(TYPED_LIST());
    EXPECT_TRUE(l.is_empty());

    TYPED_LIST a = list_of({TYPED_VALUE(1)});
    TYPED_LIST b = list_of({TYPED_VALUE(2), TYPED_VALUE(3)});
    a.append_moved(b);
    EXPECT_TRUE(b.is_empty());
    EXPECT_EQ(a.size(), 3u);

    TYPED_LIST from_list_value(TYPED_VALUE(list_of({TYPED_VALUE(1)})));
    EXPECT_EQ(from_list_value.size(), 1u);
    TYPED_LIST from_record_value{TYPED_VALUE(RECORD())};
    EXPECT_TRUE(from_record_value.is_empty());
}

TEST(TypedList, ToTextShowsIntsWithTheirCodeForm) {
    const TYPED_LIST l = list_of({TYPED_VALUE(7), TYPED_VALUE(-7),
                                  TYPED_VALUE(static_cast<int>(make_four_char_code("pspr"))), TYPED_VALUE("x")});
    EXPECT_EQ(l.to_text(true).view(), "[7 (7), -7 (4294967289), 1886613618 (pspr), x]");
    EXPECT_EQ(TYPED_LIST().to_text(false).view(), "");
}

TEST(TypedList, SharedEmptyContainersStayEmpty) {
    EXPECT_TRUE(RECORD::empty_record().is_empty());
    EXPECT_TRUE(TYPED_LIST::empty_list().is_empty());
    EXPECT_EQ(&TYPED_VALUE(5).get_record(), &RECORD::empty_record());
    EXPECT_EQ(&TYPED_VALUE(5).get_list(), &TYPED_LIST::empty_list());
}

}  // namespace
}  // namespace vhcore
