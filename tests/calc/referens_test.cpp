// The calculation run, the flow adaptation and the material list against a
// record-by-record reference: the same algorithms written the slow way, on
// files of encoded records that are read and written one record at a time
// wherever the original program reads and writes them. Every value a later
// section or pass reads is thus the stored 32-bit float, every scan runs
// over the records in file order, and every lookup in the material list
// starts at its first item. The engine, with its maps and direct walks,
// must give the same bytes on random networks of every kind.
//
// The reference takes over what the engine decided where the original has
// no answer or no end, and nothing else: a value a 32-bit field cannot hold
// stops the run, a new setting of the last section's damper needs one more
// sweep, the sweeps and the walks up a branch are bounded and stop the run
// past their bound, and a terminal without own drop or without flow keeps
// its flow in the adaptation.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "actions/berakning.h"
#include "calc/calcl.h"
#include "calc/element.h"
#include "calc/mtrlberl.h"
#include "calc/natbyggare.h"
#include "calc/realflow.h"
#include "data/dimension.h"
#include "data/fel.h"
#include "data/filer.h"
#include "data/poster.h"
#include "data/taltext.h"
#include "data/text1252.h"
#include "stod/testkatalog.h"

using namespace duktron;
using duktron::test::Natbyggare;
using duktron::test::Testkatalog;

namespace {

// A file of fixed records, read and written one whole record at a time.
// A record read is what its bytes decode to; as decoding is deterministic,
// each record's decoded form is kept beside its bytes and renewed whenever
// the record is written, so a read need not decode again.
template <class Post>
class Postfil {
 public:
  Postfil() = default;
  explicit Postfil(const std::vector<Post>& poster) {
    for (const Post& p : poster) Skriv(Antal(), p);
  }
  int Antal() const { return static_cast<int>(lasta_.size()); }
  const Post& Las(int k) const {
    if (k < 0 || k >= Antal()) throw IOFel("läsning bortom filens slut");
    return lasta_[static_cast<std::size_t>(k)];
  }
  // Writing just behind the last record extends the file.
  void Skriv(int k, const Post& p) {
    if (k < 0 || k > Antal()) throw IOFel("skrivning bortom filens slut");
    if (k == Antal()) {
      bytes_.resize(bytes_.size() + Post::kStorlek);
      lasta_.emplace_back();
    }
    const std::size_t plats = static_cast<std::size_t>(k) * Post::kStorlek;
    Koda(p, bytes_.data() + plats);
    Avkoda(bytes_.data() + plats, lasta_[static_cast<std::size_t>(k)]);
  }
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::vector<Post> lasta_;
};

using Sektionsfilref = Postfil<Sektionspost>;
using Allmanfilref = Postfil<Allmanpost>;
using Materialfilref = Postfil<Materialpost>;

// ---------------------------------------------------------------------------
// The reference run.

// A result stored into a 32-bit field; what it cannot hold stops the run.
float Lagrat(double v) {
  if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(FLT_MAX))
    throw AritmetikFel("värdet ryms inte i fältet");
  return static_cast<float>(v);
}

// Whole Pa cut towards zero, held within 16 bits.
std::int16_t Kapat16(double v) {
  return static_cast<std::int16_t>(std::clamp(std::trunc(v), -32768.0, 32767.0));
}

constexpr double kMinsta = 0.1;  // Pa: smaller surpluses are not distributed

// ---- The duct formulas that depend on the free cross-section, written out
// here rather than taken from the engine: a reference that shares the
// engine's area cannot see a mistake in it. Only the dimension's reading,
// the friction factor of a Reynolds number and the makes' table are shared.

// Free sides in mm; none left stops the run.
Dimensionsmatt RefFria(std::string_view dimension, int isolering) {
  Dimensionsmatt d = LasDimension(dimension);
  d.bredd -= 2 * isolering;
  d.hojd -= 2 * isolering;
  if (!(d.bredd > 0) || (d.rektangular && !(d.hojd > 0)))
    throw AritmetikFel("fri tvärsnittsarea är noll");
  return d;
}

// A = (W - 2i) x (H - 2i) / 1 000 000, or pi x (D - 2i)^2 / 4 / 1 000 000.
double RefArea(std::string_view dimension, int isolering) {
  const Dimensionsmatt f = RefFria(dimension, isolering);
  if (f.rektangular) return f.bredd * f.hojd / 1000000.0;
  return std::numbers::pi * (f.bredd * f.bredd) / 4.0 / 1000000.0;
}

// v = Q / 1000 / A.
double RefHast(std::string_view dimension, int isolering, double q) {
  return q / 1000.0 / RefArea(dimension, isolering);
}

// R = lambda / d x rho x v^2 / 2 + e x v^2 / 2, with a rectangular duct's
// sides in metres multiplied for its area.
double RefFriktionR(std::string_view dimension, int isolering, double ytrahet, double q,
                    const Luftdata& luft, const Kanaldata& kanaldata) {
  const Dimensionsmatt f = RefFria(dimension, isolering);
  const double k = ytrahet / 1000.0;
  double d, a, e = 0.0;
  if (f.rektangular) {
    const double sa = f.bredd / 1000.0;
    const double sb = f.hojd / 1000.0;
    a = sa * sb;
    d = 2.0 * sa * sb / (sa + sb);
  } else {
    d = f.bredd / 1000.0;
    a = std::numbers::pi * (f.bredd * f.bredd) / 4.0 / 1000000.0;
    for (const Kanalrad& rad : kanaldata)
      if (isolering == 0 && rad.dimension == dimension) {
        e = rad.tillagg;
        break;
      }
  }
  const double v = q / 1000.0 / a;
  const double re = (q / 1000.0 * d) / (a * luft.viskositet);
  return Friktionsfaktor(re, k, d) / d * luft.densitet * v * v / 2.0 + e * v * v / 2.0;
}

// Bends: rectangular g = 1.91 ln Qs - 1.93 ln A, hard e^(g - 0.916) and soft
// e^(g - 1.2) each; circular 10^(-0.7896 - 1.9394 log10 A + 1.8032 log10 Qs).
double RefBojMotst(std::string_view dimension, int isolering, double q, double cirk, double hard,
                   double mjuk) {
  const double a = RefArea(dimension, isolering);
  const double qs = q / 1000.0;
  if (LasDimension(dimension).rektangular) {
    const double g = 1.91 * std::log(qs) - 1.93 * std::log(a);
    double motst = 0.0;
    if (hard > 0) motst += hard * std::exp(g - 0.916);
    if (mjuk > 0) motst += mjuk * std::exp(g - 1.2);
    return motst;
  }
  return cirk * std::pow(10.0, -0.7896 - 1.9394 * std::log10(a) + 1.8032 * std::log10(qs));
}

class Referensberakning {
 public:
  Referensberakning(Sektionsfilref& sek, Allmanfilref& allm, const Berakningsval& val)
      : sek_(sek), allm_(allm), val_(val), n_(sek.Antal() - 1) {}

