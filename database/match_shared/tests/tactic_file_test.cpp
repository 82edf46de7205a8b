#include "database/match_shared/tactic_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "database/match_shared/hair_configuration.h"
#include "database/match_shared/match_constants.h"
#include "database/match_shared/sample_match_data.h"
#include "database/match_shared/tactic_loader.h"
#include "generic/core/unicode.h"
#include "generic/files/data_file_streams.h"
#include "generic/files/tests/temp_tree.h"
#include "generic/object/tests/byte_streams.h"
#include "generic/resources/json_resource.h"
#include "generic/resources/resource_manager.h"
#include "generic/resources/xml_resource.h"
#include "generic/streams/stream_values.h"
#include "generic/translation/translation_manager.h"

namespace vhmatch {
namespace {

using namespace vhmatchshared;
using vhcore::STRING;
using vhcore::testing::BYTE_INPUT_STREAM;
using vhcore::testing::BYTE_OUTPUT_STREAM;
using vhcore::testing::BYTES;

BYTES body_of(const TACTIC& tactic) {
    BYTE_OUTPUT_STREAM out;
    EXPECT_TRUE(write_tactic_body(tactic, out));
    return out.bytes;
}

TEST(TacticFiles, BodiesRoundTrip) {
    const VERSION_STAMP old_stamp{{21, 4, 0, 0}};
    TACTIC tactic(old_stamp, true);
    tactic.set_from_formation(9, true, true, false);
    tactic.header.name = STRING("Back Three");
    tactic.header.style_id = 600000101;
    tactic.header.position_set.set(33, true);
    tactic.texts[1] = STRING("second");
    tactic.slot_lists[4].resize(2);
    tactic.code_lists[5].push_back({1, 2, 3});
    tactic.extra.extra_entries[10].b3 = 7;
    tactic.routines.stored_routines(DEFEND_FREE_KICK_DEEP, 1)[0]->name = STRING("Wall");
    const BYTES bytes = body_of(tactic);
    EXPECT_EQ((BYTES{bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6]}),
              (BYTES{0x22, 37, 0, 21, 4, 0, 0}));

