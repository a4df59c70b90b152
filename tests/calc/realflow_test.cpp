#include "actions/berakning.h"
#include "calc/realflow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "calc/natbyggare.h"
#include "data/fel.h"
#include "stod/testkatalog.h"

using namespace duktron;
using duktron::test::Natbyggare;
using duktron::test::Testkatalog;

namespace {

// A terminal whose own drop is its specific resistance alone (no length,
// a wide duct), so that it follows the square law exactly.
Sektionspost& Don(Natbyggare& b, const char* start, const char* slut, float flode, float specmotst,
                  std::int16_t minStryp, std::int16_t maxStryp) {
  Sektionspost& s =
      Natbyggare::Spjall(b.Strak(start, slut, "1000", 0, flode), "SPI", minStryp, maxStryp);
  s.Specmotst = specmotst;
  return s;
}

// Strong terminal 1 and terminal 2 without range: balanced after one round.
Natbyggare EttVarv() {
  Natbyggare b;
  Don(b, "1", "3", 100, 50, 0, 0);
  Don(b, "2", "3", 100, 30, 0, 10);
  b.Strak("3", "4", "1250", 0);
  return b;
}

// Three terminals of which two cannot be throttled enough: two rounds.
Natbyggare TvaVarv() {
  Natbyggare b;
  Don(b, "1", "4", 100, 100, 0, 300);
  Don(b, "2", "4", 100, 10, 0, 0);
  Don(b, "3", "4", 50, 50, 0, 10);
  b.Strak("4", "5", "1250", 0);
  return b;
}

// Writes the project after a normal calculation, as the page leaves it.
void SkrivBeraknat(const Natbyggare& b, const Projekt& p) {
  b.Skriv(p);
  BeraknaNat(p, Natslag::Dimensionerat);
}

struct Rapport {
  std::vector<std::pair<int, std::string>> anrop;
  Anpassningsrapport Fanga() {
    return [this](int i, Anpassningslage l) { anrop.emplace_back(i, Lagetext(l)); };
  }
};

}  // namespace

TEST(Anpassningsfaktor, WorkedNumbers) {
  EXPECT_NEAR(*Anpassningsfaktor(200, 180, 0, 50), std::sqrt(30.0 / 50.0), 1e-15);
  EXPECT_NEAR(*Anpassningsfaktor(200, 180, 0, 50), 0.775, 5e-4);
  EXPECT_NEAR(*Anpassningsfaktor(200, 180, 15, 50), 0.949, 5e-4);
  // Above the target the flow grows: d 150, e 100, f = sqrt(80/50).
  EXPECT_NEAR(*Anpassningsfaktor(200, 180, 50, 50), std::sqrt(80.0 / 50.0), 1e-15);
  EXPECT_FALSE(Anpassningsfaktor(200, 180, 0, 0).has_value());
}

TEST(SkalaTerminal, FollowsTheSquareOfTheFlow) {
  Sektionspost t;
  t.Flode = 100;
  t.Specmotst = 50;
  t.MinStryp = 7;
  t.MaxStryp = 40;
  SkalaTerminal(t, std::sqrt(0.6) * 100);
  EXPECT_NEAR(t.Flode, 77.46, 5e-3);
  EXPECT_NEAR(t.Specmotst, 30.0, 1e-5);
  EXPECT_EQ(t.MinStryp, 4);   // 4.2
  EXPECT_EQ(t.MaxStryp, 24);  // 24.0

  struct Fall {
    float flode;
    double k;
    std::int16_t fore, efter;
  };
  for (const Fall f : {Fall{100, 0.9, 7, 6}, Fall{100, 0.9, -7, -6}, Fall{100, 2, 30000, 32767},
                       Fall{100, 2, -30000, -32768}, Fall{100, 1e6, 1, 32767},
                       // k as the flows give it, 9.9999..., not the factor
                       // squared, which would give 10.
                       Fall{3, 1.0 / 3.0, 30, 9}}) {
    Sektionspost s;
    s.Flode = f.flode;
    s.MinStryp = f.fore;
    SkalaTerminal(s, std::sqrt(f.k) * s.Flode);
    EXPECT_EQ(s.MinStryp, f.efter) << f.flode << " " << f.k << " " << f.fore;
  }

  Sektionspost utan;
  utan.MinStryp = 7;
  SkalaTerminal(utan, 50);
  EXPECT_EQ(utan.Flode, 0.0f);
  EXPECT_EQ(utan.MinStryp, 7);
}

