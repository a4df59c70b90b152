// The run on a project's files, and how it stops.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "actions/berakning.h"
#include "calc/calcl.h"
#include "calc/natbyggare.h"
#include "data/fel.h"
#include "stod/testkatalog.h"

using namespace duktron;
using duktron::test::Natbyggare;
using duktron::test::Testkatalog;

namespace {

// Small network used by several tests: terminals 1 (160 mm, 5 m, flow 50) and 2 (200 mm, 8 m, flow
// 100), each with a damper of range 10 to 60, join at node 3 and feed collecting section 3 (250
// mm, 10 m) towards node 4.
Natbyggare Litetnat() {
  Natbyggare b;
  Natbyggare::Spjall(b.Strak("1", "3", "160", 5, 50), "SPI", 10, 60).CirkBoj = 1;
  Natbyggare::Spjall(b.Strak("2", "3", "200", 8, 100), "SPI", 10, 60).Overgkod = 2;
  b.Strak("3", "4", "250", 10);
  return b;
}

// Returns the message of a DuktronFel thrown by f, or "inget fel" when nothing is thrown; any
// other exception passes through to the test.
std::string Meddelande(const std::function<void()>& f) {
  try {
    f();
  } catch (const DuktronFel& e) {
    return e.what();
  }
  return "inget fel";
}

}  // namespace

// A dimensioned run on the files must write exactly what the in-memory calculation gives for the
// same input, set BerKlar from 0 to 1, write material and remove any earlier flow-adapted file.
TEST(BeraknaNat, WritesSectionsGeneralRecordAndMaterial) {
  Testkatalog kat;
  const Projekt p{kat / "nat"};
  Natbyggare b = Litetnat();
  b.allman.BerKlar = 0;
  b.Skriv(p);
  // A stale flow-adapted file is put in place so the test can see the dimensioned run delete it.
  fs::copy_file(p.Sektioner(), p.Flodesanpassad());  // an earlier adaptation

  Sektionsfil minne = b.Sektioner();
  Allmanpost allman = b.allman;
  // The expected result comes from the same network calculated in memory, so the test checks the
  // file round trip rather than the numbers themselves.
  const Berakningsutfall forvantat = BeraknaSektioner(minne, allman, {}, true);

  const Berakningsutfall u = BeraknaNat(p, Natslag::Dimensionerat);
  EXPECT_EQ(u.allaSpjallKlarar, forvantat.allaSpjallKlarar);
  EXPECT_EQ(LasSektionsfil(p.Sektioner()), minne);
  EXPECT_EQ(LasAllman(p.Allman()), allman);
  EXPECT_EQ(allman.BerKlar, 1);
  EXPECT_FALSE(LasPoster<Materialpost>(p.Material()).empty());
  EXPECT_FALSE(fs::exists(p.Flodesanpassad()));
}

// A flow-adapted run writes its results only into the flow-adapted file and the Bl fields of the
// general record; material, DimVag and the sections file stay as they were.
TEST(BeraknaNat, FlowAdaptedFileLeavesMaterialAndNormalPathAlone) {
  Testkatalog kat;
  const Projekt p{kat / "nat"};
  Natbyggare b = Litetnat();
  b.allman.DimVag = "gammal";
  b.Skriv(p);
  fs::copy_file(p.Sektioner(), p.Flodesanpassad());
  BeraknaNat(p, Natslag::Flodesanpassat);
  EXPECT_FALSE(fs::exists(p.Material()));
  const Allmanpost a = LasAllman(p.Allman());
  EXPECT_EQ(a.DimVag, "gammal");
  EXPECT_EQ(a.DimVagBl, "2 - 3");
  EXPECT_EQ(a.DimVagNrBl, 2.0f);
  // 150 is the 50 of terminal 1 plus the 100 of terminal 2, summed into collecting section 3; the
  // untouched sections file still holds 0 there.
  EXPECT_EQ(LasSektionsfil(p.Flodesanpassad())[3].BerFlode, 150.0f);
  EXPECT_EQ(LasSektionsfil(p.Sektioner())[3].BerFlode, 0.0f);
}

