/*
 * Reads and stores the project's settings file under the project's lock. LasInstallningarLast
 * gives the defaults with `finns` false for a missing file, and the defaults with a message in
 * `fel` for one whose reading throws IOFel. SparaInstallningar refuses to store over such a file,
 * and commits the settings together with any general record it changes in one atomic write.
 */
#include "actions/projektinstallningar.h"

#include <system_error>

#include "actions/projektlager.h"
#include "data/inaktuell.h"
#include "data/las.h"

namespace duktron {

Installningsfil LasInstallningarLast(const Projekt& p) {
  Installningsfil ut;
  const fs::path fil = p.Installningar();
  std::error_code ec;
  // symlink_status counts a link that leads nowhere as present, so it is reported as unreadable
  // rather than taken for a missing file.
  if (!fs::exists(fs::symlink_status(fil, ec))) return ut;
  ut.finns = true;
  try {
    const auto bytes = LasBytes(fil);
    ut.installningar = AvkodaInstallningar(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
        fil.string());
  } catch (const IOFel& e) {
    ut.installningar = Projektinstallningar{};
    ut.fel = std::string(e.what()) + " Standardvärdena används.";
  }
  return ut;
}

Installningsfil LasInstallningar(const Projekt& p) {
  const Projektlas las(p);
  return LasInstallningarLast(p);
}

bool SparaInstallningar(const Projekt& p, const Projektinstallningar& in,
                        Projektstampel* sedd) {
  const Projektlas las(p);  // from the first read to the commit
  KravOforandrat(p, sedd);
  const Installningsfil nu = LasInstallningarLast(p);
  if (nu.fel)
    throw IOFel(*nu.fel + " Inställningarna sparas inte över den; flytta eller rätta filen " +
                p.Installningar().string() + " först.");
  const fs::path allmanfil = p.Allman();
  Allmanpost a = Projektlager().LasAllman(p);
  // Equal settings write nothing and report the current BerKlar.
  if (nu.installningar == in) return a.BerKlar != 0;
  const std::string text = KodaInstallningar(in);
  std::vector<std::pair<fs::path, std::vector<std::uint8_t>>> filer{
      {p.Installningar(), std::vector<std::uint8_t>(text.begin(), text.end())}};
  // The general record is rewritten only when results were valid and this change alters them.
  if (a.BerKlar != 0 && AndrarResultat(nu.installningar, in)) {
    a.BerKlar = 0;
    filer.emplace_back(allmanfil, AllmanBytes(allmanfil, a));
  }
  SkrivAtomisktFlera(filer);
  // Taken after the commit, so the caller's next store is not refused as another program's change.
  if (sedd) *sedd = Stampla(p);
  return a.BerKlar != 0;
}

}  // namespace duktron
