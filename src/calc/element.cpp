#include "calc/element.h"

#include <cmath>
#include <numbers>

#include "data/fel.h"
#include "data/overgkod.h"
#include "data/taltext.h"

namespace duktron {
namespace {

// Colebrook converges in under ten steps for any physical duct; a hundred
// steps means the input is not physical and the run stops.
constexpr int kMaxColebrookSteg = 100;
// Two successive values of 1/sqrt(lambda) closer than this end the iteration.
constexpr double kColebrookTolerans = 0.01;

// Below this Reynolds number the flow is laminar; from the upper one on it is
// fully turbulent; in between the two laws are blended.
constexpr double kReLaminar = 2320.0;
constexpr double kReTurbulent = 3500.0;
// The blend divides by 1200, not by the band's width 1180: so the program
// has always calculated, and existing results must not move.
constexpr double kOvergangsDelare = 1200.0;

std::string_view Trimma(std::string_view t) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return t;
}

// One whole number of a dimension: digits only, blanks around allowed.
bool LasHeltalsdel(std::string_view t, double& v) {
  t = Trimma(t);
  if (t.empty()) return false;
  for (char c : t)
    if (c < '0' || c > '9') return false;
  const auto x = LasHeltal(t);  // empty when it does not fit 64 bits
  if (!x) return false;
  v = static_cast<double>(*x);
  return true;
}

double Kvadrat(double x) { return x * x; }

// pi * D^2 / 4 / 1e6, in that order: D [mm] -> [m2].
double CirkelArea(double diameter) {
  return std::numbers::pi * Kvadrat(diameter) / 4.0 / 1000000.0;
}

// The free sides of a duct in mm, and its free cross-section. A side of zero
// or less leaves no free cross-section.
//
// The cross-section is computed in mm2 and divided last, as the formula
// states it; taking the sides in metres first differs in the last bit, and
// a velocity on a rounding tie of the stored float then changes (100*400 at
// 8.55 l/s: 0.21375000, not 0.21374999).
struct FriaMatt {
  bool rektangular;
  double w, h;  // rectangular: width and height; circular: w is the diameter [mm]
  double area;  // [m2]
};

FriaMatt Fria(std::string_view dimension, int isolering) {
  const Dimensionsmatt d = LasDimension(dimension);
  const double i2 = 2.0 * isolering;
  FriaMatt f{d.rektangular, d.bredd - i2, d.hojd - i2, 0.0};
  if (f.rektangular) {
    if (!(f.w > 0 && f.h > 0))
      throw AritmetikFel("fri tvärsnittsarea är noll (isoleringen fyller kanalen " +
                         std::string(dimension) + ")");
    f.area = f.w * f.h / 1000000.0;
  } else {
    if (!(f.w > 0))
      throw AritmetikFel("fri tvärsnittsarea är noll (isoleringen fyller kanalen " +
                         std::string(dimension) + ")");
    f.area = CirkelArea(f.w);
  }
  if (!std::isfinite(f.area) || f.area <= 0)
    throw AritmetikFel("fri tvärsnittsarea för dimension " + std::string(dimension) +
                       " går inte att beräkna");
  return f;
}

double Colebrook(double re, double relativRuffighet, double t) {
  for (int steg = 0; steg < kMaxColebrookSteg; ++steg) {
    const double ny = -2.0 * std::log10(2.51 * t / re + relativRuffighet);
    if (!std::isfinite(ny) || ny == 0.0)
      throw AritmetikFel("friktionsfaktorn går inte att beräkna (Reynolds tal " + Fast(re, 0) +
                         ")");
    if (std::fabs(t - ny) < kColebrookTolerans) return 1.0 / (ny * ny);
    t = ny;
  }
  throw AritmetikFel("friktionsfaktorn konvergerar inte (Reynolds tal " + Fast(re, 0) + ")");
}

// Extra loss per metre of the two makes' circular ducts.
// clang-format off
const Kanaldata kForstaFabrikat{{
    {"63", 0}, {"80", 0}, {"100", 0}, {"125", 0}, {"160", 0}, {"200", 0}, {"250", 0},
    {"315", 0}, {"400", 0}, {"500", 0}, {"630", 0}, {"800", 0}, {"1000", 0}, {"1250", 0}}};
const Kanaldata kAndraFabrikat{{
    {"63", 0}, {"80", 0}, {"100", 0}, {"125", 0}, {"160", 0}, {"200", 0}, {"250", 0.019},
    {"315", 0.024}, {"400", 0.031}, {"500", 0.0216}, {"630", 0.0136}, {"800", 0.0182},
    {"1000", 0.0143}, {"1250", 0.0147}}};
// clang-format on

}  // namespace

Dimensionsmatt LasDimension(std::string_view dimension) {
  const std::string_view g = DimGrund(dimension);
  Dimensionsmatt d;
  const auto stj = g.find('*');
  bool ok;
  if (stj == std::string_view::npos) {
    ok = LasHeltalsdel(g, d.bredd);
  } else {
    d.rektangular = true;
    ok = LasHeltalsdel(g.substr(0, stj), d.bredd) && LasHeltalsdel(g.substr(stj + 1), d.hojd);
  }
  if (!ok)
    throw KonverteringsFel("dimensionen '" + std::string(dimension) +
                           "' är varken ett heltal eller två heltal förenade med *");
  return d;
}

double TvarsnittsArea(std::string_view dimension, int isolering) {
  return Fria(dimension, isolering).area;
}

