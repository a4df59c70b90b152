#pragma once
// Shared by the calculation run and the flow adaptation: how a failure names
// its section, and how a result is stored into a record's 32-bit field.
#include <cfloat>
#include <cmath>
#include <string>

#include "data/fel.h"
#include "data/filer.h"
#include "data/taltext.h"

namespace duktron::berakning {

inline std::string Strackanamn(const Sektionsfil& s, int k) {
  const Sektionspost& p = s[static_cast<std::size_t>(k)];
  return "Sträcka " + std::to_string(k) + " (" + p.StartNr + " - " + p.SlutNr + ")";
}

// Runs the work on one section and names the section in any failure.
template <class F>
void ISektion(const Sektionsfil& s, int k, F&& f) {
  try {
    f();
  } catch (const KonverteringsFel& e) {
    throw KonverteringsFel(Strackanamn(s, k) + ": " + e.what() + ".");
  } catch (const AritmetikFel& e) {
    throw AritmetikFel(Strackanamn(s, k) + ": " + e.what() + ".");
  }
}

// A result as the record stores it. A value a 32-bit float cannot hold
// stops the work instead of being written as infinity or garbage.
inline float Lagra(double v, const char* vad) {
  if (std::isnan(v)) throw AritmetikFel(std::string(vad) + " blir inte ett tal");
  if (std::isinf(v)) throw AritmetikFel(std::string(vad) + " blir oändligt");
  if (std::fabs(v) > static_cast<double>(FLT_MAX))
    throw AritmetikFel(std::string(vad) + " blir för stort (" + Kortform(v) + ")");
  return static_cast<float>(v);
}

}  // namespace duktron::berakning
