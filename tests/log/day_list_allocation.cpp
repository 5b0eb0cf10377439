// The day list when memory runs out at any allocation of a merge: the list
// stays whole (its index holds every day and nothing else), and merging the
// records that were not taken, once memory is back, gives the list that one
// merge without a failure gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log/day_list.h"
#include "log/record.h"
#include "settings/window.h"
#include "support/failing_new.h"
#include "support/log_builder.h"

namespace {

const WindowSettings kWindow = window_of(8, 17, 5);
const ColumnTable kColumns = column_table(kWindow);  // made before any allocation fails

// Thousands of dates, two records each: the days and their keys take many
// blocks, the index grows several times.
std::string log_of_many_days()
{
    std::vector<LogRecordFields> records;
    for (int n = 0; n < 4196; ++n) {
        LogRecordFields r{
            .year = 1997 + n / 336, .month = n / 28 % 12 + 1, .day = n % 28 + 1, .hour = 9};
        records.push_back(r);
        r.minute = 30;
        r.serial = 0x01;
        records.push_back(r);
    }
    return log_of(records);
}

std::size_t merge_all(DayFolder& list, const std::string& log, std::size_t from)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(log.data());
    std::size_t records = log.size() / kLogRecordSize;
    return from + merge_log_records(list, bytes + from * kLogRecordSize, records - from, kColumns);
}

void expect_whole(const DayFolder& list)
{
    for (std::size_t day = 0; day < list.list.days.size(); ++day)
        ASSERT_GE(index_probes(list, day), 1u) << "day " << day;
    std::size_t indexed = 0;
    for (std::uint8_t tag : list.index_tags)
        indexed += tag != 0;
    ASSERT_EQ(indexed, list.list.days.size());
    ASSERT_EQ(list.keys.size(), list.list.days.size());
}

}  // namespace

TEST(DayListAllocation, EveryFailingAllocationLeavesAWholeList)
{
    const std::string log = log_of_many_days();
    DayFolder folded;
    ASSERT_EQ(merge_all(folded, log, 0), log.size() / kLogRecordSize);
    const DayList& expected = folded.list;

    for (long n = 1;; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n));
        DayFolder folder;
        start_failing_new(n);
        std::size_t taken = merge_all(folder, log, 0);
        bool failed = failing_new_failed();
        stop_failing_new();
        if (!failed)
            break;
        expect_whole(folder);
        ASSERT_EQ(merge_all(folder, log, taken), log.size() / kLogRecordSize);
        const DayList& list = folder.list;
        ASSERT_EQ(list.days.size(), expected.days.size());
        for (std::size_t day = 0; day < list.days.size(); ++day) {
            EXPECT_EQ(date_key(list.days[day].date), date_key(expected.days[day].date));
            EXPECT_EQ(list.days[day].record_count, expected.days[day].record_count);
            EXPECT_EQ(list.days[day].slot_marks[0], expected.days[day].slot_marks[0]);
        }
    }
}
