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

#include "actions/berakning.h"
#include "calc/calcl.h"
#include "calc/natbyggare.h"
#include "calc/realflow.h"
#include "check/kontroll.h"
#include "cli/kor.h"
#include "data/csv.h"
#include "data/fel.h"
#include "data/las.h"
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
  };
  return a;
}

// Counts the steps of one kind and acts at the k-th: fails it, fails it
// and every later one, or ends the process right before it.
enum class Satt { Misslyckas, MisslyckasSedan, Stanna };

void Injicera(Filsteg slag, int k, Satt satt) {
  auto antal = std::make_shared<int>(0);
  SattFilstegskontroll([=](Filsteg s, const fs::path&) {
    if (s != slag) return 0;
    ++*antal;
    if (*antal < k) return 0;
    if (satt == Satt::Stanna) ::_exit(0);
    if (satt == Satt::Misslyckas && *antal > k) return 0;
    return EIO;
  });
}

std::array<int, 4> RaknaSteg(const Atgard& a) {
  Testkatalog k(Snabb());
  const Projekt p{k / "nat"};
  a.forbered(p);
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
  a.forbered(p);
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
  for (const Atgard& a : Atgarder()) {
    const Mappbild facit = Facit(a);
    const std::array<int, 4> antal = RaknaSteg(a);
    for (std::size_t slag = 0; slag < 4; ++slag) {
      for (int k = 1; k <= antal[slag]; ++k) {
        for (const Satt satt : {Satt::Stanna, Satt::Misslyckas, Satt::MisslyckasSedan}) {
          const char* sattnamn = satt == Satt::Stanna        ? "stop before"
                                 : satt == Satt::Misslyckas ? "fail"
                                                            : "fail from";
          SCOPED_TRACE(std::string(a.namn) + ": " + sattnamn + " " + kStegnamn[slag] + " " +
                       std::to_string(k) + " of " + std::to_string(antal[slag]));
          Testkatalog kat(Snabb());
          const Projekt p{kat / "nat"};
          a.forbered(p);
          const Mappbild fore = test::Bild(kat.Sokvag());
          int kod = 0;
          if (satt == Satt::Stanna) {
            const pid_t barn = ::fork();
            ASSERT_GE(barn, 0);
            if (barn == 0) {
              const int null = ::open("/dev/null", O_WRONLY);
              ::dup2(null, 1);
              ::dup2(null, 2);
              Injicera(static_cast<Filsteg>(slag), k, satt);
              a.kor(p);
              ::_exit(3);  // every counted step comes before the end
            }
            int status = 0;
            ::waitpid(barn, &status, 0);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            kod = -1;
          } else {
            Injicera(static_cast<Filsteg>(slag), k, satt);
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
          EXPECT_TRUE(ny || SomFore(a, fore, efter))
              << "mixed: " << Lista(efter) << "\nold: " << Lista(fore) << "\nnew: " << Lista(facit);
          if (kod == 0) {
            EXPECT_TRUE(ny) << "reported done but not new";
          }
        }
      }
    }
  }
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

TEST(Avbrott, RealProgramKilledAtRandomMoments) {
  // Short here; DUKTRON_DODA=N kills N times (a long run by hand).
  const char* antalText = std::getenv("DUKTRON_DODA");
  const int antal = antalText ? std::atoi(antalText) : 20;
  struct Kommando {
    const char* namn;
    std::function<std::vector<std::string>(const Projekt&)> argument;
  };
  const std::vector<Kommando> kommandon = {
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
      {"multi-copy",
       [](const Projekt& p) {
         return std::vector<std::string>{"multi-copy", p.FilBas.string(), "--marking", "A",
                                         "--start", "111", "--end", "100", "--connect", "100"};
       }},
      {"copy-in", [](const Projekt& p) {
         return std::vector<std::string>{"copy-in", p.FilBas.string(),
                                         (p.FilBas.parent_path() / "annan").string(),
                                         "--marking", "B"};
       }}};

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
    ASSERT_EQ(r.kod, 0) << c.namn << r.fel << r.ut.substr(0, 2000);
    facit.push_back(test::Bild(k.Sokvag()));
    ASSERT_TRUE(facit.back() != start) << c.namn;
  }

  std::mt19937 slump(std::random_device{}());
  int gammalt = 0, nytt = 0;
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
    const Mappbild efter = test::Bild(k.Sokvag());
    if (efter == start) {
      ++gammalt;
    } else if (efter == facit[c]) {
      ++nytt;
    } else {
      ADD_FAILURE() << kommandon[c].namn << " killed after " << vanta.count()
                    << " us left a mixed project: " << Lista(efter);
    }
  }
  std::cout << antal << " kills: " << gammalt << " left the project as it was, " << nytt
            << " as the command leaves it (times of a whole run, us:";
  for (double t : tid) std::cout << " " << static_cast<long>(t);
  std::cout << ")\n";
}

}  // namespace
}  // namespace duktron
