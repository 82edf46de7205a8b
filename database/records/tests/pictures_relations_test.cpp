#include <gtest/gtest.h>

#include <map>
#include <set>

#include "database/records/context_values.h"
#include "database/records/human_part.h"
#include "database/records/record_pictures.h"
#include "database/records/record_relations.h"
#include "database/records/tests/records_test_support.h"
#include "generic/object/data_buffer.h"
#include "generic/resources/resource_manager.h"
#include "generic/resources/resource_mapping.h"
#include "generic/streams/stream_values.h"
#include "generic/translation/translation_manager.h"

namespace db {
namespace {

using testing::code;
using testing::DatabaseFixture;
using testing::NAME_FORMATTER;
using testing::TEST_RECORD;
using vhcore::RECORD;
using vhcore::STRING;
using vhcore::SYMBOL;
using vhcore::TYPED_LIST;
using vhcore::TYPED_VALUE;

std::vector<std::string> paths_of(const TYPED_LIST& candidates) {
    std::vector<std::string> paths;
    for (const TYPED_VALUE* candidate : candidates)
        paths.emplace_back(candidate->get_record().get(code("path")).get_string().c_str());
    return paths;
}

class PicturesTest : public DatabaseFixture {
protected:
    void SetUp() override {
        DatabaseFixture::SetUp();
        manager = vhtranslation::TRANSLATION_MANAGER::create({});
        for (const char* name : {"default", "path"})
            manager->register_formatter(vhtranslation::FORMATTER_REFERENCE(
                new NAME_FORMATTER(SYMBOL::intern("club"), SYMBOL::intern(name))));
        register_database_picture_kinds();
        club.type = RECORD_TYPE_CLUB;
        club.name_type = SYMBOL::intern("club");
        club.name = STRING("Abc");
        club.unique_id = 12;
    }
    void TearDown() override {
        vhapplication::RESOURCE_MANAGER::destroy_instance();
        vhtranslation::TRANSLATION_MANAGER::destroy();
        DatabaseFixture::TearDown();
    }
    void add_resource(const char* name) {
        vhapplication::RESOURCE_MANAGER* resources = vhapplication::RESOURCE_MANAGER::get_instance_pointer();
        if (!resources) resources = vhapplication::RESOURCE_MANAGER::create_instance();
        resources->add_cached_resource(vhapplication::RESOURCE_ID::from_c_string(name),
                                       vhapplication::RESOURCE_REFERENCE(new vhapplication::RESOURCE_MAPPING_IMP()));
    }

