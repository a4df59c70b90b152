#include "design/dimensionering.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "calc/berakningsstod.h"
#include "calc/calcl.h"
#include "calc/element.h"
#include "data/dimension.h"

namespace duktron {
namespace {

using berakning::Strackanamn;

// The dimension field of the section record holds 15 characters.
constexpr std::size_t kDimensionKapacitet = 15;

// The check names a missing or unreadable size with this, the size behind it.
constexpr std::string_view kFelaktigDimension = "Felaktig dim.";

Sektionspost& Post(Sektionsfil& s, int k) { return s[static_cast<std::size_t>(k)]; }
const Sektionspost& Post(const Sektionsfil& s, int k) { return s[static_cast<std::size_t>(k)]; }
std::size_t Ix(int k) { return static_cast<std::size_t>(k); }

bool ArRektangular(std::string_view dimension) {
  return DimGrund(dimension).find('*') != std::string_view::npos;
}

// A value as a 32-bit field would hold it; beyond the field's range it is
// infinite (the calculation refuses to store it; sizing only compares it).
float Flyttal(double v) {
  if (std::fabs(v) > static_cast<double>(FLT_MAX))
    return v > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
  return static_cast<float>(v);  // NaN stays NaN
}

// "At most the limit", judged as the record will hold the value.
bool HogstGrans(double varde, double grans) { return Flyttal(varde) <= Flyttal(grans); }

// Who feeds whom. Checks what sizing relies on and the check guarantees:
// start numbers unique, every section after the sections feeding it, and
// exactly the sections nothing feeds marked as terminals.
class Natkarta {
 public:
  Natkarta(const Sektionsfil& s, int n) {
    medStart_.reserve(Ix(n));
    for (int k = 1; k <= n; ++k) {
      if (!medStart_.emplace(Post(s, k).StartNr, k).second)
        throw IOFel(Strackanamn(s, k) + ": startnumret finns redan på sträcka " +
                    std::to_string(medStart_.at(Post(s, k).StartNr)) +
                    "; kontrollera indata före dimensioneringen.");
      matare_[Post(s, k).SlutNr].push_back(k);
    }
    for (int k = 1; k <= n; ++k) {
      const std::vector<int>& matare = Matare(Post(s, k).StartNr);
      for (int j : matare)
        if (j >= k)
          throw IOFel(Strackanamn(s, k) + ": matas av sträcka " + std::to_string(j) +
                      " som står efter den; kontrollera indata före dimensioneringen.");
      // Unmarked terminals would carry no air and get the smallest size.
      if ((Post(s, k).Andstracka == 1) != matare.empty())
        throw IOFel(Strackanamn(s, k) + ": är " + (matare.empty() ? "inte " : "") +
                    "markerad som ändsträcka; kontrollera indata före dimensioneringen.");
    }
  }
  // The sections ending at `nod`, in file order.
  const std::vector<int>& Matare(const std::string& nod) const {
    static const std::vector<int> kIngen;
    const auto it = matare_.find(nod);
    return it == matare_.end() ? kIngen : it->second;
  }

 private:
  std::unordered_map<std::string, int> medStart_;
  std::unordered_map<std::string, std::vector<int>> matare_;
};

// Design flows as the calculation's flow summation computes them: in double,
// from the feeders' stored (32-bit) design flows. Element k is section k.
struct Floden {
  std::vector<double> q;        // as velocity and friction are computed from
  std::vector<float> berFlode;  // as the record stores it
};

Floden Summera(const Sektionsfil& s, int n, const Natkarta& nat) {
  Floden f{std::vector<double>(Ix(n) + 1, 0.0), std::vector<float>(Ix(n) + 1, 0.0f)};
  for (int p = 1; p <= n; ++p) {
    const Sektionspost& post = Post(s, p);
    double flode = post.Flode;
    if (post.Andstracka != 1) {
      double summa = 0.0;
      for (int j : nat.Matare(post.StartNr)) summa += f.berFlode[Ix(j)];
      flode = summa;
    }
    const double q = flode * post.RedFakt;
    f.q[Ix(p)] = q;
    f.berFlode[Ix(p)] = Flyttal(q);
  }
  return f;
}

// One size of the series for a given insulation.
struct Kandidat {
  std::string grund;  // "400", "600*300"
  int bredd = 0;
  int hojd = 0;     // 0: circular
  double area = 0;  // free cross-section, m2, as the calculation computes it
};
using Kandidatlista = std::vector<Kandidat>;

// The candidate lists of each kind and insulation, in the order they are
// tried, built on first use.
class Kandidater {
 public:
  explicit Kandidater(const Dimensioneringsval& val) : val_(val) {}

