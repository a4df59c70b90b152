// The printed reports on the recording surface: positions at 600 dpi, the
// number texts, the line rules, page breaks and font fitting.
//
// At the recording surface's default (4724 pixels over 200 mm) s = 23.62,
// so LH = 94 at 10 points, Gap = 141 at spacing 15, and the columns fall at
// x17 402, x25 590, x49 1157, x70 1653, x76 1795, x90 2126, x91 2149,
// x106 2504, x112 2645, x121 2858, x129 3047, x135 3189, x150 3543,
// x165 3897, x171 4039, x180 4252. The printable height is 6780.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/fel.h"
#include "data/filer.h"
#include "reports/utskrift.h"

#include "actions/bild.h"
#include "stod/inspelningscanvas.h"
#include "stod/testkatalog.h"

using namespace duktron;
using duktron::rapport::Utskrift;
using duktron::rapport::Utskriftsval;
using duktron::test::Inspelningscanvas;
using Rad = std::vector<std::string>;

namespace {

constexpr int kHojd = 6780;

struct Fixtur {
  test::Testkatalog kat;
  Projekt p{kat / "kontor"};
  Allmanpost a;
  Sektionsfil s{Sektionspost{}};
  Utskriftsval val;

  Fixtur() {
    a = StandardAllman();
    a.Anl = "Kontor";
    a.Anl1 = "Plan 3";
    a.Sign = "AB";
    a.Datum = "2026-01-05";
    a.RevDatum = "2026-02-01";
    a.SystemTyp = 'T';
    a.LuftTemp = 20;
    a.EnhetLs = 1;
    a.BerKlar = 1;
    a.SlutTryck = 50;
    a.Laeckage = 21.4f;
    a.YtaCirk = 90.04f;
    a.YtaRekt = 111.2f;
    a.DimVag = "11 - 10";
    val.DecimalPunkt = false;
    val.YtrahetKanal = "0,025";
    val.YtrahetIsol = "0,900";
    val.Fabrikat = "Lindab SR";
  }

