#include "database/database/database_changes.h"

#include <gtest/gtest.h>

#include "database/database/tests/database_test_support.h"
#include "database/records/context_values.h"
#include "database/records/record_hook.h"
#include "generic/logging/tests/log_capture.h"
#include "generic/translation/number_formatters.h"
#include "generic/translation/translation_manager.h"

namespace db {
namespace {

using testing::DatabaseTest;
using testing::code;
using vhcore::RECORD;
using vhcore::TYPED_LIST;
using vhcore::TYPED_VALUE;

// Stands in for the records' setters: 'okay' takes any value, 'fail'
// refuses with an error text, 'nest' applies two changes as consequences,
// 'vers' notes the version it was set under.
class TEST_SETTERS final : public EXTERN_DATABASE_RECORD {
public:
    const vhcore::PERSISTENT_CLASS_INFO& get_class_info() const override {
        static const vhcore::CLASS_INFO_TEMPLATE<TEST_SETTERS> info(code("zzts"), code("zzts"), "TEST_SETTERS");
        return info;
    }
    bool set_property_hook(DATABASE_RECORD& record, FOUR_CHAR_CODE property, const TYPED_VALUE& value) override {
        ++calls;
        seen_version = context_values().get(code("vers"));
        if (property == code("okay")) return true;
        if (property == code("fail")) {
            set_context_value(code("dber"), TYPED_VALUE("refused"));
            set_context_value(code("cnfm"), TYPED_VALUE("sure?"));
            return false;
        }
        if (property == code("nest")) {
            for (const int value_number : {1, 2}) {
                RECORD change;
                change.add(code("dtty"), TYPED_VALUE(record.get_record_type()));
                change.add(code("duni"), TYPED_VALUE(record.unique_id));
                change.add(code("prty"), TYPED_VALUE(static_cast<unsigned>(code("okay"))));
                change.add(code("nwvl"), TYPED_VALUE(value_number));
                apply_database_change(*DATABASE::get_instance_pointer(), change, true);
            }
            return value.get_int() != 0;
        }
        return false;
    }
    int calls = 0;
    TYPED_VALUE seen_version;
};

class ChangeTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        vhtranslation::TRANSLATION_MANAGER::create({});
        vhtranslation::register_number_formatters();
        setters = new TEST_SETTERS();
        set_record_property_hook(setters);
        club = add<CLUB>(RECORD_TYPE_CLUB, 500);
        // The channel is off until the user's settings switch it on.
        database_changes_log_channel.flags |= vhcore::LOG_ENABLED;
    }
    void TearDown() override {
        database_changes_log_channel.flags &= ~vhcore::LOG_ENABLED;
        set_record_property_hook(nullptr);
        vhtranslation::TRANSLATION_MANAGER::destroy();
        DatabaseTest::TearDown();
    }
    static RECORD change(int32_t type, TYPED_VALUE key, const char (&property)[5], TYPED_VALUE value = TYPED_VALUE(1)) {
        RECORD made;
        made.add(code("dtty"), TYPED_VALUE(type));
        made.add(code("duni"), std::move(key));
        made.add(code("prty"), TYPED_VALUE(static_cast<unsigned>(code(property))));
        made.add(code("nwvl"), std::move(value));
        return made;
    }
    TEST_SETTERS* setters = nullptr;
    CLUB* club = nullptr;
};

TEST_F(ChangeTest, ChangesThatAreSkipped) {
    RECORD empty;
    EXPECT_TRUE(apply_database_change(*database, empty, false, false, true, true));
    EXPECT_EQ(database->applied_change_count, 0);
    EXPECT_FALSE(context_values().has(code("vers")));

    RECORD not_language = change(RECORD_TYPE_CLUB, TYPED_VALUE(500), "okay");
    not_language.add(code("UpAC"), TYPED_VALUE(true));
    EXPECT_TRUE(apply_database_change(*database, not_language, false, false, true, true, true, nullptr, nullptr,
                                      false, nullptr, true));
    EXPECT_EQ(database->applied_change_count, 0);
    EXPECT_EQ(setters->calls, 0);

    // Made for another language: skipped, not refused.
    database->database_languages = {8};
    RECORD other_language = change(RECORD_TYPE_CLUB, TYPED_VALUE(500), "fail");
    other_language.add(code("ISLF"), TYPED_VALUE(true));
    other_language.add(code("CULN"), TYPED_VALUE(9));
    EXPECT_TRUE(apply_database_change(*database, other_language));
    EXPECT_EQ(setters->calls, 0);
    other_language.set(code("CULN"), TYPED_VALUE(8));
    other_language.set(code("prty"), TYPED_VALUE(static_cast<unsigned>(code("okay"))));
    EXPECT_TRUE(apply_database_change(*database, other_language));
    EXPECT_EQ(setters->calls, 1);
}

