/*
 * Reads and writes files of fixed-size records. Postfil opens a path once and refuses anything but
 * a regular file whose size is a whole multiple of the record length. It then hands its descriptor
 * to one of three readers: LasBytes reads the whole file, Poststrom keeps the descriptor and reads
 * blocks of up to 256 records with pread, and LasSektionspost reads a single record at its offset.
 * Whole-file bytes are decoded by AvkodaPoster or AvkodaAllman, and writers encode with Koda into
 * one byte vector handed to SkrivAtomiskt. A FaltFel from decoding is rethrown as IOFel naming the
 * file and, where there are several, the zero-based record index.
 */
#include "data/postfil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

#include "data/fel.h"
#include "data/filstod.h"
#include "data/journal.h"
#include "data/las.h"

namespace duktron {
namespace {

using filstod::Namn;
using filstod::Orsak;

// `k` is the zero-based position of the record in the file, so in a section file record 0 is the
// scratch record.
IOFel SkadadPost(const fs::path& fil, std::size_t k, const FaltFel& e) {
  return IOFel("Filen " + Namn(fil) + " är skadad i post " + std::to_string(k) + ": " + e.what() +
               ".");
}
IOFel FelStorlek(const fs::path& fil, std::uintmax_t storlek, std::size_t n) {
  return IOFel("Filen " + Namn(fil) + " är skadad: storleken " + std::to_string(storlek) +
               " byte är inte en multipel av postlängden " + std::to_string(n) + ".");
}

// A file of records of `postlangd` bytes, open for reading: only a regular
// file (a named pipe in a project's place would wait for a writer for ever,
// a device never ends), and only one that holds a whole number of records.
// The size is the opened file's: a program that replaces the file
// meanwhile changes neither. IOFel names the file.
class Postfil {
 public:
  // The existence check comes first so that a missing file gets its own message rather than the
  // errno text of a failed open.
  Postfil(const fs::path& fil, std::size_t postlangd) {
    std::error_code ec;
    const bool finns = fs::exists(fil, ec);
    if (ec) throw IOFel("Filen " + Namn(fil) + " kan inte läsas: " + Orsak(ec.value()) + ".");
    if (!finns) throw IOFel("Filen " + Namn(fil) + " finns inte.");
    // A folder gets its own message here; without this check it would reach fstat below and be
    // refused only as "no regular file".
    if (fs::is_directory(fil, ec)) throw IOFel(Namn(fil) + " är en mapp, inte en fil.");
    // Not blocking, for the named pipe.
    fd_ = ::open(fil.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) throw IOFel("Filen " + Namn(fil) + " kan inte läsas: " + Orsak(errno) + ".");
    struct stat st {};
    // The descriptor is checked with fstat, not the path, so the checks apply to the file actually
    // opened. Each throw closes the descriptor by hand because the destructor does not run when a
    // constructor throws.
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd_);
      throw IOFel("Filen " + Namn(fil) + " kan inte läsas: den är ingen vanlig fil.");
    }
    storlek_ = static_cast<std::uintmax_t>(st.st_size);
    // Example with 206-byte records: 412 bytes give 2 records, while 300 bytes throw. A record
    // length of 1, as LasBytes uses, lets every size through.
    if (storlek_ % postlangd != 0) {
      ::close(fd_);
      throw FelStorlek(fil, storlek_, postlangd);
    }
    antal_ = storlek_ / postlangd;
  }
  ~Postfil() {
    // After Slapp the descriptor is -1 and is left to its new owner.
    if (fd_ >= 0) ::close(fd_);
  }
  Postfil(const Postfil&) = delete;
  Postfil& operator=(const Postfil&) = delete;

  int Fd() const { return fd_; }
  std::uintmax_t Storlek() const { return storlek_; }
  std::uintmax_t Antal() const { return antal_; }
  // The descriptor, now the caller's to close.
  int Slapp() { return std::exchange(fd_, -1); }

 private:
  int fd_ = -1;
  std::uintmax_t storlek_ = 0, antal_ = 0;
};

