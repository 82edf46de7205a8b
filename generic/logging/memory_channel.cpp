// The memory component's log channel. The pools and allocators sit below
// logging and never log, but the channel is listed with the others so its
// settings can be kept like theirs.
#include "generic/logging/log_manager.h"

namespace vhcore {

LOG_CHANNEL_DEFINITION memory_channel("MEMORY_CHANNEL", LOG_DISPLAY | LOG_STORE_TEXT | LOG_SHOW_NAMES | LOG_SHOW_TIME,
                                      LOG_LEVEL_ALL, &root_log_channel);

}  // namespace vhcore
