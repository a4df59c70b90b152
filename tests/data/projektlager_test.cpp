#include "actions/projektlager.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <thread>

#include "data/fel.h"
#include "data/filer.h"
#include "stod/testkatalog.h"

using namespace duktron;
using duktron::test::Testkatalog;

namespace {

const FastKlocka kKlocka({2024, 3, 1});

std::vector<std::uint8_t> Las(const fs::path& f) { return LasBytes(f); }

void SkrivRatt(const fs::path& f, const std::vector<std::uint8_t>& b) {
  std::ofstream(f, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                           static_cast<std::streamsize>(b.size()));
}

// Every file of a folder and its bytes.
std::map<std::string, std::vector<std::uint8_t>> Innehall(const fs::path& katalog) {
  std::map<std::string, std::vector<std::uint8_t>> ut;
  for (const auto& f : fs::directory_iterator(katalog))
    if (f.is_regular_file()) ut[f.path().filename().string()] = Las(f.path());
  return ut;
}

bool ArRoot() { return ::geteuid() == 0; }

Sektionspost Sektion(const char* start, const char* slut) {
  Sektionspost s = TomSektion(0.025f);
  s.StartNr = start;
  s.SlutNr = slut;
  return s;
}

// A project with two sections and calculated results, as a calculation
// leaves it.
Projekt Beraknat(const Testkatalog& k, const std::string& namn) {
  const Projekt p{k / namn};
  Allmanpost a = StandardAllman();
  a.Anl = "Kontor";
  Projektlager(kKlocka).Skapa(p, a);
  Allmanpost b = LasAllman(p.Allman());
  b.DimVag = "1 - 2";
  b.DimVagNr = 1;
  b.YtaCirk = 12.5f;
  b.Laeckage = 0.75f;
  b.Reserv268 = {1, 2, 3, 4};
  b.Reserv286 = 9;
  b.BerKlar = 1;
  SkrivAllman(p.Allman(), b);
  Sektionsfil s = LasSektionsfil(p.Sektioner());
  s[1].StartNr = "1";
  s[1].SlutNr = "2";
  s[1].Hast = 3.5f;
  s.push_back(s[1]);
  s[2].StartNr = "2";
  s[2].SlutNr = "3";
  s[0] = s[2];  // a stale copy in the scratch record
  SkrivSektionsfil(p.Sektioner(), s);
  return p;
}

}  // namespace

TEST(NyttProjekt, FilesHaveTheirExactBytes) {
  Testkatalog k;
  const Projekt p{k / "nytt"};
  Projektlager(kKlocka).Skapa(p, StandardAllman());
  const auto kd1 = Las(p.Allman());
  ASSERT_EQ(kd1.size(), 289u);
  EXPECT_EQ(kd1[0], 2);
  EXPECT_EQ(kd1[1], 0);
  const auto kd2 = Las(p.Sektioner());
  ASSERT_EQ(kd2.size(), 412u);
  for (std::size_t i = 0; i < 206; ++i) ASSERT_EQ(kd2[i], 0) << i;
  const auto s = LasSektionsfil(p.Sektioner());
  EXPECT_EQ(s[1], TomSektion(0.025f));
  EXPECT_EQ(AntalSektioner(p.Sektioner()), 1);
}

TEST(Projektlager, CreateDatesTheProjectAndOpensIt) {
  Testkatalog k;
  const Projekt p{k / "nytt"};
  Allmanpost sida = StandardAllman();
  sida.Version = 0;  // the store stamps it
  sida.RevDatum = "2020-01-01";
  sida.YtrahetKanal = "0,150";  // as a page with a decimal comma holds it
  const Allmanpost skriven = Projektlager(kKlocka).Skapa(p, sida);
  EXPECT_EQ(skriven.Datum, "2024-03-01");
  EXPECT_EQ(skriven.RevDatum, "");
  EXPECT_EQ(skriven.Version, 2);
  const auto o = Projektlager(kKlocka).Oppna(p);
  EXPECT_EQ(o.allman, skriven);
  EXPECT_EQ(o.sistaStracka, 1);
  EXPECT_EQ(LasSektionsfil(p.Sektioner())[1].Ytrahet, 0.15f);
}

