// The printed balancing protocol on the recording surface: its rows in the
// order the dampers are set, the columns of a row, the unit and tolerance of
// the project, the notes, and the page breaks.
//
// At 600 dpi (s = 23.62) the columns fall at x17 402, x49 1157, x72 1701,
// x86 2031, x100 2362, x114 2693, x126 2976, x144 3401, x158 3732, x173 4086
// and the line to write on ends at x198 4677; LH = 94, Gap = 141.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calc/natbyggare.h"
#include "data/taltext.h"
#include "reports/injustering.h"
#include "reports/utskrift.h"
#include "stod/inspelningscanvas.h"

using namespace duktron;
using duktron::rapport::Rapport;
using duktron::rapport::Utskriftsval;
using duktron::test::Inspelningscanvas;
using duktron::test::Natbyggare;

namespace {

constexpr int kHojd = 6780;

Sektionspost& Don(Natbyggare& b, const std::string& start, const std::string& slut, float langd,
                  float flode, float specmotst, std::int16_t maxStryp = 100) {
  Sektionspost& s =
      Natbyggare::Spjall(b.Strak(start, slut, "160", langd, flode), "TD", 5, maxStryp);
  s.Specmotst = specmotst;
  return s;
}

// From the fan: the main duct A - FLAKT feeds the terminal T0, the take-off
// B1 - A with the damper IRIS and the take-off B2 - A without. Behind B1 the
// terminals T1 (near, the strongest) and T2 (far) and the branch damper
// C - B1 with T3 and T4; behind B2 the terminals T5 and T6.
Natbyggare Grenat() {
  Natbyggare b;
  Don(b, "T3", "C", 4, 40, 30);
  Don(b, "T4", "C", 9, 40, 30);
  Natbyggare::Spjall(b.Strak("C", "B1", "200", 6), "IRIS", 5, 60);
  Don(b, "T1", "B1", 1, 40, 60);
  Don(b, "T2", "B1", 12, 40, 20);
  Natbyggare::Spjall(b.Strak("B1", "A", "250", 20), "IRIS", 5, 60);
  Don(b, "T5", "B2", 3, 50, 25);
  Don(b, "T6", "B2", 8, 50, 25);
  b.Strak("B2", "A", "250", 5);
  Don(b, "T0", "A", 2, 60, 40);
  b.Strak("A", "FLAKT", "400", 5);
  return b;
}

Projektbild Bild(const Natbyggare& b) {
  Projektbild bild;
  bild.projekt = Projekt{"/projekt/grenat"};
  bild.allman = b.allman;
  bild.allman.Anl = "Kontor";
  bild.allman.EnhetLs = 1;
  bild.allman.BerKlar = 1;
  bild.sektioner = b.Sektioner();
  return bild;
}

Utskriftsval Val() {
  Utskriftsval val;
  val.DecimalPunkt = false;
  return val;
}

Inspelningscanvas Skriv(const Projektbild& bild) {
  Inspelningscanvas c;
  rapport::SkrivRapport(c, bild, Rapport::Injustering, false, Val());
  return c;
}

// The texts at x17 below the column heads, page by page, top to bottom:
// the branch headings and the sections.
std::vector<std::string> Vanstertexter(const Inspelningscanvas& c) {
  std::vector<Inspelningscanvas::Ritad> v;
  int rubrik = 0;  // the y of "-SlutNr" on each page
  for (int sida = 1; sida <= c.sidor; ++sida) {
    for (const auto& t : c.texter)
      if (t.sida == sida && t.text == "-SlutNr") rubrik = t.y;
    for (const auto& t : c.texter)
      if (t.sida == sida && t.x == 402 && t.y > rubrik) v.push_back(t);
  }
  std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) {
    return a.sida != b.sida ? a.sida < b.sida : a.y < b.y;
  });
  std::vector<std::string> ut;
  for (const auto& t : v) ut.push_back(t.text);
  return ut;
}

std::string Tal(double v, int n) { return DecimalFormat(Fast(v, n), false); }

}  // namespace

