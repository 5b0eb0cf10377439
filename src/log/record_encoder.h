// Writing a battery log record: the inverse of decode_log_record, for the
// log generator, the benchmarks and the tests' logs.
//
// encode_log_record writes the 20 bytes whose decoding gives the contents
// back: decode_log_record(bytes) holds the same date, time and battery
// figures, and the sum of the two serial counts. The bytes that nothing
// reads (7, 16, 17 and 19) are written 0.
//
// A reading in hundredths of a volt goes back to the byte that gives it:
// each of the 256 byte values gives a reading of its own (157 to 857, in
// steps of 2 or 3), so that byte is the only one. A value that no byte
// gives is written as the byte of the nearest reading, the lower one on a
// tie; values below 157 as byte 0, above 857 as byte 255.
//
// A BCD field of 0 to 99 is written with its two digits, 100 to 165 with
// a tens digit past 9 (10 to 15) as a malformed byte holds it, so that
// every value the decoding can give is written back to a byte giving it.
// The year is split into hundreds and last two as far as the hundreds go
// to 165: years 0 to 16665, all that a record can hold.
#pragma once

#include <cstdint>

#include "log/record.h"

// What one record holds, in the units of its decoding.
struct RecordContents {
    Date date;
    std::int16_t hour;
    std::int16_t minute;
    std::int16_t second;
    BatteryFigures battery;    // readings in hundredths of a volt
    std::uint8_t serial_low;   // the two counts of 20-second units of
    std::uint8_t serial_high;  // serial-port use, 0 to 15 each
};

// Writes the kLogRecordSize bytes of `contents` at `record`.
void encode_log_record(const RecordContents& contents, std::uint8_t* record);