    vhtranslation::TRANSLATION_MANAGER* manager = nullptr;
    TEST_RECORD club;
};

TEST_F(PicturesTest, CandidatesByUniqueIdNameAndDefault) {
    TYPED_LIST candidates;
    club.get_picture_paths(candidates, code("logo"), RECORD::empty_record(), false);
    ASSERT_EQ(paths_of(candidates), (std::vector<std::string>{"club/12/logo", "club/abc/logo", "club/none/logo"}));
    EXPECT_TRUE(candidates[0].get_record().get_bool(code("shph")));
    EXPECT_FALSE(candidates[1].get_record().has(code("shph")));
    EXPECT_TRUE(candidates[2].get_record().get_bool(code("dfpa")));
    EXPECT_TRUE(candidates[2].get_record().get_bool(code("srec")));

    club.random_id = 40;
    TYPED_LIST with_random;
    club.get_picture_paths(with_random, code("logo"), RECORD::empty_record(), false);
    EXPECT_EQ(paths_of(with_random)[1], "club/40/logo");

    TYPED_LIST defaults;
    club.get_picture_paths(defaults, code("mirt"), RECORD::empty_record(), true);
    ASSERT_EQ(paths_of(defaults), (std::vector<std::string>{"club/none/male/portrait"}));
    EXPECT_TRUE(defaults[0].get_record().get_bool(code("dfpa")));
    EXPECT_FALSE(defaults[0].get_record().get_bool(code("srec")));

    TYPED_LIST none;
    club.get_picture_paths(none, code("logo"), RECORD(code("dfpa"), TYPED_VALUE(false)), true);
    EXPECT_TRUE(none.is_empty());
}

TEST_F(PicturesTest, DefaultPicturesToRecolourCarryTheRecolouringValues) {
    class RECOLOURED : public TEST_RECORD {
    public:
        bool is_picture_property(RECORD& values, FOUR_CHAR_CODE) const override {
            values.set(code("rrep"), TYPED_VALUE(0xFF0000FFu));
            return true;
        }
    };
    RECOLOURED record;
    record.unique_id = 5;
    TYPED_LIST candidates;
    record.get_picture_paths(candidates, code("kit1"), RECORD::empty_record(), false);
    ASSERT_EQ(candidates.size(), 3u);
    EXPECT_FALSE(candidates[0].get_record().has(code("rrep")));
    EXPECT_EQ(candidates[2].get_record().get(code("rrep")).get_unsigned(), 0xFF0000FFu);
}

TEST_F(PicturesTest, PictureKindCodesListTheDelegatesCandidatesToo) {
    TEST_RECORD nation;
    nation.unique_id = 3;
    nation.name_type = SYMBOL::intern("nation");
    club.delegations = {{code("flag"), &nation}};
    TYPED_VALUE value;
    ASSERT_TRUE(club.get_property(code("flag"), value));
    const std::vector<std::string> paths = paths_of(value.get_list());
    ASSERT_EQ(paths.size(), 6u);
    EXPECT_EQ(paths[3], "nation/3/flag");
}

TEST_F(PicturesTest, ExistingOwnPictureAndItsPath) {
    TYPED_VALUE value(7);
    add_resource("graphics/club/none/logo");
    ASSERT_TRUE(club.get_property(code("lpRP"), value));
    EXPECT_EQ(value.get_int(), 7);  // only the default exists: untouched
    add_resource("graphics/club/abc/logo");
    ASSERT_TRUE(club.get_property(code("lpRP"), value));
    EXPECT_STREQ(value.get_record().get(code("path")).get_string().c_str(), "club/abc/logo");
    ASSERT_TRUE(club.get_property(code("lpRS"), value));
    EXPECT_STREQ(value.get_string().c_str(), "club/12/logo");

    TYPED_LIST candidates;
    EXPECT_TRUE(choose_existing_picture(club, candidates, code("logo"), RECORD::empty_record()));
    RECORD chosen;
    EXPECT_TRUE(select_existing_picture(chosen, candidates, true));
    EXPECT_STREQ(chosen.get(code("path")).get_string().c_str(), "club/none/logo");
}

TEST_F(PicturesTest, NamesOrderRecords) {
    TEST_RECORD other = TEST_RECORD();
    other.name_type = club.name_type;
    other.name = STRING("Abd");
    EXPECT_TRUE(compare_records_by_name(&club, &other));
    EXPECT_FALSE(compare_records_by_name(&other, &club));
    EXPECT_FALSE(compare_records_by_name(&club, nullptr));
    EXPECT_STREQ(record_name_text(&club).c_str(), "Abc");
    TYPED_VALUE name;
    ASSERT_TRUE(club.get_property(code("dbnm"), name));
    EXPECT_STREQ(name.get_string().c_str(), "Abc");
    EXPECT_FALSE(compare_reference_values_by_name(TYPED_VALUE(), record_reference_value(club.get_reference())));
    EXPECT_TRUE(match_record_name(&club, STRING("ab"), false, 0));
}

// A human manager whose notes, marks and entries live in maps.
class FAKE_HUMAN final : public HUMAN_PART {
public:
    const DATABASE_RECORD* get_person() const override { return person; }
    TYPED_VALUE get_note(const DATABASE_RECORD& r) const override { return note_of(notes, &r); }
    void set_note(const DATABASE_RECORD& r, const TYPED_VALUE& note) override { notes[&r] = note; }
    TYPED_VALUE get_note_field(const DATABASE_RECORD& r, FOUR_CHAR_CODE field) const override {
        const auto found = fields.find({&r, field});
        return found == fields.end() ? TYPED_VALUE() : found->second;
    }
    void set_note_field(const DATABASE_RECORD& r, FOUR_CHAR_CODE field, const TYPED_VALUE& value) override {
        fields[{&r, field}] = value;
    }
    bool is_marked(const DATABASE_RECORD& r) const override { return entries.count(&r) != 0; }
    bool can_mark(const DATABASE_RECORD& r) const override { return eligible.count(&r) != 0; }
    void mark(const DATABASE_RECORD& r) override { entries[&r] = HUMAN_ENTRY{{1}}; }
    void mark_with_entry(const DATABASE_RECORD& r, const HUMAN_ENTRY& entry) override { entries[&r] = entry; }
    void remove_mark(const DATABASE_RECORD& r) override { entries.erase(&r); }
    bool find_entry(const DATABASE_RECORD& r, HUMAN_ENTRY& entry) const override {
        const auto found = entries.find(&r);
        if (found == entries.end()) return false;
        entry = found->second;
        return true;
    }
    bool write_entry(const HUMAN_ENTRY& entry, vhcore::OUTPUT_STREAM& stream) const override {
        vhcore::write_uint32(stream, static_cast<uint32_t>(entry.values.size()));
        for (uint32_t v : entry.values) vhcore::write_uint32(stream, v);
        return stream.is_good();
    }
    bool read_entry(vhcore::INPUT_STREAM& stream, HUMAN_ENTRY& entry) const override {
        uint32_t count = 0;
        if (vhcore::read_uint32(stream, count) != 0 || count > 16) return false;
        entry.values.resize(count);
        for (uint32_t& v : entry.values) vhcore::read_uint32(stream, v);
        return stream.is_good();
    }

