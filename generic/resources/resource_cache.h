#pragma once
// Cache policies: whether a registered resource may be unloaded once only
// the resource manager still holds it. "true" keeps everything loaded,
// "false" lets it go. Resources keep their own reference to their policy, so
// a policy outlives the manager's clear while resources still use it.
#include <map>

#include "generic/core/reference_counted.h"
#include "generic/object/symbol.h"

namespace vhapplication {

class RESOURCE_IMP;

class RESOURCE_CACHE : public vhcore::REFERENCE_COUNTED<RESOURCE_CACHE> {
public:
    explicit RESOURCE_CACHE(vhcore::SYMBOL name) : name_(name) {}
    ~RESOURCE_CACHE() override = default;

    vhcore::SYMBOL get_name() const { return name_; }

    // Called without the manager's lock, on the thread that loads or
    // releases the resource. The policies keep no state of their own.
    virtual void on_loaded(RESOURCE_IMP& resource);
    virtual void on_unloaded(RESOURCE_IMP& resource);
    virtual bool may_unload(RESOURCE_IMP& resource);

private:
    vhcore::SYMBOL name_;
};

// The keeping policy: never lets a resource unload.
class CACHED_RESOURCE_CACHE final : public RESOURCE_CACHE {
public:
    explicit CACHED_RESOURCE_CACHE(vhcore::SYMBOL name) : RESOURCE_CACHE(name) {}
    bool may_unload(RESOURCE_IMP& resource) override;
};

using RESOURCE_CACHE_REFERENCE = vhcore::REFERENCE_COUNTER<RESOURCE_CACHE>;
// The manager's policies by name.
using RESOURCE_CACHE_MAP = std::map<vhcore::SYMBOL, RESOURCE_CACHE_REFERENCE>;

// Serialises the state changes of one resource: loaders hold it (waiting)
// around the is_loaded test and load; the release rule only tries it, and
// unloads only when it got it and the count is still 1 with the resource
// registered and loaded. So a get that took its reference can never be left
// holding a resource that another thread unloaded, and two threads never
// load one resource at once. Per resource (made while in use), re-entrant
// on one thread. The release rule's second look at the count, made under
// this lock, must be an acquire load: the last user's release must happen
// before the unload, or what that user read races with the unload.
class RESOURCE_STATE_LOCK {
public:
    explicit RESOURCE_STATE_LOCK(const RESOURCE_IMP* resource, bool wait = true);
    ~RESOURCE_STATE_LOCK();
    RESOURCE_STATE_LOCK(const RESOURCE_STATE_LOCK&) = delete;
    RESOURCE_STATE_LOCK& operator=(const RESOURCE_STATE_LOCK&) = delete;

    bool owns_lock() const { return owned_; }

private:
    const RESOURCE_IMP* resource_;
    void* slot_ = nullptr;
    bool owned_ = false;
};

// The names of the two policies.
struct RESOURCE_CACHE_NAMES {
    vhcore::SYMBOL keep;    // "true"
    vhcore::SYMBOL unload;  // "false"
};
const RESOURCE_CACHE_NAMES& resource_cache_names();

}  // namespace vhapplication