  const Kandidatlista& For(bool rekt, int isolering) {
    const auto nyckel = std::make_pair(rekt, isolering);
    auto it = listor_.find(nyckel);
    if (it == listor_.end())
      it = listor_.emplace(nyckel, rekt ? Rektangulara(isolering) : Cirkulara(isolering)).first;
    return it->second;
  }

 private:
  Kandidatlista Cirkulara(int isolering) const {
    std::vector<int> serie(kCirkStorlekar.begin(), kCirkStorlekar.end());
    if (val_.tillaggsserie)
      serie.insert(serie.end(), kCirkTillaggsstorlekar.begin(), kCirkTillaggsstorlekar.end());
    std::sort(serie.begin(), serie.end());
    Kandidatlista lista;
    for (int d : serie) {
      if (d - 2 * isolering <= 0) continue;  // the insulation fills it
      Kandidat k{std::to_string(d), d, 0, 0.0};
      k.area = TvarsnittsArea(k.grund, isolering);
      lista.push_back(std::move(k));
    }
    return lista;
  }

  Kandidatlista Rektangulara(int isolering) const {
    auto inomForhallande = [&](int a, int b) {
      return static_cast<double>(std::max(a, b)) / std::min(a, b) <= val_.sidforhallande;
    };
    Kandidatlista lista;
    auto lagg = [&](int b, int h) {
      if (b - 2 * isolering <= 0 || h - 2 * isolering <= 0) return;
      Kandidat k{std::to_string(b) + "*" + std::to_string(h), b, h, 0.0};
      k.area = TvarsnittsArea(k.grund, isolering);
      lista.push_back(std::move(k));
    };
    if (val_.fastHojd > 0) {
      for (int b : kRektStorlekar)
        if (inomForhallande(b, val_.fastHojd)) lagg(b, val_.fastHojd);
    } else {
      for (std::size_t i = 0; i < kRektStorlekar.size(); ++i)
        for (std::size_t j = 0; j <= i; ++j)
          if (inomForhallande(kRektStorlekar[i], kRektStorlekar[j]))
            lagg(kRektStorlekar[i], kRektStorlekar[j]);
    }
    // Smallest free cross-section first, then the least sheet metal.
    std::stable_sort(lista.begin(), lista.end(), [](const Kandidat& x, const Kandidat& y) {
      if (x.area != y.area) return x.area < y.area;
      if (x.bredd + x.hojd != y.bredd + y.hojd) return x.bredd + x.hojd < y.bredd + y.hojd;
      return x.bredd > y.bredd;
    });
    return lista;
  }