    TACTIC back;
    BYTE_INPUT_STREAM in(bytes);
    ASSERT_TRUE(read_tactic_body(back, in));
    EXPECT_EQ(in.position, static_cast<int64_t>(bytes.size()));
    EXPECT_EQ(back.header.name.view(), "Back Three");
    EXPECT_EQ(back.header.style_id, 600000101);
    EXPECT_EQ(back.header.position_set, tactic.header.position_set);
    EXPECT_EQ(back.title.view(), tactic.title.view());
    EXPECT_EQ(back.texts[1].view(), "second");
    for (int i = 0; i < TACTIC_SLOTS; ++i) EXPECT_EQ(back.slots[i], tactic.slots[i]) << i;
    EXPECT_EQ(back.slot_lists, tactic.slot_lists);
    EXPECT_EQ(back.code_lists, tactic.code_lists);
    EXPECT_EQ(back.extra, tactic.extra);
    EXPECT_EQ(back.routines.stored_routines(DEFEND_FREE_KICK_DEEP, 1)[0]->name.view(), "Wall");
    EXPECT_TRUE(back.routines.default_routine(ATTACK_CORNER, 1).equals(tactic.routines.default_routine(ATTACK_CORNER, 1)));
    // Whatever the file carried, the stamps are the current version's.
    EXPECT_EQ(back.header.header_stamp, CURRENT_VERSION_STAMP);
    EXPECT_EQ(back.slot_stamp, CURRENT_VERSION_STAMP);
    EXPECT_EQ(back.tactic_stamp, CURRENT_VERSION_STAMP);
    EXPECT_EQ(body_of(back).size(), bytes.size());
}

// A body of an older version: with or without the marker, with a two-byte
// stamp before version 37.
BYTES older_body(const BYTES& current, int16_t version, bool marker) {
    BYTES body;
    if (marker) body.push_back(0x22);
    body.push_back(static_cast<uint8_t>(version));
    body.push_back(static_cast<uint8_t>(version >> 8));
    const size_t stamp_bytes = version >= 37 ? 4 : 2;
    for (size_t i = 0; i < stamp_bytes; ++i) body.push_back(9);
    body.insert(body.end(), current.begin() + 7, current.end());
    return body;
}

TEST(TacticFiles, MarkerVersionsAndStamps) {
    TACTIC tactic(CURRENT_VERSION_STAMP, true);
    tactic.header.name = STRING("Old");
    const BYTES current = body_of(tactic);
    for (const bool marker : {true, false}) {
        for (const int16_t version : {33, 36, 37, 40}) {
            TACTIC back;
            BYTE_INPUT_STREAM in(older_body(current, version, marker));
            EXPECT_TRUE(read_tactic_body(back, in)) << version << marker;
            EXPECT_EQ(back.header.name.view(), "Old");
        }
    }
    TACTIC refused;
    BYTE_INPUT_STREAM too_old(older_body(current, 32, true));
    EXPECT_FALSE(read_tactic_body(refused, too_old));
    BYTE_INPUT_STREAM empty(BYTES{});
    EXPECT_FALSE(read_tactic_body(refused, empty));
}

TEST(TacticFiles, HeaderRecordVersions) {
    TACTIC_HEADER header;
    header.name = STRING("Named");
    header.style_id = 77;
    header.header_flag = 3;
    BYTE_OUTPUT_STREAM out;
    ASSERT_TRUE(write_tactic_header(header, out));
    // Version 2 reads the name but not the style id; version 1 no name.
    for (const uint8_t version : {1, 2, 3}) {
        BYTES bytes = out.bytes;
        bytes[0] = version;
        if (version < 3) bytes.resize(bytes.size() - 4);
        if (version < 2) bytes.resize(bytes.size() - 4 - 5);
        TACTIC_HEADER back;
        back.name = STRING("before");
        back.style_id = 5;
        BYTE_INPUT_STREAM in(bytes);
        ASSERT_TRUE(read_tactic_header(back, in)) << int(version);
        EXPECT_EQ(back.header_flag, 3);
        EXPECT_EQ(back.name.view(), version >= 2 ? "Named" : "");
        EXPECT_EQ(back.style_id, version >= 3 ? 77 : 5);
    }
}

TEST(TacticFiles, ListsByteZeroLeavesBothMaps) {
    TACTIC tactic;
    BYTES bytes = body_of(tactic);  // no lists: the byte is 0
    TACTIC back;
    back.code_lists[3].push_back({});
    back.slot_lists[1].resize(1);
    BYTE_INPUT_STREAM in(bytes);
    ASSERT_TRUE(read_tactic_body(back, in));
    EXPECT_EQ(back.code_lists.size(), 1u);
    EXPECT_EQ(back.slot_lists.size(), 1u);
}

TEST(TacticFiles, CutBodiesFail) {
    TACTIC tactic(CURRENT_VERSION_STAMP, true);
    tactic.code_lists[1].push_back({1, 1, 1});
    const BYTES bytes = body_of(tactic);
    for (size_t length = 0; length < bytes.size(); length += 37) {
        TACTIC back;
        BYTE_INPUT_STREAM in(BYTES(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)));
        EXPECT_FALSE(read_tactic_body(back, in)) << length;
    }
}

class TacticFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tree.ok());
        user_folders = std::make_unique<vhcore::testing::TEMP_USER_FOLDERS>(tree);
        files = vhcore::FILE_MANAGER::exists() ? vhcore::FILE_MANAGER::get_instance_pointer()
                                               : vhcore::FILE_MANAGER::create_instance();
        files->initialise();
        tree.make_folder("data");
        folder = tree.item("data/");
    }
    void TearDown() override { files->shutdown_instance(); }

    vhcore::testing::TEMP_TREE tree;
    std::unique_ptr<vhcore::testing::TEMP_USER_FOLDERS> user_folders;
    vhcore::FILE_MANAGER* files = nullptr;
    vhcore::FILE_ITEM_REFERENCE folder;
};

TEST_F(TacticFolderTest, FilesAndTheirHeaders) {
    TACTIC tactic(CURRENT_VERSION_STAMP, true);
    tactic.header.name = STRING("On disk");
    ASSERT_TRUE(save_tactic_file(tactic, folder.get(), STRING("saved")));
    TACTIC back;
    ASSERT_TRUE(load_tactic_file(back, folder.get(), STRING("saved")));
    EXPECT_EQ(back.header.name.view(), "On disk");
    EXPECT_FALSE(load_tactic_file(back, folder.get(), STRING("missing")));
    EXPECT_FALSE(load_tactic_file(back, nullptr, STRING("saved")));

    // The header version must be 30 or more, as a whole 16-bit word.
    const BYTES body = body_of(tactic);
    for (const uint16_t version : {29, 30, 200, 0x101}) {
        vhcore::OUTPUT_STREAM_REFERENCE out = vhcore::create_data_file_for_writing(
            folder.get(), STRING("versioned"), match_file_names().tactic_extension, version, 0);
        ASSERT_TRUE(out);
        out->write(body.data(), static_cast<int64_t>(body.size()));
        out->flush();
        out.reset();
        EXPECT_EQ(load_tactic_file(back, folder.get(), STRING("versioned")), version >= 30) << version;
    }
    // Another type code is refused.
    vhcore::OUTPUT_STREAM_REFERENCE other = vhcore::create_data_file_for_writing(
        folder.get(), STRING("typed"), match_file_names().tactic_extension, 30, 0);
    other.reset();
    vhcore::OUTPUT_STREAM_REFERENCE strategy = vhcore::create_data_file_for_writing(
        folder.get(), STRING("strategy"), match_file_names().strategy_extension, 30, 0);
    strategy->write(body.data(), static_cast<int64_t>(body.size()));
    strategy->flush();
    strategy.reset();
    tree.write("data/strategy.tac", tree.read("data/strategy.stra"));
    EXPECT_FALSE(load_tactic_file(back, folder.get(), STRING("strategy")));
}

