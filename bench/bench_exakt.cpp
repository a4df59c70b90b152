// The exact real-flow solution in-process against the stated adaptation's
// 20 iterations, on branching networks sized for about 5 m/s (the test
// suite's tree builder) whose terminal dampers have a quarter of their
// range, so that most of them fall short; one network of the generator the
// engine benchmarks use (ducts sized by depth, not flow: some 3 to 9 kPa)
// for contrast; and the open flows and the balancing protocol built on the
// solver. Counters: Newton steps, terminals short in the design, whether it
// balanced, the pressure left.
//
//   build/bench/bench_exakt [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "../tests/calc/natbyggare.h"
#include "calc/calcl.h"
#include "calc/realflow.h"
#include "check/kontroll.h"
#include "design/exaktflode.h"
#include "design/injustering.h"
#include "natgenerator.h"

using namespace duktron;
using duktron::bench::GenereraNat;
using duktron::bench::Ordning;

namespace {

struct Nat {
  Sektionsfil kd2;  // checked and calculated
  Allmanpost allman;
  int korta = 0;    // terminals short in the design
};

void Kvartsomrade(Nat& nat) {
  for (std::size_t i = 1; i < nat.kd2.size(); ++i) {
    Sektionspost& s = nat.kd2[i];
    if (s.Andstracka == 1)
      s.MaxStryp = static_cast<std::int16_t>(s.MinStryp + (s.MaxStryp - s.MinStryp) / 4);
  }
  BeraknaSektioner(nat.kd2, nat.allman, {}, true);
  for (std::size_t i = 1; i < nat.kd2.size(); ++i) nat.korta += nat.kd2[i].StrypStatus == kGarEj;
}

// A tree sized by its flows.
std::shared_ptr<Nat> Tradnat(int n, unsigned fro) {
  auto nat = std::make_shared<Nat>();
  const test::Natbyggare b = test::Tradnat(n, fro, 0.3);
  nat->kd2 = b.Sektioner();
  nat->allman = b.allman;
  Kvartsomrade(*nat);
  return nat;
}

// The engine benchmarks' generated tree, checked (sorted, terminals marked).
std::shared_ptr<Nat> Genererat(int n, unsigned fro) {
  auto nat = std::make_shared<Nat>();
  nat->kd2 = GenereraNat(n, false, Ordning::Slumpad, fro);
  const Kontrollutfall k = KontrolleraSektioner(nat->kd2, false);
  if (!k.fel.empty()) {
    std::fprintf(stderr, "nätet har fel (%s)\n", k.fel[0].Meddelande.c_str());
    std::exit(1);
  }
  nat->allman = StandardAllman();
  nat->allman.SystemTyp = 'T';
  Kvartsomrade(*nat);
  return nat;
}

void Exakt(benchmark::State& st, std::shared_ptr<Nat> nat) {
  Exaktutfall u;
  for (auto _ : st) {
    Sektionsfil kbl = nat->kd2;
    Allmanpost a = nat->allman;
    u = LosExakt(kbl, a, {});
    benchmark::DoNotOptimize(kbl.data());
  }
  st.counters["iterationer"] = u.iterationer;
  st.counters["korta"] = nat->korta;
  st.counters["balanserad"] = u.balanserad;
  st.counters["tryck_Pa"] = u.tryckskillnad;
}

void Angiven(benchmark::State& st, std::shared_ptr<Nat> nat) {
  Anpassningsutfall u;
  for (auto _ : st) {
    Sektionsfil kbl = nat->kd2;
    Allmanpost a = nat->allman;
    u = AnpassaSektioner(kbl, a, kStandardIterationer);
    benchmark::DoNotOptimize(kbl.data());
  }
  st.counters["iterationer"] = u.iterationer;
  st.counters["korta"] = nat->korta;
  st.counters["balanserad"] = u.balanserad;
}

void Oppet(benchmark::State& st, std::shared_ptr<Nat> nat) {
  Exaktutfall u;
  for (auto _ : st) u = LosOppet(nat->kd2, nat->allman, {});
  st.counters["iterationer"] = u.iterationer;
  st.counters["balanserad"] = u.balanserad;
}

void Protokoll(benchmark::State& st, std::shared_ptr<Nat> nat) {
  std::size_t rader = 0;
  for (auto _ : st) {
    const Injusteringsprotokoll p = Injustering(nat->kd2, nat->allman, {}, 15.0);
    rader = p.rader.size();
    benchmark::DoNotOptimize(SkrivInjusteringCsv(p, Csvform::Kalkylprogram));
  }
  st.counters["rader"] = static_cast<double>(rader);
}

}  // namespace

int main(int argc, char** argv) {
  auto registrera = [](const std::string& namn, std::shared_ptr<Nat> nat, bool allt) {
    benchmark::RegisterBenchmark(("exakt/" + namn).c_str(), Exakt, nat)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("angiven20/" + namn).c_str(), Angiven, nat)
        ->Unit(benchmark::kMillisecond);
    if (!allt) return;
    benchmark::RegisterBenchmark(("oppet/" + namn).c_str(), Oppet, nat)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("protokoll/" + namn).c_str(), Protokoll, nat)
        ->Unit(benchmark::kMillisecond);
  };
  for (int n : {100, 1000})
    for (unsigned fro : {1u, 2u, 4u})
      registrera("trad" + std::to_string(n) + "_" + std::to_string(fro), Tradnat(n, fro), fro == 1u);
  registrera("genererat1000_11", Genererat(1000, 11u), false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
