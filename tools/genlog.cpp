// battrep-genlog: writes a made-up but realistic battery log, the same bytes
// for the same options and seed.
//
//   battrep-genlog [--records N] [--days D] [--interval 1|5] [--seed S]
//                  [--hours START,END] [--start YYYY-MM-DD] [--distinct-dates]
//                  [--date-pattern calendar|month-and-day-values|days-past-31]
//                  [--sub-rises V,V...|none] [--charge-hours H] [--charge-wear W] OUTPUT
//   battrep-genlog --help
//
// N records over D consecutive days, in date order, one every 1 or 5 minutes
// while the computer runs. Each day's records come in two or three blocks of
// use (morning, afternoon, evening) inside the hours START:00 to END:59;
// weekends see less use than working days. The main battery (about 6.5 V)
// discharges while the computer runs and is recharged now and then; the sub
// battery stays near 3 V. The highest and lowest readings lie close to each
// record's average, and some blocks use the serial port for a few records.
// A day with more records than one computer can log in those hours holds
// the records of several computers one after the other, as a log merged
// from several machines does. With --distinct-dates every record has a date
// of its own: N consecutive days from the start date, one record each.
// --date-pattern gives those N dates another pattern, of the malformed
// dates that a corrupted log holds: every month and every day value from 0
// to 165 (all that BCD bytes can hold), year after year from the start
// year; or days 0 to 99 of months 1 to 12, year after year.
//
// Two options make logs whose batteries are known, for tests. --sub-rises
// replaces the sub battery on evenly spaced days only (the k-th of n on day
// D * k / (n + 1), counted from 0, or on the next day with records), each
// time raising it by the given volts at the switching on of that day's last
// block of use; between them it falls 1 uV a record. --charge-hours makes
// every charge last exactly H running hours, W hours less for each
// calendar year after the first that it begins in (never below 1 hour):
// the main battery falls evenly from 6.80 V to 5.90 V over the charge and
// is recharged to 6.80 V at the record after its last.
// OUTPUT "-" writes to standard output.
//
// The bundled sample was made with:
//   battrep-genlog --records 1700 --days 28 --interval 5 --seed 7
//                  --start 1997-05-12 examples/battlog.log
// and the benchmark's logs with:
//   battrep-genlog --records 10000000 --days 3000 --interval 1 --hours 0,23 LOG
//   battrep-genlog --records 1000000 --distinct-dates --interval 1 LOG
//   battrep-genlog --records 1000000 --distinct-dates --date-pattern days-past-31 --interval 1 LOG

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "log/record_encoder.h"

