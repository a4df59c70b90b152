#pragma once
// The level of every duct in the network, for velocity limits: the main
// duct runs from the fan to the first branching, a terminal section is a
// connection duct, everything else distributes.
#include <vector>

#include "data/poster.h"

namespace duktron {

enum class Kanalniva { Huvud, Fordelning, Anslutning };

// "huvudkanal", "fördelningskanal", "anslutningskanal".
const char* Nivanamn(Kanalniva n);

// The level of sections 1..N (element 0 belongs to record 0 and is
// Fordelning). Works on a checked network: terminal sections carry
// Andstracka, start numbers are unique; the file order does not matter.
// Every section without continuation is a fan end: from there the main duct
// climbs as long as a node has exactly one feeder that is not a terminal
// section. A terminal section is a connection duct even where it reaches
// the fan on its own.
std::vector<Kanalniva> Kanalnivaer(const Sektionsfil& s);

}  // namespace duktron
