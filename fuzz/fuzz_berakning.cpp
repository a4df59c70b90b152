// Arbitrary bytes as a project through the calculation run, the material
// take-off and the listings. A run either ends with finite results and
// BerKlar 1, or stops with a clear error and leaves the sections as they
// were and BerKlar 0.
//
// Choice byte: bit 0 checks first and calculates only a clean network, as
// the calculation page does; without it the sections are calculated as
// stored, as a flow-adapted file is. Bit 1 makes the run a normal one,
// bits 2-3 pick the make (first, second, from the general record).
#include "calc/calcl.h"
#include "calc/mtrlberl.h"
#include "check/kontroll.h"
#include "data/listning.h"
#include "fuzzstod.h"

using namespace duktron;
using duktron::fuzz::Krav;

namespace {

// What the review page and the reports read of any file, damaged or not.
void Lista(const Sektionsfil& s, const Allmanpost& a) {
  const bool m3h = a.EnhetLs != 1;
  for (const int start : {0, static_cast<int>(a.DimVagNr)}) {
    const Listning in = IndataListning(s, a, m3h, false, start);
    const Listning ut = ResultatListning(s, a, m3h, start != 0, true, start,
                                         [](std::string_view e) { return e.size() > 12; });
    Krav(in.rader.size() == in.index.size() && ut.rader.size() == ut.index.size());
  }
  for (const int k : DimVagIndex(s, a.DimVagNr)) Krav(k >= 1 && k < static_cast<int>(s.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Projektbytes p;
  if (!fuzz::LasProjekt(data, size, p)) return 0;
  if (p.sektioner.size() > static_cast<std::size_t>(kMaxSektioner) + 1) return 0;
  Lista(p.sektioner, p.allman);

  Sektionsfil s = p.sektioner;
  if (p.val & 1) {
    try {
      const Kontrollutfall u = KontrolleraSektioner(s, p.allman.BendDetalj != 0);
      if (!u.fel.empty()) return 0;
    } catch (const DuktronFel&) {
      return 0;
    }
  }
  const bool normal = (p.val & 2) != 0;
  Berakningsval val;
  val.fabrikat = (p.val >> 2) % 3 == 2 ? -1 : (p.val >> 2) % 3;

  const Sektionsfil fore = s;
  Allmanpost a = p.allman;
  a.BerKlar = 1;
  try {
    BeraknaSektioner(s, a, val, normal);
  } catch (const DuktronFel&) {
    Krav(fuzz::SammaBytes(s, fore));
    Krav(a.BerKlar == 0);
    return 0;
  }
  Krav(a.BerKlar == 1);
  Krav(fuzz::ResultatAndliga(s));
  Lista(s, a);
  if (normal) MaterialBer(s, a, (p.val & 16) != 0);
  return 0;
}