TEST(Injusteringsrapport, BranchesInTheOrderTheDampersAreSet) {
  const Projektbild bild = Bild(Grenat());
  const Inspelningscanvas c = Skriv(bild);
  EXPECT_EQ(c.fel, 0);
  EXPECT_TRUE(c.avslutad);
  EXPECT_EQ(c.titel, "grenat");
  EXPECT_EQ(c.Rad(1, 94), (std::vector<std::string>{"402:DUKTRON ver. 2.17,  Alvro DATA",
                                                    "2504:INJUSTERINGSPROTOKOLL", "4252:sida 1"}));
  // The inner branch first, its far terminal the reference at equal
  // throttling; the strongest terminal of B1 before the far one, then the
  // branch damper; the take-off without damper; the main duct and the
  // take-off's damper; the fan last; then the signature.
  EXPECT_EQ(Vanstertexter(c),
            (std::vector<std::string>{
                "Gren 1: grenspjäll IRIS i C - B1", "T4 - C", "T3 - C",
                "Gren 2: grenspjäll IRIS i B1 - A", "T1 - B1", "T2 - B1", "C - B1",
                "Gren 3: avgrening B2 - A", "T6 - B2", "T5 - B2",
                "Gren 4: huvudkanalen", "T0 - A", "B1 - A",
                "Fläkten", "A - FLAKT", "Injusterat av :"}));
  EXPECT_EQ(c.Antal("referens"), 4);
  EXPECT_EQ(c.Antal("grenspjäll"), 2);
  EXPECT_EQ(c.Vid(1, 1157, c.Hitta("T4 - C")->y + 94), "referens");
  EXPECT_EQ(c.Vid(1, 1157, c.Hitta("C - B1")->y + 94), "grenspjäll");
  EXPECT_EQ(c.Vid(1, 1157, c.Hitta("A - FLAKT")->y), "Fläkt");
  // The project balances as designed: no note says otherwise.
  EXPECT_EQ(c.Borjar("Spjällen räcker inte"), nullptr);
  EXPECT_EQ(c.Borjar("*"), nullptr);
}

TEST(Injusteringsrapport, ColumnsOfARow) {
  const Projektbild bild = Bild(Grenat());
  const Inspelningscanvas c = Skriv(bild);
  const Injusteringsprotokoll p = rapport::ProjektetsInjustering(bild);

  const auto* rubrik = c.Hitta("Uppmätt");
  ASSERT_NE(rubrik, nullptr);
  EXPECT_EQ(c.Rad(1, rubrik->y),
            (std::vector<std::string>{"402:Sträcka", "1157:Spjäll", "1701:Proj.", "2031:Alla",
                                      "2362:Förv.", "2693:Stryp", "2976:Område", "3401:Tillåtet",
                                      "4086:Uppmätt"}));
  EXPECT_EQ(c.Rad(1, rubrik->y + 188),
            (std::vector<std::string>{"402:-SlutNr", "1701:l/s", "2031:l/s", "2362:l/s", "2693:Pa",
                                      "2976:Pa", "3401:l/s", "3732:l/s", "4086:l/s"}));
  EXPECT_NE(c.Borjar("Tillåtet: projekterat flöde ± 15 %"), nullptr);

  // T1: 40 l/s designed, 34 to 46 allowed; open and throttled as the
  // protocol has them; the measured column left to be written in, on a line.
  const auto t1 = std::find_if(p.rader.begin(), p.rader.end(),
                               [](const Injusteringsrad& r) { return r.StartNr == "T1"; });
  ASSERT_NE(t1, p.rader.end());
  const int y = c.Hitta("T1 - B1")->y;
  EXPECT_EQ(c.Rad(1, y),
            (std::vector<std::string>{"402:T1 - B1", "1157:TD", "1701:40,0",
                                      "2031:" + Tal(t1->oppet, 1), "2362:40,0",
                                      "2693:" + Hel(t1->stryp), "2976:5 - 100", "3401:34,0",
                                      "3732:46,0"}));
  EXPECT_LT(t1->oppet, 40.0);  // the strongest gets less than designed while all are open
  // A branch without a damper's name prints no throttling; the fan's total.
  const int yf = c.Hitta("A - FLAKT")->y;
  EXPECT_EQ(c.Vid(1, 1701, yf), "320,0");
  EXPECT_EQ(c.Vid(1, 2693, yf), "");

  // One line to write on per row, from x173 to x198 under the row's text.
  std::vector<int> linjer;
  for (const auto& l : c.linjer)
    if (l.x1 == 4086 && l.x2 == 4677) linjer.push_back(l.y1);
  ASSERT_EQ(linjer.size(), p.rader.size());
  EXPECT_NE(std::find(linjer.begin(), linjer.end(), y + 94), linjer.end());
}