    const DATABASE_RECORD* person = nullptr;
    std::map<const DATABASE_RECORD*, TYPED_VALUE> notes;
    std::map<std::pair<const DATABASE_RECORD*, FOUR_CHAR_CODE>, TYPED_VALUE> fields;
    std::map<const DATABASE_RECORD*, HUMAN_ENTRY> entries;
    std::set<const DATABASE_RECORD*> eligible;

private:
    static TYPED_VALUE note_of(const std::map<const DATABASE_RECORD*, TYPED_VALUE>& map, const DATABASE_RECORD* r) {
        const auto found = map.find(r);
        return found == map.end() ? TYPED_VALUE() : found->second;
    }
};

class HUMAN_HOST final : public DATABASE_HOST {
public:
    HUMAN_PART* get_current_human() const override { return human; }
    HUMAN_PART* human = nullptr;
};

class FLAGGING_SERVICE final : public EXTERN_HUMAN_NON_PLAYER {
public:
    uint8_t get_flags(const HUMAN_PART*, const RECORD_REFERENCE&, int32_t, int32_t) const override { return flags; }
    uint8_t flags = 0;
};

class HUMAN_MANAGER final : public PERSON {
public:
    HUMAN_PART* get_human_part() const override { return human; }
    HUMAN_PART* human = nullptr;
};

class RelationsTest : public DatabaseFixture {
protected:
    void SetUp() override {
        DatabaseFixture::SetUp();
        install_host(&human_host);
    }
    void TearDown() override {
        install_host(nullptr);
        set_human_service(nullptr);
        DatabaseFixture::TearDown();
    }
    void with_human() { human_host.human = &human; }
    int32_t status(const DATABASE_RECORD& r) {
        TYPED_VALUE value;
        EXPECT_TRUE(r.get_property(code("nsss"), value));
        return static_cast<int32_t>(value.get_int());
    }