  Berakningsutfall Kor(bool normal, Materialfilref* material) {
    if (n_ < 1) throw IOFel("inga sträckor");
    Pass1();
    Pass2();
    Berakningsutfall u;
    u.allaSpjallKlarar = Pass3(u.antalSvep);
    Pass4(normal);
    Pass5();
    if (normal) Material(*material);
    return u;
  }

 private:
  // Flows from the terminals towards the fan, velocity, friction and single
  // losses. The air data and the end pressure are read once, here.
  void Pass1() {
    const Allmanpost a = allm_.Las(0);
    slutTryck_ = a.SlutTryck;
    luft_ = {a.Densitet, a.Viskositet};
    const int fabrikat =
        val_.fabrikat >= 0 ? val_.fabrikat : (std::nearbyint(a.Fabrikat) == 100.0f ? 1 : 0);
    const Kanaldata& kanaldata = KanaldataFor(fabrikat);
    for (int p = 1; p <= n_; ++p) {
      Sektionspost post = sek_.Las(p);
      double flode;
      if (post.Andstracka == 1) {
        flode = post.Flode;
      } else {
        double summa = 0.0;
        for (int j = 1; j <= n_; ++j) {
          const Sektionspost& matare = sek_.Las(j);
          if (matare.SlutNr == post.StartNr) summa += matare.BerFlode;
        }
        post.Flode = Lagrat(summa);
        flode = summa;
      }
      // The design flow goes on unrounded: only what is stored is a float.
      const double q = flode * post.RedFakt;
      post.BerFlode = Lagrat(q);
      post.Hast = Lagrat(RefHast(post.Dimension, post.Isolering, q));
      post.RVarde = q != 0.0 ? Lagrat(RefFriktionR(post.Dimension, post.Isolering, post.Ytrahet, q,
                                                   luft_, kanaldata))
                             : 0.0f;
      post.Kanaltryck = Lagrat(static_cast<double>(post.Langd) * post.RVarde);
      post.Stotmotst =
          q != 0.0
              ? Lagrat(RefBojMotst(post.Dimension, post.Isolering, q, post.CirkBoj,
                                   post.RektHard, post.RektMjuk) +
                       static_cast<double>(post.KSI) * luft_.densitet * post.Hast * post.Hast / 2.0)
              : 0.0f;
      sek_.Skriv(p, post);
    }
  }

  // The transition into the continuation (the last record from p on that
  // starts where p ends), then the section's own drop.
  void Pass2() {
    const char system = static_cast<char>(allm_.Las(0).SystemTyp);
    for (int p = 1; p <= n_; ++p) {
      Sektionspost post = sek_.Las(p);
      int c = 0;
      for (int k = p; k <= n_; ++k)
        if (sek_.Las(k).StartNr == post.SlutNr) c = k;
      if (c != 0 && post.Hast != 0.0f) {
        const Sektionspost& fort = sek_.Las(c);
        if (fort.Hast != 0.0f)
          post.Stotmotst =
              Lagrat(static_cast<double>(post.Stotmotst) +
                     OvergMotst(post.Overgkod, system, post.Hast,
                                RefArea(post.Dimension, post.Isolering), fort.Hast,
                                RefArea(fort.Dimension, fort.Isolering), luft_.densitet));
      }
      post.Strackmotst = Lagrat(static_cast<double>(post.Stotmotst) + post.Kanaltryck +
                                post.Specmotst + post.MinStryp);
      sek_.Skriv(p, post);
    }
  }

  // Totals, throttling and the lift to the end pressure, on working tables
  // filled from the file once.
  bool Pass3(int& antalSvep) {
    const auto n1 = static_cast<std::size_t>(n_) + 1;
    start_.assign(n1, {});
    slut_.assign(n1, {});
    spjall_.assign(n1, false);
    terminal_.assign(n1, false);
    dp_.assign(n1, 0.0);
    omrade_.assign(n1, 0);
    strypning_.assign(n1, 0.0);
    total_.assign(n1, 0.0);
    for (int k = 1; k <= n_; ++k) {
      const Sektionspost& p = sek_.Las(k);
      start_[Ix(k)] = p.StartNr;
      slut_[Ix(k)] = p.SlutNr;
      spjall_[Ix(k)] = !p.Spjall.empty();
      terminal_[Ix(k)] = p.Andstracka == 1;
      dp_[Ix(k)] = p.Strackmotst;
      omrade_[Ix(k)] = std::max(p.MaxStryp - p.MinStryp, 0);
    }
    const long grans = 4L * n_ + 100;
    for (long svep = 1;; ++svep) {
      if (svep > grans) throw AritmetikFel("strypningen blir inte stabil");
      Svep();
      if (!instabil_) {
        antalSvep = static_cast<int>(svep);
        break;
      }
    }
    bool allaKlarar = true;
    for (int i = 1; i <= n_; ++i) {
      Sektionspost p = sek_.Las(i);
      p.Totaltryck = Lagrat(total_[Ix(i)]);
      p.Stryp = Lagrat(strypning_[Ix(i)]);
      if (omrade_[Ix(i)] < std::nearbyint(strypning_[Ix(i)])) {
        p.StrypStatus = "Går ej";
        allaKlarar = false;
      } else {
        p.StrypStatus.clear();
      }
      sek_.Skriv(i, p);
    }
    Allmanpost a = allm_.Las(0);
    a.BerKlar = 1;
    allm_.Skriv(0, a);
    return allaKlarar;
  }

