// Slips with names: a point inside a project's name, an empty name, a name
// as long as the system allows, a project file that is a symbolic link, a
// section file without its general file, leftovers of killed runs and
// commit records that are damaged or were planted.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <cerrno>
#include <string>
#include <vector>

#include "cli/kor.h"
#include "data/fel.h"
#include "data/filer.h"
#include "data/las.h"
#include "actions/berakning.h"
#include "actions/projektlager.h"
#include "kommandon.h"
#include "robust/robuststod.h"

namespace duktron {
namespace {

using test::KorCli;
using test::Mappbild;
using test::Testkatalog;

using test::Har;

// The office example as project `p`, with its CSV beside it.
void Kontor(const Projekt& p) {
  test::KopieraKontor(p.FilBas);
  SkrivAtomiskt(p.FilBas.parent_path() / "in.csv",
                LasBytes(fs::path(DUKTRON_KALLKOD) / "examples/kontor/kontor.csv"));
}

TEST(Namn, APointInsideTheNameIsPartOfIt) {
  Testkatalog k;
  ASSERT_EQ(KorCli({"new", (k / "Kv").string()}).kod, 0);
  ASSERT_EQ(KorCli({"set", (k / "Kv").string(), "Anl=Kvarteret"}).kod, 0);
  const Mappbild kv = test::Bild(k.Sokvag());
  const test::Korning r = KorCli({"new", (k / "Kv.Kronan").string()});
  EXPECT_EQ(r.kod, 0) << r.fel;
  Mappbild efter = test::Bild(k.Sokvag());
  EXPECT_EQ(efter.size(), 4u);
  EXPECT_TRUE(efter.count("Kv.Kronan.kd1") && efter.count("Kv.Kronan.kd2"));
  efter.erase("Kv.Kronan.kd1");
  efter.erase("Kv.Kronan.kd2");
  EXPECT_EQ(efter, kv);
  // An extension in capitals names the same project.
  EXPECT_EQ(KorCli({"export", (k / "Kv.KD1").string(), "/dev/null"}).kod, 0);
}

TEST(Namn, NewRefusesWhatWouldLoseOrHideAProject) {
  Testkatalog k;
  const Projekt p{k / "nat"};
  Kontor(p);
  // A project of a thousand sections whose general file went missing.
  std::vector<std::uint8_t> tusen(Sektionspost::kStorlek * 1001, 0);
  SkrivAtomiskt(k / "stor.kd2", tusen);
  const Mappbild fore = test::Bild(k.Sokvag());
  struct Fall {
    std::string namn;
    std::string sager;
  };
  const Fall fall[] = {
      {"", "Projektnamnet saknas"},
      {(k / ".kd1").string(), "Projektnamnet saknas"},
      {(k / "nat").string(), (k / "nat.kd1").string()},
      {(k / "nat.kd2").string(), (k / "nat.kd1").string()},
      {(k / "stor").string(), (k / "stor.kd2").string()},
  };
  for (const Fall& f : fall) {
    SCOPED_TRACE(f.namn);
    const test::Korning r = KorCli({"new", f.namn});
    EXPECT_EQ(r.kod, 2);
    EXPECT_TRUE(Har(r.fel, f.sager)) << r.fel;
    EXPECT_EQ(r.ut, "");
    EXPECT_EQ(test::Bild(k.Sokvag()), fore);
  }
  EXPECT_FALSE(fs::exists(".kd1"));
  EXPECT_FALSE(fs::exists(".kd2"));
}

TEST(Namn, TheLongestNameTheSystemAllows) {
  // A name leaves room for ".kd1"; every temporary file, the lock and the
  // commit record must fit in what is left.
  const long langst = ::pathconf("/tmp", _PC_NAME_MAX);
  ASSERT_GT(langst, 8);
  Testkatalog k;
  const std::string bas(static_cast<std::size_t>(langst) - 4, 'x');
  const Projekt p{k / bas};
  Kontor(p);
  for (const std::vector<std::string>& kommando :
       {std::vector<std::string>{"import", (k / "in.csv").string(), p.FilBas.string()},
        {"calc", p.FilBas.string()},
        {"adapt", p.FilBas.string()},
        {"set", p.FilBas.string(), "SlutTryck=40"}}) {
    const test::Korning r = KorCli(kommando);
    EXPECT_LE(r.kod, 1) << kommando[0] << ": " << r.fel;
  }
  EXPECT_TRUE(fs::exists(p.Flodesanpassad()));
  // One letter more and ".kd1" does not fit: refused, naming it, and
  // nothing is left behind.
  const Mappbild fore = test::Bild(k.Sokvag());
  const test::Korning r = KorCli({"new", (k / (bas + "y")).string()});
  EXPECT_EQ(r.kod, 2);
  EXPECT_TRUE(Har(r.fel, bas + "y.kd1")) << r.fel;
  EXPECT_EQ(test::Bild(k.Sokvag()), fore);
}

// The names of a folder's entries, links and folders too.
std::vector<std::string> Namnen(const fs::path& mapp) {
  std::vector<std::string> ut;
  for (const auto& f : fs::directory_iterator(mapp)) ut.push_back(f.path().filename().string());
  std::sort(ut.begin(), ut.end());
  return ut;
}

// Moves the files `ext` of `fran` to `till` and leaves links in their place.
void Lanka(const Projekt& fran, const Projekt& till, const std::vector<std::string>& ext) {
  for (const std::string& e : ext) {
    const fs::path namn = fran.FilBas.string() + e;
    fs::rename(namn, till.FilBas.string() + e);
    fs::create_symlink(till.FilBas.string() + e, namn);
  }
}

TEST(Namn, WritesGoThroughASymbolicLinkToItsFile) {
  Testkatalog k, annan;
  const Projekt p{k / "nat"}, verklig{annan / "verklig"};
  Kontor(p);
  Lanka(p, verklig, {".kd1", ".kd2", ".kmd"});
  ASSERT_EQ(KorCli({"set", p.FilBas.string(), "SlutTryck=40"}).kod, 0);
  const test::Korning r = KorCli({"calc", p.FilBas.string()});
  ASSERT_EQ(r.kod, 0) << r.fel;
  for (const char* ext : {".kd1", ".kd2", ".kmd"})
    EXPECT_TRUE(fs::is_symlink(p.FilBas.string() + ext)) << ext;
  EXPECT_EQ(LasAllman(verklig.Allman()).SlutTryck, 40.0f);
  EXPECT_EQ(LasAllman(verklig.Allman()).BerKlar, 1);
  // Nothing else in either folder: no temporary file, no record, no lock.
  EXPECT_EQ(Namnen(annan.Sokvag()),
            (std::vector<std::string>{"verklig.kd1", "verklig.kd2", "verklig.kmd"}));
  EXPECT_EQ(Namnen(k.Sokvag()),
            (std::vector<std::string>{"in.csv", "nat.kd1", "nat.kd2", "nat.kmd"}));
}

TEST(Namn, ALinkedProjectsNewFilesGoBesideItsTarget) {
  // R holds the project with an adaptation; V links to its general,
  // section and adapted files. Whatever V's actions make, remove or read is
  // R's: a calculation through V leaves no old adaptation in R beside the
  // new results, and no file of its own in V.
  Testkatalog r, v;
  const Projekt R{r / "p"}, V{v / "p"};
  test::SkrivBeraknadGren(R);
  ASSERT_TRUE(FlodesAnpassning(R).balanserad);
  fs::remove(R.Material());
  for (const char* ext : {".kd1", ".kd2", ".kbl"})
    fs::create_symlink(R.FilBas.string() + ext, V.FilBas.string() + ext);

  ASSERT_EQ(KorCli({"set", V.FilBas.string(), "LuftTemp=25"}).kod, 0);
  const test::Korning calc = KorCli({"calc", V.FilBas.string()});
  ASSERT_LE(calc.kod, 1) << calc.fel;
  EXPECT_EQ(LasAllman(R.Allman()).BerKlar, 1);
  EXPECT_FALSE(fs::exists(R.Flodesanpassad()));  // the removal reached the file
  EXPECT_TRUE(fs::is_symlink(V.FilBas.string() + ".kbl"));  // and left the link
  EXPECT_TRUE(fs::exists(R.Material()));  // the new material list beside the files
  for (const Projekt& p : {R, V}) {
    const test::Korning visa = KorCli({"show", p.FilBas.string(), "--kbl"});
    EXPECT_EQ(visa.kod, 1) << p.FilBas << visa.ut;
    EXPECT_TRUE(Har(visa.fel, "Finns ingen fil för flödesbalans")) << visa.fel;
  }
  EXPECT_EQ(Namnen(v.Sokvag()), (std::vector<std::string>{"p.kbl", "p.kd1", "p.kd2"}));

  // A new adaptation through V lands where the link leads.
  const test::Korning adapt = KorCli({"adapt", V.FilBas.string()});
  ASSERT_EQ(adapt.kod, 0) << adapt.fel;
  EXPECT_TRUE(fs::is_regular_file(R.Flodesanpassad()));
  EXPECT_EQ(KorCli({"show", R.FilBas.string(), "--kbl"}).kod, 0);
  EXPECT_EQ(Namnen(v.Sokvag()), (std::vector<std::string>{"p.kbl", "p.kd1", "p.kd2"}));
  EXPECT_EQ(Namnen(r.Sokvag()),
            (std::vector<std::string>{"p.kbl", "p.kd1", "p.kd2", "p.kmd"}));
}

TEST(Namn, AFileOfItsOwnBesideALinkedGeneralFileIsRefused) {
  // The general file leads to R, but V holds a section file of its own: the
  // project's files would be two projects' halves. Nothing is written.
  Testkatalog r, v;
  const Projekt R{r / "p"}, V{v / "p"};
  Kontor(R);
  fs::create_symlink(R.Allman(), V.Allman());
  fs::copy_file(R.Sektioner(), v / "p.kd2");
  const Mappbild fore_r = test::Bild(r.Sokvag()), fore_v = test::Bild(v.Sokvag());
  const test::Korning k = KorCli({"calc", V.FilBas.string()});
  EXPECT_EQ(k.kod, 2);
  EXPECT_TRUE(Har(k.fel, (v / "p.kd2").string())) << k.fel;
  EXPECT_EQ(test::Bild(r.Sokvag()), fore_r);
  EXPECT_EQ(test::Bild(v.Sokvag()), fore_v);
}

TEST(Namn, OneProjectByLinksAndDirectlyHasOneLock) {
  Testkatalog r, v;
  const Projekt R{r / "p"}, V{v / "p"};
  Kontor(R);
  for (const char* ext : {".kd1", ".kd2", ".kmd"})
    fs::create_symlink(R.FilBas.string() + ext, V.FilBas.string() + ext);
  EXPECT_EQ(Lasfil(V), Lasfil(R));
  EXPECT_EQ(Lasfil(V).parent_path(), r.Sokvag());
  const Mappbild fore = test::Bild(r.Sokvag());
  for (const auto& [halls, andras] : {std::pair{R, V}, std::pair{V, R}}) {
    const Projektlas las(halls);
    const test::Korning k = KorCli({"set", andras.FilBas.string(), "SlutTryck=40"});
    EXPECT_EQ(k.kod, 2);
    EXPECT_TRUE(Har(k.fel, "används av en annan åtgärd")) << k.fel;
  }
  EXPECT_EQ(test::Bild(r.Sokvag(), fs::path(Lasfil(R)).filename().string()), fore);
}

TEST(Namn, StaleTemporariesOfACopiedFolderAndOfAKilledExport) {
  Testkatalog a, b;
  const Projekt p{a / "nat"};
  Kontor(p);
  const Mappbild fore = test::Bild(a.Sokvag());
  // A calculation killed after it wrote its temporary files.
  const pid_t barn = ::fork();
  ASSERT_GE(barn, 0);
  if (barn == 0) {
    SattFilstegskontroll([](Filsteg s, const fs::path&) {
      if (s == Filsteg::Byt) ::_exit(0);
      return 0;
    });
    try {
      Berakna(p, {});
    } catch (...) {
    }
    ::_exit(3);
  }
  int status = 0;
  ::waitpid(barn, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // The folder copied as it is, temporary files, record and lock with it.
  fs::copy(a.Sokvag(), b.Sokvag(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  ASSERT_GT(Namnen(b.Sokvag()).size(), fore.size());
  EXPECT_EQ(KorCli({"export", (b / "nat").string(), "/dev/null"}).kod, 0);
  for (const auto& namn : Namnen(b.Sokvag())) EXPECT_NE(namn[0], '.') << namn;

  // An export killed before its rename: the next action in the folder,
  // whatever project it is on, finds no one writing that file.
  const pid_t exp = ::fork();
  ASSERT_GE(exp, 0);
  if (exp == 0) {
    SattFilstegskontroll([](Filsteg s, const fs::path&) {
      if (s == Filsteg::Byt) ::_exit(0);
      return 0;
    });
    cli::Exportera({p.FilBas.string(), (a / "ut.csv").string()});
    ::_exit(3);
  }
  ::waitpid(exp, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  bool temporar = false;
  for (const auto& namn : Namnen(a.Sokvag())) temporar = temporar || namn.rfind(".df", 0) == 0;
  EXPECT_TRUE(temporar);
  EXPECT_EQ(KorCli({"show", p.FilBas.string()}).kod, 0);
  for (const auto& namn : Namnen(a.Sokvag())) EXPECT_NE(namn[0], '.') << namn;
  EXPECT_FALSE(fs::exists(a / "ut.csv"));
}

// The commit record's checksum, transcribed here on its own.
std::string Kontrollsumma(const std::string& text) {
  std::uint64_t h = 14695981039346656037ull;
  for (const unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

TEST(Namn, LeftoversOfKilledRunsAndPlantedRecords) {
  Testkatalog k;
  const Projekt p{k / "nat"};
  Kontor(p);
  const Mappbild fore = test::Bild(k.Sokvag());
  const std::string egen = ".dk" + Projektnyckel(p) + "-";
  const std::string annans = ".dk" + Projektnyckel(Projekt{k / "annat"}) + "-0badf00d.tmp";
  auto skriv = [&](const std::string& namn, const std::string& text) {
    SkrivAtomiskt(k / namn, std::vector<std::uint8_t>(text.begin(), text.end()));
  };
  auto journal = [&](const std::string& rader) {
    const std::string t = "DUKTRON-JOURNAL 1\n" + rader;
    return t + "S " + Kontrollsumma(t) + "\n";
  };
  const std::string nyKd2(Sektionspost::kStorlek * 2, '\0');
  struct Fall {
    const char* namn;
    std::string journal;
    bool ny;  // the record is carried out
  };
  const Fall fall[] = {
      {"only leftovers", "", false},
      {"whole record", journal("R .kd2 " + egen + "00000001.tmp\nD .kmd\n"), true},
      {"record cut short", journal("R .kd2 " + egen + "00000001.tmp\nD .kmd\n").substr(0, 60),
       false},
      {"record without its checksum", "DUKTRON-JOURNAL 1\nD .kmd\n", false},
      {"record naming a file outside", journal("R .kd2 ../../x-00000001.tmp\nD .kmd\n"), false},
      {"record naming another extension", journal("D .csv\n"), false},
      {"not a record at all", std::string(100, '\x07'), false},
  };
  for (const Fall& f : fall) {
    SCOPED_TRACE(f.namn);
    skriv(egen + "00000001.tmp", nyKd2);             // named by the record
    skriv(egen + "12345678.tmp", "halvskriven");     // of a killed run
    skriv(annans, "ett annat projekts");             // not this project's
    skriv("nat.kdx", "inte projektets");
    if (!f.journal.empty()) skriv("nat.kj", f.journal);
    { const Projektlas las(p); }
    Mappbild efter = test::Bild(k.Sokvag());
    EXPECT_EQ(efter.erase(annans), 1u);
    EXPECT_EQ(efter.erase("nat.kdx"), 1u);
    Mappbild vantat = fore;
    if (f.ny) {
      vantat["nat.kd2"].assign(nyKd2.begin(), nyKd2.end());
      vantat.erase("nat.kmd");
    }
    EXPECT_EQ(efter, vantat);
    for (const char* ext : {".kd1", ".kd2", ".kmd"})
      if (fore.count(std::string("nat") + ext)) SkrivAtomiskt(p.Fil(ext), fore.at(std::string("nat") + ext));
  }
}

TEST(Namn, TheWindowSeesFilesChangedByAnotherProgram) {
  Testkatalog k;
  const Projekt p{k / "nat"};
  Kontor(p);
  const Projektlager lager;
  auto oppnat = lager.Oppna(p);
  Projektstampel sedd = oppnat.stampel;
  EXPECT_EQ(AndradSedan(p, sedd), std::nullopt);
  // The window's own stores keep its view current.
  oppnat.allman.Anl = "Fönstret";
  lager.SparaAllman(p, oppnat.allman, &sedd);
  EXPECT_EQ(AndradSedan(p, sedd), std::nullopt);

  // Another program stores: the window's next store is refused, naming the
  // file, and writes nothing.
  ASSERT_EQ(KorCli({"calc", p.FilBas.string()}).kod, 0);
  EXPECT_TRUE(AndradSedan(p, sedd).has_value());
  ASSERT_EQ(KorCli({"set", p.FilBas.string(), "SlutTryck=40"}).kod, 0);
  const Mappbild fore = test::Bild(k.Sokvag());
  oppnat.allman.Anl = "Över den andras";
  try {
    lager.SparaAllman(p, oppnat.allman, &sedd);
    ADD_FAILURE() << "stored over another program's change";
  } catch (const AndratFel& e) {
    EXPECT_EQ(e.Fil(), p.Allman());
    EXPECT_TRUE(Har(e.what(), p.Allman().string())) << e.what();
  }
  EXPECT_EQ(test::Bild(k.Sokvag()), fore);
  // Asked and answered: stored over it on purpose.
  sedd = Stampla(p);
  EXPECT_EQ(lager.SparaAllman(p, oppnat.allman, &sedd).Anl, "Över den andras");
  EXPECT_EQ(AndradSedan(p, sedd), std::nullopt);
}

}  // namespace
}  // namespace duktron
