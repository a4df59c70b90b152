/*
 * Walks a series of sections for a multi-copy, makes the renumbered copies, tests them against the
 * numbers the project already uses, and turns an outcome into the designer's message.
 * SoekStartStracka makes each copy through SparaSubStracka, which renumbers through NyttNummer.
 * TestStrackNumrering is then run on the finished list of copies. A section file in memory holds
 * record 0 at element 0, so every loop over sections runs from 1 to AntalIFil.
 */
#include "data/multikopia.h"

#include <unordered_map>

#include "data/falttabell.h"
#include "data/text1252.h"

namespace duktron {

namespace {

constexpr std::size_t kNummerTecken = 10;  // capacity of StartNr and SlutNr


// An empty vector lacks even record 0, so it counts as zero sections rather than -1.
int AntalIFil(const Sektionsfil& s) { return s.empty() ? 0 : static_cast<int>(s.size()) - 1; }

}  // namespace

std::string AvbrottMeddelande(const Subval& val, const std::string& efter) {
  return "Systemet hänger ej ihop mellan kopieringens startnr " + val.StartNr + " och slutnr " +
         val.SlutNr + " Avbrott i sträckföljden efter sträcka " + efter +
         " gör att multikopieringen avbryts";
}

std::string NyttNummer(const std::string& nummer, const Subval& val) {
  std::string ny;
  // The marking replaces the first character only when more than that one character remains: with
  // CheckBox1 and "A", 12 gives "A2" but 5 gives "A5".
  if (val.CheckBox1 && AntalTecken(nummer) > 1)
    ny = val.Bokstav + nummer.substr(ForstaTecken(nummer, 1).size());
  else
    ny = val.Bokstav + nummer;
  // The cut comes after the marking is added, so a five-character marking before a ten-character
  // number loses the number's last five characters.
  return ForstaTecken(ny, kNummerTecken);
}

Sektionspost SparaSubStracka(const Sektionspost& kallpost, const Subval& val, bool serieSlut) {
  Sektionspost malpost;  // results zero, no damper status, not marked terminal
  KopieraIndata(kallpost, malpost);
  malpost.StartNr = NyttNummer(kallpost.StartNr, val);
  // Only the series' last copy is moved to the connection point; every other copy ends at its
  // renumbered end node, so the copies join each other as the originals did.
  malpost.SlutNr = serieSlut ? val.AnslPunkt : NyttNummer(kallpost.SlutNr, val);
  return malpost;
}

Serie SoekStartStracka(const Sektionsfil& s, const Subval& val) {
  Serie serie;
  const int n = AntalIFil(s);
  // Past kMaxKopior copies are only flagged, not kept, so a walk round a loop stops growing the
  // list while its step bound runs out.
  auto kopiera = [&](int i, bool sist) {
    if (serie.kopior.size() < kMaxKopior)
      serie.kopior.push_back(SparaSubStracka(s[static_cast<std::size_t>(i)], val, sist));
    else
      serie.forMangaKopior = true;
  };
  // The first record in file order with that start number, or 0 when there is none; 0 is free
  // because record 0 holds no section.
  auto sokStart = [&](const std::string& nr) {
    for (int i = 1; i <= n; ++i)
      if (s[static_cast<std::size_t>(i)].StartNr == nr) return i;
    return 0;
  };
  // The feeders of a node, in file order: a branch's own tributaries.
  std::unordered_map<std::string, std::vector<int>> slutarVid;
  // Built once for the walk, so a branch's feeders are found by its start node without rescanning
  // the file.
  for (int i = 1; i <= n; ++i) slutarVid[s[static_cast<std::size_t>(i)].SlutNr].push_back(i);

  std::string aktStart = val.StartNr;
  const int forsta = sokStart(aktStart);
  if (forsta == 0) {
    serie.utfall = Serie::Utfall::StartSaknas;
    return serie;
  }
  // The end node of the current series section, where the branches of this step join.
  std::string nastaStart = s[static_cast<std::size_t>(forsta)].SlutNr;

  // Each step follows one series section, and a series without a loop has
  // at most as many of them as the file has sections.
  for (int steg = 0; steg < n; ++steg) {
    // SoekStrackor: one step along the series, in file order.
    for (int i = 1; i <= n; ++i) {
      const Sektionspost& p = s[static_cast<std::size_t>(i)];
      if (p.StartNr == aktStart) {
        // The end number is reached: the series section is copied as the series end and the walk
        // stops, so branches that join at that node are not copied.
        if (nastaStart == val.SlutNr) {
          kopiera(i, true);
          return serie;  // SerieSlut
        }
        kopiera(i, false);
      } else if (p.SlutNr == nastaStart && nastaStart != val.SlutNr) {
        // A branch joining at nastaStart: the sections ending at its start node are copied first,
        // then the branch itself; feeders further up are not followed.
        if (const auto it = slutarVid.find(p.StartNr); it != slutarVid.end())
          for (const int t : it->second) kopiera(t, false);
        kopiera(i, false);
      }
    }
    // Advance to the section that starts where the current one ended; when none starts there, the
    // loop breaks with that node as the break point.
    aktStart = nastaStart;
    const int nasta = sokStart(aktStart);
    if (nasta == 0) break;
    nastaStart = s[static_cast<std::size_t>(nasta)].SlutNr;
  }
  // Reached when the chain breaks or after n steps, which happens when the walk circles a loop
  // without meeting the end number.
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
      // The connection point is exempt for end numbers because the series' last copy is meant to
      // end at an existing node.
      if (p.StartNr == k.StartNr || (p.SlutNr == k.SlutNr && k.SlutNr != anslPunkt)) {
        // StrackNr counts the copies from 1, in the order they were made.
        fel.push_back(Felpost{static_cast<std::int16_t>(j + 1), k.StartNr, k.SlutNr,
                              kDubbelNumreringFel});
        // At most one finding per copy, however many sections it collides with.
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
    // The break message is built from the node stored at the refusal, with the dialog's numbers.
    case Kopieringsutfall::Avbrott: return AvbrottMeddelande(val, avbrottEfter);
    case Kopieringsutfall::DubbelNumrering: return kDubbelNumrering;
    case Kopieringsutfall::ForMangaStrackor: return kForMangaStrackor;
  }
  return "";
}

}  // namespace duktron
