#pragma once
// Records written as "record" elements of the record vocabulary, readable
// by RECORD_PARSER: every entry becomes one child element whose "id" names
// its code, and the texts of the record's 'cmnt' list become comments in
// front of the element. The element and value level is vhxml::write_record
// and write_typed_value (generic/object/xml_writer.h).
#include <cstdint>

#include "generic/core/reference_counted.h"
#include "generic/core/string.h"
#include "generic/core/string_writer.h"
#include "generic/object/xml_attribute_list.h"
#include "generic/object/xml_writer.h"

namespace vhcore {
class FILE_ITEM;
class RECORD;
}  // namespace vhcore

namespace vhxml {

// True when everything was written; a null writer gives false.
bool write_record(const vhcore::RECORD& record, const XML_WRITER_REFERENCE& writer);
// The element is named `element_name` ("record" when empty) and carries the
// attributes; it is closed even after an error.
bool write_record_element(const XML_WRITER_REFERENCE& writer, const vhcore::RECORD& record,
                          const ATTRIBUTES& attributes, const vhcore::STRING& element_name);
// Through an XML writer made over the text writer for this call.
bool write_record_to_text(const vhcore::RECORD& record, const vhcore::REFERENCE_COUNTER<vhcore::STRING_WRITER>& text);
// Into the folder's file `name`.xml (created or replaced), in the text
// encoding; false, with nothing written, when the file cannot be made.
bool write_record_to_file(const vhcore::RECORD& record, vhcore::FILE_ITEM* folder, const vhcore::STRING& name,
                          int32_t encoding);

}  // namespace vhxml
