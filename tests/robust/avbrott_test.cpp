// Every step of every action that writes a project (write a file's bytes,
// sync, rename, remove) made to fail, or the program stopped right before
// it: after the next action has taken the project's lock, the project is
// wholly as it was or wholly as the action leaves it, and no temporary file
// or commit record is left.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <map>
#include <system_error>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <random>
#include <thread>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "actions/angra.h"
#include "actions/berakning.h"
#include "actions/projektinstallningar.h"
#include "calc/calcl.h"
#include "calc/natbyggare.h"
#include "calc/realflow.h"
#include "check/kontroll.h"
#include "cli/kor.h"
#include "data/csv.h"
#include "data/fel.h"
#include "data/las.h"
#include "data/utfil.h"
#include "actions/projektlager.h"
#include "kommandon.h"
#include "robust/robuststod.h"

namespace duktron {
namespace {

using test::Mappbild;
using test::Natbyggare;
using test::Testkatalog;

// Where syncing costs nothing, so that the hundreds of runs stay quick.
fs::path Snabb() {
  std::error_code ec;
  return fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
}

// A command of duktron-cli in this process, its output swallowed; its exit
// code as the program would give it.
int Cli(int (*kommando)(const cli::Argument&), const cli::Argument& arg) {
  std::ostringstream ut;
  auto* gammal = std::cout.rdbuf(ut.rdbuf());
  int kod = 0;
  try {
    kod = kommando(arg);
  } catch (const DuktronFel&) {
    kod = 2;
  } catch (const cli::Anvandningsfel&) {
    kod = 64;
  }
  std::cout.rdbuf(gammal);
  return kod;
}

int Motor(const std::function<void()>& f) {
  try {
    f();
  } catch (const DuktronFel&) {
    return 2;
  }
  return 0;
}

// The office example, and beside it "annan", a copy of it to copy in.
void KontorOchAnnan(const Projekt& p) {
  test::KopieraKontor(p.FilBas);
  test::KopieraKontor(p.FilBas.parent_path() / "annan");
}

// The undo history of each project a test prepares: made before the
// action, used by it (in a forked child too, which inherits it).
Angrahistorik& Historik(const Projekt& p) {
  static std::map<std::string, Angrahistorik> h;
  return h[p.FilBas.string()];
}

struct Atgard {
  const char* namn;
  std::function<void(const Projekt&)> forbered;
  std::function<int(const Projekt&)> kor;  // 0 when done
  bool nollarBerKlar = false;              // a failed calculation marks its results invalid
  const char* ocksa = nullptr;             // another project the action writes
};

const std::vector<Atgard>& Atgarder() {
  static const std::vector<Atgard> a = {
      {"check",  // an error file and the sorted sections
       test::SkrivGrenUtanFlode,
       [](const Projekt& p) { return Motor([&] { KontrolleraIndata(p); }); }},
      {"calc",  // sections, material, general record; the old adaptation goes
       [](const Projekt& p) {
         test::KortaSpjallGren().Skriv(p);
         KontrolleraIndata(p);
         fs::copy_file(p.Sektioner(), p.Flodesanpassad());
       },
       [](const Projekt& p) { return Motor([&] { BeraknaNat(p, Natslag::Dimensionerat); }); }, true},
      {"adapt", test::SkrivBeraknadGren, [](const Projekt& p) { return Motor([&] { FlodesAnpassning(p); }); }},
      {"import",  // general record and sections; adaptation and errors go
       [](const Projekt& p) {
         test::SkrivBeraknadGren(p);
         fs::copy_file(p.Sektioner(), p.Flodesanpassad());
         SkrivPoster(p.Felfil(), std::vector<Felpost>{Felpost{1, "a", "b", "gammalt fel"}});
         const std::string csv =
             "StartNr;SlutNr;Spjall;Dimension;Langd;Flode;MinStryp;MaxStryp\n"
             "21;1;SPI;125;2;30;0;5\n1;0;;315;10;0;0;0\n";
         SkrivAtomiskt(p.FilBas.parent_path() / "in.csv",
                       std::vector<std::uint8_t>(csv.begin(), csv.end()));
       },
       [](const Projekt& p) {
         return Cli(cli::Importera, {(p.FilBas.parent_path() / "in.csv").string(), p.FilBas.string()});
       }},
      {"set", test::SkrivBeraknadGren,
       [](const Projekt& p) { return Cli(cli::Installningar, {p.FilBas.string(), "SlutTryck=40"}); }},
      {"save as",  // both files under the new name; a leftover of that name goes
       [](const Projekt& p) {
         test::SkrivBeraknadGren(p);
         SkrivAtomiskt(p.FilBas.parent_path() / "kopia.kbl",
                       std::vector<std::uint8_t>(Sektionspost::kStorlek, 0));
       },
       [](const Projekt& p) {
         return Motor([&] { Projektlager().SparaSom(p, Projekt{p.FilBas.parent_path() / "kopia"}); });
       },
       false, "kopia"},
      {"new --force",  // a leftover flow-adapted file of that name goes
       [](const Projekt& p) {
         const std::vector<std::uint8_t> rest(Sektionspost::kStorlek * 2, 0);
         SkrivAtomiskt(p.Flodesanpassad(), rest);
       },
       [](const Projekt& p) { return Cli(cli::Ny, {p.FilBas.string(), "--force"}); }},
      {"save as over a project",  // asked and answered: the other project is replaced
       [](const Projekt& p) {
         test::SkrivBeraknadGren(p);
         test::KopieraKontor(p.FilBas.parent_path() / "kopia");
       },
       [](const Projekt& p) {
         return Motor([&] { Projektlager().SparaSom(p, Projekt{p.FilBas.parent_path() / "kopia"}, true); });
       },
       false, "kopia"},
      {"multi-copy", KontorOchAnnan,
       [](const Projekt& p) {
         return Cli(cli::Multikopiera, {p.FilBas.string(), "--marking", "A", "--start", "111",
                                        "--end", "100", "--connect", "100"});
       }},
      {"copy-in", KontorOchAnnan,
       [](const Projekt& p) {
         return Cli(cli::KopieraIn, {p.FilBas.string(), (p.FilBas.parent_path() / "annan").string(),
                                     "--marking", "B"});
       }},
      {"copy-in refused",  // every number collides: nothing at all is written
       KontorOchAnnan,
       [](const Projekt& p) {
         return Cli(cli::KopieraIn, {p.FilBas.string(), (p.FilBas.parent_path() / "annan").string()}) ==
                        1
                    ? 0
                    : 1;
       }},
      {"settings",  // the settings file and BerKlar 0 together
       test::SkrivBeraknadGren,
       [](const Projekt& p) {
         Projektinstallningar in;
         in.tathetCirk.faktor = 0.5;
         return Motor([&] { SparaInstallningar(p, in); });
       }},
      {"size --apply",  // every changed size, BerKlar 0
       test::SkrivBeraknadGren,
       [](const Projekt& p) {
         return Cli(cli::Dimensionera, {p.FilBas.string(), "--method", "friction", "--target", "0.5",
                                        "--apply"});
       }},
      {"undo",  // a set with settings taken back: every file of the project as before it
       [](const Projekt& p) {
         test::SkrivBeraknadGren(p);
         Angrahistorik& h = Historik(p);
         h = Angrahistorik{};
         h.Andra(p, "Allmänna indata", [&] {
           Cli(cli::Installningar, {p.FilBas.string(), "SlutTryck=40", "TathetCirk=A"});
         });
       },
       [](const Projekt& p) {
         return Motor([&] {
           if (!Historik(p).Angra(p)) throw IOFel("inget att ångra");
         });
       }},
      {"export",  // a plain file beside the project
       test::SkrivBeraknadGren,
       [](const Projekt& p) {
         return Cli(cli::Exportera, {p.FilBas.string(), (p.FilBas.parent_path() / "ut.csv").string()});
       }},
      {"report file",  // what a report's PDF goes through, over an old one
       [](const Projekt& p) {
         test::SkrivBeraknadGren(p);
         SkrivAtomiskt(p.FilBas.parent_path() / "r.pdf", {'g', 'a', 'm', 'm', 'a', 'l'});
       },
       [](const Projekt& p) {
         return Motor([&] {
           SkrivUtfil(p.FilBas.parent_path() / "r.pdf", std::vector<std::uint8_t>(5000, 'n'));
         });
       }},
  };
  return a;
}

// Files beside every action's project that look like its files but are
// not: none of them may ever change.
void Liknande(const fs::path& mapp) {
  for (const char* namn : {"nat.kalkyl.xlsx", "nat.kd2.bak", "nat.k.kd1", "nat.kontor.kd1",
                           "kopia.kontor.kd2", "Custom.kui"})
    SkrivAtomiskt(mapp / namn, std::vector<std::uint8_t>(namn, namn + 9));
}

void Forbered(const Atgard& a, const Projekt& p) {
  a.forbered(p);
  Liknande(p.FilBas.parent_path());
}

// Counts the steps of one kind and acts at the k-th: fails it with `fel`,
// fails it and every later one, ends the process right before it, or lets
// it run and ends the process right before the step after it (of any kind;
// after the last step the action simply ends).
enum class Satt { Misslyckas, MisslyckasSedan, Stanna, StannaEfter };

void Injicera(Filsteg slag, int k, Satt satt, int fel) {
  auto antal = std::make_shared<int>(0);
  auto efter = std::make_shared<bool>(false);
  SattFilstegskontroll([=](Filsteg s, const fs::path&) {
    if (*efter) ::_exit(0);
    if (s != slag) return 0;
    ++*antal;
    if (*antal < k) return 0;
    if (satt == Satt::Stanna) ::_exit(0);
    if (satt == Satt::StannaEfter) {
      *efter = true;
      return 0;
    }
    if (satt == Satt::Misslyckas && *antal > k) return 0;
    return fel;
  });
}

// The causes every step is made to fail with: here the first; all of them
// with DUKTRON_ALLA_FEL=1 (the whole attack, by hand).
std::vector<int> Felorsaker() {
  if (std::getenv("DUKTRON_ALLA_FEL")) return {EIO, ENOSPC, EXDEV, EACCES};
  return {EIO};
}

std::array<int, 4> RaknaSteg(const Atgard& a) {
  Testkatalog k(Snabb());
  const Projekt p{k / "nat"};
  Forbered(a, p);
  std::array<int, 4> n{};
  SattFilstegskontroll([&](Filsteg s, const fs::path&) {
    ++n[static_cast<std::size_t>(s)];
    return 0;
  });
  const int kod = a.kor(p);
  SattFilstegskontroll({});
  EXPECT_EQ(kod, 0) << a.namn;
  return n;
}

Mappbild Facit(const Atgard& a) {
  Testkatalog k(Snabb());
  const Projekt p{k / "nat"};
  Forbered(a, p);
  EXPECT_EQ(a.kor(p), 0) << a.namn;
  return test::Bild(k.Sokvag());
}

// As it was, or (a failed calculation) as it was with BerKlar 0.
bool SomFore(const Atgard& a, const Mappbild& fore, const Mappbild& efter) {
  if (efter == fore) return true;
  if (!a.nollarBerKlar || !fore.count("nat.kd1") || !efter.count("nat.kd1")) return false;
  Mappbild noll = fore;
  Allmanpost allman = AvkodaAllman(fore.at("nat.kd1"), "nat.kd1");
  allman.BerKlar = 0;
  Koda(allman, noll["nat.kd1"].data());
  return efter == noll;
}

std::string Lista(const Mappbild& b) {
  std::string t;
  for (const auto& [namn, bytes] : b) t += namn + " (" + std::to_string(bytes.size()) + ") ";
  return t;
}

const char* const kStegnamn[] = {"write", "sync", "rename", "remove"};

TEST(Avbrott, EveryStepOfEveryActionFailsOrStops) {
  struct Tal {
    int korningar = 0, holl = 0, brast = 0;
  };
  std::map<std::string, Tal> tal;  // per action and way
  for (const Atgard& a : Atgarder()) {
    const Mappbild facit = Facit(a);
    const std::array<int, 4> antal = RaknaSteg(a);
    for (std::size_t slag = 0; slag < 4; ++slag) {
      for (int k = 1; k <= antal[slag]; ++k) {
        struct Satt_ {
          Satt satt;
          int fel;
          std::string namn;
        };
        // Stopped after a step is mostly stopped before the next one; here
        // only after the last step of its kind, all of them by hand.
        std::vector<Satt_> satten{{Satt::Stanna, 0, "stop before"}};
        if (k == antal[slag] || std::getenv("DUKTRON_ALLA_FEL"))
          satten.push_back({Satt::StannaEfter, 0, "stop after"});
        for (const int fel : Felorsaker()) {
          const std::string orsak = std::error_code(fel, std::generic_category()).message();
          satten.push_back({Satt::Misslyckas, fel, "fail (" + orsak + ")"});
          satten.push_back({Satt::MisslyckasSedan, fel, "fail from (" + orsak + ")"});
        }
        for (const Satt_& satt : satten) {
          SCOPED_TRACE(std::string(a.namn) + ": " + satt.namn + " " + kStegnamn[slag] + " " +
                       std::to_string(k) + " of " + std::to_string(antal[slag]));
          Testkatalog kat(Snabb());
          const Projekt p{kat / "nat"};
          Forbered(a, p);
          const Mappbild fore = test::Bild(kat.Sokvag());
          int kod = 0;
          if (satt.satt == Satt::Stanna || satt.satt == Satt::StannaEfter) {
            const pid_t barn = ::fork();
            ASSERT_GE(barn, 0);
            if (barn == 0) {
              const int null = ::open("/dev/null", O_WRONLY);
              ::dup2(null, 1);
              ::dup2(null, 2);
              Injicera(static_cast<Filsteg>(slag), k, satt.satt, 0);
              a.kor(p);
              ::_exit(3);  // after the last step: the action ended by itself
            }
            int status = 0;
            ::waitpid(barn, &status, 0);
            ASSERT_TRUE(WIFEXITED(status) &&
                        (WEXITSTATUS(status) == 0 ||
                         (satt.satt == Satt::StannaEfter && WEXITSTATUS(status) == 3)))
                << status;
            kod = -1;
          } else {
            Injicera(static_cast<Filsteg>(slag), k, satt.satt, satt.fel);
            kod = a.kor(p);
            SattFilstegskontroll({});
          }
          // The next action tidies up as it takes the lock.
          { const Projektlas las(p); }
          if (a.ocksa) {
            const Projektlas las(Projekt{kat / a.ocksa});
          }
          const Mappbild efter = test::Bild(kat.Sokvag());
          const bool ny = efter == facit;
          const bool held = (ny || SomFore(a, fore, efter)) && (kod != 0 || ny);
          Tal& t = tal[std::string(a.namn) + ", " + satt.namn.substr(0, satt.namn.find(" ("))];
          ++t.korningar;
          ++(held ? t.holl : t.brast);
          EXPECT_TRUE(ny || SomFore(a, fore, efter))
              << "mixed: " << Lista(efter) << "\nold: " << Lista(fore) << "\nnew: " << Lista(facit);
          if (kod == 0) {
            EXPECT_TRUE(ny) << "reported done but not new";
          }
        }
      }
    }
  }
  int korningar = 0, brast = 0;
  for (const auto& [namn, t] : tal) {
    korningar += t.korningar;
    brast += t.brast;
    if (std::getenv("DUKTRON_ALLA_FEL"))
      std::cout << "  " << namn << ": " << t.korningar << " runs, " << t.holl << " held, "
                << t.brast << " broken\n";
  }
  std::cout << korningar << " runs stopped or failed at a step: " << korningar - brast
            << " held, " << brast << " broken\n";
}

TEST(Avbrott, ARefusedCopyInWritesNothing) {
  // Not one step: nothing a kill or a fault could cut short.
  const Atgard* refused = nullptr;
  for (const Atgard& a : Atgarder())
    if (std::string(a.namn) == "copy-in refused") refused = &a;
  ASSERT_NE(refused, nullptr);
  EXPECT_EQ(RaknaSteg(*refused), (std::array<int, 4>{0, 0, 0, 0}));
  Testkatalog k(Snabb());
  const Projekt p{k / "nat"};
  Forbered(*refused, p);
  SkrivPoster(p.Felfil(), std::vector<Felpost>{Felpost{1, "1", "2", "kontrollens fel"}});
  const Mappbild fore = test::Bild(k.Sokvag());
  EXPECT_EQ(refused->kor(p), 0);
  EXPECT_EQ(test::Bild(k.Sokvag()), fore);
}

pid_t Starta(const std::vector<std::string>& argument) {
  std::vector<std::string> alla{DUKTRON_CLI};
  alla.insert(alla.end(), argument.begin(), argument.end());
  std::vector<char*> argv;
  for (auto& a : alla) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

// A PDF written to its end: its header, and its end marker in the last
// bytes (a line end may follow).
bool HelPdf(const std::vector<std::uint8_t>& b) {
  const std::string text(b.begin(), b.end());
  return text.rfind("%PDF-", 0) == 0 &&
         text.find("%%EOF", text.size() < 16 ? 0 : text.size() - 16) != std::string::npos;
}

TEST(Avbrott, RealProgramKilledAtRandomMoments) {
  // Short here; DUKTRON_DODA=N kills N times (a long run by hand).
  const char* antalText = std::getenv("DUKTRON_DODA");
  const int antal = antalText ? std::atoi(antalText) : 20;
  struct Kommando {
    const char* namn;
    std::function<std::vector<std::string>(const Projekt&)> argument;
    int kod = 0;          // its exit code run whole
    bool andrar = true;   // whether it changes the folder
  };
  std::vector<Kommando> kommandon = {
      {"calc", [](const Projekt& p) { return std::vector<std::string>{"calc", p.FilBas.string()}; }},
      {"adapt", [](const Projekt& p) { return std::vector<std::string>{"adapt", p.FilBas.string()}; }},
      {"import",
       [](const Projekt& p) {
         return std::vector<std::string>{"import", (p.FilBas.parent_path() / "in.csv").string(),
                                         p.FilBas.string()};
       }},
      {"set", [](const Projekt& p) {
         return std::vector<std::string>{"set", p.FilBas.string(), "SlutTryck=40", "Anl=Ny"};
       }},
      // The general record and the settings file in one commit.
      {"set with settings",
       [](const Projekt& p) {
         return std::vector<std::string>{"set", p.FilBas.string(), "SlutTryck=45",
                                         "TathetCirk=A", "Rmax=1.5", "Byggnadstyp=industri"};
       }},
      // Every changed size in one commit.
      {"size --apply",
       [](const Projekt& p) {
         return std::vector<std::string>{"size", p.FilBas.string(), "--method", "friction",
                                         "--target", "0.5", "--apply"};
       }},
      {"multi-copy",
       [](const Projekt& p) {
         return std::vector<std::string>{"multi-copy", p.FilBas.string(), "--marking", "A",
                                         "--start", "111", "--end", "100", "--connect", "100"};
       }},
      {"copy-in", [](const Projekt& p) {
         return std::vector<std::string>{"copy-in", p.FilBas.string(),
                                         (p.FilBas.parent_path() / "annan").string(),
                                         "--marking", "B"};
       }},
      {"copy-in refused",  // every number collides
       [](const Projekt& p) {
         return std::vector<std::string>{"copy-in", p.FilBas.string(),
                                         (p.FilBas.parent_path() / "annan").string()};
       },
       1, false},
      {"new --force",
       [](const Projekt& p) { return std::vector<std::string>{"new", p.FilBas.string(), "--force"}; }},
      {"export", [](const Projekt& p) {
         return std::vector<std::string>{"export", p.FilBas.string(),
                                         (p.FilBas.parent_path() / "ut.csv").string()};
       }}};
  if (fs::exists(fs::path(DUKTRON_CLI).parent_path() / "duktron-rapport"))
    kommandon.push_back({"report", [](const Projekt& p) {
                           return std::vector<std::string>{
                               "report", "indata", p.FilBas.string(), "-o",
                               (p.FilBas.parent_path() / "r.pdf").string()};
                         }});

  // The project every run starts from: the office example, its flows
  // changed behind the results' back so that a new calculation writes other
  // results; the CSV holds other flows again. On the disk, not in memory:
  // syncing is what takes the time, so most kills land inside a commit.
  Testkatalog mall;
  const Projekt mallP{mall / "nat"};
  for (const char* ext : {".kd1", ".kd2", ".kmd"}) {
    const auto bytes =
        LasBytes(fs::path(DUKTRON_KALLKOD) / "examples/kontor" / (std::string("kontor") + ext));
    SkrivAtomiskt(mallP.Fil(ext), bytes);
    SkrivAtomiskt(mall / (std::string("annan") + ext), bytes);  // what copy-in copies
  }
  {
    Sektionsfil s = LasSektionsfil(mallP.Sektioner());
    for (auto& sek : s) sek.Flode *= 1.1f;
    SkrivSektionsfil(mallP.Sektioner(), s);
    for (auto& sek : s) sek.Flode *= 1.1f;
    const std::string csv = SkrivSektionerCsv(s);
    SkrivAtomiskt(mall / "in.csv", std::vector<std::uint8_t>(csv.begin(), csv.end()));
  }
  const Mappbild start = test::Bild(mall.Sokvag());
  auto kopia = [&](const Testkatalog& k) {
    for (const auto& [namn, bytes] : start) SkrivAtomiskt(k / namn, bytes);
  };

  // What each command leaves, and how long it takes.
  std::vector<Mappbild> facit;
  std::vector<double> tid;
  for (const Kommando& c : kommandon) {
    Testkatalog k;
    kopia(k);
    const auto t0 = std::chrono::steady_clock::now();
    const test::Korning r = test::KorCli(c.argument(Projekt{k / "nat"}));
    tid.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    ASSERT_EQ(r.kod, c.kod) << c.namn << r.fel << r.ut.substr(0, 2000);
    facit.push_back(test::Bild(k.Sokvag()));
    ASSERT_EQ(facit.back() != start, c.andrar) << c.namn;
  }

  std::mt19937 slump(std::random_device{}());
  int gammalt = 0, nytt = 0;
  std::map<std::string, std::array<int, 3>> per;  // as it was, as left, mixed
  for (int i = 0; i < antal; ++i) {
    const std::size_t c = static_cast<std::size_t>(i) % kommandon.size();
    Testkatalog k;
    kopia(k);
    const Projekt p{k / "nat"};
    const auto vanta = std::chrono::microseconds(static_cast<long>(
        std::uniform_real_distribution<double>(0, 1.2 * tid[c])(slump)));
    const pid_t pid = Starta(kommandon[c].argument(p));
    std::this_thread::sleep_for(vanta);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    // The next action, a real one, tidies up.
    const test::Korning visa = test::KorCli({"export", p.FilBas.string(), "/dev/null"});
    EXPECT_EQ(visa.kod, 0) << visa.fel;
    // copy-in holds the project it copies from too: its next action tidies
    // the lock file the kill left there.
    EXPECT_EQ(test::KorCli({"export", (k / "annan").string(), "/dev/null"}).kod, 0);
    Mappbild efter = test::Bild(k.Sokvag());
    // A PDF carries the moment it was made: a whole one is the report's.
    if (auto pdf = efter.find("r.pdf"); pdf != efter.end() && facit[c].count("r.pdf") &&
                                        HelPdf(pdf->second))
      pdf->second = facit[c].at("r.pdf");
    auto& t = per[kommandon[c].namn];
    if (efter == start) {
      ++gammalt;
      ++t[0];
    } else if (efter == facit[c]) {
      ++nytt;
      ++t[1];
    } else {
      ++t[2];
      ADD_FAILURE() << kommandon[c].namn << " killed after " << vanta.count()
                    << " us left a mixed project: " << Lista(efter);
    }
  }
  std::cout << antal << " kills: " << gammalt << " left the project as it was, " << nytt
            << " as the command leaves it (times of a whole run, us:";
  for (double t : tid) std::cout << " " << static_cast<long>(t);
  std::cout << ")\n";
  if (antalText)
    for (const auto& [namn, t] : per)
      std::cout << "  " << namn << ": " << t[0] + t[1] + t[2] << " kills, " << t[0] + t[1]
                << " held (" << t[0] << " old, " << t[1] << " new), " << t[2] << " broken\n";
}

}  // namespace
}  // namespace duktron
