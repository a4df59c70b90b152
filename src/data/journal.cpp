#include "data/journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <optional>
#include <random>
#include <stdexcept>

#include "data/fel.h"
#include "data/filidentitet.h"
#include "data/filstod.h"
#include "data/las.h"
#include "data/postfil.h"

namespace duktron {
namespace {

using filstod::Fnv;
using filstod::Hex;
using filstod::Mapp;
using filstod::Namn;
using filstod::Orsak;
using filstod::Verklig;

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

// ------------------------------------------------------------ temporaries

// Temporary files: ".dk" (a project's) or ".df" (a plain file's: an
// export, a report, the user file) + key + "-" + 8 random hex digits +
// ".tmp", 32 characters whatever the file is called, so that any base name
// short enough for its ".kd1" also leaves room for them. Only a project's
// own next action removes a project's temporary files (a commit record may
// name them); a plain file's go as soon as no one holds its lock.
constexpr std::size_t kTmpLangd = 3 + 16 + 1 + 8 + 4;
constexpr std::string_view kProjektTmp = ".dk", kFilTmp = ".df";

bool ArTemporarMed(std::string_view namn, std::string_view borjan) {
  if (namn.size() != kTmpLangd || namn.substr(0, 3) != borjan || namn[19] != '-' ||
      namn.substr(28) != ".tmp")
    return false;
  for (std::size_t i = 3; i < 28; ++i)
    if (i != 19 && !std::isxdigit(static_cast<unsigned char>(namn[i]))) return false;
  return true;
}
bool ArTemporar(std::string_view namn) { return ArTemporarMed(namn, kProjektTmp); }

// Writes the bytes to a new temporary file beside `mal` (where the rename
// stays on one file system) and syncs it; returns its path. Nothing is left
// behind when that fails. `visas` names the file in messages.
fs::path SkrivTemporar(const fs::path& mal, std::string_view slag, const std::string& nyckel,
                       const std::vector<std::uint8_t>& bytes, const fs::path& visas) {
  const fs::path mapp = Mapp(mal);
  std::random_device slump;
  fs::path tmp;
  int fd = -1;
  for (int forsok = 0; forsok < 20 && fd < 0; ++forsok) {
    tmp = mapp / (std::string(slag) + nyckel + "-" + Hex(slump(), 8) + ".tmp");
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

void KravBorttagbar(const fs::path& mal, const fs::path& visas) {
  struct stat st {};
  if (::lstat(mal.c_str(), &st) != 0) return;
  if (S_ISDIR(st.st_mode))
    throw IOFel("Filen " + Namn(visas) + " kan inte tas bort: där finns en mapp med samma namn.");
  if (S_ISREG(st.st_mode) && ::faccessat(AT_FDCWD, mal.c_str(), W_OK, AT_EACCESS) != 0)
    throw IOFel("Filen " + Namn(visas) + " kan inte tas bort: " + Orsak(errno) + ".");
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
      // Through a link the file it leads to goes; the link stays.
      const fs::path mal = Verklig(namn);
      mapp(Mapp(mal));
      if (!TaBort(mal))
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

std::string Tecken(const std::vector<std::uint8_t>& b) { return std::string(b.begin(), b.end()); }

}  // namespace

void SattFilstegskontroll(Filstegskontroll kontroll) { Kontroll() = std::move(kontroll); }

void SkrivAtomiskt(const fs::path& fil, const std::vector<std::uint8_t>& bytes) {
  SkrivAtomisktFlera({{fil, bytes}});
}

void SkrivAtomisktFlera(const std::vector<std::pair<fs::path, std::vector<std::uint8_t>>>& filer,
                        const std::vector<fs::path>& taBort) {
  if (filer.empty() && taBort.empty()) return;
  std::vector<fs::path> alla;
  for (const auto& f : filer) alla.push_back(f.first);
  for (const auto& f : taBort) alla.push_back(f);
  // The project the files reach (through links), whose record this is.
  const std::optional<Projekt> projekt = filstod::GemensamtProjekt(alla);
  const bool flera = alla.size() > 1;
  if (flera && !projekt)
    throw std::invalid_argument("several files as one step must belong to one project");

  // The lock is usually held already by the action; a commit of its own
  // that could not be completed comes first, what follows builds on it.
  std::optional<Projektlas> las;
  std::optional<Fillas> fillas;
  if (projekt) {
    las.emplace(*projekt);
    struct stat st {};
    if (::lstat(projekt->Journal().c_str(), &st) == 0) StadaProjekt(*projekt);
  } else {
    fillas.emplace(alla[0]);
  }
  const std::string nyckel =
      projekt ? Projektnyckel(*projekt) : filstod::Nyckel("F", Verklig(alla[0]));
  // A file named through links must be the project's own file of its kind:
  // the record names files by kind, and completing it must reach the same.
  auto kravProjektets = [&](const fs::path& fil, const fs::path& mal) {
    if (!projekt) return;
    const fs::path egen = Verklig(projekt->Fil(Projektandelse(fil.extension().string())));
    std::error_code e1, e2;
    const fs::path a = fs::weakly_canonical(mal, e1), b = fs::weakly_canonical(egen, e2);
    if ((e1 ? mal : a) != (e2 ? egen : b))
      throw IOFel("Filen " + Namn(fil) + " är " + Namn(mal) + ", inte projektets " + Namn(egen) +
                  " bredvid den fil som den allmänna filen leder till; inget skrevs.");
  };

  // Every file that may not be changed is found before anything is
  // written: renaming over it or removing it would otherwise fail half-way,
  // or replace what its owner protected.
  struct Steg {
    Journalpost post;
    fs::path namn, mal, tmp;
    const std::vector<std::uint8_t>* bytes = nullptr;
  };
  std::vector<Steg> steg;
  // The record names a file by its extension in the stored spelling.
  auto andelse = [&](const fs::path& fil) {
    const char* e = Projektandelse(fil.extension().string());
    return std::string(e ? e : fil.extension().c_str());
  };
  for (const auto& [fil, bytes] : filer) {
    Steg s{{'R', andelse(fil), {}}, fil, Verklig(fil), {}, &bytes};
    kravProjektets(fil, s.mal);
    KravSkrivbar(s.mal, fil);
    steg.push_back(std::move(s));
  }
  for (const auto& fil : taBort) {
    Steg s{{'D', andelse(fil), {}}, fil, Verklig(fil), {}, nullptr};
    kravProjektets(fil, s.mal);
    KravBorttagbar(s.mal, fil);
    steg.push_back(std::move(s));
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
      s.tmp = SkrivTemporar(s.mal, projekt ? kProjektTmp : kFilTmp, nyckel, *s.bytes, s.namn);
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
    } else if (!TaBort(s.mal)) {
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
    jtmp = SkrivTemporar(journal, kProjektTmp, nyckel, std::vector<std::uint8_t>(text.begin(), text.end()),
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

namespace {

// A lock file of this program's naming (las.h): ".dk" + key + ".lock".
bool ArLasfil(std::string_view namn) {
  if (namn.size() != 3 + 16 + 5 || namn.substr(0, 3) != ".dk" || namn.substr(19) != ".lock")
    return false;
  for (std::size_t i = 3; i < 19; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(namn[i]))) return false;
  return true;
}

// Removes the temporary files of `egen` (whose lock is held; `slag` says
// whether a project's or a plain file's) in a folder, then what no one
// holds any more: the temporary files of plain files and the lock files
// of killed holders.
void StadaMapp(const fs::path& mapp, std::string_view slag, const std::string& egen) {
  std::vector<std::string> andra;
  std::vector<fs::path> egna;
  const std::string egnaBorjan = std::string(slag) + egen + "-";
  std::error_code ec;
  for (fs::directory_iterator it(mapp, ec), slut; !ec && it != slut; it.increment(ec)) {
    const std::string namn = it->path().filename().string();
    const bool tmp = ArTemporarMed(namn, slag);
    if (tmp && namn.compare(0, egnaBorjan.size(), egnaBorjan) == 0) {
      egna.push_back(it->path());
      continue;
    }
    if (!ArTemporarMed(namn, kFilTmp) && !ArLasfil(namn)) continue;
    const std::string nyckel = namn.substr(3, 16);
    if (nyckel != egen && std::find(andra.begin(), andra.end(), nyckel) == andra.end())
      andra.push_back(nyckel);
  }
  for (const auto& t : egna) ::unlink(t.c_str());
  for (const auto& nyckel : andra) {
    // Taken and let go, a stale lock file goes by itself.
    MedFriNyckel(mapp, nyckel, [&] {
      const std::string borjan = std::string(kFilTmp) + nyckel + "-";
      std::error_code e;
      for (fs::directory_iterator it(mapp, e), slut; !e && it != slut; it.increment(e)) {
        const std::string namn = it->path().filename().string();
        if (ArTemporarMed(namn, kFilTmp) && namn.compare(0, borjan.size(), borjan) == 0)
          ::unlink(it->path().c_str());
      }
    });
  }
}

}  // namespace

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
  // the lock is held (in every folder below), so none is.
  const std::string nyckel = Projektnyckel(projekt);
  std::vector<fs::path> mappar{Mapp(projekt.FilBas)};
  for (const char* ext : kProjektandelser) {
    try {
      const fs::path m = Mapp(Verklig(projekt.Fil(ext)));
      if (std::find(mappar.begin(), mappar.end(), m) == mappar.end()) mappar.push_back(m);
    } catch (const IOFel&) {
      // A circle of links has no folder to tidy.
    }
  }
  for (const auto& mapp : mappar) StadaMapp(mapp, kProjektTmp, nyckel);
}

void StadaFil(const fs::path& fil) { StadaMapp(Mapp(fil), kFilTmp, filstod::Nyckel("F", fil)); }

void AterstallSteg(const Projekt& projekt) { const Projektlas las(projekt); }

void TaBortFil(const fs::path& fil) { SkrivAtomisktFlera({}, {fil}); }

}  // namespace duktron
