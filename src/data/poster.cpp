/*
 * Encodes and decodes the fixed-size records of the project files, and gives the defaults of a new
 * section and of the general record, the parsing of roughness texts and the manufacturer index.
 * Each record kind is walked field by field through its table, with one template per direction, so
 * a field added to a table changes reading and writing alike. Numbers are little-endian. A text
 * takes a length byte followed by kapacitet CP1252 bytes, kapacitet + 1 bytes in all.
 */
#include "data/poster.h"

#include <cmath>
#include <cstring>

#include "data/enheter.h"
#include "data/fel.h"
#include "data/falttabell.h"
#include "data/taltext.h"
#include "data/text1252.h"

namespace duktron {
namespace {

// Little-endian fields at fixed offsets.
void KodaI16(std::uint8_t* ut, std::int16_t v) {
  // The cast to unsigned keeps the two's-complement bits, so -2 is stored as the bytes FE FF.
  const auto u = static_cast<std::uint16_t>(v);
  ut[0] = static_cast<std::uint8_t>(u & 0xFF);
  ut[1] = static_cast<std::uint8_t>(u >> 8);
}
std::int16_t AvkodaI16(const std::uint8_t* in) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(in[0] | (in[1] << 8)));
}
void KodaF32(std::uint8_t* ut, float v) {
  std::uint32_t u;
  // memcpy takes the float's bits as an integer; the shifts then write the low byte first whatever
  // the host's byte order.
  std::memcpy(&u, &v, 4);
  for (int i = 0; i < 4; ++i) ut[i] = static_cast<std::uint8_t>(u >> (8 * i));
}
float AvkodaF32(const std::uint8_t* in) {
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(in[i]) << (8 * i);
  float v;
  std::memcpy(&v, &u, 4);
  return v;
}

// Every record kind is walked through its table (falttabell.h), the same
// table both ways.
template <class P>
void KodaTabell(const P& p, std::uint8_t* ut) {
  // Zeroing first leaves every byte that no field writes at 0.
  std::memset(ut, 0, P::kStorlek);
  for (const auto& f : Posttabell<P>()) {
    switch (f.lagring) {
      case Lagring::Text:
        // The last door: a character the code page lacks is refused here
        // should an entry have let it through, never stored as '?'.
        if (const auto hinder = Cp1252Hinder(p.*(f.text)))
          throw KonverteringsFel("Fältet " + std::string(f.namn) + ": " + *hinder + ".");
        KodaText(ut + f.offset, f.kapacitet, p.*(f.text));
        break;
      case Lagring::I16: KodaI16(ut + f.offset, p.*(f.i16)); break;
      case Lagring::F32: KodaF32(ut + f.offset, p.*(f.f32)); break;
      case Lagring::Byte: ut[f.offset] = p.*(f.byte); break;
      case Lagring::Reserv: {
        // The reserved bytes are copied verbatim both ways, so a record read by Avkoda and written
        // by Koda keeps them as they were.
        const auto r = f.Reserverade(p);
        std::memcpy(ut + f.offset, r.data(), r.size());
        break;
      }
    }
  }
}

template <class P>
void AvkodaTabell(const std::uint8_t* in, P& p) {
  for (const auto& f : Posttabell<P>()) {
    switch (f.lagring) {
      // A stored length beyond the field's capacity throws FaltFel instead of reading into the
      // next field.
      case Lagring::Text: p.*(f.text) = AvkodaText(in + f.offset, f.kapacitet, f.namn); break;
      case Lagring::I16: p.*(f.i16) = AvkodaI16(in + f.offset); break;
      case Lagring::F32: p.*(f.f32) = AvkodaF32(in + f.offset); break;
      case Lagring::Byte: p.*(f.byte) = in[f.offset]; break;
      case Lagring::Reserv: {
        const auto r = f.Reserverade(p);
        std::memcpy(r.data(), in + f.offset, r.size());
        break;
      }
    }
  }
}

}  // namespace

void KodaText(std::uint8_t* ut, std::size_t kapacitet, const std::string& utf8) {
  std::string b = TillCp1252(utf8);
  // CP1252 has one byte per character, so the cut to kapacitet bytes never splits a character.
  if (b.size() > kapacitet) b.resize(kapacitet);
  // kapacitet + 1 clears the length byte and every text byte, so the unused tail of a shortened
  // text is 0.
  std::memset(ut, 0, kapacitet + 1);
  ut[0] = static_cast<std::uint8_t>(b.size());
  std::memcpy(ut + 1, b.data(), b.size());
}

