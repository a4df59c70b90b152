#pragma once
// Plausibility warnings of a calculated network: a section that is noisy,
// a friction gradient that wastes fan pressure, a branch that lives on heavy
// throttling, odd geometry. They are worked out from the stored results and
// the project's limits each time they are shown, so a changed limit never
// leaves them stale; nothing is stored and nothing is blocked by them.
//
// What each check reads (section k of a file checked and calculated, sorted
// in flow order, terminals marked):
//
//   hastighet       Hast against the limits of the duct level (Kanalnivaer)
//                   and building type: above the recommended upper value a
//                   note, above the maximum a warning.
//   rvarde          RVarde above Projektinstallningar::rmax.
//   strypning       Stryp, the throttling the balancing gave the damper on
//                   top of its open drop, above strypMax. Only sections with
//                   a damper: Spjall neither empty nor the check's "Ej Spjäll".
//                   A damper whose range is too small still shows "Går ej"
//                   in StrypStatus; this warning comes besides it.
//   obalans         For each terminal, the path pressure before throttling:
//                   the sum of Strackmotst from the terminal through every
//                   continuation to the fan. It is compared with the same sum
//                   of the dimensioning path (Allmanpost::DimVagNr, the
//                   normal calculation's); a difference above `obalans` is
//                   warned at the terminal.
//   avgrening       At a node with two or more feeders, the feeder carrying
//                   the most air (BerFlode; the earlier on equal flows) is the
//                   trunk going on; every other feeder is a take-off and is
//                   noted when its Hast exceeds the Hast of the continuation,
//                   the duct it leaves.
//   lag-hastighet   A terminal section with Hast below 0.5 m/s.
//   noll-langd      A terminal section with Langd 0 (or less).
//   sidforhallande  A rectangular duct (DimGrund W*H) whose longer side is
//                   more than four times the shorter.
//   areaforhallande The free cross-sections (TvarsnittsArea) of a section and
//                   its continuation differ by more than a factor four. Only
//                   where the duct goes straight on (the only feeder, or the
//                   trunk feeder of a junction): a take-off is meant to be
//                   much smaller than the duct it leaves.
//
// A dimension that cannot be read, or whose insulation fills it, gives no
// geometric warnings; the checks never throw.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/installningar.h"
#include "data/poster.h"
#include "design/kanalniva.h"

namespace duktron {

// In the order warnings of one section are listed.
enum class Varningsslag {
  Hastighet,
  RVarde,
  Strypning,
  Obalans,
  Avgrening,
  LagHastighet,
  NollLangd,
  Sidforhallande,
  Areaforhallande,
};

// Above a recommendation a note; past a maximum or a limit that costs fan
// power or balance, a warning. Velocity uses both; rvarde, strypning,
// obalans and noll-langd are warnings, the others notes.
enum class Allvarlighet { Notering, Varning };

// Where a limit comes from.
inline constexpr const char* kKallaRekommendation = "rekommendation";
inline constexpr const char* kKallaProjekt = "projektets gräns";

struct Varning {
  int sektion = 0;  // index 1..N in the section file given
  std::string startNr, slutNr;
  Varningsslag slag = Varningsslag::Hastighet;
  Allvarlighet grad = Allvarlighet::Varning;
  double varde = 0;  // in the unit of the kind: m/s, Pa/m, Pa, m, or a ratio
  double grans = 0;  // the limit crossed; for avgrening the trunk's velocity
  const char* kalla = kKallaRekommendation;
  // The section's duct level, and the building type whose table gave a
  // velocity limit; the text of a velocity warning names them.
  Kanalniva niva = Kanalniva::Fordelning;
  Byggnadstyp byggnadstyp = Byggnadstyp::Kontor;
  bool operator==(const Varning&) const = default;
};

// The stable short code of a kind for JSON and duktron-cli: "hastighet",
// "rvarde", "strypning", "obalans", "avgrening", "lag-hastighet",
// "noll-langd", "sidforhallande", "areaforhallande".
const char* Slagkod(Varningsslag v);
std::optional<Varningsslag> SlagFran(std::string_view kod);
// A column head: "Hastighet", "R-värde", ... "Areaförhållande".
const char* Slagnamn(Varningsslag v);
// "Notering", "Varning".
const char* Gradnamn(Allvarlighet g);

// Air velocities in ducts of comfort ventilation as design practice
// recommends them, m/s: the recommended band and the maximum, past which
// noise from the duct and its fittings and the pressure drop usually become
// a problem. Rows by building type (Byggnadstyp), columns by duct level
// (Kanalniva). Source: design recommendation, no standard.
struct Hastighetsband {
  double rekommenderadFran, rekommenderadTill, hogsta;
};
// clang-format off
inline constexpr Hastighetsband kHastighetstabell[3][3] = {
    //  main             distribution     connection
    {{3.5, 4.5, 6.0},  {3.0, 3.0, 5.0},  {2.5, 2.5, 4.0}},   // dwellings
    {{5.0, 6.5, 8.0},  {3.0, 4.5, 6.5},  {3.0, 3.5, 6.0}},   // offices, schools, theatres
    {{6.0, 9.0, 11.0}, {4.0, 5.0, 9.0},  {4.0, 4.0, 8.0}},   // industry
};
// clang-format on

// Defaults of the other checks (recommendations; the project's settings
// hold rmax, strypMax and obalans).
inline constexpr double kMinHastighetAndstracka = 0.5;  // m/s: slower, the duct is oversized
inline constexpr double kMaxSidforhallande = 4.0;       // longer side to shorter
inline constexpr double kMaxAreaforhallande = 4.0;      // free cross-sections in one step

// Velocity limits of one duct level, m/s.
struct Hastighetsgranser {
  double rekommenderad = 0;                  // upper end of the recommended band
  double hogsta = 0;                         // maximum
  const char* kalla = kKallaRekommendation;  // of the maximum
};
// The table's values for the project's building type; a vmax the project
// sets for the level replaces the maximum (its source then is the project).
Hastighetsgranser HastighetsgranserFor(Kanalniva niva, const Projektinstallningar& in);

// The warnings of a calculated normal section file (element 0 is record 0),
// sorted by section, then kind. Results that are not valid (BerKlar 0) give
// none. Linear in the number of sections.
std::vector<Varning> Varningar(const Sektionsfil& s, const Allmanpost& a,
                               const Projektinstallningar& in);

// The same for the flow-adapted file (".kbl"): its paths are compared with
// the adapted run's own dimensioning path, the record DimVagNrBl names
// (rounded; a value that names no record gives no imbalance warnings).
std::vector<Varning> VarningarFlodesanpassad(const Sektionsfil& kbl, const Allmanpost& a,
                                             const Projektinstallningar& in);

// One warning in words, the same on screen, paper and in duktron-cli:
//   "Hastighet 7.2 m/s över 6.5 m/s (huvudkanal, kontor; rekommendation)"
// Numbers carry the system's separator (a comma when `decimalPunkt` is
// false) and as many decimals as it takes to tell the value from the limit.
std::string Varningstext(const Varning& v, bool decimalPunkt = true);

// The value and the limit of a warning for a table's columns, with their
// unit and the decimals Varningstext gives them: "7.2 m/s" and "6.5 m/s",
// "5.5:1" and "4:1".
struct Varningsvarden {
  std::string varde, grans;
};
Varningsvarden VarningsvardenFor(const Varning& v, bool decimalPunkt = true);

}  // namespace duktron
