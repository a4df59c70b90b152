#pragma once
// Which version of each file of a project someone saw. Every write makes a
// new file, so a changed identity means someone stored meanwhile: another
// program, unless the file is as this program's own last write left it.
#include <cstdint>
#include <optional>

#include "data/projektnamn.h"

namespace duktron {

struct Filidentitet {
  bool finns = false;
  std::uint64_t enhet = 0, inod = 0, storlek = 0;
  std::int64_t andrad = 0;  // nanoseconds
  bool operator==(const Filidentitet&) const = default;
};
struct Projektstampel {
  Filidentitet kd1, kd2, kbl, kmd, kf, kin;
  bool operator==(const Projektstampel&) const = default;
};
Projektstampel Stampla(const Projekt& projekt);
// The first file of the project that another program changed since
// `stampel` was taken (what this program wrote itself does not count, nor
// a file that is gone: it holds nothing to store over).
std::optional<fs::path> AndradSedan(const Projekt& projekt, const Projektstampel& stampel);

// What the journaled writer tells after it wrote or removed `fil`: the file
// is now as this program left it.
void MinnsEgen(const fs::path& fil);

}  // namespace duktron