TEST(Flodesbalans, WholeFlowsAndDeviation) {
  Natbyggare b;
  b.Strak("101", "9", "200", 1, 100);
  b.Strak("102", "9", "200", 1, 27.5f);
  b.Strak("103", "9", "200", 1, 0.4f);
  b.Strak("9", "10", "315", 1);
  Sektionsfil normal = b.Sektioner();
  Sektionsfil anpassad = normal;
  for (Sektionspost* s : {&normal[1], &normal[2], &normal[3]}) s->BerFlode = s->Flode;
  anpassad[1].BerFlode = 92.4f;
  anpassad[2].BerFlode = 27.5f;
  anpassad[3].BerFlode = 7;
  const auto ls = Flodesbalans(normal, anpassad, false);
  ASSERT_EQ(ls.size(), 3u);
  EXPECT_EQ(ls[0].StartNr, "101");
  EXPECT_EQ(ls[0].projekterat, 100);
  EXPECT_EQ(ls[0].beraknat, 92);
  EXPECT_EQ(ls[0].avvikelse, -7.6);  // of the stored flows, not of 100 and 92
  EXPECT_EQ(ls[1].projekterat, 28);  // 27.5 to the even neighbour
  EXPECT_EQ(ls[2].projekterat, 0);
  EXPECT_EQ(ls[2].avvikelse, 1650.0);  // 0.4 to 7: shown 0, but not nothing
  const auto m3h = Flodesbalans(normal, anpassad, true);
  EXPECT_EQ(m3h[1].projekterat, 99);
  EXPECT_EQ(m3h[1].beraknat, 99);
  EXPECT_EQ(m3h[1].avvikelse, 0);
  EXPECT_EQ(m3h[0].beraknat, 333);  // 332.64
}

TEST(FlodesAnpassning, BalancedAfterOneIteration) {
  Testkatalog kat;
  const Projekt p{kat / "nat"};
  SkrivBeraknat(EttVarv(), p);
  const Allmanpost fore = LasAllman(p.Allman());
  ASSERT_EQ(LasSektionsfil(p.Sektioner())[2].StrypStatus, "Går ej");
  const auto kd2 = LasBytes(p.Sektioner());

  Rapport r;
  const Anpassningsutfall u = FlodesAnpassning(p, 20, {}, r.Fanga());
  EXPECT_TRUE(u.balanserad);
  EXPECT_EQ(u.iterationer, 1);
  EXPECT_EQ(u.Lage(), Anpassningslage::Balanserad);
  EXPECT_EQ(r.anrop, (std::vector<std::pair<int, std::string>>{{0, "Balansering pågår"},
                                                               {1, "Balansering klar"}}));
  EXPECT_EQ(LasBytes(p.Sektioner()), kd2);

  const Sektionsfil kbl = LasSektionsfil(p.Flodesanpassad());
  EXPECT_EQ(kbl[0], LasSektionsfil(p.Sektioner())[0]);
  EXPECT_LT(kbl[1].Flode, 100.0f);
  EXPECT_GT(kbl[2].Flode, 100.0f);
  EXPECT_NEAR(kbl[3].BerFlode, 200.0, 0.5);
  EXPECT_EQ(kbl[2].StrypStatus, "");

  // The adapted run's path, surfaces and leakage; the normal path stays.
  const Allmanpost efter = LasAllman(p.Allman());
  EXPECT_EQ(efter.DimVag, fore.DimVag);
  EXPECT_EQ(efter.DimVagNr, fore.DimVagNr);
  EXPECT_EQ(efter.DimVagBl, "1 - 3");
  EXPECT_EQ(efter.DimVagNrBl, 1.0f);
  EXPECT_EQ(efter.BerKlar, 1);

  ASSERT_EQ(u.balans.size(), 2u);
  EXPECT_EQ(u.balans[0].projekterat, 100);
  EXPECT_EQ(u.balans[0].beraknat, std::nearbyint(kbl[1].BerFlode));
  const auto fil = Flodesbalans(p);
  ASSERT_EQ(fil.size(), 2u);
  EXPECT_EQ(fil[1].beraknat, u.balans[1].beraknat);
  EXPECT_EQ(fil[1].avvikelse, u.balans[1].avvikelse);
}

TEST(FlodesAnpassning, GivesUpAtTheLimitAndRestores) {
  Testkatalog kat;
  const Projekt p{kat / "nat"};
  SkrivBeraknat(TvaVarv(), p);
  // A flow-adapted file of an earlier adaptation does not survive.
  fs::copy_file(p.Sektioner(), p.Flodesanpassad());
  const auto kd1 = LasBytes(p.Allman());
  const auto kd2 = LasBytes(p.Sektioner());

  Rapport r;
  const Anpassningsutfall u = FlodesAnpassning(p, 1, {}, r.Fanga());
  EXPECT_FALSE(u.balanserad);
  EXPECT_EQ(u.iterationer, 1);
  EXPECT_EQ(u.Lage(), Anpassningslage::GarEj);
  EXPECT_EQ(r.anrop.back(), (std::pair<int, std::string>{1, "Går ej att balansera"}));
  EXPECT_TRUE(u.balans.empty());
  EXPECT_FALSE(fs::exists(p.Flodesanpassad()));
  EXPECT_EQ(LasBytes(p.Allman()), kd1);
  EXPECT_EQ(LasBytes(p.Sektioner()), kd2);

  const Anpassningsutfall tva = FlodesAnpassning(p, 2);
  EXPECT_TRUE(tva.balanserad);
  EXPECT_EQ(tva.iterationer, 2);
  EXPECT_TRUE(fs::exists(p.Flodesanpassad()));
}

