#include "generic/application/settings_manager.h"

#include <gtest/gtest.h>

#include <thread>

#include "generic/application/settings_file.h"
#include "generic/application/tests/settings_test_support.h"
#include "generic/core/thread.h"
#include "generic/diagnostics/crash_reporter.h"
#include "generic/logging/log_hooks.h"
#include "generic/xml/record_parser.h"

using namespace vhcore;
using vhapplication::SETTINGS_EVENT;
using vhapplication::SETTINGS_MANAGER;
using vhapplication::testing::SETTINGS_FIXTURE;

namespace {

SYMBOL key(const char* name) { return SYMBOL::intern(name); }

std::string settings_xml(const std::string& entries) { return "<record>" + entries + "</record>"; }

class EVENT_RECORDER : public EVENT_HANDLER {
public:
    EVENT_RECORDER() {
        const uint32_t ids[] = {vhapplication::SETTING_CHANGE_REQUEST_EVENT, vhapplication::SETTING_CHANGED_EVENT,
                                vhapplication::USER_SETTINGS_CLEARED_EVENT};
        EVENT_MANAGER::get_instance_pointer()->add_handler_for_ids(this, 3, ids, get_current_thread_id());
        EVENT_MANAGER::get_instance_pointer()->process_events();  // drop what earlier tests left
        events.clear();
    }
    ~EVENT_RECORDER() override {
        EVENT_MANAGER::get_instance_pointer()->remove_handler(this, EVENT_MANAGER::ALL_EVENT_IDS, 0);
    }
    void handle_event(const REFERENCE_COUNTER<EVENT>& event) override {
        events.push_back(REFERENCE_COUNTER<SETTINGS_EVENT>(static_cast<SETTINGS_EVENT*>(event.get())));
    }
    size_t dispatch() {
        events.clear();
        EVENT_MANAGER::get_instance_pointer()->process_events();
        return events.size();
    }
    std::vector<REFERENCE_COUNTER<SETTINGS_EVENT>> events;
};

FILE_ITEM_REFERENCE g_tagged_folder;

FOLDER_LISTING_REFERENCE tagged_settings(SYMBOL tag) {
    if (!(tag == SYMBOL::intern("settings_file")) || !g_tagged_folder) return FOLDER_LISTING_REFERENCE();
    FOLDER_LISTING_REFERENCE listing(new FOLDER_LISTING());
    listing->add(g_tagged_folder.get(), true);
    return listing;
}

class SettingsManager : public ::testing::Test {
protected:
    SETTINGS_FIXTURE fixture;
};

}  // namespace

TEST_F(SettingsManager, DefaultFilesRankPlatformThenConsoleThenDefaultAndUserFolderOverShared) {
    auto& tree = fixture.tree;
    for (const char* folder : {"data/", "data/settings/", "data/settings/default/", "data/settings/console/",
                               "data/settings/windows/", "user/", "user/settings/", "shared/", "shared/settings/"}) {
        tree.make_folder(folder);
    }
    tree.write("data/settings/default/application_settings.xml",
               settings_xml("<integer id=\"p_all\" value=\"1\"/><integer id=\"p_default\" value=\"1\"/>"
                            "<integer id=\"p_two\" value=\"1\"/>"));
    tree.write("data/settings/console/application_settings.xml",
               settings_xml("<integer id=\"p_all\" value=\"2\"/><integer id=\"p_two\" value=\"2\"/>"));
    tree.write("data/settings/windows/application_settings.xml", settings_xml("<integer id=\"p_all\" value=\"3\"/>"));
    tree.write("shared/settings/user_settings.xml",
               settings_xml("<integer id=\"u_both\" value=\"10\"/><integer id=\"u_shared\" value=\"10\"/>"));
    tree.write("user/settings/user_settings.xml", settings_xml("<integer id=\"u_both\" value=\"20\"/>"));
    fixture.set_special("app_data_folder", "data/");
    fixture.set_special("user_folder", "user/");
    fixture.set_special("shared_user_folder", "shared/");
    // Tagged settings files are the weakest defaults; a folder gives all its
    // ".xml" files.
    tree.make_folder("tagged/");
    tree.write("tagged/one.xml", settings_xml("<integer id=\"p_all\" value=\"9\"/><integer id=\"p_tag\" value=\"5\"/>"));
    tree.write("tagged/two.txt", settings_xml("<integer id=\"p_text\" value=\"5\"/>"));
    g_tagged_folder = tree.item("tagged/");
    vhapplication::SETTINGS_SPECIAL_ITEMS items;
    items.get_tag_listing = &tagged_settings;
    vhapplication::install_settings_special_items(&items);

    // Without the console switch the console file is not read.
    SETTINGS_MANAGER& plain = fixture.start();
    EXPECT_EQ(plain.get_typed_value(key("p_two")).get_int(), 1);

    fixture.set_command_line({"--console_mode"});
    SETTINGS_MANAGER& settings = fixture.start();
    EXPECT_TRUE(settings.defaults_found);
    EXPECT_EQ(settings.get_typed_value(key("p_all")).get_int(), 3);
    EXPECT_EQ(settings.get_typed_value(key("p_two")).get_int(), 2);
    EXPECT_EQ(settings.get_typed_value(key("p_default")).get_int(), 1);
    EXPECT_EQ(settings.get_typed_value(key("u_both")).get_int(), 20);
    EXPECT_EQ(settings.get_typed_value(key("u_shared")).get_int(), 10);
    EXPECT_TRUE(settings.get_bool(key("console_mode")));
    EXPECT_EQ(settings.get_typed_value(key("p_tag")).get_int(), 5);
    EXPECT_TRUE(settings.get_typed_value(key("p_text")).is_null());
    g_tagged_folder = FILE_ITEM_REFERENCE();
}

