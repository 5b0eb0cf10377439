/*
 * Turns days, months and charges into CSV rows, and encodes a table's rows as the body of a data:
 * address. put_csv_row is the one way to a row: row 0 is the table's header constant and a later
 * row goes to that table's own writer. Both write_csv and put_csv_data_address loop over it up to
 * csv_row_count, so the download and the plain file hold the same rows. The field names stand
 * apart from the code that writes the values, so a column added, dropped or moved must change in
 * both places.
 */
#include "html/csv.h"

#include <memory>
#include <string>

#include "history/true_means.h"
#include "html/figure_text.h"
#include "html/html_text.h"
#include "report/figures.h"
#include "report/line.h"
#include "report/volts.h"

namespace {

// The order must match put_csv_day: the battery figures come average, highest, lowest here, but
// lowest, highest, average in the months table.
constexpr std::string_view kDaysHeader =
    "date,main_average,main_highest,main_lowest,sub_average,sub_highest,sub_lowest,records,"
    "running_seconds,serial_seconds\n";
constexpr std::string_view kMonthsHeader =
    "month,days,records,running_seconds,serial_seconds,main_lowest,main_highest,main_average,"
    "sub_lowest,sub_highest,sub_average\n";
constexpr std::string_view kChargesHeader =
    "charge,first_date,first_time,last_date,last_time,days,records,running_seconds,main_first,"
    "main_last,fall_mv_per_hour,serial_seconds\n";

// "1997-05-12"; a malformed date of day 0 as its month alone, "1997-05".
void put_iso_date(Output& out, const Date& date)
{
    LineRoom room;
    Line line = line_in(room);
    append_year_month(line, date.year, date.month, MonthStyle::iso);
    if (date.day != 0) {
        append_text(line, "-");
        append_number(line, date.day, 2, Padding::zeros);
    }
    put_text(out, line_text(line));
}

// The comma goes before the value, so a row's first field has to be written without this helper.
void put_field_volts(Output& out, std::int16_t value, VoltsUnit unit)
{
    put_text(out, ",");
    put_volts(out, value, unit);
}

void put_field_number(Output& out, std::int64_t value)
{
    put_text(out, ",");
    put_number(out, value);
}

// The date needs no comma after it, because put_battery_volts writes its separator before each of
// its six figures.
void put_csv_day(Output& out, const DayEntry& day, const WindowSettings& window)
{
    BatteryFigures battery = page_battery_of(day);
    // Widened first, so that the product with the interval below is worked out in 64 bits.
    auto records = static_cast<std::int64_t>(day.record_count);
    put_iso_date(out, day.date);
    put_battery_volts(out, battery, BatteryOrder::average_first, ",");
    put_field_number(out, records);
    // Each record stands for one interval of minutes: 6 records at an interval of 10 give 6 * 10 *
    // 60 = 3600 seconds.
    put_field_number(out, records * window.interval * 60);
    put_field_number(out, serial_seconds(static_cast<std::int64_t>(day.serial_units)));
    put_text(out, "\n");
}

void put_csv_month(Output& out, const MonthFigures& month, const WindowSettings& window)
{
    const PeriodFigures& figures = month.figures;
    BatteryFigures battery = battery_of(figures);
    put_year_month(out, month.month_index, MonthStyle::iso);
    put_field_number(out, figures.days);
    put_field_number(out, figures.records);
    put_field_number(out, figures.records * window.interval * 60);
    put_field_number(out, serial_seconds(figures.serial_units));
    put_battery_volts(out, battery, BatteryOrder::lowest_first, ",");
    put_text(out, "\n");
}

// The caller supplies `number`, since the charge does not carry its place in the list. The two
// voltages are the main battery's averages in the charge's first and last records.
void put_csv_charge(Output& out, std::size_t number, const BatteryPeriod& charge,
                    const WindowSettings& window)
{
    put_number(out, static_cast<std::int64_t>(number));
    put_text(out, ",");
    put_iso_date(out, charge.first.date);
    put_text(out, ",");
    put_clock(out, charge.first.hour, charge.first.minute, charge.first.second);
    put_text(out, ",");
    put_iso_date(out, charge.last.date);
    put_text(out, ",");
    put_clock(out, charge.last.hour, charge.last.minute, charge.last.second);
    put_field_number(out, static_cast<std::int64_t>(charge.days));
    put_field_number(out, static_cast<std::int64_t>(charge.records));
    put_field_number(out, running_minutes(charge, window.interval) * 60);
    put_field_volts(out, charge.first.battery.main_average, VoltsUnit::millivolts);
    put_field_volts(out, charge.last.battery.main_average, VoltsUnit::millivolts);
    // The fall has its own writer because it is counted in tenths: 123 stands for 12.3.
    put_text(out, ",");
    put_decimal_tenths(out, fall_per_hour_tenths(charge, window.interval));
    put_field_number(out, serial_seconds(static_cast<std::int64_t>(charge.serial_units)));
    put_text(out, "\n");
}

// CsvTable::none has no header and gives an empty view.
std::string_view header_of(CsvTable table)
{
    switch (table) {
    case CsvTable::days: return kDaysHeader;
    case CsvTable::months: return kMonthsHeader;
    case CsvTable::charges: return kChargesHeader;
    case CsvTable::none: break;
    }
    return {};
}

// Whether `c` stands for itself in a data: address: letters, digits and
// the marks of a CSV row that need no escape in an address or an
// attribute.
bool stands_for_itself(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == ',' || c == ':' || c == '/';
}

// Writes `bytes` with every byte that does not stand for itself as %XX: a
// CSV file's digits, dates and commas are most of it, so the address is a
// third shorter than base64's. Each piece is encoded in place at the end of
// the output's buffer, three bytes of room a byte.
void put_percent_encoded(Output& out, std::string_view bytes)
{
    constexpr char kHexDigits[] = "0123456789ABCDEF";
    constexpr std::size_t kPieceSize = 4096;
    // Works through the text in pieces of at most 4096 bytes, which bounds the room asked for at
    // once to 12288 bytes; substr shortens the last piece by itself.
    while (!bytes.empty()) {
        std::string_view piece = bytes.substr(0, kPieceSize);
        char* start = room_at_end(out, 3 * piece.size());
        char* at = start;
        for (char c : piece) {
            if (stands_for_itself(c)) {
                *at++ = c;
                continue;
            }
            // Made unsigned before the shift: where char is signed, a byte of 0x80 or more would
            // give a negative index into the digits. A newline, 0x0A, becomes "%0A" from digits 0
            // and 10.
            auto byte = static_cast<unsigned char>(c);
            *at++ = '%';
            *at++ = kHexDigits[byte >> 4];
            *at++ = kHexDigits[byte & 15];
        }
        // Only the bytes really written are taken, between one and three for each byte of the
        // piece; nothing else may write to `out` between room_at_end and this call.
        take_room(out, static_cast<std::size_t>(at - start));
        bytes.remove_prefix(piece.size());
    }
}

}  // namespace

