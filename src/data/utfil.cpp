#include "data/utfil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "data/fel.h"
#include "data/filstod.h"
#include "data/journal.h"

namespace duktron {
namespace {

using filstod::Namn;
using filstod::Orsak;

bool Projektfilnamn(const fs::path& fil) {
  const std::string ext = fil.extension().string();
  return Projektandelse(ext) || ext == ".kj" || ext == ".KJ" || ext == ".Kj" || ext == ".kJ";
}

void SkrivStrom(int fd, const fs::path& mal, const std::vector<std::uint8_t>& bytes) {
  std::size_t skrivet = 0;
  while (skrivet < bytes.size()) {
    const ssize_t k = ::write(fd, bytes.data() + skrivet, bytes.size() - skrivet);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0)
      throw IOFel("Filen " + Namn(mal) + " kan inte skrivas: " + Orsak(k < 0 ? errno : EIO) +
                  ".");
    skrivet += static_cast<std::size_t>(k);
  }
}

}  // namespace

bool ArStrom(const fs::path& mal) {
  if (mal == "-") return true;
  struct stat st {};
  return ::stat(mal.c_str(), &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode));
}

void SkrivUtfil(const fs::path& mal, const std::vector<std::uint8_t>& bytes) {
  if (mal == "-") {
    SkrivStrom(STDOUT_FILENO, "standardutdata", bytes);
    return;
  }
  const fs::path verklig = filstod::Verklig(mal);
  if (Projektfilnamn(mal) || Projektfilnamn(verklig))
    throw IOFel("Filen " + Namn(mal) +
                " hör till ett projekt; en export skrivs aldrig över ett projekts filer. "
                "Inget skrevs.");
  struct stat st {};
  if (::stat(verklig.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    if (S_ISDIR(st.st_mode))
      throw IOFel("Filen " + Namn(mal) + " kan inte skrivas: där finns en mapp med samma namn.");
    if (!S_ISFIFO(st.st_mode) && !S_ISCHR(st.st_mode))
      throw IOFel("Filen " + Namn(mal) + " kan inte skrivas: den är varken en vanlig fil, " +
                  "en namngiven pipe eller en teckenenhet.");
    const int fd = ::open(verklig.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) throw IOFel("Filen " + Namn(mal) + " kan inte skrivas: " + Orsak(errno) + ".");
    try {
      SkrivStrom(fd, mal, bytes);
    } catch (...) {
      ::close(fd);
      throw;
    }
    ::close(fd);
    return;
  }
  SkrivAtomiskt(mal, bytes);
}

}  // namespace duktron
