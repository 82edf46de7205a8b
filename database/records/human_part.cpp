#include "database/records/human_part.h"

#include <memory>

#include "database/records/record_hook.h"

namespace db {

namespace {

std::unique_ptr<EXTERN_HUMAN_NON_PLAYER>& installed_service() {
    static std::unique_ptr<EXTERN_HUMAN_NON_PLAYER> service;
    return service;
}

}  // namespace

HUMAN_PART::~HUMAN_PART() = default;

const vhcore::PERSISTENT_CLASS_INFO& EXTERN_HUMAN_NON_PLAYER::class_info() {
    static const vhcore::CLASS_INFO_TEMPLATE<EXTERN_HUMAN_NON_PLAYER> info(HUMAN_SERVICE_CLASS_CODE,
                                                                          DATABASE_HOOK_FAMILY,
                                                                          "EXTERN_HUMAN_NON_PLAYER");
    return info;
}

uint8_t EXTERN_HUMAN_NON_PLAYER::get_flags(const HUMAN_PART*, const RECORD_REFERENCE&, int32_t, int32_t) const {
    return 0;
}

EXTERN_HUMAN_NON_PLAYER* human_service() { return installed_service().get(); }

void set_human_service(EXTERN_HUMAN_NON_PLAYER* service) { installed_service().reset(service); }

}  // namespace db
