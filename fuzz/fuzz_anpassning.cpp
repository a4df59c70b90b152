// Arbitrary bytes as a project through the flow adaptation: it balances,
// gives up at its limit or stops with a clear error, and reports every
// iteration within the limit.
//
// Choice byte: bit 0 checks and calculates first, as a project stands when
// the page offers the adaptation; without it the stored results are taken
// as they are, whatever they hold. Bits 1-5 set the iteration limit.
#include "calc/calcl.h"
#include "calc/realflow.h"
#include "check/kontroll.h"
#include "fuzzstod.h"

using namespace duktron;
using duktron::fuzz::Krav;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Projektbytes p;
  if (!fuzz::LasProjekt(data, size, p)) return 0;
  if (p.sektioner.size() > static_cast<std::size_t>(kMaxSektioner) + 1) return 0;

  Sektionsfil kbl = p.sektioner;
  Allmanpost a = p.allman;
  if (p.val & 1) {
    try {
      if (!KontrolleraSektioner(kbl, a.BendDetalj != 0).fel.empty()) return 0;
      if (BeraknaSektioner(kbl, a, {}, true).allaSpjallKlarar) return 0;
    } catch (const DuktronFel&) {
      return 0;
    }
  }
  const Sektionsfil kd2 = kbl;
  const int maxIteration = 1 + ((p.val >> 1) & 31) % kMaxIterationer;

  int senast = -1;
  try {
    const Anpassningsutfall u = AnpassaSektioner(
        kbl, a, maxIteration, {}, [&](int iteration, Anpassningslage) {
          Krav(iteration >= senast && iteration <= maxIteration);
          senast = iteration;
        });
    Krav(u.iterationer >= 1 && u.iterationer <= maxIteration);
    Krav(senast == u.iterationer);
    Krav(u.Lage() == (u.balanserad ? Anpassningslage::Balanserad : Anpassningslage::GarEj));
    if (u.balanserad) {
      Krav(fuzz::ResultatAndliga(kbl));
      Flodesbalans(kd2, kbl, a.EnhetLs == 0);
    }
  } catch (const DuktronFel&) {
  }
  return 0;
}
