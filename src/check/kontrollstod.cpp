#include "check/kontrollstod.h"

#include <cstdint>
#include <utility>

#include "data/falttabell.h"

namespace duktron::kontroll {

std::vector<std::string> LagradeTexter(const Sektionsfil& s, std::string Sektionspost::*falt) {
  const std::size_t kapacitet = FaltFor(falt).kapacitet;
  std::vector<std::string> texter(s.size());
  for (std::size_t i = 1; i < s.size(); ++i) texter[i] = KapadText(s[i].*falt, kapacitet);
  return texter;
}

Felpost FelFor(const Sektionsfil& s, int i, std::string meddelande) {
  const Sektionspost& p = s[static_cast<std::size_t>(i)];
  // The record field is 16 bits; the calculation never takes more than 1000
  // sections, so only an oversized file searched for errors can wrap here.
  return Felpost{static_cast<std::int16_t>(i), p.StartNr, p.SlutNr, std::move(meddelande)};
}

}  // namespace duktron::kontroll
