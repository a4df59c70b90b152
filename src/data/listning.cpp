#include "data/listning.h"

#include <cmath>
#include <unordered_map>

#include "data/taltext.h"

namespace duktron {

std::string Etikett(const Sektionspost& s) { return s.StartNr + " - " + s.SlutNr; }

std::string IsoleringsNot(const Sektionspost& s, const Allmanpost& a, bool decimalPunkt) {
  const std::string t = Fast(s.Ytrahet, 3);
  const std::string visad = DecimalFormat(t, decimalPunkt);
  if (s.Isolering > 0) {
    std::string not_ = "-" + std::to_string(s.Isolering);
    if (visad != DecimalFormat(a.YtrahetIsol, decimalPunkt)) not_ += " /" + t;
    return not_;
  }
  if (visad != DecimalFormat(a.YtrahetKanal, decimalPunkt)) return " /" + t;
  return {};
}

std::string FlodesText(double ls, bool m3h) { return Hel(m3h ? ls * 3.6 : ls); }

Resultatrad ResultatRad(const Sektionsfil& f, int index, const Allmanpost& a, bool m3h,
                        bool flodesanpassad, bool decimalPunkt) {
  const Sektionspost& s = f[static_cast<std::size_t>(index)];
  Resultatrad r;
  r.index = index;
  r.etikett = Etikett(s);
  r.langd = Fast(s.Langd, 1);
  r.dimension = s.Dimension;
  r.dimNot = IsoleringsNot(s, a, decimalPunkt);
  r.flode = FlodesText(s.BerFlode, m3h);
  r.hast = Fast(s.Hast, 1);
  r.stotmotst = Fast(s.Stotmotst, 1);
  r.r = Fast(s.RVarde, s.RVarde > 1 ? 1 : 2);
  r.kanaltryck = Fast(s.Kanaltryck, 1);
  r.specmotst = Fast(static_cast<double>(s.Specmotst) + s.MinStryp, 0);
  r.totaltryck = Hel(s.Totaltryck);
  if (!s.Spjall.empty()) r.stryp = Hel(s.Stryp);
  const bool not_ = !s.StrypStatus.empty() && (!flodesanpassad || s.MaxStryp > 0);
  if (not_) {
    r.strypStatus = s.StrypStatus;
    r.strypOmrade = "(" + std::to_string(static_cast<int>(s.MaxStryp) - s.MinStryp) + ")";
  }
  return r;
}

Indatarad IndataRad(const Sektionsfil& f, int index, const Allmanpost& a, bool m3h,
                    bool decimalPunkt) {
  const Sektionspost& s = f[static_cast<std::size_t>(index)];
  Indatarad r;
  r.index = index;
  r.etikett = Etikett(s);
  if (!s.Info.empty()) r.info = "Info";
  r.langd = Fast(s.Langd, 1);
  r.dimension = s.Dimension;
  r.dimNot = IsoleringsNot(s, a, decimalPunkt);
  r.flode = FlodesText(s.Flode, m3h);
  if (s.RedFakt != 1.0f) r.redFakt = "*" + Fast(s.RedFakt, 2);
  r.kod = std::to_string(s.Overgkod);
  r.specmotst = Hel(s.Specmotst);
  r.ksi = Fast(s.KSI, 2);
  const bool rekt = s.Dimension.find('*') != std::string::npos;
  r.mjuka = Fast(rekt ? s.RektMjuk : s.CirkBoj, 1);
  r.harda = Fast(s.RektHard, 1);
  r.spjall = s.Spjall;
  if (!s.Spjall.empty())
    r.strypOmrade = std::to_string(s.MinStryp) + " - " + std::to_string(s.MaxStryp);
  return r;
}

std::vector<int> DimVagIndex(const Sektionsfil& s, int start) {
  std::vector<int> vag;
  const int n = static_cast<int>(s.size()) - 1;
  if (start < 1 || start > n) return vag;
  vag.push_back(start);
  std::string slut = s[static_cast<std::size_t>(start)].SlutNr;
  // Each next section is searched for behind the current one only, so the
  // walk ends after at most N steps.
  for (int p = start + 1; p <= n; ++p) {
    if (s[static_cast<std::size_t>(p)].StartNr == slut) {
      vag.push_back(p);
      slut = s[static_cast<std::size_t>(p)].SlutNr;
    }
  }
  return vag;
}

}  // namespace duktron
