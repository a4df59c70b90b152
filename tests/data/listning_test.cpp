/*
 * Tests how section files become display grids of type Listning through IndataListning,
 * ResultatListning and FlodesbalansListning. Each grid has header rows, then two rows for each
 * listed section: a top row at ToppRad(k) and the row below it. index maps each body row to its
 * record number, and Cell returns empty text outside the grid. Angivet, Summa, AvvikelseText and
 * Materialgrupper, which format and total the shown values, are tested here as well.
 */
#include "data/listning.h"

#include <gtest/gtest.h>

#include <array>

using namespace duktron;

namespace {

// Starts from TomSektion at roughness 0.025, which the later cases treat as the default. Only the
// numbers and the round dimension "200" are set.
Sektionspost Sektion(const std::string& start, const std::string& slut) {
  Sektionspost s = TomSektion(0.025f);
  s.StartNr = start;
  s.SlutNr = slut;
  s.Dimension = "200";
  return s;
}

// Row of the grid: the top row of listed section k, or the one below it.
const std::string& Topp(const Listning& l, int k, int kol) { return l.Cell(ToppRad(k), kol); }
const std::string& Botten(const Listning& l, int k, int kol) {
  return l.Cell(ToppRad(k) + 1, kol);
}

}  // namespace

TEST(Listning, HeadsAndUnits) {
  // When the first flag is true, flows are shown in m3/h, as both the unit row here and the
  // converted flow further down show.
  const Listning in = IndataListning({Sektionspost{}}, StandardAllman(), true, true);
  ASSERT_EQ(in.AntalRubrikrader(), 3);
  EXPECT_EQ(in.kolumner, 12);
  EXPECT_EQ(in.Cell(0, 0), "Sträcka");
  EXPECT_EQ(in.Cell(1, 0), "Start nr");
  EXPECT_EQ(in.Cell(2, 0), "Slut nr");
  EXPECT_EQ(in.Cell(2, 4), "m3/h");
  EXPECT_EQ(in.Cell(2, 10), "Min - Max");
  EXPECT_EQ(in.Cell(0, 11), "Sträck nummer");

  const Listning ut = ResultatListning({Sektionspost{}}, StandardAllman(), false, false, true);
  EXPECT_EQ(ut.kolumner, 11);
  EXPECT_EQ(ut.Cell(0, 9), "Tot ");
  EXPECT_EQ(ut.Cell(1, 9), "Tryck");
  EXPECT_EQ(ut.Cell(2, 3), "l/s");
  EXPECT_EQ(ut.Cell(2, 6), "Pa/m");

  // The flow balance grid has only two header rows, and with no rows it is just the headers.
  const Listning fb = FlodesbalansListning({}, true);
  ASSERT_EQ(fb.AntalRubrikrader(), 2);
  EXPECT_EQ(fb.Cell(0, 3), "Procentuell avvikelse");
  EXPECT_EQ(fb.Cell(1, 1), "m3/h");
  EXPECT_EQ(fb.Cell(1, 3), "");
  // Reading outside the grid gives empty text and does not fail.
  EXPECT_EQ(fb.Cell(9, 9), "");  // outside the grid
}

