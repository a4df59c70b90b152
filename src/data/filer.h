#pragma once
// Record files and the section-file operations. Every function opens the
// file, does its work and closes it; nothing stays open between actions.
// A file that is rewritten is written to a temporary file beside it and
// renamed over the old one, so an interrupted write never leaves a damaged
// project; the bytes on disk are the ones writing in place would give.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/poster.h"

namespace duktron {

namespace fs = std::filesystem;

// The files of one project share a base path and differ by extension.
struct Projekt {
  fs::path FilBas;  // base path without extension
  fs::path Fil(const char* ext) const { return fs::path(FilBas.native() + ext); }
  fs::path Allman() const { return Fil(".kd1"); }
  fs::path Sektioner() const { return Fil(".kd2"); }
  fs::path Flodesanpassad() const { return Fil(".kbl"); }
  fs::path Felfil() const { return Fil(".kf"); }
  fs::path Material() const { return Fil(".kmd"); }
  fs::path Multikopia() const { return Fil(".ks"); }
  // The settings beside the fixed records (data/installningar.h).
  fs::path Installningar() const { return Fil(".kin"); }
  // The commit record of an action that writes several files (below).
  fs::path Journal() const { return Fil(".kj"); }
};

// The extensions of a project's files. Only these end a base path: any
// other point belongs to the name ("Kv.Kronan" is its own project).
inline constexpr const char* kProjektandelser[] = {".kd1", ".kd2", ".kf",  ".kbl",
                                                   ".kmd", ".ks",  ".kin"};
// The extension in its stored spelling when `ext` is one of them in any
// letter case, else nullptr.
const char* Projektandelse(std::string_view ext);

// A base path from what a user names: a base path, or any file of the
// project (".kd1", ".kd2", ... in any letter case), whose extension is then
// dropped. A name without a base ("", ".kd1", a folder "a/") throws IOFel.
Projekt ProjektFran(const fs::path& namn);

// Before a new project is made: a project of that name, or a section file
// left without its general file, throws IOFel naming the file; nothing is
// written. An existing section file is never taken for a new project.
void KravNyttProjekt(const Projekt& projekt);

// Whole files of bytes. Only a regular file is read, and none larger than
// kMaxFilstorlek: no project file comes near it (the largest, the error file
// of a thousand sections numbered all alike, stays below 70 MB), so a larger
// one is damaged and refused with IOFel before it fills the memory.
constexpr std::uintmax_t kMaxFilstorlek = 256u << 20;
std::vector<std::uint8_t> LasBytes(const fs::path& fil);
// One file replaced as one step: written to a temporary file beside it,
// synced, and renamed over it. A symbolic link is written through: its
// target gets the new content and the link stays.
void SkrivAtomiskt(const fs::path& fil, const std::vector<std::uint8_t>& bytes);
// A file made from a project for other programs (an export). A target that
// is a project's file, by its name or the file a symbolic link leads to
// (".kd1", ".kd2", ... in any letter case, or the commit record), is refused:
// an export never writes over a project. A named pipe or a character device
// (a terminal, /dev/null) is written as a stream, and so is standard output
// for "-"; an existing regular file is replaced as one step, through a link;
// a folder, a block device or a socket is refused. IOFel names the target.
void SkrivUtfil(const fs::path& mal, const std::vector<std::uint8_t>& bytes);
// Whether SkrivUtfil writes `mal` as a stream (standard output, a pipe, a
// device) rather than as a file that holds the bytes afterwards.
bool ArStrom(const fs::path& mal);
// Several files of one project as one step. A file of either list that may
// not be changed (write-protected, locked, a folder or a device in its
// place) is found before anything is written. Then every new content goes
// to a synced temporary file, then a commit record (Projekt::Journal)
// naming every rename and removal is written and synced; only then are the
// files renamed and removed, the folder synced and the record deleted.
// A failure or a kill before the record leaves the project as it was, one
// after it leaves the project as it will be: the next action that takes
// the project's lock (or the next commit) completes the record.
void SkrivAtomisktFlera(const std::vector<std::pair<fs::path, std::vector<std::uint8_t>>>& filer,
                        const std::vector<fs::path>& taBort = {});

// What taking a project's lock does first: completes a commit record it
// finds (or removes one that is damaged, and the temporary files it would
// have named), and removes temporary files an action of this program left
// behind for this project. Throws IOFel naming the record when a recorded
// commit cannot be completed.
void StadaProjekt(const Projekt& projekt);

// The same, with the project's lock taken (and let go) around it: what the
// project store does before every action.
void AterstallSteg(const Projekt& projekt);

// A short name that tells this project's temporary and lock files from
// those of other projects in the same folder (16 hex digits; the letter
// case of the base name does not count, nor the path the folder is reached
// by).
std::string Projektnyckel(const Projekt& projekt);

// A seam for the fault tests: called before every step of writing a file
// (write its bytes, sync it or a folder, rename, remove) with the file the
// step is about. It returns 0 to let the step run, or an errno value the
// step then fails with as if the system had refused it; it may also end
// the process there, to stand for a crash.
enum class Filsteg { Skriv, Synk, Byt, TaBort };
using Filstegskontroll = std::function<int(Filsteg, const fs::path&)>;
void SattFilstegskontroll(Filstegskontroll kontroll);  // empty: none

// Which version of each file of a project someone saw. Every write makes a
// new file, so a changed identity means someone stored meanwhile: another
// program, unless the file is as this program's own last write left it.
struct Filidentitet {
  bool finns = false;
  std::uint64_t enhet = 0, inod = 0, storlek = 0;
  std::int64_t andrad = 0;  // nanoseconds
  bool operator==(const Filidentitet&) const = default;
};
struct Projektstampel {
  Filidentitet kd1, kd2, kbl, kmd, kf;
  bool operator==(const Projektstampel&) const = default;
};
Projektstampel Stampla(const Projekt& projekt);
// The first file of the project that another program changed since
// `stampel` was taken (what this program wrote itself does not count, nor
// a file that is gone: it holds nothing to store over).
std::optional<fs::path> AndradSedan(const Projekt& projekt, const Projektstampel& stampel);

// The bytes of records as a file holds them.
template <class Post>
std::vector<std::uint8_t> KodaPoster(const std::vector<Post>& poster);
void TaBortFil(const fs::path& fil);  // a missing file is fine

// Reads every record of a file. A missing file, a size that is not a multiple
// of the record size or a damaged text field throws IOFel naming the file
// (and the record).
template <class Post>
std::vector<Post> LasPoster(const fs::path& fil);
// The same on bytes already read; `fil` only names them in messages.
template <class Post>
std::vector<Post> AvkodaPoster(const std::vector<std::uint8_t>& bytes, const fs::path& fil);
// Writes the records as the whole new content of the file.
template <class Post>
void SkrivPoster(const fs::path& fil, const std::vector<Post>& poster);

// Records one at a time, for readers whose memory must not grow with the
// file (a listing of a section file of any size). The file is opened once:
// a program that replaces it meanwhile does not change what is read. What
// LasPoster refuses is refused here too: a size that is not a multiple of
// the record size at once, a damaged record when it is read (IOFel naming
// the file and the record). Reading in file order reads each byte once.
template <class Post>
class Poststrom {
 public:
  explicit Poststrom(const fs::path& fil);
  ~Poststrom();
  Poststrom(const Poststrom&) = delete;
  Poststrom& operator=(const Poststrom&) = delete;
  std::size_t Antal() const { return antal_; }
  Post Hamta(std::size_t k);  // record k, k < Antal()

