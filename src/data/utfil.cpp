/*
 * Guards and writes the files that reports and exports produce. KravUtskriftsmal refuses protected
 * names, both as given and as the file a link leads to, and refuses any existing target that is
 * not a regular file, pipe or character device. SkrivUtfil runs that check first. It then writes
 * standard output, pipes and devices with a write loop, and hands regular files to SkrivAtomiskt.
 */
#include "data/utfil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "data/fel.h"
#include "data/filstod.h"
#include "data/journal.h"
#include "data/text1252.h"

namespace duktron {
namespace {

using filstod::Namn;
using filstod::Orsak;

// A name no output may take: a project's file, the user file, and this
// program's own hidden files.
bool Skyddat(const fs::path& fil) {
  const std::string ext = fil.extension().string();
  // The ".kui" test ignores letter case.
  if (Projektfilandelse(ext) || LikaUtanSkiftlage(ext, ".kui")) return true;
  const std::string namn = fil.filename().string();
  // Needs more than three characters, a ".dk" start and a ".tmp" or ".lock" end; ".dkx.tmp" is
  // protected, ".tmp" is not.
  return namn.size() > 3 && namn.compare(0, 3, ".dk") == 0 &&
         (namn.ends_with(".tmp") || namn.ends_with(".lock"));
}

void SkrivStrom(int fd, const fs::path& mal, const std::vector<std::uint8_t>& bytes) {
  std::size_t skrivet = 0;
  while (skrivet < bytes.size()) {
    // write may take only part of the bytes; the loop continues where it stopped and retries after
    // EINTR.
    const ssize_t k = ::write(fd, bytes.data() + skrivet, bytes.size() - skrivet);
    if (k < 0 && errno == EINTR) continue;
    // A return of 0 sets no errno, so it is reported as EIO.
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
  // A failed stat, as for a file not yet made, gives false, so the name is written as a regular
  // file.
  return ::stat(mal.c_str(), &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode));
}

void KravUtskriftsmal(const fs::path& mal) {
  if (mal == "-") return;
  // A harmless name may be a link to a protected file; the message then names the target too.
  const fs::path verklig = filstod::Verklig(mal);
  if (Skyddat(mal) || Skyddat(verklig))
    throw IOFel("Filen " + Namn(mal) +
                (Skyddat(mal) ? std::string() : " leder till " + Namn(verklig) + ", som") +
                " hör till ett projekt eller till programmet; en rapport eller export skrivs aldrig "
                "över den. Inget skrevs.");
  struct stat st {};
  // A target stat cannot read, such as a new file, is allowed.
  if (::stat(verklig.c_str(), &st) != 0 || S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode) ||
      S_ISCHR(st.st_mode))
    return;
  if (S_ISDIR(st.st_mode))
    throw IOFel("Filen " + Namn(mal) + " kan inte skrivas: där finns en mapp med samma namn.");
  throw IOFel("Filen " + Namn(mal) + " kan inte skrivas: den är varken en vanlig fil, " +
              "en namngiven pipe eller en teckenenhet.");
}

void SkrivUtfil(const fs::path& mal, const std::vector<std::uint8_t>& bytes) {
  KravUtskriftsmal(mal);
  if (mal == "-") {
    SkrivStrom(STDOUT_FILENO, "standardutdata", bytes);
    return;
  }
  const fs::path verklig = filstod::Verklig(mal);
  if (ArStrom(verklig)) {
    const int fd = ::open(verklig.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) throw IOFel("Filen " + Namn(mal) + " kan inte skrivas: " + Orsak(errno) + ".");
    try {
      SkrivStrom(fd, mal, bytes);
    } catch (...) {
      ::close(fd);
      throw;
    }
    // An EINTR from close is not taken as a failure.
    if (::close(fd) != 0 && errno != EINTR)
      throw IOFel("Filen " + Namn(mal) + " kan inte skrivas: " + Orsak(errno) + ".");
    return;
  }
  SkrivAtomiskt(mal, bytes);
}

}  // namespace duktron
