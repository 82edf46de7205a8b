#include <gtest/gtest.h>

#include "generic/translation/translatable.h"
#include "generic/translation/variant.h"

namespace vhtranslation {
namespace {

class UPPER_MODIFIER final : public FORMATTER {
public:
    const vhcore::SYMBOL& get_name() const override { return name; }
    const vhcore::SYMBOL& get_type() const override { return name; }
    void format(const TRANSLATABLE_REFERENCE&, const VARIABLE&, vhcore::STRING_BUILDER&) const override {}
    vhcore::SYMBOL name = vhcore::SYMBOL::intern("upper");
};

class TEST_RESOLVER final : public MODIFIER_RESOLVER {
public:
    FORMATTER* find_modifier(const vhcore::SYMBOL& name) const override {
        return name == upper.name ? const_cast<UPPER_MODIFIER*>(&upper) : nullptr;
    }
    UPPER_MODIFIER upper;
};

const TEST_RESOLVER& resolver() {
    static TEST_RESOLVER* r = new TEST_RESOLVER();
    return *r;
}

TRANSLATION_VARIANT* parse(const char* text) { return new TRANSLATION_VARIANT(vhcore::STRING(text), &resolver()); }

std::string key_of(const CHUNK& chunk) { return std::string(chunk.key.get_name().view()); }

TEST(TranslationVariant, PlaceholderThenLiteral) {
    std::unique_ptr<TRANSLATION_VARIANT> v(parse("[%date#2-short]: Postponed due to snow"));
    ASSERT_EQ(v->chunks.size(), 2u);
    const VARIABLE& var = *v->chunks[0]->variable;
    EXPECT_EQ(var.type_name.view(), "date");
    EXPECT_EQ(var.number.view(), "2");
    EXPECT_EQ(var.formatter_name.view(), "short");
    EXPECT_EQ(key_of(*v->chunks[0]), "date#2");
    EXPECT_EQ(v->chunks[1]->variable, nullptr);
    EXPECT_EQ(v->chunks[1]->text.view(), ": Postponed due to snow");
    EXPECT_EQ(v->placeholder_count, 1);
}

TEST(TranslationVariant, ModifierBeforeOrAfterGivesSameVariable) {
    for (const char* text : {"{upper}[%date#1-long]", "[%date#1-long]{upper}"}) {
        SCOPED_TRACE(text);
        std::unique_ptr<TRANSLATION_VARIANT> v(parse(text));
        ASSERT_EQ(v->chunks.size(), 1u);
        const VARIABLE& var = *v->chunks[0]->variable;
        ASSERT_NE(var.modifiers, nullptr);
        ASSERT_EQ(var.modifiers->size(), 1u);
        EXPECT_EQ((*var.modifiers)[0], &resolver().upper);
        EXPECT_EQ(var.type_name.view(), "date");
        EXPECT_EQ(var.number.view(), "1");
        EXPECT_EQ(var.formatter_name.view(), "long");
        EXPECT_TRUE(var.prefix_word.is_null());
        EXPECT_TRUE(var.suffix_word.is_null());
        EXPECT_EQ(key_of(*v->chunks[0]), "date#1");
    }
}

TEST(TranslationVariant, PlainWordsBecomePrefixOrSuffix) {
    std::unique_ptr<TRANSLATION_VARIANT> before(parse("to {the}[%team#1]"));
    ASSERT_EQ(before->chunks.size(), 2u);
    EXPECT_EQ(before->chunks[1]->variable->prefix_word.get_name().view(), "the");
    std::unique_ptr<TRANSLATION_VARIANT> after(parse("[%team#1]{s} win"));
    ASSERT_EQ(after->chunks.size(), 2u);
    EXPECT_EQ(after->chunks[0]->variable->suffix_word.get_name().view(), "s");
    EXPECT_EQ(after->chunks[1]->text.view(), " win");
}

TEST(TranslationVariant, PlaceholderContents) {
    struct CASE {
        const char* text;
        const char* formatter;
        std::vector<std::string> options;
        int32_t parameter;
        const char* key;
    };
    const CASE cases[] = {
        {"[%cash#1-short-roundnone]", "short", {"roundnone"}, 0, "cash#1"},
        {"[%team#1-short-notype]", "short", {"notype"}, 0, "team#1"},
        {"[%number#2-zero_two month]", "zero_two", {}, 0, "number#2"},
        {"[%number#1-decimals2]", "decimals", {}, 2, "number#1"},
        {"[%number#1-3]", "default", {}, 3, "number#1"},
        {"[%fraction#1-a-b]", "default", {"a", "b"}, 0, "fraction#1"},
        {"[%string]", "default", {}, 0, "string"},
        {"[%string#1#2]", "default", {}, 0, ""},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.text);
        std::unique_ptr<TRANSLATION_VARIANT> v(parse(c.text));
        ASSERT_EQ(v->chunks.size(), 1u);
        const VARIABLE& var = *v->chunks[0]->variable;
        EXPECT_EQ(var.formatter_name.view(), c.formatter);
        ASSERT_EQ(var.options.size(), c.options.size());
        for (size_t i = 0; i < c.options.size(); ++i) EXPECT_EQ(var.options[i].view(), c.options[i]);
        EXPECT_EQ(var.parameter, c.parameter);
        EXPECT_EQ(key_of(*v->chunks[0]), c.key);
        EXPECT_EQ(v->placeholder_count, 1);
    }
    std::unique_ptr<TRANSLATION_VARIANT> v(parse("[%cash#1-short-roundnone]"));
    EXPECT_EQ(get_placeholder_options_text(*v->chunks[0]->variable).view(), "shortroundnone");
}

TEST(TranslationVariant, MarkersAndMalformedMarkup) {
    std::unique_ptr<TRANSLATION_VARIANT> form2(parse("~2~Hi"));
    EXPECT_EQ(form2->grammatical_form, 2);
    std::unique_ptr<TRANSLATION_VARIANT> form3(parse("~0x3~Hi"));
    EXPECT_EQ(form3->grammatical_form, 3);
    std::unique_ptr<TRANSLATION_VARIANT> source(parse("~person~[%person#1] scores"));
    ASSERT_EQ(source->chunks.size(), 2u);
    EXPECT_EQ(source->chunks[0]->variable->grammar_source, 1);
    EXPECT_EQ(source->grammatical_form, TRANSLATION_VARIANT::NO_FORM);

    // An unclosed "~" after literal text ends the parse; after a placeholder it is text.
    std::unique_ptr<TRANSLATION_VARIANT> cut(parse("Hi ~x [%string#1]"));
    ASSERT_EQ(cut->chunks.size(), 1u);
    EXPECT_EQ(cut->chunks[0]->text.view(), "Hi ");
    std::unique_ptr<TRANSLATION_VARIANT> kept(parse("[%string#1]~"));
    ASSERT_EQ(kept->chunks.size(), 2u);
    EXPECT_EQ(kept->chunks[1]->text.view(), "~");

    std::unique_ptr<TRANSLATION_VARIANT> dropped(parse("a[ %string#1]b"));
    ASSERT_EQ(dropped->chunks.size(), 2u);
    EXPECT_EQ(dropped->chunks[1]->text.view(), "b");
    EXPECT_EQ(dropped->placeholder_count, 0);
    std::unique_ptr<TRANSLATION_VARIANT> unclosed(parse("x[%string#1 rest"));
    ASSERT_EQ(unclosed->chunks.size(), 2u);
    EXPECT_EQ(key_of(*unclosed->chunks[1]), "string#1");
    std::unique_ptr<TRANSLATION_VARIANT> empty(parse(""));
    EXPECT_TRUE(empty->chunks.empty());
}

// A long text reads the same as a short one, words before placeholders
// included, wherever they fall in it.
TEST(TranslationVariant, LongTextKeepsEveryChunk) {
    for (const int count : {5, 6, 7, 8, 9, 12}) {
        std::string text;
        for (int n = 1; n <= count; ++n) text += "{upper}[%string#" + std::to_string(n) + "], ";
        text += "end";
        SCOPED_TRACE(text);
        std::unique_ptr<TRANSLATION_VARIANT> v(parse(text.c_str()));
        ASSERT_EQ(v->chunks.size(), static_cast<size_t>(2 * count));
        EXPECT_EQ(v->placeholder_count, count);
        for (int n = 1; n <= count; ++n) {
            const CHUNK& placeholder = *v->chunks[static_cast<size_t>(2 * (n - 1))];
            EXPECT_EQ(key_of(placeholder), "string#" + std::to_string(n));
            ASSERT_NE(placeholder.variable->modifiers, nullptr);
            EXPECT_EQ(placeholder.variable->modifiers->size(), 1u);
            EXPECT_EQ(v->chunks[static_cast<size_t>(2 * n - 1)]->text.view(), n == count ? ", end" : ", ");
        }
    }
}

TEST(TranslationVariant, EntryCopyAndUnload) {
    TRANSLATION_ENTRY* entry = new TRANSLATION_ENTRY(vhcore::STRING("{upper}[%club#1-short] won"), &resolver());
    EXPECT_EQ(entry->keep_loaded, 1);
    EXPECT_EQ(entry->stream_selector, 1);
    entry->add_variant(vhcore::STRING("~2~[%club#1]"), &resolver());
    ASSERT_EQ(entry->variants.size(), 2u);

    CHUNK copy(*entry->variants[0]->chunks[0]);
    ASSERT_NE(copy.variable, nullptr);
    EXPECT_NE(copy.variable, entry->variants[0]->chunks[0]->variable);
    ASSERT_NE(copy.variable->modifiers, nullptr);
    EXPECT_NE(copy.variable->modifiers, entry->variants[0]->chunks[0]->variable->modifiers);
    EXPECT_EQ(copy.variable->formatter_name.view(), "short");

    EXPECT_EQ(entry->unload_variants(), 2u);
    EXPECT_TRUE(entry->variants.empty());
    delete entry;
}

}  // namespace
}  // namespace vhtranslation
