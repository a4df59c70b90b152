/*
 * Locates the program's companion files by trying the path beside the program first and then the
 * installed layout, and builds the manual's file name from the version.
 */
#include "data/installation.h"

#include "data/installationsvagar.h"
#include "data/programversion.h"

namespace duktron {
namespace fs = std::filesystem;

namespace {

fs::path ForstaSomFinns(const fs::path& bredvid, const fs::path& installerad) {
  // An error from exists counts as not found, so an unreadable place falls through to the next
  // one.
  std::error_code fel;
  if (fs::exists(bredvid, fel)) return bredvid;
  if (fs::exists(installerad, fel)) return installerad.lexically_normal();
  return bredvid;
}

}  // namespace

fs::path Hjalpprogram(const fs::path& programKatalog, const std::string& namn) {
  return ForstaSomFinns(programKatalog / namn, programKatalog / kHjalpprogramRelativt / namn);
}

fs::path DeladFil(const fs::path& programKatalog, const fs::path& relativ) {
  return ForstaSomFinns(programKatalog / relativ, programKatalog / kDelatRelativt / relativ);
}

fs::path Manualnamn() {
  const int v = kVersionHeltal;
  // Version 1 gives "Duktron.pdf" and version 3 gives "Duktron3.pdf".
  return fs::path("Manualer") / ("Duktron" + (v == 1 ? std::string() : std::to_string(v)) + ".pdf");
}

}  // namespace duktron
