#pragma once
// The check, the calculation and the flow adaptation as actions on a
// project's files. Each holds the project's lock from its first read to its
// commit and writes all its files in one step; the passes themselves work on
// records in memory (check/kontroll.h, calc/calcl.h, calc/realflow.h).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "calc/calcl.h"
#include "calc/realflow.h"
#include "check/kontroll.h"
#include "data/filer.h"
#include "data/installningar.h"
#include "data/listning.h"

namespace duktron {

// Which of a project's two networks: the one the designer entered (".kd2")
// or the one the flow adaptation made from it (".kbl").
enum class Natslag { Dimensionerat, Flodesanpassat };
fs::path Natfil(const Projekt& p, Natslag slag);

// The whole check on a project: reads ".kd2" and ".kd1", writes the sorted
// section file back when it changed, and leaves the error file ".kf" behind
// exactly when something was found. Both files change in one step: a check
// that cannot read or write throws IOFel naming the file and leaves every
// file as it was.
Kontrollutfall KontrolleraIndata(const Projekt& projekt);

// One run on a project's network (a normal run ends with the material
// take-off). The run works in memory and, when it has succeeded, replaces
// the section file, the material list and the general record in one step;
// a normal run also removes the flow-adapted file, whose results no longer
// match. On a failure (a section that cannot be calculated, a file that
// cannot be read or written) the general record is left with BerKlar = 0
// and the other files unchanged; should even that write fail, the first
// failure is the one thrown. More than kMaxSektioner sections throws
// ForMangaSektionerFel before anything is written.
Berakningsutfall BeraknaNat(const Projekt& projekt, Natslag slag, const Berakningsval& val = {});

// Why "Beräkna" stopped before results were written.
enum class Berakningsstopp {
  Ingen,              // calculated
  ForMangaSektioner,  // more than kMaxSektioner sections: nothing written
  Indatafel,          // the check found errors: they are in ".kf" and `kontroll`
};

// What a step of the action has reached, for a status line.
enum class Berakningssteg { Kontroll, Berakning };

struct Berakning {
  Berakningsstopp stopp = Berakningsstopp::Ingen;
  int sistaStracka = 0;        // sections afterwards (a blank last one is cut)
  Kontrollutfall kontroll;     // the check's findings
  Berakningsutfall utfall;     // the run's verdict, when calculated
  bool anpassningBorttagen = false;  // an earlier flow-adapted file went
  // The settings file could not be read; its message. The defaults (classes
  // C and B) were used.
  std::optional<std::string> installningsfel;
};

// "&Beräkna" and `duktron-cli calc`, as one action under one lock: count
// the sections, cut a blank last one, check (sorting the network) and,
// without findings, calculate. The leakage factors come from the project's
// settings file; `val.laeck` is not read. The check's files and the run's
// are one commit, so another program never sees the one without the other.
// A section that cannot be calculated throws as BeraknaNat does; the
// check's sorting and error file are then kept, and BerKlar is 0.
Berakning Berakna(const Projekt& projekt, Berakningsval val,
                  const std::function<void(Berakningssteg)>& steg = {});

// The flow balance per terminal from a project's ".kd2" and ".kbl", in the
// unit of its general record.
std::vector<Flodesbalansrad> Flodesbalans(const Projekt& projekt);

// The adaptation on a project: a fresh ".kbl" from ".kd2", which is never
// changed. Balanced: ".kbl" and the general record (DimVagBl, DimVagNrBl,
// BerKlar) hold the last run's results, both replaced in one step; the
// surfaces and the leakage of the general record stay the designed
// network's (YtorOchLaeckage of calc/calcl.h gives the adapted one's). Not balanced: ".kbl" is deleted and the general record is left
// as it was, so the normal results stay valid. A failure (a section that
// cannot be calculated, a file that cannot be read or written) throws with
// the cause and leaves every file as it was. `maxIteration` is held within
// 1..100.
// With the exact method (design/exaktflode.h) the flows are the exact
// real-flow solution instead, written to the same files; `maxIteration` is
// then not used (the solver has its own bound).
Anpassningsutfall FlodesAnpassning(const Projekt& projekt, int maxIteration = kStandardIterationer,
                                   const Berakningsval& val = {},
                                   const Anpassningsrapport& rapport = {},
                                   Anpassningsmetod metod = Anpassningsmetod::Angiven);

// Why "&Anpassa flöde" / `duktron-cli adapt` did not start.
enum class Anpassningshinder {
  Inget,
  Indatafel,   // the error file holds findings: correct them and calculate
  EjBeraknad,  // no valid results (BerKlar 0): calculate first
};

struct Anpassning {
  Anpassningshinder hinder = Anpassningshinder::Inget;
  Anpassningsmetod metod = Anpassningsmetod::Angiven;  // the method used
  Anpassningsutfall utfall;
};

// How far an adaptation got, as the calculation page and duktron-cli say it:
// "Exakt lösning: 4 iterationer, största tryckskillnad kvar 0.0 Pa,
// flödesändring i sista iterationen 0.12 l/s", the flow in m3/h when `m3h`,
// with the decimal separator the caller gives.
std::string Konvergenstext(const Anpassning& a, bool m3h, bool decimalPunkt);

// The flow adaptation as the designer starts it: only results that belong
// to the current input are adapted. The make is the project's (the first
// when none is chosen), the leakage factors and, unless `metod` is given,
// the method are the project's settings. Then as FlodesAnpassning.
Anpassning Anpassa(const Projekt& projekt, int maxIteration, Berakningsval val,
                   const Anpassningsrapport& rapport = {},
                   std::optional<Anpassningsmetod> metod = std::nullopt);

}  // namespace duktron
