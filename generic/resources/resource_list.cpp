#include "generic/resources/resource_list.h"

#include <algorithm>

#include "generic/object/typed_stream.h"
#include "generic/resources/resource_manager.h"
#include "generic/streams/stream_values.h"

namespace vhapplication {

namespace {

// A damaged count must not reserve gigabytes before the first name fails.
constexpr uint32_t MAXIMUM_RESERVED_IDS = 65'536;

int32_t read_id_vector(vhcore::INPUT_STREAM& stream, std::vector<RESOURCE_ID>& ids) {
    uint32_t count = 0;
    if (vhcore::read_uint32(stream, count) != vhcore::STREAM_STATUS_GOOD) return stream.status;
    ids.reserve(ids.size() + std::min(count, MAXIMUM_RESERVED_IDS));
    for (uint32_t i = 0; i < count; ++i) {
        vhcore::STRING name;
        if (vhcore::read_string(stream, name) != vhcore::STREAM_STATUS_GOOD) break;
        ids.push_back(RESOURCE_ID::from_string(name));
    }
    return stream.status;
}

void write_id_vector(vhcore::OUTPUT_STREAM& stream, const std::vector<RESOURCE_ID>& ids) {
    vhcore::write_uint32(stream, static_cast<uint32_t>(ids.size()));
    for (const RESOURCE_ID& id : ids) {
        if (!stream.is_good()) return;
        vhcore::write_resource_id(stream, id);
    }
}

void add_unique(std::vector<RESOURCE_ID>& ids, RESOURCE_ID id) {
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

void append_ids(const RESOURCE_LIST_IMP& list, std::vector<RESOURCE_ID>& ids, bool recursive,
                std::vector<const RESOURCE_LIST_IMP*>& visiting) {
    ids.reserve(ids.size() + list.resource_ids.size());
    ids.insert(ids.end(), list.resource_ids.begin(), list.resource_ids.end());
    if (!recursive || list.sub_list_ids.empty()) return;
    RESOURCE_MANAGER* manager = RESOURCE_MANAGER::get_instance_pointer();
    if (!manager) return;
    visiting.push_back(&list);
    for (const RESOURCE_ID& sub_id : list.sub_list_ids) {
        RESOURCE_REFERENCE found = manager->get_resource(sub_id, &RESOURCE_LIST_TYPE_IMP::get_instance());
        const auto* sub = static_cast<const RESOURCE_LIST_IMP*>(found.get());
        // A listing reached again (through a mapping) would never end.
        if (!sub || std::find(visiting.begin(), visiting.end(), sub) != visiting.end()) continue;
        append_ids(*sub, ids, true, visiting);
    }
    visiting.pop_back();
}

}  // namespace

RESOURCE_LIST_IMP::RESOURCE_LIST_IMP() : RESOURCE_IMP({}, {}) {}

RESOURCE_LIST_IMP::~RESOURCE_LIST_IMP() = default;

const RESOURCE_TYPE* RESOURCE_LIST_IMP::get_type() const { return &RESOURCE_LIST_TYPE_IMP::get_instance(); }

int32_t RESOURCE_LIST_IMP::read_cache(vhcore::INPUT_STREAM* stream) {
    if (!stream) return vhcore::STREAM_STATUS_NOT_POSSIBLE;
    if (read_id_vector(*stream, resource_ids) != vhcore::STREAM_STATUS_GOOD) return stream->status;
    return read_id_vector(*stream, sub_list_ids);
}

int32_t RESOURCE_LIST_IMP::write_cache(vhcore::OUTPUT_STREAM* stream) const {
    if (!stream) return vhcore::STREAM_STATUS_NOT_POSSIBLE;
    write_id_vector(*stream, resource_ids);
    if (stream->is_good()) write_id_vector(*stream, sub_list_ids);
    return stream->status;
}

RESOURCE_ID RESOURCE_LIST_IMP::get_resource_id(size_t index) const {
    return index < resource_ids.size() ? resource_ids[index] : RESOURCE_ID();
}

void RESOURCE_LIST_IMP::list_resource_ids(std::vector<RESOURCE_ID>& ids, bool recursive) const {
    std::vector<const RESOURCE_LIST_IMP*> visiting;
    append_ids(*this, ids, recursive, visiting);
}

void RESOURCE_LIST_IMP::add_resource_id(RESOURCE_ID id) { add_unique(resource_ids, id); }

void RESOURCE_LIST_IMP::add_sub_list_id(RESOURCE_ID id) { add_unique(sub_list_ids, id); }

RESOURCE_LIST_TYPE_IMP& RESOURCE_LIST_TYPE_IMP::get_instance() {
    static RESOURCE_LIST_TYPE_IMP instance;
    return instance;
}

RESOURCE_REFERENCE RESOURCE_LIST_TYPE_IMP::create_resource(const vhcore::FILE_ITEM_REFERENCE&,
                                                           const RESOURCE_CACHE_REFERENCE&) {
    return RESOURCE_REFERENCE(new RESOURCE_LIST_IMP());
}

void RESOURCE_LIST_TYPE_IMP::list_resources(RESOURCE_ID folder, std::vector<RESOURCE_ID>& ids, bool recursive) {
    RESOURCE_MANAGER* manager = RESOURCE_MANAGER::get_instance_pointer();
    if (!manager) return;
    RESOURCE_REFERENCE found = manager->get_resource(folder, &get_instance());
    if (found) static_cast<const RESOURCE_LIST_IMP*>(found.get())->list_resource_ids(ids, recursive);
}

}  // namespace vhapplication
