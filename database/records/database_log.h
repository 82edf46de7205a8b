#pragma once
// The log channel of the database layer's data problems.
#include "generic/logging/log_manager.h"

namespace db {

extern vhcore::LOG_CHANNEL_DEFINITION database_log_channel;

}  // namespace db

#define DATABASE_LOG(...) VHCORE_LOG(::db::database_log_channel, ::vhcore::LOG_LEVEL_HIGH, __VA_ARGS__)
