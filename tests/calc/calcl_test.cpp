#include "actions/berakning.h"
#include "calc/calcl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "calc/element.h"
#include "calc/natbyggare.h"
#include "data/fel.h"
#include "data/taltext.h"
#include "stod/testkatalog.h"

using namespace duktron;
using duktron::test::Natbyggare;
using duktron::test::Testkatalog;

namespace {

struct Korning {
  Sektionsfil s;
  Allmanpost allman;
  Berakningsutfall utfall;
  const Sektionspost& operator[](int k) const { return s[static_cast<std::size_t>(k)]; }
};

Korning Berakna(const Natbyggare& b, bool normal = true) {
  Korning k{b.Sektioner(), b.allman, {}};
  k.utfall = BeraknaSektioner(k.s, k.allman, {}, normal);
  return k;
}

// The worked network: two terminals with dampers into one collecting duct.
Natbyggare Exempelnat() {
  Natbyggare b;
  Sektionspost& s1 = b.Strak("1", "3", "160", 5, 50);
  s1.CirkBoj = 1;
  s1.Overgkod = 2;
  Natbyggare::Spjall(s1, "SPI", 10, 60);
  Sektionspost& s2 = b.Strak("2", "3", "200", 8, 100);
  s2.CirkBoj = 2;
  s2.Overgkod = 1;
  Natbyggare::Spjall(s2, "SPI", 10, 60);
  b.Strak("3", "4", "250", 10);
  return b;
}

// Terminals with given own drops (as MinStryp on a dimensionless network:
// no flow, so the drop is the damper's open drop alone) feeding a chain.
Sektionspost& Terminal(Natbyggare& b, const char* start, const char* slut, std::int16_t drop,
                       std::int16_t omrade) {
  return Natbyggare::Spjall(b.Strak(start, slut, "200"), "SPI", drop,
                            static_cast<std::int16_t>(drop + omrade));
}

}  // namespace

TEST(BeraknaNat, WorkedExample) {
  const Korning k = Berakna(Exempelnat());
  struct Rad {
    double berFlode, hast, rVarde, stotmotst, strackmotst, totaltryck, stryp;
  };
  const Rad rader[] = {{50, 2.49, 0.572, 6.31, 19.17, 19.60, 0.43},
                       {100, 3.18, 0.673, 4.21, 19.60, 19.60, 0},
                       {150, 3.06, 0.476, 0, 4.76, 24.36, 0}};
  for (int i = 1; i <= 3; ++i) {
    const Rad& r = rader[i - 1];
    SCOPED_TRACE(i);
    EXPECT_EQ(Fast(k[i].BerFlode, 0), Fast(r.berFlode, 0));
    EXPECT_EQ(Fast(k[i].Hast, 2), Fast(r.hast, 2));
    EXPECT_EQ(Fast(k[i].RVarde, 3), Fast(r.rVarde, 3));
    EXPECT_EQ(Fast(k[i].Stotmotst, 2), Fast(r.stotmotst, 2));
    EXPECT_EQ(Fast(k[i].Strackmotst, 2), Fast(r.strackmotst, 2));
    EXPECT_EQ(Fast(k[i].Totaltryck, 2), Fast(r.totaltryck, 2));
    EXPECT_EQ(Fast(k[i].Stryp, 2), Fast(r.stryp, 2));
    EXPECT_EQ(k[i].Kanaltryck, static_cast<float>(double(k[i].Langd) * k[i].RVarde));
    EXPECT_EQ(k[i].StrypStatus, "");
  }
  // The transition parts of the single losses: 4.88 and 0.02 Pa.
  EXPECT_EQ(Fast(k[1].Stotmotst - BojMotst("160", 0, 50, 1, 0, 0), 2), "4.88");
  EXPECT_EQ(Fast(k[2].Stotmotst - BojMotst("200", 0, 100, 2, 0, 0), 2), "0.02");
  EXPECT_EQ(k[3].Flode, 150.0f);
  EXPECT_EQ(k.allman.DimVag, "2 - 3");
  EXPECT_EQ(k.allman.DimVagNr, 2);
  EXPECT_EQ(k.allman.BerKlar, 1);
  EXPECT_TRUE(k.utfall.allaSpjallKlarar);
  // Surfaces of the outer dimensions, leakage at each section's pressure.
  EXPECT_NEAR(k.allman.YtaCirk, std::numbers::pi * (0.16 * 5 + 0.2 * 8 + 0.25 * 10), 1e-5);
  EXPECT_EQ(k.allman.YtaRekt, 0.0f);
  const double laeck = 0.003 * std::numbers::pi *
                       (0.16 * 5 * std::pow(double(k[1].Totaltryck), 0.65) +
                        0.2 * 8 * std::pow(double(k[2].Totaltryck), 0.65) +
                        0.25 * 10 * std::pow(double(k[3].Totaltryck), 0.65));
  EXPECT_NEAR(k.allman.Laeckage, laeck, 1e-6);
}

