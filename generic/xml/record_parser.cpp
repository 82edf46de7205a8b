#include "generic/xml/record_parser.h"

#include <mutex>
#include <utility>

#include "generic/core/string_cache.h"
#include "generic/memory/stl_allocator.h"
#include "generic/xml/record_parser_context.h"

namespace vhxml {

using vhcore::FOUR_CHAR_CODE;
using vhcore::NULL_FOUR_CHAR_CODE;
using vhcore::RECORD;
using vhcore::STRING;
using vhcore::TYPED_LIST;
using vhcore::TYPED_VALUE;

namespace {

constexpr FOUR_CHAR_CODE COMMENT_CODE = vhcore::make_four_char_code("cmnt");
// Replays may expand a document (a variable replaying others several times
// each); past this many replayed events the document is refused.
constexpr size_t MAXIMUM_REPLAYED_EVENTS = size_t{1} << 20;

context_factory g_translation_factory = nullptr;
context_factory g_translation_list_factory = nullptr;

struct ELEMENT_FACTORIES {
    std::mutex lock;
    std::vector<std::pair<STRING, context_factory>> factories;
};

ELEMENT_FACTORIES& element_factories() {
    static ELEMENT_FACTORIES* factories = new ELEMENT_FACTORIES;  // used by parsers until the very end
    return *factories;
}

FOUR_CHAR_CODE id_code(const ATTRIBUTES& attributes) {
    const STRING& id = attributes.get_attribute_value("id");
    return id.is_empty() ? NULL_FOUR_CHAR_CODE : text_to_property_code(id);
}

template <class CONTEXT>
RECORD_PARSER_CONTEXT* make_context(const STRING& source_name, const STRING& element_name,
                                    const ATTRIBUTES& attributes, vhcore::GLOBAL_STRING_CACHE* cache) {
    return new CONTEXT(source_name, element_name, attributes, cache);
}

}  // namespace

// ---------------------------------------------------------------------------
// The context base

RECORD_PARSER_CONTEXT::RECORD_PARSER_CONTEXT(const STRING&, const STRING&, const ATTRIBUTES& attributes,
                                             vhcore::GLOBAL_STRING_CACHE* cache)
    : string_cache(cache), code(id_code(attributes)) {}

void RECORD_PARSER_CONTEXT::child_value(FOUR_CHAR_CODE, TYPED_VALUE&) {}
void RECORD_PARSER_CONTEXT::character_data(const STRING&) {}
void RECORD_PARSER_CONTEXT::end_element(RECORD_PARSER_CONTEXT&) {}

void RECORD_PARSER_CONTEXT::take_record(RECORD& out) {
    if (&out != &RECORD::empty_record()) out.destroy();
}

void* RECORD_PARSER_CONTEXT::operator new(size_t size) { return vhcore::stl_pool_allocate_multi_threaded(size); }
void RECORD_PARSER_CONTEXT::operator delete(void* block, size_t size) {
    vhcore::stl_pool_free_multi_threaded(block, size);
}

void install_translation_context_factories(context_factory translation, context_factory translation_list) {
    g_translation_factory = translation;
    g_translation_list_factory = translation_list;
}

void install_element_context_factory(const char* element_name, context_factory factory) {
    ELEMENT_FACTORIES& all = element_factories();
    std::lock_guard<std::mutex> hold(all.lock);
    for (auto& entry : all.factories) {
        if (entry.first.view() == element_name) {
            entry.second = factory;
            return;
        }
    }
    all.factories.emplace_back(STRING(element_name), factory);
}

bool STRING_ORDER::operator()(const STRING& a, const STRING& b) const { return a.view() < b.view(); }

// ---------------------------------------------------------------------------
// "var": replays a recording when it ends; what it holds is ignored.

class RECORD_PARSER_LOCAL_VARIABLE_CONTEXT final : public RECORD_PARSER_CONTEXT {
public:
    RECORD_PARSER_LOCAL_VARIABLE_CONTEXT(const ATTRIBUTES& attributes, RECORD_PARSER& parser)
        : RECORD_PARSER_CONTEXT(STRING(), STRING(), attributes, nullptr),
          name_(attributes.get_attribute_value("name")),
          parser_(parser) {}