TEST(Projektlager, CreateWritesBothFilesOrNone) {
  Testkatalog k;
  const Projekt p{k / "p"};
  // Stale by-products of an earlier project of that name go in the same step.
  SkrivRatt(p.Flodesanpassad(), std::vector<std::uint8_t>(206 * 2, 0));
  SkrivRatt(p.Felfil(), std::vector<std::uint8_t>(65, 0));
  SkrivRatt(k / "annat.kd1", {1, 2, 3});

  Allmanpost sida = StandardAllman();
  sida.YtrahetKanal = "abc";
  const auto fore = Innehall(k.Sokvag());
  EXPECT_THROW(Projektlager(kKlocka).Skapa(p, sida), KonverteringsFel);
  EXPECT_EQ(Innehall(k.Sokvag()), fore);

  Projektlager(kKlocka).Skapa(p, StandardAllman());
  EXPECT_FALSE(fs::exists(p.Flodesanpassad()));
  EXPECT_FALSE(fs::exists(p.Felfil()));
  EXPECT_TRUE(fs::exists(p.Sektioner()));

  // An existing project is never created over.
  const auto nu = Innehall(k.Sokvag());
  EXPECT_THROW(Projektlager(kKlocka).Skapa(p, StandardAllman()), IOFel);
  EXPECT_EQ(Innehall(k.Sokvag()), nu);
}

