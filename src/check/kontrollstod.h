#pragma once
// What the stages of the check share: texts as the file stores them, and
// error records.
#include <cstddef>
#include <string>
#include <vector>

#include "data/filer.h"
#include "data/poster.h"

namespace duktron::kontroll {

// Number of sections: records less record 0 (none in an empty vector).
inline int AntalSektioner(const Sektionsfil& s) {
  return s.empty() ? 0 : static_cast<int>(s.size()) - 1;
}

// One text field of every section as the file would hold it (cut to its
// capacity in the field table), indexed like the records; element 0 stays
// empty. The check compares stored texts, so sections in memory are judged
// as on disk.
std::vector<std::string> LagradeTexter(const Sektionsfil& s, std::string Sektionspost::*falt);

// An error record about section i.
Felpost FelFor(const Sektionsfil& s, int i, std::string meddelande);

}  // namespace duktron::kontroll
