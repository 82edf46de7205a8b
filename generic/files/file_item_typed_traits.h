#pragma once
// Kind 12: a typed value holding a file item (one reference; the item may be
// null). In streams and XML it is the item's path.
#include "generic/files/file_item.h"
#include "generic/object/typed_value.h"

namespace vhcore {

class FILE_ITEM_TYPED_TRAITS : public TYPED_TRAITS, public TYPED_VALUE_STREAMER, public vhxml::TYPED_VALUE_WRITER {
public:
    static const FILE_ITEM_TYPED_TRAITS& get_instance();
    // A value holding the item (one more reference; null is allowed).
    static TYPED_VALUE make_value(FILE_ITEM* item);
    // The item of a file-item value (one more reference). For any other
    // value, while the file manager is initialised, the item of the path its
    // text names when that path exists; otherwise none.
    static FILE_ITEM_REFERENCE get_file_item(const TYPED_VALUE& value);

    void destroy_value(TYPED_VALUE& value) const override;
    void copy_value(TYPED_VALUE& destination, const TYPED_VALUE& source) const override;
    // The same item, or two items whose paths differ at most in letter case.
    bool equals_same(const TYPED_VALUE& a, const TYPED_VALUE& b) const override;
    // A text equal to the item's path byte for byte (or the empty text for no
    // item); a value without text only when this holds no item and the other
    // is null.
    bool equals_other(const TYPED_VALUE& a, const TYPED_VALUE& b) const override;

    // The path as a text (the empty text for no item). Reading takes the
    // item for the path without testing that it exists.
    int32_t write_value(const TYPED_VALUE& value, OUTPUT_STREAM& stream) const override;
    int32_t read_value(TYPED_VALUE& value, INPUT_STREAM& stream, uint8_t version) const override;
    // The element "folder" with the caller's attributes and "path".
    int32_t write_xml(const TYPED_VALUE& value, vhxml::XML_WRITER& writer,
                      const vhxml::XML_ATTRIBUTE_LIST& attributes) const override;

private:
    FILE_ITEM_TYPED_TRAITS();
};

}  // namespace vhcore