// Each case breaks section 2 and must stop with a message that names the section with its nodes,
// the cause and the project's sections file, of the right exception kind.
TEST(BeraknaNat, StopNamesTheSectionAndLeavesResultsInvalid) {
  // A failure in any pass writes nothing but BerKlar = 0.
  struct Fall {
    const char* dimension;
    std::int16_t isolering;
    bool konvertering;
    const char* orsak;
  };
  // With insulation 100 the 200 mm duct's cross-section area comes out zero, an arithmetic stop;
  // "200x100" and "20.5" are dimensions that fail conversion.
  for (const Fall f : {Fall{"200", 100, false, "tvärsnittsarea är noll"},
                       Fall{"200x100", 0, true, "200x100"}, Fall{"20.5", 0, true, "20.5"}}) {
    SCOPED_TRACE(f.dimension);
    Testkatalog kat;
    const Projekt p{kat / "nat"};
    Natbyggare b;
    b.Strak("1", "3", "160", 5, 50);
    b.Strak("2", "3", f.dimension, 8, 100).Isolering = f.isolering;
    b.Strak("3", "4", "250", 10);
    // BerKlar starts at 1 so that the reset to 0 after the stop can be seen.
    b.allman.BerKlar = 1;
    b.Skriv(p);
    fs::copy_file(p.Sektioner(), p.Flodesanpassad());
    // Both files must stay byte for byte as before the run; the copy beforehand makes the
    // flow-adapted file start equal to the sections file.
    const auto fore = LasBytes(p.Sektioner());
    std::string text;
    try {
      // If no exception is thrown, text stays empty and the three find checks below fail.
      BeraknaNat(p, Natslag::Dimensionerat);
    } catch (const DuktronFel& e) {
      text = e.what();
      EXPECT_EQ(dynamic_cast<const KonverteringsFel*>(&e) != nullptr, f.konvertering);
      EXPECT_EQ(dynamic_cast<const AritmetikFel*>(&e) != nullptr, !f.konvertering);
    }
    EXPECT_NE(text.find("Sträcka 2 (2 - 3)"), std::string::npos) << text;
    EXPECT_NE(text.find(f.orsak), std::string::npos) << text;
    EXPECT_NE(text.find("nat.kd2"), std::string::npos) << text;
    EXPECT_EQ(LasAllman(p.Allman()).BerKlar, 0);
    EXPECT_EQ(LasBytes(p.Sektioner()), fore);
    EXPECT_EQ(LasBytes(p.Flodesanpassad()), fore);
    EXPECT_FALSE(fs::exists(p.Material()));
  }
}

// Suffixes after the dimension ("-ISO", "/S", "-A/B") must not change any calculated value,
// surfaces or leakage.
TEST(BeraknaNat, DimensionSuffixCalculatesAsItsBase) {
  Natbyggare med = Litetnat();
  Natbyggare utan;
  utan.Strak("1", "3", "400*300", 5, 500).RektHard = 1;
  utan.Strak("2", "3", "200", 8, 100).Overgkod = 2;
  utan.Strak("3", "4", "500*300", 10);
  med = Natbyggare{};
  med.Strak("1", "3", "400*300-ISO", 5, 500).RektHard = 1;
  med.Strak("2", "3", "200/S", 8, 100).Overgkod = 2;
  med.Strak("3", "4", "500*300-A/B", 10);
  Sektionsfil a = utan.Sektioner();
  Sektionsfil b = med.Sektioner();
  Allmanpost aa = utan.allman;
  Allmanpost ab = med.allman;
  BeraknaSektioner(a, aa, {}, true);
  BeraknaSektioner(b, ab, {}, true);
  // Record 0 is skipped, and the dimension text is copied across so that only the calculated
  // fields are compared.
  for (std::size_t k = 1; k < a.size(); ++k) {
    b[k].Dimension = a[k].Dimension;
    EXPECT_EQ(a[k], b[k]) << k;
  }
  EXPECT_EQ(aa.YtaRekt, ab.YtaRekt);
  EXPECT_EQ(aa.Laeckage, ab.Laeckage);
}

