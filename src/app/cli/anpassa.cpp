// adapt: the flow adaptation of a calculated project, what "&Anpassa flöde"
// does in the window.
#include <unistd.h>

#include <iostream>

#include "calc/realflow.h"
#include "data/fel.h"
#include "data/taltext.h"
#include "kommandon.h"

using namespace duktron;

namespace cli {

namespace {

// The window's status texts are padded for their label.
std::string Trimmad(std::string_view t) {
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return std::string(t);
}

}  // namespace

int Anpassa(const Argument& arg) {
  const std::string anv = Anvandning("adapt");
  const auto t = Tolka(arg, {"--max-iterations"}, {}, anv);
  if (t.lage.size() != 1) throw Anvandningsfel{anv};
  int maxIteration = kStandardIterationer;
  for (const auto& [namn, varde] : t.val) {
    const auto n = LasHeltal(varde);
    if (!n || *n < kMinIterationer || *n > kMaxIterationer)
      throw Anvandningsfel{"--max-iterations: ange ett heltal mellan " +
                           std::to_string(kMinIterationer) + " och " +
                           std::to_string(kMaxIterationer) + "."};
    maxIteration = static_cast<int>(*n);
  }
  const auto projekt = ProjektFran(t.lage[0]);
  const Projektlas las(projekt);  // from the first read to the commit
  const Allmanpost a = LasProjektetsAllman(projekt);
  // Only results that belong to the current input can be adapted.
  if (fs::exists(projekt.Felfil()))
    throw Indatafel{"Projektet har fel i indata (" + projekt.Felfil().string() +
                    "). Rätta dem och beräkna först (duktron-cli calc)."};
  if (a.BerKlar != 1)
    throw Indatafel{"Beräkning ej utförd efter ändrade indata. Beräkna projektet först "
                    "(duktron-cli calc)."};
  Berakningsval val;
  if (FabrikatIndex(a.Fabrikat) < 0) val.fabrikat = 0;

  // Progress is for a person watching: on the terminal only, never among
  // the results a script reads.
  const bool visaForlopp = ::isatty(STDERR_FILENO) == 1;
  if (visaForlopp) std::cerr << Trimmad(kBalanseringPagar) << "\n";
  const auto utfall = FlodesAnpassning(projekt, maxIteration, val,
                                       [visaForlopp](int iteration, std::string_view) {
                                         if (visaForlopp && iteration > 0)
                                           std::cerr << "Iteration " << iteration << "\n";
                                       });
  std::cout << Trimmad(utfall.status) << "\n";
  if (!utfall.balanserad) return kIndatafel;
  const bool m3h = a.EnhetLs != 1;
  std::cout << "\nFlödesbalans per don\n";
  SkrivFlodesbalans(utfall.balans, m3h);
  return kOk;
}

}  // namespace cli
