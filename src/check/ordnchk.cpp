#include "check/ordnchk.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "check/kontrollstod.h"
#include "data/fel.h"

namespace duktron {
namespace {

using kontroll::FelFor;

struct Slinga {
  int startar;  // the section reported with "Loop startar"
  int slutar;   // the section reported with "Loop slutar"
};

// Walks from every section along its continuations, in file order, each
// section on at most one walk. A walk that comes back to a section already on
// it has found a loop: the section it came back to and the one that led there.
// Every loop of the network is found exactly once, whatever the file order.
std::vector<Slinga> AllaSlingor(const std::vector<int>& fortsattning) {
  const int n = static_cast<int>(fortsattning.size()) - 1;
  std::vector<int> vandring(fortsattning.size(), 0);  // 0: not yet walked
  std::vector<Slinga> slingor;
  for (int i = 1; i <= n; ++i) {
    if (vandring[i] != 0) continue;
    int x = i, forra = 0;
    while (x != 0 && vandring[x] == 0) {
      vandring[x] = i;
      forra = x;
      x = fortsattning[x];
    }
    if (x != 0 && vandring[x] == i) slingor.push_back({x, forra});
  }
  return slingor;
}

// The forward loop search reports a loop only when its sections, from its
// first one in the file, stand in flow order, at least three of them: it
// starts at that first section and follows continuations while they lie
// further on in the file (the first step is taken without the closing test,
// which is why two sections feeding each other escape it). Any other start
// would have to pass the loop's first section on the way, going backwards.
bool FramatSlinga(const std::vector<int>& fortsattning, const Slinga& s, Slinga& rapport) {
  int forsta = s.startar;
  for (int x = fortsattning[s.startar]; x != s.startar; x = fortsattning[x])
    forsta = std::min(forsta, x);
  int c = fortsattning[forsta];
  if (c <= forsta) return false;  // a section that continues into itself
  for (int q = fortsattning[c]; q > c; c = q, q = fortsattning[q]) {
    if (fortsattning[q] == forsta) {
      rapport = {forsta, q};
      return true;
    }
  }
  return false;
}

// The sorting repeats passes until a pass moves nothing. In a pass, the
// section at position i takes the first section found further on that feeds
// it and moves it to i; the scan goes on from there with the moved section,
// pulling its first feeder found after the place it came from, and so on.
// The last one pulled ends at i, the others follow it in reverse order of
// pulling, then the section that stood at i, then the rest in their order.
//
// Nothing moves twice in a pass and an unmoved section keeps its relative
// place, so "the first feeder after place p" can be answered from each
// section's feeders listed by their place at the start of the pass. A pass
// then costs about n steps instead of n² comparisons and record moves.
class Sortering {
 public:
  explicit Sortering(const std::vector<int>& fortsattning)
      : fort_(fortsattning),
        n_(static_cast<int>(fortsattning.size()) - 1),
        borjan_(fortsattning.size() + 1),
        fyll_(fortsattning.size() + 1),
        markor_(fortsattning.size()),
        matare_(fortsattning.size()),
        flyttad_(fortsattning.size()) {}

  // One pass over `ordning` (section numbers by position). Returns whether
  // it moved something; `sist` gets the last section moved.
  bool Pass(std::vector<int>& ordning, int& sist) {
    // Feeders of every section by their place: matare_[borjan_[s] .. borjan_[s+1]).
    std::fill(borjan_.begin(), borjan_.end(), 0);
    for (const int s : ordning)
      if (fort_[s] != 0) ++borjan_[fort_[s] + 1];
    std::partial_sum(borjan_.begin(), borjan_.end(), borjan_.begin());
    std::copy(borjan_.begin(), borjan_.end(), fyll_.begin());
    for (int k = 0; k < n_; ++k)
      if (fort_[ordning[k]] != 0) matare_[fyll_[fort_[ordning[k]]]++] = k;
    std::copy(borjan_.begin(), borjan_.end() - 1, markor_.begin());
    std::fill(flyttad_.begin(), flyttad_.end(), 0);

    // What stands at positions i, i+1, ... is the stack (top first), the
    // sections moved in this pass and waiting for their turn, followed by the
    // unmoved sections of `ordning` from t on.
    ny_.clear();
    stack_.clear();
    int t = 0;
    bool flyttat = false;
    while (static_cast<int>(ny_.size()) < n_) {
      const bool franStack = !stack_.empty();
      if (!franStack)
        while (flyttad_[t]) ++t;
      const int h = franStack ? stack_.back() : ordning[t];
      // The first feeder of h still ahead: the ones before t are done, the
      // flagged ones have been moved.
      int& m = markor_[h];
      while (m < borjan_[h + 1] && (matare_[m] < t || flyttad_[matare_[m]])) ++m;
      if (m == borjan_[h + 1]) {
        ny_.push_back(h);
        if (franStack)
          stack_.pop_back();
        else
          ++t;
        continue;
      }
      kedja_.clear();
      int p = matare_[m];
      for (;;) {
        flyttad_[p] = 1;
        kedja_.push_back(ordning[p]);
        const int f = ordning[p];
        const auto fran = matare_.begin() + borjan_[f], till = matare_.begin() + borjan_[f + 1];
        const auto nasta = std::upper_bound(fran, till, p);
        if (nasta == till) break;
        p = *nasta;
      }
      flyttat = true;
      sist = kedja_.back();
      ny_.push_back(kedja_.back());
      if (!franStack) {
        stack_.push_back(h);
        ++t;
      }
      stack_.insert(stack_.end(), kedja_.begin(), kedja_.end() - 1);
    }
    ordning.swap(ny_);
    return flyttat;
  }

