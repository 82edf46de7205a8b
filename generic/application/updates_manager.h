#pragma once
// Updates: folders of replacement data in the application's updates folder,
// each describing its version; those that fit the running program are kept,
// ordered by version (iterate in reverse for the newest first).
#include <map>

#include "generic/application/version_number.h"
#include "generic/core/singleton.h"
#include "generic/files/file_item.h"

namespace vhapplication {

class UPDATES_MANAGER : public vhcore::MANUAL_SINGLETON<UPDATES_MANAGER> {
public:
    // Reads the updates folder once; unchanged afterwards.
    UPDATES_MANAGER();
    virtual ~UPDATES_MANAGER() = default;

    std::map<VERSION_NUMBER, vhcore::FILE_ITEM_REFERENCE> updates;
};

}  // namespace vhapplication
