/*
 * Formats volts, durations and months for output. The battery figures all pass through put_volts
 * with the unit they are counted in, and put_year_month splits a month index before handing it to
 * append_year_month, which callers with a Line of their own can use directly.
 */
#include "html/figure_text.h"

#include "html/html_text.h"

void put_volts(Output& out, std::int16_t value, VoltsUnit unit)
{
    put_text(out, text_of(volts_text(value, unit)));
}

void put_battery_volts(Output& out, const BatteryFigures& battery, BatteryOrder order,
                       std::string_view separator)
{
    struct Figure {
        std::int16_t value;
        VoltsUnit unit;
    };
    // Both arrays are laid out average, highest, lowest, which the index below relies on. Averages
    // count millivolts and the extremes hundredths, so 6.75 V is 6750 in one and 675 in the other.
    const Figure main[] = {{battery.main_average, VoltsUnit::millivolts},
                           {battery.main_highest, VoltsUnit::hundredths},
                           {battery.main_lowest, VoltsUnit::hundredths}};
    const Figure sub[] = {{battery.sub_average, VoltsUnit::millivolts},
                          {battery.sub_highest, VoltsUnit::hundredths},
                          {battery.sub_lowest, VoltsUnit::hundredths}};
    for (const Figure* figures : {main, sub}) {
        for (int i = 0; i < 3; ++i) {
            // For lowest_first, 2 - i walks the array backwards: index 2 is the lowest, 1 the
            // highest, 0 the average.
            const Figure& figure = figures[order == BatteryOrder::average_first ? i : 2 - i];
            put_text(out, separator);
            put_volts(out, figure.value, figure.unit);
        }
    }
}

// 8500 minutes give 141 and 40; the hours are not folded into days.
void put_hours_and_minutes(Output& out, std::int64_t minutes)
{
    put_number(out, minutes / 60);
    put_text(out, " 時間 ");
    put_number(out, minutes % 60);
    put_text(out, " 分");
}

void put_minutes_and_seconds(Output& out, std::int64_t seconds)
{
    put_number(out, seconds / 60);
    put_text(out, " 分 ");
    put_number(out, seconds % 60);
    put_text(out, " 秒");
}

void append_year_month(Line& line, std::int64_t year, int month, MonthStyle style)
{
    bool iso = style == MonthStyle::iso;
    append_number(line, year, 4, iso ? Padding::zeros : Padding::spaces);
    append_text(line, iso ? "-" : "/");
    append_number(line, month, 2, Padding::zeros);
}

void put_year_month(Output& out, std::int64_t month_index, MonthStyle style)
{
    LineRoom room;
    Line line = line_in(room);
    // The index counts months from year 0, with January as 0: 23968 / 12 is 1997 and the remainder
    // 4 is May, hence the + 1.
    append_year_month(line, month_index / 12, static_cast<int>(month_index % 12) + 1, style);
    put_text(out, line_text(line));
}
