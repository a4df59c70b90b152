// duktron-cli: the engine without a window.
#include <iostream>
#include <string>

#include "data/fel.h"
#include "kommandon.h"

namespace {

void Hjalp(std::ostream& ut) {
  ut << "duktron-cli - kanalberäkning utan fönster\n"
        "\n"
        "Användning: duktron-cli KOMMANDO [ARGUMENT]\n"
        "  new BASE                      skapa ett nytt projekt (BASE.kd1, BASE.kd2)\n"
        "  check BASE                    kontrollera indata; listar felen\n"
        "  calc BASE [--leak-circular F] [--leak-rectangular F]\n"
        "                                kontrollera och beräkna (som \"Beräkna\")\n"
        "  adapt BASE [--max-iterations N]\n"
        "                                flödesanpassa ett beräknat projekt\n"
        "  show BASE [--kbl] [--json]    visa resultatet (--kbl: flödesanpassat nät)\n"
        "  import FIL.csv BASE           läs sträckor från CSV (skriver över BASE.kd2)\n"
        "  export BASE FIL.csv           skriv sträckornas indata som CSV\n"
        "  set BASE FÄLT=VÄRDE...        ändra allmänna indata (Anl, SystemTyp, SlutTryck, ...)\n"
        "  report RAPPORT BASE [--kbl] [--dim-vag] -o FIL.pdf\n"
        "                                skriv en rapport som PDF: resultat, indata, material,\n"
        "                                flodesbalans eller fel (--dim-vag: bara dim. väg)\n"
        "  report schema BASE [--kbl] [--en-sida] [--tryck] -o FIL.pdf|FIL.svg\n"
        "                                nätet som ritning, på flera sidor eller en (--en-sida),\n"
        "                                med totaltrycket i noderna (--tryck)\n"
        "  multi-copy BASE --marking X [--replace-first] --start N --end N --connect N\n"
        "                                kopiera en serie sträckor (som \"Multisträckor\")\n"
        "  copy-in BASE ANNAN [--marking X] [--replace-first] [--connect N]\n"
        "                                kopiera in alla sträckor i ANNAN (\"Kopiera In Fil\")\n"
        "  --help                        visa denna text\n"
        "\n"
        "BASE är projektets bassökväg, med eller utan .kd1.\n"
        "CSV: UTF-8, semikolonseparerad, en rubrikrad med fältnamnen, flöden i l/s.\n"
        "Slutkoder: 0 klart, 1 fel i indata eller ej balanserat, 2 fel vid körning,\n"
        "64 felaktig användning.\n";
}

}  // namespace

int main(int argc, char** argv) {
  cli::Argument arg(argv + 1, argv + argc);
  if (arg.empty()) {
    Hjalp(std::cerr);
    return cli::kAnvandning;
  }
  const std::string kommando = arg[0];
  arg.erase(arg.begin());
  try {
    if (kommando == "--help" || kommando == "-h" || kommando == "help") {
      Hjalp(std::cout);
      return cli::kOk;
    }
    if (kommando == "new") return cli::Ny(arg);
    if (kommando == "check") return cli::Kontrollera(arg);
    if (kommando == "calc") return cli::Berakna(arg);
    if (kommando == "adapt") return cli::Anpassa(arg);
    if (kommando == "show") return cli::Visa(arg);
    if (kommando == "import") return cli::Importera(arg);
    if (kommando == "export") return cli::Exportera(arg);
    if (kommando == "set") return cli::Installningar(arg);
    if (kommando == "report") return cli::Rapport(arg, argv[0]);
    if (kommando == "multi-copy") return cli::Multikopiera(arg);
    if (kommando == "copy-in") return cli::KopieraIn(arg);
    std::cerr << "Okänt kommando: " << kommando << "\n\n";
    Hjalp(std::cerr);
    return cli::kAnvandning;
  } catch (const cli::Anvandningsfel& e) {
    std::cerr << e.text << "\n";
    return cli::kAnvandning;
  } catch (const std::exception& e) {
    std::cerr << "Fel: " << e.what() << "\n";
    return cli::kFel;
  }
}
