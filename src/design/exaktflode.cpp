#include "design/exaktflode.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>

#include "calc/berakningsstod.h"
#include "calc/element.h"
#include "calc/realflow.h"

namespace duktron {
namespace {

using berakning::ISektion;

// Pass 3 calls a terminal short when its throttling, rounded to whole Pa,
// exceeds its range, MaxStryp - MinStryp with both cut toward zero after
// scaling. A terminal at the end of its range is aimed this far below its
// unrounded MaxStryp: its throttling then lies 1 Pa below the end of its
// range, less the fraction the cut takes off MaxStryp...
constexpr double kMarginal = 1.0;  // Pa
// ...and it stands when the pass finds it not short and its throttling is no
// more than 1.5 Pa below the aim. The run is not smooth at that scale: the
// most resistant terminal's MinStryp is a whole number and steps its whole
// region by 1 Pa as the common share moves.
constexpr double kUnderMal = 1.5;  // Pa
// A terminal with a range too small for that aim is aimed at this
// throttling: it rounds to 0, and the terminal is not the most resistant
// feeder of its junction, which would hold it at 0 whatever its flow.
constexpr double kGolv = 0.2;  // Pa
// With every damper open a terminal whose share falls below this gets no
// air at all.
constexpr double kMinOppenAndel = 1e-3;
// With every damper open a terminal stands when its throttling is within
// this of none: its own MinStryp and that of the most resistant path are
// whole Pa, each stepping as the flows move.
constexpr double kOppenBand = 2.0;  // Pa
// A share this close to the common one counts as the common share (shares
// are checked to agree within 0.5 %).
constexpr double kAndelTolerans = 1e-3;
// A common share below this is taken for none: the terminals short of
// range take the design total on their own.
constexpr double kMinAndel = 0.02;
// A step is halved at most this often before it is taken as it is.
constexpr int kMaxHalveringar = 5;
// The merits remembered by the non-monotone line search: a step stands
// when it does better than the worst of them.
constexpr std::size_t kMeritMinne = 4;
// No step changes a share by more than this factor: the linearised drops
// are not to be trusted further, and a run at a wild flow may not fit the
// record's floats.
constexpr double kMaxFaktor = 4.0;
// A terminal without any drop of its own and without range has no pressure
// to balance its flow against; its slope is held at this (Pa per unit of
// share) so that the step stays finite.
constexpr double kMinLutning = 1e-3;
// Near the end, when at most this many terminals (or this part of them)
// stand outside their band, a terminal at the end of its range moves only
// when it is one of them.
constexpr int kLatMinst = 3;
constexpr int kLatDel = 4;
// A branch damper holds its feeders at the need of the largest only while
// that need does not follow their pressure one to one (less this).
constexpr double kHallGrans = 1e-6;
// A branch damper this close to its range counts as full.
constexpr double kFullTolerans = 0.05;  // Pa
// How a section's drop grows with its flow, for the slope of its friction
// and bends at the present flow: Colebrook friction a little below the
// square; the bend formulas' own exponents, 1.8032 of Qs for a circular
// duct and 1.91 for a rectangular one.
constexpr double kFriktionsexponent = 1.9;
constexpr double kBojexponentCirk = 1.8032;
constexpr double kBojexponentRekt = 1.91;
// The relative step of the velocities for the slopes of a transition loss.
constexpr double kOvergangssteg = 1e-4;
// The bits of a float's mantissa, the implicit one included.
constexpr int kFloatBitar = 24;

using Post = Sektionspost;

// The equation a terminal follows in a Newton step.
enum class Roll {
  Fast,        // no design flow: not adapted
  Balanserad,  // its share is the common one
  Strypt,      // its throttling is its aim at the end of its range
  Stangd,      // every damper open, it gets no air at all
};

struct Terminal {
  int index = 0;
  // The design record's flow-dependent fields, scaled from every time.
  float flode = 0;
  float specmotst = 0;
  std::int16_t minStryp = 0;
  std::int16_t maxStryp = 0;
  double projekterat = 0;  // design BerFlode
  double y = 1;            // share: Flode / design Flode, as written
  // Of the latest run.
  Roll roll = Roll::Balanserad;
  double stryp = 0;      // its throttling (Pa)
  double g = 0;          // aim minus throttling (Pa): >= 0 fits
  double lutning = 0;    // d(throttling - aim)/dy at a fixed junction pressure
  double sigma = 0;      // d(own drop)/dy = d(throttling)/dy at a fixed junction pressure
  double omega = 0;      // d(BerFlode)/dy
  double phi = 0;        // complementarity residual in share units
  bool golv = false;     // aimed at the floor: a range of next to nothing
  double nojd = 0;       // the part of its need that does not follow its junction's pressure
  bool utanfor = false;  // outside the band where it stands
};

// Kept out of the solution: no design flow, or no air at all.
bool Utanfor(const Terminal& t) { return t.roll == Roll::Fast || t.roll == Roll::Stangd; }

// Not moved in a step: kept out, or near the end held at the end of its
// range inside its band.
bool Fryst(const Terminal& t, bool lat) {
  return Utanfor(t) || (lat && !t.utanfor && t.roll != Roll::Balanserad);
}

// The linearised response of a subtree to the pressure at its end node (a)
// and to the common share: dQ = A da + B dL + C, d(need) = E da + F dL + G.
struct Svar {
  double A = 0, B = 0, C = 0, E = 0, F = 0, G = 0;
};

class Losare {
 public:
  // `oppet`: every range is 0 and the aim is no throttling at all; the
  // common share means nothing and a terminal's status is not asked.
  Losare(Sektionsfil& s, Allmanpost& a, const Berakningsval& val, bool oppet)
      : s_(s), a_(a), val_(val), oppet_(oppet), n_(static_cast<int>(s.size()) - 1) {}

