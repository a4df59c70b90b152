#pragma once
// Number texts. The screen and the reports show numbers with the system's
// decimal separator; formatting always writes a point first and swaps it.
// Nothing here depends on the C locale.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace duktron {

// Swaps the first separator of the other kind to the system's one.
std::string DecimalFormat(std::string_view t, bool decimalPunkt);

// For whole-number fields: a text holding "," or "." loses its last
// character; `pip` is set when that happened (the caller beeps).
std::string NoDecimal(std::string_view x, bool* pip = nullptr);

// Removes every blank and reads a whole number ("" -> 0). Throws
// KonverteringsFel for anything else or a value outside 16 bits.
std::int16_t TaBortBlanktecken(std::string_view x);

// A number with exactly `decimaler` decimals and a point, rounded from the
// exact value, halves to the even neighbour.
std::string Fast(double v, int decimaler);
// Rounds to the nearest whole number, halves to the even neighbour.
double Avrunda(double v);
// Whole number text, halves to even ("2.5" -> "2").
std::string Hel(double v);
// The shortest form of a number with at most 15 significant digits and a
// point ("20", "1.2", "0.0000151").
std::string Kortform(double v);

// Reads a real number written with the system's separator (a comma when
// `decimalPunkt` is false); blanks around it are allowed, an exponent too.
// Empty or anything else gives no value.
std::optional<double> LasTal(std::string_view t, bool decimalPunkt);
// The same, throwing KonverteringsFel naming the text.
double TextTillTal(std::string_view t, bool decimalPunkt);
// Why a number cannot go into a record's 32-bit float, or nothing when it
// can: a value other than 0 that the float would hold as 0 (below about
// 1.4e-45) or as infinity (above about 3.4e38) would be stored as another
// number than the designer wrote.
std::optional<std::string> Float32Hinder(double v);
// Reads a whole number: blanks around, at most one sign, digits, within
// 64 bits. Anything else ("--5", "+-5", "5.0", a value past 64 bits) gives
// no value; the caller names the field and the range it wants.
std::optional<long long> LasHeltal(std::string_view t);

}  // namespace duktron
