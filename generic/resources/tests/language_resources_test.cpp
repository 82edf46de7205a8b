#include "generic/resources/language_resources.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "generic/core/unicode.h"
#include "generic/resources/resource_manager.h"
#include "generic/resources/tests/resource_test_support.h"
#include "generic/translation/language_cache.h"
#include "generic/translation/translation_manager.h"
#include "generic/translation/translation_table.h"

namespace vhapplication {
namespace {

using testing::id;
using vhcore::STRING;
using vhtranslation::LTC_STREAM_RESOURCE_TYPE;
using vhtranslation::LTF_STREAM_RESOURCE_TYPE;
using vhtranslation::TRANSLATION_MANAGER;

std::string language_file(const std::string& hello, const std::string& bye = "Bye") {
    return "KEY-5: greeting\nSTR-1: " + hello + "\nKEY-6: farewell\nSTR-1: " + bye + "\n";
}

class LanguageResources : public testing::ResourceFixture {
protected:
    void SetUp() override {
        ResourceFixture::SetUp();
        ASSERT_LE(vhcore::init_text_services(), 0);
        // Other suites may have left a stand-in reader of cached texts.
        vhtranslation::install_cache_variant_reader(&vhtranslation::read_entry_texts);
        install_language_resources_over_manager();
        write("app/languages/config.xml", "<record><boolean id=\"store_resource_list\" value=\"true\"/></record>");
    }
    void TearDown() override {
        TRANSLATION_MANAGER::destroy();
        vhtranslation::install_language_resources(nullptr);
        vhcore::shutdown_text_services();
        ResourceFixture::TearDown();
    }

    // The manager registers the language resource types; the roots are
    // scanned afterwards, as the application does.
    void start() {
        translations = TRANSLATION_MANAGER::create(
            TRANSLATION_MANAGER::APPLICATION_ARGUMENTS(vhcore::SYMBOL(), nullptr, false));
        add_root("app/");
        ASSERT_EQ(manager->scan_roots(), 0);
    }
    void restart() {
        TRANSLATION_MANAGER::destroy();
        manager->clear();
        translations = TRANSLATION_MANAGER::create(
            TRANSLATION_MANAGER::APPLICATION_ARGUMENTS(vhcore::SYMBOL(), nullptr, false));
        ASSERT_EQ(manager->scan_roots(), 0);
    }
    std::string text(uint32_t translation_id) {
        return std::string(translations->get_translation(translation_id).get_string().view());
    }

