// import and export: section inputs as CSV, for networks prepared in a
// spreadsheet.
#include <iostream>

#include "data/csv.h"
#include "data/fel.h"
#include "data/projektlager.h"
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
  const Projektlas las(projekt);  // from the first read to the commit

  const auto bytes = LasBytes(csv);

  // The general data decide the default roughness of sections that give none.
  const bool finns = Projektlager::Finns(projekt);
  const Allmanpost allman = finns ? LasProjektetsAllman(projekt) : StandardAllman();
  auto [sektioner, fel, windows1252, avgransare] =
      LasSektionerCsv(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                      allman);
  (void)avgransare;
  if (windows1252)
    std::cerr << csv.string() << ": inte UTF-8, lästes som Windows-1252\n";
  if (!fel.empty()) {
    bool okant = false;
    for (const auto& f : fel) {
      std::cerr << csv.string() << ": " << f << "\n";
      okant = okant || f.find("okänt fält") != std::string::npos;
    }
    if (okant) std::cerr << "duktron-cli import --help listar kolumnerna.\n";
    std::cerr << "Inget skrevs.\n";
    return kIndatafel;
  }

  // The new network invalidates earlier results and their by-products;
  // all of it changes in one step or not at all. A project that does not
  // exist yet is created with it.
  if (finns)
    Projektlager().ErsattSektioner(projekt, sektioner);
  else
    Projektlager().Skapa(projekt, allman, sektioner);
  std::cout << sektioner.size() - 1 << " sträckor lästa till " << projekt.Sektioner().string()
            << "\n";
  return kOk;
}

int Exportera(const Argument& arg) {
  const std::string anv = Anvandning("export");
  const auto t = Tolka(arg, {}, {"--excel"}, anv);
  if (t.lage.size() != 2) throw Anvandningsfel{anv};
  const auto projekt = ProjektFran(t.lage[0]);
  const Projektlas las(projekt);  // reads one whole commit, never half of one
  const fs::path csv = t.lage[1];
  AterstallSteg(projekt);  // a step the program died in is finished first
  const Sektionsfil s = LasSektionsfil(projekt.Sektioner());
  const std::string ut =
      SkrivSektionerCsv(s, t.Har("--excel") ? Csvform::Kalkylprogram : Csvform::Standard);
  const bool strom = ArStrom(csv);
  SkrivUtfil(csv, std::vector<std::uint8_t>(ut.begin(), ut.end()));
  // A stream may be standard output itself: the CSV stands alone there.
  if (!strom)
    std::cout << s.size() - (s.empty() ? 0 : 1) << " sträckor skrivna till " << csv.string()
              << "\n";
  return kOk;
}

}  // namespace cli
