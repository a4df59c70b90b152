#pragma once
// The user file "Custom.kui": one record per user or work number with the
// folder of the project last worked on. Shared by the main window and the
// user-file editor Anvreg, which must agree on where the file lives.
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "actions/anvandarfil_atgard.h"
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

// The user file's actions (actions/anvandarfil_atgard.h, where the lock
// and the changed-on-disk rule are) by the window's names for files.
using duktron::Anvandarutfall;
using duktron::NamnFinns;
std::vector<Anvandarpost> LasEllerSkapaAnvandare(const QString& fil);
std::optional<std::string> SenasteKatalog(const QString& fil, const std::string& namn);
std::optional<std::string> KatalogForNamn(const QString& fil, const std::string& namn);
bool SattKatalog(const QString& fil, const std::string& namn, const std::string& katalog);
Anvandarutfall LaggTillAnvandare(const QString& fil, const Anvandarpost& ny);
Anvandarutfall AndraAnvandare(const QString& fil, int plats, const Anvandarpost& fore,
                              const Anvandarpost& efter, bool sattKatalog = false);
Anvandarutfall TaBortAnvandare(const QString& fil, int plats, const Anvandarpost& fore);

}  // namespace duktron::ui
