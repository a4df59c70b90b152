#pragma once
// The project's settings file BASE.kin as actions: read under the lock, and
// stored through the same journaled commit as the project's other files.
#include <optional>
#include <string>

#include "data/filer.h"
#include "data/installningar.h"

namespace duktron {

struct Installningsfil {
  Projektinstallningar installningar;  // the defaults when the file is missing or unreadable
  bool finns = false;                  // the file is there
  // Why the file could not be used (damaged, of a later version, not
  // readable), in words to show; the defaults stand in for it.
  std::optional<std::string> fel;
};

// Reads the settings. Never throws for the settings file itself: a project
// with an unreadable settings file still opens and calculates, on the
// defaults, and says why.
Installningsfil LasInstallningar(const Projekt& p);
// The same, by a caller that already holds the project's lock.
Installningsfil LasInstallningarLast(const Projekt& p);

// Stores the settings, with BerKlar 0 in the general record when a change
// alters calculated numbers (data/inaktuell.h), in one step. Settings equal
// to what the file holds write nothing. A settings file that exists but
// could not be read (damaged, a later version) is never stored over: IOFel
// names it, so that nothing a later program wrote is lost. With `sedd`, as
// Projektlager::SparaAllman: another program's change is not stored over.
// Returns the general record's BerKlar afterwards.
bool SparaInstallningar(const Projekt& p, const Projektinstallningar& in,
                        Projektstampel* sedd = nullptr);

}  // namespace duktron