  const Dimensioneringsval& val_;
  std::map<std::pair<bool, int>, Kandidatlista> listor_;
};

// Bend sums of a section as they stand once it has the given kind.
struct Bojar {
  double cirk = 0, hard = 0, mjuk = 0;
};
Bojar BojarFor(const Sektionspost& p, bool rekt) {
  const bool varRekt = ArRektangular(p.Dimension);
  if (rekt == varRekt) return {p.CirkBoj, p.RektHard, p.RektMjuk};
  if (rekt) return {0.0, p.CirkBoj, 0.0};
  return {static_cast<double>(p.RektHard) + p.RektMjuk, 0.0, 0.0};
}

std::int16_t Summa16(std::int16_t a, std::int16_t b) {
  return static_cast<std::int16_t>(std::clamp(a + b, SHRT_MIN, SHRT_MAX));
}

// Writes a dimension text; a change of kind moves the bends with it.
void SattDimension(Sektionspost& p, const std::string& ny) {
  const bool varRekt = ArRektangular(p.Dimension);
  const bool blirRekt = ArRektangular(ny);
  if (varRekt != blirRekt) {
    if (blirRekt) {
      p.RektHard = p.CirkBoj;
      p.RektHard90 = p.CrdBoj90;
      p.RektHard45 = p.CrdBoj45;
      p.RektHard30 = p.CrdBoj30;
      p.RektMjuk = 0;
      p.RektMjuk90 = p.RektMjuk45 = p.RektMjuk30 = 0;
      p.CirkBoj = 0;
      p.CrdBoj90 = p.CrdBoj45 = p.CrdBoj30 = 0;
    } else {
      p.CirkBoj = Flyttal(static_cast<double>(p.RektHard) + p.RektMjuk);
      p.CrdBoj90 = Summa16(p.RektHard90, p.RektMjuk90);
      p.CrdBoj45 = Summa16(p.RektHard45, p.RektMjuk45);
      p.CrdBoj30 = Summa16(p.RektHard30, p.RektMjuk30);
      p.RektHard = p.RektMjuk = 0;
      p.RektHard90 = p.RektHard45 = p.RektHard30 = 0;
      p.RektMjuk90 = p.RektMjuk45 = p.RektMjuk30 = 0;
    }
  }
  p.Dimension = ny;
}

// A size once chosen: what the regain walk needs of it.
struct Vald {
  bool giltig = false;  // the size can be calculated
  float hast = 0;
  double area = 0;
};

class Dimensionerare {
 public:
  Dimensionerare(const Sektionsfil& s, const Allmanpost& a, const Dimensioneringsval& val)
      : s_(s),
        allman_(a),
        val_(val),
        n_(AntalSektioner(s)),
        nat_(s, n_),
        floden_(Summera(s, n_, nat_)),
        nivaer_(Kanalnivaer(s)),
        kandidater_(val),
        luft_{a.Densitet, a.Viskositet},
        kanaldata_(KanaldataFor(FabrikatIndex(a.Fabrikat) == 1 ? 1 : 0)),
        lasta_(val.lasta.begin(), val.lasta.end()),
        valda_(Ix(n_) + 1) {}

  Dimensioneringsforslag Kor() {
    Dimensioneringsforslag f;
    f.rader.resize(Ix(n_));
    for (int k = 1; k <= n_; ++k) {
      Forslagsrad& r = Rad(f, k);
      const Sektionspost& p = Post(s_, k);
      r.index = k;
      r.startNr = p.StartNr;
      r.slutNr = p.SlutNr;
      r.niva = nivaer_[Ix(k)];
      r.flode = floden_.berFlode[Ix(k)];
      r.dimensionFore = p.Dimension;
      r.dimensionForslag = p.Dimension;
      r.last = lasta_.count(p.StartNr) > 0;
    }

    std::vector<int> stam;
    if (val_.metod == Dimensioneringsmetod::Statisk) stam = Stam();
    std::vector<bool> paStam(Ix(n_) + 1, false);
    for (int t : stam) paStam[Ix(t)] = true;

    const Dimensioneringsmetod ovriga =
        val_.metod == Dimensioneringsmetod::Statisk ? Dimensioneringsmetod::Kombinerad : val_.metod;
    for (int k = 1; k <= n_; ++k) {
      if (paStam[Ix(k)]) continue;
      Forslagsrad& r = Rad(f, k);
      if (r.last) {
        valda_[Ix(k)] = Befintlig(k);
      } else {
        Dimensionera(k, ovriga, r);
      }
    }
    Atervinning(stam, f);

    Berakna(f);
    return f;
  }

