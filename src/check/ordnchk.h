#pragma once
// The order check: loops in the network, and the sorting of the sections
// into flow order (every section after all sections that feed it).
#include <vector>

#include "data/filer.h"
#include "data/poster.h"

namespace duktron {

// Searches `sektioner` (element 0 is record 0) for loops and appends
// "Loop startar"/"Loop slutar" records to `fel`. Without a loop the sections
// are sorted into flow order; record 0 then holds a copy of the last section
// the sorting moved (unchanged when nothing moved). Returns true when a loop
// was found; the sections then keep their order.
//
// Runs after the section checks found no blocking error: start numbers are
// unique. Throws std::logic_error when they are not.
bool Ordnchk(Sektionsfil& sektioner, std::vector<Felpost>& fel);

}  // namespace duktron