TEST_F(ChangeTest, MissingRecordsFailOnlyWhenAsked) {
    vhcore::testing::LOG_CAPTURE capture({.channel = &database_changes_log_channel});
    RECORD missing = change(RECORD_TYPE_CLUB, TYPED_VALUE(501), "okay");
    missing.add(code("vers"), TYPED_VALUE(3400));
    EXPECT_TRUE(apply_database_change(*database, missing, false, false, false));
    EXPECT_TRUE(capture.texts().empty());
    EXPECT_FALSE(apply_database_change(*database, missing, false, false, true));
    ASSERT_EQ(capture.texts().size(), 1u);
    EXPECT_NE(capture.texts()[0].find("Could not find record 501 in table 3"), std::string::npos)
        << capture.texts()[0];
    EXPECT_FALSE(context_values().has(code("vers")));
    RECORD no_table = change(40, TYPED_VALUE(501), "okay");
    EXPECT_FALSE(apply_database_change(*database, no_table));
    EXPECT_EQ(setters->calls, 0);
}

TEST_F(ChangeTest, KeysAreCompletedAndTheContextPublished) {
    RECORD by_id = change(RECORD_TYPE_CLUB, TYPED_VALUE(500), "okay");
    by_id.add(code("vers"), TYPED_VALUE(3400));
    RECORD context;
    context.add(code("zzcx"), TYPED_VALUE(7));
    by_id.add(code("cotx"), TYPED_VALUE(std::move(context)));
    ASSERT_TRUE(apply_database_change(*database, by_id));
    EXPECT_EQ(by_id.get(code("duni")).get_int(), record_key_to_int64({500, 500}));
    EXPECT_EQ(setters->seen_version.get_int(), 3400);
    EXPECT_FALSE(context_values().has(code("vers")));
    EXPECT_FALSE(context_values().has(code("zzcx")));
    EXPECT_EQ(context_values().get(code("dtty")).get_int(), RECORD_TYPE_CLUB);
    EXPECT_EQ(context_values().get(code("duni")).get_int(), record_key_to_int64({500, 0}));
    EXPECT_FALSE(context_values().get_bool(code("iIGE")));

    // A running game's edit carries no version; stamping gives it 3506.
    RECORD in_game = change(RECORD_TYPE_CLUB, TYPED_VALUE(500), "okay");
    ASSERT_TRUE(apply_database_change(*database, in_game));
    EXPECT_TRUE(context_values().get_bool(code("iIGE")));
    RECORD stamped = change(RECORD_TYPE_CLUB, TYPED_VALUE(500), "okay");
    ASSERT_TRUE(apply_database_change(*database, stamped, false, false, true, false, true, nullptr, nullptr, true));
    EXPECT_EQ(stamped.get(code("vers")).get_int(), 3506);
    EXPECT_FALSE(context_values().get_bool(code("iIGE")));
}

TEST_F(ChangeTest, OnlyCountedChangesAreCounted) {
    struct CASE {
        int counted_entry;  // -1: none
        bool count_by_default;
        int32_t added;
    } cases[] = {{0, true, 0}, {-1, true, 1}, {-1, false, 0}, {1, false, 1}};
    for (const CASE& c : cases) {
        RECORD counted = change(RECORD_TYPE_CLUB, TYPED_VALUE(500), "okay");
        if (c.counted_entry >= 0) counted.add(code("UpAC"), TYPED_VALUE(c.counted_entry != 0));
        const int32_t before = database->applied_change_count;
        apply_database_change(*database, counted, false, false, true, c.count_by_default);
        EXPECT_EQ(database->applied_change_count - before, c.added);
        EXPECT_EQ(database->last_change_counted, c.added == 1);
    }
}

