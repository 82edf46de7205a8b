#include "generic/translation/translation.h"

#include <memory>
#include <string>
#include <vector>

#include "generic/logging/log_entry.h"
#include "generic/logging/log_manager.h"

#include "generic/translation/tests/translation_test_support.h"
#include "generic/logging/tests/log_capture.h"

using namespace translation_test;
using vhtranslation::TRANSLATION;
using vhtranslation::TRANSLATION_MANAGER;

namespace {

using TEMPLATES = TRANSLATION_FIXTURE;

TEST_F(TEMPLATES, PlaceholdersPrintTheirValuesOrTheirKeys) {
    struct CASE {
        const char* text;
        std::initializer_list<TRANSLATABLE_REFERENCE> arguments;
        const char* expected;
    };
    const CASE cases[] = {
        {"[%string#1]", {}, "string#1"},
        {"[%number#1-nth]", {value("3", "number")}, "number#1-nth"},
        {"a [%string#1] b", {vhtranslation::make_string_translatable("")}, "a b"},
        {"[%string#1] b", {vhtranslation::make_string_translatable("")}, "b"},
        {"a [%string#1]", {vhtranslation::make_string_translatable("")}, "a"},
        {"Won [%number#1] games", {value("3", "number")}, "Won 3 games"},
        {"[%number#1-short] and [%number#1-long]", {value("7", "number")}, "s:7 and l:7"},
        {"|c:red|[%string#1]|/c|", {vhtranslation::make_string_translatable("x")}, "|c:red|x|/c|"},
        // The club's generic type finds the formatter when its own has none.
        {"[%club#1-short]", {value("Hull", "male_club", "club")}, "c:Hull"},
    };
    for (const CASE& c : cases) EXPECT_EQ(render(c.text, c.arguments).view(), c.expected) << c.text;
}

TEST_F(TEMPLATES, ReadsPartsNotesAndOptions) {
    vhcore::STRING snow("[%date#2-short]: Postponed due to snow");
    vhtranslation::TRANSLATION_ENTRY entry(snow);
    ASSERT_EQ(entry.variants.size(), 1u);
    const auto& chunks = entry.variants[0]->chunks;
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[0]->key.get_name().view(), "date#2");
    EXPECT_EQ(chunks[0]->variable->formatter_name.view(), "short");
    EXPECT_EQ(chunks[1]->text.view(), ": Postponed due to snow");

    TRANSLATION t = TRANSLATION_MANAGER::make_translation(snow);
    t.set_argument(2, value("5 Jan", "date"));
    EXPECT_EQ(t.get_string().view(), "d:5 Jan: Postponed due to snow");

    vhtranslation::TRANSLATION_ENTRY cash(vhcore::STRING("[%cash#1-short-roundnone]"));
    EXPECT_EQ(vhtranslation::get_placeholder_options_text(*cash.variants[0]->chunks[0]->variable).view(),
              "shortroundnone");
    EXPECT_EQ(render("[%cash#1-short-roundnone]", {value("5", "cash")}).view(), "$5/roundnone");

    TRANSLATION month = TRANSLATION_MANAGER::make_translation(vhcore::STRING("in [%number#2 month]"));
    month.set_argument(2, value("4", "number"));
    EXPECT_FALSE(month.has_unbound_placeholder());
    EXPECT_EQ(month.get_string().view(), "in 4");
}

TEST_F(TEMPLATES, ResolvesOnceAndIgnoresLaterBindings) {
    auto* printer = new PRINTER("number", "default", "#");
    manager->register_formatter(vhtranslation::FORMATTER_REFERENCE(printer));
    TRANSLATION t = TRANSLATION_MANAGER::make_translation(vhcore::STRING("[%number#1]"));
    t.set_argument(1, value("12", "number"));
    t.set_argument(1, value("99", "number"));  // the first binding stays
    EXPECT_EQ(t.get_string().view(), "#12");
    EXPECT_EQ(t.get_string().view(), "#12");
    t.set_argument(1, value("5", "number"));
    EXPECT_EQ(t.get_string().view(), "#12");
    EXPECT_EQ(printer->calls.load(), 1);

    TRANSLATION eleven = TRANSLATION_MANAGER::make_translation(vhcore::STRING("[%number#11]-[%number#1]"));
    eleven.set_argument(11, value("b", "number")).set_argument(1, value("a", "number"));
    EXPECT_EQ(eleven.get_string().view(), "#b-#a");
}

