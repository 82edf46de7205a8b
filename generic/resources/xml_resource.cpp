#include "generic/resources/xml_resource.h"

#include <shared_mutex>

#include "generic/core/string_cache.h"
#include "generic/memory/memory_pool.h"
#include "generic/object/typed_stream.h"
#include "generic/resources/resource_cache.h"
#include "generic/resources/resource_manager.h"
#include "generic/streams/stream_values.h"

namespace vhapplication {

namespace {

vhcore::MEMORY_POOL& xml_resource_pool() {
    static vhcore::MEMORY_POOL* pool =
        new vhcore::MEMORY_POOL("XML_RESOURCE_IMP", 512, sizeof(XML_RESOURCE_IMP), false, false, 512, 0);
    return *pool;
}

const vhcore::SYMBOL& xml_extension() {
    static const vhcore::SYMBOL extension = vhcore::SYMBOL::intern(".xml");
    return extension;
}

}  // namespace

const vhcore::SYMBOL& xml_record_data_kind() {
    static const vhcore::SYMBOL kind = vhcore::SYMBOL::intern("xml_resource_record_data");
    return kind;
}

const vhcore::SYMBOL& xml_generic_data_kind() {
    static const vhcore::SYMBOL kind = vhcore::SYMBOL::intern("xml_resource_generic_data");
    return kind;
}

template <class PARSER>
bool XML_RECORD_RESOURCE_DATA::parse_with(const vhcore::INPUT_STREAM_REFERENCE& stream, RESOURCE_ID name) {
    if (!stream) return false;
    PARSER parser;
    if (!parser.parse_stream(stream.get(), name.get_name())) return false;
    record = std::move(parser.result);
    return !record.is_empty();
}

template bool XML_RECORD_RESOURCE_DATA::parse_with<vhxml::GENERIC_PARSER>(const vhcore::INPUT_STREAM_REFERENCE&,
                                                                           RESOURCE_ID);

bool XML_RECORD_RESOURCE_DATA::parse(const vhcore::INPUT_STREAM_REFERENCE& stream, RESOURCE_ID name) {
    if (!stream) return false;
    // The manager's factory may add the program's own element contexts.
    std::unique_ptr<vhxml::RECORD_PARSER> parser;
    if (const RESOURCE_MANAGER* manager = RESOURCE_MANAGER::get_instance_pointer()) parser = manager->make_record_parser();
    if (!parser) parser = std::make_unique<vhxml::RECORD_PARSER>();
    if (!parser->parse_stream(stream.get(), name.get_name())) return false;
    parser->take_result(record);
    return !record.is_empty();
}

// ---------------------------------------------------------------------------

XML_RESOURCE_IMP::XML_RESOURCE_IMP(const vhcore::FILE_ITEM_REFERENCE& root, const RESOURCE_CACHE_REFERENCE& cache)
    : RESOURCE_IMP(root, cache) {}

XML_RESOURCE_IMP::~XML_RESOURCE_IMP() = default;

void* XML_RESOURCE_IMP::operator new(size_t) { return xml_resource_pool().allocate(); }

void XML_RESOURCE_IMP::operator delete(void* block, size_t) {
    if (block) xml_resource_pool().free(block);
}

const RESOURCE_TYPE* XML_RESOURCE_IMP::get_type() const { return &XML_RESOURCE_TYPE_IMP::get_instance(); }

bool XML_RESOURCE_IMP::is_loaded() const {
    std::lock_guard<std::mutex> lock(data_mutex_);
    return is_loaded_locked();
}

void XML_RESOURCE_IMP::unload() {
    std::lock_guard<std::mutex> lock(data_mutex_);
    if (data_) data_->clear();
}

bool XML_RESOURCE_IMP::set_data(std::unique_ptr<XML_RESOURCE_DATA> data) {
    std::lock_guard<std::mutex> lock(data_mutex_);
    if (is_loaded_locked()) return false;
    data_ = std::move(data);
    return true;
}

bool XML_RESOURCE_IMP::load(RESOURCE_ID name) {
    std::lock_guard<std::mutex> lock(data_mutex_);
    // Another thread may have loaded it meanwhile.
    if (is_loaded_locked()) return true;
    return load_locked(name);
}

bool XML_RESOURCE_IMP::load_locked(RESOURCE_ID name) {
    if (!data_) {
        const XML_RESOURCE_TYPE_IMP& type = XML_RESOURCE_TYPE_IMP::get_instance();
        if (type.default_data_kind.is_null()) return false;
        data_ = type.create_data(type.default_data_kind);
        if (!data_) return false;
    }
    return data_->parse(open_item_stream(name.get_name(), xml_extension()), name);
}

int32_t XML_RESOURCE_IMP::write_cache(vhcore::OUTPUT_STREAM* stream) const {
    if (!stream) return vhcore::STREAM_STATUS_NOT_POSSIBLE;
    std::lock_guard<std::mutex> lock(data_mutex_);
    const bool has_data = data_ && data_->is_cacheable();
    vhcore::write_uint8(*stream, has_data ? 1 : 0);
    if (!has_data) return stream->status;
    if (!stream->is_good()) return 1;
    vhcore::write_symbol(*stream, data_->get_kind());
    const int32_t written = data_->write_cache(*stream);
    return written == 0 && stream->status == 0 ? 0 : 1;
}

int32_t XML_RESOURCE_IMP::read_cache(vhcore::INPUT_STREAM* stream) {
    if (!stream) return vhcore::STREAM_STATUS_NOT_POSSIBLE;
    uint8_t has_data = 0;
    if (vhcore::read_uint8(*stream, has_data) != vhcore::STREAM_STATUS_GOOD) return stream->status;
    if (has_data == 0) return stream->status;
    vhcore::SYMBOL kind;
    if (vhcore::read_symbol(*stream, kind) != vhcore::STREAM_STATUS_GOOD) return stream->status;
    std::lock_guard<std::mutex> lock(data_mutex_);
    data_ = XML_RESOURCE_TYPE_IMP::get_instance().create_data(kind);
    if (!data_) return 1;
    int32_t read = 0;
    {
        // Repeated texts of cached data share one STRING.
        vhcore::STRING_STREAM_NOTIFY_SCOPE shared_strings;
        read = data_->read_cache(*stream);
    }
    return read == 0 && stream->status == 0 ? 0 : 1;
}

// ---------------------------------------------------------------------------

XML_RESOURCE_TYPE_IMP::XML_RESOURCE_TYPE_IMP() : RESOURCE_TYPE("XML") {}

XML_RESOURCE_TYPE_IMP& XML_RESOURCE_TYPE_IMP::get_instance() {
    static XML_RESOURCE_TYPE_IMP instance;
    return instance;
}

void XML_RESOURCE_TYPE_IMP::on_registered() {
    if (has_data_constructor(xml_record_data_kind())) return;
    add_data_constructor(xml_record_data_kind(),
                         std::make_unique<XML_RESOURCE_DATA_CONSTRUCTOR_TEMPLATE<XML_RECORD_RESOURCE_DATA>>());
    default_data_kind = xml_record_data_kind();
    add_data_constructor(xml_generic_data_kind(),
                         std::make_unique<XML_RESOURCE_DATA_CONSTRUCTOR_TEMPLATE<XML_GENERIC_RESOURCE_DATA>>());
}

RESOURCE_REFERENCE XML_RESOURCE_TYPE_IMP::create_resource(const vhcore::FILE_ITEM_REFERENCE& root,
                                                          const RESOURCE_CACHE_REFERENCE& cache) {
    return RESOURCE_REFERENCE(new XML_RESOURCE_IMP(root, cache));
}

bool XML_RESOURCE_TYPE_IMP::handles_extension(vhcore::SYMBOL extension) const { return extension == xml_extension(); }

void XML_RESOURCE_TYPE_IMP::add_data_constructor(vhcore::SYMBOL kind,
                                                 std::unique_ptr<XML_RESOURCE_DATA_CONSTRUCTOR> constructor) {
    if (!constructor) return;
    data_constructors_.try_emplace(kind, std::move(constructor));
}

bool XML_RESOURCE_TYPE_IMP::has_data_constructor(vhcore::SYMBOL kind) const {
    return data_constructors_.count(kind) != 0;
}

std::unique_ptr<XML_RESOURCE_DATA> XML_RESOURCE_TYPE_IMP::create_data(vhcore::SYMBOL kind) const {
    const auto found = data_constructors_.find(kind);
    if (found == data_constructors_.end()) return nullptr;
    return found->second->create();
}

// ---------------------------------------------------------------------------

XML_RESOURCE_REFERENCE get_xml_record_resource(RESOURCE_MANAGER& manager, RESOURCE_ID name, vhcore::SYMBOL kind) {
    RESOURCE_ID resolved;
    XML_RESOURCE_REFERENCE resource;
    {
        std::shared_lock<std::shared_mutex> lock(manager.get_lock());
        const RESOURCE_SET* set = manager.find_resource_entries(name, resolved);
        if (!set) return {};
        RESOURCE_REFERENCE found = find_resource_by_type(*set, &XML_RESOURCE_TYPE_IMP::get_instance());
        if (!found) return {};
        resource = XML_RESOURCE_REFERENCE(static_cast<XML_RESOURCE_IMP*>(found.get()));
    }
    bool other_kind = false;
    {
        // The same lock as every other loader and the release rule's unload.
        RESOURCE_STATE_LOCK state(resource.get());
        std::lock_guard<std::mutex> data_lock(resource->data_mutex_);
        if (resource->is_loaded_locked()) {
            if (resource->data_->get_kind() == kind) return resource;
            other_kind = true;
        } else {
            // Not loaded, so nobody reads the data: it may be replaced.
            if (!resource->data_ || resource->data_->get_kind() != kind) {
                resource->data_ = XML_RESOURCE_TYPE_IMP::get_instance().create_data(kind);
            }
            if (!resource->load_locked(resolved)) return {};
        }
    }
    // Loaded with another kind: the caller gets a copy of its own.
    if (other_kind) return make_private_xml_resource(*resource, resolved, kind);
    if (resource->get_cache()) resource->get_cache()->on_loaded(*resource);
    return resource;
}

XML_RESOURCE_REFERENCE get_xml_record_data_resource(RESOURCE_MANAGER& manager, RESOURCE_ID name) {
    return get_xml_record_resource(manager, name, xml_record_data_kind());
}

const vhcore::RECORD& get_xml_resource_records(const XML_RESOURCE_IMP* resource) {
    static const vhcore::RECORD empty_record;
    if (!resource) return empty_record;
    const auto* data = dynamic_cast<const XML_RECORD_RESOURCE_DATA*>(resource->get_data());
    return data ? data->record : empty_record;
}

XML_RESOURCE_REFERENCE make_private_xml_resource(const XML_RESOURCE_IMP& existing, RESOURCE_ID name,
                                                 vhcore::SYMBOL kind) {
    XML_RESOURCE_REFERENCE resource(new XML_RESOURCE_IMP(existing.get_root(), existing.get_cache()));
    resource->set_data(XML_RESOURCE_TYPE_IMP::get_instance().create_data(kind));
    if (!resource->load(name)) return {};
    if (resource->get_cache()) resource->get_cache()->on_loaded(*resource);
    return resource;
}

}  // namespace vhapplication
