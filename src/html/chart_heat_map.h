// The heat map: one inline SVG per year, weeks as columns and weekdays as
// rows, one cell per day at its date, shaded by its running hours (classes
// h0 to h4), months marked. Days missing from the log leave their cells
// out.
#pragma once

#include "history/calendar.h"
#include "platform/output.h"
#include "settings/window.h"

// The maps of the years of the days of `placed`; nothing when there are none.
void put_heat_map(Output& out, const PlacedDays& placed, const WindowSettings& window);

// The legend of the heat map's shades, as HTML.
void put_heat_map_key(Output& out);
