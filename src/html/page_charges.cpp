/*
 * Writes what the page says about single charges and sub batteries: the warnings, the charge in
 * use, the two tables of periods and the CSV links. The last charge of the history is taken as the
 * one in use, and the low-voltage warnings quote its last record. Both tables go through
 * put_period_table, which a PeriodTable tells what to name, which head cells to add and which
 * function writes a row. Head cells and row cells are written by separate code and must agree in
 * number and order.
 */
#include "html/page_charges.h"

#include "html/figure_text.h"
#include "html/html_text.h"
#include "report/figures.h"
#include "report/volts.h"

namespace {

// "5.60" of a threshold in millivolts (at most 32767).
void put_threshold(Output& out, int millivolts)
{
    put_volts(out, static_cast<std::int16_t>(millivolts), VoltsUnit::millivolts);
}

// "1997/05/23 16:22:49"
void put_record_time(Output& out, const DecodedRecord& record)
{
    put_date(out, record.date);
    put_text(out, " ");
    put_clock(out, record.hour, record.minute, record.second);
}

// Only words the warning; the caller has already decided that the battery is low. The two voltages
// come in different units, `lowest` in hundredths of a volt and `threshold` in millivolts, so 548
// and 5600 read "5.48 V, is below 5.60 V". The English name stands between "The" and "'s" and
// therefore has no article of its own.
void put_low_warning(Output& out, std::int16_t lowest, int threshold, std::string_view japanese,
                     std::string_view english)
{
    put_text(out, "<p class=\"warning\">");
    put_text(out, japanese);
    put_text(out, "の最新の最小電圧 ");
    put_volts(out, lowest, VoltsUnit::hundredths);
    put_text(out, " V は ");
    put_threshold(out, threshold);
    put_text(out, " V を下回っています。<span class=\"en\" lang=\"en\">The ");
    put_text(out, english);
    put_text(out, "'s latest lowest reading, ");
    put_volts(out, lowest, VoltsUnit::hundredths);
    put_text(out, " V, is below ");
    put_threshold(out, threshold);
    put_text(out, " V.</span></p>\n");
}

// Only 1 takes the singular.
void put_minutes_en(Output& out, int minutes)
{
    put_number(out, minutes);
    put_text(out, minutes == 1 ? " minute" : " minutes");
}

// "Records are 1 minute apart; the settings say 5 minutes; running times
// use 5."
void put_interval_sentence(Output& out, int spacing, int interval)
{
    // Plain text without markup or a line end, because it goes both into the page's warning and to
    // the error output.
    put_text(out, "Records are ");
    put_minutes_en(out, spacing);
    put_text(out, " apart; the settings say ");
    put_minutes_en(out, interval);
    put_text(out, "; running times use ");
    put_number(out, interval);
    put_text(out, ".");
}

// The settings' interval appears twice in each language: once as what the settings say, and once
// as what the running times are counted with. The spacing found in the records is reported but
// changes no figure.
void put_interval_warning(Output& out, int spacing, int interval)
{
    put_text(out, "<p class=\"warning\">記録の間隔は ");
    put_number(out, spacing);
    put_text(out, " 分ですが、設定では ");
    put_number(out, interval);
    put_text(out, " 分です。以下の使用時間は ");
    put_number(out, interval);
    put_text(out, " 分で数えています。<span class=\"en\" lang=\"en\">");
    put_interval_sentence(out, spacing, interval);
    put_text(out, "</span></p>\n");
}

// The records' spacing when it is clear and differs from the settings'
// interval, else 0.
int contradicting_spacing(const BatteryHistory& history, const WindowSettings& window)
{
    // Zero stands for "no warning" and comes about in two ways. With an interval of 5, a spacing
    // of 1 gives 1, a spacing of 5 gives 0 because it agrees, and an unclear spacing is already 0
    // and passes through. Callers can thus test the result as a condition.
    int spacing = record_spacing(history.spacing);
    return spacing != window.interval ? spacing : 0;
}

// The head cells that a charge and a sub battery share.
constexpr std::string_view kPeriodHeadCells =
    "<th>番号<br><span class=\"en\" lang=\"en\">No.</span></th>"
    "<th>始め<br><span class=\"en\" lang=\"en\">First record</span></th>"
    "<th>終わり<br><span class=\"en\" lang=\"en\">Last record</span></th>"
    "<th>日数<br><span class=\"en\" lang=\"en\">Days</span></th>"
    "<th>使用時間<br><span class=\"en\" lang=\"en\">Running</span></th>"
    "<th>始めの電圧<br><span class=\"en\" lang=\"en\">First (V)</span></th>"
    "<th>終わりの電圧<br><span class=\"en\" lang=\"en\">Last (V)</span></th>";

// The two columns that charges have beyond the shared ones, in the order in which put_charge_row
// writes them.
constexpr std::string_view kChargeHeadCells =
    "<th>低下<br><span class=\"en\" lang=\"en\">Fall (mV/h)</span></th>"
    "<th>シリアル使用時間<br><span class=\"en\" lang=\"en\">Serial use</span></th>";

// A table's head: the shared cells and `more_cells`, and its body's start.
void put_period_head(Output& out, std::string_view more_cells)
{
    put_text(out, "<thead>\n<tr>");
    put_text(out, kPeriodHeadCells);
    put_text(out, more_cells);
    put_text(out, "</tr>\n</thead>\n<tbody>\n");
}

// Closes the body opened by put_period_head, then the table and the <div> around it that
// put_table_start opened.
constexpr std::string_view kTableEnd = "</tbody>\n</table></div>\n";

// The cells a charge and a sub battery share: number, first and last
// record, days, running time, and the average at the first and last record.
void put_battery_period_cells(Output& out, std::size_t number, const BatteryPeriod& period,
                              std::int16_t first_average, std::int16_t last_average,
                              const WindowSettings& window)
{
    // Starts the row and writes seven cells, matching kPeriodHeadCells. The last cell is left
    // open, so the caller must go on with its closing tag, either to add more cells or to end the
    // row.
    put_text(out, "<tr><td>");
    put_number(out, static_cast<std::int64_t>(number));
    put_text(out, "</td><td class=\"first\">");
    put_record_time(out, period.first);
    put_text(out, "</td><td class=\"last\">");
    put_record_time(out, period.last);
    put_text(out, "</td><td>");
    put_number(out, static_cast<std::int64_t>(period.days));
    put_text(out, "</td><td class=\"running\">");
    // Counted with the settings' interval even when the records are spaced differently, as the
    // interval warning tells the reader.
    put_hours_and_minutes(out, running_minutes(period, window.interval));
    put_text(out, "</td><td>");
    put_volts(out, first_average, VoltsUnit::millivolts);
    put_text(out, "</td><td>");
    put_volts(out, last_average, VoltsUnit::millivolts);
}

// A charge is followed by the main battery's averages. The first thing written after the shared
// cells closes the last of them.
void put_charge_row(Output& out, std::size_t number, const BatteryPeriod& charge,
                    const WindowSettings& window)
{
    put_battery_period_cells(out, number, charge, charge.first.battery.main_average,
                             charge.last.battery.main_average, window);
    put_text(out, "</td><td class=\"fall\">");
    // The fall comes in tenths of a millivolt per hour, so 123 is shown as 12.3 under the "mV/h"
    // heading.
    put_decimal_tenths(out, fall_per_hour_tenths(charge, window.interval));
    put_text(out, "</td><td class=\"serial\">");
    put_minutes_and_seconds(out, serial_seconds(static_cast<std::int64_t>(charge.serial_units)));
    put_text(out, "</td></tr>\n");
}

// The same row with the sub battery's averages in the voltage cells. It adds no cells, so only the
// open one and the row are closed.
void put_sub_battery_row(Output& out, std::size_t number, const BatteryPeriod& sub,
                         const WindowSettings& window)
{
    put_battery_period_cells(out, number, sub, sub.first.battery.sub_average,
                             sub.last.battery.sub_average, window);
    put_text(out, "</td></tr>\n");
}

// A table of periods: its class, its name, its head cells after the
// shared ones, the words that count its rows, and the writer of a row.
struct PeriodTable {
    // The texts are views, so whatever is passed must outlive the call that writes the table;
    // put_charge_tables uses literals.
    std::string_view table_class;
    std::string_view japanese;
    std::string_view english;
    std::string_view more_cells;
    std::string_view counted;  // " 回 charges"
    // Must write one whole row, with a cell for each shared head cell and each one in
    // `more_cells`.
    void (*put_row)(Output& out, std::size_t number, const BatteryPeriod& period,
                    const WindowSettings& window);
};

// Over this many periods, their table is one per year that they began in,
// as the day table is grouped.
constexpr std::size_t kMostUngroupedPeriods = 100;

// The table of periods `first` to `end`, those begun in `year` when it is
// not 0.
void put_period_rows(Output& out, const PeriodTable& table, const PeriodSpan& periods,
                     std::size_t first, std::size_t end, std::int64_t year,
                     const WindowSettings& window)
{
    put_table_start(out, table.table_class, table.japanese, table.english, year);
    put_period_head(out, table.more_cells);
    // `i` counts from the start of the span, while the number shown is the period's place in the
    // log. If the span starts at charge 12, its first row has i = 0 and reads 12, so numbers do
    // not start again with a range or a new year.
    for (std::size_t i = first; i < end; ++i)
        table.put_row(out, periods.first_number + i, periods.periods[i], window);
    put_text(out, kTableEnd);
}

// The periods' table; over kMostUngroupedPeriods, one table for each run
// of periods begun in one year, in log order, each in a <details> element,
// the last one open.
void put_period_table(Output& out, const PeriodTable& table, const PeriodSpan& periods,
                      const WindowSettings& window)
{
    // Exactly 100 periods still make one table, and 101 are split. An empty span comes this way
    // too and gives a table with a head and no rows.
    if (periods.count <= kMostUngroupedPeriods) {
        put_period_rows(out, table, periods, 0, periods.count, 0, window);
        return;
    }
    // Each round takes the longest run of one year starting at `first`. That period matches its
    // own year, so `end` moves on by at least one and the loop ends. Years 1996, 1996, 1997 give
    // the runs 0 to 2 and 2 to 3. Only neighbours are joined: if the log goes from 1997 to 1996
    // and back, 1997 gets two tables.
    for (std::size_t first = 0; first < periods.count;) {
        std::int16_t year = periods.periods[first].first.date.year;
        std::size_t end = first;
        while (end < periods.count && periods.periods[end].first.date.year == year)
            ++end;
        // `end` is one past the run, so the difference is its number of rows, and it equals the
        // count only for the last run, the one shown open.
        put_year_fold_start(out, year, end - first, table.counted, end == periods.count);
        put_period_rows(out, table, periods, first, end, year, window);
        put_text(out, "</details>\n");
        first = end;
    }
}

}  // namespace