  Sektionspost& Lagg(const std::string& start, const std::string& slut,
                     const std::string& dim = "160") {
    Sektionspost& x = s.emplace_back(TomSektion(0.025f));
    x.StartNr = start;
    x.SlutNr = slut;
    x.Dimension = dim;
    return x;
  }
  // n one-line sections "k - 0".
  void Many(int n) {
    for (int k = 1; k <= n; ++k) Lagg(std::to_string(k), "0");
  }
  void Skriv() {
    SkrivAllman(p.Allman(), a);
    SkrivSektionsfil(p.Sektioner(), s);
  }
};

TEST(Utskriftsram, PositionsAt600Dpi) {
  Fixtur f;
  f.Lagg("11", "10");
  f.Skriv();
  Inspelningscanvas c;
  const Projektbild bild = LasBild(f.p);
  Utskrift u(c, bild, f.val);
  u.SkrivResultat(false);

  EXPECT_NEAR(u.s(), 23.62, 1e-9);
  EXPECT_EQ(u.LH(), 94);
  EXPECT_EQ(u.Gap(), 141);
  EXPECT_EQ(u.X(17), 402);
  EXPECT_EQ(c.titel, "kontor");
  EXPECT_EQ(c.fel, 0);
  EXPECT_TRUE(c.avslutad);
  EXPECT_EQ(c.storlekar.front(), 10);
  EXPECT_EQ(c.texter.front().typsnitt, "Arial");

  EXPECT_EQ(c.Rad(1, 94), (Rad{"402:DUKTRON ver. 2.17,  Alvro DATA", "2504:RESULTAT", "4252:sida 1"}));
  EXPECT_EQ(c.Rad(1, 282), (Rad{"402:Anläggning : ", "1157:Kontor"}));
  EXPECT_EQ(c.Rad(1, 376), (Rad{"1157:Plan 3"}));
  EXPECT_EQ(c.Rad(1, 470), (Rad{"402:Sign : ", "1157:AB"}));
  EXPECT_EQ(c.Rad(1, 564), (Rad{"402:System", "1157:Tilluft  20  grader", "2149:Datum :",
                                "2504:2026-01-05", "3189:Reviderat Dat. :", "3897:2026-02-01"}));
  EXPECT_EQ(c.Rad(1, 658), (Rad{"402:Sökväg : ", "1157:" + f.p.Allman().string()}));
  EXPECT_EQ(c.Rad(1, 846), (Rad{"402:Sträcka", "1157:Dim", "1795:Flöde", "2149:Hast", "2504:Stöt-",
                                "2858:R-", "3189:Kanal-", "3543:Spec.-", "3897:Total-",
                                "4252:Stryp"}));
  EXPECT_EQ(c.Rad(1, 940), (Rad{"402:StartNr-", "1157:-Isol", "2504:Motst", "2858:Värde",
                                "3189:Motst", "3543:Motst", "3897:Tryck"}));
  EXPECT_EQ(c.Rad(1, 1034), (Rad{"402:-SlutNr", "1157:/Ytråhet", "1795:l/s", "2149:m/s",
                                 "2504:Pa", "2858:Pa/m", "3189:pa", "3543:Pa", "3897:Pa",
                                 "4252:Pa"}));
  // The first entry one Gap below the line under the heads.
  EXPECT_EQ(c.Hitta("11 - 10")->y, 1034 + 94 + 141);

  // Without a second plant line everything below moves up one line.
  f.a.Anl1.clear();
  f.Skriv();
  const Projektbild utan = LasBild(f.p);
  Utskrift(c, utan, f.val).SkrivResultat(false);
  EXPECT_EQ(c.Rad(1, 376), (Rad{"402:Sign : ", "1157:AB"}));
  EXPECT_EQ(c.Hitta("11 - 10")->y, 1269 - 94);
}

TEST(Utskriftsram, SystemText) {
  struct Fall {
    char typ;
    float temp;
    bool punkt;
    std::string text;
  };
  for (const Fall& k : {Fall{'T', 18, true, "Tilluft  18  grader"},
                        Fall{'F', 20, false, "Frånluft  20  grader"},
                        // At most 20 characters in all, the temperature at most 4.
                        Fall{'F', 20.5f, false, "Frånluft  20,5  grad"},
                        Fall{'T', 20.1f, true, "Tilluft  20.1  grade"},
                        Fall{0, 22, true, "Frånluft  22  grader"}}) {
    Fixtur f;
    f.a.SystemTyp = static_cast<std::uint8_t>(k.typ);
    f.a.LuftTemp = k.temp;
    f.val.DecimalPunkt = k.punkt;
    f.Skriv();
    Inspelningscanvas c;
    Utskrift(c, LasBild(f.p), f.val).SkrivResultat(false);
    EXPECT_EQ(c.Vid(1, 1157, 564), k.text) << k.temp;
  }
}

TEST(Resultat, NumberTextsOfALine) {
  Fixtur f;
  Sektionspost& a = f.Lagg("11", "10");
  a.BerFlode = 45.3f;
  a.Hast = 1234.5f;  // five characters: "1234,"
  a.Stotmotst = 3.94f;
  a.RVarde = 0.84f;
  a.Kanaltryck = 12345.6f;  // "12345"
  a.Specmotst = 20;
  a.MinStryp = 3;
  a.Totaltryck = 123456;  // a whole part of six digits stays whole
  a.Spjall = "IRIS";
  a.Stryp = 7.6f;
  Sektionspost& b = f.Lagg("12", "10", "400*200");
  b.RVarde = 1.2f;
  b.Isolering = 50;
  b.Ytrahet = 0.15f;
  b.StrypStatus = "Går ej";
  b.MinStryp = 10;
  b.MaxStryp = 60;
  b.Stryp = 5;  // no damper: nothing under "Stryp"
  Sektionspost& c3 = f.Lagg("13", "10");
  c3.RVarde = 1;
  c3.Isolering = 50;
  c3.Ytrahet = 0.9f;  // the insulation default: only the insulation shows
  f.Skriv();
  Inspelningscanvas c;
  Utskrift(c, LasBild(f.p), f.val).SkrivResultat(false);

  EXPECT_EQ(c.Rad(1, 1269), (Rad{"402:11 - 10", "1157:160", "1795:45", "2149:1234,", "2504:3,9",
                                 "2858:0,84", "3189:12345", "3543:23", "3897:123456", "4252:8"}));
  const int yb = 1269 + 141;
  EXPECT_EQ(c.Rad(1, yb), (Rad{"402:12 - 10", "1157:400*200", "1795:0", "2149:0,0", "2504:0,0",
                               "2858:1,2", "3189:0,0", "3543:10", "3897:0"}));
  // The roughness keeps its point; the throttling range follows the status.
  EXPECT_EQ(c.Rad(1, yb + 94), (Rad{"1157:-50 /0.150", "3897:Går ej", "4252:(50)"}));
  const int yc = yb + 94 + 141;
  EXPECT_EQ(c.Vid(1, 2858, yc), "1,00");
  EXPECT_EQ(c.Rad(1, yc + 94), (Rad{"1157:-50"}));
}

TEST(Resultat, FlowsInCubicMetresPerHour) {
  Fixtur f;
  f.a.EnhetLs = 0;
  f.Lagg("11", "10").BerFlode = 12.5f;
  f.s.back().Totaltryck = 99;
  f.Skriv();
  Inspelningscanvas c;
  Utskrift(c, LasBild(f.p), f.val).SkrivResultat(false);
  EXPECT_EQ(c.Vid(1, 1795, 1034), "m3/h");
  EXPECT_EQ(c.Vid(1, 1795, 1269), "45");
  EXPECT_NE(c.Hitta("Flöde = 45 m3/h"), nullptr);
  EXPECT_NE(c.Hitta("Läckluftflöde = 77 m3/h tillkommer"), nullptr);
}

TEST(Resultat, WideLabelSplitsOverTwoLines) {
  Fixtur f;
  f.Lagg("1234567890", "0987654321");  // 23 characters, 920 pixels > 1157 - 402 - 40
  f.Lagg("1234567", "765432");         // 16 characters, 640 pixels: fits
  f.Skriv();
  Inspelningscanvas c;
  Utskrift(c, LasBild(f.p), f.val).SkrivResultat(false);
  EXPECT_EQ(c.Vid(1, 402, 1269), "1234567890 - ");
  EXPECT_EQ(c.Vid(1, 402, 1269 + 94), " - 0987654321");
  EXPECT_EQ(c.Vid(1, 402, 1269 + 94 + 141), "1234567 - 765432");
  EXPECT_EQ(c.Vid(1, 402, 1269 + 94 + 141 + 94), "");
}

TEST(Resultat, TotalsAndClosingLines) {
  Fixtur f;
  f.Lagg("11", "10");
  Sektionspost& flakt = f.Lagg("10", "1", "400*200");
  flakt.BerFlode = 1285.4f;
  flakt.Totaltryck = 137.2f;
  f.Skriv();
  Inspelningscanvas c;
  Utskrift(c, LasBild(f.p), f.val).SkrivResultat(false);
  const int y = 1269 + 141 + 2 * 94;
  EXPECT_EQ(c.Rad(1, y), (Rad{"402:Flöde = 1285 l/s", "1795:Tryck = 137 Pa",
                              "3189:Styrt sluttryck = 50 Pa"}));
  EXPECT_EQ(c.Rad(1, y + 188), (Rad{"402:Läckluftflöde = 21 l/s tillkommer"}));
  EXPECT_EQ(c.Rad(1, y + 282), (Rad{"402:Dimensionerande sträcka = 11 - 10"}));
  EXPECT_EQ(c.Rad(1, y + 376), (Rad{"402:Yta Rekt.kanaler = 111,2 m2   Cirk.kanaler = 90,0 m2"}));
  EXPECT_EQ(c.Rad(1, y + 470),
            (Rad{"402:Standard ytråhet för kanal = 0,025 mm och isolering = 0,900 mm skrivs ej ut"}));
  EXPECT_EQ(c.Rad(1, y + 564), (Rad{"402:Fabrikat cirkulär kanal: Lindab SR"}));
  EXPECT_EQ(c.sidor, 1);

  // Values past five characters are cut on the totals and area lines too,
  // but a whole part of six digits is never cut: that would print a tenth.
  f.s.back().Totaltryck = 123456;
  f.s.back().BerFlode = 33316.4f;
  f.a.EnhetLs = 0;
  f.a.YtaRekt = 12345.6f;
  f.a.YtaCirk = 123456.7f;
  f.Skriv();
  Utskrift(c, LasBild(f.p), f.val).SkrivResultat(false);
  EXPECT_NE(c.Hitta("Tryck = 123456 Pa"), nullptr);
  EXPECT_NE(c.Hitta("Flöde = 119939 m3/h"), nullptr);
  EXPECT_NE(c.Hitta("Yta Rekt.kanaler = 12345 m2   Cirk.kanaler = 123456 m2"), nullptr);
  EXPECT_NE(c.Hitta("119939"), nullptr);  // the fan's row too
}

TEST(Resultat, InvalidResultsPrintTheTableAndTwoWarnings) {
  Fixtur f;
  f.a.BerKlar = 0;
  f.Lagg("11", "10");
  f.Skriv();
  Inspelningscanvas c;
  Utskrift(c, LasBild(f.p), f.val).SkrivResultat(false);
  ASSERT_NE(c.Hitta("11 - 10"), nullptr);
  const int y = 1269 + 2 * 94;
  EXPECT_EQ(c.Rad(1, y), (Rad{"402:Ingen beräkning är utförd efter ändrade indata"}));
  EXPECT_EQ(c.Rad(1, y + 94), (Rad{"402:Felaktigt beräkningsresultat"}));
  EXPECT_EQ(c.Borjar("Flöde = "), nullptr);
  EXPECT_EQ(c.Borjar("Fabrikat"), nullptr);
}

TEST(Resultat, ProjectWithoutSectionsPrintsTheHeadOnly) {
  Fixtur f;
  f.Skriv();
  Inspelningscanvas c;
  Utskrift(c, LasBild(f.p), f.val).SkrivResultat(false);
  EXPECT_NE(c.Hitta("-SlutNr"), nullptr);
  EXPECT_EQ(c.texter.back().text, "Pa");  // the last head cell is the last text
  EXPECT_TRUE(c.avslutad);
  EXPECT_EQ(c.sidor, 1);
}

// Entries lie Gap apart from 1269; a page ends after the entry that reaches
// 6780 - 3 Gap = 6357, which is entry 38 at 6486.
TEST(Resultat, PageBreaks) {
  Fixtur f;
  f.Many(60);
  f.Skriv();
  Inspelningscanvas c;
  Utskrift(c, LasBild(f.p), f.val).SkrivResultat(false);
  EXPECT_EQ(c.Hitta("38 - 0")->sida, 1);
  EXPECT_EQ(c.Hitta("38 - 0")->y, 6486);
  EXPECT_EQ(c.Rad(2, 94), (Rad{"4252:sida 2"}));
  EXPECT_EQ(c.Rad(2, 282).front(), "402:Sträcka");
  EXPECT_EQ(c.Rad(2, 470).front(), "402:-SlutNr");
  EXPECT_EQ(c.Hitta("39 - 0")->sida, 2);
  EXPECT_EQ(c.Hitta("39 - 0")->y, 705);
  EXPECT_EQ(c.sidor, 2);
  EXPECT_EQ(c.Hitta("Flöde = 0 l/s")->sida, 2);
}

TEST(Resultat, NoBreakAfterTheLastSectionButTheTotalsMayMove) {
  // The last section at 6486: no page for the table, but the totals need a
  // new page that holds only its number.
  Fixtur f;
  f.Many(38);
  f.Skriv();
  Inspelningscanvas c;
  Utskrift(c, LasBild(f.p), f.val).SkrivResultat(false);
  EXPECT_EQ(c.sidor, 2);
  EXPECT_EQ(c.Rad(2, 94), (Rad{"4252:sida 2"}));
  EXPECT_EQ(c.Antal("Sträcka"), 1);
  EXPECT_EQ(c.Hitta("Flöde = 0 l/s")->sida, 2);
  EXPECT_EQ(c.Hitta("Flöde = 0 l/s")->y, 282);

  // The last section at 6063: more than seven lines remain, but the nine
  // closing lines would not fit; they go to the next page whole.
  Fixtur g;
  g.Many(35);
  g.Skriv();
  Utskrift(c, LasBild(g.p), g.val).SkrivResultat(false);
  EXPECT_EQ(c.Hitta("35 - 0")->y, 6063);
  EXPECT_EQ(c.Hitta("Flöde = 0 l/s")->sida, 2);
  EXPECT_LE(c.LagstaUnderkant(), kHojd);
}

TEST(Resultat, LineSpacing) {
  Fixtur f;
  f.Many(100);
  f.val.RadAvst = 10;  // one line height between entries
  f.Skriv();
  Inspelningscanvas c;
  const Projektbild bild = LasBild(f.p);
  Utskrift u(c, bild, f.val);
  u.SkrivResultat(false);
  EXPECT_EQ(u.Gap(), 94);
  EXPECT_EQ(c.Hitta("2 - 0")->y - c.Hitta("1 - 0")->y, 94);

  // No spacing: every one-line entry on the same line, no page break.
  f.val.RadAvst = 0;
  Utskrift(c, LasBild(f.p), f.val).SkrivResultat(false);
  EXPECT_EQ(c.Hitta("100 - 0")->y, 1128);
  EXPECT_EQ(c.Hitta("100 - 0")->sida, 1);
  EXPECT_EQ(c.Rader(1, 402).size(), 5u + 3u + 1u + 6u);  // frame, heads, entries, closing
}

TEST(Resultat, NothingFallsBelowThePrintableArea) {
  // Two-line entries at every spacing, and the input report with three-line
  // entries: a line that would reach past the bottom starts the next page.
  for (int radAvst : {5, 8, 10, 15, 20}) {
    Fixtur f;
    for (int k = 1; k <= 90; ++k) {
      Sektionspost& x = f.Lagg(std::to_string(k), "0");
      if (k % 3 != 0) x.Isolering = 50;
      if (k % 2 == 0) {
        x.Spjall = "IRIS";
        x.Info = "Rum " + std::to_string(k);
        x.RedFakt = 0.8f;
      }
    }
    f.val.RadAvst = radAvst;
    f.Skriv();
    Inspelningscanvas c;
    Utskrift(c, LasBild(f.p), f.val).SkrivResultat(false);
    EXPECT_LE(c.LagstaUnderkant(), kHojd) << "resultat " << radAvst;
    EXPECT_NE(c.Hitta("90 - 0"), nullptr);
    Utskrift(c, LasBild(f.p), f.val).SkrivIndata(false);
    EXPECT_LE(c.LagstaUnderkant(), kHojd) << "indata " << radAvst;
    EXPECT_NE(c.Hitta("90 - 0"), nullptr);
  }
}

// A network whose dimensioning path runs 2 -> 4 -> 5 (the last record).
void Vagnat(Fixtur& f) {
  f.Lagg("1", "3");
  f.Lagg("2", "4");
  f.Lagg("3", "9");
  f.Lagg("4", "6");
  f.Lagg("6", "0");
  f.a.DimVagNr = 2;
  f.a.DimVag = "2 - 4";
  f.a.DimVagNrBl = 2.0f;
  f.a.DimVagBl = "2 - 4 bl";
  f.val.DimVagVald = true;
}

TEST(Resultat, DimensioningPath) {
  Fixtur f;
  Vagnat(f);
  f.Skriv();
  SkrivSektionsfil(f.p.Flodesanpassad(), f.s);
  Inspelningscanvas c;
  Utskrift(c, LasBild(f.p), f.val).SkrivResultat(false);
  EXPECT_EQ(c.Vid(1, 2504, 94), "RESULTAT  Dim. väg");
  EXPECT_EQ(c.Rader(1, 402).size(), 5u + 3u + 3u + 5u);
  EXPECT_NE(c.Hitta("2 - 4"), nullptr);
  EXPECT_NE(c.Hitta("4 - 6"), nullptr);
  EXPECT_NE(c.Hitta("6 - 0"), nullptr);
  EXPECT_EQ(c.Hitta("1 - 3"), nullptr);
  // The area line is left out; its line stays empty.
  const Inspelningscanvas::Ritad* dv = c.Hitta("Dimensionerande sträcka = 2 - 4");
  ASSERT_NE(dv, nullptr);
  EXPECT_TRUE(c.Rad(1, dv->y + 94).empty());
  EXPECT_EQ(c.Borjar("Yta Rekt"), nullptr);
  EXPECT_EQ(c.Borjar("Standard ytråhet")->y, dv->y + 188);

  Utskrift(c, LasBild(f.p), f.val).SkrivResultat(true);
  EXPECT_EQ(c.Vid(1, 2504, 94), "RESULTAT balanserat flöde  Dim. väg");
  EXPECT_NE(c.Hitta("Dimensionerande sträcka = 2 - 4 bl"), nullptr);
  EXPECT_NE(c.Hitta("6 - 0"), nullptr);

  f.val.DimVagVald = false;
  Utskrift(c, LasBild(f.p), f.val).SkrivResultat(true);
  EXPECT_EQ(c.Vid(1, 2504, 94), "RESULTAT balanserat flöde");
  EXPECT_NE(c.Hitta("1 - 3"), nullptr);
}

TEST(AnpassaTextStorlek, StepsDownToSix) {
  Fixtur f;
  f.Skriv();
  Inspelningscanvas c;
  const Projektbild bild = LasBild(f.p);
  Utskrift u(c, bild, f.val);
  struct Fall {
    int tecken, storlek, svar;
    std::vector<int> provade;
  };
  // Room for 4724 pixels: a character is 4 pixels per point wide.
  for (const Fall& k : {Fall{200, 12, 6, {12, 10, 8, 6}},  // does not fit even at 6
                        Fall{200, 11, 6, {11, 9, 7, 6}},
                        Fall{140, 12, 8, {12, 10, 8}},
                        Fall{50, 12, 12, {12}},
                        Fall{300, 6, 6, {6}}}) {
    c.storlekar.clear();
    EXPECT_EQ(u.AnpassaTextStorlek(0, 4724, k.storlek, "Arial", std::string(k.tecken, 'x')),
              k.svar);
    EXPECT_EQ(c.storlekar, k.provade) << k.tecken << " " << k.storlek;
  }
}

TEST(AnpassaTextStorlek, LongPathIsFittedAndCut) {
  // A folder chain that makes the path about 200 characters.
  test::Testkatalog kat;
  fs::path mapp = kat.Sokvag();
  while (mapp.string().size() < 180) mapp /= "mappnamn_med_langt_namn";
  fs::create_directories(mapp);
  Fixtur f;
  f.p = Projekt{mapp / "kontor"};
  f.val.TextStorlek = 12;
  f.Skriv();
  const std::string sokvag = f.p.Allman().string();
  ASSERT_GE(sokvag.size(), 190u);
  Inspelningscanvas c;
  Utskrift(c, LasBild(f.p), f.val).SkrivResultat(false);
  // Room from x49: 4724 - 1157 = 3567 pixels, 148 characters at 6 points.
  const Inspelningscanvas::Ritad* t = c.Borjar(sokvag.substr(0, 20));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->storlek, 6);
  EXPECT_EQ(t->text, sokvag.substr(0, 148));
  // The report goes on at its own size.
  EXPECT_EQ(c.Hitta("Sträcka")->storlek, 12);