 private:
  fs::path fil_;
  int fd_ = -1;
  std::size_t antal_ = 0;
  std::size_t forsta_ = 0;  // the first record held in buf_
  std::vector<std::uint8_t> buf_;
};

// Section files (".kd2", ".kbl", ".ks").
inline Sektionsfil LasSektionsfil(const fs::path& fil) { return LasPoster<Sektionspost>(fil); }
// One record of a section file, read alone (the editor loads one section
// per step). Nothing when the file holds no record `index`; a file that is
// missing, not a whole number of records, or a record that does not decode
// throws IOFel naming the file.
std::optional<Sektionspost> LasSektionspost(const fs::path& fil, int index);
inline void SkrivSektionsfil(const fs::path& fil, const Sektionsfil& s) { SkrivPoster(fil, s); }

// The most sections a project may hold.
constexpr int kMaxSektioner = 1000;

// The general record sits alone at position 0 of ".kd1".
Allmanpost LasAllman(const fs::path& fil);
Allmanpost AvkodaAllman(const std::vector<std::uint8_t>& bytes, const fs::path& fil);
void SkrivAllman(const fs::path& fil, const Allmanpost& a);
// The bytes SkrivAllman would write (for SkrivAtomisktFlera).
std::vector<std::uint8_t> AllmanBytes(const fs::path& fil, const Allmanpost& a);

// Section-file operations on the project's ".kd2".
// Create: record 0 zero, record 1 a blank section. Returns the section count (1).
int SkapaSektionsfil(const fs::path& fil, float ytrahetKanal);
// Open: the section count, at least 1 (SistaStracka).
int AntalSektioner(const fs::path& fil);
// Store: replace the input fields of section `index` (1..N), keep its results.
void SparaSektion(const fs::path& fil, int index, const Sektionspost& indata);
// New section: appended only when the last section has both a start and an
// end number and the file holds fewer than kMaxSektioner sections. Returns
// the new count, or 0 when nothing was appended.
int NySektion(const fs::path& fil, float ytrahetKanal);
// Delete section `index`; the later sections move one place down. The last
// remaining section is never deleted. Returns the new count.
int TaBortSektion(const fs::path& fil, int index);
// Before a calculation: a last section without start and end number is
// removed, unless it is the only section. Returns the new count.
int KapaTomSistaSektion(const fs::path& fil);

}  // namespace duktron
