#include "design/varningar.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "calc/calcl.h"
#include "calc/natbyggare.h"

namespace duktron {
namespace {

using test::Natbyggare;

// Section indices of the small network below.
constexpr int kT1 = 1, kT2 = 2, kD = 3, kT3 = 4, kM = 5;

// Two terminals T1, T2 into a distribution duct D; D and a third terminal T3
// into the main duct M at the fan. Results set by hand, every one of them
// inside every limit: 2 m/s, 0.8 Pa/m, no throttling, every path 20 Pa.
// T1 and T2 carry the same air, so T1, the earlier, is D's trunk feeder and
// T2 a take-off; D carries more than T3 and is M's trunk.
struct Litetnat {
  Sektionsfil s;
  Allmanpost a;
  Projektinstallningar in;

  Litetnat() {
    Natbyggare b;
    b.Strak("1", "3", "160", 3, 40);
    Natbyggare::Spjall(b.Strak("2", "3", "160", 3, 40), "SPI", 10, 100);
    b.Strak("3", "5", "250", 6);
    b.Strak("4", "5", "160", 3, 20);
    b.Strak("5", "6", "315", 8);
    s = b.Sektioner();
    a = b.allman;
    a.BerKlar = 1;
    a.DimVagNr = kT1;
    const float flode[] = {0, 40, 40, 80, 20, 100};
    const float strackmotst[] = {0, 10, 10, 5, 15, 5};
    for (int k = 1; k <= 5; ++k) {
      Sektionspost& p = s[static_cast<std::size_t>(k)];
      p.BerFlode = flode[k];
      p.Hast = 2.0f;
      p.RVarde = 0.8f;
      p.Strackmotst = strackmotst[k];
    }
    s[kT1].Spjall = "Ej Spjäll";  // as the check names a terminal without one
    s[kT3].Spjall = "Ej Spjäll";
  }
  Sektionspost& operator[](int k) { return s[static_cast<std::size_t>(k)]; }
  std::vector<Varning> Kor() const { return Varningar(s, a, in); }
};

const Varning* Hitta(const std::vector<Varning>& v, int sektion, Varningsslag slag) {
  for (const Varning& w : v)
    if (w.sektion == sektion && w.slag == slag) return &w;
  return nullptr;
}

TEST(Varningar, TheSmallNetworkIsWithinEveryLimit) {
  const Litetnat nat;
  EXPECT_TRUE(nat.Kor().empty());
}

// One case per rule: a value placed just below, at and just above its
// limit, and whether the warning appears there. For a lower limit (slow
// terminal, zero length) the warning lies below.
struct Fall {
  const char* namn;
  int sektion;
  Varningsslag slag;
  Allvarlighet grad;
  double grans;
  double steg;  // distance from the limit of the values below and above
  bool under, vid, over;
  std::function<void(Litetnat&, double)> satt;
};

std::vector<Fall> Fallen() {
  using V = Varningsslag;
  using A = Allvarlighet;
  auto hast = [](int k) { return [k](Litetnat& n, double v) { n[k].Hast = float(v); }; };
  return {
      {"main above maximum", kM, V::Hastighet, A::Varning, 8.0, 0.01, false, false, true, hast(kM)},
      {"main above recommended", kM, V::Hastighet, A::Notering, 6.5, 0.01, false, false, true,
       hast(kM)},
      {"distribution above maximum", kD, V::Hastighet, A::Varning, 6.5, 0.01, false, false, true,
       hast(kD)},
      {"connection above recommended", kT1, V::Hastighet, A::Notering, 3.5, 0.01, false, false,
       true, hast(kT1)},
      {"R", kD, V::RVarde, A::Varning, 2.0, 0.01, false, false, true,
       [](Litetnat& n, double v) { n[kD].RVarde = float(v); }},
      {"throttling of a damper", kT2, V::Strypning, A::Varning, 40.0, 0.1, false, false, true,
       [](Litetnat& n, double v) { n[kT2].Stryp = float(v); }},
      // T3's path is 20 Pa like the dimensioning one; its own drop lowered
      // by d makes the difference d.
      {"path lighter than the dimensioning path", kT3, V::Obalans, A::Varning, 12.0, 0.1, false,
       false, true, [](Litetnat& n, double v) { n[kT3].Strackmotst = float(15.0 - v); }},
      {"path heavier than the dimensioning path", kT3, V::Obalans, A::Varning, 12.0, 0.1, false,
       false, true, [](Litetnat& n, double v) { n[kT3].Strackmotst = float(15.0 + v); }},
      {"take-off faster than the duct it leaves", kT2, V::Avgrening, A::Notering, 2.0, 0.01, false,
       false, true, hast(kT2)},
      {"slow terminal", kT3, V::LagHastighet, A::Notering, 0.5, 0.01, true, false, false,
       hast(kT3)},
      {"terminal without length", kT1, V::NollLangd, A::Varning, 0.0, 0.01, true, true, false,
       [](Litetnat& n, double v) { n[kT1].Langd = float(v); }},
      // Whole millimetres: the limit 4 is 400*100, the steps 401 and 399.
      {"wide rectangular duct", kT3, V::Sidforhallande, A::Notering, 4.0, 0.01, false, false, true,
       [](Litetnat& n, double v) {
         n[kT3].Dimension = std::to_string(int(v * 100 + 0.5)) + "*100";
       }},
      {"tall rectangular duct", kT3, V::Sidforhallande, A::Notering, 4.0, 0.01, false, false, true,
       [](Litetnat& n, double v) {
         n[kT3].Dimension = "100*" + std::to_string(int(v * 100 + 0.5));
       }},
      // T1 flows straight on into D, 400*200 (0.08 m2): T1 800*h is 0.08 m2
      // times h/100.
      {"reduction into the continuation", kT1, V::Areaforhallande, A::Notering, 4.0, 0.01, false,
       false, true,
       [](Litetnat& n, double v) {
         n[kD].Dimension = "400*200";
         n[kT1].Dimension = "800*" + std::to_string(int(v * 100 + 0.5));
       }},
      // T1 200*h (h/100 * 0.02 m2) into D 400*200: the ratio is 400/h.
      {"enlargement into the continuation", kT1, V::Areaforhallande, A::Notering, 4.0, 0.04, false,
       false, true,
       [](Litetnat& n, double v) {
         n[kD].Dimension = "400*200";
         n[kT1].Dimension = "200*" + std::to_string(int(400.0 / v + 0.5));
       }},
      // The free cross-section counts: 850*451 lined with 25 mm is 800*401.
      {"lined duct by its free cross-section", kT1, V::Areaforhallande, A::Notering, 4.0, 0.01,
       false, false, true,
       [](Litetnat& n, double v) {
         n[kD].Dimension = "400*200";
         n[kT1].Dimension = "850*" + std::to_string(int(v * 100 + 50.5));
         n[kT1].Isolering = 25;
       }},
  };
}

TEST(Varningar, EachRuleBelowAtAndAboveItsLimit) {
  for (const Fall& f : Fallen()) {
    const struct {
      const char* var;
      double varde;
      bool vantad;
    } punkter[] = {{"below", f.grans - f.steg, f.under},
                   {"at", f.grans, f.vid},
                   {"above", f.grans + f.steg, f.over}};
    for (const auto& pt : punkter) {
      SCOPED_TRACE(std::string(f.namn) + ", " + pt.var);
      Litetnat nat;
      f.satt(nat, pt.varde);
      const auto v = nat.Kor();
      const Varning* w = Hitta(v, f.sektion, f.slag);
      const bool funnen = w && w->grad == f.grad;
      EXPECT_EQ(funnen, pt.vantad) << (w ? Varningstext(*w) : "ingen varning");
      if (funnen) {
        EXPECT_NEAR(w->grans, f.grans, 1e-9);
        EXPECT_NEAR(w->varde, pt.varde, 1e-5 + f.steg / 2);
        EXPECT_EQ(w->startNr, nat[f.sektion].StartNr);
        EXPECT_EQ(w->slutNr, nat[f.sektion].SlutNr);
        EXPECT_STREQ(w->kalla, kKallaRekommendation);
      }
      // Nothing else in the network warns.
      for (const Varning& x : v)
        if (&x != w) ADD_FAILURE() << "also: " << x.sektion << " " << Varningstext(x);
    }
  }
}

// The velocity table by building type and level, through the network's
// levels: M is main, D distribution, T1 connection.
TEST(Varningar, VelocityLimitsOfEachBuildingTypeAndLevel) {
  struct Rad {
    Byggnadstyp typ;
    int sektion;
    double rekommenderad, hogsta;
  };
  const Rad rader[] = {
      {Byggnadstyp::Bostad, kM, 4.5, 6},   {Byggnadstyp::Bostad, kD, 3, 5},
      {Byggnadstyp::Bostad, kT1, 2.5, 4},  {Byggnadstyp::Kontor, kM, 6.5, 8},
      {Byggnadstyp::Kontor, kD, 4.5, 6.5}, {Byggnadstyp::Kontor, kT1, 3.5, 6},
      {Byggnadstyp::Industri, kM, 9, 11},  {Byggnadstyp::Industri, kD, 5, 9},
      {Byggnadstyp::Industri, kT1, 4, 8},
  };
  for (const Rad& r : rader) {
    SCOPED_TRACE(std::string(Byggnadstypnamn(r.typ)) + " " + std::to_string(r.sektion));
    const struct {
      double v;
      std::optional<Allvarlighet> grad;
    } punkter[] = {{r.rekommenderad, {}},
                   {r.rekommenderad + 0.01, Allvarlighet::Notering},
                   {r.hogsta, Allvarlighet::Notering},
                   {r.hogsta + 0.01, Allvarlighet::Varning}};
    for (const auto& pt : punkter) {
      Litetnat nat;
      nat.in.byggnadstyp = r.typ;
      nat[r.sektion].Hast = float(pt.v);
      const auto v = nat.Kor();
      const Varning* w = Hitta(v, r.sektion, Varningsslag::Hastighet);
      ASSERT_EQ(w != nullptr, pt.grad.has_value()) << pt.v;
      if (!w) continue;
      EXPECT_EQ(w->grad, *pt.grad) << pt.v;
      EXPECT_EQ(w->grans, *pt.grad == Allvarlighet::Varning ? r.hogsta : r.rekommenderad);
      EXPECT_EQ(w->byggnadstyp, r.typ);
    }
  }
}

TEST(Varningar, AProjectsOwnLimitsReplaceTheDefaultsAndAreNamedAsSuch) {
  Litetnat nat;
  nat.in.vmaxHuvud = 7.0;
  nat.in.rmax = 1.5;
  nat[kM].Hast = 7.01f;
  nat[kD].RVarde = 1.6f;
  nat[kT1].Hast = 3.6f;  // the connection level keeps the table's note
  const auto v = nat.Kor();
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0].sektion, kT1);
  EXPECT_STREQ(v[0].kalla, kKallaRekommendation);
  EXPECT_EQ(v[1].slag, Varningsslag::RVarde);
  EXPECT_EQ(v[1].grans, 1.5);
  EXPECT_STREQ(v[1].kalla, kKallaProjekt);
  EXPECT_EQ(v[2].sektion, kM);
  EXPECT_EQ(v[2].grad, Allvarlighet::Varning);
  EXPECT_EQ(v[2].grans, 7.0);
  EXPECT_STREQ(v[2].kalla, kKallaProjekt);
  // A maximum set below the table's recommendation: above it is a warning.
  nat.in.vmaxHuvud = 5.0;
  nat[kM].Hast = 5.5f;
  const auto lagre = nat.Kor();
  const Varning* w = Hitta(lagre, kM, Varningsslag::Hastighet);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->grad, Allvarlighet::Varning);
}

