// Expected report texts are written in the tests as readable UTF-8; the
// program writes Shift-JIS. These convert with the C library's iconv, so a
// test never shares the program's own byte strings.
#pragma once

#include <string>

// `utf8` in Shift-JIS (code page 932) bytes. Throws on text that has none.
std::string sjis(const std::string& utf8);
// Shift-JIS bytes `cp932` as UTF-8, for readable failure messages.
std::string utf8_of_sjis(const std::string& cp932);
