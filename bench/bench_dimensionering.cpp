// Duct sizing of a 1000-section network in memory, every method; the
// proposal includes two calculation runs (present and proposed sizes),
// measured on their own as well for scale.
//
//   build/bench/bench_dimensionering [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <string>

#include "../tests/calc/natbyggare.h"
#include "calc/calcl.h"
#include "design/dimensionering.h"

using namespace duktron;

namespace {

// Pairs the section file with its general record, so that each benchmark builds its network once,
// before timing starts.
struct Nat {
  Sektionsfil s;
  Allmanpost a;
};

// A shallow tree (many branches) and a deep one (long trunks).
Nat Bygg(double djup) {
  // The seed is fixed, so every method and shape is sized on the same network in each run.
  const test::Natbyggare b = test::Tradnat(1000, 4711u, djup);
  return {b.Sektioner(), b.allman};
}

void Dimensionering(benchmark::State& st, double djup, Dimensioneringsmetod m, Kanalform form) {
  const Nat nat = Bygg(djup);
  Dimensioneringsval val;
  val.metod = m;
  val.form = form;
  int andrade = 0;
  for (auto _ : st) {
    const auto f = Dimensionera(nat.s, nat.a, val);
    // Every iteration sizes the same input, so the counter holds the last run's count of changed
    // sections.
    andrade = static_cast<int>(AndradeSektioner(f).size());
    benchmark::DoNotOptimize(f);
  }
  st.counters["ändrade"] = andrade;
}

void Berakning(benchmark::State& st, double djup) {
  const Nat nat = Bygg(djup);
  for (auto _ : st) {
    // Fresh copies each iteration, so every calculation starts from the same network; the copying
    // is inside the timed loop and counted too.
    Sektionsfil s = nat.s;
    Allmanpost a = nat.a;
    benchmark::DoNotOptimize(BeraknaSektioner(s, a, {}, true));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::pair<const char*, Dimensioneringsmetod> metoder[] = {
      {"hastighet", Dimensioneringsmetod::Hastighet},
      {"friktion", Dimensioneringsmetod::Friktion},
      {"kombinerad", Dimensioneringsmetod::Kombinerad},
      {"statisk", Dimensioneringsmetod::Statisk}};
  const std::pair<const char*, Kanalform> former[] = {{"behall", Kanalform::Behall},
                                                      {"rektangular", Kanalform::Rektangular}};
  // Two networks times four methods times two shapes gives 16 sizing benchmarks, plus one
  // calculation benchmark per network: 18 in all.
  for (const auto& [natnamn, djup] : {std::pair{"grund", 0.3}, std::pair{"djup", 0.9}}) {
    for (const auto& [metodnamn, m] : metoder)
      for (const auto& [formnamn, form] : former)
        benchmark::RegisterBenchmark(
            ("dimensionering/" + std::string(natnamn) + "1000/" + metodnamn + "/" + formnamn)
                .c_str(),
            Dimensionering, djup, m, form)
            ->Unit(benchmark::kMillisecond);
    // Outside the method loop: one calculation benchmark per network.
    benchmark::RegisterBenchmark(("berakning/" + std::string(natnamn) + "1000").c_str(), Berakning,
                                 djup)
        ->Unit(benchmark::kMillisecond);
  }
  // Called after every benchmark is registered, so that --benchmark_filter can choose among all of
  // them.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
