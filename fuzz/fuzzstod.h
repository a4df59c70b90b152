#pragma once
// What the project fuzz targets share: arbitrary bytes read as a project.
//
//   bytes 0..288     the general record (".kd1")
//   then             whole 206-byte section records (".kd2", record 0 first)
//   what is left     fewer than 206 bytes; its first byte, when there is one,
//                    chooses among the target's ways through the engine
//
// A file whose length is not a whole number of records is refused by the
// reader with a clear message (fuzz_poster covers that), so the tail is used
// for choices instead of being wasted on that one refusal.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "data/fel.h"
#include "data/filer.h"
#include "data/poster.h"

namespace duktron::fuzz {

struct Projektbytes {
  Allmanpost allman;
  Sektionsfil sektioner;
  std::uint8_t val = 0;
};

// False when the bytes hold no project the readers accept; those refusals
// are clear errors, not findings.
inline bool LasProjekt(const std::uint8_t* data, std::size_t size, Projektbytes& p) {
  if (size < Allmanpost::kStorlek) return false;
  const std::vector<std::uint8_t> kd1(data, data + Allmanpost::kStorlek);
  const std::size_t rest = size - Allmanpost::kStorlek;
  const std::size_t hela = rest - rest % Sektionspost::kStorlek;
  const std::vector<std::uint8_t> kd2(data + Allmanpost::kStorlek,
                                      data + Allmanpost::kStorlek + hela);
  if (rest > hela) p.val = data[Allmanpost::kStorlek + hela];
  try {
    p.allman = AvkodaAllman(kd1, "fuzz.kd1");
    p.sektioner = AvkodaPoster<Sektionspost>(kd2, "fuzz.kd2");
  } catch (const IOFel&) {
    return false;
  }
  return true;
}

// A broken promise of the engine: stop so the fuzzer keeps the input.
inline void Krav(bool villkor) {
  if (!villkor) std::abort();
}

// Same records byte for byte; a NaN field is never equal to itself.
inline bool SammaBytes(const Sektionsfil& a, const Sektionsfil& b) {
  return KodaPoster(a) == KodaPoster(b);
}

// Every result field a run stores passes through its check for finite values.
inline bool ResultatAndliga(const Sektionsfil& s) {
  for (std::size_t k = 1; k < s.size(); ++k) {
    const Sektionspost& p = s[k];
    for (const float v : {p.Hast, p.Stotmotst, p.RVarde, p.Kanaltryck, p.Totaltryck, p.Stryp,
                          p.Strackmotst, p.BerFlode})
      if (!std::isfinite(v)) return false;
  }
  return true;
}

}  // namespace duktron::fuzz