// ---------------------------------------------------------------- the loader

class TacticLoaderTest : public TacticFolderTest {
protected:
    void SetUp() override {
        TacticFolderTest::SetUp();
        ASSERT_LE(vhcore::init_text_services(), 0);
        ASSERT_TRUE(write_sample_match_data(folder.get()));
        match_folder = vhcore::SYMBOL::intern("match_folder");
        files->set_special_item(match_folder, tree.item("data/match/"));
        resources = vhapplication::RESOURCE_MANAGER::create_instance();
        ASSERT_TRUE(resources->initialise(vhapplication::PARSER_FACTORY()));
        resources->register_resource_type(&vhapplication::XML_RESOURCE_TYPE_IMP::get_instance());
        resources->register_resource_type(&vhapplication::JSON_RESOURCE_TYPE::get_instance());
        translations = vhtranslation::TRANSLATION_MANAGER::create({});
        translations->set_language(vhcore::SYMBOL::intern("english"));
    }
    void TearDown() override {
        TACTIC_LOADER::destroy_instance();
        vhtranslation::TRANSLATION_MANAGER::destroy();
        resources->clear_and_forget_types();
        vhapplication::RESOURCE_MANAGER::destroy_instance();
        files->set_special_item(match_folder, vhcore::FILE_ITEM_REFERENCE());
        TacticFolderTest::TearDown();
    }
    void scan() {
        resources->add_resource_root(tree.item("data/resources/").get(), vhcore::SYMBOL());
        ASSERT_EQ(resources->scan_roots(), 0);
    }
    // The sample's style records, then `more`.
    void write_styles(const std::string& more) {
        std::string xml = tree.read("data/resources/tactics/styles.xml");
        xml.insert(xml.rfind("  </list>"), more);
        tree.write("data/resources/tactics/styles.xml", xml);
    }

    vhcore::SYMBOL match_folder;
    vhapplication::RESOURCE_MANAGER* resources = nullptr;
    vhtranslation::TRANSLATION_MANAGER* translations = nullptr;
};

TEST_F(TacticLoaderTest, TheSampleStylesLoad) {
    scan();
    TACTIC_LOADER& loader = TACTIC_LOADER::get_instance();
    const auto& styles = loader.get_styles();
    ASSERT_EQ(styles.size(), 3u);
    EXPECT_EQ(loader.tactics.size(), 10u);
    ASSERT_EQ(loader.strategies.size(), 3u);
    EXPECT_EQ(loader.strategy_file_names[1].view(), "lantern_build");
    EXPECT_EQ(loader.strategies[1].header.name.view(), "Lantern Build-Up");
    EXPECT_EQ(loader.strategies[1].hint.view(), "Keep the ball and wait for the gap to open.");
    EXPECT_EQ(loader.strategies[1].header.style_id, 600000102);
    EXPECT_EQ(loader.strategies[1].style_id_copy, 600000102);

    const TACTICAL_STYLE& press = *styles[0];
    EXPECT_EQ(press.text.view(), "Harbour Press");
    ASSERT_EQ(press.tactics.size(), 4u);
    // Sorted by file name; each shows its formation and the style's text.
    EXPECT_EQ(press.tactics[0].tactic_name.view(), "back_three");
    EXPECT_EQ(press.tactics[3].tactic_name.view(), "wide_trap");
    const std::string shown(press.tactics[0].display_text.view());
    EXPECT_NE(shown.find(" - Harbour Press"), std::string::npos) << "[" << shown << "]";
    for (const auto& tactic : loader.tactics) EXPECT_EQ(tactic->state_flag, 0);
    // Every tactic carries its style's id; the stamps are current.
    EXPECT_EQ(loader.tactics.back()->header.style_id, 600000103);
    EXPECT_EQ(loader.tactics.back()->tactic_stamp, CURRENT_VERSION_STAMP);

    EXPECT_EQ(loader.get_style_text(2).view(), "Ridge Direct");
    EXPECT_TRUE(loader.get_style_text(9).is_empty());
}