namespace {

constexpr std::size_t kRecordsPerWrite = 1 << 16;  // 1.3 MB per fwrite

// Everything a run is told on its command line.
struct Options {
    std::uint64_t records = 10000;
    std::uint64_t days = 28;
    int interval = 5;
    std::uint64_t seed = 1;
    int first_hour = 8;
    int last_hour = 20;
    int start_year = 1997;
    int start_month = 4;
    int start_day = 1;
    bool distinct_dates = false;
    std::string date_pattern = "calendar";
    std::vector<int> sub_rises;  // millivolts; planted replacements when `plant_sub_rises`
    bool plant_sub_rises = false;
    int charge_hours = 0;  // 0: charges as they come
    int charge_wear = 0;
    const char* output = nullptr;
    bool help = false;
};

// splitmix64: small, fast, and the same sequence on every platform (the
// standard distributions are not, so none of them is used).
struct Random {
    std::uint64_t state;
};

std::uint64_t next_random(Random& random)
{
    std::uint64_t z = (random.state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A number from 0 to `bound` - 1 (0 when `bound` is 0 or less).
int random_below(Random& random, int bound)
{
    if (bound <= 0)
        return 0;
    return static_cast<int>(((next_random(random) >> 32) * static_cast<std::uint64_t>(bound)) >>
                            32);
}

// A number from `low` to `high`, both included.
int random_between(Random& random, int low, int high)
{
    return low + random_below(random, high - low + 1);
}

struct CalendarDate {
    int year;
    int month;
    int day;
};

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap_year(year) ? 29 : kDays[month - 1];
}

CalendarDate next_date(CalendarDate date)
{
    if (++date.day > days_in_month(date.year, date.month)) {
        date.day = 1;
        if (++date.month > 12) {
            date.month = 1;
            ++date.year;
        }
    }
    return date;
}

// 0 for Monday to 6 for Sunday (Zeller's congruence, shifted).
int weekday_of(CalendarDate date)
{
    int month = date.month < 3 ? date.month + 12 : date.month;
    int year = date.month < 3 ? date.year - 1 : date.year;
    int h = (date.day + 13 * (month + 1) / 5 + year % 100 + year % 100 / 4 + year / 400 -
             2 * (year / 100)) %
            7;
    h = (h + 7) % 7;  // 0 is Saturday
    return (h + 5) % 7;
}

// The records being built, handed to the file a large block at a time.
struct LogWriter {
    std::FILE* file;
    std::vector<std::uint8_t> buffer;
    std::size_t used = 0;
    bool failed = false;
};

void flush_records(LogWriter& writer)
{
    if (writer.used > 0 &&
        std::fwrite(writer.buffer.data(), 1, writer.used, writer.file) != writer.used)
        writer.failed = true;
    writer.used = 0;
}

std::uint8_t* next_record_slot(LogWriter& writer)
{
    if (writer.used == writer.buffer.size())
        flush_records(writer);
    std::uint8_t* slot = writer.buffer.data() + writer.used;
    writer.used += kLogRecordSize;
    return slot;
}

// The reading that the logger records for `millivolts`: that of the nearest
// of its 256 steps, step b standing for 1.57 V + b * (3.3 V - 1.57 V) / 63.
std::int16_t reading_of_millivolts(int millivolts)
{
    constexpr int kZeroMillivolts = 1570;
    constexpr int kSpanMillivolts = 3300 - kZeroMillivolts;  // per 63 steps
    int steps = ((millivolts - kZeroMillivolts) * 63 + kSpanMillivolts / 2) / kSpanMillivolts;
    return kReadingOfByte[steps < 0 ? 0 : steps > 255 ? 255 : steps];
}

// One computer's batteries, in microvolts so that the slow discharge of a
// single interval is not lost to rounding; with --charge-hours, the records
// of the charge in use and how many of them are written.
struct Batteries {
    std::int64_t main_microvolts = 6800000;
    std::int64_t sub_microvolts = 3050000;
    int charge_records = 0;
    int charge_written = 0;
};

constexpr std::int64_t kMainCharged = 6800000;
constexpr std::int64_t kMainEmpty = 5850000;
constexpr std::int64_t kSubFresh = 3100000;
constexpr std::int64_t kSubWorn = 2850000;

// Switching on after a pause: a battery that has rested recovers a little;
// an empty one, or now and then any one, has been recharged; a worn sub
// battery has been replaced. Batteries made to be known are left alone.
void switch_on(Batteries& batteries, Random& random, const Options& options)
{
    if (options.charge_hours == 0) {
        batteries.main_microvolts += 20000;
        if (batteries.main_microvolts < kMainEmpty || random_below(random, 40) == 0)
            batteries.main_microvolts = kMainCharged + random_between(random, -100, 100) * 1000;
        if (batteries.main_microvolts > kMainCharged + 150000)
            batteries.main_microvolts = kMainCharged + 150000;
    }
    if (!options.plant_sub_rises && batteries.sub_microvolts < kSubWorn)
        batteries.sub_microvolts = kSubFresh;
}

// Where one record is in time, and whether it uses the serial port.
struct RecordTime {
    CalendarDate date;
    int hour;
    int minute;
    int second;
    bool serial;
};

// The two 4-bit counts of 20-second units of serial use in one interval.
void count_serial_use(RecordContents& contents, Random& random, int interval)
{
    int units_per_interval = interval * 3;
    int low = random_between(random, 1, units_per_interval < 15 ? units_per_interval : 15);
    int room = units_per_interval - low;
    contents.serial_low = static_cast<std::uint8_t>(low);
    contents.serial_high =
        static_cast<std::uint8_t>(random_below(random, (room < 15 ? room : 15) + 1));
}

// The hours of use, counted in logging intervals, and the options that
// shape the batteries.
struct UseWindow {
    int first_hour;
    int interval;
    int steps;
    const Options& options;
};

// A known charge's fall from its first record to its last.
constexpr int kKnownChargeMillivolts = 6800;
constexpr int kKnownChargeFallMillivolts = 900;

// The records of a known charge begun in `year`.
int known_charge_records(const UseWindow& window, int year)
{
    const Options& options = window.options;
    int hours = options.charge_hours - options.charge_wear * (year - options.start_year);
    return (hours < 1 ? 1 : hours) * 60 / window.interval;
}

// The main-battery average of the next record: of the known charge in use
// (a new one when it is used up), or the battery's with the logger's noise.
int next_main_average(Batteries& batteries, const UseWindow& window, int year, Random& random)
{
    if (window.options.charge_hours == 0)
        return static_cast<int>(batteries.main_microvolts / 1000) + random_between(random, -8, 8);
    if (batteries.charge_written == batteries.charge_records) {
        batteries.charge_records = known_charge_records(window, year);
        batteries.charge_written = 0;
    }
    int last = batteries.charge_records - 1;
    return kKnownChargeMillivolts -
           (last == 0 ? 0 : kKnownChargeFallMillivolts * batteries.charge_written++ / last);
}

void write_record(LogWriter& writer, const RecordTime& time, Batteries& batteries, Random& random,
                  const UseWindow& window)
{
    int interval = window.interval;
    int main_average = next_main_average(batteries, window, time.date.year, random);
    int sub_average =
        static_cast<int>(batteries.sub_microvolts / 1000) + random_between(random, -3, 3);
    // The port's driver draws current: the lowest reading dips further.
    int main_dip = random_between(random, 30, 120) + (time.serial ? 150 : 0);

    RecordContents contents{};
    contents.date =
        Date{static_cast<std::int16_t>(time.date.year), static_cast<std::uint8_t>(time.date.month),
             static_cast<std::uint8_t>(time.date.day)};
    contents.hour = static_cast<std::int16_t>(time.hour);
    contents.minute = static_cast<std::int16_t>(time.minute);
    contents.second = static_cast<std::int16_t>(time.second);
    BatteryFigures& battery = contents.battery;
    battery.main_average = static_cast<std::int16_t>(main_average);
    battery.sub_average = static_cast<std::int16_t>(sub_average);
    // A reading is a step of 27 mV: half a step or more keeps the highest
    // reading above the average and the lowest below it.
    battery.main_highest = reading_of_millivolts(main_average + random_between(random, 14, 50));
    battery.main_lowest = reading_of_millivolts(main_average - main_dip);
    battery.sub_highest = reading_of_millivolts(sub_average + random_between(random, 14, 30));
    battery.sub_lowest = reading_of_millivolts(sub_average - random_between(random, 14, 30));
    if (time.serial)
        count_serial_use(contents, random, interval);
    encode_log_record(contents, next_record_slot(writer));

    // About 0.4 mV a minute: a charge lasts some 40 hours of use.
    if (window.options.charge_hours == 0)
        batteries.main_microvolts -= interval * random_between(random, 350, 500);
    batteries.sub_microvolts -= window.options.plant_sub_rises ? 1 : interval;
}

// One block of use: `length` records from interval `first_step` of the
// window on, with its own seconds and an offset within the interval.
void write_block(LogWriter& writer, CalendarDate date, const UseWindow& window, int first_step,
                 int length, Batteries& batteries, Random& random)
{
    switch_on(batteries, random, window.options);
    int minute_offset = random_below(random, window.interval);
    int second = random_below(random, 60);
    // Now and then a few records of serial use: a transfer or a printout.
    int serial_from = random_below(random, 3) == 0 ? random_below(random, length) : length;
    int serial_until = serial_from + random_between(random, 1, 30 / window.interval + 2);
    for (int i = 0; i < length; ++i) {
        int minutes = (first_step + i) * window.interval + minute_offset;
        RecordTime time{date, window.first_hour + minutes / 60, minutes % 60, second,
                        i >= serial_from && i < serial_until};
        write_record(writer, time, batteries, random, window);
    }
}

// One computer's day of `records` records: one block when the day is light,
// else two or three, each in its own part of the window. A new sub battery
// `sub_rise` millivolts above the old one goes in before the last block.
void write_computer_day(LogWriter& writer, CalendarDate date, const UseWindow& window, int records,
                        Batteries& batteries, Random& random, int sub_rise)
{
    int blocks = records < window.steps / 6 ? 1 : random_between(random, 2, 3);
    int part_steps = window.steps / blocks;
    int block_start = 0;
    for (int b = 0; b < blocks; ++b) {
        // Cuts within an eighth of a block of the even split keep every block
        // inside its part of the window (a day holds at most 3/4 of it).
        int jitter = records / (8 * blocks);
        int block_end = b + 1 == blocks
                            ? records
                            : records * (b + 1) / blocks + random_between(random, -jitter, jitter);
        int length = block_end - block_start;
        int first_step = b * part_steps + random_below(random, part_steps - length + 1);
        if (b + 1 == blocks)
            batteries.sub_microvolts += std::int64_t{sub_rise} * 1000;
        write_block(writer, date, window, first_step, length, batteries, random);
        block_start = block_end;
    }
}

constexpr int kMaxComputers = 8;

// A day's records, shared out among as many computers as they need; the
// first one's sub battery rises by `sub_rise` millivolts.
void write_day(LogWriter& writer, CalendarDate date, const UseWindow& window, std::uint64_t records,
               Batteries* computers, Random& random, int sub_rise = 0)
{
    std::uint64_t per_computer = static_cast<std::uint64_t>(window.steps) * 3 / 4;
    if (per_computer == 0)
        per_computer = 1;
    std::uint64_t count = (records + per_computer - 1) / per_computer;
    for (std::uint64_t c = 0; c < count; ++c) {
        int share = static_cast<int>(records * (c + 1) / count - records * c / count);
        write_computer_day(writer, date, window, share, computers[c % kMaxComputers], random,
                           c == 0 ? sub_rise : 0);
    }
}

// How much a day is used, relative to the others: weekends less.
int use_weight(CalendarDate date, Random& random)
{
    int weekday = weekday_of(date);
    if (weekday == 6)
        return random_between(random, 10, 40);
    if (weekday == 5)
        return random_between(random, 20, 60);
    return random_between(random, 60, 140);
}

// The date of record `d` of a log of distinct dates, `calendar` being the
// d-th day from the start date.
CalendarDate distinct_date(const Options& options, std::uint64_t d, CalendarDate calendar)
{
    constexpr std::uint64_t kValues = 166;  // BCD values 0 to 165
    if (options.date_pattern == "month-and-day-values")
        return {options.start_year + static_cast<int>(d / (kValues * kValues)),
                static_cast<int>(d / kValues % kValues), static_cast<int>(d % kValues)};
    if (options.date_pattern == "days-past-31")
        return {options.start_year + static_cast<int>(d / 1200), 1 + static_cast<int>(d / 100 % 12),
                static_cast<int>(d % 100)};
    return calendar;
}

void write_log(LogWriter& writer, const Options& options)
{
    Random random{options.seed};
    UseWindow window{options.first_hour, options.interval,
                     (options.last_hour - options.first_hour + 1) * 60 / options.interval, options};
    Batteries computers[kMaxComputers];
    CalendarDate date{options.start_year, options.start_month, options.start_day};

    if (options.distinct_dates) {
        for (std::uint64_t d = 0; d < options.records; ++d, date = next_date(date))
            write_day(writer, distinct_date(options, d, date), window, 1, computers, random);
        return;
    }

    // Each day takes its share of the records by its weight; rounding the
    // running sums gives exactly `records` in all.
    std::vector<int> weights(options.days);
    double total_weight = 0;
    CalendarDate weighed = date;
    for (std::uint64_t d = 0; d < options.days; ++d, weighed = next_date(weighed)) {
        weights[d] = use_weight(weighed, random);
        total_weight += weights[d];
    }
    double weight_so_far = 0;
    std::uint64_t written = 0;
    int sub_rise_due = 0;  // planted, waiting for a day with records
    std::size_t planted = 0;
    for (std::uint64_t d = 0; d < options.days; ++d, date = next_date(date)) {
        std::uint64_t replacements = options.sub_rises.size();
        for (; planted < replacements && options.days * (planted + 1) / (replacements + 1) == d;
             ++planted)
            sub_rise_due += options.sub_rises[planted];
        weight_so_far += weights[d];
        auto due = static_cast<std::uint64_t>(
            static_cast<double>(options.records) * weight_so_far / total_weight + 0.5);
        if (d + 1 == options.days)
            due = options.records;
        if (due > written) {
            write_day(writer, date, window, due - written, computers, random, sub_rise_due);
            sub_rise_due = 0;
        }
        written = due;
    }
}

constexpr const char* kUsage =
    "usage: battrep-genlog [--records N] [--days D] [--interval 1|5] [--seed S]\n"
    "                      [--hours START,END] [--start YYYY-MM-DD] [--distinct-dates]\n"
    "                      [--date-pattern calendar|month-and-day-values|days-past-31]\n"
    "                      [--sub-rises V,V...|none] [--charge-hours H] [--charge-wear W] OUTPUT\n"
    "       battrep-genlog --help\n";

constexpr const char* kHelp =
    "Writes a made-up battery log to OUTPUT (\"-\": standard output); the same\n"
    "options and seed always give the same bytes.\n"
    "\n"
    "  --records N          records in all (10000)\n"
    "  --days D             the consecutive days they fall on (28)\n"
    "  --interval 1|5       minutes from one record to the next (5)\n"
    "  --seed S             the seed of the made-up figures (1)\n"
    "  --hours START,END    use between START:00 and END:59 (8,20)\n"
    "  --start YYYY-MM-DD   the first day (1997-04-01)\n"
    "  --distinct-dates     one record on each of N consecutive days instead\n"
    "  --date-pattern P     the dates of --distinct-dates: calendar (the days\n"
    "                       from --start), month-and-day-values (every month and\n"
    "                       day value 0 to 165) or days-past-31 (days 0 to 99 of\n"
    "                       months 1 to 12), year after year\n"
    "  --sub-rises V,V...   replace the sub battery on evenly spaced days only,\n"
    "                       raising it by V volts each time (none: never); it\n"
    "                       falls 1 uV a record otherwise\n"
    "  --charge-hours H     every charge lasts H running hours, falling evenly\n"
    "                       from 6.80 V to 5.90 V\n"
    "  --charge-wear W      charges last W hours less each calendar year after\n"
    "                       the first (0; at least 1 hour)\n"
    "  -h, --help           show this help and exit\n";

bool parse_count(const char* text, std::uint64_t& value)
{
    char* end = nullptr;
    errno = 0;
    value = std::strtoull(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && text[0] != '-';
}

// A count of at most 10000.
bool parse_small_count(const char* text, int& value)
{
    std::uint64_t count = 0;
    bool ok = parse_count(text, count) && count <= 10000;
    value = static_cast<int>(count);
    return ok;
}

// "0.02,0.1,0.05": volts as a digit, a point and one to three decimals, in
// millivolts above 0; "none" for no rises at all.
bool parse_rises(const std::string& text, std::vector<int>& millivolts)
{
    if (text == "none")
        return true;
    std::size_t at = 0;
    for (;;) {
        std::size_t end = std::min(text.find(',', at), text.size());
        std::size_t decimals = end - at - 2;
        if (end - at < 3 || end - at > 5 || text[at + 1] != '.')
            return false;
        int value = 0;
        for (std::size_t i = at; i < end; ++i) {
            if (i != at + 1 && (text[i] < '0' || text[i] > '9'))
                return false;
            if (i != at + 1)
                value = value * 10 + (text[i] - '0');
        }
        for (; decimals < 3; ++decimals)
            value *= 10;
        if (value == 0)
            return false;
        millivolts.push_back(value);
        if (end == text.size())
            return true;
        at = end + 1;
    }
}

// Reads the options; false on anything it does not understand.
bool parse_options(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        bool ok = true;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            return true;
        }
        if (arg == "--distinct-dates") {
            options.distinct_dates = true;
            continue;
        }
        if (arg.rfind("--", 0) != 0) {
            if (options.output)
                return false;
            options.output = argv[i];
            continue;
        }
        if (!value)
            return false;
        ++i;
        std::uint64_t number = 0;
        if (arg == "--records")
            ok = parse_count(value, options.records);
        else if (arg == "--days")
            ok = parse_count(value, options.days) && options.days > 0;
        else if (arg == "--seed")
            ok = parse_count(value, options.seed);
        else if (arg == "--interval") {
            ok = parse_count(value, number) && (number == 1 || number == 5);
            options.interval = static_cast<int>(number);
        } else if (arg == "--hours")
            ok = std::sscanf(value, "%d,%d", &options.first_hour, &options.last_hour) == 2 &&
                 options.first_hour >= 0 && options.first_hour <= options.last_hour &&
                 options.last_hour <= 23;
        else if (arg == "--sub-rises") {
            options.plant_sub_rises = true;
            ok = parse_rises(value, options.sub_rises);
        } else if (arg == "--charge-hours")
            ok = parse_small_count(value, options.charge_hours) && options.charge_hours > 0;
        else if (arg == "--charge-wear")
            ok = parse_small_count(value, options.charge_wear);
        else if (arg == "--date-pattern") {
            options.date_pattern = value;
            ok = options.date_pattern == "calendar" ||
                 options.date_pattern == "month-and-day-values" ||
                 options.date_pattern == "days-past-31";
        } else if (arg == "--start")
            ok = std::sscanf(value, "%d-%d-%d", &options.start_year, &options.start_month,
                             &options.start_day) == 3 &&
                 options.start_year >= 0 && options.start_year <= 9999 &&
                 options.start_month >= 1 && options.start_month <= 12 && options.start_day >= 1 &&
                 options.start_day <= days_in_month(options.start_year, options.start_month);
        else
            ok = false;
        if (!ok)
            return false;
    }
    return options.output != nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse_options(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (options.help) {
        if (std::fputs(kUsage, stdout) < 0 || std::fputs("\n", stdout) < 0 ||
            std::fputs(kHelp, stdout) < 0 || std::fflush(stdout) != 0) {
            std::fputs("battrep-genlog: writing the help failed\n", stderr);
            return 1;
        }
        return 0;
    }
    bool to_stdout = std::strcmp(options.output, "-") == 0;
    std::FILE* file = to_stdout ? stdout : std::fopen(options.output, "wb");
    if (!file) {
        std::fprintf(stderr, "battrep-genlog: cannot write %s: %s\n", options.output,
                     std::strerror(errno));
        return 1;
    }
    LogWriter writer{file, std::vector<std::uint8_t>(kRecordsPerWrite * kLogRecordSize)};
    write_log(writer, options);
    flush_records(writer);
    if ((to_stdout ? std::fflush(file) : std::fclose(file)) != 0 || writer.failed) {
        std::fprintf(stderr, "battrep-genlog: writing %s failed\n", options.output);
        return 1;
    }
    return 0;
}
