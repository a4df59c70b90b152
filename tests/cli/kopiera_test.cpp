// multi-copy and copy-in from the command line: the numbering, the findings
// and the exit codes of the dialog's cases.
#include <gtest/gtest.h>

#include <map>

#include "check/natbyggare.h"
#include "cli/kor.h"
#include "data/filer.h"
#include "actions/projektlager.h"
#include "stod/testkatalog.h"

using namespace duktron;
using duktron::test::KorCli;
using duktron::test::Nat;
using duktron::test::Ordning;
using duktron::test::Testkatalog;

namespace {

// Maps the name of every regular file in the folder to its bytes. Comparing the map from before
// and after a command shows whether any file was changed, created or removed. Subfolders are not
// looked into.
std::map<std::string, std::vector<std::uint8_t>> Innehall(const fs::path& katalog) {
  std::map<std::string, std::vector<std::uint8_t>> ut;
  for (const auto& f : fs::directory_iterator(katalog))
    if (f.is_regular_file()) ut[f.path().filename().string()] = LasBytes(f.path());
  return ut;
}

// Creates project `namn` in the test folder with the standard general record and the given
// network. Returns the file base, the path without extension that the CLI takes.
std::string Projektet(const Testkatalog& k, const std::string& namn, const Sektionsfil& nat) {
  const Projekt p{k / namn};
  Projektlager().Skapa(p, StandardAllman(), nat);
  return p.FilBas.string();
}

// 1-2, 2-3, 3-9 towards the fan 9, with the branch 7-2 and its tributary 8-7.
Sektionsfil Exempelnat() { return Nat({{"1", "2"}, {"2", "3"}, {"3", "9"}, {"7", "2"}, {"8", "7"}}); }

// The .kd2 sections in order after the first `fran` entries, which are the ones the project
// already had. `fran` must not exceed the count.
std::vector<std::string> Efter(const std::string& bas, std::size_t fran) {
  const auto alla = Ordning(LasSektionsfil(bas + ".kd2"));
  return {alla.begin() + static_cast<std::ptrdiff_t>(fran), alla.end()};
}

}  // namespace

TEST(CliKopiera, MultiCopyNumbersTheSeriesAsTheDialog) {
  struct Fall {
    std::vector<std::string> val;
    std::vector<std::string> kopior;
  };
  // Each case lists the options and the sections expected after the example's five, written
  // start>end.
  for (const Fall& f : {
           // End 3 takes 1-2 and 2-3 together with 8-7 and 7-2, which flow in at 2. Marking B
           // prefixes every number, and the series' last end, 3, becomes the connection 9. That
           // gives four copies. With end 2 only 1-2 is copied.
           Fall{{"--marking", "B", "--start", "1", "--end", "3", "--connect", "9"},
                {"B1>B2", "B8>B7", "B7>B2", "B2>9"}},
           Fall{{"--marking", "B", "--start", "1", "--end", "2", "--connect", "9"}, {"B1>9"}},
           Fall{{"--marking", "X", "--replace-first", "--start", "1", "--end", "2", "--connect",
                 "9"},
                {"X1>9"}},
       }) {
    Testkatalog k;
    const std::string bas = Projektet(k, "p", Exempelnat());
    std::vector<std::string> arg = {"multi-copy", bas};
    arg.insert(arg.end(), f.val.begin(), f.val.end());
    const auto r = KorCli(arg);
    EXPECT_EQ(r.kod, 0) << r.ut << r.fel;
    // 5 is the number of sections in Exempelnat.
    EXPECT_EQ(Efter(bas, 5), f.kopior);
    // The summary line must give the number of copies made.
    EXPECT_NE(r.ut.find(std::to_string(f.kopior.size()) + " sträckor kopierade"), std::string::npos)
        << r.ut;
  }
}