  // The fitting measures the path as printed, extension and all: a base path
  // of 88 characters fits at 10 points (3520 pixels of 3567), the printed
  // 92 do not (3680), so it prints at 8.
  Fixtur g;
  const std::size_t forMapp = kat.Sokvag().string().size() + 1;
  ASSERT_LT(forMapp, 80u);
  g.p = Projekt{kat / std::string(88 - forMapp, 'p')};
  g.val.TextStorlek = 12;
  g.Skriv();
  Utskrift(c, LasBild(g.p), g.val).SkrivResultat(false);
  const Inspelningscanvas::Ritad* k = c.Hitta(g.p.Allman().string());
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->storlek, 8);
}

// ------------------------------------------------------------------ input

TEST(Indata, LineAndColumns) {
  Fixtur f;
  Sektionspost& a = f.Lagg("11", "10");
  a.Langd = 1234.56f;
  a.Flode = 45.5f;
  a.Overgkod = 4;
  a.Specmotst = 20.4f;
  a.KSI = 0.35f;
  a.CirkBoj = 2;
  a.RektMjuk = 3;
  a.RektHard = 1;
  Sektionspost& b = f.Lagg("12", "10", "400*200");
  b.Overgkod = 12;
  b.CirkBoj = 2;
  b.RektMjuk = 3;
  b.RektHard = 1;
  f.Skriv();
  Inspelningscanvas c;
  Utskrift(c, LasBild(f.p), f.val).SkrivIndata(false);
  EXPECT_EQ(c.Vid(1, 2504, 94), "INDATA");
  EXPECT_EQ(c.Rad(1, 846), (Rad{"402:Sträcka", "1157:Dim", "1795:Längd", "2149:Flöde",
                                "2504:Överg-", "2858:Spec.-", "3189:KSI", "3543:B ö j a r",
                                "4252:Spjäll/Don"}));
  EXPECT_EQ(c.Rad(1, 1034), (Rad{"402:-SlutNr", "1157:/Ytråhet", "1795:m", "2149:l/s", "2504:Pa",
                                 "2858:Pa", "3189:Motst.", "3543:Cirk.", "4252:Min - Max"}));
  // Circular: its circular bends under "Mjuka"; the code right-aligned in two.
  EXPECT_EQ(c.Rad(1, 1269), (Rad{"402:11 - 10", "1157:160", "1795:1234,", "2149:46", "2504: 4",
                                 "2858:20", "3189:0,3", "3543:2,0", "3897:1,0"}));
  // Rectangular: its soft bends there, its hard ones beside.
  EXPECT_EQ(c.Rad(1, 1410), (Rad{"402:12 - 10", "1157:400*200", "1795:0,0", "2149:0", "2504:12",
                                 "2858:0", "3189:0,0", "3543:3,0", "3897:1,0"}));
  EXPECT_EQ(c.Rad(1, 1410 + 188),
            (Rad{"402:Standard ytråhet för kanal = 0,025 mm och isolering = 0,900 mm skrivs ej ut"}));
  EXPECT_EQ(c.Rad(1, 1410 + 282), (Rad{"402:Fabrikat cirkulär kanal: Lindab SR"}));

  SkrivSektionsfil(f.p.Flodesanpassad(), f.s);
  Utskrift(c, LasBild(f.p), f.val).SkrivIndata(true);
  EXPECT_EQ(c.Vid(1, 2504, 94), "INDATA Balanserat flöde");
}

