// `show` of section files far larger than any project: time and peak memory
// of duktron-cli for the text listing and the JSON, at 1, 2, 4, 8 and 64 MB.
// The memory is to stay flat whatever the size; the time to grow linearly.
//
//   build/bench/bench_visa
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/filer.h"

using namespace duktron;

extern char** environ;

namespace {

struct Matt {
  long kib = -1;
  double sekunder = -1;
};

// Peak resident memory and wall time of one run, as GNU time measures them;
// the listing itself goes to /dev/null.
Matt Mat(const fs::path& mapp, const std::vector<std::string>& arg) {
  const fs::path ut = mapp / "matt.txt";
  std::vector<std::string> alla{"/usr/bin/time", "-f", "%M %e", "-o", ut.string(), DUKTRON_CLI};
  alla.insert(alla.end(), arg.begin(), arg.end());
  std::vector<char*> argv;
  for (auto& a : alla) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) return {};
  posix_spawn_file_actions_destroy(&fa);
  int status = 0;
  waitpid(pid, &status, 0);
  Matt m;
  if (FILE* f = std::fopen(ut.c_str(), "r")) {
    if (std::fscanf(f, "%ld %lf", &m.kib, &m.sekunder) != 2) m = {};
    std::fclose(f);
  }
  return m;
}

}  // namespace

int main() {
  const fs::path mapp = fs::temp_directory_path() / ("duktron-bench-visa-" + std::to_string(::getpid()));
  fs::create_directories(mapp);
  const Projekt p{mapp / "stor"};

  // The office example, calculated, its sections repeated until the file
  // has the size wanted.
  const fs::path ex = fs::path(DUKTRON_KALLKOD) / "examples/kontor";
  for (const char* e : {".kd1", ".kd2", ".kmd"})
    SkrivAtomiskt(p.Fil(e), LasBytes(ex / (std::string("kontor") + e)));
  Mat(mapp, {"calc", p.FilBas.string()});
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
    const Matt text = Mat(mapp, {"show", p.FilBas.string()});
    const Matt json = Mat(mapp, {"show", p.FilBas.string(), "--json"});
    std::printf("%10d %10zu | %12.2f %10ld | %12.2f %10ld\n", mb, antal, text.sekunder, text.kib,
                json.sekunder, json.kib);
    std::fflush(stdout);
  }
  fs::remove_all(mapp);
  return 0;
}
