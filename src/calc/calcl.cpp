#include "calc/calcl.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>
#include <utility>
#include <vector>

#include "calc/berakningsstod.h"
#include "calc/element.h"
#include "calc/mtrlberl.h"
#include "data/taltext.h"

namespace duktron {
namespace {

// A pressure surplus below this is not worth a damper setting: it is not
// distributed, and a sweep that distributes nothing larger is stable.
constexpr double kMinOverskott = 0.1;  // Pa

// Throttling given in one sweep raises the feeders' totals only in the next,
// so a network needs about as many sweeps as it has junction levels, a few
// more where the end pressure is lifted through a full damper: generated
// networks of 1000 sections need at most 14. A network without a loop never
// comes near four sweeps per section; past that the data cannot be balanced
// (a branch that loops back, or terminal flags that contradict the numbers)
// and the run stops, naming the section throttled last.
constexpr long kSvepPerSektion = 4;
constexpr long kSvepUtover = 100;

// A step of pass 3 is one section of a sweep, one feeder looked at or one
// move upstream. A hostile file can make every junction walk the same long
// chain in every sweep, so that a thousand sections would take seconds
// before the sweep limit; generated networks of a thousand sections settle
// in about 30 000 steps. Past two million (milliseconds) the run stops as a
// network that does not settle.
constexpr long kMaxSteg = 2'000'000;

// Node text -> sections, in increasing index.
using Nodtabell = std::unordered_map<std::string, std::vector<int>>;

// Where every node starts and ends sections; node texts do not change
// during a run, so the tables are built once.
class Natindex {
 public:
  Natindex(const Sektionsfil& s, int n) {
    for (int k = 1; k <= n; ++k) {
      slutar_[s[k].SlutNr].push_back(k);
      borjar_[s[k].StartNr].push_back(k);
    }
  }
  // The sections that feed a section starting at `nod`.
  const std::vector<int>& SlutarI(const std::string& nod) const { return Hitta(slutar_, nod); }
  // The sections a section ending at `nod` may continue into.
  const std::vector<int>& BorjarI(const std::string& nod) const { return Hitta(borjar_, nod); }

