// Change archives: which archives are applied, in which order, which are
// refused and with what report, and what reaches the change applier.
#include "database/loading/change_archives.h"

#include <filesystem>

#include "database/loading/tests/loading_test_support.h"
#include "generic/dates/game/date_value.h"
#include "generic/files/data_file_streams.h"
#include "generic/streams/stream_values.h"

namespace db::testing {
namespace {

using vhcore::RECORD;
using vhcore::STRING;
using vhcore::TYPED_VALUE;

constexpr int32_t CITY_ID = 602000000;

class ChangeArchivesTest : public LoadingTest {
protected:
    void SetUp() override {
        LoadingTest::SetUp();
        for (const char* folder : {"db", "db/world", "db/world/changes", "db/world/deep", "db/world/deep/CHANGES",
                                   "db/world/deep/more", "db/dbc"})
            tree.make_folder(folder);
        set_data_folder(tree.item("db/world/"));
        add<CITY>(RECORD_TYPE_CITY, CITY_ID);
        today.set(10, 3, 2024, 0);
        set_change_archive_today([this] { return today; });
        key.key[0] = 7;
        key.counter[15] = 9;
    }
    void TearDown() override {
        set_change_archive_today(nullptr);
        LoadingTest::TearDown();
    }

    static RECORD spy_change(int32_t value, bool language_field = false) {
        RECORD change;
        change.add_moved(code("dtty"), TYPED_VALUE(RECORD_TYPE_CITY));
        change.add_moved(code("duni"), TYPED_VALUE(CITY_ID));
        change.add_moved(code("prty"), TYPED_VALUE(static_cast<unsigned>(SPY_PROPERTY)));
        change.add_moved(code("nwvl"), TYPED_VALUE(value));
        if (language_field) change.add_moved(code("ISLF"), TYPED_VALUE(true));
        return change;
    }

    void archive(const std::string& folder, const char* name, uint16_t version, std::vector<RECORD> changes,
                 RECORD header = {}, bool enciphered = true) {
        CHANGE_ARCHIVE_CONTENT content;
        content.first_header = std::move(header);
        content.changes = std::move(changes);
        ASSERT_TRUE(write_change_archive(*tree.item(folder), STRING(name), version, content, key, enciphered));
    }

    std::vector<int64_t> applied() const {
        std::vector<int64_t> values;
        for (const NOTED_CHANGE& change : spy->noted) values.push_back(change.value);
        return values;
    }

    void main_pass() { load_change_archives(*database, CHANGE_ARCHIVE_MAIN_PASS); }

