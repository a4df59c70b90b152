#include "design/injustering.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "calc/berakningsstod.h"
#include "data/enheter.h"
#include "data/fel.h"
#include "data/taltext.h"
#include "data/text1252.h"
#include "design/kanalniva.h"

namespace duktron {
namespace {

using berakning::Strackanamn;

struct Natet {
  int n = 0;
  int rot = 0;                  // the section at the fan
  std::vector<int> fortsatter;  // continuation of each section, 0 at the fan
  std::vector<double> avstand;  // duct length to the fan, m
  std::vector<Kanalniva> niva;
};

Natet LasNatet(const Sektionsfil& s) {
  Natet natet;
  natet.n = static_cast<int>(s.size()) - 1;
  const auto u = [](int k) { return static_cast<std::size_t>(k); };
  std::unordered_map<std::string, int> medStart;
  for (int k = 1; k <= natet.n; ++k) medStart.emplace(s[u(k)].StartNr, k);
  natet.fortsatter.assign(u(natet.n) + 1, 0);
  for (int k = 1; k <= natet.n; ++k) {
    const auto it = medStart.find(s[u(k)].SlutNr);
    if (it != medStart.end() && it->second != k) natet.fortsatter[u(k)] = it->second;
    else natet.rot = k;  // the last one without continuation, the fan's in a checked file
  }
  natet.niva = Kanalnivaer(s);
  natet.avstand.assign(u(natet.n) + 1, 0.0);
  for (int k = 1; k <= natet.n; ++k) {
    // Every step goes toward the fan; a checked network has no loop, so a
    // way longer than the network is a damaged one.
    double langd = 0.0;
    int j = k;
    for (int steg = 0; j != 0; ++steg) {
      if (steg > natet.n) throw AritmetikFel(Strackanamn(s, k) + ": vägen till fläkten är en slinga.");
      langd += s[u(j)].Langd;
      j = natet.fortsatter[u(j)];
    }
    natet.avstand[u(k)] = langd;
  }
  return natet;
}

bool Grenspjall(const Sektionspost& p) { return p.Andstracka != 1 && !p.Spjall.empty(); }

// The root of the branch a section belongs to: the first section on its way
// to the fan that carries a damper or takes off from the main duct; the fan
// section when the way reaches the main duct first.
int Grenrot(const Sektionsfil& s, const Natet& natet, int k) {
  const auto u = [](int i) { return static_cast<std::size_t>(i); };
  int j = natet.fortsatter[u(k)];
  for (int steg = 0; j != 0; ++steg) {
    if (steg > natet.n) throw AritmetikFel(Strackanamn(s, k) + ": vägen till fläkten är en slinga.");
    if (natet.niva[u(j)] == Kanalniva::Huvud) return natet.rot;
    if (Grenspjall(s[u(j)])) return j;
    const int f = natet.fortsatter[u(j)];
    if (f != 0 && natet.niva[u(f)] == Kanalniva::Huvud) return j;
    j = f;
  }
  return natet.rot;
}

struct Gren {
  std::vector<int> don;
  std::vector<int> spjall;
  std::vector<int> grenar;  // branches whose root stands in this one
};

}  // namespace

Injusteringsprotokoll Injustering(const Sektionsfil& kd2, const Allmanpost& allman,
                                  const Berakningsval& val, double toleransProcent) {
  if (kd2.size() < 2) throw IOFel("Sektionsfilen innehåller inga sträckor att injustera.");
  Injusteringsprotokoll p;
  p.tolerans = toleransProcent;

  Sektionsfil s = kd2;
  Allmanpost a = allman;
  BeraknaSektioner(s, a, val, true);
  p.projekteringBalanserar =
      std::none_of(s.begin() + 1, s.end(), [](const Sektionspost& x) { return x.StrypStatus == kGarEj; });
  // Where a damper falls short the network cannot be set as designed: the
  // settings and flows to expect are the exact solution's.
  Sektionsfil strypt = s;
  if (!p.projekteringBalanserar) {
    Allmanpost b = a;
    p.exakt = LosExakt(strypt, b, val);
  }
  Sektionsfil oppet;
  p.oppet = LosOppet(s, a, val, &oppet);

  const Natet natet = LasNatet(s);
  const auto u = [](int i) { return static_cast<std::size_t>(i); };
  std::map<int, Gren> grenar;
  grenar[natet.rot];
  for (int k = 1; k <= natet.n; ++k) {
    if (k == natet.rot) continue;
    const bool don = s[u(k)].Andstracka == 1;
    if (!don && !Grenspjall(s[u(k)])) continue;
    Gren& g = grenar[Grenrot(s, natet, k)];
    (don ? g.don : g.spjall).push_back(k);
  }
  // Every root hangs in the branch its own way meets first (a take-off in
  // the fan's); a branch damper is thus both a member there and a root.
  std::vector<int> rotter;
  for (const auto& [rot, g] : grenar) rotter.push_back(rot);
  for (int rot : rotter)
    if (rot != natet.rot) grenar[Grenrot(s, natet, rot)].grenar.push_back(rot);
  auto langst = [&](int x, int y) {
    if (natet.avstand[u(x)] != natet.avstand[u(y)]) return natet.avstand[u(x)] > natet.avstand[u(y)];
    return x < y;
  };

  // Innermost first: a branch after the branches whose roots stand in it.
  std::vector<int> ordning;
  std::vector<std::pair<int, std::size_t>> stack{{natet.rot, 0}};
  for (auto& [rot, g] : grenar) std::sort(g.grenar.begin(), g.grenar.end(), langst);
  for (std::size_t steg = 0; !stack.empty(); ++steg) {
    if (steg > 4 * grenar.size() + 4) throw AritmetikFel("Grenarna bildar en slinga.");
    auto& [rot, nasta] = stack.back();
    const Gren& g = grenar[rot];
    if (nasta < g.grenar.size()) {
      const int barn = g.grenar[nasta++];
      stack.push_back({barn, 0});
    } else {
      ordning.push_back(rot);
      stack.pop_back();
    }
  }

  auto rad = [&](int k, Injusteringsslag slag, int gren, int rot) {
    const Sektionspost& d = s[u(k)];
    const Sektionspost& t = strypt[u(k)];
    Injusteringsrad r;
    r.slag = slag;
    r.gren = gren;
    r.grenSektion = rot;
    r.sektion = k;
    r.StartNr = d.StartNr;
    r.SlutNr = d.SlutNr;
    r.Spjall = d.Spjall;
    r.avstand = natet.avstand[u(k)];
    r.projekterat = d.BerFlode;
    r.oppet = oppet[u(k)].BerFlode;
    r.strypt = t.BerFlode;
    r.stryp = t.Stryp;
    r.minStryp = t.MinStryp;
    r.maxStryp = t.MaxStryp;
    r.bandMin = r.projekterat * (1.0 - toleransProcent / 100.0);
    r.bandMax = r.projekterat * (1.0 + toleransProcent / 100.0);
    return r;
  };

  int nummer = 0;
  for (int rot : ordning) {
    Gren& g = grenar[rot];
    if (g.don.empty() && g.spjall.empty()) continue;
    ++nummer;
    // The reference: the least throttling on its way, which within a branch
    // is its own; of equals the one farthest from the fan.
    std::sort(g.don.begin(), g.don.end(), langst);
    const auto ref = std::min_element(g.don.begin(), g.don.end(), [&](int x, int y) {
      return strypt[u(x)].Stryp < strypt[u(y)].Stryp;
    });
    if (ref != g.don.end()) std::rotate(g.don.begin(), ref, ref + 1);
    for (std::size_t i = 0; i < g.don.size(); ++i) {
      p.rader.push_back(rad(g.don[i], Injusteringsslag::Don, nummer, rot));
      p.rader.back().referens = i == 0;
    }
    std::sort(g.spjall.begin(), g.spjall.end(), langst);
    for (int k : g.spjall) p.rader.push_back(rad(k, Injusteringsslag::Grenspjall, nummer, rot));
  }
  p.rader.push_back(rad(natet.rot, Injusteringsslag::Flakt, 0, natet.rot));
  return p;
}

namespace {

const char* Slagnamn(Injusteringsslag s) {
  switch (s) {
    case Injusteringsslag::Don: return "Don";
    case Injusteringsslag::Grenspjall: return "Grenspjäll";
    case Injusteringsslag::Flakt: return "Fläkt";
  }
  return "";
}

// A text field: quoted when it holds the separator, a quote or a line
// break; in the spreadsheet form an apostrophe before what would start a
// formula.
std::string Text(const std::string& t, bool kalkyl) {
  std::string v = t;
  if (kalkyl && !v.empty() && (v[0] == '=' || v[0] == '+' || v[0] == '-' || v[0] == '@'))
    v = "'" + v;
  if (v.find_first_of(";\"\n\r") == std::string::npos) return v;
  std::string ut = "\"";
  for (char c : v) {
    if (c == '"') ut += "\"\"";
    else ut.push_back(c);
  }
  return ut + "\"";
}

}  // namespace

std::string SkrivInjusteringCsv(const Injusteringsprotokoll& p, Csvform form, bool m3h) {
  const bool kalkyl = form == Csvform::Kalkylprogram;
  const char* radslut = kalkyl ? "\r\n" : "\n";
  const double skala = m3h ? kM3hPerLs : 1.0;
  const std::string enhet = m3h ? "(m3/h)" : "(l/s)";
  auto tal = [&](double v, int decimaler) { return DecimalFormat(Fast(v, decimaler), !kalkyl); };
  auto flode = [&](double v) { return tal(v * skala, m3h ? 0 : 1); };

  std::string ut = "Gren;Typ;Sträcka;Startnr;Slutnr;Spjäll;Referens;Avstånd till fläkt (m);"
                   "Projekterat flöde " + enhet + ";Flöde alla spjäll öppna " + enhet +
                   ";Förväntat flöde " + enhet + ";Strypning (Pa);MinStryp (Pa);MaxStryp (Pa);"
                   "Tillåtet min " + enhet + ";Tillåtet max " + enhet + ";Uppmätt flöde " + enhet;
  ut += radslut;
  for (const Injusteringsrad& r : p.rader) {
    ut += (r.gren ? std::to_string(r.gren) : std::string()) + ";";
    ut += std::string(Slagnamn(r.slag)) + ";";
    ut += std::to_string(r.sektion) + ";";
    ut += Text(r.StartNr, kalkyl) + ";" + Text(r.SlutNr, kalkyl) + ";" + Text(r.Spjall, kalkyl) + ";";
    ut += std::string(r.referens ? "X" : "") + ";";
    ut += tal(r.avstand, 1) + ";";
    ut += flode(r.projekterat) + ";" + flode(r.oppet) + ";" + flode(r.strypt) + ";";
    ut += tal(r.stryp, 1) + ";" + std::to_string(r.minStryp) + ";" + std::to_string(r.maxStryp) + ";";
    ut += flode(r.bandMin) + ";" + flode(r.bandMax) + ";";
    ut += radslut;
  }
  return kalkyl ? TillCp1252(ut) : ut;
}

}  // namespace duktron
