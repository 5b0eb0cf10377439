// The record listing: one comma-separated line per record of the log, with
// the record's own figures, written as each record is read.
//
//   1997/04/02,09:40:00,2.65,2.66,2.64,2.93,2.94,2.91,  60
//   date, time, main average, highest and lowest, the same for the sub
//   battery (volts), serial-use seconds right-aligned in four characters.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/output.h"

// Writes the record line of the log record at `record` (kLogRecordSize
// bytes, any values).
void print_record_line(Output& out, const std::uint8_t* record);

// Writes the record lines of the `count` log records at `records`.
void print_record_lines(Output& out, const std::uint8_t* records, std::size_t count);
