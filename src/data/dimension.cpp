#include "data/dimension.h"

namespace duktron {
namespace {

// A whole number as a dimension writes it: digits only, no leading zero.
bool HeltMatt(std::string_view t) {
  if (t.empty() || t[0] < '1' || t[0] > '9') return false;
  for (const char c : t)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::string_view DimGrund(std::string_view dimension) {
  return dimension.substr(0, dimension.find_first_of("-/"));
}

bool DimensionGiltig(std::string_view dimension) {
  const std::string_view grund = DimGrund(dimension);
  const auto stjarna = grund.find('*');
  if (stjarna == std::string_view::npos) return HeltMatt(grund);
  return HeltMatt(grund.substr(0, stjarna)) && HeltMatt(grund.substr(stjarna + 1));
}

}  // namespace duktron