TEST(CliKopiera, RefusalsExitOneAndChangeNothing) {
  struct Fall {
    Sektionsfil nat;
    std::vector<std::string> val;
    const char* text;
  };
  // An unknown start, an end the path from start never reaches, and an empty marking are each
  // refused.
  for (const Fall& f : {
           Fall{Exempelnat(), {"--marking", "B", "--start", "4", "--end", "3", "--connect", "9"},
                "Start nr finns ej !"},
           Fall{Exempelnat(), {"--marking", "B", "--start", "1", "--end", "5", "--connect", "9"},
                "Avbrott i sträckföljden efter sträcka 9"},
           Fall{Exempelnat(), {"--marking", "", "--start", "1", "--end", "3", "--connect", "9"},
                "Alla fält måste vara ifyllda"},
       }) {
    Testkatalog k;
    const std::string bas = Projektet(k, "p", f.nat);
    // Snapshot taken before the command; a refusal must leave every file byte-equal.
    const auto fore = Innehall(k.Sokvag());
    std::vector<std::string> arg = {"multi-copy", bas};
    arg.insert(arg.end(), f.val.begin(), f.val.end());
    const auto r = KorCli(arg);
    EXPECT_EQ(r.kod, 1) << f.text;
    EXPECT_NE(r.ut.find(f.text), std::string::npos) << r.ut;
    EXPECT_EQ(Innehall(k.Sokvag()), fore) << f.text;
  }
}

TEST(CliKopiera, CollisionListsTheFindingsAndKeepsThemForTheErrorList) {
  Testkatalog k;
  // Marking 1 on section 12-5 gives 112, and its end becomes 9, so the copy would be 112 - 9.
  // Start number 112 already exists, so the copy is refused.
  const std::string bas = Projektet(k, "p", Nat({{"12", "5"}, {"5", "9"}, {"112", "5"}}));
  const auto kd2 = LasBytes(bas + ".kd2");
  const auto r = KorCli({"multi-copy", bas, "--marking", "1", "--start", "12", "--end", "5",
                         "--connect", "9"});
  EXPECT_EQ(r.kod, 1);
  EXPECT_NE(r.ut.find("1\t112 - 9\tEj multikop. Märkn. ger dubbel numrering"), std::string::npos)
      << r.ut;
  EXPECT_NE(r.ut.find("Märkning skapade dubbel numrering\nVälj annan märkning"), std::string::npos);
  EXPECT_EQ(LasBytes(bas + ".kd2"), kd2);
  // The refusal still writes its one finding to the .kf error list, while the .kd2 stays
  // unchanged.
  EXPECT_EQ(LasPoster<Felpost>(bas + ".kf").size(), 1u);
}

TEST(CliKopiera, AThousandSectionsAndNotOneMore) {
  for (const int serie : {10, 11}) {
    Testkatalog k;
    // One entry comes ahead of the 990 sections, so every file count below is the number of
    // sections plus one.
    Sektionsfil nat(1);
    // Sections s1 to s`serie` chain to Fläkt, and f(serie+1) to f990 chain separately to Fläkt.
    // The copy therefore takes exactly `serie` sections.
    for (int i = 1; i <= 990; ++i)
      nat.push_back(duktron::test::Strak(
          (i <= serie ? "s" : "f") + std::to_string(i),
          i == serie || i == 990 ? "Fläkt" : (i < serie ? "s" : "f") + std::to_string(i + 1)));
    const std::string bas = Projektet(k, "p", nat);
    const auto r = KorCli({"multi-copy", bas, "--marking", "K", "--start", "s1", "--end", "Fläkt",
                           "--connect", "Fläkt2"});
    EXPECT_EQ(r.kod, serie == 10 ? 0 : 1) << r.ut;
    // 991 + 10 gives 1001 entries, 1000 sections. With 11 the count would pass that, so nothing is
    // added.
    EXPECT_EQ(LasSektionsfil(bas + ".kd2").size(), serie == 10 ? 1001u : 991u);
    if (serie == 11) {
      EXPECT_NE(r.ut.find("För många sträckor"), std::string::npos);
    }
  }
}

