#pragma once
// One run of duktron-cli under GNU time, for the benchmarks that measure a
// whole program: its peak resident memory and wall time as time measures
// them (what a process reports for itself through getrusage would include
// what the large benchmark held when it started the child).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace duktron::bench {

struct Tidmatt {
  long toppKiB = -1;      // -1 when the run could not be measured
  double sekunder = -1;
  int kod = -1;           // duktron-cli's exit code
};

// duktron-cli `arg`, standard output to /dev/null and standard error to
// `fel`; time's own note goes to a file in `mapp`.
inline Tidmatt KorMedTid(const std::filesystem::path& mapp, const std::vector<std::string>& arg,
                         const std::filesystem::path& fel = "/dev/null") {
  const std::filesystem::path ut = mapp / "gnutid.txt";
  // -q: no line of its own about a non-zero exit, so the file holds the
  // figures alone.
  std::vector<std::string> alla{"/usr/bin/time", "-q", "-f", "%M %e", "-o", ut.string(),
                                DUKTRON_CLI};
  alla.insert(alla.end(), arg.begin(), arg.end());
  std::vector<char*> argv;
  for (auto& a : alla) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, fel.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int startat = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  Tidmatt m;
  if (startat != 0) return m;
  int status = 0;
  waitpid(pid, &status, 0);
  // GNU time passes the exit code on.
  m.kod = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (FILE* f = std::fopen(ut.c_str(), "r")) {
    if (std::fscanf(f, "%ld %lf", &m.toppKiB, &m.sekunder) != 2) m.toppKiB = -1, m.sekunder = -1;
    std::fclose(f);
  }
  return m;
}

}  // namespace duktron::bench