  void Svep() {
    std::fill(total_.begin(), total_.end(), 0.0);
    instabil_ = false;
    for (int i = 1; i <= n_; ++i) {
      const auto u = Ix(i);
      if (terminal_[u]) {
        total_[u] = dp_[u] + strypning_[u];
        continue;
      }
      std::vector<int> matare;
      for (int k = 1; k <= i; ++k)
        if (slut_[Ix(k)] == start_[u]) matare.push_back(k);
      // The most resistant feeder, the earlier on equal totals. A section
      // that nothing before it feeds (only in files the check refuses) adds
      // nothing, as in the engine.
      int m = 0;
      for (int k : matare)
        if (m == 0 || total_[Ix(k)] > total_[Ix(m)]) m = k;
      total_[u] = dp_[u] + strypning_[u] + (m == 0 ? 0.0 : total_[Ix(m)]);
      for (int f : matare) {
        if (f == m) continue;
        double overskott = total_[Ix(m)] - total_[Ix(f)];
        FordelaStryp(overskott, f);
      }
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
          // The engine's decision: the lifted total must be written, so a
          // new setting here needs one more sweep.
          if (std::fabs(strypning_[u] - fore) >= kMinsta) instabil_ = true;
        }
        // Every feeder in turn gets what is left: the first takes it all.
        for (int f : matare) FordelaStryp(overskott, f);
      }
    }
  }

  // Gives the surplus to the branch that starts at t; what is given is
  // taken from `overskott`.
  void FordelaStryp(double& overskott, int t) {
    if (overskott < kMinsta) return;
    if (terminal_[Ix(t)]) {
      strypning_[Ix(t)] += overskott;
      overskott = 0.0;
      instabil_ = true;
      return;
    }
    int steg = 0;
    while (overskott > kMinsta) {
      if (++steg > n_ + 1) throw AritmetikFel("grenen uppströms är en slinga");
      instabil_ = true;
      const auto u = Ix(t);
      if (spjall_[u] && terminal_[u]) {
        strypning_[u] += overskott;
        overskott = 0.0;
      } else if (spjall_[u]) {
        if (strypning_[u] + overskott > omrade_[u]) {
          overskott = strypning_[u] + overskott - omrade_[u];
          strypning_[u] = omrade_[u];
          int sista = 0;
          for (int k = 1; k <= n_; ++k)
            if (slut_[Ix(k)] == start_[u]) sista = k;
          if (sista == 0) throw AritmetikFel("ingen sträcka matar sträckan");
          t = sista;
        } else {
          strypning_[u] += overskott;
          overskott = 0.0;
        }
      } else {
        const int ny = UppstromsTillSpjall(t);
        if (terminal_[Ix(ny)]) {
          strypning_[Ix(ny)] += overskott;
          overskott = 0.0;
        } else if (ny == t) {
          throw AritmetikFel("varken spjäll eller ändsträcka uppströms");
        }
        t = ny;
      }
    }
  }

  int UppstromsTillSpjall(int t) const {
    int aktuell = t;
    for (int n = t; n >= 1; --n) {
      if (slut_[Ix(n)] == start_[Ix(aktuell)]) {
        aktuell = n;
        if (spjall_[Ix(aktuell)]) break;
      }
    }
    return aktuell;
  }

  // The dimensioning path: the terminal whose way to the fan, followed by
  // one scan down the file, needs the least throttling.
  void Pass4(bool normal) {
    const double rot = sek_.Las(n_).Totaltryck;
    int basta = 0;
    double bastaSumma = 0.0;
    for (int i = 1; i <= n_; ++i) {
      const Sektionspost& terminal = sek_.Las(i);
      if (terminal.Andstracka != 1) continue;
      double summa = strypning_[Ix(i)];
      std::string slut = terminal.SlutNr;
      for (int k = i; k <= n_; ++k) {
        const Sektionspost& p = sek_.Las(k);
        if (p.StartNr != slut) continue;
        slut = p.SlutNr;
        if (p.Stryp > 0.0f) summa += p.Stryp;
      }
      if (summa < rot && (basta == 0 || summa < bastaSumma)) {
        basta = i;
        bastaSumma = summa;
      }
    }
    if (basta == 0) basta = 1;
    const Sektionspost p = sek_.Las(basta);
    Allmanpost a = allm_.Las(0);
    if (normal) {
      a.DimVag = p.StartNr + " - " + p.SlutNr;
      a.DimVagNr = static_cast<std::int16_t>(basta);
    } else {
      a.DimVagBl = p.StartNr + " - " + p.SlutNr;
      a.DimVagNrBl = static_cast<float>(basta);
    }
    allm_.Skriv(0, a);
  }

  // Surfaces of the outer dimensions and the leakage at each section's
  // total pressure.
  void Pass5() {
    double cirk = 0.0;
    double rekt = 0.0;
    double laeck = 0.0;
    for (int p = 1; p <= n_; ++p) {
      const Sektionspost& post = sek_.Las(p);
      const std::string_view d = DimGrund(post.Dimension);
      const double tryck = post.Totaltryck == 0.0f
                               ? 0.0
                               : std::pow(std::fabs(static_cast<double>(post.Totaltryck)), 0.65);
      const auto stj = d.find('*');
      if (stj != std::string_view::npos) {
        const double w = Heltal(d.substr(0, stj));
        const double h = Heltal(d.substr(stj + 1));
        const double yta = (2.0 * w + 2.0 * h) / 1000.0 * post.Langd;
        rekt += yta;
        laeck += yta * val_.laeck.rekt * tryck;
      } else {
        const double yta = std::numbers::pi * Heltal(d) / 1000.0 * post.Langd;
        cirk += yta;
        laeck += yta * val_.laeck.cirk * tryck;
      }
      Lagrat(cirk);
      Lagrat(rekt);
      Lagrat(laeck);
    }
    Allmanpost a = allm_.Las(0);
    a.YtaCirk = Lagrat(cirk);
    a.YtaRekt = Lagrat(rekt);
    a.Laeckage = Lagrat(laeck);
    allm_.Skriv(0, a);
  }

  static double Heltal(std::string_view t) {
    const auto v = LasHeltal(t);
    if (!v) throw KonverteringsFel("inget heltal");
    return static_cast<double>(*v);
  }

  // ---- The material list, every lookup a scan from its first item.

  void Material(Materialfilref& m) {
    static const char* const kSerie[] = {"63",  "80",  "100", "125", "160", "200",  "250",
                                         "315", "400", "500", "630", "800", "1000", "1250"};
    const Allmanpost a = allm_.Las(0);
    const bool punkt = val_.decimalPunkt;
    auto suffix = [&](const Sektionspost& s) {
      const std::string r = DecimalFormat(Fast(s.Ytrahet, 3), punkt);
      if (s.Isolering <= 0) return r != DecimalFormat(a.YtrahetKanal, punkt) ? " /" + r : "";
      std::string t = " -" + std::to_string(s.Isolering);
      if (r != DecimalFormat(a.YtrahetIsol, punkt)) t += " /" + r;
      return t;
    };
    auto lagg = [&](const std::string& typ, const std::string& text, float mangd,
                    const char* enhet) {
      Materialpost p;
      p.Typ = typ;
      p.Benamning = text;
      p.Mangd = mangd;
      p.Enhet = enhet;
      m.Skriv(m.Antal(), p);
    };
    auto serie = [&](const std::string& typ, const char* enhet, const std::string& suf) {
      for (const char* dim : kSerie) lagg(typ, dim + suf, 0.0f, enhet);
    };
    auto sok = [&](const std::function<bool(const Materialpost&)>& villkor) {
      for (int r = 0; r < m.Antal(); ++r)
        if (villkor(m.Las(r))) return r;
      return -1;
    };
    auto cirk = [&](const std::string& text) {
      return sok([&](const Materialpost& p) { return p.Typ == "Cirk" && p.Benamning == text; });
    };
    auto slag = [&](const std::string& spjall, const std::string& text) {
      return sok([&](const Materialpost& p) {
        return p.Benamning == text && LikaUtanSkiftlage(p.Typ, spjall);
      });
    };
    auto rektangular = [](const Sektionspost& s) {
      return s.Dimension.find('*') != std::string::npos;
    };

    serie("Cirk", "m", "");
    for (int k = 1; k <= n_; ++k) {
      const Sektionspost& s = sek_.Las(k);
      if (rektangular(s)) continue;
      const std::string suf = suffix(s);
      const std::string namn = s.Dimension + suf;
      if (cirk(namn) >= 0) continue;
      if (cirk(s.Dimension) >= 0) {
        serie("Cirk", "m", suf);
        if (cirk(namn) < 0) lagg("Cirk", namn, 0.0f, "m");
      } else {
        lagg("Cirk", namn, 0.0f, "m");
      }
    }
    for (int k = 1; k <= n_; ++k) {
      const Sektionspost& s = sek_.Las(k);
      if (!rektangular(s)) continue;
      const auto stj = s.Dimension.find('*');
      const std::string b = s.Dimension.substr(0, stj);
      const std::string h = s.Dimension.substr(stj + 1);
      const std::string par = TillCp1252(h) > TillCp1252(b) ? h + "*" + b : b + "*" + h;
      const std::string namn = KapadText(par + suffix(s), 25);
      const int r =
          sok([&](const Materialpost& p) { return p.Typ == "Rekt" && p.Benamning == namn; });
      if (r >= 0) {
        Materialpost p = m.Las(r);
        p.Mangd = Lagrat(static_cast<double>(p.Mangd) + s.Langd);
        m.Skriv(r, p);
      } else {
        lagg("Rekt", namn, s.Langd, "m");
      }
    }
    for (int k = 1; k <= n_; ++k) {
      const Sektionspost& s = sek_.Las(k);
      if (rektangular(s)) continue;
      const std::string namn = s.Dimension + suffix(s);
      const int r = sok([&](const Materialpost& p) { return p.Benamning == namn; });
      if (r < 0) continue;
      Materialpost p = m.Las(r);
      p.Mangd = Lagrat(static_cast<double>(p.Mangd) + s.Langd);
      m.Skriv(r, p);
    }
    for (int k = 1; k <= n_; ++k) {
      const Sektionspost& s = sek_.Las(k);
      if (s.Spjall.empty()) continue;
      serie(s.Spjall, "st", "");
      break;
    }
    for (int k = 1; k <= n_; ++k) {
      const Sektionspost& s = sek_.Las(k);
      if (s.Spjall.empty() || slag(s.Spjall, s.Dimension) >= 0) continue;
      if (sok([&](const Materialpost& p) { return LikaUtanSkiftlage(p.Typ, s.Spjall); }) < 0)
        serie(s.Spjall, "st", "");
      lagg(s.Spjall, s.Dimension, 0.0f, "st");
    }
    for (int k = 1; k <= n_; ++k) {
      const Sektionspost& s = sek_.Las(k);
      if (s.Spjall.empty()) continue;
      const int r = slag(s.Spjall, s.Dimension);
      if (r < 0) continue;
      Materialpost p = m.Las(r);
      p.Mangd = Lagrat(static_cast<double>(p.Mangd) + 1.0);
      m.Skriv(r, p);
    }
  }

  static std::size_t Ix(int k) { return static_cast<std::size_t>(k); }

  Sektionsfilref& sek_;
  Allmanfilref& allm_;
  const Berakningsval& val_;
  const int n_;
  double slutTryck_ = 0.0;
  Luftdata luft_;
  std::vector<std::string> start_, slut_;
  std::vector<bool> spjall_, terminal_;
  std::vector<double> dp_, strypning_, total_;
  std::vector<int> omrade_;
  bool instabil_ = false;
};

