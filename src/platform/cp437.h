// Code page 437, the PC's character set, as Unicode: every byte is a glyph
// (0 and 0x20 are blanks, 0x01-0x1F the pictographs, 0x7F the house).
#pragma once
#include <cstdint>
#include <string>

char32_t cp437_to_unicode(uint8_t byte);
// Appends the UTF-8 form of a byte's glyph.
void cp437_append_utf8(std::string& out, uint8_t byte);
// Appends a code point as UTF-8.
void utf8_append(std::string& out, char32_t cp);
