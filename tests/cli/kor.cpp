/*
 * Runs the built CLI named by DUKTRON_CLI as a child process with the given arguments and returns
 * its exit code and the text it wrote to stdout and stderr. Each stream gets its own pipe, and
 * both are drained together through poll, so a child that fills one pipe while the other is empty
 * cannot stall the test. The exit code is the child's own, or 128 plus the signal number when a
 * signal ended it.
 */
#include "cli/kor.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

extern char** environ;

namespace duktron::test {

Korning KorCli(const std::vector<std::string>& argument) {
  std::vector<std::string> alla{DUKTRON_CLI};
  alla.insert(alla.end(), argument.begin(), argument.end());
  std::vector<char*> argv;
  for (auto& a : alla) argv.push_back(a.data());
  argv.push_back(nullptr);

  int ut[2], fel[2];
  if (pipe(ut) != 0 || pipe(fel) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, ut[1], 1);
  posix_spawn_file_actions_adddup2(&fa, fel[1], 2);
  posix_spawn_file_actions_addclose(&fa, ut[0]);
  posix_spawn_file_actions_addclose(&fa, fel[0]);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0)
    throw std::runtime_error("kan inte starta duktron-cli");
  posix_spawn_file_actions_destroy(&fa);
  // The parent closes its write ends so that read returns 0, and the loop ends, once the child has
  // closed both streams.
  close(ut[1]);
  close(fel[1]);

  Korning k;
  pollfd p[2] = {{ut[0], POLLIN, 0}, {fel[0], POLLIN, 0}};
  int oppna = 2;
  char buf[4096];
  while (oppna > 0) {
    if (poll(p, 2, -1) < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (p[i].fd < 0 || !(p[i].revents & (POLLIN | POLLHUP))) continue;
      const ssize_t n = read(p[i].fd, buf, sizeof buf);
      if (n <= 0) {
        close(p[i].fd);
        p[i].fd = -1;
        --oppna;
      } else {
        (i == 0 ? k.ut : k.fel).append(buf, static_cast<std::size_t>(n));
      }
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  k.kod = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return k;
}

}  // namespace duktron::test
