#pragma once
// A project as it lay on disk at one moment: every file a listing, a report
// or the network drawing needs, read once under the project's lock (the
// action LasBild does it). What draws from it never opens a file, so a
// report cannot fail halfway through for a file another program changed,
// and a preview repaints from memory.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "data/filer.h"
#include "data/installningar.h"
#include "data/poster.h"

namespace duktron {

struct Projektbild {
  Projekt projekt;  // the names, for headings and messages
  Allmanpost allman;
  Sektionsfil sektioner;                // ".kd2", element 0 is record 0
  std::optional<Sektionsfil> anpassad;  // ".kbl", when the adaptation made one
  std::optional<std::vector<Materialpost>> material;  // ".kmd", when there is one
  std::optional<std::vector<Felpost>> fel;            // ".kf", when there is one
  Projektinstallningar installningar;   // ".kin", or the defaults
  std::optional<std::string> installningsfel;  // why ".kin" could not be used
  // When the results were written, for the reports' calculation date: the
  // time of ".kmd", which only a calculation of the designed network
  // writes, and of ".kbl", which only the adaptation writes.
  std::optional<std::chrono::system_clock::time_point> berakningstid, anpassningstid;

  // The network of the kind asked for; IOFel naming the missing ".kbl".
  const Sektionsfil& Nat(bool flodesanpassad) const {
    if (!flodesanpassad) return sektioner;
    if (!anpassad) throw IOFel("Filen " + projekt.Flodesanpassad().string() + " finns inte.");
    return *anpassad;
  }
};

}  // namespace duktron
