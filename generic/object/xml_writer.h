#pragma once
// vhxml::XML_WRITER: a small streaming XML writer over a text sink, and the
// writer of typed values as XML elements. Elements are indented by one tab a
// level and every line ends as the sink ends lines (CR LF for text streams).
// No declaration is written; only the stack of open element names is kept.
//
// Every operation answers 0, 1 when refused (no sink, wrong state, a name
// with a forbidden character) or else the first error the sink reported; a
// sink error does not stop the operation's remaining writes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "generic/core/reference_counted.h"
#include "generic/core/string.h"
#include "generic/core/string_writer.h"
#include "generic/dates/four_char_code.h"
#include "generic/object/symbol.h"
#include "generic/object/xml_attribute_list.h"

namespace vhcore {
class FILE_ITEM;
class OUTPUT_STREAM;
class RECORD;
class TYPED_VALUE;
}  // namespace vhcore

namespace vhxml {

class XML_WRITER;
using XML_WRITER_REFERENCE = vhcore::REFERENCE_COUNTER<XML_WRITER>;

class XML_WRITER final : public vhcore::REFERENCE_COUNTED<XML_WRITER> {
public:
    enum STATE : int32_t {
        STATE_EMPTY = 0,           // nothing written yet
        STATE_START_TAG_OPEN = 1,  // attributes may follow
        STATE_IN_CONTENT = 2,
        STATE_FINISHED = 3,        // the outermost element has been closed
    };

    // A writer over the sink (a null sink gives a writer that refuses
    // everything).
    static XML_WRITER_REFERENCE create(vhcore::REFERENCE_COUNTER<vhcore::STRING_WRITER> sink);
    // A writer over a text writer made on the stream with the encoding (see
    // text_encoding.h); empty when the text writer cannot be made.
    static XML_WRITER_REFERENCE create_for_stream(vhcore::OUTPUT_STREAM* stream, int32_t encoding);
    // A writer for the file of that name and the type ".xml" in the folder,
    // created or replaced; empty when the file cannot be made or opened.
    // Defined with the file items (generic/files): callers link that module.
    static XML_WRITER_REFERENCE create_for_file(vhcore::FILE_ITEM* folder, const vhcore::STRING& name,
                                                int32_t encoding);

    // Closes what is still open, so a document is always complete.
    ~XML_WRITER() override;
    // Closes every open element (unless nothing was written or the writer has
    // finished) and drops the sink; the writer refuses everything afterwards.
    void destroy();

    int32_t start_element(const vhcore::STRING& name);
    // Only while a start tag is open. The value is escaped.
    int32_t write_attribute(const vhcore::STRING& name, const vhcore::STRING& value);
    int32_t start_element_with_attributes(const vhcore::STRING& name, const XML_ATTRIBUTE_LIST& attributes);
    // A complete empty element; nothing is written when the name is refused.
    int32_t write_element(const vhcore::STRING& name, const XML_ATTRIBUTE_LIST& attributes);
    // Escaped content on a line of its own.
    int32_t write_text(const vhcore::STRING& text);
    // Closes the innermost element (self-closing while its start tag is open).
    int32_t end_element();
    // A comment on a line of its own. Runs of "-" are split by spaces so the
    // text cannot end the comment early.
    int32_t write_comment(const vhcore::STRING& text);

    STATE get_state() const { return state_; }
    size_t get_depth() const { return open_elements_.size(); }

    // Writers come from the "XML_WRITER" pool.
    static void* operator new(size_t size);
    static void operator delete(void* object);

private:
    explicit XML_WRITER(vhcore::REFERENCE_COUNTER<vhcore::STRING_WRITER> sink);
    bool refuses_element(const vhcore::STRING& name) const;
    void text(int32_t& first_error, const vhcore::STRING& text);
    void line(int32_t& first_error, const vhcore::STRING& text);
    void indentation(int32_t& first_error);
    // Ends an open start tag before content.
    void close_start_tag(int32_t& first_error);

    vhcore::REFERENCE_COUNTER<vhcore::STRING_WRITER> sink_;
    std::vector<vhcore::STRING> open_elements_;  // innermost last
    STATE state_ = STATE_EMPTY;
};

// Text with "&", "<", ">" and the double quote replaced by their entities;
// the same STRING when there is nothing to replace.
vhcore::STRING escape_xml_text(const vhcore::STRING& text);

// Replaces the value of the pair with the name, or appends the pair.
void set_attribute_value(XML_ATTRIBUTE_LIST& attributes, const vhcore::STRING& name, const vhcore::STRING& value);
void set_attribute_value(XML_ATTRIBUTE_LIST& attributes, vhcore::SYMBOL name, const vhcore::STRING& value);

// The name a code is shown by: the name of the symbol registered for it, else
// its four characters (or its decimal value when they are not printable).
vhcore::STRING get_code_name(vhcore::FOUR_CHAR_CODE code);

// One value as one element, with an "id" attribute naming the code unless
// the code is 'NULL'. Lists and records stop at their first element that
// fails. True when every write succeeded.
bool write_typed_value(XML_WRITER& writer, const vhcore::TYPED_VALUE& value, vhcore::FOUR_CHAR_CODE code);

// A record as an element (named "record" when `element_name` is empty) with
// the attributes: the texts of its 'cmnt' list first as comments, then every
// other entry by write_typed_value under its code.
bool write_record(XML_WRITER& writer, const vhcore::RECORD& record, const XML_ATTRIBUTE_LIST& attributes,
                  const vhcore::STRING& element_name);

}  // namespace vhxml
