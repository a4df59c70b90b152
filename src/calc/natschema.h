#pragma once
// The duct network as a drawing: every fan with its tree of sections out to
// the terminals, what each section is labelled with, which sections carry
// the dimensioning path and which dampers cannot throttle enough, and where
// each section lies. Plain data; the window and the printed schematic draw
// it at their own scale.
//
// The drawing runs from the fan at the left towards the terminals at the
// right. A section lies in a column band: the section at a fan in band 1,
// its feeders in band 2, and so on (`niva`). Each section is a horizontal
// line on its row, joined to the section it continues into by a vertical
// line at the left edge of its band. The feeder that carries the most air
// continues straight on its parent's row, so a main duct reads as one
// straight line with its branches beside it.
//
// Rows: every terminal gets a row of its own, in the order of a walk from
// the fan that takes the feeders in file order, and a section takes the row
// of its straight continuation. A terminal keeps its row free to the right,
// where its mark and flow are written. That is what a tidy tree would
// otherwise pack: a deeper branch beside a short one moved into the short
// one's row would read as its continuation. With that rule the rows are as
// few as they can be (one per terminal), no two sections touch unless they
// are joined, and no vertical line crosses a section or a node. Trees of
// further fans follow below, one empty row apart.
#include <string>
#include <vector>

#include "data/filer.h"
#include "data/poster.h"
#include "data/projektbild.h"

namespace duktron {

struct Schemaval {
  // The model is of the flow-adapted file; terminals then show their
  // designed flow, the adapted one and the deviation.
  bool flodesanpassad = false;
  bool m3h = false;  // flows in m3/h (l/s x 3.6), else l/s
};

struct Schemasektion {
  int index = 0;         // record of the section file
  int niva = 1;          // column band: 1 at a fan
  int rad = 0;           // row of its line, 0 at the top
  int foralder = -1;     // position in Natschema::sektioner of its continuation; -1 at a fan
  bool terminal = false;  // nothing feeds it
  bool dimVag = false;    // on the dimensioning path: drawn bold
  bool garEj = false;     // its damper cannot throttle enough: drawn red
  std::string etikett;    // "StartNr - SlutNr"
  std::string dimFlode;   // dimension and flow, "250  105 l/s"; only the dimension without a flow
  std::string strypStatus;  // "Går ej" when garEj
  std::string tryck;      // total pressure at its start node ("49 Pa"); empty at a terminal or without results
  std::string don;        // a terminal's mark: device and flow, or designed -> adapted flow and deviation
  std::string info;       // the section's free text, shown when it is clicked
  // The design checks' verdict on the section: 0 nothing, 1 a note, 2 a
  // warning. Left 0 here; the drawing marks it (reports/schema.h).
  int varning = 0;
};

struct Schemaflakt {
  int sektion = 0;    // position in Natschema::sektioner of the section at the fan
  std::string text;   // "Fläkt"
  std::string tryck;  // total pressure at the fan; empty without results
};

struct Natschema {
  // Sections in drawing order: each tree from its fan, depth first.
  std::vector<Schemasektion> sektioner;
  std::vector<Schemaflakt> flaktar;
  int rader = 0;   // rows in all
  int nivaer = 0;  // deepest band
  bool resultat = false;  // results of a calculation after the last change
  // What the designer must know when reading the drawing: missing results,
  // connections that could not be drawn.
  std::vector<std::string> noter;

  // Position in `sektioner` of the section of record `index`; -1 for a
  // record that is not drawn (a blank section).
  int Plats(int index) const {
    return index >= 0 && index < static_cast<int>(plats.size()) ? plats[static_cast<std::size_t>(index)]
                                                                : -1;
  }
  std::vector<int> plats;
};

// The drawing of a section file and its general record. `normal` is the
// normal section file when `s` is the flow-adapted one (the designed flows
// of the terminals come from it); it may be null otherwise. A network with
// errors is drawn as far as its connections go: a start number used twice
// takes its feeders to the first section that has it, a loop is cut at its
// lowest record and drawn as a tree of its own; both are named in `noter`.
// Without valid results (`BerKlar`) only the input is shown, no path and no
// damper in red, and a note says so.
Natschema ByggNatschema(const Sektionsfil& s, const Allmanpost& a, const Schemaval& val,
                        const Sektionsfil* normal = nullptr);

// The same from a project's snapshot: its general record, the normal or the
// flow-adapted network; a note when the error file holds errors.
Natschema ByggNatschema(const Projektbild& bild, const Schemaval& val);

}  // namespace duktron
