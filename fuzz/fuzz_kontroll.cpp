// Arbitrary bytes as a project through the input check: findings or a clear
// error, never a crash or a hang. What the check does to the sections is
// held to its promises: a blocking finding changes nothing, otherwise the
// same sections come back with current terminal flags, and without a loop
// every section stands after all sections that feed it.
#include <algorithm>
#include <string>
#include <unordered_map>

#include "check/kontroll.h"
#include "check/kontrollstod.h"
#include "fuzzstod.h"

using namespace duktron;
using duktron::fuzz::Krav;

namespace {

std::vector<std::string> Startnummer(const Sektionsfil& s) {
  auto t = kontroll::LagradeTexter(s, &Sektionspost::StartNr);
  if (!t.empty()) t.erase(t.begin());
  std::sort(t.begin(), t.end());
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Projektbytes p;
  if (!fuzz::LasProjekt(data, size, p)) return 0;
  Sektionsfil s = p.sektioner;
  Kontrollutfall u;
  try {
    u = KontrolleraSektioner(s, p.allman.BendDetalj != 0);
  } catch (const DuktronFel&) {
    return 0;
  }

  const int n = kontroll::AntalSektioner(s);
  Krav(s.size() == p.sektioner.size());
  for (const Felpost& f : u.fel) Krav(f.StrackNr >= 1 && f.StrackNr <= n);
  if (u.allvarligtFel) {
    Krav(fuzz::SammaBytes(s, p.sektioner));
    return 0;
  }
  Krav(Startnummer(s) == Startnummer(p.sektioner));

  const auto start = kontroll::LagradeTexter(s, &Sektionspost::StartNr);
  const auto slut = kontroll::LagradeTexter(s, &Sektionspost::SlutNr);
  std::unordered_map<std::string, int> plats;
  for (int i = 1; i <= n; ++i) plats[start[static_cast<std::size_t>(i)]] = i;
  std::unordered_map<std::string, int> matare;
  for (int i = 1; i <= n; ++i) ++matare[slut[static_cast<std::size_t>(i)]];
  for (int i = 1; i <= n; ++i) {
    const Sektionspost& q = s[static_cast<std::size_t>(i)];
    const bool terminal = !matare.contains(start[static_cast<std::size_t>(i)]);
    Krav(q.Andstracka == (terminal ? 1 : 0));
    if (terminal) Krav(!q.Spjall.empty());
    if (u.loopFunnen) continue;
    // Flow order: the section this one continues into stands after it.
    const auto fort = plats.find(slut[static_cast<std::size_t>(i)]);
    if (fort != plats.end()) Krav(fort->second > i);
  }
  return 0;
}