 private:
  static const std::vector<int>& Hitta(const Nodtabell& t, const std::string& nod) {
    static const std::vector<int> kIngen;
    const auto it = t.find(nod);
    return it == t.end() ? kIngen : it->second;
  }
  Nodtabell slutar_;
  Nodtabell borjar_;
};

using berakning::ISektion;
using berakning::Lagra;
using berakning::Strackanamn;

Sektionspost& Post(Sektionsfil& s, int k) { return s[static_cast<std::size_t>(k)]; }
const Sektionspost& Post(const Sektionsfil& s, int k) { return s[static_cast<std::size_t>(k)]; }

// Pass 1: flows from the terminals towards the fan, velocity, friction and
// single losses. A collecting section takes the sum of what its feeders
// carry at this moment; the file order puts them before it.
void FlodesPass(Sektionsfil& s, int n, const Natindex& natet, const Luftdata& luft,
                const Kanaldata& kanaldata) {
  for (int p = 1; p <= n; ++p) {
    Sektionspost& post = Post(s, p);
    ISektion(s, p, [&] {
      double flode = post.Flode;
      if (post.Andstracka != 1) {
        double summa = 0.0;
        for (int j : natet.SlutarI(post.StartNr)) summa += Post(s, j).BerFlode;
        post.Flode = Lagra(summa, "flödet");
        flode = summa;
      }
      // The sum and the design flow are worked with as computed; only what
      // is stored (Flode, BerFlode) is rounded to the record's float.
      const double q = flode * post.RedFakt;
      post.BerFlode = Lagra(q, "det beräknade flödet");
      post.Hast = Lagra(LuftHast(post.Dimension, post.Isolering, q), "lufthastigheten");
      post.RVarde =
          q != 0.0
              ? Lagra(FriktionR(post.Dimension, post.Isolering, post.Ytrahet, q, luft, kanaldata),
                      "friktionen (R-värdet)")
              : 0.0f;
      post.Kanaltryck = Lagra(static_cast<double>(post.Langd) * post.RVarde, "kanaltrycket");
      if (q != 0.0) {
        const double hast = post.Hast;
        post.Stotmotst =
            Lagra(BojMotst(post.Dimension, post.Isolering, q, post.CirkBoj, post.RektHard,
                           post.RektMjuk) +
                      static_cast<double>(post.KSI) * luft.densitet * hast * hast / 2.0,
                  "engångsmotståndet");
      } else {
        post.Stotmotst = 0.0f;
      }
    });
  }
}

// Pass 2: the transition into the continuation, then the section's own drop.
void OvergangsPass(Sektionsfil& s, int n, const Natindex& natet, char systemTyp, double densitet) {
  for (int p = 1; p <= n; ++p) {
    Sektionspost& post = Post(s, p);
    ISektion(s, p, [&] {
      // The continuation is looked for from p on; of several, the last counts.
      const auto& kandidater = natet.BorjarI(post.SlutNr);
      const int c = kandidater.empty() ? 0 : kandidater.back();
      if (c >= p && post.Hast != 0.0f && Post(s, c).Hast != 0.0f) {
        const Sektionspost& fort = Post(s, c);
        post.Stotmotst =
            Lagra(static_cast<double>(post.Stotmotst) +
                      OvergMotst(post.Overgkod, systemTyp, post.Hast,
                                 TvarsnittsArea(post.Dimension, post.Isolering), fort.Hast,
                                 TvarsnittsArea(fort.Dimension, fort.Isolering), densitet),
                  "engångsmotståndet");
      }
      post.Strackmotst = Lagra(
          static_cast<double>(post.Stotmotst) + post.Kanaltryck + post.Specmotst + post.MinStryp,
          "sträckmotståndet");
    });
  }
}

// Pass 3: totals from the terminals to the fan, throttling of the weaker
// branches at every junction and the lift to the end pressure.
class TryckPass {
 public:
  TryckPass(Sektionsfil& s, int n, const Natindex& natet, double slutTryck)
      : s_(s),
        n_(n),
        slutTryck_(slutTryck),
        dp_(static_cast<std::size_t>(n) + 1, 0.0),
        omrade_(static_cast<std::size_t>(n) + 1, 0),
        terminal_(static_cast<std::size_t>(n) + 1, false),
        spjall_(static_cast<std::size_t>(n) + 1, false),
        matare_(static_cast<std::size_t>(n) + 1, nullptr),
        strypning_(static_cast<std::size_t>(n) + 1, 0.0),
        total_(static_cast<std::size_t>(n) + 1, 0.0) {
    for (int k = 1; k <= n; ++k) {
      const Sektionspost& p = Post(s, k);
      const auto u = static_cast<std::size_t>(k);
      dp_[u] = p.Strackmotst;
      const int omrade = p.MaxStryp - p.MinStryp;
      omrade_[u] = omrade > 0 ? omrade : 0;
      terminal_[u] = p.Andstracka == 1;
      spjall_[u] = !p.Spjall.empty();
      matare_[u] = &natet.SlutarI(p.StartNr);
    }
  }

  // Sweeps until stable, then writes totals, throttles and damper status.
  // Returns whether every damper copes.
  bool Kor(int& antalSvep) {
    const long grans = kSvepPerSektion * n_ + kSvepUtover;
    for (long svep = 1;; ++svep) {
      if (svep > grans)
        throw AritmetikFel(Strackanamn(s_, senastAndrad_) +
                           ": strypningen av nätet blir inte stabil efter " +
                           std::to_string(grans) + " varv.");
      svep_ = svep;
      Svep();
      if (!instabil_) {
        antalSvep = static_cast<int>(svep);
        break;
      }
    }
    bool allaKlarar = true;
    for (int i = 1; i <= n_; ++i) {
      const auto u = static_cast<std::size_t>(i);
      Sektionspost& p = Post(s_, i);
      ISektion(s_, i, [&] {
        p.Totaltryck = Lagra(total_[u], "totaltrycket");
        p.Stryp = Lagra(strypning_[u], "strypningen");
      });
      if (omrade_[u] < Avrunda(strypning_[u])) {
        p.StrypStatus = kGarEj;
        allaKlarar = false;
      } else {
        p.StrypStatus.clear();
      }
    }
    return allaKlarar;
  }

