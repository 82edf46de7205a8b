#include "database/services/record_arguments.h"

#include <gtest/gtest.h>

#include <string>

#include "database/services/match_translatables.h"
#include "database/services/tests/services_test_support.h"
#include "generic/translation/number_formatters.h"
#include "generic/translation/translation_manager.h"

namespace db {
namespace {

using testing::NAME_FORMATTER;
using testing::TEST_RECORD;
using vhcore::STRING;
using vhcore::SYMBOL;
using vhtranslation::TRANSLATABLE_REFERENCE;
using vhtranslation::TRANSLATION;
using vhtranslation::TRANSLATION_MANAGER;

// Prints a team's first text; "~" marks the format without team type, "*"
// the short format, "/n" the format number n. Declined in form 1.
class TEAM_NAME_FORMATTER final : public vhtranslation::FORMATTER {
public:
    explicit TEAM_NAME_FORMATTER(const char* name) : name_(SYMBOL::intern(name)) {}
    const SYMBOL& get_name() const override { return name_; }
    const SYMBOL& get_type() const override {
        static const SYMBOL type = SYMBOL::intern("team");
        return type;
    }
    void format(const TRANSLATABLE_REFERENCE& target, const vhtranslation::VARIABLE& placeholder,
                vhcore::STRING_BUILDER& out) const override {
        const auto* team = dynamic_cast<const TEAM_TRANSLATABLE*>(target.get());
        if (!team || !team->get_team()) return;
        out.append_string(team->get_team()->long_name);
        const std::string options(vhtranslation::get_placeholder_options_text(placeholder).view());
        if (name_.get_name().view() == "short") out.append("*");
        if (options.find("notype") != std::string::npos) out.append("~");
        if (placeholder.parameter != 0) out.append_format("/%d", static_cast<int>(placeholder.parameter));
    }
    int32_t get_grammar_form(const TRANSLATABLE_REFERENCE&) const override { return 1; }

private:
    SYMBOL name_;
};

class WAGE_FLAGS_FORMATTER final : public vhtranslation::FORMATTER {
public:
    const SYMBOL& get_name() const override { return vhtranslation::default_symbol(); }
    const SYMBOL& get_type() const override {
        static const SYMBOL type = SYMBOL::intern("wage");
        return type;
    }
    void format(const TRANSLATABLE_REFERENCE& target, const vhtranslation::VARIABLE&,
                vhcore::STRING_BUILDER& out) const override {
        const auto* wage = dynamic_cast<const WAGE*>(target.get());
        if (wage) out.append_format("%.0f/%d", wage->amount, wage->flags);
    }
};

void register_team_formatters() {
    TRANSLATION_MANAGER* manager = TRANSLATION_MANAGER::get_instance_pointer();
    for (const char* name : {"default", "short", "long"})
        manager->register_formatter(vhtranslation::FORMATTER_REFERENCE(new TEAM_NAME_FORMATTER(name)));
}

class RecordArgumentsTest : public testing::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        manager = TRANSLATION_MANAGER::create({});
        vhtranslation::register_number_formatters();
        manager->register_formatter(vhtranslation::FORMATTER_REFERENCE(new WAGE_FLAGS_FORMATTER()));
        for (const char* type : {"club", "comp"})
            manager->register_formatter(vhtranslation::FORMATTER_REFERENCE(
                new NAME_FORMATTER(SYMBOL::intern(type), vhtranslation::default_symbol())));
        const std::pair<int32_t, const char*> texts[] = {
            {229286, "[%team#1] and [%team#2]"},
            {229287, "[%team#1], [%team#2] and [%team#3]"},
            {229289, "[%team#1], [%team#2], [%team#3], [%team#4] and [%team#5]"},
            {251433, "[%team#1] [%team#2] [%team#3] [%team#4] [%team#5] [%team#6] [%team#7] +[%number#1]"},
            {256835, "short3: [%team#1-short] [%team#2-short] [%team#3-short]"},
            {312732, "and "},  // the last team follows it directly
            {321187, "[%string#1] and [%city#1]"},
            {283598, "three nations"},
            {283601, "many nations"},
        };
        for (const auto& [id, text] : texts) manager->add_text_entry(id, STRING(text), 1);
        manager->finish_table();
        manager->set_language(SYMBOL::intern("english"));
        install_formatter_family(FORMATTER_FAMILY::TEAMS, &register_team_formatters);
        vhmatch::install_translatable_helper(new MATCH_TRANSLATABLE_HELPER());
    }
    void TearDown() override {
        vhmatch::install_translatable_helper(nullptr);
        install_formatter_family(FORMATTER_FAMILY::TEAMS, nullptr);
        TRANSLATION_MANAGER::destroy();
        ServicesFixture::TearDown();
    }

