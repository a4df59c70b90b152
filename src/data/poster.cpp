#include "data/poster.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "data/falttabell.h"
#include "data/taltext.h"
#include "data/text1252.h"

namespace duktron {
namespace {

// Little-endian fields at fixed offsets.
void KodaI16(std::uint8_t* ut, std::int16_t v) {
  const auto u = static_cast<std::uint16_t>(v);
  ut[0] = static_cast<std::uint8_t>(u & 0xFF);
  ut[1] = static_cast<std::uint8_t>(u >> 8);
}
std::int16_t AvkodaI16(const std::uint8_t* in) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(in[0] | (in[1] << 8)));
}
void KodaF32(std::uint8_t* ut, float v) {
  std::uint32_t u;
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

// A record is a list of fields; one table per record type drives both ways.
template <class P>
struct Falt {
  enum Slag { Text, I16, F32, Byte } slag;
  std::size_t offset;
  std::size_t kapacitet;  // texts only
  const char* namn;
  std::string P::*text = nullptr;
  std::int16_t P::*i16 = nullptr;
  float P::*f32 = nullptr;
  std::uint8_t P::*byte = nullptr;
};

template <class P>
Falt<P> T(std::size_t off, std::size_t kap, const char* n, std::string P::*m) {
  Falt<P> f{Falt<P>::Text, off, kap, n};
  f.text = m;
  return f;
}
template <class P>
Falt<P> I(std::size_t off, const char* n, std::int16_t P::*m) {
  Falt<P> f{Falt<P>::I16, off, 0, n};
  f.i16 = m;
  return f;
}
template <class P>
Falt<P> F(std::size_t off, const char* n, float P::*m) {
  Falt<P> f{Falt<P>::F32, off, 0, n};
  f.f32 = m;
  return f;
}
template <class P>
Falt<P> B(std::size_t off, const char* n, std::uint8_t P::*m) {
  Falt<P> f{Falt<P>::Byte, off, 0, n};
  f.byte = m;
  return f;
}

using Fe = Felpost;
const std::vector<Falt<Fe>>& FelFalt() {
  static const std::vector<Falt<Fe>> f = {
      I<Fe>(0, "StrackNr", &Fe::StrackNr), T<Fe>(2, 10, "StartNr", &Fe::StartNr),
      T<Fe>(13, 10, "SlutNr", &Fe::SlutNr), T<Fe>(24, 40, "Meddelande", &Fe::Meddelande)};
  return f;
}

using M = Materialpost;
const std::vector<Falt<M>>& MaterialFalt() {
  static const std::vector<Falt<M>> f = {
      T<M>(0, 15, "Typ", &M::Typ), T<M>(16, 30, "Benamning", &M::Benamning),
      F<M>(47, "Mangd", &M::Mangd), T<M>(51, 2, "Enhet", &M::Enhet)};
  return f;
}

using U = Anvandarpost;
const std::vector<Falt<U>>& AnvandarFalt() {
  static const std::vector<Falt<U>> f = {T<U>(0, 20, "Namn", &U::Namn),
                                         T<U>(21, 255, "Katalog", &U::Katalog)};
  return f;
}

// The section and general records follow the shared field table; the
// reserved bytes of the general record are no fields and are copied apart.
template <class P, std::size_t N>
void KodaTabell(const std::array<Faltbeskrivning<P>, N>& falt, const P& p, std::uint8_t* ut) {
  std::memset(ut, 0, P::kStorlek);
  for (const auto& f : falt) {
    switch (f.lagring) {
      case Lagring::Text: KodaText(ut + f.offset, f.kapacitet, p.*(f.text)); break;
      case Lagring::I16: KodaI16(ut + f.offset, p.*(f.i16)); break;
      case Lagring::F32: KodaF32(ut + f.offset, p.*(f.f32)); break;
      case Lagring::Byte: ut[f.offset] = p.*(f.byte); break;
    }
  }
}

template <class P, std::size_t N>
void AvkodaTabell(const std::array<Faltbeskrivning<P>, N>& falt, const std::uint8_t* in, P& p) {
  for (const auto& f : falt) {
    switch (f.lagring) {
      case Lagring::Text: p.*(f.text) = AvkodaText(in + f.offset, f.kapacitet, f.namn); break;
      case Lagring::I16: p.*(f.i16) = AvkodaI16(in + f.offset); break;
      case Lagring::F32: p.*(f.f32) = AvkodaF32(in + f.offset); break;
      case Lagring::Byte: p.*(f.byte) = in[f.offset]; break;
    }
  }
}

template <class P>
void KodaMed(const std::vector<Falt<P>>& falt, const P& p, std::uint8_t* ut) {
  std::memset(ut, 0, P::kStorlek);
  for (const auto& f : falt) {
    switch (f.slag) {
      case Falt<P>::Text: KodaText(ut + f.offset, f.kapacitet, p.*(f.text)); break;
      case Falt<P>::I16: KodaI16(ut + f.offset, p.*(f.i16)); break;
      case Falt<P>::F32: KodaF32(ut + f.offset, p.*(f.f32)); break;
      case Falt<P>::Byte: ut[f.offset] = p.*(f.byte); break;
    }
  }
}

template <class P>
void AvkodaMed(const std::vector<Falt<P>>& falt, const std::uint8_t* in, P& p) {
  for (const auto& f : falt) {
    switch (f.slag) {
      case Falt<P>::Text: p.*(f.text) = AvkodaText(in + f.offset, f.kapacitet, f.namn); break;
      case Falt<P>::I16: p.*(f.i16) = AvkodaI16(in + f.offset); break;
      case Falt<P>::F32: p.*(f.f32) = AvkodaF32(in + f.offset); break;
      case Falt<P>::Byte: p.*(f.byte) = in[f.offset]; break;
    }
  }
}

}  // namespace

