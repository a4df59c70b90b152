#include "calc/element.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "data/fel.h"

using namespace duktron;

namespace {

const Luftdata kLuft20{1.2019, 0.0000151};

// The Reynolds number FriktionR works with, for checking its laws.
double Reynolds(double diameterMm, double flode, double nu) {
  const double d = diameterMm / 1000.0;
  return flode / 1000.0 / (std::numbers::pi * d * d / 4.0) * d / nu;
}

}  // namespace

TEST(DimGrund, CutsAtTheFirstDashOrSlash) {
  struct Fall {
    const char* in;
    const char* ut;
  };
  for (const Fall f : {Fall{"400*300-ISO", "400*300"}, Fall{"200/S-x", "200"},
                       Fall{"200-a/b", "200"}, Fall{"160", "160"}, Fall{"", ""}, Fall{"-200", ""}})
    EXPECT_EQ(DimGrund(f.in), f.ut) << f.in;
}

TEST(LasDimension, ReadsTheBaseAndRefusesAnythingElse) {
  const Dimensionsmatt r = LasDimension("400*300-ISO");
  EXPECT_TRUE(r.rektangular);
  EXPECT_EQ(r.bredd, 400);
  EXPECT_EQ(r.hojd, 300);
  const Dimensionsmatt c = LasDimension("250/S");
  EXPECT_FALSE(c.rektangular);
  EXPECT_EQ(c.bredd, 250);
  for (const char* fel : {"", "abc", "200.5", "200,5", "4*3*2", "*300", "400*", "-200", "+200",
                          "2e3", "99999999999999999999"})
    EXPECT_THROW(LasDimension(fel), KonverteringsFel) << fel;
}

TEST(TvarsnittsArea, WorkedNumbers) {
  struct Fall {
    const char* dim;
    int isolering;
    double area;
  };
  for (const Fall f :
       {Fall{"200", 0, 0.0314159}, Fall{"400*200", 25, 0.0525}, Fall{"400*200-ISO", 25, 0.0525},
        Fall{"250", 25, 0.0314159}, Fall{"100", -10, 0.0113097}})
    EXPECT_NEAR(TvarsnittsArea(f.dim, f.isolering), f.area, 1e-6) << f.dim;
  EXPECT_NEAR(LuftHast("200", 0, 100), 3.183, 1e-3);
}

TEST(TvarsnittsArea, MultipliesInMillimetresAndDividesLast) {
  // Taking the sides in metres first (0.1 x 0.4 = 0.04000000000000001)
  // differs in the last bit, and so does every velocity after it
  // (0.21374999999999997 here); where that straddles a rounding tie of the
  // stored float, the stored Hast changes.
  EXPECT_EQ(TvarsnittsArea("100*400", 0), 0.04);
  EXPECT_EQ(LuftHast("100*400", 0, 8.55), 0.21375);
  EXPECT_EQ(static_cast<float>(LuftHast("100*400", 0, 8.55)), 0.21375f);
  EXPECT_EQ(TvarsnittsArea("250", 25), std::numbers::pi * (200.0 * 200.0) / 4.0 / 1000000.0);
  EXPECT_EQ(TvarsnittsArea("400*200", 25), 350.0 * 150.0 / 1000000.0);
}

TEST(TvarsnittsArea, InsulationThatFillsTheDuctStops) {
  // 100*200 with 60 mm would give (-20)*(80) mm; 100*100 with 60 mm a
  // positive area from two negative sides: neither is a duct.
  for (const auto& [dim, iso] :
       {std::pair{"100", 50}, std::pair{"100", 70}, std::pair{"100*200", 50},
        std::pair{"100*200", 60}, std::pair{"100*100", 60}, std::pair{"0", 0}})
    EXPECT_THROW(TvarsnittsArea(dim, iso), AritmetikFel) << dim << " " << iso;
}

TEST(LuftDataBer, WorkedNumbers) {
  const Luftdata t20 = LuftDataBer(20);
  EXPECT_NEAR(t20.densitet, 1.2019, 1e-4);
  EXPECT_NEAR(t20.viskositet, 15.1e-6, 1e-10);
  const Luftdata t0 = LuftDataBer(0);
  EXPECT_DOUBLE_EQ(t0.densitet, 1.29);
  EXPECT_DOUBLE_EQ(t0.viskositet, 13.3e-6);
  // The factor is 0.09000001: 100 °C gives 22.300001e-6, not 22.3e-6.
  EXPECT_NEAR(LuftDataBer(100).viskositet, 22.300001e-6, 1e-15);
}