TEST(FlodesAnpassning, EqualTerminalsKeepTheirRatioAndTheTotalItsValue) {
  // Terminals 2 and 3 have equal drops and equal excess, and 3 carries twice
  // the flow of 2.
  Natbyggare b;
  Don(b, "1", "5", 100, 120, 0, 300);
  Don(b, "2", "5", 40, 30, 0, 5);
  Don(b, "3", "5", 80, 30, 0, 5);
  Don(b, "4", "5", 60, 70, 0, 5);
  b.Strak("5", "6", "1250", 0);
  Sektionsfil s = b.Sektioner();
  Allmanpost a = b.allman;
  ASSERT_FALSE(BeraknaSektioner(s, a, {}, true).allaSpjallKlarar);
  const float qd = s.back().BerFlode;
  int varv = 0;
  const Anpassningsutfall u =
      AnpassaSektioner(s, a, 20, {}, {}, [&](int i, const Sektionsfil& kbl) {
        varv = i;
        EXPECT_NEAR(kbl[3].Flode / kbl[2].Flode, 2.0, 1e-6) << i;
        EXPECT_LE(std::fabs(kbl.back().BerFlode - qd), 0.5) << i;
      });
  EXPECT_TRUE(u.balanserad);
  EXPECT_GE(varv, 2);
}

TEST(FlodesAnpassning, TotalStaysWithinHalfALitreInLargerNetworks) {
  for (unsigned fro : {3u, 5u, 11u}) {
    Natbyggare b = test::Tradnat(60, fro);
    Sektionsfil s = b.Sektioner();
    Allmanpost a = b.allman;
    if (BeraknaSektioner(s, a, {}, true).allaSpjallKlarar) continue;
    const float qd = s.back().BerFlode;
    AnpassaSektioner(s, a, 10, {}, {}, [&](int i, const Sektionsfil& kbl) {
      EXPECT_LE(std::fabs(kbl.back().BerFlode - qd), 0.5) << fro << " " << i;
    });
  }
}

TEST(FlodesAnpassning, TerminalsWithoutFlowOrDropGiveNoFactor) {
  // A terminal without own drop keeps its flow in the adaptation step, one
  // without flow keeps it throughout; a network without any flow is never
  // corrected and gives up, all without NaN.
  Natbyggare b = EttVarv();
  Sektionsfil s = b.Sektioner();
  s.insert(s.begin() + 3, s[2]);
  s[3].StartNr = "7";
  s[3].Specmotst = 0;
  s[3].MinStryp = 0;
  s.insert(s.begin() + 4, s[2]);
  s[4].StartNr = "8";
  s[4].Flode = 0;
  Allmanpost a = b.allman;
  BeraknaSektioner(s, a, {}, true);
  AnpassaSektioner(s, a, 5, {}, {}, [&](int, const Sektionsfil& kbl) {
    for (std::size_t k = 1; k < kbl.size(); ++k) EXPECT_TRUE(std::isfinite(kbl[k].Flode)) << k;
    EXPECT_EQ(kbl[4].Flode, 0.0f);
  });

  Natbyggare tom;
  Don(tom, "1", "3", 0, 50, 0, 0);
  Don(tom, "2", "3", 0, 10, 0, 0);
  tom.Strak("3", "4", "1250", 0);
  Sektionsfil t = tom.Sektioner();
  Allmanpost ta = tom.allman;
  ASSERT_FALSE(BeraknaSektioner(t, ta, {}, true).allaSpjallKlarar);
  const Anpassningsutfall u = AnpassaSektioner(t, ta, 3);
  EXPECT_FALSE(u.balanserad);
  EXPECT_EQ(u.iterationer, 3);
}

TEST(FlodesAnpassning, FailureNamesTheSectionAndLeavesTheNormalResults) {
  Testkatalog kat;
  const Projekt p{kat / "nat"};
  SkrivBeraknat(EttVarv(), p);
  // An input changed after the calculation that no run can read.
  Sektionsfil s = LasSektionsfil(p.Sektioner());
  s[2].Dimension = "1000x";
  SkrivSektionsfil(p.Sektioner(), s);
  // An earlier adaptation stays with the general record that describes it.
  fs::copy_file(p.Sektioner(), p.Flodesanpassad());
  const auto kd1 = LasBytes(p.Allman());
  const auto kbl = LasBytes(p.Flodesanpassad());
  try {
    FlodesAnpassning(p);
    ADD_FAILURE() << "inget fel";
  } catch (const KonverteringsFel& e) {
    const std::string text = e.what();
    EXPECT_EQ(text.rfind("Flödesanpassningen avbröts. Sträcka 2 (2 - 3)", 0), 0u) << text;
  }
  EXPECT_EQ(LasBytes(p.Flodesanpassad()), kbl);
  EXPECT_EQ(LasBytes(p.Allman()), kd1);
}
