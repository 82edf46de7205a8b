#include "generic/xml/record_xml_writer.h"

#include "generic/object/property_record.h"

namespace vhxml {

bool write_record_element(const XML_WRITER_REFERENCE& writer, const vhcore::RECORD& record,
                          const ATTRIBUTES& attributes, const vhcore::STRING& element_name) {
    if (!writer) return false;
    const XML_WRITER_REFERENCE held = writer;
    return write_record(*held, record, attributes, element_name);
}

bool write_record(const vhcore::RECORD& record, const XML_WRITER_REFERENCE& writer) {
    return write_record_element(writer, record, ATTRIBUTES(), vhcore::STRING());
}

bool write_record_to_text(const vhcore::RECORD& record, const vhcore::REFERENCE_COUNTER<vhcore::STRING_WRITER>& text) {
    if (!text) return false;
    // The writer's last release closes whatever is still open.
    return write_record(record, XML_WRITER::create(text));
}

bool write_record_to_file(const vhcore::RECORD& record, vhcore::FILE_ITEM* folder, const vhcore::STRING& name,
                          int32_t encoding) {
    const XML_WRITER_REFERENCE writer = XML_WRITER::create_for_file(folder, name, encoding);
    if (!writer) return false;
    return write_record(record, writer);
}

}  // namespace vhxml