TEST_F(TEMPLATES, ChoosesTheVariantWithFewestGaps) {
    auto render_variants = [](std::initializer_list<const char*> texts, const TRANSLATABLE_REFERENCE& a,
                              const TRANSLATABLE_REFERENCE& b) {
        auto* entry = new vhtranslation::TRANSLATION_ENTRY();
        for (const char* text : texts) entry->add_variant(vhcore::STRING(text));
        TRANSLATION t(entry, vhcore::STRING(), -1);
        if (a) t.set_argument(1, a);
        if (b) t.set_argument(2, b);
        return t.get_string();
    };
    // A male club binds both through its other type; the first needs no other-type match.
    EXPECT_EQ(render_variants({"[%male_club#1] M", "[%female_club#1] F"},
                              value("X", "male_club", "club", "female_club"), {})
                  .view(),
              "m:X M");
    EXPECT_EQ(render_variants({"[%male_club#1] M", "[%female_club#1] F"},
                              value("X", "female_club", "club", "male_club"), {})
                  .view(),
              "f:X F");
    EXPECT_EQ(render_variants({"[%string#1] and [%string#2]", "[%string#1] alone"},
                              vhtranslation::make_string_translatable("a"), {})
                  .view(),
              "a alone");
    EXPECT_EQ(render_variants({"[%string#1] and [%string#2]", "[%string#1] alone"},
                              vhtranslation::make_string_translatable("a"), vhtranslation::make_string_translatable("b"))
                  .view(),
              "a and b");
}

TEST_F(TEMPLATES, CapitalisesValuesThatStartALine) {
    manager->register_modifier(vhcore::SYMBOL::intern("upper"),
                               vhtranslation::FORMATTER_REFERENCE(new vhtranslation::FIRST_LETTER_UPPER_MODIFIER));
    const auto text = [](const char* t) { return vhtranslation::make_string_translatable(t); };
    EXPECT_EQ(render("[%string#1] x [%string#2]\n[%string#3] é", {text("abc"), text("def"), text("ghi")}, true).view(),
              "Abc x def\nGhi é");
    EXPECT_EQ(render("[%club#1] x", {value("hull", "club", "unknown", "unknown", 0, false)}, true).view(), "hull x");
    EXPECT_EQ(render("abc [%string#1]", {text("def")}, true).view(), "abc def");
    EXPECT_EQ(render("{upper}[%string#1] and [%string#2]{upper}", {text("ab"), text("cd")}).view(), "Ab and Cd");
}

TEST_F(TEMPLATES, GrammarSourceGivesTheForm) {
    TRANSLATION t = TRANSLATION_MANAGER::make_translation(vhcore::STRING("~club~[%string#1] [%club#2]"));
    t.set_argument(1, vhtranslation::make_string_translatable("a"));
    t.set_argument(2, value("b", "club", "unknown", "unknown", 6));
    t.resolve(false, -1, vhcore::STRING());
    EXPECT_EQ(t.get_form(), 6);

    TRANSLATION by_index = TRANSLATION_MANAGER::make_translation(vhcore::STRING("~3~[%club#1] [%club#2]"));
    by_index.set_argument(1, value("a", "club", "unknown", "unknown", 4));
    by_index.set_argument(2, value("b", "club", "unknown", "unknown", 6));
    by_index.resolve(false, 1, vhcore::STRING());
    EXPECT_EQ(by_index.get_form(), 6);

    TRANSLATION fixed = TRANSLATION_MANAGER::make_translation(vhcore::STRING("~3~plain"));
    fixed.resolve(false, -1, vhcore::STRING());
    EXPECT_EQ(fixed.get_form(), 3);
}

TEST_F(TEMPLATES, DebugDecorationsPseudoTranslate) {
    manager->set_debug_flags(vhtranslation::TRANSLATION_DEBUG_PSEUDO);
    EXPECT_EQ(render("Oak [%string#1]", {vhtranslation::make_string_translatable("u")}).view(),
              "+++O\xC5\x90"
              "a\xC3\xA0"
              "k u\xC3\xBA@@@");
    manager->set_debug_flags(0);
}

