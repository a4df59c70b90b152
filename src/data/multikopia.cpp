#include "data/multikopia.h"

#include <unordered_map>

#include "data/falttabell.h"
#include "data/las.h"
#include "data/projektlager.h"
#include "data/text1252.h"

namespace duktron {

namespace {

constexpr std::size_t kNummerTecken = 10;  // capacity of StartNr and SlutNr

// A walk or a copy-in never needs more copies than a project can hold; one
// more than that is enough to know the copy must be refused, and keeps a
// walk round a loop from filling the memory before its step bound ends it.
constexpr std::size_t kMaxKopior = kMaxSektioner + 1;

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

int AntalIFil(const Sektionsfil& s) { return s.empty() ? 0 : static_cast<int>(s.size()) - 1; }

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

// The numbering test and the append, shared by both commands.
void TestaOchLaggTill(const Projekt& p, Natfil nat, const Subval& val, Kopiering& k) {
  if (k.kopior.size() > static_cast<std::size_t>(kMaxSektioner)) {
    k.utfall = Kopieringsutfall::ForMangaStrackor;
    return;
  }
  k.fel = TestStrackNumrering(nat.sektioner, k.kopior, val.AnslPunkt);
  if (!k.fel.empty()) {
    k.utfall = Kopieringsutfall::DubbelNumrering;
    SkrivPoster(p.Felfil(), k.fel);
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

std::string AvbrottMeddelande(const Subval& val, const std::string& efter) {
  return "Systemet hänger ej ihop mellan kopieringens startnr " + val.StartNr + " och slutnr " +
         val.SlutNr + " Avbrott i sträckföljden efter sträcka " + efter +
         " gör att multikopieringen avbryts";
}

std::string NyttNummer(const std::string& nummer, const Subval& val) {
  std::string ny;
  if (val.CheckBox1 && AntalTecken(nummer) > 1)
    ny = val.Bokstav + nummer.substr(ForstaTecken(nummer, 1).size());
  else
    ny = val.Bokstav + nummer;
  return ForstaTecken(ny, kNummerTecken);
}

Sektionspost SparaSubStracka(const Sektionspost& kallpost, const Subval& val, bool serieSlut) {
  Sektionspost malpost;  // results zero, no damper status, not marked terminal
  KopieraIndata(kallpost, malpost);
  malpost.StartNr = NyttNummer(kallpost.StartNr, val);
  malpost.SlutNr = serieSlut ? val.AnslPunkt : NyttNummer(kallpost.SlutNr, val);
  return malpost;
}

Serie SoekStartStracka(const Sektionsfil& s, const Subval& val) {
  Serie serie;
  const int n = AntalIFil(s);
  auto kopiera = [&](int i, bool sist) {
    if (serie.kopior.size() < kMaxKopior)
      serie.kopior.push_back(SparaSubStracka(s[static_cast<std::size_t>(i)], val, sist));
    else
      serie.forMangaKopior = true;
  };
  auto sokStart = [&](const std::string& nr) {
    for (int i = 1; i <= n; ++i)
      if (s[static_cast<std::size_t>(i)].StartNr == nr) return i;
    return 0;
  };
  // The feeders of a node, in file order: a branch's own tributaries.
  std::unordered_map<std::string, std::vector<int>> slutarVid;
  for (int i = 1; i <= n; ++i) slutarVid[s[static_cast<std::size_t>(i)].SlutNr].push_back(i);

  std::string aktStart = val.StartNr;
  const int forsta = sokStart(aktStart);
  if (forsta == 0) {
    serie.utfall = Serie::Utfall::StartSaknas;
    return serie;
  }
  std::string nastaStart = s[static_cast<std::size_t>(forsta)].SlutNr;

  // Each step follows one series section, and a series without a loop has
  // at most as many of them as the file has sections.
  for (int steg = 0; steg < n; ++steg) {
    // SoekStrackor: one step along the series, in file order.
    for (int i = 1; i <= n; ++i) {
      const Sektionspost& p = s[static_cast<std::size_t>(i)];
      if (p.StartNr == aktStart) {
        if (nastaStart == val.SlutNr) {
          kopiera(i, true);
          return serie;  // SerieSlut
        }
        kopiera(i, false);
      } else if (p.SlutNr == nastaStart && nastaStart != val.SlutNr) {
        if (const auto it = slutarVid.find(p.StartNr); it != slutarVid.end())
          for (const int t : it->second) kopiera(t, false);
        kopiera(i, false);
      }
    }
    aktStart = nastaStart;
    const int nasta = sokStart(aktStart);
    if (nasta == 0) break;
    nastaStart = s[static_cast<std::size_t>(nasta)].SlutNr;
  }
  serie.utfall = Serie::Utfall::Avbrott;
  serie.avbrottEfter = nastaStart;
  return serie;
}

std::vector<Felpost> TestStrackNumrering(const Sektionsfil& s,
                                         const std::vector<Sektionspost>& kopior,
                                         const std::string& anslPunkt) {
  std::vector<Felpost> fel;
  const int n = AntalIFil(s);
  for (std::size_t j = 0; j < kopior.size(); ++j) {
    const Sektionspost& k = kopior[j];
    for (int i = 1; i <= n; ++i) {
      const Sektionspost& p = s[static_cast<std::size_t>(i)];
      if (p.StartNr == k.StartNr || (p.SlutNr == k.SlutNr && k.SlutNr != anslPunkt)) {
        fel.push_back(Felpost{static_cast<std::int16_t>(j + 1), k.StartNr, k.SlutNr,
                              kDubbelNumreringFel});
        break;
      }
    }
  }
  return fel;
}

std::string Kopiering::Meddelande(const Subval& val) const {
  switch (utfall) {
    case Kopieringsutfall::Klar: return "";
    case Kopieringsutfall::FaltTomma: return kAllaFaltIfyllda;
    case Kopieringsutfall::StartSaknas: return kStartNrFinnsEj;
    case Kopieringsutfall::Avbrott: return AvbrottMeddelande(val, avbrottEfter);
    case Kopieringsutfall::DubbelNumrering: return kDubbelNumrering;
    case Kopieringsutfall::ForMangaStrackor: return kForMangaStrackor;
  }
  return "";
}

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
  TestaOchLaggTill(p, std::move(nat), val, k);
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

  TestaOchLaggTill(p, std::move(nat), val, k);
  return k;
}

void TomFelfil(const Projekt& p) {
  const Projektlas las(p);
  TaBortFil(p.Felfil());
}

}  // namespace duktron