 private:
  const std::vector<int>& fort_;
  int n_;
  std::vector<int> borjan_, fyll_, markor_, matare_;
  std::vector<char> flyttad_;
  std::vector<int> ny_, stack_, kedja_;
};

}  // namespace

bool Ordnchk(Sektionsfil& sektioner, std::vector<Felpost>& fel) {
  const int n = kontroll::AntalSektioner(sektioner);
  if (n == 0) return false;
  const auto start = kontroll::LagradeTexter(sektioner, &Sektionspost::StartNr);
  const auto slut = kontroll::LagradeTexter(sektioner, &Sektionspost::SlutNr);

  std::unordered_map<std::string_view, int> medStart;
  medStart.reserve(static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i)
    if (!medStart.emplace(start[i], i).second)
      throw std::logic_error("Ordnchk: startnummer " + start[i] + " finns mer än en gång");
  // The section each one continues into; 0 at the fan.
  std::vector<int> fortsattning(static_cast<std::size_t>(n) + 1, 0);
  for (int i = 1; i <= n; ++i) {
    const auto it = medStart.find(slut[i]);
    if (it != medStart.end()) fortsattning[i] = it->second;
  }

  const auto slingor = AllaSlingor(fortsattning);
  if (!slingor.empty()) {
    // Loops in flow order are reported as the forward search meets them,
    // by their first section; only when there are none are the others named.
    std::vector<Slinga> rapport;
    for (const Slinga& s : slingor) {
      Slinga r{};
      if (FramatSlinga(fortsattning, s, r)) rapport.push_back(r);
    }
    if (rapport.empty())
      rapport = slingor;
    else
      std::sort(rapport.begin(), rapport.end(),
                [](const Slinga& a, const Slinga& b) { return a.startar < b.startar; });
    for (const Slinga& s : rapport) {
      fel.push_back(FelFor(sektioner, s.startar, "Loop startar"));
      fel.push_back(FelFor(sektioner, s.slutar, "Loop slutar"));
    }
    return true;
  }

  // Without loops the passes end: each one settles at least one more level
  // of the network, so the passes never outnumber the sections on the
  // longest path to the fan (tried on every network of up to six sections in
  // every entry order). More passes than sections would be a fault here, not
  // in the data, and stop the check instead of hanging it.
  std::vector<int> ordning(static_cast<std::size_t>(n));
  std::iota(ordning.begin(), ordning.end(), 1);
  Sortering sortering(fortsattning);
  int sist = 0, varv = 0;
  while (sortering.Pass(ordning, sist))
    if (++varv > n)
      throw AritmetikFel("Sorteringen av sträckorna tar inte slut efter " + std::to_string(n) +
                         " varv.");
  if (sist == 0) return false;

  Sektionsfil sorterad(sektioner.size());
  sorterad[0] = sektioner[static_cast<std::size_t>(sist)];
  for (int k = 0; k < n; ++k)
    sorterad[static_cast<std::size_t>(k) + 1] =
        std::move(sektioner[static_cast<std::size_t>(ordning[static_cast<std::size_t>(k)])]);
  sektioner = std::move(sorterad);
  return false;
}

}  // namespace duktron
