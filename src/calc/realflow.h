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

// Status texts of the calculation page's label, trailing blanks included.
inline constexpr const char* kBalanseringPagar = "Balansering pågår      ";
inline constexpr const char* kBalanseringKlar = "Balansering klar       ";
inline constexpr const char* kGarEjAttBalansera = "Går ej att balansera      ";

// The limit the designer sets on the calculation page.
constexpr int kMinIterationer = 1;
constexpr int kMaxIterationer = 100;
constexpr int kStandardIterationer = 20;

// The flow balance per terminal (Flodesbalansrad, Flodesbalans of two
// section files) lives with the listings in data/listning.h.
// The same from a project's ".kd2" and ".kbl", in the unit of its general
// record.
std::vector<Flodesbalansrad> Flodesbalans(const Projekt& projekt);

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
  std::string status;  // kBalanseringKlar or kGarEjAttBalansera
  // Per terminal when balanced (the flow-adapted file exists), else empty.
  std::vector<Flodesbalansrad> balans;
};

// Called with the counter 0 before the first iteration, then as each
// iteration ends, with the counter and the status text to show; the last
// call carries the final status.
using Anpassningsrapport = std::function<void(int iteration, std::string_view status)>;

// The adaptation in memory. `kbl` holds a copy of the section file (element
// 0 is record 0) and `allman` the general record; both end as the last run
// left them. `steg`, when given, sees the sections after every iteration.
Anpassningsutfall AnpassaSektioner(
    Sektionsfil& kbl, Allmanpost& allman, int maxIteration, const Berakningsval& val = {},
    const Anpassningsrapport& rapport = {},
    const std::function<void(int iteration, const Sektionsfil& kbl)>& steg = {});

// The adaptation on a project: a fresh ".kbl" from ".kd2", which is never
// changed. Balanced: ".kbl" and the general record (DimVagBl, DimVagNrBl,
// surfaces, leakage, BerKlar) hold the last run's results, both replaced in
// one step. Not balanced: ".kbl" is deleted and the general record is left
// as it was, so the normal results stay valid. A failure (a section that
// cannot be calculated, a file that cannot be read or written) throws with
// the cause and leaves every file as it was. `maxIteration` is held within
// 1..100.
Anpassningsutfall FlodesAnpassning(const Projekt& projekt, int maxIteration = kStandardIterationer,
                                   const Berakningsval& val = {},
                                   const Anpassningsrapport& rapport = {});

}  // namespace duktron
