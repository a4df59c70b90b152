// `show` of section files far larger than any project: time and peak memory
// of duktron-cli for the text listing and the JSON, at 1, 2, 4, 8 and 64 MB.
// The memory is to stay flat whatever the size; the time to grow linearly.
//
//   build/bench/bench_visa
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/filer.h"
#include "gnutid.h"

using namespace duktron;

int main() {
  const fs::path mapp = fs::temp_directory_path() / ("duktron-bench-visa-" + std::to_string(::getpid()));
  fs::create_directories(mapp);
  const Projekt p{mapp / "stor"};

  // The office example, calculated, its sections repeated until the file
  // has the size wanted.
  const fs::path ex = fs::path(DUKTRON_KALLKOD) / "examples/kontor";
  for (const char* e : {".kd1", ".kd2", ".kmd"})
    SkrivAtomiskt(p.Fil(e), LasBytes(ex / (std::string("kontor") + e)));
  bench::KorMedTid(mapp, {"calc", p.FilBas.string()});
  const Sektionsfil kontor = LasSektionsfil(p.Sektioner());

  std::printf("%10s %10s | %12s %10s | %12s %10s\n", "MB", "sträckor", "text s", "text KiB",
              "json s", "json KiB");
  for (const int mb : {1, 2, 4, 8, 64}) {
    const std::size_t antal = static_cast<std::size_t>(mb) * 1024 * 1024 / Sektionspost::kStorlek;
    Sektionsfil s{Sektionspost{}};
    s.reserve(antal + 1);
    while (s.size() < antal + 1) s.push_back(kontor[1 + (s.size() - 1) % (kontor.size() - 1)]);
    SkrivSektionsfil(p.Sektioner(), s);
    s.clear();
    s.shrink_to_fit();
    const bench::Tidmatt text = bench::KorMedTid(mapp, {"show", p.FilBas.string()});
    const bench::Tidmatt json = bench::KorMedTid(mapp, {"show", p.FilBas.string(), "--json"});
    std::printf("%10d %10zu | %12.2f %10ld | %12.2f %10ld\n", mb, antal, text.sekunder, text.toppKiB,
                json.sekunder, json.toppKiB);
    std::fflush(stdout);
  }
  fs::remove_all(mapp);
  return 0;
}
