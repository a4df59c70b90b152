#include "actions/kopiering.h"

#include <algorithm>

#include "actions/projektlager.h"
#include "data/falttabell.h"
#include "data/las.h"

namespace duktron {

namespace {

int AntalIFil(const Sektionsfil& s) { return s.empty() ? 0 : static_cast<int>(s.size()) - 1; }

// The section file as its bytes and records. Appending keeps the bytes of
// the existing records (including whatever lies behind a text's length),
// so only the new records differ.
struct Natfil {
  std::vector<std::uint8_t> bytes;
  Sektionsfil sektioner;
};

Natfil LasNat(const fs::path& fil) {
  Natfil n;
  n.bytes = LasBytes(fil);
  n.sektioner = AvkodaPoster<Sektionspost>(n.bytes, fil);
  return n;
}

// Appends the copies behind the last section, marks the results as not
// belonging to the network any more, stages the copies in ".ks" and removes
// the old error list: one step.
int LaggTill(const Projekt& p, Natfil nat, const std::vector<Sektionspost>& kopior) {
  const fs::path allmanfil = p.Allman();
  std::vector<std::uint8_t> kd1 = LasBytes(allmanfil);
  AvkodaAllman(kd1, allmanfil);  // a damaged record is named, not written over
  kd1[FaltFor(&Allmanpost::BerKlar).offset] = 0;

  std::vector<std::uint8_t>& kd2 = nat.bytes;
  if (kd2.size() < Sektionspost::kStorlek) kd2.resize(Sektionspost::kStorlek);  // record 0
  const auto nya = KodaPoster(kopior);
  kd2.insert(kd2.end(), nya.begin(), nya.end());
  const int antal = static_cast<int>(kd2.size() / Sektionspost::kStorlek) - 1;

  Sektionsfil ks;
  ks.reserve(kopior.size() + 1);
  ks.emplace_back();  // the filler record 0
  ks.insert(ks.end(), kopior.begin(), kopior.end());

  SkrivAtomisktFlera({{allmanfil, std::move(kd1)},
                      {p.Sektioner(), std::move(kd2)},
                      {p.Multikopia(), KodaPoster(ks)}},
                     {p.Felfil()});
  return antal;
}

// The numbering test and the append, shared by both commands. Collisions
// of a multi-copy go to the error file (its list stays beside the dialog
// for another marking); those of a copy-in only to the caller, who shows
// them: it writes nothing at all.
void TestaOchLaggTill(const Projekt& p, Natfil nat, const Subval& val, Kopiering& k,
                      bool felfil) {
  if (k.kopior.size() > static_cast<std::size_t>(kMaxSektioner)) {
    k.utfall = Kopieringsutfall::ForMangaStrackor;
    return;
  }
  k.fel = TestStrackNumrering(nat.sektioner, k.kopior, val.AnslPunkt);
  if (!k.fel.empty()) {
    k.utfall = Kopieringsutfall::DubbelNumrering;
    if (felfil) SkrivPoster(p.Felfil(), k.fel);
    return;
  }
  if (AntalIFil(nat.sektioner) + static_cast<long>(k.kopior.size()) > kMaxSektioner) {
    k.utfall = Kopieringsutfall::ForMangaStrackor;
    return;
  }
  k.sistaStracka = LaggTill(p, std::move(nat), k.kopior);
  k.utfall = Kopieringsutfall::Klar;
}

}  // namespace

Kopiering Multikopiera(const Projekt& p, const Subval& val) {
  Kopiering k;
  if (val.Bokstav.empty() || val.StartNr.empty() || val.SlutNr.empty() || val.AnslPunkt.empty()) {
    k.utfall = Kopieringsutfall::FaltTomma;
    return k;
  }
  const Projektlas las(p);  // from the first read to the commit
  Projektlager().LasAllman(p);  // the project is one this program may write
  Natfil nat = LasNat(p.Sektioner());
  Serie serie = SoekStartStracka(nat.sektioner, val);
  k.kopior = std::move(serie.kopior);
  switch (serie.utfall) {
    case Serie::Utfall::StartSaknas:
      k.utfall = Kopieringsutfall::StartSaknas;
      return k;
    case Serie::Utfall::Avbrott:
      k.utfall = Kopieringsutfall::Avbrott;
      k.avbrottEfter = serie.avbrottEfter;
      return k;
    case Serie::Utfall::Klar:
      break;
  }
  TestaOchLaggTill(p, std::move(nat), val, k, true);
  return k;
}

Kopiering KopieraInFil(const Projekt& p, const Projekt& annan, const Subval& val) {
  Kopiering k;
  const Projektlager lager;
  // Both projects from the first read to the commit: the other one is read
  // whole, never half of a step another program is storing.
  const Projektlas las(p);
  const Projektlas lasAnnan(annan);
  // TestaKopiaFil: both general records, the project's own network.
  const Allmanpost egen = lager.LasAllman(p);
  const Allmanpost andra = lager.LasAllman(annan);
  Natfil nat = LasNat(p.Sektioner());
  // Stored values compared as stored: a difference in the last bit counts.
  k.luftdataOlika = egen.LuftTemp != andra.LuftTemp || egen.Viskositet != andra.Viskositet ||
                    egen.Densitet != andra.Densitet;

  // KopieraTillSubFil: every section of the other project, in file order.
  const fs::path annanFil = annan.Sektioner();
  const Sektionsfil fran = LasSektionsfil(annanFil);
  if (fran.size() < 2) throw IOFel("Filen " + annanFil.string() + " har inga sträckor.");
  const std::size_t antal = std::min(fran.size() - 1, kMaxKopior);
  k.kopior.reserve(antal);
  for (std::size_t i = 1; i <= antal; ++i)
    k.kopior.push_back(SparaSubStracka(fran[i], val, false));

  TestaOchLaggTill(p, std::move(nat), val, k, false);
  return k;
}

}  // namespace duktron