 private:
  static int AntalSektioner(const Sektionsfil& s) {
    const int n = static_cast<int>(s.size()) - 1;
    if (n < 1) throw IOFel("Sektionsfilen innehåller inga sträckor att dimensionera.");
    return n;
  }

  static Forslagsrad& Rad(Dimensioneringsforslag& f, int k) { return f.rader[Ix(k) - 1]; }

  // The kind sizing gives section k, and the suffix its new text keeps.
  struct Form {
    bool rekt = false;
    std::string suffix;
  };
  Form FormFor(int k) const {
    const std::string& text = Post(s_, k).Dimension;
    const bool giltig = DimensionGiltig(text);
    const bool varRekt = giltig && ArRektangular(text);
    Form f;
    switch (val_.form) {
      case Kanalform::Rektangular:
        f.rekt = true;
        break;
      case Kanalform::Cirkular:
        f.rekt = false;
        break;
      case Kanalform::Behall:
        f.rekt = varRekt;
        break;
    }
    if (giltig && f.rekt == varRekt) f.suffix = text.substr(DimGrund(text).size());
    return f;
  }

  // The text of a candidate with the kept suffix, when the field holds both.
  static std::string Text(const Kandidat& k, const std::string& suffix) {
    if (suffix.empty()) return k.grund;
    std::string t = k.grund + suffix;
    if (KapadText(t, kDimensionKapacitet) != t) return k.grund;
    return t;
  }

  float Hast(int k, const Kandidat& c) const { return Flyttal(floden_.q[Ix(k)] / 1000.0 / c.area); }

  // R as the calculation stores it; one it cannot compute meets no target.
  double R(int k, const std::string& text) const {
    const Sektionspost& p = Post(s_, k);
    try {
      return Flyttal(FriktionR(text, p.Isolering, p.Ytrahet, floden_.q[Ix(k)], luft_, kanaldata_));
    } catch (const DuktronFel&) {
      return std::numeric_limits<double>::infinity();
    }
  }

  // The present size of section k, as far as it can be calculated.
  Vald Befintlig(int k) const {
    const Sektionspost& p = Post(s_, k);
    Vald v;
    if (!DimensionGiltig(p.Dimension)) return v;
    try {
      v.area = TvarsnittsArea(p.Dimension, p.Isolering);
      v.hast = Flyttal(floden_.q[Ix(k)] / 1000.0 / v.area);
      v.giltig = true;
    } catch (const DuktronFel&) {
    }
    return v;
  }

  // Writes the chosen candidate into row and table. A candidate that is the
  // present duct, perhaps turned on its side, keeps the present text.
  void Valj(int k, const Kandidat& c, const Form& form, Forslagsrad& r) {
    const std::string& fore = Post(s_, k).Dimension;
    std::string text = Text(c, form.suffix);
    if (DimensionGiltig(fore) && ArRektangular(fore) == form.rekt) {
      const Dimensionsmatt m = LasDimension(fore);
      const int b = static_cast<int>(m.bredd);
      const int h = static_cast<int>(m.hojd);
      const bool samma = form.rekt ? ((b == c.bredd && h == c.hojd) ||
                                      (val_.fastHojd == 0 && b == c.hojd && h == c.bredd))
                                   : b == c.bredd;
      if (samma) text = fore;
    }
    r.dimensionForslag = text;
    r.andrad = text != fore;
    valda_[Ix(k)] = Vald{true, Hast(k, c), c.area};
  }

  // Section k by one of the three plain methods.
  void Dimensionera(int k, Dimensioneringsmetod metod, Forslagsrad& r) {
    const Sektionspost& p = Post(s_, k);
    const Form form = FormFor(k);
    const Kandidatlista& lista = kandidater_.For(form.rekt, p.Isolering);
    if (lista.empty()) {
      r.hoppadOver = true;
      valda_[Ix(k)] = Befintlig(k);
      return;
    }
    if (!(floden_.q[Ix(k)] > 0.0)) {
      // No air to carry: nothing to size for.
      if (DimensionGiltig(p.Dimension) && ArRektangular(p.Dimension) == form.rekt) {
        valda_[Ix(k)] = Befintlig(k);
        if (valda_[Ix(k)].giltig) return;
      }
      Valj(k, lista.front(), form, r);
      return;
    }
    const int i = Forsta(k, metod, form, lista);
    if (i < 0) {
      r.utanforSerien = true;
      Valj(k, lista.back(), form, r);
    } else {
      Valj(k, lista[Ix(i)], form, r);
    }
  }