  Exaktutfall Los(const Exaktrapport& rapport);
  Exaktutfall LosOppna();

 private:
  void ByggTrad();
  void Skriv();  // the shares into the terminal records
  void Kor();    // the run, then the state it leaves
  void Utvardera();
  void ValjRoll(Terminal& t) const;
  void Lutningar(int k, double& egen, double& fort, double& overgang) const;
  // `lat`: a terminal held at the end of its range moves only when it
  // stands outside its band.
  void Riktning(std::vector<double>& dy, double& dlambda, bool lat) const;
  Exaktutfall Utfall(Exaktstatus status, int iterationer) const;

  Post& P(int k) { return s_[static_cast<std::size_t>(k)]; }
  const Post& P(int k) const { return s_[static_cast<std::size_t>(k)]; }
  static std::size_t U(int k) { return static_cast<std::size_t>(k); }

  Sektionsfil& s_;
  Allmanpost& a_;
  const Berakningsval& val_;
  const bool oppet_;
  const int n_;

  std::vector<std::vector<int>> matare_;  // feeders standing before, in file order
  std::vector<int> terminalAv_;           // section -> terminal number, -1 for others
  std::vector<Terminal> t_;
  double qd_ = 0;
  double lambda_ = 1;
  double rutnat_ = 1;  // terminal flows are whole multiples of 1/rutnat_ l/s