    static TRANSLATION text(const char* template_text) { return TRANSLATION_MANAGER::make_translation(STRING(template_text)); }
    static std::string render(TRANSLATION& translation) { return std::string(translation.get_string(false).view()); }

    std::vector<const TEAM_BASE*> teams(std::initializer_list<const char*> names) {
        std::vector<const TEAM_BASE*> out;
        for (const char* name : names) {
            TEAM* team = add<TEAM>(RECORD_TYPE_TEAM, ++next_id);
            team->long_name = STRING(name);
            out.push_back(team);
        }
        return out;
    }
    static void name(TEST_RECORD& record, const char* type, const char* text) {
        record.name_type = SYMBOL::intern(type);
        record.name = STRING(text);
    }

    TRANSLATION_MANAGER* manager = nullptr;
    int32_t next_id = 600000000;
};

TEST_F(RecordArgumentsTest, AMissingRecordLeavesItsPlaceholderUnbound) {
    TRANSLATION unbound = text("Winner: [%comp#1]!");
    const std::string expected = render(unbound);
    TRANSLATION bound = text("Winner: [%comp#1]!");
    add_record_argument(bound, 1, nullptr, vhtranslation::EMBEDDED_DATA_NONE);
    EXPECT_EQ(render(bound), expected);
    EXPECT_NE(expected.find("Winner: "), std::string::npos);
    EXPECT_EQ(expected.back(), '!');
}

TEST_F(RecordArgumentsTest, ATypeNameMakesARecordAnswerToThatType) {
    TEST_RECORD club;
    name(club, "club", "Rovers");
    TRANSLATION as_comp = text("[%comp#1]");
    add_record_translation_argument(as_comp, 1, &club, vhtranslation::EMBEDDED_DATA_NONE, "comp");
    EXPECT_EQ(render(as_comp), "Rovers");

    TRANSLATION plain = text("[%comp#1]|[%club#1]");
    add_record_translation_argument(plain, 1, &club, vhtranslation::EMBEDDED_DATA_NONE, nullptr);
    const std::string result = render(plain);
    EXPECT_EQ(result.substr(result.find('|')), "|Rovers");
    EXPECT_EQ(result.find("Rovers"), result.find('|') + 1);

    vhtranslation::TRANSLATION_GROUP group;
    for (int n = 0; n < 3; ++n) group.add_text(STRING("<[%club#2]>"));
    add_record_group_argument(group, 2, &club, vhtranslation::EMBEDDED_DATA_NONE);
    EXPECT_EQ(std::string(group.get_string().view()), "<Rovers><Rovers><Rovers>");
}

TEST_F(RecordArgumentsTest, ABoundTeamListKeepsItsOwnCopy) {
    std::vector<const TEAM_BASE*> list = teams({"Ashby", "Brill", "Cole"});
    TRANSLATION translation = text("[%team_list#1]");
    add_team_list_argument(translation, 1, list, vhtranslation::EMBEDDED_DATA_NONE);
    list.clear();
    list.push_back(nullptr);
    EXPECT_EQ(render(translation), "Ashby, Brill and Cole");
}

