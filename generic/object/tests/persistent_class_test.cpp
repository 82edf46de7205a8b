#include "generic/object/persistent_class.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "generic/object/data_buffer.h"
#include "generic/object/data_defined_class.h"
#include "generic/object/propertied_object.h"
#include "generic/object/property_record.h"
#include "generic/object/typed_stream.h"
#include "generic/object/typed_value.h"
#include "generic/streams/tests/test_streams.h"

namespace vhcore {
namespace {

using testing::BYTES_INPUT_STREAM;
using testing::BYTES_OUTPUT_STREAM;
using BYTES = std::vector<uint8_t>;

constexpr FOUR_CHAR_CODE WIDGETS = make_four_char_code("widg");
constexpr FOUR_CHAR_CODE P1 = make_four_char_code("pro1");
constexpr FOUR_CHAR_CODE P2 = make_four_char_code("pro2");
constexpr FOUR_CHAR_CODE REFUSED = make_four_char_code("nope");
constexpr FOUR_CHAR_CODE PSPR = PERSISTENT_PROPERTIES_CODE;

TYPED_VALUE codes_value(std::initializer_list<FOUR_CHAR_CODE> codes) {
    TYPED_LIST list;
    for (FOUR_CHAR_CODE c : codes) list.push_back_moved(TYPED_VALUE(static_cast<unsigned>(c)));
    return TYPED_VALUE(std::move(list));
}

// Keeps its properties in a record; refuses 'nope'; answers 'pspr' from the
// record like any other property. Counts live objects to catch leaks.
class TEST_WIDGET : public PERSISTENT_PROPERTIED {
public:
    TEST_WIDGET() { ++live; }
    ~TEST_WIDGET() override { --live; }
    bool get_property(FOUR_CHAR_CODE code, TYPED_VALUE& out) const override { return properties.get_copy(code, out); }
    bool set_property(FOUR_CHAR_CODE code, const TYPED_VALUE& value) override {
        if (code == REFUSED) return false;
        properties.set(code, value);
        set_order.push_back(code);
        return true;
    }
    void set_construction_context(void* c) override { context = c; }

    RECORD properties;
    std::vector<FOUR_CHAR_CODE> set_order;
    void* context = nullptr;
    static inline int live = 0;
};

#define TEST_CLASS(NAME, CODE, FAMILY, TEXT)                                                                           \
    class NAME : public TEST_WIDGET {                                                                                  \
    public:                                                                                                            \
        static const CLASS_INFO_TEMPLATE<NAME>& class_info() {                                                         \
            static const CLASS_INFO_TEMPLATE<NAME> info(make_four_char_code(CODE), make_four_char_code(FAMILY), TEXT); \
            return info;                                                                                               \
        }                                                                                                              \
        const PERSISTENT_CLASS_INFO& get_class_info() const override { return class_info(); }                          \
    }

TEST_CLASS(BUTTON, "clBT", "widg", "BUTTON");
TEST_CLASS(ADJUSTABLE_BAR, "clCA", "widg", "ADJUSTABLE_BAR");
TEST_CLASS(SAME_NAME_OTHER_CODE, "clXX", "filt", "ADJUSTABLE_BAR");
TEST_CLASS(NEVER_REGISTERED, "nreg", "widg", "NEVER_REGISTERED");

class BROKEN : public TEST_WIDGET {
public:
    static const CLASS_INFO_TEMPLATE<BROKEN>& class_info() {
        static const CLASS_INFO_TEMPLATE<BROKEN> info(make_four_char_code("brkn"), WIDGETS, "BROKEN");
        return info;
    }
    const PERSISTENT_CLASS_INFO& get_class_info() const override { return class_info(); }
    bool load(INPUT_STREAM&) override { return false; }
};

// Each test starts from a registry that holds only the compiled classes.
class ClassRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        PERSISTENT_CLASS_INFO::destroy_registry();
        PERSISTENT_CLASS_INFO::register_class(BUTTON::class_info());
        PERSISTENT_CLASS_INFO::register_class(ADJUSTABLE_BAR::class_info());
        PERSISTENT_CLASS_INFO::register_class(SAME_NAME_OTHER_CODE::class_info());
        PERSISTENT_CLASS_INFO::register_class(BROKEN::class_info());
        NEVER_REGISTERED::class_info();
        TEST_WIDGET::live = 0;
    }
    void TearDown() override {
        PERSISTENT_CLASS_INFO::destroy_registry();
        EXPECT_EQ(TEST_WIDGET::live, 0);
    }
};

