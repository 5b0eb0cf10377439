#include "report/record_line.h"

#include "report/line.h"

void print_record_line(Output& out, const DayEntry& record)
{
    Line line;
    append_date(line, record);
    append_text(line, ",");
    append_zero_padded(line, record.hour, 2);
    append_text(line, ":");
    append_zero_padded(line, record.minute, 2);
    append_text(line, ":");
    append_zero_padded(line, record.second, 2);
    append_battery_volts(line, record, ',');
    append_text(line, ",");
    append_number(line, record.serial_units * kSerialUnitSeconds, 4);
    put_line(out, line);
}