double LuftHast(std::string_view dimension, int isolering, double flode) {
  return flode / 1000.0 / TvarsnittsArea(dimension, isolering);
}

Luftdata LuftDataBer(double temperatur) {
  return {273.0 / (273.0 + temperatur) * 1.29, (0.09000001 * temperatur + 13.3) * 0.000001};
}

const Kanaldata& KanaldataFor(int fabrikat) {
  return fabrikat == 0 ? kForstaFabrikat : kAndraFabrikat;
}

double Friktionsfaktor(double re, double k, double d) {
  if (!std::isfinite(re)) throw AritmetikFel("Reynolds tal går inte att beräkna");
  if (re < kReLaminar) return 64.0 / re;
  const double rel = k / (3.7 * d);
  if (re >= kReTurbulent) return Colebrook(re, rel, 7.0);
  const double lt = Colebrook(re, rel, 4.8);
  return (lt * (re - kReLaminar) + (kReTurbulent - re) * 64.0 / kReLaminar) / kOvergangsDelare;
}

double FriktionR(std::string_view dimension, int isolering, double ytrahet, double flode,
                 const Luftdata& luft, const Kanaldata& kanaldata) {
  const FriaMatt f = Fria(dimension, isolering);
  const double k = ytrahet / 1000.0;
  // The friction formula takes a rectangular duct's sides in metres and
  // multiplies them; a circular duct's area is the free cross-section.
  double d;
  double area;
  double e = 0.0;
  if (f.rektangular) {
    const double a = f.w / 1000.0;
    const double b = f.h / 1000.0;
    area = a * b;
    d = 2.0 * a * b / (a + b);
  } else {
    d = f.w / 1000.0;
    area = f.area;
    if (isolering == 0) {
      for (const Kanalrad& rad : kanaldata) {
        if (rad.dimension == dimension) {
          e = rad.tillagg;
          break;
        }
      }
    }
  }
  const double v = flode / 1000.0 / area;
  const double re = (flode / 1000.0 * d) / (area * luft.viskositet);
  const double lambda = Friktionsfaktor(re, k, d);
  return lambda / d * luft.densitet * v * v / 2.0 + e * v * v / 2.0;
}

double BojMotst(std::string_view dimension, int isolering, double flode, double cirkBoj,
                double rektHard, double rektMjuk) {
  const FriaMatt f = Fria(dimension, isolering);
  const double qs = flode / 1000.0;
  if (!(qs > 0))
    throw AritmetikFel("flödet " + Fast(flode, 1) + " l/s ger inget definierat böjmotstånd");
  if (f.rektangular) {
    const double g = 1.91 * std::log(qs) - 1.93 * std::log(f.area);
    double motst = 0.0;
    if (rektHard > 0) motst += rektHard * std::exp(g - 0.916);
    if (rektMjuk > 0) motst += rektMjuk * std::exp(g - 1.2);
    return motst;
  }
  return cirkBoj * std::pow(10.0, -0.7896 - 1.9394 * std::log10(f.area) + 1.8032 * std::log10(qs));
}

double OvergMotst(int overgkod, char systemTyp, double vEgen, double aEgen, double vFortsattning,
                  double aFortsattning, double densitet) {
  const bool tilluft = systemTyp == 'T';
  if (!GiltigOvergkod(overgkod) || Element(overgkod) == Overgangselement::Ingen) return 0.0;
  const bool trycksida = AndraSidan(overgkod) ? !tilluft : tilluft;
  const int element = static_cast<int>(Element(overgkod));
  const double w = vEgen / vFortsattning;
  const double r = aEgen / aFortsattning;
  double zc = 0.0;
  double zp = 0.0;
  if (trycksida) {
    switch (element) {
      case 1:  // straight through
        zc = vEgen == vFortsattning ? 0.0 : 0.35 * std::pow(std::fabs(w - 1.0), 1.5);
        break;
      case 2:
      case 4:  // branch
        zc = vEgen == vFortsattning ? 1.32 : 0.8 + 0.52 * std::pow(std::fabs(w - 0.55), 1.5);
        break;
      case 3:  // distribution
        zc = 0.975 + 0.23 * w * w;
        break;
      case 5:  // enlargement or reduction
        zp = aFortsattning > aEgen ? 0.15 * Kvadrat(1.0 - r) : Kvadrat(r - 1.0);
        break;
      default:  // 6: fixed
        zp = kFastForlustTrycksida;
        break;
    }
  } else {
    switch (element) {
      case 1:
        zc = w > 2.0 ? 0.06 : 0.05 + 0.13 * std::pow(2.2 - w, 2.5);
        break;
      case 2:
      case 4:
        zc = w > 5.0 ? 34.0 : 2.1 * std::exp(0.575 * w) - 3.1;
        break;
      case 3:
        zc = w < 1.0 / 3.0 ? 0.65 + 0.25 * Kvadrat(3.0 * w - 1.0)
                           : 0.65 + 0.16 * Kvadrat(3.0 * w - 1.0);
        break;
      case 5:
        zp = aFortsattning > aEgen ? Kvadrat(1.0 - r) : 0.15 * r * (r - 1.0);
        break;
      default:
        zp = kFastForlustSugsida;
        break;
    }
  }
  if (zc != 0.0) return zc * densitet * vFortsattning * vFortsattning / 2.0;
  return zp * densitet * vEgen * vEgen / 2.0;
}

}  // namespace duktron
