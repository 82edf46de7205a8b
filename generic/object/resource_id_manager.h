#pragma once
#include "generic/object/resource_id.h"
#include "generic/object/symbol_manager.h"

namespace vhapplication {

// The table behind RESOURCE_ID, made on first use and deleted at exit.
class RESOURCE_ID_MANAGER : public vhcore::BASE_SYMBOL_MANAGER,
                            public vhcore::AUTOMATIC_SINGLETON<RESOURCE_ID_MANAGER> {
public:
    ~RESOURCE_ID_MANAGER() override = default;
};

}  // namespace vhapplication