TEST(Indata, SecondLineAndInfoLine) {
  Fixtur f;
  // Reduction, damper and info: three lines.
  Sektionspost& a = f.Lagg("1", "0");
  a.RedFakt = 0.8f;
  a.Spjall = "IRIS";
  a.MinStryp = 5;
  a.MaxStryp = 50;
  a.Info = "Kontor 12";
  // Only a damper and info: the info shares the second line.
  Sektionspost& b = f.Lagg("2", "0");
  b.Spjall = "IRIS";
  b.MinStryp = 5;
  b.MaxStryp = 50;
  b.Info = "Kontor 13";
  // Only info: a line of its own.
  f.Lagg("3", "0").Info = "Kontor 14";
  // A damper range longer than ten characters is cut.
  Sektionspost& d = f.Lagg("4", "0");
  d.Spjall = "IRIS";
  d.MinStryp = -1000;
  d.MaxStryp = 30000;
  f.Lagg("5", "0");
  f.Skriv();
  Inspelningscanvas c;
  Utskrift(c, LasBild(f.p), f.val).SkrivIndata(false);

  int y = 1269;
  EXPECT_EQ(c.Vid(1, 4252, y), "IRIS");
  EXPECT_EQ(c.Rad(1, y + 94), (Rad{"2149:*0,80", "4252:5 - 50"}));
  EXPECT_EQ(c.Rad(1, y + 188), (Rad{"402:     Kontor 12"}));
  y += 188 + 141;
  EXPECT_EQ(c.Vid(1, 402, y), "2 - 0");
  EXPECT_EQ(c.Rad(1, y + 94), (Rad{"402:     Kontor 13", "4252:5 - 50"}));
  y += 94 + 141;
  EXPECT_EQ(c.Vid(1, 402, y), "3 - 0");
  EXPECT_EQ(c.Rad(1, y + 94), (Rad{"402:     Kontor 14"}));
  y += 94 + 141;
  EXPECT_EQ(c.Vid(1, 4252, y + 94), "-1000 - 30");
  y += 94 + 141;
  EXPECT_EQ(c.Vid(1, 402, y), "5 - 0");
  EXPECT_TRUE(c.Rad(1, y + 94).empty());
}