// Reads exactly `n` bytes at `plats`: 0, the errno of a failed read, or -1
// when the file ends before them (it was cut while read).
int LasVid(int fd, std::uintmax_t plats, std::uint8_t* ut, std::size_t n) {
  // pread may return fewer bytes than asked, so the loop continues from `plats + last`. An
  // interrupted call is retried, and a return of 0 means the file ended early.
  std::size_t last = 0;
  while (last < n) {
    const ssize_t k = ::pread(fd, ut + last, n - last, static_cast<off_t>(plats + last));
    if (k < 0 && errno == EINTR) continue;
    if (k < 0) return errno;
    if (k == 0) return -1;
    last += static_cast<std::size_t>(k);
  }
  return 0;
}

}  // namespace

// The fstat size is checked first, but reading goes on until read returns 0 rather than trusting
// that size. The limit is checked again after each 64 KiB chunk, so at most one chunk beyond
// kMaxFilstorlek is ever held.
std::vector<std::uint8_t> LasBytes(const fs::path& fil) {
  const Postfil fil1(fil, 1);
  auto forStor = [&](std::uintmax_t storlek) {
    return IOFel("Filen " + Namn(fil) + " är skadad: den är " + std::to_string(storlek) +
                 " byte, större än någon projektfil kan vara.");
  };
  if (fil1.Storlek() > kMaxFilstorlek) throw forStor(fil1.Storlek());
  std::vector<std::uint8_t> bytes;
  std::uint8_t buf[65536];
  for (;;) {
    const ssize_t k = ::read(fil1.Fd(), buf, sizeof buf);
    if (k < 0) {
      if (errno == EINTR) continue;
      throw IOFel("Filen " + Namn(fil) + " kan inte läsas: " + Orsak(errno) + ".");
    }
    if (k == 0) break;
    bytes.insert(bytes.end(), buf, buf + k);
    if (bytes.size() > kMaxFilstorlek) throw forStor(bytes.size());  // it grows while read
  }
  return bytes;
}

template <class Post>
Poststrom<Post>::Poststrom(const fs::path& fil) : fil_(fil) {
  // Postfil runs all the file checks. Slapp then moves the descriptor here so that Postfil's
  // destructor leaves it open, and this object's destructor closes it.
  Postfil f(fil, Post::kStorlek);
  antal_ = static_cast<std::size_t>(f.Antal());
  fd_ = f.Slapp();
}

template <class Post>
Poststrom<Post>::~Poststrom() {
  ::close(fd_);
}

template <class Post>
Post Poststrom<Post>::Hamta(std::size_t k) {
  constexpr std::size_t n = Post::kStorlek;
  constexpr std::size_t perBlock = 256;
  if (k >= antal_) throw IOFel("Filen " + Namn(fil_) + " har ingen post " + std::to_string(k) + ".");
  // The buffer holds records forsta_ up to forsta_ + buf_.size()/n. While it is empty every k
  // misses. Example with antal_ 300: k=0 loads records 0..255, then k=256 misses and loads
  // min(256, 44) = 44 records. A miss always starts the new block at k, so reading backwards
  // reloads on every call.
  if (k < forsta_ || k >= forsta_ + buf_.size() / n) {
    forsta_ = k;
    buf_.resize(std::min(perBlock, antal_ - k) * n);
    if (const int fel = LasVid(fd_, k * n, buf_.data(), buf_.size())) {
      // Clearing makes the window empty, so a half-filled buffer is never served on a later call.
      buf_.clear();
      throw IOFel("Filen " + Namn(fil_) + " kan inte läsas: " +
                  (fel > 0 ? Orsak(fel) : std::string("den blev kortare under läsningen")) + ".");
    }
  }
  Post p;
  try {
    // The record's offset inside the buffer is relative to forsta_, not to the file start.
    Avkoda(buf_.data() + (k - forsta_) * n, p);
  } catch (const FaltFel& e) {
    throw SkadadPost(fil_, k, e);
  }
  return p;
}

// The definitions live in this file, so only a Sektionspost stream exists for other files to use.
template class Poststrom<Sektionspost>;

