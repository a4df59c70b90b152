#include "design/exaktflode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "calc/calcl.h"
#include "calc/natbyggare.h"
#include "calc/realflow.h"

namespace duktron {
namespace {

using test::Natbyggare;
using test::Tradnat;

// A terminal whose own drop is its specific resistance and MinStryp alone
// (a wide duct without length, bends or transition), so that its drop
// follows the square of its flow exactly.
Sektionspost& Don(Natbyggare& b, const char* start, const char* slut, float flode,
                  float specmotst, std::int16_t maxStryp) {
  Sektionspost& s =
      Natbyggare::Spjall(b.Strak(start, slut, "1000", 0, flode), "SPI", 0, maxStryp);
  s.Specmotst = specmotst;
  return s;
}

// A duct without length whose drop is its single loss alone, KSI rho v^2 / 2:
// the square of its flow times r = KSI rho / 2 / (1000 A)^2 [Pa/(l/s)^2].
double Kvadratmotstand(double ksi, double diameter, double densitet) {
  const double area = std::numbers::pi * diameter * diameter / 4.0 / 1e6;
  return ksi * densitet / 2.0 / (1000.0 * area) / (1000.0 * area);
}

struct Losning {
  Sektionsfil kd2;
  Sektionsfil kbl;
  Allmanpost allman;
  Exaktutfall utfall;
};

Losning Los(const Natbyggare& b, std::vector<double>* tryck = nullptr) {
  Losning l;
  l.kd2 = b.Sektioner();
  l.allman = b.allman;
  BeraknaSektioner(l.kd2, l.allman, {}, true);
  l.kbl = l.kd2;
  l.utfall = LosExakt(l.kbl, l.allman, {}, [&](int, double p) {
    if (tryck) tryck->push_back(p);
  });
  return l;
}

double Andel(const Losning& l, int k) {
  return static_cast<double>(l.kbl[static_cast<std::size_t>(k)].Flode) /
         l.kd2[static_cast<std::size_t>(k)].Flode;
}

bool NagonGarEj(const Sektionsfil& s) {
  for (std::size_t k = 1; k < s.size(); ++k)
    if (s[k].StrypStatus == kGarEj) return true;
  return false;
}

// Two terminals on one trunk, the weaker one short of range. The stronger
// one is the most resistant path and takes no throttling; at the junction
// both paths need the same pressure h, the weaker one with its damper at
// the end of its range:
//   h = L^2 S1 = y^2 (S2 + R2),  L q1 + y q2 = q1 + q2
// so y = L c with c = sqrt(S1 / (S2 + R2)) and L = (q1 + q2) / (q1 + c q2),
// whatever the trunk.
TEST(LosExakt, TwoTerminalsOnOneTrunkByHand) {
  Natbyggare b;
  Don(b, "1", "3", 100, 300, 100);
  Don(b, "2", "3", 100, 100, 50);
  b.Strak("3", "4", "250", 0).KSI = 3;
  std::vector<double> tryck;
  const Losning l = Los(b, &tryck);
  ASSERT_TRUE(NagonGarEj(l.kd2));
  ASSERT_EQ(l.utfall.status, Exaktstatus::Balanserad);

  const double c = std::sqrt(300.0 / (100.0 + 50.0));
  const double lambda = 200.0 / (100.0 + c * 100.0);
  EXPECT_NEAR(lambda, 0.8284, 1e-4);
  // The solution aims a Pa or so below the end of the range (it may not
  // round past it): within 1 % of the hand values.
  EXPECT_NEAR(Andel(l, 1), lambda, 0.01 * lambda);
  EXPECT_NEAR(Andel(l, 2), c * lambda, 0.01 * c * lambda);
  EXPECT_NEAR(l.utfall.lambda, lambda, 0.01 * lambda);
  EXPECT_NEAR(l.kbl[3].BerFlode, 200.0, kExaktFlodesTolerans);
  EXPECT_FALSE(NagonGarEj(l.kbl));

  // The stronger one stays open; the weaker one ends at its range.
  EXPECT_EQ(l.kbl[1].Stryp, 0.0f);
  const int omrade = l.kbl[2].MaxStryp - l.kbl[2].MinStryp;
  EXPECT_GT(l.kbl[2].Stryp, omrade - 3.0);
  EXPECT_LT(l.kbl[2].Stryp, omrade + 0.5);
  ASSERT_EQ(l.utfall.terminaler.size(), 2u);
  EXPECT_EQ(l.utfall.terminaler[0].lage, Terminallage::Balanserad);
  EXPECT_EQ(l.utfall.terminaler[1].lage, Terminallage::Strypt);

  // The report: every step, and the figures of the last.
  ASSERT_EQ(static_cast<int>(tryck.size()), l.utfall.iterationer);
  EXPECT_GE(l.utfall.iterationer, 1);
  EXPECT_EQ(tryck.back(), l.utfall.tryckskillnad);
  EXPECT_LE(l.utfall.tryckskillnad, 1.5);
}

// A branch damper that cannot take its branch's surplus: it ends full and
// the two terminals behind it at the end of their ranges. With the branch's
// own drop rB QB^2, its damper's range RB and the terminals' drops S and
// ranges R (equal, so they share alike), and the strong terminal as the
// most resistant path:
//   L^2 S3 = rB (y (q1 + q2))^2 + RB + y^2 (S + R),  L q3 + y (q1 + q2) = Qd
// solved here by bisection on L.
TEST(LosExakt, FullBranchDamperAndTheTerminalsBehindIt) {
  Natbyggare b;
  Don(b, "1", "5", 50, 50, 10);
  Don(b, "2", "5", 50, 50, 10);
  Natbyggare::Spjall(b.Strak("5", "6", "250", 0), "IRIS", 0, 20).KSI = 2;
  Don(b, "3", "6", 100, 400, 200);
  b.Strak("6", "7", "400", 0).KSI = 1;
  const Losning l = Los(b);
  ASSERT_EQ(l.kd2[3].Stryp, 20.0f);  // full already in the design
  ASSERT_TRUE(NagonGarEj(l.kd2));
  ASSERT_EQ(l.utfall.status, Exaktstatus::Balanserad);

  const double rb = Kvadratmotstand(2, 250, static_cast<double>(b.allman.Densitet));
  auto rest = [&](double lambda) {
    const double y = (200.0 - 100.0 * lambda) / 100.0;
    return lambda * lambda * 400.0 - (rb * (100.0 * y) * (100.0 * y) + 20.0 + y * y * 60.0);
  };
  double lo = 0.1, hi = 1.0;
  for (int i = 0; i < 60; ++i) ((rest(0.5 * (lo + hi)) > 0.0) ? hi : lo) = 0.5 * (lo + hi);
  const double lambda = 0.5 * (lo + hi);
  const double y = 2.0 - lambda;
  EXPECT_NEAR(lambda, 0.60, 0.02);

  EXPECT_NEAR(Andel(l, 4), lambda, 0.01 * lambda);
  EXPECT_NEAR(Andel(l, 1), y, 0.01 * y);
  EXPECT_NEAR(Andel(l, 2), y, 0.01 * y);
  EXPECT_EQ(l.kbl[3].Stryp, 20.0f);
  EXPECT_FALSE(NagonGarEj(l.kbl));
  EXPECT_NEAR(l.kbl[5].BerFlode, 200.0, kExaktFlodesTolerans);
}

// The flow-dependent fields of a terminal follow the square of its flow,
// scaled from the design record each time (never from an earlier scaling),
// as the stated adaptation scales them; nothing else of the input changes.
void KontrolleraSkalning(const Sektionsfil& kd2, const Sektionsfil& kbl) {
  ASSERT_EQ(kd2.size(), kbl.size());
  for (std::size_t k = 1; k < kd2.size(); ++k) {
    const Sektionspost& d = kd2[k];
    const Sektionspost& a = kbl[k];
    if (d.Andstracka != 1) {
      // A collecting section's Flode is the run's sum.
      Sektionspost indata = a;
      KopieraIndata(d, indata);
      indata.Flode = a.Flode;
      EXPECT_EQ(indata, a) << "sträcka " << k;
      continue;
    }
    const double k2 = static_cast<double>(a.Flode) * a.Flode / (static_cast<double>(d.Flode) * d.Flode);
    EXPECT_EQ(a.Specmotst, static_cast<float>(k2 * d.Specmotst)) << "sträcka " << k;
    EXPECT_EQ(a.MinStryp, static_cast<std::int16_t>(std::trunc(k2 * d.MinStryp))) << k;
    EXPECT_EQ(a.MaxStryp, static_cast<std::int16_t>(std::trunc(k2 * d.MaxStryp))) << k;
    EXPECT_EQ(a.Dimension, d.Dimension);
    EXPECT_EQ(a.Langd, d.Langd);
  }
}

// What the proportional method promises, read off the section file alone
// (not off the solver's own account): the common share is the least one;
// a terminal above it (by more than the 0.5 % shares may differ) has its
// damper within a few Pa of the end of its range; a terminal that is not
// there has the common share.
void KontrolleraProportionell(const Sektionsfil& kd2, const Sektionsfil& kbl) {
  double minst = 1e9;
  for (std::size_t k = 1; k < kd2.size(); ++k)
    if (kd2[k].Andstracka == 1 && kd2[k].Flode != 0.0f)
      minst = std::min(minst, static_cast<double>(kbl[k].Flode) / kd2[k].Flode);
  for (std::size_t k = 1; k < kd2.size(); ++k) {
    if (kd2[k].Andstracka != 1 || kd2[k].Flode == 0.0f) continue;
    const double andel = static_cast<double>(kbl[k].Flode) / kd2[k].Flode;
    const int omrade = std::max(0, kbl[k].MaxStryp - kbl[k].MinStryp);
    const bool vidGrans = kbl[k].Stryp > omrade - 3.0;
    if (!vidGrans) {
      EXPECT_LT(andel, minst * 1.005) << "sträcka " << k;
    }
  }
}

// A network the stated adaptation gives up on (its terminals swing) while
// the exact solution balances it.
TEST(LosExakt, BalancesWhatTheStatedAdaptationCannot) {
  Natbyggare b = Tradnat(60, 5, 0.4);
  Sektionsfil kd2 = b.Sektioner();
  for (std::size_t k = 1; k < kd2.size(); ++k)
    if (kd2[k].Andstracka == 1)
      kd2[k].MaxStryp = static_cast<std::int16_t>(kd2[k].MinStryp + (kd2[k].MaxStryp - kd2[k].MinStryp) / 3);
  Allmanpost allman = b.allman;
  BeraknaSektioner(kd2, allman, {}, true);
  ASSERT_TRUE(NagonGarEj(kd2));

  Sektionsfil angiven = kd2;
  Allmanpost allmanAngiven = allman;
  EXPECT_FALSE(AnpassaSektioner(angiven, allmanAngiven, kStandardIterationer).balanserad);

  Sektionsfil kbl = kd2;
  const Exaktutfall u = LosExakt(kbl, allman, {});
  EXPECT_EQ(u.status, Exaktstatus::Balanserad);
  EXPECT_FALSE(NagonGarEj(kbl));
  EXPECT_NEAR(kbl.back().BerFlode, kd2.back().BerFlode, kExaktFlodesTolerans);
  KontrolleraSkalning(kd2, kbl);
  KontrolleraProportionell(kd2, kbl);
}

// Random branching networks of 10 to 200 sections whose terminal dampers
// have a half or a third of their range: most terminals are short. The
// solution, calculated again by the run, shows no "Går ej" and keeps the
// total, and the shares are those of the proportional method.
TEST(LosExakt, InvariantsOnRandomShortNetworks) {
  int iterationer = 0;
  for (unsigned fro = 1; fro <= 50; ++fro) {
    const int antal = 10 + static_cast<int>((fro * 37) % 191);
    Natbyggare b = Tradnat(antal, fro, 0.1 + 0.015 * fro);
    Sektionsfil kd2 = b.Sektioner();
    const int del = 2 + static_cast<int>(fro % 2);
    for (std::size_t k = 1; k < kd2.size(); ++k)
      if (kd2[k].Andstracka == 1)
        kd2[k].MaxStryp =
            static_cast<std::int16_t>(kd2[k].MinStryp + (kd2[k].MaxStryp - kd2[k].MinStryp) / del);
    Allmanpost allman = b.allman;
    BeraknaSektioner(kd2, allman, {}, true);
    Sektionsfil kbl = kd2;
    Allmanpost a = allman;
    const Exaktutfall u = LosExakt(kbl, a, {});
    SCOPED_TRACE("frö " + std::to_string(fro) + ", " + std::to_string(antal) + " sträckor");
    ASSERT_EQ(u.status, Exaktstatus::Balanserad);
    iterationer += u.iterationer;

    // The run once more, from the adapted inputs alone.
    Sektionsfil igen = kbl;
    Allmanpost aIgen = allman;
    const Berakningsutfall run = BeraknaSektioner(igen, aIgen, {}, false);
    EXPECT_TRUE(run.allaSpjallKlarar);
    EXPECT_FALSE(NagonGarEj(igen));
    EXPECT_NEAR(igen.back().BerFlode, kd2.back().BerFlode, kExaktFlodesTolerans);
    EXPECT_EQ(igen, kbl);  // the file holds the last run's results
    KontrolleraSkalning(kd2, kbl);
    KontrolleraProportionell(kd2, kbl);
    // Every terminal above the common share is one the solver counts at the
    // end of its range, and the other way round.
    for (const Terminalandel& t : u.terminaler)
      EXPECT_EQ(t.lage == Terminallage::Strypt, t.andel > u.lambda * 1.001) << t.index;
  }
  // A handful of steps each, not the limit.
  EXPECT_LT(iterationer, 50 * 15);
}

// The edge cases a network can bring: a design that balances, a short
// terminal without flow, one without any range, one whose flow is reduced
// away, one without any drop of its own.
TEST(LosExakt, EdgeCases) {
  {
    // Nothing short: the design is its own solution.
    Natbyggare b;
    Don(b, "1", "3", 100, 50, 100);
    Don(b, "2", "3", 100, 30, 100);
    b.Strak("3", "4", "250", 0);
    const Losning l = Los(b);
    EXPECT_EQ(l.utfall.status, Exaktstatus::Balanserad);
    EXPECT_EQ(l.utfall.iterationer, 0);
    EXPECT_EQ(l.utfall.lambda, 1.0);
    Sektionsfil kd2 = b.Sektioner();
    Allmanpost a = b.allman;
    BeraknaSektioner(kd2, a, {}, false);
    EXPECT_EQ(l.kbl, kd2);
  }
  {
    // A short terminal without flow (the input check refuses it) has
    // nothing to adapt.
    Natbyggare b;
    Don(b, "1", "3", 100, 50, 100);
    Don(b, "2", "3", 0, 0, 0);
    b.Strak("3", "4", "250", 0);
    const Losning l = Los(b);
    EXPECT_EQ(l.utfall.status, Exaktstatus::UtanFlode);
    EXPECT_EQ(l.utfall.sektion, 2);
    EXPECT_FALSE(l.utfall.balanserad);
  }
  struct Fall {
    const char* namn;
    float specmotst, redFakt;
    std::int16_t min, max;
  };
  for (const Fall f : {Fall{"utan område", 20, 1, 15, 15}, Fall{"utan flöde räknat", 20, 0, 0, 5},
                       Fall{"negativ MinStryp", 20, 1, -5, 0}}) {
    SCOPED_TRACE(f.namn);
    Natbyggare b;
    Don(b, "1", "4", 100, 200, 100);
    Sektionspost& svag = Don(b, "2", "4", 80, f.specmotst, f.max);
    svag.MinStryp = f.min;
    svag.RedFakt = f.redFakt;
    Don(b, "3", "4", 60, 150, 100);
    b.Strak("4", "5", "315", 0).KSI = 1;
    const Losning l = Los(b);
    ASSERT_TRUE(NagonGarEj(l.kd2));
    EXPECT_EQ(l.utfall.status, Exaktstatus::Balanserad);
    EXPECT_FALSE(NagonGarEj(l.kbl));
    EXPECT_NEAR(l.kbl[4].BerFlode, l.kd2[4].BerFlode, kExaktFlodesTolerans);
    EXPECT_GT(Andel(l, 2), Andel(l, 1));
    KontrolleraSkalning(l.kd2, l.kbl);
  }
}

// With every damper open the paths share their pressure without any
// throttling: y1^2 S1 = y2^2 S2 and y1 q1 + y2 q2 = q1 + q2.
TEST(LosOppet, TwoTerminalsShareTheirPressureUnthrottled) {
  Natbyggare b;
  Don(b, "1", "3", 100, 300, 100);
  Don(b, "2", "3", 50, 100, 50);
  b.Strak("3", "4", "250", 0).KSI = 3;
  b.allman.SlutTryck = 500;  // not lifted to: that would be throttling
  Sektionsfil kd2 = b.Sektioner();
  Allmanpost a = b.allman;
  BeraknaSektioner(kd2, a, {}, true);
  const Sektionsfil fore = kd2;
  const Exaktutfall u = LosOppet(kd2, a, {});
  EXPECT_EQ(kd2, fore);
  ASSERT_EQ(u.status, Exaktstatus::Balanserad);
  ASSERT_EQ(u.terminaler.size(), 2u);

  const double kvot = std::sqrt(300.0 / 100.0);  // y2 / y1
  const double y1 = 150.0 / (100.0 + 50.0 * kvot);
  EXPECT_NEAR(u.terminaler[0].flode, 100.0 * y1, 1.0);
  EXPECT_NEAR(u.terminaler[1].flode, 50.0 * kvot * y1, 1.0);
  EXPECT_NEAR(u.terminaler[0].flode + u.terminaler[1].flode, 150.0, kExaktFlodesTolerans);
}

}  // namespace
}  // namespace duktron
