#pragma once
// The input check: section values, numbering, connections, loops, and the
// sorting of the section file into flow order.
#include <functional>
#include <string_view>
#include <vector>

#include "check/ordnchk.h"
#include "data/filer.h"
#include "data/poster.h"

namespace duktron {

// What the check found, in the order the records go into the error file.
struct Kontrollutfall {
  std::vector<Felpost> fel;
  bool allvarligtFel = false;  // a blocking finding: connection and order checks did not run
  bool loopFunnen = false;
};

// The section checks: values of every section, numbering between sections,
// sections without continuation. Appends the findings to `fel`; returns true
// when a blocking one was found (a damper range upside down, a start number
// used twice, two sections or one section numbered both ways).
bool KontrollStrackor(const Sektionsfil& sektioner, bool bendDetalj, std::vector<Felpost>& fel);

// The connection check: marks every terminal section (nothing ends at its
// start node), names a missing damper "Ej Spjäll" and reports a terminal
// section without flow. The other sections get the flag cleared.
void KontrollKopplLedn(Sektionsfil& sektioner, std::vector<Felpost>& fel);

// The check on sections in memory (element 0 is record 0). Sets the terminal
// flags and missing damper names, and sorts the sections (record 0 ends as
// the sorting leaves it), exactly as the check does to the file. More
// sections than an error record can name (32767), or a file that would give
// more than a million findings, is refused with IOFel and left as it was.
Kontrollutfall KontrolleraSektioner(Sektionsfil& sektioner, bool bendDetalj);

// Why the check refuses a section file before it looks at it ("innehåller
// 40000 sträckor, högst 32767 kan kontrolleras."), or nothing.
std::string KontrollHinder(const Sektionsfil& sektioner);

}  // namespace duktron