template <class Post>
std::vector<Post> LasPoster(const fs::path& fil) {
  return AvkodaPoster<Post>(LasBytes(fil), fil);
}

template <class Post>
std::vector<Post> AvkodaPoster(const std::vector<std::uint8_t>& bytes, const fs::path& fil) {
  constexpr std::size_t n = Post::kStorlek;
  // The size is checked again because the bytes need not come from LasBytes. No bytes give an
  // empty vector.
  if (bytes.size() % n != 0) throw FelStorlek(fil, bytes.size(), n);
  std::vector<Post> poster(bytes.size() / n);
  for (std::size_t k = 0; k < poster.size(); ++k) {
    try {
      // Each record is first default-constructed and then decoded in place. The first damaged
      // record stops the whole read.
      Avkoda(bytes.data() + k * n, poster[k]);
    } catch (const FaltFel& e) {
      throw SkadadPost(fil, k, e);
    }
  }
  return poster;
}

template <class Post>
std::vector<std::uint8_t> KodaPoster(const std::vector<Post>& poster) {
  constexpr std::size_t n = Post::kStorlek;
  // The vector is sized up front because each Koda call fills exactly kStorlek bytes at its
  // offset.
  std::vector<std::uint8_t> bytes(poster.size() * n);
  for (std::size_t k = 0; k < poster.size(); ++k) Koda(poster[k], bytes.data() + k * n);
  return bytes;
}

template <class Post>
void SkrivPoster(const fs::path& fil, const std::vector<Post>& poster) {
  // Unlike SkrivAllman, no project lock is taken here; the encoded bytes replace the whole file.
  SkrivAtomiskt(fil, KodaPoster(poster));
}

// These five record types are the only ones whose whole-file readers and writers can be used from
// other files.
template std::vector<Sektionspost> LasPoster<Sektionspost>(const fs::path&);
template std::vector<Sektionspost> AvkodaPoster<Sektionspost>(const std::vector<std::uint8_t>&, const fs::path&);
template std::vector<Allmanpost> LasPoster<Allmanpost>(const fs::path&);
template std::vector<Allmanpost> AvkodaPoster<Allmanpost>(const std::vector<std::uint8_t>&, const fs::path&);
template std::vector<Felpost> LasPoster<Felpost>(const fs::path&);
template std::vector<Felpost> AvkodaPoster<Felpost>(const std::vector<std::uint8_t>&, const fs::path&);
template std::vector<Materialpost> LasPoster<Materialpost>(const fs::path&);
template std::vector<Materialpost> AvkodaPoster<Materialpost>(const std::vector<std::uint8_t>&, const fs::path&);
template std::vector<Anvandarpost> LasPoster<Anvandarpost>(const fs::path&);
template std::vector<Anvandarpost> AvkodaPoster<Anvandarpost>(const std::vector<std::uint8_t>&, const fs::path&);
template void SkrivPoster<Sektionspost>(const fs::path&, const std::vector<Sektionspost>&);
template std::vector<std::uint8_t> KodaPoster<Sektionspost>(const std::vector<Sektionspost>&);
template void SkrivPoster<Allmanpost>(const fs::path&, const std::vector<Allmanpost>&);
template std::vector<std::uint8_t> KodaPoster<Allmanpost>(const std::vector<Allmanpost>&);
template void SkrivPoster<Felpost>(const fs::path&, const std::vector<Felpost>&);
template std::vector<std::uint8_t> KodaPoster<Felpost>(const std::vector<Felpost>&);
template void SkrivPoster<Materialpost>(const fs::path&, const std::vector<Materialpost>&);
template std::vector<std::uint8_t> KodaPoster<Materialpost>(const std::vector<Materialpost>&);
template void SkrivPoster<Anvandarpost>(const fs::path&, const std::vector<Anvandarpost>&);
template std::vector<std::uint8_t> KodaPoster<Anvandarpost>(const std::vector<Anvandarpost>&);

Allmanpost LasAllman(const fs::path& fil) { return AvkodaAllman(LasBytes(fil), fil); }

