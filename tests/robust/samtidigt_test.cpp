// Two programs on one project at once: one waits for the other, or refuses
// naming the project; the project ends as the two commands leave it one
// after the other, never mixed, and no command reports work that was lost.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "cli/kor.h"
#include "data/csv.h"
#include "data/fel.h"
#include "data/filer.h"
#include "data/las.h"
#include "robust/robuststod.h"

namespace duktron {
namespace {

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
    for (int i = 0; i < 6; ++i) {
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

}  // namespace
}  // namespace duktron
