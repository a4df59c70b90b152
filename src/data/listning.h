#pragma once
// The cells of the section listings, shared by the review grid, the printed
// reports and the command-line tool. Texts carry a point as decimal
// separator; the caller swaps it where the screen wants the system's one.
#include <string>
#include <vector>

#include "data/poster.h"

namespace duktron {

// "StartNr - SlutNr".
std::string Etikett(const Sektionspost& s);

// The note under the dimension: "-" + insulation, and " /" + roughness with
// three decimals where it differs from the general default.
std::string IsoleringsNot(const Sektionspost& s, const Allmanpost& a, bool decimalPunkt);

// A flow in l/s as shown: whole, in m3/h when `m3h` (converted, then rounded).
std::string FlodesText(double ls, bool m3h);
inline const char* Enhetstext(bool m3h) { return m3h ? "m3/h" : "l/s"; }

struct Resultatrad {
  int index = 0;  // record index in the section file
  std::string etikett, langd, dimension, dimNot, flode, hast, stotmotst, r, kanaltryck,
      specmotst, totaltryck, strypStatus, stryp, strypOmrade;
};

struct Indatarad {
  int index = 0;
  std::string etikett, info, langd, dimension, dimNot, flode, redFakt, kod, specmotst, ksi,
      mjuka, harda, spjall, strypOmrade;
};

// One row per section, records 1..N. `flodesanpassad` marks a listing of the
// flow-adapted file, where the damper notes need a positive MaxStryp too.
Resultatrad ResultatRad(const Sektionsfil& s, int index, const Allmanpost& a, bool m3h,
                        bool flodesanpassad, bool decimalPunkt);
Indatarad IndataRad(const Sektionsfil& s, int index, const Allmanpost& a, bool m3h,
                    bool decimalPunkt);

// The records of the dimensioning path, from its terminal towards the fan.
// A chain that stops early ends the list; nothing is read past the file.
std::vector<int> DimVagIndex(const Sektionsfil& s, int start);

}  // namespace duktron
