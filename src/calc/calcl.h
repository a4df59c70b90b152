#pragma once
// One calculation run over a section file: flows, element results,
// transitions, pressures and throttling, the dimensioning path, surfaces and
// leakage, and after a normal run the material list.
#include <string>

#include "data/fel.h"
#include "data/filer.h"
#include "data/poster.h"

namespace duktron {

// A section file with more sections than a project may hold is not
// calculated; nothing is written.
class ForMangaSektionerFel : public DuktronFel {
 public:
  ForMangaSektionerFel()
      : DuktronFel("Går ej att beräkna denna fil. Den innehåller för många sträckor") {}
};

// What pass 3 writes into `StrypStatus` when a damper's range is too small.
inline constexpr const char* kGarEj = "Går ej";

// Leakage in l/s per m2 of duct surface at 1 Pa^0.65 (tightness classes C and B).
struct Laeckfaktorer {
  double cirk = 0.003;
  double rekt = 0.009;
};

struct Berakningsval {
  Laeckfaktorer laeck;
  // Circular-duct make for the extra loss table: 0 first, 1 second. A
  // negative value takes the make from the general record (first make when
  // the record holds none).
  int fabrikat = -1;
  // The system's decimal separator is a point: the material list writes
  // roughness suffixes with it.
  bool decimalPunkt = true;
};

struct Berakningsutfall {
  // Every damper copes with its throttling (the window ticks
  // "Flödesanpassning klar"); false offers the flow adaptation.
  bool allaSpjallKlarar = true;
  // Sweeps pass 3 needed to balance the network.
  int antalSvep = 0;
};

// The run in memory. `sektioner` element 0 is record 0 and is not touched;
// `allman` gets the run's fields (dimensioning path of the run's kind,
// surfaces, leakage, BerKlar). `normal` is true for the project's own
// section file, false for the flow-adapted one. A section that cannot be
// calculated throws AritmetikFel or KonverteringsFel naming it (index, start
// and end number) and the cause; the sections are then left as they were
// and `allman.BerKlar` is 0.
Berakningsutfall BeraknaSektioner(Sektionsfil& sektioner, Allmanpost& allman,
                                  const Berakningsval& val, bool normal);

// The run on a project's file: `ext` is ".kd2" (normal, ends with the
// material take-off) or ".kbl" (flow-adapted). The run works in memory and,
// when it has succeeded, replaces the section file, the material list and
// the general record in one step; a normal run also removes the flow-adapted
// file, whose results no longer match. On a failure (a section that cannot
// be calculated, a file that cannot be read or written) the general record
// is left with BerKlar = 0 and the other files unchanged; should even that
// write fail, the first failure is the one thrown. More than kMaxSektioner
// sections throws ForMangaSektionerFel before anything is written.
Berakningsutfall BeraknaNat(const Projekt& projekt, const std::string& ext,
                            const Berakningsval& val = {});

}  // namespace duktron