TEST_F(SettingsManager, CommandLineItemsBecomeSettings) {
    fixture.set_command_line({"--name=text", "--flag", "-empty=", "-short", "---dashed", "-", "plain", "--eq=a=b"});
    SETTINGS_MANAGER& settings = fixture.start();
    const struct {
        const char* key;
        TYPED_VALUE expected;
    } cases[] = {
        {"name", TYPED_VALUE("text")}, {"flag", TYPED_VALUE(true)}, {"empty", TYPED_VALUE("")},
        {"short", TYPED_VALUE(true)},  {"-dashed", TYPED_VALUE(true)}, {"eq", TYPED_VALUE("a=b")},
    };
    for (const auto& c : cases) {
        TYPED_VALUE value;
        ASSERT_TRUE(settings.get_value(key(c.key), value)) << c.key;
        EXPECT_EQ(value.get_kind(), c.expected.get_kind()) << c.key;
        EXPECT_TRUE(value == c.expected) << c.key;
    }
    EXPECT_EQ(settings.command_line_settings.size(), 6u);
}

TEST_F(SettingsManager, CommandLineBeatsTheStoreUntilALiveValueExists) {
    SETTINGS_MANAGER& first = fixture.start();
    ASSERT_TRUE(first.store_enabled);
    EXPECT_TRUE(first.set_value(key("volume"), TYPED_VALUE(5), true));

    fixture.set_command_line({"--volume=9"});
    SETTINGS_MANAGER& settings = fixture.start();
    EXPECT_EQ(settings.get_typed_value(key("volume")).get_string(), STRING("9"));
    EXPECT_TRUE(settings.set_value(key("volume"), TYPED_VALUE(7), false));
    EXPECT_EQ(settings.get_typed_value(key("volume")).get_int(), 7);
}

TEST_F(SettingsManager, PersistedValueIsOneFileAndSurvivesARestart) {
    SETTINGS_MANAGER& first = fixture.start();
    RECORD nested(key("inner"), TYPED_VALUE("deep"));
    EXPECT_TRUE(first.set_value(key("a/b"), TYPED_VALUE(42), true));
    EXPECT_TRUE(first.apply_setting(key("channels"), key("a_channel"), TYPED_VALUE(nested), true));
    EXPECT_TRUE(fixture.tree.exists("prefs/a_b.xml"));
    EXPECT_TRUE(fixture.tree.exists("prefs/channels/a_channel.xml"));

    SETTINGS_MANAGER& second = fixture.start();
    EXPECT_EQ(second.get_typed_value(key("a/b")).get_int(), 42);
    TYPED_VALUE value;
    ASSERT_TRUE(second.read_setting(key("channels"), key("a_channel"), value, TYPED_VALUE(), false));
    // The parser keeps the element's "id" as an entry of the nested record.
    RECORD read_back{TYPED_VALUE(value)};
    read_back.remove(vhxml::text_to_property_code(STRING("id")));
    EXPECT_TRUE(read_back == nested);

    // Removal takes the file away; the next start has nothing.
    EXPECT_EQ(second.remove_setting(key("a/b"), true), 0);
    EXPECT_FALSE(fixture.tree.exists("prefs/a_b.xml"));
    EXPECT_FALSE(fixture.start().get_value(key("a/b"), value));
}

