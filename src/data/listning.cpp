#include "data/enheter.h"
#include "data/listning.h"

#include <cmath>
#include <unordered_map>

#include "data/fel.h"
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

std::string FlodesText(double ls, bool m3h) { return Hel(VisatFlode(ls, m3h)); }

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

std::vector<std::array<std::string, 2>> MaterialRader(const std::vector<Materialpost>& poster) {
  // The head and one row for the first group, which stays empty should the
  // first records name no kind.
  std::vector<std::array<std::string, 2>> rader{{"Material", "Mängd "}, {}};
  std::string forra;
  bool forstaGruppen = true;
  for (const Materialpost& m : poster) {
    if (m.Typ != forra) {
      if (forstaGruppen) {
        rader[1][0] = m.Typ;
      } else {
        rader.push_back({});
        rader.push_back({m.Typ, {}});
      }
      forstaGruppen = false;
      forra = KapadText(m.Typ, 10);
    }
    if (m.Mangd != 0.0f) rader.push_back({"   Dim " + m.Benamning, Fast(m.Mangd, 1) + " " + m.Enhet});
  }
  return rader;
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

std::vector<Flodesbalansrad> Flodesbalans(const Sektionsfil& normal, const Sektionsfil& anpassad,
                                          bool m3h) {
  const double enhet = VisatFlode(1.0, m3h);
  std::vector<Flodesbalansrad> rader;
  for (std::size_t k = 1; k < normal.size(); ++k) {
    if (normal[k].Andstracka != 1) continue;
    if (k >= anpassad.size())
      throw IOFel("den flödesanpassade filen har " + std::to_string(anpassad.size() - 1) +
                  " sträckor men sektionsfilen har fler (" + std::to_string(normal.size() - 1) +
                  "). Kör flödesanpassningen igen.");
    Flodesbalansrad r;
    r.index = static_cast<int>(k);
    r.StartNr = normal[k].StartNr;
    r.projekterat = Avrunda(static_cast<double>(normal[k].BerFlode) * enhet);
    r.beraknat = Avrunda(static_cast<double>(anpassad[k].BerFlode) * enhet);
    if (r.projekterat != 0.0)
      r.avvikelse = Avrunda((r.beraknat - r.projekterat) / r.projekterat * 100.0);
    rader.push_back(std::move(r));
  }
  return rader;
}

const std::string& Listning::Cell(int rad, int kolumn) const {
  static const std::string tom;
  if (rad < 0 || kolumn < 0) return tom;
  const auto r = static_cast<std::size_t>(rad);
  const std::vector<std::string>* celler = nullptr;
  if (r < rubriker.size())
    celler = &rubriker[r];
  else if (r - rubriker.size() < rader.size())
    celler = &rader[r - rubriker.size()];
  if (celler == nullptr || static_cast<std::size_t>(kolumn) >= celler->size()) return tom;
  return (*celler)[static_cast<std::size_t>(kolumn)];
}

std::vector<std::vector<std::string>> IndataRubriker(bool m3h) {
  const std::string enhet = Enhetstext(m3h);
  return {
      {"Sträcka", "Info", "Längd", "Dimension", "Flöde", "kod", "Spec.", "KSI", "Böjar", "Böjar",
       "Spjäll", "Sträck nummer"},
      {"Start nr", "", "", "- isolering", "", "", "Motst", "", "Mjuka", "Hårda", "Strypområde", ""},
      {"Slut nr", "", "m", "/ ytråhet", enhet, "", "Pa", "", "", "", "Min - Max", ""},
  };
}

std::vector<std::vector<std::string>> ResultatRubriker(bool m3h) {
  const std::string enhet = Enhetstext(m3h);
  // The trailing blank of "Tot " is the grid's own.
  return {
      {"Sträcka", "Längd", "Dimension", "Flöde", "Hast", "Stöt.", "R", "Kanal", "Spec.", "Tot ",
       "Stryp"},
      {"Start nr", "", "- isolering", "", "", "Motst", "", "Motst", "Motst", "Tryck", ""},
      {"Slut nr", "m", "/ ytråhet", enhet, "m/s", "Pa", "Pa/m", "Pa", "Pa", "Pa", "Pa"},
  };
}

std::vector<std::vector<std::string>> FlodesbalansRubriker(bool m3h) {
  const std::string enhet = Enhetstext(m3h);
  return {
      {"StartNr", "Projekterat flöde", "Beräknat flöde", "Procentuell avvikelse"},
      {"Rumsnr", enhet, enhet, ""},
  };
}

namespace {

// The records a section listing shows.
std::vector<int> Listade(const Sektionsfil& s, int dimVagStart) {
  if (dimVagStart > 0) return DimVagIndex(s, dimVagStart);
  std::vector<int> alla;
  for (int k = 1; k < static_cast<int>(s.size()); ++k) alla.push_back(k);
  return alla;
}

// The label on the top row and, when it is split, its second half.
void SattEtikett(const Sektionspost& s, const ForBredEtikett& forBred, std::string& topp,
                 std::string& botten) {
  const std::string hel = Etikett(s);
  if (forBred && forBred(hel)) {
    topp = s.StartNr + " -";
    botten = "- " + s.SlutNr;
  } else {
    topp = hel;
  }
}

// Two rows per listed section, then the closing empty row of a full listing.
template <class Fyll>
Listning Sektionslistning(Listningsslag slag, std::vector<std::vector<std::string>> rubriker,
                          const Sektionsfil& s, int dimVagStart, Fyll fyll) {
  Listning l;
  l.slag = slag;
  l.kolumner = static_cast<int>(rubriker.front().size());
  l.rubriker = std::move(rubriker);
  const auto n = static_cast<std::size_t>(l.kolumner);
  for (const int k : Listade(s, dimVagStart)) {
    std::vector<std::string> topp(n), botten(n);
    fyll(k, topp, botten);
    l.rader.push_back(std::move(topp));
    l.rader.push_back(std::move(botten));
    l.index.push_back(k);
    l.index.push_back(k);
  }
  if (dimVagStart <= 0) {
    l.rader.emplace_back(n);
    l.index.push_back(0);
  }
  return l;
}

}  // namespace

Listning IndataListning(const Sektionsfil& s, const Allmanpost& a, bool m3h, bool decimalPunkt,
                        int dimVagStart, const ForBredEtikett& forBred) {
  return Sektionslistning(
      Listningsslag::Indata, IndataRubriker(m3h), s, dimVagStart,
      [&](int k, std::vector<std::string>& topp, std::vector<std::string>& botten) {
        const Indatarad r = IndataRad(s, k, a, m3h, decimalPunkt);
        SattEtikett(s[static_cast<std::size_t>(k)], forBred, topp[0], botten[0]);
        topp[1] = r.info;
        topp[2] = r.langd;
        topp[3] = r.dimension;
        botten[3] = r.dimNot;
        topp[4] = r.flode;
        botten[4] = r.redFakt;
        topp[5] = r.kod;
        topp[6] = r.specmotst;
        topp[7] = r.ksi;
        topp[8] = r.mjuka;
        topp[9] = r.harda;
        topp[10] = r.spjall;
        botten[10] = r.strypOmrade;
        topp[11] = std::to_string(k);
      });
}

Listning ResultatListning(const Sektionsfil& s, const Allmanpost& a, bool m3h, bool flodesanpassad,
                          bool decimalPunkt, int dimVagStart, const ForBredEtikett& forBred) {
  return Sektionslistning(
      Listningsslag::Resultat, ResultatRubriker(m3h), s, dimVagStart,
      [&](int k, std::vector<std::string>& topp, std::vector<std::string>& botten) {
        const Resultatrad r = ResultatRad(s, k, a, m3h, flodesanpassad, decimalPunkt);
        SattEtikett(s[static_cast<std::size_t>(k)], forBred, topp[0], botten[0]);
        topp[1] = r.langd;
        topp[2] = r.dimension;
        botten[2] = r.dimNot;
        topp[3] = r.flode;
        topp[4] = r.hast;
        topp[5] = r.stotmotst;
        topp[6] = r.r;
        topp[7] = r.kanaltryck;
        topp[8] = r.specmotst;
        topp[9] = r.totaltryck;
        botten[9] = r.strypStatus;
        topp[10] = r.stryp;
        botten[10] = r.strypOmrade;
      });
}

Listning FlodesbalansListning(const std::vector<Flodesbalansrad>& rader, bool m3h) {
  Listning l;
  l.slag = Listningsslag::Flodesbalans;
  l.rubriker = FlodesbalansRubriker(m3h);
  l.kolumner = static_cast<int>(l.rubriker.front().size());
  for (const auto& r : rader) {
    l.rader.push_back({r.StartNr, Hel(r.projekterat), Hel(r.beraknat),
                       r.avvikelse ? Hel(*r.avvikelse) : std::string("-")});
    l.index.push_back(r.index);
  }
  return l;
}

}  // namespace duktron
