#include "design/kanalniva.h"

#include <gtest/gtest.h>

#include "calc/natbyggare.h"

namespace duktron {
namespace {

using test::Natbyggare;

// From the fan: M, then A, whose start node is fed by a distribution duct
// and a terminal: the main duct ends with A.
TEST(Kanalnivaer, MainUpToTheFirstBranchingTerminalsConnectDistributionTheRest) {
  Natbyggare b;
  b.Strak("T1", "B", "160", 2, 50);   // terminal
  b.Strak("T2", "B", "160", 2, 50);   // terminal
  b.Strak("B", "A", "250", 5);        // distribution
  b.Strak("T3", "A", "160", 2, 50);   // terminal
  b.Strak("A", "M", "315", 5);        // main
  b.Strak("M", "FLAKT", "315", 5);    // fan section
  const auto n = Kanalnivaer(b.Sektioner());
  ASSERT_EQ(n.size(), 7u);
  EXPECT_EQ(n[1], Kanalniva::Anslutning);
  EXPECT_EQ(n[2], Kanalniva::Anslutning);
  EXPECT_EQ(n[3], Kanalniva::Fordelning);
  EXPECT_EQ(n[4], Kanalniva::Anslutning);
  EXPECT_EQ(n[5], Kanalniva::Huvud);  // A is fed by B and T3: the main duct ends here
  EXPECT_EQ(n[6], Kanalniva::Huvud);
}

TEST(Kanalnivaer, ATerminalAtTheFanIsAConnectionDuct) {
  Natbyggare b;
  b.Strak("1", "2", "200", 3, 80);
  const auto n = Kanalnivaer(b.Sektioner());
  EXPECT_EQ(n[1], Kanalniva::Anslutning);
}

}  // namespace
}  // namespace duktron