TEST(BeraknaNat, ScratchRecordIsNeverRead) {
  Natbyggare b = Exempelnat();
  Sektionsfil noll = b.Sektioner();
  Sektionsfil kopia = noll;
  kopia[0] = kopia[1];
  kopia[0].BerFlode = 999;
  Allmanpost a1 = b.allman;
  Allmanpost a2 = b.allman;
  BeraknaSektioner(noll, a1, {}, true);
  BeraknaSektioner(kopia, a2, {}, true);
  for (std::size_t k = 1; k < noll.size(); ++k) EXPECT_EQ(noll[k], kopia[k]) << k;
  EXPECT_EQ(a1, a2);
  EXPECT_EQ(kopia[0].BerFlode, 999.0f);
}

TEST(FlodesPass, SumsReducedFlowsTowardsTheFan) {
  Natbyggare b;
  b.Strak("1", "3", "200", 1, 100);
  b.Strak("2", "3", "200", 1, 100);
  b.Strak("5", "3", "200", 1, 100).RedFakt = 0;  // adds nothing downstream
  b.Strak("3", "4", "315", 1, 12345).RedFakt = 0.8f;
  const Korning k = Berakna(b);
  EXPECT_EQ(k[4].Flode, 200.0f);
  EXPECT_EQ(k[4].BerFlode, 160.0f);
  EXPECT_EQ(k[3].Flode, 100.0f);
  for (float v : {k[3].BerFlode, k[3].Hast, k[3].RVarde, k[3].Kanaltryck, k[3].Stotmotst})
    EXPECT_EQ(v, 0.0f);
}

TEST(OvergangsPass, TheLastSectionHasNoTransition) {
  Natbyggare b;
  b.Strak("1", "2", "200", 1, 100).Overgkod = 5;
  b.Strak("2", "3", "315", 1).Overgkod = 5;
  const Korning k = Berakna(b);
  EXPECT_EQ(k[2].Stotmotst, 0.0f);
  EXPECT_GT(k[1].Stotmotst, 0.0f);
}

TEST(OvergangsPass, ExhaustSystemSwapsTheSides) {
  Natbyggare tillluft;
  tillluft.Strak("1", "2", "250", 1, 100).Overgkod = 11;
  tillluft.Strak("2", "3", "315", 1);
  Natbyggare franluft = tillluft;
  franluft.allman.SystemTyp = 'F';
  const double vp = LuftHast("250", 0, 100);
  const double vc = LuftHast("315", 0, 100);
  const double w = vp / vc;
  // Supply code 11 is a suction-side straight element; in exhaust air it
  // is a pressure-side one.
  EXPECT_NEAR(Berakna(tillluft)[1].Stotmotst,
              (0.05 + 0.13 * std::pow(2.2 - w, 2.5)) * 1.2019 * vc * vc / 2, 1e-5);
  EXPECT_NEAR(Berakna(franluft)[1].Stotmotst,
              0.35 * std::pow(std::fabs(w - 1), 1.5) * 1.2019 * vc * vc / 2, 1e-5);
}