  // State of the latest run.
  std::vector<double> behov_;    // the need of the subtree, no throttling anywhere (Pa)
  std::vector<int> storst_;      // the feeder with the largest need
  std::vector<char> haller_;     // a branch damper with range left: feeders at their own need
  std::vector<double> lutning_;     // d(drop)/d(BerFlode), its continuation's held, Pa per l/s
  std::vector<double> fortLutning_;  // d(drop)/d(the continuation's BerFlode), Pa per l/s
  std::vector<double> overgang_;     // its transition loss, Pa
  std::vector<int> fortsatter_;      // continuation, 0 at the fan
  std::vector<double> area_;         // free cross-section, m2
  std::vector<double> bojexponent_;  // how its bend loss grows with its flow
  bool lyft_ = false;            // the fan section is lifted to the end pressure
  double qn_ = 0;
  double merit_ = 0;
  bool garEj_ = false;
  int fastKort_ = 0;  // a terminal without flow that is short
  double tryckskillnad_ = 0;
  int utanfor_ = 0;  // terminals outside their band
  bool totalInom_ = false;
  bool klar_ = false;
};

void Losare::ByggTrad() {
  matare_.assign(U(n_) + 1, {});
  terminalAv_.assign(U(n_) + 1, -1);
  area_.assign(U(n_) + 1, 0.0);
  bojexponent_.assign(U(n_) + 1, kBojexponentCirk);
  fortsatter_.assign(U(n_) + 1, 0);
  // The feeders the pressure pass sees: sections standing before the one
  // they feed (a checked file has every feeder there).
  std::unordered_map<std::string, std::vector<int>> slutarI;
  for (int k = 1; k <= n_; ++k) slutarI[P(k).SlutNr].push_back(k);
  for (int k = 1; k <= n_; ++k) {
    const auto it = slutarI.find(P(k).StartNr);
    if (it != slutarI.end())
      for (int j : it->second)
        if (j < k) matare_[U(k)].push_back(j);
    area_[U(k)] = TvarsnittsArea(P(k).Dimension, P(k).Isolering);
    if (P(k).Dimension.find('*') != std::string::npos) bojexponent_[U(k)] = kBojexponentRekt;
    if (P(k).Andstracka == 1) {
      Terminal t;
      t.index = k;
      t.flode = P(k).Flode;
      t.specmotst = P(k).Specmotst;
      t.minStryp = P(k).MinStryp;
      t.maxStryp = P(k).MaxStryp;
      t.projekterat = P(k).BerFlode;
      t.roll = t.flode == 0.0f ? Roll::Fast : Roll::Balanserad;
      terminalAv_[U(k)] = static_cast<int>(t_.size());
      t_.push_back(t);
    }
  }
  for (int k = 1; k <= n_; ++k)
    for (int f : matare_[U(k)]) fortsatter_[U(f)] = k;
  // The finest binary grid on which a record's float holds every sum of
  // terminal flows exactly, up to twice the sum of the design flows: a
  // collecting section then carries exactly the float its continuation
  // reads back, and a branch fitting whose velocity equals its
  // continuation's keeps its coefficient when a flow moves by a hair.
  double summa = 0.0;
  for (const Terminal& t : t_) summa += std::fabs(static_cast<double>(t.flode));
  const int bitar = kFloatBitar - static_cast<int>(std::ceil(std::log2(2.0 * summa + 1.0)));
  rutnat_ = std::ldexp(1.0, std::clamp(bitar, 0, kFloatBitar));
}

void Losare::Skriv() {
  for (Terminal& t : t_) {
    if (t.roll == Roll::Fast) continue;
    if (t.roll == Roll::Stangd) t.y = 0.0;
    ISektion(s_, t.index, [&] {
      Post& p = P(t.index);
      p.Flode = t.flode;
      p.Specmotst = t.specmotst;
      p.MinStryp = t.minStryp;
      p.MaxStryp = t.maxStryp;
      double flode = t.y * static_cast<double>(t.flode);
      const double pa = std::nearbyint(flode * rutnat_) / rutnat_;
      if (pa != 0.0 || t.roll == Roll::Stangd) flode = pa;
      SkalaTerminal(p, flode);
      t.y = static_cast<double>(p.Flode) / t.flode;
    });
  }
}

void Losare::Kor() {
  BeraknaSektioner(s_, a_, val_, false);
  Utvardera();
}

// Which equation a terminal follows. In the proportional method the
// common share is the least one: a terminal is balanced at it while its
// throttling fits below the aim at the end of its range, else it is held
// at that aim with more than the common share; the larger of the two
// residuals (in share units) names the one that binds. With every damper
// open there is no common share, only the throttling left.
void Losare::ValjRoll(Terminal& t) const {
  const double strypt = -t.g / t.lutning;  // > 0: throttled past the aim
  if (oppet_) {
    t.phi = t.stryp / t.sigma;
    return;
  }
  const double andel = lambda_ - t.y;  // > 0: below the common share
  // Not throttled at all with room in its range, it is the most resistant
  // feeder of its junction: its throttling stays 0 whatever its flow, and
  // the common share is its share. (A range of next to nothing is at its
  // end at 0.)
  const bool ledande = t.stryp <= 0.0 && t.g > 0.0 && !t.golv;
  t.roll = andel < strypt && !ledande ? Roll::Strypt : Roll::Balanserad;
  t.phi = ledande ? andel : std::max(andel, strypt);
}

// The slopes of a section's drop at its present flow Q: with its own flow,
// its continuation's held, and with its continuation's flow. Friction,
// bends and KSI follow its own flow; the transition loss where it meets its
// continuation depends on both velocities and is differenced.
void Losare::Lutningar(int k, double& egen, double& fort, double& overgang) const {
  egen = 0.0;
  fort = 0.0;
  overgang = 0.0;
  const Post& p = P(k);
  const double q = p.BerFlode;
  if (!(q > 0.0)) return;
  const double v = p.Hast;
  const double densitet = a_.Densitet;
  const double ksi = p.KSI * densitet * v * v / 2.0;
  const int c = fortsatter_[U(k)];
  const bool medOvergang = c != 0 && p.Hast != 0.0f && P(c).Hast != 0.0f && p.Overgkod != 0;
  const double vc = medOvergang ? P(c).Hast : 0.0;
  const char system = static_cast<char>(a_.SystemTyp);
  auto overg = [&](double vp, double vf) {
    return OvergMotst(p.Overgkod, system, vp, area_[U(k)], vf, area_[U(c)], densitet);
  };
  if (medOvergang) overgang = overg(v, vc);
  // The single losses less KSI and the transition are the bends'.
  const double boj = std::max(static_cast<double>(p.Stotmotst) - ksi - overgang, 0.0);
  egen = (kFriktionsexponent * std::max(static_cast<double>(p.Kanaltryck), 0.0) +
          bojexponent_[U(k)] * boj + 2.0 * ksi) / q;
  if (!medOvergang) return;
  const double e = kOvergangssteg;
  egen += (overg(v * (1.0 + e), vc) - overg(v * (1.0 - e), vc)) / (2.0 * e * q);
  const double qc = P(c).BerFlode;
  if (qc > 0.0) fort = (overg(v, vc * (1.0 + e)) - overg(v, vc * (1.0 - e))) / (2.0 * e * qc);
}

void Losare::Utvardera() {
  behov_.assign(U(n_) + 1, 0.0);
  storst_.assign(U(n_) + 1, 0);
  haller_.assign(U(n_) + 1, 0);
  lutning_.assign(U(n_) + 1, 0.0);
  fortLutning_.assign(U(n_) + 1, 0.0);
  overgang_.assign(U(n_) + 1, 0.0);
  garEj_ = false;
  fastKort_ = 0;
  for (int k = 1; k <= n_; ++k) {
    const Post& p = P(k);
    const auto u = U(k);
    if (p.StrypStatus == kGarEj) {
      if (terminalAv_[u] >= 0 && t_[U(terminalAv_[u])].roll == Roll::Fast) {
        if (fastKort_ == 0) fastKort_ = k;
      } else {
        garEj_ = true;
      }
    }
    double m = 0.0;
    for (int f : matare_[u])
      if (storst_[u] == 0 || behov_[U(f)] > m) {
        m = behov_[U(f)];
        storst_[u] = f;
      }
    behov_[u] = static_cast<double>(p.Strackmotst) + m;
    Lutningar(k, lutning_[u], fortLutning_[u], overgang_[u]);
    if (terminalAv_[u] < 0) {
      const int omrade = p.MaxStryp - p.MinStryp;
      haller_[u] = !p.Spjall.empty() && omrade > 0 && p.Stryp < omrade - kFullTolerans;
    }
  }
  lyft_ = a_.SlutTryck > behov_[U(n_)];
  // Without the lift the fan section's total is its need, and its damper
  // takes nothing.
  if (!lyft_) haller_[U(n_)] = 0;
  qn_ = P(n_).BerFlode;

  merit_ = 0.0;
  tryckskillnad_ = 0.0;
  utanfor_ = 0;
  const double marginal = oppet_ ? 0.0 : kMarginal;
  for (Terminal& t : t_) {
    if (Utanfor(t)) continue;
    const Post& p = P(t.index);
    const double y = t.y;
    const double minStryp = p.MinStryp;
    // The most it can take (MinStryp and throttling), unrounded, and the aim.
    const double topp = y * y * t.maxStryp - marginal;
    const double golv = minStryp + kGolv;
    const bool iTopp = topp >= golv;
    t.stryp = p.Stryp;
    t.golv = !iTopp;
    t.g = (iTopp ? topp : golv) - (t.stryp + minStryp);
    const double mu = 2.0 * y * (iTopp ? t.maxStryp : std::max<double>(t.minStryp, 0.0));
    // Its own drop: what follows its flow, and Specmotst and MinStryp,
    // which follow the square of its share.
    t.omega = static_cast<double>(p.RedFakt) * t.flode;
    const double flodeDel = lutning_[U(t.index)] * t.omega;
    const double kappa = flodeDel + 2.0 * std::max(static_cast<double>(p.Specmotst), 0.0) / y;
    t.lutning = std::max(kappa + mu, kMinLutning);
    // Held at its aim, its need is the pressure at its junction less the
    // aim, which grows with its range: at the floor it follows the
    // pressure one to one.
    t.nojd = iTopp ? std::clamp(2.0 * y * (t.maxStryp - t.minStryp) / t.lutning, 0.0, 1.0) : 0.0;
    t.sigma = std::max(kappa + 2.0 * std::max(minStryp, 0.0) / y, kMinLutning);
    ValjRoll(t);
    merit_ += t.phi * t.phi;

    // Where it stands: at the common share and not short; above it with
    // its throttling in the band below the aim (above the aim only "Går
    // ej" counts, the pass's own verdict); below it with its damper open.
    double avstand = 0.0;
    if (oppet_) {
      avstand = t.stryp;
      t.utanfor = t.stryp > kOppenBand;
    } else if (y > lambda_ * (1.0 + kAndelTolerans)) {
      avstand = std::fabs(t.g);
      t.utanfor = t.g > kUnderMal;
    } else if (y < lambda_ * (1.0 - kAndelTolerans)) {
      avstand = std::max(-t.g, 0.0);
      t.utanfor = true;
    } else {
      avstand = std::max(-t.g, 0.0);
      t.utanfor = false;
    }
    if (!oppet_ && p.StrypStatus == kGarEj) t.utanfor = true;
    tryckskillnad_ = std::max(tryckskillnad_, avstand);
    if (t.utanfor) ++utanfor_;
  }
  const double dq = qd_ > 0.0 ? (qn_ - qd_) / qd_ : 0.0;
  merit_ += dq * dq;
  totalInom_ = std::fabs(qn_ - qd_) <= kExaktFlodesTolerans;
  klar_ = utanfor_ == 0 && (oppet_ || !garEj_) && totalInom_;
}

// One Newton step for every share and the common share, exact for the
// network linearised at its present flows. From the terminals to the fan
// each subtree is condensed into its response to the pressure at its end
// node; at the fan the pressure and the total fix the fan's pressure and
// the common share; from the fan back the node pressures give each
// terminal its step.
void Losare::Riktning(std::vector<double>& dy, double& dlambda, bool lat) const {
  std::vector<Svar> svar(U(n_) + 1);
  // dh = p da + q dL + r at every collecting section, h the pressure its
  // feeders stand at.
  std::vector<double> pk(U(n_) + 1, 0.0), qk(U(n_) + 1, 0.0), rk(U(n_) + 1, 0.0);
  // dQ = ahatt dh + bhatt dL + ghatt at every collecting section.
  std::vector<double> ahatt(U(n_) + 1, 0.0), bhatt(U(n_) + 1, 0.0), ghatt(U(n_) + 1, 0.0);
  for (int k = 1; k <= n_; ++k) {
    const auto u = U(k);
    Svar& v = svar[u];
    if (terminalAv_[u] >= 0) {
      const Terminal& t = t_[U(terminalAv_[u])];
      if (Fryst(t, lat)) {
        // Kept as it stands: a fixed flow with a fixed drop.
      } else if (t.roll == Roll::Balanserad) {
        // Its share follows the common one; its throttling absorbs the rest.
        const double till = lambda_ - t.y;
        v = {0.0, t.omega, t.omega * till, 0.0, t.sigma, t.sigma * till};
      } else {
        // Its flow follows the pressure at its junction, its throttling held
        // at the aim: l dy = da + rest.
        const double l = t.lutning;
        const double rest = -t.g;
        const double e = 1.0 - t.nojd;
        v = {t.omega / l, 0.0, t.omega * rest / l, e, 0.0, e * rest};
      }
      continue;
    }
    // The feeders' flows at the pressure h of this section's start node,
    // each feeder's transition loss growing with this section's flow Q as
    // well: red * sum (A (dh - t dQ) + B dL + C) = dQ.
    const double red = P(k).RedFakt;
    double alfa = 0.0, beta = 0.0, gamma = 0.0, tau = 0.0;
    for (int f : matare_[u]) {
      alfa += svar[U(f)].A;
      beta += svar[U(f)].B;
      gamma += svar[U(f)].C;
      tau += svar[U(f)].A * fortLutning_[U(f)];
    }
    const double namnQ = 1.0 + red * tau;
    const double ah = red * alfa / namnQ, bh = red * beta / namnQ, gh = red * gamma / namnQ;
    ahatt[u] = ah;
    bhatt[u] = bh;
    ghatt[u] = gh;
    const int mIndex = storst_[u];
    const Svar m = mIndex ? svar[U(mIndex)] : Svar{};
    // The largest feeder's need grows with Q by its transition as well.
    const double tm = mIndex ? (1.0 - m.E) * fortLutning_[U(mIndex)] : 0.0;
    const double s = lutning_[u];
    const double namnH = (1.0 - m.E) - tm * ah;
    if (haller_[u] && std::fabs(1.0 - m.E) > kHallGrans && std::fabs(namnH) > kHallGrans) {
      // The damper takes what its feeders do not need: they stand at the
      // need of the largest.
      pk[u] = 0.0;
      qk[u] = (m.F + tm * bh) / namnH;
      rk[u] = (m.G + tm * gh) / namnH;
    } else {
      // Full damper or none: the feeders get what the section leaves. A
      // largest feeder whose need follows its pressure one to one (a
      // terminal held at the end of a range of next to nothing) leaves the
      // damper nothing to hold it at: the damper is taken as full, the
      // state the pass reaches by filling dampers from the fan first.
      const double namn = 1.0 + s * ah;
      pk[u] = 1.0 / namn;
      qk[u] = -s * bh / namn;
      rk[u] = -s * gh / namn;
    }
    v.A = ah * pk[u];
    v.B = ah * qk[u] + bh;
    v.C = ah * rk[u] + gh;
    v.E = s * v.A + m.E * pk[u] + tm * v.A;
    v.F = s * v.B + m.E * qk[u] + m.F + tm * v.B;
    v.G = s * v.C + m.E * rk[u] + m.G + tm * v.C;
  }

  // At the fan. Lifted, its pressure is the end pressure. Otherwise it is
  // the network's need, (1 - E) dP - F dL = G, and the total is the design
  // total, A dP + B dL = Qd - Q - C. A need that follows the fan's pressure
  // nearly one to one (the most resistant terminal held at a range of next
  // to nothing, its flow following the pressure) fixes nothing: the
  // pressure then follows the total with the common share kept, until a
  // balanced terminal needs all of it and becomes the most resistant.
  const Svar& rot = svar[U(n_)];
  double dp = 0.0;
  dlambda = 0.0;
  const double total = qd_ - qn_ - rot.C;
  const double e = 1.0 - rot.E;
  const bool fri = std::fabs(e) <= kHallGrans;
  if (lyft_) {
    if (std::fabs(rot.B) > 1e-9) dlambda = total / rot.B;
  } else if (fri) {
    if (std::fabs(rot.A) > 1e-9) dp = total / rot.A;
    else if (std::fabs(rot.B) > 1e-9) dlambda = total / rot.B;
  } else {
    const double det = e * rot.B + rot.F * rot.A;
    if (std::fabs(det) > 1e-9) {
      dp = (rot.G * rot.B + rot.F * total) / det;
      dlambda = (e * total - rot.A * rot.G) / det;
    } else {
      dp = rot.G / e;
    }
  }

  std::vector<double> da(U(n_) + 1, 0.0);
  da[U(n_)] = dp;
  dy.assign(t_.size(), 0.0);
  for (int k = n_; k >= 1; --k) {
    const auto u = U(k);
    if (terminalAv_[u] >= 0) {
      const auto j = U(terminalAv_[u]);
      const Terminal& t = t_[j];
      if (Fryst(t, lat)) dy[j] = 0.0;
      else if (t.roll == Roll::Balanserad) dy[j] = dlambda + lambda_ - t.y;
      else dy[j] = (da[u] - t.g) / t.lutning;
      continue;
    }
    // Each feeder stands at h less what its transition gains from this
    // section's change of flow.
    const double dh = pk[u] * da[u] + qk[u] * dlambda + rk[u];
    const double dq = ahatt[u] * dh + bhatt[u] * dlambda + ghatt[u];
    for (int f : matare_[u]) da[U(f)] = dh - fortLutning_[U(f)] * dq;
  }
}

Exaktutfall Losare::Utfall(Exaktstatus status, int iterationer) const {
  Exaktutfall u;
  u.status = status;
  u.balanserad = status == Exaktstatus::Balanserad;
  u.iterationer = iterationer;
  u.tryckskillnad = tryckskillnad_;
  u.lambda = lambda_;
  u.sektion = status == Exaktstatus::UtanFlode ? fastKort_ : 0;
  for (const Terminal& t : t_) {
    Terminalandel a;
    a.index = t.index;
    a.projekterat = t.projekterat;
    a.flode = P(t.index).BerFlode;
    a.andel = t.flode != 0.0f ? static_cast<double>(P(t.index).Flode) / t.flode : 1.0;
    if (t.roll == Roll::Fast) a.lage = Terminallage::Fast;
    else if (t.roll == Roll::Stangd) a.lage = Terminallage::Utan;
    else if (oppet_) a.lage = Terminallage::Oppen;
    else if (t.y > lambda_ * (1.0 + kAndelTolerans)) a.lage = Terminallage::Strypt;
    else a.lage = Terminallage::Balanserad;
    u.terminaler.push_back(a);
  }
  return u;
}

Exaktutfall Losare::Los(const Exaktrapport& rapport) {
  if (n_ < 1) throw IOFel("Sektionsfilen innehåller inga sträckor att anpassa.");
  BeraknaSektioner(s_, a_, val_, false);
  ByggTrad();
  qd_ = P(n_).BerFlode;
  Utvardera();
  // The design balances: it is its own solution. A short terminal without
  // flow has nothing to adapt.
  if (oppet_ ? klar_ : !garEj_)
    return Utfall(fastKort_ && !oppet_ ? Exaktstatus::UtanFlode : Exaktstatus::Balanserad, 0);

  int anpassbara = 0;
  for (const Terminal& t : t_) anpassbara += t.roll != Roll::Fast;
  // The best state that shows no "Går ej" and keeps the total, should the
  // band never be reached everywhere.
  struct Basta {
    bool finns = false;
    double tryck = 0;
    Sektionsfil s;
    Allmanpost a;
    std::vector<double> y;
    double lambda = 0;
  } basta;

  std::vector<double> dy;
  std::vector<double> fore(t_.size());
  std::vector<double> qFore(t_.size());
  std::vector<double> meriter;
  double flodesandring = 0.0;
  int iteration = 1;
  for (; iteration <= kMaxExaktIterationer; ++iteration) {
    // Near the end a terminal at the end of its range moves only when it
    // stands outside its band: what stands is left be.
    const bool lat = totalInom_ && utanfor_ <= std::max(kLatMinst, anpassbara / kLatDel);
    double dlambda = 0.0;
    Riktning(dy, dlambda, lat);
    // The common share changes by no more than kMaxFaktor in a step; each
    // terminal's share is held within the same factor on its own, so that
    // one terminal far from its aim does not hold the others back. A
    // terminal whose flow follows its junction's pressure moves along its
    // own square law: its share squared is what its drop and its range
    // follow.
    double steg = 1.0;
    if (lambda_ + dlambda > lambda_ * kMaxFaktor) steg = (kMaxFaktor - 1.0) * lambda_ / dlambda;
    if (lambda_ + dlambda < lambda_ / kMaxFaktor) steg = (1.0 / kMaxFaktor - 1.0) * lambda_ / dlambda;

    const double lambdaFore = lambda_;
    for (std::size_t j = 0; j < t_.size(); ++j) {
      fore[j] = t_[j].y;
      qFore[j] = P(t_[j].index).BerFlode;
    }
    // Non-monotone: a step stands when it does better than the worst of the
    // last few, so that a step of the run's own does not stall the descent.
    meriter.push_back(merit_);
    if (meriter.size() > kMeritMinne) meriter.erase(meriter.begin());
    const double referens = *std::max_element(meriter.begin(), meriter.end());
    for (int halvering = 0;; ++halvering) {
      lambda_ = lambdaFore + steg * dlambda;
      for (std::size_t j = 0; j < t_.size(); ++j) {
        Terminal& t = t_[j];
        if (Fryst(t, lat)) continue;
        if (t.roll == Roll::Balanserad) {
          t.y = std::clamp(fore[j] + steg * dy[j], fore[j] / kMaxFaktor, fore[j] * kMaxFaktor);
        } else {
          const double x0 = fore[j] * fore[j];
          const double x = x0 + steg * 2.0 * fore[j] * dy[j];
          const double f2 = kMaxFaktor * kMaxFaktor;
          t.y = std::sqrt(std::clamp(x, x0 / f2, x0 * f2));
        }
        // No terminal gets less than the common share: one that would is
        // balanced at it.
        if (!oppet_) t.y = std::max(t.y, lambda_);
      }
      Skriv();
      Kor();
      if (lat || merit_ < referens * (1.0 - 1e-4 * steg) || halvering == kMaxHalveringar) break;
      steg /= 2.0;
    }
    flodesandring = 0.0;
    for (std::size_t j = 0; j < t_.size(); ++j)
      flodesandring = std::max(flodesandring, std::fabs(P(t_[j].index).BerFlode - qFore[j]));
    if (rapport) rapport(iteration, tryckskillnad_);
    // The common share falls toward nothing when the terminals short of
    // range take more than the design total even at full throttling: the
    // total cannot be kept with the dampers given.
    if (!oppet_ && lambda_ < kMinAndel) break;
    if (klar_) {
      Exaktutfall u =
          Utfall(fastKort_ && !oppet_ ? Exaktstatus::UtanFlode : Exaktstatus::Balanserad,
                 iteration);
      u.flodesandring = flodesandring;
      return u;
    }
    if ((oppet_ || !garEj_) && totalInom_ && (!basta.finns || tryckskillnad_ < basta.tryck)) {
      basta.finns = true;
      basta.tryck = tryckskillnad_;
      basta.s = s_;
      basta.a = a_;
      basta.lambda = lambda_;
      basta.y.resize(t_.size());
      for (std::size_t j = 0; j < t_.size(); ++j) basta.y[j] = t_[j].y;
    }
  }
  if (basta.finns) {
    s_ = std::move(basta.s);
    a_ = std::move(basta.a);
    lambda_ = basta.lambda;
    for (std::size_t j = 0; j < t_.size(); ++j) t_[j].y = basta.y[j];
    Utvardera();
  }
  Exaktutfall u = Utfall(Exaktstatus::EjKonvergerad, std::min(iteration, kMaxExaktIterationer));
  u.flodesandring = flodesandring;
  return u;
}

// With every damper open the network is passive: the fan's total divides
// itself so that every way from the fan to a terminal has the same drop P.
// Newton's method on the terminals' shares and P, smooth where the pressure
// pass is not: from P down every node's pressure follows by subtracting the
// drops on the way (a tree has one way to each node), and a terminal's
// residual is its node's pressure less its own drop, negative where it
// gets too much. The step is condensed on the tree as for the exact
// solution (series drops add, parallel branches share their node
// pressure), every drop linearised at its present flow, the total fixing
// dP at the fan; each terminal then moves along its own square law.
Exaktutfall Losare::LosOppna() {
  if (n_ < 1) throw IOFel("Sektionsfilen innehåller inga sträckor att anpassa.");
  BeraknaSektioner(s_, a_, val_, false);
  ByggTrad();
  qd_ = P(n_).BerFlode;
  Utvardera();
  if (klar_) return Utfall(Exaktstatus::Balanserad, 0);

  double tryck = P(n_).Totaltryck;  // P, the fan's pressure
  std::vector<double> h(U(n_) + 1, 0.0);  // pressure at each section's end node
  std::vector<double> A(U(n_) + 1, 0.0), C(U(n_) + 1, 0.0), dh(U(n_) + 1, 0.0);
  std::vector<double> rest(t_.size(), 0.0), fore(t_.size(), 0.0);
  double flodesandring = 0.0;
  // The node pressures from P down, each terminal's residual, and their
  // sum of squares in share units with the total's.
  auto rester = [&] {
    h[U(n_)] = tryck;
    for (int k = n_; k >= 1; --k)
      for (int f : matare_[U(k)]) h[U(f)] = h[U(k)] - P(k).Strackmotst;
    double summa = 0.0;
    for (std::size_t j = 0; j < t_.size(); ++j) {
      const Terminal& t = t_[j];
      if (Utanfor(t)) continue;
      rest[j] = h[U(t.index)] - P(t.index).Strackmotst;
      summa += (rest[j] / t.sigma) * (rest[j] / t.sigma);
    }
    const double dq = qd_ > 0.0 ? (qn_ - qd_) / qd_ : 0.0;
    return summa + dq * dq;
  };
  double merit = rester();
  for (int iteration = 1; iteration <= kMaxExaktIterationer; ++iteration) {
    // Condensed from the terminals: dQ = A dh + C at each section's end.
    for (int k = 1; k <= n_; ++k) {
      const auto u = U(k);
      if (terminalAv_[u] >= 0) {
        const auto j = U(terminalAv_[u]);
        const Terminal& t = t_[j];
        if (Utanfor(t)) {
          A[u] = C[u] = 0.0;
          continue;
        }
        A[u] = t.omega / t.sigma;
        C[u] = t.omega * rest[j] / t.sigma;
        continue;
      }
      double alfa = 0.0, gamma = 0.0, tau = 0.0;
      for (int f : matare_[u]) {
        alfa += A[U(f)];
        gamma += C[U(f)];
        tau += A[U(f)] * fortLutning_[U(f)];
      }
      const double red = P(k).RedFakt;
      const double s = lutning_[u];
      const double namn = 1.0 + red * tau + s * red * alfa;
      A[u] = red * alfa / namn;
      C[u] = red * gamma / namn;
    }
    const double dp = A[U(n_)] > 0.0 ? (qd_ - qn_ - C[U(n_)]) / A[U(n_)] : 0.0;
    dh[U(n_)] = dp;
    for (int k = n_; k >= 1; --k) {
      const auto u = U(k);
      if (terminalAv_[u] >= 0) continue;
      const double dq = A[u] * dh[u] + C[u];
      for (int f : matare_[u]) dh[U(f)] = dh[u] - lutning_[u] * dq - fortLutning_[U(f)] * dq;
    }
    // The step, halved while the residuals grow.
    const std::vector<Terminal> tFore = t_;
    const std::vector<double> restFore = rest;
    const double tryckFore = tryck;
    const double meritFore = merit;
    for (std::size_t j = 0; j < t_.size(); ++j) fore[j] = P(t_[j].index).BerFlode;
    double steg = 1.0;
    for (int halvering = 0;; ++halvering) {
      t_ = tFore;
      tryck = tryckFore + steg * dp;
      for (std::size_t j = 0; j < t_.size(); ++j) {
        Terminal& t = t_[j];
        if (Utanfor(t)) continue;
        const double dy = steg * (dh[U(t.index)] + restFore[j]) / t.sigma;
        const double x0 = t.y * t.y;
        const double f2 = kMaxFaktor * kMaxFaktor;
        t.y = std::sqrt(std::clamp(x0 + 2.0 * t.y * dy, x0 / f2, x0 * f2));
        // Its drop does not fall below the loss where it meets its duct,
        // which follows that duct's velocity: where the pressure there is
        // less, any flow at all is too much, and it gets none.
        if (t.y < kMinOppenAndel || (restFore[j] < 0.0 && overgang_[U(t.index)] >= h[U(t.index)]))
          t.roll = Roll::Stangd;
      }
      Skriv();
      Kor();
      merit = rester();
      if (merit < meritFore || halvering == kMaxHalveringar) break;
      steg /= 2.0;
    }
    flodesandring = 0.0;
    for (std::size_t j = 0; j < t_.size(); ++j)
      flodesandring = std::max(flodesandring, std::fabs(P(t_[j].index).BerFlode - fore[j]));
    if (klar_) {
      Exaktutfall u = Utfall(Exaktstatus::Balanserad, iteration);
      u.flodesandring = flodesandring;
      return u;
    }
  }
  Exaktutfall u = Utfall(Exaktstatus::EjKonvergerad, kMaxExaktIterationer);
  u.flodesandring = flodesandring;
  return u;
}

}  // namespace

Exaktutfall LosExakt(Sektionsfil& kbl, Allmanpost& allman, const Berakningsval& val,
                     const Exaktrapport& rapport) {
  return Losare(kbl, allman, val, false).Los(rapport);
}

Exaktutfall LosOppet(const Sektionsfil& kd2, const Allmanpost& allman, const Berakningsval& val,
                     Sektionsfil* losning) {
  Sektionsfil s = kd2;
  Allmanpost a = allman;
  // Every damper at its least throttling, the fan at whatever the open
  // network needs.
  for (std::size_t k = 1; k < s.size(); ++k) s[k].MaxStryp = s[k].MinStryp;
  a.SlutTryck = 0.0f;
  Exaktutfall u = Losare(s, a, val, true).LosOppna();
  if (losning) *losning = std::move(s);
  return u;
}

}  // namespace duktron
