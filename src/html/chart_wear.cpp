#include "html/chart_wear.h"

#include <algorithm>
#include <string>
#include <vector>

#include "html/chart_svg.h"
#include "html/html_text.h"

namespace {

// A panel: its heading above the plot, the scale's labels left of it, the
// years (quarters) below it.
constexpr int kWearLeft = 60;
constexpr int kWearWidth = kChartWidth - kWearLeft - 20;
constexpr int kWearTop = 30;
constexpr int kWearPlotHeight = 160;
constexpr int kWearBottom = kWearTop + kWearPlotHeight;
constexpr int kWearHeight = kWearBottom + 34;
// A stretch without records this long or longer is shaded: a day is half
// a pixel wide over twenty years, two weeks 7 pixels.
constexpr std::int64_t kShadedGapDays = 14;
// At most this many labels along the bottom ("2003/04" takes about 50
// pixels).
constexpr std::int64_t kMostWearLabels = 12;

// Where the panel's calendar runs: from day number `first` to `last`.
struct WearAxis {
    std::int64_t first;
    std::int64_t last;
};

// The x of the start of day number `day`, in tenths of a pixel.
std::int64_t day_x(const WearAxis& axis, std::int64_t day)
{
    return kWearLeft * 10 + (day - axis.first) * kWearWidth * 10 / (axis.last - axis.first + 1);
}

// A figure of one panel: which of a charge's figures, in what unit on the
// scale, and the panel's words.
struct WearFigure {
    std::int64_t ChargeWear::*of_charge;
    std::int64_t WearGroup::*of_group;
    std::int64_t per_unit;  // 60 minutes an hour, 10 tenths a millivolt
    std::string_view chart_class;
    std::string_view heading;
    std::string_view label;
};

constexpr WearFigure kHoursFigure = {
    &ChargeWear::minutes,
    &WearGroup::median_minutes,
    60,
    "wear-chart hours",
    "充電ごとの使用時間 <tspan class=\"en\" lang=\"en\">Running hours of "
    "each complete charge</tspan> (時間 h)",
    "充電ごとの使用時間 (running hours of each complete charge)"};
constexpr WearFigure kFallFigure = {
    &ChargeWear::fall_tenths,
    &WearGroup::median_fall_tenths,
    10,
    "wear-chart fall",
    "使用 1 時間あたりの低下 <tspan class=\"en\" lang=\"en\">Fall per running "
    "hour</tspan> (mV/h)",
    "使用 1 時間あたりの低下 (fall per running hour, mV/h)"};

// The scale's top in the figure's units: a round step over the highest
// median and the charge that nine in ten lie below, at least one step.
struct WearScale {
    std::int64_t top;
    std::int64_t step;
};

WearScale wear_scale(const Wear& wear, const WearFigure& figure)
{
    std::vector<std::int64_t> values;
    for (const ChargeWear& charge : wear.charges)
        values.push_back(charge.*figure.of_charge);
    std::int64_t highest = 0;
    if (!values.empty()) {
        auto ninth = values.begin() + static_cast<std::ptrdiff_t>(values.size() * 9 / 10);
        std::nth_element(values.begin(), ninth, values.end());
        highest = *ninth;
    }
    for (const WearGroup& group : wear.line)
        highest = std::max(highest, group.*figure.of_group);
    std::int64_t units =
        std::max<std::int64_t>(1, (highest + figure.per_unit - 1) / figure.per_unit);
    std::int64_t step = count_step(units);
    return {(units + step - 1) / step * step, step};
}

// The y of `value` (in the figure's own measure), in tenths of a pixel,
// kept on the scale.
std::int64_t value_y(const WearScale& scale, const WearFigure& figure, std::int64_t value)
{
    std::int64_t top = scale.top * figure.per_unit;
    value = std::clamp<std::int64_t>(value, 0, top);
    return kWearBottom * 10 - kWearPlotHeight * 10 * value / top;
}

// Where the grid line of `value` stands, in tenths of a pixel.
std::int64_t scale_y(const WearScale& scale, std::int64_t value)
{
    return kWearBottom * 10 - kWearPlotHeight * 10 * value / scale.top;
}

void put_wear_scale(Output& out, const WearScale& scale)
{
    for (std::int64_t value = 0; value <= scale.top; value += scale.step) {
        put_grid_line(out, kWearLeft, kWearLeft + kWearWidth, scale_y(scale, value), "count-label");
        put_number(out, value);
        put_text(out, "</text>\n");
    }
}

// The scale's labels again on the strip kept in view.
void put_wear_strip(Output& out, const WearScale& scale)
{
    put_scale_strip_start(out, kWearLeft, kWearBottom + kStripBelowPlot);
    for (std::int64_t value = 0; value <= scale.top; value += scale.step) {
        put_axis_label_start(out, kWearLeft, scale_y(scale, value), "count-label");
        put_number(out, value);
        put_text(out, "</text>\n");
    }
    put_text(out, "</svg>\n");
}

void put_wear_tick(Output& out, std::int64_t x, std::int64_t group, bool by_quarter)
{
    put_text(out, "<line class=\"date-tick\" x1=\"");
    put_tenths(out, x);
    put_text(out, "\" x2=\"");
    put_tenths(out, x);
    put_text(out, "\" y1=\"");
    put_number(out, kWearTop);
    put_text(out, "\" y2=\"");
    put_number(out, kWearBottom + 5);
    put_text(out, "\"/><text class=\"date-label\" x=\"");
    put_tenths(out, x);
    put_text(out, "\" y=\"");
    put_number(out, kWearBottom + 18);
    put_text(out, "\">");
    put_number(out, by_quarter ? group / 4 : group);
    if (by_quarter) {
        put_text(out, group % 4 < 3 ? "/0" : "/");
        put_number(out, group % 4 * 3 + 1);
    }
    put_text(out, "</text>\n");
}

// A tick at each year's (quarter's) start within the axis, every 1, 2, 5,
// 10... of them, as few as keep to kMostWearLabels.
void put_wear_ticks(Output& out, const WearAxis& axis, bool by_quarter)
{
    std::int64_t first = wear_group_of(axis.first, by_quarter);
    if (wear_group_start(first, by_quarter) < axis.first)
        ++first;
    std::int64_t end = wear_group_of(axis.last, by_quarter) + 1;
    std::int64_t every = 1;
    for (std::int64_t candidate : {1, 2, 5, 10, 20, 50, 100}) {
        every = candidate;
        if ((end - first) / every + 1 <= kMostWearLabels)
            break;
    }
    for (std::int64_t group = first; group < end; ++group) {
        if (group % every == 0)
            put_wear_tick(out, day_x(axis, wear_group_start(group, by_quarter)), group, by_quarter);
    }
}

// A shade over each stretch of kShadedGapDays or more between two days.
void put_wear_gaps(Output& out, const WearAxis& axis, const PlacedDays& placed)
{
    for (std::size_t i = 1; i < placed.days.size(); ++i) {
        std::int64_t after = placed.days[i - 1].day_number + 1, next = placed.days[i].day_number;
        if (next - after < kShadedGapDays)
            continue;
        std::int64_t x = day_x(axis, after);
        put_text(out, "<rect class=\"wear-gap\" x=\"");
        put_tenths(out, x);
        put_text(out, "\" y=\"");
        put_number(out, kWearTop);
        put_text(out, "\" width=\"");
        put_tenths(out, day_x(axis, next) - x);
        put_text(out, "\" height=\"");
        put_number(out, kWearPlotHeight);
        put_text(out, "\"><title>記録なし no records ");
        put_text(out, dates_text(after, next - 1));
        put_text(out, "</title></rect>\n");
    }
}

// Each charge a dot, the strokes of one path: a twenty years' log has some
// 800 charges.
void put_wear_dots(Output& out, const Wear& wear, const WearAxis& axis, const WearScale& scale,
                   const WearFigure& figure)
{
    if (wear.charges.empty())
        return;
    put_text(out, "<path class=\"wear-dots\" d=\"");
    for (const ChargeWear& charge : wear.charges) {
        put_text(out, "M");
        put_tenths(out, (day_x(axis, charge.day_number) + day_x(axis, charge.day_number + 1)) / 2);
        put_text(out, " ");
        put_tenths(out, value_y(scale, figure, charge.*figure.of_charge));
        put_text(out, "h0");
    }
    put_text(out, "\"/>\n");
}

// The medians across their years (quarters), a step from one to the next
// and a break where one holds no charge.
void put_wear_medians(Output& out, const Wear& wear, const WearAxis& axis, const WearScale& scale,
                      const WearFigure& figure)
{
    if (wear.line.empty())
        return;
    put_text(out, "<path class=\"wear-median\" d=\"");
    std::int64_t previous_end = 0;
    for (std::size_t i = 0; i < wear.line.size(); ++i) {
        const WearGroup& group = wear.line[i];
        std::int64_t y = value_y(scale, figure, group.*figure.of_group);
        if (i > 0 && group.first_day == previous_end) {
            put_text(out, "V");
        } else {
            put_text(out, "M");
            put_tenths(out, day_x(axis, std::max(group.first_day, axis.first)));
            put_text(out, " ");
        }
        put_tenths(out, y);
        put_text(out, "H");
        put_tenths(out, day_x(axis, std::min(group.end_day, axis.last + 1)));
        previous_end = group.end_day;
    }
    put_text(out, "\"/>\n");
}

// Whether a charge lies above the scale, and so on its top edge.
bool beyond_scale(const Wear& wear, const WearScale& scale, const WearFigure& figure)
{
    return std::any_of(wear.charges.begin(), wear.charges.end(), [&](const ChargeWear& charge) {
        return charge.*figure.of_charge > scale.top * figure.per_unit;
    });
}

void put_wear_panel(Output& out, const Wear& wear, const PlacedDays& placed,
                    const WearFigure& figure)
{
    WearAxis axis = {placed.days.front().day_number, placed.days.back().day_number};
    WearScale scale = wear_scale(wear, figure);
    std::string_view each = wear.by_quarter ? "四半期" : "年";
    std::string label = std::string(figure.label) + " " + dates_text(axis.first, axis.last) + ", " +
                        std::to_string(wear.charges.size()) + " 回 charges, " + std::string(each) +
                        "ごとの中央値の線 (a line at the median of each " +
                        (wear.by_quarter ? "quarter" : "year") + "), 0〜" +
                        std::to_string(scale.top);
    put_wear_strip(out, scale);
    put_svg_start(out, figure.chart_class, kChartWidth, kWearHeight, label);
    put_text(out, "<text class=\"panel-title\" x=\"");
    put_number(out, kWearLeft);
    put_text(out, "\" y=\"16\">");
    put_text(out, figure.heading);
    put_text(out, "</text>\n<text class=\"legend\" x=\"");
    put_number(out, kWearLeft + kWearWidth);
    put_text(out, "\" y=\"16\">● 充電 charge　━ ");
    put_text(out, each);
    put_text(out, wear.by_quarter ? "ごとの中央値 median of each quarter"
                                  : "ごとの中央値 median of each year");
    if (beyond_scale(wear, scale, figure))
        put_text(out, "　上端の点は目盛り以上 <tspan lang=\"en\">on the top edge: beyond "
                      "the scale</tspan>");
    put_text(out, "</text>\n");
    put_wear_scale(out, scale);
    put_wear_gaps(out, axis, placed);
    put_wear_ticks(out, axis, wear.by_quarter);
    put_wear_dots(out, wear, axis, scale, figure);
    put_wear_medians(out, wear, axis, scale, figure);
    put_text(out, "</svg>\n</div>\n");
}

}  // namespace

void put_wear_chart(Output& out, const Wear& wear, const PlacedDays& placed)
{
    if (placed.days.empty())
        return;
    put_wear_panel(out, wear, placed, kHoursFigure);
    put_wear_panel(out, wear, placed, kFallFigure);
}
