#include "data/las.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "data/journal.h"
#include "data/projektnamn.h"

namespace duktron {

namespace fs = std::filesystem;

struct Projektlas::Post {
  std::string id;
  fs::path fil;
  int fd = -1;  // -1: the folder allows no lock file, nor any writing
  int antal = 0;
};

namespace {

std::mutex& Skydd() {
  static std::mutex m;
  return m;
}

// The locks this program holds, by folder (device and inode) and lock file.
std::map<std::string, Projektlas::Post*>& Hallna() {
  static std::map<std::string, Projektlas::Post*> m;
  return m;
}

bool SammaFil(int fd, const fs::path& fil) {
  struct stat a {}, b {};
  return ::fstat(fd, &a) == 0 && ::stat(fil.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

std::string Orsak(int fel) { return std::error_code(fel, std::generic_category()).message(); }

}  // namespace

fs::path Lasfil(const Projekt& projekt) {
  const fs::path mapp =
      projekt.FilBas.has_parent_path() ? projekt.FilBas.parent_path() : fs::path(".");
  return mapp / (".dk" + Projektnyckel(projekt) + ".lock");
}

Projektlas::Projektlas(const Projekt& projekt, std::chrono::milliseconds vantan) {
  const fs::path fil = Lasfil(projekt);
  struct stat mapp {};
  if (::stat(fil.parent_path().c_str(), &mapp) != 0) mapp = {};
  const std::string id = std::to_string(mapp.st_dev) + ":" + std::to_string(mapp.st_ino) + "/" +
                         fil.filename().string();
  {
    std::lock_guard<std::mutex> g(Skydd());
    if (auto it = Hallna().find(id); it != Hallna().end()) {
      post_ = it->second;
      ++post_->antal;
      return;
    }
  }

  const auto slut = std::chrono::steady_clock::now() + vantan;
  int fd = -1;
  for (;;) {
    fd = ::open(fil.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
      fd = ::open(fil.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
      // No lock file can be made where nothing can be written (a read-only
      // disk, a folder without write permission) or in a folder that is
      // not there; the action finds that out itself and says so.
      if (errno == EACCES || errno == EROFS || errno == EPERM || errno == ENOENT ||
          errno == ENOTDIR)
        break;
      throw IOFel("Projektet " + projekt.FilBas.string() + " kan inte låsas (" + fil.string() +
                  "): " + Orsak(errno) + ".");
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      // The holder before removes the file as it lets go: a lock on a
      // removed file locks nothing, so the file must still be the one named.
      if (SammaFil(fd, fil)) break;
      ::close(fd);
      continue;
    }
    const int fel = errno;
    ::close(fd);
    fd = -1;
    if (fel != EWOULDBLOCK && fel != EINTR) break;  // a file system without locks: none to wait for
    if (std::chrono::steady_clock::now() >= slut)
      throw UpptagetFel("Projektet " + projekt.FilBas.string() +
                        " används av en annan åtgärd (ett annat fönster eller duktron-cli). "
                        "Försök igen när den är klar.");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

  post_ = new Post{id, fil, fd, 1};
  {
    std::lock_guard<std::mutex> g(Skydd());
    Hallna()[id] = post_;
  }
  try {
    StadaProjekt(projekt);
  } catch (...) {
    Slapp();
    throw;
  }
}

Projektlas::~Projektlas() { Slapp(); }

void Projektlas::Slapp() {
  if (!post_) return;
  std::lock_guard<std::mutex> g(Skydd());
  if (--post_->antal > 0) {
    post_ = nullptr;
    return;
  }
  Hallna().erase(post_->id);
  if (post_->fd >= 0) {
    // Removed before it is let go, so that whoever waits on it looks again.
    if (SammaFil(post_->fd, post_->fil)) ::unlink(post_->fil.c_str());
    ::close(post_->fd);
  }
  delete post_;
  post_ = nullptr;
}

}  // namespace duktron
