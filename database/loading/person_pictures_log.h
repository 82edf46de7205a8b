#pragma once
// The person pictures log: which picture each person gets, one line per
// person on the "person pictures" channel (off unless the log settings turn
// it on), and a second line for a person on loan at another club.
#include "database/database/database.h"
#include "generic/logging/log_manager.h"

namespace db {

extern vhcore::LOG_CHANNEL_DEFINITION person_pictures_log_channel;

// Whether the channel and each named parent are enabled.
bool is_person_pictures_log_enabled();

// "<id>, <person>, <club>, <comp>, <nation>, <job>, <picture>" for the
// contract club (a missing club, competition or nation prints "-"), then
// the same with "<club>(loan)" for the club of the person's first starting
// loan when that is another club. Nothing for no person or a closed channel.
void output_person_to_person_pictures_log(DATABASE& database, const PERSON* person, const vhcore::STRING& picture);

}  // namespace db
