#include "data/las.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "data/filstod.h"
#include "data/journal.h"
#include "data/projektnamn.h"

namespace duktron {

namespace fs = std::filesystem;

using filstod::Mapp;
using filstod::Namn;
using filstod::Orsak;

struct Nyckellas::Post {
  std::string id;
  fs::path fil;
  int fd = -1;  // -1: no lock (a folder nothing can be written in, or --utan-las)
  int antal = 0;
};

namespace {

std::mutex& Skydd() {
  static std::mutex m;
  return m;
}

// The locks this program holds, by folder (device and inode) and name.
std::map<std::string, Nyckellas::Post*>& Hallna() {
  static std::map<std::string, Nyckellas::Post*> m;
  return m;
}

std::atomic<bool>& UtanLasFlagga() {
  static std::atomic<bool> f{false};
  return f;
}

std::function<int(const fs::path&)>& Laskontroll() {
  static std::function<int(const fs::path&)> k;
  return k;
}

bool SammaFil(int fd, const fs::path& fil) {
  struct stat a {}, b {};
  return ::fstat(fd, &a) == 0 && ::stat(fil.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

fs::path Lasfilen(const fs::path& mapp, const std::string& nyckel) {
  return mapp / (".dk" + nyckel + ".lock");
}

// The folder by device and inode, whatever path reaches it.
std::string Id(const fs::path& mapp, const std::string& nyckel) {
  struct stat st {};
  if (::stat(mapp.c_str(), &st) != 0) return mapp.lexically_normal().string() + "/" + nyckel;
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + "/" + nyckel;
}

// flock without waiting, through the seam.
int LasUtanVantan(int fd, const fs::path& fil) {
  if (const auto& k = Laskontroll())
    if (const int e = k(fil)) return errno = e, -1;
  return ::flock(fd, LOCK_EX | LOCK_NB);
}

// An open lock file, or -1 (errno set) when none can be had; `skapad`
// says whether this call made it.
int OppnaLasfil(const fs::path& fil, bool& skapad) {
  skapad = false;
  int fd = ::open(fil.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd >= 0) {
    skapad = true;
    return fd;
  }
  if (errno == EEXIST) fd = ::open(fil.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
    fd = ::open(fil.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  return fd;
}

void Registrera(Nyckellas::Post* post) {
  std::lock_guard<std::mutex> g(Skydd());
  Hallna()[post->id] = post;
}

// Lets go of the program's hold; the last one removes the lock file
// (before it is let go, so that whoever waits on it looks again).
void Slapp(Nyckellas::Post*& post) {
  if (!post) return;
  std::lock_guard<std::mutex> g(Skydd());
  if (--post->antal > 0) {
    post = nullptr;
    return;
  }
  Hallna().erase(post->id);
  if (post->fd >= 0) {
    if (SammaFil(post->fd, post->fil)) ::unlink(post->fil.c_str());
    ::close(post->fd);
  }
  delete post;
  post = nullptr;
}

}  // namespace

void SattUtanLas(bool utan) { UtanLasFlagga() = utan; }
bool UtanLas() { return UtanLasFlagga(); }
void SattLaskontroll(std::function<int(const fs::path&)> kontroll) {
  Laskontroll() = std::move(kontroll);
}

Nyckellas::Nyckellas(const fs::path& mapp, const std::string& nyckel, const std::string& vem,
                     std::chrono::milliseconds vantan, bool utanOmVagrat) {
  const fs::path fil = Lasfilen(mapp, nyckel);
  const std::string id = Id(mapp, nyckel);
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
    bool skapad = false;
    fd = OppnaLasfil(fil, skapad);
    if (fd < 0) {
      // No lock file can be made where nothing can be written (a read-only
      // disk, a folder without write permission) or in a folder that is
      // not there; the action finds that out itself and says so.
      if (errno == EACCES || errno == EROFS || errno == EPERM || errno == ENOENT ||
          errno == ENOTDIR)
        break;
      throw IOFel(vem + " kan inte låsas (" + Namn(fil) + "): " + Orsak(errno) + ".");
    }
    if (LasUtanVantan(fd, fil) == 0) {
      // The holder before removes the file as it lets go: a lock on a
      // removed file locks nothing, so the file must still be the one named.
      if (SammaFil(fd, fil)) break;
      ::close(fd);
      continue;
    }
    const int fel = errno;
    ::close(fd);
    fd = -1;
    if (fel == EWOULDBLOCK || fel == EINTR) {
      if (std::chrono::steady_clock::now() >= slut)
        throw UpptagetFel(vem +
                          " används av en annan åtgärd (ett annat fönster eller duktron-cli). "
                          "Försök igen när den är klar.");
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      continue;
    }
    // The file system has no locks to give, so no one holds this file: it
    // goes again, not to be left behind.
    if (skapad) ::unlink(fil.c_str());
    if (UtanLas() || utanOmVagrat) break;
    throw LasVagratFel(
        vem + " kan inte låsas: filsystemet i mappen " + Namn(mapp) + " tillåter inga lås (" +
        Orsak(fel) +
        "). Utan lås kan ett annat program ändra projektet samtidigt; inget gjordes. Den som vet "
        "att ingen annan arbetar med projektet kan använda duktron-cli med --utan-las.");
  }
  post_ = new Post{id, fil, fd, 1};
  Registrera(post_);
}

Nyckellas::~Nyckellas() { Slapp(post_); }

bool Nyckellas::Forst() const { return post_ != nullptr && post_->antal == 1; }
bool Nyckellas::Last() const { return post_ != nullptr && post_->fd >= 0; }

bool MedFriNyckel(const fs::path& mapp, const std::string& nyckel,
                  const std::function<void()>& gor) {
  const fs::path fil = Lasfilen(mapp, nyckel);
  const std::string id = Id(mapp, nyckel);
  {
    std::lock_guard<std::mutex> g(Skydd());
    if (Hallna().count(id)) return false;  // held here, by another action
  }
  const int fd = ::open(fil.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return false;
  if (LasUtanVantan(fd, fil) != 0 || !SammaFil(fd, fil)) {
    ::close(fd);
    return false;
  }
  auto* post = new Nyckellas::Post{id, fil, fd, 1};
  Registrera(post);
  try {
    gor();
  } catch (...) {
    Slapp(post);
    throw;
  }
  Slapp(post);
  return true;
}

fs::path Lasfil(const Projekt& projekt) {
  const Projekt verkligt = Verkligt(projekt);
  return Lasfilen(Mapp(verkligt.FilBas), Projektnyckel(verkligt));
}

Projektlas::Projektlas(const Projekt& projekt, std::chrono::milliseconds vantan) {
  const Projekt verkligt = Verkligt(projekt);
  const std::string nyckel = Projektnyckel(verkligt);
  const std::string vem = "Projektet " + projekt.FilBas.string();
  const fs::path mapp = Mapp(verkligt.FilBas);
  las_.push_back(std::make_unique<Nyckellas>(mapp, nyckel, vem, vantan));
  if (!las_.front()->Forst()) return;  // the outer holder has done the rest
  // The folders the project's files lead into through links.
  std::vector<std::string> mappar{Id(mapp, nyckel)};
  for (const char* ext : kProjektandelser) {
    fs::path m;
    try {
      m = Mapp(filstod::Verklig(verkligt.Fil(ext)));
    } catch (const IOFel&) {
      continue;  // a circle of links: reading or writing it says so
    }
    const std::string id = Id(m, nyckel);
    if (std::find(mappar.begin(), mappar.end(), id) != mappar.end()) continue;
    mappar.push_back(id);
    las_.push_back(std::make_unique<Nyckellas>(m, nyckel, vem, vantan));
  }
  StadaProjekt(verkligt);
}

Projektlas::~Projektlas() {
  // The other folders first, the project's own last.
  while (!las_.empty()) las_.pop_back();
}

Fillas::Fillas(const fs::path& fil, std::chrono::milliseconds vantan) {
  const fs::path mal = filstod::Verklig(fil);
  las_ = std::make_unique<Nyckellas>(Mapp(mal), filstod::Nyckel("F", mal), "Filen " + Namn(fil),
                                     vantan, true);
  if (las_->Forst() && las_->Last()) StadaFil(mal);
}

Fillas::~Fillas() = default;

}  // namespace duktron
