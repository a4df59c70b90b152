// The drawing's model: which sections are drawn and where, which are bold
// and which red, for the office example, a forest of two fans not yet
// calculated, broken connections and a flow-adapted file.
#include "actions/berakning.h"
#include "calc/natschema.h"

#include <gtest/gtest.h>

#include "actions/bild.h"

#include <algorithm>
#include <map>
#include <set>

#include "calc/realflow.h"
#include "calc/natbyggare.h"
#include "data/filer.h"
#include "stod/testkatalog.h"

using namespace duktron;
using duktron::test::Natbyggare;

namespace {

Projekt Kontor(const test::Testkatalog& k) {
  test::KopieraKontor(k / "kontor");
  return Projekt{k / "kontor"};
}

const Schemasektion& Med(const Natschema& n, const std::string& etikett) {
  for (const auto& x : n.sektioner)
    if (x.etikett == etikett) return x;
  throw std::runtime_error("ingen sträcka " + etikett);
}

// What every drawing must hold whatever the network: each drawn record
// once, a parent drawn before its feeders one band further left, every
// terminal on a row of its own, a section on the row of one of its feeders,
// and a line from a parent never crossing a row that another subtree uses.
void Sammanhangande(const Natschema& n, int poster) {
  std::set<int> index;
  for (const auto& x : n.sektioner) EXPECT_TRUE(index.insert(x.index).second) << x.index;
  EXPECT_EQ(static_cast<int>(index.size()), poster);
  std::set<int> terminalrader;
  std::map<int, std::vector<int>> matare;
  for (std::size_t i = 0; i < n.sektioner.size(); ++i) {
    const auto& x = n.sektioner[i];
    EXPECT_EQ(n.Plats(x.index), static_cast<int>(i));
    EXPECT_GE(x.rad, 0);
    EXPECT_LT(x.rad, n.rader);
    if (x.foralder >= 0) {
      EXPECT_LT(x.foralder, static_cast<int>(i));
      EXPECT_EQ(x.niva, n.sektioner[static_cast<std::size_t>(x.foralder)].niva + 1);
      matare[x.foralder].push_back(static_cast<int>(i));
    } else {
      EXPECT_EQ(x.niva, 1);
    }
    if (x.terminal) {
      EXPECT_TRUE(terminalrader.insert(x.rad).second) << "rad " << x.rad;
    }
  }
  // Two sections in one band share a row only if they are the same line.
  std::set<std::pair<int, int>> platser;
  for (const auto& x : n.sektioner)
    EXPECT_TRUE(platser.insert({x.niva, x.rad}).second) << x.etikett;
  for (const auto& [f, barn] : matare) {
    const auto& p = n.sektioner[static_cast<std::size_t>(f)];
    EXPECT_TRUE(std::any_of(barn.begin(), barn.end(), [&](int b) {
      return n.sektioner[static_cast<std::size_t>(b)].rad == p.rad;
    })) << p.etikett << " ligger inte i rad med någon matare";
  }
}

}  // namespace

