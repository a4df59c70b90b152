/*
 * Checks how MaterialBer turns a network's sections into a material list. Each test builds
 * sections with Natbyggare, passes them with the general record through Lista, and compares what
 * Visade keeps, the items with non-zero quantity. The list always carries the full standard series
 * of circular ducts even when empty, then any dimension outside it. Insulation and roughness get
 * their own suffixed series, rectangular names are joined either way round, and dampers are
 * counted in pieces per designation.
 */
#include "actions/berakning.h"
#include "calc/mtrlberl.h"

#include <gtest/gtest.h>

#include "calc/calcl.h"
#include "calc/natbyggare.h"
#include "stod/testkatalog.h"

using namespace duktron;
using duktron::test::Natbyggare;

namespace {

// Passes every section, record 0 included, with the builder's general record; decimalPunkt picks
// the separator in roughness suffixes.
std::vector<Materialpost> Lista(const Natbyggare& b, bool decimalPunkt = true) {
  return MaterialBer(b.Sektioner(), b.allman, decimalPunkt);
}

// The items whose quantity is not zero, as the material view shows them.
std::vector<Materialpost> Visade(const std::vector<Materialpost>& lista) {
  std::vector<Materialpost> ut;
  for (const Materialpost& m : lista)
    if (m.Mangd != 0) ut.push_back(m);
  return ut;
}

// Sets only type, text, quantity and unit; every other field stays as a default-constructed
// Materialpost.
Materialpost Post(const char* typ, const char* text, float mangd, const char* enhet) {
  Materialpost m;
  m.Typ = typ;
  m.Benamning = text;
  m.Mangd = mangd;
  m.Enhet = enhet;
  return m;
}

}  // namespace

TEST(MaterialBer, CircularLengthsGoIntoTheStandardSeries) {
  Natbyggare b;
  b.Strak("1", "2", "200", 5);
  b.Strak("2", "3", "200", 7);
  const auto lista = Lista(b);
  // The 14 standard dimensions appear in series order even at zero quantity, and the 5 m and 7 m
  // of 200 merge into one item of 12 m.
  ASSERT_EQ(lista.size(), 14u);
  for (std::size_t k = 0; k < 14; ++k) {
    EXPECT_EQ(lista[k].Typ, "Cirk");
    EXPECT_EQ(lista[k].Benamning, kStandardserie[k]);
    EXPECT_EQ(lista[k].Enhet, "m");
  }
  EXPECT_EQ(Visade(lista), std::vector{Post("Cirk", "200", 12, "m")});
}

TEST(MaterialBer, InsulatedDuctsGetASeriesOfTheirOwn) {
  Natbyggare b;
  for (float langd : {5.0f, 7.0f}) {
    Sektionspost& s = b.Strak("1", "2", "200", langd);
    s.Isolering = 50;
    s.Ytrahet = 0.9f;  // the insulated default
  }
  const auto lista = Lista(b);
  // 28 items: the plain series first, then the same 14 texts with " -50" from index 14.
  ASSERT_EQ(lista.size(), 28u);
  for (std::size_t k = 0; k < 14; ++k)
    EXPECT_EQ(lista[14 + k].Benamning, kStandardserie[k] + " -50");
  EXPECT_EQ(Visade(lista), std::vector{Post("Cirk", "200 -50", 12, "m")});
}

TEST(MaterialBer, DimensionOutsideTheSeriesWithAndWithoutSuffix) {
  Natbyggare b;
  b.Strak("1", "2", "224", 3);
  Sektionspost& iso = b.Strak("2", "3", "224", 4);
  iso.Isolering = 50;
  iso.Ytrahet = 0.9f;
  const auto lista = Lista(b);
  // 14 + the plain 224 + the " -50" series + 224 -50.
  ASSERT_EQ(lista.size(), 30u);
  EXPECT_EQ(lista[14].Benamning, "224");
  // Last of 30: the plain 224 sits at 14, the insulated series fills 15 to 28, and 224 -50 follows
  // it.
  EXPECT_EQ(lista[29].Benamning, "224 -50");
  EXPECT_EQ(Visade(lista),
            (std::vector{Post("Cirk", "224", 3, "m"), Post("Cirk", "224 -50", 4, "m")}));
}