Allmanpost AvkodaAllman(const std::vector<std::uint8_t>& bytes, const fs::path& fil) {
  // The record sits at position 0; a longer file keeps its tail untouched
  // by readers, a shorter one holds no record.
  if (bytes.size() < Allmanpost::kStorlek)
    throw IOFel("Filen " + Namn(fil) + " är skadad: den är " + std::to_string(bytes.size()) +
                " byte men den allmänna posten kräver " +
                std::to_string(Allmanpost::kStorlek) + ".");
  Allmanpost a;
  try {
    Avkoda(bytes.data(), a);
  } catch (const FaltFel& e) {
    // No record index is named, since the file holds only the one general record.
    throw IOFel("Filen " + Namn(fil) + " är skadad: " + std::string(e.what()) + ".");
  }
  return a;
}

std::vector<std::uint8_t> AllmanBytes(const fs::path& fil, const Allmanpost& a) {
  // Writing record 0 keeps whatever follows it in a longer file.
  std::vector<std::uint8_t> bytes;
  std::error_code ec;
  // An error from exists counts as a missing file. A file present but damaged throws from
  // LasBytes.
  if (fs::exists(fil, ec)) bytes = LasBytes(fil);
  // A missing or short file is padded with zero bytes to 289. Koda then overwrites all of those
  // bytes, so no stale prefix survives, and any bytes past 289 are kept.
  if (bytes.size() < Allmanpost::kStorlek) bytes.resize(Allmanpost::kStorlek);
  Koda(a, bytes.data());
  return bytes;
}

namespace {
// The lock of the project a file belongs to, for the read-change-write
// operations on one file; nothing for a file of no project.
struct FilLas {
  std::optional<Projektlas> las;
  explicit FilLas(const fs::path& fil) {
    // The lock is taken only when filstod::GemensamtProjekt finds a project for the file.
    if (auto p = filstod::GemensamtProjekt({fil})) las.emplace(*p);
  }
};
}  // namespace

void SkrivAllman(const fs::path& fil, const Allmanpost& a) {
  // The lock is taken before AllmanBytes reads the old tail and held until SkrivAtomiskt returns,
  // so the read and the write happen under one lock.
  const FilLas las(fil);
  SkrivAtomiskt(fil, AllmanBytes(fil, a));
}

std::optional<Sektionspost> LasSektionspost(const fs::path& fil, int index) {
  const Postfil f(fil, Sektionspost::kStorlek);
  // An index outside the file gives nothing rather than an error. A missing or misshapen file
  // still throws from Postfil.
  if (index < 0 || static_cast<std::uintmax_t>(index) >= f.Antal()) return std::nullopt;
  std::uint8_t buf[Sektionspost::kStorlek];
  const auto plats = static_cast<std::uintmax_t>(index) * Sektionspost::kStorlek;
  // The offset is `index` × 206. A result of -1 from LasVid means the file was cut after fstat.
  if (const int fel = LasVid(f.Fd(), plats, buf, sizeof buf)) {
    if (fel > 0) throw IOFel("Filen " + Namn(fil) + " kan inte läsas: " + Orsak(fel) + ".");
    throw IOFel("Filen " + Namn(fil) + " blev kortare medan den lästes.");
  }
  Sektionspost p;
  try {
    Avkoda(buf, p);
  } catch (const FaltFel& e) {
    throw SkadadPost(fil, static_cast<std::size_t>(index), e);
  }
  return p;
}

int AntalSektioner(const fs::path& fil) {
  // The subtraction is done in signed long long so that an empty file gives -1 instead of
  // wrapping. One is subtracted for record 0. Example: 2266 bytes hold 11 records, giving 10
  // sections. A file of 206 bytes or 0 bytes gives 1. The cap at 2^30 keeps the count within int.
  const auto n = static_cast<long long>(Postfil(fil, Sektionspost::kStorlek).Antal()) - 1;
  return n < 1 ? 1 : static_cast<int>(std::min<long long>(n, 1 << 30));
}

}  // namespace duktron
