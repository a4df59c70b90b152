// The printed reports of a calculated 1000-section network: the report
// logic alone (a surface that draws nothing) and the whole road to a PDF
// file through Qt, for each report that grows with the network; and one run
// of `duktron-cli report resultat` as a batch would start it.
//
//   build/bench/bench_rapport
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "actions/berakning.h"
#include "actions/bild.h"
#include "calc/calcl.h"
#include "check/kontroll.h"
#include "data/filer.h"
#include "natgenerator.h"
#include "reports/canvas.h"
#include "reports/qt/qtcanvas.h"
#include "reports/utskrift.h"

using namespace duktron;

extern char** environ;

namespace {

fs::path Arbetsmapp() {
  static const fs::path mapp = [] {
    auto m = fs::temp_directory_path() / ("duktron-bench-rapport-" + std::to_string(::getpid()));
    fs::create_directories(m);
    return m;
  }();
  return mapp;
}

// A checked and calculated network of n sections; its flow-adapted file is
// a copy (the report reads both files whatever they hold).
Projekt Forbered(int n) {
  const Projekt p{Arbetsmapp() / ("nat" + std::to_string(n))};
  Allmanpost a = StandardAllman();
  a.SystemTyp = 'T';
  a.SlutTryck = 50;
  a.Anl = "Mätning";
  SkrivAllman(p.Allman(), a);
  SkrivSektionsfil(p.Sektioner(), bench::GenereraNat(n, false, bench::Ordning::Slumpad, 4711u));
  if (!KontrolleraIndata(p).fel.empty()) {
    std::fprintf(stderr, "nätet har fel\n");
    std::exit(1);
  }
  BeraknaNat(p, Natslag::Dimensionerat);
  fs::copy_file(p.Sektioner(), p.Flodesanpassad(), fs::copy_options::overwrite_existing);
  return p;
}

const Projekt& Nat1000() {
  static const Projekt p = Forbered(1000);
  return p;
}

rapport::Utskriftsval Val(const Projekt& p) {
  return rapport::UtskriftsvalFran(LasAllman(p.Allman()), false);
}

void Logik(benchmark::State& st, rapport::Rapport r) {
  const Projekt& p = Nat1000();
  const auto val = Val(p);
  for (auto _ : st) {
    // The snapshot is read as the window and duktron-rapport read it, once per report.
    const Projektbild bild = LasBild(p);
    rapport::TomCanvas c;
    rapport::SkrivRapport(c, bild, r, false, val);
  }
}

void Pdf(benchmark::State& st, rapport::Rapport r) {
  const Projekt& p = Nat1000();
  const auto val = Val(p);
  const fs::path ut = Arbetsmapp() / "rapport.pdf";
  for (auto _ : st) {
    const Projektbild bild = LasBild(p);
    rapport::SkrivPdf(ut, [&](rapport::Canvas& c) { rapport::SkrivRapport(c, bild, r, false, val); });
  }
  st.counters["kB"] = static_cast<double>(fs::file_size(ut)) / 1024.0;
}

// The batch road: duktron-cli checks, then starts the Qt-linked report part.
void Cli(benchmark::State& st) {
  const Projekt& p = Nat1000();
  const std::string ut = (Arbetsmapp() / "cli.pdf").string();
  std::vector<std::string> alla{DUKTRON_CLI, "report", "resultat", p.FilBas.string(), "-o", ut};
  std::vector<char*> argv;
  for (auto& a : alla) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto _ : st) {
    pid_t pid;
    if (posix_spawn(&pid, DUKTRON_CLI, nullptr, nullptr, argv.data(), environ) != 0) {
      st.SkipWithError("duktron-cli startar inte");
      return;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      st.SkipWithError("duktron-cli report misslyckades");
      return;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qargc = 1;
  QGuiApplication app(qargc, argv);
  using R = rapport::Rapport;
  for (const auto& [namn, r] : {std::pair{"resultat", R::Resultat}, std::pair{"indata", R::Indata},
                                std::pair{"material", R::Material},
                                std::pair{"flodesbalans", R::Flodesbalans}}) {
    benchmark::RegisterBenchmark((std::string("logik/") + namn + "/1000").c_str(), Logik, r)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("pdf/") + namn + "/1000").c_str(), Pdf, r)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("cli/report resultat/1000", Cli)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code fel;
  fs::remove_all(Arbetsmapp(), fel);
  return 0;
}
