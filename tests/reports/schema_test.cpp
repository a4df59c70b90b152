// The schematic on the recording surface: a picture whose texts and
// sections never overlap, the pages it is spread over, and fitting to one.
#include "reports/schema.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "../calc/natbyggare.h"
#include "actions/bild.h"
#include "data/text1252.h"
#include "reports/granskning.h"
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

// On paper: an overview page, then every section's numbers once over the
// pages, no text over another or near the edge, "sida x av y" on each.
// Fitted to one page it is all there, drawn smaller.
TEST(Schemautskrift, PagesAndOnePage) {
  test::Testkatalog k;
  const Projekt p = Kontor(k);
  Projektbild bild = LasBild(p);
  bild.allman.Anl = "Kv. Ängsö 4, nybyggnad kontorshus, plan 3–5, med garage och ";
  bild.allman.Anl1 = "Tilluft TA1, kontorsdelen, trapphus B och C samt vindsplanet";
  bild.allman.Sign = "Anna-Karin Wallenberg-Sjöström";
  const Natschema n = ByggNatschema(bild, {});
  Utskriftsval val;
  Inspelningscanvas c;  // wider than the page at 10 points: several pages
  const Rapportutfall ut = SkrivSchema(c, bild, val, false);
  EXPECT_EQ(c.fel, 0);
  EXPECT_TRUE(c.avslutad);
  ASSERT_GT(c.sidor, 2);
  EXPECT_EQ(ut.sidor, c.sidor);
  EXPECT_FALSE(ut.olasligText);
  EXPECT_EQ(c.Borjar("Översikt: schemat på sidorna 2–")->sida, 1);
  for (const auto& x : n.sektioner) {
    EXPECT_EQ(c.Antal(x.etikett), 1) << x.etikett;
    EXPECT_GT(c.Hitta(x.etikett)->sida, 1) << x.etikett;
  }
  for (int sida = 1; sida <= c.sidor; ++sida)
    EXPECT_EQ(c.Antal("sida " + std::to_string(sida) + " av " + std::to_string(c.sidor)), 1);
  test::LasbarSida(c, "schema");

  val.SchemaEnSida = true;
  Inspelningscanvas en;
  const Rapportutfall enUt = SkrivSchema(en, bild, val, false);
  EXPECT_EQ(en.sidor, 1);
  EXPECT_FALSE(enUt.olasligText);
  for (const auto& x : n.sektioner) EXPECT_EQ(en.Antal(x.etikett), 1) << x.etikett;
  EXPECT_LT(en.Hitta("100 - 1")->skala, 1.0);
  EXPECT_GE(en.Hitta("100 - 1")->skala * 10, kLasbarStorlek);
  EXPECT_EQ(en.Hitta("NÄTSCHEMA")->skala, 1.0);  // the head keeps its size
  test::LasbarSida(en, "en sida");
}

