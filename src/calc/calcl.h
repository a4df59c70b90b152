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

// The run's last pass on its own: the inside surfaces of circular and
// rectangular ducts (m2) and the leakage at the sections' stored total
// pressures (l/s), each as the general record stores it. The general record
// holds the designed network's; this gives a flow-adapted network's.
// Throws as the run does for a section it cannot read.
struct Ytor {
  float cirk = 0;
  float rekt = 0;
  float laeckage = 0;
};
Ytor YtorOchLaeckage(const Sektionsfil& sektioner, const Laeckfaktorer& laeck);

}  // namespace duktron
