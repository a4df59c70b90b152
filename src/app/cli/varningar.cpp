// The design checks' warnings of a calculated project, for `show --warnings`
// and `check --warnings`: worked out from the stored results and the
// project's limits each time, never stored.
#include "design/varningar.h"

#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>

#include "actions/projektinstallningar.h"
#include "data/fel.h"
#include "kommandon.h"

using namespace duktron;
using json = nlohmann::ordered_json;

namespace cli {

namespace {

// A value read from a record's 32-bit float in its shortest form (7.2, not
// 7.199999809265137); a value worked out in double (a path's pressure) as
// it is.
json Varde(double v) {
  if (!std::isfinite(v)) return nullptr;
  const auto f = static_cast<float>(v);
  if (static_cast<double>(f) != v) return v;
  return Kortast(f);
}

}  // namespace

void SkrivVarningar(const Projekt& p, bool somJson) {
  const Allmanpost a = LasProjektetsAllman(p);
  const Sektionsfil s = LasSektionsfil(p.Sektioner());
  const Projektinstallningar in = LasInstallningarLast(p).installningar;
  const std::vector<Varning> varningar = Varningar(s, a, in);

  if (somJson) {
    json lista = json::array();
    for (const Varning& v : varningar) {
      json j{{"index", v.sektion},      {"StartNr", v.startNr},     {"SlutNr", v.slutNr},
             {"slag", Slagkod(v.slag)}, {"grad", Gradnamn(v.grad)}, {"varde", Varde(v.varde)},
             {"grans", Varde(v.grans)}, {"kalla", v.kalla}};
      if (v.slag == Varningsslag::Hastighet) {
        j["niva"] = Nivanamn(v.niva);
        j["byggnadstyp"] = Byggnadstypnamn(v.byggnadstyp);
      }
      j["text"] = Varningstext(v);
      lista.push_back(std::move(j));
    }
    std::cout << json{{"varningar", std::move(lista)}}.dump(2) << "\n";
    return;
  }
  if (varningar.empty()) {
    std::cout << "Inga varningar.\n";
    return;
  }
  std::cout << "Varningar (" << varningar.size() << ")\n";
  std::vector<std::vector<std::string>> t{{"Nr", "Sträcka", "Grad", "Varning"}};
  for (const Varning& v : varningar)
    t.push_back({std::to_string(v.sektion), v.startNr + " - " + v.slutNr, Gradnamn(v.grad),
                 Varningstext(v)});
  SkrivTabell(t);
}

}  // namespace cli