    cvdate::VH_DATE today;
    vhcrypt::KEY_RECORD key;
};

TEST_F(ChangeArchivesTest, VersionsAndPlaces) {
    archive("db/world/", "v6", 6, {spy_change(6)});
    archive("db/world/", "v7", 7, {spy_change(7)});
    archive("db/world/deep/more/", "v5", 5, {spy_change(5)});
    for (const uint16_t version : {4, 9998, 9999}) archive("db/world/", ("old" + std::to_string(version)).c_str(), version, {spy_change(version)});
    archive("db/world/changes/", "kept", 6, {spy_change(100)});
    archive("db/world/deep/CHANGES/", "kept", 6, {spy_change(101)});
    archive("db/dbc/", "beside", 6, {spy_change(200)});
    main_pass();
    std::vector<int64_t> values = applied();
    ASSERT_EQ(values.size(), 4u);
    // The archive beside the database comes last.
    EXPECT_EQ(values.back(), 200);
    values.pop_back();
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, (std::vector<int64_t>{5, 6, 7}));
    EXPECT_TRUE(host().comp_errors().empty());
    EXPECT_TRUE(database->current_change_archive_name.is_empty());
}

TEST_F(ChangeArchivesTest, ArchivesThatAreNotEncipheredAreRefused) {
    archive("db/world/", "plain5", 5, {spy_change(5)}, {}, false);
    archive("db/world/", "plain6", 6, {spy_change(6)}, {}, false);
    main_pass();
    EXPECT_TRUE(applied().empty());
    ASSERT_EQ(host().comp_errors().size(), 1u);
    const std::string report = host().comp_errors()[0].c_str();
    EXPECT_EQ(report.rfind(NON_ENCRYPTED_ARCHIVE_MESSAGE, 0), 0u) << report;
    EXPECT_NE(report.find("plain5"), std::string::npos);
}

TEST_F(ChangeArchivesTest, KeyLengthsOtherThan16AreRefused) {
    archive("db/world/", "odd", 6, {spy_change(6)});
    std::string bytes = tree.read("db/world/odd.dbc");
    // The key length follows the header and the enciphered flag.
    bytes[9] = 8;
    tree.write("db/world/odd.dbc", bytes);
    main_pass();
    EXPECT_TRUE(applied().empty());
}

TEST_F(ChangeArchivesTest, ExpiryDates) {
    cvdate::VH_DATE yesterday = today.minus_days(1);
    archive("db/world/", "today", 6, {spy_change(1)},
            RECORD(code("TDED"), cvdate::VH_DATE_TYPED_TRAITS::to_typed_value(today)));
    archive("db/world/", "yesterday", 6, {spy_change(2)},
            RECORD(code("TDED"), cvdate::VH_DATE_TYPED_TRAITS::to_typed_value(yesterday)));
    archive("db/world/", "text", 6, {spy_change(3)}, RECORD(code("TDED"), TYPED_VALUE(STRING("2099-01-01"))));
    main_pass();
    EXPECT_EQ(applied(), std::vector<int64_t>{1});
    ASSERT_EQ(host().comp_errors().size(), 2u);
    for (const STRING& report : host().comp_errors())
        EXPECT_EQ(std::string(report.c_str()).rfind(EXPIRED_ARCHIVE_MESSAGE, 0), 0u) << report.c_str();
}

TEST_F(ChangeArchivesTest, ATruncatedArchiveAppliesItsPrefix) {
    // Enough changes for several compressed blocks.
    std::vector<RECORD> changes;
    for (int32_t value = 0; value < 4000; ++value) {
        RECORD change = spy_change(value);
        change.add_moved(code("pad "), TYPED_VALUE(STRING(std::string(60, static_cast<char>('a' + value % 26)).c_str())));
        changes.push_back(std::move(change));
    }
    for (const uint16_t version : {5, 6}) {
        spy->noted.clear();
        archive("db/world/", "long", version, changes);
        archive("db/world/deep/", "after", 6, {spy_change(-1)});
        const std::string bytes = tree.read("db/world/long.dbc");
        tree.write("db/world/long.dbc", bytes.substr(0, bytes.size() - bytes.size() / 4));
        main_pass();
        const std::vector<int64_t> values = applied();
        ASSERT_GE(values.size(), 2u) << version;
        EXPECT_LT(values.size(), 4001u) << version;
        for (size_t i = 0; i + 1 < values.size(); ++i) EXPECT_EQ(values[i], static_cast<int64_t>(i)) << version;
        EXPECT_EQ(values.back(), -1) << version;
    }
}

TEST_F(ChangeArchivesTest, WhatReachesTheApplier) {
    RECORD client = spy_change(1);
    client.add_moved(code("ISCF"), TYPED_VALUE(true));
    archive("db/world/", "client", 6, {client});
    // A language field of another language's archive is not applied; the
    // same change of an archive without language is.
    archive("db/world/", "other", 6, {spy_change(2, true)}, RECORD(code("CULN"), TYPED_VALUE(11)));
    archive("db/world/deep/", "none", 6, {spy_change(3, true)});
    database->database_languages = {8};
    main_pass();
    std::vector<int64_t> values = applied();
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, (std::vector<int64_t>{1, 3}));
    EXPECT_TRUE(database->client_changes.is_empty());
}

TEST_F(ChangeArchivesTest, TheLanguagePassTakesTheCurrentLanguage) {
    archive("db/world/", "english", 6, {spy_change(8, true), spy_change(80)}, RECORD(code("CULN"), TYPED_VALUE(8)));
    archive("db/world/", "german", 6, {spy_change(11, true)}, RECORD(code("CULN"), TYPED_VALUE(11)));
    archive("db/world/deep/", "any", 6, {spy_change(1, true), spy_change(10)});
    database->database_languages = {8};
    load_change_archives(*database, CHANGE_ARCHIVE_LANGUAGE_PASS);
    EXPECT_TRUE(applied().empty());
    database->load_language_archives = true;
    load_change_archives(*database, CHANGE_ARCHIVE_LANGUAGE_PASS);
    std::vector<int64_t> values = applied();
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, (std::vector<int64_t>{1, 8}));
}

TEST_F(ChangeArchivesTest, AnArchiveIsFoundByNameInAnyCase) {
    archive("db/dbc/", "Licensing2", 6, {});
    const vhcore::FILE_ITEM_REFERENCE found = find_change_archive(STRING("licensing2"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->get_name(), STRING("Licensing2"));
}

}  // namespace
}  // namespace db::testing
