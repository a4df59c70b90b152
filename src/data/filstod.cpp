#include "data/filstod.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "data/fel.h"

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
  std::error_code ec;
  if (!fs::is_symlink(fs::symlink_status(fil, ec))) return fil;
  fs::path mal = fs::weakly_canonical(fil, ec);
  if (ec)
    throw IOFel("Filen " + Namn(fil) + " kan inte skrivas: länken leder inte till någon fil (" +
                Orsak(ec.value()) + ").");
  return mal;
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
  for (int i = siffror - 1; i >= 0; --i, v >>= 4) ut[static_cast<std::size_t>(i)] = "0123456789abcdef"[v & 15];
  return ut;
}

std::string Nyckel(const char* slag, const fs::path& namn) {
  std::string fil = namn.filename().string();
  for (char& c : fil) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  struct stat st {};
  if (::stat(Mapp(namn).c_str(), &st) != 0) st = {};
  return Hex(Fnv(std::string(slag) + "\n" + fil + "\n" + std::to_string(st.st_dev) + ":" +
                 std::to_string(st.st_ino)),
             16);
}

std::optional<Projekt> GemensamtProjekt(const std::vector<fs::path>& filer) {
  std::optional<fs::path> bas;
  for (const auto& f : filer) {
    if (!Projektandelse(f.extension().string())) return std::nullopt;
    fs::path b = f;
    b.replace_extension();
    if (bas && *bas != b) return std::nullopt;
    bas = b;
  }
  if (!bas) return std::nullopt;
  return Projekt{*bas};
}

}  // namespace duktron::filstod