void KodaText(std::uint8_t* ut, std::size_t kapacitet, const std::string& utf8) {
  std::string b = TillCp1252(utf8);
  if (b.size() > kapacitet) b.resize(kapacitet);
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
  return FranCp1252(TillCp1252(utf8).substr(0, kapacitet));
}

Sektionspost TomSektion(float ytrahetKanal) {
  Sektionspost s;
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
  a.Viskositet = static_cast<float>(1.510 * 0.00001);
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
  const double r = std::nearbyint(static_cast<double>(fabrikat));
  if (r == -100.0) return 0;
  if (r == 100.0) return 1;
  return -1;
}

void Koda(const Sektionspost& p, std::uint8_t* ut) { KodaTabell(kSektionsfalt, p, ut); }
void Koda(const Allmanpost& p, std::uint8_t* ut) {
  KodaTabell(kAllmanfalt, p, ut);
  std::memcpy(ut + 268, p.Reserv268.data(), 4);
  ut[286] = p.Reserv286;
}
void Koda(const Felpost& p, std::uint8_t* ut) { KodaMed(FelFalt(), p, ut); }
void Koda(const Materialpost& p, std::uint8_t* ut) { KodaMed(MaterialFalt(), p, ut); }
void Koda(const Anvandarpost& p, std::uint8_t* ut) { KodaMed(AnvandarFalt(), p, ut); }

void Avkoda(const std::uint8_t* in, Sektionspost& p) { AvkodaTabell(kSektionsfalt, in, p); }
void Avkoda(const std::uint8_t* in, Allmanpost& p) {
  AvkodaTabell(kAllmanfalt, in, p);
  std::memcpy(p.Reserv268.data(), in + 268, 4);
  p.Reserv286 = in[286];
}
void Avkoda(const std::uint8_t* in, Felpost& p) { AvkodaMed(FelFalt(), in, p); }
void Avkoda(const std::uint8_t* in, Materialpost& p) { AvkodaMed(MaterialFalt(), in, p); }
void Avkoda(const std::uint8_t* in, Anvandarpost& p) { AvkodaMed(AnvandarFalt(), in, p); }

}  // namespace duktron