// The three warnings are independent and may all appear. Both voltages are read from the last
// record of the last charge, the sub battery's too, since a record carries the readings of both
// batteries. back() needs a charge, so main_battery_low and sub_battery_low must be false for an
// empty history.
void put_battery_warnings(Output& out, const BatteryHistory& history, const WindowSettings& window)
{
    if (main_battery_low(history))
        put_low_warning(out, history.charges.back().last.battery.main_lowest,
                        history.thresholds.main_low, "メインバッテリ", "main battery");
    if (sub_battery_low(history))
        put_low_warning(out, history.charges.back().last.battery.sub_lowest,
                        history.thresholds.sub_low, "サブバッテリ", "sub battery");
    if (int spacing = contradicting_spacing(history, window))
        put_interval_warning(out, spacing, window.interval);
}

// The interval warning for a terminal: the English sentence alone, ended by a line break. It
// writes nothing when the spacing is unclear or agrees with the settings.
void put_interval_warning_line(Output& err, const BatteryHistory& history,
                               const WindowSettings& window)
{
    if (int spacing = contradicting_spacing(history, window)) {
        put_interval_sentence(err, spacing, window.interval);
        put_text(err, "\n");
    }
}

void put_charge_in_use(Output& out, const BatteryHistory& history, const WindowSettings& window)
{
    // A log without records has no charge in use, and back() below needs one.
    if (history.charges.empty())
        return;
    const BatteryPeriod& charge = history.charges.back();
    put_text(out, "<dl class=\"summary charge-in-use\">\n");
    put_term(out, "使用中の充電", "Charge in use");
    put_text(out, "No. ");
    // Charges are numbered from 1, so the size of the history is also the number of its last
    // charge.
    put_number(out, static_cast<std::int64_t>(history.charges.size()));
    put_text(out, ", ");
    put_record_time(out, charge.first);
    put_text(out, " から <span class=\"en\" lang=\"en\">since</span></dd>\n");
    put_term(out, "これまでの使用時間", "Running so far");
    put_hours_and_minutes(out, running_minutes(charge, window.interval));
    put_text(out, "</dd>\n");
    put_term(out, "メインバッテリの最新の電圧", "Main battery now");
    put_volts(out, charge.last.battery.main_average, VoltsUnit::millivolts);
    put_text(out, " V</dd>\n");
    // The estimate uses all charges of the history, whatever the range. Its two terms appear
    // together or not at all.
    ChargeEstimate estimate = estimate_of(history.charges, window.interval);
    if (estimate.known) {
        put_term(out, "充電 1 回の使用時間 (中央値)", "A charge's running time (median)");
        put_hours_and_minutes(out, estimate.median_minutes);
        put_text(out, " (完了した ");
        // The charge in use is not complete and is taken off: with 8 charges the median is said to
        // rest on 7. The early return above keeps this from going below zero.
        put_number(out, static_cast<std::int64_t>(history.charges.size() - 1));
        put_text(out, " 回 <span class=\"en\" lang=\"en\">complete charges</span>)</dd>\n");
        put_term(out, "残りの使用時間", "Running time left");
        put_text(out, "<span class=\"estimate\">約 ");
        put_hours_and_minutes(out, estimate.minutes_left);
        put_text(out, " (推定 <span class=\"en\" lang=\"en\">estimate</span>)</span></dd>\n");
    }
    put_text(out, "</dl>\n");
}