TEST(Listning, InputCellsAndNotes) {
  // Record 0 is a placeholder, so the listed sections start at record 1.
  Sektionsfil s{Sektionspost{}};
  Sektionspost a = Sektion("1", "2");  // bare duct at the default roughness
  a.Flode = 12.5f;
  a.Langd = 5.25f;
  a.KSI = 0.5f;
  a.CirkBoj = 1.5f;
  s.push_back(a);
  Sektionspost b = Sektion("2", "3");  // insulated, the insulated default
  b.Isolering = 50;
  b.Ytrahet = 0.9f;
  b.RedFakt = 0.8f;
  b.Spjall = "SPI";
  b.MinStryp = 10;
  b.MaxStryp = 60;
  b.Info = "Korridor";
  s.push_back(b);
  Sektionspost c = Sektion("3", "4");  // insulated, its own roughness
  c.Isolering = 50;
  c.Ytrahet = 0.15f;
  c.Dimension = "600*300";
  c.RektMjuk = 2;
  c.CirkBoj = 9;  // not shown for a rectangular duct
  s.push_back(c);

  const Listning l = IndataListning(s, StandardAllman(), false, true);
  // Three heads, two rows per section, one closing empty row.
  EXPECT_EQ(l.AntalRader(), 2 * static_cast<int>(s.size()) + 2);
  // The closing empty row maps to record 0.
  EXPECT_EQ(l.index, (std::vector<int>{1, 1, 2, 2, 3, 3, 0}));
  EXPECT_EQ(Topp(l, 1, 0), "1 - 2");
  // Column 1 holds the word "Info" only when the section has free text, and it never holds the
  // text itself.
  EXPECT_EQ(Topp(l, 1, 1), "");
  // Entered values as they were typed.
  EXPECT_EQ(Topp(l, 1, 2), "5.25");
  EXPECT_EQ(Topp(l, 1, 4), "12.5");
  EXPECT_EQ(Topp(l, 1, 7), "0.5");
  EXPECT_EQ(Topp(l, 1, 8), "1.5");
  // The last column shows the record number.
  EXPECT_EQ(Topp(l, 1, 11), "1");
  // Section a has no insulation, reduction, damper or range, so its whole second row is blank.
  for (int kol = 0; kol < l.kolumner; ++kol) EXPECT_EQ(Botten(l, 1, kol), "") << kol;

  EXPECT_EQ(Topp(l, 2, 1), "Info");
  // Insulation is shown negated. Roughness 0.9 is not shown because it equals the insulated
  // default.
  EXPECT_EQ(Botten(l, 2, 3), "-50");
  EXPECT_EQ(Botten(l, 2, 4), "*0.8");
  EXPECT_EQ(Topp(l, 2, 10), "SPI");
  EXPECT_EQ(Botten(l, 2, 10), "10 - 60");

  // A roughness other than the insulated default is added with three decimals after a slash.
  EXPECT_EQ(Botten(l, 3, 3), "-50 /0.150");
  // For a rectangular dimension, column 8 shows RektMjuk (2) and not CirkBoj (9).
  EXPECT_EQ(Topp(l, 3, 8), "2");
  EXPECT_EQ(Botten(l, 3, 10), "");  // no damper, no range

  // In m3/h the flow is converted, then rounded.
  EXPECT_EQ(Topp(IndataListning(s, StandardAllman(), true, true), 1, 4), "45");
}

TEST(Listning, ResultCellsAndDamperNotes) {
  Sektionsfil s{Sektionspost{}};
  struct Fall {
    float rvarde;
    const char* visas;
  };
  // A whole 1.0 is shown with two decimals, while 1.2 keeps its one decimal.
  for (const Fall f : {Fall{1.2f, "1.2"}, Fall{0.84f, "0.84"}, Fall{1.0f, "1.00"}}) {
    // Numbering from the current size chains the sections 1-2, 2-3 and 3-4.
    Sektionspost p = Sektion(std::to_string(s.size()), std::to_string(s.size() + 1));
    p.RVarde = f.rvarde;
    s.push_back(p);
  }
  s[1].Spjall = "SPI";
  s[1].Stryp = 12.5f;
  s[1].StrypStatus = "Går ej";
  s[1].MinStryp = 10;
  s[1].MaxStryp = 0;  // an open damper without range
  s[1].Specmotst = 3;
  s[1].Totaltryck = 41.5f;

  const Listning l = ResultatListning(s, StandardAllman(), false, false, true);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(Topp(l, k, 6), (std::array{"1.2", "0.84", "1.00"})[k - 1]);
  // 3 + 10 = 13.
  EXPECT_EQ(Topp(l, 1, 8), "13");  // Specmotst + MinStryp
  // 41.5 is shown as the whole number 42.
  EXPECT_EQ(Topp(l, 1, 9), "42");
  // The throttling of 12.5 is shown as 12.
  EXPECT_EQ(Topp(l, 1, 10), "12");
  EXPECT_EQ(Botten(l, 1, 9), "Går ej");
  // With MaxStryp 0, MinStryp is shown negated inside parentheses.
  EXPECT_EQ(Botten(l, 1, 10), "(-10)");
  EXPECT_EQ(Topp(l, 2, 10), "");  // no damper: no throttling shown

  // From the flow-adapted file the notes need a positive MaxStryp.
  const Listning bl = ResultatListning(s, StandardAllman(), false, true, true);
  EXPECT_EQ(Botten(bl, 1, 9), "");
  EXPECT_EQ(Botten(bl, 1, 10), "");
}