TEST(FriktionR, WorkedNumbers) {
  // 200 mm, 0.025 mm roughness at 100 l/s: Re 42160, lambda 0.0221.
  EXPECT_NEAR(Reynolds(200, 100, 0.0000151), 42160, 5);
  EXPECT_NEAR(Friktionsfaktor(Reynolds(200, 100, 0.0000151), 0.025e-3, 0.2), 0.0221, 5e-5);
  EXPECT_NEAR(FriktionR("200", 0, 0.025, 100, kLuft20, KanaldataFor(0)), 0.673, 5e-4);

  // 7 l/s lies in the transition band; the blend divides by 1200.
  const double re = Reynolds(200, 7, 0.0000151);
  EXPECT_NEAR(re, 2951, 1);
  const double lambda = Friktionsfaktor(re, 0.025e-3, 0.2);
  EXPECT_NEAR(lambda, 0.0357, 5e-5);
  const double v = 0.007 / (std::numbers::pi * 0.01);
  EXPECT_DOUBLE_EQ(FriktionR("200", 0, 0.025, 7, kLuft20, KanaldataFor(0)),
                   lambda / 0.2 * 1.2019 * v * v / 2.0);

  // A 100 mm duct at 0.5 l/s is laminar: lambda = 64/Re.
  const double reLam = Reynolds(100, 0.5, 0.0000151);
  ASSERT_LT(reLam, 2320);
  EXPECT_DOUBLE_EQ(Friktionsfaktor(reLam, 0.025e-3, 0.1), 64.0 / reLam);

  // A rectangular duct uses its hydraulic diameter: 400*200 with 25 mm
  // insulation is 0.35 * 0.15 m, d = 0.21 m.
  const double a = 0.0525;
  const double vr = 0.4 / a;
  const double reR = 0.4 * 0.21 / (a * 0.0000151);
  EXPECT_NEAR(FriktionR("400*200", 25, 0.9, 400, kLuft20, KanaldataFor(0)),
              Friktionsfaktor(reR, 0.9e-3, 0.21) / 0.21 * 1.2019 * vr * vr / 2.0, 1e-12);
}

TEST(FriktionR, MakeTableComparesTheWholeDimensionText) {
  const double v = LuftHast("250", 0, 150);
  const double forsta = FriktionR("250", 0, 0.025, 150, kLuft20, KanaldataFor(0));
  // Only a bare duct of the second make whose text is in the table gets the
  // extra 0.019 * v^2/2, and that term has no density.
  EXPECT_NEAR(FriktionR("250", 0, 0.025, 150, kLuft20, KanaldataFor(1)) - forsta,
              0.019 * v * v / 2.0, 1e-12);
  EXPECT_DOUBLE_EQ(FriktionR("250-ISO", 0, 0.025, 150, kLuft20, KanaldataFor(1)), forsta);
  EXPECT_DOUBLE_EQ(FriktionR("250", 25, 0.025, 150, kLuft20, KanaldataFor(1)),
                   FriktionR("250", 25, 0.025, 150, kLuft20, KanaldataFor(0)));
  EXPECT_DOUBLE_EQ(FriktionR("200", 0, 0.025, 150, kLuft20, KanaldataFor(1)),
                   FriktionR("200", 0, 0.025, 150, kLuft20, KanaldataFor(0)));
}

TEST(Friktionsfaktor, StopsWhereColebrookHasNoAnswer) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_THROW(Friktionsfaktor(nan, 0.025e-3, 0.2), AritmetikFel);
  EXPECT_THROW(Friktionsfaktor(std::numeric_limits<double>::infinity(), 0.0, 0.2), AritmetikFel);
  // A negative roughness drives the logarithm's argument below zero.
  EXPECT_THROW(Friktionsfaktor(1e5, -10.0, 0.1), AritmetikFel);
  EXPECT_THROW(FriktionR("200", 0, 0.025, nan, kLuft20, KanaldataFor(0)), AritmetikFel);
}

