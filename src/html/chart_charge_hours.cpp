/*
 * Draws one SVG with a vertical bar for each charge in the span, in two passes. The first finds
 * the longest running time and fixes the hours axis from it; the second scales each bar to that
 * axis, and number labels follow below. Few charges become separate rectangles with titles, many
 * become strokes of a single path. Durations are in minutes, the axis in hours, and bar positions
 * and heights in tenths of a pixel. The span must hold at least one charge, since the spacing
 * divides by the count.
 */
#include "html/chart_charge_hours.h"

#include <algorithm>

#include "html/chart_svg.h"
#include "html/figure_text.h"
#include "html/html_text.h"

namespace {

constexpr int kChargeBarsRight = kChartWidth - 20;
constexpr int kChargeBarsRoom = kChargeBarsRight - kBarsLeft;
// A bar a charge with its title while the bars have 4 pixels or more; past
// that the bars are the strokes of one path: thousands of elements with
// titles would make the page large and show no more.
constexpr std::size_t kMostTitledBars = kChargeBarsRoom / 4;
constexpr std::int64_t kMostChargeLabels = 30;

// "充電 12 charge: 57 時間 15 分, 1997/05/12〜1997/05/23"
void put_charge_bar_title(Output& out, const PeriodSpan& charges, std::size_t i,
                          std::int64_t minutes)
{
    const BatteryPeriod& charge = charges.periods[i];
    put_text(out, "充電 ");
    // Counts on from the span's first number, so a span that starts at charge 10 titles its third
    // bar 12.
    put_number(out, static_cast<std::int64_t>(charges.first_number + i));
    put_text(out, " charge: ");
    put_hours_and_minutes(out, minutes);
    put_text(out, ", ");
    put_dates(out, charge.first.date, charge.last.date);
}

}  // namespace

void put_charge_hours_chart(Output& out, const PeriodSpan& charges, const WindowSettings& window)
{
    put_svg_start(out, "charge-hours", kChartWidth, kBarsBottom + 24,
                  "充電ごとの使用時間 (running hours of each charge, in order)");
    put_text(out, "<text class=\"axis-title\" x=\"4\" y=\"12\">時間 hours</text>\n");
    std::int64_t highest = 0;  // minutes
    for (std::size_t i = 0; i < charges.count; ++i)
        highest = std::max(highest, running_minutes(charges.periods[i], window.interval));
    std::int64_t step = count_step((highest + 59) / 60);
    // In hours, rounded up to a whole step so that no bar passes the top: 3435 minutes with a step
    // of 10 give (3435 + 599) / 600 = 6 steps, 60 hours. The minimum of one step keeps the
    // height's divisor above zero when all charges ran 0 minutes.
    std::int64_t axis_top =
        std::max<std::int64_t>(1, (highest + step * 60 - 1) / (step * 60)) * step;
    put_count_axis(out, axis_top, step, kChargeBarsRight);
    auto count = static_cast<std::int64_t>(charges.count);
    bool titled = charges.count <= kMostTitledBars;
    // Tenths of a pixel a bar, at most 60 pixels; thin bars are spread
    // over the whole width.
    std::int64_t pitch = std::min<std::int64_t>(kChargeBarsRoom * 10 / count, 600);
    auto x_of = [&](std::int64_t i) {
        // Thin bars multiply before dividing: adding up a truncated pitch could lose nearly a
        // tenth of a pixel a bar, up to 300 pixels over 3000 bars.
        return titled ? kBarsLeft * 10 + i * pitch
                      : kBarsLeft * 10 + i * kChargeBarsRoom * 10 / count;
    };
    if (!titled)
        put_text(out, "<path class=\"charge-bars\" d=\"");
    for (std::int64_t i = 0; i < count; ++i) {
        std::int64_t minutes =
            running_minutes(charges.periods[static_cast<std::size_t>(i)], window.interval);
        std::int64_t height = kBarsHeight * 10 * minutes / (axis_top * 60);
        // Each stroke runs from the baseline up to an absolute y. The path's d attribute stays
        // open until after the loop, so only path data may be written here.
        if (!titled) {
            put_text(out, "M");
            put_tenths(out, x_of(i));
            put_text(out, " ");
            put_number(out, kBarsBottom);
            put_text(out, "V");
            put_tenths(out, kBarsBottom * 10 - height);
            continue;
        }
        put_text(out, "<rect class=\"charge-bar\" x=\"");
        // A tenth of the pitch stays free on either side: a pitch of 60 pixels gives a bar of 48,
        // set in by 6.
        put_tenths(out, x_of(i) + pitch / 10);
        put_text(out, "\" y=\"");
        put_tenths(out, kBarsBottom * 10 - height);
        put_text(out, "\" width=\"");
        put_tenths(out, pitch * 8 / 10);
        put_text(out, "\" height=\"");
        put_tenths(out, height);
        put_text(out, "\"><title>");
        put_charge_bar_title(out, charges, static_cast<std::size_t>(i), minutes);
        put_text(out, "</title></rect>\n");
    }
    if (!titled)
        put_text(out, "\"/>\n");
    // Rounded up to keep within the limit: 30 charges are all numbered, 31 get every second
    // number, 16 labels.
    std::int64_t label_every = (count + kMostChargeLabels - 1) / kMostChargeLabels;
    for (std::int64_t i = 0; i < count; i += label_every) {
        put_text(out, "<text class=\"date-label\" x=\"");
        put_tenths(out, x_of(i) + (titled ? pitch / 2 : 0));
        put_text(out, "\" y=\"");
        put_number(out, kBarsBottom + 16);
        put_text(out, "\">");
        put_number(out, static_cast<std::int64_t>(charges.first_number) + i);
        put_text(out, "</text>\n");
    }
    put_text(out, "</svg>\n");
}
