#include "actions/dimensionering_atgard.h"

#include <algorithm>
#include <unordered_map>

#include "actions/projektinstallningar.h"
#include "actions/projektlager.h"
#include "check/kontroll.h"
#include "data/las.h"
#include "design/varningar.h"

namespace duktron {

namespace {

// The network as the check leaves it, in memory: terminal flags set, sorted
// so that every section follows its feeders; the findings that stop sizing.
struct Kontrollerat {
  Sektionsfil sektioner;
  std::vector<Felpost> hinder;
};

Kontrollerat Kontrollera(const Projekt& p, const Sektionsfil& last) {
  Kontrollerat k;
  k.sektioner = last;
  // A blank last section the editor left takes no part, as in a calculation.
  if (k.sektioner.size() > 2 && k.sektioner.back().StartNr.empty() &&
      k.sektioner.back().SlutNr.empty())
    k.sektioner.pop_back();
  if (const std::string text = KontrollHinder(k.sektioner); !text.empty())
    throw IOFel("Filen " + p.Sektioner().string() + " " + text);
  const Allmanpost a = Projektlager().LasAllman(p);
  const Kontrollutfall u = KontrolleraSektioner(k.sektioner, a.BendDetalj != 0);
  for (const Felpost& f : u.fel)
    if (HindrarDimensionering(f)) k.hinder.push_back(f);
  return k;
}

}  // namespace

Dimensioneringsval ProjektetsDimensioneringsval(const Projektinstallningar& in) {
  // The recommended value, or the project's own maximum where that is lower:
  // a size the design checks would warn about is never proposed.
  auto grans = [&in](Kanalniva niva) {
    const Hastighetsgranser g = HastighetsgranserFor(niva, in);
    return std::min(g.rekommenderad, g.hogsta);
  };
  return DimensioneringsvalFran(in, grans(Kanalniva::Huvud), grans(Kanalniva::Fordelning),
                                grans(Kanalniva::Anslutning));
}

Dimensionering Foresla(const Projekt& p, const Dimensioneringsval& val) {
  const Projektlas las(p);  // one whole commit, never half of one
  Dimensionering d;
  const Allmanpost a = Projektlager().LasAllman(p);
  Kontrollerat k = Kontrollera(p, LasSektionsfil(p.Sektioner()));
  d.hinder = std::move(k.hinder);
  if (d.hinder.empty()) d.forslag = Dimensionera(k.sektioner, a, val);
  return d;
}

int TillampaDimensioner(const Projekt& p, const Dimensioneringsforslag& forslag,
                        const std::vector<int>& valda) {
  const Projektlas las(p);  // from the first read to the commit
  const fs::path allmanfil = p.Allman();
  Allmanpost a = Projektlager().LasAllman(p);
  Sektionsfil fil = LasSektionsfil(p.Sektioner());
  Kontrollerat k = Kontrollera(p, fil);
  if (!k.hinder.empty())
    throw ForslagetGallerInteFel("Nätet har ändrats sedan förslaget gjordes och har nu fel; "
                                 "ingen dimension ändrades.");
  const Sektionsfil ny = Tillampa(k.sektioner, forslag, valda);

  // The sorted network told the sizes; they go back to the sections where
  // the file holds them, by their start numbers (unique after the check).
  std::unordered_map<std::string, const Sektionspost*> medStart;
  for (std::size_t i = 1; i < ny.size(); ++i) medStart.emplace(ny[i].StartNr, &ny[i]);
  int andrade = 0;
  for (std::size_t i = 1; i < fil.size(); ++i) {
    const auto it = medStart.find(fil[i].StartNr);
    if (it == medStart.end()) continue;
    const Sektionspost& n = *it->second;
    Sektionspost& s = fil[i];
    if (s.Dimension == n.Dimension) continue;
    s.Dimension = n.Dimension;
    // A section that changes kind takes its bends along.
    s.CirkBoj = n.CirkBoj;
    s.RektHard = n.RektHard;
    s.RektMjuk = n.RektMjuk;
    s.CrdBoj30 = n.CrdBoj30;
    s.CrdBoj45 = n.CrdBoj45;
    s.CrdBoj90 = n.CrdBoj90;
    s.RektHard30 = n.RektHard30;
    s.RektHard45 = n.RektHard45;
    s.RektHard90 = n.RektHard90;
    s.RektMjuk30 = n.RektMjuk30;
    s.RektMjuk45 = n.RektMjuk45;
    s.RektMjuk90 = n.RektMjuk90;
    ++andrade;
  }
  if (andrade == 0) return 0;
  a.BerKlar = 0;  // new sizes, new results
  SkrivAtomisktFlera({{p.Sektioner(), KodaPoster(fil)}, {allmanfil, AllmanBytes(allmanfil, a)}});
  return andrade;
}

}  // namespace duktron