TEST(TryckPass, ThrottlesTheWeakerBranch) {
  struct Fall {
    std::int16_t omrade;
    const char* status;
    bool klarar;
  };
  for (const Fall f : {Fall{20, "", true}, Fall{25, "", true}, Fall{19, "Går ej", false}}) {
    Natbyggare b;
    Terminal(b, "1", "3", 50, 0);
    Terminal(b, "2", "3", 30, f.omrade);
    Natbyggare::Spjall(b.Strak("3", "4", "200"), "SPI", 20, 20);
    const Korning k = Berakna(b);
    SCOPED_TRACE(f.omrade);
    EXPECT_EQ(k[3].Totaltryck, 70.0f);
    EXPECT_EQ(k[2].Stryp, 20.0f);
    EXPECT_EQ(k[2].Totaltryck, 50.0f);
    EXPECT_EQ(k[1].Stryp, 0.0f);
    EXPECT_EQ(k[2].StrypStatus, f.status);
    EXPECT_EQ(k.utfall.allaSpjallKlarar, f.klarar);
  }
}

TEST(TryckPass, EqualTotalsLeaveTheLaterFeederAlone) {
  Natbyggare b;
  Terminal(b, "1", "3", 40, 0);
  Terminal(b, "2", "3", 40, 0);
  b.Strak("3", "4", "200");
  const Korning k = Berakna(b);
  EXPECT_EQ(k[1].Stryp, 0.0f);
  EXPECT_EQ(k[2].Stryp, 0.0f);
  EXPECT_EQ(k[3].Totaltryck, 40.0f);
  EXPECT_EQ(k.utfall.antalSvep, 1);
}

TEST(TryckPass, SmallSurplusChangesNothing) {
  Natbyggare b;
  Terminal(b, "1", "3", 40, 10);
  Terminal(b, "2", "3", 40, 10).Specmotst = -0.05f;
  b.Strak("3", "4", "200");
  const Korning k = Berakna(b);
  EXPECT_EQ(k[2].Stryp, 0.0f);
  EXPECT_EQ(k.utfall.antalSvep, 1);
}

TEST(FordelaStryp, BranchWithoutDamperThrottlesItsTerminal) {
  // Branch 3 has no damper; its terminal 2 has a range of 30 Pa.
  struct Fall {
    std::int16_t overskott;
    float stryp;
    const char* status;
  };
  for (const Fall f : {Fall{12, 12, ""}, Fall{40, 40, "Går ej"}}) {
    Natbyggare b;
    Terminal(b, "1", "4", static_cast<std::int16_t>(30 + f.overskott), 0);
    Terminal(b, "2", "3", 30, 30);
    b.Strak("3", "4", "200");
    b.Strak("4", "5", "200");
    const Korning k = Berakna(b);
    SCOPED_TRACE(f.overskott);
    EXPECT_EQ(k[2].Stryp, f.stryp);
    EXPECT_EQ(k[3].Stryp, 0.0f);
    EXPECT_EQ(k[2].StrypStatus, f.status);
    EXPECT_EQ(k[3].Totaltryck, k[1].Totaltryck);
    EXPECT_EQ(k[4].Totaltryck, k[1].Totaltryck);
    EXPECT_EQ(k.utfall.allaSpjallKlarar, f.status[0] == 0);
  }
}

TEST(FordelaStryp, FullDamperPassesTheRestUpstream) {
  Natbyggare b;
  Terminal(b, "1", "4", 75, 0);
  Terminal(b, "2", "3", 30, 40);
  Natbyggare::Spjall(b.Strak("3", "4", "200"), "SPI", 20, 30);  // range 10
  b.Strak("4", "5", "200");
  const Korning k = Berakna(b);
  EXPECT_EQ(k[3].Stryp, 10.0f);
  EXPECT_EQ(k[2].Stryp, 15.0f);
  EXPECT_EQ(k[4].Totaltryck, 75.0f);
  EXPECT_TRUE(k.utfall.allaSpjallKlarar);
}

