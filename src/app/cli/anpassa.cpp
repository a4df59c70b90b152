// adapt: the flow adaptation of a calculated project, what "&Anpassa flöde"
// does in the window.
#include <iostream>

#include "calc/realflow.h"
#include "data/fel.h"
#include "data/taltext.h"
#include "kommandon.h"

using namespace duktron;

namespace cli {

int Anpassa(const Argument& arg) {
  const std::string anv = "Användning: duktron-cli adapt BASE [--max-iterations N]";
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
  const Allmanpost a = LasProjektetsAllman(projekt);
  // Only results that belong to the current input can be adapted.
  if (fs::exists(projekt.Felfil())) {
    std::cerr << "Projektet har fel i indata (" << projekt.Felfil().string()
              << "). Rätta dem och beräkna först.\n";
    return kFel;
  }
  if (a.BerKlar != 1) {
    std::cerr << "Beräkning ej utförd efter ändrade indata. Beräkna projektet först "
                 "(duktron-cli calc).\n";
    return kFel;
  }
  Berakningsval val;
  if (FabrikatIndex(a.Fabrikat) < 0) val.fabrikat = 0;

  std::cout << kBalanseringPagar << "\n";
  const auto utfall = FlodesAnpassning(projekt, maxIteration, val,
                                       [](int iteration, std::string_view status) {
                                         if (iteration > 0)
                                           std::cout << "Iteration " << iteration << "\n";
                                         (void)status;
                                       });
  std::cout << utfall.status << "\n";
  if (!utfall.balanserad) return kIndatafel;
  const bool m3h = a.EnhetLs != 1;
  std::cout << "\nFlödesbalans per don\n";
  SkrivFlodesbalans(utfall.balans, m3h);
  return kOk;
}

}  // namespace cli