TEST(Indata, ClosingLinesMoveToANewPage) {
  // The last entry at 6486 leaves no room for the two closing lines.
  Fixtur f;
  f.Many(38);
  f.Skriv();
  Inspelningscanvas c;
  Utskrift(c, LasBild(f.p), f.val).SkrivIndata(false);
  EXPECT_EQ(c.Hitta("38 - 0")->y, 6486);
  EXPECT_EQ(c.sidor, 2);
  EXPECT_EQ(c.Rad(2, 94), (Rad{"4252:sida 2"}));
  EXPECT_EQ(c.Borjar("Standard ytråhet")->sida, 2);
  EXPECT_EQ(c.Borjar("Standard ytråhet")->y, 282);
  EXPECT_EQ(c.Borjar("Fabrikat")->y, 376);

  // With room left they stay: two lines below the last entry.
  Fixtur g;
  g.Many(30);
  g.Skriv();
  Utskrift(c, LasBild(g.p), g.val).SkrivIndata(false);
  EXPECT_EQ(c.sidor, 1);
  EXPECT_EQ(c.Borjar("Standard ytråhet")->y, c.Hitta("30 - 0")->y + 188);
}

// --------------------------------------------------------------- material

void SkrivMaterial(const Fixtur& f, const std::vector<Materialpost>& m) {
  SkrivPoster(f.p.Material(), m);
}

