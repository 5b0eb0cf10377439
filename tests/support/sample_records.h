// Two records with the record listing lines that they give, written out by
// hand, and a settings line that every run accepts. A test that only needs
// to see whether a run read its log and listed it uses these.
#pragma once

#include <string>

#include "support/log_builder.h"

// 2 April 1997 9:40:00; main 2650 mV, readings 40 and 39; sub 2930 mV,
// readings 50 and 49; serial byte 0x21, 3 units.
inline const std::string kAprilRecord =
    bytes_of_hex("19 97 04 02 09 40 00 00 5A 0A 72 0B 28 27 32 31 00 00 21 00");
inline const std::string kAprilLine = "1997/04/02,09:40:00,2.65,2.66,2.64,2.93,2.94,2.91,  60\n";

// 31 December 2005 23:59:59; main 6000 mV, readings 0 and 0; sub 3000 mV,
// readings 255 and 255; serial byte 0xFF, 30 units.
inline const std::string kDecemberRecord =
    bytes_of_hex("20 05 12 31 23 59 59 00 70 17 B8 0B 00 00 FF FF 00 00 FF 00");
inline const std::string kDecemberLine = "2005/12/31,23:59:59,6.00,1.57,1.57,3.00,8.57,8.57, 600\n";

// 8:00 to 17:59, a record every 5 minutes.
inline const std::string kValidSettings = "8,17,5\n";