  // The first candidate that meets the method's criterion, -1 when none does.
  int Forsta(int k, Dimensioneringsmetod metod, const Form& form,
             const Kandidatlista& lista) const {
    std::size_t i = 0;
    if (metod != Dimensioneringsmetod::Friktion) {
      // The velocity falls as the cross-section grows: the candidates that
      // meet the limit are a tail of the list.
      const double vmax = val_.Vmax(nivaer_[Ix(k)]);
      i = static_cast<std::size_t>(
          std::partition_point(lista.begin(), lista.end(),
                               [&](const Kandidat& c) { return !HogstGrans(Hast(k, c), vmax); }) -
          lista.begin());
      if (i == lista.size()) return -1;
      if (metod == Dimensioneringsmetod::Hastighet) return static_cast<int>(i);
    }
    for (; i < lista.size(); ++i)
      if (HogstGrans(R(k, Text(lista[i], form.suffix)), val_.malR)) return static_cast<int>(i);
    return -1;
  }

  // The trunk of static regain: from the fan section outwards along the
  // feeder carrying the most air, up to a terminal. Every step goes to a
  // section earlier in the file, so it ends within N steps.
  std::vector<int> Stam() const {
    std::vector<int> stam{n_};
    int t = n_;
    for (int steg = 0; steg < n_; ++steg) {
      int basta = 0;
      for (int j : nat_.Matare(Post(s_, t).StartNr))
        if (basta == 0 || floden_.q[Ix(j)] > floden_.q[Ix(basta)]) basta = j;
      if (basta == 0 || Post(s_, basta).Andstracka == 1) break;
      stam.push_back(basta);
      t = basta;
    }
    return stam;
  }

  // The trunk walk of static regain; the branches are sized already.
  void Atervinning(const std::vector<int>& stam, Dimensioneringsforslag& f) {
    const Vald* foregaende = nullptr;
    for (std::size_t j = 0; j < stam.size(); ++j) {
      const int k = stam[j];
      Forslagsrad& r = Rad(f, k);
      if (r.last) {
        valda_[Ix(k)] = Befintlig(k);
      } else if (foregaende == nullptr) {
        Dimensionera(k, Dimensioneringsmetod::Kombinerad, r);
      } else {
        r.stam = true;
        const int nasta = j + 1 < stam.size() ? stam[j + 1] : 0;
        Atervunnen(k, nasta, *foregaende, r);
      }
      foregaende = valda_[Ix(k)].giltig ? &valda_[Ix(k)] : nullptr;
    }
  }

