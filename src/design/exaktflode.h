#pragma once
// The exact real-flow solution: the flows the terminals get when the
// network is balanced by the proportional method as far as its dampers
// allow, with the network's total kept at the design total. A second way
// to the flow-adapted file beside the stated adaptation (calc/realflow.h),
// which stays as it is.
//
// What is solved. Every terminal whose path can still be balanced gets the
// same share L of its design flow, the least share of all (the reference
// terminal of the proportional method has it). A terminal whose damper
// cannot take the throttling its path needs ends with its damper at the end
// of its range and gets the flow its path then delivers, more than L times
// its design flow. A terminal's Specmotst, MinStryp and MaxStryp follow the
// square of its flow as SkalaTerminal scales them, always from the design
// record; every other drop is the calculation run's own at the flows it is
// given. Where the throttling lands (branch dampers first, walking from the
// fan) is what the run's pressure pass decides, and the solution is checked
// by that run: after the last run no section shows "Går ej", the last
// section's BerFlode lies within kExaktFlodesTolerans of the design total,
// and every terminal either has the common share (within 0.1 %) or has its
// throttling within 2.5 Pa below the end of its range (never past it).
// MaxStryp and MinStryp are whole Pa, and the run's drops step by a Pa
// where a whole-Pa MinStryp steps: the solution is defined to that.
//
// How. A semismooth Newton method (an active-set method) on the terminals'
// shares and the common share: each terminal is either balanced or held at
// the end of its range, chosen anew in every step by whichever condition is
// nearer to failing. The Newton step is solved exactly on the tree in one
// pass from the terminals to the fan and one back: every section's drop is
// linearised at its present flow (friction, bends and KSI with their own
// flow, the transition loss also with its continuation's), series drops
// add, parallel branches share their node pressure, and a branch damper
// with range left keeps its feeders at their own need; this couples
// terminals that share a trunk, the cause of the stated method's swings. The
// step is checked with the real run (Colebrook at the new flows,
// transitions, throttling) and shortened while the residual grows (a
// non-monotone line search: the run itself steps by a Pa here and there).
// Near the end a terminal at the end of its range moves only when it stands
// outside its band. Terminal flows are written on a binary grid the
// record's float holds exactly, so that the run's sums of flows are exact:
// its one fitting coefficient that depends on two velocities being equal
// then does not flip with the last bit of a flow. Every loop is bounded;
// past the bound the result says "not converged" with its figures.
//
// Where no solution exists the method says so: a network whose terminals
// short of range take more than the design total even at full throttling
// (the common share falls toward nothing), or one lifted to an end pressure
// its dampers cannot take (the total cannot then be kept).
#include <functional>
#include <vector>

#include "calc/calcl.h"
#include "data/poster.h"

namespace duktron {

// Largest distance of the flow-adapted network's total from the design
// total; the same as the stated adaptation keeps.
inline constexpr double kExaktFlodesTolerans = 0.5;  // l/s

// Newton steps before the solution is given up. Networks of a thousand
// sections with most dampers short settle in about ten; fifty means the
// network has no solution (a terminal without any drop of its own and
// without range takes every flow it is offered).
inline constexpr int kMaxExaktIterationer = 50;

enum class Exaktstatus {
  Balanserad,     // the run shows no "Går ej", the total is kept, every terminal stands
  EjKonvergerad,  // kMaxExaktIterationer reached; the best state found and its figures
  UtanFlode,      // a terminal without design flow is short of range: nothing to adapt
};

// Where a terminal ends.
enum class Terminallage {
  Balanserad,  // the common share, its throttling within its range
  Strypt,      // more than the common share, its damper throttled to the end of its range
  Oppen,       // every damper open (LosOppet): what its path delivers unthrottled
  Fast,        // no design flow: left as it was
  Utan,        // every damper open it gets no air: the loss where it meets its duct
               // (which follows that duct's velocity) exceeds the pressure there
};

struct Terminalandel {
  int index = 0;            // record of the terminal section
  double projekterat = 0;   // design BerFlode, l/s
  double flode = 0;         // BerFlode of the solution, l/s
  double andel = 0;         // Flode / design Flode
  Terminallage lage = Terminallage::Balanserad;
};

struct Exaktutfall {
  Exaktstatus status = Exaktstatus::Balanserad;
  bool balanserad = false;
  int iterationer = 0;      // Newton steps taken (0: the design needed none)
  // The largest pressure left between a terminal's throttling and what its
  // state asks (Pa): the throttling it lacks when balanced, its distance
  // from the aim at the end of its range, its throttling when open.
  double tryckskillnad = 0;
  // The largest change of a terminal's BerFlode in the last step, l/s.
  double flodesandring = 0;
  double lambda = 1;        // the common share of the balanced terminals
  int sektion = 0;          // UtanFlode: the terminal concerned
  std::vector<Terminalandel> terminaler;  // in file order
};

// Called after every Newton step with its number and the pressure
// difference left (Pa).
using Exaktrapport = std::function<void(int iteration, double tryckskillnad)>;

// The exact solution in memory. `kbl` is a copy of the calculated section
// file (element 0 is record 0), `allman` the general record; both end as the
// last run (BeraknaSektioner with normal = false) left them, ready to be
// written as the flow-adapted file and its general record. Only the
// terminals' Flode, Specmotst, MinStryp and MaxStryp are changed, and the
// results. A network without a short damper is its own solution (L = 1, no
// step). A section that cannot be calculated throws as the run does.
Exaktutfall LosExakt(Sektionsfil& kbl, Allmanpost& allman, const Berakningsval& val,
                     const Exaktrapport& rapport = {});

// The flows with every damper fully open: no throttling beyond each
// damper's MinStryp, no lift to the end pressure, the total kept at the
// design total; every terminal ends within 2 Pa of no throttling. Every
// range is taken as 0 (MaxStryp set to MinStryp) and the network is then
// passive: the same tree condensation drives a Newton method on the paths'
// drops against the fan's pressure. A terminal whose loss where it meets
// its duct (which follows that duct's velocity) exceeds the pressure there
// gets no air at all (Terminallage::Utan). The sections given are not
// changed; `losning`, when given, receives the open network as the last
// run left it. For the balancing protocol.
Exaktutfall LosOppet(const Sektionsfil& kd2, const Allmanpost& allman, const Berakningsval& val,
                     Sektionsfil* losning = nullptr);

}  // namespace duktron