TEST(Natschema, OfficeExample) {
  test::Testkatalog k;
  const Projekt p = Kontor(k);
  const Natschema n = ByggNatschema(LasBild(p), {});
  Sammanhangande(n, 49);
  EXPECT_TRUE(n.resultat);
  EXPECT_TRUE(n.noter.empty());
  ASSERT_EQ(n.flaktar.size(), 1u);
  EXPECT_EQ(n.sektioner[static_cast<std::size_t>(n.flaktar[0].sektion)].etikett, "100 - 1");
  EXPECT_EQ(n.flaktar[0].tryck, "137 Pa");
  EXPECT_EQ(n.rader, 28);  // one row per terminal
  EXPECT_EQ(n.nivaer, 9);  // the fan duct, six main ducts, a branch, a room

  std::set<std::string> fet, roda;
  for (const auto& x : n.sektioner) {
    if (x.dimVag) fet.insert(x.etikett);
    if (x.garEj) roda.insert(x.etikett);
  }
  EXPECT_EQ(fet, (std::set<std::string>{"652 - 650", "650 - 600", "600 - 500", "500 - 400",
                                        "400 - 300", "300 - 200", "200 - 100", "100 - 1"}));
  EXPECT_EQ(roda, std::set<std::string>{"111 - 110"});
  EXPECT_EQ(Med(n, "111 - 110").strypStatus, "Går ej");

  // The main duct reads as one straight line: each continues on the row of
  // the main duct that feeds it.
  const int rad = Med(n, "100 - 1").rad;
  for (const char* e : {"200 - 100", "300 - 200", "400 - 300", "500 - 400", "600 - 500", "700 - 600"})
    EXPECT_EQ(Med(n, e).rad, rad) << e;

  const auto& rum = Med(n, "711 - 710");
  EXPECT_TRUE(rum.terminal);
  EXPECT_EQ(rum.dimFlode, "160  45 l/s");
  EXPECT_EQ(rum.don, "TD-160  45 l/s");
  EXPECT_EQ(rum.info, "Rum 711 vänster");
  const auto& gren = Med(n, "710 - 700");
  EXPECT_FALSE(gren.terminal);
  EXPECT_EQ(gren.dimFlode, "250  105 l/s");
  EXPECT_EQ(gren.tryck, "31 Pa");  // the larger of its rooms' needs
  EXPECT_TRUE(gren.don.empty());

  // In m3/h the flows are 3.6 times larger.
  Schemaval m3h;
  m3h.m3h = true;
  EXPECT_EQ(Med(ByggNatschema(LasBild(p), m3h), "711 - 710").don, "TD-160  162 m3/h");
}

// Two fans, nothing calculated: the second tree follows one empty row below
// the first, the flows are the entered ones, and nothing is bold or red
// however stale the result fields are.
TEST(Natschema, ForestOfTwoFansWithoutResults) {
  Natbyggare b;
  b.Strak("11", "10", "160", 3, 40);
  b.Strak("12", "10", "200", 3, 60);
  b.Strak("10", "1", "250", 5);
  b.Strak("21", "20", "125", 2, 25);
  b.Strak("20", "2", "160", 4);
  Sektionsfil s = b.Sektioner();
  for (auto& x : s) {
    x.StrypStatus = "Går ej";  // left from an old calculation
    x.BerFlode = 999;
  }
  Allmanpost a = b.allman;
  a.BerKlar = 0;
  a.DimVagNr = 1;
  const Natschema n = ByggNatschema(s, a, {});
  Sammanhangande(n, 5);
  ASSERT_EQ(n.flaktar.size(), 2u);
  EXPECT_EQ(n.sektioner[static_cast<std::size_t>(n.flaktar[0].sektion)].etikett, "10 - 1");
  EXPECT_EQ(n.sektioner[static_cast<std::size_t>(n.flaktar[1].sektion)].etikett, "20 - 2");
  EXPECT_EQ(n.rader, 4);  // two terminals, an empty row, one terminal
  EXPECT_EQ(Med(n, "20 - 2").rad, 3);
  EXPECT_EQ(Med(n, "10 - 1").rad, Med(n, "12 - 10").rad);  // the larger feeder goes straight
  for (const auto& x : n.sektioner) {
    EXPECT_FALSE(x.dimVag) << x.etikett;
    EXPECT_FALSE(x.garEj) << x.etikett;
    EXPECT_TRUE(x.tryck.empty()) << x.etikett;
  }
  EXPECT_EQ(Med(n, "11 - 10").dimFlode, "160  40 l/s");
  EXPECT_EQ(Med(n, "10 - 1").dimFlode, "250");  // sums are the calculation's to make
  EXPECT_TRUE(n.flaktar[0].tryck.empty());
  ASSERT_FALSE(n.noter.empty());
  EXPECT_EQ(n.noter[0].rfind("Resultat saknas", 0), 0u) << n.noter[0];
}

