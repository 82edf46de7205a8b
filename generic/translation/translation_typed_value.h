#pragma once
// Typed-value kinds that carry translations inside records, lists, streams
// and XML: kind 30 holds a translation id, kind 31 a list of texts or
// translations shown one per line.
#include <cstdint>
#include <vector>

#include "generic/object/typed_traits.h"
#include "generic/object/typed_value.h"

namespace vhtranslation {

class TRANSLATION;

class TRANSLATION_TYPED_TRAITS final : public vhcore::TYPED_TRAITS,
                                       public vhcore::TYPED_VALUE_STREAMER,
                                       public vhxml::TYPED_VALUE_WRITER {
public:
    TRANSLATION_TYPED_TRAITS();

    // A value of this kind for `id`.
    static vhcore::TYPED_VALUE make_value(int32_t id);
    static int32_t get_id(const vhcore::TYPED_VALUE& value) { return static_cast<int32_t>(value.payload); }

    // The translation a value stands for: a kind-30 id, a record with its
    // template under 'main' and arguments under the codes 0-19, or a template
    // text; anything else gives an empty translation.
    static TRANSLATION get_translation(const vhcore::TYPED_VALUE& value);

    bool equals_same(const vhcore::TYPED_VALUE& a, const vhcore::TYPED_VALUE& b) const override;
    vhcore::STRING to_string(const vhcore::TYPED_VALUE& value) const override;
    std::optional<vhcore::STRING> try_to_string(const vhcore::TYPED_VALUE& value) const override;

    int32_t write_value(const vhcore::TYPED_VALUE& value, vhcore::OUTPUT_STREAM& stream) const override;
    int32_t read_value(vhcore::TYPED_VALUE& value, vhcore::INPUT_STREAM& stream, uint8_t version) const override;
    int32_t write_xml(const vhcore::TYPED_VALUE& value, vhxml::XML_WRITER& writer,
                      const vhxml::XML_ATTRIBUTE_LIST& attributes) const override;
};

class TRANSLATION_GROUP_TYPED_TRAITS final
    : public vhcore::INTERNAL_OBJECT_TYPED_TRAITS<vhcore::TYPED_LIST, vhcore::TYPED_KIND_TRANSLATION_GROUP>,
      public vhcore::TYPED_VALUE_STREAMER {
public:
    TRANSLATION_GROUP_TYPED_TRAITS();

    // The element texts joined by line feeds.
    vhcore::STRING to_string(const vhcore::TYPED_VALUE& value) const override;
    std::optional<vhcore::STRING> try_to_string(const vhcore::TYPED_VALUE& value) const override;

    int32_t write_value(const vhcore::TYPED_VALUE& value, vhcore::OUTPUT_STREAM& stream) const override;
    int32_t read_value(vhcore::TYPED_VALUE& value, vhcore::INPUT_STREAM& stream, uint8_t version) const override;
};

const TRANSLATION_TYPED_TRAITS& get_translation_typed_traits();
const TRANSLATION_GROUP_TYPED_TRAITS& get_translation_group_typed_traits();

// Makes `out` a translation-group value owning the given pooled values;
// `values` is left empty.
void make_translation_group_value(vhcore::TYPED_VALUE& out, std::vector<vhcore::TYPED_VALUE*>& values);

}  // namespace vhtranslation
