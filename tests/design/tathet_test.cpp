/*
 * Tests the duct tightness classes: class names read as leakage factors, factors mapped back to
 * names with room for float rounding, the text that describes a factor, leakage at a test
 * pressure, and the check for anything leakier than class C.
 */
#include "design/tathet.h"

#include <gtest/gtest.h>

#include <cmath>

namespace duktron {
namespace {

TEST(Tathetsklasser, NamesAndFactors) {
  struct Rad {
    const char* klass;
    double faktor;
  };
  // The letters A to D share their factors with ATC5 to ATC2; case, surrounding spaces and a space
  // after ATC are all accepted.
  const Rad rader[] = {
      {"A", 0.027},     {"B", 0.009},       {"C", 0.003},    {"D", 0.001},    {"ATC6", 0.0675},
      {"ATC5", 0.027},  {"ATC4", 0.009},    {"ATC3", 0.003}, {"ATC2", 0.001}, {"ATC1", 0.00033},
      {"ATC 3", 0.003}, {"atc 1", 0.00033}, {"c", 0.003},    {" b ", 0.009},
  };
  for (const Rad& r : rader) {
    const auto f = Klassfaktor(r.klass);
    ASSERT_TRUE(f) << r.klass;
    EXPECT_EQ(*f, r.faktor) << r.klass;
  }
  // Only ATC1 to ATC6 exist, and any extra word, letter or digit makes the name unknown.
  for (const char* okand : {"", "E", "ATC", "ATC0", "ATC7", "ATC33", "AB", "klass C"})
    EXPECT_FALSE(Klassfaktor(okand)) << okand;
}

TEST(Tathetsklasser, TheClassOfAFactor) {
  struct Rad {
    double faktor;
    const char* klass;
  };
  const Rad rader[] = {
      {0.027, "A"},
      {0.009, "B"},
      {0.003, "C"},
      {0.001, "D"},
      {0.0675, "ATC6"},
      {0.00033, "ATC1"},
      {static_cast<float>(0.003), "C"},  // read back from a 32-bit float
      {0.005, ""},
      {0.0031, ""},
      {0.0, ""},
  };
  // A factor read back as a 32-bit float still finds its class, but 0.0031, close to C, and 0 find
  // none and give an empty name.
  for (const Rad& r : rader) EXPECT_EQ(KlassFor(r.faktor), r.klass) << r.faktor;
}

TEST(Tathetstext, NamesClassAndFactor) {
  // A letter class shows its ATC twin in parentheses, ATC6 has no letter, and an unknown factor is
  // written as its own value.
  EXPECT_EQ(Tathetstext(0.003), "täthetsklass C (ATC 3), 0.003 l/(s·m²) vid p^0.65");
  EXPECT_EQ(Tathetstext(0.0675, false), "täthetsklass ATC 6, 0,0675 l/(s·m²) vid p^0,65");
  EXPECT_EQ(Tathetstext(static_cast<float>(0.009)),
            "täthetsklass B (ATC 4), 0.009 l/(s·m²) vid p^0.65");
  EXPECT_EQ(Tathetstext(static_cast<float>(0.005)), "eget värde 0.005 l/(s·m²) vid p^0.65");
}

// By hand: 400^0.65 = e^(0.65 ln 400) = e^3.89445 = 49.129.
TEST(LackageVidProvtryck, WorkedByHand) {
  // 100 m2 circular in class C: 0.003 * 100 * 49.129 = 14.74 l/s.
  EXPECT_NEAR(LackageVidProvtryck(100, 0, 0.003, 0.009), 14.74, 0.005);
  // And 30 m2 rectangular in class B beside it: (0.3 + 0.27) * 49.129 = 28.00 l/s.
  EXPECT_NEAR(LackageVidProvtryck(100, 30, 0.003, 0.009), 28.00, 0.005);
  // At another test pressure: 200^0.65 = e^3.44391 = 31.309, 0.3 * 31.309 = 9.39 l/s.
  EXPECT_NEAR(LackageVidProvtryck(100, 0, 0.003, 0.009, 200), 9.39, 0.005);
}

TEST(UnderKlassC, LeakierThanCOnly) {
  // Only factors above C's 0.003 count; C itself, even after a float round trip, and tighter
  // classes do not.
  for (double f : {0.027, 0.009, 0.0675, 0.0031}) EXPECT_TRUE(UnderKlassC(f)) << f;
  for (double f : {0.003, static_cast<double>(static_cast<float>(0.003)), 0.001, 0.00033, 0.0})
    EXPECT_FALSE(UnderKlassC(f)) << f;
}

}  // namespace
}  // namespace duktron
