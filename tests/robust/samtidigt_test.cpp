// Two programs on one project at once: one waits for the other, or refuses
// naming the project; the project ends as the two commands leave it one
// after the other, never mixed, and no command reports work that was lost.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "actions/berakning.h"
#include "actions/projektlager.h"
#include "cli/kor.h"
#include "data/csv.h"
#include "data/fel.h"
#include "data/filer.h"
#include "data/filstod.h"
#include "data/las.h"
#include "kommandon.h"
#include "robust/robuststod.h"

namespace duktron {
namespace {

// Runs here quickly; DUKTRON_PAR=N runs every pair N times (a long run by
// hand), and the figures are printed.
int Antal(int ci) {
  const char* text = std::getenv("DUKTRON_PAR");
  return text ? std::max(1, std::atoi(text)) : ci;
}

using test::Mappbild;
using test::Testkatalog;

using Kommando = std::function<std::vector<std::string>(const Projekt&)>;

// The office example, calculated, with a CSV of other flows beside it.
void Kontor(const Projekt& p) {
  test::KopieraKontor(p.FilBas);
  Sektionsfil s = LasSektionsfil(p.Sektioner());
  for (auto& sek : s) sek.Flode *= 1.2f;
  const std::string csv = SkrivSektionerCsv(s);
  SkrivAtomiskt(p.FilBas.parent_path() / "in.csv",
                std::vector<std::uint8_t>(csv.begin(), csv.end()));
}

// The folder after the commands, run one after the other.
Mappbild EnEfterEn(const std::vector<Kommando>& kommandon) {
  Testkatalog k;
  const Projekt p{k / "nat"};
  Kontor(p);
  for (const auto& c : kommandon) EXPECT_EQ(test::KorCli(c(p)).kod, 0);
  return test::Bild(k.Sokvag());
}

bool Upptaget(const test::Korning& k, const Projekt& p) {
  return k.kod == 2 && k.fel.find("används av en annan åtgärd") != std::string::npos &&
         k.fel.find(p.FilBas.string()) != std::string::npos;
}

TEST(Samtidigt, TwoCommandsOnOneProject) {
  const Kommando calc = [](const Projekt& p) {
    return std::vector<std::string>{"calc", p.FilBas.string()};
  };
  const Kommando import = [](const Projekt& p) {
    return std::vector<std::string>{"import", (p.FilBas.parent_path() / "in.csv").string(),
                                    p.FilBas.string()};
  };
  const Kommando set = [](const Projekt& p) {
    return std::vector<std::string>{"set", p.FilBas.string(), "SlutTryck=40"};
  };
  struct Par {
    const char* namn;
    Kommando a, b;
  };
  for (const Par& par : {Par{"calc beside import", calc, import}, Par{"calc beside set", calc, set}}) {
    SCOPED_TRACE(par.namn);
    const Mappbild baraA = EnEfterEn({par.a}), baraB = EnEfterEn({par.b});
    const Mappbild ab = EnEfterEn({par.a, par.b}), ba = EnEfterEn({par.b, par.a});
    for (int i = 0; i < Antal(6); ++i) {
      Testkatalog k;
      const Projekt p{k / "nat"};
      Kontor(p);
      test::Korning ra, rb;
      std::thread ta([&] { ra = test::KorCli(par.a(p)); });
      std::thread tb([&] { rb = test::KorCli(par.b(p)); });
      ta.join();
      tb.join();
      const Mappbild efter = test::Bild(k.Sokvag());
      ASSERT_TRUE(ra.kod == 0 || Upptaget(ra, p)) << ra.kod << " " << ra.fel;
      ASSERT_TRUE(rb.kod == 0 || Upptaget(rb, p)) << rb.kod << " " << rb.fel;
      if (ra.kod == 0 && rb.kod == 0) {
        EXPECT_TRUE(efter == ab || efter == ba) << "mixed or lost";
      } else if (ra.kod == 0) {
        EXPECT_TRUE(efter == baraA);
      } else if (rb.kod == 0) {
        EXPECT_TRUE(efter == baraB);
      }
    }
  }
}

TEST(Samtidigt, ASecondCommandWaitsThenRefusesNamingTheProject) {
  Testkatalog k;
  const Projekt p{k / "nat"};
  Kontor(p);
  const Mappbild fore = test::Bild(k.Sokvag());
  {
    const Projektlas las(p);
    const auto t0 = std::chrono::steady_clock::now();
    const test::Korning r = test::KorCli({"set", p.FilBas.string(), "SlutTryck=40"});
    EXPECT_GE(std::chrono::steady_clock::now() - t0, kLasVantan);
    EXPECT_TRUE(Upptaget(r, p)) << r.kod << " " << r.fel;
    EXPECT_EQ(r.ut, "");
  }
  EXPECT_EQ(test::Bild(k.Sokvag()), fore);
  // Let go, the project is free and its folder holds no lock file.
  EXPECT_EQ(test::KorCli({"set", p.FilBas.string(), "SlutTryck=40"}).kod, 0);
  EXPECT_FALSE(fs::exists(Lasfil(p)));
}

// The copy commands hold both projects they read: the one copied into, and
// for copy-in the one copied from.
TEST(Samtidigt, CopiesRefuseAProjectAnotherProgramHolds) {
  Testkatalog k;
  const Projekt p{k / "nat"}, annan{k / "annan"};
  Kontor(p);
  Kontor(annan);
  const Mappbild fore = test::Bild(k.Sokvag());
  struct Fall {
    const char* namn;
    Projekt last;
    std::vector<std::string> kommando;
  };
  for (const Fall& f :
       {Fall{"multi-copy", p,
             {"multi-copy", p.FilBas.string(), "--marking", "A", "--start", "1", "--end", "2",
              "--connect", "2"}},
        Fall{"copy-in from a held project", annan,
             {"copy-in", p.FilBas.string(), annan.FilBas.string(), "--marking", "B"}}}) {
    SCOPED_TRACE(f.namn);
    const Projektlas las(f.last);
    const test::Korning r = test::KorCli(f.kommando);
    EXPECT_TRUE(Upptaget(r, f.last)) << r.kod << " " << r.fel;
  }
  EXPECT_EQ(test::Bild(k.Sokvag()), fore);
}

TEST(Samtidigt, LockWithinOneProgramIsTakenAgain) {
  Testkatalog k;
  const Projekt p{k / "nat"};
  Kontor(p);
  const Projektlas yttre(p);
  { const Projektlas inre(p); }  // an action that calls another
  EXPECT_TRUE(fs::exists(Lasfil(p)));

  // To another process the lock file is locked.
  const int fd = ::open(Lasfil(p).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
  ::close(fd);
}

TEST(Samtidigt, OneProjectThroughLinksAndDirectly) {
  // Two programs set different fields at once, one through a folder of
  // links to the project's files and one directly: one lock, both fields
  // land (or one waits past its patience and refuses, naming the project).
  const int antal = Antal(10);
  int bada = 0, upptagna = 0, forlorade = 0;
  for (int i = 0; i < antal; ++i) {
    Testkatalog r, v;
    const Projekt R{r / "nat"}, V{v / "nat"};
    Kontor(R);
    for (const char* ext : {".kd1", ".kd2", ".kmd"})
      fs::create_symlink(R.FilBas.string() + ext, V.FilBas.string() + ext);
    test::Korning ra, rb;
    std::thread ta([&] { ra = test::KorCli({"set", V.FilBas.string(), "Anl=Via länkar"}); });
    std::thread tb([&] { rb = test::KorCli({"set", R.FilBas.string(), "Sign=Direkt"}); });
    ta.join();
    tb.join();
    ASSERT_TRUE(ra.kod == 0 || Upptaget(ra, V)) << ra.kod << " " << ra.fel;
    ASSERT_TRUE(rb.kod == 0 || Upptaget(rb, R)) << rb.kod << " " << rb.fel;
    const Allmanpost a = LasAllman(R.Allman());
    const bool tappad = (ra.kod == 0 && a.Anl != "Via länkar") || (rb.kod == 0 && a.Sign != "Direkt");
    forlorade += tappad;
    upptagna += ra.kod != 0 || rb.kod != 0;
    bada += !tappad && ra.kod == 0 && rb.kod == 0;
    EXPECT_FALSE(tappad) << "a set was lost";
    EXPECT_TRUE(fs::is_symlink(V.Allman()));
  }
  std::cout << antal << " pairs through links and directly: " << bada << " both stored, "
            << upptagna << " one refused as busy, " << forlorade << " lost a set\n";
}

// A child process whose file system refuses locks (ENOLCK, through the
// lock's seam), running a command of duktron-cli in it; its exit code, and
// its message in `fel`.
int UtanLasIBarn(const fs::path& fel, bool utanLas,
                 int (*kommando)(const cli::Argument&), const cli::Argument& arg) {
  const pid_t barn = ::fork();
  if (barn == 0) {
    SattLaskontroll([](const fs::path&) { return ENOLCK; });
    SattUtanLas(utanLas);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    int kod = 0;
    try {
      kod = kommando(arg);
    } catch (const DuktronFel& e) {
      std::ofstream(fel) << e.what();  // not through a lock: there is none here
      kod = 2;
    } catch (...) {
      kod = 70;
    }
    ::_exit(kod);
  }
  int status = 0;
  ::waitpid(barn, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

TEST(Samtidigt, AFileSystemWithoutLocksRefusesUnlessTold) {
  Testkatalog k, meddelanden;
  const Projekt p{k / "nat"};
  Kontor(p);
  const Mappbild fore = test::Bild(k.Sokvag());
  const std::string bas = p.FilBas.string(), csv = (k / "in.csv").string();
  struct Fall {
    const char* namn;
    int (*kommando)(const cli::Argument&);
    cli::Argument arg;
  };
  const Fall fall[] = {{"calc", cli::Berakna, {bas}},
                       {"set", cli::Installningar, {bas, "SlutTryck=40"}},
                       {"import", cli::Importera, {csv, bas}},
                       {"show", cli::Visa, {bas}}};
  for (const Fall& f : fall) {
    SCOPED_TRACE(f.namn);
    const fs::path fel = meddelanden / f.namn;
    EXPECT_EQ(UtanLasIBarn(fel, false, f.kommando, f.arg), 2);
    const auto text = LasBytes(fel);
    const std::string t(text.begin(), text.end());
    EXPECT_TRUE(t.find("tillåter inga lås") != std::string::npos) << t;
    EXPECT_TRUE(t.find(bas) != std::string::npos) << t;
    EXPECT_TRUE(t.find("--utan-las") != std::string::npos) << t;
    EXPECT_EQ(test::Bild(k.Sokvag()), fore);
  }
  // Commands in pairs: both refuse, so neither loses the other's work.
  const int antal = Antal(4);
  int orort = 0;
  for (int i = 0; i < antal; ++i) {
    int a = -1, b = -1;
    std::thread ta([&] { a = UtanLasIBarn(meddelanden / "a", false, cli::Berakna, {bas}); });
    std::thread tb([&] {
      b = UtanLasIBarn(meddelanden / "b", false, cli::Installningar, {bas, "SlutTryck=40"});
    });
    ta.join();
    tb.join();
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
    orort += test::Bild(k.Sokvag()) == fore;
  }
  EXPECT_EQ(orort, antal);
  std::cout << antal << " pairs without locks: " << orort << " left the project untouched\n";
  // Told that no one else works on it, the command goes on.
  EXPECT_EQ(UtanLasIBarn(meddelanden / "c", true, cli::Installningar, {bas, "SlutTryck=40"}), 0);
  EXPECT_EQ(LasAllman(p.Allman()).SlutTryck, 40.0f);
}

TEST(Samtidigt, APlainFileIsWrittenWhereTheFileSystemHasNoLocks) {
  // One rename replaces a plain file (the user file, an export) whole, so
  // it is written without a lock rather than not at all; a project still
  // refuses. Unlocked, no one can tell a live writer's temporary from a
  // killed one's: none is removed.
  struct Seam {
    Seam() { SattLaskontroll([](const fs::path&) { return ENOLCK; }); }
    ~Seam() { SattLaskontroll(nullptr); }
  } seam;
  Testkatalog k;
  const fs::path fil = k / "Custom.kui";
  const fs::path tmp = k / (".df" + filstod::Nyckel("F", fil) + "-0123abcd.tmp");
  SkrivAtomiskt(tmp, {9});
  SkrivAtomiskt(fil, {1, 2, 3});
  EXPECT_EQ(LasBytes(fil), (std::vector<std::uint8_t>{1, 2, 3}));
  const test::Mappbild facit{{tmp.filename().string(), {9}}, {"Custom.kui", {1, 2, 3}}};
  EXPECT_EQ(test::Bild(k.Sokvag()), facit);  // no lock file left either
  const Projekt p{k / "nat"};
  EXPECT_THROW(SkrivAtomiskt(p.Allman(), {1}), LasVagratFel);
  EXPECT_FALSE(fs::exists(p.Allman()));
}

TEST(Samtidigt, TheUtanLasOptionIsSaidOnStandardError) {
  Testkatalog k;
  const Projekt p{k / "nat"};
  Kontor(p);
  for (const std::vector<std::string>& arg :
       {std::vector<std::string>{"set", "--utan-las", p.FilBas.string(), "SlutTryck=40"},
        std::vector<std::string>{"--utan-las", "set", p.FilBas.string(), "SlutTryck=41"}}) {
    const test::Korning r = test::KorCli(arg);
    EXPECT_EQ(r.kod, 0) << r.fel;
    EXPECT_TRUE(r.fel.find("--utan-las") != std::string::npos) << r.fel;
  }
  EXPECT_EQ(LasAllman(p.Allman()).SlutTryck, 41.0f);
  EXPECT_FALSE(fs::exists(Lasfil(p)));
}

TEST(Samtidigt, BeraknaInterleavedWithAnImport) {
  // "&Beräkna" stopped between its check and its calculation while
  // duktron-cli imports a network with an input error: the import waits
  // for the whole action, and the results are never marked valid for the
  // imported network.
  Testkatalog k;
  const Projekt p{k / "nat"};
  Kontor(p);
  Sektionsfil felaktig = test::KortaSpjallGren().Sektioner();
  felaktig[4].Flode = 0;  // a terminal without flow
  const std::string csv = SkrivSektionerCsv(felaktig);
  SkrivAtomiskt(k / "fel.csv", std::vector<std::uint8_t>(csv.begin(), csv.end()));
  const auto kd2 = LasBytes(p.Sektioner());

  test::Korning import;
  std::thread t;
  bool stannade = false;
  const Berakning b = Berakna(p, {}, [&](Berakningssteg steg) {
    if (steg != Berakningssteg::Berakning) return;
    stannade = true;
    t = std::thread(
        [&] { import = test::KorCli({"import", (k / "fel.csv").string(), p.FilBas.string()}); });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(LasBytes(p.Sektioner()), kd2) << "the import did not wait";
  });
  t.join();
  ASSERT_TRUE(stannade);
  EXPECT_EQ(b.stopp, Berakningsstopp::Ingen);
  ASSERT_EQ(import.kod, 0) << import.fel;
  EXPECT_EQ(LasSektionsfil(p.Sektioner()).size(), felaktig.size());
  EXPECT_EQ(LasAllman(p.Allman()).BerKlar, 0);
  EXPECT_EQ(test::KorCli({"show", p.FilBas.string()}).kod, 1);
  // The next "Beräkna" finds the error and marks nothing valid.
  const Berakning igen = Berakna(p, {});
  EXPECT_EQ(igen.stopp, Berakningsstopp::Indatafel);
  EXPECT_EQ(LasAllman(p.Allman()).BerKlar, 0);
}

TEST(Samtidigt, TheWindowsGeneralStoreAfterAnImport) {
  // The window has the calculated project open; duktron-cli imports a new
  // network; the window stores its general page over that change ("Ja" to
  // "har ändrats av ett annat program"). The page's BerKlar 1 is never
  // stored: the network on disk has no results.
  Testkatalog k;
  const Projekt p{k / "nat"};
  Kontor(p);
  const Projektlager lager;
  const auto oppnat = lager.Oppna(p);
  ASSERT_EQ(oppnat.allman.BerKlar, 1);
  Projektstampel sedd = oppnat.stampel;
  ASSERT_EQ(test::KorCli({"import", (k / "in.csv").string(), p.FilBas.string()}).kod, 0);
  Allmanpost sida = oppnat.allman;
  sida.Anl = "Fönstret";
  EXPECT_THROW(lager.SparaAllman(p, sida, &sedd), AndratFel);
  sedd = Stampla(p);
  EXPECT_EQ(lager.SparaAllman(p, sida, &sedd).BerKlar, 0);
  const Allmanpost a = LasAllman(p.Allman());
  EXPECT_EQ(a.BerKlar, 0);
  EXPECT_EQ(a.Anl, "Fönstret");
  EXPECT_EQ(test::KorCli({"show", p.FilBas.string()}).kod, 1);
}

}  // namespace
}  // namespace duktron
