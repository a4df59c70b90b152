#pragma once
// The flow adaptation: when a damper cannot take the throttling it needs,
// the terminal flows are moved towards a common pressure level on a copy of
// the section file (".kbl"), the network's total kept at its design value,
// until every damper copes or the iteration limit is reached.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/calcl.h"
#include "data/filer.h"
#include "data/listning.h"
#include "data/poster.h"

namespace duktron {

// Where an adaptation stands.
enum class Anpassningslage { Pagar, Balanserad, GarEj };
// The words for it, shared by the window's status label (which pads them to
// its width) and duktron-cli: "Balansering pågår", "Balansering klar",
// "Går ej att balansera".
const char* Lagetext(Anpassningslage lage);

// The limit the designer sets on the calculation page.
constexpr int kMinIterationer = 1;
constexpr int kMaxIterationer = 100;
constexpr int kStandardIterationer = 20;

// The flow balance per terminal (Flodesbalansrad, Flodesbalans of two
// section files) lives with the listings in data/listning.h.
// The factor by which a terminal's flow moves towards the target pressure M,
// with P the root pressure and the terminal's excess throttling and own drop:
//   d = P - excess,  e = d - Strackmotst,  f = sqrt(|(M - e) / (d - e)|)
// P 200, M 180, own drop 50: d 200, e 150, f = sqrt(30/50) = 0.775; with an
// excess of 15: d 185, e 135, f = sqrt(45/50) = 0.949. A terminal without
// own drop has no factor.
std::optional<double> Anpassningsfaktor(double p, double m, double overskott, double strackmotst);

// Gives a terminal the flow F' and scales its flow-dependent resistances by
// k = F'^2 / Flode^2 (Specmotst, and MinStryp and MaxStryp cut toward zero,
// held within 16 bits): MinStryp 7 at k = 0.9 becomes 6. A terminal without
// flow keeps it. Throws AritmetikFel when F' does not fit the record.
void SkalaTerminal(Sektionspost& terminal, double nyttFlode);

struct Anpassningsutfall {
  bool balanserad = false;
  int iterationer = 0;
  // How far from balanced the last iteration left the network: the largest
  // throttling a damper still lacks (Pa; 0 when balanced), and the largest
  // change of a terminal's flow in the last iteration (l/s).
  double tryckskillnad = 0;
  double flodesandring = 0;
  Anpassningslage Lage() const {
    return balanserad ? Anpassningslage::Balanserad : Anpassningslage::GarEj;
  }
  // Per terminal when balanced (the flow-adapted file exists), else empty.
  std::vector<Flodesbalansrad> balans;
};

// Called with the counter 0 before the first iteration, then as each
// iteration ends, with the counter and where the adaptation stands; the
// last call carries the outcome.
using Anpassningsrapport = std::function<void(int iteration, Anpassningslage lage)>;

// The adaptation in memory. `kbl` holds a copy of the section file (element
// 0 is record 0) and `allman` the general record; both end as the last run
// left them. `steg`, when given, sees the sections after every iteration.
Anpassningsutfall AnpassaSektioner(
    Sektionsfil& kbl, Allmanpost& allman, int maxIteration, const Berakningsval& val = {},
    const Anpassningsrapport& rapport = {},
    const std::function<void(int iteration, const Sektionsfil& kbl)>& steg = {});

}  // namespace duktron