TEST_F(ClassRegistryTest, ClassesAreFoundByNameValueAndCode) {
    const PERSISTENT_CLASS_INFO* bar = &ADJUSTABLE_BAR::class_info();
    EXPECT_EQ(bar->get_name().get_name().view(), "adjustable_bar");
    EXPECT_EQ(bar->get_class_code_text().view(), "clCA");

    EXPECT_EQ(PERSISTENT_CLASS_INFO::find_by_name(SYMBOL::intern("adjustable_bar")), bar);
    EXPECT_EQ(PERSISTENT_CLASS_INFO::find_by_name(SYMBOL::intern("ADJUSTABLE_BAR")), nullptr);
    EXPECT_EQ(PERSISTENT_CLASS_INFO::find_by_value(TYPED_VALUE("Adjustable_Bar"), 0), bar);
    EXPECT_EQ(PERSISTENT_CLASS_INFO::find_by_value(TYPED_VALUE(SYMBOL::intern("adjustable_bar")), 0), bar);
    EXPECT_EQ(PERSISTENT_CLASS_INFO::find_by_value(TYPED_VALUE(SYMBOL::intern("Adjustable_Bar")), 0), nullptr);
    EXPECT_EQ(PERSISTENT_CLASS_INFO::find_by_value(TYPED_VALUE("clCA"), WIDGETS), bar);
    EXPECT_EQ(PERSISTENT_CLASS_INFO::find_by_value(TYPED_VALUE("clCA"), make_four_char_code("filt")), nullptr);
    EXPECT_EQ(PERSISTENT_CLASS_INFO::find_by_value(TYPED_VALUE("clCAx"), WIDGETS), nullptr);
    EXPECT_EQ(PERSISTENT_CLASS_INFO::find_by_code(make_four_char_code("clCA"), WIDGETS), bar);

    // Same name, other code and family: registered in its family, but the
    // name stays with the first info.
    EXPECT_EQ(PERSISTENT_CLASS_INFO::find_by_code(make_four_char_code("clXX"), make_four_char_code("filt")),
              &SAME_NAME_OTHER_CODE::class_info());

    RECORD record;
    record.add(make_four_char_code("clas"), TYPED_VALUE(static_cast<unsigned>(make_four_char_code("clCA"))));
    EXPECT_EQ(PERSISTENT_CLASS_INFO::find_from_record(record), nullptr);
    record.add(make_four_char_code("kind"), TYPED_VALUE(static_cast<unsigned>(WIDGETS)));
    EXPECT_EQ(PERSISTENT_CLASS_INFO::find_from_record(record), bar);

    PERSISTENT_CLASS_INFO::register_class(*bar);
    CLASS_FAMILY* widgets = CLASS_REGISTRY::get()->find_family(WIDGETS);
    EXPECT_EQ(std::count(widgets->infos.begin(), widgets->infos.end(), bar), 1);

    PERSISTENT_CLASS_INFO::destroy_registry();
    EXPECT_EQ(PERSISTENT_CLASS_INFO::find_by_name(SYMBOL::intern("adjustable_bar")), nullptr);
    EXPECT_EQ(PERSISTENT_CLASS_INFO::find_by_code(make_four_char_code("clCA"), WIDGETS), nullptr);
}

