/*
 * Tests the text-and-number helpers: swapping decimal separators, dropping a trailing character,
 * reading blank-padded integers, rounding to fixed decimals, shortest digit forms, and reading
 * decimals and 64-bit integers. Each test runs a table or a list of inputs against expected text
 * or an optional value. Bad input shows either as an empty optional or as a thrown
 * KonverteringsFel.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "data/fel.h"
#include "data/taltext.h"

using namespace duktron;

TEST(DecimalFormat, SwapsTheFirstSeparatorOnly) {
  struct Fall {
    const char* in;
    bool punkt;
    const char* ut;
  };
  // With punkt false the first '.' becomes ','; with true the first ',' becomes '.'. Later
  // separators stay, so "1.2.3" gives "1,2.3".
  for (const Fall f : {Fall{"0.025", false, "0,025"}, Fall{"1.2.3", false, "1,2.3"},
                       Fall{"12", false, "12"}, Fall{"0,5", false, "0,5"},
                       Fall{"0,5", true, "0.5"}, Fall{"0.5", true, "0.5"},
                       Fall{"1,2,3", true, "1.2,3"}, Fall{"", true, ""}})
    EXPECT_EQ(DecimalFormat(f.in, f.punkt), f.ut) << f.in << " " << f.punkt;
}

TEST(NoDecimal, DropsTheLastCharacterAndBeeps) {
  bool pip = false;
  // The flag is set whenever the text ends with a separator or holds one, and cleared for "12",
  // which comes back unchanged.
  EXPECT_EQ(NoDecimal("12,", &pip), "12");
  EXPECT_TRUE(pip);
  EXPECT_EQ(NoDecimal("1,2", &pip), "1,");
  EXPECT_TRUE(pip);
  EXPECT_EQ(NoDecimal("3.", &pip), "3");
  EXPECT_TRUE(pip);
  EXPECT_EQ(NoDecimal("12", &pip), "12");
  EXPECT_FALSE(pip);
}

TEST(TaBortBlanktecken, BlanksGoAndEmptyIsZero) {
  EXPECT_EQ(TaBortBlanktecken(" 1 5 "), 15);
  EXPECT_EQ(TaBortBlanktecken("   "), 0);
  EXPECT_EQ(TaBortBlanktecken(""), 0);
  // The accepted range is 16-bit signed: -32768 reads, while 40000 throws.
  EXPECT_EQ(TaBortBlanktecken("-32768"), -32768);
  EXPECT_EQ(TaBortBlanktecken(" -1 2"), -12);
  EXPECT_THROW(TaBortBlanktecken("1,5"), KonverteringsFel);
  EXPECT_THROW(TaBortBlanktecken("abc"), KonverteringsFel);
  EXPECT_THROW(TaBortBlanktecken("40000"), KonverteringsFel);
}

TEST(Fast, RoundsTheExactValueHalvesToEven) {
  struct Fall {
    double v;
    int d;
    const char* ut;
  };
  // Ties go to even on the exact binary value: 0.125 is exact and gives "0.12", while 0.375 gives
  // "0.38". A negative that rounds to zero loses its minus sign, as in "0.00".
  for (const Fall f : {Fall{2.5, 0, "2"}, Fall{3.5, 0, "4"}, Fall{-2.5, 0, "-2"},
                       Fall{0.125, 2, "0.12"}, Fall{0.375, 2, "0.38"}, Fall{1.2, 2, "1.20"},
                       Fall{3.18310, 2, "3.18"}, Fall{19.6, 1, "19.6"},
                       Fall{-0.001, 2, "0.00"}, Fall{1234567.891, 1, "1234567.9"},
                       Fall{0.0000151 * 100000, 3, "1.510"}})
    EXPECT_EQ(Fast(f.v, f.d), f.ut) << f.v << " " << f.d;
  EXPECT_EQ(Hel(0.5), "0");
  EXPECT_EQ(Hel(1.5), "2");
  EXPECT_EQ(Avrunda(2.5), 2.0);
  EXPECT_EQ(Avrunda(-3.5), -4.0);
  EXPECT_EQ(Fast(NAN, 2), "NAN");
}

TEST(Kortform, ShortestTextWithFifteenDigits) {
  EXPECT_EQ(Kortform(20), "20");
  EXPECT_EQ(Kortform(0), "0");
  EXPECT_EQ(Kortform(150), "150");
  EXPECT_EQ(Kortform(-12.5), "-12.5");
  EXPECT_EQ(Kortform(1.2), "1.2");
  // The float 1.2 widens to a double that shows its binary error within 15 significant digits.
  EXPECT_EQ(Kortform(static_cast<float>(1.2)), "1.20000004768372");
  EXPECT_EQ(Kortform(0.00015), "0.00015");
  EXPECT_EQ(Kortform(0.0000151), "0.0000151");
  // At 1.51E-6 the exponent form is used, while 0.0000151 still prints in full.
  EXPECT_EQ(Kortform(0.00000151), "1.51E-6");
  EXPECT_EQ(Kortform(1e15), "1E15");
}

TEST(LasTal, ReadsTheSystemsSeparatorOnly) {
  EXPECT_EQ(LasTal("2,2", false), 2.2);
  EXPECT_FALSE(LasTal("2,2", true));
  EXPECT_EQ(LasTal("2.5", true), 2.5);
  EXPECT_FALSE(LasTal("2.5", false));
  EXPECT_EQ(LasTal(" -3 ", true), -3.0);
  EXPECT_EQ(LasTal("+1e3", true), 1000.0);
  EXPECT_EQ(LasTal(".5", true), 0.5);
  EXPECT_EQ(LasTal("5.", true), 5.0);
  // "1e999" overflows a double and is refused like text that does not parse.
  for (const char* fel : {"", " ", "abc", "1e", "1.2.3", "--1", "12a", "1e999"})
    EXPECT_FALSE(LasTal(fel, true)) << fel;
  EXPECT_THROW(TextTillTal("x", true), KonverteringsFel);
  EXPECT_EQ(LasHeltal(" 42 "), 42);
  // Unlike TaBortBlanktecken, a blank inside the digits makes the read fail.
  EXPECT_FALSE(LasHeltal("4 2"));
}

TEST(LasHeltal, OneSignAndSixtyFourBits) {
  struct Fall {
    const char* text;
    std::optional<long long> varde;
  };
  const Fall fall[] = {
      {"5", 5},
      {"+5", 5},
      {"-5", -5},
      {" -0 ", 0},
      {"007", 7},
      {"9223372036854775807", 9223372036854775807LL},
      {"-9223372036854775808", std::numeric_limits<long long>::min()},
      {"--5", std::nullopt},
      {"+-5", std::nullopt},
      {"-+5", std::nullopt},
      {"++5", std::nullopt},
      {"--9223372036854775808", std::nullopt},
      {"9223372036854775808", std::nullopt},
      {"-9223372036854775809", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"-", std::nullopt},
      {"+", std::nullopt},
      {"", std::nullopt},
      {"- 5", std::nullopt},
      {"5-", std::nullopt},
      {"5.0", std::nullopt},
      {"0x10", std::nullopt},
  };
  // Exactly one sign is allowed, and both long long limits are the boundary cases.
  for (const Fall& f : fall) EXPECT_EQ(LasHeltal(f.text), f.varde) << "'" << f.text << "'";
}
