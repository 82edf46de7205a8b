#include "generic/resources/resource.h"

#include "generic/files/path_text.h"
#include "generic/resources/resource_cache.h"

namespace vhapplication {

RESOURCE_IMP::RESOURCE_IMP(const vhcore::FILE_ITEM_REFERENCE& root, const RESOURCE_CACHE_REFERENCE& cache)
    : root_(root), cache_(cache) {}

RESOURCE_IMP::~RESOURCE_IMP() = default;

int32_t RESOURCE_IMP::read_cache(vhcore::INPUT_STREAM* stream) {
    return stream ? stream->status : vhcore::STREAM_STATUS_NOT_POSSIBLE;
}

int32_t RESOURCE_IMP::write_cache(vhcore::OUTPUT_STREAM* stream) const {
    return stream ? stream->status : vhcore::STREAM_STATUS_NOT_POSSIBLE;
}

void RESOURCE_IMP::release_reference() const { release_resource_reference(this); }

void RESOURCE_IMP::unload_if_unreferenced(int32_t new_count) {
    if (new_count != 1 || !is_registered() || !is_loaded()) return;
    // A loader on another thread holds the state lock: it is about to hand the
    // resource out, so it must stay loaded. Having the lock, look again: a
    // reference may have been taken meanwhile.
    RESOURCE_STATE_LOCK state(this, false);
    if (!state.owns_lock()) return;
    // Acquire: a reader's last use of the data happens before its release,
    // which must be seen before the data goes.
    if (count_.load(std::memory_order_acquire) != 1 || !is_registered() || !is_loaded()) return;
    if (cache_ && !cache_->may_unload(*this)) return;
    unload();
    if (cache_) cache_->on_unloaded(*this);
}

void release_resource_reference(const RESOURCE_IMP* resource) {
    if (!resource) return;
    const int32_t remaining = resource->count_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (remaining == 0) {
        delete resource;
        return;
    }
    // The hook may unload: the object itself is not const for its owner.
    const_cast<RESOURCE_IMP*>(resource)->unload_if_unreferenced(remaining);
}

void RESOURCE_IMP::set_cache(const RESOURCE_CACHE_REFERENCE& cache) { cache_ = cache; }

bool RESOURCE_IMP::ensure_loaded(RESOURCE_ID name) {
    if (is_loaded()) return true;
    if (!load(name)) return false;
    if (cache_) cache_->on_loaded(*this);
    return true;
}

vhcore::FILE_ITEM_REFERENCE RESOURCE_IMP::get_item_at_path(const vhcore::STRING& name,
                                                           vhcore::SYMBOL extension) const {
    if (!root_) return {};
    vhcore::STRING path;
    vhcore::normalise_path(path, name.concatenate(extension.get_name()), vhcore::PATH_FORM_FILE);
    return root_->get_item_at_path(path);
}

vhcore::INPUT_STREAM_REFERENCE RESOURCE_IMP::open_item_stream(const vhcore::STRING& name,
                                                             vhcore::SYMBOL extension) const {
    vhcore::FILE_ITEM_REFERENCE item = get_item_at_path(name, extension);
    if (!item) return {};
    return item->open_input_stream();
}

vhcore::FILE_ITEM_REFERENCE RESOURCE_IMP::find_folder_item(const vhcore::STRING& path, vhcore::STRING& stem) const {
    if (!root_) return {};
    vhcore::STRING normalised;
    vhcore::normalise_path(normalised, path, vhcore::PATH_FORM_FILE);
    stem = vhcore::get_file_stem(normalised);
    const vhcore::STRING folder = vhcore::get_parent_path(normalised);
    const auto& constants = vhcore::file_item_constants();
    if (folder == constants.root_path || folder == constants.current_folder_path) return root_;
    return root_->get_item_at_path(folder);
}

RESOURCE_REFERENCE find_resource_by_type(const RESOURCE_SET& set, const RESOURCE_TYPE* type) {
    for (const RESOURCE_REFERENCE& resource : set) {
        if (resource && resource->get_type() == type) return resource;
    }
    return {};
}

bool has_resource_of_type(const RESOURCE_SET& set, const RESOURCE_TYPE* type) {
    for (const RESOURCE_REFERENCE& resource : set) {
        if (resource && resource->get_type() == type) return true;
    }
    return false;
}

void release_resource_set(RESOURCE_SET& set) {
    for (RESOURCE_REFERENCE& resource : set) {
        if (resource) resource->set_registered(false);
    }
    RESOURCE_SET dropped;
    dropped.swap(set);
    dropped.clear();
}

bool create_resource_id_manager() {
    RESOURCE_ID_MANAGER::get_instance();
    return true;
}

uint32_t make_hashed_resource_id(const vhcore::STRING& name) {
    uint32_t hash = 0x811C9DC5u;
    const std::string_view bytes = name.view();
    for (const char c : bytes) {
        uint8_t byte = static_cast<uint8_t>(c);
        // Only ASCII letters fold; bytes from 127 up are taken as they are.
        if (byte >= 'A' && byte <= 'Z') byte = static_cast<uint8_t>(byte + 32);
        hash = (hash ^ byte) * 16777619u;
    }
    return hash | 0x80000000u;
}

}  // namespace vhapplication
