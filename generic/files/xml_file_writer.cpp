// The XML writer's file opening lives here, beside the file items it needs.
#include "generic/files/file_item.h"
#include "generic/object/xml_writer.h"

namespace vhxml {

XML_WRITER_REFERENCE XML_WRITER::create_for_file(vhcore::FILE_ITEM* folder, const vhcore::STRING& name,
                                                 int32_t encoding) {
    if (!folder) return {};
    static const vhcore::SYMBOL xml_type = vhcore::SYMBOL::intern(".xml");
    const vhcore::FILE_ITEM_REFERENCE file = folder->create_child(name, xml_type);
    if (!file) return {};
    const vhcore::OUTPUT_STREAM_REFERENCE stream = file->open_output_stream(vhcore::OPEN_MODE_REPLACE);
    if (!stream) return {};
    return create_for_stream(stream.get(), encoding);
}

}  // namespace vhxml