void put_charge_tables(Output& out, const PeriodSpan& charges, const PeriodSpan& sub_batteries,
                       const WindowSettings& window)
{
    // The members are given by position, and the first five are all texts, so two of them in the
    // wrong order would still compile and show up only in the page.
    put_period_table(
        out, {"charge-table", "充電", "Charges", kChargeHeadCells, " 回 charges", put_charge_row},
        charges, window);
    put_text(out,
             "<div id=\"sub-batteries\">\n<h3>サブバッテリ <span class=\"en\" lang=\"en\">Sub "
             "batteries</span></h3>\n"
             "<p class=\"note\">番号 1 は記録の始めに使われていた電池、2 からは交換された"
             "電池です。<span class=\"en\" lang=\"en\">No. 1 was in use when the log begins; each "
             "later one is a replacement.</span></p>\n");
    put_period_table(out,
                     {"sub-battery-table", "サブバッテリ", "Sub batteries", "", " 個 sub batteries",
                      put_sub_battery_row},
                     sub_batteries, window);
    put_text(out, "</div>\n");
}

void put_true_means_note(Output& out)
{
    put_text(
        out,
        "<p class=\"note means\">このページの平均は各記録の平均値の真の平均です。"
        "battrep -2 と -4 は元の形式の移動平均を表示し、それより低くなることがあります。"
        "<span class=\"en\" lang=\"en\">The page's averages are the true means of the records' "
        "averages; battrep -2 and -4 print the running mean of the original format, "
        "which can be lower.</span></p>\n");
}

// The whole CSV stands inside the link's address, so the download works from the saved page
// without fetching anything. put_csv_data_address writes between double quotes and must not
// produce one itself. The file name serves twice, as the name to save under and as the words of
// the link. The class `download` is what the page's print style hides.
void put_csv_link(Output& out, CsvTable table, const CsvInput& input)
{
    put_text(out, "<p class=\"download\"><a download=\"");
    put_text(out, csv_file_name(table));
    put_text(out, "\" href=\"");
    put_csv_data_address(out, table, input);
    put_text(out, "\">CSV をダウンロード <span class=\"en\" lang=\"en\">Download ");
    put_text(out, csv_file_name(table));
    put_text(out, "</span></a></p>\n");
}
