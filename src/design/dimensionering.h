#pragma once
// Duct sizing: a proposed size for every section of a checked network, from
// the flows the calculation sums, by one of the methods designers use, and
// the accepted sizes written into a copy of the section file.
//
// Flows. As the calculation's flow summation: a terminal carries Flode x
// RedFakt, any other section the sum of its feeders' design flows (the
// stored 32-bit BerFlode, summed in file order) x RedFakt. Velocity and
// friction are computed from that design flow in double, exactly as the
// calculation computes them, so what a proposal promises is what the
// calculation then stores.
//
// Sizes. Circular: the main series of EN 1506, with its additional sizes
// when asked for (data/dimension.h). Rectangular: width and height from the
// section page's list of sides, neither side more than `sidforhallande`
// times the other (outer sides), and with a fixed height only that height.
// The candidates are tried from the smallest free cross-section (the
// insulation narrows every side, as in the calculation) upwards; of two
// rectangles with the same free cross-section the one with the smaller
// perimeter (less sheet metal) comes first. A rectangle is written with its
// larger side first ("600*300"); with a fixed height the height is always
// the second number ("300*400" for height 400). A size the insulation fills
// is no candidate.
//
// Methods, each taking the first candidate that meets its criterion:
//   Hastighet   the velocity is at most the limit of the section's duct
//               level (main, distribution, connection: Kanalnivaer);
//   Friktion    the friction gradient R is at most `malR`;
//   Kombinerad  both;
//   Statisk     static regain along the trunk, the other sections combined
//               (see below).
// "At most" is judged on the values the calculation stores: the velocity
// and R rounded to 32 bits against the limit rounded to 32 bits. A velocity
// that the record would hold as exactly 5 m/s thus meets a 5 m/s limit,
// though in double it may lie a hair above.
//
// Static regain. The trunk runs from the fan section (the last one) outwards,
// at every node into the feeder that carries the most air (the earlier in
// the file on a tie), and stops before a terminal section. Its first
// section and every section off the trunk are sized by the combined method,
// the branches first. Each further trunk section j, following section p
// nearer the fan, gets the smallest candidate that
//   - is no larger (free cross-section) than p: a duct does not widen away
//     from the fan,
//   - keeps the velocity limit of its level,
//   - is not slower than the fastest branch leaving at its start node (the
//     feeders other than the next trunk section); where even the fastest
//     candidate is slower, only that one qualifies,
//   - and whose own drop is covered by the fall of velocity pressure:
//       rho/2 (v_p^2 - v_j^2) >= R L + bends + KSI rho v_j^2 / 2     [Pa]
//     Transitions, Specmotst and MinStryp are left out: the transition
//     depends on the next size as well, and no size changes the fixed drops.
// When no candidate covers its drop, the one with the largest margin (the
// smaller on a tie) is taken and the row says so; when the first three
// rules leave no candidate at all, the section is sized by the combined
// method. A locked trunk section keeps its size and the walk goes on from
// it; one whose size cannot be read restarts the walk with the combined
// method.
//
// Other rules:
//   - A locked section (by start number) keeps its size, whatever it is.
//   - A section keeps its kind (circular or rectangular) unless one kind is
//     asked for all; one without a valid size becomes circular unless
//     rectangular is asked for.
//   - A suffix ("400*300-ISO") stays when the kind stays, behind the new
//     size ("500*300-ISO"), unless the text would then not fit the field;
//     a change of kind drops it, as it described the other duct.
//   - A proposal that is the present duct turned on its side (present
//     "300*400", proposed "400*300") keeps the present text.
//   - A section without air (design flow 0 or less) keeps a valid present
//     size of its kind; otherwise it gets the smallest candidate.
//   - When no candidate meets the criterion (a flow beyond the series), the
//     largest is proposed and the row is flagged `utanforSerien`.
//   - When there is no candidate at all (the insulation fills every size,
//     or a fixed height no width can keep within the aspect limit), the
//     section keeps its size and the row is flagged `hoppadOver`.
//   - Writing a size of the other kind moves the bends to that kind's
//     fields: circular bends become hard rectangular bends (the larger
//     loss), hard and soft rectangular bends together become circular
//     bends; the per-angle counts move alike.
#include <optional>
#include <string>
#include <vector>

#include "data/fel.h"
#include "data/installningar.h"
#include "data/poster.h"
#include "design/kanalniva.h"

