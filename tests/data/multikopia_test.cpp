#include "actions/kopiering.h"
#include "data/multikopia.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "check/natbyggare.h"
#include "data/falttabell.h"
#include "data/fel.h"
#include "data/filer.h"
#include "actions/projektlager.h"
#include "stod/testkatalog.h"

using namespace duktron;
using duktron::test::Nat;
using duktron::test::Ordning;
using duktron::test::Testkatalog;

namespace {

// Every file of a folder and its bytes: what "nothing changed" compares.
std::map<std::string, std::vector<std::uint8_t>> Innehall(const fs::path& katalog) {
  std::map<std::string, std::vector<std::uint8_t>> ut;
  for (const auto& f : fs::directory_iterator(katalog))
    if (f.is_regular_file()) ut[f.path().filename().string()] = LasBytes(f.path());
  return ut;
}

// A project of the given network, marked as calculated, with an old error
// list and results in its sections, as a calculation that found something
// would leave them.
Projekt Projektet(const Testkatalog& k, const std::string& namn, Sektionsfil nat) {
  const Projekt p{k / namn};
  for (std::size_t i = 1; i < nat.size(); ++i) {
    nat[i].Hast = 4.5f;
    nat[i].StrypStatus = "Går ej";
    nat[i].Andstracka = 1;
  }
  Projektlager().Skapa(p, StandardAllman(), nat);
  Allmanpost a = LasAllman(p.Allman());
  a.BerKlar = 1;
  SkrivAllman(p.Allman(), a);
  SkrivPoster(p.Felfil(), std::vector<Felpost>{{1, "1", "2", "Flöde saknas"}});
  return p;
}

Subval Val(std::string bokstav, std::string start, std::string slut, std::string ansl,
           bool byt = false) {
  return Subval{std::move(bokstav), byt, std::move(start), std::move(slut), std::move(ansl)};
}

// The copies as "start>end".
std::vector<std::string> Nummer(const std::vector<Sektionspost>& s) {
  std::vector<std::string> t;
  for (const auto& p : s) t.push_back(p.StartNr + ">" + p.SlutNr);
  return t;
}

// 1-2, 2-3, 3-9 towards the fan 9, with the branch 7-2 and its tributary 8-7.
Sektionsfil Exempelnat() { return Nat({{"1", "2"}, {"2", "3"}, {"3", "9"}, {"7", "2"}, {"8", "7"}}); }

// A chain of `n` sections "P1" -> "P2" -> ... ending at the node "Fläkt".
Sektionsfil Kedja(int n, const std::string& prefix) {
  Sektionsfil s(1);
  for (int i = 1; i <= n; ++i)
    s.push_back(duktron::test::Strak(prefix + std::to_string(i),
                                     i == n ? "Fläkt" : prefix + std::to_string(i + 1)));
  return s;
}

}  // namespace

TEST(NyttNummer, MarkingInFrontOrInPlaceOfTheFirstCharacter) {
  struct Fall {
    const char* nummer;
    const char* bokstav;
    bool byt;
    const char* ny;
  };
  for (const Fall f : {
           Fall{"12", "A", false, "A12"},
           Fall{"5", "A", false, "A5"},
           Fall{"12", "A", true, "A2"},
           Fall{"5", "A", true, "A5"},  // one character: the marking goes in front
           Fall{"", "A", true, "A"},
           Fall{"1234567890", "ABCDE", false, "ABCDE12345"},  // cut to 10
           Fall{"Ö123", "Å", true, "Å123"},                   // characters, not bytes
           Fall{"ÖÄ", "B", true, "BÄ"},
           Fall{"12", "", false, "12"},  // copy-in without a marking keeps the numbers
       })
    EXPECT_EQ(NyttNummer(f.nummer, Subval{f.bokstav, f.byt, "", "", ""}), f.ny)
        << f.nummer << " " << f.bokstav << " " << f.byt;
}

TEST(SparaSubStracka, CopiesTheInputAndNoResults) {
  Sektionspost k = duktron::test::Strak("12", "5");
  k.Overgkod = 3;
  k.MinStryp = 10;
  k.MaxStryp = 60;
  k.Isolering = 50;
  k.Langd = 4.5f;
  k.Specmotst = 20;
  k.KSI = 0.7f;
  k.CirkBoj = 1.5f;
  k.CrdBoj45 = 3;
  k.RektMjuk90 = 2;
  k.RedFakt = 0.8f;
  k.Info = "Rum 12";
  k.Hast = 3.0f;
  k.Totaltryck = 120.0f;
  k.BerFlode = 33.0f;
  k.StrypStatus = "Går ej";
  k.Andstracka = 1;
  const Sektionspost m = SparaSubStracka(k, Subval{"A", false, "", "", "9"}, false);
  Sektionspost vantat = k;
  vantat.StartNr = "A12";
  vantat.SlutNr = "A5";
  for (const auto& f : SektionsFalten())
    if (!f.indata) f.Kopiera(Sektionspost{}, vantat);
  EXPECT_EQ(m, vantat);
  EXPECT_EQ(SparaSubStracka(k, Subval{"A", false, "", "", "9"}, true).SlutNr, "9");
}

