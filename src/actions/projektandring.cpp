#include "actions/projektandring.h"

#include "actions/projektinstallningar.h"
#include "actions/projektlager.h"
#include "data/las.h"

namespace duktron {

Allmanpost AndraProjekt(const Projekt& p,
                        const std::function<void(Allmanpost&, Projektinstallningar&)>& andring) {
  const Projektlas las(p);  // from the first read to the commit
  const Projektlager lager;
  Allmanpost a = lager.LasAllman(p);
  const Projektinstallningar fore = LasInstallningarLast(p).installningar;
  Projektinstallningar in = fore;
  andring(a, in);
  if (in == fore) return lager.SparaAllman(p, a);
  // What is written must read back: a value the reader refuses would cost
  // the project every setting at its next opening.
  AvkodaInstallningar(KodaInstallningar(in), p.Installningar().string());
  return lager.SparaAllman(p, a, nullptr, &in);
}

}  // namespace duktron