TEST_F(TEMPLATES, TableTextsNeedALanguageAndKeepTheirEntry) {
    // A table text only borrows its entry: binding works on copies.
    vhtranslation::TRANSLATION_ENTRY shared(vhcore::STRING("[%string#1]!"));
    {
        TRANSLATION t(&shared, vhcore::STRING(), 42);
        t.set_argument(1, vhtranslation::make_string_translatable("x"));
        EXPECT_TRUE(t.get_string().is_empty());  // no language loaded yet
    }
    manager->set_language(vhcore::SYMBOL::intern("english"));
    manager->set_debug_flags(vhtranslation::TRANSLATION_DEBUG_SHOW_ID);
    TRANSLATION t(&shared, vhcore::STRING(), 42);
    t.set_argument(1, vhtranslation::make_string_translatable("x"));
    EXPECT_EQ(t.get_string().view(), "x! (id: 42)");
    EXPECT_EQ(shared.variants[0]->chunks[0]->variable->embedded_data, 0);
    EXPECT_EQ(shared.variants[0]->chunks[0]->variable->formatter, nullptr);

    TRANSLATION missing(nullptr, vhcore::STRING(), 7);
    EXPECT_TRUE(missing.get_string().is_empty());
    EXPECT_EQ(missing.get_form(), 255);
    manager->set_debug_flags(0);
}

TEST_F(TEMPLATES, FormatTranslatableBuildsOnePlaceholder) {
    vhcore::STRING out;
    const auto club = value("Hull", "club");
    vhtranslation::format_translatable(club, out, vhcore::STRING("short"));
    EXPECT_EQ(out.view(), "c:Hull");
    vhtranslation::format_translatable(club, out, vhcore::STRING());
    EXPECT_EQ(out.view(), "Hull");
    vhtranslation::format_translatable(club, out, vhcore::STRING("nth"), vhtranslation::EMBEDDED_DATA_NONE, true);
    EXPECT_EQ(out.view(), "Hull");
    vhtranslation::format_translatable(club, out, vhcore::STRING("nth"));
    EXPECT_EQ(out.view(), "club#1-nth");
}

// Two formatters that hand one value to each other must still end.
class PING_PONG final : public vhtranslation::FORMATTER {
public:
    PING_PONG(const char* name, const char* other) : name_(vhcore::SYMBOL::intern(name)), other_(other) {}
    const vhcore::SYMBOL& get_name() const override { return name_; }
    const vhcore::SYMBOL& get_type() const override {
        static const vhcore::SYMBOL type = vhcore::SYMBOL::intern("number");
        return type;
    }
    void format(const TRANSLATABLE_REFERENCE& target, const vhtranslation::VARIABLE&,
                vhcore::STRING_BUILDER& out) const override {
        vhcore::STRING inner;
        if (name_.get_name().view() == "ping") {
            vhtranslation::format_translatable(target, inner, other_);
        } else {
            TRANSLATION t = TRANSLATION_MANAGER::make_translation(vhcore::STRING("[%number#1-ping]"));
            t.set_argument(1, target);
            inner = t.get_string();
        }
        out.append("(");
        out.append_string(inner);
        out.append(")");
    }

private:
    vhcore::SYMBOL name_;
    vhcore::STRING other_;
};

TEST_F(TEMPLATES, NestedFormattingEnds) {
    manager->register_formatter(vhtranslation::FORMATTER_REFERENCE(new PING_PONG("ping", "pong")));
    manager->register_formatter(vhtranslation::FORMATTER_REFERENCE(new PING_PONG("pong", "ping")));
    const vhcore::STRING text = render("[%number#1-ping]", {value("1", "number")});
    EXPECT_EQ(text.view(), std::string(16, '(') + std::string(16, ')'));
}

// Stored texts rely on the tail after a stray "~" being dropped; it is logged.
TEST_F(TEMPLATES, StrayTildeDropsTheTailAndLogs) {
    vhcore::testing::LOG_CAPTURE capture;
    ASSERT_TRUE(capture.started());
    const vhcore::STRING printed = render("Hi ~x [%string#1]", {vhtranslation::make_string_translatable("a")});
    capture.stop();
    const auto texts = capture.texts();
    EXPECT_EQ(printed.view(), "Hi ");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts.front().find("Hi ~x [%string#1]"), std::string::npos) << texts.front();
}

TEST(REMOVE_BRACKETED_COMMENTS, KeepsPlaceholdersAndStyleMarks) {
    const std::pair<const char*, const char*> cases[] = {
        {"Unregistered Players[DEBUG ONLY]", "Unregistered Players"},
        {"[%club#1] [/b]x", "[%club#1] [/b]x"},
        {"a [[note] b", "a  b"},
        {"a [[%x]", "a [%x]"},
        {"open [note", "open [note"},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(vhtranslation::remove_bracketed_comments(vhcore::STRING(in)).view(), out) << in;
    const vhcore::STRING same("no notes");
    EXPECT_EQ(vhtranslation::remove_bracketed_comments(same).c_str(), same.c_str());
}

}  // namespace