TEST_F(TacticLoaderTest, EdgesOfTheStyleRecords) {
    tree.make_folder("data/match/tactics/empty_style");
    write_styles(
        "    <record><integer id=\"id\" value=\"1\"/><string id=\"folder\" value=\"empty_style\"/>"
        "<string id=\"text\" value=\"Second of index 1\"/></record>\n"
        "    <record><integer id=\"id\" value=\"5\"/><string id=\"text\" value=\"No folder\"/></record>\n"
        "    <record><integer id=\"id\" value=\"6\"/><string id=\"folder\" value=\"no_such_folder\"/></record>\n"
        "    <record><integer id=\"id\" value=\"7\"/><integer id=\"tactical_style_id\" value=\"42\"/>"
        "<string id=\"folder\" value=\"ridge_direct\"/></record>\n");
    scan();
    TACTIC_LOADER& loader = TACTIC_LOADER::get_instance();
    const auto& styles = loader.get_styles();
    // The empty folder gives a style without tactics; no folder, or a folder
    // that is not there, gives none; the same folder twice loads twice.
    ASSERT_EQ(styles.size(), 5u);
    EXPECT_TRUE(styles[3]->tactics.empty());
    EXPECT_EQ(styles[4]->tactics.size(), 3u);
    EXPECT_EQ(loader.tactics.size(), 13u);
    EXPECT_EQ(loader.tactics.back()->header.style_id, 42);
    // The first style of a repeated index wins.
    EXPECT_EQ(loader.get_style_text(1).view(), "Lantern Build-Up");
    EXPECT_EQ(loader.strategies.size(), 4u);  // ridge_direct's strategy twice
}

TEST_F(TacticLoaderTest, ALanguageChangeRebuilds) {
    scan();
    TACTIC_LOADER& loader = TACTIC_LOADER::get_instance();
    EXPECT_EQ(loader.get_styles()[2]->tactics.size(), 3u);
    // A tactic added meanwhile is seen only after the language changed.
    TACTIC extra(CURRENT_VERSION_STAMP, true);
    ASSERT_TRUE(save_tactic_file(extra, tree.item("data/match/tactics/ridge_direct/").get(), STRING("added")));
    EXPECT_EQ(loader.get_styles()[2]->tactics.size(), 3u);
    translations->set_language(vhcore::SYMBOL::intern("french"));
    EXPECT_EQ(loader.get_styles()[2]->tactics.size(), 4u);
    EXPECT_EQ(loader.tactics.size(), 11u);
    EXPECT_EQ(loader.loaded_language, vhcore::SYMBOL::intern("french"));
}

TEST_F(TacticLoaderTest, TheSampleHairConfigurationLoadsOnce) {
    scan();
    ASSERT_TRUE(HAIR_CONFIGURATION::create_instance());
    HAIR_CONFIGURATION& config = HAIR_CONFIGURATION::get_instance();
    EXPECT_EQ(&config, HAIR_CONFIGURATION::get_instance_pointer());
    EXPECT_EQ(config.items.size(), 14u);
    ASSERT_EQ(config.head_hair_colours.size(), 6u);
    EXPECT_EQ(config.head_hair_colours[0].name.view(), "Unknown");
    EXPECT_EQ(config.head_hair_colours[1].name.view(), "Raven");
    EXPECT_EQ(config.ui_head_hair_colours.size(), 3u);
    // Any seed finds a staff member's facial hair among the staff items.
    const HAIR_ITEM& chosen = config.choose_facial_hair(7, 99, true, false);
    EXPECT_TRUE(chosen.is_facial_hair);
    EXPECT_TRUE(chosen.flags & HAIR_STAFF);
    HAIR_CONFIGURATION::destroy_instance();
}

TEST_F(TacticLoaderTest, NothingWithoutTheResourceOrTheFolder) {
    TACTIC_LOADER& loader = TACTIC_LOADER::get_instance();
    EXPECT_TRUE(loader.get_styles().empty());  // no roots scanned: no "tactics/styles"
    EXPECT_TRUE(loader.strategies.empty());
    files->set_special_item(match_folder, vhcore::FILE_ITEM_REFERENCE());
    EXPECT_FALSE(TACTIC_LOADER::get_tactics_folder());
}

}  // namespace
}  // namespace vhmatch