  // Trunk section k after the trunk section whose size is `fore`; `nasta` is
  // the next trunk section (0 at the trunk's end).
  void Atervunnen(int k, int nasta, const Vald& fore, Forslagsrad& r) {
    const Sektionspost& p = Post(s_, k);
    const Form form = FormFor(k);
    const Kandidatlista& lista = kandidater_.For(form.rekt, p.Isolering);
    const double vmax = val_.Vmax(nivaer_[Ix(k)]);
    if (!(floden_.q[Ix(k)] > 0.0)) {
      r.stam = false;
      Dimensionera(k, Dimensioneringsmetod::Kombinerad, r);
      return;
    }
    // No wider than the section before, within the velocity limit.
    std::vector<std::size_t> tillatna;
    for (std::size_t i = 0; i < lista.size(); ++i)
      if (lista[i].area <= fore.area && HogstGrans(Hast(k, lista[i]), vmax)) tillatna.push_back(i);
    if (tillatna.empty()) {
      r.stam = false;
      Dimensionera(k, Dimensioneringsmetod::Kombinerad, r);
      return;
    }
    // Not slower than the fastest branch it feeds; the list runs from the
    // fastest candidate down.
    float golv = 0.0f;
    for (int g : nat_.Matare(p.StartNr))
      if (g != nasta && valda_[Ix(g)].giltig) golv = std::max(golv, valda_[Ix(g)].hast);
    golv = std::min(golv, Hast(k, lista[tillatna.front()]));

    const Bojar bojar = BojarFor(p, form.rekt);
    const double rho = luft_.densitet;
    const double vf = fore.hast;
    const double q = floden_.q[Ix(k)];
    int basta = -1;
    double bastaMarginal = -std::numeric_limits<double>::infinity();
    for (std::size_t i : tillatna) {
      const Kandidat& c = lista[i];
      const double v = Hast(k, c);
      if (v < golv) break;
      const std::string text = Text(c, form.suffix);
      double fall = std::numeric_limits<double>::infinity();
      try {
        fall = R(k, text) * p.Langd +
               BojMotst(text, p.Isolering, q, bojar.cirk, bojar.hard, bojar.mjuk) +
               static_cast<double>(p.KSI) * rho * v * v / 2.0;
      } catch (const DuktronFel&) {
      }
      const double marginal = rho / 2.0 * (vf * vf - v * v) - fall;
      if (marginal >= 0.0) {
        basta = static_cast<int>(i);
        r.atervinningTacker = true;
        break;
      }
      if (marginal > bastaMarginal) {
        bastaMarginal = marginal;
        basta = static_cast<int>(i);
      }
    }
    if (basta < 0) basta = static_cast<int>(tillatna.front());
    Valj(k, lista[Ix(basta)], form, r);
  }

  // Velocity and R of section k at a size, as the calculation stores them.
  std::optional<Sektionsvarden> Direkt(int k, const std::string& text) const {
    const Sektionspost& p = Post(s_, k);
    const double q = floden_.q[Ix(k)];
    if (!DimensionGiltig(text)) return std::nullopt;
    try {
      Sektionsvarden v;
      v.hast = Flyttal(LuftHast(text, p.Isolering, q));
      v.rVarde =
          q != 0.0 ? Flyttal(FriktionR(text, p.Isolering, p.Ytrahet, q, luft_, kanaldata_)) : 0.0f;
      return v;
    } catch (const DuktronFel&) {
      return std::nullopt;
    }
  }

  // The network calculated at the present and at the proposed sizes. A
  // network that cannot be calculated so still gets each section's own
  // velocity and R where its size allows.
  void Berakna(Dimensioneringsforslag& f) const {
    Sektionsfil fore = s_;
    Sektionsfil efter = s_;
    bool allaGiltiga = true;
    for (int k = 1; k <= n_; ++k) {
      const Forslagsrad& r = f.rader[Ix(k) - 1];
      allaGiltiga = allaGiltiga && DimensionGiltig(r.dimensionFore);
      if (r.andrad) SattDimension(Post(efter, k), r.dimensionForslag);
    }
    const bool medFore = allaGiltiga && Kalkylera(fore, f.fore);
    const bool medEfter = Kalkylera(efter, f.efter);
    for (int k = 1; k <= n_; ++k) {
      Forslagsrad& r = f.rader[Ix(k) - 1];
      r.fore = medFore ? Varden(Post(fore, k)) : Direkt(k, r.dimensionFore);
      r.efter = medEfter ? Varden(Post(efter, k)) : Direkt(k, r.dimensionForslag);
    }
  }

  bool Kalkylera(Sektionsfil& s, std::optional<Natvarden>& nat) const {
    Allmanpost a = allman_;
    try {
      BeraknaSektioner(s, a, Berakningsval{}, true);
    } catch (const DuktronFel&) {
      return false;
    }
    nat = Natvarden{Post(s, n_).Totaltryck, a.DimVag, a.DimVagNr};
    return true;
  }

