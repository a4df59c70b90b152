/*
 * Converts text between UTF-8 in memory and Windows-1252 bytes in records. Decoding a record maps
 * each byte to a code point and encodes it as UTF-8. Encoding walks the text with AvkodaUtf8 and
 * maps each code point back through UnicodeTillCp1252, which inverts the 0x80–0x9F table.
 * Counting, cutting and the check for missing characters use the same decoder, so an invalid byte
 * counts as one character everywhere.
 */
#include "data/text1252.h"

#include <algorithm>
#include <array>
#include <vector>

namespace duktron {
namespace {

// 0x80..0x9F; the undefined bytes map to themselves.
constexpr std::array<char32_t, 32> kHogaKontroll = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Encodes one code point as one to four bytes; for example, U+00E4 gives 0xC0|(0xE4>>6) = 0xC3,
// then 0x80|(0xE4&0x3F) = 0xA4.
void LaggTillUtf8(std::string& ut, char32_t c) {
  if (c < 0x80) {
    ut.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    ut.push_back(static_cast<char>(0xC0 | (c >> 6)));
    ut.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    ut.push_back(static_cast<char>(0xE0 | (c >> 12)));
    ut.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    ut.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    ut.push_back(static_cast<char>(0xF0 | (c >> 18)));
    ut.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    ut.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    ut.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Returns the byte for a code point, or -1 when there is none. Below 0x80 and from 0xA0 to 0xFF
// the value is the byte itself; other values are searched for in the table, and their position
// gives the byte.
int UnicodeTillCp1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (int i = 0; i < 32; ++i)
    if (kHogaKontroll[i] == c) return 0x80 + i;
  return -1;
}

// Decodes one UTF-8 character at s[i]; advances i. Returns -1 for a byte
// that does not start a valid sequence (i advances by one).
long AvkodaUtf8(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int n = 0;
  char32_t c = 0;
  if ((b0 & 0xE0) == 0xC0) {
    n = 1;
    c = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    n = 2;
    c = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    n = 3;
    c = b0 & 0x07;
  } else {
    ++i;
    return -1;
  }
  // A sequence needing n continuation bytes must end inside the text; a three-byte lead (n = 2) at
  // i = 4 of a 6-byte text fails because 6 >= 6.
  if (i + n >= s.size()) {
    ++i;
    return -1;
  }
  for (int k = 1; k <= n; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return -1;
    }
    c = (c << 6) | (b & 0x3F);
  }
  // Overlong forms, values beyond U+10FFFF and surrogate halves are refused like a stray lead
  // byte, moving on by one byte only.
  static constexpr char32_t kMinst[4] = {0, 0x80, 0x800, 0x10000};
  if (c < kMinst[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++i;
    return -1;
  }
  i += n + 1;
  return static_cast<long>(c);
}

// A message names this many of the characters; a text of a thousand
// Chinese ones is said to have more, and is read no further.
constexpr std::size_t kNamndaTecken = 10;

}  // namespace

char32_t Cp1252TillUnicode(std::uint8_t b) {
  if (b >= 0x80 && b < 0xA0) return kHogaKontroll[b - 0x80];
  return b;
}

std::string FranCp1252(std::string_view bytes) {
  std::string ut;
  // Leaves room for a quarter more bytes, since each high byte grows to two or three UTF-8 bytes;
  // the string grows further when needed.
  ut.reserve(bytes.size() + bytes.size() / 4);
  for (char ch : bytes) LaggTillUtf8(ut, Cp1252TillUnicode(static_cast<std::uint8_t>(ch)));
  return ut;
}

std::string TillCp1252(std::string_view utf8) {
  std::string ut;
  ut.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    // The start is kept because on an invalid byte the decoder has already moved on by one.
    const std::size_t fore = i;
    const long c = AvkodaUtf8(utf8, i);
    if (c < 0) {
      ut.push_back(utf8[fore]);  // a stray byte: take it as it is
      continue;
    }
    const int b = UnicodeTillCp1252(static_cast<char32_t>(c));
    ut.push_back(b < 0 ? '?' : static_cast<char>(b));
  }
  return ut;
}

std::optional<std::string> Cp1252Hinder(std::string_view utf8) {
  std::vector<std::string> saknas;
  bool fler = false;
  std::size_t i = 0;
  // Stops as soon as an eleventh distinct missing character appears; the rest of the text is not
  // decoded.
  while (i < utf8.size() && !fler) {
    const std::size_t fore = i;
    const long c = AvkodaUtf8(utf8, i);
    // Invalid UTF-8 bytes are passed over, since encoding stores them as bytes themselves.
    if (c < 0 || UnicodeTillCp1252(static_cast<char32_t>(c)) >= 0) continue;
    std::string tecken(utf8.substr(fore, i - fore));
    if (std::find(saknas.begin(), saknas.end(), tecken) != saknas.end()) continue;
    if (saknas.size() == kNamndaTecken)
      fler = true;
    else
      saknas.push_back(std::move(tecken));
  }
  if (saknas.empty()) return std::nullopt;
  std::string lista;
  for (std::size_t k = 0; k < saknas.size(); ++k) {
    // "och" goes before the last name only when the list is complete; for a, b, c this gives "a",
    // "b" och "c". After a cut-off, every separator is a comma.
    if (k > 0) lista += k + 1 == saknas.size() && !fler ? " och " : ", ";
    lista += "\"" + saknas[k] + "\"";
  }
  if (fler) lista += " med flera";
  return (saknas.size() == 1 ? "tecknet " : "tecknen ") + lista +
         " finns inte i Windows-1252 och kan inte lagras";
}

// Counts decoder steps, so "Åb" (3 bytes) gives 2.
std::size_t AntalTecken(std::string_view utf8) {
  std::size_t n = 0, i = 0;
  while (i < utf8.size()) {
    AvkodaUtf8(utf8, i);
    ++n;
  }
  return n;
}

// Cuts at a character boundary; an n past the end returns the whole text, and 0 returns an empty
// one.
std::string ForstaTecken(std::string_view utf8, std::size_t n) {
  std::size_t i = 0, k = 0;
  while (i < utf8.size() && k < n) {
    AvkodaUtf8(utf8, i);
    ++k;
  }
  return std::string(utf8.substr(0, i));
}

std::string GemenaCp1252(std::string_view utf8) {
  std::string b = TillCp1252(utf8);
  for (char& ch : b) {
    auto u = static_cast<unsigned char>(ch);
    // Folds on the byte form, so any two characters the code page lacks have both become '?' and
    // compare equal.
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7))
      u = static_cast<unsigned char>(u + 0x20);
    else if (u == 0x8A || u == 0x8C || u == 0x8E)
      u = static_cast<unsigned char>(u + 0x10);
    else if (u == 0x9F)
      u = 0xFF;
    ch = static_cast<char>(u);
  }
  return FranCp1252(b);
}

bool LikaUtanSkiftlage(std::string_view a, std::string_view b) {
  return GemenaCp1252(a) == GemenaCp1252(b);
}

bool HarStyrtecken(std::string_view utf8) {
  // Bytes below 0x20 and 0x7F never occur inside a multi-byte UTF-8 sequence, so a byte scan finds
  // them without decoding.
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x20 || c == 0x7F) return true;
    // U+0080 to U+009F are C2 80 to C2 9F in UTF-8.
    if (c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) <= 0x9F)
      return true;
  }
  return false;
}

}  // namespace duktron
