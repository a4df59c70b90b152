#pragma once
// Dimension texts of a section: a diameter ("200") or width and height
// joined by an asterisk ("600*300"). The section editor's aids may add a
// suffix after "-" or "/" ("400*300-ISO"); the numbers are always read from
// the part before it.
#include <string_view>

namespace duktron {

// The part of a dimension text before its first "-" or "/"; the whole text
// when it holds neither.
std::string_view DimGrund(std::string_view dimension);

// True when the base of the text (DimGrund) is one whole number or two whole
// numbers joined by one "*", each starting with a digit 1 to 9: "200",
// "400*200" and "400*300-ISO" are valid; "", "0", "200.5", "12a", "1*0",
// "200*05" and "400*200*" are not.
bool DimensionGiltig(std::string_view dimension);

}  // namespace duktron
