/*
 * Tests the fan power estimate: the SFP class bounds, an estimate built from the fan section's
 * flow plus the leakage and its total pressure divided by the efficiency, its text with either
 * decimal separator, and the inputs that give no estimate at all.
 */
#include "design/flakteffekt.h"

#include <gtest/gtest.h>

namespace duktron {
namespace {

TEST(SfpKlass, BoundsBelongToTheNextClass) {
  struct Rad {
    double sfp;
    int klass;
  };
  // Each bound belongs to the class above it: 0.3 is class 1 while 0.2999 stays in 0, and
  // everything from 4.5 up, here 20, is class 7.
  const Rad rader[] = {{0.0, 0},  {0.2999, 0}, {0.3, 1},  {0.4999, 1}, {0.5, 2}, {0.7499, 2},
                       {0.75, 3}, {1.2499, 3}, {1.25, 4}, {1.9999, 4}, {2.0, 5}, {2.9999, 5},
                       {3.0, 6},  {4.4999, 6}, {4.5, 7},  {20.0, 7}};
  for (const Rad& r : rader) EXPECT_EQ(SfpKlass(r.sfp), r.klass) << r.sfp;
}

// Two sections; the fan section is the last one.
struct Fall {
  // Sektionsfil(3) gives indices 0 to 2; index 2, the last, acts as the fan section, so section
  // 1's larger flow and pressure must show in no result.
  Sektionsfil s = Sektionsfil(3);
  Allmanpost a;
  Fall(float flode, float tryck, float laeckage) {
    s[1].BerFlode = 5000.0f;  // not the fan section
    s[1].Totaltryck = 900.0f;
    s[2].BerFlode = flode;
    s[2].Totaltryck = tryck;
    a.Laeckage = laeckage;
    a.BerKlar = 1;
  }
};

TEST(BeraknaFlakteffekt, WorkedNumber) {
  // 950 l/s and 50 l/s of leakage: 1 m3/s at 200 Pa with 0.6, by hand
  // 1 * 200 / 0.6 = 333.3 W.
  const Fall f(950.0f, 200.0f, 50.0f);
  // SFP is kW over m³/s, 0.333 / 1.0, which lies in [0.3, 0.5) and so gives class 1.
  const auto e = BeraknaFlakteffekt(f.s, f.a, 0.6);
  ASSERT_TRUE(e);
  EXPECT_DOUBLE_EQ(e->flode_m3s, 1.0);
  EXPECT_DOUBLE_EQ(e->tryck_Pa, 200.0);
  EXPECT_NEAR(e->effekt_kW, 0.33333, 1e-5);
  EXPECT_NEAR(e->sfp, 0.33333, 1e-5);
  EXPECT_EQ(e->sfpKlass, 1);
  EXPECT_EQ(Flakteffekttext(*e),
            "Fläkteffekt 0.33 kW vid 1.000 m³/s och 200 Pa (verkningsgrad 0.6), "
            "SFP 0.33 kW/(m³/s), klass SFP 1");
  // Passing false swaps the decimal point for a comma in every number, the efficiency included.
  EXPECT_EQ(Flakteffekttext(*e, false),
            "Fläkteffekt 0,33 kW vid 1,000 m³/s och 200 Pa (verkningsgrad 0,6), "
            "SFP 0,33 kW/(m³/s), klass SFP 1");
  // 500 l/s at 600 Pa with 0.5: 0.5 * 600 / 0.5 = 600 W, SFP 1.2, class 3.
  const Fall g(500.0f, 600.0f, 0.0f);
  const auto h = BeraknaFlakteffekt(g.s, g.a, 0.5);
  ASSERT_TRUE(h);
  EXPECT_NEAR(h->effekt_kW, 0.6, 1e-9);
  EXPECT_NEAR(h->sfp, 1.2, 1e-9);
  EXPECT_EQ(h->sfpKlass, 3);
}

TEST(BeraknaFlakteffekt, NoEstimateWithoutFlowEfficiencyOrValidResults) {
  EXPECT_FALSE(BeraknaFlakteffekt(Fall(0, 200, 0).s, Fall(0, 200, 0).a, 0.6));
  const Fall f(950.0f, 200.0f, 50.0f);
  // The efficiency must lie in (0, 1]: zero, negative and above one give nothing, while exactly 1
  // is accepted.
  for (double eta : {0.0, -0.5, 1.5}) EXPECT_FALSE(BeraknaFlakteffekt(f.s, f.a, eta)) << eta;
  EXPECT_TRUE(BeraknaFlakteffekt(f.s, f.a, 1.0));
  EXPECT_FALSE(BeraknaFlakteffekt(Fall(950, -5, 0).s, Fall(950, -5, 0).a, 0.6));
  Allmanpost ogiltig = f.a;
  ogiltig.BerKlar = 0;
  EXPECT_FALSE(BeraknaFlakteffekt(f.s, ogiltig, 0.6));
  // A file holding only index 0 has no section to serve as the fan section.
  EXPECT_FALSE(BeraknaFlakteffekt(Sektionsfil(1), f.a, 0.6));
}

}  // namespace
}  // namespace duktron
