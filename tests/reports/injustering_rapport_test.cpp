// The printed balancing protocol on the recording surface: its rows in the
// order the dampers are set, the columns of a row, the unit and tolerance of
// the project, the notes, and the page breaks. Positions are read from the
// column heads the protocol prints, not from numbers of its own layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calc/natbyggare.h"
#include "data/taltext.h"
#include "data/text1252.h"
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

// The texts of a line, left to right, without their positions.
std::vector<std::string> Texter(const Inspelningscanvas& c, int sida, int y) {
  std::vector<std::string> ut;
  for (const auto& t : c.Rad(sida, y)) ut.push_back(t.substr(t.find(':') + 1));
  return ut;
}

// The y of the page's foot (its "sida x av y"); the body ends above it.
int Fot(const Inspelningscanvas& c, int sida) {
  for (const auto& t : c.texter)
    if (t.sida == sida && t.text.rfind("sida ", 0) == 0) return t.y;
  return 1 << 30;
}

// The texts that begin left of the "Spjäll" column below the column heads,
// page by page, top to bottom: the branch headings and the sections.
std::vector<std::string> Vanstertexter(const Inspelningscanvas& c) {
  std::vector<Inspelningscanvas::Ritad> v;
  for (int sida = 1; sida <= c.sidor; ++sida) {
    int rubrik = 1 << 30, spjall = 0;  // the y of "-SlutNr", the x of "Spjäll"
    for (const auto& t : c.texter) {
      if (t.sida == sida && t.text == "-SlutNr") rubrik = t.y;
      if (t.sida == sida && t.text == "Spjäll") spjall = t.x;
    }
    for (const auto& t : c.texter)
      if (t.sida == sida && t.x < spjall && t.y > rubrik && t.y < Fot(c, sida)) v.push_back(t);
  }
  std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) {
    return a.sida != b.sida ? a.sida < b.sida : a.y < b.y;
  });
  std::vector<std::string> ut;
  for (const auto& t : v) ut.push_back(t.text);
  return ut;
}

// The text of a line that stands under (right-aligned: ends where) the
// column head `rubrik` ends; "" when none.
std::string Under(const Inspelningscanvas& c, int sida, int y, const std::string& rubrik) {
  const auto* h = c.Hitta(rubrik);
  if (h == nullptr) return "?";
  const int hoger =
      h->x + static_cast<int>(AntalTecken(h->text)) * h->storlek * c.teckenbredd;
  for (const auto& t : c.texter) {
    if (t.sida != sida || t.y != y) continue;
    // The font of the line may differ from the head's; the canvas measures
    // at the size it was drawn.
    const int bredd = static_cast<int>(AntalTecken(t.text)) * t.storlek * c.teckenbredd;
    if (t.x + bredd == hoger) return t.text;
  }
  return {};
}

std::string Tal(double v, int n) { return DecimalFormat(Fast(v, n), false); }

}  // namespace

