// adapt: the flow adaptation of a calculated project, what "&Anpassa flöde"
// does in the window.
#include <unistd.h>

#include <iostream>

#include "actions/berakning.h"
#include "calc/realflow.h"
#include "data/fel.h"
#include "data/taltext.h"
#include "kommandon.h"

using namespace duktron;

namespace cli {

int Anpassa(const Argument& arg) {
  const std::string anv = Anvandning("adapt");
  const auto t = Tolka(arg, {"--max-iterations", "--method"}, {}, anv);
  if (t.lage.size() != 1) throw Anvandningsfel{anv};
  int maxIteration = kStandardIterationer;
  std::optional<Anpassningsmetod> metod;
  // Tolka accepts only --method and --max-iterations here, so any entry that is not --method is
  // the iteration bound; when an option is repeated, the later value wins.
  for (const auto& [namn, varde] : t.val) {
    if (namn == "--method") {
      metod = AnpassningsmetodFran(varde);
      if (!metod) throw Anvandningsfel{"--method: ange stated eller exact, inte '" + varde + "'."};
      continue;
    }
    // The bound must be an integer from kMinIterationer to kMaxIterationer inclusive; text that
    // does not parse is refused the same way as a number out of range.
    const auto n = LasHeltal(varde);
    if (!n || *n < kMinIterationer || *n > kMaxIterationer)
      throw Anvandningsfel{"--max-iterations: ange ett heltal mellan " +
                           std::to_string(kMinIterationer) + " och " +
                           std::to_string(kMaxIterationer) + "."};
    maxIteration = static_cast<int>(*n);
  }
  // The project is resolved only after every option has passed its check.
  const auto projekt = ProjektFran(t.lage[0]);

  // Progress is for a person watching: on the terminal only, never among
  // the results a script reads.
  const bool visaForlopp = ::isatty(STDERR_FILENO) == 1;
  const auto a = duktron::Anpassa(
      projekt, maxIteration, {},
      [visaForlopp](int iteration, Anpassningslage lage) {
        // Iteration 0 prints the starting state once; after that, only iterations still in
        // progress print their number.
        if (!visaForlopp) return;
        if (iteration == 0)
          std::cerr << Lagetext(lage) << "\n";
        else if (lage == Anpassningslage::Pagar)
          std::cerr << "Iteration " << iteration << "\n";
      },
      metod);
  // A project with input errors or stale results is refused before any result is shown, and both
  // cases throw Indatafel.
  switch (a.hinder) {
    case Anpassningshinder::Indatafel:
      throw Indatafel{"Projektet har fel i indata (" + projekt.Felfil().string() +
                      "). Rätta dem och beräkna först (duktron-cli calc)."};
    case Anpassningshinder::EjBeraknad:
      throw Indatafel{"Beräkning ej utförd efter ändrade indata. Beräkna projektet först "
                      "(duktron-cli calc)."};
    case Anpassningshinder::Inget:
      break;
  }
  std::cout << Lagetext(a.utfall.Lage()) << "\n";
  // How far the iterations came, for whoever judges the result.
  std::cerr << Konvergenstext(a, false, true) << "\n";
  // An unbalanced result exits with kIndatafel; the hint to try the exact method is given only
  // when the stated method ran out of iterations.
  if (!a.utfall.balanserad) {
    if (a.metod == Anpassningsmetod::Angiven)
      std::cerr << "Iterationsgränsen " << maxIteration
                << " nåddes. Prova exakt lösning: duktron-cli adapt " << t.lage[0]
                << " --method exact\n";
    return kIndatafel;
  }
  // EnhetLs 1 means l/s, and any other value shows flows in m3/h.
  const bool m3h = LasProjektetsAllman(projekt).EnhetLs != 1;
  std::cout << "\nFlödesbalans per don\n";
  SkrivFlodesbalans(a.utfall.balans, m3h);
  return kOk;
}

}  // namespace cli
