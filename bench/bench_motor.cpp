// The engine against the I/O floor: loading a project's files and writing
// them back. Every measure is printed as a ratio to the floor of the same
// network in the same run.
//
//   build/bench/bench_motor [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "actions/berakning.h"
#include "calc/calcl.h"
#include "calc/realflow.h"
#include "check/kontroll.h"
#include "data/filer.h"
#include "gnutid.h"
#include "natgenerator.h"

using namespace duktron;
using duktron::bench::GenereraNat;
using duktron::bench::Ordning;

namespace {

struct Fall {
  std::string namn;
  int n;
  bool kedja;
  Ordning ordning;
};

// One project per case in a scratch folder: the entered file, and the same
// after the check (sorted, terminals marked), ready to calculate.
struct Falldata {
  Projekt projekt;
  std::vector<std::uint8_t> inmatad;
  std::vector<std::uint8_t> kontrollerad;
};

fs::path Arbetsmapp() {
  static const fs::path mapp = [] {
    auto m = fs::temp_directory_path() / ("duktron-bench-" + std::to_string(::getpid()));
    fs::create_directories(m);
    return m;
  }();
  return mapp;
}

Falldata Forbered(const Fall& f) {
  Falldata d;
  d.projekt = Projekt{Arbetsmapp() / f.namn};
  Allmanpost a = StandardAllman();
  a.SystemTyp = 'T';
  a.SlutTryck = 50;
  SkrivAllman(d.projekt.Allman(), a);
  SkrivSektionsfil(d.projekt.Sektioner(), GenereraNat(f.n, f.kedja, f.ordning, 4711u + static_cast<unsigned>(f.n)));
  d.inmatad = LasBytes(d.projekt.Sektioner());
  const auto utfall = KontrolleraIndata(d.projekt);
  if (!utfall.fel.empty()) {
    std::fprintf(stderr, "%s: nätet har fel (%s)\n", f.namn.c_str(), utfall.fel[0].Meddelande.c_str());
    std::exit(1);
  }
  d.kontrollerad = LasBytes(d.projekt.Sektioner());
  return d;
}

void IoGolv(benchmark::State& st, std::shared_ptr<Falldata> d) {
  SkrivAtomiskt(d->projekt.Sektioner(), d->kontrollerad);
  for (auto _ : st) {
    const Allmanpost a = LasAllman(d->projekt.Allman());
    const Sektionsfil s = LasSektionsfil(d->projekt.Sektioner());
    SkrivAllman(d->projekt.Allman(), a);
    SkrivSektionsfil(d->projekt.Sektioner(), s);
  }
}

void Kontroll(benchmark::State& st, std::shared_ptr<Falldata> d) {
  for (auto _ : st) {
    st.PauseTiming();
    SkrivAtomiskt(d->projekt.Sektioner(), d->inmatad);
    st.ResumeTiming();
    benchmark::DoNotOptimize(KontrolleraIndata(d->projekt));
  }
}

void MatBerakning(benchmark::State& st, std::shared_ptr<Falldata> d) {
  SkrivAtomiskt(d->projekt.Sektioner(), d->kontrollerad);
  for (auto _ : st) benchmark::DoNotOptimize(BeraknaNat(d->projekt, Natslag::Dimensionerat));
}

// The adaptation with the window's default limit of 20 iterations, on the
// calculated project. The counter shows how many it needed.
void MatAnpassning(benchmark::State& st, std::shared_ptr<Falldata> d) {
  SkrivAtomiskt(d->projekt.Sektioner(), d->kontrollerad);
  BeraknaNat(d->projekt, Natslag::Dimensionerat);
  const Allmanpost fore = LasAllman(d->projekt.Allman());
  int iterationer = 0;
  for (auto _ : st) {
    const auto u = FlodesAnpassning(d->projekt, kStandardIterationer);
    iterationer = u.iterationer;
    st.PauseTiming();
    SkrivAllman(d->projekt.Allman(), fore);
    st.ResumeTiming();
  }
  st.counters["iterationer"] = iterationer;
}

// Collects the mean real time of every run to print the ratios at the end.
class Kvotrapport : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> tider;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs)
      if (!r.error_occurred) tider[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

// Peak resident memory (KiB) of one run of duktron-cli.
long ToppMinne(const std::vector<std::string>& arg) {
  return bench::KorMedTid(Arbetsmapp(), arg).toppKiB;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Fall> fall;
  for (int n : {10, 100, 1000})
    for (Ordning o : {Ordning::Flodesordning, Ordning::Slumpad, Ordning::Omvand})
      fall.push_back({"trad" + std::to_string(n) + "_" + bench::Namn(o), n, false, o});
  for (Ordning o : {Ordning::Flodesordning, Ordning::Slumpad, Ordning::Omvand})
    fall.push_back({std::string("kedja1000_") + bench::Namn(o), 1000, true, o});

  std::vector<std::string> namn;
  for (const auto& f : fall) {
    auto d = std::make_shared<Falldata>(Forbered(f));
    benchmark::RegisterBenchmark(("iogolv/" + f.namn).c_str(), IoGolv, d)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("kontroll/" + f.namn).c_str(), Kontroll, d)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("berakning/" + f.namn).c_str(), MatBerakning, d)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("anpassning/" + f.namn).c_str(), MatAnpassning, d)->Unit(benchmark::kMillisecond);
    namn.push_back(f.namn);
  }
  benchmark::Initialize(&argc, argv);
  Kvotrapport rapport;
  benchmark::RunSpecifiedBenchmarks(&rapport);

  std::printf("\nKvot mot I/O-golvet (samma nät, samma körning)\n");
  std::printf("%-28s %10s %10s %10s %14s %12s\n", "nät", "golv ms", "kontroll", "beräkning",
              "kontr.+ber.", "anpassning");
  for (const auto& n : namn) {
    auto t = [&](const char* m) {
      auto it = rapport.tider.find(std::string(m) + "/" + n);
      return it == rapport.tider.end() ? -1.0 : it->second;
    };
    const double golv = t("iogolv");
    if (golv <= 0) continue;
    std::printf("%-28s %10.3f %10.2f %10.2f %14.2f %12.2f\n", n.c_str(), golv,
                t("kontroll") / golv, t("berakning") / golv,
                (t("kontroll") + t("berakning")) / golv, t("anpassning") / golv);
  }

  // No entry order may make the check much slower than a random one.
  std::printf("\nKontrollens tid mot slumpad ordning av samma nät\n");
  for (const auto& n : namn) {
    const auto slash = n.find('_');
    const std::string slumpad = "kontroll/" + n.substr(0, slash) + "_slumpad";
    const auto a = rapport.tider.find("kontroll/" + n);
    const auto b = rapport.tider.find(slumpad);
    if (a != rapport.tider.end() && b != rapport.tider.end() && b->second > 0)
      std::printf("%-28s %6.2f\n", n.c_str(), a->second / b->second);
  }

  // Peak memory of the command-line tool on the largest tree, against its own start-up.
  const auto& stor = fall[7];  // trad1000, random order
  const Projekt p{Arbetsmapp() / stor.namn};
  const long hjalp = ToppMinne({"--help"});
  const long calc = ToppMinne({"calc", p.FilBas.string()});
  std::printf("\nToppminne duktron-cli: --help %ld KiB, calc %s %ld KiB, skillnad %ld KiB\n", hjalp,
              stor.namn.c_str(), calc, calc - hjalp);
  std::error_code ec;
  fs::remove_all(Arbetsmapp(), ec);
  return 0;
}