Berakningsutfall ReferensNat(Sektionsfilref& sek, Allmanfilref& allm, Materialfilref* material,
                             const Berakningsval& val, bool normal) {
  return Referensberakning(sek, allm, val).Kor(normal, material);
}

// The flow adaptation on a copy of the section file. Given up, the copy is
// left as the last iteration wrote it (the caller deletes it).
struct Referensanpassning {
  Sektionsfilref kbl;
  int iterationer = 0;
  bool balanserad = false;
};

// A terminal's new flow and the resistances that follow its square.
void Skala(Sektionspost& t, double nytt) {
  if (t.Flode == 0.0f) return;
  const double flode = t.Flode;
  const float lagrat = Lagrat(nytt);
  const double k = nytt * nytt / (flode * flode);
  if (!std::isfinite(k)) throw AritmetikFel("oändlig skalfaktor");
  t.Specmotst = Lagrat(k * t.Specmotst);
  t.MinStryp = Kapat16(k * t.MinStryp);
  t.MaxStryp = Kapat16(k * t.MaxStryp);
  t.Flode = lagrat;
}

Referensanpassning ReferensAnpassning(const Sektionsfilref& kd2, Allmanfilref& allm,
                                      int maxIteration, const Berakningsval& val) {
  Referensanpassning r;
  for (int k = 0; k < kd2.Antal(); ++k) r.kbl.Skriv(k, kd2.Las(k));
  const int n = r.kbl.Antal() - 1;
  const double qd = r.kbl.Las(n).BerFlode;
  double p = r.kbl.Las(n).Totaltryck;
  auto overskott = [](const Sektionspost& t) {
    const double over = static_cast<double>(t.Stryp) - (t.MaxStryp - t.MinStryp);
    return over > 0.0 ? over : 0.0;
  };
  for (int varv = 1;; ++varv) {
    if (varv > maxIteration) {
      r.iterationer = maxIteration;
      return r;
    }
    r.iterationer = varv;
    double summa = 0.0;
    int antal = 0;
    for (int t = 1; t <= n; ++t) {
      const Sektionspost& s = r.kbl.Las(t);
      if (s.Andstracka != 1) continue;
      summa += p - overskott(s);
      ++antal;
    }
    const double m = antal == 0 ? 0.0 : summa / antal;
    for (int t = 1; t <= n; ++t) {
      Sektionspost s = r.kbl.Las(t);
      if (s.Andstracka != 1 || s.Strackmotst == 0.0f) continue;
      const double d = p - overskott(s);
      const double e = d - s.Strackmotst;
      const double f = std::sqrt(std::fabs((m - e) / (d - e)));
      Skala(s, f * s.Flode);
      r.kbl.Skriv(t, s);
    }
    ReferensNat(r.kbl, allm, nullptr, val, false);
    // The total correction scales as the adaptation does, k from the
    // squares of the flows.
    const double q = r.kbl.Las(n).BerFlode;
    if (std::fabs(qd - q) > 0.5) {
      for (int t = 1; t <= n; ++t) {
        Sektionspost s = r.kbl.Las(t);
        if (s.Andstracka != 1) continue;
        Skala(s, s.Flode * qd / q);
        r.kbl.Skriv(t, s);
      }
    }
    const Berakningsutfall u = ReferensNat(r.kbl, allm, nullptr, val, false);
    p = r.kbl.Las(n).Totaltryck;
    if (u.allaSpjallKlarar) {
      r.balanserad = true;
      return r;
    }
  }
}

// ---------------------------------------------------------------------------
// Random networks.

struct Natform {
  int antal;
  int grenar;                 // most feeders of a junction; 1 draws a chain
  bool udda = false;          // sections out of order, shared start numbers, wrong flags
  bool trangaSpjall = false;  // most dampers short of range
};

struct Slumpnat {
  Sektionsfil sektioner;  // as the file holds them
  Allmanpost allman;
  Berakningsval val;
};

