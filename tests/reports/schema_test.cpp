// The schematic on the recording surface: a picture whose texts and
// sections never overlap, the pages it is spread over, and fitting to one.
#include "reports/schema.h"

#include <gtest/gtest.h>

#include "actions/bild.h"

#include <map>
#include <set>

#include "../calc/natbyggare.h"
#include "data/text1252.h"
#include "stod/inspelningscanvas.h"
#include "stod/testkatalog.h"

using namespace duktron;
using namespace duktron::rapport;
using duktron::test::Inspelningscanvas;

namespace {

Projekt Kontor(const test::Testkatalog& k) {
  test::KopieraKontor(k / "kontor");
  return Projekt{k / "kontor"};
}

// No two texts overlap, no two sections' places overlap, every text lies
// in the picture, and no line runs through a text.
void UtanOverlapp(const Schemabild& b) {
  std::vector<Schemaruta> texter;
  for (const auto& t : b.texter) {
    const Schemaruta r{t.x, t.y, t.bredd, t.hojd};
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.bredd <= b.bredd && r.y + r.hojd <= b.hojd)
        << t.text << " utanför bilden";
    texter.push_back(r);
  }
  // Sorted by x, a text is compared with those that can still reach it.
  std::vector<std::size_t> ordning(texter.size());
  for (std::size_t i = 0; i < ordning.size(); ++i) ordning[i] = i;
  auto ordnad = [](const std::vector<Schemaruta>& r, std::vector<std::size_t>& o) {
    std::sort(o.begin(), o.end(), [&](std::size_t a, std::size_t c) { return r[a].x < r[c].x; });
  };
  auto parvis = [&](const std::vector<Schemaruta>& r, auto&& namn) {
    std::vector<std::size_t> o(r.size());
    for (std::size_t i = 0; i < o.size(); ++i) o[i] = i;
    ordnad(r, o);
    int fel = 0;
    for (std::size_t i = 0; i < o.size() && fel < 5; ++i)
      for (std::size_t j = i + 1; j < o.size() && r[o[j]].x < r[o[i]].x + r[o[i]].bredd; ++j)
        if (r[o[i]].Skar(r[o[j]])) {
          ADD_FAILURE() << namn(o[i]) << " överlappar " << namn(o[j]);
          ++fel;
        }
  };
  parvis(texter, [&](std::size_t i) { return b.texter[i].text; });
  parvis(b.sektioner, [](std::size_t i) { return "sträcka " + std::to_string(i); });
  int genom = 0;
  for (const auto& s : b.streck) {
    const Schemaruta linje{std::min(s.x1, s.x2), std::min(s.y1, s.y2), std::abs(s.x2 - s.x1) + 1,
                           std::abs(s.y2 - s.y1) + 1};
    for (std::size_t i = 0; i < texter.size() && genom < 5; ++i)
      if (linje.Skar(texter[i])) {
        ADD_FAILURE() << "en linje går genom " << b.texter[i].text;
        ++genom;
      }
  }
}

Schemabild Bild(const Natschema& n, bool tryck) {
  Inspelningscanvas c;
  c.BorjaDokument("t");
  c.SattTypsnitt(kTypsnitt, 10);
  return BildAvSchema(n, c, tryck);
}

}  // namespace

