#pragma once
// Duct sizing as actions: a proposal from the project's network (nothing
// written), and the chosen sizes written in one step.
#include <optional>
#include <vector>

#include "data/filer.h"
#include "design/dimensionering.h"

namespace duktron {

// The sizing choices of the project's settings, with the velocity limit of
// each duct level the upper end of its recommended band for the project's
// building type (sizing aims at what is recommended; the design checks warn
// above it), or the project's own maximum for the level where that is
// lower. Limits the designer gives for a run replace them.
Dimensioneringsval ProjektetsDimensioneringsval(const Projektinstallningar& in);

struct Dimensionering {
  // The check's findings that stop sizing (anything but a missing or
  // unusable size); no proposal then.
  std::vector<Felpost> hinder;
  std::optional<Dimensioneringsforslag> forslag;
};

// The proposal for the project's network as it is on disk: read under the
// lock, checked and sorted in memory (the files stay as they are), the flows
// summed, every section that is not locked sized by `val`.
Dimensionering Foresla(const Projekt& p, const Dimensioneringsval& val);

// Writes the proposed sizes of the sections `valda` (record numbers of the
// proposal) into the project's section file, in one step with BerKlar 0 in
// the general record. The network is checked again under the lock; a
// proposal that no longer matches it (another program changed the project)
// throws ForslagetGallerInteFel and nothing is written. Only the sizes (and
// the bends of a section that changes kind) change; every other field and
// the order of the sections stay. Returns the number of sections changed.
int TillampaDimensioner(const Projekt& p, const Dimensioneringsforslag& forslag,
                        const std::vector<int>& valda);

}  // namespace duktron
