#pragma once
// Small networks for the check's tests, built in code.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "data/filer.h"
#include "data/poster.h"

namespace duktron::test {

// A section that gives no finding of its own: numbers, a valid dimension, a
// damper and a flow. Info names it so that it is recognised after sorting.
inline Sektionspost Strak(const std::string& start, const std::string& slut) {
  Sektionspost p = TomSektion(0.025f);
  p.StartNr = start;
  p.SlutNr = slut;
  p.Dimension = "200";
  p.Spjall = "SPM";
  p.Flode = 10.0f;
  p.Info = start + ">" + slut;
  return p;
}

// A section file: a blank record 0, then the sections given as start and end.
inline Sektionsfil Nat(std::initializer_list<std::pair<const char*, const char*>> strackor) {
  Sektionsfil s(1);
  for (const auto& [start, slut] : strackor) s.push_back(Strak(start, slut));
  return s;
}

// The findings as "index:message".
inline std::vector<std::string> Texter(const std::vector<Felpost>& fel) {
  std::vector<std::string> t;
  for (const Felpost& f : fel) t.push_back(std::to_string(f.StrackNr) + ":" + f.Meddelande);
  return t;
}

// The sections in file order as "start>end".
inline std::vector<std::string> Ordning(const Sektionsfil& s) {
  std::vector<std::string> t;
  for (std::size_t k = 1; k < s.size(); ++k) t.push_back(s[k].StartNr + ">" + s[k].SlutNr);
  return t;
}

}  // namespace duktron::test
