// The battery history of a log built in a test, fed through the reader's
// block listener as the program feeds it.
#pragma once

#include <string>
#include <vector>

#include "html/charges.h"
#include "support/log_builder.h"

inline BatteryHistory history_of(const std::vector<LogRecordFields>& records,
                                 const BatteryThresholds& thresholds = {})
{
    BatteryHistory history = empty_history(thresholds);
    std::string log = log_of(records);
    take_log_block(&history, reinterpret_cast<const std::uint8_t*>(log.data()),
                   log.size() / kLogRecordSize);
    return history;
}
