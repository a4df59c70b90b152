#include "check/kontroll.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "check/kontrollstod.h"
#include "data/dimension.h"
#include "data/taltext.h"

namespace duktron {
namespace {

using kontroll::FelFor;
using kontroll::LagradeTexter;


// Start and end number together, as a key.
struct Nodpar {
  std::string_view start, slut;
  bool operator==(const Nodpar&) const = default;
};
struct NodparHash {
  std::size_t operator()(const Nodpar& p) const {
    const std::hash<std::string_view> h;
    return h(p.start) * 31u ^ h(p.slut);
  }
};

// The old rule (empty, not starting with 1-9, ending at its first "*") still
// holds; on top of it the base before a "-" or "/" suffix must be a size the
// calculation can read.
bool FelaktigDimension(std::string_view d) {
  if (d.empty() || d[0] < '1' || d[0] > '9') return true;
  if (d.find('*') == d.size() - 1) return true;
  return !DimensionGiltig(d);
}

// With detailed bend entry each sum must match its angle counts (90° as 1,
// 45° as 0.5, 30° as 0.3), compared at one decimal.
bool FelaktigtBojantal(const Sektionspost& p) {
  const double vagt = p.CrdBoj90 + 0.5 * p.CrdBoj45 + 0.3 * p.CrdBoj30 + p.RektHard90 +
                      0.5 * p.RektHard45 + 0.3 * p.RektHard30 + p.RektMjuk90 +
                      0.5 * p.RektMjuk45 + 0.3 * p.RektMjuk30;
  const double summa = static_cast<double>(p.CirkBoj) + p.RektHard + p.RektMjuk;
  return Avrunda(vagt * 10.0) != Avrunda(summa * 10.0);
}

// The check takes files larger than a calculation does (copying in can
// overshoot the limit, and the error list is how the designer finds out),
// but no more sections than an error record can name by its 16-bit index.
constexpr int kMaxKontrolleradeSektioner = 32767;

// A hostile file can ask for N² numbering records (every section with one
// start number). Past this many findings nothing useful is left to list, and
// the check stops before it fills the memory.
constexpr std::size_t kMaxFelposter = 1'000'000;


void KravFelutrymme(const std::vector<Felpost>& fel) {
  if (fel.size() > kMaxFelposter)
    throw IOFel("Sektionsfilen ger fler än " + std::to_string(kMaxFelposter) +
                " felposter; kontrollen avbröts. Rätta numreringen först.");
}

}  // namespace

bool KontrollStrackor(const Sektionsfil& s, bool bendDetalj, std::vector<Felpost>& fel) {
  const int n = kontroll::AntalSektioner(s);
  const auto start = LagradeTexter(s, &Sektionspost::StartNr);
  const auto slut = LagradeTexter(s, &Sektionspost::SlutNr);
  const auto dim = LagradeTexter(s, &Sektionspost::Dimension);

  // Sections by start number, and by start and end number together; each
  // list in file order, so the pairs come out in the order a scan gives.
  std::unordered_map<std::string_view, std::vector<int>> medStart;
  std::unordered_map<Nodpar, std::vector<int>, NodparHash> medNummer;
  for (int i = 1; i <= n; ++i) {
    medStart[start[i]].push_back(i);
    medNummer[Nodpar{start[i], slut[i]}].push_back(i);
  }
  const std::vector<int> ingen;

  bool allvarligt = false;
  auto skrivPar = [&](int i, int j, const char* text) {
    fel.push_back(FelFor(s, i, text));
    fel.push_back(FelFor(s, j, text));
    allvarligt = true;
    KravFelutrymme(fel);
  };
  for (int i = 1; i <= n; ++i) {
    const Sektionspost& p = s[static_cast<std::size_t>(i)];
    if (p.MinStryp > p.MaxStryp) {
      fel.push_back(FelFor(s, i, "Fel Minstryp > Maxstryp"));
      allvarligt = true;
    }

    // Later sections with the same start number, and sections from i on
    // numbered the other way round (i itself when its numbers are equal),
    // merged into one scan over j; a j in both gives its duplicate first.
    const auto& dubbel = medStart.find(start[i])->second;
    const auto omv = medNummer.find(Nodpar{slut[i], start[i]});
    const auto& omvand = omv == medNummer.end() ? ingen : omv->second;
    auto a = std::upper_bound(dubbel.begin(), dubbel.end(), i);
    auto b = std::lower_bound(omvand.begin(), omvand.end(), i);
    while (a != dubbel.end() || b != omvand.end()) {
      if (b == omvand.end() || (a != dubbel.end() && *a <= *b))
        skrivPar(i, *a++, "Dubbel numrering startnr");
      else
        skrivPar(i, *b++, "Omvänd numrering finns");
    }

    if (FelaktigDimension(dim[i])) fel.push_back(FelFor(s, i, "Felaktig dim. " + dim[i]));
    if (bendDetalj && FelaktigtBojantal(p)) fel.push_back(FelFor(s, i, "Felaktigt böjantal "));
  }

  // One section without continuation is the fan. From the second one on,
  // the first one found is reported again before each further one.
  bool halls = false;
  Felpost forsta;
  for (int i = 1; i <= n; ++i) {
    if (medStart.contains(slut[i])) continue;
    if (!halls) {
      forsta = FelFor(s, i, "Saknar fortsättning");
      halls = true;
    } else {
      fel.push_back(forsta);
      fel.push_back(FelFor(s, i, "Saknar fortsättning"));
      KravFelutrymme(fel);
    }
  }
  return allvarligt;
}

void KontrollKopplLedn(Sektionsfil& s, std::vector<Felpost>& fel) {
  const int n = kontroll::AntalSektioner(s);
  const auto start = LagradeTexter(s, &Sektionspost::StartNr);
  const auto slut = LagradeTexter(s, &Sektionspost::SlutNr);
  const std::unordered_set<std::string_view> slutNoder(
      slut.begin() + std::min<std::ptrdiff_t>(1, std::ssize(slut)), slut.end());
  for (int i = 1; i <= n; ++i) {
    Sektionspost& p = s[static_cast<std::size_t>(i)];
    if (slutNoder.contains(start[i])) {
      p.Andstracka = 0;
      continue;
    }
    p.Andstracka = 1;
    if (p.Spjall.empty()) p.Spjall = "Ej Spjäll";
    if (p.Flode == 0.0f) fel.push_back(FelFor(s, i, "Flöde saknas"));
  }
}

Kontrollutfall KontrolleraSektioner(Sektionsfil& sektioner, bool bendDetalj) {
  if (const std::string text = KontrollHinder(sektioner); !text.empty())
    throw IOFel("Sektionsfilen " + text);
  Kontrollutfall u;
  u.allvarligtFel = KontrollStrackor(sektioner, bendDetalj, u.fel);
  if (!u.allvarligtFel) {
    KontrollKopplLedn(sektioner, u.fel);
    u.loopFunnen = Ordnchk(sektioner, u.fel);
  }
  return u;
}

std::string KontrollHinder(const Sektionsfil& s) {
  const int n = kontroll::AntalSektioner(s);
  if (n <= kMaxKontrolleradeSektioner) return {};
  return "innehåller " + std::to_string(n) + " sträckor, högst " +
         std::to_string(kMaxKontrolleradeSektioner) + " kan kontrolleras.";
}

}  // namespace duktron