TEST(FordelaStryp, JunctionWithoutDamperBalancesBothTerminals) {
  // The surplus for junction 4 first goes up to its feeder last in file
  // order (the weaker terminal 3); that terminal then outweighs 2, which is
  // throttled in the next sweep.
  Natbyggare b;
  Terminal(b, "1", "5", 60, 0);
  Terminal(b, "2", "4", 40, 50);
  Terminal(b, "3", "4", 30, 50);
  b.Strak("4", "5", "200");
  b.Strak("5", "6", "200");
  const Korning k = Berakna(b);
  EXPECT_EQ(k[3].Stryp, 30.0f);
  EXPECT_EQ(k[2].Stryp, 20.0f);
  EXPECT_EQ(k[4].Totaltryck, 60.0f);
  EXPECT_EQ(k[5].Totaltryck, 60.0f);
  EXPECT_EQ(k.utfall.antalSvep, 3);
}

TEST(TryckPass, EndPressureGoesToTheFirstFeederWhenTheLastDamperIsFull) {
  // The last section needs 120 Pa; its damper takes 10 of the 30 missing,
  // the other 20 go into the branch of its first feeder (the weaker one).
  Natbyggare b(duktron::test::TestAllman());
  b.allman.SlutTryck = 150;
  Terminal(b, "1", "3", 90, 100);
  Terminal(b, "2", "3", 100, 100);
  Natbyggare::Spjall(b.Strak("3", "4", "200"), "SPI", 20, 30);
  const Korning k = Berakna(b);
  EXPECT_EQ(k[3].Stryp, 10.0f);
  EXPECT_EQ(k[1].Stryp, 30.0f);  // 10 to balance against 2, then 20 of the lift
  EXPECT_EQ(k[2].Stryp, 20.0f);  // now the weaker one
  EXPECT_EQ(k[3].Totaltryck, 150.0f);
  EXPECT_EQ(k[1].Totaltryck, k[2].Totaltryck);
}

TEST(TryckPass, LastDamperTakingTheWholeLiftShowsTheLiftedTotal) {
  // 120 Pa under an end pressure of 150: the last damper takes 30 and the
  // last section's total is the end pressure, not the 120 before the lift.
  Natbyggare b;
  b.allman.SlutTryck = 150;
  Terminal(b, "1", "3", 100, 0);
  Terminal(b, "2", "3", 100, 0);
  Natbyggare::Spjall(b.Strak("3", "4", "200"), "SPI", 20, 60);
  const Korning k = Berakna(b);
  EXPECT_EQ(k[3].Stryp, 30.0f);
  EXPECT_EQ(k[3].Totaltryck, 150.0f);
  EXPECT_EQ(k[3].StrypStatus, "");
  EXPECT_EQ(k.utfall.antalSvep, 2);
}

TEST(TryckPass, ASingleSectionIsNotLifted) {
  Natbyggare b;
  b.allman.SlutTryck = 150;
  Terminal(b, "1", "2", 100, 60);
  const Korning k = Berakna(b);
  EXPECT_EQ(k[1].Totaltryck, 100.0f);
  EXPECT_EQ(k[1].Stryp, 0.0f);
  EXPECT_EQ(k.allman.DimVag, "1 - 2");
}