    TRANSLATION_MANAGER* translations = nullptr;
};

TEST_F(LanguageResources, TypesClaimTheirOwnExtensionAndRegisterOnce) {
    const LTF_STREAM_RESOURCE_TYPE& ltf = LTF_STREAM_RESOURCE_TYPE::get_instance();
    const LTC_STREAM_RESOURCE_TYPE& ltc = LTC_STREAM_RESOURCE_TYPE::get_instance();
    EXPECT_EQ(ltf.get_name().view(), "LTF Stream");
    EXPECT_EQ(ltc.get_name().view(), "LTC Stream");
    const vhcore::SYMBOL ltf_extension = vhcore::SYMBOL::intern(".ltf");
    const vhcore::SYMBOL ltc_extension = vhcore::SYMBOL::intern(".ltc");
    EXPECT_TRUE(ltf.handles_extension(ltf_extension));
    EXPECT_FALSE(ltf.handles_extension(ltc_extension));
    EXPECT_TRUE(ltc.handles_extension(ltc_extension));
    EXPECT_FALSE(ltc.handles_extension(ltf_extension));

    start();
    restart();  // a second creation registers nothing new
    const std::vector<RESOURCE_TYPE*> types = manager->get_resource_types();
    EXPECT_EQ(std::count(types.begin(), types.end(), &LTF_STREAM_RESOURCE_TYPE::get_instance()), 1);
    EXPECT_EQ(std::count(types.begin(), types.end(), &LTC_STREAM_RESOURCE_TYPE::get_instance()), 1);
}

TEST_F(LanguageResources, TextResourcesLoadAsStreamsOfTheirFile) {
    write("app/languages/english.ltf", language_file("Hello"));
    start();
    RESOURCE_REFERENCE english =
        manager->get_resource(id("languages/english"), &LTF_STREAM_RESOURCE_TYPE::get_instance());
    ASSERT_TRUE(english);
    const auto& stream_resource = static_cast<const LTF_RESOURCE_IMP*>(english.get())->get_stream_resource();
    ASSERT_TRUE(stream_resource);
    EXPECT_TRUE(stream_resource->get_stream());
    EXPECT_EQ(stream_resource->get_size(), language_file("Hello").size());
    english->unload();
    EXPECT_FALSE(english->is_loaded());

    // The file went away after the scan: the resource does not load.
    ::unlink(tree.posix("app/languages/english.ltf").c_str());
    EXPECT_FALSE(english->load(id("languages/english")));
    EXPECT_FALSE(english->is_loaded());
}

TEST_F(LanguageResources, TheStartUpFindsBuildsAndReloadsLanguagesThroughTheManager) {
    write("app/languages/english.ltf", language_file("Hello"));
    write("app/languages/french.ltf", language_file("Bonjour"));
    write("app/languages/template.ltf", language_file("x"));
    write("app/languages/changes/english.ltf", "KEY-6: farewell\nSTR-1: Cheerio\n");
    start();

    std::vector<STRING> offered;
    const STRING default_language = vhtranslation::find_available_languages(offered);
    std::vector<std::string> names;
    for (const STRING& name : offered) names.emplace_back(name.view());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"english", "french"}));
    EXPECT_EQ(default_language.view(), "english");

    // No cache yet: it is built next to the text files, found by the rescan
    // and loaded with the changes.
    ASSERT_EQ(vhtranslation::load_language(STRING("english")), 0);
    EXPECT_TRUE(tree.exists("app/languages/english.ltc"));
    EXPECT_TRUE(tree.exists("app/languages/changes/english.ltc"));
    EXPECT_EQ(text(5), "Hello");
    EXPECT_EQ(text(6), "Cheerio");
    EXPECT_EQ(manager->get_mapping_filter().view(), "english");
    EXPECT_TRUE(manager->has_resource(id("languages/english"), &LTC_STREAM_RESOURCE_TYPE::get_instance()));

    // Next start: the caches are resources now and are loaded as they are;
    // a text file of the same size but other texts goes unnoticed.
    write("app/languages/english.ltf", language_file("Hellx"));
    restart();
    ASSERT_EQ(vhtranslation::load_language(STRING("english")), 0);
    EXPECT_EQ(text(5), "Hello");
    EXPECT_EQ(text(6), "Cheerio");

    // An unknown language finds nothing and does not become current.
    EXPECT_EQ(vhtranslation::load_language(STRING("klingon")), 1);
    EXPECT_TRUE(translations->get_language().is_null());
}

TEST_F(LanguageResources, WithoutAResourceManagerNothingIsFound) {
    write("app/languages/english.ltf", language_file("Hello"));
    start();
    RESOURCE_MANAGER::get_instance_pointer()->clear_and_forget_types();
    RESOURCE_MANAGER::destroy_instance();
    MANAGER_LANGUAGE_RESOURCES resources;
    std::vector<STRING> names;
    resources.list_language_resources(names);
    EXPECT_TRUE(names.empty());
    EXPECT_FALSE(resources.find_text_file(STRING("languages/english")));
    EXPECT_FALSE(resources.find_cache_file(STRING("languages/english")));
    resources.rescan();
    resources.set_resource_language(STRING("english"));
    EXPECT_EQ(vhtranslation::load_language(STRING("english")), 1);
}

}  // namespace
}  // namespace vhapplication
