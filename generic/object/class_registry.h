#pragma once
// The families of registered class infos, in creation order, each holding its
// infos in registration order. Shared by the persistent classes and the
// data-defined ones; not for other callers.
#include <mutex>
#include <vector>

#include "generic/dates/four_char_code.h"

namespace vhcore {

class PERSISTENT_CLASS_INFO;

struct CLASS_FAMILY {
    std::vector<const PERSISTENT_CLASS_INFO*> infos;
    FOUR_CHAR_CODE code;
};

class CLASS_REGISTRY {
public:
    // Null until the first registration (and after destroy_registry).
    static CLASS_REGISTRY* get();
    static CLASS_REGISTRY& get_or_create();
    // Frees the registry; the caller has dealt with the infos.
    static void destroy();

    CLASS_FAMILY* find_family(FOUR_CHAR_CODE code);
    CLASS_FAMILY& find_or_add_family(FOUR_CHAR_CODE code);

    std::vector<CLASS_FAMILY*> families;

private:
    CLASS_REGISTRY() { families.reserve(16); }
    ~CLASS_REGISTRY();
};

// Held around every use of the registry and the name map. Recursive: a look-up
// may run inside a registration. Never held while a class constructor runs.
std::recursive_mutex& class_registry_mutex();

}  // namespace vhcore
