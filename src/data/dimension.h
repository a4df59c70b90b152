#pragma once
// Dimension texts of a section: a diameter ("200") or width and height
// joined by an asterisk ("600*300"). The section editor's aids may add a
// suffix after "-" or "/" ("400*300-ISO"); the numbers are always read from
// the part before it.
#include <array>
#include <string_view>

namespace duktron {

// Standard sizes, mm. Circular ducts by EN 1506: the main series, and the
// additional sizes a designer may also choose.
inline constexpr std::array<int, 14> kCirkStorlekar = {63,  80,  100, 125, 160, 200,  250,
                                                        315, 400, 500, 630, 800, 1000, 1250};
inline constexpr std::array<int, 8> kCirkTillaggsstorlekar = {150, 300, 355, 450,
                                                               560, 710, 900, 1120};
// The sides of rectangular ducts the section page offers, for width and
// height alike.
inline constexpr std::array<int, 17> kRektStorlekar = {100,  150,  200,  300,  400,  500,
                                                        600,  700,  800,  900,  1000, 1100,
                                                        1200, 1400, 1600, 1800, 2000};

// The part of a dimension text before its first "-" or "/"; the whole text
// when it holds neither.
std::string_view DimGrund(std::string_view dimension);

// True when the base of the text (DimGrund) is one whole number or two whole
// numbers joined by one "*", each starting with a digit 1 to 9: "200",
// "400*200" and "400*300-ISO" are valid; "", "0", "200.5", "12a", "1*0",
// "200*05" and "400*200*" are not.
bool DimensionGiltig(std::string_view dimension);

}  // namespace duktron
