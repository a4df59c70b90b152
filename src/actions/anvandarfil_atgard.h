#pragma once
// The user file "Custom.kui" as actions: one record per user or work number
// with the folder of the project last worked on, shared by the main window
// and the user-file editor Anvreg. Every function here holds the file's own
// lock (data/las.h Fillas) from its read to its write: two windows, or a
// window and Anvreg, never lose each other's change. Where the file lives
// is the window's business (ui/anvandarfil.h).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/poster.h"

namespace duktron {

// Every record; a missing file is created with one record whose name and
// folder are both empty (a fresh installation).
std::vector<Anvandarpost> LasEllerSkapaAnvandare(const std::filesystem::path& fil);

// The folder of the first record named exactly `namn` whose folder is not
// empty.
std::optional<std::string> SenasteKatalog(const std::filesystem::path& fil,
                                          const std::string& namn);
// The folder of the first record named exactly `namn`, empty folders too.
std::optional<std::string> KatalogForNamn(const std::filesystem::path& fil,
                                          const std::string& namn);
// Sets the folder of the first record named exactly `namn`; false when no
// record has that name. A folder the file cannot hold (characters outside
// Windows-1252) is not stored: the record keeps the one it had.
bool SattKatalog(const std::filesystem::path& fil, const std::string& namn,
                 const std::string& katalog);

// Changes of one record. Each reads the file again, changes only the record
// concerned and writes the whole file in one step, so what another program
// (the main window or the editor) stored meanwhile stays. A change of what
// another program changed since the record was read is not stored over:
// Andrad, and nothing is written (the project files' rule).
enum class Anvandarutfall { Klart, NamnFinns, Saknas, Andrad };
// Appends `ny` unless a record of that name (any letter case) exists.
Anvandarutfall LaggTillAnvandare(const std::filesystem::path& fil, const Anvandarpost& ny);
// The record that was read as `fore` at position `plats` (or, should the file
// have changed, the first record of that name) becomes `efter`. A field the
// editor left as it was keeps what the file holds now, except the folder
// when `sattKatalog` asks for it to be set whatever it was. A folder to be
// set that the file no longer holds as `fore` had it: Andrad. Removing a
// record that is no longer as read: Andrad.
Anvandarutfall AndraAnvandare(const std::filesystem::path& fil, int plats,
                              const Anvandarpost& fore, const Anvandarpost& efter,
                              bool sattKatalog = false);
Anvandarutfall TaBortAnvandare(const std::filesystem::path& fil, int plats,
                               const Anvandarpost& fore);

// True when some record's name equals `namn` without regard to letter case.
bool NamnFinns(const std::vector<Anvandarpost>& poster, const std::string& namn,
               int utom = -1);

}  // namespace duktron