TEST(Projektlager, CreateInAReadOnlyFolderWritesNothing) {
  if (ArRoot()) GTEST_SKIP() << "root ignores folder permissions";
  Testkatalog k;
  fs::permissions(k.Sokvag(), fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_THROW(Projektlager(kKlocka).Skapa(Projekt{k / "p"}, StandardAllman()), IOFel);
  fs::permissions(k.Sokvag(), fs::perms::owner_all);
  EXPECT_TRUE(fs::is_empty(k.Sokvag()));
}

TEST(Projektlager, OpenRefusesOtherVersionsAndNamesDamagedFiles) {
  Testkatalog k;
  const Projekt p = Beraknat(k, "p");
  EXPECT_EQ(Projektlager(kKlocka).Oppna(p).sistaStracka, 2);

  auto kd1 = Las(p.Allman());
  kd1[0] = 1;
  SkrivRatt(p.Allman(), kd1);
  try {
    Projektlager(kKlocka).Oppna(p);
    FAIL();
  } catch (const VersionsFel& e) {
    EXPECT_EQ(e.Stampel(), 1);
    EXPECT_STREQ(e.what(),
                 "Filen är skapad av programversion 1.x. Denna programversion 2.17 öppnar projekt "
                 "av version 2.x. Projekt av andra versioner kan inte konverteras med denna "
                 "utgåva.");
  }

  // Cut short, or a text longer than its field: damaged, named, whatever the
  // stamp says.
  struct Fall {
    const char* vad;
    std::vector<std::uint8_t> bytes;
  };
  kd1[0] = 2;
  auto langText = kd1;
  langText[177] = 6;  // YtrahetKanal holds at most 5 characters
  // A whole record with a stamp no version had: a section file's zero record
  // taken for a general file, or bytes of another program.
  auto stampel = [&](std::uint8_t lag, std::uint8_t hog) {
    auto b = kd1;
    b[0] = lag;
    b[1] = hog;
    return b;
  };
  for (const Fall& f : {Fall{"kapad", std::vector<std::uint8_t>(kd1.begin(), kd1.begin() + 100)},
                        Fall{"tom", {}}, Fall{"för lång text", langText},
                        Fall{"stämpel 0", stampel(0, 0)}, Fall{"stämpel -1", stampel(0xFF, 0xFF)},
                        Fall{"stämpel 12345", stampel(0x39, 0x30)}}) {
    SkrivRatt(p.Allman(), f.bytes);
    try {
      Projektlager(kKlocka).Oppna(p);
      ADD_FAILURE() << f.vad;
    } catch (const VersionsFel& e) {
      ADD_FAILURE() << f.vad << ": " << e.what();
    } catch (const IOFel& e) {
      const std::string m = e.what();
      EXPECT_NE(m.find(p.Allman().string()), std::string::npos) << f.vad << ": " << m;
      EXPECT_NE(m.find("skadad"), std::string::npos) << f.vad << ": " << m;
    }
  }
}

TEST(Projektlager, StoringTheGeneralRecordKeepsResultsAndReservedBytes) {
  Testkatalog k;
  const Projekt p = Beraknat(k, "p");
  std::vector<std::uint8_t> kd1 = Las(p.Allman());
  kd1.push_back(0xAB);  // a longer file keeps its tail
  SkrivRatt(p.Allman(), kd1);
  const Allmanpost fore = LasAllman(p.Allman());

  Allmanpost sida;  // what the page knows: no results, no stamp
  sida.Anl = "Kontor plan 3";
  sida.SystemTyp = 'F';
  sida.SlutTryck = 50;
  sida.BerKlar = 0;
  sida.EnhetLs = 0;
  const Allmanpost skriven = Projektlager(kKlocka).SparaAllman(p, sida);
  const Allmanpost efter = LasAllman(p.Allman());
  EXPECT_EQ(efter, skriven);
  EXPECT_EQ(efter.Version, 2);
  EXPECT_EQ(efter.Anl, "Kontor plan 3");
  EXPECT_EQ(efter.SystemTyp, 'F');
  EXPECT_EQ(efter.SlutTryck, 50.0f);
  EXPECT_EQ(efter.BerKlar, 0);
  EXPECT_EQ(efter.EnhetLs, 0);
  EXPECT_EQ(efter.DimVag, fore.DimVag);
  EXPECT_EQ(efter.DimVagNr, fore.DimVagNr);
  EXPECT_EQ(efter.YtaCirk, fore.YtaCirk);
  EXPECT_EQ(efter.Laeckage, fore.Laeckage);
  EXPECT_EQ(efter.Reserv268, fore.Reserv268);
  EXPECT_EQ(efter.Reserv286, fore.Reserv286);
  EXPECT_EQ(Las(p.Allman()).size(), 290u);
  EXPECT_EQ(Las(p.Allman()).back(), 0xAB);

  // A general file that is still empty holds nothing to keep.
  SkrivRatt(k / "tom.kd1", {});
  Projektlager(kKlocka).SparaAllman(Projekt{k / "tom"}, sida);
  EXPECT_EQ(Las(k / "tom.kd1").size(), 289u);
  EXPECT_EQ(LasAllman(k / "tom.kd1").Anl, "Kontor plan 3");
}

TEST(Projektlager, SaveAsCopiesBothFilesAndDropsStaleResults) {
  Testkatalog k;
  const Projekt fran = Beraknat(k, "p");
  SkrivRatt(fran.Flodesanpassad(), Las(fran.Sektioner()));
  auto kd2 = Las(fran.Sektioner());
  kd2.insert(kd2.end(), 10, 0x55);  // a partial record behind the last is not copied
  SkrivRatt(fran.Sektioner(), kd2);
  const auto fore = Innehall(k.Sokvag());

  const Projekt till{k / "q"};
  for (const fs::path& gammal : {till.Felfil(), till.Flodesanpassad(), till.Material(), till.Multikopia()})
    SkrivRatt(gammal, {1});
  Projektlager(kKlocka).SparaSom(fran, till);

  EXPECT_EQ(Las(till.Allman()), Las(fran.Allman()));
  EXPECT_EQ(Las(till.Sektioner()),
            std::vector<std::uint8_t>(kd2.begin(), kd2.end() - 10));
  for (const fs::path& gammal : {till.Felfil(), till.Flodesanpassad(), till.Material(), till.Multikopia()})
    EXPECT_FALSE(fs::exists(gammal)) << gammal;
  auto efter = Innehall(k.Sokvag());
  efter.erase("q.kd1");
  efter.erase("q.kd2");
  EXPECT_EQ(efter, fore);  // the old project is unchanged

  try {
    Projektlager(kKlocka).SparaSom(fran, Projekt{k / "." / "p"});
    FAIL();
  } catch (const IOFel& e) {
    EXPECT_STREQ(e.what(), "Data är redan sparade under detta filnamn");
  }
}

TEST(Projektlager, SaveAsIsOneStep) {
  // The second file cannot be replaced: the first is not either. A folder in
  // its place stops root too; a write-protected file stops everyone else.
  for (const bool mapp : {true, false}) {
    if (!mapp && ArRoot()) continue;
    Testkatalog k;
    const Projekt fran = Beraknat(k, "p");
    const Projekt till{k / "q"};
    SkrivRatt(till.Allman(), Las(fran.Allman()));
    if (mapp) {
      fs::create_directory(till.Sektioner());
    } else {
      SkrivRatt(till.Sektioner(), {7});
      fs::permissions(till.Sektioner(), fs::perms::owner_read);
    }
    auto a = LasAllman(fran.Allman());
    a.Anl = "Annat";
    SkrivAllman(fran.Allman(), a);
    const auto fore = Innehall(k.Sokvag());
    EXPECT_THROW(Projektlager(kKlocka).SparaSom(fran, till, true), IOFel) << mapp;
    if (!mapp) fs::permissions(till.Sektioner(), fs::perms::owner_all);
    EXPECT_EQ(Innehall(k.Sokvag()), fore) << mapp;
    EXPECT_EQ(std::distance(fs::directory_iterator(k.Sokvag()), fs::directory_iterator()), 4);
  }
}

TEST(Projektlager, DeleteRemovesEveryProjectFileAndNothingElse) {
  Testkatalog k;
  const Projekt p = Beraknat(k, "p");
  for (const char* namn : {"p.kf", "p.kbl", "p.ks", "p.kin", "p.kj"}) SkrivRatt(k / namn, {1});
  // Look-alikes: other extensions, other projects whose names begin with
  // "p.", a folder and a link of matching names, and what a link leads to.
  for (const char* namn : {"p.kx", "p.kalkyl.xlsx", "p.kd2.bak", "p.k.kd1", "p.kontor.kd1",
                           "p2.kd1", "p.txt", "q.kd1"})
    SkrivRatt(k / namn, {1});
  fs::create_directory(k / "p.kmapp");
  fs::create_symlink(k / "q.kd1", k / "p.klank");
  // A file of the project that is a link: the link goes, its target stays.
  SkrivRatt(k / "material.bin", {1});
  fs::create_symlink(k / "material.bin", p.Material());
  const auto filer = Projektlager::Projektfiler(p);
  std::vector<std::string> namn;
  for (const auto& f : filer) namn.push_back(f.filename().string());
  EXPECT_EQ(namn, (std::vector<std::string>{"p.kd1", "p.kd2", "p.kf", "p.kbl", "p.kmd", "p.ks",
                                            "p.kin", "p.kj"}));
  EXPECT_EQ(Projektlager::Radera(p), std::nullopt);
  std::vector<std::string> kvar;
  for (const auto& f : fs::directory_iterator(k.Sokvag())) kvar.push_back(f.path().filename().string());
  std::sort(kvar.begin(), kvar.end());
  EXPECT_EQ(kvar, (std::vector<std::string>{"material.bin", "p.k.kd1", "p.kalkyl.xlsx", "p.kd2.bak",
                                            "p.klank", "p.kmapp", "p.kontor.kd1", "p.kx", "p.txt",
                                            "p2.kd1", "q.kd1"}));
}

TEST(Projektlager, NewBesideLookAlikes) {
  // Files of other names that begin like the project's are no project.
  Testkatalog k;
  for (const char* namn : {"Hus.kalkyl.xlsx", "Hus.kontor.kd1", "Hus.kd2.bak", "Hus.k.kd1"})
    SkrivRatt(k / namn, {1});
  const auto fore = Innehall(k.Sokvag());
  const auto n = Projektlager(kKlocka).SkapaNytt(Projekt{k / "Hus"}, false);
  EXPECT_TRUE(n.skapat);
  EXPECT_TRUE(n.fanns.empty());
  auto efter = Innehall(k.Sokvag());
  EXPECT_EQ(efter.erase("Hus.kd1") + efter.erase("Hus.kd2"), 2u);
  EXPECT_EQ(efter, fore);
  // Any one file of the project's own makes the name taken.
  SkrivRatt(k / "Ny.kin", {1});
  EXPECT_FALSE(Projektlager(kKlocka).SkapaNytt(Projekt{k / "Ny"}, false).skapat);
}

TEST(Projektlager, SaveAsOntoAnExistingProjectOnlyWhenAsked) {
  Testkatalog k;
  const Projekt fran = Beraknat(k, "p");
  const Projekt kv = Beraknat(k, "Kv");
  auto a = LasAllman(fran.Allman());
  a.Anl = "Från p";
  SkrivAllman(fran.Allman(), a);
  const auto fore = Innehall(k.Sokvag());
  for (const char* namn : {"Kv", "Kv.KD1", "Kv.kd2"}) {
    SCOPED_TRACE(namn);
    try {
      Projektlager(kKlocka).SparaSom(fran, ProjektFran(k / namn));
      ADD_FAILURE() << "replaced without leave";
    } catch (const ProjektFinnsFel& e) {
      EXPECT_EQ(e.Fil(), kv.Allman());
      EXPECT_NE(std::string(e.what()).find(kv.Allman().string()), std::string::npos) << e.what();
    }
    EXPECT_EQ(Innehall(k.Sokvag()), fore);
  }
  EXPECT_EQ(Projektlager::Befintligt(Projekt{k / "inget"}), std::nullopt);
  Projektlager(kKlocka).SparaSom(fran, kv, true);
  EXPECT_EQ(LasAllman(kv.Allman()).Anl, "Från p");
}

TEST(Projektlager, ReplacingTheNetworkMarksResultsStale) {
  Testkatalog k;
  const Projekt p = Beraknat(k, "p");
  SkrivRatt(p.Flodesanpassad(), Las(p.Sektioner()));
  SkrivRatt(p.Felfil(), std::vector<std::uint8_t>(65, 0));
  Sektionsfil ny{Sektionspost{}, TomSektion(0.025f)};
  ny[1].StartNr = "7";
  Projektlager(kKlocka).ErsattSektioner(p, ny);
  EXPECT_EQ(LasSektionsfil(p.Sektioner()), ny);
  EXPECT_EQ(LasAllman(p.Allman()).BerKlar, 0);
  EXPECT_EQ(LasAllman(p.Allman()).DimVag, "1 - 2");
  EXPECT_FALSE(fs::exists(p.Flodesanpassad()));
  EXPECT_FALSE(fs::exists(p.Felfil()));
}

namespace {

// The two files of a project, or empty where one is missing.
std::pair<std::vector<std::uint8_t>, std::vector<std::uint8_t>> Par(const Projekt& p) {
  auto las = [](const fs::path& f) { return fs::exists(f) ? LasBytes(f) : std::vector<std::uint8_t>{}; };
  return {las(p.Allman()), las(p.Sektioner())};
}

}  // namespace

TEST(Projektlager, AStepCutShortIsFinishedAtTheNextOpening) {
  Testkatalog k;
  const Projekt fran = Beraknat(k, "fran");
  Sektionsfil s = LasSektionsfil(fran.Sektioner());
  s.push_back(s[1]);
  SkrivSektionsfil(fran.Sektioner(), s);
  const Projekt p = Beraknat(k, "p");
  SkrivRatt(p.Felfil(), {1});
  // A save-as over p whose every rename after the first file fails: the
  // general file is new, the section file still waits in its temporary,
  // and the commit record names both and the file to go.
  int byten = 0;
  SattFilstegskontroll([&](Filsteg steg, const fs::path&) {
    return steg == Filsteg::Byt && ++byten >= 3 ? EIO : 0;
  });
  EXPECT_THROW(Projektlager(kKlocka).SparaSom(fran, p, true), IOFel);
  SattFilstegskontroll({});
  ASSERT_TRUE(fs::exists(p.Journal()));
  ASSERT_NE(Par(p).second, Par(fran).second);

  Projektlager(kKlocka).Oppna(p);
  EXPECT_EQ(Par(p), Par(fran));
  EXPECT_FALSE(fs::exists(p.Felfil()));
  EXPECT_FALSE(fs::exists(p.Journal()));
  for (const auto& f : fs::directory_iterator(k.Sokvag()))
    EXPECT_NE(f.path().filename().string()[0], '.') << f.path();  // no temporary left
}

TEST(Projektlager, KilledAtRandomMomentsTheProjectIsWhollyOldOrWhollyNew) {
  // Save as over an existing project and create, each killed at random
  // moments of its run; whatever opens the project next finds one whole
  // state.
  Testkatalog k;
  const Projekt fran = Beraknat(k, "fran");
  Sektionsfil stor = LasSektionsfil(fran.Sektioner());
  stor.resize(1001, stor[1]);
  SkrivSektionsfil(fran.Sektioner(), stor);
  const Projekt till = Beraknat(k, "till");
  const auto gammal = Par(till);

  auto kor = [](const std::function<void()>& handling) {
    const auto start = std::chrono::steady_clock::now();
    handling();
    return std::chrono::steady_clock::now() - start;
  };
  const auto tid = kor([&] { Projektlager(kKlocka).SparaSom(fran, till, true); });
  const auto ny = Par(till);
  ASSERT_NE(ny, gammal);
  const auto nyttProjekt = Projekt{k / "nytt"};
  const auto skapad = [&] {
    Projektlager(kKlocka).Skapa(nyttProjekt, StandardAllman(), stor);
    auto par = Par(nyttProjekt);
    fs::remove(nyttProjekt.Allman());
    fs::remove(nyttProjekt.Sektioner());
    return par;
  }();

  std::mt19937 slump(12345);
  int gamla = 0, nya = 0, avbrutna = 0;
  for (int varv = 0; varv < 40; ++varv) {
    const bool sparaSom = varv % 2 == 0;
    SkrivRatt(till.Allman(), gammal.first);
    SkrivRatt(till.Sektioner(), gammal.second);
    const auto vanta = std::chrono::microseconds(std::uniform_int_distribution<long>(
        0, std::chrono::duration_cast<std::chrono::microseconds>(tid).count() * 3 / 2)(slump));
    const pid_t barn = ::fork();
    ASSERT_GE(barn, 0);
    if (barn == 0) {
      try {
        if (sparaSom)
          Projektlager(kKlocka).SparaSom(fran, till, true);
        else
          Projektlager(kKlocka).Skapa(nyttProjekt, StandardAllman(), stor);
      } catch (...) {
        ::_exit(1);
      }
      ::_exit(0);
    }
    std::this_thread::sleep_for(vanta);
    ::kill(barn, SIGKILL);
    int status = 0;
    ::waitpid(barn, &status, 0);
    avbrutna += fs::exists(k / "till.kj") || fs::exists(k / "nytt.kj");  // killed inside the step
    if (sparaSom) {
      ASSERT_TRUE(Projektlager::Finns(till));
      const auto efter = Par(till);
      ASSERT_TRUE(efter == gammal || efter == ny) << "varv " << varv;
      (efter == ny ? nya : gamla) += 1;
    } else {
      // Not there at all, or wholly there.
      if (Projektlager::Finns(nyttProjekt)) {
        ASSERT_EQ(Par(nyttProjekt), skapad) << "varv " << varv;
        ++nya;
        fs::remove(nyttProjekt.Allman());
      } else {
        ++gamla;
      }
      fs::remove(nyttProjekt.Sektioner());  // a section file alone is no project
    }
    EXPECT_FALSE(fs::exists(k / "till.kj"));
    EXPECT_FALSE(fs::exists(k / "nytt.kj"));
  }
  RecordProperty("gamla", gamla);
  RecordProperty("nya", nya);
  RecordProperty("avbrutna", avbrutna);
}

TEST(Redigering, StoringASectionKeepsItsResultsAndClearsBerKlarOnlyForAResultField) {
  Testkatalog k;
  const Projekt p = Beraknat(k, "p");
  const Projektlager lager(kKlocka);
  const Sektionsfil fore = LasSektionsfil(p.Sektioner());
  ASSERT_EQ(LasAllman(p.Allman()).BerKlar, 1);

  // The same section again, or only its free text: the results still hold.
  Sektionspost sida = fore[2];
  EXPECT_TRUE(lager.SparaSektion(p, 2, sida));
  sida.Info = "ny text";
  sida.Hast = 99.0f;  // a result: not the page's to change
  EXPECT_TRUE(lager.SparaSektion(p, 2, sida));
  EXPECT_EQ(LasAllman(p.Allman()).BerKlar, 1);
  EXPECT_EQ(LasSektionsfil(p.Sektioner())[2].Info, "ny text");

  sida.StartNr = "9";
  sida.Langd = 4.5f;
  EXPECT_FALSE(lager.SparaSektion(p, 2, sida));
  const Sektionsfil efter = LasSektionsfil(p.Sektioner());
  EXPECT_EQ(efter[2].StartNr, "9");
  EXPECT_EQ(efter[2].Langd, 4.5f);
  EXPECT_EQ(efter[2].Hast, fore[2].Hast);
  EXPECT_EQ(efter[0], fore[0]);
  EXPECT_EQ(efter[1], fore[1]);
  const Allmanpost a = LasAllman(p.Allman());
  EXPECT_EQ(a.BerKlar, 0);
  EXPECT_EQ(a.DimVag, "1 - 2");  // the rest of the general record stays

  // Right behind the last section appends; further out is refused.
  lager.SparaSektion(p, 3, sida);
  EXPECT_EQ(LasSektionsfil(p.Sektioner()).size(), 4u);
  EXPECT_THROW(lager.SparaSektion(p, 5, sida), IOFel);
  EXPECT_THROW(lager.SparaSektion(p, 0, sida), IOFel);
}

TEST(Redigering, OneSectionIsReadAlone) {
  Testkatalog k;
  const Projekt p = Beraknat(k, "p");
  EXPECT_EQ(Projektlager::LasSektion(p, 2), LasSektionsfil(p.Sektioner())[2]);
  EXPECT_FALSE(Projektlager::LasSektion(p, 3));
  EXPECT_FALSE(Projektlager::LasSektion(p, 0));  // record 0 is no section
  auto b = Las(p.Sektioner());
  b.pop_back();
  SkrivRatt(p.Sektioner(), b);
  EXPECT_THROW(Projektlager::LasSektion(p, 1), IOFel);
  b.resize(Sektionspost::kStorlek * 2);
  b[Sektionspost::kStorlek] = 11;  // a start number longer than ten characters
  SkrivRatt(p.Sektioner(), b);
  try {
    Projektlager::LasSektion(p, 1);
    ADD_FAILURE();
  } catch (const IOFel& e) {
    EXPECT_NE(std::string(e.what()).find("post 1"), std::string::npos) << e.what();
  }
  fs::remove(p.Sektioner());
  EXPECT_THROW(Projektlager::LasSektion(p, 1), IOFel);
}

TEST(Redigering, NewAndDeletedSections) {
  Testkatalog k;
  const Projekt p = Beraknat(k, "p");
  const Projektlager lager(kKlocka);
  EXPECT_EQ(lager.NySektion(p, 0.03f), 3);
  Sektionsfil s = LasSektionsfil(p.Sektioner());
  EXPECT_EQ(s[3], TomSektion(0.03f));
  // The blank last section must get its numbers first; given along with
  // the new section, they are stored in the same step.
  EXPECT_EQ(lager.NySektion(p, 0.03f), 0);
  EXPECT_EQ(LasSektionsfil(p.Sektioner()).size(), 4u);
  Projektlager::Lagring lagra{3, Sektion("3", "4")};
  lagra.indata.Hast = 99.0f;
  EXPECT_EQ(lager.NySektion(p, 0.03f, &lagra), 4);
  s = LasSektionsfil(p.Sektioner());
  ASSERT_EQ(s.size(), 5u);
  EXPECT_EQ(s[3].SlutNr, "4");
  EXPECT_EQ(s[3].Hast, 0.0f);  // results are not the editor's
  EXPECT_EQ(s[4], TomSektion(0.03f));
  lagra.index = 4;
  lagra.indata.StartNr.clear();
  EXPECT_EQ(lager.NySektion(p, 0.03f, &lagra), 0);
  EXPECT_EQ(LasSektionsfil(p.Sektioner()).size(), 5u);
  EXPECT_EQ(lager.TaBortSektion(p, 4), 3);

  // Deleting moves the later sections down and makes the results stale.
  EXPECT_EQ(lager.TaBortSektion(p, 1), 2);
  s = LasSektionsfil(p.Sektioner());
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[1].StartNr, "2");
  EXPECT_EQ(s[2].StartNr, "3");
  EXPECT_EQ(LasAllman(p.Allman()).BerKlar, 0);
  EXPECT_EQ(lager.TaBortSektion(p, 2), 1);
  EXPECT_EQ(lager.TaBortSektion(p, 1), 1);  // the last one stays
  EXPECT_EQ(LasSektionsfil(p.Sektioner()).size(), 2u);
  EXPECT_THROW(lager.TaBortSektion(Beraknat(k, "q"), 3), IOFel);
}

