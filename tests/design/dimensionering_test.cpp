// Duct sizing against sizes worked by hand: velocities from the free
// cross-section, friction by the test's own transcription of the friction
// formula (Colebrook as the calculation iterates it), and the calculation
// run itself as the judge of what a proposal promises.
#include "design/dimensionering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "calc/calcl.h"
#include "calc/natbyggare.h"
#include "check/kontroll.h"
#include "data/fel.h"

namespace duktron {
namespace {

using test::Natbyggare;
using test::TestAllman;

constexpr double kRho = 1.2019;  // TestAllman's air
constexpr double kNu = 0.0000151;

// ---- The test's own duct formulas.

double Area(int b, int h, int iso) {  // h 0: circular; m2
  if (h == 0) return std::numbers::pi * (b - 2.0 * iso) * (b - 2.0 * iso) / 4.0 / 1e6;
  return (b - 2.0 * iso) * (h - 2.0 * iso) / 1e6;
}

double V(double q, int b, int h = 0, int iso = 0) { return q / 1000.0 / Area(b, h, iso); }

// R of a bare or insulated duct of the first make (no extra loss), roughness in mm.
double Rgrad(double q, int b, int h = 0, int iso = 0, double ruff = 0.025) {
  const double a = (b - 2.0 * iso) / 1000.0;
  const double c = (h - 2.0 * iso) / 1000.0;
  const double d = h == 0 ? a : 2 * a * c / (a + c);
  const double area = Area(b, h, iso);
  const double v = q / 1000.0 / area;
  const double re = (q / 1000.0 * d) / (area * kNu);
  auto colebrook = [&](double t) {
    for (int i = 0; i < 100; ++i) {
      const double ny = -2.0 * std::log10(2.51 * t / re + ruff / 1000.0 / (3.7 * d));
      if (std::fabs(t - ny) < 0.01) return 1.0 / (ny * ny);
      t = ny;
    }
    return std::nan("");
  };
  double lambda;
  if (re < 2320)
    lambda = 64.0 / re;
  else if (re >= 3500)
    lambda = colebrook(7.0);
  else
    lambda = (colebrook(4.8) * (re - 2320) + (3500 - re) * 64.0 / 2320) / 1200;
  return lambda / d * kRho * v * v / 2.0;
}

// Circular ducts, EN 1506.
constexpr int kSerie[] = {63, 80, 100, 125, 160, 200, 250, 315, 400, 500, 630, 800, 1000, 1250};

const Forslagsrad& Rad(const Dimensioneringsforslag& f, int k) {
  return f.rader.at(static_cast<std::size_t>(k - 1));
}
std::vector<std::string> Forslag(const Dimensioneringsforslag& f) {
  std::vector<std::string> d;
  for (const auto& r : f.rader) d.push_back(r.dimensionForslag);
  return d;
}

Dimensioneringsval Val(Dimensioneringsmetod m, double huvud, double fordelning, double anslutning,
                       double malR = 0.8) {
  Dimensioneringsval v;
  v.metod = m;
  v.vmaxHuvud = huvud;
  v.vmaxFordelning = fordelning;
  v.vmaxAnslutning = anslutning;
  v.malR = malR;
  return v;
}

// Two terminals of 50 and 100 l/s into a main duct of 150 l/s.
//            v (m/s) / R (Pa/m) at    125          160          200          250
//   50 l/s                          4.07/1.87    2.49/0.572   1.59/0.197
//  100 l/s                                       4.97/1.97    3.18/0.673   2.04/0.231
//  150 l/s                                                    4.77/1.39    3.06/0.476
Sektionsfil Tva(const std::string& dim = "100") {
  Natbyggare b;
  b.Strak("1", "3", dim, 5, 50);
  b.Strak("2", "3", dim, 8, 100);
  b.Strak("3", "4", dim, 10);
  return b.Sektioner();
}

TEST(Dimensionera, EachMethodTakesTheSmallestSizeMeetingItsCriterion) {
  // Connection ducts at most 3 m/s, the main duct 6 m/s, R at most 0.8 Pa/m:
  // the velocity sets 250 for 100 l/s, the friction sets 250 for 150 l/s.
  for (auto [m, forv] :
       {std::pair{Dimensioneringsmetod::Hastighet, std::vector<std::string>{"160", "250", "200"}},
        {Dimensioneringsmetod::Friktion, {"160", "200", "250"}},
        {Dimensioneringsmetod::Kombinerad, {"160", "250", "250"}},
        // No trunk beyond the fan section: all combined.
        {Dimensioneringsmetod::Statisk, {"160", "250", "250"}}}) {
    const auto f = Dimensionera(Tva(), TestAllman(), Val(m, 6, 6, 3));
    EXPECT_EQ(Forslag(f), forv) << Metodnamn(m);
    EXPECT_FLOAT_EQ(Rad(f, 3).flode, 150.0f);
    EXPECT_TRUE(Rad(f, 3).andrad);
  }
  // Empty sizes are sized too, and circular.
  const auto f =
      Dimensionera(Tva(""), TestAllman(), Val(Dimensioneringsmetod::Kombinerad, 6, 6, 3));
  EXPECT_EQ(Forslag(f), (std::vector<std::string>{"160", "250", "250"}));
}

TEST(Dimensionera, FlowsAreSummedAndReducedAsTheCalculationDoes) {
  Natbyggare b;
  b.Strak("1", "3", "", 5, 100).RedFakt = 0.5f;  // 50 l/s
  b.Strak("2", "3", "", 5, 100);
  b.Strak("3", "4", "", 5).RedFakt = 0.8f;  // (50 + 100) * 0.8 = 120
  const auto f =
      Dimensionera(b.Sektioner(), TestAllman(), Val(Dimensioneringsmetod::Hastighet, 3, 3, 3));
  EXPECT_FLOAT_EQ(Rad(f, 1).flode, 50.0f);
  EXPECT_FLOAT_EQ(Rad(f, 3).flode, 120.0f);
  EXPECT_EQ(Rad(f, 3).dimensionForslag, "250");  // 200 gives 3.82 m/s
}

// A velocity the record holds as exactly the limit meets it; the next flow a
// record can hold does not. Likewise R.
TEST(Dimensionera, AtTheLimitIsAcceptedAHairAboveIsNot) {
  const double limit = 3.0;
  float q = static_cast<float>(limit * Area(200, 0, 0) * 1000.0);
  while (static_cast<float>(V(q, 200)) < 3.0f) q = std::nextafter(q, 1e9f);
  ASSERT_EQ(static_cast<float>(V(q, 200)), 3.0f);
  float over = q;
  while (static_cast<float>(V(over, 200)) == 3.0f) over = std::nextafter(over, 1e9f);
  for (auto [flode, forv] : {std::pair{q, "200"}, {over, "250"}}) {
    Natbyggare b;
    b.Strak("1", "2", "", 5, flode);
    const auto f =
        Dimensionera(b.Sektioner(), TestAllman(), Val(Dimensioneringsmetod::Hastighet, 9, 9, 3));
    EXPECT_EQ(Rad(f, 1).dimensionForslag, forv) << flode;
  }

  // R: the target set to what the calculation stores for 200 mm at 100 l/s.
  Natbyggare b;
  b.Strak("1", "2", "200", 5, 100);
  Sektionsfil s = b.Sektioner();
  Allmanpost a = TestAllman();
  Sektionsfil ber = s;
  BeraknaSektioner(ber, a, {}, true);
  const float r200 = ber[1].RVarde;
  EXPECT_NEAR(r200, Rgrad(100, 200), 1e-4);
  for (auto [malR, forv] : {std::pair{static_cast<double>(r200), "200"},
                            {static_cast<double>(std::nextafter(r200, 0.0f)), "250"}}) {
    const auto f = Dimensionera(s, a, Val(Dimensioneringsmetod::Friktion, 9, 9, 9, malR));
    EXPECT_EQ(Rad(f, 1).dimensionForslag, forv) << malR;
  }
}

TEST(Dimensionera, LockedSectionsKeepTheirSize) {
  Dimensioneringsval val = Val(Dimensioneringsmetod::Kombinerad, 6, 6, 3);
  val.lasta = {"2", "3"};
  Sektionsfil s = Tva();
  s[3].Dimension = "";  // a locked section keeps even no size
  const auto f = Dimensionera(s, TestAllman(), val);
  EXPECT_EQ(Forslag(f), (std::vector<std::string>{"160", "100", ""}));
  EXPECT_TRUE(Rad(f, 2).last);
  EXPECT_FALSE(Rad(f, 2).andrad);
  EXPECT_FALSE(Rad(f, 3).andrad);
  EXPECT_FALSE(f.fore.has_value());          // the present network cannot be calculated
  EXPECT_FALSE(f.efter.has_value());         // nor the proposed one
  ASSERT_TRUE(Rad(f, 2).efter.has_value());  // its own velocity still can
  EXPECT_NEAR(Rad(f, 2).efter->hast, V(100, 100), 1e-4);
  EXPECT_FALSE(Rad(f, 2).efter->strackmotst.has_value());

  // Choosing a locked row changes nothing either.
  const Sektionsfil ut = Tillampa(s, f, {1, 2, 3});
  EXPECT_EQ(ut[1].Dimension, "160");
  EXPECT_EQ(ut[2], s[2]);
  EXPECT_EQ(ut[3], s[3]);
}

TEST(Dimensionera, InsulationNarrowsTheSection) {
  // 50 l/s at most 3 m/s: bare 160 (2.49 m/s); 25 mm inside leaves 110 mm
  // (5.26 m/s), so 200 (150 mm free, 2.83 m/s).
  for (auto [iso, forv] : {std::pair{0, "160"}, {25, "200"}}) {
    Natbyggare b;
    b.Strak("1", "2", "", 5, 50).Isolering = static_cast<std::int16_t>(iso);
    const auto f =
        Dimensionera(b.Sektioner(), TestAllman(), Val(Dimensioneringsmetod::Hastighet, 9, 9, 3));
    EXPECT_EQ(Rad(f, 1).dimensionForslag, forv) << iso;
  }
  EXPECT_LT(V(50, 160), 3.0);
  EXPECT_GT(V(50, 160, 0, 25), 3.0);
  EXPECT_LT(V(50, 200, 0, 25), 3.0);
  // By friction as well, at most 0.5 Pa/m: bare 200 (0.197 Pa/m, 160 has
  // 0.572); insulated, 200 leaves 150 mm (0.779 Pa/m), so 250.
  for (auto [iso, forv] : {std::pair{0, "200"}, {25, "250"}}) {
    Natbyggare b;
    b.Strak("1", "2", "", 5, 50).Isolering = static_cast<std::int16_t>(iso);
    const auto f = Dimensionera(b.Sektioner(), TestAllman(),
                                Val(Dimensioneringsmetod::Friktion, 9, 9, 9, 0.5));
    EXPECT_EQ(Rad(f, 1).dimensionForslag, forv) << iso;
    ASSERT_TRUE(Rad(f, 1).efter.has_value());
    EXPECT_NEAR(Rad(f, 1).efter->rVarde, Rgrad(50, std::stoi(forv), 0, iso), 1e-4);
  }
  EXPECT_GT(Rgrad(50, 160), 0.5);
  EXPECT_GT(Rgrad(50, 200, 0, 25), 0.5);
  EXPECT_LT(Rgrad(50, 250, 0, 25), 0.5);
}

// 410 l/s at most 4 m/s needs 0.1025 m2. Free sides by area: 500*200 and
// 1000*100 give 0.1 (too small), 700*150 0.105 (4.7:1), then 0.12 from
// 400*300, 600*200 and 800*150, least perimeter 400*300.
TEST(Dimensionera, RectangularWithinTheAspectLimitAndAFixedHeight) {
  struct Fall {
    double sidforhallande;
    int fastHojd;
    const char* forv;
    bool hoppadOver;
  };
  for (const Fall c :
       {Fall{4, 0, "400*300", false}, Fall{5, 0, "700*150", false}, Fall{4, 200, "600*200", false},
        Fall{4, 400, "300*400", false}, Fall{4, 300, "400*300", false},
        Fall{4, 9000, "100", true}}) {  // no width within 4:1 of 9 m
    Natbyggare b;
    b.Strak("1", "2", "100", 5, 410);
    Dimensioneringsval val = Val(Dimensioneringsmetod::Hastighet, 9, 9, 4);
    val.form = Kanalform::Rektangular;
    val.sidforhallande = c.sidforhallande;
    val.fastHojd = c.fastHojd;
    const auto f = Dimensionera(b.Sektioner(), TestAllman(), val);
    EXPECT_EQ(Rad(f, 1).dimensionForslag, c.forv) << c.sidforhallande << " " << c.fastHojd;
    EXPECT_EQ(Rad(f, 1).hoppadOver, c.hoppadOver);
  }
  EXPECT_GT(V(410, 700, 150), 3.9);  // the test's premise: 700*150 is just enough
  EXPECT_LT(V(410, 700, 150), 4.0);
}

TEST(Dimensionera, KindSuffixAndBends) {
  struct Fall {
    const char* fore;
    Kanalform form;
    const char* forv;
  };
  // 100 l/s at most 3 m/s: circular 250; rectangular 0.0333 m2: 200*200.
  for (const Fall c :
       {Fall{"160-X", Kanalform::Behall, "250-X"},
        Fall{"400*300-ISO", Kanalform::Behall, "200*200-ISO"},
        Fall{"160-X", Kanalform::Rektangular, "200*200"},
        Fall{"400*300/A", Kanalform::Cirkular, "250"},
        Fall{"250-LONGSUFFIX", Kanalform::Behall, "250-LONGSUFFIX"},
        Fall{"80-ABCDEFGHIJKL", Kanalform::Behall, "250"},  // 16 would not fit
        Fall{"", Kanalform::Behall, "250"}, Fall{"", Kanalform::Rektangular, "200*200"}}) {
    Natbyggare b;
    b.Strak("1", "2", c.fore, 5, 100);
    Dimensioneringsval val = Val(Dimensioneringsmetod::Hastighet, 9, 9, 3);
    val.form = c.form;
    const auto f = Dimensionera(b.Sektioner(), TestAllman(), val);
    EXPECT_EQ(Rad(f, 1).dimensionForslag, c.forv) << c.fore;
  }
  // A proposal that is the present duct on its side keeps the present text.
  Natbyggare b;
  b.Strak("1", "2", "300*400-ISO", 5, 410);
  auto val = Val(Dimensioneringsmetod::Hastighet, 9, 9, 4);
  auto f = Dimensionera(b.Sektioner(), TestAllman(), val);
  EXPECT_EQ(Rad(f, 1).dimensionForslag, "300*400-ISO");
  EXPECT_FALSE(Rad(f, 1).andrad);

  // A change of kind takes the bends along, per-angle counts too.
  Natbyggare c;
  Sektionspost& p = c.Strak("1", "2", "160", 5, 100);
  p.CirkBoj = 2.5f;
  p.CrdBoj90 = 2;
  p.CrdBoj45 = 1;
  val = Val(Dimensioneringsmetod::Hastighet, 9, 9, 3);
  val.form = Kanalform::Rektangular;
  const Sektionsfil s = c.Sektioner();
  f = Dimensionera(s, TestAllman(), val);
  Sektionspost rekt = Tillampa(s, f, AndradeSektioner(f))[1];
  EXPECT_EQ(rekt.Dimension, "200*200");
  EXPECT_EQ(rekt.RektHard, 2.5f);
  EXPECT_EQ(rekt.RektHard90, 2);
  EXPECT_EQ(rekt.RektHard45, 1);
  EXPECT_EQ(rekt.CirkBoj, 0.0f);
  EXPECT_EQ(rekt.CrdBoj90, 0);
  rekt.RektMjuk = 1;
  rekt.RektMjuk90 = 1;
  Sektionsfil s2 = s;
  s2[1] = rekt;
  val.form = Kanalform::Cirkular;
  f = Dimensionera(s2, TestAllman(), val);
  const Sektionspost cirk = Tillampa(s2, f, {1})[1];
  EXPECT_EQ(cirk.Dimension, "250");
  EXPECT_EQ(cirk.CirkBoj, 3.5f);
  EXPECT_EQ(cirk.CrdBoj90, 3);
  EXPECT_EQ(cirk.CrdBoj45, 1);
  EXPECT_EQ(cirk.RektHard, 0.0f);
  EXPECT_EQ(cirk.RektMjuk90, 0);
  // The proposal's figures count the moved bends: the calculation agrees.
  Sektionsfil ber = Tillampa(s2, f, {1});
  Allmanpost a = TestAllman();
  BeraknaSektioner(ber, a, {}, true);
  ASSERT_TRUE(Rad(f, 1).efter && Rad(f, 1).efter->strackmotst);
  EXPECT_EQ(*Rad(f, 1).efter->strackmotst, ber[1].Strackmotst);
  EXPECT_GT(ber[1].Stotmotst, 0.0f);
}

TEST(Dimensionera, BeyondTheSeriesOrWithoutCandidatesFlagsTheRow) {
  Natbyggare b;
  b.Strak("1", "3", "200", 5, 50000);               // 40 m/s even in 1250
  b.Strak("2", "3", "200", 5, 50).Isolering = 700;  // fills every size
  b.Strak("3", "4", "200", 5).RedFakt = 0;          // no air: keeps its size
  const auto f =
      Dimensionera(b.Sektioner(), TestAllman(), Val(Dimensioneringsmetod::Kombinerad, 6, 6, 6));
  EXPECT_EQ(Rad(f, 1).dimensionForslag, "1250");
  EXPECT_TRUE(Rad(f, 1).utanforSerien);
  EXPECT_EQ(Rad(f, 2).dimensionForslag, "200");
  EXPECT_TRUE(Rad(f, 2).hoppadOver);
  EXPECT_FALSE(Rad(f, 2).efter.has_value());
  EXPECT_EQ(Rad(f, 3).dimensionForslag, "200");
  EXPECT_FALSE(Rad(f, 3).andrad);
  EXPECT_FALSE(f.efter.has_value());

  // Numbers no physical network holds end flagged, not in a failure.
  Natbyggare c(TestAllman());
  c.Strak("1", "3", "200", 5, 3e38f).RedFakt = 3e38f;
  c.Strak("2", "3", "200", 5, std::nanf(""));
  c.Strak("3", "4", "200", 5);
  c.allman.Viskositet = 0;
  const auto g =
      Dimensionera(c.Sektioner(), c.allman, Val(Dimensioneringsmetod::Kombinerad, 6, 6, 6));
  EXPECT_TRUE(Rad(g, 1).utanforSerien);
  EXPECT_FALSE(g.efter.has_value());
}

// The trunk F - M2 - M3 with a branch at each node:
//
//   Ta 60 --+
//           3 -- M3 (100 l/s, 7 m) -- 2 -- M2 (200, 5 m) -- 1 -- F (250, 5 m) -- fan
//   Tb 40 --+                         |                     |
//                              B2 100 +              B1 50  +
//
// Connection ducts at most 2 m/s, distribution 6.5, main 8; R at most 1.2.
// The branches by the combined method: Ta 200 (1.91 m/s), Tb 160 (1.99),
// B2 315, B1 200. F by the combined method: 250 (5.09 m/s, R 1.19).
// M2: 200 would be faster than F; 250 (4.07 m/s) regains
// 0.6 (5.09^2 - 4.07^2) = 5.61 Pa against 5 x 0.798 = 3.99 Pa: 250.
// M3: 160 and 200 (3.18 m/s: 3.89 Pa against 7 x 0.673 = 4.71) do not
// cover their drop, 250 (2.04 m/s, still faster than Ta and Tb) does,
// where the combined method alone would give 200.
Sektionsfil Stamnat(float langdM2 = 5) {
  Natbyggare b;
  b.Strak("a", "3", "", 2, 60);
  b.Strak("b", "3", "", 2, 40);
  b.Strak("3", "2", "", 7);
  b.Strak("b2", "2", "", 2, 100);
  b.Strak("2", "1", "", langdM2);
  b.Strak("b1", "1", "", 2, 50);
  b.Strak("1", "0", "", 5);
  return b.Sektioner();
}

double Marginal(double vFore, double q, int d, double langd) {
  const double v = V(q, d);
  return kRho / 2 * (vFore * vFore - v * v) - Rgrad(q, d) * langd;
}

TEST(Dimensionera, StaticRegainAlongTheTrunk) {
  const Dimensioneringsval val = Val(Dimensioneringsmetod::Statisk, 8, 6.5, 2, 1.2);
  auto f = Dimensionera(Stamnat(), TestAllman(), val);
  EXPECT_EQ(Forslag(f),
            (std::vector<std::string>{"200", "160", "250", "315", "250", "200", "250"}));
  EXPECT_FALSE(Rad(f, 7).stam);  // the fan section: combined
  EXPECT_TRUE(Rad(f, 5).stam && Rad(f, 5).atervinningTacker);
  EXPECT_TRUE(Rad(f, 3).stam && Rad(f, 3).atervinningTacker);
  EXPECT_FALSE(Rad(f, 1).stam);
  // The hand figures, by the test's own formulas.
  const double vF = V(250, 250);
  EXPECT_LT(Marginal(vF, 200, 200, 5), 0);
  EXPECT_GT(Marginal(vF, 200, 250, 5), 0);
  EXPECT_LT(Marginal(V(200, 250), 100, 200, 7), 0);
  EXPECT_GT(Marginal(V(200, 250), 100, 250, 7), 0);
  EXPECT_GT(V(100, 250), V(40, 160));
  // The combined method stops at 200 for M3.
  EXPECT_EQ(Rad(Dimensionera(Stamnat(), TestAllman(),
                             Val(Dimensioneringsmetod::Kombinerad, 8, 6.5, 2, 1.2)),
                3)
                .dimensionForslag,
            "200");

  // M2 8 m long: 250 no longer covers 6.38 Pa, nothing larger than F is
  // allowed, so the largest margin: 250, flagged.
  f = Dimensionera(Stamnat(8), TestAllman(), val);
  EXPECT_EQ(Rad(f, 5).dimensionForslag, "250");
  EXPECT_FALSE(Rad(f, 5).atervinningTacker);
  EXPECT_LT(Marginal(vF, 200, 250, 8), 0);

  // Ta locked at 125 (4.89 m/s): M3 may not be slower, only 160 (4.97) is.
  Dimensioneringsval last = val;
  last.lasta = {"a"};
  Sektionsfil s = Stamnat();
  s[1].Dimension = "125";
  f = Dimensionera(s, TestAllman(), last);
  EXPECT_EQ(Rad(f, 3).dimensionForslag, "160");
  EXPECT_FALSE(Rad(f, 3).atervinningTacker);
}

// Applying a proposal and calculating gives what the proposal promised, and
// each size is the smallest that meets the criterion.
TEST(Dimensionera, ApplyingThenCalculatingGivesTheProposedFigures) {
  for (auto m : {Dimensioneringsmetod::Hastighet, Dimensioneringsmetod::Friktion,
                 Dimensioneringsmetod::Kombinerad, Dimensioneringsmetod::Statisk}) {
    for (unsigned fro : {1u, 2u, 3u}) {
      Natbyggare b = test::Tradnat(120, fro, 0.5);
      const Sektionsfil s = b.Sektioner();
      Dimensioneringsval val = Val(m, 7, 5, 4);
      val.lasta = {s[5].StartNr};
      const auto f = Dimensionera(s, b.allman, val);
      ASSERT_TRUE(f.fore && f.efter);
      Sektionsfil fore = s;
      Allmanpost a = b.allman;
      BeraknaSektioner(fore, a, {}, true);
      EXPECT_EQ(f.fore->flakttryck, fore.back().Totaltryck);
      EXPECT_EQ(f.fore->dimVag, a.DimVag);

      Sektionsfil ut = Tillampa(s, f, AndradeSektioner(f));
      a = b.allman;
      BeraknaSektioner(ut, a, {}, true);
      EXPECT_EQ(f.efter->flakttryck, ut.back().Totaltryck);
      EXPECT_EQ(f.efter->dimVag, a.DimVag);
      EXPECT_EQ(f.efter->dimVagNr, a.DimVagNr);
      int andrade = 0;
      for (const auto& r : f.rader) {
        const Sektionspost& p = ut[static_cast<std::size_t>(r.index)];
        const std::string info = std::string(Metodnamn(m)) + " " + std::to_string(fro) + " " +
                                 r.startNr + " " + r.dimensionForslag;
        ASSERT_TRUE(r.efter.has_value()) << info;
        EXPECT_EQ(p.Dimension, r.dimensionForslag) << info;
        EXPECT_EQ(p.BerFlode, r.flode) << info;
        EXPECT_EQ(p.Hast, r.efter->hast) << info;
        EXPECT_EQ(p.RVarde, r.efter->rVarde) << info;
        EXPECT_EQ(p.Strackmotst, r.efter->strackmotst) << info;
        EXPECT_EQ(fore[static_cast<std::size_t>(r.index)].Hast, r.fore->hast) << info;
        andrade += r.andrad;
        if (r.last) {
          EXPECT_EQ(p.Dimension, s[5].Dimension);
          continue;
        }
        if (r.stam || r.utanforSerien || r.dimensionForslag.find('*') != std::string::npos)
          continue;
        const double vmax = val.Vmax(r.niva);
        const bool hast = m != Dimensioneringsmetod::Friktion;
        const bool frik = m != Dimensioneringsmetod::Hastighet;
        if (hast) {
          EXPECT_LE(p.Hast, static_cast<float>(vmax)) << info;
        }
        if (frik) {
          EXPECT_LE(p.RVarde, static_cast<float>(val.malR)) << info;
        }
        // The next smaller size of the series fails (by the test's formulas).
        const int d = std::stoi(r.dimensionForslag);
        const auto it = std::find(std::begin(kSerie), std::end(kSerie), d);
        ASSERT_NE(it, std::end(kSerie)) << info;
        if (it == std::begin(kSerie)) continue;
        const double q = r.flode;
        const bool mindreKlarar = (!hast || V(q, *(it - 1)) <= vmax * (1 - 1e-6)) &&
                                  (!frik || Rgrad(q, *(it - 1)) <= val.malR * (1 - 1e-6));
        EXPECT_FALSE(mindreKlarar) << info;
      }
      EXPECT_GT(andrade, 0);
    }
  }
}

TEST(Dimensionera, NetworksTheCheckRefusesAreNotSized) {
  // Missing sizes are what sizing mends; a terminal without flow is not.
  Sektionsfil s = Tva("");
  auto u = KontrolleraSektioner(s, false);
  ASSERT_FALSE(u.fel.empty());
  for (const Felpost& fel : u.fel) EXPECT_FALSE(HindrarDimensionering(fel)) << fel.Meddelande;
  s = Tva("200");
  s[2].Flode = 0;
  u = KontrolleraSektioner(s, false);
  ASSERT_EQ(u.fel.size(), 1u);
  EXPECT_TRUE(HindrarDimensionering(u.fel[0]));

  // The engine itself refuses a network the check has not been through.
  const Dimensioneringsval val;
  Sektionsfil oordnad = Tva();
  std::swap(oordnad[1], oordnad[3]);
  try {
    Dimensionera(oordnad, TestAllman(), val);
    FAIL();
  } catch (const IOFel& e) {
    EXPECT_NE(std::string(e.what()).find("Sträcka 1 (3 - 4)"), std::string::npos) << e.what();
  }
  Sektionsfil dubbel = Tva();
  dubbel[2].StartNr = "1";
  EXPECT_THROW(Dimensionera(dubbel, TestAllman(), val), IOFel);
  Sektionsfil omarkerad = Tva();  // as before the check marks the terminals
  omarkerad[1].Andstracka = 0;
  EXPECT_THROW(Dimensionera(omarkerad, TestAllman(), val), IOFel);
  EXPECT_THROW(Dimensionera(Sektionsfil(1), TestAllman(), val), IOFel);
}

TEST(Tillampa, WritesTheChosenRowsOnlyAndRefusesAStaleProposal) {
  const Sektionsfil s = Tva();
  const auto f = Dimensionera(s, TestAllman(), Val(Dimensioneringsmetod::Kombinerad, 6, 6, 3));
  EXPECT_EQ(AndradeSektioner(f), (std::vector<int>{1, 2, 3}));
  const Sektionsfil ut = Tillampa(s, f, {2});
  EXPECT_EQ(ut[1], s[1]);
  EXPECT_EQ(ut[2].Dimension, "250");
  EXPECT_EQ(ut[3], s[3]);

  EXPECT_THROW(Tillampa(s, f, {4}), ForslagetGallerInteFel);
  Sektionsfil andrad = s;
  andrad[1].Flode = 60;  // the main duct's flow changes with it
  EXPECT_THROW(Tillampa(andrad, f, {2}), ForslagetGallerInteFel);
  andrad = s;
  andrad[3].Dimension = "315";
  EXPECT_THROW(Tillampa(andrad, f, {2}), ForslagetGallerInteFel);
  EXPECT_THROW(Tillampa(Sektionsfil(s.begin(), s.end() - 1), f, {}), ForslagetGallerInteFel);
}

TEST(DimensioneringsvalFran, TakesTheProjectsChoices) {
  Projektinstallningar in;
  in.dimMetod = Dimensioneringsmetod::Statisk;
  in.dimMalR = 1.1;
  in.dimTillaggsserie = true;
  in.dimAllaRektangulara = true;
  in.dimAllaCirkulara = true;
  in.dimFastHojd = 300;
  in.dimSidforhallande = 3;
  in.lastaSektioner = {"7"};
  const auto v = DimensioneringsvalFran(in, 8, 6.5, 6);
  EXPECT_EQ(v.metod, Dimensioneringsmetod::Statisk);
  EXPECT_EQ(v.malR, 1.1);
  EXPECT_TRUE(v.tillaggsserie);
  EXPECT_EQ(v.form, Kanalform::Rektangular);
  EXPECT_EQ(v.fastHojd, 300);
  EXPECT_EQ(v.sidforhallande, 3);
  EXPECT_EQ(v.lasta, std::vector<std::string>{"7"});
  EXPECT_EQ(v.Vmax(Kanalniva::Huvud), 8);
  EXPECT_EQ(v.Vmax(Kanalniva::Fordelning), 6.5);
  EXPECT_EQ(v.Vmax(Kanalniva::Anslutning), 6);
}

TEST(Dimensionera, AdditionalSizesWhenAskedFor) {
  // 150 l/s at most 3 m/s needs 252 mm: 315 of the main series, 300 of the
  // additional sizes.
  for (auto [tillagg, forv] : {std::pair{false, "315"}, {true, "300"}}) {
    Natbyggare b;
    b.Strak("1", "2", "", 5, 150);
    Dimensioneringsval val = Val(Dimensioneringsmetod::Hastighet, 9, 9, 3);
    val.tillaggsserie = tillagg;
    EXPECT_EQ(Rad(Dimensionera(b.Sektioner(), TestAllman(), val), 1).dimensionForslag, forv);
  }
}

}  // namespace
}  // namespace duktron
