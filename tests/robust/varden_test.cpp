// Values that pass the input check but no designer meant: negative lengths
// and flows, enormous ducts, insulation wider than the duct, the widest
// damper range, NaN and infinity in stored floats. Through check,
// calculation and adaptation on the project's files each one either
// calculates or stops with a message that names the section; none hangs or
// crashes (the sanitizer build runs this too).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "actions/berakning.h"
#include "calc/calcl.h"
#include "calc/natbyggare.h"
#include "calc/realflow.h"
#include "check/kontroll.h"
#include "data/fel.h"
#include "robust/robuststod.h"
#include "stod/testkatalog.h"

namespace duktron {
namespace {

using test::Natbyggare;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

constexpr std::size_t kSamlande = 1;  // 10 - 1
constexpr std::size_t kTerminal = 2;  // 11 - 10

enum class Utfall { Beraknar, Stoppar };

struct Fall {
  std::string namn;
  std::function<void(Sektionspost&)> sektion;
  // Outcome of the calculation with the change in the terminal, and in the
  // collecting section, whose flow the run sums anew.
  Utfall terminal, samlande;
};

struct Resultat {
  std::string text;  // "" or the stop message
  bool stoppade = false;
};

Resultat Kor(const std::function<void()>& f) {
  try {
    f();
  } catch (const DuktronFel& e) {
    return {e.what(), true};
  }
  return {};
}

// Check, calculation and, when a damper is still short, the adaptation.
// Returns the calculation's outcome; every stop must name a section.
Utfall KorProjekt(const Sektionsfil& s, const Allmanpost& a) {
  test::Testkatalog k;
  const Projekt p{k / "nat"};
  SkrivAllman(p.Allman(), a);
  SkrivSektionsfil(p.Sektioner(), s);

  const Kontrollutfall kontroll = KontrolleraIndata(p);
  EXPECT_TRUE(kontroll.fel.empty()) << kontroll.fel.front().Meddelande;

  Berakningsutfall berakning;
  const Resultat r = Kor([&] { berakning = BeraknaNat(p, Natslag::Dimensionerat); });
  if (r.stoppade) {
    EXPECT_NE(r.text.find(" avbröts. Sträcka "), std::string::npos) << r.text;
    EXPECT_EQ(LasAllman(p.Allman()).BerKlar, 0);
    return Utfall::Stoppar;
  }
  const Sektionsfil ut = LasSektionsfil(p.Sektioner());
  for (std::size_t i = 1; i < ut.size(); ++i)
    for (const float v : {ut[i].BerFlode, ut[i].Totaltryck, ut[i].Stryp, ut[i].Strackmotst})
      EXPECT_TRUE(std::isfinite(v)) << i;

  if (!berakning.allaSpjallKlarar) {
    const Resultat anp = Kor([&] { FlodesAnpassning(p); });
    if (anp.stoppade) {
      EXPECT_EQ(anp.text.rfind("Flödesanpassningen avbröts. Sträcka ", 0), 0u) << anp.text;
    }
  }
  return Utfall::Beraknar;
}

std::vector<Fall> Sektionsfall() {
  const auto B = Utfall::Beraknar;
  const auto S = Utfall::Stoppar;
  std::vector<Fall> fall = {
      {"negative length", [](Sektionspost& p) { p.Langd = -5; }, B, B},
      {"negative flow", [](Sektionspost& p) { p.Flode = -40; }, S, B},
      {"negative reduction factor", [](Sektionspost& p) { p.RedFakt = -1; }, S, S},
      {"duct 99999*99999", [](Sektionspost& p) { p.Dimension = "99999*99999"; }, B, B},
      {"duct 999999999999999", [](Sektionspost& p) { p.Dimension = "999999999999999"; }, B, B},
      {"insulation wider than the duct", [](Sektionspost& p) { p.Isolering = 200; }, S, S},
      {"negative insulation", [](Sektionspost& p) { p.Isolering = -32768; }, B, B},
      {"damper range -32768..32767",
       [](Sektionspost& p) {
         p.MinStryp = -32768;
         p.MaxStryp = 32767;
       },
       B, B},
  };
  // NaN and infinity in every stored input float.
  struct Falt {
    const char* namn;
    float Sektionspost::*falt;
    Utfall nan, inf;  // in the terminal; the collecting section below
    Utfall nanSamlande, infSamlande;
  };
  const Falt falt[] = {
      {"Langd", &Sektionspost::Langd, S, S, S, S},
      {"Flode", &Sektionspost::Flode, S, S, B, B},
      {"KSI", &Sektionspost::KSI, S, S, S, S},
      {"RedFakt", &Sektionspost::RedFakt, S, S, S, S},
      {"Specmotst", &Sektionspost::Specmotst, S, S, S, S},
      {"Ytrahet", &Sektionspost::Ytrahet, S, S, S, S},
      {"CirkBoj", &Sektionspost::CirkBoj, S, S, S, S},
      {"RektHard", &Sektionspost::RektHard, B, B, B, B},
      {"RektMjuk", &Sektionspost::RektMjuk, B, B, B, B},
  };
  for (const Falt& f : falt) {
    const auto m = f.falt;
    fall.push_back({std::string("NaN ") + f.namn, [m](Sektionspost& p) { p.*m = kNaN; }, f.nan,
                    f.nanSamlande});
    fall.push_back({std::string("infinite ") + f.namn, [m](Sektionspost& p) { p.*m = kInf; },
                    f.inf, f.infSamlande});
  }
  return fall;
}

TEST(Varden, SectionValuesCalculateOrStopNamingTheSection) {
  for (const Fall& f : Sektionsfall()) {
    SCOPED_TRACE(f.namn);
    for (const std::size_t i : {kTerminal, kSamlande}) {
      SCOPED_TRACE(i == kTerminal ? "terminal" : "collecting section");
      Sektionsfil s = test::KortaSpjallGren().Sektioner();
      f.sektion(s[i]);
      EXPECT_EQ(KorProjekt(s, test::TestAllman()), i == kTerminal ? f.terminal : f.samlande);
    }
  }
}

TEST(Varden, AirDataCalculateOrStopNamingTheSection) {
  struct Luftfall {
    const char* namn;
    std::function<void(Allmanpost&)> andra;
    Utfall utfall;
  };
  const auto B = Utfall::Beraknar;
  const auto S = Utfall::Stoppar;
  const Luftfall fall[] = {
      {"NaN density", [](Allmanpost& a) { a.Densitet = kNaN; }, S},
      {"infinite density", [](Allmanpost& a) { a.Densitet = kInf; }, S},
      {"NaN viscosity", [](Allmanpost& a) { a.Viskositet = kNaN; }, S},
      {"infinite viscosity", [](Allmanpost& a) { a.Viskositet = kInf; }, S},
      {"NaN end pressure", [](Allmanpost& a) { a.SlutTryck = kNaN; }, B},
      {"infinite end pressure", [](Allmanpost& a) { a.SlutTryck = kInf; }, S},
      {"NaN make", [](Allmanpost& a) { a.Fabrikat = kNaN; }, B},
  };
  for (const Luftfall& f : fall) {
    SCOPED_TRACE(f.namn);
    Allmanpost a = test::TestAllman();
    f.andra(a);
    EXPECT_EQ(KorProjekt(test::KortaSpjallGren().Sektioner(), a), f.utfall);
  }
}

TEST(Varden, StoredResultsTheAdaptationStartsFrom) {
  // The adaptation takes the root pressure, the design total and the
  // terminals' throttling from the stored results of the last calculation.
  const auto B = Utfall::Beraknar;
  const auto S = Utfall::Stoppar;
  struct Resultatfall {
    const char* namn;
    std::function<void(Sektionsfil&)> andra;
    Utfall utfall;
  };
  const Resultatfall fall[] = {
      {"NaN root pressure", [](Sektionsfil& s) { s.back().Totaltryck = kNaN; }, S},
      {"infinite design total", [](Sektionsfil& s) { s.back().BerFlode = kInf; }, S},
      {"NaN throttling", [](Sektionsfil& s) { s[1].Stryp = kNaN; }, B},
      {"infinite own drop", [](Sektionsfil& s) { s[1].Strackmotst = -kInf; }, S},
  };
  for (const Resultatfall& f : fall) {
    SCOPED_TRACE(f.namn);
    test::Testkatalog k;
    const Projekt p{k / "nat"};
    SkrivAllman(p.Allman(), test::TestAllman());
    SkrivSektionsfil(p.Sektioner(), test::KortaSpjallGren().Sektioner());
    KontrolleraIndata(p);
    ASSERT_FALSE(BeraknaNat(p, Natslag::Dimensionerat).allaSpjallKlarar);
    Sektionsfil s = LasSektionsfil(p.Sektioner());
    f.andra(s);
    SkrivSektionsfil(p.Sektioner(), s);
    const auto kd1 = LasBytes(p.Allman());
    const Resultat r = Kor([&] { FlodesAnpassning(p); });
    EXPECT_EQ(r.stoppade ? S : B, f.utfall) << r.text;
    if (r.stoppade) {
      EXPECT_EQ(r.text.rfind("Flödesanpassningen avbröts. Sträcka ", 0), 0u) << r.text;
      EXPECT_EQ(LasBytes(p.Allman()), kd1);
      EXPECT_FALSE(fs::exists(p.Flodesanpassad()));
    }
  }
}

}  // namespace
}  // namespace duktron
