// The daily table and the day listing: each day's figures as text rows.
//
// The table is a box 57 columns wide on a Shift-JIS screen: five header
// lines, one row per day, and a footer with the running time of LX (record
// total * interval) and the serial-use time (units * 20 s) over the whole
// log. The day listing has the same fields per day, separated by commas,
// with no header and no totals.
#pragma once

#include <cstdint>

#include "log/day_list.h"
#include "platform/output.h"

// Writes the five header lines of the table.
void print_table_header(Output& out);
// Writes the table row of `day`.
void print_table_row(Output& out, const DayEntry& day);
// Writes the day listing row of `day`.
void print_day_listing_row(Output& out, const DayEntry& day);
// Writes the four footer lines from the totals of the walk over the days.
void print_usage_totals(Output& out, std::int64_t record_total,
                        std::int64_t serial_total, int interval);
