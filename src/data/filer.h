#pragma once
// Record files and the section-file operations. Every function opens the
// file, does its work and closes it; nothing stays open between actions.
// A file that is rewritten is written to a temporary file beside it and
// renamed over the old one, so an interrupted write never leaves a damaged
// project; the bytes on disk are the ones writing in place would give.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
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
};

// A base path from what a user names: a base path, or any file of the
// project (".kd1", ".kd2", ...), whose extension is then dropped.
Projekt ProjektFran(const fs::path& namn);

// Whole files of bytes. Only a regular file is read, and none larger than
// kMaxFilstorlek: no project file comes near it (the largest, the error file
// of a thousand sections numbered all alike, stays below 70 MB), so a larger
// one is damaged and refused with IOFel before it fills the memory.
constexpr std::uintmax_t kMaxFilstorlek = 256u << 20;
std::vector<std::uint8_t> LasBytes(const fs::path& fil);
void SkrivAtomiskt(const fs::path& fil, const std::vector<std::uint8_t>& bytes);
// Several files as one step: all new contents are written to temporary
// files first, and only then are the old files replaced and `taBort`
// deleted. A failure before the replacing leaves every file as it was; a
// file of either list that may not be changed (a folder in its place,
// write-protected, locked, on a read-only disk) is found before anything
// is written.
//
// Between the first replacement and the last, a commit record beside the
// files (base path + ".kj") names what the step does; should the program die
// there, the next opening of the project finishes the step (AterstallSteg),
// so the project is wholly old or wholly new.
void SkrivAtomisktFlera(const std::vector<std::pair<fs::path, std::vector<std::uint8_t>>>& filer,
                        const std::vector<fs::path>& taBort = {});
// Finishes a step of several files that was cut short, if the project has a
// commit record: the new contents still waiting are put in place, the files
// to go are removed, and the record goes. The project store does this before
// every action.
void AterstallSteg(const Projekt& p);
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
