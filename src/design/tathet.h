#pragma once
// Air-tightness classes of duct systems: the leakage factor f of a class, in
// l/s per m2 of duct surface at the duct pressure p [Pa] raised to 0.65,
//   leakage = f * surface * p^0.65          [l/s]
// the form the calculation's leakage pass uses.
#include <optional>
#include <string>
#include <string_view>

#include "calc/calcl.h"
#include "data/installningar.h"

namespace duktron {

struct Tathetsklass {
  const char* kod;      // as the settings file holds it: "A".."D", "ATC1", "ATC6"
  const char* bokstav;  // "A".."D"; "" for a class that has no letter
  int atc;              // ATC 1..6
  double faktor;        // l/(s m2) at p^0.65
};

// From the leakiest to the tightest. The letters are the classes of EN 12237
// (circular ducts) and EN 1507 (rectangular ducts); EN 16798-3 names the
// same factors ATC 5 to ATC 2 and adds ATC 6 and ATC 1.
inline constexpr Tathetsklass kTathetsklasser[] = {
    {"ATC6", "", 6, 0.0675},   // EN 16798-3
    {"A", "A", 5, 0.027},      // EN 12237, EN 1507; ATC 5 in EN 16798-3
    {"B", "B", 4, 0.009},      // EN 12237, EN 1507; ATC 4
    {"C", "C", 3, 0.003},      // EN 12237, EN 1507; ATC 3
    {"D", "D", 2, 0.001},      // EN 12237, EN 1507; ATC 2
    {"ATC1", "", 1, 0.00033},  // EN 16798-3
};

// The class a text names: "A".."D" or "ATC1".."ATC6", in either case, with
// or without a blank before the digit ("ATC 3", "atc3"). Nothing for
// anything else.
std::optional<double> Klassfaktor(std::string_view klass);
const Tathetsklass* KlassMed(std::string_view klass);

// The class whose factor is `faktor` (its settings code, "C" or "ATC6"),
// "" for a value of the designer's own. A factor that went through a 32-bit
// float still finds its class.
std::string KlassFor(double faktor);

// The factor in words, naming its class when it is one:
//   "täthetsklass C (ATC 3), 0.003 l/(s·m²) vid p^0.65"
//   "täthetsklass ATC 6, 0.0675 l/(s·m²) vid p^0.65"
//   "eget värde 0.005 l/(s·m²) vid p^0.65"
// with the system's separator (a comma when `decimalPunkt` is false).
std::string Tathetstext(double faktor, bool decimalPunkt = true);

// The pressure a duct system's tightness test is usually run at, Pa.
inline constexpr double kProvtryck = 400.0;

// Leakage of the project's duct surfaces at a test pressure, l/s:
//   q = (Acirk * fcirk + Arekt * frekt) * p^0.65     A [m2], f [l/(s m2)], p [Pa]
// 100 m2 of circular duct in class C at 400 Pa: 0.3 * 400^0.65 = 14.74 l/s.
double LackageVidProvtryck(double ytaCirk, double ytaRekt, double fCirk, double fRekt,
                           double provtryck = kProvtryck);

// A factor leakier than class C: below what AMA accepts.
bool UnderKlassC(double faktor);

// The leakage factors the project's calculation takes: those of its
// settings (a class's factor or an own value) for circular and rectangular
// ducts.
Laeckfaktorer ProjektetsLaeckfaktorer(const Projektinstallningar& in);
inline constexpr const char* kAmaKlassC = "AMA kräver lägst täthetsklass C";

}  // namespace duktron