TEST(SoekStartStracka, SeriesWithItsBranchesOneLevelDeep) {
  const Sektionsfil nat = Exempelnat();
  struct Fall {
    const char* slut;
    std::vector<std::string> kopior;
  };
  for (const Fall& f : {
           Fall{"3", {"B1>B2", "B8>B7", "B7>B2", "B2>9"}},
           Fall{"2", {"B1>9"}},  // branches at the end node are not copied
       }) {
    const Serie s = SoekStartStracka(nat, Val("B", "1", f.slut, "9"));
    EXPECT_EQ(s.utfall, Serie::Utfall::Klar) << f.slut;
    EXPECT_EQ(Nummer(s.kopior), f.kopior) << f.slut;
  }
  // Deeper than one level below a branch nothing is copied.
  Sektionsfil djup = Exempelnat();
  djup.push_back(duktron::test::Strak("6", "8"));
  EXPECT_EQ(Nummer(SoekStartStracka(djup, Val("B", "1", "3", "9")).kopior),
            (std::vector<std::string>{"B1>B2", "B8>B7", "B7>B2", "B2>9"}));
}

TEST(SoekStartStracka, MissingStartBrokenSeriesAndLoop) {
  EXPECT_EQ(SoekStartStracka(Exempelnat(), Val("B", "4", "3", "9")).utfall,
            Serie::Utfall::StartSaknas);

  // An end number the series never reaches: it breaks after the fan node.
  const Serie bruten = SoekStartStracka(Exempelnat(), Val("B", "1", "5", "9"));
  EXPECT_EQ(bruten.utfall, Serie::Utfall::Avbrott);
  EXPECT_EQ(bruten.avbrottEfter, "9");
  EXPECT_EQ(AvbrottMeddelande(Val("B", "1", "5", "9"), bruten.avbrottEfter),
            "Systemet hänger ej ihop mellan kopieringens startnr 1 och slutnr 5 Avbrott i "
            "sträckföljden efter sträcka 9 gör att multikopieringen avbryts");

  // A loop 1 -> 2 -> 3 -> 1 with a branch at every node would go round for
  // ever; it ends as a broken series, with the copies bounded.
  Sektionsfil loop = Nat({{"1", "2"}, {"2", "3"}, {"3", "1"}});
  for (int i = 0; i < 600; ++i) loop.push_back(duktron::test::Strak("g" + std::to_string(i), "2"));
  const Serie s = SoekStartStracka(loop, Val("B", "1", "X", "9"));
  EXPECT_EQ(s.utfall, Serie::Utfall::Avbrott);
  EXPECT_LE(s.kopior.size(), static_cast<std::size_t>(kMaxSektioner) + 1);
  EXPECT_TRUE(s.forMangaKopior);
}

TEST(TestStrackNumrering, StartOrEndNumberInUseUnlessAtTheConnectionPoint) {
  const Sektionsfil nat = Nat({{"12", "5"}, {"112", "7"}, {"7", "9"}});
  const std::vector<Sektionspost> kopior = {
      duktron::test::Strak("112", "15"),  // start in use
      duktron::test::Strak("A1", "9"),    // end in use, but it is the connection point
      duktron::test::Strak("A2", "7"),    // end in use
      duktron::test::Strak("A3", "A4"),
  };
  const auto fel = TestStrackNumrering(nat, kopior, "9");
  ASSERT_EQ(fel.size(), 2u);
  EXPECT_EQ(fel[0], (Felpost{1, "112", "15", "Ej multikop. Märkn. ger dubbel numrering"}));
  EXPECT_EQ(fel[1], (Felpost{3, "A2", "7", "Ej multikop. Märkn. ger dubbel numrering"}));
  // The same end number elsewhere than at the connection point collides.
  EXPECT_EQ(TestStrackNumrering(nat, kopior, "").size(), 3u);
}

