#include "database/records/database_log.h"

namespace db {

vhcore::LOG_CHANNEL_DEFINITION database_log_channel("database errors", vhcore::LOG_ENABLED, vhcore::LOG_LEVEL_NORMAL,
                                                    &vhcore::root_log_channel);

}  // namespace db