TEST(Material, GroupsItemsAndRightAlignedQuantities) {
  Fixtur f;
  f.Skriv();
  SkrivMaterial(f, {{"Cirk", "100", 12.5f, "m"},
                    {"Cirk", "125", 0, "m"},
                    {"Cirk", "160", 1234.5f, "m"},
                    {"Rekt", "400*200", 3, "m"},
                    {"Spjäll", "IRIS 100", 2, "st"}});
  Inspelningscanvas c;
  Utskrift(c, LasBild(f.p), f.val).SkrivMaterial();
  EXPECT_EQ(c.Rad(1, 94), (Rad{"402:DUKTRON ver. 2.17,  Alvro DATA", "2645:MATERIALMÄNGD",
                               "4252:sida 1"}));
  EXPECT_EQ(c.Rad(1, 564), (Rad{"402:Datum :", "1157:2026-01-05",
                                "2645:Reviderat Dat. : 2026-02-01"}));
  // One empty line before each group; quantities end where ten X end.
  EXPECT_EQ(c.Rad(1, 940), (Rad{"402:Cirk"}));
  EXPECT_EQ(c.Rad(1, 1034), (Rad{"590:Dim 100", "1893:12,5 m"}));
  EXPECT_EQ(c.Rad(1, 1128), (Rad{"590:Dim 160", "1813:1234,5 m"}));
  EXPECT_EQ(c.Rad(1, 1316), (Rad{"402:Rekt"}));
  EXPECT_EQ(c.Rad(1, 1410), (Rad{"590:Dim 400*200", "1933:3,0 m"}));
  EXPECT_EQ(c.Rad(1, 1598), (Rad{"402:Spjäll"}));
  EXPECT_EQ(c.Rad(1, 1692), (Rad{"590:Dim IRIS 100", "1933:2,0 st"}));
  EXPECT_EQ(c.Hitta("Dim 125"), nullptr);
  // Both quantities end at x70 + the width of "XXXXXXXXXX".
  EXPECT_EQ(1893 + 4 * 40, 1653 + 400);
  EXPECT_EQ(1813 + 6 * 40, 1653 + 400);
}