// A network of 1001 sections is refused with a fixed message and ForMangaSektionerFel, leaving
// both files unchanged; one section fewer is calculated.
TEST(BeraknaNat, RefusesMoreThanAThousandSections) {
  Testkatalog kat;
  const Projekt p{kat / "nat"};
  Natbyggare b = duktron::test::Tradnat(1001, 7);
  b.allman.BerKlar = 1;
  b.Skriv(p);
  const auto sektioner = LasBytes(p.Sektioner());
  const auto allman = LasBytes(p.Allman());
  EXPECT_EQ(Meddelande([&] { BeraknaNat(p, Natslag::Dimensionerat); }),
            "Går ej att beräkna denna fil. Den innehåller för många sträckor");
  EXPECT_THROW(BeraknaNat(p, Natslag::Dimensionerat), ForMangaSektionerFel);
  EXPECT_EQ(LasBytes(p.Sektioner()), sektioner);
  EXPECT_EQ(LasBytes(p.Allman()), allman);

  // Exactly a thousand are calculated.
  auto s = LasSektionsfil(p.Sektioner());
  // Dropping one record brings the network down to exactly a thousand sections.
  s.pop_back();
  s.back().SlutNr = "FLAKT";
  SkrivSektionsfil(p.Sektioner(), s);
  BeraknaNat(p, Natslag::Dimensionerat);
  EXPECT_EQ(LasAllman(p.Allman()).BerKlar, 1);
}

// Runs the small network with one change; returns "" or the stop message,
// which must name a section and leave BerKlar 0.
std::string KorMed(const std::function<void(Sektionsfil&, Allmanpost&)>& andra) {
  Natbyggare b = Litetnat();
  Sektionsfil s = b.Sektioner();
  Allmanpost a = b.allman;
  a.BerKlar = 1;
  // The change is applied after BerKlar is set to 1, so a stop must visibly clear it.
  andra(s, a);
  try {
    BeraknaSektioner(s, a, {}, true);
  } catch (const DuktronFel& e) {
    const std::string text = e.what();
    // rfind at position 0 checks that the message begins with "Sträcka ".
    EXPECT_EQ(text.rfind("Sträcka ", 0), 0u) << text;
    EXPECT_EQ(a.BerKlar, 0);
    return text;
  }
  // A run that does not stop keeps BerKlar at 1.
  EXPECT_EQ(a.BerKlar, 1);
  return "";
}

