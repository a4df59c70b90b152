#include "design/kanalniva.h"

#include <string>
#include <unordered_map>

namespace duktron {

const char* Nivanamn(Kanalniva n) {
  switch (n) {
    case Kanalniva::Huvud: return "huvudkanal";
    case Kanalniva::Fordelning: return "fördelningskanal";
    case Kanalniva::Anslutning: return "anslutningskanal";
  }
  return "";
}

std::vector<Kanalniva> Kanalnivaer(const Sektionsfil& s) {
  const std::size_t n = s.empty() ? 0 : s.size() - 1;
  std::vector<Kanalniva> niva(s.size(), Kanalniva::Fordelning);
  std::unordered_map<std::string, std::size_t> medStart;  // start number -> section
  std::unordered_map<std::string, std::vector<std::size_t>> matare;  // node -> sections ending there
  for (std::size_t k = 1; k <= n; ++k) {
    medStart.emplace(s[k].StartNr, k);
    matare[s[k].SlutNr].push_back(k);
  }
  for (std::size_t k = 1; k <= n; ++k) {
    if (s[k].Andstracka) niva[k] = Kanalniva::Anslutning;
  }
  for (std::size_t k = 1; k <= n; ++k) {
    if (medStart.count(s[k].SlutNr)) continue;  // has a continuation
    // Climb from the fan end. Each step moves to another section, and a
    // checked network has no loop; the bound keeps a damaged one finite.
    std::size_t akt = k;
    for (std::size_t steg = 0; steg < n; ++steg) {
      if (s[akt].Andstracka) break;
      niva[akt] = Kanalniva::Huvud;
      const auto it = matare.find(s[akt].StartNr);
      if (it == matare.end() || it->second.size() != 1) break;
      akt = it->second.front();
    }
  }
  return niva;
}

}  // namespace duktron