TEST(Redigering, BendCountsClearedInEverySection) {
  Testkatalog k;
  const Projekt p = Beraknat(k, "p");
  Sektionsfil s = LasSektionsfil(p.Sektioner());
  s[1].CrdBoj90 = 2;
  s[1].CirkBoj = 2.5f;
  s[2].RektMjuk30 = 1;
  s[0].CrdBoj45 = 7;
  SkrivSektionsfil(p.Sektioner(), s);
  Projektlager(kKlocka).RaderaBojInfo(p);
  const Sektionsfil efter = LasSektionsfil(p.Sektioner());
  EXPECT_EQ(efter[1].CrdBoj90, 0);
  EXPECT_EQ(efter[1].CirkBoj, 2.5f);
  EXPECT_EQ(efter[2].RektMjuk30, 0);
  EXPECT_EQ(efter[0], s[0]);  // record 0 is no section
}

TEST(Redigering, AFailedStoreLeavesBothFiles) {
  Testkatalog k;
  const Projekt p = Beraknat(k, "p");
  const auto fore = Innehall(k.Sokvag());
  // A folder where the general file's temporary file would go cannot stop
  // the write; a general file that is no file can.
  fs::rename(p.Allman(), k / "undan");
  fs::create_directory(p.Allman());
  Sektionspost sida = TomSektion(0.025f);
  sida.StartNr = "9";
  EXPECT_THROW(Projektlager(kKlocka).SparaSektion(p, 1, sida), IOFel);
  EXPECT_THROW(Projektlager(kKlocka).TaBortSektion(p, 1), IOFel);
  fs::remove(p.Allman());
  fs::rename(k / "undan", p.Allman());
  EXPECT_EQ(Innehall(k.Sokvag()), fore);
}
