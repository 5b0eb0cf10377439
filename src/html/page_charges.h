// The page's parts on what the batteries did, each written where the page
// places it:
//
// - the warnings at the top of the summary, each a <p class="warning"> in
//   Japanese with English beside it: the latest main-battery or sub-battery
//   lowest reading below its threshold, and records spaced otherwise than
//   the settings' interval (which the running times use all the same);
// - the charge in use, a list of terms under them: since when, its running
//   time so far, the main battery's latest average and, from three complete
//   charges on, their median running time and what it leaves of this one,
//   stated as an estimate;
// - the charges' and the sub batteries' tables, one row per charge or sub
//   battery; over 100, one table per year in a <details> element, the
//   last one open;
// - the note that the page's averages are true means;
// - a link that downloads a table as a CSV file.
#pragma once

#include <vector>

#include "history/battery_history.h"
#include "history/battery_periods.h"
#include "html/csv.h"
#include "platform/output.h"
#include "settings/window.h"

void put_battery_warnings(Output& out, const BatteryHistory& history, const WindowSettings& window);
void put_charge_in_use(Output& out, const BatteryHistory& history, const WindowSettings& window);

// The tables of `charges` and `sub_batteries`.
void put_charge_tables(Output& out, const PeriodSpan& charges, const PeriodSpan& sub_batteries,
                       const WindowSettings& window);

void put_true_means_note(Output& out);

// <p class="download"> with a link that downloads `table` as its CSV file.
void put_csv_link(Output& out, CsvTable table, const CsvInput& input);