TEST(MaterialBer, RoughnessSuffixUsesTheSystemSeparator) {
  Natbyggare b;
  b.Strak("1", "2", "160", 2).Ytrahet = 0.15f;
  Sektionspost& iso = b.Strak("2", "3", "160", 3);
  iso.Isolering = 25;
  iso.Ytrahet = 0.15f;
  b.Strak("3", "4", "160", 4);  // default roughness 0.025: no suffix
  const auto punkt = Visade(Lista(b, true));
  EXPECT_EQ(punkt, (std::vector{Post("Cirk", "160", 4, "m"), Post("Cirk", "160 /0.150", 2, "m"),
                                Post("Cirk", "160 -25 /0.150", 3, "m")}));
  // With a comma system the defaults compare in the same form.
  const auto komma = Visade(Lista(b, false));
  EXPECT_EQ(komma, (std::vector{Post("Cirk", "160", 4, "m"), Post("Cirk", "160 /0,150", 2, "m"),
                                Post("Cirk", "160 -25 /0,150", 3, "m")}));
  // Record 3 is the third section, with the default roughness, so it gets no suffix.
  EXPECT_EQ(MaterialSuffix(b.Sektioner()[3], b.allman, false), "");
}

TEST(MaterialBer, RectangularDuctsJoinWhicheverWayRound) {
  EXPECT_EQ(RektNamn("300*600"), "600*300");
  EXPECT_EQ(RektNamn("600*300"), "600*300");
  // As these cases show, the sides are ordered as text, not by value: "600" sorts after "1000", so
  // 1000*600 becomes 600*1000.
  EXPECT_EQ(RektNamn("1000*600"), "600*1000");
  Natbyggare b;
  b.Strak("1", "2", "300*600", 4);
  b.Strak("2", "3", "600*300", 6);
  Sektionspost& iso = b.Strak("3", "4", "600*300", 1);
  iso.Isolering = 50;
  iso.Ytrahet = 0.9f;
  EXPECT_EQ(Visade(Lista(b)),
            (std::vector{Post("Rekt", "600*300", 10, "m"), Post("Rekt", "600*300 -50", 1, "m")}));
}

TEST(MaterialBer, DampersCountedPerDesignationWhateverTheCase) {
  Natbyggare b;
  b.Strak("1", "4", "160").Spjall = "SPI";
  b.Strak("2", "4", "160").Spjall = "spi";
  b.Strak("3", "4", "160").Spjall = "SPI";
  b.Strak("5", "4", "224").Spjall = "Ej Spjäll";
  b.Strak("4", "6", "250");
  const auto lista = Lista(b);
  // Cirk series and 224, the SPI series, the Ej Spjäll series and its 224.
  ASSERT_EQ(lista.size(), 15u + 14u + 14u + 1u);
  // Damper items begin after the 14 series items and the odd 224, and are counted in pieces.
  EXPECT_EQ(lista[15].Typ, "SPI");
  EXPECT_EQ(lista[15].Enhet, "st");
  EXPECT_EQ(Visade(lista),
            (std::vector{Post("SPI", "160", 3, "st"), Post("Ej Spjäll", "224", 1, "st")}));
}

TEST(MaterialBer, WrittenByANormalRunOnly) {
  test::Testkatalog kat;
  const Projekt p{kat / "nat"};
  Natbyggare b;
  b.Strak("1", "2", "200", 5, 10).Spjall = "SPI";
  b.Strak("2", "3", "200", 7);
  b.Skriv(p);
  // A dimensioned run writes the material file read back here; the SPI damper adds one piece
  // beside the 12 m of 200.
  BeraknaNat(p, Natslag::Dimensionerat);
  const auto lista = LasPoster<Materialpost>(p.Material());
  EXPECT_EQ(Visade(lista),
            (std::vector{Post("Cirk", "200", 12, "m"), Post("SPI", "200", 1, "st")}));
}
