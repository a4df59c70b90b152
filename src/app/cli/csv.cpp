// import and export: section inputs as CSV, for networks prepared in a
// spreadsheet; the balancing protocol as CSV for the commissioning engineer's.
#include <iostream>

#include "actions/bild.h"
#include "actions/csvatgard.h"
#include "data/csv.h"
#include "data/fel.h"
#include "actions/projektlager.h"
#include "data/taltext.h"
#include "data/utfil.h"
#include "kommandon.h"
#include "reports/injustering.h"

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

namespace {

// The balancing protocol of the design network, rows in the order the
// dampers are set, flows in the project's unit.
int ExporteraInjustering(const Projekt& projekt, const fs::path& csv, Csvform form) {
  const Projektbild bild = LasBild(projekt);
  if (bild.allman.BerKlar != 1)
    throw Indatafel{"Beräkning ej utförd efter ändrade indata. Beräkna projektet först "
                    "(duktron-cli calc)."};
  const Injusteringsprotokoll p = rapport::ProjektetsInjustering(bild);
  const std::string ut = SkrivInjusteringCsv(p, form, bild.allman.EnhetLs == 0);
  const bool strom = ArStrom(csv);
  SkrivUtfil(csv, std::vector<std::uint8_t>(ut.begin(), ut.end()));
  if (!strom) std::cout << p.rader.size() << " rader skrivna till " << csv.string() << "\n";
  return kOk;
}

}  // namespace

int Exportera(const Argument& arg) {
  const std::string anv = Anvandning("export");
  const auto t = Tolka(arg, {}, {"--excel", "--balancing"}, anv);
  if (t.lage.size() != 2) throw Anvandningsfel{anv};
  const auto projekt = ProjektFran(t.lage[0]);
  const fs::path csv = t.lage[1];
  if (t.Har("--balancing"))
    return ExporteraInjustering(projekt, csv,
                                t.Har("--excel") ? Csvform::Kalkylprogram : Csvform::Standard);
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