TEST(Injusteringsrapport, UnitAndToleranceOfTheProject) {
  Projektbild bild = Bild(Grenat());
  bild.allman.EnhetLs = 0;
  bild.installningar.injusteringTolerans = 10;
  const Inspelningscanvas c = Skriv(bild);
  const int y = c.Hitta("T1 - B1")->y;
  // 40 l/s is 144 m3/h; 10 % either side is 129.6 and 158.4, whole.
  EXPECT_EQ(c.Vid(1, 1701, y), "144");
  EXPECT_EQ(c.Vid(1, 3401, y), "130");
  EXPECT_EQ(c.Vid(1, 3732, y), "158");
  EXPECT_EQ(c.Antal("m3/h"), 6);
  EXPECT_NE(c.Borjar("Tillåtet: projekterat flöde ± 10 %"), nullptr);
}

TEST(Injusteringsrapport, ResultsOutOfDateGiveNoProtocol) {
  Projektbild bild = Bild(Grenat());
  bild.allman.BerKlar = 0;
  const Inspelningscanvas c = Skriv(bild);
  EXPECT_EQ(c.fel, 0);
  EXPECT_TRUE(c.avslutad);
  EXPECT_NE(c.Hitta("INJUSTERINGSPROTOKOLL"), nullptr);
  EXPECT_NE(c.Hitta("Beräkning ej utförd efter ändrade indata"), nullptr);
  EXPECT_EQ(c.Hitta("Uppmätt"), nullptr);
  EXPECT_TRUE(c.linjer.empty());
}

TEST(Injusteringsrapport, ShortDamperSaysWhoseSettingsTheyAre) {
  Natbyggare b = Grenat();
  Projektbild bild = Bild(b);
  bild.sektioner[5].MaxStryp = 10;  // T2 needs about 40 Pa
  const Inspelningscanvas c = Skriv(bild);
  EXPECT_NE(c.Borjar("Spjällen räcker inte till för de projekterade flödena"), nullptr);
  EXPECT_NE(c.Hitta("T2 - B1"), nullptr);
}

// Thirty branches of five terminals on a trunk: several pages, each with
// its heads, nothing below the bottom edge, and no branch heading left
// alone at the foot of a page.
TEST(Injusteringsrapport, PageBreaks) {
  Natbyggare b;
  constexpr int kGrenar = 30;
  for (int i = 1; i <= kGrenar; ++i) {
    const std::string g = std::to_string(i);
    for (int j = 1; j <= 5; ++j)
      Don(b, "T" + g + "." + std::to_string(j), "B" + g, static_cast<float>(j), 20,
          static_cast<float>(20 + 3 * j));
    Natbyggare::Spjall(b.Strak("B" + g, "M" + g, "250", 10), "IRIS", 5, 80);
    b.Strak("M" + g, i == kGrenar ? "FLAKT" : "M" + std::to_string(i + 1), "800", 4);
  }
  const Inspelningscanvas c = Skriv(Bild(b));
  EXPECT_EQ(c.fel, 0);
  ASSERT_GT(c.sidor, 2);
  EXPECT_LE(c.LagstaUnderkant(), kHojd);
  for (int sida = 2; sida <= c.sidor; ++sida) {
    EXPECT_EQ(c.Vid(sida, 4252, 94), "sida " + std::to_string(sida));
    EXPECT_EQ(c.Vid(sida, 4086, 282), "Uppmätt") << sida;
  }
  const std::vector<std::string> v = Vanstertexter(c);
  EXPECT_EQ(std::count_if(v.begin(), v.end(),
                          [](const std::string& t) {
                            return t.find(": grenspjäll IRIS i B") != std::string::npos;
                          }),
            kGrenar);
  for (const auto& t : c.texter) {
    if (t.x != 402 || (t.text.rfind("Gren ", 0) != 0 && t.text != "Fläkten")) continue;
    // The first row of the branch stands on the same page below it.
    bool rad = false;
    for (const auto& u : c.texter) rad = rad || (u.sida == t.sida && u.x == 402 && u.y > t.y);
    EXPECT_TRUE(rad) << t.text << " page " << t.sida;
  }
}