Slumpnat Rita(const Natform& form, unsigned fro) {
  std::mt19937 slump(fro);
  auto tal = [&](double a, double b) {
    return std::uniform_real_distribution<double>(a, b)(slump);
  };
  auto heltal = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(slump); };
  auto chans = [&](double p) { return tal(0, 1) < p; };
  auto valj = [&](const auto& lista) {
    return lista[static_cast<std::size_t>(heltal(0, static_cast<int>(std::size(lista)) - 1))];
  };

  // The plant.
  Allmanpost allman = duktron::test::TestAllman();
  allman.SystemTyp = chans(0.5) ? 'T' : 'F';
  allman.Fabrikat = chans(0.5) ? kFabrikatForsta : kFabrikatAndra;
  const Luftdata luft = LuftDataBer(tal(-10, 40));
  allman.Densitet = static_cast<float>(luft.densitet);
  allman.Viskositet = static_cast<float>(luft.viskositet);
  allman.SlutTryck = chans(0.3) ? 0.0f : static_cast<float>(std::round(tal(0, 700) * 10) / 10);
  static const std::pair<const char*, const char*> kStandardYtrahet[] = {
      {"0.025", "0.900"}, {"0.15", "0.9"}, {"0.100", "3.000"}};
  std::tie(allman.YtrahetKanal, allman.YtrahetIsol) = valj(kStandardYtrahet);
  const float ytrahetKanal = static_cast<float>(LasTal(allman.YtrahetKanal, true).value());
  const float ytrahetIsol = static_cast<float>(LasTal(allman.YtrahetIsol, true).value());
  Berakningsval val;
  val.decimalPunkt = chans(0.6);
  if (chans(0.3)) val.laeck = {tal(0.001, 0.02), tal(0.001, 0.05)};
  if (chans(0.15)) val.fabrikat = heltal(0, 1);

  // The tree: section 0 at the fan, every later one feeding an earlier one.
  const int antal = form.antal;
  std::vector<int> forald(static_cast<std::size_t>(antal), -1);
  std::vector<int> barn(static_cast<std::size_t>(antal), 0);
  const double djup = tal(0.1, 0.8);
  for (int k = 1; k < antal; ++k) {
    int f = k - 1;
    if (form.grenar > 1) {
      do {
        f = chans(djup) ? k - 1 : heltal(0, k - 1);
      } while (barn[static_cast<std::size_t>(f)] >= form.grenar);
    }
    forald[static_cast<std::size_t>(k)] = f;
    ++barn[static_cast<std::size_t>(f)];
  }
  // Terminal flows and what every section carries, for sizing.
  std::vector<double> flode(static_cast<std::size_t>(antal), 0.0);
  for (int k = antal - 1; k >= 0; --k) {
    const auto u = static_cast<std::size_t>(k);
    if (barn[u] == 0) flode[u] = chans(0.2) ? 100.0 / 3.0 : std::round(tal(8, 400) * 10) / 10;
    if (k > 0) flode[static_cast<std::size_t>(forald[u])] += flode[u];
  }
  // File order: any order that puts every section after its feeders.
  std::vector<int> ordning;
  std::vector<int> kvar(barn);
  std::vector<int> klara;
  for (int k = 0; k < antal; ++k)
    if (barn[static_cast<std::size_t>(k)] == 0) klara.push_back(k);
  while (!klara.empty()) {
    const auto i = static_cast<std::size_t>(heltal(0, static_cast<int>(klara.size()) - 1));
    const int k = klara[i];
    klara[i] = klara.back();
    klara.pop_back();
    ordning.push_back(k);
    if (k > 0 && --kvar[static_cast<std::size_t>(forald[static_cast<std::size_t>(k)])] == 0)
      klara.push_back(forald[static_cast<std::size_t>(k)]);
  }

  static const int kSerie[] = {63,  80,  100, 125, 160, 200,  250,
                               315, 400, 500, 630, 800, 1000, 1250};
  static const int kHojd[] = {100, 150, 200, 250, 300, 400, 500, 600, 800, 1000};
  static const std::int16_t kKoder[] = {0,  1,  2,  3,  4, 5, 6, 11, 12,
                                        13, 14, 15, 16, 0, 1, 2, 7,  17};
  static const char* const kTerminalSpjall[] = {"SPI", "spi", "Spi", "IRIS", "Ej Spjäll", "DON"};
  static const char* const kSpjall[] = {"IRIS", "iris", "SPJ", "SPI", "cirk"};
  const double andelRekt = valj(std::array{0.0, 0.3, 0.7, 1.0});
  const double andelIsolerad = valj(std::array{0.0, 0.2, 0.5});
  const char* prefix = valj(std::array{"N", "", "1.", "Nod-"});
  auto nod = [&](int k) { return k < 0 ? std::string("FLAKT") : prefix + std::to_string(k); };

  Natbyggare b(allman);
  for (int k : ordning) {
    const auto u = static_cast<std::size_t>(k);
    const bool terminal = barn[u] == 0;
    const std::int16_t isolering =
        chans(andelIsolerad) ? valj(std::array<std::int16_t, 3>{20, 25, 50}) : 0;
    // Sized for 2 to 8 m/s in the free section.
    const double area = flode[u] / 1000.0 / tal(2, 8);
    std::string dim;
    if (chans(andelRekt)) {
      const int h = valj(kHojd);
      const int w = std::max(h / 2, static_cast<int>(std::ceil(area * 1e6 / h / 50.0)) * 50);
      dim = std::to_string(w + 2 * isolering) + "*" + std::to_string(h + 2 * isolering);
      if (chans(0.3))
        dim = std::to_string(h + 2 * isolering) + "*" + std::to_string(w + 2 * isolering);
    } else {
      const double d = std::sqrt(4.0 * area / std::numbers::pi) * 1000.0 + 2 * isolering;
      int dm = 1600;
      for (int s : kSerie)
        if (s >= d) {
          dm = s;
          break;
        }
      if (chans(0.15)) dm = static_cast<int>(std::ceil(d / 10.0)) * 10 + 10;
      dim = std::to_string(dm);
    }
    if (chans(0.05)) dim += valj(std::array{"-ISO", "/B"});

    Sektionspost& p = b.Strak(
        nod(k), nod(forald[u]), dim, static_cast<float>(std::round(tal(0.5, 25) * 10) / 10),
        terminal ? static_cast<float>(flode[u]) : static_cast<float>(std::round(tal(0, 500))));
    p.Isolering = isolering;
    p.Ytrahet = isolering > 0 ? ytrahetIsol : ytrahetKanal;
    if (chans(0.25)) p.Ytrahet = valj(std::array{0.05f, 0.15f, 0.5f, 1.0f, 3.0f});
    if (dim.find('*') == std::string::npos) {
      p.CirkBoj = valj(std::array{0.0f, 0.0f, 0.5f, 1.0f, 1.3f, 2.0f, 3.0f});
    } else {
      p.RektHard = valj(std::array{0.0f, 0.0f, 0.5f, 1.0f, 2.0f});
      p.RektMjuk = valj(std::array{0.0f, 0.0f, 0.3f, 1.0f});
    }
    p.Overgkod = valj(kKoder);
    if (chans(0.3)) p.KSI = static_cast<float>(std::round(tal(0.1, 3) * 100) / 100);
    if (chans(terminal ? 0.6 : 0.2))
      p.Specmotst = static_cast<float>(std::round(tal(1, 80) * 10) / 10);
    if (chans(0.3))
      p.RedFakt = chans(0.5) ? valj(std::array{0.6f, 0.75f, 0.8f, 0.85f, 0.9f})
                             : static_cast<float>(tal(0.5, 1));
    if (terminal && chans(0.03)) p.RedFakt = 0.0f;
    if (chans(0.2)) p.Info = "Plan " + std::to_string(heltal(1, 9));
    const bool litetOmrade = chans(form.trangaSpjall ? 0.6 : 0.3);
    auto omrade = [&] {
      return static_cast<std::int16_t>(litetOmrade ? heltal(0, 12) : heltal(40, 300));
    };
    if (terminal && !chans(0.04)) {
      const std::int16_t min = static_cast<std::int16_t>(heltal(0, 30));
      Natbyggare::Spjall(p, valj(kTerminalSpjall), min, static_cast<std::int16_t>(min + omrade()));
    } else if (!terminal && chans(0.2)) {
      const std::int16_t min = static_cast<std::int16_t>(heltal(0, 20));
      Natbyggare::Spjall(p, valj(kSpjall), min, static_cast<std::int16_t>(min + omrade()));
    }
  }
  b.allman = allman;
  Sektionsfil s = b.Sektioner();
  if (form.udda) {
    const int n = static_cast<int>(s.size()) - 1;
    auto post = [&](int k) -> Sektionspost& { return s[static_cast<std::size_t>(k)]; };
    // A section out of its order.
    if (chans(0.35)) std::swap(post(heltal(1, n)), post(heltal(1, n)));
    for (int varv = heltal(0, 2); varv > 0 && n > 2; --varv) {
      // Two sections that start at the same node, without a section
      // ending where it starts.
      const int a = heltal(1, n);
      const int c = heltal(1, n);
      if (a != c && post(c).SlutNr != post(a).StartNr) post(c).StartNr = post(a).StartNr;
    }
    // A section that takes its entered flow though others feed it, or
    // rarely a terminal that does not.
    if (chans(0.35)) {
      Sektionspost& p = post(heltal(1, n));
      if (p.Andstracka == 0 || chans(0.2)) p.Andstracka = p.Andstracka == 1 ? 0 : 1;
    }
  }
  // Through the record layout, as a file would hold them.
  const Sektionsfilref fil(s);
  Slumpnat nat{{}, allman, val};
  for (int k = 0; k < fil.Antal(); ++k) nat.sektioner.push_back(fil.Las(k));
  return nat;
}