TEST(Listning, PathListingAndSplitLabels) {
  // A chain 4 -> 7 -> 9 whose terminal is record 4, between other sections.
  Sektionsfil s{Sektionspost{}};
  // Nine filler sections x1 to x9 end in "y". Records 4, 7 and 9 are then replaced to form the
  // chain A-B-C.
  for (int k = 1; k <= 9; ++k) s.push_back(Sektion("x" + std::to_string(k), "y"));
  s[4] = Sektion("A", "B");
  s[7] = Sektion("B", "C");
  s[9] = Sektion("C", "FLÄKT-LÅNGT");
  // The 4 names the record the path starts from. The lambda marks an end number as too long when
  // it is over 8 bytes, so "C - FLÄKT-LÅNGT" is split across both rows.
  const Listning l = ResultatListning(s, StandardAllman(), false, false, true, 4,
                                      [](std::string_view e) { return e.size() > 8; });
  // 3 header rows plus 3 sections times 2 rows gives 9.
  EXPECT_EQ(l.AntalRader(), 9);  // three sections, no closing empty row
  EXPECT_EQ(l.index, (std::vector<int>{4, 4, 7, 7, 9, 9}));
  EXPECT_EQ(Topp(l, 1, 0), "A - B");
  EXPECT_EQ(Botten(l, 1, 0), "");
  EXPECT_EQ(Topp(l, 3, 0), "C -");
  EXPECT_EQ(Botten(l, 3, 0), "- FLÄKT-LÅNGT");
}

TEST(Listning, FlowBalanceRows) {
  Sektionsfil normal{Sektionspost{}}, anpassad{Sektionspost{}};
  // Each terminal (Andstracka 1) goes into both files at the same position with a different
  // BerFlode, so its row number equals its record number.
  auto terminal = [&](float d, float c) {
    Sektionspost p = Sektion(std::to_string(normal.size()), "9");
    p.Andstracka = 1;
    p.BerFlode = d;
    normal.push_back(p);
    p.BerFlode = c;
    anpassad.push_back(p);
  };
  terminal(100.0f, 92.4f);
  terminal(27.5f, 27.5f);
  terminal(0.0f, 3.0f);
  // Andstracka is 0 here, so this section gets no balance row.
  normal.push_back(Sektion("9", "10"));  // not a terminal
  anpassad.push_back(normal.back());

  const Listning ls = FlodesbalansListning(Flodesbalans(normal, anpassad, false), false);
  ASSERT_EQ(ls.AntalRader(), 2 + 3);
  // The deviation of the stored flows, one decimal.
  EXPECT_EQ(ls.rader[0], (std::vector<std::string>{"1", "100", "92", "-7.6"}));
  // With a projected flow of zero there is no deviation, so the cell shows "-".
  EXPECT_EQ(ls.rader[2], (std::vector<std::string>{"3", "0", "3", "-"}));
  EXPECT_EQ(ls.index, (std::vector<int>{1, 2, 3}));
  const Listning m3h = FlodesbalansListning(Flodesbalans(normal, anpassad, true), true);
  // 27.5 l/s * 3.6 = 99 m3/h in both columns, so the deviation is 0.0.
  EXPECT_EQ(m3h.rader[1], (std::vector<std::string>{"2", "99", "99", "0.0"}));
}

