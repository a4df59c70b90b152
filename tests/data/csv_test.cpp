#include <gtest/gtest.h>

#include "data/csv.h"

using namespace duktron;

TEST(Csv, QuotedFieldsMayHoldSeparatorsQuotesAndLineBreaks) {
  const auto las = LasSektionerCsv(
      "StartNr;SlutNr;Info;Langd\r\n"
      "1;2;\"rad ett\nrad två; med \"\"citat\"\"\";5\r\n"
      "2;3;x;abc\n",
      StandardAllman());
  // The bad length is named by the line its record starts on.
  ASSERT_EQ(las.fel.size(), 1u);
  EXPECT_EQ(las.fel[0].rfind("rad 4, kolumn 4 (Langd)", 0), 0u) << las.fel[0];
  EXPECT_EQ(las.sektioner[1].Info, "rad ett\nrad två; med \"citat\"");

  Sektionsfil s = las.sektioner;
  s.pop_back();
  const auto igen = LasSektionerCsv(SkrivSektionerCsv(s), StandardAllman());
  ASSERT_TRUE(igen.fel.empty());
  EXPECT_EQ(igen.sektioner, s);
}

TEST(Csv, DefaultsForWhatALineLeavesOut) {
  Allmanpost a = StandardAllman();
  const auto las = LasSektionerCsv("StartNr;SlutNr;Isolering;MinStryp\n1;2;0;5\n3;2;50;\n", a);
  ASSERT_TRUE(las.fel.empty());
  EXPECT_EQ(las.sektioner[1].Ytrahet, 0.025f);  // the bare duct's default
  EXPECT_EQ(las.sektioner[2].Ytrahet, 0.9f);    // the insulated duct's default
  EXPECT_EQ(las.sektioner[1].RedFakt, 1.0f);
  EXPECT_EQ(las.sektioner[1].MinStryp, 0);  // no damper, no throttling range
}
