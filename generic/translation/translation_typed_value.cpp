#include "generic/translation/translation_typed_value.h"

#include <utility>

#include "generic/dates/four_char_code.h"
#include "generic/object/property_record.h"
#include "generic/object/typed_stream.h"
#include "generic/object/xml_writer.h"
#include "generic/streams/stream_values.h"
#include "generic/translation/basic_translatable.h"
#include "generic/translation/translation.h"
#include "generic/translation/translation_manager.h"

namespace vhtranslation {

namespace {

// Record fields with codes up to this one are bound as numbered arguments.
constexpr vhcore::FOUR_CHAR_CODE kLastArgumentCode = 19;

TRANSLATABLE_REFERENCE argument_of(const vhcore::TYPED_VALUE& value) {
    switch (value.get_kind()) {
    case vhcore::TYPED_KIND_INT:
    case vhcore::TYPED_KIND_UNSIGNED:
    case vhcore::TYPED_KIND_INT64:
        // The whole 64-bit value: cutting it to 32 bits would print a
        // different number.
        return make_integer_translatable_64(value.get_int());
    case vhcore::TYPED_KIND_UINT64: {
        const int64_t number = static_cast<int64_t>(value.get_unsigned());
        return make_integer_translatable_64(number);
    }
    default:
        return make_string_translatable(value.get_string());
    }
}

// Made at start-up so that their stream and XML forms are registered before
// any file is read.
[[maybe_unused]] const bool g_registered =
    (get_translation_typed_traits(), get_translation_group_typed_traits(), true);

}  // namespace

// ---- kind 30

TRANSLATION_TYPED_TRAITS::TRANSLATION_TYPED_TRAITS()
    : vhcore::TYPED_TRAITS(vhcore::TYPED_KIND_TRANSLATION),
      vhcore::TYPED_VALUE_STREAMER(vhcore::TYPED_KIND_TRANSLATION),
      vhxml::TYPED_VALUE_WRITER(vhcore::TYPED_KIND_TRANSLATION) {}

const TRANSLATION_TYPED_TRAITS& get_translation_typed_traits() {
    static const TRANSLATION_TYPED_TRAITS instance;
    return instance;
}

vhcore::TYPED_VALUE TRANSLATION_TYPED_TRAITS::make_value(int32_t id) {
    vhcore::TYPED_VALUE value;
    value.destroy();
    value.payload = static_cast<uint32_t>(id);
    value.traits = &get_translation_typed_traits();
    return value;
}

TRANSLATION TRANSLATION_TYPED_TRAITS::get_translation(const vhcore::TYPED_VALUE& value) {
    if (value.traits == &get_translation_typed_traits()) {
        TRANSLATION_MANAGER* manager = TRANSLATION_MANAGER::get_instance_pointer();
        if (!manager) return TRANSLATION();
        return manager->get_translation(static_cast<uint32_t>(get_id(value)));
    }
    switch (value.get_kind()) {
    case vhcore::TYPED_KIND_RECORD: {
        const vhcore::RECORD& record = value.get_record();
        TRANSLATION result = get_translation(record.get(vhcore::make_four_char_code("main")));
        for (const vhcore::RECORD::ENTRY& entry : record) {
            if (entry.code > kLastArgumentCode || !entry.value) continue;
            result.set_argument(entry.code, argument_of(*entry.value));
        }
        return result;
    }
    case vhcore::TYPED_KIND_STRING:
        return TRANSLATION_MANAGER::make_translation(value.get_string());
    default:
        return TRANSLATION();
    }
}

bool TRANSLATION_TYPED_TRAITS::equals_same(const vhcore::TYPED_VALUE& a, const vhcore::TYPED_VALUE& b) const {
    return get_id(a) == get_id(b);
}

vhcore::STRING TRANSLATION_TYPED_TRAITS::to_string(const vhcore::TYPED_VALUE& value) const {
    if (value.traits != this) return value.traits ? value.traits->to_string(value) : vhcore::STRING();
    return get_translation(value).get_string(false);
}

std::optional<vhcore::STRING> TRANSLATION_TYPED_TRAITS::try_to_string(const vhcore::TYPED_VALUE& value) const {
    return to_string(value);
}

int32_t TRANSLATION_TYPED_TRAITS::write_value(const vhcore::TYPED_VALUE& value, vhcore::OUTPUT_STREAM& stream) const {
    return vhcore::write_uint32(stream, static_cast<uint32_t>(get_id(value)));
}

int32_t TRANSLATION_TYPED_TRAITS::read_value(vhcore::TYPED_VALUE& value, vhcore::INPUT_STREAM& stream,
                                             uint8_t) const {
    uint32_t id = 0;
    vhcore::read_uint32(stream, id);
    value = make_value(static_cast<int32_t>(id));
    return stream.status;
}

int32_t TRANSLATION_TYPED_TRAITS::write_xml(const vhcore::TYPED_VALUE& value, vhxml::XML_WRITER& writer,
                                            const vhxml::XML_ATTRIBUTE_LIST& attributes) const {
    // Written by id, as the language files name it, never rendered.
    vhxml::XML_ATTRIBUTE_LIST all = attributes;
    all.set_attribute_value(vhcore::STRING("translation_id"),
                            vhcore::STRING::from_uint32(static_cast<uint32_t>(get_id(value))));
    all.set_attribute_value(vhcore::STRING("type"), vhcore::STRING("use"));
    all.set_attribute_value(vhcore::STRING("value"), vhcore::STRING());
    return writer.write_element(vhcore::STRING("translation"), all);
}

// ---- kind 31

TRANSLATION_GROUP_TYPED_TRAITS::TRANSLATION_GROUP_TYPED_TRAITS()
    : vhcore::TYPED_VALUE_STREAMER(vhcore::TYPED_KIND_TRANSLATION_GROUP) {}

const TRANSLATION_GROUP_TYPED_TRAITS& get_translation_group_typed_traits() {
    static const TRANSLATION_GROUP_TYPED_TRAITS instance;
    return instance;
}

vhcore::STRING TRANSLATION_GROUP_TYPED_TRAITS::to_string(const vhcore::TYPED_VALUE& value) const {
    if (value.traits != this) return value.traits ? value.traits->to_string(value) : vhcore::STRING();
    vhcore::STRING_BUILDER text;
    bool first = true;
    for (const vhcore::TYPED_VALUE* element : get_object(value)) {
        if (!first) text.append_char('\n');
        first = false;
        if (element && element->traits) text.append_string(element->traits->to_string(*element));
    }
    return text.to_string();
}

std::optional<vhcore::STRING> TRANSLATION_GROUP_TYPED_TRAITS::try_to_string(const vhcore::TYPED_VALUE& value) const {
    return to_string(value);
}

int32_t TRANSLATION_GROUP_TYPED_TRAITS::write_value(const vhcore::TYPED_VALUE& value,
                                                    vhcore::OUTPUT_STREAM& stream) const {
    const vhcore::TYPED_LIST& list = get_object(value);
    if (vhcore::write_uint32(stream, list.size()) != 0) return stream.status;
    for (uint32_t i = 0; i < list.size(); ++i)
        if (vhcore::write_typed_value(stream, list.at(i)) != 0) break;
    return stream.status;
}

int32_t TRANSLATION_GROUP_TYPED_TRAITS::read_value(vhcore::TYPED_VALUE& value, vhcore::INPUT_STREAM& stream,
                                                   uint8_t) const {
    value.destroy();
    vhcore::TYPED_LIST list;
    vhcore::read_list(stream, list);
    make_value_moved(value, std::move(list));
    return stream.status;
}

void make_translation_group_value(vhcore::TYPED_VALUE& out, std::vector<vhcore::TYPED_VALUE*>& values) {
    vhcore::TYPED_LIST list;
    list.reserve(static_cast<uint32_t>(values.size()));
    for (vhcore::TYPED_VALUE* value : values) {
        if (value) {
            list.push_back_moved(std::move(*value));
            vhcore::delete_pooled_value(value);
        } else {
            list.push_back_moved(vhcore::TYPED_VALUE());
        }
    }
    values.clear();
    out.destroy();
    get_translation_group_typed_traits().make_value_moved(out, std::move(list));
}

}  // namespace vhtranslation