TEST(Multikopiera, AppendsTheSeriesAndMarksTheResultsStale) {
  Testkatalog k;
  const Projekt p = Projektet(k, "p", Exempelnat());
  const auto fore = Innehall(k.Sokvag());
  const Kopiering kop = Multikopiera(p, Val("B", "1", "3", "9"));
  ASSERT_TRUE(kop.Klar()) << kop.Meddelande(Val("B", "1", "3", "9"));
  EXPECT_EQ(kop.sistaStracka, 9);

  const Sektionsfil s = LasSektionsfil(p.Sektioner());
  EXPECT_EQ(Ordning(s), (std::vector<std::string>{"1>2", "2>3", "3>9", "7>2", "8>7", "B1>B2",
                                                  "B8>B7", "B7>B2", "B2>9"}));
  // The existing records keep their bytes; the copies carry the input and no results.
  const auto kd2 = LasBytes(p.Sektioner());
  const auto& gammal = fore.at("p.kd2");
  EXPECT_TRUE(std::equal(gammal.begin(), gammal.end(), kd2.begin()));
  EXPECT_EQ(s[6].Info, "1>2");
  EXPECT_EQ(s[6].Flode, 10.0f);
  EXPECT_EQ(s[6].Hast, 0.0f);
  EXPECT_EQ(s[6].StrypStatus, "");
  EXPECT_EQ(s[6].Andstracka, 0);

  // Only BerKlar changes in the general record.
  auto kd1 = fore.at("p.kd1");
  kd1[FaltFor(&Allmanpost::BerKlar).offset] = 0;
  EXPECT_EQ(LasBytes(p.Allman()), kd1);

  // The copies are staged behind a filler record; the old error list is gone.
  const Sektionsfil ks = LasSektionsfil(p.Multikopia());
  ASSERT_EQ(ks.size(), 5u);
  EXPECT_EQ(std::vector<Sektionspost>(ks.begin() + 1, ks.end()), kop.kopior);
  EXPECT_FALSE(fs::exists(p.Felfil()));
}

TEST(Multikopiera, RefusalsLeaveTheProjectAsItWas) {
  struct Fall {
    Subval val;
    Kopieringsutfall utfall;
    const char* meddelande;
  };
  for (const Fall& f : {
           Fall{Val("", "1", "3", "9"), Kopieringsutfall::FaltTomma, "Alla fält måste vara ifyllda"},
           Fall{Val("B", "1", "3", ""), Kopieringsutfall::FaltTomma, "Alla fält måste vara ifyllda"},
           Fall{Val("B", "4", "3", "9"), Kopieringsutfall::StartSaknas, "Start nr finns ej !"},
           Fall{Val("B", "1", "5", "9"), Kopieringsutfall::Avbrott, nullptr},
       }) {
    Testkatalog k;
    const Projekt p = Projektet(k, "p", Exempelnat());
    const auto fore = Innehall(k.Sokvag());
    const Kopiering kop = Multikopiera(p, f.val);
    EXPECT_EQ(kop.utfall, f.utfall) << f.val.StartNr;
    if (f.meddelande) {
      EXPECT_EQ(kop.Meddelande(f.val), f.meddelande);
    }
    EXPECT_EQ(Innehall(k.Sokvag()), fore) << f.val.StartNr;
  }
}

TEST(Multikopiera, CollidingMarkingWritesOnlyTheFindings) {
  // Marking 1 makes 12 into 112, which the project already has.
  Testkatalog k;
  const Projekt p = Projektet(k, "p", Nat({{"12", "5"}, {"5", "9"}, {"112", "5"}}));
  auto fore = Innehall(k.Sokvag());
  const Kopiering kop = Multikopiera(p, Val("1", "12", "5", "9"));
  ASSERT_EQ(kop.utfall, Kopieringsutfall::DubbelNumrering);
  EXPECT_EQ(kop.Meddelande({}), "Märkning skapade dubbel numrering\rVälj annan märkning");
  const std::vector<Felpost> vantat = {{1, "112", "9", "Ej multikop. Märkn. ger dubbel numrering"}};
  EXPECT_EQ(kop.fel, vantat);
  EXPECT_EQ(LasPoster<Felpost>(p.Felfil()), vantat);
  auto efter = Innehall(k.Sokvag());
  fore.erase("p.kf");
  efter.erase("p.kf");
  EXPECT_EQ(efter, fore);
}

TEST(Multikopiera, AThousandSectionsAndNotOneMore) {
  // 990 sections; a series of 10 fills the project, one of 11 does not go in.
  for (const int serie : {10, 11}) {
    Testkatalog k;
    Sektionsfil nat = Kedja(serie, "s");
    const Sektionsfil fyll = Kedja(990 - serie, "f");
    nat.insert(nat.end(), fyll.begin() + 1, fyll.end());
    const Projekt p = Projektet(k, "p", nat);
    const auto fore = Innehall(k.Sokvag());
    const Kopiering kop = Multikopiera(p, Val("K", "s1", "Fläkt", "Fläkt2"));
    if (serie == 10) {
      ASSERT_TRUE(kop.Klar());
      EXPECT_EQ(kop.sistaStracka, 1000);
      EXPECT_EQ(LasSektionsfil(p.Sektioner()).size(), 1001u);
    } else {
      EXPECT_EQ(kop.utfall, Kopieringsutfall::ForMangaStrackor);
      EXPECT_EQ(kop.Meddelande({}), "För många sträckor. Tot. sträckantal överskrider Max antal");
      EXPECT_EQ(Innehall(k.Sokvag()), fore);
    }
  }
}

