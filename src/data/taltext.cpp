/*
 * Converts between numbers and text without the C locale, using to_chars and from_chars, with a
 * flag choosing point or comma as the decimal separator. LasTal checks a narrow grammar and passes
 * a normalized string to from_chars, and LasHeltal does the same for integers. Fast, Hel and
 * Kortform format numbers, writing non-finite values as NAN, INF or -INF. Smaller helpers swap
 * decimal separators, read int16 input and test whether a value survives storage as a 32-bit
 * float.
 */
#include "data/taltext.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "data/fel.h"

namespace duktron {
namespace {

bool ArBlank(char c) { return c == ' ' || c == '\t'; }

// Only spaces and tabs are trimmed; other whitespace makes the text invalid for the readers.
std::string_view Trimma(std::string_view t) {
  while (!t.empty() && ArBlank(t.front())) t.remove_prefix(1);
  while (!t.empty() && ArBlank(t.back())) t.remove_suffix(1);
  return t;
}

std::string EjTal(double v) {
  if (std::isnan(v)) return "NAN";
  return v < 0 ? "-INF" : "INF";
}

// A text of only zeros (and a point) after rounding has no sign.
void UtanMinusNoll(std::string& s) {
  // Example: -0.004 at 2 decimals formats as "-0.00", which becomes "0.00".
  if (s.empty() || s[0] != '-') return;
  for (std::size_t i = 1; i < s.size(); ++i)
    if (s[i] != '0' && s[i] != '.') return;
  s.erase(0, 1);
}

}  // namespace

std::string DecimalFormat(std::string_view t, bool decimalPunkt) {
  std::string s(t);
  const char fran = decimalPunkt ? ',' : '.';
  const char till = decimalPunkt ? '.' : ',';
  // Only the first separator found is replaced. Example with decimalPunkt true: "1,5" becomes
  // "1.5".
  const auto pos = s.find(fran);
  if (pos != std::string::npos) s[pos] = till;
  return s;
}

std::string NoDecimal(std::string_view x, bool* pip) {
  if (pip) *pip = false;
  // When a comma or point appears anywhere, only the last character is dropped. Example: "12,"
  // gives "12" and sets *pip.
  if (x.find_first_of(",.") != std::string_view::npos) {
    if (pip) *pip = true;
    return std::string(x.substr(0, x.size() - 1));
  }
  return std::string(x);
}

std::int16_t TaBortBlanktecken(std::string_view x) {
  std::string s;
  // Spaces are removed anywhere, so "1 200" reads as 1200. A text of only spaces gives 0, and a
  // value outside -32768..32767 throws.
  for (char c : x)
    if (c != ' ') s.push_back(c);
  if (s.empty()) return 0;
  const auto v = LasHeltal(s);
  if (!v || *v < std::numeric_limits<std::int16_t>::min() ||
      *v > std::numeric_limits<std::int16_t>::max())
    throw KonverteringsFel("'" + std::string(x) + "' är inte ett giltigt heltal.");
  return static_cast<std::int16_t>(*v);
}

std::string Fast(double v, int decimaler) {
  if (!std::isfinite(v)) return EjTal(v);
  char buf[400];
  // to_chars rounds the exact binary value, ties to even: no locale involved.
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimaler);
  std::string s(buf, r.ptr);
  UtanMinusNoll(s);
  return s;
}

// nearbyint follows the current rounding mode; in the default mode ties go to even, so 2.5 gives 2
// and 3.5 gives 4.
double Avrunda(double v) { return std::nearbyint(v); }

std::string Hel(double v) { return Fast(v, 0); }

