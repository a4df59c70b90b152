#include "design/varningar.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "calc/element.h"
#include "data/dimension.h"
#include "data/taltext.h"

namespace duktron {
namespace {

struct Slagrad {
  Varningsslag slag;
  const char* kod;
  const char* namn;
};
constexpr Slagrad kSlag[] = {
    {Varningsslag::Hastighet, "hastighet", "Hastighet"},
    {Varningsslag::RVarde, "rvarde", "R-värde"},
    {Varningsslag::Strypning, "strypning", "Strypning"},
    {Varningsslag::Obalans, "obalans", "Obalans"},
    {Varningsslag::Avgrening, "avgrening", "Avgrening"},
    {Varningsslag::LagHastighet, "lag-hastighet", "Låg hastighet"},
    {Varningsslag::NollLangd, "noll-langd", "Noll längd"},
    {Varningsslag::Sidforhallande, "sidforhallande", "Sidförhållande"},
    {Varningsslag::Areaforhallande, "areaforhallande", "Areaförhållande"},
};

// The input check names a terminal entered without a damper so; it has none.
constexpr std::string_view kEjSpjall = "Ej Spjäll";

bool HarSpjall(const Sektionspost& p) { return !p.Spjall.empty() && p.Spjall != kEjSpjall; }

// A limit the project left at its default is the recommendation; one the
// designer changed is the project's own.
const char* Kalla(double grans, double standard) {
  return grans == standard ? kKallaRekommendation : kKallaProjekt;
}

// Continuations and junctions, from one index of start numbers. Node texts
// are compared whole, as the calculation compares them.
struct Natet {
  std::vector<int> fortsattning;  // section k -> its continuation, 0 at the fan
  std::vector<int> antalMatare;   // section c -> sections ending at its start
  std::vector<int> stam;          // section c -> the feeder carrying the most air
};

Natet Indexera(const Sektionsfil& s, int n) {
  const auto storlek = static_cast<std::size_t>(n) + 1;
  Natet natet{std::vector<int>(storlek, 0), std::vector<int>(storlek, 0),
              std::vector<int>(storlek, 0)};
  std::unordered_map<std::string_view, int> medStart;
  medStart.reserve(storlek);
  // Of several sections with one start number the last counts, as in the
  // calculation; a checked network has none.
  for (int k = 1; k <= n; ++k) medStart[s[static_cast<std::size_t>(k)].StartNr] = k;
  for (int k = 1; k <= n; ++k) {
    const Sektionspost& p = s[static_cast<std::size_t>(k)];
    const auto it = medStart.find(p.SlutNr);
    if (it == medStart.end()) continue;
    const auto c = static_cast<std::size_t>(it->second);
    natet.fortsattning[static_cast<std::size_t>(k)] = it->second;
    ++natet.antalMatare[c];
    const int m = natet.stam[c];
    if (m == 0 || p.BerFlode > s[static_cast<std::size_t>(m)].BerFlode) natet.stam[c] = k;
  }
  return natet;
}

// The pressure of every path before throttling: the section's own drop and
// those of all sections on its way to the fan. Built once from the fan end,
// so each section is summed once. A way that runs into a loop (a damaged
// file) has no sum.
std::vector<double> Vagtryck(const Sektionsfil& s, int n, const std::vector<int>& fortsattning) {
  constexpr double kIngen = std::numeric_limits<double>::quiet_NaN();
  const auto storlek = static_cast<std::size_t>(n) + 1;
  std::vector<double> vag(storlek, kIngen);
  enum : unsigned char { Ny, PaVagen, Klar };
  std::vector<unsigned char> tillstand(storlek, Ny);
  std::vector<int> vagen;
  vagen.reserve(storlek);
  for (int k = 1; k <= n; ++k) {
    if (tillstand[static_cast<std::size_t>(k)] == Klar) continue;
    // Down to the fan or to a section already summed. Every step marks a new
    // section, so all walks together take at most N steps.
    vagen.clear();
    int t = k;
    while (t != 0 && tillstand[static_cast<std::size_t>(t)] == Ny) {
      tillstand[static_cast<std::size_t>(t)] = PaVagen;
      vagen.push_back(t);
      t = fortsattning[static_cast<std::size_t>(t)];
    }
    double summa = 0.0;  // at the fan
    if (t != 0)
      summa = tillstand[static_cast<std::size_t>(t)] == Klar ? vag[static_cast<std::size_t>(t)]
                                                             : kIngen;  // back on the way: a loop
    for (auto it = vagen.rbegin(); it != vagen.rend(); ++it) {
      const auto u = static_cast<std::size_t>(*it);
      summa += s[u].Strackmotst;
      vag[u] = summa;
      tillstand[u] = Klar;
    }
  }
  return vag;
}

// The geometry of a section, when its dimension can be read.
struct Geometri {
  bool giltig = false;
  bool rektangular = false;
  double bredd = 0, hojd = 0;  // mm
  double area = 0;             // free cross-section, m2
};

Geometri LasGeometri(const Sektionspost& p) {
  Geometri g;
  if (!DimensionGiltig(p.Dimension)) return g;
  try {
    const Dimensionsmatt d = LasDimension(p.Dimension);
    g.area = TvarsnittsArea(p.Dimension, p.Isolering);
    g.rektangular = d.rektangular;
    g.bredd = d.bredd;
    g.hojd = d.hojd;
    g.giltig = true;
  } catch (const DuktronFel&) {
    // A number past 64 bits, or insulation filling the duct: no geometry.
  }
  return g;
}

}  // namespace

const char* Slagkod(Varningsslag v) { return kSlag[static_cast<int>(v)].kod; }

std::optional<Varningsslag> SlagFran(std::string_view kod) {
  for (const Slagrad& r : kSlag)
    if (kod == r.kod) return r.slag;
  return std::nullopt;
}

const char* Slagnamn(Varningsslag v) { return kSlag[static_cast<int>(v)].namn; }

const char* Gradnamn(Allvarlighet g) {
  return g == Allvarlighet::Notering ? "Notering" : "Varning";
}

Hastighetsgranser HastighetsgranserFor(Kanalniva niva, const Projektinstallningar& in) {
  const Hastighetsband& band =
      kHastighetstabell[static_cast<int>(in.byggnadstyp)][static_cast<int>(niva)];
  Hastighetsgranser g{band.rekommenderadTill, band.hogsta, kKallaRekommendation};
  const std::optional<double>& egen = niva == Kanalniva::Huvud        ? in.vmaxHuvud
                                      : niva == Kanalniva::Fordelning ? in.vmaxFordelning
                                                                      : in.vmaxAnslutning;
  if (egen) {
    g.hogsta = *egen;
    g.kalla = kKallaProjekt;
  }
  return g;
}

std::vector<Varning> Varningar(const Sektionsfil& s, const Allmanpost& a,
                               const Projektinstallningar& in) {
  std::vector<Varning> ut;
  if (a.BerKlar != 1 || s.size() < 2) return ut;
  const int n = static_cast<int>(s.size()) - 1;
  const Natet natet = Indexera(s, n);
  const std::vector<Kanalniva> nivaer = Kanalnivaer(s);
  const std::vector<double> vag = Vagtryck(s, n, natet.fortsattning);
  const Hastighetsgranser granser[3] = {HastighetsgranserFor(Kanalniva::Huvud, in),
                                        HastighetsgranserFor(Kanalniva::Fordelning, in),
                                        HastighetsgranserFor(Kanalniva::Anslutning, in)};
  const Projektinstallningar standard;
  const char* rKalla = Kalla(in.rmax, standard.rmax);
  const char* strypKalla = Kalla(in.strypMax, standard.strypMax);
  const char* obalansKalla = Kalla(in.obalans, standard.obalans);
  const double dimVag = a.DimVagNr >= 1 && a.DimVagNr <= n
                            ? vag[static_cast<std::size_t>(a.DimVagNr)]
                            : std::numeric_limits<double>::quiet_NaN();

  // Read once: a continuation's cross-section serves all its feeders.
  std::vector<Geometri> geometri(static_cast<std::size_t>(n) + 1);
  for (int k = 1; k <= n; ++k)
    geometri[static_cast<std::size_t>(k)] = LasGeometri(s[static_cast<std::size_t>(k)]);

  for (int k = 1; k <= n; ++k) {
    const auto u = static_cast<std::size_t>(k);
    const Sektionspost& p = s[u];
    const Kanalniva niva = nivaer[u];
    const bool terminal = p.Andstracka == 1;
    auto Lagg = [&](Varningsslag slag, Allvarlighet grad, double varde, double grans,
                    const char* kalla) {
      ut.push_back(
          Varning{k, p.StartNr, p.SlutNr, slag, grad, varde, grans, kalla, niva, in.byggnadstyp});
    };

    const double hast = p.Hast;
    const Hastighetsgranser& g = granser[static_cast<int>(niva)];
    if (hast > g.hogsta) {
      Lagg(Varningsslag::Hastighet, Allvarlighet::Varning, hast, g.hogsta, g.kalla);
    } else if (hast > g.rekommenderad) {
      Lagg(Varningsslag::Hastighet, Allvarlighet::Notering, hast, g.rekommenderad,
           kKallaRekommendation);
    }

    if (p.RVarde > in.rmax)
      Lagg(Varningsslag::RVarde, Allvarlighet::Varning, p.RVarde, in.rmax, rKalla);

    if (HarSpjall(p) && p.Stryp > in.strypMax)
      Lagg(Varningsslag::Strypning, Allvarlighet::Varning, p.Stryp, in.strypMax, strypKalla);

    if (terminal) {
      const double skillnad = std::fabs(dimVag - vag[u]);  // NaN without a sum: no warning
      if (skillnad > in.obalans)
        Lagg(Varningsslag::Obalans, Allvarlighet::Varning, skillnad, in.obalans, obalansKalla);
    }

    const int c = natet.fortsattning[u];
    const auto uc = static_cast<std::size_t>(c);
    const bool avgrening = c != 0 && natet.antalMatare[uc] >= 2 && natet.stam[uc] != k;
    if (avgrening && p.Hast > s[uc].Hast)
      Lagg(Varningsslag::Avgrening, Allvarlighet::Notering, p.Hast, s[uc].Hast,
           kKallaRekommendation);

    if (terminal && hast < kMinHastighetAndstracka)
      Lagg(Varningsslag::LagHastighet, Allvarlighet::Notering, hast, kMinHastighetAndstracka,
           kKallaRekommendation);

    if (terminal && p.Langd <= 0.0f)
      Lagg(Varningsslag::NollLangd, Allvarlighet::Varning, p.Langd, 0.0, kKallaRekommendation);

    const Geometri& geo = geometri[u];
    if (geo.giltig && geo.rektangular) {
      const double forhallande =
          geo.bredd >= geo.hojd ? geo.bredd / geo.hojd : geo.hojd / geo.bredd;
      if (forhallande > kMaxSidforhallande)
        Lagg(Varningsslag::Sidforhallande, Allvarlighet::Notering, forhallande, kMaxSidforhallande,
             kKallaRekommendation);
    }

    if (c != 0 && !avgrening && geo.giltig && geometri[uc].giltig) {
      const double ap = geo.area;
      const double ac = geometri[uc].area;
      const double forhallande = ap >= ac ? ap / ac : ac / ap;
      if (forhallande > kMaxAreaforhallande)
        Lagg(Varningsslag::Areaforhallande, Allvarlighet::Notering, forhallande,
             kMaxAreaforhallande, kKallaRekommendation);
    }
  }
  return ut;
}

std::vector<Varning> VarningarFlodesanpassad(const Sektionsfil& kbl, const Allmanpost& a,
                                             const Projektinstallningar& in) {
  // The general record holds the adapted path as a float; a record number
  // far outside any file (or no number at all) names no path.
  Allmanpost anpassad = a;
  const double nr = std::nearbyint(static_cast<double>(a.DimVagNrBl));
  anpassad.DimVagNr = std::isfinite(nr) && nr >= 1 &&
                                  nr <= std::min<double>(static_cast<double>(kbl.size()), INT16_MAX)
                          ? static_cast<std::int16_t>(nr)
                          : std::int16_t{0};
  return Varningar(kbl, anpassad, in);
}

namespace {

// `v` rounded to `d` decimals as Fast writes it (the exact binary value,
// halves to even), read back.
double Avrundat(double v, int d) {
  const std::string t = Fast(v, d);
  double r = 0;
  std::from_chars(t.data(), t.data() + t.size(), r);
  return r;
}

// The fewest decimals, from `minst` and at most three more, at which the
// value reads as on its side of the limit: 6.004 over 6 is not "6.0 över 6".
int Decimaler(double varde, double grans, int minst) {
  constexpr int kMestExtra = 3;
  for (int d = minst; d < minst + kMestExtra; ++d) {
    const double rv = Avrundat(varde, d);
    const double rg = Avrundat(grans, d);
    if ((varde > grans && rv > rg) || (varde < grans && rv < rg)) return d;
  }
  return minst + kMestExtra;
}

// A number with at most `d` decimals, trailing zeros dropped.
std::string Tal(double v, int d, bool decimalPunkt) {
  std::string t = Fast(v, d);
  if (t.find('.') != std::string::npos) {
    while (t.back() == '0') t.pop_back();
    if (t.back() == '.') t.pop_back();
  }
  return DecimalFormat(t, decimalPunkt);
}

int DecimalerFor(const Varning& v) {
  return Decimaler(v.varde, v.grans, v.slag == Varningsslag::RVarde ? 2 : 1);
}

}  // namespace

Varningsvarden VarningsvardenFor(const Varning& v, bool decimalPunkt) {
  const int d = v.slag == Varningsslag::NollLangd ? 1 : DecimalerFor(v);
  std::string enhet;
  switch (v.slag) {
    case Varningsslag::Hastighet:
    case Varningsslag::Avgrening:
    case Varningsslag::LagHastighet: enhet = " m/s"; break;
    case Varningsslag::RVarde: enhet = " Pa/m"; break;
    case Varningsslag::Strypning:
    case Varningsslag::Obalans: enhet = " Pa"; break;
    case Varningsslag::NollLangd: enhet = " m"; break;
    case Varningsslag::Sidforhallande: enhet = ":1"; break;
    case Varningsslag::Areaforhallande: break;
  }
  return {Tal(v.varde, d, decimalPunkt) + enhet, Tal(v.grans, d, decimalPunkt) + enhet};
}

std::string Varningstext(const Varning& v, bool decimalPunkt) {
  const int d = DecimalerFor(v);
  const std::string varde = Tal(v.varde, d, decimalPunkt);
  const std::string grans = Tal(v.grans, d, decimalPunkt);
  const std::string kalla = std::string(" (") + v.kalla + ")";
  switch (v.slag) {
    case Varningsslag::Hastighet: {
      std::string t = "Hastighet " + varde + " m/s över ";
      if (v.grad == Allvarlighet::Varning) t += "högsta ";
      t += grans + " m/s (" + Nivanamn(v.niva);
      if (std::string_view(v.kalla) != kKallaProjekt)
        t += std::string(", ") + Byggnadstypnamn(v.byggnadstyp);
      return t + "; " + v.kalla + ")";
    }
    case Varningsslag::RVarde:
      return "R-värde " + varde + " Pa/m över " + grans + " Pa/m" + kalla;
    case Varningsslag::Strypning:
      return "Strypning " + varde + " Pa över " + grans + " Pa" + kalla;
    case Varningsslag::Obalans:
      return "Vägen skiljer sig " + varde +
             " Pa från den dimensionerande vägen före strypning, över " + grans + " Pa" + kalla;
    case Varningsslag::Avgrening:
      return "Avgrening " + varde + " m/s, snabbare än kanalen den lämnar, " + grans + " m/s" +
             kalla;
    case Varningsslag::LagHastighet:
      return "Hastighet " + varde + " m/s under " + grans + " m/s i ändsträcka" + kalla;
    case Varningsslag::NollLangd:
      return "Ändsträcka med längden " + Tal(v.varde, 1, decimalPunkt) + " m" + kalla;
    case Varningsslag::Sidforhallande:
      return "Sidförhållande " + varde + ":1 över " + grans + ":1" + kalla;
    case Varningsslag::Areaforhallande:
      return "Areaförhållande " + varde + " mot fortsättningen, över " + grans + " i ett steg" +
             kalla;
  }
  return "";
}

}  // namespace duktron
