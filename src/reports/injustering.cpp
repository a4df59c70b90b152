// The printed balancing protocol. The commissioning engineer works down it
// branch by branch: the reference terminal first, the others of the branch
// set against it, then the branch dampers, last the fan; the column
// "Uppmätt" is left empty to be written in on site.
#include "reports/injustering.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/enheter.h"
#include "data/fel.h"
#include "data/listning.h"
#include "data/taltext.h"
#include "design/tathet.h"
#include "reports/utskrift.h"

namespace duktron::rapport {

namespace {

// The line to write a measured flow on, this thick.
constexpr double kSkrivlinjeMm = 0.2;

// Where "Uppmätt" begins and its line ends, in millimetres of the column
// grid; the signature lines share the grid.
constexpr double kUppmatt = 156;
constexpr double kHogerkant = 180;

}  // namespace

Berakningsval ProjektetsBerakningsval(const Projektbild& bild) {
  Berakningsval val;
  // As the adaptation and "Beräkna": the record's make, the first without one.
  if (FabrikatIndex(bild.allman.Fabrikat) < 0) val.fabrikat = 0;
  val.laeck = ProjektetsLaeckfaktorer(bild.installningar);
  return val;
}

Injusteringsprotokoll ProjektetsInjustering(const Projektbild& bild) {
  return Injustering(bild.sektioner, bild.allman, ProjektetsBerakningsval(bild),
                     bild.installningar.injusteringTolerans);
}

void Utskrift::SkrivInjustering() {
  const Allmanpost& a = bild_.allman;
  const bool giltig = a.BerKlar == 1;
  const bool harSektioner = bild_.sektioner.size() > 1;
  // Worked out before the document begins: a section the run cannot
  // calculate leaves no half-printed protocol behind.
  Injusteringsprotokoll p;
  if (giltig && harSektioner) p = ProjektetsInjustering(bild_);

  const bool m3h = a.EnhetLs == 0;
  const std::string enhet = Enhetstext(m3h);
  // Whole l/s to a tenth, m3/h whole: the resolution a flow hood reads.
  auto flode = [&](double ls) { return m3h ? Hel(VisatFlode(ls, true)) : Fix(ls, 1); };
  auto stat = [&](const Exaktutfall& u) {
    return std::to_string(u.iterationer) + " iterationer, " + Fix(u.tryckskillnad, 1) +
           " Pa kvar";
  };
  const bool oppetUngefar = p.oppet.status != Exaktstatus::Balanserad;

  // The band is two columns: a commissioning engineer compares a reading
  // with each end, and "1049.8 - 1283.1" in one would run into the next.
  kolumner_ = {
      {0, 30, false, {"Sträcka", "StartNr-", "-SlutNr"}},
      {32, 52, false, {"Spjäll", "", ""}},
      {53, 67, true, {"Proj.", "flöde", enhet}},
      {68, 82, true, {"Alla", oppetUngefar ? "öppna *" : "öppna", enhet}},
      {83, 97, true, {"Förv.", "flöde", enhet}},
      {98, 108, true, {"Stryp", "", "Pa"}},
      {109, 125, true, {"Område", "Min-Max", "Pa"}},
      {126, 139, true, {"Tillåtet", "min", enhet}},
      {140, 153, true, {"", "max", enhet}},
      {kUppmatt, kHogerkant, false, {"Uppmätt", "", enhet}},
  };
  enum { kSektion, kSpjall, kProjekterat, kOppet, kForvantat, kStryp, kOmrade, kBandMin, kBandMax };

  auto grenRubrik = [&](const Injusteringsrad& r) -> std::string {
    if (r.slag == Injusteringsslag::Flakt) return "Fläkten";
    const Sektionspost& rot = bild_.sektioner[static_cast<std::size_t>(r.grenSektion)];
    std::string t = "Gren " + std::to_string(r.gren) + ": ";
    if (r.grenSektion == p.rader.back().sektion) return t + "huvudkanalen";
    if (!rot.Spjall.empty()) return t + "grenspjäll " + rot.Spjall + " i " + Etikett(rot);
    return t + "avgrening " + Etikett(rot);
  };

  TvaVarv([&] {
    Borja(SidtexterFor(bild_, "INJUSTERINGSPROTOKOLL", true, false, val_.DecimalPunkt));
    if (!giltig) {
      SkrivStycke(ram_.vanster, "Beräkning ej utförd efter ändrade indata");
      Avsluta();
      return;
    }
    if (!harSektioner) {
      Avsluta();
      return;
    }

    // What the columns mean, and where the numbers are not the design's own.
    SkrivStycke(ram_.vanster,
                "Proportionella metoden, gren för gren i ordningen nedan, referensdonet först.");
    SkrivStycke(ram_.vanster, "Tillåtet: projekterat flöde ± " + Fix(p.tolerans, 0) +
                                  " %.  Förv. flöde: med strypningen i kolumnen Stryp.");
    SkrivStycke(ram_.vanster,
                "Alla öppna: flödet med alla spjäll helt öppna, före injusteringen.");
    if (!p.projekteringBalanserar) {
      SkrivStycke(ram_.vanster,
                  "Spjällen räcker inte till för de projekterade flödena: strypning och "
                  "förväntat flöde är den exakta lösningens, så långt spjällen räcker.");
      if (p.exakt.status != Exaktstatus::Balanserad)
        SkrivStycke(ram_.vanster, "Ungefärligt: den exakta lösningen konvergerade inte (" +
                                      stat(p.exakt) + ").");
    }
    if (oppetUngefar)
      SkrivStycke(ram_.vanster, "* Ungefärligt: flödena med alla spjäll öppna konvergerade inte (" +
                                    stat(p.oppet) + ").");
    y_ += ram_.lh;

    sidhuvud_ = [this] { Kolumnrubriker(); };
    Kolumnrubriker();
    const int linjebredd = std::max(1, static_cast<int>(std::lround(kSkrivlinjeMm * ram_.s)));
    int gren = -1;
    for (const Injusteringsrad& r : p.rader) {
      const Sektionspost& sek = bild_.sektioner[static_cast<std::size_t>(r.sektion)];
      const auto [etikett1, etikett2] = Etiketter(sek, kSektion);
      std::string not_;
      if (r.referens) not_ = "referens";
      else if (r.slag == Injusteringsslag::Grenspjall) not_ = "grenspjäll";
      const bool rad2 = !etikett2.empty() || !not_.empty();
      const bool nyGren = r.gren != gren || r.slag == Injusteringsslag::Flakt;
      // A branch's heading stays with its first row, a line above it when
      // something is above it on the page.
      const int hojd = (nyGren ? 2 : 0) * ram_.lh + (rad2 ? 2 : 1) * ram_.lh;
      Plats(hojd);
      if (nyGren) {
        if (!tomSida_) y_ += ram_.lh;
        SkrivCell({kHelRad, grenRubrik(r)});
        y_ += ram_.lh;
        gren = r.gren;
      }
      tomSida_ = false;
      SkrivCell({kSektion, etikett1});
      SkrivCell({kSpjall, r.slag == Injusteringsslag::Flakt && r.Spjall.empty() ? "Fläkt" : r.Spjall});
      SkrivCell({kProjekterat, flode(r.projekterat)});
      SkrivCell({kOppet, flode(r.oppet)});
      SkrivCell({kForvantat, flode(r.strypt)});
      if (!r.Spjall.empty()) {
        SkrivCell({kStryp, Hel(r.stryp)});
        SkrivCell({kOmrade, std::to_string(r.minStryp) + " - " + std::to_string(r.maxStryp)});
      }
      SkrivCell({kBandMin, flode(r.bandMin)});
      SkrivCell({kBandMax, flode(r.bandMax)});
      const int linje = y_ + ram_.lh;
      canvas_->Linje(X(kUppmatt), linje, X(kHogerkant), linje, linjebredd);
      y_ += ram_.lh;
      if (rad2) {
        SkrivCell({kSektion, etikett2});
        SkrivCell({kSpjall, not_});
        y_ += ram_.lh;
      }
      // Entries never closer than a line, whatever the spacing chosen.
      y_ += std::max(gap_ - ram_.lh, 0);
    }
    sidhuvud_ = nullptr;

    // Who set the dampers, and when: the protocol is handed over signed.
    Plats(4 * ram_.lh);
    y_ += 2 * ram_.lh;
    tomSida_ = false;
    canvas_->Text(X(0), y_, "Injusterat av :");
    canvas_->Linje(X(32), y_ + ram_.lh, X(120), y_ + ram_.lh, linjebredd);
    canvas_->Text(X(126), y_, "Datum :");
    canvas_->Linje(X(kUppmatt - 10), y_ + ram_.lh, X(kHogerkant), y_ + ram_.lh, linjebredd);
    y_ += ram_.lh;
    Avsluta();
  });
}

}  // namespace duktron::rapport
