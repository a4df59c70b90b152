#pragma once
// The names of a project's files: one base path, one extension per file.
#include <filesystem>
#include <string>
#include <string_view>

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
  // The commit record of an action that writes several files (journal.h).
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

// A short name that tells this project's temporary and lock files from
// those of other projects in the same folder (16 hex digits; the letter
// case of the base name does not count, nor the path the folder is reached
// by).
std::string Projektnyckel(const Projekt& projekt);

}  // namespace duktron
