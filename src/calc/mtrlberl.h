#pragma once
// The material list of a calculated network: metres of circular duct per
// dimension, metres of rectangular duct per dimension pair, and dampers and
// terminal devices per designation and dimension.
#include <string>
#include <string_view>
#include <vector>

#include "data/filer.h"
#include "data/poster.h"

namespace duktron {

// The fourteen standard circular dimensions, in list order.
extern const std::vector<std::string> kStandardserie;

// What sets a section's duct apart from the plain dimension: " -" and the
// insulation when insulated, then " /" and the roughness (three decimals,
// the system's separator) when it differs from the default of its kind.
// 50 mm insulation at the default roughness gives " -50"; a bare duct of
// roughness 0.15 gives " /0.150".
std::string MaterialSuffix(const Sektionspost& sektion, const Allmanpost& allman,
                           bool decimalPunkt);

// A rectangular dimension with the part that sorts later as text first:
// "300*600" and "600*300" give "600*300", "1000*600" gives "600*1000".
std::string RektNamn(std::string_view dimension);

// The material list of sections 1..N (element 0 is record 0), in the order
// the items are found; items that no section uses stay with quantity 0.
std::vector<Materialpost> MaterialBer(const Sektionsfil& sektioner, const Allmanpost& allman,
                                      bool decimalPunkt);

}  // namespace duktron