std::string AvkodaText(const std::uint8_t* in, std::size_t kapacitet, const char* falt) {
  const std::size_t n = in[0];
  if (n > kapacitet)
    throw FaltFel("textfältet " + std::string(falt) + " anger längden " + std::to_string(n) +
                  " men rymmer bara " + std::to_string(kapacitet) + " tecken");
  return FranCp1252(std::string_view(reinterpret_cast<const char*>(in + 1), n));
}

std::string KapadText(const std::string& utf8, std::size_t kapacitet) {
  // The text as it would read back after being stored: converted to the code page, cut to the
  // capacity, converted back.
  return FranCp1252(TillCp1252(utf8).substr(0, kapacitet));
}

Sektionspost TomSektion(float ytrahetKanal) {
  Sektionspost s;
  // A new section starts with reduction factor 1 and the given duct roughness; every other field
  // keeps its default.
  s.RedFakt = 1.0f;
  s.Ytrahet = ytrahetKanal;
  return s;
}

void KopieraIndata(const Sektionspost& fran, Sektionspost& till) {
  for (const auto& f : kSektionsfalt)
    if (f.indata) f.Kopiera(fran, till);
}

Allmanpost StandardAllman() {
  Allmanpost a;
  a.Version = Allmanpost::kVersion;
  a.YtrahetKanal = "0.025";
  a.YtrahetIsol = "0.900";
  a.TextStorlek = 10;
  a.RadAvst = 15;
  a.LuftTemp = 20.0f;
  a.SlutTryck = 0.0f;
  // The page shows the air data of 20 °C rounded as it displays them:
  // 1.20 kg/m3 and 1.510 E-5 m2/s.
  a.Densitet = static_cast<float>(1.20);
  // The viscosity is stored divided by kViskositetSkala, so the page's 1.510 reads back after
  // multiplying.
  a.Viskositet = static_cast<float>(1.510 / kViskositetSkala);
  a.EnhetLs = 1;
  a.Fabrikat = kFabrikatAndra;
  return a;
}

double YtrahetTal(std::string_view text, std::string_view falt) {
  // Stored with either separator, depending on the system that typed it.
  if (const auto v = LasTal(DecimalFormat(text, true), true)) return *v;
  throw KonverteringsFel("Ytråheten " + std::string(falt) + " '" + std::string(text) +
                         "' är inget tal.");
}

double StandardYtrahet(const Allmanpost& a, bool isolerad) {
  return isolerad ? YtrahetTal(a.YtrahetIsol, "YtrahetIsol") : YtrahetTal(a.YtrahetKanal, "YtrahetKanal");
}

int FabrikatIndex(float fabrikat) {
  if (!std::isfinite(fabrikat)) return -1;
  // Rounding to the nearest whole number lets a stored float near ±100 match: 99.6 gives index 1,
  // -100 gives 0, anything else gives -1, as do NaN and infinity.
  const double r = std::nearbyint(static_cast<double>(fabrikat));
  if (r == -100.0) return 0;
  if (r == 100.0) return 1;
  return -1;
}

void Koda(const Sektionspost& p, std::uint8_t* ut) { KodaTabell(p, ut); }
void Koda(const Allmanpost& p, std::uint8_t* ut) { KodaTabell(p, ut); }
void Koda(const Felpost& p, std::uint8_t* ut) { KodaTabell(p, ut); }
void Koda(const Materialpost& p, std::uint8_t* ut) { KodaTabell(p, ut); }
void Koda(const Anvandarpost& p, std::uint8_t* ut) { KodaTabell(p, ut); }

void Avkoda(const std::uint8_t* in, Sektionspost& p) { AvkodaTabell(in, p); }
void Avkoda(const std::uint8_t* in, Allmanpost& p) { AvkodaTabell(in, p); }
void Avkoda(const std::uint8_t* in, Felpost& p) { AvkodaTabell(in, p); }
void Avkoda(const std::uint8_t* in, Materialpost& p) { AvkodaTabell(in, p); }
void Avkoda(const std::uint8_t* in, Anvandarpost& p) { AvkodaTabell(in, p); }

}  // namespace duktron
