/*
 * Writes the wear results in two forms, a section with chart and yearly table, and one line for
 * the summary. The medians arrive finished in Wear; the code here lays them out, works out the
 * difference and the percentage between now and the first year, and puts a sentence in their place
 * when there are too few charges. The two entry points do not depend on each other's output.
 */
#include "html/page_wear.h"

#include <string_view>

#include "html/chart_wear.h"
#include "html/figure_text.h"
#include "html/html_text.h"
#include "report/figures.h"

namespace {

constexpr std::string_view kWearTableHead =
    "<thead>\n<tr>"
    "<th>年<br><span class=\"en\" lang=\"en\">Year</span></th>"
    "<th>充電<br><span class=\"en\" lang=\"en\">Charges</span></th>"
    "<th>使用時間の中央値<br><span class=\"en\" lang=\"en\">Median running</span></th>"
    "<th>低下の中央値<br><span class=\"en\" lang=\"en\">Median fall (mV/h)</span></th>"
    "<th>使用時間<br><span class=\"en\" lang=\"en\">Running</span></th>"
    "<th>シリアル使用時間<br><span class=\"en\" lang=\"en\">Serial use</span></th>"
    "</tr>\n</thead>\n<tbody>\n";

void put_wear_row(Output& out, const WearYear& year, const WindowSettings& window)
{
    const WearGroup& charges = year.charges;
    put_text(out, "<tr><th>");
    put_number(out, charges.year);
    put_text(out, "</th><td>");
    put_number(out, static_cast<std::int64_t>(charges.charges));
    put_text(out, "</td><td class=\"median-running\">");
    // A year without a complete charge has no median, so its two median cells stay empty instead
    // of showing a zero. Its running and serial times come from its days and are written all the
    // same.
    if (charges.charges > 0)
        put_hours_and_minutes(out, charges.median_minutes);
    put_text(out, "</td><td class=\"median-fall\">");
    if (charges.charges > 0)
        put_decimal_tenths(out, charges.median_fall_tenths);
    put_text(out, "</td><td>");
    put_hours_and_minutes(out, static_cast<std::int64_t>(year.records) * window.interval);
    put_text(out, "</td><td>");
    put_minutes_and_seconds(out, serial_seconds(static_cast<std::int64_t>(year.serial_units)));
    put_text(out, "</td></tr>\n");
}

// "+2 時間 5 分" or "−10 時間 0 分"
void put_difference(Output& out, std::int64_t minutes)
{
    // The sign is written apart and the duration passed as a positive number, so that it applies
    // to the whole time: -600 minutes become a minus sign and 10 hours 0 minutes. No difference at
    // all is shown with a plus.
    put_text(out, minutes < 0 ? "−" : "+");
    put_hours_and_minutes(out, minutes < 0 ? -minutes : minutes);
}

// "(N 回の中央値 median of N)", each N led by its language's `which`.
void put_median_note(Output& out, std::string_view japanese_which, std::string_view english_which,
                     std::size_t charges)
{
    put_text(out, "(");
    put_text(out, japanese_which);
    put_number(out, static_cast<std::int64_t>(charges));
    put_text(out, " 回の中央値 <span class=\"en\" lang=\"en\">median of ");
    put_text(out, english_which);
    put_number(out, static_cast<std::int64_t>(charges));
    put_text(out, "</span>)");
}

}  // namespace

void put_wear_body(Output& out, const Wear& wear, const PlacedDays& placed,
                   const WindowSettings& window)
{
    // Only the chart depends on complete charges. The table follows in both cases, since its years
    // carry running times of their own.
    if (wear.charges.empty()) {
        put_text(
            out,
            "<p class=\"note\">完了した充電がありません。<span class=\"en\" lang=\"en\">No charge "
            "is complete: the one in use is the log's first.</span></p>\n");
    } else {
        put_scroll_start(out, "scroll calendar", "電池の持ちのグラフ Wear charts");
        put_wear_chart(out, wear, placed);
        put_text(out, "</div>\n");
    }
    put_table_start(out, "wear-table", "年ごとの電池の持ち", "Wear by year", 0);
    put_text(out, kWearTableHead);
    for (const WearYear& year : wear.years)
        put_wear_row(out, year, window);
    put_text(out, "</tbody>\n</table></div>\n");
}

void put_wear_summary(Output& out, const Wear& wear)
{
    put_term(out, "充電の持ち", "Wear");
    const WearNow& now = wear.now;
    // The medians and their counts are read only past this check. Both ways out must close the
    // description that put_term has opened.
    if (!now.known) {
        put_text(
            out,
            "完了した充電が少なすぎます (最後の 5 回と最初の 1 年に 3 回以上必要) "
            "<span class=\"en\" lang=\"en\">too few complete charges: 3 or more are needed, among "
            "the last 5 and in the first year</span></dd>\n");
        return;
    }
    put_text(out, "<span class=\"wear-now\">今 ");
    put_hours_and_minutes(out, now.now_minutes);
    put_text(out, " <span class=\"en\" lang=\"en\">now</span> ");
    put_median_note(out, "最後の ", "the last ", now.now_charges);
    put_text(out, "、最初の 1 年 ");
    put_hours_and_minutes(out, now.first_year_minutes);
    put_text(out, " <span class=\"en\" lang=\"en\">in the first year</span> ");
    put_median_note(out, "", "", now.first_year_charges);
    put_text(out, ": ");
    put_difference(out, now.now_minutes - now.first_year_minutes);
    put_text(out, ", ");
    // The percentage in whole numbers, rounded to the nearest: half the divisor is added before
    // the division, with both sides doubled to keep that half whole. For 400 minutes now against
    // 600 in the first year, (80000 + 600) / 1200 gives 67, where plain truncation would give 66.
    put_number(out,
               (now.now_minutes * 200 + now.first_year_minutes) / (now.first_year_minutes * 2));
    put_text(out, " %</span></dd>\n");
}
