/*
 * Shared helpers for the data/ file modules. Orsak turns an errno into words for messages. Mapp
 * and Verklig find where a file's bytes really go by walking symbolic links. Fnv, Hex and Nyckel
 * build short hashed names, and GemensamtProjekt checks whether a list of files all reach one
 * project.
 */
#include "data/filstod.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "data/fel.h"
#include "data/text1252.h"

namespace duktron::filstod {

std::string Orsak(int fel) {
  switch (fel) {
    case ENOSPC: return "disken är full";
    case EDQUOT: return "diskkvoten är slut";
    case EROFS: return "mappen är skrivskyddad";
    case EACCES: return "behörighet saknas";
    case EPERM: return "åtgärden är inte tillåten (filen eller mappen är låst)";
    case ENOENT: return "filen eller mappen finns inte";
    case EISDIR: return "det är en mapp";
    case EIO: return "läs- eller skrivfel på disken";
    case ENOTSUP: return "åtgärden stöds inte här";
    case ENAMETOOLONG: return "namnet är för långt för filsystemet";
    default: return std::strerror(fel);
  }
}

fs::path Mapp(const fs::path& fil) {
  return fil.has_parent_path() ? fil.parent_path() : fs::path(".");
}

fs::path Verklig(const fs::path& fil) {
  fs::path p = fil;
  // The loop runs kMaxLankar + 1 times: step 0 looks at fil itself and each later step at the
  // previous link's target, so a chain of exactly kMaxLankar links still resolves.
  for (int steg = 0; steg <= kMaxLankar; ++steg) {
    struct stat st {};
    // A failing lstat ends the walk just as a plain file does, so a link to a missing file leads
    // to the path where that file would be made.
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      // When fil is not a link at all, it comes back exactly as given, not made canonical.
      if (steg == 0) return fil;
      std::error_code ec;
      const fs::path kanonisk = fs::weakly_canonical(p, ec);
      return ec ? p.lexically_normal() : kanonisk;
    }
    std::error_code ec;
    const fs::path mal = fs::read_symlink(p, ec);
    if (ec)
      throw IOFel("Filen " + Namn(fil) + " kan inte nås: länken kan inte läsas (" +
                  Orsak(ec.value()) + ").");
    // A relative link target is read from the link's own folder, not from the working folder.
    p = mal.is_absolute() ? mal : Mapp(p) / mal;
  }
  throw IOFel("Filen " + Namn(fil) + " kan inte nås: länkarna leder runt i en slinga.");
}

std::uint64_t Fnv(std::string_view text, std::uint64_t h) {
  for (const unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string Hex(std::uint64_t v, int siffror) {
  std::string ut(static_cast<std::size_t>(siffror), '0');
  // Digits are filled from the right, four bits each, and bits beyond siffror digits are dropped,
  // so Hex(0x1ab, 2) gives "ab".
  for (int i = siffror - 1; i >= 0; --i, v >>= 4) ut[static_cast<std::size_t>(i)] = "0123456789abcdef"[v & 15];
  return ut;
}

std::string Nyckel(const char* slag, const fs::path& namn) {
  return Hex(Fnv(std::string(slag) + "\n" + GemenaCp1252(namn.filename().string())), 16);
}

std::optional<Projekt> GemensamtProjekt(const std::vector<fs::path>& filer) {
  std::optional<Projekt> projekt;
  for (const auto& f : filer) {
    if (!Projektandelse(f.extension().string())) return std::nullopt;
    fs::path b = f;
    b.replace_extension();
    const Projekt p = Verkligt(Projekt{b});
    if (projekt && projekt->FilBas.lexically_normal() != p.FilBas.lexically_normal())
      return std::nullopt;
    if (!projekt) projekt = p;
  }
  // An empty list also gives nothing, because projekt is never set.
  return projekt;
}

}  // namespace duktron::filstod