TEST_F(RecordArgumentsTest, TeamListCountsAndForms) {
    const std::vector<const TEAM_BASE*> five = teams({"A", "B", "C", "D", "E"});
    struct CASE {
        uint8_t maximum;
        bool short_names;
        const char* expected;
    };
    const CASE cases[] = {
        {200, false, "A, B, C, D and E"},  // 200 is negative as a signed byte: all
        {0, false, "A, B, C, D and E"},
        {3, false, "A, B and C"},
        {3, true, "short3: A* B* C*"},
        {1, true, "A*"},
    };
    for (const CASE& test : cases) {
        const TEAM_ARRAY_STRING_CLIENT client(five, test.maximum, nullptr, 0, 0, 0, 0);
        TRANSLATION translation = text(test.short_names ? "[%team_list#1-short]" : "[%team_list#1]");
        bind_team_list_client(translation, 1, client, vhtranslation::EMBEDDED_DATA_NONE);
        EXPECT_EQ(render(translation), test.expected) << int{test.maximum};
    }

    // Left out, repeated and reversed; without team type every team is
    // formatted short without its type.
    const TEAM_ARRAY_STRING_CLIENT client({five[0], five[1], five[0], five[2]}, 0, five[1], 1, 1, 0, 0);
    TRANSLATION translation = text("[%team_list#1]");
    bind_team_list_client(translation, 1, client, vhtranslation::EMBEDDED_DATA_NONE);
    EXPECT_EQ(render(translation), "C*~ and A*~");
}

TEST_F(RecordArgumentsTest, LongListsUseTheSummaryOrNameEveryTeam) {
    const std::vector<const TEAM_BASE*> eight = teams({"A", "B", "C", "D", "E", "F", "G", "H"});
    TRANSLATION summary = text("[%team_list#1]");
    bind_team_list_client(summary, 1, TEAM_ARRAY_STRING_CLIENT(eight, 0, nullptr, 0, 0, 0, 0),
                          vhtranslation::EMBEDDED_DATA_NONE);
    EXPECT_EQ(render(summary), "A B C D E F G +4");

    const std::vector<const TEAM_BASE*> six(eight.begin(), eight.begin() + 6);
    TRANSLATION each = text("[%team_list#1]");
    bind_team_list_client(each, 1, TEAM_ARRAY_STRING_CLIENT(six, 0, nullptr, 0, 0, 1, 0),
                          vhtranslation::EMBEDDED_DATA_NONE);
    EXPECT_EQ(render(each), "A, B, C, D, E and F");
    TRANSLATION each_short = text("[%team_list#1-short]");
    bind_team_list_client(each_short, 1, TEAM_ARRAY_STRING_CLIENT(six, 0, nullptr, 0, 0, 1, 0),
                          vhtranslation::EMBEDDED_DATA_NONE);
    EXPECT_EQ(render(each_short), "A*, B*, C*, D*, E*, F*");
}

TEST_F(RecordArgumentsTest, TeamPlaceholdersTakeThePlaceholdersContext) {
    manager->get_imp().prefix_words[SYMBOL::intern("de")][1] = STRING("do ");
    const std::vector<const TEAM_BASE*> six = teams({"A", "B", "C", "D", "E", "F"});
    const std::vector<const TEAM_BASE*> two(six.begin(), six.begin() + 2);
    struct CASE {
        const char* language;
        const char* grammar_symbol;
        bool name_every_team;
        const char* expected;
    };
    const CASE cases[] = {
        {"english", "de", false, "A/3 and B/3"},  // the symbol is for Portuguese only
        {"portuguese", "de", false, "do A/3 and do B/3"},
        {"portuguese (bra)", nullptr, false, "A/3 and B/3"},
        {"portuguese (bra)", "de", true, "do A/3, do B/3, do C/3, do D/3, do E/3 and do F/3"},
    };
    for (const CASE& test : cases) {
        manager->set_language(SYMBOL::intern(test.language));
        vhtranslation::VARIABLE placeholder;
        if (test.grammar_symbol) placeholder.prefix_word = SYMBOL::intern(test.grammar_symbol);
        placeholder.parameter = 3;
        TEAM_LIST_OPTIONS options;
        options.name_every_team = test.name_every_team;
        options.placeholder = &placeholder;
        vhcore::STRING_BUILDER out;
        build_team_list_text(out, test.name_every_team ? six : two, options);
        EXPECT_EQ(std::string(out.view()), test.expected) << test.language;
    }

    // The formatter hands on the placeholder it formats.
    manager->set_language(SYMBOL::intern("english"));
    TRANSLATION numbered = text("[%team_list#1-3]");
    add_team_list_argument(numbered, 1, two, vhtranslation::EMBEDDED_DATA_NONE);
    EXPECT_EQ(render(numbered), "A/3 and B/3");
}