// Each change is tried on terminal 1, where the stoppar flag must match, and on collecting section
// 3, where only KorMed's own checks apply.
TEST(BeraknaNat, NonsenseInputCalculatesOrStopsNamingTheSection) {
  // Values the input check lets through. None may hang, crash or reach
  // undefined behaviour; in terminal 1 each either calculates or stops as
  // marked. In the collecting section 3 the flow is summed anew, so the same
  // change must only not misbehave.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Fall {
    const char* namn;
    std::function<void(Sektionspost&)> andra;
    bool stoppar;
  };
  const Fall fall[] = {
      {"negative length", [](Sektionspost& s) { s.Langd = -5; }, false},
      {"huge length", [](Sektionspost& s) { s.Langd = 3e38f; }, true},
      {"negative flow", [](Sektionspost& s) { s.Flode = -100; }, true},
      {"negative reduction", [](Sektionspost& s) { s.RedFakt = -1; }, true},
      {"huge reduction", [](Sektionspost& s) { s.RedFakt = 3e38f; }, true},
      {"NaN flow", [nan](Sektionspost& s) { s.Flode = nan; }, true},
      {"NaN length", [nan](Sektionspost& s) { s.Langd = nan; }, true},
      {"NaN roughness", [nan](Sektionspost& s) { s.Ytrahet = nan; }, true},
      {"negative roughness", [](Sektionspost& s) { s.Ytrahet = -50; }, true},
      {"infinite KSI", [inf](Sektionspost& s) { s.KSI = inf; }, true},
      {"NaN specific resistance", [nan](Sektionspost& s) { s.Specmotst = nan; }, true},
      {"NaN bends", [nan](Sektionspost& s) { s.CirkBoj = nan; }, true},
      {"huge dimension", [](Sektionspost& s) { s.Dimension = "999999999999999"; }, false},
      {"huge rectangle", [](Sektionspost& s) { s.Dimension = "999999999*999999999"; }, false},
      {"number too long", [](Sektionspost& s) { s.Dimension = "99999999999999999999"; }, true},
      {"insulation wider than the duct", [](Sektionspost& s) { s.Isolering = 32767; }, true},
      {"negative insulation", [](Sektionspost& s) { s.Isolering = -32768; }, false},
      {"range -32768",
       [](Sektionspost& s) {
         // Range MaxStryp − MinStryp = −32768 − 0 = −32768.
         s.MinStryp = 0;
         s.MaxStryp = -32768;
       },
       false},
      {"range -65535",
       [](Sektionspost& s) {
         // Range −32768 − 32767 = −65535, a value outside the int16 range of the two fields.
         s.MinStryp = 32767;
         s.MaxStryp = -32768;
       },
       false},
      {"transition code 32767", [](Sektionspost& s) { s.Overgkod = 32767; }, false},
      {"terminal flag 7", [](Sektionspost& s) { s.Andstracka = 7; }, false},
  };
  for (const Fall& f : fall) {
    SCOPED_TRACE(f.namn);
    // Index 1 is the first real section; record 0 is a scratch record the calculation never reads.
    const std::string i1 = KorMed([&](Sektionsfil& s, Allmanpost&) { f.andra(s[1]); });
    EXPECT_EQ(!i1.empty(), f.stoppar) << i1;
    KorMed([&](Sektionsfil& s, Allmanpost&) { f.andra(s[3]); });
  }
}

TEST(BeraknaNat, NonsenseAirDataCalculatesOrStops) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Fall {
    const char* namn;
    std::function<void(Allmanpost&)> andra;
    bool stoppar;
  };
  const Fall fall[] = {
      {"NaN end pressure", [nan](Allmanpost& a) { a.SlutTryck = nan; }, false},
      {"huge end pressure", [](Allmanpost& a) { a.SlutTryck = 3e38f; }, false},
      {"infinite end pressure", [inf](Allmanpost& a) { a.SlutTryck = inf; }, true},
      {"negative end pressure", [](Allmanpost& a) { a.SlutTryck = -1e6f; }, false},
      {"NaN density", [nan](Allmanpost& a) { a.Densitet = nan; }, true},
      {"zero viscosity", [](Allmanpost& a) { a.Viskositet = 0; }, true},
      {"negative viscosity", [](Allmanpost& a) { a.Viskositet = -1e-5f; }, false},
      {"no system", [](Allmanpost& a) { a.SystemTyp = 0; }, false},
  };
  for (const Fall& f : fall) {
    SCOPED_TRACE(f.namn);
    // Only the general record is changed; the sections stay as Litetnat builds them.
    const std::string text = KorMed([&](Sektionsfil&, Allmanpost& a) { f.andra(a); });
    EXPECT_EQ(!text.empty(), f.stoppar) << text;
  }
}