    void end_element(RECORD_PARSER_CONTEXT&) override { parser_.replay_variable(name_, code); }

private:
    STRING name_;
    RECORD_PARSER& parser_;
};

// ---------------------------------------------------------------------------
// The parser

RECORD_PARSER::RECORD_PARSER(vhcore::GLOBAL_STRING_CACHE* cache) : string_cache_(cache) {
    for (const char* name : {"integer", "unsigned", "large", "unsigned_large", "boolean", "float", "real"}) {
        element_handlers[STRING(name)] = &make_context<RECORD_PARSER_VALUE_CONTEXT>;
    }
    element_handlers[STRING("record")] = &make_context<RECORD_PARSER_RECORD_CONTEXT>;
    element_handlers[STRING("list")] = &make_context<RECORD_PARSER_LIST_CONTEXT>;
    element_handlers[STRING("string")] = &make_context<RECORD_PARSER_STRING_CONTEXT>;
    element_handlers[STRING("flags")] = &make_context<RECORD_PARSER_STRING_CONTEXT>;
    element_handlers[STRING("symbol")] = &make_context<RECORD_PARSER_SYMBOL_CONTEXT>;
    element_handlers[STRING("data")] = &make_context<RECORD_PARSER_DATA_CONTEXT>;
    element_handlers[STRING("folder")] = &make_context<RECORD_PARSER_FOLDER_CONTEXT>;
    element_handlers[STRING("null")] = &make_context<RECORD_PARSER_NULL_CONTEXT>;
    element_handlers[STRING("global")] = &make_context<RECORD_PARSER_VARIABLE_CONTEXT>;
    element_handlers[STRING("set_global")] = &make_context<RECORD_PARSER_SET_VARIABLE_CONTEXT>;
    if (g_translation_factory) element_handlers[STRING("translation")] = g_translation_factory;
    if (g_translation_list_factory) element_handlers[STRING("translation_list")] = g_translation_list_factory;
    ELEMENT_FACTORIES& extra = element_factories();
    std::lock_guard<std::mutex> hold(extra.lock);
    for (const auto& [name, factory] : extra.factories) element_handlers[name] = factory;
}

RECORD_PARSER::~RECORD_PARSER() {
    for (auto it = contexts_.rbegin(); it != contexts_.rend(); ++it) delete *it;
}

void RECORD_PARSER::start_element(const STRING& name, const ATTRIBUTES& attributes) {
    handle_start(name, attributes);
}
void RECORD_PARSER::character_data(const STRING& text) { handle_text(text); }
void RECORD_PARSER::end_element(const STRING& name) { handle_end(name); }

context_factory RECORD_PARSER::factory_of(const STRING& name) {
    // The element names of a document come from a few shared STRINGs: their
    // factories are remembered by the STRING's block, which the remembered
    // copy keeps from being reused for another text.
    if (factories_seen_ != element_handlers.size()) {
        for (KNOWN_FACTORY& known : known_factories_) known = KNOWN_FACTORY();
        factories_seen_ = element_handlers.size();
    }
    const char* handle = name.handle();
    // Blocks lie at regular strides: their addresses are mixed first.
    static_assert(KNOWN_FACTORY_SLOTS == 64);
    KNOWN_FACTORY& known = known_factories_[(reinterpret_cast<uintptr_t>(handle) * 0x9E3779B97F4A7C15ull) >> 58];
    if (!handle || known.name.handle() != handle) {
        const auto handler = element_handlers.find(name);
        known.name = name;
        known.factory = handler != element_handlers.end() ? handler->second : nullptr;
    }
    return known.factory;
}

void RECORD_PARSER::record_event(EVENT&& event) {
    std::vector<DEFINITION>& definitions = local_variables_[defining_variable_];
    if (definitions.empty()) return;
    definitions.back().events->push_back(std::move(event));
}

void RECORD_PARSER::handle_start(const STRING& name, const ATTRIBUTES& attributes) {
    if (name == "set_var") {
        // A definition inside a definition would leave the outer one cut
        // short and its remaining elements in the tree.
        if (!defining_variable_.is_empty()) {
            stop_parsing("set_var elements cannot be nested");
            return;
        }
        defining_variable_ = attributes.get_attribute_value("name");
        std::vector<DEFINITION>& definitions = local_variables_[defining_variable_];
        definitions.push_back(DEFINITION{std::make_shared<std::vector<EVENT>>(), contexts_.size()});
        live_definitions_.push_back(&definitions);
        return;
    }
    if (!defining_variable_.is_empty()) {
        record_event(EVENT{EVENT::START, name, attributes});
        return;
    }
    // Replays can nest elements deeper than the document itself does.
    if (contexts_.size() >= static_cast<size_t>(MAXIMUM_DEPTH)) {
        stop_parsing("elements nested too deeply");
        return;
    }
    RECORD_PARSER_CONTEXT* context = nullptr;
    if (name == "var") {
        context = new RECORD_PARSER_LOCAL_VARIABLE_CONTEXT(attributes, *this);
    } else {
        if (const context_factory factory = factory_of(name)) {
            context = factory(source_name, name, attributes, string_cache_);
        }
        if (!context) {
            contexts_.push_back(new RECORD_PARSER_CONTEXT(source_name, name, attributes, nullptr));
            return;
        }
    }
    store_record_comment(name, *context);
    contexts_.push_back(context);
}

void RECORD_PARSER::handle_text(const STRING& text) {
    if (contexts_.empty()) return;
    if (!defining_variable_.is_empty()) {
        record_event(EVENT{EVENT::TEXT, text, {}});
        return;
    }
    contexts_.back()->character_data(text);
}

void RECORD_PARSER::handle_end(const STRING& name) {
    if (!defining_variable_.is_empty()) {
        if (name == "set_var") {
            defining_variable_.clear();
        } else {
            record_event(EVENT{EVENT::END, name, {}});
        }
        return;
    }
    // A "set_var" that opened no recording (no name) opened no context
    // either, so its end closes none.
    if (name == "set_var") return;
    if (contexts_.empty()) return;
    RECORD_PARSER_CONTEXT* context = contexts_.back();
    contexts_.pop_back();
    if (contexts_.empty()) {
        context->take_record(result);
    } else {
        context->end_element(*contexts_.back());
    }
    // Recordings made inside the element that just ended go out of scope.
    while (!live_definitions_.empty() && live_definitions_.back()->back().depth > contexts_.size()) {
        live_definitions_.back()->pop_back();
        live_definitions_.pop_back();
    }
    delete context;
}

void RECORD_PARSER::replay_variable(const STRING& name, FOUR_CHAR_CODE code) {
    auto found = local_variables_.find(name);
    if (found == local_variables_.end() || found->second.empty()) return;
    if (replay_depth_ >= MAXIMUM_REPLAY_DEPTH) {
        stop_parsing("variables replay each other without end");
        return;
    }
    // Holding the events keeps them alive when an element end inside the
    // replay discards their definition.
    const std::shared_ptr<std::vector<EVENT>> events = found->second.back().events;
    ++replay_depth_;
    for (const EVENT& event : *events) {
        if (is_stopped()) break;
        if (++replayed_events_ > MAXIMUM_REPLAYED_EVENTS) {
            stop_parsing("variables expand to too many elements");
            break;
        }
        switch (event.kind) {
            case EVENT::START:
                if (code == NULL_FOUR_CHAR_CODE) {
                    handle_start(event.text, event.attributes);
                } else {
                    ATTRIBUTES attributes = event.attributes;
                    attributes.push_back({STRING("id"), STRING::from_uint32(code)});
                    code = NULL_FOUR_CHAR_CODE;
                    handle_start(event.text, attributes);
                }
                break;
            case EVENT::TEXT: handle_text(event.text); break;
            case EVENT::END: handle_end(event.text); break;
        }
    }
    --replay_depth_;
}

void RECORD_PARSER::comment(const STRING& text) {
    TYPED_VALUE* pending = pending_comments_.find_value(COMMENT_CODE);
    if (pending && pending->is_list()) {
        pending->get_list_pointer()->push_back_moved(TYPED_VALUE(text));
        return;
    }
    TYPED_LIST list;
    list.push_back_moved(TYPED_VALUE(text));
    pending_comments_.set_moved(COMMENT_CODE, TYPED_VALUE(std::move(list)));
}

void RECORD_PARSER::store_record_comment(const STRING& element_name, RECORD_PARSER_CONTEXT& context) {
    if (pending_comments_.is_empty()) return;
    if (!(element_name == "record")) return;
    TYPED_VALUE comments(pending_comments_.get(COMMENT_CODE).get_list());
    context.child_value(COMMENT_CODE, comments);
    pending_comments_.destroy();
}

void RECORD_PARSER::take_result(RECORD& out) {
    if (&out == &result) return;
    out.assign_moved(result);
}

}  // namespace vhxml
