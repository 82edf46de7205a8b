#include "generic/files/file_item_typed_traits.h"

#include "generic/core/unicode.h"
#include "generic/files/file_manager.h"
#include "generic/files/path_item.h"
#include "generic/files/path_text.h"
#include "generic/object/xml_writer.h"
#include "generic/streams/stream_values.h"

namespace vhcore {

namespace {

FILE_ITEM* held_item(const TYPED_VALUE& value) { return value.payload_pointer<FILE_ITEM>(); }

bool file_manager_ready() {
    const FILE_MANAGER* manager = FILE_MANAGER::get_instance_pointer();
    return manager && manager->is_initialised();
}

}  // namespace

FILE_ITEM_TYPED_TRAITS::FILE_ITEM_TYPED_TRAITS()
    : TYPED_TRAITS(TYPED_KIND_FILE_ITEM),
      TYPED_VALUE_STREAMER(TYPED_KIND_FILE_ITEM),
      vhxml::TYPED_VALUE_WRITER(TYPED_KIND_FILE_ITEM) {}

const FILE_ITEM_TYPED_TRAITS& FILE_ITEM_TYPED_TRAITS::get_instance() {
    static const FILE_ITEM_TYPED_TRAITS instance;
    return instance;
}

TYPED_VALUE FILE_ITEM_TYPED_TRAITS::make_value(FILE_ITEM* item) {
    TYPED_VALUE value;
    value.destroy();
    if (item) item->add_reference();
    value.set_payload_pointer(item);
    value.traits = &get_instance();
    return value;
}

FILE_ITEM_REFERENCE FILE_ITEM_TYPED_TRAITS::get_file_item(const TYPED_VALUE& value) {
    if (value.traits == &get_instance()) return FILE_ITEM_REFERENCE(held_item(value));
    if (!value.traits || !file_manager_ready()) return FILE_ITEM_REFERENCE();
    const STRING path = make_normalised_path(value.traits->to_string(value), PATH_FORM_AUTOMATIC);
    return file_path_exists(path) ? make_path_item(path) : FILE_ITEM_REFERENCE();
}

void FILE_ITEM_TYPED_TRAITS::destroy_value(TYPED_VALUE& value) const {
    FILE_ITEM* item = held_item(value);
    value.traits = nullptr;
    value.payload = 0;
    if (item) item->release_reference();
}

void FILE_ITEM_TYPED_TRAITS::copy_value(TYPED_VALUE& destination, const TYPED_VALUE& source) const {
    if (FILE_ITEM* item = held_item(source)) item->add_reference();
    destination.payload = source.payload;
    destination.traits = this;
}

bool FILE_ITEM_TYPED_TRAITS::equals_same(const TYPED_VALUE& a, const TYPED_VALUE& b) const {
    const FILE_ITEM* x = held_item(a);
    const FILE_ITEM* y = held_item(b);
    if (x == y) return true;
    if (!x || !y) return false;
    const STRING px = x->get_path();
    const STRING py = y->get_path();
    return compare_utf8_ignore_case(px.c_str(), py.c_str(), -1, px.length(), py.length()) == 0;
}

bool FILE_ITEM_TYPED_TRAITS::equals_other(const TYPED_VALUE& a, const TYPED_VALUE& b) const {
    const FILE_ITEM* item = held_item(a);
    const std::optional<STRING> text = b.try_get_string();
    if (!text) return !item && b.get_kind() == TYPED_KIND_NULL;
    return item ? item->get_path() == *text : text->is_empty();
}

int32_t FILE_ITEM_TYPED_TRAITS::write_value(const TYPED_VALUE& value, OUTPUT_STREAM& stream) const {
    const FILE_ITEM* item = held_item(value);
    return write_string(stream, item ? item->get_path() : STRING());
}

int32_t FILE_ITEM_TYPED_TRAITS::read_value(TYPED_VALUE& value, INPUT_STREAM& stream, uint8_t) const {
    STRING path;
    read_string(stream, path);
    FILE_ITEM_REFERENCE item;
    if (stream.status == STREAM_STATUS_GOOD && !path.is_empty() && file_manager_ready()) {
        item = make_path_item(make_normalised_path(path, PATH_FORM_AUTOMATIC));
    }
    value = make_value(item.get());
    return stream.status;
}

int32_t FILE_ITEM_TYPED_TRAITS::write_xml(const TYPED_VALUE& value, vhxml::XML_WRITER& writer,
                                          const vhxml::XML_ATTRIBUTE_LIST& attributes) const {
    static const STRING element("folder");
    static const STRING path_name("path");
    vhxml::XML_ATTRIBUTE_LIST all = attributes;
    if (const FILE_ITEM_REFERENCE item = get_file_item(value)) {
        vhxml::set_attribute_value(all, path_name, item->get_path());
    }
    return writer.write_element(element, all);
}

namespace {

// Registered before main so that a stream holding a file item reads back in
// any process.
[[maybe_unused]] const bool g_file_item_traits_registered = (FILE_ITEM_TYPED_TRAITS::get_instance(), true);

}  // namespace

}  // namespace vhcore
