// The check on a project's files: the error file exists exactly when
// something was found, and the section file is rewritten only when the check
// changed it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "actions/berakning.h"
#include "check/kontroll.h"
#include "check/natbyggare.h"
#include "stod/testkatalog.h"

namespace duktron {
namespace {

using test::Nat;
using test::Ordning;
using test::Texter;

class KontrolleraIndataTest : public ::testing::Test {
 protected:
  void Skapa(const Sektionsfil& s, bool bendDetalj = false) {
    Allmanpost a = StandardAllman();
    a.BendDetalj = bendDetalj ? 1 : 0;
    SkrivAllman(projekt.Allman(), a);
    SkrivSektionsfil(projekt.Sektioner(), s);
  }
  // Bytes behind a text's length are never read; a rewrite zeroes them, so
  // they show whether the file was written again.
  void SmutsaOanvandaBytes() {
    auto bytes = LasBytes(projekt.Sektioner());
    for (std::size_t k = 1; k * Sektionspost::kStorlek < bytes.size(); ++k)
      bytes[k * Sektionspost::kStorlek + 10] = 'Z';  // last byte of StartNr's area
    SkrivAtomiskt(projekt.Sektioner(), bytes);
  }
  bool FelfilFinns() const { return fs::exists(projekt.Felfil()); }