// 1000 sections over many pages: no page holds only labels, a terminal's
// label is on the page of its section, and every "forts. sida N" names a
// page that is there.
TEST(Schemautskrift, ThousandSectionsNoPageOfLabelsOnly) {
  test::Testkatalog k;
  const Projekt p{k / "stor"};
  test::Natbyggare stor = test::Tradnat(1000, 17u);
  stor.allman.BerKlar = 1;
  Sektionsfil s = stor.Sektioner();
  for (auto& x : s) {
    x.BerFlode = x.Flode + 1000;
    x.Totaltryck = 123;
  }
  SkrivAllman(p.Allman(), stor.allman);
  SkrivSektionsfil(p.Sektioner(), s);
  const Projektbild bild = LasBild(p);
  const Natschema n = ByggNatschema(bild, {});
  Inspelningscanvas c;
  SkrivSchema(c, bild, Utskriftsval{}, false);
  ASSERT_GT(c.sidor, 10);
  std::map<std::string, int> sidaFor;  // label -> page
  std::vector<int> etiketter(static_cast<std::size_t>(c.sidor) + 1, 0);
  std::set<std::string> alla;
  for (const auto& x : n.sektioner) alla.insert(x.etikett);
  for (const auto& t : c.texter)
    if (alla.count(t.text)) {
      sidaFor[t.text] = t.sida;
      ++etiketter[static_cast<std::size_t>(t.sida)];
    }
  EXPECT_EQ(sidaFor.size(), alla.size());
  for (int sida = 2; sida <= c.sidor; ++sida)
    EXPECT_GT(etiketter[static_cast<std::size_t>(sida)], 0) << sida;
  for (const auto& x : n.sektioner) {
    if (!x.terminal) continue;
    const int sida = sidaFor[x.etikett];
    bool med = false;
    for (const auto& t : c.texter) med = med || (t.sida == sida && t.text == x.don);
    EXPECT_TRUE(med) << x.etikett << ": " << x.don;
  }
  int marken = 0;
  for (const auto& t : c.texter)
    if (t.text.rfind("forts. sida ", 0) == 0) {
      ++marken;
      const int nr = std::stoi(t.text.substr(12));
      EXPECT_TRUE(nr > 1 && nr <= c.sidor && nr != t.sida) << t.text << " på sida " << t.sida;
    }
  EXPECT_GT(marken, c.sidor);
  test::LasbarSida(c, "1000 sträckor");

  // On one page it is fitted all the same, and the page and the caller are
  // told that its text is too small to read.
  Utskriftsval en;
  en.SchemaEnSida = true;
  Inspelningscanvas e;
  const Rapportutfall ut = SkrivSchema(e, bild, en, false);
  EXPECT_EQ(e.sidor, 1);
  EXPECT_TRUE(ut.olasligText);
  EXPECT_NE(ut.anmarkning.find("under läslig storlek (5 punkter)"), std::string::npos)
      << ut.anmarkning;
  EXPECT_NE(e.Borjar("Schemat ryms på en sida bara med text på"), nullptr);
  for (const auto& x : n.sektioner) EXPECT_EQ(e.Antal(x.etikett), 1) << x.etikett;
  for (const auto& f : test::UtanforMarginal(e)) ADD_FAILURE() << f;
}

// The design checks' verdicts marked on the drawing: a ring with "!" after
// the label, orange for a warning; none on the flow-adapted network.
TEST(Schemabild, WarningMarks) {
  test::Testkatalog k;
  const Projekt p{k / "nat"};
  test::Natbyggare b;
  b.Strak("11", "10", "125", 2, 100);
  b.Strak("12", "10", "160", 2, 20);
  b.Strak("10", "1", "400*200", 5);
  b.allman.BerKlar = 1;
  b.allman.DimVagNr = 2;
  Sektionsfil s = b.Sektioner();
  s[1].BerFlode = 100;
  s[1].Hast = 8.1f;  // above the 6 m/s of a connection duct in offices
  s[2].BerFlode = 20;
  s[2].Hast = 1.0f;
  s[3].BerFlode = 120;
  s[3].Hast = 1.5f;
  SkrivAllman(p.Allman(), b.allman);
  SkrivSektionsfil(p.Sektioner(), s);
  SkrivSektionsfil(p.Flodesanpassad(), s);
  const Projektbild bild = LasBild(p);
  const Natschema n = NatschemaMedVarningar(bild, {});
  EXPECT_EQ(n.sektioner[static_cast<std::size_t>(n.Plats(1))].varning, 2);
  const Schemabild bi = Bild(n, false);
  UtanOverlapp(bi);
  int ringar = 0;
  for (const auto& pr : bi.prickar) ringar += pr.farg == kVarningsfarg && !pr.fylld;
  EXPECT_GE(ringar, 1);
  const auto utropet = std::find_if(bi.texter.begin(), bi.texter.end(), [](const auto& t) {
    return t.text == "!" && t.farg == kVarningsfarg;
  });
  ASSERT_NE(utropet, bi.texter.end());
  EXPECT_EQ(utropet->band, n.sektioner[static_cast<std::size_t>(n.Plats(1))].niva);

  Schemaval kbl;
  kbl.flodesanpassad = true;
  for (const auto& x : NatschemaMedVarningar(bild, kbl).sektioner) EXPECT_EQ(x.varning, 0);
}