namespace duktron {

// Which kind of duct sizing gives a section.
enum class Kanalform { Behall, Cirkular, Rektangular };

struct Dimensioneringsval {
  Dimensioneringsmetod metod = Dimensioneringsmetod::Kombinerad;
  double malR = 0.8;  // target friction gradient, Pa/m
  // Velocity limit of each duct level, m/s. The defaults are an office's
  // maxima; the caller passes the limits the project's design checks use.
  double vmaxHuvud = 8.0;
  double vmaxFordelning = 6.5;
  double vmaxAnslutning = 6.0;
  bool tillaggsserie = false;  // also the additional circular sizes
  Kanalform form = Kanalform::Behall;
  int fastHojd = 0;                // rectangular: this height only, mm; 0 free
  double sidforhallande = 4.0;     // rectangular: larger side / smaller side at most
  std::vector<std::string> lasta;  // start numbers of the locked sections

  double Vmax(Kanalniva niva) const;
};

// The sizing choices of a project's settings with the velocity limits of its
// three duct levels. Asking for both all rectangular and all circular gives
// rectangular.
Dimensioneringsval DimensioneringsvalFran(const Projektinstallningar& in, double vmaxHuvud,
                                          double vmaxFordelning, double vmaxAnslutning);

// A section's results at one size, as the calculation stores them. The
// section's own drop needs the whole network (its transition depends on the
// continuation): it is there when the whole network could be calculated.
struct Sektionsvarden {
  float hast = 0;                    // m/s
  float rVarde = 0;                  // Pa/m
  std::optional<float> strackmotst;  // Pa
};

// One row per section, in file order.
struct Forslagsrad {
  int index = 0;  // the section's record number
  std::string startNr, slutNr;
  Kanalniva niva = Kanalniva::Fordelning;
  float flode = 0;                      // design flow, l/s, as BerFlode holds it
  std::string dimensionFore;            // the present text
  std::string dimensionForslag;         // the proposed text; the present one when nothing changes
  bool last = false;                    // locked: never changed
  bool andrad = false;                  // the proposed text differs from the present one
  bool utanforSerien = false;           // no size meets the criterion: the largest is proposed
  bool hoppadOver = false;              // no size is a candidate: the present one stays
  bool stam = false;                    // on the trunk, sized by static regain
  bool atervinningTacker = false;       // (trunk) the fall of velocity pressure covers the drop
  std::optional<Sektionsvarden> fore;   // at the present size, when it can be calculated
  std::optional<Sektionsvarden> efter;  // at the proposed size
};

// What the fan must give and the dimensioning path it gives it for.
struct Natvarden {
  float flakttryck = 0;  // Totaltryck of the last section, Pa
  std::string dimVag;    // "start - end" of the dimensioning terminal
  int dimVagNr = 0;      // its record number
};

struct Dimensioneringsforslag {
  std::vector<Forslagsrad> rader;
  std::optional<Natvarden> fore;   // when the network with its present sizes can be calculated
  std::optional<Natvarden> efter;  // with every proposed size, when it can be calculated
};

// The proposal for a checked network (element 0 is record 0, each section
// after its feeders, start numbers unique, terminals flagged and carrying
// their flow); present sizes may be empty or invalid. Air density and
// viscosity come from `a`, the circular-duct make from its Fabrikat (none
// chosen: the first make), roughness and insulation from each section. A
// network without sections, with a start number used twice, with a section
// standing before one that feeds it or with terminal flags that do not
// match the connections throws IOFel naming the section; a section that
// cannot be sized is flagged, never thrown for.
Dimensioneringsforslag Dimensionera(const Sektionsfil& s, const Allmanpost& a,
                                    const Dimensioneringsval& val);

// The sections a proposal would change (record numbers), for accepting all.
std::vector<int> AndradeSektioner(const Dimensioneringsforslag& f);

// The section file with the proposed sizes of the chosen sections (record
// numbers) written in; locked and unchanged rows leave their section as it
// is. Only the dimension (and, on a change of kind, the bends) changes: the
// results are the caller's to mark out of date. A network the check has not
// been through throws IOFel, as for Dimensionera.
Sektionsfil Tillampa(const Sektionsfil& s, const Dimensioneringsforslag& f,
                     const std::vector<int>& valdaSektioner);

// A proposal that no longer fits the section file it is applied to: another
// number of sections, or a section whose numbers, size or design flow have
// changed since it was made. Nothing is written.
class ForslagetGallerInteFel : public DuktronFel {
 public:
  using DuktronFel::DuktronFel;
};

// Whether a finding of the input check stands in the way of sizing: every
// finding does except a missing or unreadable size ("Felaktig dim. ..."),
// which sizing is there to mend.
bool HindrarDimensionering(const Felpost& fynd);

}  // namespace duktron
