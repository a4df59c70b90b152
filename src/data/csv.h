#pragma once
// Section inputs as CSV: UTF-8, semicolons, one header row with the record's
// field names, flows in l/s, numbers with a point or a comma. For networks
// prepared in a spreadsheet.
#include <string>
#include <string_view>
#include <vector>

#include "data/poster.h"

namespace duktron {

struct Csvlasning {
  Sektionsfil sektioner;          // element 0 is record 0 (zeros)
  std::vector<std::string> fel;   // "rad L, kolumn C (Fält): ..." for every bad value
};

// Reads the sections of a CSV text. Sections that give no roughness take the
// general default (the insulated one for insulated ducts), no reduction
// factor means 1, and a section without damper has no throttling range.
// Nothing is usable when `fel` is not empty.
Csvlasning LasSektionerCsv(std::string_view text, const Allmanpost& allman);

// The input fields of sections 1..N as CSV, every float in the shortest text
// that reads back as the same value.
std::string SkrivSektionerCsv(const Sektionsfil& sektioner);

}  // namespace duktron