// ---------------------------------------------------------------------------
// Comparison.

std::string Tal(double v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}
std::string Hex(float v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::hex);
  return std::string(buf, r.ptr);
}

// The fields in which two section records differ.
std::string Faltskillnad(const Sektionspost& a, const Sektionspost& b) {
  std::string ut;
  auto f = [&](const char* namn, float x, float y) {
    if (std::memcmp(&x, &y, sizeof x) != 0)
      ut += std::string(" ") + namn + " " + Hex(x) + " (" + Tal(x) + ") != " + Hex(y) + " (" +
            Tal(y) + ")";
  };
  f("Flode", a.Flode, b.Flode);
  f("BerFlode", a.BerFlode, b.BerFlode);
  f("Hast", a.Hast, b.Hast);
  f("RVarde", a.RVarde, b.RVarde);
  f("Kanaltryck", a.Kanaltryck, b.Kanaltryck);
  f("Stotmotst", a.Stotmotst, b.Stotmotst);
  f("Strackmotst", a.Strackmotst, b.Strackmotst);
  f("Totaltryck", a.Totaltryck, b.Totaltryck);
  f("Stryp", a.Stryp, b.Stryp);
  f("Specmotst", a.Specmotst, b.Specmotst);
  if (a.StrypStatus != b.StrypStatus)
    ut += " StrypStatus '" + a.StrypStatus + "' != '" + b.StrypStatus + "'";
  if (a.MinStryp != b.MinStryp || a.MaxStryp != b.MaxStryp) ut += " Min/MaxStryp";
  return ut.empty() ? " (other fields)" : ut;
}

// Where the engine's records and the reference file first differ; empty
// when every byte is the same.
template <class Post>
std::string Skillnad(const std::vector<Post>& motor, const Postfil<Post>& ref, const char* fil) {
  const Postfil<Post> m(motor);
  if (m.Antal() != ref.Antal())
    return std::string(fil) + ": " + std::to_string(m.Antal()) + " records, reference " +
           std::to_string(ref.Antal());
  for (int k = 0; k < ref.Antal(); ++k) {
    const auto b = m.Bytes().begin() + static_cast<long>(k * Post::kStorlek);
    if (std::equal(b, b + static_cast<long>(Post::kStorlek),
                   ref.Bytes().begin() + static_cast<long>(k * Post::kStorlek)))
      continue;
    std::string ut = std::string(fil) + " record " + std::to_string(k) + ":";
    if constexpr (std::is_same_v<Post, Sektionspost>) {
      ut += Faltskillnad(m.Las(k), ref.Las(k));
    } else if constexpr (std::is_same_v<Post, Materialpost>) {
      ut += " engine " + m.Las(k).Typ + "/" + m.Las(k).Benamning + " " + Tal(m.Las(k).Mangd) +
            ", reference " + ref.Las(k).Typ + "/" + ref.Las(k).Benamning + " " +
            Tal(ref.Las(k).Mangd);
    } else if constexpr (std::is_same_v<Post, Allmanpost>) {
      const Allmanpost x = m.Las(k);
      const Allmanpost y = ref.Las(k);
      ut += " DimVag " + x.DimVag + "/" + y.DimVag + " DimVagBl " + x.DimVagBl + "/" + y.DimVagBl +
            " YtaCirk " + Hex(x.YtaCirk) + "/" + Hex(y.YtaCirk) + " YtaRekt " + Hex(x.YtaRekt) +
            "/" + Hex(y.YtaRekt) + " Laeckage " + Hex(x.Laeckage) + "/" + Hex(y.Laeckage);
    }
    return ut;
  }
  return {};
}

// What the random networks reached, so that a change in the drawing cannot
// quietly leave a path untried.
struct Tackning {
  int garEj = 0;     // sections whose damper is short of range
  int lyfta = 0;     // networks lifted to their end pressure
  int overSlut = 0;  // networks that need more than their end pressure
  int stoppade = 0;  // runs that stopped, in both
};

