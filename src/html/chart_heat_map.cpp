#include "html/chart_heat_map.h"

#include <string>

#include "history/calendar.h"
#include "html/chart_svg.h"
#include "html/figure_text.h"
#include "html/html_text.h"

namespace {

// A year's band: the year and the weekday labels on the left, the month
// labels on top, then one column per week from the week of 1 January.
constexpr int kHeatLeft = 44;
constexpr int kHeatTop = 18;
constexpr int kHeatPitch = 13;
constexpr int kHeatWeeks = 54;  // a leap year from a Sunday touches 54 weeks
constexpr int kHeatWidth = kHeatLeft + kHeatWeeks * kHeatPitch + 4;
constexpr int kHeatHeight = kHeatTop + 7 * kHeatPitch + 4;
// Shades of running hours: below 1, 2, 4 and 8 hours, and 8 hours or more.
constexpr int kShadeMinutes[] = {60, 120, 240, 480};
constexpr std::string_view kShadeNames[] = {"〜1 時間 h", "1〜2", "2〜4", "4〜8", "8 時間 h〜"};

int shade_of(std::int64_t minutes)
{
    int shade = 0;
    while (shade < 4 && minutes >= kShadeMinutes[shade])
        ++shade;
    return shade;
}

void put_heat_cell(Output& out, const PlacedDay& day, std::int64_t jan_first_monday,
                   const WindowSettings& window)
{
    std::int64_t minutes = static_cast<std::int64_t>(day.day->record_count) * window.interval;
    std::int64_t week = (day.day_number - jan_first_monday) / 7;
    put_text(out, "<use href=\"#hc\" class=\"cell h");
    put_number(out, shade_of(minutes));
    put_text(out, "\" x=\"");
    put_number(out, kHeatLeft + week * kHeatPitch);
    put_text(out, "\" y=\"");
    put_number(out, kHeatTop + weekday_of(day.day_number) * kHeatPitch);
    put_text(out, "\"><title>");
    put_date(out, day.day->date);
    put_text(out, " ");
    put_hours_and_minutes(out, minutes);
    put_text(out, "</title></use>");
}

// The month labels and a line left of each month's first week.
void put_heat_months(Output& out, int year, std::int64_t jan_first_monday)
{
    for (int month = 1; month <= 12; ++month) {
        std::int64_t first =
            day_number_of({static_cast<std::int16_t>(year), static_cast<std::uint8_t>(month), 1});
        std::int64_t x = kHeatLeft + (first - jan_first_monday) / 7 * kHeatPitch;
        put_text(out, "<text class=\"month-label\" x=\"");
        put_number(out, x);
        put_text(out, "\" y=\"12\">");
        put_number(out, month);
        put_text(out, "月</text><line class=\"month-line\" x1=\"");
        put_number(out, x - 1);
        put_text(out, "\" x2=\"");
        put_number(out, x - 1);
        put_text(out, "\" y1=\"14\" y2=\"");
        put_number(out, kHeatHeight - 4);
        put_text(out, "\"/>\n");
    }
}

// The year of the days from `from` to `to`. The first year's map defines
// the square (#hc, a heat-map cell) that the cells of every year use, so
// that no cell of a long log's thousands writes the square's size.
void put_heat_year(Output& out, const PlacedDay* from, const PlacedDay* to,
                   const WindowSettings& window, bool defines_cell)
{
    int year = from->day->date.year;
    std::int64_t jan_first = day_number_of({static_cast<std::int16_t>(year), 1, 1});
    std::int64_t jan_first_monday = jan_first - weekday_of(jan_first);
    std::string label = std::to_string(year) + "年の日ごとの使用時間 (running hours per day in " +
                        std::to_string(year) + ", " + std::to_string(to - from) +
                        " 日 days in the log; 色は凡例のとおり shades as in the key)";
    put_svg_start(out, "heat-map", kHeatWidth, kHeatHeight, label);
    if (defines_cell)
        put_text(out, "<defs><rect id=\"hc\" width=\"11\" height=\"11\"/></defs>\n");
    put_text(out, "<text class=\"year-label\" x=\"0\" y=\"12\">");
    put_number(out, year);
    put_text(out, "</text>\n");
    constexpr std::string_view kWeekdays[] = {"月", "水", "金"};
    for (int row = 0; row < 3; ++row) {
        put_text(out, "<text class=\"weekday\" x=\"");
        put_number(out, kHeatLeft - 6);
        put_text(out, "\" y=\"");
        put_number(out, kHeatTop + row * 2 * kHeatPitch + 10);
        put_text(out, "\">");
        put_text(out, kWeekdays[row]);
        put_text(out, "</text>\n");
    }
    put_heat_months(out, year, jan_first_monday);
    for (const PlacedDay* day = from; day != to; ++day)
        put_heat_cell(out, *day, jan_first_monday, window);
    put_text(out, "\n</svg>\n");
}

}  // namespace

void put_heat_map(Output& out, const PlacedDays& placed, const WindowSettings& window)
{
    const PlacedDay* day = placed.days.data();
    const PlacedDay* end = day + placed.days.size();
    while (day != end) {
        const PlacedDay* year_end = day;
        while (year_end != end && year_end->day->date.year == day->day->date.year)
            ++year_end;
        put_heat_year(out, day, year_end, window, day == placed.days.data());
        day = year_end;
    }
}

void put_heat_map_key(Output& out)
{
    put_text(out,
             "<p class=\"key\">ＬＸ使用時間 <span class=\"en\" lang=\"en\">running hours</span>");
    for (int shade = 0; shade < 5; ++shade) {
        constexpr std::string_view kShadeClass[] = {"h0", "h1", "h2", "h3", "h4"};
        put_swatch(out, kShadeClass[shade]);
        put_text(out, kShadeNames[shade]);
    }
    // The shades grow away from the background: darker on light, lighter on dark.
    put_text(out,
             "<span class=\"light-only\">（濃いほど長い <span class=\"en\" lang=\"en\">darker is "
             "longer</span>）</span><span class=\"dark-only\">（明るいほど長い <span "
             "class=\"en\" lang=\"en\">lighter is longer</span>）</span></p>\n");
}