TEST(Material, PageBreakNamesTheGroupAgain) {
  // Items from 1034 one line apart; the page ends after the item that
  // reaches 6780 - 3 LH = 6498, the 60th at 6580.
  Fixtur f;
  f.Skriv();
  std::vector<Materialpost> m;
  for (int k = 0; k < 70; ++k) m.push_back({"Cirk", std::to_string(100 + k), 1, "m"});
  SkrivMaterial(f, m);
  Inspelningscanvas c;
  Utskrift(c, LasBild(f.p), f.val).SkrivMaterial();
  EXPECT_EQ(c.Hitta("Dim 159")->y, 6580);
  EXPECT_EQ(c.Hitta("Dim 159")->sida, 1);
  EXPECT_EQ(c.Rad(2, 94), (Rad{"402:DUKTRON ver. 2.17,  Alvro DATA", "4252:sida 2"}));
  EXPECT_EQ(c.Rad(2, 282), (Rad{"402:Cirk"}));
  EXPECT_EQ(c.Hitta("Dim 160")->y, 376);
  EXPECT_EQ(c.sidor, 2);

  // Only items without quantity after the break point: no page for them.
  m.resize(60);
  m.push_back({"Cirk", "999", 0, "m"});
  SkrivMaterial(f, m);
  Utskrift(c, LasBild(f.p), f.val).SkrivMaterial();
  EXPECT_EQ(c.sidor, 1);
}

TEST(Material, NewGroupNearTheBottomStartsTheNextPage) {
  // The last item at 6486 leaves room for a line, not for a group name and
  // its first item: the two go to the next page together.
  Fixtur f;
  f.Skriv();
  std::vector<Materialpost> m;
  for (int k = 0; k < 59; ++k) m.push_back({"Cirk", std::to_string(100 + k), 1, "m"});
  m.push_back({"Rekt", "400*200", 1, "m"});
  SkrivMaterial(f, m);
  Inspelningscanvas c;
  Utskrift(c, LasBild(f.p), f.val).SkrivMaterial();
  EXPECT_EQ(c.Hitta("Dim 158")->y, 6486);
  EXPECT_EQ(c.Hitta("Rekt")->sida, 2);
  EXPECT_EQ(c.Hitta("Rekt")->y, 282);
  EXPECT_EQ(c.Hitta("Dim 400*200")->y, 376);
  EXPECT_EQ(c.Antal("Cirk"), 1);
  EXPECT_LE(c.LagstaUnderkant(), kHojd);
}

TEST(Material, MissingFileFailsBeforeTheJobStarts) {
  Fixtur f;
  f.Skriv();
  Inspelningscanvas c;
  EXPECT_THROW(Utskrift(c, LasBild(f.p), f.val).SkrivMaterial(), IOFel);
  EXPECT_EQ(c.dokument, 0);
}

// ----------------------------------------------------------- flow balance

TEST(Flodesbalans, RowsInTheChosenUnit) {
  Fixtur f;
  Sektionspost& a = f.Lagg("A1", "1");
  a.Andstracka = 1;
  a.BerFlode = 27.5f;
  Sektionspost& b = f.Lagg("A2", "1");
  b.Andstracka = 1;
  b.BerFlode = 0.1f;  // rounds to nothing
  f.Lagg("1", "0").BerFlode = 27.6f;
  Sektionsfil kbl = f.s;
  kbl[1].BerFlode = 30.0f;
  kbl[2].BerFlode = 3.0f;
  f.Skriv();
  SkrivSektionsfil(f.p.Flodesanpassad(), kbl);
  f.val.FlodeLs = false;
  Inspelningscanvas c;
  Utskrift(c, LasBild(f.p), f.val).SkrivFlodesbalans();
  EXPECT_EQ(c.Rad(1, 94), (Rad{"402:DUKTRON ver. 2.17,  Alvro DATA", "2645:FLÖDESBALANS DON",
                               "4252:sida 1"}));
  EXPECT_EQ(c.Rad(1, 846), (Rad{"402:StartNr", "1157:Projekterat flöde", "2126:Beräknat flöde",
                                "3047:Procentuell avvikelse"}));
  EXPECT_EQ(c.Rad(1, 940), (Rad{"402:RumsNr", "1157:m3/h", "2126:m3/h"}));
  EXPECT_EQ(c.Rad(1, 1128), (Rad{"402:A1", "1157:99", "2126:108", "3047:9"}));
  EXPECT_EQ(c.Rad(1, 1222), (Rad{"402:A2", "1157:0", "2126:11", "3047:-"}));
  EXPECT_TRUE(c.Rad(1, 1316).empty());

  f.val.FlodeLs = true;
  Utskrift(c, LasBild(f.p), f.val).SkrivFlodesbalans();
  EXPECT_EQ(c.Rad(1, 940), (Rad{"402:RumsNr", "1157:l/s", "2126:l/s"}));
  EXPECT_EQ(c.Rad(1, 1128), (Rad{"402:A1", "1157:28", "2126:30", "3047:7"}));
}

