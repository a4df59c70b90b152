/*
 * Checks each record's field table from Posttabell against golden records written out byte by
 * byte: the name, offset, size and shown text of every field, in table order. A golden record is
 * built by placing each field's bytes over zeros and decoded with Avkoda. It is then rebuilt field
 * by field from the shown texts and encoded again with Koda, which must give the same bytes. The
 * last test checks what an editor takes from single field descriptions: kind, decimals, capacity,
 * unit, whether a field is input, and conversion between text, number and stored value.
 */
#include "data/falttabell.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "data/fel.h"

using namespace duktron;

namespace {

// A field of a golden record: where it sits, the bytes it holds there, and
// the text an editor shows for them (nullptr for reserved bytes, which no
// editor shows). The bytes are written out by hand from the record layouts,
// not made by the codec.
struct Guld {
  const char* namn;
  std::size_t offset;
  std::vector<std::uint8_t> bytes;
  const char* visas;
};

// Builds a stored text: one length byte, then kapacitet bytes of Windows-1252 text padded with
// zeros. Text(10, "12") gives {2, '1', '2'} followed by eight zeros, 11 bytes in all. Every call
// here passes a text no longer than kapacitet.
std::vector<std::uint8_t> Text(std::size_t kapacitet, const std::string& cp1252) {
  std::vector<std::uint8_t> b(kapacitet + 1, 0);
  b[0] = static_cast<std::uint8_t>(cp1252.size());
  std::memcpy(b.data() + 1, cp1252.data(), cp1252.size());
  return b;
}
// Little-endian two's complement, so I16(-5) is {0xFB, 0xFF}.
std::vector<std::uint8_t> I16(std::int16_t v) {
  const auto u = static_cast<std::uint16_t>(v);
  return {static_cast<std::uint8_t>(u & 0xFF), static_cast<std::uint8_t>(u >> 8)};
}
// The float's bits in little-endian order, so F32(1.0f) is {0x00, 0x00, 0x80, 0x3F}.
std::vector<std::uint8_t> F32(float v) {
  std::uint32_t u;
  std::memcpy(&u, &v, 4);
  return {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
          static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
}

// clang-format off
const std::vector<Guld> kSektion = {
    {"StartNr", 0, Text(10, "12"), "12"},
    {"SlutNr", 11, Text(10, "3"), "3"},
    {"Spjall", 22, Text(10, "Ej Spj\xE4ll"), "Ej Spjäll"},
    {"Dimension", 33, Text(15, "400*200"), "400*200"},
    {"Info", 49, Text(50, "Korridor"), "Korridor"},
    {"Overgkod", 100, I16(12), "12"},
    {"MinStryp", 102, I16(-5), "-5"},
    {"MaxStryp", 104, I16(60), "60"},
    {"Isolering", 106, I16(50), "50"},
    {"Langd", 108, F32(5.5f), "5.5"},
    {"Flode", 112, F32(100.0f), "100"},
    {"Specmotst", 116, F32(12.0f), "12"},
    {"KSI", 120, F32(0.5f), "0.5"},
    {"Ytrahet", 124, F32(0.125f), "0.125"},
    {"CirkBoj", 128, F32(1.5f), "1.5"},
    {"RektHard", 132, F32(2.0f), "2.0"},
    {"RektMjuk", 136, F32(0.5f), "0.5"},
    {"CrdBoj30", 140, I16(1), "1"},
    {"CrdBoj45", 142, I16(2), "2"},
    {"CrdBoj90", 144, I16(3), "3"},
    {"RektHard30", 146, I16(4), "4"},
    {"RektHard45", 148, I16(5), "5"},
    {"RektHard90", 150, I16(6), "6"},
    {"RektMjuk30", 152, I16(7), "7"},
    {"RektMjuk45", 154, I16(8), "8"},
    {"RektMjuk90", 156, I16(9), "9"},
    {"Hast", 158, F32(3.5f), "3.5"},
    {"Stotmotst", 162, F32(2.5f), "2.5"},
    {"RVarde", 166, F32(0.75f), "0.75"},
    {"Kanaltryck", 170, F32(4.5f), "4.5"},
    {"Totaltryck", 174, F32(120.0f), "120"},
    {"Stryp", 178, F32(15.0f), "15"},
    {"Strackmotst", 182, F32(18.5f), "18.5"},
    {"BerFlode", 186, F32(85.0f), "85"},
    {"RedFakt", 190, F32(0.75f), "0.75"},
    {"StrypStatus", 194, Text(10, "G\xE5r ej"), "Går ej"},
    {"Andstracka", 205, {1}, "1"},
};

// Each text field starts right after the previous field's kapacitet + 1 bytes: Anl at 2 plus 61
// puts Anl1 at 63. The reserved bytes hold uneven values, so zeroed or reordered bytes would show.
// Viskositet is stored as 1.51e-5 but shown as 1.51.
const std::vector<Guld> kAllman = {
    {"Version", 0, I16(2), "2"},
    {"Anl", 2, Text(60, "Kontor"), "Kontor"},
    {"Anl1", 63, Text(60, "Plan 3"), "Plan 3"},
    {"Sign", 124, Text(30, "DUK"), "DUK"},
    {"Datum", 155, Text(10, "2024-03-01"), "2024-03-01"},
    {"RevDatum", 166, Text(10, "2024-04-02"), "2024-04-02"},
    {"YtrahetKanal", 177, Text(5, "0.025"), "0.025"},
    {"YtrahetIsol", 183, Text(5, "0.900"), "0.900"},
    {"DimVag", 189, Text(23, "1 - 3"), "1 - 3"},
    {"DimVagBl", 213, Text(23, "2 - 3"), "2 - 3"},
    {"DimVagNr", 237, I16(1), "1"},
    {"TextStorlek", 239, I16(10), "10"},
    {"RadAvst", 241, I16(15), "15"},
    {"SystemTyp", 243, {'T'}, "T"},
    {"LuftTemp", 244, F32(20.3f), "20.3"},
    {"SlutTryck", 248, F32(50.0f), "50"},
    {"YtaCirk", 252, F32(12.5f), "12.5"},
    {"YtaRekt", 256, F32(3.0f), "3.0"},
    {"DimVagNrBl", 260, F32(2.0f), "2"},
    {"Laeckage", 264, F32(7.0f), "7"},
    {"Reserv268", 268, {0x01, 0x80, 0xFE, 0x7F}, nullptr},
    {"Fabrikat", 272, F32(100.0f), "100"},
    {"Densitet", 276, F32(1.25f), "1.25"},
    {"Viskositet", 280, F32(0.0000151f), "1.51"},
    {"BerKlar", 284, {1}, "1"},
    {"EnhetLs", 285, {0}, "0"},
    {"Reserv286", 286, {0xA5}, nullptr},
    {"EgnaData", 287, {1}, "1"},
    {"BendDetalj", 288, {0}, "0"},
};

// The literal is split after \xF6 because 'd' is a hex digit and would otherwise be taken into the
// escape.
const std::vector<Guld> kFel = {
    {"StrackNr", 0, I16(12), "12"},
    {"StartNr", 2, Text(10, "10"), "10"},
    {"SlutNr", 13, Text(10, "20"), "20"},
    {"Meddelande", 24, Text(40, "Fl\xF6" "de saknas"), "Flöde saknas"},
};

const std::vector<Guld> kMaterial = {
    {"Typ", 0, Text(15, "B\xF6j"), "Böj"},
    {"Benamning", 16, Text(30, "200 -50"), "200 -50"},
    {"Mangd", 47, F32(12.5f), "12.5"},
    {"Enhet", 51, Text(2, "st"), "st"},
};

// Split after \xD6 for the same reason: 'b' is a hex digit.
const std::vector<Guld> kAnvandare = {
    {"Namn", 0, Text(20, "\xC5sa \xD6" "berg"), "Åsa Öberg"},
    {"Katalog", 21, Text(255, "/hem/\xE5sa/projekt"), "/hem/åsa/projekt"},
};
// clang-format on

template <class Post>
void JamforMedGuld(const std::vector<Guld>& guld) {
  // The golden list must follow the table's order, since fields are compared by index.
  const auto& tabell = Posttabell<Post>();
  ASSERT_EQ(tabell.size(), guld.size());
  // Any byte that no golden field covers stays zero in the image.
  std::vector<std::uint8_t> bild(Post::kStorlek, 0);
  for (const Guld& g : guld) std::memcpy(bild.data() + g.offset, g.bytes.data(), g.bytes.size());
  Post last;
  Avkoda(bild.data(), last);
  Post satt;
  for (std::size_t i = 0; i < guld.size(); ++i) {
    const auto& f = tabell[i];
    const Guld& g = guld[i];
    SCOPED_TRACE(g.namn);
    EXPECT_STREQ(f.namn, g.namn);
    EXPECT_EQ(f.offset, g.offset);
    EXPECT_EQ(f.Bytes(), g.bytes.size());
    // Reserved bytes reach satt only through Kopiera, so the final satt == last also checks that
    // they survive.
    if (f.lagring == Lagring::Reserv) {
      // Kept as the file held them, and no field an editor could reach.
      const auto r = f.Reserverade(last);
      EXPECT_EQ(std::vector<std::uint8_t>(r.begin(), r.end()), g.bytes);
      EXPECT_EQ(FaltMedNamn<Post>(g.namn), nullptr);
      EXPECT_THROW(f.Text(last), std::logic_error);
      f.Kopiera(last, satt);
      continue;
    }
    if (f.lagring == Lagring::Text) {
      // The extra byte is the length byte before the text.
      EXPECT_EQ(f.kapacitet + 1, g.bytes.size());
    }
    EXPECT_EQ(f.Text(last), g.visas);
    const auto* medNamn = FaltMedNamn<Post>(g.namn);
    ASSERT_NE(medNamn, nullptr);
    EXPECT_EQ(medNamn->offset, f.offset);
    f.SattText(satt, g.visas);
  }
  // The texts an editor shows give back the golden record and its bytes.
  EXPECT_EQ(satt, last);
  // The buffer is filled with 0xEE first, so any byte that Koda left unwritten would differ from
  // the zero-filled image.
  std::vector<std::uint8_t> ut(Post::kStorlek, 0xEE);
  Koda(satt, ut.data());
  EXPECT_EQ(ut, bild);
}

}  // namespace

TEST(Falttabell, SectionRecordAgainstGoldenBytes) { JamforMedGuld<Sektionspost>(kSektion); }

TEST(Falttabell, GeneralRecordAgainstGoldenBytes) { JamforMedGuld<Allmanpost>(kAllman); }

TEST(Falttabell, ErrorRecordAgainstGoldenBytes) { JamforMedGuld<Felpost>(kFel); }

TEST(Falttabell, MaterialRecordAgainstGoldenBytes) { JamforMedGuld<Materialpost>(kMaterial); }

TEST(Falttabell, UserRecordAgainstGoldenBytes) { JamforMedGuld<Anvandarpost>(kAnvandare); }

TEST(Falttabell, WhatAnEditorNeeds) {
  // FaltFor can be used in constant expressions, so these static_asserts fix the editor's layout
  // at compile time.
  constexpr auto& langd = FaltFor(&Sektionspost::Langd);
  static_assert(langd.slag == Faltslag::Decimal && langd.decimaler == 1);
  static_assert(FaltFor(&Sektionspost::StartNr).kapacitet == 10);
  static_assert(FaltFor(&Sektionspost::Dimension).kapacitet == 15);
  static_assert(FaltFor(&Allmanpost::YtrahetKanal).kapacitet == 5);
  EXPECT_STREQ(langd.enhet, "m");
  EXPECT_STREQ(FaltFor(&Sektionspost::Flode).enhet, "l/s");
  EXPECT_STREQ(FaltFor(&Allmanpost::Viskositet).enhet, "m2/s*E-5");
  // RedFakt is an input field, while Hast and DimVag are not.
  EXPECT_TRUE(FaltFor(&Sektionspost::RedFakt).indata);
  EXPECT_FALSE(FaltFor(&Sektionspost::Hast).indata);
  EXPECT_FALSE(FaltFor(&Allmanpost::DimVag).indata);
  EXPECT_EQ(FaltMedNamn<Sektionspost>("Farg"), nullptr);

  Sektionspost s;
  // A comma from the screen, numbers as stored, texts cut as storing cuts.
  FaltFor(&Sektionspost::Langd).SattText(s, "12,25");
  EXPECT_EQ(s.Langd, 12.25f);
  // 12.25 is exact in a float, so rounding to one decimal sends the tie to the even 12.2, while
  // Tal gives the stored value unrounded.
  EXPECT_EQ(FaltFor(&Sektionspost::Langd).Text(s), "12.2");  // halves to even
  EXPECT_EQ(FaltFor(&Sektionspost::Langd).Tal(s), 12.25);
  FaltFor(&Sektionspost::Isolering).SattTal(s, 25);
  EXPECT_EQ(s.Isolering, 25);
  FaltFor(&Sektionspost::Overgkod).SattText(s, "");
  EXPECT_EQ(s.Overgkod, 0);  // an empty number is 0
  // The capacity counts stored Windows-1252 characters: twelve letters, which are 24 bytes of
  // UTF-8, are cut to ten.
  FaltFor(&Sektionspost::StartNr).SattText(s, "ÅÄÖåäöÅÄÖåäö");
  EXPECT_EQ(s.StartNr, "ÅÄÖåäöÅÄÖå");
  Allmanpost a;
  // Viskositet is entered in units of E-5, so 1,51 is stored as 1.51 / 100000.
  FaltFor(&Allmanpost::Viskositet).SattText(a, "1,51");
  EXPECT_EQ(a.Viskositet, static_cast<float>(1.51 / 100000.0));
  // Tal also reads a number from a text field, comma decimal included.
  a.YtrahetKanal = "0,150";
  EXPECT_EQ(FaltFor(&Allmanpost::YtrahetKanal).Tal(a), 0.15);

  struct Fel {
    const Faltbeskrivning<Sektionspost>& falt;
    const char* text;
  };
  // Each input must throw KonverteringsFel: 40000 exceeds the int16 range, 2.5 is not an integer,
  // 2 is refused for the one-byte Andstracka, 1e999 overflows a float, and '5 m' has text after
  // the number.
  for (const Fel& f : {Fel{FaltFor(&Sektionspost::Isolering), "abc"},
                       Fel{FaltFor(&Sektionspost::Isolering), "40000"},
                       Fel{FaltFor(&Sektionspost::Isolering), "--5"},
                       Fel{FaltFor(&Sektionspost::Isolering), "2.5"},
                       Fel{FaltFor(&Sektionspost::Andstracka), "2"},
                       Fel{FaltFor(&Sektionspost::Langd), "1e999"},
                       Fel{FaltFor(&Sektionspost::Langd), "5 m"}}) {
    try {
      f.falt.SattText(s, f.text);
      ADD_FAILURE() << f.text;
    } catch (const KonverteringsFel& e) {
      // The message must contain the field's name.
      EXPECT_NE(std::string(e.what()).find(f.falt.namn), std::string::npos) << e.what();
    }
  }
}
