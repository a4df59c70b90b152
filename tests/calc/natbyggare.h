#pragma once
// A small duct network built in code, for tests: sections in file order,
// terminal flags set as the connection check sets them, and the project's
// files written when a test needs them on disk.
//
//   Natbyggare b;
//   b.Strak("1", "3", "160", 5, 50).CirkBoj = 1;
//   b.Strak("2", "3", "200", 8, 100);
//   b.Strak("3", "4", "250", 10);
//   Sektionsfil s = b.Sektioner();     // record 0 zero, sections 1..3
//   b.Skriv(projekt);                  // .kd1 and .kd2
#include <algorithm>
#include <deque>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "data/filer.h"
#include "data/poster.h"

namespace duktron::test {

// Supply air at 20 °C as the air formula gives it (1.2019 kg/m3,
// 15.1e-6 m2/s), no end pressure, the default roughness texts, the first
// make (no extra friction).
inline Allmanpost TestAllman() {
  Allmanpost a = StandardAllman();
  a.SystemTyp = 'T';
  a.Densitet = 1.2019f;
  a.Viskositet = 0.0000151f;
  a.SlutTryck = 0.0f;
  a.Fabrikat = kFabrikatForsta;
  return a;
}

class Natbyggare {
 public:
  explicit Natbyggare(Allmanpost a = TestAllman()) : allman(std::move(a)) {}

  // Appends a section: roughness 0.025, reduction factor 1, the rest zero.
  // The reference stays valid while the builder lives.
  Sektionspost& Strak(std::string start, std::string slut, std::string dimension,
                      float langd = 0.0f, float flode = 0.0f) {
    Sektionspost& p = sektioner_.emplace_back(TomSektion(0.025f));
    p.StartNr = std::move(start);
    p.SlutNr = std::move(slut);
    p.Dimension = std::move(dimension);
    p.Langd = langd;
    p.Flode = flode;
    return p;
  }

  // Gives the section a damper with its throttling limits.
  static Sektionspost& Spjall(Sektionspost& p, std::string namn, std::int16_t minStryp,
                              std::int16_t maxStryp) {
    p.Spjall = std::move(namn);
    p.MinStryp = minStryp;
    p.MaxStryp = maxStryp;
    return p;
  }

  // Record 0 (zeros) and the sections; a section is a terminal when no
  // section ends at its start node.
  Sektionsfil Sektioner() const {
    Sektionsfil s(1);
    for (const Sektionspost& p : sektioner_) {
      Sektionspost q = p;
      q.Andstracka = 1;
      for (const Sektionspost& r : sektioner_)
        if (r.SlutNr == p.StartNr) q.Andstracka = 0;
      s.push_back(std::move(q));
    }
    return s;
  }

  void Skriv(const Projekt& projekt) const {
    SkrivAllman(projekt.Allman(), allman);
    SkrivSektionsfil(projekt.Sektioner(), Sektioner());
  }

  Allmanpost allman;

 private:
  std::deque<Sektionspost> sektioner_;
};

// A branching supply network of `antal` sections as a designer might draw
// one: every section is a branch of a section nearer the fan, terminals carry
// 20-100 l/s through a damper, and each duct is sized from the standard
// series for at most about 5 m/s. `djup` between 0 and 1 steers the shape:
// 0 branches anywhere (shallow), 1 mostly continues the newest branch (deep).
// Sections stand in flow order, the fan section last.
inline Natbyggare Tradnat(int antal, unsigned fro, double djup = 0.3) {
  std::mt19937 slump(fro);
  auto tal = [&](double a, double b) {
    return std::uniform_real_distribution<double>(a, b)(slump);
  };
  std::vector<int> forald(static_cast<std::size_t>(antal), -1);
  for (int k = 1; k < antal; ++k)
    forald[static_cast<std::size_t>(k)] =
        tal(0, 1) < djup ? k - 1 : std::uniform_int_distribution<int>(0, k - 1)(slump);
  std::vector<bool> harBarn(static_cast<std::size_t>(antal), false);
  for (int k = 1; k < antal; ++k)
    harBarn[static_cast<std::size_t>(forald[static_cast<std::size_t>(k)])] = true;
  std::vector<double> flode(static_cast<std::size_t>(antal), 0.0);
  for (int k = antal - 1; k >= 0; --k) {
    const auto u = static_cast<std::size_t>(k);
    if (!harBarn[u]) flode[u] = std::round(tal(20, 100));
    if (k > 0) flode[static_cast<std::size_t>(forald[u])] += flode[u];
  }
  static const int kSerie[] = {100, 125, 160, 200, 250, 315, 400, 500, 630, 800, 1000, 1250};
  Natbyggare b;
  for (int k = antal - 1; k >= 0; --k) {
    const auto u = static_cast<std::size_t>(k);
    std::string dim;
    for (int d : kSerie) {
      dim = std::to_string(d);
      if (flode[u] / 1000.0 / (3.14159 * d * d / 4e6) < 5.0) break;
    }
    if (flode[u] > 4000) dim = "1600*800";
    Sektionspost& p =
        b.Strak("N" + std::to_string(k), k == 0 ? "FLAKT" : "N" + std::to_string(forald[u]), dim,
                static_cast<float>(std::round(tal(1, 20))), static_cast<float>(flode[u]));
    p.CirkBoj = static_cast<float>(std::uniform_int_distribution<int>(0, 3)(slump));
    static const std::int16_t kKoder[] = {0, 1, 2, 3, 5};
    p.Overgkod = kKoder[std::uniform_int_distribution<int>(0, 4)(slump)];
    if (!harBarn[u]) {
      Natbyggare::Spjall(p, "SPI", static_cast<std::int16_t>(tal(10, 30)),
                         static_cast<std::int16_t>(tal(60, 150)));
    } else if (tal(0, 1) < 0.2) {
      Natbyggare::Spjall(p, "IRIS", 5, static_cast<std::int16_t>(tal(20, 80)));
    }
  }
  return b;
}

}  // namespace duktron::test