TEST(Varningar, OnlyARealDamperIsWarnedForThrottling) {
  for (const char* spjall : {"", "Ej Spjäll"}) {
    Litetnat nat;
    nat[kT2].Spjall = spjall;
    nat[kT2].Stryp = 60.0f;
    EXPECT_TRUE(nat.Kor().empty()) << spjall;
  }
}

TEST(Varningar, TheFeederCarryingTheMostAirIsTheTrunkNotATakeOff) {
  Litetnat nat;
  nat[kT1].Hast = 3.0f;  // T1 is D's trunk feeder: no take-off
  EXPECT_TRUE(nat.Kor().empty());
  nat[kT2].BerFlode = 41.0f;  // now T2 is, and T1 branches off
  const auto v = nat.Kor();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].sektion, kT1);
  EXPECT_EQ(v[0].slag, Varningsslag::Avgrening);
  EXPECT_EQ(v[0].varde, 3.0);
  EXPECT_EQ(v[0].grans, 2.0);
}

TEST(Varningar, ATakeOffIsNotATransition) {
  Litetnat nat;
  nat[kM].Dimension = "400*200";
  nat[kT3].Dimension = "100";  // a small take-off from a large duct: 0.0079 to 0.08 m2
  EXPECT_TRUE(nat.Kor().empty());
}

