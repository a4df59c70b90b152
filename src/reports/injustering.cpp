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
#include "reports/utskrift.h"

namespace duktron::rapport {

namespace {

// The columns, in millimetres from the left edge of the printable area.
// The band is two columns: a commissioning engineer compares a reading with
// each end, and "1049.8 - 1283.1" in one would run into the next column.
constexpr double kSektion = 17;
constexpr double kSpjall = 49;
constexpr double kProjekterat = 72;
constexpr double kOppet = 86;
constexpr double kForvantat = 100;
constexpr double kStryp = 114;
constexpr double kOmrade = 126;
constexpr double kBandMin = 144;
constexpr double kBandMax = 158;
constexpr double kUppmatt = 173;
constexpr double kHogerkant = 198;  // the end of the line to write on
constexpr double kSidnr = 180;

// The line to write a measured flow on, this thick.
constexpr double kSkrivlinjeMm = 0.2;

}  // namespace

Berakningsval ProjektetsBerakningsval(const Projektbild& bild) {
  Berakningsval val;
  // As the adaptation and "Beräkna": the record's make, the first without one.
  if (FabrikatIndex(bild.allman.Fabrikat) < 0) val.fabrikat = 0;
  val.laeck = Laeckfaktorer{bild.installningar.tathetCirk.faktor,
                            bild.installningar.tathetRekt.faktor};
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
  BorjaRam(a, {"INJUSTERINGSPROTOKOLL", 106, kSidnr, Datumrad::Resultat, Programrad()});
  y_ += 2 * lh_;
  if (!giltig) {
    T(kSektion, "Beräkning ej utförd efter ändrade indata");
    canvas_.AvslutaDokument();
    return;
  }
  if (!harSektioner) {
    canvas_.AvslutaDokument();
    return;
  }

  // Whole l/s to a tenth, m3/h whole: the resolution a flow hood reads.
  auto flode = [&](double ls) { return m3h ? Hel(VisatFlode(ls, true)) : Fix(ls, 1); };
  auto stat = [&](const Exaktutfall& u) {
    return std::to_string(u.iterationer) + " iterationer, " + Fix(u.tryckskillnad, 1) +
           " Pa kvar";
  };
  const bool oppetUngefar = p.oppet.status != Exaktstatus::Balanserad;

  // What the columns mean, and where the numbers are not the design's own.
  std::string tolerans = Fix(p.tolerans, 0);
  T(kSektion, "Proportionella metoden, gren för gren i ordningen nedan, referensdonet först.");
  y_ += lh_;
  T(kSektion, "Tillåtet: projekterat flöde ± " + tolerans + " %.  Förv. flöde: med strypningen i "
              "kolumnen Stryp.");
  y_ += lh_;
  T(kSektion, "Alla öppna: flödet med alla spjäll helt öppna, före injusteringen.");
  // Each note on lines short enough for the largest text size.
  if (!p.projekteringBalanserar) {
    y_ += lh_;
    T(kSektion, "Spjällen räcker inte till för de projekterade flödena: strypning och");
    y_ += lh_;
    T(kSektion, "förväntat flöde är den exakta lösningens, så långt spjällen räcker.");
    if (p.exakt.status != Exaktstatus::Balanserad) {
      y_ += lh_;
      T(kSektion, "Ungefärligt: den exakta lösningen konvergerade inte (" + stat(p.exakt) + ").");
    }
  }
  if (oppetUngefar) {
    y_ += lh_;
    T(kSektion, "* Ungefärligt: flödena med alla spjäll öppna konvergerade inte");
    y_ += lh_;
    T(kSektion, "  (" + stat(p.oppet) + ").");
  }
  y_ += 2 * lh_;

  auto rubrik = [&] {
    struct Kolumn {
      double mm;
      const char* rad1;
      const char* rad2;
      std::string rad3;
    };
    const Kolumn kolumner[] = {
        {kSektion, "Sträcka", "StartNr-", "-SlutNr"},
        {kSpjall, "Spjäll", "", ""},
        {kProjekterat, "Proj.", "flöde", enhet},
        {kOppet, "Alla", oppetUngefar ? "öppna *" : "öppna", enhet},
        {kForvantat, "Förv.", "flöde", enhet},
        {kStryp, "Stryp", "", "Pa"},
        {kOmrade, "Område", "Min-Max", "Pa"},
        {kBandMin, "Tillåtet", "min", enhet},
        {kBandMax, "", "max", enhet},
        {kUppmatt, "Uppmätt", "", enhet},
    };
    for (const auto& k : kolumner) T(k.mm, k.rad1);
    y_ += lh_;
    for (const auto& k : kolumner) T(k.mm, k.rad2);
    y_ += lh_;
    for (const auto& k : kolumner) T(k.mm, k.rad3);
    y_ += lh_;
  };
  auto nySida = [&] {
    NySida(kSidnr);
    y_ += 2 * lh_;
    rubrik();
  };
  rubrik();

  const int linjebredd = std::max(1, static_cast<int>(std::lround(kSkrivlinjeMm * s_)));
  auto grenRubrik = [&](const Injusteringsrad& r) -> std::string {
    if (r.slag == Injusteringsslag::Flakt) return "Fläkten";
    const Sektionspost& rot = bild_.sektioner[static_cast<std::size_t>(r.grenSektion)];
    std::string t = "Gren " + std::to_string(r.gren) + ": ";
    if (r.grenSektion == p.rader.back().sektion) return t + "huvudkanalen";
    if (!rot.Spjall.empty()) return t + "grenspjäll " + rot.Spjall + " i " + Etikett(rot);
    return t + "avgrening " + Etikett(rot);
  };

  // Entries never closer than a line, whatever the spacing chosen; a branch
  // heading has a line more above it, so that it reads with the rows below.
  const int steg = std::max(gap_, lh_);
  int gren = -1;
  bool forstaPaSidan = true;
  for (const Injusteringsrad& r : p.rader) {
    const Sektionspost& sek = bild_.sektioner[static_cast<std::size_t>(r.sektion)];
    const auto [etikett1, etikett2] = Etiketter(sek);
    std::string not_;
    if (r.referens) not_ = "referens";
    else if (r.slag == Injusteringsslag::Grenspjall) not_ = "grenspjäll";
    const bool rad2 = !etikett2.empty() || !not_.empty();
    const bool nyGren = r.gren != gren || r.slag == Injusteringsslag::Flakt;
    // A branch's heading stays with its first row.
    const int over = forstaPaSidan ? steg : steg + lh_;
    const int hojd = (nyGren ? over + steg : steg) + (rad2 ? lh_ : 0);
    if (!Ryms(hojd)) {
      nySida();
      forstaPaSidan = true;
    }
    if (nyGren) {
      y_ += forstaPaSidan ? steg : steg + lh_;
      T(kSektion, grenRubrik(r));
      gren = r.gren;
    }
    forstaPaSidan = false;
    y_ += steg;
    T(kSektion, etikett1);
    T(kSpjall, r.slag == Injusteringsslag::Flakt && r.Spjall.empty() ? "Fläkt" : r.Spjall);
    T(kProjekterat, flode(r.projekterat));
    T(kOppet, flode(r.oppet));
    T(kForvantat, flode(r.strypt));
    if (!r.Spjall.empty()) {
      T(kStryp, Hel(r.stryp));
      T(kOmrade, std::to_string(r.minStryp) + " - " + std::to_string(r.maxStryp));
    }
    T(kBandMin, flode(r.bandMin));
    T(kBandMax, flode(r.bandMax));
    const int linje = y_ + lh_;
    canvas_.Linje(X(kUppmatt), linje, X(kHogerkant), linje, linjebredd);
    if (rad2) {
      y_ += lh_;
      T(kSektion, etikett2);
      T(kSpjall, not_);
    }
  }

  // Who set the dampers, and when: the protocol is handed over signed.
  if (!Ryms(3 * lh_)) NySida(kSidnr);
  y_ += 3 * lh_;
  T(kSektion, "Injusterat av :");
  canvas_.Linje(X(kSpjall), y_ + lh_, X(kBandMin - 4), y_ + lh_, linjebredd);
  T(kBandMin, "Datum :");
  canvas_.Linje(X(kUppmatt - 10), y_ + lh_, X(kHogerkant), y_ + lh_, linjebredd);
  canvas_.AvslutaDokument();
}

}  // namespace duktron::rapport
