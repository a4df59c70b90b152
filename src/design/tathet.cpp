#include "design/tathet.h"

#include <charconv>
#include <cmath>

#include "data/taltext.h"

namespace duktron {
namespace {

// A factor stored as a 32-bit float is off by a few parts in 1e9; the
// classes lie a factor three apart.
constexpr double kRelativTolerans = 1e-6;

bool Samma(double a, double b) { return std::fabs(a - b) <= kRelativTolerans * b; }

const Tathetsklass* KlassMedFaktor(double faktor) {
  for (const Tathetsklass& k : kTathetsklasser)
    if (Samma(faktor, k.faktor)) return &k;
  return nullptr;
}

std::string Decimal(std::string t, bool decimalPunkt) { return DecimalFormat(t, decimalPunkt); }

}  // namespace

const Tathetsklass* KlassMed(std::string_view klass) {
  // Upper case, blanks dropped: "atc 3" reads as "ATC3".
  std::string t;
  for (char c : klass) {
    if (c == ' ') continue;
    t += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  for (const Tathetsklass& k : kTathetsklasser) {
    if (t == k.kod) return &k;
    if (t.size() == 4 && t.compare(0, 3, "ATC") == 0 && t[3] == static_cast<char>('0' + k.atc))
      return &k;
  }
  return nullptr;
}

std::optional<double> Klassfaktor(std::string_view klass) {
  if (const Tathetsklass* k = KlassMed(klass)) return k->faktor;
  return std::nullopt;
}

std::string KlassFor(double faktor) {
  const Tathetsklass* k = KlassMedFaktor(faktor);
  return k ? k->kod : "";
}

std::string Tathetstext(double faktor, bool decimalPunkt) {
  const std::string enhet = " l/(s·m²) vid p^" + Decimal("0.65", decimalPunkt);
  if (const Tathetsklass* k = KlassMedFaktor(faktor)) {
    const std::string atc = "ATC " + std::to_string(k->atc);
    const std::string namn = *k->bokstav ? std::string(k->bokstav) + " (" + atc + ")" : atc;
    return "täthetsklass " + namn + ", " + Decimal(Kortform(k->faktor), decimalPunkt) + enhet;
  }
  // Six significant digits: a factor read back from a float shows as typed.
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, faktor, std::chars_format::scientific, 5);
  double avrundad = faktor;
  std::from_chars(buf, r.ptr, avrundad);
  return "eget värde " + Decimal(Kortform(avrundad), decimalPunkt) + enhet;
}

double LackageVidProvtryck(double ytaCirk, double ytaRekt, double fCirk, double fRekt,
                           double provtryck) {
  return (ytaCirk * fCirk + ytaRekt * fRekt) * std::pow(provtryck, 0.65);
}

bool UnderKlassC(double faktor) {
  constexpr double kKlassC = 0.003;  // EN 12237, EN 1507
  return faktor > kKlassC && !Samma(faktor, kKlassC);
}

Laeckfaktorer ProjektetsLaeckfaktorer(const Projektinstallningar& in) {
  return {in.tathetCirk.faktor, in.tathetRekt.faktor};
}

}  // namespace duktron
