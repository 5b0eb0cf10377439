// The running hours of the charges: one bar per charge of the main
// battery, in order, as high as its running hours, numbered below.
#pragma once

#include "history/battery_periods.h"
#include "platform/output.h"
#include "settings/window.h"

// The bars of `charges`; past 249 charges, where a bar would be narrower
// than 4 pixels, thin bars without titles, the strokes of one path.
void put_charge_hours_chart(Output& out, const PeriodSpan& charges, const WindowSettings& window);