TEST(Varningar, AnUnreadableDimensionGivesNoGeometricWarnings) {
  for (const char* dim : {"", "abc", "400*", "99999999999999999999999*100", "100"}) {
    Litetnat nat;
    nat[kT3].Dimension = dim;
    nat[kT3].Isolering = 50;  // fills a 100 mm duct
    nat[kM].Dimension = dim;
    nat[kM].Isolering = 50;
    std::vector<Varning> v;
    ASSERT_NO_THROW(v = nat.Kor()) << dim;
    EXPECT_TRUE(v.empty()) << dim;
  }
}

TEST(Varningar, SortedBySectionThenKind) {
  Litetnat nat;
  nat[kM].RVarde = 3.0f;
  nat[kM].Hast = 9.0f;
  nat[kT1].Langd = 0.0f;
  nat[kT1].Hast = 0.2f;
  const auto v = nat.Kor();
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ((std::pair{v[0].sektion, v[0].slag}), (std::pair{kT1, Varningsslag::LagHastighet}));
  EXPECT_EQ((std::pair{v[1].sektion, v[1].slag}), (std::pair{kT1, Varningsslag::NollLangd}));
  EXPECT_EQ((std::pair{v[2].sektion, v[2].slag}), (std::pair{kM, Varningsslag::Hastighet}));
  EXPECT_EQ((std::pair{v[3].sektion, v[3].slag}), (std::pair{kM, Varningsslag::RVarde}));
}