TEST(Flodesbalans, PageBreaks) {
  // Rows from 1128 one line apart; a page ends after the row reaching
  // 6780 - 2 LH = 6592, the 60th at 6674.
  for (int terminaler : {60, 61}) {
    Fixtur f;
    for (int k = 1; k <= terminaler; ++k) {
      Sektionspost& x = f.Lagg("T" + std::to_string(k), "1");
      x.Andstracka = 1;
      x.BerFlode = 10;
    }
    f.Lagg("1", "0");  // the fan section follows the last terminal
    f.Skriv();
    SkrivSektionsfil(f.p.Flodesanpassad(), f.s);
    Inspelningscanvas c;
    Utskrift(c, LasBild(f.p), f.val).SkrivFlodesbalans();
    EXPECT_EQ(c.Hitta("T60")->y, 6674);
    if (terminaler == 60) {
      EXPECT_EQ(c.sidor, 1);
    } else {
      EXPECT_EQ(c.sidor, 2);
      EXPECT_EQ(c.Rad(2, 94), (Rad{"402:DUKTRON ver. 2.17,  Alvro DATA", "4252:sida 2"}));
      EXPECT_EQ(c.Rad(2, 282).front(), "402:StartNr");
      EXPECT_EQ(c.Hitta("T61")->y, 564);
    }
  }
}

TEST(Flodesbalans, FlowAdaptedFileThatDoesNotBelong) {
  Fixtur f;
  f.Lagg("A1", "1");
  Sektionspost& b = f.Lagg("A2", "1");
  b.Andstracka = 1;
  f.Skriv();
  SkrivSektionsfil(f.p.Flodesanpassad(), Sektionsfil(2));
  Inspelningscanvas c;
  EXPECT_THROW(Utskrift(c, LasBild(f.p), f.val).SkrivFlodesbalans(), IOFel);
  EXPECT_EQ(c.dokument, 0);
}

// ------------------------------------------------------------------ errors

TEST(Fellista, FrameRowsAndPageBreak) {
  Fixtur f;
  f.Skriv();
  std::vector<Felpost> fel;
  for (int k = 1; k <= 61; ++k)
    fel.push_back({static_cast<std::int16_t>(k), "S" + std::to_string(k), "0", "Dimension saknas"});
  SkrivPoster(f.p.Felfil(), fel);
  Inspelningscanvas c;
  rapport::SkrivRapport(c, LasBild(f.p), rapport::Rapport::Fel, false, f.val);
  EXPECT_EQ(c.Rad(1, 94), (Rad{"402:Duktron ver. 2.17Alvro DATA", "2504:FELMEDDELANDE",
                               "4039:sida 1"}));
  EXPECT_EQ(c.Rad(1, 564), (Rad{"402:Datum : ", "1157:2026-01-05",
                                "2504:Reviderat dat. : 2026-02-01"}));
  EXPECT_EQ(c.Rad(1, 846), (Rad{"402:Sträcka", "1157:Start nr - Slut nr", "2504:Felmeddelande"}));
  EXPECT_EQ(c.Rad(1, 940), (Rad{"402:1", "1157:S1 - 0", "2504:Dimension saknas"}));
  // Rows one line apart; the page ends when y reaches 6780 - 3 LH = 6498.
  EXPECT_EQ(c.Hitta("S60 - 0")->y, 940 + 59 * 94);
  EXPECT_EQ(c.Rad(2, 94), (Rad{"4039:sida 2"}));
  EXPECT_EQ(c.Rad(2, 282).front(), "402:Sträcka");
  EXPECT_EQ(c.Hitta("S61 - 0")->y, 376);
  EXPECT_EQ(c.sidor, 2);
}

TEST(Utskriftsval, FromTheGeneralRecord) {
  Allmanpost a = StandardAllman();
  a.TextStorlek = 0;  // older records: what the spin box would show
  a.RadAvst = 25;
  a.EnhetLs = 0;
  a.Fabrikat = kFabrikatForsta;
  const Utskriftsval v = rapport::UtskriftsvalFran(a, false);
  EXPECT_EQ(v.TextStorlek, 8);
  EXPECT_EQ(v.RadAvst, 20);
  EXPECT_FALSE(v.FlodeLs);
  EXPECT_EQ(v.YtrahetKanal, "0,025");
  EXPECT_EQ(v.YtrahetIsol, "0,900");
  EXPECT_EQ(v.Fabrikat, "Lindab SR");
  EXPECT_EQ(rapport::FabrikatNamn(kFabrikatAndra), "Veloduct");
  EXPECT_EQ(rapport::FabrikatNamn(0), "");
}

}  // namespace
