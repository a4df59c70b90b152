/*
 * Turns names into project base paths and finds where each project file lies. Fil and Verkligt
 * check the general ".kd1" file with lstat. When that file is a symbolic link, a file not yet
 * present is placed beside the link's final target. Projektfiler lists the files that exist for
 * each known extension. The extension matchers ignore letter case, ProjektFran drops one project
 * extension and refuses nameless input, KravNyttProjekt guards against making a project over an
 * existing one, and Projektnyckel keys on the resolved project.
 */
#include "data/projektnamn.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <system_error>

#include "data/fel.h"
#include "data/filstod.h"
#include "data/text1252.h"

namespace duktron {

using filstod::Namn;

fs::path Projekt::Fil(const char* ext) const {
  fs::path namn(FilBas.native() + ext);
  struct stat st {};
  // The name is kept when lstat finds anything there, or fails for any reason other than ENOENT.
  // That way a permission error surfaces when the file is later opened.
  if (::lstat(namn.c_str(), &st) == 0 || errno != ENOENT) return namn;
  const fs::path allman(FilBas.native() + ".kd1");
  // The link is followed only when the general file itself is a link. Asking for ".kd1" itself
  // returns its own name.
  if (allman == namn || ::lstat(allman.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return namn;
  return fs::path(Verkligt(*this).FilBas.native() + ext);
}

Projekt Verkligt(const Projekt& projekt) {
  const fs::path allman(projekt.FilBas.native() + ".kd1");
  struct stat st {};
  if (::lstat(allman.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return projekt;
  try {
    fs::path mal = filstod::Verklig(allman);
    // The target's extension is dropped. Example: "a/Kv.kd1" linking to "b/Hus.kd1" gives base
    // "b/Hus".
    mal.replace_extension();
    return Projekt{mal};
  } catch (const IOFel&) {
    // A link that leads round in a circle: opening it says so.
    return projekt;
  }
}

std::vector<fs::path> Projektfiler(const Projekt& projekt) {
  std::vector<fs::path> ut;
  auto lagg = [&](const char* ext) {
    const fs::path fil(projekt.FilBas.native() + ext);
    struct stat st {};
    // lstat does not follow links, so a link is listed whatever it leads to; folders and other
    // kinds are skipped.
    if (::lstat(fil.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
      ut.push_back(fil);
  };
  for (const char* ext : kProjektandelser) lagg(ext);
  lagg(kJournalandelse);
  return ut;
}

const char* Projektfilandelse(std::string_view ext) {
  if (const char* p = Projektandelse(ext)) return p;
  return LikaUtanSkiftlage(ext, kJournalandelse) ? kJournalandelse : nullptr;
}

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
  // Example: "a/Kv.KD2" becomes "a/Kv", while "a/Kv.kalkyl" stays whole because only project
  // extensions are dropped.
  if (Projektfilandelse(namn.extension().string())) bas.replace_extension();
  std::string fil = bas.filename().string();
  // Example: "a/.kd1" has no extension in std::filesystem's sense, so it reaches here with the
  // file name ".kd1" and is cleared.
  if (Projektfilandelse(fil)) fil.clear();  // ".kd1" alone: an extension without its base
  // Without a name the files would be hidden ".kd1" and ".kd2", or land
  // beside the folder that was meant.
  if (fil.empty() || fil == "." || fil == "..")
    throw IOFel("Projektnamnet saknas i '" + namn.string() +
                "': ange ett filnamn, t.ex. " + (namn.parent_path() / "projekt").string() + ".");
  return Projekt{bas};
}

void KravNyttProjekt(const Projekt& projekt) {
  std::error_code ec;
  // symlink_status does not follow links, so even a dangling link at either name blocks the new
  // project.
  if (fs::exists(fs::symlink_status(projekt.Allman(), ec)))
    throw IOFel("Projektet finns redan: " + Namn(projekt.Allman()) + ". Inget skrevs.");
  if (fs::exists(fs::symlink_status(projekt.Sektioner(), ec)))
    throw IOFel("Filen " + Namn(projekt.Allman()) + " saknas men sektionsfilen " +
                Namn(projekt.Sektioner()) +
                " finns. Den tas inte för ett nytt projekt; inget skrevs.");
}

std::string Projektnyckel(const Projekt& projekt) {
  // Keying on Verkligt gives a project reached through a link the same key as its target.
  return filstod::Nyckel("P", Verkligt(projekt).FilBas);
}

}  // namespace duktron
