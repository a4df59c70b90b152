/*
 * Tests that Koda and Avkoda write and read fixed-size byte records, with each field at a set
 * offset. Text fields are a length byte followed by Windows-1252 characters up to a fixed
 * capacity, padded with zeros. The tests also check the Windows-1252 conversion helpers, the
 * case-insensitive compare and FabrikatIndex.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "data/poster.h"
#include "data/text1252.h"

using namespace duktron;

namespace {

template <class P>
std::vector<std::uint8_t> Bytes(const P& p) {
  // Filling the buffer with 0xEE first makes any byte Koda skips stand out, such as the padding
  // behind a text.
  std::vector<std::uint8_t> b(P::kStorlek, 0xEE);
  Koda(p, b.data());
  return b;
}

template <class P>
P Tillbaka(const std::vector<std::uint8_t>& b) {
  P p;
  Avkoda(b.data(), p);
  return p;
}

std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t o) {
  // Reads two bytes as a little-endian unsigned value, low byte first.
  return static_cast<std::uint16_t>(b[o] | (b[o + 1] << 8));
}
float F32(const std::vector<std::uint8_t>& b, std::size_t o) {
  float f;
  // memcpy avoids an unaligned access and reads the float in the host's layout.
  std::memcpy(&f, b.data() + o, 4);
  return f;
}

}  // namespace

TEST(Sektionspost, FieldsSitAtTheirOffsets) {
  Sektionspost s;
  s.StartNr = "12";
  s.SlutNr = "3";
  s.Spjall = "Ej Spjäll";
  s.Dimension = "400*200";
  s.Info = "Korridor";
  s.Overgkod = 12;
  s.MinStryp = -5;
  s.MaxStryp = 60;
  s.Isolering = 50;
  s.Langd = 5.5f;
  s.Flode = 100;
  s.Ytrahet = 0.025f;
  s.CrdBoj30 = 1;
  s.RektMjuk90 = 9;
  s.Hast = 3.18f;
  s.RedFakt = 1;
  s.StrypStatus = "Går ej";
  s.Andstracka = 1;
  const auto b = Bytes(s);
  ASSERT_EQ(b.size(), 206u);
  // StartNr has capacity 10, so with its length byte it takes bytes 0 to 10 and SlutNr's length
  // sits at 11.
  EXPECT_EQ(b[0], 2);
  EXPECT_EQ(b[1], '1');
  EXPECT_EQ(b[2], '2');
  EXPECT_EQ(b[3], 0);  // bytes behind a text are zero
  EXPECT_EQ(b[11], 1);
  EXPECT_EQ(b[22], 9);
  // The length byte for Spjall is at 22, and 'ä' is its seventh character.
  EXPECT_EQ(b[22 + 1 + 6], 0xE4);  // ä in Windows-1252
  EXPECT_EQ(b[33], 7);
  EXPECT_EQ(b[49], 8);
  EXPECT_EQ(U16(b, 100), 12);
  // -5 is stored in two's complement as 0xFFFB.
  EXPECT_EQ(U16(b, 102), 0xFFFB);
  EXPECT_EQ(U16(b, 104), 60);
  EXPECT_EQ(U16(b, 106), 50);
  EXPECT_EQ(F32(b, 108), 5.5f);
  EXPECT_EQ(F32(b, 112), 100.0f);
  EXPECT_EQ(F32(b, 124), 0.025f);
  EXPECT_EQ(U16(b, 140), 1);
  EXPECT_EQ(U16(b, 156), 9);
  EXPECT_EQ(F32(b, 158), 3.18f);
  EXPECT_EQ(F32(b, 190), 1.0f);
  EXPECT_EQ(b[194], 6);
  EXPECT_EQ(b[194 + 2], 0xE5);  // å
  EXPECT_EQ(b[205], 1);
  EXPECT_EQ(Tillbaka<Sektionspost>(b), s);
}

TEST(Allmanpost, NewProjectRecord) {
  const auto b = Bytes(StandardAllman());
  // The first two bytes hold 2 in little-endian order.
  ASSERT_EQ(b.size(), 289u);
  EXPECT_EQ(b[0], 0x02);
  EXPECT_EQ(b[1], 0x00);
  EXPECT_EQ(b[177], 5);
  // The text at 177 has the length byte 5, followed by its five characters.
  EXPECT_EQ(std::string(b.begin() + 178, b.begin() + 183), "0.025");
  EXPECT_EQ(std::string(b.begin() + 184, b.begin() + 189), "0.900");
  EXPECT_EQ(U16(b, 239), 10);
  EXPECT_EQ(U16(b, 241), 15);
  EXPECT_EQ(F32(b, 244), 20.0f);
  EXPECT_EQ(F32(b, 272), 100.0f);
  EXPECT_EQ(F32(b, 276), 1.2f);
  EXPECT_EQ(F32(b, 280), 0.0000151f);
  EXPECT_EQ(b[284], 0);
  EXPECT_EQ(b[285], 1);
  // In a new record the reserved bytes are zero.
  for (std::size_t o = 268; o < 272; ++o) EXPECT_EQ(b[o], 0) << o;
  EXPECT_EQ(b[286], 0);
}

TEST(Allmanpost, ReservedBytesSurviveARoundTrip) {
  Allmanpost a = StandardAllman();
  // Nonzero reserved values show that the encoder writes them and the decoder reads them back.
  a.Reserv268 = {1, 2, 3, 4};
  a.Reserv286 = 7;
  a.SystemTyp = 'F';
  a.DimVag = "2 - 3";
  a.DimVagNrBl = 2.0f;
  const auto b = Bytes(a);
  EXPECT_EQ(b[268], 1);
  EXPECT_EQ(b[271], 4);
  EXPECT_EQ(b[286], 7);
  EXPECT_EQ(b[243], 'F');
  EXPECT_EQ(Tillbaka<Allmanpost>(b), a);
}

TEST(SidoPoster, LayoutsAndCuts) {
  // The layout is 2 bytes for the number, two texts of capacity 10 at 2 and 13, and a message of
  // capacity 40 at 24. That gives 2 + 11 + 11 + 41 = 65.
  Felpost f{3, "10", "20", std::string(45, 'x')};
  const auto bf = Bytes(f);
  ASSERT_EQ(bf.size(), 65u);
  EXPECT_EQ(U16(bf, 0), 3);
  EXPECT_EQ(bf[2], 2);
  EXPECT_EQ(bf[13], 2);
  EXPECT_EQ(bf[24], 40);  // a longer message keeps its first 40 characters
  EXPECT_EQ(Tillbaka<Felpost>(bf).Meddelande, std::string(40, 'x'));

  Materialpost m{"Cirk", "200 -50", 12.5f, "m"};
  const auto bm = Bytes(m);
  // The first text has capacity 15, so the second starts at 16. Its capacity of 30 puts the float
  // at 47, and the unit's length byte sits at 51 with capacity 2, which gives 54.
  ASSERT_EQ(bm.size(), 54u);
  EXPECT_EQ(bm[0], 4);
  EXPECT_EQ(bm[16], 7);
  EXPECT_EQ(F32(bm, 47), 12.5f);
  EXPECT_EQ(bm[51], 1);
  EXPECT_EQ(bm[52], 'm');
  EXPECT_EQ(Tillbaka<Materialpost>(bm), m);

  const auto bu = Bytes(Anvandarpost{});
  // The second text starts at 21, so the first has capacity 20. Then 21 + 1 + 255 = 277.
  ASSERT_EQ(bu.size(), 277u);
  EXPECT_EQ(bu[0], 0);
  EXPECT_EQ(bu[21], 0);
  Anvandarpost u{"Åsa Öberg", "/hem/åsa/projekt"};
  EXPECT_EQ(Tillbaka<Anvandarpost>(Bytes(u)), u);
}

TEST(Textfalt, LengthAboveCapacityIsRefused) {
  auto b = Bytes(Sektionspost{});
  // A length above the field's capacity throws FaltFel instead of reading into the next field.
  b[0] = 11;  // StartNr holds at most 10
  Sektionspost s;
  EXPECT_THROW(Avkoda(b.data(), s), FaltFel);
}

TEST(Textfalt, CutToCapacityCountsCharactersNotUtf8Bytes) {
  Sektionspost s;
  s.StartNr = "ÅÄÖåäöÅÄÖåäö";  // 12 characters, 24 UTF-8 bytes
  const auto b = Bytes(s);
  // The text is cut to 10 characters, not 10 UTF-8 bytes, and each becomes one Windows-1252 byte.
  EXPECT_EQ(b[0], 10);
  EXPECT_EQ(Tillbaka<Sektionspost>(b).StartNr, "ÅÄÖåäöÅÄÖå");
  EXPECT_EQ(KapadText("0.0250", 5), "0.025");
}

TEST(Cp1252, EveryByteSurvivesARoundTrip) {
  std::string alla;
  // Every one of the 256 byte values becomes one UTF-8 character and converts back exactly,
  // including 0x80 to 0x9F.
  for (int i = 0; i < 256; ++i) alla.push_back(static_cast<char>(i));
  const std::string utf8 = FranCp1252(alla);
  EXPECT_EQ(TillCp1252(utf8), alla);
  EXPECT_EQ(AntalTecken(utf8), 256u);
  EXPECT_EQ(FranCp1252("\x80"), "€");
  EXPECT_EQ(FranCp1252("\x9f"), "Ÿ");
  EXPECT_EQ(TillCp1252("ä€"), "\xe4\x80");
  // A character with no Windows-1252 byte becomes "?".
  EXPECT_EQ(TillCp1252("漢"), "?");
}

TEST(Cp1252, CaseInsensitiveComparison) {
  EXPECT_TRUE(LikaUtanSkiftlage("SPI", "spi"));
  EXPECT_TRUE(LikaUtanSkiftlage("ÅÄÖ", "åäö"));
  EXPECT_TRUE(LikaUtanSkiftlage("Š", "š"));
  EXPECT_FALSE(LikaUtanSkiftlage("SPI", "SP1"));
  // × and ÷ are not letters, so they do not match even though they sit in matching Latin-1 case
  // positions.
  EXPECT_FALSE(LikaUtanSkiftlage("×", "÷"));
}

TEST(Fabrikat, CodesRoundToTheirMake) {
  // Codes round to the nearest whole number, so -99.6 counts as -100. A code of 0 or NaN gives -1.
  EXPECT_EQ(FabrikatIndex(-100.0f), 0);
  EXPECT_EQ(FabrikatIndex(-99.6f), 0);
  EXPECT_EQ(FabrikatIndex(100.0f), 1);
  EXPECT_EQ(FabrikatIndex(0.0f), -1);
  EXPECT_EQ(FabrikatIndex(NAN), -1);
}
