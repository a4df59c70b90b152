#include "ui/projektfiler.h"

#include <algorithm>
#include <system_error>

namespace duktron::ui {

namespace fs = std::filesystem;

std::vector<fs::path> Projektfiler(const fs::path& katalog, const std::string& bas) {
  std::vector<fs::path> ut;
  const std::string prefix = bas + ".k";
  std::error_code ec;
  fs::directory_iterator it(katalog, ec);
  if (ec) throw IOFel("Biblioteket " + katalog.string() + " kan inte läsas: " + ec.message() + ".");
  for (const auto& post : it) {
    const std::string namn = post.path().filename().string();
    if (namn.size() <= prefix.size() || namn.compare(0, prefix.size(), prefix) != 0) continue;
    std::error_code sec;
    // symlink_status: a link is not a regular file, whatever it points at.
    if (!fs::is_regular_file(post.symlink_status(sec)) || sec) continue;
    ut.push_back(post.path());
  }
  std::sort(ut.begin(), ut.end());
  return ut;
}

std::optional<fs::path> RaderaProjektfiler(const fs::path& katalog, const std::string& bas) {
  for (const auto& fil : Projektfiler(katalog, bas)) {
    std::error_code ec;
    fs::remove(fil, ec);  // one that vanished meanwhile is gone all the same
    if (ec) return fil;
  }
  return std::nullopt;
}

void KopieraProjekt(const Projekt& fran, const Projekt& till) {
  auto allman = LasBytes(fran.Allman());
  if (allman.size() < Allmanpost::kStorlek)
    throw IOFel("Filen " + fran.Allman().string() + " är skadad: den rymmer ingen allmän post.");
  allman.resize(Allmanpost::kStorlek);
  auto sektioner = LasBytes(fran.Sektioner());
  sektioner.resize(sektioner.size() - sektioner.size() % Sektionspost::kStorlek);
  SkrivAtomiskt(till.Allman(), allman);
  SkrivAtomiskt(till.Sektioner(), sektioner);
  for (const auto& gammal : {till.Felfil(), till.Flodesanpassad(), till.Material(), till.Multikopia()})
    TaBortFil(gammal);
}

}  // namespace duktron::ui
