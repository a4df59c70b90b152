// Arbitrary bytes as any of the project's record files: a clear error or a
// reading, never a crash, and what is read writes back to a file that reads
// the same.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "data/fel.h"
#include "data/filer.h"

using namespace duktron;

namespace {

template <class Post>
void Prova(const std::vector<std::uint8_t>& bytes) {
  try {
    const auto poster = AvkodaPoster<Post>(bytes, "fuzz");
    std::vector<std::uint8_t> ut(poster.size() * Post::kStorlek);
    for (std::size_t k = 0; k < poster.size(); ++k) Koda(poster[k], ut.data() + k * Post::kStorlek);
    const auto igen = AvkodaPoster<Post>(ut, "fuzz");
    if (igen.size() != poster.size()) std::abort();
    std::vector<std::uint8_t> ut2(ut.size());
    for (std::size_t k = 0; k < igen.size(); ++k) Koda(igen[k], ut2.data() + k * Post::kStorlek);
    if (ut2 != ut) std::abort();  // encoding must be stable after one trip
  } catch (const IOFel&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::vector<std::uint8_t> bytes(data + 1, data + size);
  switch (data[0] % 6) {
    case 0: Prova<Sektionspost>(bytes); break;
    case 1: Prova<Felpost>(bytes); break;
    case 2: Prova<Materialpost>(bytes); break;
    case 3: Prova<Anvandarpost>(bytes); break;
    case 4: Prova<Allmanpost>(bytes); break;
    default:
      try {
        AvkodaAllman(bytes, "fuzz");
      } catch (const IOFel&) {
      }
  }
  return 0;
}