TEST(DimVagSok, SmallestThrottlingOnTheWayToTheFan) {
  // Terminal 2 is throttled 3 Pa, and both 2 and 3 pass section 4, which
  // is throttled 12 Pa; terminal 1 needs nothing.
  Natbyggare b;
  Terminal(b, "1", "5", 70, 50);
  Terminal(b, "2", "4", 55, 50);
  Terminal(b, "3", "4", 58, 50);
  Natbyggare::Spjall(b.Strak("4", "5", "200"), "SPI", 0, 50);
  b.Strak("5", "6", "200");
  const Korning k = Berakna(b);
  EXPECT_EQ(k[2].Stryp, 3.0f);
  EXPECT_EQ(k[4].Stryp, 12.0f);
  EXPECT_EQ(k.allman.DimVag, "1 - 5");
  EXPECT_EQ(k.allman.DimVagNr, 1);
}

TEST(DimVagSok, EveryPathThrottledStillTakesTheSmallestSum) {
  // The lift to 60 Pa goes into terminal 1's branch; terminal 2 then needs
  // 20 Pa to match, 1 only 10.
  Natbyggare b;
  b.allman.SlutTryck = 60;
  Terminal(b, "1", "3", 50, 100);
  Terminal(b, "2", "3", 40, 100);
  b.Strak("3", "4", "200");
  const Korning k = Berakna(b);
  EXPECT_EQ(k[1].Stryp, 10.0f);
  EXPECT_EQ(k[2].Stryp, 20.0f);
  EXPECT_EQ(k[3].Totaltryck, 60.0f);
  EXPECT_EQ(k.allman.DimVag, "1 - 3");

  // The flow-adapted kind goes into its own fields.
  b.allman.DimVag = "x";
  b.allman.DimVagNr = 7;
  const Korning bl = Berakna(b, false);
  EXPECT_EQ(bl.allman.DimVagBl, "1 - 3");
  EXPECT_EQ(bl.allman.DimVagNrBl, 1.0f);
  EXPECT_EQ(bl.allman.DimVag, "x");
  EXPECT_EQ(bl.allman.DimVagNr, 7);
}

TEST(DimVagSok, NoSumBelowTheRootTotalFallsBackToSectionOne) {
  // Negative own drops: terminal 1 takes 40 Pa to match 2, then the 5 Pa
  // lift to the end pressure 0, and 2 takes 5 to match again. Neither sum
  // (45, 5) lies below the root total 0, so the smallest (terminal 2) is
  // not taken.
  Natbyggare b;
  Terminal(b, "1", "3", 0, 100).Specmotst = -30;
  Terminal(b, "2", "3", 10, 100);
  b.Strak("3", "4", "200").Specmotst = -15;
  const Korning k = Berakna(b);
  EXPECT_EQ(k[1].Stryp, 45.0f);
  EXPECT_EQ(k[2].Stryp, 5.0f);
  EXPECT_EQ(k[3].Totaltryck, 0.0f);
  EXPECT_EQ(k.allman.DimVag, "1 - 3");
  EXPECT_EQ(k.allman.DimVagNr, 1);
}

TEST(YtPass, SurfacesAndLeakage) {
  // 200 mm and 10 m: 6.283 m2 without pressure, so without leakage;
  // 400*200 and 10 m: 12 m2 at 50 Pa.
  Natbyggare b;
  b.Strak("1", "2", "200-ISO", 10);
  b.Strak("2", "3", "400*200", 10).Specmotst = 50;
  const Korning k = Berakna(b);
  EXPECT_EQ(k[1].Totaltryck, 0.0f);
  EXPECT_EQ(k[2].Totaltryck, 50.0f);
  EXPECT_NEAR(k.allman.YtaCirk, 6.283185, 1e-5);
  EXPECT_NEAR(k.allman.YtaRekt, 12.0, 1e-5);
  EXPECT_NEAR(k.allman.Laeckage, 12.0 * 0.009 * std::pow(50.0, 0.65), 1e-5);

  Korning egna{b.Sektioner(), b.allman, {}};
  Berakningsval val;
  val.laeck.rekt = 0.001;
  BeraknaSektioner(egna.s, egna.allman, val, true);
  EXPECT_NEAR(egna.allman.Laeckage, 12.0 * 0.001 * std::pow(50.0, 0.65), 1e-6);
}
