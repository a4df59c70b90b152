#include "data/filer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <stdexcept>

#include "data/las.h"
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
    case ENAMETOOLONG: return "namnet är för långt för filsystemet";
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

const char* Projektandelse(std::string_view ext) {
  for (const char* k : kProjektandelser) {
    const std::string_view kand(k);
    if (ext.size() != kand.size()) continue;
    bool lika = true;
    for (std::size_t i = 0; i < ext.size() && lika; ++i)
      lika = std::tolower(static_cast<unsigned char>(ext[i])) == kand[i];
    if (lika) return k;
  }
  return nullptr;
}

Projekt ProjektFran(const fs::path& namn) {
  fs::path bas = namn;
  if (Projektandelse(namn.extension().string())) bas.replace_extension();
  std::string fil = bas.filename().string();
  if (Projektandelse(fil)) fil.clear();  // ".kd1" alone: an extension without its base
  // Without a name the files would be hidden ".kd1" and ".kd2", or land
  // beside the folder that was meant.
  if (fil.empty() || fil == "." || fil == "..")
    throw IOFel("Projektnamnet saknas i '" + namn.string() +
                "': ange ett filnamn, t.ex. " + (namn.parent_path() / "projekt").string() + ".");
  return Projekt{bas};
}

void KravNyttProjekt(const Projekt& projekt) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(projekt.Allman(), ec)))
    throw IOFel("Projektet finns redan: " + Namn(projekt.Allman()) + ". Inget skrevs.");
  if (fs::exists(fs::symlink_status(projekt.Sektioner(), ec)))
    throw IOFel("Filen " + Namn(projekt.Allman()) + " saknas men sektionsfilen " +
                Namn(projekt.Sektioner()) +
                " finns. Den tas inte för ett nytt projekt; inget skrevs.");
}

namespace {
// A regular file opened for reading, or IOFel naming it.
int OppnaVanligFil(const fs::path& fil, struct stat& st) {
  std::error_code ec;
  const bool finns = fs::exists(fil, ec);
  if (ec) throw IOFel("Filen " + Namn(fil) + " kan inte läsas: " + Orsak(ec.value()) + ".");
  if (!finns) throw IOFel("Filen " + Namn(fil) + " finns inte.");
  if (fs::is_directory(fil, ec)) throw IOFel(Namn(fil) + " är en mapp, inte en fil.");
  // Not blocking: a named pipe in a project's place would wait for a writer
  // for ever. Only a regular file is read.
  const int fd = ::open(fil.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) throw IOFel("Filen " + Namn(fil) + " kan inte läsas: " + Orsak(errno) + ".");
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw IOFel("Filen " + Namn(fil) + " kan inte läsas: den är ingen vanlig fil.");
  }
  return fd;
}
}  // namespace

