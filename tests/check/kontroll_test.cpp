// Section checks and connection check: which records, in which order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "check/kontroll.h"
#include "check/natbyggare.h"
#include "data/dimension.h"

namespace duktron {
namespace {

using test::Nat;
using test::Texter;

// Exact message texts KontrollStrackor gives for a duplicated start number, a pair running in
// opposite directions, and a section whose end is no other section's start.
const std::string D = "Dubbel numrering startnr";
const std::string O = "Omvänd numrering finns";
const std::string S = "Saknar fortsättning";

// Builds the same "index:message" form that Texter gives, so R(2, D) is "2:Dubbel numrering
// startnr".
std::string R(int i, const std::string& text) { return std::to_string(i) + ":" + text; }

// One table row: a name printed when a check fails, a factory that builds the network, the
// expected findings in order, and the expected return value of KontrollStrackor.
struct Strackfall {
  const char* namn;
  std::function<Sektionsfil()> nat;
  std::vector<std::string> vantat;
  bool allvarligt;
};

// The rows fix the order of records. For each i, j runs from i upward, so a section whose start
// equals its end is paired with itself. Equal starts give an i record and a j record only when j >
// i. Within one pair the duplicate records come before the reversed ones. Duplicates and reversed
// pairs make the result true; a missing continuation alone leaves it false.
TEST(KontrollStrackor, RecordsAndTheirOrder) {
  const std::vector<Strackfall> fall = {
      {"utan poster", [] { return Sektionsfil{}; }, {}, false},
      {"bara post 0", [] { return Sektionsfil(1); }, {}, false},
      {"tre med samma startnr ger paren 1-2, 1-3, 2-3",
       [] { return Nat({{"a", "f"}, {"a", "f"}, {"a", "f"}, {"f", "x"}}); },
       {R(1, D), R(2, D), R(1, D), R(3, D), R(2, D), R(3, D)},
       true},
      {"start lika med slut ger två poster för samma sträcka", [] { return Nat({{"a", "a"}}); },
       {R(1, O), R(1, O)}, true},
      {"omvänt par", [] { return Nat({{"10", "20"}, {"20", "10"}}); }, {R(1, O), R(2, O)}, true},
      {"paren kommer i j-ordning, omvänd före dubbel",
       [] { return Nat({{"a", "b"}, {"b", "a"}, {"a", "c"}}); },
       {R(1, O), R(2, O), R(1, D), R(3, D)},
       true},
      {"samma j både dubbel och omvänd: dubbel först",
       [] { return Nat({{"a", "a"}, {"a", "a"}}); },
       {R(1, O), R(1, O), R(1, D), R(2, D), R(1, O), R(2, O), R(2, O), R(2, O)},
       true},
      {"per sträcka: strypning, par, dimension, böjar",
       [] {
         // Section 1 gets a throttle fault, a duplicate start shared with section 2, a bad
         // dimension and a bend sum with no counts. The expected list shows them in that order for
         // one section: throttle, pairs, dimension, bends. Only then comes section 3, the fan that
         // sections 1 and 2 both feed.
         Sektionsfil s = Nat({{"a", "b"}, {"a", "b"}, {"b", "x"}});
         s[1].MinStryp = 5;
         s[1].MaxStryp = 3;
         s[1].Dimension = "0";
         // A circular bend sum of 2.0 with no bend counts set here gives the "Felaktigt böjantal "
         // record, whose text ends in a space.
         s[1].CirkBoj = 2.0f;
         s[3].MinStryp = -3;  // signed: -3 > -5
         s[3].MaxStryp = -5;
         return s;
       },
       {R(1, "Fel Minstryp > Maxstryp"), R(1, D), R(2, D), R(1, "Felaktig dim. 0"),
        R(1, "Felaktigt böjantal "), R(3, "Fel Minstryp > Maxstryp")},
       true},
      {"en sträcka utan fortsättning är fläkten", [] { return Nat({{"a", "b"}, {"b", "x"}}); },
       {}, false},
      {"den första utan fortsättning upprepas före varje ny",
       [] { return Nat({{"a", "b"}, {"b", "x"}, {"c", "b"}, {"d", "y"}, {"e", "z"}}); },
       {R(2, S), R(4, S), R(2, S), R(5, S)},
       false},
      {"nummer jämförs exakt: skiftläge och blanktecken räknas",
       [] { return Nat({{"A", "x"}, {"a", "x"}, {"a ", "A"}}); },
       {R(1, S), R(2, S)},
       false},
  };
  // Each row calls its own factory, so edits made for one row never reach another.
  for (const Strackfall& f : fall) {
    const Sektionsfil s = f.nat();
    std::vector<Felpost> fel;
    // With bendDetalj true, bend sums are compared with their counts.
    const bool allvarligt = KontrollStrackor(s, /*bendDetalj=*/true, fel);
    EXPECT_EQ(Texter(fel), f.vantat) << f.namn;
    EXPECT_EQ(allvarligt, f.allvarligt) << f.namn;
  }
}

// The record carries the reported section's own index and numbers, not those of its partner,
// section 1.
TEST(KontrollStrackor, RecordCarriesIndexAndNumbersOfItsSection) {
  const Sektionsfil s = Nat({{"10", "20"}, {"20", "10"}});
  std::vector<Felpost> fel;
  KontrollStrackor(s, false, fel);
  ASSERT_EQ(fel.size(), 2u);
  EXPECT_EQ(fel[1], (Felpost{2, "20", "10", O}));
}

// A faulty dimension gives exactly one record: "Felaktig dim. " followed by the raw value, so the
// empty dimension leaves nothing after the space. Only the base before a "-" or "/" is judged, so
// "400*300-ISO" and "400*200/300*" pass on their bases "400*300" and "400*200".
TEST(KontrollStrackor, FaultyDimensionGivesOneRecordWithItsText) {
  struct Fall {
    const char* dim;
    bool fel;
  };
  const Fall fall[] = {
      // the rule as it always was
      {"", true}, {"0", true}, {"*200", true}, {"400*", true}, {"400-5*", true},
      {"400*200", false}, {"125", false},
      // the base before a "-" or "/" suffix must be one or two whole numbers
      {"400*200*", true}, {"12a", true}, {"200.5", true}, {"1*0", true}, {"200*05", true},
      {"1*2*3", true}, {"400*300-ISO", false}, {"125/x", false}, {"400*200/300*", false},
      {"9", false}};
  for (const Fall& f : fall) {
    // The single section a>x is the fan and already has a damper and a flow, so the dimension is
    // the only possible finding; bend detail is off.
    Sektionsfil s = Nat({{"a", "x"}});
    s[1].Dimension = f.dim;
    std::vector<Felpost> fel;
    KontrollStrackor(s, false, fel);
    const std::vector<std::string> vantat =
        f.fel ? std::vector<std::string>{R(1, std::string("Felaktig dim. ") + f.dim)}
              : std::vector<std::string>{};
    EXPECT_EQ(Texter(fel), vantat) << '"' << f.dim << '"';
  }
}

// The base ends at whichever of "-" or "/" comes first, so "125/x-y" gives "125". A leading mark
// gives an empty base; with no mark the whole text is kept.
TEST(DimGrund, PartBeforeTheFirstSuffixMark) {
  EXPECT_EQ(DimGrund("400*300-ISO"), "400*300");
  EXPECT_EQ(DimGrund("125/x-y"), "125");
  EXPECT_EQ(DimGrund("200"), "200");
  EXPECT_EQ(DimGrund("-ISO"), "");
  EXPECT_EQ(DimGrund(""), "");
}

// The rows imply weights of 1 per 90° bend, 0.5 per 45° bend and 0.3 per 30° bend. The stored sum
// is compared after rounding to one decimal: 3 x 30 is 0.9, so 0.94 rounds to 0.9 and matches,
// while 0.96 rounds to 1.0 and does not. A sum with no counts at all is a fault.
TEST(KontrollStrackor, BendSumsMustMatchTheirCountsWhenCountedInDetail) {
  struct Fall {
    const char* namn;
    std::function<void(Sektionspost&)> satt;
    bool fel;
  };
  const Fall fall[] = {
      {"1 x 90 + 1 x 45 = 1.5",
       [](Sektionspost& p) { p.CrdBoj90 = 1, p.CrdBoj45 = 1, p.CirkBoj = 1.5f; }, false},
      {"1 x 90 + 1 x 45 mot 2",
       [](Sektionspost& p) { p.CrdBoj90 = 1, p.CrdBoj45 = 1, p.CirkBoj = 2.0f; }, true},
      {"rektangulära: 3 x 30 hårda + 1 x 45 mjuka",
       [](Sektionspost& p) {
         p.RektHard30 = 3, p.RektMjuk45 = 1, p.RektHard = 0.9f, p.RektMjuk = 0.5f;
       },
       false},
      {"jämförs med en decimal: 0.94 är 0.9",
       [](Sektionspost& p) { p.CrdBoj30 = 3, p.CirkBoj = 0.94f; }, false},
      {"jämförs med en decimal: 0.96 är 1.0",
       [](Sektionspost& p) { p.CrdBoj30 = 3, p.CirkBoj = 0.96f; }, true},
      {"summa utan antal", [](Sektionspost& p) { p.RektMjuk = 1.0f; }, true},
  };
  for (const Fall& f : fall) {
    Sektionsfil s = Nat({{"a", "x"}});
    f.satt(s[1]);
    // The same section is checked both ways: a faulty row must give the record with detail and
    // nothing without it.
    for (const bool detalj : {true, false}) {
      std::vector<Felpost> fel;
      KontrollStrackor(s, detalj, fel);
      const bool vantat = f.fel && detalj;  // without detailed counting never a record
      EXPECT_EQ(Texter(fel),
                vantat ? std::vector<std::string>{R(1, "Felaktigt böjantal ")}
                       : std::vector<std::string>{})
          << f.namn << (detalj ? " (detaljerad)" : " (ej detaljerad)");
    }
  }
}

// Sections 1 and 3 start where no section ends, so they are terminals, and both feed section 2.
// Terminals get Andstracka 1, and the fed section is reset to 0 although it was set to 1. A
// terminal's empty damper becomes "Ej Spjäll" while a named damper is kept. Zero flow on a
// terminal gives "Flöde saknas".
TEST(KontrollKopplLedn, MarksTerminalsNamesMissingDampersAndReportsMissingFlow) {
  Sektionsfil s = Nat({{"t1", "m"}, {"m", "x"}, {"t2", "m"}});
  s[1].Spjall = "";
  s[1].Flode = 0.0f;
  s[2].Spjall = "";   // fed: keeps its empty damper
  s[2].Flode = 0.0f;  // fed: its flow is summed later, no record
  s[2].Andstracka = 1;
  s[3].Spjall = "JSK";
  // Negative zero counts as missing flow, just as positive zero does.
  s[3].Flode = -0.0f;
  std::vector<Felpost> fel;
  KontrollKopplLedn(s, fel);
  EXPECT_EQ(Texter(fel), (std::vector<std::string>{R(1, "Flöde saknas"), R(3, "Flöde saknas")}));
  EXPECT_EQ(fel[0], (Felpost{1, "t1", "m", "Flöde saknas"}));
  EXPECT_EQ(s[1].Andstracka, 1);
  EXPECT_EQ(s[2].Andstracka, 0);
  EXPECT_EQ(s[3].Andstracka, 1);
  EXPECT_EQ(s[1].Spjall, "Ej Spjäll");
  EXPECT_EQ(s[2].Spjall, "");
  EXPECT_EQ(s[3].Spjall, "JSK");
}

// Findings are appended stage by stage: section check, connection check, then the order check's
// loop records. A loop is not a serious finding, and once a loop is found the sections keep their
// entered order.
TEST(KontrolleraSektioner, StagesAppendInTurn) {
  // a wrong dimension (stage 1), a terminal without flow (stage 2) and a
  // loop in flow order (the order check)
  Sektionsfil s = Nat({{"a", "b"}, {"b", "c"}, {"c", "a"}, {"t", "x"}});
  s[1].Dimension = "0";
  s[4].Flode = 0.0f;
  const auto u = KontrolleraSektioner(s, true);
  EXPECT_EQ(Texter(u.fel),
            (std::vector<std::string>{R(1, "Felaktig dim. 0"), R(4, "Flöde saknas"),
                                      R(1, "Loop startar"), R(3, "Loop slutar")}));
  EXPECT_FALSE(u.allvarligtFel);
  EXPECT_TRUE(u.loopFunnen);
  EXPECT_EQ(test::Ordning(s), (std::vector<std::string>{"a>b", "b>c", "c>a", "t>x"}));
}

// Sections 2 and 3 share the start "a", a serious finding, so only the section check runs. Its
// duplicate records come before section 4's dimension record. The network must compare equal to
// the copy taken before: the unsorted order, the empty damper and the stale Andstracka flag all
// survive.
TEST(KontrolleraSektioner, BlockingFindingStopsConnectionAndOrderChecks) {
  // unsorted, a terminal without damper, a stale flag: all left as they are
  Sektionsfil s = Nat({{"b", "x"}, {"a", "b"}, {"a", "c"}, {"c", "b"}});
  s[2].Spjall = "";
  s[1].Andstracka = 1;
  s[4].Dimension = "400*";
  const Sektionsfil fore = s;
  const auto u = KontrolleraSektioner(s, true);
  EXPECT_TRUE(u.allvarligtFel);
  EXPECT_FALSE(u.loopFunnen);
  EXPECT_EQ(Texter(u.fel), (std::vector<std::string>{R(2, D), R(3, D), R(4, "Felaktig dim. 400*")}));
  EXPECT_EQ(s, fore);
}

}  // namespace
}  // namespace duktron