// The engine's run and the reference's on one network: both stop, or both
// write the same bytes into every file. Returns what differs.
std::string JamforKorning(const Slumpnat& nat, bool normal, Tackning& tackning) {
  Sektionsfil motor = nat.sektioner;
  Allmanpost allman = nat.allman;
  Sektionsfilref sek(nat.sektioner);
  Allmanfilref allm(std::vector<Allmanpost>{nat.allman});
  Materialfilref material;
  std::string motorFel;
  std::string refFel;
  Berakningsutfall u;
  Berakningsutfall r;
  try {
    u = BeraknaSektioner(motor, allman, nat.val, normal);
  } catch (const DuktronFel& e) {
    motorFel = e.what();
  }
  try {
    r = ReferensNat(sek, allm, &material, nat.val, normal);
  } catch (const DuktronFel& e) {
    refFel = e.what();
  }
  if (motorFel.empty() != refFel.empty())
    return "engine: " + (motorFel.empty() ? "ran" : motorFel) +
           "; reference: " + (refFel.empty() ? "ran" : refFel);
  if (!motorFel.empty()) {
    ++tackning.stoppade;
    return {};
  }
  for (int k = 1; k < sek.Antal(); ++k) tackning.garEj += !sek.Las(k).StrypStatus.empty();
  const double rot = sek.Las(sek.Antal() - 1).Totaltryck;
  if (nat.allman.SlutTryck > 0.0f && std::fabs(rot - nat.allman.SlutTryck) < 0.2)
    ++tackning.lyfta;
  else if (rot > nat.allman.SlutTryck)
    ++tackning.overSlut;
  std::string ut = Skillnad(motor, sek, "section file");
  if (ut.empty()) ut = Skillnad(std::vector<Allmanpost>{allman}, allm, "general record");
  if (ut.empty() && normal)
    ut = Skillnad(MaterialBer(motor, allman, nat.val.decimalPunkt), material, "material file");
  if (ut.empty() && (u.allaSpjallKlarar != r.allaSpjallKlarar || u.antalSvep != r.antalSvep))
    ut = "verdict " + std::to_string(u.allaSpjallKlarar) + "/" +
         std::to_string(r.allaSpjallKlarar) + ", sweeps " + std::to_string(u.antalSvep) + "/" +
         std::to_string(r.antalSvep);
  return ut;
}

}  // namespace

