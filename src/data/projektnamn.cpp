#include "data/projektnamn.h"

#include <cctype>
#include <system_error>

#include "data/fel.h"
#include "data/filstod.h"

namespace duktron {

using filstod::Namn;

const char* Projektandelse(std::string_view ext) {
  for (const char* k : kProjektandelser) {
    const std::string_view kand(k);
    if (ext.size() != kand.size()) continue;
    bool lika = true;
    for (std::size_t i = 0; i < ext.size() && lika; ++i)
      lika = std::tolower(static_cast<unsigned char>(ext[i])) == kand[i];
    if (lika) return k;
  }
  return nullptr;
}

Projekt ProjektFran(const fs::path& namn) {
  fs::path bas = namn;
  if (Projektandelse(namn.extension().string())) bas.replace_extension();
  std::string fil = bas.filename().string();
  if (Projektandelse(fil)) fil.clear();  // ".kd1" alone: an extension without its base
  // Without a name the files would be hidden ".kd1" and ".kd2", or land
  // beside the folder that was meant.
  if (fil.empty() || fil == "." || fil == "..")
    throw IOFel("Projektnamnet saknas i '" + namn.string() +
                "': ange ett filnamn, t.ex. " + (namn.parent_path() / "projekt").string() + ".");
  return Projekt{bas};
}

void KravNyttProjekt(const Projekt& projekt) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(projekt.Allman(), ec)))
    throw IOFel("Projektet finns redan: " + Namn(projekt.Allman()) + ". Inget skrevs.");
  if (fs::exists(fs::symlink_status(projekt.Sektioner(), ec)))
    throw IOFel("Filen " + Namn(projekt.Allman()) + " saknas men sektionsfilen " +
                Namn(projekt.Sektioner()) +
                " finns. Den tas inte för ett nytt projekt; inget skrevs.");
}

std::string Projektnyckel(const Projekt& projekt) { return filstod::Nyckel("P", projekt.FilBas); }

}  // namespace duktron
