#pragma once
// The balancing protocol of a project, from a snapshot: the protocol of its
// design network (design/injustering.h) calculated as the project's own
// run calculates it, for the printed report "INJUSTERINGSPROTOKOLL"
// (Utskrift::SkrivInjustering) and the CSV export.
#include "calc/calcl.h"
#include "data/projektbild.h"
#include "design/injustering.h"

namespace duktron::rapport {

// What the project's own calculation takes: its make (the first when the
// general record names none) and the settings file's leakage factors.
Berakningsval ProjektetsBerakningsval(const Projektbild& bild);

// The protocol of the snapshot's ".kd2", calculated afresh with the
// project's choices and the settings' tolerance. Whether the results are
// current (BerKlar) is the caller's to ask; a network without sections
// throws IOFel, a section that cannot be calculated throws as the run does.
Injusteringsprotokoll ProjektetsInjustering(const Projektbild& bild);

}  // namespace duktron::rapport