// The reference itself gives the worked network's results.
TEST(Referens, GivesTheWorkedExample) {
  Natbyggare b;
  Sektionspost& s1 = b.Strak("1", "3", "160", 5, 50);
  s1.CirkBoj = 1;
  s1.Overgkod = 2;
  Natbyggare::Spjall(s1, "SPI", 10, 60);
  Sektionspost& s2 = b.Strak("2", "3", "200", 8, 100);
  s2.CirkBoj = 2;
  s2.Overgkod = 1;
  Natbyggare::Spjall(s2, "SPI", 10, 60);
  b.Strak("3", "4", "250", 10);
  Sektionsfilref sek(b.Sektioner());
  Allmanfilref allm(std::vector<Allmanpost>{b.allman});
  Materialfilref material;
  ReferensNat(sek, allm, &material, {}, true);
  const char* const vantat[][5] = {{"2.49", "6.31", "19.17", "19.60", "0.43"},
                                   {"3.18", "4.21", "19.60", "19.60", "0.00"},
                                   {"3.06", "0.00", "4.76", "24.36", "0.00"}};
  for (int i = 1; i <= 3; ++i) {
    const Sektionspost p = sek.Las(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(Fast(p.Hast, 2), vantat[i - 1][0]);
    EXPECT_EQ(Fast(p.Stotmotst, 2), vantat[i - 1][1]);
    EXPECT_EQ(Fast(p.Strackmotst, 2), vantat[i - 1][2]);
    EXPECT_EQ(Fast(p.Totaltryck, 2), vantat[i - 1][3]);
    EXPECT_EQ(Fast(p.Stryp, 2), vantat[i - 1][4]);
  }
  EXPECT_EQ(allm.Las(0).DimVag, "2 - 3");
  EXPECT_EQ(allm.Las(0).DimVagNr, 2);
  EXPECT_EQ(material.Las(5).Benamning, "200");
  EXPECT_EQ(material.Las(5).Mangd, 8.0f);
}

// The design flow is worked with as computed, and only what is stored is
// rounded: a reduced terminal flow (20.6 * 0.85) and a collecting section's
// sum that a float cannot hold give the velocity of the unrounded flow.
TEST(Referens, DesignFlowIsUsedUnrounded) {
  Natbyggare b;
  b.Strak("1", "3", "200", 10, 20.6f).RedFakt = 0.85f;
  b.Strak("2", "3", "200", 10, 30.2f);
  b.Strak("3", "4", "250", 10);
  Sektionsfil s = b.Sektioner();
  Allmanpost allman = b.allman;
  BeraknaSektioner(s, allman, {}, true);
  const double terminal = static_cast<double>(20.6f) * 0.85f;
  const double summa = static_cast<double>(s[1].BerFlode) + s[2].BerFlode;
  struct Fall {
    int sektion;
    const char* dimension;
    double flode;
  };
  for (const Fall f : {Fall{1, "200", terminal}, Fall{3, "250", summa}}) {
    SCOPED_TRACE(f.sektion);
    const auto hast = [&](double q) { return static_cast<float>(RefHast(f.dimension, 0, q)); };
    ASSERT_NE(hast(f.flode), hast(static_cast<float>(f.flode)));  // the case shows the rounding
    EXPECT_EQ(s[static_cast<std::size_t>(f.sektion)].BerFlode, static_cast<float>(f.flode));
    EXPECT_EQ(s[static_cast<std::size_t>(f.sektion)].Hast, hast(f.flode));
  }
}

// Random networks of every shape: the engine's bytes are the reference's.
TEST(Referens, RunEqualsTheRecordByRecordRun) {
  struct Fall {
    Natform form;
    int natverk;
  };
  const Fall fall[] = {
      // Small trees of every branching, chains, and a few large networks.
      {{3, 2}, 10},  {{5, 2}, 10},  {{8, 3}, 10},   {{15, 5}, 8},  {{20, 6}, 10},
      {{40, 4}, 8},  {{60, 5}, 6},  {{12, 1}, 3},   {{150, 1}, 1}, {{120, 2}, 2},
      {{250, 6}, 2}, {{400, 3}, 1}, {{1000, 4}, 1},
  };
  int olika = 0;
  int antal = 0;
  Tackning tackning;
  for (const Fall& f : fall) {
    for (int i = 0; i < f.natverk && olika < 5; ++i) {
      const unsigned fro = static_cast<unsigned>(1000 * f.form.antal + 10 * f.form.grenar + i);
      const Slumpnat nat = Rita(f.form, fro);
      const std::string s = JamforKorning(nat, i % 4 != 3, tackning);
      ++antal;
      if (!s.empty()) {
        ++olika;
        ADD_FAILURE() << f.form.antal << " sections, branching " << f.form.grenar << ", seed "
                      << fro << ": " << s;
      }
    }
  }
  EXPECT_EQ(olika, 0) << "of " << antal << " networks";
  EXPECT_GE(tackning.garEj, 20);
  EXPECT_GE(tackning.lyfta, 5);
  EXPECT_GE(tackning.overSlut, 5);
  EXPECT_EQ(tackning.stoppade, 0);
}

// Files the input check would refuse or sort first: sections before their
// feeders, start numbers shared by two sections, terminal flags that
// contradict the numbers. Every scan must still find what the
// record-by-record scan finds, and where the data cannot be balanced both
// stop.
TEST(Referens, OddFilesScanAsTheRecordsDo) {
  int olika = 0;
  int antal = 0;
  Tackning tackning;
  for (unsigned i = 0; i < 160 && olika < 5; ++i) {
    const Natform form{static_cast<int>(4 + i % 22), static_cast<int>(2 + i % 5), true};
    const Slumpnat nat = Rita(form, 777000 + i);
    const std::string s = JamforKorning(nat, i % 2 == 0, tackning);
    ++antal;
    if (!s.empty()) {
      ++olika;
      ADD_FAILURE() << form.antal << " sections, seed " << 777000 + i << ": " << s;
    }
  }
  EXPECT_EQ(olika, 0) << "of " << antal << " files";
  // Most such files still calculate; the others stop in both.
  EXPECT_LT(tackning.stoppade, antal / 2);
  EXPECT_GT(tackning.stoppade, 0);
}

// The flow adaptation over networks with dampers short of range: the same
// flow-adapted file, general record, iteration count and verdict.
TEST(Referens, FlowAdaptationEqualsTheRecordByRecordAdaptation) {
  struct Fall {
    Natform form;
    int maxIteration;
    int natverk;
  };
  const Fall fall[] = {
      {{4, 2, false, true}, 20, 4},  {{7, 3, false, true}, 20, 4},  {{12, 6, false, true}, 3, 3},
      {{20, 4, false, true}, 20, 3}, {{30, 1, false, true}, 20, 1}, {{45, 5, false, true}, 1, 2},
      {{60, 3, false, true}, 20, 2},
  };
  int medGarEj = 0;
  int balanserade = 0;
  int olika = 0;
  for (const Fall& f : fall) {
    for (int i = 0; i < f.natverk; ++i) {
      const unsigned fro = static_cast<unsigned>(5000 + 100 * f.form.antal + i);
      Slumpnat nat = Rita(f.form, fro);
      // An end pressure above what the network needs goes to one branch in
      // every iteration; most of these networks have none.
      if (i % 3 != 2) nat.allman.SlutTryck = 0.0f;
      Sektionsfilref kd2(nat.sektioner);
      Allmanfilref allm(std::vector<Allmanpost>{nat.allman});
      Materialfilref material;
      if (ReferensNat(kd2, allm, &material, nat.val, true).allaSpjallKlarar) continue;
      ++medGarEj;

      Sektionsfil kbl;
      for (int k = 0; k < kd2.Antal(); ++k) kbl.push_back(kd2.Las(k));
      Allmanpost allman = allm.Las(0);
      std::string motorFel;
      std::string refFel;
      Anpassningsutfall u;
      Referensanpassning r;
      try {
        u = AnpassaSektioner(kbl, allman, f.maxIteration, nat.val);
      } catch (const DuktronFel& e) {
        motorFel = e.what();
      }
      try {
        r = ReferensAnpassning(kd2, allm, f.maxIteration, nat.val);
      } catch (const DuktronFel& e) {
        refFel = e.what();
      }
      std::string s;
      if (motorFel.empty() != refFel.empty()) {
        s = "engine: " + (motorFel.empty() ? "ran" : motorFel) +
            "; reference: " + (refFel.empty() ? "ran" : refFel);
      } else if (motorFel.empty()) {
        s = Skillnad(kbl, r.kbl, "flow-adapted file");
        if (s.empty()) s = Skillnad(std::vector<Allmanpost>{allman}, allm, "general record");
        if (s.empty() && (u.iterationer != r.iterationer || u.balanserad != r.balanserad))
          s = "iterations " + std::to_string(u.iterationer) + "/" + std::to_string(r.iterationer);
        if (s.empty() && u.Lage() != (r.balanserad ? Anpassningslage::Balanserad
                                                    : Anpassningslage::GarEj))
          s = std::string("status '") + Lagetext(u.Lage()) + "'";
        balanserade += r.balanserad;
      }
      if (!s.empty()) {
        ++olika;
        ADD_FAILURE() << f.form.antal << " sections, seed " << fro << ", at most " << f.maxIteration
                      << " iterations: " << s;
      }
    }
  }
  EXPECT_EQ(olika, 0);
  EXPECT_GE(medGarEj, 12);
  EXPECT_GE(balanserade, 4);
  EXPECT_LT(balanserade, medGarEj);
}

// The same through the project's files: the bytes on disk are the
// reference's.
TEST(Referens, ProjectFilesHoldTheReferenceBytes) {
  int anpassade = 0;
  for (unsigned fro : {41u, 42u, 43u, 44u}) {
    Slumpnat nat = Rita({20, 4, false, fro > 42u}, fro);
    nat.allman.SlutTryck = 0.0f;
    Testkatalog kat;
    const Projekt p{kat / "nat"};
    SkrivAllman(p.Allman(), nat.allman);
    SkrivSektionsfil(p.Sektioner(), nat.sektioner);
    Sektionsfilref kd2(nat.sektioner);
    Allmanfilref allm(std::vector<Allmanpost>{nat.allman});
    Materialfilref material;
    const Berakningsutfall r = ReferensNat(kd2, allm, &material, nat.val, true);
    BeraknaNat(p, Natslag::Dimensionerat, nat.val);
    SCOPED_TRACE(fro);
    EXPECT_TRUE(LasBytes(p.Sektioner()) == kd2.Bytes())
        << Skillnad(LasSektionsfil(p.Sektioner()), kd2, "section file");
    EXPECT_TRUE(LasBytes(p.Material()) == material.Bytes())
        << Skillnad(LasPoster<Materialpost>(p.Material()), material, "material file");
    EXPECT_TRUE(LasBytes(p.Allman()) == allm.Bytes())
        << Skillnad(std::vector<Allmanpost>{LasAllman(p.Allman())}, allm, "general record");
    if (r.allaSpjallKlarar) continue;
    const Allmanpost dimensionerat = allm.Las(0);
    const Referensanpassning a = ReferensAnpassning(kd2, allm, 20, nat.val);
    // The action keeps the designed network's surfaces and leakage in the
    // general record.
    Allmanpost efter = allm.Las(0);
    efter.YtaCirk = dimensionerat.YtaCirk;
    efter.YtaRekt = dimensionerat.YtaRekt;
    efter.Laeckage = dimensionerat.Laeckage;
    allm.Skriv(0, efter);
    const Anpassningsutfall u = FlodesAnpassning(p, 20, nat.val);
    ASSERT_EQ(u.balanserad, a.balanserad);
    if (!a.balanserad) continue;
    EXPECT_TRUE(LasBytes(p.Flodesanpassad()) == a.kbl.Bytes())
        << Skillnad(LasSektionsfil(p.Flodesanpassad()), a.kbl, "flow-adapted file");
    EXPECT_TRUE(LasBytes(p.Allman()) == allm.Bytes())
        << Skillnad(std::vector<Allmanpost>{LasAllman(p.Allman())}, allm, "general record");
    ++anpassade;
  }
  EXPECT_GE(anpassade, 1);
}
