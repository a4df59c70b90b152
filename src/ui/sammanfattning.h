#pragma once
// The key results of a calculated network in a few lines: what the fan must
// deliver, against what pressure, along which path, and whether every damper
// copes. The calculation page shows them after every run and the review
// page's memo beside the listings, so that "Beräkning klar" is never read as
// "all is well" while dampers fail.
#include <QStringList>
#include <string>

#include "calc/calcl.h"
#include "data/poster.h"

namespace duktron::ui {

struct Resultatsammanfattning {
  bool giltig = false;  // results belong to the inputs (BerKlar) and there is a fan section
  bool flodesanpassad = false;
  double flode = 0;            // design flow of the fan section (the last one), l/s
  double laeckage = 0;         // the network's leakage, l/s
  double totaltryck = 0;       // total pressure at the fan, Pa
  std::string dimVag;          // the dimensioning path as stored ("652 - 650")
  int spjallSomInteRacker = 0;  // dampers whose range is smaller than their throttling

  double FlodeMedLaeckage() const { return flode + laeckage; }
};

// From the stored records of a network (element 0 of `s` is record 0):
// the normal one, or the flow-adapted one with its own path. In the
// flow-adapted network a damper without a maximum is not counted, as its
// listing does not mark it. The general record holds the designed
// network's leakage; the flow-adapted network's is worked out from its
// sections with the project's leakage factors `laeck`.
Resultatsammanfattning Sammanfatta(const Allmanpost& a, const Sektionsfil& s,
                                   bool flodesanpassad = false, const Laeckfaktorer& laeck = {});

// The lines shown, in the project's flow unit and the system's separator:
//   Fläktflöde 1285 l/s, med läckluft 1306 l/s
//   Totaltryck vid fläkt 312 Pa
//   Dimensionerande väg 652 - 650
//   2 spjäll räcker inte ("Går ej" i resultatlistan)
//   Går ej (N): spjället behöver strypa mer än sitt område, N Pa (max - min strypning).
//   Anpassa flöde räknar fram donflöden som går att injustera.
// or "Alla spjäll klarar sin strypning." Nothing for results that are not valid.
// Without `anpassningKlar` (results stored by an earlier session: the
// adaptation is offered once "Beräkna" has run) the last line reads
// "Tryck Beräkna; sedan räknar Anpassa flöde fram …".
QStringList Sammanfattningsrader(const Resultatsammanfattning& r, bool m3h, bool decimalPunkt,
                                 bool anpassningKlar = true);

// The status line after a run: "Beräkning klar       " when every damper
// copes, "Beräkning klar, 2 spjäll går ej" otherwise.
QString Klarstatus(const Resultatsammanfattning& r);

}  // namespace duktron::ui