std::vector<std::uint8_t> LasBytes(const fs::path& fil) {
  struct stat st {};
  const int fd = OppnaVanligFil(fil, st);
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

// ------------------------------------------------------------ the seam

Filstegskontroll& Kontroll() {
  static Filstegskontroll k;
  return k;
}

// 0, or the errno a test wants the step to fail with.
int Injicerat(Filsteg steg, const fs::path& fil) {
  const Filstegskontroll& k = Kontroll();
  return k ? k(steg, fil) : 0;
}

// The steps of writing, each through the seam. They return false with
// errno set when they fail; `fil` names the project file they serve.
bool Skriv(int fd, const fs::path& fil, const std::vector<std::uint8_t>& bytes) {
  if (const int e = Injicerat(Filsteg::Skriv, fil)) return errno = e, false;
  return SkrivAllt(fd, bytes.data(), bytes.size());
}

bool Synka(int fd, const fs::path& fil) {
  if (const int e = Injicerat(Filsteg::Synk, fil)) return errno = e, false;
  return ::fsync(fd) == 0;
}

bool Byt(const fs::path& fran, const fs::path& till) {
  if (const int e = Injicerat(Filsteg::Byt, till)) return errno = e, false;
  return ::rename(fran.c_str(), till.c_str()) == 0;
}

// A file that is not there needs no removing. A read-only file system
// refuses before it looks, so that is asked afterwards.
bool TaBort(const fs::path& fil) {
  if (const int e = Injicerat(Filsteg::TaBort, fil)) return errno = e, false;
  // Nor does a name too long to name any file.
  if (::unlink(fil.c_str()) == 0 || errno == ENOENT || errno == ENAMETOOLONG) return true;
  const int fel = errno;
  struct stat st {};
  if (::lstat(fil.c_str(), &st) != 0 && errno == ENOENT) return true;
  errno = fel;
  return false;
}

// The renames and removals in a folder last only once the folder itself is
// synced. File systems that cannot sync a folder say so with EINVAL.
bool SynkaMapp(const fs::path& mapp) {
  if (const int e = Injicerat(Filsteg::Synk, mapp)) return errno = e, false;
  const int fd = ::open(mapp.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  const int fel = errno;
  ::close(fd);
  errno = fel;
  return ok;
}

fs::path Mapp(const fs::path& fil) {
  return fil.has_parent_path() ? fil.parent_path() : fs::path(".");
}

// Where the bytes of `fil` go: the file itself, or the file a symbolic
// link leads to, so that the link stays a link.
fs::path Verklig(const fs::path& fil) {
  std::error_code ec;
  if (!fs::is_symlink(fs::symlink_status(fil, ec))) return fil;
  fs::path mal = fs::weakly_canonical(fil, ec);
  if (ec)
    throw IOFel("Filen " + Namn(fil) + " kan inte skrivas: länken leder inte till någon fil (" +
                Orsak(ec.value()) + ").");
  return mal;
}

std::uint64_t Fnv(std::string_view text, std::uint64_t h = 14695981039346656037ull) {
  for (const unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string Hex(std::uint64_t v, int siffror) {
  std::string ut(static_cast<std::size_t>(siffror), '0');
  for (int i = siffror - 1; i >= 0; --i, v >>= 4) ut[static_cast<std::size_t>(i)] = "0123456789abcdef"[v & 15];
  return ut;
}

// Names by folder (its device and inode, whatever path reaches it) and by
// file name in small letters (a folder that ignores letter case holds one
// file for "Kv" and "kv"). `slag` keeps projects apart from plain files.
std::string Nyckel(const char* slag, const fs::path& namn) {
  std::string fil = namn.filename().string();
  for (char& c : fil) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  struct stat st {};
  if (::stat(Mapp(namn).c_str(), &st) != 0) st = {};
  return Hex(Fnv(std::string(slag) + "\n" + fil + "\n" + std::to_string(st.st_dev) + ":" +
                 std::to_string(st.st_ino)),
             16);
}

// Temporary files: ".dk" + key + "-" + 8 random hex digits + ".tmp", 32
// characters whatever the project is called, so that any base name short
// enough for its ".kd1" also leaves room for them.
constexpr std::size_t kTmpLangd = 3 + 16 + 1 + 8 + 4;

bool ArTemporar(std::string_view namn) {
  if (namn.size() != kTmpLangd || namn.substr(0, 3) != ".dk" || namn[19] != '-' ||
      namn.substr(28) != ".tmp")
    return false;
  for (std::size_t i = 3; i < 28; ++i)
    if (i != 19 && !std::isxdigit(static_cast<unsigned char>(namn[i]))) return false;
  return true;
}

// Writes the bytes to a new temporary file beside `mal` (where the rename
// stays on one file system) and syncs it; returns its path. Nothing is left
// behind when that fails. `visas` names the file in messages.
fs::path SkrivTemporar(const fs::path& mal, const std::string& nyckel,
                       const std::vector<std::uint8_t>& bytes, const fs::path& visas) {
  const fs::path mapp = Mapp(mal);
  std::random_device slump;
  fs::path tmp;
  int fd = -1;
  for (int forsok = 0; forsok < 20 && fd < 0; ++forsok) {
    tmp = mapp / (".dk" + nyckel + "-" + Hex(slump(), 8) + ".tmp");
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) throw IOFel("Filen " + Namn(visas) + " kan inte skrivas: " + Orsak(errno) + ".");
  // Keep the permissions of the file being replaced.
  struct stat gammal {};
  if (::stat(mal.c_str(), &gammal) == 0) ::fchmod(fd, gammal.st_mode & 07777);
  bool ok = Skriv(fd, visas, bytes) && Synka(fd, visas);
  int fel = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    fel = errno;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    throw IOFel("Filen " + Namn(visas) + " kan inte skrivas: " + Orsak(fel) + ".");
  }
  return tmp;
}

// A file that is to be replaced must be a file that may be changed.
void KravSkrivbar(const fs::path& mal, const fs::path& visas) {
  struct stat st {};
  if (::lstat(mal.c_str(), &st) != 0) {
    // A name the file system cannot hold would fail only at the rename.
    if (errno == ENAMETOOLONG)
      throw IOFel("Filen " + Namn(visas) + " kan inte skrivas: " + Orsak(errno) + ".");
    return;
  }
  if (S_ISDIR(st.st_mode))
    throw IOFel("Filen " + Namn(visas) + " kan inte skrivas: där finns en mapp med samma namn.");
  if (!S_ISREG(st.st_mode))
    throw IOFel("Filen " + Namn(visas) + " kan inte skrivas: den är ingen vanlig fil.");
  if (::faccessat(AT_FDCWD, mal.c_str(), W_OK, AT_EACCESS) != 0)
    throw IOFel("Filen " + Namn(visas) + " kan inte skrivas: " + Orsak(errno) + ".");
}

void KravBorttagbar(const fs::path& fil) {
  struct stat st {};
  if (::lstat(fil.c_str(), &st) != 0) return;
  if (S_ISDIR(st.st_mode))
    throw IOFel("Filen " + Namn(fil) + " kan inte tas bort: där finns en mapp med samma namn.");
  if (S_ISREG(st.st_mode) && ::faccessat(AT_FDCWD, fil.c_str(), W_OK, AT_EACCESS) != 0)
    throw IOFel("Filen " + Namn(fil) + " kan inte tas bort: " + Orsak(errno) + ".");
}

// ------------------------------------------------------------ the record

// One line per step: "R .kd2 <temporary file>" renames the temporary file
// (in the folder of the file the project's name leads to) over the
// project's file, "D .kbl" removes the project's file. A checksum line
// closes the record, so a record that is not whole is never carried out.
struct Journalpost {
  char slag = 'R';
  std::string andelse;
  std::string temporar;
};

constexpr std::string_view kJournalHuvud = "DUKTRON-JOURNAL 1\n";
constexpr std::size_t kMaxJournal = 4096;

std::string KodaJournal(const std::vector<Journalpost>& poster) {
  std::string t(kJournalHuvud);
  for (const auto& p : poster) {
    t += p.slag;
    t += " " + p.andelse;
    if (p.slag == 'R') t += " " + p.temporar;
    t += "\n";
  }
  return t + "S " + Hex(Fnv(t), 16) + "\n";
}

// Only a whole record of this program's own making, naming nothing but the
// project's files and temporary files of this program's naming.
std::optional<std::vector<Journalpost>> AvkodaJournal(std::string_view t) {
  if (t.substr(0, kJournalHuvud.size()) != kJournalHuvud || t.empty() || t.back() != '\n')
    return std::nullopt;
  const std::size_t sista = t.rfind('\n', t.size() - 2);
  if (sista == std::string_view::npos) return std::nullopt;
  const std::string_view kropp = t.substr(0, sista + 1);
  if (t.substr(sista + 1) != "S " + Hex(Fnv(kropp), 16) + "\n") return std::nullopt;
  std::vector<Journalpost> poster;
  std::size_t i = kJournalHuvud.size();
  while (i < kropp.size()) {
    const std::size_t slut = kropp.find('\n', i);
    const std::string_view rad = kropp.substr(i, slut - i);
    i = slut + 1;
    if (rad.size() < 3 || rad[1] != ' ' || (rad[0] != 'R' && rad[0] != 'D')) return std::nullopt;
    Journalpost p;
    p.slag = rad[0];
    const std::string_view rest = rad.substr(2);
    const std::size_t mellan = rest.find(' ');
    p.andelse = std::string(rest.substr(0, mellan));
    if (!Projektandelse(p.andelse)) return std::nullopt;
    if (p.slag == 'R') {
      if (mellan == std::string_view::npos) return std::nullopt;
      p.temporar = std::string(rest.substr(mellan + 1));
      if (!ArTemporar(p.temporar)) return std::nullopt;
    } else if (mellan != std::string_view::npos) {
      return std::nullopt;
    }
    poster.push_back(std::move(p));
  }
  return poster;
}

// Carries out a commit record: renames the temporary files still there,
// removes, syncs the folders and deletes the record. A kill anywhere in
// it leaves a record that can be carried out again.
void Fullborda(const Projekt& projekt, const std::vector<Journalpost>& poster) {
  std::vector<fs::path> mappar{Mapp(projekt.Journal())};
  auto mapp = [&](const fs::path& m) {
    if (std::find(mappar.begin(), mappar.end(), m) == mappar.end()) mappar.push_back(m);
  };
  for (const auto& p : poster) {
    const fs::path namn = projekt.Fil(p.andelse.c_str());
    if (p.slag == 'R') {
      const fs::path mal = Verklig(namn);
      const fs::path tmp = Mapp(mal) / p.temporar;
      mapp(Mapp(mal));
      struct stat st {};
      if (::lstat(tmp.c_str(), &st) != 0) continue;  // renamed before a kill
      if (!Byt(tmp, mal))
        throw IOFel("Filen " + Namn(namn) + " kan inte skrivas: " + Orsak(errno) + ".");
    } else {
      mapp(Mapp(namn));
      if (!TaBort(namn))
        throw IOFel("Filen " + Namn(namn) + " kan inte tas bort: " + Orsak(errno) + ".");
    }
  }
  for (const auto& m : mappar)
    if (!SynkaMapp(m))
      throw IOFel("Mappen " + Namn(m) + " kan inte synkas till disken: " + Orsak(errno) + ".");
  // Not synced: should the removal be lost with the power, the record is
  // carried out once more, which changes nothing.
  if (!TaBort(projekt.Journal()))
    throw IOFel("Filen " + Namn(projekt.Journal()) + " kan inte tas bort: " + Orsak(errno) + ".");
}

// The project of files that all share one base path and carry a project
// extension.
std::optional<Projekt> GemensamtProjekt(const std::vector<fs::path>& filer) {
  std::optional<fs::path> bas;
  for (const auto& f : filer) {
    if (!Projektandelse(f.extension().string())) return std::nullopt;
    fs::path b = f;
    b.replace_extension();
    if (bas && *bas != b) return std::nullopt;
    bas = b;
  }
  if (!bas) return std::nullopt;
  return Projekt{*bas};
}

std::string Tecken(const std::vector<std::uint8_t>& b) { return std::string(b.begin(), b.end()); }

}  // namespace

void SattFilstegskontroll(Filstegskontroll kontroll) { Kontroll() = std::move(kontroll); }

std::string Projektnyckel(const Projekt& projekt) { return Nyckel("P", projekt.FilBas); }

void SkrivAtomiskt(const fs::path& fil, const std::vector<std::uint8_t>& bytes) {
  SkrivAtomisktFlera({{fil, bytes}});
}

namespace {
Filidentitet Identitet(const fs::path& fil) {
  struct stat st {};
  Filidentitet id;
  if (::stat(fil.c_str(), &st) != 0) return id;
  id.finns = true;
  id.enhet = st.st_dev;
  id.inod = st.st_ino;
  id.storlek = static_cast<std::uint64_t>(st.st_size);
  id.andrad = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return id;
}

// What this program itself last left at each file it wrote or removed: a
// file that differs from what a window saw but is as this program left it
// was changed by this program, not by another one.
std::mutex& EgnaSkydd() {
  static std::mutex m;
  return m;
}
std::map<std::string, Filidentitet>& Egna() {
  static std::map<std::string, Filidentitet> m;
  return m;
}
std::string Nyckeln(const fs::path& fil) {
  std::error_code ec;
  const fs::path a = fs::absolute(fil, ec);
  return (ec ? fil : a).lexically_normal().string();
}
void MinnsEgen(const fs::path& fil) {
  const Filidentitet id = Identitet(fil);
  std::lock_guard<std::mutex> g(EgnaSkydd());
  Egna()[Nyckeln(fil)] = id;
}
bool ArEgen(const fs::path& fil, const Filidentitet& nu) {
  std::lock_guard<std::mutex> g(EgnaSkydd());
  const auto it = Egna().find(Nyckeln(fil));
  return it != Egna().end() && it->second == nu;
}
}  // namespace

namespace {
bool Projektfilnamn(const fs::path& fil) {
  const std::string ext = fil.extension().string();
  return Projektandelse(ext) || ext == ".kj" || ext == ".KJ" || ext == ".Kj" || ext == ".kJ";
}

void SkrivStrom(int fd, const fs::path& mal, const std::vector<std::uint8_t>& bytes) {
  std::size_t skrivet = 0;
  while (skrivet < bytes.size()) {
    const ssize_t k = ::write(fd, bytes.data() + skrivet, bytes.size() - skrivet);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0)
      throw IOFel("Filen " + Namn(mal) + " kan inte skrivas: " + Orsak(k < 0 ? errno : EIO) +
                  ".");
    skrivet += static_cast<std::size_t>(k);
  }
}
}  // namespace

bool ArStrom(const fs::path& mal) {
  if (mal == "-") return true;
  struct stat st {};
  return ::stat(mal.c_str(), &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode));
}

