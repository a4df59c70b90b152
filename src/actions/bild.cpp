#include "actions/bild.h"

#include <system_error>

#include "actions/projektinstallningar.h"
#include "actions/projektlager.h"
#include "data/las.h"

namespace duktron {

namespace {
bool Finns(const fs::path& fil) {
  std::error_code ec;
  return fs::exists(fil, ec);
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
