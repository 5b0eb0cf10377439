// The day listing (-4): one comma-separated line per day, the fields at the
// widths of the daily table, with no header and no totals.
#include <gtest/gtest.h>

#include <vector>

#include "support/report_check.h"

namespace {

TEST(DayListingE2e, EmptyLogWritesNothingInEitherListing)
{
    for (const char* mode : {"-4", "-3"}) {
        SCOPED_TRACE(mode);
        expect_report(run_on_log("8,17,5", "", {mode}), "");
    }
}

TEST(DayListingE2e, FieldsKeepTheirWidthsAndWideValuesShiftTheLine)
{
    const std::vector<LogRecordFields> records = {
        {.hour = 9, .main_average = 10000, .serial = 0x13},  // 4 units: 80 seconds
        {.hour = 9, .minute = 5, .main_average = 10000},
        {.day = 2, .hour = 9, .main_highest = 255, .sub_lowest = 255},
    };
    expect_report(run_on_log("8,17,5", log_of(records), {"-4"}),
                  sjis("1997/01/01,10.00,1.57,1.57,3.00,1.57,1.57,   2,  1分20秒\n"
                       "1997/01/02,6.50,8.57,1.57,3.00,1.57,8.57,   1,  0分 0秒\n"));
}

}  // namespace
