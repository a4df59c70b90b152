#pragma once
// The physics of one duct section: free cross-section, velocity, friction,
// bend and transition losses, and the air data they use.
//
// Units throughout: dimensions, insulation and roughness in mm, flow in l/s,
// areas in m2, velocities in m/s, pressures in Pa, density in kg/m3,
// kinematic viscosity in m2/s.
//
// Failures: a dimension that is not a number throws KonverteringsFel, a
// result that cannot be computed (no free cross-section, a friction factor
// that does not converge) throws AritmetikFel. The messages say what failed;
// the calculation run adds which section.
#include <array>
#include <string>
#include <string_view>

#include "data/dimension.h"

namespace duktron {


// The numbers of a dimension base, mm. A circular duct has its diameter in
// `bredd`.
struct Dimensionsmatt {
  bool rektangular = false;
  double bredd = 0;
  double hojd = 0;
};

// Reads the base of a dimension: one whole number (a diameter) or two whole
// numbers joined by one "*" (width*height). Anything else throws
// KonverteringsFel.
Dimensionsmatt LasDimension(std::string_view dimension);

// Free cross-section of a duct narrowed on every side by its insulation i.
//   rectangular: A = (W - 2i) * (H - 2i) / 1e6
//   circular:    A = pi * (D - 2i)^2 / 4 / 1e6          [mm] -> [m2]
// 400*200 with 25 mm insulation gives 0.35 * 0.15 = 0.0525 m2.
// A free side of zero or less (the insulation fills the duct) throws
// AritmetikFel.
double TvarsnittsArea(std::string_view dimension, int isolering);

// Mean air velocity.  v = Q / 1000 / A      Q [l/s], A [m2] -> v [m/s]
// 100 l/s in a bare 200 mm duct: 3.183 m/s.
double LuftHast(std::string_view dimension, int isolering, double flode);

// Air at a temperature t [°C]:
//   rho = 273 / (273 + t) * 1.29                 [kg/m3]
//   nu  = (0.09000001 * t + 13.3) * 1e-6        [m2/s]
// 20 °C gives 1.2019 kg/m3 and 15.1e-6 m2/s; 0 °C gives 1.29 and 13.3e-6.
struct Luftdata {
  double densitet = 0;
  double viskositet = 0;
};
Luftdata LuftDataBer(double temperatur);

// Extra loss per metre of a circular duct make, by dimension text.
struct Kanalrad {
  std::string_view dimension;
  double tillagg;
};
using Kanaldata = std::array<Kanalrad, 14>;
// 0 = the first make, anything else the second.
const Kanaldata& KanaldataFor(int fabrikat);

// Darcy friction factor lambda at Reynolds number Re for a duct of hydraulic
// diameter d [m] and roughness k [m]:
//   Re < 2320:          lambda = 64 / Re
//   Re >= 3500:         Colebrook-White, 1/sqrt(lambda) = -2 log10(2.51/(Re sqrt(lambda)) + k/(3.7
//   d)),
//                       iterated on t = 1/sqrt(lambda) from t = 7 until two steps differ by < 0.01
//   2320 <= Re < 3500:  the same iteration from t = 4.8 gives lt, then
//                       lambda = (lt (Re - 2320) + (3500 - Re) 64/2320) / 1200
// Re 42160, k 0.025 mm, d 0.2 m: lambda 0.0221.
double Friktionsfaktor(double re, double k, double d);

// Friction pressure gradient (for Q != 0).
//   R = lambda / d * rho * v^2 / 2 + e * v^2 / 2       [Pa/m]
// e is the make's extra loss of a bare circular duct whose whole dimension
// text is in the table (0 otherwise); that term carries no density.
// 200 mm, 0.025 mm roughness, 100 l/s, rho 1.2019, nu 15.1e-6: 0.673 Pa/m.
double FriktionR(std::string_view dimension, int isolering, double ytrahet, double flode,
                 const Luftdata& luft, const Kanaldata& kanaldata);

// Loss of the bends of a section (for Q != 0), counted in 90° equivalents;
// Qs = Q/1000 [m3/s], A the free cross-section [m2]:
//   rectangular: g = 1.91 ln Qs - 1.93 ln A,
//                loss = hard * e^(g - 0.916) + soft * e^(g - 1.2)
//   circular:    loss = n * 10^(-0.7896 - 1.9394 log10 A + 1.8032 log10 Qs)
// One bend of a 200 mm duct at 100 l/s: 2.10 Pa; 400*200 at 400 l/s: one hard
// bend 9.10 Pa, one soft bend 6.85 Pa. A negative flow has no defined loss
// and throws AritmetikFel.
double BojMotst(std::string_view dimension, int isolering, double flode, double cirkBoj,
                double rektHard, double rektMjuk);

// Loss of the fitting where a section meets its continuation (both velocities
// non-zero). With w = vp/vc and r = Ap/Ac the element gives a coefficient
// zc (of the continuation's velocity) or zp (of the own velocity):
//   loss = zc * rho * vc^2 / 2 when zc != 0, else zp * rho * vp^2 / 2.
// Codes 1-6 are pressure-side elements in a supply system ('T') and
// suction-side ones in an exhaust system; codes 11-16 the reverse.
// Supply code 2 from 160 mm at 50 l/s into 250 mm at 150 l/s (rho 1.2019):
// 4.88 Pa.
double OvergMotst(int overgkod, char systemTyp, double vEgen, double aEgen, double vFortsattning,
                  double aFortsattning, double densitet);

}  // namespace duktron