// Broken connections are drawn as far as they go, every record once, and
// each break is named.
TEST(Natschema, BrokenConnectionsAreDrawnAndNamed) {
  struct Fall {
    const char* namn;
    std::vector<std::pair<std::string, std::string>> strak;
    std::string not_;
    int flaktar;
  };
  const std::vector<Fall> fall = {
      {"slinga", {{"5", "1"}, {"2", "3"}, {"3", "4"}, {"4", "2"}, {"6", "3"}}, "bildar en slinga", 2},
      {"egen", {{"2", "1"}, {"3", "3"}}, "slutar där den börjar", 2},
      {"dubbel", {{"2", "1"}, {"2", "9"}, {"3", "2"}}, "finns på flera sträckor", 2},
  };
  for (const auto& f : fall) {
    Natbyggare b;
    for (const auto& [start, slut] : f.strak) b.Strak(start, slut, "160", 1, 10);
    Sektionsfil s = b.Sektioner();
    s.push_back(Sektionspost{});  // the blank record the editor leaves: not drawn
    Allmanpost a = b.allman;
    a.BerKlar = 1;
    const Natschema n = ByggNatschema(s, a, {});
    SCOPED_TRACE(f.namn);
    Sammanhangande(n, static_cast<int>(f.strak.size()));
    EXPECT_EQ(static_cast<int>(n.flaktar.size()), f.flaktar);
    EXPECT_TRUE(std::any_of(n.noter.begin(), n.noter.end(),
                            [&](const std::string& t) { return t.find(f.not_) != std::string::npos; }));
    EXPECT_EQ(n.Plats(static_cast<int>(s.size()) - 1), -1);
  }
  // The loop is cut at its lowest record.
  Natbyggare b;
  b.Strak("2", "3", "160");
  b.Strak("3", "2", "160");
  Allmanpost a = b.allman;
  const Natschema n = ByggNatschema(b.Sektioner(), a, {});
  ASSERT_EQ(n.flaktar.size(), 1u);
  EXPECT_EQ(n.sektioner[0].index, 1);
}

// A chain of a thousand sections and a tree of a thousand are laid out
// without recursion and by the same rules.
TEST(Natschema, ThousandSections) {
  Natbyggare kedja;
  for (int i = 0; i < 1000; ++i) kedja.Strak(std::to_string(i + 2), std::to_string(i + 1), "160", 1, 10);
  const Natschema k = ByggNatschema(kedja.Sektioner(), kedja.allman, {});
  Sammanhangande(k, 1000);
  EXPECT_EQ(k.nivaer, 1000);
  EXPECT_EQ(k.rader, 1);

  const Natbyggare trad = test::Tradnat(1000, 17u);
  const Natschema t = ByggNatschema(trad.Sektioner(), trad.allman, {});
  Sammanhangande(t, 1000);
  ASSERT_EQ(t.flaktar.size(), 1u);
}

// Flow-adapted: a terminal shows its designed flow, the adapted one and the
// deviation, and the path is the adapted file's.
TEST(Natschema, FlowAdaptedTerminals) {
  test::Testkatalog k;
  const Projekt p = Kontor(k);
  ASSERT_TRUE(FlodesAnpassning(p).balanserad);
  Schemaval val;
  val.flodesanpassad = true;
  const Natschema n = ByggNatschema(LasBild(p), val);
  Sammanhangande(n, 49);
  int andrade = 0;
  for (const auto& x : n.sektioner) {
    if (!x.terminal) continue;
    EXPECT_NE(x.don.find(" → "), std::string::npos) << x.don;
    if (x.don.find(" %") != std::string::npos) ++andrade;
  }
  EXPECT_GT(andrade, 0);
  EXPECT_TRUE(std::any_of(n.sektioner.begin(), n.sektioner.end(), [](const auto& x) { return x.dimVag; }));
}
