#include "database/records/record_reference.h"

#include <gtest/gtest.h>

#include "database/records/comp_records.h"
#include "database/records/context_values.h"
#include "database/records/record_keys.h"
#include "database/records/tests/records_test_support.h"
#include "generic/object/typed_traits.h"

namespace db {
namespace {

using testing::BYTES_INPUT_STREAM;
using testing::BYTES_OUTPUT_STREAM;
using testing::code;
using testing::DatabaseFixture;
using vhcore::RECORD;
using vhcore::TYPED_VALUE;

TEST(RecordReference, PackingKeepsTypeAndTwentyThreeBitsOfIndex) {
    struct CASE {
        int32_t type;
        int32_t index;
        uint32_t packed;
    } cases[] = {
        {-1, -1, 0xFF7FFFFF},
        {-1, 5, 0xFF000005},             // a type of -1 alone is not the no-record value
        {25, (1 << 23) + 1, 0x19000001},  // the index is cut to 23 bits
        {24, 7, 0x18000007},
    };
    for (const CASE& c : cases) {
        EXPECT_EQ(make_record_reference(c.type, c.index), c.packed) << c.type << "/" << c.index;
        const RECORD_REFERENCE reference(c.packed);
        EXPECT_EQ(reference.get_type(), c.type == -1 ? -1 : c.type);
    }
}

TEST(RecordReference, KeyPacksUniqueIdSignExtendedBelowRandomId) {
    EXPECT_EQ(record_key_to_int64({5, 0}), 5);
    EXPECT_EQ(record_key_to_int64({5, 7}), (int64_t{7} << 32) + 5);
    EXPECT_EQ(record_key_to_int64({-1, 7}), -1);
    EXPECT_EQ(record_key_from_int64((int64_t{7} << 32) + 5), (RECORD_KEY{5, 7}));
}

TEST(RecordReference, KeyStreamTakesTheUniqueIdForRandomZero) {
    BYTES_OUTPUT_STREAM out;
    ASSERT_TRUE(write_record_key_fields({12, 0}, out));
    BYTES_INPUT_STREAM in(out.data);
    RECORD_KEY key;
    ASSERT_TRUE(read_record_key(key, in));
    EXPECT_EQ(key, (RECORD_KEY{12, 12}));
    EXPECT_FALSE(read_record_key(key, in));  // nothing left
}

TEST(RecordReference, StreamFormMarksAFollowingContext) {
    const RECORD_REFERENCE plain(make_record_reference(3, 9));
    const RECORD_REFERENCE with_context(make_record_reference(53, 4), TYPED_VALUE(RECORD(code("FxFF"), TYPED_VALUE(true))));
    BYTES_OUTPUT_STREAM out;
    ASSERT_TRUE(plain.write(out));
    ASSERT_TRUE(with_context.write(out));
    ASSERT_GE(out.data.size(), 10u);
    EXPECT_EQ(out.data[0], 1);
    EXPECT_EQ(out.data[5], 1);
    EXPECT_EQ(out.data[8] & 0x80, 0x80);  // bit 23 of the second packed value

    BYTES_INPUT_STREAM in(out.data);
    RECORD_REFERENCE read;
    ASSERT_TRUE(read.read(in));
    EXPECT_TRUE(RECORD_REFERENCE::equals(read, plain));
    EXPECT_TRUE(read.context.is_null());
    ASSERT_TRUE(read.read(in));
    EXPECT_EQ(read.packed, make_record_reference(53, 4));
    EXPECT_TRUE(RECORD_REFERENCE::equals(read, with_context));
    EXPECT_FALSE(read.read(in));
}

TEST(RecordReference, FixtureContextsMustAgree) {
    const uint32_t fixture = make_record_reference(RECORD_TYPE_FIXTURE_RECORD, 2);
    const RECORD_REFERENCE details(fixture, TYPED_VALUE(RECORD(code("FxFF"), TYPED_VALUE(true))));
    const RECORD_REFERENCE no_details(fixture, TYPED_VALUE(RECORD(code("FxFF"), TYPED_VALUE(false))));
    EXPECT_FALSE(RECORD_REFERENCE::equals(details, no_details));
    EXPECT_TRUE(RECORD_REFERENCE::equals(details, details));
    // Other types compare their packed values only.
    EXPECT_TRUE(RECORD_REFERENCE::equals(RECORD_REFERENCE(0x03000001, TYPED_VALUE(1)), RECORD_REFERENCE(0x03000001)));
}

TEST(RecordReference, KeysFromTypedValues) {
    EXPECT_EQ(typed_value_to_record_key(TYPED_VALUE(42)), (RECORD_KEY{42, 0}));
    EXPECT_EQ(typed_value_to_record_key(TYPED_VALUE(static_cast<long long>((int64_t{7} << 32) + 5))),
              (RECORD_KEY{5, 7}));
    const TYPED_VALUE club(RECORD(code("Cclu"), TYPED_VALUE(static_cast<long long>(record_key_to_int64({9, 9})))));
    EXPECT_EQ(typed_value_get_record_key(club, 0), (RECORD_KEY{9, 9}));
    EXPECT_EQ(typed_value_get_record_key(club, code("city")), NO_RECORD_KEY);
    EXPECT_EQ(typed_value_get_record_key(TYPED_VALUE(), 0), NO_RECORD_KEY);
    // Code 0 stops at the first record-type code, even when it holds null.
    const TYPED_VALUE first_null(RECORD(code("city"), TYPED_VALUE(), code("Cclu"), TYPED_VALUE(4)));
    EXPECT_EQ(typed_value_get_record_key(first_null, 0), (RECORD_KEY{0, 0}));

    TYPED_VALUE out(1);
    typed_value_set_record_key({-1, -1}, code("city"), out);
    EXPECT_TRUE(out.is_null());
    typed_value_set_record_key({6, 2}, code("city"), out);
    EXPECT_EQ(typed_value_get_record_key(out, code("city")), (RECORD_KEY{6, 2}));
}

TEST(RecordReference, ReferencesFromTypedValues) {
    struct CASE {
        TYPED_VALUE dref;
        uint32_t packed;
    } cases[] = {
        {TYPED_VALUE("-"), NO_RECORD_REFERENCE_VALUE},
        {TYPED_VALUE("-12"), static_cast<uint32_t>(-12)},
        {TYPED_VALUE("12a"), NO_RECORD_REFERENCE_VALUE},
        {TYPED_VALUE("1-2"), NO_RECORD_REFERENCE_VALUE},
        {TYPED_VALUE(0x03000004), 0x03000004},
        {TYPED_VALUE(2.0), 2},
        {TYPED_VALUE(RECORD(code("dref"), TYPED_VALUE("7"))), 7},
        {TYPED_VALUE(true), NO_RECORD_REFERENCE_VALUE},
    };
    for (const CASE& c : cases) {
        RECORD_REFERENCE reference;
        typed_value_get_record_reference(TYPED_VALUE(RECORD(code("dref"), TYPED_VALUE(c.dref))), reference);
        EXPECT_EQ(reference.packed, c.packed) << c.dref.get_string().c_str();
    }
    const RECORD_REFERENCE original(0x35000002, TYPED_VALUE(3));
    RECORD_REFERENCE back;
    typed_value_get_record_reference(record_reference_value(original), back);
    EXPECT_EQ(back.packed, original.packed);
    EXPECT_EQ(back.context.get_int(), 3);
    EXPECT_FALSE(record_reference_value(RECORD_REFERENCE(5)).get_record().has(code("dcnt")));
}

using FixtureReferenceTest = DatabaseFixture;

TEST_F(FixtureReferenceTest, SlotsGiveTheFixtureTableIndexOrTheNoFixtureIndex) {
    FIXTURE_RECORD* fixture = FIXTURE_RECORD::create();
    fixture->table_index = 0x800004;  // only 23 bits fit
    database->fixtures = {nullptr, fixture};
    const cvdate::VH_DATE date = cvdate::VH_DATE::from_parts(40, 2031, 3);

    const auto reference_of = [&](int32_t index) {
        TYPED_VALUE value;
        make_fixture_reference_value({index, date}, value);
        RECORD_REFERENCE reference;
        typed_value_get_record_reference(value, reference);
        EXPECT_EQ(cvdate::VH_DATE::from_typed_value(reference.context), date) << index;
        return reference.packed;
    };
    EXPECT_EQ(reference_of(1), 0x357fffffu);  // no nations yet
    EXPECT_EQ(reference_of(0xfffff), 0x350fffffu);

    table<NATION>(RECORD_TYPE_NATION).add_record(NATION::create());
    struct CASE {
        int32_t index;
        uint32_t packed;
    } cases[] = {
        {1, 0x35000004}, {0xfffff, 0x350fffff}, {0, 0x357fffff}, {2, 0x357fffff}, {-1, 0x357fffff},
    };
    for (const CASE& c : cases) EXPECT_EQ(reference_of(c.index), c.packed) << c.index;

    database->fixtures.clear();
    fixture->destroy(1);
}

TEST(RecordReference, ColoursSwapRedAndBlueUpToVersion3024) {
    context_values().remove(code("vers"));
    EXPECT_EQ(typed_value_to_colour(TYPED_VALUE(0x11223344u)), 0x11443322u);
    set_context_version(3025);
    EXPECT_EQ(typed_value_to_colour(TYPED_VALUE(0x11223344u)), 0u);
    EXPECT_EQ(typed_value_to_colour(vhcore::RGBA_TYPED_TRAITS::make_value(0x11223344u)), 0x11223344u);
    set_context_version(3024);
    EXPECT_EQ(typed_value_to_colour(TYPED_VALUE(0x11223344)), 0x11443322u);
    context_values().remove(code("vers"));
}

TEST(RecordReference, RecordTypeCodes) {
    EXPECT_EQ(record_type_to_code(RECORD_TYPE_TEAM), code("Ttea"));
    EXPECT_EQ(record_type_to_code(RECORD_TYPE_CURRENCY), 0u);
    EXPECT_TRUE(is_record_type_code(code("curr")));
    EXPECT_TRUE(is_record_type_code(code("lcrg")));
    EXPECT_FALSE(is_record_type_code(code("dref")));
}

}  // namespace
}  // namespace db