TEST(BojMotst, WorkedNumbers) {
  EXPECT_NEAR(BojMotst("200", 0, 100, 1, 0, 0), 2.10, 5e-3);
  EXPECT_NEAR(BojMotst("200", 0, 100, 2.5, 0, 0), 2.5 * BojMotst("200", 0, 100, 1, 0, 0), 1e-12);
  EXPECT_NEAR(BojMotst("400*200", 0, 400, 0, 1, 0), 9.10, 5e-3);
  EXPECT_NEAR(BojMotst("400*200", 0, 400, 0, 0, 1), 6.85, 5e-3);
  // Only positive bend numbers count on a rectangular duct; the circular
  // count is ignored there.
  EXPECT_EQ(BojMotst("400*200", 0, 400, 3, -1, 0), 0.0);
  EXPECT_THROW(BojMotst("200", 0, -5, 1, 0, 0), AritmetikFel);
}

TEST(OvergMotst, EveryElementOnBothSides) {
  // Continuation velocity 1 m/s and density 2 make a loss of zc equal to
  // zc itself, and a loss of zp equal to zp * vp^2.
  struct Fall {
    int kod;
    char system;
    double vp, ap, ac;
    double forlust;
  };
  const Fall fall[] = {
      {0, 'T', 2, 1, 1, 0.0},
      {1, 'T', 1, 1, 1, 0.0},  // straight through at w = 1: no loss
      {1, 'T', 2, 1, 1, 0.35},
      {11, 'F', 2, 1, 1, 0.35},
      {2, 'T', 1, 1, 1, 1.32},
      {4, 'T', 2, 1, 1, 0.8 + 0.52 * std::pow(1.45, 1.5)},
      {14, 'F', 2, 1, 1, 0.8 + 0.52 * std::pow(1.45, 1.5)},
      {3, 'T', 2, 1, 1, 0.975 + 0.23 * 4},
      {5, 'T', 1, 2, 1, 1.0},     // reduction: (r - 1)^2
      {5, 'T', 1, 1, 2, 0.0375},  // enlargement: 0.15 (1 - r)^2
      {6, 'T', 1, 1, 1, 1.2},
      {11, 'T', 1, 1, 1, 0.05 + 0.13 * std::pow(1.2, 2.5)},
      {1, 'F', 3, 1, 1, 0.06},
      {1, 'X', 3, 1, 1, 0.06},  // anything but T is exhaust
      {12, 'T', 1, 1, 1, 2.1 * std::exp(0.575) - 3.1},
      {2, 'F', 6, 1, 1, 34},
      {4, 'F', 0.5, 1, 1, 2.1 * std::exp(0.2875) - 3.1},  // negative, kept
      {13, 'T', 0.2, 1, 1, 0.65 + 0.25 * 0.16},
      {3, 'F', 1, 1, 1, 0.65 + 0.16 * 4},
      {15, 'T', 1, 2, 1, 0.3},  // 0.15 r (r - 1)
      {5, 'F', 1, 1, 2, 0.25},  // (1 - r)^2
      {16, 'T', 1, 1, 1, 1.5},
      {6, 'F', 1, 1, 1, 1.5},
      {16, 'F', 1, 1, 1, 1.2},
      {7, 'T', 2, 1, 1, 0.0},
      {10, 'T', 2, 1, 1, 0.0},
      {17, 'F', 2, 1, 1, 0.0},
      {-1, 'T', 2, 1, 1, 0.0},
  };
  for (const Fall& f : fall)
    EXPECT_NEAR(OvergMotst(f.kod, f.system, f.vp, f.ap, 1.0, f.ac, 2.0), f.forlust, 1e-12)
        << "kod " << f.kod << " " << f.system << " vp " << f.vp;

  // 400 mm into 315 mm, supply code 5: zp = (r - 1)^2 with r = 1.6125.
  const double ap = TvarsnittsArea("400", 0);
  const double ac = TvarsnittsArea("315", 0);
  EXPECT_NEAR(ap / ac, 1.6125, 1e-4);
  EXPECT_NEAR(OvergMotst(5, 'T', 1.0, ap, 2.0, ac, 2.0), 0.375, 1e-3);
  // The worked branch: 160 mm at 50 l/s into 250 mm at 150 l/s.
  EXPECT_NEAR(OvergMotst(2, 'T', LuftHast("160", 0, 50), TvarsnittsArea("160", 0),
                         LuftHast("250", 0, 150), TvarsnittsArea("250", 0), 1.2019),
              4.8846, 1e-4);
}