TEST_F(RecordArgumentsTest, GrammaticalFormOfATeamList) {
    const std::vector<const TEAM_BASE*> list = teams({"A", "B"});
    auto* first = const_cast<TEAM_BASE*>(list[0]);
    auto* second = const_cast<TEAM_BASE*>(list[1]);
    // A team's long name is declined in its own form once it has a club.
    CLUB* owner = add_club(600000901);
    for (TEAM_BASE* team : {first, second}) team->container = owner;
    first->long_name_form = 3;
    second->long_name_form = 5;
    const TEAM_ARRAY_DEFAULT_FORMATTER long_formatter;
    const TEAM_ARRAY_SHORT_FORMATTER short_formatter;
    const auto form = [&](const vhtranslation::FORMATTER& formatter, TEAM_ARRAY_STRING_CLIENT* client) {
        return formatter.get_grammar_form(TRANSLATABLE_REFERENCE(client));
    };
    EXPECT_EQ(form(long_formatter, new TEAM_ARRAY_STRING_CLIENT(list, 0, nullptr, 0, 0, 0, 0)), 3);
    EXPECT_EQ(form(long_formatter, new TEAM_ARRAY_STRING_CLIENT(list, 0, first, 0, 0, 0, 0)), 5);
    EXPECT_EQ(form(long_formatter, new TEAM_ARRAY_STRING_CLIENT(list, 0, nullptr, 1, 0, 0, 0)), 5);
    EXPECT_EQ(form(long_formatter, new TEAM_ARRAY_STRING_CLIENT({first}, 0, first, 0, 0, 0, 0)), 3);
    EXPECT_EQ(form(long_formatter, new TEAM_ARRAY_STRING_CLIENT({}, 0, nullptr, 0, 0, 0, 0)), 0);

    // The short form: 0 without club, the short name's form, else the club's.
    first->container.set_none();
    EXPECT_EQ(form(short_formatter, new TEAM_ARRAY_STRING_CLIENT(list, 0, nullptr, 0, 0, 0, 0)), 0);
    CLUB* club = add_club(600000900);
    club->short_name_form = 7;
    first->container = club;
    EXPECT_EQ(form(short_formatter, new TEAM_ARRAY_STRING_CLIENT(list, 0, nullptr, 0, 0, 0, 0)), 7);
    first->short_name = STRING("Ash");
    first->short_name_form = 2;
    EXPECT_EQ(form(short_formatter, new TEAM_ARRAY_STRING_CLIENT(list, 0, nullptr, 0, 0, 0, 0)), 2);

    manager->set_language(SYMBOL::intern("portuguese (bra)"));
    EXPECT_EQ(form(long_formatter, new TEAM_ARRAY_STRING_CLIENT(list, 0, nullptr, 0, 0, 0, 0)), 127);
    EXPECT_EQ(form(short_formatter, new TEAM_ARRAY_STRING_CLIENT({}, 0, nullptr, 0, 0, 0, 0)), 127);
}

TEST_F(RecordArgumentsTest, SeasonsAndWages) {
    TRANSLATION one_year = text("[%season_year#1]");
    add_season_argument(one_year, 1, 2023, 1, 0);
    EXPECT_EQ(render(one_year), "2023/24");
    TRANSLATION same_year = text("[%season_year#1]");
    add_season_argument(same_year, 1, 2023, 0, 0);
    EXPECT_EQ(render(same_year), "2023");
    TRANSLATION years = text("[%season_year#1]");
    add_season_years_argument(years, 1, 2019, 2021, 1);
    EXPECT_EQ(render(years), "19/21");

    TRANSLATION wages = text("[%wage#1] [%wage#2]");
    add_wage_argument(wages, 1, 1500.0);
    add_wage_amount_argument(wages, 2, 1500.0);
    EXPECT_EQ(render(wages), "1500/50 1500/18");
}

