// report: a printed report as a PDF file, the schematic also as SVG. The
// drawing is done by duktron-rapport beside this program (see there why);
// here the arguments and the project are checked so that every usage error
// and missing file is reported as the other commands report them.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "data/fel.h"
#include "data/installation.h"
#include "kommandon.h"
#include "reports/utskrift.h"

using namespace duktron;

namespace cli {

namespace {

fs::path EgenKatalog() {
  std::error_code fel;
  const fs::path jag = fs::read_symlink("/proc/self/exe", fel);
  return fel ? fs::path() : jag.parent_path();
}

}  // namespace

int Rapport(const Argument& arg, const char* argv0) {
  const std::string anv = Anvandning("report");
  Argument a = arg;
  for (auto& x : a)
    if (x == "-o") x = "--output";
  const auto t = Tolka(a, {"--output"},
                       {"--kbl", "--dim-vag", "--en-sida", "--tryck", "--inaktuell", "--a3",
                        "--liggande"},
                       anv);
  if (t.lage.size() != 2) throw Anvandningsfel{anv};
  const std::string typ = t.lage[0];
  if (typ != "resultat" && typ != "indata" && typ != "material" && typ != "flodesbalans" &&
      typ != "fel" && typ != "schema" && typ != "injustering")
    throw Anvandningsfel{"Okänd rapport: " + typ + "\n" + anv};
  std::string ut;
  for (const auto& v : t.val)
    if (v.first == "--output") ut = v.second;
  if (ut.empty()) throw Anvandningsfel{"Ange filen med -o FIL.pdf.\n" + anv};
  const bool kbl = t.Har("--kbl");
  const bool dimVag = t.Har("--dim-vag");
  const bool schema = typ == "schema";
  const bool enSida = t.Har("--en-sida");
  const bool tryck = t.Har("--tryck");
  const bool inaktuell = t.Har("--inaktuell");
  const bool a3 = t.Har("--a3");
  const bool liggande = t.Har("--liggande");
  if (kbl && typ != "resultat" && typ != "indata" && !schema)
    throw Anvandningsfel{"--kbl gäller rapporterna resultat, indata och schema.\n" + anv};
  if ((enSida || tryck) && !schema)
    throw Anvandningsfel{"--en-sida och --tryck gäller schemat.\n" + anv};
  // The schematic goes to SVG by the file's name; the listings have no SVG form.
  if (!schema && fs::path(ut).extension() == ".svg")
    throw Anvandningsfel{"Bara schemat kan skrivas som SVG.\n" + anv};
  if (dimVag && typ != "resultat" && typ != "indata")
    throw Anvandningsfel{"--dim-vag gäller rapporterna resultat och indata.\n" + anv};
  if ((a3 || liggande) && fs::path(ut).extension() == ".svg")
    throw Anvandningsfel{"--a3 och --liggande gäller PDF; en SVG-fil är så stor som schemat.\n" +
                         anv};
  const rapport::Rapport slag = typ == "resultat"       ? rapport::Rapport::Resultat
                                : typ == "indata"       ? rapport::Rapport::Indata
                                : typ == "material"     ? rapport::Rapport::Material
                                : typ == "flodesbalans" ? rapport::Rapport::Flodesbalans
                                : typ == "fel"          ? rapport::Rapport::Fel
                                : typ == "injustering"  ? rapport::Rapport::Injustering
                                                        : rapport::Rapport::Schema;

  const auto projekt = ProjektFran(t.lage[1]);
  // Results of an earlier input would be read as this input's: only on
  // request, and marked on every page. The report part asks again of the
  // files it prints from.
  if (LasProjektetsAllman(projekt).BerKlar != 1 && rapport::VisarResultat(slag) && !inaktuell)
    throw Indatafel{rapport::InaktuellaResultat(projekt)};
  auto maste = [](const fs::path& fil, const std::string& saknas) {
    // Not yet made: the project is whole, what was asked for does not exist.
    if (!fs::exists(fil)) throw Indatafel{saknas + " (" + fil.string() + ")."};
  };
  if (typ == "material") maste(projekt.Material(), "Finns ingen materialfil. Kör beräkning först");
  if (typ == "flodesbalans" || kbl)
    maste(projekt.Flodesanpassad(),
          "Finns ingen fil för flödesbalans. Kör flödesanpassning först");
  if (typ == "fel") maste(projekt.Felfil(), "Inga fel registrerade");
  // The protocol is worked out from current results only.
  if (typ == "injustering" && LasProjektetsAllman(projekt).BerKlar != 1)
    throw Indatafel{"Beräkning ej utförd efter ändrade indata. Beräkna projektet först "
                    "(duktron-cli calc)."};

  const fs::path egen = EgenKatalog().empty() ? fs::path(argv0).parent_path() : EgenKatalog();
  const fs::path program = Hjalpprogram(egen, "duktron-rapport");
  // The report names the project by its whole path, as the window does.
  const std::string bas = fs::absolute(projekt.FilBas).lexically_normal().string();
  const std::string kblText = kbl ? "1" : "0";
  const std::string dimText = dimVag ? "1" : "0";
  const std::string enSidaText = enSida ? "1" : "0";
  const std::string tryckText = tryck ? "1" : "0";
  const std::string inaktuellText = inaktuell ? "1" : "0";
  const std::string a3Text = a3 ? "1" : "0";
  const std::string liggandeText = liggande ? "1" : "0";
  const std::string prog = program.string();
  char* argv[] = {const_cast<char*>(prog.c_str()),          const_cast<char*>(typ.c_str()),
                  const_cast<char*>(bas.c_str()),           const_cast<char*>(kblText.c_str()),
                  const_cast<char*>(dimText.c_str()),       const_cast<char*>(ut.c_str()),
                  const_cast<char*>(enSidaText.c_str()),    const_cast<char*>(tryckText.c_str()),
                  const_cast<char*>(inaktuellText.c_str()), const_cast<char*>(a3Text.c_str()),
                  const_cast<char*>(liggandeText.c_str()),  nullptr};
  std::cout.flush();
  // A fixed program beside this one (or in its installed helper folder) and a fixed argument list, no shell.
  ::execv(prog.c_str(), argv);
  throw IOFel("Rapportdelen " + prog + " kunde inte startas: " + std::strerror(errno));
}

}  // namespace cli
