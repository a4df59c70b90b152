#include "calc/natschema.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "data/listning.h"
#include "data/taltext.h"

namespace duktron {

namespace {

// A record is drawn unless it is blank (no start and no end number), as the
// editor leaves the last one.
bool Ritas(const Sektionspost& p) { return !p.StartNr.empty() || !p.SlutNr.empty(); }

std::string Lista(const std::vector<int>& index) {
  std::string t;
  for (std::size_t i = 0; i < index.size(); ++i) {
    if (i > 0) t += ", ";
    t += std::to_string(index[i]);
  }
  return t;
}

// The record a stored float names, or 0 when it names none.
int IndexFran(double v, int n) {
  const double r = Avrunda(v);
  if (!(r >= 1 && r <= n)) return 0;
  return static_cast<int>(r);
}

}  // namespace

Natschema ByggNatschema(const Sektionsfil& s, const Allmanpost& a, const Schemaval& val,
                        const Sektionsfil* normal) {
  Natschema ns;
  const int n = static_cast<int>(s.size()) - 1;
  ns.plats.assign(static_cast<std::size_t>(std::max(n + 1, 1)), -1);
  ns.resultat = a.BerKlar == 1;
  const std::string enhet = Enhetstext(val.m3h);
  auto sek = [&s](int k) -> const Sektionspost& { return s[static_cast<std::size_t>(k)]; };

  // Who feeds whom. A start number names one node; should two sections
  // have it, the first one gets the feeders.
  std::unordered_map<std::string, int> start;
  std::vector<int> dubbla;
  for (int k = 1; k <= n; ++k) {
    if (!Ritas(sek(k)) || sek(k).StartNr.empty()) continue;
    if (!start.emplace(sek(k).StartNr, k).second) dubbla.push_back(k);
  }
  for (const int k : dubbla)
    ns.noter.push_back("Startnummer " + sek(k).StartNr + " finns på flera sträckor; sträcka " +
                       std::to_string(k) + " ritas utan matare, de ritas vid sträcka " +
                       std::to_string(start[sek(k).StartNr]) + ".");

  std::vector<int> foralder(static_cast<std::size_t>(n + 1), 0);
  std::vector<std::vector<int>> matare(static_cast<std::size_t>(n + 1));
  auto F = [&foralder](int k) -> int& { return foralder[static_cast<std::size_t>(k)]; };
  auto M = [&matare](int k) -> std::vector<int>& { return matare[static_cast<std::size_t>(k)]; };
  for (int k = 1; k <= n; ++k) {
    if (!Ritas(sek(k))) continue;
    const auto it = sek(k).SlutNr.empty() ? start.end() : start.find(sek(k).SlutNr);
    if (it == start.end()) continue;
    if (it->second == k) {
      ns.noter.push_back("Sträcka " + std::to_string(k) + " (" + Etikett(sek(k)) +
                         ") slutar där den börjar; den ritas som en egen gren.");
      continue;
    }
    F(k) = it->second;
    M(it->second).push_back(k);
  }

  // Every walk below goes depth first with an explicit stack: a chain of a
  // thousand sections is a thousand levels deep. `fore` sees a section on
  // the way down, `efter` on the way up.
  auto vandra = [&M](int rot, auto&& fore, auto&& efter) {
    struct Steg {
      int k;
      std::size_t nasta;
    };
    std::vector<Steg> stack{{rot, 0}};
    fore(rot);
    while (!stack.empty()) {
      Steg& st = stack.back();
      if (st.nasta < M(st.k).size()) {
        const int f = M(st.k)[st.nasta++];
        fore(f);
        stack.push_back({f, 0});
        continue;
      }
      efter(st.k);
      stack.pop_back();
    }
  };
  auto ingenting = [](int) {};

  // The fans: sections without a continuation.
  std::vector<char> nadd(static_cast<std::size_t>(n + 1), 0);
  auto na = [&nadd](int k) { nadd[static_cast<std::size_t>(k)] = 1; };
  std::vector<int> rotter;
  for (int k = 1; k <= n; ++k)
    if (Ritas(sek(k)) && F(k) == 0) {
      rotter.push_back(k);
      vandra(k, na, ingenting);
    }

  // What is left hangs on a loop: every section of it has a continuation,
  // so none is reached from a fan. The loop is cut at its lowest record,
  // which then stands for a fan of its own.
  for (int k = 1; k <= n; ++k) {
    if (!Ritas(sek(k)) || nadd[static_cast<std::size_t>(k)]) continue;
    std::vector<int> ordning(static_cast<std::size_t>(n + 1), -1);
    std::vector<int> vag;
    int c = k;
    // Every step goes to a section not reached; within n + 1 steps one repeats.
    while (ordning[static_cast<std::size_t>(c)] < 0) {
      ordning[static_cast<std::size_t>(c)] = static_cast<int>(vag.size());
      vag.push_back(c);
      c = F(c);
    }
    std::vector<int> slinga(vag.begin() + ordning[static_cast<std::size_t>(c)], vag.end());
    std::sort(slinga.begin(), slinga.end());
    const int lagst = slinga.front();
    auto& syskon = M(F(lagst));
    syskon.erase(std::find(syskon.begin(), syskon.end(), lagst));
    F(lagst) = 0;
    ns.noter.push_back("Sträckorna " + Lista(slinga) + " bildar en slinga; den ritas bruten vid sträcka " +
                       std::to_string(lagst) + " (" + Etikett(sek(lagst)) + ").");
    rotter.push_back(lagst);
    vandra(lagst, na, ingenting);
  }

  // What each section carries decides which feeder continues straight: the
  // design flow after a calculation, else the entered flows of the
  // terminals it collects. The straight one goes in the middle of its
  // siblings (the first of equals), the others keep their file order, the
  // first half above it and the rest below, so that every branch lies
  // close to where it joins.
  std::vector<double> vikt(static_cast<std::size_t>(n + 1), 0.0);
  std::vector<int> rakt(static_cast<std::size_t>(n + 1), 0);  // the feeder that continues straight
  for (const int rot : rotter)
    vandra(rot, ingenting, [&](int k) {
      const auto ku = static_cast<std::size_t>(k);
      if (M(k).empty()) {
        vikt[ku] = ns.resultat ? sek(k).BerFlode : sek(k).Flode;
        return;
      }
      double summa = 0;
      std::size_t basta = 0;
      for (std::size_t i = 0; i < M(k).size(); ++i) {
        const double v = vikt[static_cast<std::size_t>(M(k)[i])];
        summa += v;
        if (v > vikt[static_cast<std::size_t>(M(k)[basta])]) basta = i;
      }
      vikt[ku] = ns.resultat ? sek(k).BerFlode : summa;
      std::vector<int> ovriga = M(k);
      const int rak = ovriga[basta];
      ovriga.erase(ovriga.begin() + static_cast<std::ptrdiff_t>(basta));
      const std::size_t ovan = (ovriga.size() + 1) / 2;
      std::vector<int>& ordning = M(k);
      ordning.assign(ovriga.begin(), ovriga.begin() + static_cast<std::ptrdiff_t>(ovan));
      ordning.push_back(rak);
      ordning.insert(ordning.end(), ovriga.begin() + static_cast<std::ptrdiff_t>(ovan), ovriga.end());
      rakt[ku] = rak;
    });

  // Positions and bands on the way down, rows on the way up: a terminal
  // takes the next row, any other section the row of its straight feeder.
  std::vector<int> rad(static_cast<std::size_t>(n + 1), 0);
  int nastaRad = 0;
  for (const int rot : rotter) {
    if (!ns.flaktar.empty()) ++nastaRad;  // one empty row between fans
    vandra(
        rot,
        [&](int k) {
          const int fp = k == rot ? -1 : ns.Plats(F(k));
          Schemasektion x;
          x.index = k;
          x.niva = fp < 0 ? 1 : ns.sektioner[static_cast<std::size_t>(fp)].niva + 1;
          x.foralder = fp;
          x.terminal = M(k).empty();
          ns.nivaer = std::max(ns.nivaer, x.niva);
          ns.plats[static_cast<std::size_t>(k)] = static_cast<int>(ns.sektioner.size());
          ns.sektioner.push_back(std::move(x));
        },
        [&](int k) {
          const auto ku = static_cast<std::size_t>(k);
          rad[ku] = M(k).empty() ? nastaRad++ : rad[static_cast<std::size_t>(rakt[ku])];
        });
    ns.flaktar.push_back({ns.Plats(rot), "Fläkt", {}});
  }
  for (auto& x : ns.sektioner) x.rad = rad[static_cast<std::size_t>(x.index)];
  ns.rader = nastaRad;

  // The dimensioning path from its terminal to the fan.
  if (ns.resultat) {
    const int forsta = val.flodesanpassad ? IndexFran(a.DimVagNrBl, n) : (a.DimVagNr <= n ? a.DimVagNr : 0);
    // Parents form trees now, so the walk ends at a fan within n steps.
    for (int k = forsta, steg = 0; k >= 1 && ns.Plats(k) >= 0 && steg <= n; k = F(k), ++steg)
      ns.sektioner[static_cast<std::size_t>(ns.Plats(k))].dimVag = true;
  }

  // Designed and adapted flow of each terminal.
  std::unordered_map<int, Flodesbalansrad> balans;
  if (val.flodesanpassad && normal && ns.resultat)
    for (auto& r : Flodesbalans(*normal, s, val.m3h)) balans.emplace(r.index, std::move(r));

  for (auto& x : ns.sektioner) {
    const Sektionspost& p = sek(x.index);
    x.etikett = Etikett(p);
    x.info = p.Info;
    std::string flode;
    if (ns.resultat)
      flode = FlodesText(p.BerFlode, val.m3h);
    else if (x.terminal)
      flode = FlodesText(p.Flode, val.m3h);  // entered; the others are sums not yet made
    x.dimFlode = p.Dimension;
    if (!flode.empty()) x.dimFlode += (x.dimFlode.empty() ? "" : "  ") + flode + " " + enhet;
    if (ns.resultat && !p.StrypStatus.empty() && (!val.flodesanpassad || p.MaxStryp > 0)) {
      x.garEj = true;
      x.strypStatus = p.StrypStatus;
    }
    if (ns.resultat && !x.terminal) {
      // The pressure the feeders need at the node where they meet.
      double tryck = 0;
      for (const int f : M(x.index)) tryck = std::max(tryck, static_cast<double>(sek(f).Totaltryck));
      x.tryck = Hel(tryck) + " Pa";
    }
    if (x.terminal) {
      std::string don = p.Spjall;
      if (!don.empty()) don += "  ";
      const auto b = balans.find(x.index);
      if (b != balans.end()) {
        const Flodesbalansrad& r = b->second;
        don += Hel(r.projekterat) + " → " + Hel(r.beraknat) + " " + enhet;
        if (r.avvikelse)
          don += "  " + std::string(*r.avvikelse > 0 ? "+" : "") + Hel(*r.avvikelse) + " %";
      } else if (!flode.empty()) {
        don += flode + " " + enhet;
      }
      x.don = don;
    }
  }
  for (auto& f : ns.flaktar)
    if (ns.resultat)
      f.tryck = Hel(sek(ns.sektioner[static_cast<std::size_t>(f.sektion)].index).Totaltryck) + " Pa";

  if (ns.sektioner.empty()) ns.noter.insert(ns.noter.begin(), "Nätet har inga sträckor.");
  if (!ns.resultat)
    ns.noter.insert(ns.noter.begin(),
                    "Resultat saknas: ingen beräkning efter ändrade indata. Schemat visar "
                    "kopplingar och indata.");
  return ns;
}

Natschema ByggNatschema(const Projektbild& bild, const Schemaval& val) {
  const Allmanpost& a = bild.allman;
  const Sektionsfil& normal = bild.sektioner;
  Natschema ns = val.flodesanpassad ? ByggNatschema(bild.Nat(true), a, val, &normal)
                                    : ByggNatschema(normal, a, val);
  if (bild.fel)
    ns.noter.insert(ns.noter.begin(), "Nätet har fel (se fellistan); det ritas så långt kopplingarna räcker.");
  return ns;
}

}  // namespace duktron
