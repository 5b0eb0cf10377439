#include "report/record_line.h"

#include "report/line.h"

// A decoded record's line has at most 64 characters (a year of five digits,
// BCD values of three, six volts), so it is written in place in the room of
// a whole line buffer.
void print_record_line(Output& out, const DecodedRecord& record)
{
    char* at = start_line(out, kLineBufferSize);
    at = write_date(at, record.date);
    *at++ = ',';
    at = write_zero_padded(at, record.hour, 2);
    *at++ = ':';
    at = write_zero_padded(at, record.minute, 2);
    *at++ = ':';
    at = write_zero_padded(at, record.second, 2);
    at = write_battery_volts(at, record.battery, ',');
    *at++ = ',';
    at = write_number(at, record.serial_units * kSerialUnitSeconds, 4);
    end_line(out, at);
}
