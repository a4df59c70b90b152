#pragma once
// The transition codes of a section, once: which codes exist, what fitting
// each stands for and on which side of the fan. The editor, the check, the
// calculation, the CSV reader's help and the listings all read this.
//
// A code is an element (its last digit) and a side: 1-6 are fittings on the
// side of the fan where the system's own terminals are (the pressure side
// of a supply system, the suction side of an exhaust system), 11-16 the
// same fittings on the other side. 0 is no transition loss. Any other
// number gives no loss either, but no editor offers it.
#include <array>

namespace duktron {

// The elements, by the code's last digit.
enum class Overgangselement {
  Ingen = 0,        // no transition loss
  RaktIgenom = 1,   // straight through
  Avgrening = 2,    // branch
  Fordelning = 3,   // distribution
  Avgrening2 = 4,   // branch, as 2
  Andring = 5,      // enlargement or reduction
  FastForlust = 6,  // a fixed loss coefficient
};
inline constexpr int kAntalOvergangselement = 7;

// 0-6 and 11-16.
constexpr bool GiltigOvergkod(long long kod) {
  return (kod >= 0 && kod <= 6) || (kod >= 11 && kod <= 16);
}
// The element of a valid code.
constexpr Overgangselement Element(long long kod) {
  return static_cast<Overgangselement>(kod % 10);
}
// A code of the other side of the fan (11-16).
constexpr bool AndraSidan(long long kod) { return kod >= 11 && kod <= 16; }
// The code of an element on a side.
constexpr int Overgkod(Overgangselement e, bool andraSidan) {
  const int n = static_cast<int>(e);
  return n == 0 ? 0 : (andraSidan ? 10 + n : n);
}

// "inget tryckfall", "rakt igenom", "avgrening", "fördelning", "avgrening",
// "förstoring eller förminskning", "fast förlust": for help texts and tool
// tips (the caller sets the capital letter where a sentence starts).
const char* Elementnamn(Overgangselement e);

// The loss coefficient zeta of the fixed-loss element, on the pressure side
// and on the suction side of the fan.
inline constexpr double kFastForlustTrycksida = 1.2;
inline constexpr double kFastForlustSugsida = 1.5;

}  // namespace duktron
