#pragma once
// The names of a project's files: one base path, one extension per file.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace duktron {

namespace fs = std::filesystem;

// The files of one project share a base path and differ by extension.
struct Projekt {
  fs::path FilBas;  // base path without extension
  // FilBas + ext when something of that name is there (a file, or a link
  // that reading and writing follow). When nothing is, and the general file
  // is a symbolic link, the name beside the general file's target instead:
  // a project reached through links keeps its new files (results, errors,
  // settings) with the files they belong to, not beside the links.
  fs::path Fil(const char* ext) const;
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
// The commit record's extension (journal.h); it belongs to the project too.
inline constexpr char kJournalandelse[] = ".kj";
// Projektandelse, or the commit record's extension in any letter case.
const char* Projektfilandelse(std::string_view ext);

// The project a name reaches: when its general file is a symbolic link, the
// project beside the link's target (followed to its end), else the name's
// own. What the lock, the commit record and new files go by.
Projekt Verkligt(const Projekt& projekt);

// The files of the project, and nothing else: the base path followed by one
// of the project's extensions or the commit record's, wherever a regular
// file or a symbolic link of that name is there (a link is the project's
// name for a file, whatever it leads to). A folder whose file system ignores
// letter case finds "KV.KD1" for "Kv" itself. "Kv.kalkyl.xlsx", "Kv.kd2.bak"
// and the files of "Kv.kontor" are other files. In the order of the
// extensions above.
std::vector<fs::path> Projektfiler(const Projekt& projekt);

// A base path from what a user names: a base path, or any file of the
// project (".kd1", ".kd2", ... and the commit record's, in any letter case;
// the extensions Projektfiler knows), whose extension is then dropped. A name without a base ("", ".kd1", a folder "a/") throws IOFel.
Projekt ProjektFran(const fs::path& namn);

// Before a new project is made: a project of that name, or a section file
// left without its general file, throws IOFel naming the file; nothing is
// written. An existing section file is never taken for a new project.
void KravNyttProjekt(const Projekt& projekt);

// A short name that tells this project's temporary and lock files from
// those of other projects in the same folder: 16 hex digits from the base
// name of Verkligt(projekt) alone, its letter case not counted. Not from the
// folder: a folder copied with a killed action's temporary files still
// knows them for the project's.
std::string Projektnyckel(const Projekt& projekt);

}  // namespace duktron