TEST(Schemabild, NothingOverlaps) {
  test::Testkatalog k;
  const Projekt p = Kontor(k);
  const Natschema kontor = ByggNatschema(LasBild(p), {});
  for (const bool tryck : {false, true}) {
    SCOPED_TRACE(tryck);
    UtanOverlapp(Bild(kontor, tryck));
  }

  test::Natbyggare skog;
  skog.Strak("11", "10", "160", 3, 40);
  skog.Strak("12", "10", "200", 3, 60);
  skog.Strak("10", "1", "250", 5);
  skog.Strak("21", "20", "125", 2, 25);
  skog.Strak("20", "2", "160", 4);
  UtanOverlapp(Bild(ByggNatschema(skog.Sektioner(), skog.allman, {}), false));

  const test::Natbyggare stor = test::Tradnat(1000, 17u);
  Allmanpost a = stor.allman;
  a.BerKlar = 1;  // results as they stand: every section with a flow and a pressure
  Sektionsfil s = stor.Sektioner();
  for (auto& x : s) {
    x.BerFlode = x.Flode + 1000;
    x.Totaltryck = 123;
  }
  const Natschema n = ByggNatschema(s, a, {});
  const Schemabild b = Bild(n, true);
  EXPECT_EQ(b.sektioner.size(), 1000u);
  UtanOverlapp(b);
}

// The picture's styles follow the model: bold on the path, red for a
// damper that cannot throttle, a filled mark at every terminal.
TEST(Schemabild, BoldAndRed) {
  test::Testkatalog k;
  const Natschema n = ByggNatschema(LasBild(Kontor(k)), {});
  const Schemabild b = Bild(n, false);
  std::map<int, int> bredder;
  int roda = 0;
  for (const auto& s : b.streck) {
    ++bredder[s.bredd];
    if (s.farg == kRod) ++roda;
  }
  ASSERT_EQ(bredder.size(), 2u);
  // Eight sections on the path, one of them (650 - 600) turning off the main row.
  EXPECT_EQ(bredder.rbegin()->second, 9);
  EXPECT_EQ(roda, 1);  // 111 - 110; its join to the branch stays black
  int don = 0;
  for (const auto& pr : b.prickar) don += pr.fylld && pr.radie > 2 && pr.farg != kSvart;
  EXPECT_EQ(don, 1);
  int garEj = 0;
  for (const auto& t : b.texter) garEj += t.text == "Går ej" && t.farg == kRod;
  EXPECT_EQ(garEj, 1);
}

// On paper: every section's numbers once over all pages, no text beyond
// the page; fitted to one page all of it on one, in a smaller text.
TEST(Schemautskrift, PagesAndOnePage) {
  test::Testkatalog k;
  const Projekt p = Kontor(k);
  const Natschema n = ByggNatschema(LasBild(p), {});
  Utskriftsval val;
  Inspelningscanvas c;  // wider than the page at 10 points: several pages
  SkrivSchema(c, LasBild(p), val, false);
  EXPECT_EQ(c.fel, 0);
  EXPECT_TRUE(c.avslutad);
  EXPECT_GT(c.sidor, 1);
  for (const auto& x : n.sektioner) EXPECT_EQ(c.Antal(x.etikett), 1) << x.etikett;
  for (const auto& t : c.texter) {
    EXPECT_GE(t.x, 0) << t.text;
    EXPECT_LE(t.x + static_cast<int>(AntalTecken(t.text)) * t.storlek * c.teckenbredd, c.BreddPx()) << t.text;
    EXPECT_LE(t.y + t.storlek * 10, c.HojdPx()) << t.text;
  }
  EXPECT_EQ(c.Antal("sida " + std::to_string(c.sidor)), 1);

  val.SchemaEnSida = true;
  Inspelningscanvas en;
  SkrivSchema(en, LasBild(p), val, false);
  EXPECT_EQ(en.sidor, 1);
  for (const auto& x : n.sektioner) EXPECT_EQ(en.Antal(x.etikett), 1) << x.etikett;
  EXPECT_LT(en.Hitta("100 - 1")->storlek, 10);
  EXPECT_EQ(en.Hitta("NÄTSCHEMA")->storlek, 10);  // the head keeps its size

  // Too large for one page even at the smallest text: spread, and said so.
  Inspelningscanvas liten(600, 900, 50, 75);
  SkrivSchema(liten, LasBild(p), val, false);
  EXPECT_GT(liten.sidor, 1);
  EXPECT_NE(liten.Borjar("Schemat ryms"), nullptr);
}