TEST_F(SettingsManager, KeysAndSectionsCannotNameFilesOutsideThePreferencesFolder) {
    SETTINGS_MANAGER& settings = fixture.start();
    const char* keys[] = {"..", "../../escape", "..\\..\\other", "c:evil", "x\\y"};
    for (const char* name : keys) {
        EXPECT_TRUE(settings.set_value(key(name), TYPED_VALUE(name), true)) << name;
    }
    EXPECT_TRUE(settings.apply_setting(key(".."), key("in_parent"), TYPED_VALUE(1), true));
    EXPECT_FALSE(fixture.tree.exists("escape.xml"));
    EXPECT_FALSE(fixture.tree.exists("in_parent.xml"));
    EXPECT_FALSE(fixture.tree.exists("prefs.xml"));
    EXPECT_TRUE(fixture.tree.exists("prefs/.._.._escape.xml"));
    EXPECT_TRUE(fixture.tree.exists("prefs/x_y.xml"));

    SETTINGS_MANAGER& again = fixture.start();
    for (const char* name : keys) EXPECT_EQ(again.get_typed_value(key(name)).get_string(), STRING(name)) << name;
}

TEST_F(SettingsManager, DefaultUsedOnceBecomesTheLiveValue) {
    SETTINGS_MANAGER& settings = fixture.start();
    TYPED_VALUE value;
    EXPECT_FALSE(settings.get_value(key("unknown_key"), value));
    EXPECT_TRUE(value.is_null());
    EXPECT_TRUE(settings.get_value_or_default(key("unknown_key"), value, TYPED_VALUE(3), false));
    EXPECT_EQ(settings.get_typed_value(key("unknown_key")).get_int(), 3);
}

TEST_F(SettingsManager, ChangedEventOnlyForARealChange) {
    EVENT_RECORDER recorder;
    SETTINGS_MANAGER& settings = fixture.start();
    EXPECT_TRUE(settings.set_value(key("level"), TYPED_VALUE("1"), true));
    ASSERT_EQ(recorder.dispatch(), 1u);
    EXPECT_EQ(recorder.events[0]->event_id(), vhapplication::SETTING_CHANGED_EVENT);
    EXPECT_EQ(recorder.events[0]->key, key("level"));

    fixture.tree.write("prefs/level.xml", "tampered");
    EXPECT_TRUE(settings.set_value(key("level"), TYPED_VALUE("1"), true));
    EXPECT_EQ(recorder.dispatch(), 0u);
    EXPECT_EQ(fixture.tree.read("prefs/level.xml"), "tampered");  // nothing written

    // Equal as numbers but of another kind: a change.
    EXPECT_TRUE(settings.set_value(key("level"), TYPED_VALUE(1), true));
    EXPECT_EQ(recorder.dispatch(), 1u);
}

TEST_F(SettingsManager, ChangeModesPostRefuseOrApply) {
    EVENT_RECORDER recorder;
    SETTINGS_MANAGER& settings = fixture.start(0);
    EXPECT_TRUE(settings.set_value(key("posted"), TYPED_VALUE(4), true));
    TYPED_VALUE value;
    EXPECT_FALSE(settings.get_value(key("posted"), value));
    ASSERT_EQ(recorder.dispatch(), 1u);
    const auto request = recorder.events[0];
    EXPECT_EQ(request->event_id(), vhapplication::SETTING_CHANGE_REQUEST_EVENT);
    EXPECT_TRUE(settings.apply_setting(request->section, request->key, request->value, request->persist));
    EXPECT_EQ(settings.get_typed_value(key("posted")).get_int(), 4);

    settings.set_change_mode(2);
    EXPECT_FALSE(settings.set_value(key("posted"), TYPED_VALUE(5), true));
    EXPECT_EQ(settings.get_typed_value(key("posted")).get_int(), 4);
}

TEST_F(SettingsManager, PerSkinKeysKeepOneValuePerSkin) {
    SETTINGS_MANAGER& settings = fixture.start();
    settings.registered_defaults.set_by_symbol(key("zoom"), TYPED_VALUE(100));
    settings.add_skin_setting_key(key("zoom"));
    settings.set_skin_group(STRING("light"));
    EXPECT_TRUE(settings.set_value(key("zoom"), TYPED_VALUE(150), true));
    settings.set_skin_group(STRING("dark"));
    EXPECT_EQ(settings.get_typed_value(key("zoom")).get_int(), 100);
    EXPECT_TRUE(settings.set_value(key("zoom"), TYPED_VALUE(80), true));

    SETTINGS_MANAGER& again = fixture.start();
    again.add_skin_setting_key(key("zoom"));
    again.set_skin_group(STRING("light"));
    EXPECT_EQ(again.get_typed_value(key("zoom")).get_int(), 150);
    again.set_skin_group(STRING("dark"));
    EXPECT_EQ(again.get_typed_value(key("zoom")).get_int(), 80);
}