TEST_F(ClassRegistryTest, UnregisteredObjectWritesNullCodesOnly) {
    NEVER_REGISTERED object;
    object.properties.set(PSPR, codes_value({P1}));
    object.properties.set(P1, TYPED_VALUE(5));
    BYTES_OUTPUT_STREAM out;
    EXPECT_TRUE(PERSISTENT::write_object(object, out));
    EXPECT_EQ(out.data, (BYTES{0x01, 0x4C, 0x4C, 0x55, 0x4E, 0x4C, 0x4C, 0x55, 0x4E}));

    BYTES tail = out.data;
    tail.push_back(0xAA);
    BYTES_INPUT_STREAM in(tail);
    EXPECT_EQ(PERSISTENT::read_object(in, nullptr), nullptr);
    EXPECT_EQ(in.position, 9);
    EXPECT_TRUE(in.is_good());
}

TEST_F(ClassRegistryTest, ObjectsRoundTripThroughStreamsAndRecords) {
    BUTTON button;
    button.properties.set(PSPR, codes_value({P1, P2}));
    button.properties.set(P1, TYPED_VALUE("text"));
    button.properties.set(P2, TYPED_VALUE(7));

    BYTES_OUTPUT_STREAM out;
    ASSERT_TRUE(PERSISTENT::write_object(button, out));
    EXPECT_EQ(BYTES(out.data.begin(), out.data.begin() + 9), (BYTES{1, 'T', 'B', 'l', 'c', 'g', 'd', 'i', 'w'}));
    BYTES_INPUT_STREAM in(out.data);
    int context = 0;
    PERSISTENT* copy = PERSISTENT::read_object(in, &context);
    ASSERT_NE(copy, nullptr);
    auto* widget = dynamic_cast<BUTTON*>(copy);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->context, &context);
    EXPECT_TRUE(widget->properties.get(P1).equals_c_string("text"));
    EXPECT_EQ(widget->properties.get(P2).get_int(), 7);
    delete copy;

    RECORD record;
    PERSISTENT::to_record(button, record);
    EXPECT_EQ(record.get(make_four_char_code("clas")).get_unsigned(), make_four_char_code("clBT"));
    EXPECT_EQ(record.get(make_four_char_code("kind")).get_unsigned(), WIDGETS);
    EXPECT_EQ(record.get(make_four_char_code("prop")).get_kind(), TYPED_KIND_DATA);
    PROPERTIED* made = PERSISTENT_CLASS_INFO::create_from_record(record, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->get_property_value(P2).get_int(), 7);
    delete made;

    PROPERTIED* with_properties = PERSISTENT_CLASS_INFO::create_with_properties(&BUTTON::class_info(), record, nullptr);
    ASSERT_NE(with_properties, nullptr);
    EXPECT_TRUE(with_properties->has_property(make_four_char_code("prop")));
    delete with_properties;
    EXPECT_EQ(PERSISTENT_CLASS_INFO::create_with_properties(nullptr, record, nullptr), nullptr);
}

TEST_F(ClassRegistryTest, FailedLoadsLeaveNoObject) {
    BROKEN broken;
    BYTES_OUTPUT_STREAM out;
    ASSERT_TRUE(PERSISTENT::write_object(broken, out));
    BYTES_INPUT_STREAM in(out.data);
    EXPECT_EQ(PERSISTENT::read_object(in, nullptr), nullptr);

    // A record whose saved state is missing or cut short creates nothing.
    BUTTON button;
    button.properties.set(PSPR, codes_value({P1}));
    button.properties.set(P1, TYPED_VALUE(123456));
    RECORD record;
    PERSISTENT::to_record(button, record);
    DATA_BUFFER full;
    ASSERT_TRUE(DATA_TYPED_TRAITS::get_data_buffer(record.get(make_four_char_code("prop")), full));
    DATA_BUFFER cut;
    cut.output->write(full.get_data(), full.get_size() - 2);
    record.set_moved(make_four_char_code("prop"), DATA_TYPED_TRAITS::make_value(cut));
    EXPECT_EQ(PERSISTENT_CLASS_INFO::create_from_record(record, nullptr), nullptr);
    record.remove(make_four_char_code("prop"));
    EXPECT_EQ(PERSISTENT_CLASS_INFO::create_from_record(record, nullptr), nullptr);
    EXPECT_EQ(TEST_WIDGET::live, 2);  // `broken` and `button`
}

