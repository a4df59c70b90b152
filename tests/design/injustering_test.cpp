#include "design/injustering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calc/calcl.h"
#include "calc/natbyggare.h"

namespace duktron {
namespace {

using test::Natbyggare;

Sektionspost& Don(Natbyggare& b, const char* start, const char* slut, float langd, float flode,
                  float specmotst, std::int16_t maxStryp = 100) {
  Sektionspost& s =
      Natbyggare::Spjall(b.Strak(start, slut, "160", langd, flode), "TD", 5, maxStryp);
  s.Specmotst = specmotst;
  return s;
}

// From the fan F: the main duct is F alone (node A is fed by three). On it
// hang the terminal T0, the take-off G1 with a damper and the take-off G2
// without. Behind G1 the terminals T1 (near, the strongest) and T2 (far),
// and the branch damper G3 with T3 and T4; behind G2 the terminals T5, T6.
Natbyggare Grenat() {
  Natbyggare b;
  Don(b, "T3", "C", 4, 40, 30);                                  // 1
  Don(b, "T4", "C", 9, 40, 30);                                  // 2
  Natbyggare::Spjall(b.Strak("C", "B1", "200", 6), "IRIS", 5, 60);  // 3  G3
  Don(b, "T1", "B1", 1, 40, 60);                                 // 4
  Don(b, "T2", "B1", 12, 40, 20);                                // 5
  Natbyggare::Spjall(b.Strak("B1", "A", "250", 20), "IRIS", 5, 60); // 6  G1
  Don(b, "T5", "B2", 3, 50, 25);                                 // 7
  Don(b, "T6", "B2", 8, 50, 25);                                 // 8
  b.Strak("B2", "A", "250", 5);                                  // 9  G2
  Don(b, "T0", "A", 2, 60, 40);                                  // 10
  b.Strak("A", "FLAKT", "400", 5);                               // 11 F
  return b;
}

std::vector<int> Sektioner(const Injusteringsprotokoll& p) {
  std::vector<int> v;
  for (const auto& r : p.rader) v.push_back(r.sektion);
  return v;
}

TEST(Injustering, OrderByBranchReferenceFirstThenFromTheFarEnd) {
  const Natbyggare b = Grenat();
  const Injusteringsprotokoll p = Injustering(b.Sektioner(), b.allman, {}, 15);
  ASSERT_TRUE(p.projekteringBalanserar);

  // G3 innermost (T4 farther than T3, equal throttling: the far one is the
  // reference); then G1: T1, the strongest, before the far T2, then its
  // branch damper G3; then G2; then the fan's branch: T0 and the dampers of
  // the take-offs (G1); last the fan.
  EXPECT_EQ(Sektioner(p), (std::vector<int>{2, 1, 4, 5, 3, 8, 7, 10, 6, 11}));
  std::vector<int> grenar, referenser;
  for (const auto& r : p.rader) {
    grenar.push_back(r.gren);
    if (r.referens) referenser.push_back(r.sektion);
  }
  EXPECT_EQ(grenar, (std::vector<int>{1, 1, 2, 2, 2, 3, 3, 4, 4, 0}));
  EXPECT_EQ(referenser, (std::vector<int>{2, 4, 8, 10}));
  EXPECT_EQ(p.rader[4].slag, Injusteringsslag::Grenspjall);
  EXPECT_EQ(p.rader[4].grenSektion, 6);
  EXPECT_EQ(p.rader[9].slag, Injusteringsslag::Flakt);
  EXPECT_EQ(p.rader[5].grenSektion, 9);  // the take-off without damper
  EXPECT_DOUBLE_EQ(p.rader[0].avstand, 9 + 6 + 20 + 5);
}

TEST(Injustering, FlowsSettingsAndBand) {
  const Natbyggare b = Grenat();
  Sektionsfil kd2 = b.Sektioner();
  Allmanpost a = b.allman;
  BeraknaSektioner(kd2, a, {}, true);
  const Injusteringsprotokoll p = Injustering(kd2, b.allman, {}, 10);
  double oppna = 0.0;
  for (const auto& r : p.rader) {
    const Sektionspost& d = kd2[static_cast<std::size_t>(r.sektion)];
    EXPECT_EQ(r.StartNr, d.StartNr);
    EXPECT_EQ(r.projekterat, d.BerFlode);
    // Balanced as designed: the design's flows and settings.
    EXPECT_EQ(r.strypt, d.BerFlode);
    EXPECT_EQ(r.stryp, d.Stryp);
    EXPECT_EQ(r.minStryp, d.MinStryp);
    EXPECT_EQ(r.maxStryp, d.MaxStryp);
    EXPECT_DOUBLE_EQ(r.bandMin, 0.9 * d.BerFlode);
    EXPECT_DOUBLE_EQ(r.bandMax, 1.1 * d.BerFlode);
    if (r.slag == Injusteringsslag::Don) oppna += r.oppet;
  }
  // Open, the strongest terminal gets less than designed, the weakest more;
  // the fan still gives the design total.
  EXPECT_NEAR(oppna, 320.0, kExaktFlodesTolerans);
  EXPECT_NEAR(p.rader.back().oppet, 320.0, kExaktFlodesTolerans);
  const auto& t1 = p.rader[2];  // T1, the strongest
  const auto& t2 = p.rader[3];  // T2, the weakest
  ASSERT_EQ(t1.StartNr, "T1");
  ASSERT_EQ(t2.StartNr, "T2");
  EXPECT_LT(t1.oppet, t1.projekterat);
  EXPECT_GT(t2.oppet, t2.projekterat);
}

// A damper short of range: the settings and the flows to expect are the
// exact solution's, the short terminal's damper at the end of its range.
TEST(Injustering, ShortDamperTakesTheExactSolution) {
  Natbyggare b = Grenat();
  Sektionsfil kd2 = b.Sektioner();
  kd2[5].MaxStryp = 10;  // T2 needs about 40 Pa
  const Injusteringsprotokoll p = Injustering(kd2, b.allman, {}, 15);
  EXPECT_FALSE(p.projekteringBalanserar);
  EXPECT_EQ(p.exakt.status, Exaktstatus::Balanserad);
  const auto t2 = std::find_if(p.rader.begin(), p.rader.end(),
                               [](const Injusteringsrad& r) { return r.StartNr == "T2"; });
  ASSERT_NE(t2, p.rader.end());
  EXPECT_GT(t2->strypt, t2->projekterat);
  EXPECT_GT(t2->stryp, t2->maxStryp - t2->minStryp - 3.0);
  EXPECT_NEAR(p.rader.back().strypt, p.rader.back().projekterat, kExaktFlodesTolerans);
}

TEST(SkrivInjusteringCsv, BothForms) {
  Injusteringsprotokoll p;
  Injusteringsrad r;
  r.gren = 2;
  r.referens = true;
  r.sektion = 7;
  r.StartNr = "=T5";
  r.SlutNr = "B;2";
  r.Spjall = "TD";
  r.avstand = 12.25;
  r.projekterat = 50;
  r.oppet = 47.46;
  r.strypt = 50;
  r.stryp = 12.34;
  r.minStryp = 5;
  r.maxStryp = 100;
  r.bandMin = 42.5;
  r.bandMax = 57.5;
  p.rader.push_back(r);
  Injusteringsrad f = r;
  f.slag = Injusteringsslag::Flakt;
  f.gren = 0;
  f.referens = false;
  f.StartNr = "A";
  f.SlutNr = "FLAKT";
  f.Spjall = "";
  p.rader.push_back(f);

  const std::string standard = SkrivInjusteringCsv(p);
  const std::string huvud =
      "Gren;Typ;Sträcka;Startnr;Slutnr;Spjäll;Referens;Avstånd till fläkt (m);"
      "Projekterat flöde (l/s);Flöde alla spjäll öppna (l/s);Förväntat flöde (l/s);"
      "Strypning (Pa);MinStryp (Pa);MaxStryp (Pa);Tillåtet min (l/s);Tillåtet max (l/s);"
      "Uppmätt flöde (l/s)\n";
  EXPECT_EQ(standard, huvud +
                          "2;Don;7;=T5;\"B;2\";TD;X;12.2;50.0;47.5;50.0;12.3;5;100;42.5;57.5;\n"
                          ";Fläkt;7;A;FLAKT;;;12.2;50.0;47.5;50.0;12.3;5;100;42.5;57.5;\n");

  const std::string kalkyl = SkrivInjusteringCsv(p, Csvform::Kalkylprogram, true);
  const std::string rad1 = "2;Don;7;'=T5;\"B;2\";TD;X;12,2;180;171;180;12,3;5;100;153;207;\r\n";
  EXPECT_NE(kalkyl.find(rad1), std::string::npos) << kalkyl;
  EXPECT_EQ(kalkyl.substr(0, 25), "Gren;Typ;Str\xE4" "cka;Startnr;");
  EXPECT_NE(kalkyl.find("Projekterat fl\xF6" "de (m3/h)"), std::string::npos);
  EXPECT_EQ(kalkyl.find('\n'), kalkyl.find("\r\n") + 1);
}

}  // namespace
}  // namespace duktron
