#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "generic/translation/language_text_file.h"
#include "generic/translation/translation_manager.h"
#include "generic/translation/translation_table.h"

namespace vhtranslation {
namespace {

class TEXT_STREAM final : public vhcore::INPUT_STREAM {
public:
    explicit TEXT_STREAM(std::string bytes) : bytes_(std::move(bytes)) {}
    int64_t read(void* buffer, int64_t length) override {
        const size_t n = std::min(static_cast<size_t>(length), bytes_.size() - at_);
        std::memcpy(buffer, bytes_.data() + at_, n);
        at_ += n;
        if (n == 0) status = vhcore::STREAM_STATUS_SHORT_READ;
        return static_cast<int64_t>(n);
    }

private:
    std::string bytes_;
    size_t at_ = 0;
};

class RECORDING_BUILDER final : public LTF_BUILDER {
public:
    void add_cache_text(uint32_t id, uint32_t, const vhcore::STRING& text, int32_t variant) override {
        texts.emplace_back(id, variant, std::string(text.view()));
    }
    void add_cache_word_pair(int32_t form, const vhcore::SYMBOL& word, const vhcore::STRING& text,
                             bool is_prefix) override {
        words.emplace_back(form, std::string(word.get_name().view()), std::string(text.view()), is_prefix);
    }
    void set_language_name(const vhcore::STRING& name) override { language = std::string(name.view()); }

    std::vector<std::tuple<uint32_t, int32_t, std::string>> texts;
    std::vector<std::tuple<int32_t, std::string, std::string, bool>> words;
    std::string language;
};

int32_t read_with_builder(const std::string& file, RECORDING_BUILDER& builder) {
    vhcore::STRING_READER_REFERENCE reader;
    EXPECT_TRUE(vhcore::STRING_READER::create(reader, vhcore::INPUT_STREAM_REFERENCE(new TEXT_STREAM(file)),
                                              vhcore::TEXT_ENCODING_DETECT));
    LTF_READER ltf(nullptr, &builder, 1);
    int32_t status = -1;
    vhcore::KEY_VALUE_READER::read(ltf, status, *reader);
    return status;
}

class LanguageTextFile : public ::testing::Test {
protected:
    void SetUp() override {
        manager = TRANSLATION_MANAGER::create({});
        manager->set_language(vhcore::SYMBOL::intern("english"));
    }
    void TearDown() override { TRANSLATION_MANAGER::destroy(); }
    int32_t read(const std::string& file) {
        return manager->read_language_text(vhcore::INPUT_STREAM_REFERENCE(new TEXT_STREAM(file)));
    }
    const TRANSLATION_ENTRY* entry(uint32_t id, int32_t variant) {
        for (const TRANSLATION_ROW& row : manager->get_imp().table)
            if (row.id == id && row.variant == variant) return row.entry;
        return nullptr;
    }
    std::string first_text(const TRANSLATION_ENTRY* e, size_t variant = 0) {
        return e && e->variants.size() > variant && !e->variants[variant]->chunks.empty()
                   ? std::string(e->variants[variant]->chunks[0]->text.view())
                   : std::string();
    }