TEST(KopieraInFil, AfterAMultiCopyKeepsTheOtherProjectsEndNumbers) {
  Testkatalog k;
  const Projekt p = Projektet(k, "p", Exempelnat());
  const Projekt annan = Projektet(k, "annan", Nat({{"21", "22"}, {"22", "29"}}));
  const Subval val = Val("B", "1", "3", "9");
  ASSERT_TRUE(Multikopiera(p, val).Klar());
  const auto annanFore = Innehall(k.Sokvag());

  const Kopiering kop = KopieraInFil(p, annan, val);
  ASSERT_TRUE(kop.Klar()) << kop.Meddelande(val);
  EXPECT_FALSE(kop.luftdataOlika);
  EXPECT_EQ(kop.sistaStracka, 11);
  const Sektionsfil s = LasSektionsfil(p.Sektioner());
  EXPECT_EQ(Ordning(s).back(), "B22>B29");  // the marking, not the connection point
  EXPECT_EQ(s[10].StartNr + ">" + s[10].SlutNr, "B21>B22");
  // The other project is only read.
  for (const char* f : {"annan.kd1", "annan.kd2", "annan.kf"})
    EXPECT_EQ(LasBytes(k / f), annanFore.at(f)) << f;
}

TEST(KopieraInFil, AirDataDifferButTheCopyGoesOn) {
  Testkatalog k;
  const Projekt p = Projektet(k, "p", Exempelnat());
  const Projekt annan = Projektet(k, "annan", Nat({{"21", "22"}}));
  Allmanpost a = LasAllman(annan.Allman());
  a.Viskositet = std::nextafter(a.Viskositet, 1.0f);  // the last bit counts
  SkrivAllman(annan.Allman(), a);
  const Kopiering kop = KopieraInFil(p, annan, Subval{});
  EXPECT_TRUE(kop.luftdataOlika);
  EXPECT_TRUE(kop.Klar());
  EXPECT_EQ(Ordning(LasSektionsfil(p.Sektioner())).back(), "21>22");
}

TEST(KopieraInFil, CollisionsAreReportedAndNothingIsWritten) {
  Testkatalog k;
  const Projekt p = Projektet(k, "p", Exempelnat());
  const Projekt annan = Projektet(k, "annan", Nat({{"21", "3"}, {"1", "30"}}));
  // The check's findings of before stay what they were.
  SkrivPoster(p.Felfil(), std::vector<Felpost>{{1, "1", "2", "Flöde saknas"}});
  const auto fore = Innehall(k.Sokvag());
  // 21-3 ends where a section of the project ends (3 is no connection point
  // here); 1-30 starts where one starts.
  const Kopiering kop = KopieraInFil(p, annan, Subval{});
  ASSERT_EQ(kop.utfall, Kopieringsutfall::DubbelNumrering);
  ASSERT_EQ(kop.fel.size(), 2u);
  EXPECT_EQ(kop.fel[0].StrackNr, 1);
  EXPECT_EQ(kop.fel[1].StartNr, "1");
  EXPECT_EQ(Innehall(k.Sokvag()), fore);
  // With 3 as the connection point only the start number collides.
  EXPECT_EQ(KopieraInFil(p, annan, Subval{"", false, "", "", "3"}).fel.size(), 1u);
}

TEST(KopieraInFil, MissingOrEmptyOtherProjectIsNamedAndNothingChanges) {
  struct Fall {
    const char* namn;
    std::function<void(const Projekt&)> forstor;
    const char* fil;
  };
  for (const Fall& f : {
           Fall{"ingen allman", [](const Projekt& a) { fs::remove(a.Allman()); }, "annan.kd1"},
           Fall{"inga strackor", [](const Projekt& a) { fs::remove(a.Sektioner()); }, "annan.kd2"},
           Fall{"bara post 0",
                [](const Projekt& a) { SkrivSektionsfil(a.Sektioner(), Sektionsfil(1)); },
                "annan.kd2"},
           Fall{"tom fil", [](const Projekt& a) { SkrivSektionsfil(a.Sektioner(), {}); }, "annan.kd2"},
       }) {
    Testkatalog k;
    const Projekt p = Projektet(k, "p", Exempelnat());
    const Projekt annan = Projektet(k, "annan", Nat({{"21", "22"}}));
    f.forstor(annan);
    const auto fore = Innehall(k.Sokvag());
    try {
      KopieraInFil(p, annan, Subval{});
      ADD_FAILURE() << f.namn;
    } catch (const IOFel& e) {
      EXPECT_NE(std::string(e.what()).find(f.fil), std::string::npos) << f.namn << ": " << e.what();
    }
    EXPECT_EQ(Innehall(k.Sokvag()), fore) << f.namn;
  }
}