TEST(Varningar, ResultsThatAreNotValidGiveNone) {
  Litetnat nat;
  nat[kM].Hast = 20.0f;
  nat.a.BerKlar = 0;
  EXPECT_TRUE(nat.Kor().empty());
  EXPECT_TRUE(Varningar(Sektionsfil(1), nat.a, nat.in).empty());
}

// A dimensioning path that is not a section, or a way that loops (a damaged
// file), gives no path warnings and no failure.
TEST(Varningar, NoPathSumNoImbalanceWarning) {
  Litetnat nat;
  nat[kT3].Strackmotst = 100.0f;
  nat.a.DimVagNr = 0;
  EXPECT_TRUE(nat.Kor().empty());
  nat.a.DimVagNr = kT1;
  nat[kM].SlutNr = "1";  // M continues into T1: every way is a loop
  for (const Varning& w : nat.Kor()) EXPECT_NE(w.slag, Varningsslag::Obalans);
}

// Calculated: the worked two-terminal network. The lighter terminal's path
// differs from the dimensioning one by what the balancing throttles it.
TEST(Varningar, OnACalculatedNetwork) {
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
  Sektionsfil s = b.Sektioner();
  Allmanpost a = b.allman;
  BeraknaSektioner(s, a, {}, true);
  ASSERT_EQ(a.DimVagNr, 2);

  Projektinstallningar in;
  in.byggnadstyp = Byggnadstyp::Bostad;
  in.obalans = 0.4;
  const auto v = Varningar(s, a, in);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].sektion, 1);
  EXPECT_EQ(v[0].slag, Varningsslag::Obalans);
  EXPECT_NEAR(v[0].varde, s[1].Stryp, 1e-5);  // 0.43 Pa
  EXPECT_STREQ(v[0].kalla, kKallaProjekt);
  // 3.18 m/s in a dwelling's connection duct, above 2.5.
  EXPECT_EQ(v[1].sektion, 2);
  EXPECT_EQ(v[1].slag, Varningsslag::Hastighet);
  EXPECT_EQ(v[1].grad, Allvarlighet::Notering);
  EXPECT_EQ(v[1].niva, Kanalniva::Anslutning);
  EXPECT_EQ(Varningstext(v[1]),
            "Hastighet 3.2 m/s över 2.5 m/s (anslutningskanal, bostad; rekommendation)");
}

