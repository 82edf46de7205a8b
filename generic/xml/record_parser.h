#pragma once
// vhxml::RECORD_PARSER reads the XML record vocabulary into one RECORD. Each
// element opens a context chosen by its name; contexts stack like the open
// elements, collect their element's text and child values and hand one typed
// value to the enclosing context when the element ends. The root "record"
// element's context gives up the result.
//
// Local variables: a "set_var" element records the XML inside it under its
// "name"; a "var" element replays the newest recording of that name in its
// own place. A recording lives until the element that holds its "set_var"
// ends.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "generic/core/string.h"
#include "generic/dates/four_char_code.h"
#include "generic/object/property_record.h"
#include "generic/object/typed_value.h"
#include "generic/object/xml_attribute_list.h"
#include "generic/xml/xml_parser.h"

namespace vhcore {
class GLOBAL_STRING_CACHE;
}

namespace vhxml {

// An "id" text or attribute name as a property code: a registered name's
// code, a short text or number packed by string_to_four_char_code, else the
// name hash of a symbol made for it. Defined with the contexts
// (record_parser_context.cpp).
vhcore::FOUR_CHAR_CODE text_to_property_code(const vhcore::STRING& text);

// The base of every context: one element turned into one typed value. The
// base itself ignores everything, so an element without a factory is skipped
// with all it holds. (Subclasses: record_parser_context.h.)
class RECORD_PARSER_CONTEXT {
public:
    // `code` comes from the "id" attribute (text_to_property_code), 'NULL'
    // when it is absent or empty. The base's members are defined in
    // record_parser.cpp.
    RECORD_PARSER_CONTEXT(const vhcore::STRING& source_name, const vhcore::STRING& element_name,
                          const ATTRIBUTES& attributes, vhcore::GLOBAL_STRING_CACHE* cache);
    RECORD_PARSER_CONTEXT(const RECORD_PARSER_CONTEXT&) = delete;
    RECORD_PARSER_CONTEXT& operator=(const RECORD_PARSER_CONTEXT&) = delete;
    virtual ~RECORD_PARSER_CONTEXT() = default;

    // A child element ended with `value` (the receiver may move from it).
    virtual void child_value(vhcore::FOUR_CHAR_CODE child_code, vhcore::TYPED_VALUE& value);
    // One piece of the element's text; a run of text may come in pieces.
    virtual void character_data(const vhcore::STRING& text);
    // The element ended: hand the value to parent.child_value(code, ...).
    virtual void end_element(RECORD_PARSER_CONTEXT& parent);
    // The root element ended: give the record built (empty here).
    virtual void take_record(vhcore::RECORD& out);

    // Contexts come from the size-class pools: a document opens one per
    // element.
    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size);

    vhcore::GLOBAL_STRING_CACHE* string_cache;
    vhcore::FOUR_CHAR_CODE code;
};

// Makes the context of an element (null: a plain context is used).
using context_factory = RECORD_PARSER_CONTEXT* (*)(const vhcore::STRING& source_name,
                                                   const vhcore::STRING& element_name,
                                                   const ATTRIBUTES& attributes,
                                                   vhcore::GLOBAL_STRING_CACHE* cache);

// Installed by the translation service (normally from a static initialiser);
// parsers made before that, or in programs without it, skip "translation"
// and "translation_list" elements.
void install_translation_context_factories(context_factory translation, context_factory translation_list);

// The context of a further element name that a higher service owns (such as
// the game date's "date"), normally installed from a static initialiser;
// parsers made afterwards use it. Installing a name again replaces it.
void install_element_context_factory(const char* element_name, context_factory factory);

struct STRING_ORDER {
    bool operator()(const vhcore::STRING& a, const vhcore::STRING& b) const;
};

class RECORD_PARSER : public XML_PARSER {
public:
    // A replay whose "var" elements nest deeper than this stops: a variable
    // that names itself, directly or through others, would never end.
    static constexpr int32_t MAXIMUM_REPLAY_DEPTH = 64;

    explicit RECORD_PARSER(vhcore::GLOBAL_STRING_CACHE* cache = nullptr);
    ~RECORD_PARSER() override;

    void start_element(const vhcore::STRING& name, const ATTRIBUTES& attributes) override;
    void character_data(const vhcore::STRING& text) override;
    void end_element(const vhcore::STRING& name) override;
    void comment(const vhcore::STRING& text) override;
    // Hands the comments read since the last "record" start tag to a
    // "record" element's context as its 'cmnt' list.
    virtual void store_record_comment(const vhcore::STRING& element_name, RECORD_PARSER_CONTEXT& context);

    // Moves the result into out (out's old entries are destroyed).
    void take_result(vhcore::RECORD& out);

    size_t get_context_depth() const { return contexts_.size(); }

    vhcore::RECORD result;
    // Subclasses add or replace factories after construction.
    std::map<vhcore::STRING, context_factory, STRING_ORDER> element_handlers;

private:
    struct EVENT {
        enum KIND : uint8_t { START, TEXT, END };
        KIND kind;
        vhcore::STRING text;  // element name or text piece
        ATTRIBUTES attributes;
    };
    struct DEFINITION {
        std::shared_ptr<std::vector<EVENT>> events;  // shared with running replays
        size_t depth;
    };
    friend class RECORD_PARSER_LOCAL_VARIABLE_CONTEXT;

    void record_event(EVENT&& event);
    // element_handlers' entry for the name (null when none). Entries changed
    // in place during a document are not seen; added or removed ones are.
    context_factory factory_of(const vhcore::STRING& name);
    void replay_variable(const vhcore::STRING& name, vhcore::FOUR_CHAR_CODE code);
    // The record parser's own handlers, never a subclass's.
    void handle_start(const vhcore::STRING& name, const ATTRIBUTES& attributes);
    void handle_text(const vhcore::STRING& text);
    void handle_end(const vhcore::STRING& name);

    std::vector<RECORD_PARSER_CONTEXT*> contexts_;
    std::map<vhcore::STRING, std::vector<DEFINITION>, STRING_ORDER> local_variables_;
    // The recordings in scope, oldest first: each one's list in
    // local_variables_. Their depths never fall from first to last, so the
    // ones an element end puts out of scope are always at the back.
    std::vector<std::vector<DEFINITION>*> live_definitions_;
    vhcore::STRING defining_variable_;
    vhcore::GLOBAL_STRING_CACHE* string_cache_;
    vhcore::RECORD pending_comments_;
    int32_t replay_depth_ = 0;
    size_t replayed_events_ = 0;
    struct KNOWN_FACTORY {
        vhcore::STRING name;
        context_factory factory = nullptr;
    };
    static constexpr size_t KNOWN_FACTORY_SLOTS = 64;
    KNOWN_FACTORY known_factories_[KNOWN_FACTORY_SLOTS];
    size_t factories_seen_ = 0;
};

}  // namespace vhxml