  double Strypning(int k) const { return strypning_[static_cast<std::size_t>(k)]; }

 private:
  void Svep() {
    std::fill(total_.begin(), total_.end(), 0.0);
    instabil_ = false;
    for (int i = 1; i <= n_; ++i) {
      const auto u = static_cast<std::size_t>(i);
      Steg(1);
      if (terminal_[u]) {
        total_[u] = dp_[u] + strypning_[u];
        continue;
      }
      // Feeders standing before i (or at i itself), in file order; the most
      // resistant one sets the total, the earlier one on equal totals.
      const std::vector<int>& lista = *matare_[u];
      const auto slut = std::upper_bound(lista.begin(), lista.end(), i);
      Steg(2 * (slut - lista.begin()));
      int m = 0;
      for (auto it = lista.begin(); it != slut; ++it)
        if (m == 0 || total_[Ix(*it)] > total_[Ix(m)]) m = *it;
      const double tm = m == 0 ? 0.0 : total_[Ix(m)];
      total_[u] = dp_[u] + strypning_[u] + tm;
      for (auto it = lista.begin(); it != slut; ++it)
        if (*it != m) FordelaStryp(tm - total_[Ix(*it)], *it);

      if (i == n_ && slutTryck_ > total_[u]) {
        double overskott = slutTryck_ - total_[u];
        if (spjall_[u]) {
          const double fore = strypning_[u];
          if (overskott > omrade_[u]) {
            strypning_[u] = omrade_[u];
            overskott -= omrade_[u];
          } else {
            strypning_[u] += overskott;
            overskott = 0.0;
          }
          // The lifted total must be written, so a new setting of the last
          // damper needs one more sweep like any other throttling.
          if (std::fabs(strypning_[u] - fore) >= kMinOverskott) {
            instabil_ = true;
            senastAndrad_ = i;
          }
        }
        // What the last damper cannot take goes up the branch of its first
        // feeder, whether or not that branch is the most resistant.
        if (lista.begin() != slut) FordelaStryp(overskott, lista.front());
      }
    }
  }

  // Gives the surplus S to the dampers of the branch that starts at t.
  void FordelaStryp(double overskott, int t) {
    // Written so that a surplus that is not a number (an infinite end
    // pressure) is not distributed either.
    if (!(overskott >= kMinOverskott)) return;
    if (terminal_[Ix(t)]) {
      Oka(t, overskott);
      instabil_ = true;
      return;
    }
    // Every step moves upstream, so a network without a loop is through the
    // branch in at most N steps; more means the branch loops on itself.
    int steg = 0;
    while (overskott > kMinOverskott) {
      if (++steg > n_ + 1)
        throw AritmetikFel(Strackanamn(s_, t) +
                           ": övertrycket kan inte fördelas, grenen uppströms är en slinga.");
      Steg(1);
      instabil_ = true;
      const auto u = Ix(t);
      if (spjall_[u] && terminal_[u]) {
        Oka(t, overskott);
        overskott = 0.0;
      } else if (spjall_[u]) {
        if (strypning_[u] + overskott > omrade_[u]) {
          // A full damper passes the rest on to its last feeder.
          overskott = strypning_[u] + overskott - omrade_[u];
          strypning_[u] = omrade_[u];
          senastAndrad_ = t;
          const std::vector<int>& lista = *matare_[u];
          if (lista.empty())
            throw AritmetikFel(Strackanamn(s_, t) +
                               ": övertrycket kan inte fördelas, ingen sträcka matar sträckan.");
          t = lista.back();
        } else {
          Oka(t, overskott);
          overskott = 0.0;
        }
      } else {
        const int ny = UppstromsTillSpjall(t);
        if (terminal_[Ix(ny)]) {
          // A terminal takes whatever reaches it; its status shows whether
          // its range suffices.
          Oka(ny, overskott);
          overskott = 0.0;
        } else if (ny == t) {
          throw AritmetikFel(Strackanamn(s_, t) +
                             ": övertrycket kan inte fördelas, grenen har varken spjäll eller "
                             "ändsträcka uppströms.");
        }
        t = ny;
      }
    }
  }

