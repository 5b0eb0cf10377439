// The battery history of a log built in a test, fed through the reader's
// fold as the program feeds it on one thread.
#pragma once

#include <string>
#include <vector>

#include "history/battery_history.h"
#include "support/log_builder.h"

inline BatteryHistory history_of(const std::vector<LogRecordFields>& records,
                                 const BatteryThresholds& thresholds = {})
{
    BatteryHistory history = empty_history(thresholds);
    std::string log = log_of(records);
    RecordFold fold = history_fold(history);
    fold.take(0, reinterpret_cast<const std::uint8_t*>(log.data()),
              log.size() / kLogRecordSize);
    return history;
}
