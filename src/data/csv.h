#pragma once
// Section inputs as CSV, for networks prepared in a spreadsheet: one header
// row naming the columns (the record's field names, or the same with Swedish
// letters, in any letter case), separated by ';', ',' or tab as the header
// row shows, UTF-8 or else Windows-1252, flows in l/s, numbers with a point
// or a comma.
#include <string>
#include <string_view>
#include <vector>

#include "data/poster.h"

namespace duktron {

struct Csvlasning {
  Sektionsfil sektioner;          // element 0 is record 0 (zeros)
  // "rad L, kolumn C (Fält): ..." for every bad value, in file order; after
  // the first kCsvMaxFel a last line says how many more there were.
  std::vector<std::string> fel;
  bool windows1252 = false;       // the bytes were no UTF-8 and were read as Windows-1252
  char avgransare = ';';          // as found in the header row
};

// Messages listed before the rest are only counted.
inline constexpr std::size_t kCsvMaxFel = 50;

// Reads the sections of a CSV text. Sections that give no roughness take the
// general default (the insulated one for insulated ducts), no reduction
// factor means 1, and a section without damper has no throttling range.
// Nothing is usable when `fel` is not empty; a file with no sections is an
// error too. Time is linear in the text's length whatever it holds, and
// messages show at most a short excerpt of a field.
Csvlasning LasSektionerCsv(std::string_view text, const Allmanpost& allman);

enum class Csvform {
  // UTF-8, ';', LF, the field names, every float in its shortest text.
  Standard,
  // What a Swedish spreadsheet opens as it is: Windows-1252, ';', CRLF, the
  // Swedish column names and a decimal comma (never an exponent).
  Kalkylprogram,
};

// The input fields of sections 1..N as CSV. Either form reads back through
// LasSektionerCsv as the very same records.
std::string SkrivSektionerCsv(const Sektionsfil& sektioner, Csvform form = Csvform::Standard);

}  // namespace duktron
