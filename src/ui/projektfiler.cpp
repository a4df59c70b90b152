/*
 * Passes the file page's project file work on to the project store, naming each project by its
 * directory joined with the base name.
 */
#include "ui/projektfiler.h"

#include "data/projektlager.h"

namespace duktron::ui {

std::vector<std::filesystem::path> Projektfiler(const std::filesystem::path& katalog,
                                                const std::string& bas) {
  return Projektlager::Projektfiler(Projekt{katalog / bas});
}

std::optional<std::filesystem::path> RaderaProjektfiler(const std::filesystem::path& katalog,
                                                       const std::string& bas) {
  return Projektlager::Radera(Projekt{katalog / bas});
}

// Copying goes through a freshly built store object, while the other two functions call the
// store's static functions.
void KopieraProjekt(const Projekt& fran, const Projekt& till) { Projektlager().SparaSom(fran, till); }

}  // namespace duktron::ui
