#include "actions/csvatgard.h"

#include "actions/projektlager.h"
#include "data/las.h"

namespace duktron {

Import Importera(const Projekt& p, const fs::path& csv) {
  const Projektlas las(p);  // from the first read to the commit
  Import ut;
  const auto bytes = LasBytes(csv);
  const bool finns = Projektlager::Finns(p);
  const Allmanpost allman = finns ? Projektlager().LasAllman(p) : StandardAllman();
  auto lasning = LasSektionerCsv(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), allman);
  ut.windows1252 = lasning.windows1252;
  ut.fel = std::move(lasning.fel);
  if (!ut.fel.empty()) return ut;
  // The new network invalidates earlier results and their by-products;
  // all of it changes in one step or not at all.
  if (finns)
    Projektlager().ErsattSektioner(p, lasning.sektioner);
  else
    Projektlager().Skapa(p, allman, lasning.sektioner);
  ut.skapat = !finns;
  ut.antal = static_cast<int>(lasning.sektioner.size()) - 1;
  return ut;
}

std::string Exportera(const Projekt& p, Csvform form, int* antal) {
  const Projektlas las(p);  // one whole commit, never half of one
  const Sektionsfil s = LasSektionsfil(p.Sektioner());
  if (antal) *antal = static_cast<int>(s.size()) - (s.empty() ? 0 : 1);
  return SkrivSektionerCsv(s, form);
}

}  // namespace duktron