TEST(Injusteringsrapport, BranchesInTheOrderTheDampersAreSet) {
  const Projektbild bild = Bild(Grenat());
  const Inspelningscanvas c = Skriv(bild);
  EXPECT_EQ(c.fel, 0);
  EXPECT_TRUE(c.avslutad);
  EXPECT_EQ(c.titel, "grenat");
  EXPECT_NE(c.Hitta("INJUSTERINGSPROTOKOLL"), nullptr);
  EXPECT_NE(c.Hitta("sida 1 av 1"), nullptr);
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
  const int lh = c.Hitta("-SlutNr")->y - c.Hitta("StartNr-")->y;
  const int spjall = c.Hitta("Spjäll")->x;
  EXPECT_EQ(c.Vid(1, spjall, c.Hitta("T4 - C")->y + lh), "referens");
  EXPECT_EQ(c.Vid(1, spjall, c.Hitta("C - B1")->y + lh), "grenspjäll");
  EXPECT_EQ(c.Vid(1, spjall, c.Hitta("A - FLAKT")->y), "Fläkt");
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
  EXPECT_EQ(Texter(c, 1, rubrik->y),
            (std::vector<std::string>{"Sträcka", "Spjäll", "Proj.", "Alla", "Förv.", "Stryp",
                                      "Område", "Tillåtet", "Uppmätt"}));
  const int enheter = c.Hitta("-SlutNr")->y;
  EXPECT_EQ(Texter(c, 1, enheter), (std::vector<std::string>{"-SlutNr", "l/s", "l/s", "l/s", "Pa",
                                                              "Pa", "l/s", "l/s", "l/s"}));
  EXPECT_NE(c.Borjar("Tillåtet: projekterat flöde ± 15 %"), nullptr);

  // T1: 40 l/s designed, 34 to 46 allowed; open and throttled as the
  // protocol has them; the measured column left to be written in, on a line.
  const auto t1 = std::find_if(p.rader.begin(), p.rader.end(),
                               [](const Injusteringsrad& r) { return r.StartNr == "T1"; });
  ASSERT_NE(t1, p.rader.end());
  const int y = c.Hitta("T1 - B1")->y;
  EXPECT_EQ(Texter(c, 1, y),
            (std::vector<std::string>{"T1 - B1", "TD", "40,0", Tal(t1->oppet, 1), "40,0",
                                      Hel(t1->stryp), "5 - 100", "34,0", "46,0"}));
  EXPECT_EQ(Under(c, 1, y, "Proj."), "40,0");
  EXPECT_EQ(Under(c, 1, y, "Område"), "5 - 100");
  EXPECT_EQ(Under(c, 1, y, "Uppmätt"), "");
  EXPECT_LT(t1->oppet, 40.0);  // the strongest gets less than designed while all are open
  // A branch without a damper's name prints no throttling; the fan's total.
  const int yf = c.Hitta("A - FLAKT")->y;
  EXPECT_EQ(Under(c, 1, yf, "Proj."), "320,0");
  EXPECT_EQ(Under(c, 1, yf, "Stryp"), "");

  // One line to write on per row, from "Uppmätt" on, under the row's text.
  std::vector<int> linjer;
  for (const auto& l : c.linjer)
    if (l.x1 == rubrik->x && l.y1 == l.y2) linjer.push_back(l.y1);
  ASSERT_EQ(linjer.size(), p.rader.size());
  const int lh = enheter - c.Hitta("StartNr-")->y;
  EXPECT_NE(std::find(linjer.begin(), linjer.end(), y + lh), linjer.end());
}

TEST(Injusteringsrapport, UnitAndToleranceOfTheProject) {
  Projektbild bild = Bild(Grenat());
  bild.allman.EnhetLs = 0;
  bild.installningar.injusteringTolerans = 10;
  const Inspelningscanvas c = Skriv(bild);
  const int y = c.Hitta("T1 - B1")->y;
  // 40 l/s is 144 m3/h; 10 % either side is 129.6 and 158.4, whole.
  EXPECT_EQ(Under(c, 1, y, "Proj."), "144");
  EXPECT_EQ(Under(c, 1, y, "Tillåtet"), "130");
  EXPECT_EQ(Under(c, 1, y, "max"), "158");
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
// its heads, nothing below the foot, and no branch heading left alone at
// the foot of a page.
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
  const std::string av = " av " + std::to_string(c.sidor);
  for (int sida = 1; sida <= c.sidor; ++sida) {
    int uppmatt = 0;
    for (const auto& t : c.texter) {
      if (t.sida != sida) continue;
      if (t.text == "Uppmätt") ++uppmatt;
      // Nothing of the body reaches into the foot.
      if (t.text.rfind("sida ", 0) != 0 && t.y > Fot(c, sida)) ADD_FAILURE() << t.text;
    }
    // The last page may hold the signature alone, without column heads.
    if (sida < c.sidor) EXPECT_EQ(uppmatt, 1) << sida;
    EXPECT_LE(uppmatt, 1) << sida;
    EXPECT_NE(c.Hitta("sida " + std::to_string(sida) + av), nullptr);
  }
  const std::vector<std::string> v = Vanstertexter(c);
  EXPECT_EQ(std::count_if(v.begin(), v.end(),
                          [](const std::string& t) {
                            return t.find(": grenspjäll IRIS i B") != std::string::npos;
                          }),
            kGrenar);
  for (const auto& t : c.texter) {
    if (t.text.rfind("Gren ", 0) != 0 && t.text != "Fläkten") continue;
    // The first row of the branch stands on the same page below it.
    bool rad = false;
    for (const auto& u : c.texter)
      rad = rad || (u.sida == t.sida && u.y > t.y && u.text.find(" - ") != std::string::npos &&
                    u.y < Fot(c, t.sida));
    EXPECT_TRUE(rad) << t.text << " page " << t.sida;
  }
}