std::string Kortform(double v) {
  if (!std::isfinite(v)) return EjTal(v);
  if (v == 0) return "0";
  char buf[64];
  // A precision of 14 after the point gives 15 significant digits.
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
  std::string s(buf, r.ptr);  // [-]d.ddddddddddddddde[+-]xx
  const bool neg = s[0] == '-';
  if (neg) s.erase(0, 1);
  const auto e = s.find('e');
  const int exp = std::stoi(s.substr(e + 1));
  // The mantissa digits are taken without the point, and trailing zeros are then dropped, keeping
  // at least one digit.
  std::string siffror = s.substr(0, 1) + s.substr(2, e - 2);
  while (siffror.size() > 1 && siffror.back() == '0') siffror.pop_back();
  std::string ut;
  // Exponents from -5 to 14 print plainly, others in E-form. Examples: 1234.5 has digits "12345"
  // with exponent 3, so 4 integer digits give "1234.5"; 0.00012 gives "0." plus three zeros plus
  // "12"; 1e15 gives "1E15".
  if (exp < -5 || exp >= 15) {
    ut = siffror.substr(0, 1);
    if (siffror.size() > 1) ut += "." + siffror.substr(1);
    ut += "E" + std::to_string(exp);
  } else if (exp < 0) {
    ut = "0." + std::string(static_cast<std::size_t>(-exp - 1), '0') + siffror;
  } else {
    const auto hel = static_cast<std::size_t>(exp) + 1;
    if (siffror.size() <= hel) {
      ut = siffror + std::string(hel - siffror.size(), '0');
    } else {
      ut = siffror.substr(0, hel) + "." + siffror.substr(hel);
    }
  }
  return neg ? "-" + ut : ut;
}

// Accepts an optional sign, digits, an optional separator with more digits (at least one digit
// overall), and an optional exponent with at least one digit; nothing may follow. With
// decimalPunkt false, "1,5" is accepted and "1.5" is refused. Inf, nan and hex forms never pass
// the digit checks.
std::optional<double> LasTal(std::string_view t, bool decimalPunkt) {
  t = Trimma(t);
  const char sep = decimalPunkt ? '.' : ',';
  std::string s;
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    // A '+' is dropped rather than copied because from_chars does not accept a leading plus sign.
    if (t[i] == '-') s.push_back('-');
    ++i;
  }
  int siffror = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
    s.push_back(t[i++]);
    ++siffror;
  }
  if (i < t.size() && t[i] == sep) {
    s.push_back('.');
    ++i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
      s.push_back(t[i++]);
      ++siffror;
    }
  }
  if (siffror == 0) return std::nullopt;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    s.push_back('e');
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
      if (t[i] == '-') s.push_back('-');
      ++i;
    }
    int exp = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
      s.push_back(t[i++]);
      ++exp;
    }
    if (exp == 0) return std::nullopt;
  }
  if (i != t.size()) return std::nullopt;
  double v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // A value outside double's range gives nothing rather than an infinity.
  if (r.ec == std::errc::result_out_of_range) return std::nullopt;
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

double TextTillTal(std::string_view t, bool decimalPunkt) {
  const auto v = LasTal(t, decimalPunkt);
  // The message quotes the input as given, untrimmed.
  if (!v) throw KonverteringsFel("'" + std::string(t) + "' är inte ett giltigt tal.");
  return *v;
}

std::optional<std::string> Float32Hinder(double v) {
  const float f = static_cast<float>(v);
  // Example: 1e-50 becomes 0.0f, and 1e39 exceeds the largest float. A NaN or infinite input
  // passes unchanged.
  if (v != 0.0 && f == 0.0f) return "ligger för nära 0 och skulle lagras som 0";
  if (std::isfinite(v) && std::isinf(f)) return "är för stort för att lagras";
  return std::nullopt;
}

std::optional<long long> LasHeltal(std::string_view t) {
  // Example: " -9223372036854775808 " gives the smallest long long, while "--5" and "5x" give
  // nothing.
  t = Trimma(t);
  std::size_t i = 0;
  bool neg = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    neg = t[i] == '-';
    ++i;
  }
  // Digits only after the one sign: from_chars would take a second sign.
  if (i == t.size() || t[i] < '0' || t[i] > '9') return std::nullopt;
  unsigned long long belopp = 0;
  const auto r = std::from_chars(t.data() + i, t.data() + t.size(), belopp);
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::nullopt;
  // The magnitude of the smallest value is one more than that of the
  // largest; negating in unsigned arithmetic never overflows.
  constexpr auto kStorsta = static_cast<unsigned long long>(std::numeric_limits<long long>::max());
  if (belopp > kStorsta + (neg ? 1u : 0u)) return std::nullopt;
  if (!neg) return static_cast<long long>(belopp);
  return belopp == kStorsta + 1u ? std::numeric_limits<long long>::min()
                                 : -static_cast<long long>(belopp);
}

}  // namespace duktron
