/*
 * Maps a make's index to its name and stored code, and a name back to its index, all from one
 * two-entry name table.
 */
#include "data/fabrikat.h"

namespace duktron {

namespace {
constexpr const char* kNamn[kFabrikatAntal] = {"Lindab SR", "Veloduct"};
}  // namespace

const char* Fabrikatnamn(int index) {
  return index >= 0 && index < kFabrikatAntal ? kNamn[index] : "";
}

std::optional<int> FabrikatMedNamn(std::string_view namn) {
  for (int i = 0; i < kFabrikatAntal; ++i)
    if (namn == kNamn[i]) return i;
  return std::nullopt;
}

// Every index other than 1, out-of-range ones included, gives kFabrikatForsta.
float Fabrikatkod(int index) { return index == 1 ? kFabrikatAndra : kFabrikatForsta; }

}  // namespace duktron