TEST_F(ClassRegistryTest, DescriptionIsNameAndAddress) {
    ADJUSTABLE_BAR bar;
    const PERSISTENT* side = &bar;
    char expected[64];
    std::snprintf(expected, sizeof expected, "adjustable_bar (%016llX)",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(side)));
    EXPECT_EQ(side->get_description().view(), expected);
    EXPECT_EQ(side->get_family_text().view(), "widg");
    EXPECT_TRUE(side->is_of_class(&ADJUSTABLE_BAR::class_info()));
    EXPECT_FALSE(side->is_of_class(nullptr));
}

// ---------------------------------------------------------------- properties

TEST_F(ClassRegistryTest, DefaultSaveWritesTheListedProperties) {
    BUTTON button;
    BYTES_OUTPUT_STREAM empty;
    ASSERT_TRUE(button.save(empty));
    EXPECT_EQ(empty.data, (BYTES{1, 0, 0, 0, 0}));
    BYTES_INPUT_STREAM empty_in(empty.data);
    EXPECT_TRUE(button.load(empty_in));
    EXPECT_TRUE(button.set_order.empty());

    // Listed twice: saved once. Listed but unreadable: left out.
    button.properties.set(PSPR, codes_value({P1, P2, P1}));
    button.properties.set(P1, TYPED_VALUE(5));
    BYTES_OUTPUT_STREAM out;
    ASSERT_TRUE(button.save(out));
    EXPECT_EQ(out.data, (BYTES{1, 1, 0, 0, 0, '1', 'o', 'r', 'p', 1, 17, 5}));

    BUTTON loaded;
    BYTES_INPUT_STREAM in(out.data);
    EXPECT_TRUE(loaded.load(in));
    EXPECT_EQ(loaded.set_order, std::vector<FOUR_CHAR_CODE>{P1});

    BYTES cut(out.data.begin(), out.data.end() - 1);
    BYTES_INPUT_STREAM cut_in(cut);
    BUTTON untouched;
    EXPECT_FALSE(untouched.load(cut_in));
    EXPECT_TRUE(untouched.set_order.empty());
}

TEST_F(ClassRegistryTest, PropertyHelpers) {
    BUTTON button;
    RECORD three;
    three.add(P1, TYPED_VALUE(1));
    three.add(REFUSED, TYPED_VALUE(2));
    three.add(P2, TYPED_VALUE(3));
    EXPECT_FALSE(button.set_properties(three));
    EXPECT_EQ(button.set_order, (std::vector<FOUR_CHAR_CODE>{P1, P2}));
    EXPECT_TRUE(button.set_properties(RECORD()));

    EXPECT_TRUE(button.get_property_value(REFUSED).is_null());
    EXPECT_TRUE(button.get_property_bool(P1));
    EXPECT_FALSE(button.get_property_bool(REFUSED));

    RECORD fetched;
    TYPED_LIST wanted;
    wanted.push_back_moved(TYPED_VALUE(static_cast<unsigned>(P2)));
    wanted.push_back_moved(TYPED_VALUE(static_cast<unsigned>(REFUSED)));
    EXPECT_TRUE(button.get_properties(fetched, wanted));
    EXPECT_EQ(fetched.size(), 1u);

    RECORD nested;
    nested.add(P1, TYPED_VALUE(codes_value({P2})));
    button.properties.set(PSPR, TYPED_VALUE(nested));
    EXPECT_TRUE(button.property_contains(PSPR, TYPED_VALUE(static_cast<unsigned>(P2))));
    EXPECT_FALSE(button.property_contains(P1, TYPED_VALUE(1)));

    BUTTON target;
    button.properties.set(P1, TYPED_VALUE());
    TYPED_LIST both;
    both.push_back_moved(TYPED_VALUE(static_cast<unsigned>(P1)));
    both.push_back_moved(TYPED_VALUE(static_cast<unsigned>(P2)));
    EXPECT_TRUE(target.copy_properties_from(button, both));
    EXPECT_EQ(target.set_order, std::vector<FOUR_CHAR_CODE>{P2});  // null values are not copied
}

// ---------------------------------------------------------------- data-defined classes

