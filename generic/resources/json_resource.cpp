#include "generic/resources/json_resource.h"

#include <algorithm>
#include <string>
#include <vector>

#include "generic/json/binary_json.h"
#include "generic/json/json_text.h"
#include "generic/memory/memory_pool.h"
#include "generic/resources/resource_manager.h"

namespace vhapplication {

namespace {

vhcore::MEMORY_POOL& json_resource_pool() {
    static vhcore::MEMORY_POOL* pool =
        new vhcore::MEMORY_POOL("JSON_RESOURCE", 512, sizeof(JSON_RESOURCE), false, false, 512, 0);
    return *pool;
}

struct JSON_EXTENSIONS {
    vhcore::SYMBOL text = vhcore::SYMBOL::intern(".json");
    vhcore::SYMBOL binary = vhcore::SYMBOL::intern(".jsb");
};

const JSON_EXTENSIONS& json_extensions() {
    static const JSON_EXTENSIONS extensions;
    return extensions;
}

bool read_json_text(vhcore::INPUT_STREAM& stream, int64_t length, vhcore::JSON_VALUE& value) {
    std::string buffer(static_cast<size_t>(length), '\0');
    if (length > 0 && stream.read(buffer.data(), length) != length) return false;
    if (!stream.is_good()) return false;
    return vhcore::parse_json_text(buffer.c_str(), &value);
}

// The resource name an "includes" element stands for: a string, a bool's
// text, or the name of the single element of an array.
bool include_name(const vhcore::JSON_VALUE& element, vhcore::STRING& name) {
    if (element.is_string()) {
        name = vhcore::STRING(element.get_string_data(), static_cast<int32_t>(element.get_string_length()));
        return true;
    }
    if (element.is_bool()) {
        name = vhcore::STRING(element.get_bool_or(false) ? "true" : "false");
        return true;
    }
    if (element.is_array() && element.size() == 1) return include_name(element.at(0), name);
    return false;
}

void merge_with_includes(RESOURCE_MANAGER& manager, const JSON_RESOURCE& resource, vhcore::JSON_VALUE& value,
                         std::vector<const JSON_RESOURCE*>& merging) {
    merging.push_back(&resource);
    if (resource.value.is_object()) {
        for (const char* member : {"includes", "sincludes"}) {
            const vhcore::JSON_VALUE& includes = resource.value.get_member(member);
            if (!includes.is_array()) continue;
            for (uint32_t i = 0; i < includes.size(); ++i) {
                vhcore::STRING name;
                if (!include_name(includes.at(i), name)) continue;
                JSON_RESOURCE_REFERENCE included = get_json_resource(manager, RESOURCE_ID::from_string(name));
                if (!included) continue;
                // A file already being merged further up would never end.
                if (std::find(merging.begin(), merging.end(), included.get()) != merging.end()) continue;
                merge_with_includes(manager, *included, value, merging);
            }
        }
    }
    value.merge(resource.value);
    merging.pop_back();
}

}  // namespace

JSON_RESOURCE::JSON_RESOURCE(const vhcore::FILE_ITEM_REFERENCE& root, const RESOURCE_CACHE_REFERENCE& cache)
    : RESOURCE_IMP(root, cache) {}

JSON_RESOURCE::~JSON_RESOURCE() = default;

void* JSON_RESOURCE::operator new(size_t) { return json_resource_pool().allocate(); }

void JSON_RESOURCE::operator delete(void* block, size_t) {
    if (block) json_resource_pool().free(block);
}

const RESOURCE_TYPE* JSON_RESOURCE::get_type() const { return &JSON_RESOURCE_TYPE::get_instance(); }

bool JSON_RESOURCE::load(RESOURCE_ID name) {
    const JSON_EXTENSIONS& extensions = json_extensions();
    bool binary = false;
    vhcore::FILE_ITEM_REFERENCE item = get_item_at_path(name.get_name(), extensions.text);
    if (!item) {
        item = get_item_at_path(name.get_name(), extensions.binary);
        binary = true;
    }
    if (!item) return false;
    vhcore::INPUT_STREAM_REFERENCE stream = item->open_input_stream();
    if (!stream) return false;
    const int64_t length = stream->get_size();
    if (length < 0) return false;
    vhcore::JSON_VALUE loaded;
    const bool read = binary ? vhcore::read_binary_json(loaded, *stream) : read_json_text(*stream, length, loaded);
    if (!read) return false;
    value = std::move(loaded);
    return true;
}

JSON_RESOURCE_TYPE::JSON_RESOURCE_TYPE() : RESOURCE_TYPE("json") {}

JSON_RESOURCE_TYPE& JSON_RESOURCE_TYPE::get_instance() {
    static JSON_RESOURCE_TYPE instance;
    return instance;
}

RESOURCE_REFERENCE JSON_RESOURCE_TYPE::create_resource(const vhcore::FILE_ITEM_REFERENCE& root,
                                                       const RESOURCE_CACHE_REFERENCE& cache) {
    return RESOURCE_REFERENCE(new JSON_RESOURCE(root, cache));
}

bool JSON_RESOURCE_TYPE::handles_extension(vhcore::SYMBOL extension) const {
    const JSON_EXTENSIONS& extensions = json_extensions();
    return extension == extensions.text || extension == extensions.binary;
}

JSON_RESOURCE_REFERENCE get_json_resource(RESOURCE_MANAGER& manager, RESOURCE_ID name) {
    RESOURCE_REFERENCE found = manager.get_resource(name, &JSON_RESOURCE_TYPE::get_instance());
    return JSON_RESOURCE_REFERENCE(static_cast<JSON_RESOURCE*>(found.get()));
}

bool load_json_resource(RESOURCE_MANAGER& manager, RESOURCE_ID name, vhcore::JSON_VALUE& value) {
    JSON_RESOURCE_REFERENCE resource = get_json_resource(manager, name);
    if (!resource) return false;
    value.set_null();
    merge_json_resource(manager, *resource, value);
    return true;
}

void merge_json_resource(RESOURCE_MANAGER& manager, const JSON_RESOURCE& resource, vhcore::JSON_VALUE& value) {
    std::vector<const JSON_RESOURCE*> merging;
    merge_with_includes(manager, resource, value, merging);
}

}  // namespace vhapplication
