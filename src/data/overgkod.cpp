/*
 * Gives each transition element the lowercase name shown in help texts. Avgrening2 reads the same
 * as Avgrening.
 */
#include "data/overgkod.h"

namespace duktron {

const char* Elementnamn(Overgangselement e) {
  switch (e) {
    case Overgangselement::Ingen: return "inget tryckfall";
    case Overgangselement::RaktIgenom: return "rakt igenom";
    case Overgangselement::Avgrening: return "avgrening";
    case Overgangselement::Fordelning: return "fördelning";
    case Overgangselement::Avgrening2: return "avgrening";
    case Overgangselement::Andring: return "förstoring eller förminskning";
    case Overgangselement::FastForlust: return "fast förlust";
  }
  // Reached only for a value outside the enum's named elements.
  return "";
}

}  // namespace duktron