TEST(Listning, EnteredValuesAtTheirOwnPrecision) {
  struct Fall {
    double v;
    const char* text;
  };
  // Angivet prints the shortest text that reads back. 33.4f shows as 33.4 and not its float
  // digits, and ±0.0004 shows as "0" with no minus sign. 1e7 shows without an exponent, and
  // 120/3.6f*3.6 comes back as 120.
  for (const Fall f : {Fall{2.25, "2.25"}, Fall{33.4f, "33.4"}, Fall{12, "12"}, Fall{0.25, "0.25"},
                       Fall{1234.567f, "1234.567"}, Fall{0.0004, "0"}, Fall{-0.0004, "0"},
                       Fall{-2.5, "-2.5"}, Fall{120 / 3.6f * 3.6, "120"}, Fall{1e7, "10000000"}})
    EXPECT_EQ(Angivet(f.v), f.text) << f.v;
}

TEST(Listning, FlowBalanceSums) {
  std::vector<Flodesbalansrad> rader(2);
  rader[0].projekteratLagrat = 27.5;
  rader[0].beraknatLagrat = 29.4;
  rader[1].projekteratLagrat = 10.4;
  rader[1].beraknatLagrat = 10.4;
  // The totals are rounded, but the deviation is worked out from the unrounded sums.
  const Flodesbalanssumma s = Summa(rader);
  EXPECT_EQ(s.projekterat, 38);    // 37.9
  EXPECT_EQ(s.beraknat, 40);       // 39.8
  EXPECT_EQ(s.avvikelse, 5.0);     // 1.9 / 37.9
  // With no rows there is no deviation, and AvvikelseText shows that as "-".
  EXPECT_FALSE(Summa({}).avvikelse.has_value());
  EXPECT_EQ(AvvikelseText(std::nullopt), "-");
}

// The material grouped for reading: rectangular sizes larger side first,
// in the order of their numbers, equal items added; empty items and groups
// left out; the bends of the sections.
TEST(Listning, MaterialGroups) {
  // "125" and the whole "Tom" group have quantity 0 and drop out. "1600*800" and "800*1600" merge
  // into 3+1 = 4, and "500*1200" becomes "1200*500".
  const std::vector<Materialpost> poster{{"Cirk", "125", 0, "m"},       {"Cirk", "1000", 2, "m"},
                                         {"Cirk", "160 -50", 1, "m"},   {"Cirk", "160", 3, "m"},
                                         {"Rekt", "800*1600", 3, "m"},  {"Rekt", "1800*1000", 2, "m"},
                                         {"Rekt", "500*1200", 4, "m"},  {"Rekt", "1600*800", 1, "m"},
                                         {"Tom", "100", 0, "st"},       {"TD", "100", 2, "st"}};
  Sektionsfil s{Sektionspost{}, Sektion("1", "2")};
  s[1].CirkBoj = 1.5f;
  const auto g = Materialgrupper(poster, s, StandardAllman());
  // The four groups are round, rectangular, TD and bends.
  ASSERT_EQ(g.size(), 4u);
  auto namn = [](const Materialgrupp& m) {
    std::vector<std::string> ut;
    for (const auto& r : m.rader) ut.push_back(r.benamning + "=" + Angivet(r.mangd));
    return ut;
  };
  EXPECT_EQ(g[0].typ, "Cirk");
  EXPECT_EQ(namn(g[0]), (std::vector<std::string>{"160=3", "160 -50=1", "1000=2"}));
  // 3 + 1 + 2 = 6.
  EXPECT_EQ(g[0].summa, 6.0);
  EXPECT_EQ(namn(g[1]), (std::vector<std::string>{"1200*500=4", "1600*800=4", "1800*1000=2"}));
  EXPECT_EQ(g[1].summa, 10.0);
  EXPECT_EQ(g[2].typ, "TD");
  EXPECT_EQ(g[3].typ, kBojgrupp);
  // The bend line comes from section 1's CirkBoj of 1.5 on its 200 dimension.
  EXPECT_EQ(namn(g[3]), (std::vector<std::string>{"200 90°-ekv.=1.5"}));
  EXPECT_EQ(g[3].enhet, "st");
}