TEST_F(ChangeTest, RefusalsReportOrLogAndLeaveNoVersion) {
    vhcore::testing::LOG_CAPTURE capture({.channel = &database_changes_log_channel});
    RECORD refused = change(RECORD_TYPE_CLUB, TYPED_VALUE(500), "fail");
    refused.add(code("vers"), TYPED_VALUE(3400));
    vhcore::STRING confirmation;
    vhcore::STRING error;
    EXPECT_FALSE(apply_database_change(*database, refused, false, false, true, false, false, &confirmation, &error));
    EXPECT_STREQ(confirmation.c_str(), "sure?");
    EXPECT_STREQ(error.c_str(), "refused");
    EXPECT_FALSE(context_values().has(code("vers")));
    EXPECT_TRUE(capture.texts().empty());
    EXPECT_FALSE(context_values().get_bool(code("cnch")));

    EXPECT_FALSE(apply_database_change(*database, refused));
    ASSERT_EQ(capture.texts().size(), 1u);
    EXPECT_NE(capture.texts()[0].find("500 - "), std::string::npos) << capture.texts()[0];
    EXPECT_NE(capture.texts()[0].find(": fail, 1"), std::string::npos) << capture.texts()[0];
}

TEST_F(ChangeTest, NestedChangesComeBackInOrder) {
    RECORD top = change(RECORD_TYPE_CLUB, TYPED_VALUE(500), "nest");
    TYPED_LIST consequences;
    ASSERT_TRUE(apply_database_change(*database, top, false, false, true, false, true, nullptr, nullptr, true,
                                      &consequences));
    ASSERT_EQ(consequences.size(), 2u);
    EXPECT_EQ(consequences[0].get_record().get(code("nwvl")).get_int(), 1);
    EXPECT_EQ(consequences[1].get_record().get(code("nwvl")).get_int(), 2);
    EXPECT_EQ(setters->calls, 3);
    // The setter's refusal after its consequences: they stay applied.
    RECORD refusing = change(RECORD_TYPE_CLUB, TYPED_VALUE(500), "nest", TYPED_VALUE(0));
    TYPED_LIST second;
    EXPECT_FALSE(apply_database_change(*database, refusing, false, false, true, false, true, nullptr, nullptr, false,
                                       &second));
    EXPECT_EQ(second.size(), 2u);
    EXPECT_FALSE(context_values().has(code("vers")));
}

TEST_F(ChangeTest, ClientChangesAreKeptWithTheirReferencesNormalised) {
    TEAM* team = add<TEAM>(RECORD_TYPE_TEAM, 77, 7007);
    RECORD client = change(RECORD_TYPE_CLUB, TYPED_VALUE(500), "okay");
    client.add(code("ISCF"), TYPED_VALUE(true));
    RECORD inner;
    inner.add(code("Ttea"), TYPED_VALUE(77));
    inner.add(code("Pers"), TYPED_VALUE(123));  // no such person: left alone
    client.add(code("zzin"), TYPED_VALUE(std::move(inner)));
    ASSERT_TRUE(apply_database_change(*database, client, false, true));
    ASSERT_EQ(database->client_changes.size(), 1u);
    const RECORD& kept = database->client_changes[0].get_record().get(code("zzin")).get_record();
    EXPECT_EQ(kept.get(code("Ttea")).get_int(), record_key_to_int64({77, 7007}));
    EXPECT_EQ(kept.get(code("Pers")).get_int(), 123);
    EXPECT_NE(team, nullptr);
    RECORD not_kept = change(RECORD_TYPE_CLUB, TYPED_VALUE(500), "okay");
    ASSERT_TRUE(apply_database_change(*database, not_kept, false, true));
    EXPECT_EQ(database->client_changes.size(), 1u);
}

TEST_F(ChangeTest, JournalsTakeTheCurrentRecordFromTheContext) {
    RECORD applied = change(RECORD_TYPE_CLUB, TYPED_VALUE(500), "okay");
    applied.add(code("UpAC"), TYPED_VALUE(true));
    ASSERT_TRUE(apply_database_change(*database, applied));
    database->record_pending_person_change(code("Pnam"), TYPED_VALUE("Ada"));
    database->defer_change(code("Cnam"), TYPED_VALUE("Town"));
    database->defer_edt_line(vhcore::STRING("LINE"));
    ASSERT_EQ(database->pending_person_changes.size(), 1u);
    const RECORD& pending = database->pending_person_changes[0].get_record();
    EXPECT_EQ(pending.get(code("dtty")).get_int(), RECORD_TYPE_CLUB);
    EXPECT_EQ(pending.get(code("prty")).get_unsigned(), code("Pnam"));
    EXPECT_EQ(pending.get(code("vers")).get_int(), 0);
    EXPECT_TRUE(pending.get_bool(code("UpAC")));
    ASSERT_EQ(database->deferred_changes.size(), 1u);
    EXPECT_FALSE(database->deferred_changes[0].get_record().has(code("UpAC")));
    EXPECT_EQ(database->deferred_edt_lines.size(), 1u);
}

}  // namespace
}  // namespace db