RECORD definition(const char* name, const char* parent,
                  std::initializer_list<std::pair<FOUR_CHAR_CODE, int>> defaults) {
    RECORD r;
    r.add(make_four_char_code("clas"), TYPED_VALUE(SYMBOL::intern(name)));
    if (parent) r.add(make_four_char_code("prnt"), TYPED_VALUE(parent));
    for (const auto& [code, number] : defaults) r.add(code, TYPED_VALUE(number));
    return r;
}

void define(const char* name, const char* parent, std::initializer_list<std::pair<FOUR_CHAR_CODE, int>> defaults = {}) {
    RECORD r = definition(name, parent, defaults);
    PERSISTENT_SUBCLASS_INFO::define_from_record(r);
}

const PERSISTENT_SUBCLASS_INFO* subclass(const char* name) {
    return dynamic_cast<const PERSISTENT_SUBCLASS_INFO*>(PERSISTENT_CLASS_INFO::find_by_name(SYMBOL::intern(name)));
}

FOUR_CHAR_CODE family_holding(const PERSISTENT_CLASS_INFO* info) {
    for (CLASS_FAMILY* family : CLASS_REGISTRY::get()->families) {
        if (std::count(family->infos.begin(), family->infos.end(), info)) return family->code;
    }
    return 0;
}

TEST_F(ClassRegistryTest, PlaceholdersAreReplacedByTheirDefinitions) {
    define("b", "a", {{P2, 20}});
    const PERSISTENT_SUBCLASS_INFO* a = subclass("a");
    const PERSISTENT_SUBCLASS_INFO* b = subclass("b");
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->is_placeholder());
    EXPECT_EQ(family_holding(a), UNKNOWN_FAMILY_CODE);
    EXPECT_EQ(family_holding(b), UNKNOWN_FAMILY_CODE);
    EXPECT_EQ(b->create_instance(nullptr), nullptr);

    define("a", "button", {{P1, 1}, {P2, 2}});
    EXPECT_EQ(subclass("a"), a);
    EXPECT_EQ(a->get_parent(), &BUTTON::class_info());
    EXPECT_EQ(family_holding(a), WIDGETS);
    EXPECT_EQ(family_holding(b), WIDGETS);
    EXPECT_FALSE(a->get_defaults().has(make_four_char_code("clas")));

    PERSISTENT* object = b->create_instance(nullptr);
    ASSERT_NE(object, nullptr);
    auto* button = dynamic_cast<BUTTON*>(object);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->properties.get(P1).get_int(), 1);
    EXPECT_EQ(button->properties.get(P2).get_int(), 20);
    EXPECT_EQ(button->properties.get(CLASS_ID_CODE).get_unsigned(), SYMBOL::intern("b").get_code());
    EXPECT_EQ(button->set_order, (std::vector<FOUR_CHAR_CODE>{P1, P2, CLASS_ID_CODE, P2, CLASS_ID_CODE}));
    delete object;
}

TEST_F(ClassRegistryTest, CompiledClassesAndCyclesAreNotRedefined) {
    define("button", "adjustable_bar", {{P1, 1}});
    EXPECT_EQ(PERSISTENT_CLASS_INFO::find_by_name(SYMBOL::intern("button")), &BUTTON::class_info());

    define("upper", "BUTTON");  // names match exactly: a placeholder stands in
    ASSERT_NE(subclass("upper"), nullptr);
    EXPECT_EQ(family_holding(subclass("upper")), UNKNOWN_FAMILY_CODE);

    define("self", "self");
    EXPECT_TRUE(subclass("self")->is_placeholder());

    define("c", "button");
    define("d", "c");
    define("c", "d");
    EXPECT_EQ(subclass("c")->get_parent(), &BUTTON::class_info());
    PERSISTENT* object = subclass("d")->create_instance(nullptr);
    EXPECT_NE(object, nullptr);
    delete object;
}