std::string_view csv_file_name(CsvTable table)
{
    switch (table) {
    case CsvTable::days: return "days.csv";
    case CsvTable::months: return "months.csv";
    case CsvTable::charges: return "charges.csv";
    case CsvTable::none: break;
    }
    return {};
}

// A table without entries still has one row, its header, while CsvTable::none has 0, which keeps
// the loops over rows from running at all.
std::size_t csv_row_count(CsvTable table, const CsvInput& input)
{
    switch (table) {
    case CsvTable::days: return input.list.days.size() + 1;
    case CsvTable::months: return input.months.size() + 1;
    case CsvTable::charges: return input.charges.count + 1;
    case CsvTable::none: break;
    }
    return 0;
}

// `row` must be below csv_row_count(table, input), as the entries are indexed by row - 1 without a
// check.
void put_csv_row(Output& out, CsvTable table, const CsvInput& input, std::size_t row)
{
    if (row == 0) {
        put_text(out, header_of(table));
        return;
    }
    switch (table) {
    case CsvTable::days: put_csv_day(out, input.list.days[row - 1], input.window); break;
    case CsvTable::months: put_csv_month(out, input.months[row - 1], input.window); break;
    case CsvTable::charges:
        // The number shown continues from the span's first_number while the index starts at 0:
        // with first_number 3, row 1 is charge 3 and reads periods[0].
        put_csv_charge(out, input.charges.first_number + row - 1, input.charges.periods[row - 1],
                       input.window);
        break;
    case CsvTable::none: break;
    }
}

void write_csv(Output& out, CsvTable table, const CsvInput& input)
{
    std::size_t rows = csv_row_count(table, input);
    for (std::size_t row = 0; row < rows; ++row)
        put_csv_row(out, table, input, row);
}

// The rows are written to a second Output that is captured in `pending`, then encoded from there
// into `out`. For CsvTable::none only the address's prefix is written.
void put_csv_data_address(Output& out, CsvTable table, const CsvInput& input)
{
    put_text(out, "data:text/csv;charset=utf-8,");
    std::string pending;
    auto csv = std::make_unique<Output>();
    capture_output(*csv, &pending);
    std::size_t rows = csv_row_count(table, input);
    for (std::size_t row = 0; row < rows; ++row) {
        put_csv_row(*csv, table, input, row);
        // Encodes a batch once the buffer is half full, which keeps `pending` small however long
        // the table is. The last row forces a flush too, or the rows since the last batch would be
        // lost.
        if (csv->used >= Output::kCapacity / 2 || row + 1 == rows) {
            flush_output(*csv);
            put_percent_encoded(out, pending);
            // Without this the next batch would encode the earlier rows again.
            pending.clear();
        }
    }
}
