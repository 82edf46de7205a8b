#include "database/records/database_record.h"

#include <gtest/gtest.h>

#include "database/records/context_values.h"
#include "database/records/tests/records_test_support.h"
#include "generic/core/unicode.h"

namespace db {
namespace {

using testing::BYTES_INPUT_STREAM;
using testing::BYTES_OUTPUT_STREAM;
using testing::code;
using testing::DatabaseFixture;
using testing::put32;
using testing::TEST_RECORD;
using vhcore::RECORD;
using vhcore::TYPED_LIST;
using vhcore::TYPED_VALUE;

std::vector<uint8_t> header_bytes(uint32_t index, int32_t unique_id, int32_t random_id) {
    std::vector<uint8_t> bytes;
    put32(bytes, index);
    put32(bytes, static_cast<uint32_t>(unique_id));
    put32(bytes, static_cast<uint32_t>(random_id));
    return bytes;
}

TEST(DatabaseRecord, NewRecordWritesMinusOneThrice) {
    TEST_RECORD record;
    BYTES_OUTPUT_STREAM out;
    ASSERT_TRUE(record.write_to_stream(out));
    EXPECT_EQ(out.data, header_bytes(0xFFFFFFFF, -1, -1));
    record.unique_id = 12;
    record.random_id = 0;
    out.data.clear();
    out.position = 0;
    ASSERT_TRUE(record.save(out));
    EXPECT_EQ(out.data, header_bytes(0xFFFFFFFF, 12, 12));

    BYTES_OUTPUT_STREAM full;
    full.accept_per_call = 0;
    EXPECT_FALSE(record.write_to_stream(full));
}

TEST(DatabaseRecord, StoredIndexAboveTenMillionTakesTheSlotIndex) {
    struct CASE {
        uint32_t stored;
        int32_t expected;
    } cases[] = {{10000001, 4}, {0xFFFFFFFF, 4}, {10000000, 10000000}, {3, 3}};
    RECORD_READ_ARGUMENTS arguments;
    arguments.slot_index = 4;
    for (const CASE& c : cases) {
        TEST_RECORD record;
        BYTES_INPUT_STREAM in(header_bytes(c.stored, 77, 0));
        ASSERT_TRUE(record.read_from_stream(in, arguments));
        EXPECT_EQ(record.table_index, c.expected) << c.stored;
        EXPECT_EQ(record.unique_id, 77);
        EXPECT_EQ(record.random_id, 0);  // kept as stored
    }
}

TEST(DatabaseRecord, CutHeaderReadsAsFailure) {
    TEST_RECORD record;
    std::vector<uint8_t> bytes = header_bytes(1, 2, 3);
    bytes.resize(10);
    BYTES_INPUT_STREAM in(bytes);
    EXPECT_FALSE(record.read_from_stream(in, RECORD_READ_ARGUMENTS()));
}

class RecordPropertyTest : public DatabaseFixture {};

TEST_F(RecordPropertyTest, HeaderCodes) {
    TEST_RECORD record;
    TYPED_VALUE value;
    ASSERT_TRUE(record.get_property(code("dref"), value));
    RECORD_REFERENCE reference;
    typed_value_get_record_reference(value, reference);
    EXPECT_EQ(reference.packed, NO_RECORD_REFERENCE_VALUE);

    record.unique_id = 8;
    record.random_id = 8;
    ASSERT_TRUE(record.get_property(code("rdui"), value));
    EXPECT_TRUE(value.is_null());
    record.random_id = 9;
    ASSERT_TRUE(record.get_property(code("rdui"), value));
    EXPECT_EQ(value.get_int(), 9);

    ASSERT_TRUE(record.get_property(code("NDDB"), value));
    EXPECT_TRUE(value.get_bool());
    EXPECT_FALSE(record.get_property(code("DELE"), value));
    EXPECT_TRUE(record.get_property(code("BaCP"), value));

    ASSERT_TRUE(record.set_property(code("duni"), TYPED_VALUE(RECORD(code("city"), TYPED_VALUE(44LL)))));
    EXPECT_EQ(record.unique_id, 44);
    ASSERT_TRUE(record.set_property(code("dsha"), TYPED_VALUE(6)));
    ASSERT_TRUE(record.get_property(code("indx"), value));
    EXPECT_EQ(value.get_int(), 6);
    record.type = RECORD_TYPE_CITY;
    ASSERT_TRUE(record.get_property(code("dref"), value));
    typed_value_get_record_reference(value, reference);
    EXPECT_EQ(reference.packed, make_record_reference(RECORD_TYPE_CITY, 6));
}

TEST_F(RecordPropertyTest, UnknownCodesFallThroughToTheDelegateOrFalse) {
    TEST_RECORD record;
    TEST_RECORD club;
    club.unique_id = 31;
    TYPED_VALUE value(5);
    EXPECT_FALSE(record.get_property(code("zzzz"), value));
    EXPECT_FALSE(record.set_property(code("zzzz"), TYPED_VALUE(1)));
    EXPECT_EQ(value.get_int(), 5);
    EXPECT_FALSE(record.has_property(code("zzzz")));

    record.delegations = {{code("zzzz"), &club}, {code("Cclu"), &club}};
    club.delegations = {{code("zzzz"), &record}};  // a cycle ends, it does not recurse forever
    EXPECT_FALSE(record.get_property(code("zzzz"), value));
}

TEST_F(RecordPropertyTest, TitleColourComesFromTheDelegateElseTheOwnFallback) {
    class COLOURED : public TEST_RECORD {
    public:
        bool get_property(FOUR_CHAR_CODE property, TYPED_VALUE& out) const override {
            if (property == code("bkcl") || property == code("tbcl")) {
                out = TYPED_VALUE(property == code("bkcl") ? 1 : 2);
                return true;
            }
            return TEST_RECORD::get_property(property, out);
        }
    };
    COLOURED own;
    TYPED_VALUE value;
    // 'tbcl' is answered by the override itself; ask through the base.
    ASSERT_TRUE(own.DATABASE_RECORD::get_property(code("tbcl"), value));
    EXPECT_EQ(value.get_int(), 1);
    COLOURED delegate;
    own.delegations = {{code("tbcl"), &delegate}};
    ASSERT_TRUE(own.DATABASE_RECORD::get_property(code("tbcl"), value));
    EXPECT_EQ(value.get_int(), 2);
}

// Answers 'EDap'-like questions and records the changes offered to it.
class TEST_HOOK final : public EXTERN_DATABASE_RECORD {
public:
    const vhcore::PERSISTENT_CLASS_INFO& get_class_info() const override {
        static const vhcore::CLASS_INFO_TEMPLATE<TEST_HOOK> info(code("tHok"), code("test"), "TEST_HOOK");
        return info;
    }
    bool skips_set_hook() const override { return skips; }
    bool get_property_hook(const DATABASE_RECORD&, FOUR_CHAR_CODE property, TYPED_VALUE& out) const override {
        if (property != code("hook")) return false;
        out = TYPED_VALUE(99);
        return true;
    }
    bool set_property_hook(DATABASE_RECORD&, FOUR_CHAR_CODE, const TYPED_VALUE&) override {
        ++offered;
        return true;
    }
    bool skips = false;
    int offered = 0;
};

TEST_F(RecordPropertyTest, HookAnswersUnknownCodesAndSeesSetsUnlessItSkipsThem) {
    auto* hook = new TEST_HOOK();
    set_record_property_hook(hook);
    TEST_RECORD record;
    TYPED_VALUE value;
    ASSERT_TRUE(record.get_property(code("hook"), value));
    EXPECT_EQ(value.get_int(), 99);
    EXPECT_TRUE(record.set_property(code("duni"), TYPED_VALUE(5)));
    EXPECT_EQ(hook->offered, 1);
    EXPECT_EQ(record.unique_id, -1);  // the hook took it
    hook->skips = true;
    EXPECT_TRUE(record.set_property(code("duni"), TYPED_VALUE(5)));
    EXPECT_EQ(hook->offered, 1);
    EXPECT_EQ(record.unique_id, 5);
    set_record_property_hook(nullptr);
}

TEST_F(RecordPropertyTest, CopyFillsOnlyARecordTheChangeMakes) {
    TEST_RECORD source;
    source.copyable = {code("rdui")};
    source.unique_id = 3;
    source.random_id = 71;
    auto& cities = table<CITY>(RECORD_TYPE_CITY);
    CITY* existing = CITY::create();
    existing->unique_id = 600000001;
    cities.add_record(existing);

    const auto change = [](int32_t unique_id) {
        return TYPED_VALUE(RECORD(code("dtty"), TYPED_VALUE(RECORD_TYPE_CITY), code("duni"), TYPED_VALUE(unique_id)));
    };
    EXPECT_TRUE(source.set_property(code("COPY"), change(600000001)));
    EXPECT_EQ(existing->random_id, 0);  // found, so nothing is copied
    EXPECT_TRUE(source.set_property(code("COPY"), change(600000002)));
    ASSERT_EQ(cities.get_count(), 2u);
    EXPECT_EQ(cities.get_record(1)->unique_id, 600000002);
    EXPECT_EQ(cities.get_record(1)->random_id, 71);

    TEST_RECORD nothing_to_copy;
    EXPECT_FALSE(nothing_to_copy.set_property(code("COPY"), change(600000003)));
}

TEST_F(RecordPropertyTest, AlternativeNameEdits) {
    TEST_RECORD record;
    record.keeps_names = true;
    const auto edit = [](int operation, RECORD old_value, FOUR_CHAR_CODE field = 0, TYPED_VALUE value = {}) {
        RECORD change;
        change.add_moved(code("lsop"), TYPED_VALUE(operation));
        change.add_moved(code("olvl"), TYPED_VALUE(std::move(old_value)));
        if (field) change.add_moved(code("id  "), TYPED_VALUE(field));
        change.add_moved(code("valu"), std::move(value));
        return TYPED_VALUE(std::move(change));
    };
    const auto entry = [](const char* name, int type) {
        RECORD fields(code("name"), TYPED_VALUE(name), code("type"), TYPED_VALUE(type));
        fields.add_moved(code("numb"), TYPED_VALUE(0));
        return fields;
    };
    EXPECT_TRUE(record.set_property(code("alnm"), edit(4, entry("Nord", 1))));
    EXPECT_TRUE(record.set_property(code("alnm"), edit(4, entry("Sud", 2))));
    EXPECT_TRUE(record.set_property(code("alnm"), edit(1, entry("Sud", 2), code("name"), TYPED_VALUE("Sur"))));
    EXPECT_FALSE(record.set_property(code("alnm"), edit(1, entry("Sud", 2), code("name"), TYPED_VALUE("x"))));
    EXPECT_FALSE(record.set_property(code("alnm"), edit(1, entry("Sur", 2), code("zzzz"), TYPED_VALUE(1))));
    // 'dbli' points at another entry: the equal one is found from the start.
    set_context_value(code("dbli"), TYPED_VALUE(1));
    EXPECT_TRUE(record.set_property(code("alnm"), edit(2, entry("Nord", 1))));
    context_values().remove(code("dbli"));
    EXPECT_FALSE(record.set_property(code("alnm"), edit(7, entry("Nord", 1))));

    TYPED_VALUE names;
    ASSERT_TRUE(record.get_property(code("alnm"), names));
    ASSERT_EQ(names.get_list().size(), 1u);
    EXPECT_STREQ(names.get_list()[0].get_record().get(code("name")).get_string().c_str(), "Sur");

    vhcore::TYPED_LIST replacement;
    replacement.push_back_moved(TYPED_VALUE(entry("A", 3)));
    replacement.push_back_moved(TYPED_VALUE(entry("B", 4)));
    EXPECT_TRUE(record.set_property(code("alnm"), TYPED_VALUE(std::move(replacement))));
    ASSERT_EQ(record.names->size(), 2u);
    EXPECT_EQ((*record.names)[1]->type, 4);
    EXPECT_TRUE(record.set_property(code("alnm"), edit(3, RECORD())));
    EXPECT_TRUE(record.names->empty());

    TEST_RECORD without_list;
    EXPECT_FALSE(without_list.set_property(code("alnm"), edit(0, RECORD())));
    ASSERT_TRUE(without_list.get_property(code("alnm"), names));
    EXPECT_TRUE(names.get_list().is_empty());
}

TEST(RecordSortWeight, ByTypeHeldAtTheSixteenBitLimit) {
    CONTINENT* continent = CONTINENT::create();
    continent->unique_id = 7;
    EXPECT_EQ(get_record_sort_weight(continent), 500);
    continent->unique_id = 3;
    EXPECT_EQ(get_record_sort_weight(continent), 10000);
    continent->destroy(1);

    AWARD* award = AWARD::create();
    award->reputation = 66;  // 33,000 would wrap to -32,536
    EXPECT_EQ(get_record_sort_weight(award), 32767);
    award->reputation = -80;
    EXPECT_EQ(get_record_sort_weight(award), -32768);

    CLUB* club = CLUB::create();
    EXPECT_EQ(get_record_sort_weight(club), 1500);
    TEAM* team = TEAM::create();
    team->reputation = 7000;
    club->teams.push_back(team);
    EXPECT_EQ(get_record_sort_weight(club), 7000);
    EXPECT_TRUE(compare_records_by_weight(club, award));

    STADIUM* stadium = STADIUM::create();
    stadium->capacity = 80004;
    EXPECT_EQ(get_record_sort_weight(stadium), 16000);
    stadium->capacity = -5;
    EXPECT_EQ(get_record_sort_weight(stadium), 0);

    ACTUAL_PLAYER* player = ACTUAL_PLAYER::create();
    player->current_reputation = 65000;
    EXPECT_EQ(get_record_sort_weight(player), 32767);
    for (DATABASE_RECORD* record : std::initializer_list<DATABASE_RECORD*>{award, club, team, stadium, player})
        record->destroy(1);
}

TEST(RecordNames, TokensMatchDifferentWords) {
    ASSERT_LE(vhcore::init_text_services(), 0);  // diacritics go through ICU
    struct CASE {
        const char* name;
        std::vector<const char*> tokens;
        bool loose;
        bool matches;
    } cases[] = {
        {"Jean-Luc Pérez", {"perez", "luc"}, false, true},
        {"Jean-Luc Pérez", {"luc", "luc"}, false, false},  // one word per token
        {"Anna Maria", {"ann", "mar"}, false, true},
        {"Anna Maria", {"nna"}, false, true},
        {"Christopher", {"stop"}, false, true},
        {"Christopher", {"stop"}, true, false},  // loose: long words must begin nearly alike
        {"Alexandra", {"alxandra"}, true, true},  // one character off
        {"Alexandra", {"axndr"}, true, false},
        {"Bo", {"bob"}, true, false},
        {"Mark Ma", {"ma", "mark"}, false, true},  // "ma" gives "Mark" up to the second token
    };
    for (const CASE& c : cases) {
        std::vector<vhcore::STRING> tokens(c.tokens.begin(), c.tokens.end());
        EXPECT_EQ(match_name_against_tokens(vhcore::STRING(c.name), tokens, c.loose), c.matches)
            << c.name << " / " << c.tokens[0];
    }
}

}  // namespace
}  // namespace db