    TRANSLATION_MANAGER* manager = nullptr;
};

TEST_F(LanguageTextFile, TableModeBlocksVariantsAndComments) {
    const std::string file =
        "\xEF\xBB\xBF"
        "  # a note for translators\r\n"
        "LANGNAME: English\n"
        "GENDERS: 3\n"
        "KEY-0x1F: Hi\n"
        "STR-1: Hallo\n"
        "\n"
        "STR-4: Hallo!\n"
        "KEY-12-3: ignored\n"
        "STR-: Servus\n"
        "KEY-40: #1 team\n"
        "STR-0:\n"
        "line without separator\n"
        "KEY-41: Players\n"
        "STR: not a key\n";
    EXPECT_EQ(read(file), static_cast<int32_t>(LTF_STATUS_UNKNOWN_KEY));
    const TRANSLATION_ENTRY* hi = entry(31, 1);
    ASSERT_NE(hi, nullptr);
    ASSERT_EQ(hi->variants.size(), 3u);  // later texts of a block are further variants
    EXPECT_EQ(first_text(hi, 1), "Hallo!");
    EXPECT_EQ(first_text(hi, 2), "Servus");
    EXPECT_EQ(entry(31, 4), nullptr);
    EXPECT_EQ(first_text(entry(40, 1)), "#1 team");  // empty text: the key text
    EXPECT_EQ(entry(41, 1), nullptr);
    // Reading stopped, but the table was still finished.
    EXPECT_EQ(manager->get_imp().table_sorted, 1);
    EXPECT_EQ(std::string(manager->get_translation(31).get_string().view()), "Hallo");
}

TEST_F(LanguageTextFile, UnknownKeyAndLastLineWithoutEnd) {
    EXPECT_EQ(read("KEY -12: x\n"), static_cast<int32_t>(LTF_STATUS_UNKNOWN_KEY));
    EXPECT_EQ(read("KEY-7: Seven\nSTR-1: Sieben"), 0);
    EXPECT_EQ(first_text(entry(7, 1)), "Sieben");
}

TEST_F(LanguageTextFile, Utf16WithByteOrderMark) {
    const std::u16string text = u"KEY-3: Drei\r\nSTR-1: Dr\u00E9i\r\n";
    std::string bytes("\xFF\xFE", 2);
    for (const char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    EXPECT_EQ(read(bytes), 0);
    EXPECT_EQ(first_text(entry(3, 1)), "Dr\xC3\xA9i");
}

TEST_F(LanguageTextFile, GenderInfo) {
    EXPECT_EQ(read("GENDERINFO: 2, f, la, \"la \", <blank>\n"
                   "GENDERINFO: 1, m, der, <blank>, <blank>\n"),
              0);
    const vhcore::SYMBOL la = vhcore::SYMBOL::intern("la");
    EXPECT_EQ(get_gender_text(manager->get_imp().prefix_words, la, 2).view(), "la ");
    EXPECT_TRUE(get_gender_text(manager->get_imp().suffix_words, la, 2).is_empty());
    EXPECT_EQ(manager->get_imp().prefix_words.count(vhcore::SYMBOL::intern("der")), 0u);
    EXPECT_EQ(read("GENDERINFO: 1, m, der\n"), static_cast<int32_t>(LTF_STATUS_BAD_GENDER_INFO));
}

TEST_F(LanguageTextFile, BuilderModeGroupsByVariant) {
    RECORDING_BUILDER builder;
    EXPECT_EQ(read_with_builder("LANGNAME: Deutsch\nKEY-5: Hi\nSTR-1: Hallo\nSTR-4: Hallo!\nSTR-2:\n"
                                "GENDERINFO: 1, m, der, der Spieler, x\n",
                                builder),
              0);
    EXPECT_EQ(builder.language, "Deutsch");
    ASSERT_EQ(builder.texts.size(), 2u);
    EXPECT_EQ(builder.texts[0], std::make_tuple(5u, 1, std::string("Hallo")));
    EXPECT_EQ(builder.texts[1], std::make_tuple(5u, 4, std::string("Hallo!")));
    // Unquoted fields end at white space: "der Spieler" is two fields.
    ASSERT_EQ(builder.words.size(), 2u);
    EXPECT_EQ(builder.words[0], std::make_tuple(1, std::string("der"), std::string("der"), true));
    EXPECT_EQ(builder.words[1], std::make_tuple(1, std::string("der"), std::string("Spieler"), false));
}

TEST(LanguageTextValue, Unescaping) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Unregistered Players[DEBUG ONLY]", "Unregistered Players"},
        {"[%club#1] won", "[%club#1] won"},
        {"line\\nbreak", "line\nbreak"},
        {"say \\\"hi\\\" and \\'bye\\'", "say \"hi\" and 'bye'"},
        {"a\\\\x", "a\\\\x"},
        {"a\\\\n", "a\\\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(unescape_ltf_value(vhcore::STRING(c.in)).view(), c.out) << c.in;
}

}  // namespace
}  // namespace vhtranslation