    FAKE_HUMAN human;
    HUMAN_HOST human_host;
};

TEST_F(RelationsTest, TrackingStatus) {
    TEST_RECORD club;
    club.type = RECORD_TYPE_CLUB;
    EXPECT_EQ(status(club), 0);  // no human
    EXPECT_TRUE(club.set_property(code("nsss"), TYPED_VALUE(5)));
    with_human();
    EXPECT_EQ(status(club), 1);  // not eligible, not marked
    EXPECT_TRUE(club.set_property(code("nsss"), TYPED_VALUE(5)));
    EXPECT_FALSE(human.is_marked(club));  // status 1 is not changed
    human.eligible.insert(&club);
    EXPECT_EQ(status(club), 2);  // the editor's service answers 0
    auto* service = new FLAGGING_SERVICE();
    set_human_service(service);
    const std::pair<uint8_t, int32_t> flags[] = {{3, 3}, {1, 4}, {2, 5}, {4, 6}, {0, 2}};
    for (const auto& [bits, expected] : flags) {
        service->flags = bits;
        EXPECT_EQ(status(club), expected) << int(bits);
    }
    service->flags = 1;
    human.mark(club);
    EXPECT_TRUE(club.set_property(code("nsss"), TYPED_VALUE(2)));
    EXPECT_FALSE(human.is_marked(club));
    EXPECT_TRUE(club.set_property(code("nsss"), TYPED_VALUE(3)));
    EXPECT_TRUE(human.is_marked(club));

    HUMAN_MANAGER manager;
    manager.human = &human;
    human.eligible.insert(&manager);
    EXPECT_EQ(status(manager), 1);  // an unmarked human manager
}

TEST_F(RelationsTest, NotesAndEntriesNeedAHuman) {
    TEST_RECORD record;
    TYPED_VALUE value(5);
    ASSERT_TRUE(record.get_property(code("nots"), value));
    EXPECT_TRUE(value.is_null());
    EXPECT_FALSE(record.set_property(code("nots"), TYPED_VALUE("x")));
    EXPECT_FALSE(record.set_property(code("noni"), TYPED_VALUE(1)));  // unknown without a human
    EXPECT_TRUE(record.set_property(code("sbin"), TYPED_VALUE(1)));
    value = TYPED_VALUE(5);
    ASSERT_TRUE(record.get_property(code("sLst"), value));
    EXPECT_EQ(value.get_int(), 5);

    with_human();
    EXPECT_TRUE(record.set_property(code("note"), TYPED_VALUE("good")));
    ASSERT_TRUE(record.get_property(code("nots"), value));
    EXPECT_STREQ(value.get_string().c_str(), "good");
    EXPECT_TRUE(record.set_property(code("ntfl"), TYPED_VALUE(3)));
    ASSERT_TRUE(record.get_property(code("ntfl"), value));
    EXPECT_EQ(value.get_int(), 3);

    human.mark_with_entry(record, HUMAN_ENTRY{{4, 5}});
    ASSERT_TRUE(record.get_property(code("sLst"), value));
    ASSERT_EQ(value.get_list().size(), 2u);
    EXPECT_EQ(value.get_list()[1].get_int(), 5);
    TYPED_VALUE binary;
    ASSERT_TRUE(record.get_property(code("sbin"), binary));
    EXPECT_EQ(binary.get_kind(), vhcore::TYPED_KIND_DATA);

    // Neither another kind nor unreadable bytes drop the mark.
    EXPECT_FALSE(record.set_property(code("sbin"), TYPED_VALUE(1)));
    vhcore::DATA_BUFFER broken;
    vhcore::write_uint32(*broken.output, 99);
    EXPECT_FALSE(record.set_property(code("sbin"), vhcore::DATA_TYPED_TRAITS::make_value(broken)));
    EXPECT_TRUE(human.is_marked(record));
    human.remove_mark(record);
    EXPECT_TRUE(record.set_property(code("sbin"), binary));
    HUMAN_ENTRY entry;
    ASSERT_TRUE(human.find_entry(record, entry));
    EXPECT_EQ(entry.values, (std::vector<uint32_t>{4, 5}));
}

TEST_F(RelationsTest, ReferenceListAddsTheHumansOwnPerson) {
    TEST_RECORD record;
    record.type = RECORD_TYPE_CITY;
    record.table_index = 4;
    TEST_RECORD person;
    person.type = RECORD_TYPE_PERSON;
    person.table_index = 9;
    TYPED_LIST list;
    record.add_reference_to_value_list(list);
    EXPECT_TRUE(list.is_empty());
    with_human();
    human.person = &person;
    record.add_reference_to_value_list(list);
    ASSERT_EQ(list.size(), 2u);
    list.clear();
    person.add_reference_to_value_list(list);
    EXPECT_EQ(list.size(), 1u);
}

TEST_F(RelationsTest, AlternativeNamesAreHiddenInEnglishExceptForPlayerTypes) {
    vhtranslation::TRANSLATION_MANAGER* manager = vhtranslation::TRANSLATION_MANAGER::create({});
    manager->set_language(SYMBOL::intern("english (us)"));
    TEST_RECORD language;
    language.type = RECORD_TYPE_LANGUAGE;
    language.keeps_names = true;
    TYPED_VALUE value(1);
    EXPECT_FALSE(language.get_property(code("alnm"), value));
    EXPECT_EQ(value.get_int(), 1);
    TEST_RECORD player_type;
    player_type.type = RECORD_TYPE_PLAYER_TYPE;
    EXPECT_TRUE(player_type.get_property(code("alnm"), value));
    EXPECT_TRUE(value.is_list());
    manager->set_language(SYMBOL::intern("french"));
    EXPECT_TRUE(language.get_property(code("alnm"), value));
    vhtranslation::TRANSLATION_MANAGER::destroy();
}

TEST_F(RelationsTest, HierarchyParentAndExport) {
    TEST_RECORD top;
    top.type = RECORD_TYPE_CONTINENT;
    top.table_index = 1;
    TEST_RECORD middle;
    middle.type = RECORD_TYPE_NATION;
    middle.table_index = 2;
    TEST_RECORD sibling;
    sibling.type = RECORD_TYPE_NATION;
    sibling.table_index = 3;
    top.children = {&sibling};  // the middle level is not among them
    middle.delegations = {{code("hier"), &top}, {vhcore::NULL_FOUR_CHAR_CODE, &top}};

    TYPED_VALUE value;
    ASSERT_TRUE(middle.get_property(code("hier"), value));
    const TYPED_LIST& levels = value.get_list();
    ASSERT_EQ(levels.size(), 2u);
    RECORD_REFERENCE id;
    typed_value_get_record_reference(levels[0].get_record().get(code("id  ")), id);
    EXPECT_EQ(id.packed, top.get_reference().packed);
    EXPECT_EQ(levels[0].get_record().get(code("sibs")).get_list().size(), 1u);
    EXPECT_EQ(levels[1].get_record().get(code("sibs")).get_list().size(), 2u);

    ASSERT_TRUE(middle.get_property(code("prnt"), value));
    RECORD_REFERENCE parent;
    typed_value_get_record_reference(value, parent);
    EXPECT_EQ(parent.packed, top.get_reference().packed);
    top.active = false;
    value = TYPED_VALUE();
    ASSERT_TRUE(middle.get_property(code("prnt"), value));
    EXPECT_TRUE(value.is_null());

    ASSERT_TRUE(export_records_to_value(middle, {&top, nullptr, &sibling}, value));
    const TYPED_LIST& objects = value.get_record().get(code("objL")).get_list();
    ASSERT_EQ(objects.size(), 3u);  // the record comes after the listed ones
    RECORD_REFERENCE last;
    typed_value_get_record_reference(objects[2].get_record().get(code("objt")), last);
    EXPECT_EQ(last.packed, middle.get_reference().packed);
    ASSERT_TRUE(middle.get_property(code("subo"), value));
    EXPECT_EQ(value.get_record().get(code("objL")).get_list().size(), 1u);
}

}  // namespace
}  // namespace db
