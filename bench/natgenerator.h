/*
 * Builds a network by first making a list of nodes, each naming its parent and depth, either as a
 * chain or as a breadth-first tree. It then counts each node's feeders to find the terminals and
 * turns every node into a section record sized by its depth. Last it puts the sections in the
 * requested order behind an empty record 0. The same seed always gives the same network.
 */
#pragma once
// Seeded networks for the benchmarks: realistic trees (branching 2 to 6,
// depth up to 30) and a deep chain, in three entry orders.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "data/poster.h"

namespace duktron::bench {

enum class Ordning { Flodesordning, Slumpad, Omvand };
inline const char* Namn(Ordning o) {
  switch (o) {
    case Ordning::Flodesordning: return "flödesordning";
    case Ordning::Slumpad: return "slumpad";
    case Ordning::Omvand: return "omvänd";
  }
  return "";
}

// Sections listed fan first (each section before its feeders); `kedja` makes
// every section feed the next one.
inline Sektionsfil GenereraNat(int n, bool kedja, Ordning ordning, unsigned frö) {
  std::mt19937 slump(frö);
  // A fresh distribution is made on each call; both bounds can be drawn.
  auto tal = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(slump); };
  struct Nod {
    int forelder;
    int djup;
  };
  // Node 0 is the root: it has no parent (-1) and depth 0.
  std::vector<Nod> noder{{-1, 0}};
  if (kedja) {
    for (int i = 1; i < n; ++i) noder.push_back({i - 1, i});
  } else {
    // Breadth first: every section gets 2 to 6 feeders until the count is
    // reached; nothing deeper than 30.
    for (std::size_t i = 0; static_cast<int>(noder.size()) < n && i < noder.size(); ++i) {
      // A node at depth 30 gets no feeders but still counts towards n.
      if (noder[i].djup >= 30) continue;
      const int k = tal(2, 6);
      for (int j = 0; j < k && static_cast<int>(noder.size()) < n; ++j)
        noder.push_back({static_cast<int>(i), noder[i].djup + 1});
    }
  }
  // The number of children of each node; a node with none is a terminal.
  std::vector<int> matare(noder.size(), 0);
  for (const auto& d : noder)
    if (d.forelder >= 0) ++matare[static_cast<std::size_t>(d.forelder)];

  std::vector<Sektionspost> sek;
  for (std::size_t i = 0; i < noder.size(); ++i) {
    Sektionspost s = TomSektion(0.025f);
    // Numbering starts at 2 so that "1" is left for the fan's end. Node 0 becomes "2" ending at
    // "1", and its child node 3 becomes "5" ending at "2".
    s.StartNr = std::to_string(i + 2);
    s.SlutNr = noder[i].forelder < 0 ? "1" : std::to_string(noder[i].forelder + 2);
    const bool terminal = matare[i] == 0;
    const int djup = noder[i].djup;
    // Depth 4 gives max(160, 630-240) = "390", and depth 6 gives "270".
    if (kedja)
      s.Dimension = "315";
    else if (djup <= 1)
      s.Dimension = "1000*600";
    else if (djup <= 3)
      s.Dimension = "600*400";
    else if (djup <= 6)
      s.Dimension = std::to_string(std::max(160, 630 - 60 * djup));
    else
      s.Dimension = "160";
    // 1.0 to 12.0 in steps of 0.1.
    s.Langd = static_cast<float>(tal(10, 120)) / 10.0f;
    s.Overgkod = static_cast<std::int16_t>(terminal ? 2 : tal(0, 5));
    // Only a rectangular dimension contains '*'.
    if (s.Dimension.find('*') != std::string::npos)
      s.RektHard = static_cast<float>(tal(0, 2));
    else
      s.CirkBoj = static_cast<float>(tal(0, 3));
    if (terminal) {
      s.Flode = static_cast<float>(tal(15, 80));
      s.Spjall = "TD";
      s.MinStryp = static_cast<std::int16_t>(tal(5, 15));
      s.MaxStryp = static_cast<std::int16_t>(s.MinStryp + tal(10, 120));
      s.Specmotst = static_cast<float>(tal(10, 30));
    } else if (tal(0, 3) == 0) {
      s.Spjall = "SPI";
      s.MinStryp = 5;
      s.MaxStryp = static_cast<std::int16_t>(tal(50, 200));
    }
    sek.push_back(std::move(s));
  }
  switch (ordning) {
    case Ordning::Omvand: break;  // fan first, as generated
    // Reversing the list puts every feeder before the section it feeds.
    case Ordning::Flodesordning: std::reverse(sek.begin(), sek.end()); break;
    case Ordning::Slumpad: std::shuffle(sek.begin(), sek.end(), slump); break;
  }
  // The sections are numbered from 1, after an empty record 0.
  Sektionsfil fil{Sektionspost{}};
  fil.insert(fil.end(), sek.begin(), sek.end());
  return fil;
}

}  // namespace duktron::bench