TEST_F(SettingsManager, OtherSectionsSeeNeitherCommandLineNorDefaults) {
    fixture.set_command_line({"--shared_name=1"});
    SETTINGS_MANAGER& settings = fixture.start();
    settings.registered_defaults.set_by_symbol(key("shared_name"), TYPED_VALUE(2));
    settings.set_skin_defaults(RECORD(key("shared_name"), TYPED_VALUE(3)));
    TYPED_VALUE value;
    EXPECT_FALSE(settings.read_setting(key("channels"), key("shared_name"), value, TYPED_VALUE(), false));
    EXPECT_TRUE(settings.get_value(key("shared_name"), value));
    // remove_setting works on the general section only.
    EXPECT_TRUE(settings.apply_setting(key("channels"), key("shared_name"), TYPED_VALUE(4), false));
    settings.set_value(key("shared_name"), TYPED_VALUE(5), false);
    settings.remove_setting(key("shared_name"), false);
    EXPECT_TRUE(settings.read_setting(key("channels"), key("shared_name"), value, TYPED_VALUE(), false));
    EXPECT_EQ(value.get_int(), 4);
}

TEST_F(SettingsManager, PurgeSettingsSwitchEmptiesThePreferences) {
    SETTINGS_MANAGER& first = fixture.start();
    first.set_value(key("remembered"), TYPED_VALUE(1), true);
    first.apply_setting(key("channels"), key("remembered"), TYPED_VALUE(1), true);
    ASSERT_TRUE(fixture.tree.exists("prefs/remembered.xml"));

    EVENT_RECORDER recorder;
    fixture.set_command_line({"--purge_settings"});
    SETTINGS_MANAGER& settings = fixture.start();
    ASSERT_TRUE(settings.get_bool_or_default(key("purge_settings"), false, false));
    EXPECT_EQ(settings.reset_user_settings(), 0);
    EXPECT_TRUE(fixture.tree.exists("prefs"));
    EXPECT_FALSE(fixture.tree.exists("prefs/remembered.xml"));
    EXPECT_FALSE(fixture.tree.exists("prefs/channels"));
    ASSERT_EQ(recorder.dispatch(), 1u);
    EXPECT_EQ(recorder.events[0]->event_id(), vhapplication::USER_SETTINGS_CLEARED_EVENT);
    TYPED_VALUE value;
    EXPECT_FALSE(settings.get_value(key("remembered"), value));
}

TEST_F(SettingsManager, WithoutStoreEverythingStaysInMemory) {
    vhapplication::install_settings_special_items(nullptr);
    SETTINGS_MANAGER& settings = fixture.start();
    EXPECT_FALSE(settings.store_enabled);
    EXPECT_FALSE(settings.defaults_found);
    EXPECT_TRUE(settings.set_value(key("transient"), TYPED_VALUE(1), true));
    EXPECT_EQ(settings.get_typed_value(key("transient")).get_int(), 1);
    EXPECT_FALSE(fixture.tree.exists("prefs/transient.xml"));
    EXPECT_EQ(settings.remove_setting(key("transient"), true), 0);
    EXPECT_EQ(settings.clear_stored_settings(), 0);
}

TEST_F(SettingsManager, LowerServicesReadThroughTheManager) {
    fixture.set_command_line({"--dont_log_alert", "--breakpad_upload_server_url=http://127.0.0.1/"});
    fixture.start();
    vhapplication::install_settings_for_lower_services(true);
    EXPECT_TRUE(get_log_setting_bool(dont_log_alert_setting_symbol(), false));
    EXPECT_EQ(vhbreakpad::get_crash_setting_string(vhbreakpad::breakpad_upload_server_url_setting_symbol(), STRING()),
              STRING("http://127.0.0.1/"));
    vhapplication::install_settings_for_lower_services(false);
    EXPECT_FALSE(get_log_setting_bool(dont_log_alert_setting_symbol(), false));
}

TEST_F(SettingsManager, ThreadsReadAndWriteConcurrently) {
    vhapplication::install_settings_special_items(nullptr);
    SETTINGS_MANAGER& settings = fixture.start();
    auto work = [&settings](int32_t base) {
        for (int32_t i = 0; i < 500; ++i) {
            settings.set_value(key("shared_counter"), TYPED_VALUE(base + i), false);
            settings.get_typed_value_or_default(key("shared_counter"), TYPED_VALUE(0), false);
        }
    };
    std::thread other(work, 1000);
    work(0);
    other.join();
    const int64_t last = settings.get_typed_value(key("shared_counter")).get_int();
    EXPECT_TRUE(last == 499 || last == 1499);
    EVENT_MANAGER::get_instance_pointer()->process_events();
}
