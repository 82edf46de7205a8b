#pragma once
// vhxml::XML_PARSER: an event-driven XML reader over expat. A document is fed
// in chunks; every start tag, piece of text, end tag and (when asked for)
// comment becomes one call of a virtual operation, made on the calling thread
// before parse() returns. Subclasses decide what the events mean.
//
// One parser reads one document. External entities and external DTD parts
// are never loaded, and expat's limit on entity expansion stays in force, so
// a document can neither reach outside itself nor expand without bound.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "generic/core/string.h"
#include "generic/object/symbol.h"
#include "generic/object/xml_attribute_list.h"

namespace vhcore {
class FILE_ITEM;
class INPUT_STREAM;
struct LOG_CHANNEL_DEFINITION;
}  // namespace vhcore

struct XML_ParserStruct;

namespace vhxml {

// "XML_PARSER_CHANNEL": off until the log configuration enables it.
extern vhcore::LOG_CHANNEL_DEFINITION xml_parser_log_channel;

// What tells a shared text from the others in its slot (length 0: none).
struct XML_PARSER_SHARED_KEY {
    uint64_t low = 0;
    uint64_t high = 0;
    uint64_t length = 0;
};

class XML_PARSER {
public:
    static constexpr int32_t CHUNK_SIZE = 4096;
    // Elements may nest this deep; a deeper document fails with an error
    // instead of growing the subclasses' stacks without bound.
    static constexpr int32_t MAXIMUM_DEPTH = 1024;

    XML_PARSER();
    XML_PARSER(const XML_PARSER&) = delete;
    XML_PARSER& operator=(const XML_PARSER&) = delete;
    virtual ~XML_PARSER();

    virtual void set_show_errors(int32_t show) { (void)show; }
    // Whether errors reach report_error (the property parser shows them
    // itself); nothing asks it here.
    virtual bool reports_errors() const { return true; }
    virtual void start_element(const vhcore::STRING& name, const ATTRIBUTES& attributes) = 0;
    virtual void character_data(const vhcore::STRING& text) = 0;
    virtual void end_element(const vhcore::STRING& name) = 0;
    virtual void comment(const vhcore::STRING& text) { (void)text; }
    virtual void report_error(const vhcore::STRING& message, const vhcore::STRING& context, int32_t line) {
        (void)message;
        (void)context;
        (void)line;
    }

    // Feeds one chunk; true when it was accepted.
    bool parse(const char* chunk, int32_t length, bool is_final);
    // Reads the whole stream as one document; false for a null stream.
    bool parse_stream(vhcore::INPUT_STREAM* stream, const vhcore::STRING& name);
    // Reads the whole file as one document; false when it cannot be opened.
    bool parse_file(vhcore::FILE_ITEM* item);
    // The child of the folder of that name and type (".xml" by default).
    bool parse_folder_child(vhcore::FILE_ITEM* folder, const vhcore::STRING& name);
    bool parse_folder_child(vhcore::FILE_ITEM* folder, const vhcore::STRING& name, vhcore::SYMBOL type);

    // Why the last parse failed: an expat error code, or one of these.
    enum ERROR_KIND : int32_t {
        ERROR_NONE = 0,
        ERROR_NO_PARSER = -1,
        ERROR_STOPPED = -2,  // stop_parsing: nesting or expansion limits
    };
    int32_t get_last_error() const { return last_error_; }

    vhcore::STRING source_name;
    bool report_comments = false;
    // Failures are logged instead of reported. The file being read is never
    // deleted: a parse error says nothing about whether the user's file may go.
    bool should_delete_on_error = false;

    // The expat handlers reach the object through these.
    void on_start_element(const char* name, const char** attributes);
    void on_end_element(const char* name);
    void on_character_data(const char* text, int length);
    void on_comment(const char* text);

protected:
    // From inside an event: ends the document with this error, reported like
    // an XML error; no further events arrive.
    void stop_parsing(const char* message);
    bool is_stopped() const { return stop_message_ != nullptr; }

private:
    bool read_stream(vhcore::INPUT_STREAM& stream);
    void fail(const char* chunk, int32_t length);
    // Hands the text gathered since the last event on as one piece.
    void deliver_text();
    // A STRING of a name or a short run of white space, shared with the
    // earlier ones of the same text: documents repeat both endlessly.
    const vhcore::STRING& shared_text(std::string_view text);
    // The same for a zero-terminated text; a long one is made anew (valid
    // until the next call).
    const vhcore::STRING& shared_or_new(const char* text);
    const vhcore::STRING& shared_slot(std::string_view text, const XML_PARSER_SHARED_KEY& key);

    XML_ParserStruct* parser_ = nullptr;
    int32_t depth_ = 0;
    int32_t last_error_ = ERROR_NONE;
    const char* stop_message_ = nullptr;
    // expat hands a run of text over in many small pieces (every line end
    // and entity makes one); they are joined here first.
    std::string text_;
    // Reused for every start tag.
    ATTRIBUTES attributes_;
    // The names of the open elements, for their end tags.
    std::vector<vhcore::STRING> open_names_;
    static constexpr size_t SHARED_TEXT_SLOTS = 512;  // a power of two
    static constexpr size_t SHARED_TEXT_LIMIT = 64;
    vhcore::STRING shared_[SHARED_TEXT_SLOTS];
    XML_PARSER_SHARED_KEY shared_keys_[SHARED_TEXT_SLOTS];
    uint8_t shared_recent_[SHARED_TEXT_SLOTS / 2] = {};  // per pair, the slot used last
    vhcore::STRING long_text_;
};

}  // namespace vhxml