  // The walk upstream to the nearest damper: a scan n = t, t-1, ..., 1 in
  // which every n that feeds the current section becomes the current one,
  // stopping at a section with a damper or when the scan has passed 1. At a
  // junction it thus follows the feeder last in file order below the current
  // position. Each step jumps straight to the next such n.
  int UppstromsTillSpjall(int t) {
    int aktuell = t;
    int pos = t;
    while (pos >= 1) {
      Steg(1);
      const std::vector<int>& lista = *matare_[Ix(aktuell)];
      const auto it = std::upper_bound(lista.begin(), lista.end(), pos);
      if (it == lista.begin()) break;
      aktuell = *std::prev(it);
      pos = aktuell - 1;
      if (spjall_[Ix(aktuell)]) break;
    }
    return aktuell;
  }

  void Steg(long antal) {
    steg_ += antal;
    if (steg_ > kMaxSteg)
      throw AritmetikFel(Strackanamn(s_, senastAndrad_) +
                         ": strypningen av nätet blir inte stabil; efter " +
                         std::to_string(svep_) + " varv har den tagit för många steg.");
  }

  void Oka(int t, double s) {
    strypning_[Ix(t)] += s;
    senastAndrad_ = t;
  }

  static std::size_t Ix(int k) { return static_cast<std::size_t>(k); }