TEST_F(RecordArgumentsTest, CityAndNationListsCountAndChooseTheirTemplates) {
    std::vector<const CITY*> cities;
    for (int n = 0; n < 4; ++n) cities.push_back(add<CITY>(RECORD_TYPE_CITY, ++next_id));
    vhcore::STRING_BUILDER out;
    EXPECT_EQ(build_city_list_text(out, cities, 0, cities[1], vhtranslation::EMBEDDED_DATA_NONE), 3);
    EXPECT_EQ(build_city_list_text(out, cities, 2, nullptr, vhtranslation::EMBEDDED_DATA_NONE), 2);
    EXPECT_EQ(build_city_list_text(out, {cities[0]}, 0, cities[0], vhtranslation::EMBEDDED_DATA_NONE), 0);
    EXPECT_TRUE(out.is_empty());

    std::vector<const NATION*> nations;
    for (int n = 0; n < 8; ++n) nations.push_back(add<NATION>(RECORD_TYPE_NATION, ++next_id));
    struct CASE {
        uint8_t maximum;
        const char* expected;
    };
    for (const CASE& test : {CASE{3, "three nations"}, CASE{0, "many nations"}, CASE{255, "many nations"}}) {
        TRANSLATION translation = text("[%nation_list#1]");
        add_nation_list_argument(translation, 1, nations, vhtranslation::EMBEDDED_DATA_NONE, test.maximum, nullptr);
        EXPECT_EQ(render(translation), test.expected) << int{test.maximum};
    }
    TRANSLATION only_left_out = text("<[%nation_list#1]>");
    add_nation_list_argument(only_left_out, 1, {nations[0]}, vhtranslation::EMBEDDED_DATA_NONE, 0, nations[0]);
    EXPECT_EQ(render(only_left_out), "<>");
}

TEST_F(RecordArgumentsTest, TheHelperMakesTheDatabasesTranslatables) {
    vhmatch::TRANSLATABLE_HELPER& helper = vhmatch::get_translatable_helper();
    const vhmatch::MATCH_STADIUM none;
    const TRANSLATABLE_REFERENCE empty = helper.make_stadium_translatable(&none);
    const auto* empty_stadium = dynamic_cast<const STADIUM_TRANSLATABLE*>(empty.get());
    ASSERT_NE(empty_stadium, nullptr);
    EXPECT_EQ(empty_stadium->record, nullptr);
    EXPECT_EQ(empty_stadium->flag, 0);

    STADIUM* stadium = add<STADIUM>(RECORD_TYPE_STADIUM, ++next_id);
    stadium->flag_word = STADIUM::TEXT_FLAG;
    const vhmatch::MATCH_STADIUM held{to_match_handle(stadium)};
    const TRANSLATABLE_REFERENCE flagged = helper.make_stadium_translatable(&held);
    EXPECT_EQ(dynamic_cast<const STADIUM_TRANSLATABLE*>(flagged.get())->flag, 1);

    const std::vector<const TEAM_BASE*> list = teams({"Dunmore"});
    const TRANSLATABLE_REFERENCE team = vhmatch::get_team_translatable(to_match_handle(list[0]));
    const auto* team_value = dynamic_cast<const TEAM_TRANSLATABLE*>(team.get());
    ASSERT_NE(team_value, nullptr);
    EXPECT_EQ(team_value->get_team(), list[0]);
    EXPECT_TRUE(team_value->name_differs);
    EXPECT_EQ(team_value->grammatical_form, 0);
    EXPECT_EQ(team_value->match_team, nullptr);
    EXPECT_EQ(vhmatch::get_team_translatable(nullptr)->get_type(), vhtranslation::unknown_symbol());
    EXPECT_EQ(helper.make_comp_translatable(nullptr)->get_type(), SYMBOL::intern("comp"));
}

}  // namespace
}  // namespace db
