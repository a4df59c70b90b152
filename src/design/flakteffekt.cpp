/*
 * Computes the fan's shaft power and specific fan power from the last section's calculated flow
 * plus leakage and its total pressure, classes the SFP, and formats the result as Swedish text.
 */
#include "design/flakteffekt.h"

#include <cmath>

#include "data/taltext.h"

namespace duktron {

// Returns the index of the first bound in kSfpGranser that sfp lies below; a value at or above
// every bound gets the count of bounds.
int SfpKlass(double sfp) {
  int klass = 0;
  for (double grans : kSfpGranser) {
    if (sfp < grans) return klass;
    ++klass;
  }
  return klass;
}

std::optional<Flakteffekt> BeraknaFlakteffekt(const Sektionsfil& s, const Allmanpost& a,
                                              double verkningsgrad) {
  // Results are only used once the calculation is marked finished and the file holds a section
  // beyond record 0.
  if (a.BerKlar != 1 || s.size() < 2) return std::nullopt;
  const Sektionspost& flakt = s.back();
  const double q = (static_cast<double>(flakt.BerFlode) + a.Laeckage) / 1000.0;  // l/s -> m3/s
  const double dp = flakt.Totaltryck;
  // Negated comparisons also reject NaN.
  if (!(q > 0.0) || !std::isfinite(q) || !(dp >= 0.0) || !std::isfinite(dp)) return std::nullopt;
  if (!(verkningsgrad > 0.0 && verkningsgrad <= 1.0)) return std::nullopt;
  Flakteffekt f;
  f.flode_m3s = q;
  f.tryck_Pa = dp;
  f.verkningsgrad = verkningsgrad;
  // Example: 2 m³/s at 500 Pa with efficiency 0.5 gives 2 kW, and SFP 1 kW/(m³/s).
  f.effekt_kW = q * dp / verkningsgrad / 1000.0;
  f.sfp = f.effekt_kW / q;
  f.sfpKlass = SfpKlass(f.sfp);
  return f;
}

std::string Flakteffektvarde(const Flakteffekt& f, bool decimalPunkt) {
  auto tal = [&](double v, int d) { return DecimalFormat(Fast(v, d), decimalPunkt); };
  return tal(f.effekt_kW, 2) + " kW vid " + tal(f.flode_m3s, 3) + " m³/s och " +
         tal(f.tryck_Pa, 0) + " Pa (verkningsgrad " +
         DecimalFormat(Kortform(f.verkningsgrad), decimalPunkt) + "), SFP " + tal(f.sfp, 2) +
         " kW/(m³/s), klass SFP " + std::to_string(f.sfpKlass);
}

std::string Flakteffekttext(const Flakteffekt& f, bool decimalPunkt) {
  return "Fläkteffekt " + Flakteffektvarde(f, decimalPunkt);
}

}  // namespace duktron
