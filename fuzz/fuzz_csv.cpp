// Arbitrary text as a CSV file of sections: every line is read or named in a
// message, nothing crashes, and what was read writes out to CSV that reads
// back to the very same records, in either form.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/csv.h"
#include "data/filer.h"

using namespace duktron;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Allmanpost allman = StandardAllman();
  const Csvlasning las = LasSektionerCsv(text, allman);
  if (!las.fel.empty()) return 0;
  for (const Csvform form : {Csvform::Standard, Csvform::Kalkylprogram}) {
    const Csvlasning igen = LasSektionerCsv(SkrivSektionerCsv(las.sektioner, form), allman);
    if (!igen.fel.empty()) std::abort();
    if (KodaPoster(igen.sektioner) != KodaPoster(las.sektioner)) std::abort();
  }
  return 0;
}
