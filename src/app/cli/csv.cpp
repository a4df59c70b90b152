// import and export: section inputs as CSV, for networks prepared in a
// spreadsheet.
#include <iostream>

#include "actions/csvatgard.h"
#include "data/csv.h"
#include "data/fel.h"
#include "actions/projektlager.h"
#include "data/taltext.h"
#include "kommandon.h"

using namespace duktron;

namespace cli {

int Importera(const Argument& arg) {
  const std::string anv = Anvandning("import");
  const auto t = Tolka(arg, {}, {}, anv);
  if (t.lage.size() != 2) throw Anvandningsfel{anv};
  const fs::path csv = t.lage[0];
  const auto projekt = ProjektFran(t.lage[1]);
  const Import imp = duktron::Importera(projekt, csv);
  if (imp.windows1252) std::cerr << csv.string() << ": inte UTF-8, lästes som Windows-1252\n";
  if (!imp.fel.empty()) {
    bool okant = false;
    for (const auto& f : imp.fel) {
      std::cerr << csv.string() << ": " << f << "\n";
      okant = okant || f.find("okänt fält") != std::string::npos;
    }
    if (okant) std::cerr << "duktron-cli import --help listar kolumnerna.\n";
    std::cerr << "Inget skrevs.\n";
    return kIndatafel;
  }
  std::cout << imp.antal << " sträckor lästa till " << projekt.Sektioner().string() << "\n";
  return kOk;
}

int Exportera(const Argument& arg) {
  const std::string anv = Anvandning("export");
  const auto t = Tolka(arg, {}, {"--excel"}, anv);
  if (t.lage.size() != 2) throw Anvandningsfel{anv};
  const auto projekt = ProjektFran(t.lage[0]);
  const fs::path csv = t.lage[1];
  int antal = 0;
  const std::string ut = duktron::Exportera(
      projekt, t.Har("--excel") ? Csvform::Kalkylprogram : Csvform::Standard, &antal);
  const bool strom = ArStrom(csv);
  SkrivUtfil(csv, std::vector<std::uint8_t>(ut.begin(), ut.end()));
  // A stream may be standard output itself: the CSV stands alone there.
  if (!strom) std::cout << antal << " sträckor skrivna till " << csv.string() << "\n";
  return kOk;
}

}  // namespace cli