void SkrivUtfil(const fs::path& mal, const std::vector<std::uint8_t>& bytes) {
  if (mal == "-") {
    SkrivStrom(STDOUT_FILENO, "standardutdata", bytes);
    return;
  }
  const fs::path verklig = Verklig(mal);
  if (Projektfilnamn(mal) || Projektfilnamn(verklig))
    throw IOFel("Filen " + Namn(mal) +
                " hör till ett projekt; en export skrivs aldrig över ett projekts filer. "
                "Inget skrevs.");
  struct stat st {};
  if (::stat(verklig.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    if (S_ISDIR(st.st_mode))
      throw IOFel("Filen " + Namn(mal) + " kan inte skrivas: där finns en mapp med samma namn.");
    if (!S_ISFIFO(st.st_mode) && !S_ISCHR(st.st_mode))
      throw IOFel("Filen " + Namn(mal) + " kan inte skrivas: den är varken en vanlig fil, " +
                  "en namngiven pipe eller en teckenenhet.");
    const int fd = ::open(verklig.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) throw IOFel("Filen " + Namn(mal) + " kan inte skrivas: " + Orsak(errno) + ".");
    try {
      SkrivStrom(fd, mal, bytes);
    } catch (...) {
      ::close(fd);
      throw;
    }
    ::close(fd);
    return;
  }
  SkrivAtomiskt(mal, bytes);
}

void SkrivAtomisktFlera(const std::vector<std::pair<fs::path, std::vector<std::uint8_t>>>& filer,
                        const std::vector<fs::path>& taBort) {
  if (filer.empty() && taBort.empty()) return;
  std::vector<fs::path> alla;
  for (const auto& f : filer) alla.push_back(f.first);
  for (const auto& f : taBort) alla.push_back(f);
  const std::optional<Projekt> projekt = GemensamtProjekt(alla);
  const bool flera = alla.size() > 1;
  if (flera && !projekt)
    throw std::invalid_argument("several files as one step must belong to one project");

  // The lock is usually held already by the action; a commit of its own
  // that could not be completed comes first, what follows builds on it.
  std::optional<Projektlas> las;
  if (projekt) {
    las.emplace(*projekt);
    struct stat st {};
    if (::lstat(projekt->Journal().c_str(), &st) == 0) StadaProjekt(*projekt);
  }
  const std::string nyckel = projekt ? Projektnyckel(*projekt) : Nyckel("F", alla[0]);

  // Every file that may not be changed is found before anything is
  // written: renaming over it or removing it would otherwise fail half-way,
  // or replace what its owner protected.
  struct Steg {
    Journalpost post;
    fs::path namn, mal, tmp;
    const std::vector<std::uint8_t>* bytes = nullptr;
  };
  std::vector<Steg> steg;
  for (const auto& [fil, bytes] : filer) {
    Steg s{{'R', fil.extension().string(), {}}, fil, Verklig(fil), {}, &bytes};
    KravSkrivbar(s.mal, fil);
    steg.push_back(std::move(s));
  }
  for (const auto& fil : taBort) {
    KravBorttagbar(fil);
    steg.push_back(Steg{{'D', fil.extension().string(), {}}, fil, fil, {}, nullptr});
  }

  // Every new content is on disk before the first old file is replaced: a
  // full disk or a read-only folder leaves the project as it was.
  std::vector<fs::path> temporara;
  auto stada = [&] {
    for (const auto& t : temporara) ::unlink(t.c_str());
  };
  std::vector<fs::path> mappar;
  try {
    for (auto& s : steg) {
      if (!s.bytes) continue;
      s.tmp = SkrivTemporar(s.mal, nyckel, *s.bytes, s.namn);
      temporara.push_back(s.tmp);
      s.post.temporar = s.tmp.filename().string();
      if (std::find(mappar.begin(), mappar.end(), Mapp(s.mal)) == mappar.end())
        mappar.push_back(Mapp(s.mal));
    }
  } catch (...) {
    stada();
    throw;
  }

  if (!flera) {
    const Steg& s = steg[0];
    if (s.bytes) {
      if (!Byt(s.tmp, s.mal)) {
        const int e = errno;
        stada();
        throw IOFel("Filen " + Namn(s.namn) + " kan inte skrivas: " + Orsak(e) + ".");
      }
    } else if (!TaBort(s.namn)) {
      throw IOFel("Filen " + Namn(s.namn) + " kan inte tas bort: " + Orsak(errno) + ".");
    }
    MinnsEgen(s.namn);
    if (!SynkaMapp(Mapp(s.mal)))
      throw IOFel("Filen " + Namn(s.namn) + " är skriven men mappen kan inte synkas till disken: " +
                  Orsak(errno) + ".");
    return;
  }

  // The temporary files are named in the folder before the record that
  // names them; the record is whole before it has its name.
  const fs::path journal = projekt->Journal();
  auto misslyckat = [&](const fs::path& vad, int e) {
    stada();
    return IOFel("Filen " + Namn(vad) + " kan inte skrivas: " + Orsak(e) + ".");
  };
  for (const auto& m : mappar)
    if (!SynkaMapp(m)) throw misslyckat(steg[0].namn, errno);
  std::vector<Journalpost> poster;
  for (const auto& s : steg) poster.push_back(s.post);
  const std::string text = KodaJournal(poster);
  fs::path jtmp;
  try {
    jtmp = SkrivTemporar(journal, nyckel, std::vector<std::uint8_t>(text.begin(), text.end()),
                         journal);
  } catch (...) {
    stada();
    throw;
  }
  if (!Byt(jtmp, journal)) {
    const int e = errno;
    ::unlink(jtmp.c_str());
    throw misslyckat(journal, e);
  }
  if (!SynkaMapp(Mapp(journal))) {
    const int e = errno;
    // Not sure to last yet: undone, unless the record cannot be taken back.
    if (::unlink(journal.c_str()) == 0) throw misslyckat(journal, e);
  }

  // Committed: from here the project is the new one, now or at the next
  // action. A passing fault gets a second try at once.
  try {
    Fullborda(*projekt, poster);
  } catch (const IOFel& forsta) {
    try {
      Fullborda(*projekt, poster);
    } catch (const IOFel&) {
      throw IOFel(std::string(forsta.what()) + " Ändringen är registrerad i " + Namn(journal) +
                  " och slutförs nästa gång projektet öppnas.");
    }
  }
  for (const auto& s : steg) MinnsEgen(s.namn);
}

void StadaProjekt(const Projekt& projekt) {
  const fs::path journal = projekt.Journal();
  struct stat st {};
  if (::lstat(journal.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    std::optional<std::vector<Journalpost>> poster;
    if (static_cast<std::uintmax_t>(st.st_size) <= kMaxJournal)
      poster = AvkodaJournal(Tecken(LasBytes(journal)));
    if (poster) {
      try {
        Fullborda(projekt, *poster);
      } catch (const IOFel& e) {
        throw IOFel("Projektet " + Namn(projekt.FilBas) + " har en avbruten ändring (" +
                    Namn(journal) + ") som inte kan slutföras: " + e.what());
      }
    } else {
      // Not a whole record: nothing was renamed under it, so the project
      // is as it was; its temporary files go below.
      TaBort(journal);
    }
  }

  // Temporary files of this project that no action is writing any more:
  // the lock is held, so none is. Also those of the older naming,
  // "." + file name + ".tmp" + digits.
  const std::string nyckel = ".dk" + Projektnyckel(projekt) + "-";
  const std::string bas = projekt.FilBas.filename().string();
  std::vector<fs::path> mappar{Mapp(projekt.FilBas)};
  for (const char* ext : kProjektandelser) {
    try {
      const fs::path m = Mapp(Verklig(projekt.Fil(ext)));
      if (std::find(mappar.begin(), mappar.end(), m) == mappar.end()) mappar.push_back(m);
    } catch (const IOFel&) {
      // A broken link has no folder to tidy.
    }
  }
  auto aldre = [&](const std::string& namn) {
    const std::string b = "." + bas;
    if (namn.size() <= b.size() || namn.compare(0, b.size(), b) != 0) return false;
    const std::string rest = namn.substr(b.size());
    const std::size_t tmp = rest.find(".tmp");
    if (tmp == std::string::npos || tmp + 4 == rest.size()) return false;
    for (const char c : rest.substr(tmp + 4))
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    const std::string ext = rest.substr(0, tmp);
    return std::any_of(std::begin(kProjektandelser), std::end(kProjektandelser),
                       [&](const char* k) { return ext == k; });
  };
  for (const auto& mapp : mappar) {
    std::error_code ec;
    for (fs::directory_iterator it(mapp, ec), slut; !ec && it != slut; it.increment(ec)) {
      const std::string namn = it->path().filename().string();
      if ((ArTemporar(namn) && namn.compare(0, nyckel.size(), nyckel) == 0) || aldre(namn))
        ::unlink(it->path().c_str());
    }
  }
}

void AterstallSteg(const Projekt& projekt) { const Projektlas las(projekt); }

void TaBortFil(const fs::path& fil) { SkrivAtomisktFlera({}, {fil}); }


Projektstampel Stampla(const Projekt& p) {
  return {Identitet(p.Allman()), Identitet(p.Sektioner()), Identitet(p.Flodesanpassad()),
          Identitet(p.Material()), Identitet(p.Felfil())};
}

std::optional<fs::path> AndradSedan(const Projekt& p, const Projektstampel& s) {
  const Projektstampel nu = Stampla(p);
  const std::pair<fs::path, std::pair<Filidentitet, Filidentitet>> filer[] = {
      {p.Allman(), {nu.kd1, s.kd1}},         {p.Sektioner(), {nu.kd2, s.kd2}},
      {p.Flodesanpassad(), {nu.kbl, s.kbl}}, {p.Material(), {nu.kmd, s.kmd}},
      {p.Felfil(), {nu.kf, s.kf}}};
  // A file that is gone holds nothing another program could lose: what
  // removed it (its folder taken away, say) is the action's own failure.
  for (const auto& [fil, id] : filer)
    if (id.first.finns && id.first != id.second && !ArEgen(fil, id.first)) return fil;
  return std::nullopt;
}

namespace {
IOFel SkadadPost(const fs::path& fil, std::size_t k, const FaltFel& e) {
  return IOFel("Filen " + Namn(fil) + " är skadad i post " + std::to_string(k) + ": " + e.what() +
               ".");
}
IOFel FelStorlek(const fs::path& fil, std::uintmax_t storlek, std::size_t n) {
  return IOFel("Filen " + Namn(fil) + " är skadad: storleken " + std::to_string(storlek) +
               " byte är inte en multipel av postlängden " + std::to_string(n) + ".");
}
}  // namespace

template <class Post>
Poststrom<Post>::Poststrom(const fs::path& fil) : fil_(fil) {
  struct stat st {};
  fd_ = OppnaVanligFil(fil, st);
  const auto storlek = static_cast<std::uintmax_t>(st.st_size);
  if (storlek % Post::kStorlek != 0) {
    ::close(fd_);
    throw FelStorlek(fil, storlek, Post::kStorlek);
  }
  antal_ = static_cast<std::size_t>(storlek / Post::kStorlek);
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
  if (k < forsta_ || k >= forsta_ + buf_.size() / n) {
    forsta_ = k;
    buf_.resize(std::min(perBlock, antal_ - k) * n);
    std::size_t las = 0;
    while (las < buf_.size()) {
      const ssize_t r = ::pread(fd_, buf_.data() + las, buf_.size() - las,
                                static_cast<off_t>(k * n + las));
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) {
        const int fel = r < 0 ? errno : 0;
        buf_.clear();
        throw IOFel("Filen " + Namn(fil_) + " kan inte läsas: " +
                    (fel ? Orsak(fel) : std::string("den blev kortare under läsningen")) + ".");
      }
      las += static_cast<std::size_t>(r);
    }
  }
  Post p;
  try {
    Avkoda(buf_.data() + (k - forsta_) * n, p);
  } catch (const FaltFel& e) {
    throw SkadadPost(fil_, k, e);
  }
  return p;
}

template class Poststrom<Sektionspost>;

template <class Post>
std::vector<Post> LasPoster(const fs::path& fil) {
  return AvkodaPoster<Post>(LasBytes(fil), fil);
}

template <class Post>
std::vector<Post> AvkodaPoster(const std::vector<std::uint8_t>& bytes, const fs::path& fil) {
  constexpr std::size_t n = Post::kStorlek;
  if (bytes.size() % n != 0) throw FelStorlek(fil, bytes.size(), n);
  std::vector<Post> poster(bytes.size() / n);
  for (std::size_t k = 0; k < poster.size(); ++k) {
    try {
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

namespace {
// The lock of the project a file belongs to, for the read-change-write
// operations on one file; nothing for a file of no project.
struct FilLas {
  std::optional<Projektlas> las;
  explicit FilLas(const fs::path& fil) {
    if (auto p = GemensamtProjekt({fil})) las.emplace(*p);
  }
};
}  // namespace

void SkrivAllman(const fs::path& fil, const Allmanpost& a) {
  const FilLas las(fil);
  SkrivAtomiskt(fil, AllmanBytes(fil, a));
}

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
  const FilLas las(fil);
  Sektionsfil s = LasSektionsfil(fil);
  // Storing past the end extends the file, as writing a record there would.
  if (index >= 1 && index == static_cast<int>(s.size()))
    s.push_back(Sektionspost{});
  KravSektion(fil, s, index);
  KopieraIndata(indata, s[static_cast<std::size_t>(index)]);
  SkrivSektionsfil(fil, s);
}

int NySektion(const fs::path& fil, float ytrahetKanal) {
  const FilLas las(fil);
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
  const FilLas las(fil);
  Sektionsfil s = LasSektionsfil(fil);
  const int n = static_cast<int>(s.size()) - 1;
  if (n <= 1) return n < 1 ? 1 : n;
  KravSektion(fil, s, index);
  s.erase(s.begin() + index);
  SkrivSektionsfil(fil, s);
  return n - 1;
}

int KapaTomSistaSektion(const fs::path& fil) {
  const FilLas las(fil);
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
