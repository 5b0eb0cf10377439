/*
 * Builds a record's line field by field in the output's buffer, where end_line completes it with a
 * newline.
 */
#include "report/record_line.h"

#include "report/figures.h"
#include "report/line.h"

void print_record_line(Output& out, const DecodedRecord& record)
{
    Line line = start_line(out);
    append_date(line, record.date);
    append_text(line, ",");
    append_number(line, record.hour, 2, Padding::zeros);
    append_text(line, ":");
    append_number(line, record.minute, 2, Padding::zeros);
    append_text(line, ":");
    append_number(line, record.second, 2, Padding::zeros);
    // The separator passed here also precedes the first volts, so no comma is appended before.
    append_battery_volts(line, record.battery, ",");
    append_text(line, ",");
    append_number(line, serial_seconds(record.serial_units), 4);
    end_line(out, line);
}
