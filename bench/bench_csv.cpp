// The CSV reader on hostile files of 1, 2, 4 and 8 MB: an unterminated quote
// followed by many lines, a header of unknown columns, very long fields,
// quoted fields full of doubled quotes, and bytes that are no UTF-8. Each
// kind is fitted to O(N): linear growth shows as a flat time per byte.
// Afterwards duktron-cli imports a 10 MB file of each kind, timed with its
// peak memory (GNU time) and the bytes it wrote to stderr.
//
//   build/bench/bench_csv [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/csv.h"
#include "data/filer.h"
#include "gnutid.h"


using namespace duktron;
namespace fs = std::filesystem;

namespace {

// A file of about `bytes` of one hostile kind.
std::string Fil(int slag, std::size_t bytes) {
  std::string t;
  t.reserve(bytes + 64);
  switch (slag) {
    case 0:  // an unterminated quote, then many short lines
      t = "StartNr;SlutNr;Info\n1;2;\"ab\n";
      while (t.size() < bytes) t += "4;5;y\n";
      break;
    case 1: {  // a header of unknown columns (400,000 at 4 MB)
      t = "StartNr;SlutNr";
      for (int i = 0; t.size() < bytes; ++i) t += ";k" + std::to_string(i % 100000);
      t += "\n1;2\n";
      break;
    }
    case 2:  // very long fields: rows of 256 KB texts and numbers
      t = "StartNr;SlutNr;Info;Langd\n";
      while (t.size() < bytes)
        t += "1;2;" + std::string(128 * 1024, 'x') + ";" + std::string(128 * 1024, '7') + "\n";
      break;
    case 3:  // every field quoted, with doubled quotes inside
      t = "\"StartNr\";\"SlutNr\";\"Info\";\"Langd\"\n";
      for (int i = 0; t.size() < bytes; ++i)
        t += "\"" + std::to_string(i) + "\";\"" + std::to_string(i + 1) +
             "\";\"a \"\"b\"\" ; c\";\"1,5\"\r\n";
      break;
    case 4:  // Windows-1252: one byte that is no UTF-8, then plain rows
      t = "StartNr;SlutNr;Info;L\xE4ngd\n";
      for (int i = 0; t.size() < bytes; ++i)
        t += std::to_string(i) + ";" + std::to_string(i + 1) + ";K\xF6k;2,5\n";
      break;
  }
  return t;
}

const char* const kSlag[] = {"oppet_citat", "bred_rubrik", "langa_falt", "citat", "windows1252"};

void Las(benchmark::State& state, int slag) {
  const std::string fil = Fil(slag, static_cast<std::size_t>(state.range(0)) << 20);
  const Allmanpost allman = StandardAllman();
  std::size_t fel = 0, langst = 0;
  for (auto _ : state) {
    const Csvlasning las = LasSektionerCsv(fil, allman);
    fel = las.fel.size();
    for (const auto& f : las.fel) langst = std::max(langst, f.size());
    benchmark::DoNotOptimize(las.sektioner.data());
  }
  state.SetComplexityN(static_cast<benchmark::IterationCount>(fil.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fil.size()));
  state.counters["meddelanden"] = static_cast<double>(fel);
  state.counters["langsta_meddelande"] = static_cast<double>(langst);
}

struct Korning {
  double sekunder = 0;
  long toppKiB = 0;
  std::uintmax_t felBytes = 0;
  int kod = -1;
};

// One `duktron-cli import` under GNU time: wall time, peak memory, stderr size.
Korning Importera(const fs::path& csv, const fs::path& mapp) {
  const fs::path fel = mapp / "fel.txt";
  const auto start = std::chrono::steady_clock::now();
  const bench::Tidmatt m = bench::KorMedTid(mapp, {"import", csv.string(), (mapp / "p").string()}, fel);
  Korning k;
  k.sekunder = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  k.toppKiB = m.toppKiB;
  k.kod = m.kod;
  std::error_code ec;
  k.felBytes = fs::file_size(fel, ec);
  return k;
}

}  // namespace

int main(int argc, char** argv) {
  for (int slag = 0; slag < 5; ++slag)
    benchmark::RegisterBenchmark((std::string("LasCsv/") + kSlag[slag]).c_str(),
                                 [slag](benchmark::State& s) { Las(s, slag); })
        ->RangeMultiplier(2)
        ->Range(1, 8)
        ->Unit(benchmark::kMillisecond)
        ->Complexity(benchmark::oN);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  const fs::path mapp = fs::temp_directory_path() / ("bench_csv." + std::to_string(getpid()));
  fs::create_directories(mapp);
  std::printf("\nduktron-cli import, 10 MB:\n%-12s %8s %10s %8s %5s\n", "fil", "sekunder",
              "topp KiB", "stderr", "kod");
  for (int slag = 0; slag < 5; ++slag) {
    const fs::path csv = mapp / "fil.csv";
    std::ofstream(csv, std::ios::binary) << Fil(slag, 10u << 20);
    const Korning k = Importera(csv, mapp);
    std::printf("%-12s %8.3f %10ld %8ju %5d\n", kSlag[slag], k.sekunder, k.toppKiB, k.felBytes,
                k.kod);
  }
  fs::remove_all(mapp);
}
