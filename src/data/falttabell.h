#pragma once
// The field table of every record kind: for every field its name, place in
// the record's bytes, capacity, kind, decimals and unit, and the reserved
// bytes no field uses. The byte codecs, the CSV reader and writer, the JSON
// listing, the check and the editors all read this one table, so that a
// field's place, capacity or decimals are written down once.
//
// Example: FaltFor(&Sektionspost::Langd) is "Langd", float32 at byte 108, a
// decimal shown with 1 decimal, unit "m"; its Text() of a section 5.25 m long
// is "5.2" (halves go to the even neighbour).
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "data/enheter.h"
#include "data/poster.h"

namespace duktron {

// What a field holds, as an editor shows and reads it.
enum class Faltslag {
  Text,     // characters, at most `kapacitet`
  Heltal,   // a whole number (16 bits, or one byte)
  Decimal,  // a real number, shown with `decimaler` decimals
  Flagga,   // a yes/no byte: 1 or 0
};

// How the bytes hold it.
enum class Lagring {
  Text,  // length byte + kapacitet Windows-1252 characters
  I16,   // 16-bit signed, little-endian
  F32,   // 32-bit IEEE float, little-endian
  Byte,  // one byte (a number, a flag or one character)
  // `kapacitet` bytes no field uses, kept as the file held them: a record
  // written back is the record read, byte for byte.
  Reserv,
};

template <class Post>
struct Faltbeskrivning {
  const char* namn;        // the record field's name: "StartNr", "Langd"
  std::size_t offset;      // first byte in the record
  Lagring lagring;
  // Characters of a text field (1 for a one-byte character), bytes of
  // reserved ones; else 0.
  std::size_t kapacitet;
  Faltslag slag;
  int decimaler;           // Decimal: decimals shown; -1 = the shortest form of the number
  const char* enhet;       // unit of the shown value ("m", "l/s", "Pa"); "" for none
  // Stored by the page or editor that shows the record; false for what only
  // the calculation or the check writes (and the version stamp).
  bool indata;
  double skala;            // shown value = stored value x skala (viscosity: 100000)
  std::string Post::*text = nullptr;
  std::int16_t Post::*i16 = nullptr;
  float Post::*f32 = nullptr;
  std::uint8_t Post::*byte = nullptr;
  // Reserved bytes: the record member that keeps them, as bytes.
  std::span<std::uint8_t> (*reserv)(Post&) = nullptr;
  // For people who write the field by hand (CSV headers, the command-line
  // help): the name with its Swedish letters ("Flöde" for "Flode"), nullptr
  // when it has none, and what the field means.
  const char* svensktNamn = nullptr;
  const char* betydelse = nullptr;
  // The values a person may give the field where it is narrower than what
  // the storage holds (the print size 8 to 12 points): the page's spin box
  // and duktron-cli's `set` take it from here.
  bool harOmfang = false;
  double minst = 0, storst = 0;

  constexpr Faltbeskrivning Inom(double lo, double hi) const {
    Faltbeskrivning f = *this;
    f.harOmfang = true;
    f.minst = lo;
    f.storst = hi;
    return f;
  }

  // The same field described for people.
  constexpr Faltbeskrivning Om(const char* svenskt, const char* vad) const {
    Faltbeskrivning f = *this;
    f.svensktNamn = svenskt;
    f.betydelse = vad;
    return f;
  }

  // Bytes the field takes in the record.
  constexpr std::size_t Bytes() const {
    switch (lagring) {
      case Lagring::Text: return kapacitet + 1;
      case Lagring::I16: return 2;
      case Lagring::F32: return 4;
      case Lagring::Byte: return 1;
      case Lagring::Reserv: return kapacitet;
    }
    return 0;
  }

  // The reserved bytes of a record (Lagring::Reserv only).
  std::span<std::uint8_t> Reserverade(Post& p) const { return reserv(p); }
  std::span<const std::uint8_t> Reserverade(const Post& p) const {
    return reserv(const_cast<Post&>(p));  // only read
  }

  constexpr bool Ar(std::string Post::*m) const { return text != nullptr && text == m; }
  constexpr bool Ar(std::int16_t Post::*m) const { return i16 != nullptr && i16 == m; }
  constexpr bool Ar(float Post::*m) const { return f32 != nullptr && f32 == m; }
  constexpr bool Ar(std::uint8_t Post::*m) const { return byte != nullptr && byte == m; }

