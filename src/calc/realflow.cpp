#include "calc/realflow.h"

#include <algorithm>
#include <cmath>

#include "calc/berakningsstod.h"
#include "data/fel.h"
#include "data/taltext.h"

namespace duktron {
namespace {

using berakning::ISektion;
using berakning::Lagra;

// The network's total may differ this much from its design value before the
// terminal flows are corrected.
constexpr double kFlodesTolerans = 0.5;  // l/s

std::int16_t Kapa16(double v) {
  const double hel = std::trunc(v);
  if (hel <= -32768.0) return -32768;
  if (hel >= 32767.0) return 32767;
  return static_cast<std::int16_t>(hel);
}

// Throttling a terminal needs beyond what its damper can take.
double Overskott(const Sektionspost& t) {
  const int omrade = t.MaxStryp - t.MinStryp;
  const double over = static_cast<double>(t.Stryp) - omrade;
  return over > 0.0 ? over : 0.0;
}

}  // namespace

const char* Lagetext(Anpassningslage lage) {
  switch (lage) {
    case Anpassningslage::Pagar: return "Balansering pågår";
    case Anpassningslage::Balanserad: return "Balansering klar";
    case Anpassningslage::GarEj: return "Går ej att balansera";
  }
  return "";
}

std::optional<double> Anpassningsfaktor(double p, double m, double overskott, double strackmotst) {
  // d - e is the terminal's own drop; without it the flow has nothing to
  // follow, and the terminal keeps its flow.
  if (strackmotst == 0.0) return std::nullopt;
  const double d = p - overskott;
  const double e = d - strackmotst;
  return std::sqrt(std::fabs((m - e) / (d - e)));
}

void SkalaTerminal(Sektionspost& terminal, double nyttFlode) {
  const double flode = terminal.Flode;
  if (flode == 0.0) return;
  const float lagrat = Lagra(nyttFlode, "det anpassade flödet");
  // k from the flows themselves, not from the factor squared: the cut of
  // the damper limits depends on the last bit.
  const double k = nyttFlode * nyttFlode / (flode * flode);
  if (!std::isfinite(k)) throw AritmetikFel("flödets skalfaktor blir oändlig");
  terminal.Specmotst = Lagra(k * terminal.Specmotst, "det specifika motståndet");
  terminal.MinStryp = Kapa16(k * terminal.MinStryp);
  terminal.MaxStryp = Kapa16(k * terminal.MaxStryp);
  terminal.Flode = lagrat;
}

Anpassningsutfall AnpassaSektioner(
    Sektionsfil& kbl, Allmanpost& allman, int maxIteration, const Berakningsval& val,
    const Anpassningsrapport& rapport,
    const std::function<void(int iteration, const Sektionsfil& kbl)>& steg) {
  maxIteration = std::clamp(maxIteration, kMinIterationer, kMaxIterationer);
  const int n = static_cast<int>(kbl.size()) - 1;
  if (n < 1) throw IOFel("Sektionsfilen innehåller inga sträckor att anpassa.");
  auto meddela = [&](int iteration, Anpassningslage lage) {
    if (rapport) rapport(iteration, lage);
  };

  std::vector<int> terminaler;
  for (int k = 1; k <= n; ++k)
    if (kbl[static_cast<std::size_t>(k)].Andstracka == 1) terminaler.push_back(k);
  auto post = [&](int k) -> Sektionspost& { return kbl[static_cast<std::size_t>(k)]; };

  const double qd = kbl.back().BerFlode;
  double p = kbl.back().Totaltryck;
  Anpassningsutfall utfall;
  meddela(0, Anpassningslage::Pagar);
  for (int iteration = 1;; ++iteration) {
    if (iteration > maxIteration) {
      utfall.iterationer = maxIteration;
      meddela(maxIteration, Anpassningslage::GarEj);
      return utfall;
    }
    utfall.iterationer = iteration;

    // Every terminal moves towards the mean pressure it could reach.
    double summa = 0.0;
    for (int t : terminaler) summa += p - Overskott(post(t));
    const double m = terminaler.empty() ? 0.0 : summa / static_cast<double>(terminaler.size());
    std::vector<float> fore;
    fore.reserve(terminaler.size());
    for (int t : terminaler) fore.push_back(post(t).Flode);
    for (int t : terminaler) {
      ISektion(kbl, t, [&] {
        Sektionspost& s = post(t);
        const auto f = Anpassningsfaktor(p, m, Overskott(s), s.Strackmotst);
        if (f) SkalaTerminal(s, *f * s.Flode);
      });
    }
    BeraknaSektioner(kbl, allman, val, false);

    // Keep the network's total at its design value.
    const double q = kbl.back().BerFlode;
    if (std::fabs(qd - q) > kFlodesTolerans && q != 0.0) {
      for (int t : terminaler)
        ISektion(kbl, t, [&] { SkalaTerminal(post(t), post(t).Flode * qd / q); });
    }
    const Berakningsutfall berakning = BeraknaSektioner(kbl, allman, val, false);
    p = kbl.back().Totaltryck;
    if (steg) steg(iteration, kbl);
    utfall.tryckskillnad = 0.0;
    utfall.flodesandring = 0.0;
    for (std::size_t i = 0; i < terminaler.size(); ++i) {
      const Sektionspost& s = post(terminaler[i]);
      utfall.tryckskillnad = std::max(utfall.tryckskillnad, Overskott(s));
      utfall.flodesandring =
          std::max(utfall.flodesandring, std::fabs(static_cast<double>(s.Flode) - fore[i]));
    }

    if (berakning.allaSpjallKlarar) {
      utfall.balanserad = true;
      meddela(iteration, Anpassningslage::Balanserad);
      return utfall;
    }
    meddela(iteration, Anpassningslage::Pagar);
  }
}

}  // namespace duktron
