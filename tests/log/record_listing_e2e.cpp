// The record listing (-3) of the built program: one line per whole record
// of the log, in file order, with the record's own figures.
#include <gtest/gtest.h>

#include <string>

#include "support/log_builder.h"
#include "support/program_run_compare.h"
#include "support/run_program.h"
#include "support/sample_records.h"

namespace {

class RecordListingTest : public testing::Test {
protected:
    void SetUp() override { sandbox.write_settings(kValidSettings); }

    ProgramRun list(const std::string& log) const
    {
        sandbox.write_log(log);
        return sandbox.run({"-3"});
    }

    Sandbox sandbox;
};

// The April record is the worked example of the log format.
TEST_F(RecordListingTest, WorkedExample)
{
    EXPECT_EQ(list(kAprilRecord), succeeded_with(kAprilLine));
}

TEST_F(RecordListingTest, EmptyLog) { EXPECT_EQ(list(""), succeeded_with("")); }

// Every record gives its line, also those of a date already seen.
TEST_F(RecordListingTest, EveryRecordInFileOrder)
{
    const LogRecordFields later_april = {.year = 1997,
                                         .month = 4,
                                         .day = 2,
                                         .hour = 10,
                                         .minute = 5,
                                         .main_average = 6200,
                                         .sub_average = 2900};
    const std::string log =
        kAprilRecord + kDecemberRecord + record_bytes(later_april) + kAprilRecord;
    EXPECT_EQ(list(log), succeeded_with(kAprilLine + kDecemberLine +
                                        "1997/04/02,10:05:00,6.20,1.57,1.57,2.90,1.57,1.57,   0\n" +
                                        kAprilLine));
}

// A log cut at every length: only whole records are listed, and the bytes
// of a trailing partial record are never decoded.
TEST_F(RecordListingTest, LogCutAtEveryLength)
{
    const std::string log = kAprilRecord + kDecemberRecord + "\x7F";
    for (std::size_t length = 0; length <= log.size(); ++length) {
        SCOPED_TRACE("log of " + std::to_string(length) + " bytes");
        std::string lines;
        if (length >= 20)
            lines += kAprilLine;
        if (length >= 40)
            lines += kDecemberLine;
        EXPECT_EQ(list(log.substr(0, length)), succeeded_with(lines));
    }
}

TEST_F(RecordListingTest, UnusedBytesHaveNoEffect)
{
    std::string all_set = kAprilRecord;
    std::string mixed = kAprilRecord;
    for (std::size_t offset : {7, 16, 17, 19}) {
        all_set[offset] = '\xFF';
        mixed[offset] = static_cast<char>(0x35 + offset);
    }
    EXPECT_EQ(list(all_set + mixed), succeeded_with(kAprilLine + kAprilLine));
}

// A long log whose records do not line up with any power-of-two block:
// each record still gives its own line, in order.
TEST_F(RecordListingTest, LongLog)
{
    const std::string zeros(20, '\0');
    const std::string zeros_line = "   0/00/00,00:00:00,0.00,1.57,1.57,0.00,1.57,1.57,   0\n";
    std::string log;
    std::string lines;
    for (int i = 0; i < 10000; ++i) {
        log += kAprilRecord + kDecemberRecord + zeros;
        lines += kAprilLine + kDecemberLine + zeros_line;
    }
    EXPECT_EQ(list(log), succeeded_with(lines));
}

// ---- the figures of one record ----

struct RecordCase {
    const char* name;
    std::string record;
    std::string line;
};

void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

// The record that the cases vary: 1 January 1997 0:00:00, main 6500 mV,
// sub 3000 mV, every reading byte 0, no serial use. Its line is
// "1997/01/01,00:00:00,6.50,1.57,1.57,3.00,1.57,1.57,   0".
const RecordCase kRecords[] = {
    {"Plain", record_bytes({}), "1997/01/01,00:00:00,6.50,1.57,1.57,3.00,1.57,1.57,   0"},
    {"LastSecondOf2005",
     bytes_of_hex("20 05 12 31 23 59 59 00 64 19 B8 0B 00 00 00 00 00 00 00 00"),
     "2005/12/31,23:59:59,6.50,1.57,1.57,3.00,1.57,1.57,   0"},
    {"TwoDigitYear", record_bytes({.year = 99}),
     "  99/01/01,00:00:00,6.50,1.57,1.57,3.00,1.57,1.57,   0"},
    {"MonthDigitAboveNine", record_bytes({.raw_month = 0x1A}),
     "1997/20/01,00:00:00,6.50,1.57,1.57,3.00,1.57,1.57,   0"},
    {"MonthZero", record_bytes({.raw_month = 0x00}),
     "1997/00/01,00:00:00,6.50,1.57,1.57,3.00,1.57,1.57,   0"},
    {"HourOfAllOnes", record_bytes({.raw_hour = 0xFF}),
     "1997/01/01,165:00:00,6.50,1.57,1.57,3.00,1.57,1.57,   0"},
    {"MinuteSixty", record_bytes({.raw_minute = 0x5A}),
     "1997/01/01,00:60:00,6.50,1.57,1.57,3.00,1.57,1.57,   0"},
    {"Average2650", record_bytes({.main_average = 0x0A5A}),
     "1997/01/01,00:00:00,2.65,1.57,1.57,3.00,1.57,1.57,   0"},
    {"MostNegativeAverages", record_bytes({.main_average = 0x8000, .sub_average = 0x8000}),
     "1997/01/01,00:00:00,-32.77,1.57,1.57,-32.77,1.57,1.57,   0"},
    {"LargestAverage", record_bytes({.main_average = 0x7FFF}),
     "1997/01/01,00:00:00,32.77,1.57,1.57,3.00,1.57,1.57,   0"},
    {"MinusOneMillivolt", record_bytes({.sub_average = 0xFFFF}),
     "1997/01/01,00:00:00,6.50,1.57,1.57,-0.00,1.57,1.57,   0"},
    // 6.505 and 8.075 lie just below their halves as doubles; the two-decimal
    // rule rounds 6.505 up and 8.075 down.
    {"HalfwayAverages", record_bytes({.main_average = 6505, .sub_average = 8075}),
     "1997/01/01,00:00:00,6.51,1.57,1.57,8.07,1.57,1.57,   0"},
    {"NegativeHalfwayAverage", record_bytes({.main_average = 6125, .sub_average = 0x10000 - 6505}),
     "1997/01/01,00:00:00,6.13,1.57,1.57,-6.51,1.57,1.57,   0"},
    {"ReadingsLowestStepAndTop",
     record_bytes({.main_highest = 0, .main_lowest = 63, .sub_highest = 255, .sub_lowest = 189}),
     "1997/01/01,00:00:00,6.50,1.57,3.29,3.00,8.57,6.75,   0"},
    {"ReadingsBetween",
     record_bytes({.main_highest = 40, .main_lowest = 126, .sub_highest = 252, .sub_lowest = 1}),
     "1997/01/01,00:00:00,6.50,2.66,5.02,3.00,8.48,1.59,   0"},
    {"SerialTwoCounts", record_bytes({.serial = 0x21}),
     "1997/01/01,00:00:00,6.50,1.57,1.57,3.00,1.57,1.57,  60"},
    {"SerialFull", record_bytes({.serial = 0xFF}),
     "1997/01/01,00:00:00,6.50,1.57,1.57,3.00,1.57,1.57, 600"},
    {"SerialHighCountOnly", record_bytes({.serial = 0x10}),
     "1997/01/01,00:00:00,6.50,1.57,1.57,3.00,1.57,1.57,  20"},
    {"SerialLowCountFull", record_bytes({.serial = 0x0F}),
     "1997/01/01,00:00:00,6.50,1.57,1.57,3.00,1.57,1.57, 300"},
    {"AllBytesZero", std::string(20, '\0'),
     "   0/00/00,00:00:00,0.00,1.57,1.57,0.00,1.57,1.57,   0"},
    {"AllBytesSet", std::string(20, '\xFF'),
     "16665/165/165,165:165:165,-0.00,8.57,8.57,-0.00,8.57,8.57, 600"},
};

class RecordLineTest : public RecordListingTest, public testing::WithParamInterface<RecordCase> {};

TEST_P(RecordLineTest, Figures)
{
    EXPECT_EQ(list(GetParam().record), succeeded_with(GetParam().line + "\n"));
}

INSTANTIATE_TEST_SUITE_P(Records, RecordLineTest, testing::ValuesIn(kRecords),
                         [](const testing::TestParamInfo<RecordCase>& info) {
                             return info.param.name;
                         });

}  // namespace