  test::Testkatalog katalog;
  Projekt projekt{katalog / "nat"};
};

TEST_F(KontrolleraIndataTest, CleanNetworkIsSortedMarkedAndLeavesNoErrorFile) {
  Skapa(Nat({{"3", "2"}, {"2", "1"}, {"4", "3"}, {"5", "3"}}));
  SkrivPoster(projekt.Felfil(), std::vector<Felpost>{Felpost{1, "a", "b", "gammalt fel"}});
  const auto u = KontrolleraIndata(projekt);

  EXPECT_TRUE(u.fel.empty());
  EXPECT_FALSE(FelfilFinns());
  const Sektionsfil s = LasSektionsfil(projekt.Sektioner());
  EXPECT_EQ(Ordning(s), (std::vector<std::string>{"4>3", "5>3", "3>2", "2>1"}));
  const std::vector<int> flaggor{s[1].Andstracka, s[2].Andstracka, s[3].Andstracka,
                                 s[4].Andstracka};
  EXPECT_EQ(flaggor, (std::vector<int>{1, 1, 0, 0}));
  // record 0: the last section moved, as marked before the sorting
  EXPECT_EQ(s[0].StartNr, "5");
  EXPECT_EQ(s[0].Andstracka, 1);
}

TEST_F(KontrolleraIndataTest, FindingsAreWhatTheErrorFileHolds) {
  Sektionsfil nat = Nat({{"t", "m"}, {"m", "x"}, {"u", "m"}});
  nat[1].Spjall = "";
  nat[1].Flode = 0.0f;
  nat[2].Dimension = "400*300*";
  Skapa(nat);
  const auto u = KontrolleraIndata(projekt);

  ASSERT_TRUE(FelfilFinns());
  EXPECT_EQ(LasPoster<Felpost>(projekt.Felfil()), u.fel);
  EXPECT_EQ(Texter(u.fel),
            (std::vector<std::string>{"2:Felaktig dim. 400*300*", "1:Flöde saknas"}));
  const Sektionsfil s = LasSektionsfil(projekt.Sektioner());
  EXPECT_EQ(s[1].Spjall, "Ej Spjäll");
  EXPECT_EQ(s[1].Andstracka, 1);
}

TEST_F(KontrolleraIndataTest, BlockingFindingLeavesTheSectionFileAsItWas) {
  // unsorted, a terminal without damper, stale flags, and a wrong dimension
  // beside the blocking duplicate
  Sektionsfil nat = Nat({{"b", "x"}, {"a", "b"}, {"a", "c"}, {"c", "b"}});
  nat[2].Spjall = "";
  nat[1].Andstracka = 1;
  nat[3].Andstracka = 0;
  nat[4].Dimension = "0";
  Skapa(nat);
  SmutsaOanvandaBytes();
  const auto fore = LasBytes(projekt.Sektioner());

  const auto u = KontrolleraIndata(projekt);
  EXPECT_TRUE(u.allvarligtFel);
  EXPECT_EQ(Texter(LasPoster<Felpost>(projekt.Felfil())),
            (std::vector<std::string>{"2:Dubbel numrering startnr", "3:Dubbel numrering startnr",
                                      "4:Felaktig dim. 0"}));
  EXPECT_EQ(LasBytes(projekt.Sektioner()), fore);
}

TEST_F(KontrolleraIndataTest, UnchangedSectionFileIsNotWrittenAgain) {
  Sektionsfil nat = Nat({{"4", "3"}, {"5", "3"}, {"3", "2"}, {"2", "1"}});
  nat[1].Andstracka = nat[2].Andstracka = 1;
  Skapa(nat);
  SmutsaOanvandaBytes();
  const auto fore = LasBytes(projekt.Sektioner());
  KontrolleraIndata(projekt);
  EXPECT_FALSE(FelfilFinns());
  EXPECT_EQ(LasBytes(projekt.Sektioner()), fore);
}

TEST_F(KontrolleraIndataTest, LoopIsReportedAndTheOrderKept) {
  Skapa(Nat({{"a", "b"}, {"c", "a"}, {"b", "c"}, {"t", "x"}}));
  const auto u = KontrolleraIndata(projekt);
  EXPECT_TRUE(u.loopFunnen);
  EXPECT_EQ(Texter(LasPoster<Felpost>(projekt.Felfil())),
            (std::vector<std::string>{"1:Loop startar", "2:Loop slutar"}));
  EXPECT_EQ(Ordning(LasSektionsfil(projekt.Sektioner())),
            (std::vector<std::string>{"a>b", "c>a", "b>c", "t>x"}));
}

TEST_F(KontrolleraIndataTest, DetailedBendCountingComesFromTheGeneralRecord) {
  for (const bool detalj : {true, false}) {
    Sektionsfil nat = Nat({{"a", "x"}});
    nat[1].CrdBoj90 = 1;
    nat[1].CirkBoj = 2.0f;
    Skapa(nat, detalj);
    const auto u = KontrolleraIndata(projekt);
    EXPECT_EQ(Texter(u.fel), detalj ? std::vector<std::string>{"1:Felaktigt böjantal "}
                                    : std::vector<std::string>{});
    EXPECT_EQ(FelfilFinns(), detalj);
  }
}

TEST_F(KontrolleraIndataTest, FailureLeavesEveryFileAsItWas) {
  // Without a section file the check cannot be done: the error file of the
  // last check stays as it was, naming what that check found.
  SkrivAllman(projekt.Allman(), StandardAllman());
  SkrivPoster(projekt.Felfil(), std::vector<Felpost>{Felpost{1, "a", "b", "gammalt fel"}});
  const auto fore = LasBytes(projekt.Felfil());
  try {
    KontrolleraIndata(projekt);
    ADD_FAILURE() << "inget fel";
  } catch (const IOFel& e) {
    EXPECT_NE(std::string(e.what()).find("nat.kd2"), std::string::npos) << e.what();
  }
  EXPECT_EQ(LasBytes(projekt.Felfil()), fore);
}

TEST_F(KontrolleraIndataTest, LargerFilesAreCheckedUpToWhatErrorRecordsCanName) {
  // Copying in can leave more sections than a calculation takes; the check
  // still lists their errors.
  Sektionsfil s(1);
  for (int i = 0; i <= kMaxSektioner; ++i)
    s.push_back(test::Strak(std::to_string(i), std::to_string(i + 1)));
  Skapa(s);
  EXPECT_TRUE(KontrolleraIndata(projekt).fel.empty());

  // Past 32767 sections an error record cannot name its section.
  while (s.size() <= 32768) s.push_back(test::Strak("x" + std::to_string(s.size()), "y"));
  Skapa(s);
  const auto fore = LasBytes(projekt.Sektioner());
  try {
    KontrolleraIndata(projekt);
    ADD_FAILURE() << "inget fel";
  } catch (const IOFel& e) {
    EXPECT_NE(std::string(e.what()).find("nat.kd2 innehåller 32768 sträckor"), std::string::npos)
        << e.what();
  }
  EXPECT_FALSE(FelfilFinns());
  EXPECT_EQ(LasBytes(projekt.Sektioner()), fore);
}

TEST_F(KontrolleraIndataTest, AFileThatWouldGiveMillionsOfFindingsIsRefused) {
  // 1500 sections with one start number would give 2.2 million records.
  Sektionsfil s(1);
  for (int i = 0; i < 1500; ++i) s.push_back(test::Strak("1", std::to_string(i + 2)));
  Skapa(s);
  const auto fore = LasBytes(projekt.Sektioner());
  EXPECT_THROW(KontrolleraIndata(projekt), IOFel);
  EXPECT_FALSE(FelfilFinns());
  EXPECT_EQ(LasBytes(projekt.Sektioner()), fore);
}

}  // namespace
}  // namespace duktron
