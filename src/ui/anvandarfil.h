#pragma once
// The user file "Custom.kui": one record per user or work number with the
// folder of the project last worked on. Shared by the main window and the
// user-file editor Anvreg, which must agree on where the file lives.
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "data/poster.h"

namespace duktron::ui {

inline constexpr char kAnvandarfilNamn[] = "Custom.kui";

// The user file belongs beside the program. A program installed where its
// folder cannot be written keeps it in the user's own application-data folder
// instead (`reservKatalog`), seeded once from a file beside the program.
QString AnvandarfilVid(const QString& programKatalog, const QString& reservKatalog);
// The application-data folder of the window program.
QString ReservKatalog();
// Where the project dialogs start before a project is chosen: the program's
// folder, or, where that cannot be written (an installed program), the folder
// "exempel" in `reservKatalog`, seeded once with the shipped example projects.
QString ArbetskatalogVid(const QString& programKatalog, const QString& reservKatalog);

// Every record; a missing file is created with one record whose name and
// folder are both empty (a fresh installation).
std::vector<Anvandarpost> LasEllerSkapaAnvandare(const QString& fil);

// The folder of the first record named exactly `namn` whose folder is not
// empty.
std::optional<std::string> SenasteKatalog(const QString& fil, const std::string& namn);
// The folder of the first record named exactly `namn`, empty folders too.
std::optional<std::string> KatalogForNamn(const QString& fil, const std::string& namn);
// Sets the folder of the first record named exactly `namn`; false when no
// record has that name. A folder the file cannot hold (characters outside
// Windows-1252) is not stored: the record keeps the one it had.
bool SattKatalog(const QString& fil, const std::string& namn, const std::string& katalog);

// Every function here holds the user file's own lock (data/las.h Fillas)
// from its read to its write: two windows, or a window and Anvreg, never
// lose each other's change.
//
// Changes of one record. Each reads the file again, changes only the record
// concerned and writes the whole file in one step, so what another program
// (the main window or the editor) stored meanwhile stays. A change of what
// another program changed since the record was read is not stored over:
// Andrad, and nothing is written (the project files' rule).
enum class Anvandarutfall { Klart, NamnFinns, Saknas, Andrad };
// Appends `ny` unless a record of that name (any letter case) exists.
Anvandarutfall LaggTillAnvandare(const QString& fil, const Anvandarpost& ny);
// The record that was read as `fore` at position `plats` (or, should the file
// have changed, the first record of that name) becomes `efter`. A field the
// editor left as it was keeps what the file holds now, except the folder
// when `sattKatalog` asks for it to be set whatever it was. A folder to be
// set that the file no longer holds as `fore` had it: Andrad. Removing a
// record that is no longer as read: Andrad.
Anvandarutfall AndraAnvandare(const QString& fil, int plats, const Anvandarpost& fore,
                              const Anvandarpost& efter, bool sattKatalog = false);
Anvandarutfall TaBortAnvandare(const QString& fil, int plats, const Anvandarpost& fore);

// True when some record's name equals `namn` without regard to letter case.
bool NamnFinns(const std::vector<Anvandarpost>& poster, const std::string& namn,
               int utom = -1);

}  // namespace duktron::ui
