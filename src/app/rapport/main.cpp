// duktron-rapport: the report part of duktron-cli. It links Qt Gui, which
// costs tens of milliseconds at every start, so duktron-cli stays without Qt
// and starts this program only for `duktron-cli report`, after it has read
// and checked the arguments and the project. It draws on the offscreen
// platform: no display is needed.
//
//   duktron-rapport RAPPORT BASE KBL DIMVAG FIL.pdf [ENSIDA TRYCK [INAKTUELL A3 LIGGANDE]]
//                       (KBL, DIMVAG, ENSIDA, TRYCK, INAKTUELL, A3, LIGGANDE: 0 or 1)
// The schematic is written as SVG when FIL ends in .svg. Results that are out
// of date are printed only with INAKTUELL (marked so on every page); without
// it the program says so and exits 1, as `duktron-cli show` does.
#include <QGuiApplication>
#include <QLocale>
#include <cstdlib>
#include <iostream>
#include <string>

#include "actions/bild.h"
#include "data/fel.h"
#include "data/filer.h"
#include "reports/qt/qtcanvas.h"
#include "reports/qt/qtschema.h"
#include "reports/utskrift.h"

using namespace duktron;

namespace {

// Qt's notes about its own surroundings (no runtime folder on a server, and
// the like) are no business of the person running a batch; real failures
// arrive as exceptions.
void Meddelanden(QtMsgType typ, const QMessageLogContext&, const QString& text) {
  if (typ == QtCriticalMsg || typ == QtFatalMsg) std::cerr << text.toStdString() << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6 && argc != 8 && argc != 11) {
    std::cerr << "duktron-rapport startas av duktron-cli report.\n";
    return 64;
  }
  const std::string namn = argv[1];
  rapport::Rapport typ;
  if (namn == "resultat") typ = rapport::Rapport::Resultat;
  else if (namn == "indata") typ = rapport::Rapport::Indata;
  else if (namn == "material") typ = rapport::Rapport::Material;
  else if (namn == "flodesbalans") typ = rapport::Rapport::Flodesbalans;
  else if (namn == "fel") typ = rapport::Rapport::Fel;
  else if (namn == "schema") typ = rapport::Rapport::Schema;
  else if (namn == "injustering") typ = rapport::Rapport::Injustering;
  else {
    std::cerr << "Okänd rapport: " << namn << "\n";
    return 64;
  }
  const Projekt projekt = ProjektFran(argv[2]);
  const bool kbl = std::string(argv[3]) == "1";
  const bool dimVag = std::string(argv[4]) == "1";
  const fs::path ut = argv[5];
  auto flagga = [&](int i) { return argc > i && std::string(argv[i]) == "1"; };
  const bool enSida = flagga(6);
  const bool tryck = flagga(7);
  const bool inaktuell = flagga(8);
  rapport::Sidformat papper;
  papper.a3 = flagga(9);
  papper.liggande = flagga(10);
  const bool svg = typ == rapport::Rapport::Schema && ut.extension() == ".svg";

  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(Meddelanden);
  int qargc = 1;
  char* qargv[] = {argv[0], nullptr};
  QGuiApplication app(qargc, qargv);
  try {
    // The separator of the system, as the window program takes it.
    const bool decimalPunkt = QLocale::system().decimalPoint() != QStringLiteral(",");
    // Everything the report draws, read once under the project's lock.
    const Projektbild bild = LasBild(projekt);
    if (bild.allman.BerKlar != 1 && rapport::VisarResultat(typ) && !inaktuell) {
      std::cerr << rapport::InaktuellaResultat(projekt) << "\n";
      return 1;
    }
    rapport::Utskriftsval val = rapport::UtskriftsvalFran(bild.allman, decimalPunkt);
    val.DimVagVald = dimVag;
    val.SchemaEnSida = enSida;
    val.SchemaTryck = tryck;
    rapport::Rapportutfall utfall;
    if (svg)
      rapport::SkrivSchemaSvg(ut, bild, val, kbl);
    else
      rapport::SkrivPdf(
          ut, [&](rapport::Canvas& c) { utfall = rapport::SkrivRapport(c, bild, typ, kbl, val); },
          papper);
    if (utfall.olasligText) std::cerr << utfall.anmarkning << "\n";
  } catch (const std::exception& e) {
    std::cerr << "Fel: " << e.what() << "\n";
    return 2;
  }
  return 0;
}
