#pragma once
// The two makes of circular duct whose extra friction the calculation knows,
// once: their names as screens, paper and duktron-cli write them, their
// index (0 the first, 1 the second; the calculation's table and the general
// page's list follow it) and their code in the general record's `Fabrikat`.
#include <optional>
#include <string_view>

#include "data/poster.h"

namespace duktron {

inline constexpr int kFabrikatAntal = 2;

// "Lindab SR" for 0, "Veloduct" for 1; "" for any other index (none chosen).
const char* Fabrikatnamn(int index);
// The index of a make named exactly so; nothing for any other text.
std::optional<int> FabrikatMedNamn(std::string_view namn);
// What the general record stores for the make: kFabrikatForsta, kFabrikatAndra.
float Fabrikatkod(int index);

}  // namespace duktron
