// The wear chart: two inline SVG panels over the calendar of the days, one
// of each complete charge's running hours and one of its fall per running
// hour (mV/h), each charge a dot at the date its first record has, and the
// median of each year (each quarter, under three years of days) a line
// across it, broken where a year or quarter holds no charge. Stretches of
// two weeks and more without records are shaded. The scale reaches the
// highest median and nine charges in ten; the few beyond it, and the rises
// of a fall below 0, sit on its edge.
#pragma once

#include "history/calendar.h"
#include "history/wear.h"
#include "platform/output.h"

// The panels of `wear` over the days of `placed`; nothing when there are
// no days.
void put_wear_chart(Output& out, const Wear& wear, const PlacedDays& placed);