  // The field as shown, with a point as decimal separator: a text as it is;
  // a whole number or flag as an integer; a decimal x skala with `decimaler`
  // decimals (halves to even), or in its shortest form.
  std::string Text(const Post& p) const;
  // Sets the field from a shown text: a text is cut to its capacity; a
  // number may use a point or a comma and is divided by skala; an empty
  // number is 0. Throws KonverteringsFel naming the field when the text is
  // no number of the field's kind and range (whole numbers within 16 bits,
  // or 0..255 in one byte; decimals within a 32-bit float; flags 0 or 1).
  void SattText(Post& p, std::string_view t) const;
  // The stored value as a number (not scaled); a text field's text read as
  // a number (KonverteringsFel when it holds none).
  double Tal(const Post& p) const;
  // Sets the stored value; range as SattText. A text field gets the
  // shortest form of the number.
  void SattTal(Post& p, double v) const;
  // Text, SattText, Tal and SattTal are for fields: reserved bytes hold no
  // value and throw std::logic_error.
  // Copies this field (or these reserved bytes) from one record to another.
  void Kopiera(const Post& fran, Post& till) const;
};

namespace falt_detalj {

template <class P>
constexpr Faltbeskrivning<P> T(const char* n, std::size_t off, std::size_t kap, std::string P::*m,
                               bool indata, const char* enhet = "") {
  Faltbeskrivning<P> f{n, off, Lagring::Text, kap, Faltslag::Text, 0, enhet, indata, 1.0};
  f.text = m;
  return f;
}
template <class P>
constexpr Faltbeskrivning<P> I(const char* n, std::size_t off, std::int16_t P::*m, bool indata,
                               const char* enhet = "") {
  Faltbeskrivning<P> f{n, off, Lagring::I16, 0, Faltslag::Heltal, 0, enhet, indata, 1.0};
  f.i16 = m;
  return f;
}
template <class P>
constexpr Faltbeskrivning<P> F(const char* n, std::size_t off, float P::*m, int decimaler,
                               bool indata, const char* enhet = "", double skala = 1.0) {
  Faltbeskrivning<P> f{n, off, Lagring::F32, 0, Faltslag::Decimal, decimaler, enhet, indata, skala};
  f.f32 = m;
  return f;
}
template <class P>
constexpr Faltbeskrivning<P> B(const char* n, std::size_t off, std::uint8_t P::*m, Faltslag slag,
                               bool indata) {
  Faltbeskrivning<P> f{n, off, Lagring::Byte, slag == Faltslag::Text ? 1u : 0u, slag, 0, "",
                       indata, 1.0};
  f.byte = m;
  return f;
}

// Reserved bytes, held by a std::array<std::uint8_t, N> or a single
// std::uint8_t member M.
template <class P, auto M>
using ReservTyp = std::remove_cvref_t<decltype(std::declval<P&>().*M)>;
template <class P, auto M>
std::span<std::uint8_t> ReservAv(P& p) {
  if constexpr (std::is_same_v<ReservTyp<P, M>, std::uint8_t>)
    return {&(p.*M), 1};
  else
    return p.*M;
}
// Its kind, decimals and unit say nothing: no editor shows it.
template <class P, auto M>
constexpr Faltbeskrivning<P> R(const char* n, std::size_t off) {
  std::size_t langd = 1;
  if constexpr (!std::is_same_v<ReservTyp<P, M>, std::uint8_t>)
    langd = std::tuple_size_v<ReservTyp<P, M>>;
  Faltbeskrivning<P> f{n, off, Lagring::Reserv, langd, Faltslag::Text, 0, "", false, 1.0};
  f.reserv = &ReservAv<P, M>;
  return f;
}

constexpr bool In = true;    // stored by the page or editor
constexpr bool Ut = false;   // written by the calculation or the check

using S = Sektionspost;
using A = Allmanpost;
using Fe = Felpost;
using M = Materialpost;
using U = Anvandarpost;

}  // namespace falt_detalj

// The 206-byte section record, in byte order. Decimals are those of the
// section editor (results: of the result listing).
// clang-format off
inline constexpr auto kSektionsfalt = [] {
  using namespace falt_detalj;
  return std::to_array<Faltbeskrivning<S>>({
      T<S>("StartNr", 0, 10, &S::StartNr, In).Om(nullptr,
          "Startnummer: knutpunkten längst från fläkten. Unikt i projektet; sträckorna "
          "numreras från donen mot fläkten."),
      T<S>("SlutNr", 11, 10, &S::SlutNr, In).Om(nullptr,
          "Slutnummer: knutpunkten mot fläkten, samma som fortsättningens startnummer. "
          "Numren jämförs som text (\"01\" är inte \"1\")."),
      T<S>("Spjall", 22, 10, &S::Spjall, In).Om("Spjäll",
          "Spjällets eller donets beteckning; tomt = inget spjäll. En ändsträcka utan "
          "beteckning får \"Ej Spjäll\" vid kontrollen."),
      T<S>("Dimension", 33, 15, &S::Dimension, In, "mm").Om(nullptr,
          "Cirkulär kanal: diametern (200). Rektangulär kanal: bredd*höjd (600*300)."),
      T<S>("Info", 49, 50, &S::Info, In).Om(nullptr, "Fri informationstext."),
      I<S>("Overgkod", 100, &S::Overgkod, In).Om("Övergkod",
          "Övergångskod för förlusten där sträckan möter sin fortsättning: 0-6 eller "
          "11-16 (se nedan). 0 = ingen övergångsförlust."),
      I<S>("MinStryp", 102, &S::MinStryp, In, "Pa").Om(nullptr,
          "Tryckfall över öppet spjäll; högst MaxStryp. 0 när sträckan saknar spjäll."),
      I<S>("MaxStryp", 104, &S::MaxStryp, In, "Pa").Om(nullptr,
          "Största tryckfall spjället klarar (stängt spjäll eller ljudgräns). 0 när "
          "sträckan saknar spjäll."),
      I<S>("Isolering", 106, &S::Isolering, In, "mm").Om(nullptr,
          "Tjocklek på invändig isolering; minskar det fria tvärsnittet på alla sidor."),
      F<S>("Langd", 108, &S::Langd, 1, In, "m").Om("Längd", "Sträckans längd."),
      F<S>("Flode", 112, &S::Flode, 0, In, "l/s").Om("Flöde",
          "Luftflöde, alltid i l/s (också i projekt som visar m3/h). Ändsträckorna "
          "(donen) måste ha ett flöde; övriga sträckors flöde summeras vid beräkningen."),
      F<S>("Specmotst", 116, &S::Specmotst, 0, In, "Pa").Om(nullptr,
          "Tryckfall över en komponent i sträckan, t.ex. ett filter eller ett batteri."),
      F<S>("KSI", 120, &S::KSI, 1, In).Om(nullptr,
          "Engångsmotståndstal (zeta) för sträckans övriga engångsförluster (se nedan)."),
      F<S>("Ytrahet", 124, &S::Ytrahet, 3, In, "mm").Om("Ytråhet",
          "Väggens ytråhet. Tomt = projektets standard: YtrahetIsol för isolerad kanal, "
          "annars YtrahetKanal."),
      F<S>("CirkBoj", 128, &S::CirkBoj, 1, In).Om("CirkBöj",
          "Böjar i cirkulär kanal, som antal 90-gradersböjar (en 45-graders räknas 0,5, "
          "en 30-graders 0,3)."),
      F<S>("RektHard", 132, &S::RektHard, 1, In).Om("RektHård",
          "Böjar i rektangulär kanal kring kortsidan (hårda böjar), som antal "
          "90-gradersböjar."),
      F<S>("RektMjuk", 136, &S::RektMjuk, 1, In).Om(nullptr,
          "Böjar i rektangulär kanal kring långsidan (mjuka böjar), som antal "
          "90-gradersböjar."),
      I<S>("CrdBoj30", 140, &S::CrdBoj30, In).Om("CrdBöj30",
          "Antal 30-gradersböjar, cirkulär kanal (detaljerad mängdning av böjar)."),
      I<S>("CrdBoj45", 142, &S::CrdBoj45, In).Om("CrdBöj45",
          "Antal 45-gradersböjar, cirkulär kanal."),
      I<S>("CrdBoj90", 144, &S::CrdBoj90, In).Om("CrdBöj90",
          "Antal 90-gradersböjar, cirkulär kanal."),
      I<S>("RektHard30", 146, &S::RektHard30, In).Om("RektHård30",
          "Antal hårda 30-gradersböjar, rektangulär kanal."),
      I<S>("RektHard45", 148, &S::RektHard45, In).Om("RektHård45",
          "Antal hårda 45-gradersböjar, rektangulär kanal."),
      I<S>("RektHard90", 150, &S::RektHard90, In).Om("RektHård90",
          "Antal hårda 90-gradersböjar, rektangulär kanal."),
      I<S>("RektMjuk30", 152, &S::RektMjuk30, In).Om(nullptr,
          "Antal mjuka 30-gradersböjar, rektangulär kanal."),
      I<S>("RektMjuk45", 154, &S::RektMjuk45, In).Om(nullptr,
          "Antal mjuka 45-gradersböjar, rektangulär kanal."),
      I<S>("RektMjuk90", 156, &S::RektMjuk90, In).Om(nullptr,
          "Antal mjuka 90-gradersböjar, rektangulär kanal."),
      F<S>("Hast", 158, &S::Hast, 1, Ut, "m/s"),
      F<S>("Stotmotst", 162, &S::Stotmotst, 1, Ut, "Pa"),
      F<S>("RVarde", 166, &S::RVarde, 2, Ut, "Pa/m"),
      F<S>("Kanaltryck", 170, &S::Kanaltryck, 1, Ut, "Pa"),
      F<S>("Totaltryck", 174, &S::Totaltryck, 0, Ut, "Pa"),
      F<S>("Stryp", 178, &S::Stryp, 0, Ut, "Pa"),
      F<S>("Strackmotst", 182, &S::Strackmotst, 1, Ut, "Pa"),
      F<S>("BerFlode", 186, &S::BerFlode, 0, Ut, "l/s"),
      F<S>("RedFakt", 190, &S::RedFakt, 2, In).Om(nullptr,
          "Reduktionsfaktor för samtidighet (se nedan). Tomt = 1."),
      T<S>("StrypStatus", 194, 10, &S::StrypStatus, Ut),
      B<S>("Andstracka", 205, &S::Andstracka, Faltslag::Flagga, Ut),
  });
}();

// The 289-byte general record, in byte order, with its reserved bytes
// 268..271 and 286. Decimals are those of the general page (the air
// temperature and end pressure in their shortest form).
inline constexpr auto kAllmanfalt = [] {
  using namespace falt_detalj;
  return std::to_array<Faltbeskrivning<A>>({
      I<A>("Version", 0, &A::Version, Ut),
      T<A>("Anl", 2, 60, &A::Anl, In),
      T<A>("Anl1", 63, 60, &A::Anl1, In),
      T<A>("Sign", 124, 30, &A::Sign, In),
      T<A>("Datum", 155, 10, &A::Datum, In),
      T<A>("RevDatum", 166, 10, &A::RevDatum, In),
      T<A>("YtrahetKanal", 177, 5, &A::YtrahetKanal, In, "mm"),
      T<A>("YtrahetIsol", 183, 5, &A::YtrahetIsol, In, "mm"),
      T<A>("DimVag", 189, 23, &A::DimVag, Ut),
      T<A>("DimVagBl", 213, 23, &A::DimVagBl, Ut),
      I<A>("DimVagNr", 237, &A::DimVagNr, Ut),
      I<A>("TextStorlek", 239, &A::TextStorlek, In).Inom(8, 12),
      I<A>("RadAvst", 241, &A::RadAvst, In).Inom(0, 20),
      B<A>("SystemTyp", 243, &A::SystemTyp, Faltslag::Text, In),
      F<A>("LuftTemp", 244, &A::LuftTemp, -1, In, "°C"),
      F<A>("SlutTryck", 248, &A::SlutTryck, -1, In, "Pa"),
      F<A>("YtaCirk", 252, &A::YtaCirk, 1, Ut, "m2"),
      F<A>("YtaRekt", 256, &A::YtaRekt, 1, Ut, "m2"),
      F<A>("DimVagNrBl", 260, &A::DimVagNrBl, 0, Ut),
      F<A>("Laeckage", 264, &A::Laeckage, 0, Ut, "l/s"),
      R<A, &A::Reserv268>("Reserv268", 268),
      F<A>("Fabrikat", 272, &A::Fabrikat, 0, In),
      F<A>("Densitet", 276, &A::Densitet, 2, In, "kg/m3"),
      F<A>("Viskositet", 280, &A::Viskositet, 2, In, "m2/s*E-5", kViskositetSkala),
      B<A>("BerKlar", 284, &A::BerKlar, Faltslag::Flagga, Ut),
      B<A>("EnhetLs", 285, &A::EnhetLs, Faltslag::Flagga, In),
      R<A, &A::Reserv286>("Reserv286", 286),
      B<A>("EgnaData", 287, &A::EgnaData, Faltslag::Flagga, In),
      B<A>("BendDetalj", 288, &A::BendDetalj, Faltslag::Flagga, In),
  });
}();

// The 65-byte record of one finding of the input check (".kf").
inline constexpr auto kFelfalt = [] {
  using namespace falt_detalj;
  return std::to_array<Faltbeskrivning<Fe>>({
      I<Fe>("StrackNr", 0, &Fe::StrackNr, Ut),
      T<Fe>("StartNr", 2, 10, &Fe::StartNr, Ut),
      T<Fe>("SlutNr", 13, 10, &Fe::SlutNr, Ut),
      T<Fe>("Meddelande", 24, 40, &Fe::Meddelande, Ut),
  });
}();

// The 54-byte record of one item of the material list (".kmd"); the
// quantity with the decimal of the material report.
inline constexpr auto kMaterialfalt = [] {
  using namespace falt_detalj;
  return std::to_array<Faltbeskrivning<M>>({
      T<M>("Typ", 0, 15, &M::Typ, Ut),
      T<M>("Benamning", 16, 30, &M::Benamning, Ut),
      F<M>("Mangd", 47, &M::Mangd, 1, Ut),
      T<M>("Enhet", 51, 2, &M::Enhet, Ut),
  });
}();

// The 277-byte record of one user of the user register.
inline constexpr auto kAnvandarfalt = [] {
  using namespace falt_detalj;
  return std::to_array<Faltbeskrivning<U>>({
      T<U>("Namn", 0, 20, &U::Namn, In),
      T<U>("Katalog", 21, 255, &U::Katalog, In),
  });
}();
// clang-format on

// Every byte of a record kind, reserved bytes included, in byte order: what
// the codec walks.
template <class Post>
constexpr const auto& Posttabell() {
  if constexpr (std::is_same_v<Post, Sektionspost>)
    return kSektionsfalt;
  else if constexpr (std::is_same_v<Post, Allmanpost>)
    return kAllmanfalt;
  else if constexpr (std::is_same_v<Post, Felpost>)
    return kFelfalt;
  else if constexpr (std::is_same_v<Post, Materialpost>)
    return kMaterialfalt;
  else if constexpr (std::is_same_v<Post, Anvandarpost>)
    return kAnvandarfalt;
  else
    static_assert(sizeof(Post) == 0, "ingen tabell för denna post");
}

namespace falt_detalj {

// Each table covers its record once: every entry starts where the one
// before it ended, and the last ends with the record.
template <class Post>
constexpr bool TackerPosten() {
  std::size_t nasta = 0;
  for (const auto& f : Posttabell<Post>()) {
    if (f.offset != nasta) return false;
    nasta = f.offset + f.Bytes();
  }
  return nasta == Post::kStorlek;
}
static_assert(TackerPosten<Sektionspost>() && TackerPosten<Allmanpost>() &&
              TackerPosten<Felpost>() && TackerPosten<Materialpost>() &&
              TackerPosten<Anvandarpost>());

// A table without its reserved bytes.
template <const auto& tabell>
inline constexpr auto kUtanReserv = [] {
  constexpr std::size_t n = [] {
    std::size_t k = 0;
    for (const auto& f : tabell) k += f.lagring != Lagring::Reserv;
    return k;
  }();
  std::array<std::remove_cvref_t<decltype(tabell[0])>, n> ut{};
  std::size_t i = 0;
  for (const auto& f : tabell)
    if (f.lagring != Lagring::Reserv) ut[i++] = f;
  return ut;
}();

}  // namespace falt_detalj

// The fields of a record kind, in byte order: what editors, listings and
// text files show and read. Reserved bytes are no fields.
template <class Post>
constexpr const auto& Falten() {
  constexpr const auto& alla = Posttabell<Post>();
  if constexpr (falt_detalj::kUtanReserv<alla>.size() == alla.size())
    return alla;
  else
    return falt_detalj::kUtanReserv<alla>;
}

// The field of a record member: FaltFor(&Sektionspost::StartNr).kapacitet is 10.
template <class Post, class M>
constexpr const Faltbeskrivning<Post>& FaltFor(M Post::*m) {
  for (const auto& f : Falten<Post>())
    if (f.Ar(m)) return f;
  throw std::logic_error("fältet finns inte i tabellen");
}

// The field of a name, or nullptr.
template <class Post>
const Faltbeskrivning<Post>* FaltMedNamn(std::string_view namn) {
  for (const auto& f : Falten<Post>())
    if (namn == f.namn) return &f;
  return nullptr;
}

inline const auto& SektionsFalten() { return Falten<Sektionspost>(); }
inline const auto& AllmanFalten() { return Falten<Allmanpost>(); }
inline const auto& FelFalten() { return Falten<Felpost>(); }
inline const auto& MaterialFalten() { return Falten<Materialpost>(); }
inline const auto& AnvandarFalten() { return Falten<Anvandarpost>(); }

}  // namespace duktron
