#pragma once
// Text fields of the project files: a length byte followed by a fixed area of
// Windows-1252 characters. In memory every text is UTF-8.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace duktron {

// One Windows-1252 byte as a Unicode code point. The five bytes the code
// page leaves undefined (81, 8D, 8F, 90, 9D) map to the C1 controls of the
// same value, so every one of the 256 bytes survives a round trip.
char32_t Cp1252TillUnicode(std::uint8_t b);

// Windows-1252 bytes -> UTF-8.
std::string FranCp1252(std::string_view bytes);

// UTF-8 -> Windows-1252 bytes. A character the code page lacks becomes '?'
// (for comparing and measuring; what is stored is refused first, see
// Cp1252Hinder); invalid UTF-8 bytes are taken as Windows-1252 bytes
// themselves.
std::string TillCp1252(std::string_view utf8);

// Why a text cannot be stored in a record, or nothing when it can: the
// characters the code page lacks, each named once in the order they first
// appear ("tecknen \"日\", \"本\" och \"✓\" finns inte i Windows-1252 och kan
// inte lagras"). The one text for duktron-cli, the CSV reader, the window's
// fields and the record encoder; callers put the field's name in front.
std::optional<std::string> Cp1252Hinder(std::string_view utf8);

// Number of Windows-1252 characters a UTF-8 text occupies.
std::size_t AntalTecken(std::string_view utf8);

// The first n characters of a UTF-8 text.
std::string ForstaTecken(std::string_view utf8, std::size_t n);

// Lower case as the Windows code page knows it (A-Z, À-Þ except ×, Š, Œ, Ž, Ÿ).
std::string GemenaCp1252(std::string_view utf8);

// Equal when compared without regard to letter case.
bool LikaUtanSkiftlage(std::string_view a, std::string_view b);

// Whether a text holds a control character (U+0000 to U+001F, U+007F to
// U+009F, tabs and line breaks too): none has a place in a one-line field,
// and printed raw they steer the terminal that shows them.
bool HarStyrtecken(std::string_view utf8);

}  // namespace duktron