TEST_F(ClassRegistryTest, DefinitionsSurviveAWriteAndRead) {
    BYTES_OUTPUT_STREAM none;
    ASSERT_TRUE(PERSISTENT_SUBCLASS_INFO::write_definitions(none));
    EXPECT_EQ(none.data, (BYTES{0, 0, 0, 0}));

    define("MixedCase", "button", {{P1, 1}});  // its code is the hash of the name as written
    define("child", "mixedcase", {{P2, 2}});
    define("waiting", "missing", {{P1, 3}});  // never gets its parent
    const FOUR_CHAR_CODE child_code = subclass("child")->get_class_code();
    const FOUR_CHAR_CODE mixed_code = subclass("mixedcase")->get_class_code();
    ASSERT_EQ(mixed_code, SYMBOL::intern("MixedCase").get_code());
    ASSERT_NE(mixed_code, SYMBOL::intern("mixedcase").get_code());

    BYTES_OUTPUT_STREAM out;
    ASSERT_TRUE(PERSISTENT_SUBCLASS_INFO::write_definitions(out));
    // Writing keeps the waiting class registered.
    ASSERT_NE(subclass("waiting"), nullptr);
    EXPECT_EQ(family_holding(subclass("waiting")), UNKNOWN_FAMILY_CODE);

    SetUp();
    BYTES_INPUT_STREAM in(out.data);
    EXPECT_TRUE(PERSISTENT_SUBCLASS_INFO::read_definitions(in, false));
    EXPECT_EQ(in.position, static_cast<int64_t>(out.data.size()));

    const PERSISTENT_SUBCLASS_INFO* mixed = subclass("mixedcase");
    const PERSISTENT_SUBCLASS_INFO* child = subclass("child");
    const PERSISTENT_SUBCLASS_INFO* waiting = subclass("waiting");
    ASSERT_TRUE(mixed && child && waiting);
    EXPECT_EQ(mixed->get_class_code(), mixed_code);
    EXPECT_EQ(child->get_class_code(), child_code);
    EXPECT_EQ(mixed->get_parent(), &BUTTON::class_info());
    EXPECT_EQ(child->get_parent(), mixed);
    EXPECT_EQ(family_holding(child), WIDGETS);
    EXPECT_EQ(family_holding(waiting), UNKNOWN_FAMILY_CODE);
    RECORD waiting_defaults;
    waiting_defaults.add(P1, TYPED_VALUE(3));
    EXPECT_TRUE(waiting->get_defaults().equals(waiting_defaults));
    EXPECT_FALSE(child->get_defaults().has(CLASS_ID_CODE));

    PERSISTENT* object = child->create_instance(nullptr);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(dynamic_cast<BUTTON*>(object)->properties.get(CLASS_ID_CODE).get_unsigned(), child_code);
    delete object;

    BYTES_OUTPUT_STREAM again;
    ASSERT_TRUE(PERSISTENT_SUBCLASS_INFO::write_definitions(again));
    BYTES_INPUT_STREAM skipped(again.data);
    PERSISTENT_CLASS_INFO::destroy_registry();
    PERSISTENT_CLASS_INFO::register_class(BUTTON::class_info());
    EXPECT_TRUE(PERSISTENT_SUBCLASS_INFO::read_definitions(skipped, true));
    EXPECT_EQ(subclass("child"), nullptr);
}

TEST_F(ClassRegistryTest, DefinitionsAndLookUpsMayOverlap) {
    std::thread definer([] {
        for (int i = 0; i < 200; ++i) {
            const std::string name = "threaded_" + std::to_string(i % 20);
            define(name.c_str(), i % 2 ? "button" : "adjustable_bar", {{P1, i}});
        }
    });
    int made = 0;
    for (int i = 0; i < 200; ++i) {
        const std::string name = "threaded_" + std::to_string(i % 20);
        if (const PERSISTENT_CLASS_INFO* info = PERSISTENT_CLASS_INFO::find_by_name(SYMBOL::intern(name.c_str()))) {
            PERSISTENT* object = info->create_instance(nullptr);
            made += object != nullptr;
            delete object;
        }
    }
    definer.join();
    EXPECT_GE(made, 0);
    EXPECT_NE(subclass("threaded_19"), nullptr);
}

}  // namespace
}  // namespace vhcore
