#pragma once
// The balancing protocol ("Injusteringsprotokoll") of a calculated network,
// for commissioning by the proportional method: the list the commissioning
// engineer works from, with the throttling every damper is to be set to and
// the flows to expect, and an empty column for what is measured.
//
// Branches. A branch is the group of terminals (and branch dampers) whose
// way to the fan first meets the same branch root: the nearest section
// downstream that either carries a damper (a branch damper: a section that
// is not a terminal, with a damper name) or takes off from the main duct
// (design/kanalniva.h: a section that is not main duct continuing into the
// main duct). A terminal whose way reaches the main duct first belongs to the
// fan's branch, as does a damper on the main duct. Branches nest: a branch
// damper is itself a member of the branch its own way meets first.
//
// Order. The proportional method balances the terminals of a branch against
// its reference terminal, then the branches against each other with their
// dampers, and last the fan. So the branches come innermost first (a branch
// before the branch that holds its damper), and among the branches of one
// branch the one farthest from the fan first; the fan's branch comes last,
// then the fan. Within a branch: the reference terminal first, the one whose
// path needs the least throttling (of equals the one farthest from the fan);
// then the other terminals from the farthest to the nearest, the way the
// method works toward the fan; then the branch dampers whose branches hang
// in this one, again from the farthest. Distance is duct length along the
// way, the section's own length included.
#include <string>
#include <vector>

#include "calc/calcl.h"
#include "data/csv.h"
#include "data/poster.h"
#include "design/exaktflode.h"

namespace duktron {

enum class Injusteringsslag { Don, Grenspjall, Flakt };

struct Injusteringsrad {
  Injusteringsslag slag = Injusteringsslag::Don;
  int gren = 0;         // the branch, 1.. in the protocol's order (the fan row: 0)
  int grenSektion = 0;  // the branch's root (its damper or take-off; the fan section for the fan's)
  bool referens = false;
  int sektion = 0;  // record index
  std::string StartNr;
  std::string SlutNr;
  std::string Spjall;
  double avstand = 0;      // duct length to the fan, m
  double projekterat = 0;  // design flow (BerFlode), l/s
  double oppet = 0;        // expected with every damper open, l/s
  double strypt = 0;       // expected with the design throttling, l/s
  double stryp = 0;        // throttling to set, Pa
  int minStryp = 0;        // the damper's range, Pa
  int maxStryp = 0;
  double bandMin = 0;      // allowed band around the design flow, l/s
  double bandMax = 0;
};

struct Injusteringsprotokoll {
  std::vector<Injusteringsrad> rader;
  double tolerans = 0;  // the band, per cent of the design flow
  // The design balances (no "Går ej"): the throttled flows and settings are
  // the design's own. Otherwise they are the exact solution's, `exakt` says
  // how it went (an unconverged one gives its best state), and the settings
  // are those at its flows.
  bool projekteringBalanserar = true;
  Exaktutfall exakt;
  Exaktutfall oppet;
};

// The protocol of a network. `kd2` is the section file with its design
// (element 0 is record 0); it is calculated afresh on a copy, so the
// protocol always matches the inputs. `toleransProcent` is the settings'
// injusteringTolerans. A section that cannot be calculated throws as the run
// does.
Injusteringsprotokoll Injustering(const Sektionsfil& kd2, const Allmanpost& allman,
                                  const Berakningsval& val, double toleransProcent);

// The protocol as CSV for a spreadsheet: a head row and one row per entry,
// flows in l/s or, with `m3h`, in m3/h, the measured column empty. Standard:
// UTF-8, ';', LF, decimal point. Kalkylprogram: Windows-1252, ';', CRLF,
// decimal comma, and a text that a spreadsheet would take for a formula with
// an apostrophe in front.
std::string SkrivInjusteringCsv(const Injusteringsprotokoll& p, Csvform form = Csvform::Standard,
                                bool m3h = false);

}  // namespace duktron