TEST(CliKopiera, CopyInAfterMultiCopyAndItsFailures) {
  Testkatalog k;
  const std::string bas = Projektet(k, "p", Exempelnat());
  const std::string annan = Projektet(k, "annan", Nat({{"21", "22"}, {"22", "29"}}));
  ASSERT_EQ(KorCli({"multi-copy", bas, "--marking", "B", "--start", "1", "--end", "3", "--connect",
                    "9"})
                .kod,
            0);
  // Copy-in takes the other project's .kd2. Its sections come after the nine entries that now
  // exist: the example's five plus the four copies.
  auto r = KorCli({"copy-in", bas, annan + ".kd2", "--marking", "B", "--connect", "9"});
  EXPECT_EQ(r.kod, 0) << r.ut << r.fel;
  EXPECT_EQ(Efter(bas, 9), (std::vector<std::string>{"B21>B22", "B22>B29"}));
  EXPECT_EQ(r.fel, "");  // same air data: no warning

  // The same again collides: listed under the copy-in caption, then dropped.
  const auto fore = Innehall(k.Sokvag());
  // Given again, this time by file base, the marked numbers B21 and B22 already exist, so the copy
  // is refused and the finding is not kept.
  r = KorCli({"copy-in", bas, annan, "--marking", "B", "--connect", "9"});
  EXPECT_EQ(r.kod, 1);
  EXPECT_NE(r.ut.find("FELMEDDELANDE - Dubbel numrering i båda filerna"), std::string::npos);
  EXPECT_NE(r.ut.find("Ingen kopiering sker.\nFelmeddelande raderas"), std::string::npos) << r.ut;
  EXPECT_EQ(Innehall(k.Sokvag()), fore);

  // Other air data: a warning, and the copy goes on.
  ASSERT_EQ(KorCli({"set", annan, "LuftTemp=25"}).kod, 0);
  r = KorCli({"copy-in", bas, annan, "--marking", "C"});
  EXPECT_EQ(r.kod, 0) << r.ut << r.fel;
  EXPECT_NE(r.fel.find("Luftdata i filerna är ej lika"), std::string::npos) << r.fel;

  // A missing file of the other project is named, exit 2, nothing written.
  fs::remove(annan + ".kd2");
  const auto fore2 = Innehall(k.Sokvag());
  // With the other project's .kd2 removed, the error names that file and exits 2.
  r = KorCli({"copy-in", bas, annan});
  EXPECT_EQ(r.kod, 2);
  EXPECT_NE(r.fel.find("annan.kd2"), std::string::npos) << r.fel;
  EXPECT_EQ(Innehall(k.Sokvag()), fore2);
}

TEST(CliKopiera, HelpAndUsage) {
  for (const char* kommando : {"multi-copy", "copy-in"}) {
    const auto h = KorCli({kommando, "--help"});
    EXPECT_EQ(h.kod, 0) << kommando;
    EXPECT_NE(h.ut.find(std::string("duktron-cli ") + kommando), std::string::npos);
  }
  // Exit 64 for a missing --connect, a marking too long to accept, and copy-in without a source
  // file.
  EXPECT_EQ(KorCli({"multi-copy", "p", "--marking", "B", "--start", "1", "--end", "3"}).kod, 64);
  EXPECT_EQ(KorCli({"multi-copy", "p", "--marking", "ABCDEF", "--start", "1", "--end", "3",
                    "--connect", "9"})
                .kod,
            64);
  EXPECT_EQ(KorCli({"copy-in", "p"}).kod, 64);
  const auto hjalp = KorCli({"--help"});
  EXPECT_NE(hjalp.ut.find("multi-copy"), std::string::npos);
  EXPECT_NE(hjalp.ut.find("copy-in"), std::string::npos);
}
