/*
 * Builds a project snapshot by reading each of its files once while holding the project's lock,
 * and runs streaming readers under that same lock. Optional files are decoded only when present,
 * and the two timestamps come from the material and flow-adapted files.
 */
#include "actions/bild.h"

#include <system_error>

#include "actions/projektinstallningar.h"
#include "actions/projektlager.h"
#include "data/las.h"

namespace duktron {

namespace {
// An error while probing counts as absence, so the file is skipped instead of throwing.
bool Finns(const fs::path& fil) {
  std::error_code ec;
  return fs::exists(fil, ec);
}

// Gives nullopt when the time cannot be read; otherwise converts file_clock to system_clock.
std::optional<std::chrono::system_clock::time_point> Filtid(const fs::path& fil) {
  std::error_code ec;
  const auto t = fs::last_write_time(fil, ec);
  if (ec) return std::nullopt;
  return std::chrono::time_point_cast<std::chrono::system_clock::duration>(
      std::chrono::file_clock::to_sys(t));
}
}  // namespace

Projektbild LasBild(const Projekt& p) {
  const Projektlas las(p);  // one whole commit, never half of one
  Projektbild b;
  b.projekt = p;
  b.allman = Projektlager().LasAllman(p);
  b.sektioner = LasSektionsfil(p.Sektioner());
  if (Finns(p.Flodesanpassad())) b.anpassad = LasSektionsfil(p.Flodesanpassad());
  if (Finns(p.Material())) b.material = LasPoster<Materialpost>(p.Material());
  // A missing material file leaves berakningstid empty.
  b.berakningstid = Filtid(p.Material());
  // Set only when the adapted network was read.
  if (b.anpassad) b.anpassningstid = Filtid(p.Flodesanpassad());
  if (Finns(p.Felfil())) b.fel = LasPoster<Felpost>(p.Felfil());
  const Installningsfil kin = LasInstallningarLast(p);
  b.installningar = kin.installningar;
  b.installningsfel = kin.fel;
  return b;
}

void LasUnderLas(const Projekt& p, const std::function<void()>& lasare) {
  const Projektlas las(p);
  lasare();
}

}  // namespace duktron