  Sektionsfil& s_;
  const int n_;
  const double slutTryck_;
  std::vector<double> dp_;
  std::vector<int> omrade_;
  std::vector<bool> terminal_;
  std::vector<bool> spjall_;
  std::vector<const std::vector<int>*> matare_;
  std::vector<double> strypning_;
  std::vector<double> total_;
  bool instabil_ = false;
  long svep_ = 0;
  long steg_ = 0;
  int senastAndrad_ = 1;
};

// Pass 4: the dimensioning path, from the terminal whose way to the fan
// needs the least throttling.
void DimVagSok(const Sektionsfil& s, int n, const Natindex& natet, const TryckPass& tryck,
               Allmanpost& allman, bool normal) {
  // The way down from a section is a scan k = c+1, ..., N in which every k
  // starting where the current section ends becomes the current one; it
  // depends on c alone, so the sums are built once from the fan upwards.
  std::vector<double> nedstroms(static_cast<std::size_t>(n) + 1, 0.0);
  for (int c = n; c >= 1; --c) {
    const auto& lista = natet.BorjarI(Post(s, c).SlutNr);
    const auto it = std::upper_bound(lista.begin(), lista.end(), c);
    if (it != lista.end()) {
      const double stryp = Post(s, *it).Stryp;
      nedstroms[static_cast<std::size_t>(c)] =
          (stryp > 0.0 ? stryp : 0.0) + nedstroms[static_cast<std::size_t>(*it)];
    }
  }
  const double rot = Post(s, n).Totaltryck;
  int basta = 0;
  double bastaSumma = 0.0;
  for (int i = 1; i <= n; ++i) {
    if (Post(s, i).Andstracka != 1) continue;
    const double summa = tryck.Strypning(i) + nedstroms[static_cast<std::size_t>(i)];
    if (summa < rot && (basta == 0 || summa < bastaSumma)) {
      basta = i;
      bastaSumma = summa;
    }
  }
  if (basta == 0) basta = 1;
  const std::string text = KapadText(Post(s, basta).StartNr + " - " + Post(s, basta).SlutNr, 23);
  if (normal) {
    allman.DimVag = text;
    allman.DimVagNr = static_cast<std::int16_t>(basta);
  } else {
    allman.DimVagBl = text;
    allman.DimVagNrBl = static_cast<float>(basta);
  }
}

// Pass 5: inside surfaces of the ducts and the leakage at their pressures.
void YtPass(const Sektionsfil& s, int n, const Laeckfaktorer& laeck, Allmanpost& allman) {
  double cirk = 0.0;
  double rekt = 0.0;
  double laeckage = 0.0;
  for (int p = 1; p <= n; ++p) {
    const Sektionspost& post = Post(s, p);
    ISektion(s, p, [&] {
      const Dimensionsmatt d = LasDimension(post.Dimension);
      const double tryck = post.Totaltryck == 0.0f
                               ? 0.0
                               : std::pow(std::fabs(static_cast<double>(post.Totaltryck)), 0.65);
      // Every sum is checked as it grows, so an overflow names its section.
      if (d.rektangular) {
        const double yta = (2.0 * d.bredd + 2.0 * d.hojd) / 1000.0 * post.Langd;
        rekt += yta;
        laeckage += yta * laeck.rekt * tryck;
        Lagra(rekt, "rektangulära kanalers yta");
      } else {
        const double yta = std::numbers::pi * d.bredd / 1000.0 * post.Langd;
        cirk += yta;
        laeckage += yta * laeck.cirk * tryck;
        Lagra(cirk, "cirkulära kanalers yta");
      }
      Lagra(laeckage, "läckaget");
    });
  }
  allman.YtaCirk = Lagra(cirk, "cirkulära kanalers yta");
  allman.YtaRekt = Lagra(rekt, "rektangulära kanalers yta");
  allman.Laeckage = Lagra(laeckage, "läckaget");
}

Berakningsutfall Berakna(Sektionsfil& s, Allmanpost& allman, const Berakningsval& val,
                         bool normal) {
  const int n = static_cast<int>(s.size()) - 1;
  if (n < 1) throw IOFel("Sektionsfilen innehåller inga sträckor att beräkna.");
  const int fabrikat = val.fabrikat >= 0 ? val.fabrikat : (FabrikatIndex(allman.Fabrikat) == 1);
  const Luftdata luft{allman.Densitet, allman.Viskositet};
  const Natindex natet(s, n);

  FlodesPass(s, n, natet, luft, KanaldataFor(fabrikat));
  OvergangsPass(s, n, natet, static_cast<char>(allman.SystemTyp), luft.densitet);

  Berakningsutfall utfall;
  TryckPass tryck(s, n, natet, allman.SlutTryck);
  utfall.allaSpjallKlarar = tryck.Kor(utfall.antalSvep);
  allman.BerKlar = 1;

  DimVagSok(s, n, natet, tryck, allman, normal);
  YtPass(s, n, val.laeck, allman);
  return utfall;
}

}  // namespace

Berakningsutfall BeraknaSektioner(Sektionsfil& sektioner, Allmanpost& allman,
                                  const Berakningsval& val, bool normal) {
  // Work on copies: a run that stops leaves the sections as they were.
  Sektionsfil s = sektioner;
  Allmanpost a = allman;
  Berakningsutfall utfall;
  try {
    utfall = Berakna(s, a, val, normal);
  } catch (...) {
    allman.BerKlar = 0;
    throw;
  }
  sektioner.swap(s);
  allman = std::move(a);
  return utfall;
}

Ytor YtorOchLaeckage(const Sektionsfil& sektioner, const Laeckfaktorer& laeck) {
  Allmanpost a;
  YtPass(sektioner, static_cast<int>(sektioner.size()) - 1, laeck, a);
  return {a.YtaCirk, a.YtaRekt, a.Laeckage};
}

}  // namespace duktron