TEST(Varningstext, WordsAndNumbers) {
  auto varning = [](Varningsslag slag, Allvarlighet grad, double varde, double grans,
                    const char* kalla = kKallaRekommendation) {
    Varning v;
    v.slag = slag;
    v.grad = grad;
    v.varde = varde;
    v.grans = grans;
    v.kalla = kalla;
    v.niva = Kanalniva::Huvud;
    v.byggnadstyp = Byggnadstyp::Kontor;
    return v;
  };
  using V = Varningsslag;
  using A = Allvarlighet;
  struct Rad {
    Varning v;
    bool punkt;
    const char* text;
  };
  const Rad rader[] = {
      {varning(V::Hastighet, A::Notering, 7.2, 6.5), true,
       "Hastighet 7.2 m/s över 6.5 m/s (huvudkanal, kontor; rekommendation)"},
      {varning(V::Hastighet, A::Varning, 8.31, 7, kKallaProjekt), true,
       "Hastighet 8.3 m/s över högsta 7 m/s (huvudkanal; projektets gräns)"},
      // As many decimals as it takes to read as above the limit.
      {varning(V::Hastighet, A::Varning, 8.004, 8), true,
       "Hastighet 8.004 m/s över högsta 8 m/s (huvudkanal, kontor; rekommendation)"},
      // Every number gets the system's separator.
      {varning(V::RVarde, A::Varning, 2.35, 2.25), false,
       "R-värde 2,35 Pa/m över 2,25 Pa/m (rekommendation)"},
      {varning(V::Strypning, A::Varning, 45.3, 40), true,
       "Strypning 45.3 Pa över 40 Pa (rekommendation)"},
      {varning(V::Obalans, A::Varning, 15.21, 12), true,
       "Vägen skiljer sig 15.2 Pa från den dimensionerande vägen före strypning, över 12 Pa "
       "(rekommendation)"},
      // The trunk's velocity as a stored float.
      {varning(V::Avgrening, A::Notering, 3.25f, 3.18309879f), true,
       "Avgrening 3.25 m/s, snabbare än kanalen den lämnar, 3.18 m/s (rekommendation)"},
      {varning(V::LagHastighet, A::Notering, 0.3, 0.5), false,
       "Hastighet 0,3 m/s under 0,5 m/s i ändsträcka (rekommendation)"},
      {varning(V::NollLangd, A::Varning, 0, 0), true,
       "Ändsträcka med längden 0 m (rekommendation)"},
      {varning(V::Sidforhallande, A::Notering, 5, 4), true,
       "Sidförhållande 5:1 över 4:1 (rekommendation)"},
      {varning(V::Areaforhallande, A::Notering, 6.26, 4), true,
       "Areaförhållande 6.3 mot fortsättningen, över 4 i ett steg (rekommendation)"},
  };
  for (const Rad& r : rader) EXPECT_EQ(Varningstext(r.v, r.punkt), r.text);
}

TEST(Varningsslag, CodesAreDistinctAndReadBack) {
  std::set<std::string> koder;
  for (int i = 0; i <= static_cast<int>(Varningsslag::Areaforhallande); ++i) {
    const auto slag = static_cast<Varningsslag>(i);
    koder.insert(Slagkod(slag));
    EXPECT_EQ(SlagFran(Slagkod(slag)), slag);
    EXPECT_STRNE(Slagnamn(slag), "");
  }
  EXPECT_EQ(koder.size(), 9u);
  EXPECT_EQ(std::string(Slagkod(Varningsslag::LagHastighet)), "lag-hastighet");
  EXPECT_FALSE(SlagFran("Hastighet"));
}

}  // namespace
}  // namespace duktron
