#pragma once
// An estimate of the fan's power from the calculated network: the flow at
// the fan (the design flow of the fan section and the network's leakage)
// against the total pressure the network needs there.
//   P = q * dp / eta            q [m3/s], dp [Pa], eta [-]  ->  P [W]
//   SFP = P / q                 [kW/(m3/s)]
// 1 m3/s at 200 Pa with eta 0.6: 333 W, SFP 0.333 kW/(m3/s), class SFP 1.
#include <optional>
#include <string>

#include "data/poster.h"

namespace duktron {

// Upper bounds of the specific fan power classes SFP 0 to SFP 6 of
// EN 16798-3, kW/(m3/s); a value at a bound belongs to the next class, and
// anything from the last bound on is SFP 7.
inline constexpr double kSfpGranser[] = {0.3, 0.5, 0.75, 1.25, 2.0, 3.0, 4.5};  // EN 16798-3

// The SFP class of a specific fan power, 0..7.
int SfpKlass(double sfp);

struct Flakteffekt {
  double flode_m3s = 0;      // design flow of the fan section plus leakage
  double tryck_Pa = 0;       // Totaltryck of the fan section
  double verkningsgrad = 0;  // total fan efficiency used
  double effekt_kW = 0;
  double sfp = 0;  // kW/(m3/s)
  int sfpKlass = 0;
};

// The estimate for a calculated section file whose last section is the fan
// section. Nothing when the results are not valid (BerKlar 0), when there is
// no flow at the fan, when the pressure is negative or when the efficiency is
// not in (0, 1].
std::optional<Flakteffekt> BeraknaFlakteffekt(const Sektionsfil& s, const Allmanpost& a,
                                              double verkningsgrad);

// "0.33 kW vid 1.000 m³/s och 200 Pa (verkningsgrad 0.6), SFP 0.33 kW/(m³/s), klass SFP 1",
// with the system's separator: the value where a label names it.
std::string Flakteffektvarde(const Flakteffekt& f, bool decimalPunkt = true);
// The same after "Fläkteffekt ", as a line of its own.
std::string Flakteffekttext(const Flakteffekt& f, bool decimalPunkt = true);

}  // namespace duktron