  static Sektionsvarden Varden(const Sektionspost& p) {
    return Sektionsvarden{p.Hast, p.RVarde, p.Strackmotst};
  }

  const Sektionsfil& s_;
  const Allmanpost& allman_;
  const Dimensioneringsval& val_;
  const int n_;
  const Natkarta nat_;
  const Floden floden_;
  const std::vector<Kanalniva> nivaer_;
  Kandidater kandidater_;
  const Luftdata luft_;
  const Kanaldata& kanaldata_;
  const std::unordered_set<std::string> lasta_;
  std::vector<Vald> valda_;
};

}  // namespace

double Dimensioneringsval::Vmax(Kanalniva niva) const {
  switch (niva) {
    case Kanalniva::Huvud:
      return vmaxHuvud;
    case Kanalniva::Fordelning:
      return vmaxFordelning;
    case Kanalniva::Anslutning:
      return vmaxAnslutning;
  }
  return vmaxFordelning;
}

Dimensioneringsval DimensioneringsvalFran(const Projektinstallningar& in, double vmaxHuvud,
                                          double vmaxFordelning, double vmaxAnslutning) {
  Dimensioneringsval v;
  v.metod = in.dimMetod;
  v.malR = in.dimMalR;
  v.vmaxHuvud = vmaxHuvud;
  v.vmaxFordelning = vmaxFordelning;
  v.vmaxAnslutning = vmaxAnslutning;
  v.tillaggsserie = in.dimTillaggsserie;
  v.form = in.dimAllaRektangulara ? Kanalform::Rektangular
           : in.dimAllaCirkulara  ? Kanalform::Cirkular
                                  : Kanalform::Behall;
  v.fastHojd = in.dimFastHojd;
  v.sidforhallande = in.dimSidforhallande;
  v.lasta = in.lastaSektioner;
  return v;
}

Dimensioneringsforslag Dimensionera(const Sektionsfil& s, const Allmanpost& a,
                                    const Dimensioneringsval& val) {
  return Dimensionerare(s, a, val).Kor();
}

std::vector<int> AndradeSektioner(const Dimensioneringsforslag& f) {
  std::vector<int> k;
  for (const Forslagsrad& r : f.rader)
    if (r.andrad) k.push_back(r.index);
  return k;
}

Sektionsfil Tillampa(const Sektionsfil& s, const Dimensioneringsforslag& f,
                     const std::vector<int>& valdaSektioner) {
  const int n = static_cast<int>(s.size()) - 1;
  if (n < 1 || f.rader.size() != Ix(n))
    throw ForslagetGallerInteFel("Dimensioneringsförslaget gäller " +
                                 std::to_string(f.rader.size()) + " sträckor, nätet har " +
                                 std::to_string(std::max(n, 0)) + ".");
  const Natkarta nat(s, n);
  const Floden floden = Summera(s, n, nat);
  for (int k = 1; k <= n; ++k) {
    const Forslagsrad& r = f.rader[Ix(k) - 1];
    const Sektionspost& p = Post(s, k);
    if (r.index != k || r.startNr != p.StartNr || r.slutNr != p.SlutNr ||
        r.dimensionFore != p.Dimension || r.flode != floden.berFlode[Ix(k)])
      throw ForslagetGallerInteFel(Strackanamn(s, k) +
                                   ": har ändrats sedan dimensioneringsförslaget gjordes.");
  }
  Sektionsfil ut = s;
  for (int k : valdaSektioner) {
    if (k < 1 || k > n)
      throw ForslagetGallerInteFel("Sträcka " + std::to_string(k) +
                                   " finns inte i dimensioneringsförslaget.");
    const Forslagsrad& r = f.rader[Ix(k) - 1];
    if (r.andrad && !r.last) SattDimension(Post(ut, k), r.dimensionForslag);
  }
  return ut;
}

bool HindrarDimensionering(const Felpost& fynd) {
  return std::string_view(fynd.Meddelande).substr(0, kFelaktigDimension.size()) !=
         kFelaktigDimension;
}

}  // namespace duktron
