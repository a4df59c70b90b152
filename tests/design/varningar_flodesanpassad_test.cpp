// The warnings of the flow-adapted file, whose imbalance is measured against
// the adapted run's own dimensioning path; the value and limit columns.
#include <gtest/gtest.h>

#include <limits>

#include "calc/natbyggare.h"
#include "design/varningar.h"

namespace duktron {
namespace {

// Two terminals into a main duct. Before throttling the path through
// terminal 1 needs 30 Pa, the one through terminal 2 10 Pa.
struct Tvavagar {
  Sektionsfil s;
  Allmanpost a;
  Tvavagar() {
    test::Natbyggare b;
    b.Strak("1", "3", "160", 3, 40);
    b.Strak("2", "3", "160", 3, 40);
    b.Strak("3", "4", "250", 6);
    s = b.Sektioner();
    a = b.allman;
    a.BerKlar = 1;
    const float motst[] = {0, 25, 5, 5};
    for (int k = 1; k <= 3; ++k) {
      s[static_cast<std::size_t>(k)].Strackmotst = motst[k];
      s[static_cast<std::size_t>(k)].Hast = 2.0f;
      s[static_cast<std::size_t>(k)].BerFlode = k == 3 ? 80.0f : 40.0f;
    }
  }
};

int ObalansVid(const std::vector<Varning>& v) {
  for (const Varning& w : v)
    if (w.slag == Varningsslag::Obalans) return w.sektion;
  return 0;
}

TEST(VarningarFlodesanpassad, ThePathIsTheAdaptedRunsOwn) {
  Tvavagar n;
  n.a.DimVagNr = 1;       // the normal run: terminal 1
  n.a.DimVagNrBl = 2.0f;  // the adapted run: terminal 2
  // Normal: terminal 2 lies 20 Pa below the path; adapted: terminal 1 above it.
  EXPECT_EQ(ObalansVid(Varningar(n.s, n.a, {})), 2);
  EXPECT_EQ(ObalansVid(VarningarFlodesanpassad(n.s, n.a, {})), 1);
  // The float is rounded to the record it names.
  n.a.DimVagNrBl = 1.9999f;
  EXPECT_EQ(ObalansVid(VarningarFlodesanpassad(n.s, n.a, {})), 1);
}

TEST(VarningarFlodesanpassad, APathThatNamesNoRecordGivesNoImbalance) {
  Tvavagar n;
  for (float nr : {0.0f, -1.0f, 4.0f, 1e9f, std::numeric_limits<float>::quiet_NaN()}) {
    n.a.DimVagNrBl = nr;
    EXPECT_EQ(ObalansVid(VarningarFlodesanpassad(n.s, n.a, {})), 0) << nr;
  }
}

TEST(VarningsvardenFor, UnitsAndTheDecimalsOfTheText) {
  struct Fall {
    Varningsslag slag;
    double varde, grans;
    bool punkt;
    const char *v, *g;
  };
  const Fall fall[] = {
      {Varningsslag::Hastighet, 7.2, 6.5, true, "7.2 m/s", "6.5 m/s"},
      {Varningsslag::Hastighet, 7.2, 6.5, false, "7,2 m/s", "6,5 m/s"},
      // As many decimals as it takes to tell the value from the limit.
      {Varningsslag::RVarde, 2.004, 2.0, true, "2.004 Pa/m", "2 Pa/m"},
      {Varningsslag::Strypning, 55.0, 40.0, true, "55 Pa", "40 Pa"},
      {Varningsslag::Sidforhallande, 5.5, 4.0, true, "5.5:1", "4:1"},
      {Varningsslag::Areaforhallande, 6.26, 4.0, true, "6.3", "4"},
      {Varningsslag::NollLangd, 0.0, 0.0, true, "0 m", "0 m"},
  };
  for (const Fall& f : fall) {
    Varning w;
    w.slag = f.slag;
    w.varde = f.varde;
    w.grans = f.grans;
    const Varningsvarden t = VarningsvardenFor(w, f.punkt);
    EXPECT_EQ(t.varde, f.v) << Slagkod(f.slag);
    EXPECT_EQ(t.grans, f.g) << Slagkod(f.slag);
  }
}

}  // namespace
}  // namespace duktron
