#include "data/filer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>

#include "data/taltext.h"

namespace duktron {
namespace {

std::string Namn(const fs::path& fil) { return fil.string(); }

// The causes a designer meets, in words of the program's own; anything rarer
// in the system's words.
std::string Orsak(int fel) {
  switch (fel) {
    case ENOSPC: return "disken är full";
    case EDQUOT: return "diskkvoten är slut";
    case EROFS: return "mappen är skrivskyddad";
    case EACCES: return "behörighet saknas";
    case EPERM: return "åtgärden är inte tillåten (filen eller mappen är låst)";
    case ENOENT: return "filen eller mappen finns inte";
    case EISDIR: return "det är en mapp";
    case EIO: return "läs- eller skrivfel på disken";
    case ENOTSUP: return "åtgärden stöds inte här";
    default: return std::strerror(fel);
  }
}

// Writes all bytes to a descriptor, retrying short writes.
bool SkrivAllt(int fd, const std::uint8_t* data, std::size_t n) {
  while (n > 0) {
    const ssize_t k = ::write(fd, data, n);
    if (k < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += k;
    n -= static_cast<std::size_t>(k);
  }
  return true;
}

}  // namespace

Projekt ProjektFran(const fs::path& namn) {
  const std::string ext = namn.extension().string();
  // ".kd1", ".kd2", ".kbl", ".kf", ".kmd", ".ks": any extension beginning
  // with ".k" names a file of the project.
  if (ext.size() >= 3 && ext[0] == '.' && (ext[1] == 'k' || ext[1] == 'K')) {
    fs::path bas = namn;
    bas.replace_extension();
    return Projekt{bas};
  }
  return Projekt{namn};
}

std::vector<std::uint8_t> LasBytes(const fs::path& fil) {
  std::error_code ec;
  const bool finns = fs::exists(fil, ec);
  if (ec) throw IOFel("Filen " + Namn(fil) + " kan inte läsas: " + Orsak(ec.value()) + ".");
  if (!finns) throw IOFel("Filen " + Namn(fil) + " finns inte.");
  if (fs::is_directory(fil, ec)) throw IOFel(Namn(fil) + " är en mapp, inte en fil.");
  // Not blocking: a named pipe in a project's place would wait for a writer
  // for ever. Only a regular file is read.
  const int fd = ::open(fil.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) throw IOFel("Filen " + Namn(fil) + " kan inte läsas: " + Orsak(errno) + ".");
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw IOFel("Filen " + Namn(fil) + " kan inte läsas: den är ingen vanlig fil.");
  }
  auto forStor = [&](std::uintmax_t storlek) {
    ::close(fd);
    return IOFel("Filen " + Namn(fil) + " är skadad: den är " + std::to_string(storlek) +
                 " byte, större än någon projektfil kan vara.");
  };
  if (static_cast<std::uintmax_t>(st.st_size) > kMaxFilstorlek) throw forStor(st.st_size);
  std::vector<std::uint8_t> bytes;
  std::uint8_t buf[65536];
  for (;;) {
    const ssize_t k = ::read(fd, buf, sizeof buf);
    if (k < 0) {
      if (errno == EINTR) continue;
      const int fel = errno;
      ::close(fd);
      throw IOFel("Filen " + Namn(fil) + " kan inte läsas: " + Orsak(fel) + ".");
    }
    if (k == 0) break;
    bytes.insert(bytes.end(), buf, buf + k);
    if (bytes.size() > kMaxFilstorlek) throw forStor(bytes.size());  // it grows while read
  }
  ::close(fd);
  return bytes;
}

namespace {

// Writes the bytes to a new temporary file beside `fil` and returns its
// path; nothing is left behind when that fails.
fs::path SkrivTemporar(const fs::path& fil, const std::vector<std::uint8_t>& bytes) {
  // Beside the target, so that the rename stays on one file system and
  // replaces the old file in one step.
  const fs::path mapp = fil.has_parent_path() ? fil.parent_path() : fs::path(".");
  std::random_device slump;
  fs::path tmp;
  int fd = -1;
  for (int forsok = 0; forsok < 20 && fd < 0; ++forsok) {
    tmp = mapp / ("." + fil.filename().string() + ".tmp" + std::to_string(slump() % 1000000));
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0)
    throw IOFel("Filen " + Namn(fil) + " kan inte skrivas: " + Orsak(errno) + ".");
  // Keep the permissions of the file being replaced.
  struct stat gammal {};
  if (::stat(fil.c_str(), &gammal) == 0) ::fchmod(fd, gammal.st_mode & 07777);
  const bool ok = SkrivAllt(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  const int fel = errno;
  if (::close(fd) != 0 || !ok) {
    const int e = ok ? errno : fel;
    ::unlink(tmp.c_str());
    throw IOFel("Filen " + Namn(fil) + " kan inte skrivas: " + Orsak(e) + ".");
  }
  return tmp;
}

}  // namespace

namespace {

// The commit record of a step of several files, beside them: FilBas + ".kj".
// It is written only when every new content is on disk, and removed when
// the step is done; found at the next opening it means the writer died
// half-way, and the step is finished then (AterstallSteg).
//
// Layout: "KJ1\n", then per file 'E' + temporary name + file name, per
// deletion 'T' + file name, then 'K'. A name is a 4-byte little-endian
// length and its bytes; every name is in the folder of the record.
constexpr char kStegHuvud[] = "KJ1\n";

fs::path Stegpost(const fs::path& fil) {
  return fil.parent_path() / (fil.stem().string() + ".kj");
}

void LaggNamn(std::vector<std::uint8_t>& b, const std::string& namn) {
  const auto n = static_cast<std::uint32_t>(namn.size());
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
  b.insert(b.end(), namn.begin(), namn.end());
}

bool LasNamn(const std::vector<std::uint8_t>& b, std::size_t& pos, std::string& namn) {
  if (b.size() - pos < 4) return false;
  std::uint32_t n = 0;
  for (int i = 0; i < 4; ++i) n |= static_cast<std::uint32_t>(b[pos + static_cast<std::size_t>(i)]) << (8 * i);
  pos += 4;
  if (b.size() - pos < n) return false;
  namn.assign(b.begin() + static_cast<std::ptrdiff_t>(pos), b.begin() + static_cast<std::ptrdiff_t>(pos + n));
  pos += n;
  // A bare file name: the record never points outside its folder.
  return !namn.empty() && namn.find('/') == std::string::npos && namn != "." && namn != "..";
}

// Makes the renames of a folder durable.
void SynkaMapp(const fs::path& mapp) {
  const int fd = ::open(mapp.empty() ? "." : mapp.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void SkrivAtomiskt(const fs::path& fil, const std::vector<std::uint8_t>& bytes) {
  SkrivAtomisktFlera({{fil, bytes}});
}

void SkrivAtomisktFlera(const std::vector<std::pair<fs::path, std::vector<std::uint8_t>>>& filer,
                        const std::vector<fs::path>& taBort) {
  // Every new content is on disk before the first old file is replaced: a
  // full disk or a read-only folder leaves the project as it was. So does a
  // file that may not be changed (write-protected, or locked so that not
  // even root may), found before anything is written: renaming over it or
  // removing it would otherwise fail half-way, or replace what its owner
  // protected.
  auto kravSkrivbar = [](const fs::path& fil, const char* vad) {
    struct stat st {};
    if (::lstat(fil.c_str(), &st) != 0) return;
    // Renaming over a folder fails late, after earlier files were replaced.
    if (S_ISDIR(st.st_mode))
      throw IOFel("Filen " + Namn(fil) + " kan inte " + vad + ": " + Orsak(EISDIR) + ".");
    if (::faccessat(AT_FDCWD, fil.c_str(), W_OK, AT_EACCESS) != 0)
      throw IOFel("Filen " + Namn(fil) + " kan inte " + vad + ": " + Orsak(errno) + ".");
  };
  for (const auto& [fil, bytes] : filer) kravSkrivbar(fil, "skrivas");
  for (const auto& fil : taBort) kravSkrivbar(fil, "tas bort");

  // A step of more than one change gets a commit record, when its files
  // share a folder (those of one project always do).
  fs::path steg;
  if (filer.size() + taBort.size() > 1) {
    const fs::path forsta = filer.empty() ? taBort.front() : filer.front().first;
    bool enMapp = true;
    for (const auto& [fil, bytes] : filer) enMapp = enMapp && fil.parent_path() == forsta.parent_path();
    for (const auto& fil : taBort) enMapp = enMapp && fil.parent_path() == forsta.parent_path();
    if (enMapp) steg = Stegpost(forsta);
  }

  std::vector<fs::path> temporara;
  try {
    for (const auto& [fil, bytes] : filer) temporara.push_back(SkrivTemporar(fil, bytes));
    if (!steg.empty()) {
      std::vector<std::uint8_t> post(kStegHuvud, kStegHuvud + 4);
      for (std::size_t i = 0; i < filer.size(); ++i) {
        post.push_back('E');
        LaggNamn(post, temporara[i].filename().string());
        LaggNamn(post, filer[i].first.filename().string());
      }
      for (const auto& fil : taBort) {
        post.push_back('T');
        LaggNamn(post, fil.filename().string());
      }
      post.push_back('K');
      const fs::path tmp = SkrivTemporar(steg, post);
      temporara.push_back(tmp);
      if (::rename(tmp.c_str(), steg.c_str()) != 0)
        throw IOFel("Filen " + Namn(steg) + " kan inte skrivas: " + Orsak(errno) + ".");
      temporara.pop_back();
      SynkaMapp(steg.parent_path());
    }
  } catch (...) {
    for (const auto& t : temporara) ::unlink(t.c_str());
    throw;
  }
  for (std::size_t i = 0; i < filer.size(); ++i) {
    if (::rename(temporara[i].c_str(), filer[i].first.c_str()) != 0) {
      const int e = errno;
      if (i == 0 || steg.empty()) {
        // Nothing replaced yet (or no record to finish from): all as it was.
        for (std::size_t j = i; j < filer.size(); ++j) ::unlink(temporara[j].c_str());
        if (!steg.empty()) ::unlink(steg.c_str());
      }
      // Otherwise the record stays, and the next opening finishes the step.
      throw IOFel("Filen " + Namn(filer[i].first) + " kan inte skrivas: " + Orsak(e) + ".");
    }
  }
  for (const auto& f : taBort) TaBortFil(f);
  if (!steg.empty()) {
    SynkaMapp(steg.parent_path());
    ::unlink(steg.c_str());
  }
}

void AterstallSteg(const Projekt& p) {
  const fs::path steg = p.Fil(".kj");
  struct stat st {};
  if (::lstat(steg.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  const fs::path mapp = steg.parent_path();
  const std::vector<std::uint8_t> b = LasBytes(steg);
  std::vector<std::pair<std::string, std::string>> byten;
  std::vector<std::string> borttag;
  bool hel = b.size() >= 5 && std::equal(b.begin(), b.begin() + 4, kStegHuvud);
  std::size_t pos = 4;
  while (hel) {
    if (pos >= b.size()) {
      hel = false;
      break;
    }
    const char typ = static_cast<char>(b[pos++]);
    if (typ == 'K') {
      hel = pos == b.size();
      break;
    }
    std::string a, c;
    if (typ == 'E' && LasNamn(b, pos, a) && LasNamn(b, pos, c)) {
      byten.emplace_back(a, c);
    } else if (typ == 'T' && LasNamn(b, pos, a)) {
      borttag.push_back(a);
    } else {
      hel = false;
    }
  }
  // A record is written whole or not at all; one that does not read is not
  // ours, and nothing is done by it.
  if (hel) {
    for (const auto& [tmp, fil] : byten) {
      const fs::path t = mapp / tmp;
      if (::lstat(t.c_str(), &st) != 0) continue;  // already in place
      if (::rename(t.c_str(), (mapp / fil).c_str()) != 0)
        throw IOFel("Filen " + Namn(mapp / fil) + " kan inte skrivas: " + Orsak(errno) + ".");
    }
    for (const auto& fil : borttag) TaBortFil(mapp / fil);
    SynkaMapp(mapp);
  }
  TaBortFil(steg);
}

void TaBortFil(const fs::path& fil) {
  if (::unlink(fil.c_str()) == 0 || errno == ENOENT) return;
  const int fel = errno;
  // A read-only file system refuses before it looks: a file that is not
  // there needs no removing.
  struct stat st {};
  if (::lstat(fil.c_str(), &st) != 0 && errno == ENOENT) return;
  throw IOFel("Filen " + Namn(fil) + " kan inte tas bort: " + Orsak(fel) + ".");
}

template <class Post>
std::vector<Post> LasPoster(const fs::path& fil) {
  return AvkodaPoster<Post>(LasBytes(fil), fil);
}

template <class Post>
std::vector<Post> AvkodaPoster(const std::vector<std::uint8_t>& bytes, const fs::path& fil) {
  constexpr std::size_t n = Post::kStorlek;
  if (bytes.size() % n != 0)
    throw IOFel("Filen " + Namn(fil) + " är skadad: storleken " + std::to_string(bytes.size()) +
                " byte är inte en multipel av postlängden " + std::to_string(n) + ".");
  std::vector<Post> poster(bytes.size() / n);
  for (std::size_t k = 0; k < poster.size(); ++k) {
    try {
      Avkoda(bytes.data() + k * n, poster[k]);
    } catch (const FaltFel& e) {
      throw IOFel("Filen " + Namn(fil) + " är skadad i post " + std::to_string(k) + ": " +
                  e.what() + ".");
    }
  }
  return poster;
}

template <class Post>
std::vector<std::uint8_t> KodaPoster(const std::vector<Post>& poster) {
  constexpr std::size_t n = Post::kStorlek;
  std::vector<std::uint8_t> bytes(poster.size() * n);
  for (std::size_t k = 0; k < poster.size(); ++k) Koda(poster[k], bytes.data() + k * n);
  return bytes;
}

template <class Post>
void SkrivPoster(const fs::path& fil, const std::vector<Post>& poster) {
  SkrivAtomiskt(fil, KodaPoster(poster));
}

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
    throw IOFel("Filen " + Namn(fil) + " är skadad: " + std::string(e.what()) + ".");
  }
  return a;
}

std::vector<std::uint8_t> AllmanBytes(const fs::path& fil, const Allmanpost& a) {
  // Writing record 0 keeps whatever follows it in a longer file.
  std::vector<std::uint8_t> bytes;
  std::error_code ec;
  if (fs::exists(fil, ec)) bytes = LasBytes(fil);
  if (bytes.size() < Allmanpost::kStorlek) bytes.resize(Allmanpost::kStorlek);
  Koda(a, bytes.data());
  return bytes;
}

void SkrivAllman(const fs::path& fil, const Allmanpost& a) { SkrivAtomiskt(fil, AllmanBytes(fil, a)); }

std::optional<Sektionspost> LasSektionspost(const fs::path& fil, int index) {
  const int fd = ::open(fil.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    const int fel = errno;
    if (fel == ENOENT) throw IOFel("Filen " + Namn(fil) + " finns inte.");
    throw IOFel("Filen " + Namn(fil) + " kan inte läsas: " + Orsak(fel) + ".");
  }
  struct Stang {
    int fd;
    ~Stang() { ::close(fd); }
  } stang{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    throw IOFel("Filen " + Namn(fil) + " kan inte läsas: den är ingen vanlig fil.");
  const auto storlek = static_cast<std::uintmax_t>(st.st_size);
  if (storlek % Sektionspost::kStorlek != 0)
    throw IOFel("Filen " + Namn(fil) + " är skadad: storleken " + std::to_string(storlek) +
                " byte är inte en multipel av postlängden " +
                std::to_string(Sektionspost::kStorlek) + ".");
  if (index < 0 || static_cast<std::uintmax_t>(index) >= storlek / Sektionspost::kStorlek)
    return std::nullopt;
  std::uint8_t buf[Sektionspost::kStorlek];
  const off_t plats = static_cast<off_t>(index) * static_cast<off_t>(Sektionspost::kStorlek);
  std::size_t last = 0;
  while (last < sizeof buf) {
    const ssize_t k = ::pread(fd, buf + last, sizeof buf - last, plats + static_cast<off_t>(last));
    if (k < 0 && errno == EINTR) continue;
    if (k < 0) throw IOFel("Filen " + Namn(fil) + " kan inte läsas: " + Orsak(errno) + ".");
    if (k == 0) throw IOFel("Filen " + Namn(fil) + " blev kortare medan den lästes.");
    last += static_cast<std::size_t>(k);
  }
  Sektionspost p;
  try {
    Avkoda(buf, p);
  } catch (const FaltFel& e) {
    throw IOFel("Filen " + Namn(fil) + " är skadad i post " + std::to_string(index) + ": " +
                e.what() + ".");
  }
  return p;
}

int SkapaSektionsfil(const fs::path& fil, float ytrahetKanal) {
  SkrivSektionsfil(fil, Sektionsfil{Sektionspost{}, TomSektion(ytrahetKanal)});
  return 1;
}

int AntalSektioner(const fs::path& fil) {
  std::error_code ec;
  const auto storlek = fs::file_size(fil, ec);
  std::error_code ec2;
  if (ec && fs::exists(fil, ec2) && !fs::is_regular_file(fil, ec2))
    throw IOFel("Filen " + Namn(fil) + " kan inte läsas: den är ingen vanlig fil.");
  if (ec) throw IOFel("Filen " + Namn(fil) + " kan inte läsas: " + Orsak(ec.value()) + ".");
  if (storlek % Sektionspost::kStorlek != 0)
    throw IOFel("Filen " + Namn(fil) + " är skadad: storleken " + std::to_string(storlek) +
                " byte är inte en multipel av postlängden " +
                std::to_string(Sektionspost::kStorlek) + ".");
  const auto n = static_cast<long long>(storlek / Sektionspost::kStorlek) - 1;
  return n < 1 ? 1 : static_cast<int>(std::min<long long>(n, 1 << 30));
}

namespace {
void KravSektion(const fs::path& fil, const Sektionsfil& s, int index) {
  if (index < 1 || index >= static_cast<int>(s.size()))
    throw IOFel("Filen " + Namn(fil) + " har ingen sträcka " + std::to_string(index) + ".");
}
}  // namespace

void SparaSektion(const fs::path& fil, int index, const Sektionspost& indata) {
  Sektionsfil s = LasSektionsfil(fil);
  // Storing past the end extends the file, as writing a record there would.
  if (index >= 1 && index == static_cast<int>(s.size()))
    s.push_back(Sektionspost{});
  KravSektion(fil, s, index);
  KopieraIndata(indata, s[static_cast<std::size_t>(index)]);
  SkrivSektionsfil(fil, s);
}

int NySektion(const fs::path& fil, float ytrahetKanal) {
  Sektionsfil s = LasSektionsfil(fil);
  if (s.size() < 2) s.resize(1);
  const int n = static_cast<int>(s.size()) - 1;
  if (n >= kMaxSektioner) return 0;
  if (n >= 1 && (s.back().StartNr.empty() || s.back().SlutNr.empty())) return 0;
  s.push_back(TomSektion(ytrahetKanal));
  SkrivSektionsfil(fil, s);
  return n + 1;
}

int TaBortSektion(const fs::path& fil, int index) {
  Sektionsfil s = LasSektionsfil(fil);
  const int n = static_cast<int>(s.size()) - 1;
  if (n <= 1) return n < 1 ? 1 : n;
  KravSektion(fil, s, index);
  s.erase(s.begin() + index);
  SkrivSektionsfil(fil, s);
  return n - 1;
}

int KapaTomSistaSektion(const fs::path& fil) {
  Sektionsfil s = LasSektionsfil(fil);
  const int n = static_cast<int>(s.size()) - 1;
  if (n <= 1) return n < 1 ? 1 : n;
  if (s.back().StartNr.empty() && s.back().SlutNr.empty()) {
    s.pop_back();
    SkrivSektionsfil(fil, s);
    return n - 1;
  }
  return n;
}

}  // namespace duktron
