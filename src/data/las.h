#pragma once
// One action at a time on a project. Every action that reads, changes and
// writes a project holds its lock from the first read to the commit, so two
// programs (two windows, a window and duktron-cli, two scripts) never mix
// their files: the second waits a short while and then refuses, naming the
// project.
//
// The lock is an exclusive advisory lock (flock) on a small hidden file in
// the project's folder, removed again when the lock is let go. Taking the
// lock also tidies the project: a commit an earlier action was killed in is
// completed or undone, and its temporary files are removed.
#include <chrono>
#include <filesystem>

#include "data/fel.h"

namespace duktron {

struct Projekt;

// How long a second action waits for the first before it refuses. The
// actions themselves take milliseconds; this only covers a slow disk.
constexpr std::chrono::milliseconds kLasVantan{3000};

// Another action holds the project.
class UpptagetFel : public IOFel {
 public:
  using IOFel::IOFel;
};

class Projektlas {
 public:
  // Waits at most `vantan`, then throws UpptagetFel. Within one program the
  // lock is taken again freely (an action that calls another): only the
  // outermost holder tidies up and lets go. In a folder where the lock
  // file cannot be made (a read-only disk) nothing can be written either,
  // and the action runs without one.
  explicit Projektlas(const Projekt& projekt, std::chrono::milliseconds vantan = kLasVantan);
  ~Projektlas();
  Projektlas(const Projektlas&) = delete;
  Projektlas& operator=(const Projektlas&) = delete;

  struct Post;  // what the program knows of a lock it holds

 private:
  void Slapp();
  Post* post_ = nullptr;
};

// The lock file of a project (hidden, short, beside the project).
std::filesystem::path Lasfil(const Projekt& projekt);

}  // namespace duktron