// Sections a–b and b–a feed each other; section 3 (a–c) has a damper with no range, and terminal 4
// (t–c) has a damper fixed at 50 Pa.
TEST(BeraknaNat, BranchThatLoopsStopsInsteadOfHanging) {
  // Sections 1 and 2 feed each other; a surplus that reaches them through
  // section 3's full damper would circle for ever.
  Natbyggare b;
  Natbyggare::Spjall(b.Strak("a", "b", "100"), "S", 0, 0);
  Natbyggare::Spjall(b.Strak("b", "a", "100"), "S", 0, 0);
  Natbyggare::Spjall(b.Strak("a", "c", "100"), "S", 0, 0);
  Natbyggare::Spjall(b.Strak("t", "c", "100"), "S", 50, 50);
  b.Strak("c", "d", "100");
  Sektionsfil s = b.Sektioner();
  Allmanpost a = b.allman;
  try {
    BeraknaSektioner(s, a, {}, true);
    // Reached only when the calculation returns instead of detecting the loop.
    ADD_FAILURE() << "ingen slinga upptäckt";
  } catch (const AritmetikFel& e) {
    EXPECT_NE(std::string(e.what()).find("slinga"), std::string::npos) << e.what();
  }
}

// Sections: 1 a–f and 5 b–f are terminals with range 10, section 2 m–j is fixed at 50 Pa, section
// 3 f–j has a damper with no range, section 4 j–e is the last.
TEST(BeraknaNat, NetworkThatNeverSettlesStopsAfterTheSweepLimit) {
  // Section 3's full damper sends the surplus to its last feeder, terminal
  // 5, which stands after the junction: the branch's total never rises, so
  // every sweep finds the same surplus.
  Natbyggare b;
  Natbyggare::Spjall(b.Strak("a", "f", "100"), "S", 0, 10);
  Natbyggare::Spjall(b.Strak("m", "j", "100"), "S", 50, 50);
  Natbyggare::Spjall(b.Strak("f", "j", "100"), "S", 0, 0);
  b.Strak("j", "e", "100");
  Natbyggare::Spjall(b.Strak("b", "f", "100"), "S", 0, 10);
  Sektionsfil s = b.Sektioner();
  Allmanpost a = b.allman;
  a.BerKlar = 1;
  try {
    BeraknaSektioner(s, a, {}, true);
    ADD_FAILURE() << "ingen gräns";
  } catch (const AritmetikFel& e) {
    // The message must name section 5, the feeder the surplus is sent to, and say the network is
    // not stable.
    EXPECT_NE(std::string(e.what()).find("Sträcka 5 (b - f)"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("inte stabil"), std::string::npos) << e.what();
  }
  EXPECT_EQ(a.BerKlar, 0);
  // After the stop the sections passed in must equal the built ones, so no partial results are
  // left in memory.
  EXPECT_EQ(s, b.Sektioner());
}

TEST(BeraknaNat, JunctionsThatAllWalkTheSameChainStopWithinTheStepLimit) {
  // Two hundred sections start where a chain of two hundred full dampers
  // ends, so every one of them sends its surplus up the whole chain, to a
  // terminal that stands after them and never settles. Within the sweep
  // limit that is some 10^8 moves upstream; the step limit ends it sooner.
  const int lang = 200;
  Natbyggare b;
  // The leaf terminal has a wide damper and 500 Pa specific resistance, so it sets a surplus
  // against the rest.
  Natbyggare::Spjall(b.Strak("blad", "c0", "200", 1, 10), "S", 0, 1000).Specmotst = 500;
  for (int k = 1; k <= lang; ++k)
    Natbyggare::Spjall(b.Strak("c" + std::to_string(k), "c" + std::to_string(k - 1), "200", 1),
                       "D", 0, 0);
  // Each of these two hundred sections starts at c0, where the chain of full dampers ends.
  for (int g = 0; g < lang; ++g) b.Strak("c0", "x" + std::to_string(g), "200", 1);
  Natbyggare::Spjall(b.Strak("topp", "c" + std::to_string(lang), "200", 1, 10), "S", 0, 0);
  Sektionsfil s = b.Sektioner();
  Allmanpost a = b.allman;
  try {
    // false selects the flow-adapted kind of run; the step limit must end it before the sweep
    // limit.
    BeraknaSektioner(s, a, {}, false);
    ADD_FAILURE() << "ingen gräns";
  } catch (const AritmetikFel& e) {
    EXPECT_NE(std::string(e.what()).find("för många steg"), std::string::npos) << e.what();
  }
  EXPECT_EQ(a.BerKlar, 0);
}
