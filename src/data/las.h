#pragma once
// One action at a time on a project. Every action that reads, changes and
// writes a project holds its lock from the first read to the commit, so two
// programs (two windows, a window and duktron-cli, two scripts) never mix
// their files: the second waits a short while and then refuses, naming the
// project.
//
// The lock is an exclusive advisory lock (flock) on a small hidden file,
// removed again when the lock is let go. It belongs to the project, not to
// the path: it lies beside the general file the name reaches (through
// symbolic links, data/projektnamn.h Verkligt) and is named from that
// file's base name, so "V/p" (a folder of links) and "R/p" (the files
// themselves) are one project with one lock. Taking the lock also tidies
// the project: a commit an earlier action was killed in is completed or
// undone, and temporary files of killed programs are removed.
//
// A plain file that several programs rewrite (the user file Custom.kui, an
// export's target) has a lock of the same kind of its own (Fillas).
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

// The file system refuses locks (ENOLCK: a network disk without its lock
// service, and the like). Unlocked, two programs could mix the project's
// files, so the action is not done (unless SattUtanLas).
class LasVagratFel : public IOFel {
 public:
  using IOFel::IOFel;
};

// The lock of one name in one folder (".dk" + nyckel + ".lock"). Within one
// program it is taken again freely (an action that calls another): only
// the outermost holder lets go. In a folder where the lock file cannot be
// made (a read-only disk, a folder without write permission) nothing can be
// written either, and the holder goes on without one. `vem` names what is
// locked in messages ("Projektet /a/p"). Where the file system refuses
// locks: LasVagratFel, unless UtanLas() or `utanOmVagrat` (a plain file,
// which one rename replaces whole: no lock keeps it from mixing).
class Nyckellas {
 public:
  Nyckellas(const std::filesystem::path& mapp, const std::string& nyckel, const std::string& vem,
            std::chrono::milliseconds vantan, bool utanOmVagrat = false);
  ~Nyckellas();
  Nyckellas(const Nyckellas&) = delete;
  Nyckellas& operator=(const Nyckellas&) = delete;
  // True for the outermost holder in this program, who tidies.
  bool Forst() const;
  // True when a lock is really held (not a folder without one).
  bool Last() const;

  struct Post;  // what the program knows of a lock it holds

 private:
  Post* post_ = nullptr;
};

class Projektlas {
 public:
  // Waits at most `vantan`, then throws UpptagetFel. Where the project's
  // files lead into other folders (links), the same name is locked there
  // too, so that no one tidying those folders takes this project's
  // temporary files for stale ones.
  explicit Projektlas(const Projekt& projekt, std::chrono::milliseconds vantan = kLasVantan);
  ~Projektlas();
  Projektlas(const Projektlas&) = delete;
  Projektlas& operator=(const Projektlas&) = delete;

 private:
  std::vector<std::unique_ptr<Nyckellas>> las_;
};

// A plain file rewritten by several programs: its lock beside the file a
// link leads to. The outermost holder removes the temporary files a killed
// writer of this file left. On a file system without locks the file is
// written without one (one rename replaces it whole) and nothing is tidied.
class Fillas {
 public:
  explicit Fillas(const std::filesystem::path& fil, std::chrono::milliseconds vantan = kLasVantan);
  ~Fillas();
  Fillas(const Fillas&) = delete;
  Fillas& operator=(const Fillas&) = delete;

 private:
  std::unique_ptr<Nyckellas> las_;
};

// The lock file of a project (hidden, short, beside its general file's
// target).
std::filesystem::path Lasfil(const Projekt& projekt);

// Where the file system refuses locks, an action goes on without one
// instead of refusing (duktron-cli --utan-las: the user knows no one else
// works on the project). Locks that can be taken are still taken.
void SattUtanLas(bool utan);
bool UtanLas();

// Runs `gor` holding the lock of `nyckel` in `mapp`, when no one holds it
// now (nothing is waited for); false, and nothing run, when someone does or
// the lock cannot be had. What tidying stands on: the temporary files of a
// name whose lock is free belong to no action any more.
bool MedFriNyckel(const std::filesystem::path& mapp, const std::string& nyckel,
                  const std::function<void()>& gor);

// A seam for the fault tests: called before every flock with the lock file;
// 0 lets it run, an errno value makes it fail so (ENOLCK: a file system
// without locks). Empty: none.
void SattLaskontroll(std::function<int(const std::filesystem::path&)> kontroll);

}  // namespace duktron
