// The design checks in-process: the warnings of a calculated network of
// 1000 sections, as the window and duktron-cli work them out each time they
// show them. They are to take well under 5 ms.
//
//   build/bench/bench_varningar
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <unordered_set>

#include "calc/calcl.h"
#include "design/flakteffekt.h"
#include "design/varningar.h"
#include "natgenerator.h"

using namespace duktron;
using duktron::bench::GenereraNat;
using duktron::bench::Ordning;

namespace {

struct Beraknat {
  Sektionsfil s;
  Allmanpost a;
};

// A generated network in flow order with its terminals marked, as the check
// leaves it, then calculated.
Beraknat Berakna(int n, bool kedja) {
  Beraknat b{GenereraNat(n, kedja, Ordning::Flodesordning, 4711u + static_cast<unsigned>(n)),
             StandardAllman()};
  std::unordered_set<std::string> slutar;
  for (std::size_t k = 1; k < b.s.size(); ++k) slutar.insert(b.s[k].SlutNr);
  for (std::size_t k = 1; k < b.s.size(); ++k)
    b.s[k].Andstracka = slutar.count(b.s[k].StartNr) == 0;
  b.a.SystemTyp = 'T';
  b.a.SlutTryck = 50;
  try {
    BeraknaSektioner(b.s, b.a, {}, true);
  } catch (const DuktronFel& e) {
    std::fprintf(stderr, "nätet går inte att beräkna: %s\n", e.what());
    std::exit(1);
  }
  return b;
}

void Varningarna(benchmark::State& st, bool kedja) {
  const Beraknat b = Berakna(static_cast<int>(st.range(0)), kedja);
  const Projektinstallningar in;
  std::size_t antal = 0;
  for (auto _ : st) {
    const auto v = Varningar(b.s, b.a, in);
    antal = v.size();
    benchmark::DoNotOptimize(v.data());
  }
  st.counters["varningar"] = static_cast<double>(antal);
}

// The same with every warning put in words and the fan power beside them:
// what a listing of them costs.
void MedTexter(benchmark::State& st) {
  const Beraknat b = Berakna(static_cast<int>(st.range(0)), false);
  const Projektinstallningar in;
  for (auto _ : st) {
    std::size_t tecken = 0;
    for (const Varning& v : Varningar(b.s, b.a, in)) tecken += Varningstext(v, false).size();
    const auto f = BeraknaFlakteffekt(b.s, b.a, in.flaktverkningsgrad);
    benchmark::DoNotOptimize(tecken);
    benchmark::DoNotOptimize(f);
  }
}

}  // namespace

BENCHMARK_CAPTURE(Varningarna, trad, false)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Varningarna, kedja, true)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(MedTexter)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
