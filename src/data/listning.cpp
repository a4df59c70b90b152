/*
 * Turns a section file's records into the text rows of the input, result and flow balance
 * listings, and its material records into summed groups. Records are read from index 1 up, so
 * index 0 is never listed. Each listed section gives a top and a bottom row, and Listning::index
 * keeps the record number behind every row. In Cell's row numbering the header rows come first.
 * Material items are merged by text and unit, sorted by size and then summed, and the bends
 * counted from the sections form a last group.
 */
#include "data/enheter.h"
#include "data/listning.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>

#include "data/dimension.h"
#include "data/fel.h"
#include "data/taltext.h"

namespace duktron {

// A section "3" to "7" is labelled "3 - 7".
std::string Etikett(const Sektionspost& s) { return s.StartNr + " - " + s.SlutNr; }

// Both sides of each comparison go through DecimalFormat, so the general roughness and the
// section's match whatever the decimal sign. An insulated section gives "-50", with " /" and its
// roughness added only when that differs from the general insulated roughness. An uninsulated
// section gives " /" and its roughness only when that differs from the duct roughness, and nothing
// otherwise.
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

// Written to three decimals, then trailing zeros and a bare point are dropped: 2.5 gives "2.5", 3
// gives "3", and -0.0001 gives "-0.000", then "-0", then "0". Infinite and NaN values go to
// Kortform.
std::string Angivet(double v) {
  if (!std::isfinite(v)) return Kortform(v);
  std::string t = Fast(v, 3);
  const auto punkt = t.find('.');
  if (punkt != std::string::npos) {
    while (t.back() == '0') t.pop_back();
    if (t.back() == '.') t.pop_back();
  }
  if (t == "-0") t = "0";
  return t;
}

// Texts of one computed section for the result listing; `index` must lie within the file.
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
  // An R of 1 or below keeps two decimals (0.85), and anything larger gets one.
  r.r = Fast(s.RVarde, s.RVarde > 1 ? 1 : 2);
  r.kanaltryck = Fast(s.Kanaltryck, 1);
  // Shown as the specific resistance plus the least throttling.
  r.specmotst = Fast(static_cast<double>(s.Specmotst) + s.MinStryp, 0);
  r.totaltryck = Hel(s.Totaltryck);
  // A throttle value only for a section with a damper.
  if (!s.Spjall.empty()) r.stryp = Hel(s.Stryp);
  // In a flow-adjusted result the status is shown only where some throttling is possible (MaxStryp
  // above 0).
  const bool not_ = !s.StrypStatus.empty() && (!flodesanpassad || s.MaxStryp > 0);
  if (not_) {
    r.strypStatus = s.StrypStatus;
    // The throttling span: MaxStryp 120 and MinStryp 20 give "(100)".
    r.strypOmrade = "(" + std::to_string(static_cast<int>(s.MaxStryp) - s.MinStryp) + ")";
  }
  return r;
}

// Texts of one section as entered, trimmed by Angivet rather than fixed to a number of decimals.
Indatarad IndataRad(const Sektionsfil& f, int index, const Allmanpost& a, bool m3h,
                    bool decimalPunkt) {
  const Sektionspost& s = f[static_cast<std::size_t>(index)];
  Indatarad r;
  r.index = index;
  r.etikett = Etikett(s);
  if (!s.Info.empty()) r.info = "Info";
  r.langd = Angivet(s.Langd);
  r.dimension = s.Dimension;
  r.dimNot = IsoleringsNot(s, a, decimalPunkt);
  r.flode = Angivet(VisatFlode(s.Flode, m3h));
  // A reduction factor is shown only when it is not exactly 1: 0.8 gives "*0.8".
  if (s.RedFakt != 1.0f) r.redFakt = "*" + Angivet(s.RedFakt);
  r.kod = std::to_string(s.Overgkod);
  r.specmotst = Angivet(s.Specmotst);
  r.ksi = Angivet(s.KSI);
  // A '*' in the dimension marks a rectangular duct, whose soft bends are RektMjuk; a circular one
  // shows CirkBoj in that column.
  const bool rekt = s.Dimension.find('*') != std::string::npos;
  r.mjuka = Angivet(rekt ? s.RektMjuk : s.CirkBoj);
  r.harda = Angivet(s.RektHard);
  r.spjall = s.Spjall;
  if (!s.Spjall.empty())
    r.strypOmrade = std::to_string(s.MinStryp) + " - " + std::to_string(s.MaxStryp);
  return r;
}

// Two-column rows: a kind starts a group when it differs from the kind kept from the record
// before, and every group after the first is set off by an empty row.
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
    // Items with a zero amount get no row, though their kind can still start a group.
    if (m.Mangd != 0.0f) rader.push_back({"   Dim " + m.Benamning, Fast(m.Mangd, 1) + " " + m.Enhet});
  }
  return rader;
}

// Follows the chain from `start`: each later section whose StartNr is the current SlutNr joins it.
// Sections 2 "1-3", 4 "3-5" and 6 "5-9" give [2, 4, 6]. A start outside 1..size-1 gives an empty
// path.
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

namespace {

// (C - D) / D * 100 to one decimal; nothing for a designed flow of 0.
std::optional<double> Avvikelse(double d, double c) {
  // With designed 200 and computed 210, (10 / 200) * 1000 is 50, and tenths make 5.0.
  if (d == 0.0) return std::nullopt;
  const double v = Avrunda((c - d) / d * 1000.0) / 10.0;
  return v == 0.0 ? 0.0 : v;  // never "-0.0"
}

}  // namespace

// One row for each record whose Andstracka is 1, pairing the two files by record number.
std::vector<Flodesbalansrad> Flodesbalans(const Sektionsfil& normal, const Sektionsfil& anpassad,
                                          bool m3h) {
  // The shown value of 1 l/s, used as a factor on every stored flow.
  const double enhet = VisatFlode(1.0, m3h);
  std::vector<Flodesbalansrad> rader;
  for (std::size_t k = 1; k < normal.size(); ++k) {
    if (normal[k].Andstracka != 1) continue;
    // The adapted file must reach every such record; a shorter one stops the whole balance.
    if (k >= anpassad.size())
      throw IOFel("den flödesanpassade filen har " + std::to_string(anpassad.size() - 1) +
                  " sträckor men sektionsfilen har fler (" + std::to_string(normal.size() - 1) +
                  "). Kör flödesanpassningen igen.");
    Flodesbalansrad r;
    r.index = static_cast<int>(k);
    r.StartNr = normal[k].StartNr;
    // The unrounded values are kept so that Summa adds them rather than the rounded ones.
    r.projekteratLagrat = static_cast<double>(normal[k].BerFlode) * enhet;
    r.beraknatLagrat = static_cast<double>(anpassad[k].BerFlode) * enhet;
    r.projekterat = Avrunda(r.projekteratLagrat);
    r.beraknat = Avrunda(r.beraknatLagrat);
    r.avvikelse = Avvikelse(r.projekteratLagrat, r.beraknatLagrat);
    rader.push_back(std::move(r));
  }
  return rader;
}

// Sums the unrounded flows, so row rounding does not add up; the deviation is taken from the two
// sums.
Flodesbalanssumma Summa(const std::vector<Flodesbalansrad>& rader) {
  double d = 0, c = 0;
  for (const auto& r : rader) {
    d += r.projekteratLagrat;
    c += r.beraknatLagrat;
  }
  return {Avrunda(d), Avrunda(c), Avvikelse(d, c)};
}

// "-" where there is no deviation, that is a designed flow of 0.
std::string AvvikelseText(const std::optional<double>& avvikelse) {
  return avvikelse ? Fast(*avvikelse, 1) : std::string("-");
}

// Row numbers count the header rows first: with three header rows, row 3 is rader[0]. A negative
// or out-of-range row or column gives one shared empty string.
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

// Three header rows of twelve columns, in the order IndataListning fills them; the last column
// holds the record number.
std::vector<std::vector<std::string>> IndataRubriker(bool m3h) {
  const std::string enhet = Enhetstext(m3h);
  return {
      {"Sträcka", "Info", "Längd", "Dimension", "Flöde", "kod", "Spec.", "KSI", "Böjar", "Böjar",
       "Spjäll", "Sträck nummer"},
      {"Start nr", "", "", "- isolering", "", "", "Motst", "", "Mjuka", "Hårda", "Strypområde", ""},
      {"Slut nr", "", "m", "/ ytråhet", enhet, "", "Pa", "", "", "", "Min - Max", ""},
  };
}

// Eleven columns, in the order ResultatListning fills them.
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

// Four columns, matching the cells FlodesbalansListning writes.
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
  // A positive start lists only the dimension path from it; otherwise every record from 1 up.
  if (dimVagStart > 0) return DimVagIndex(s, dimVagStart);
  std::vector<int> alla;
  for (int k = 1; k < static_cast<int>(s.size()); ++k) alla.push_back(k);
  return alla;
}

// The label on the top row and, when it is split, its second half.
void SattEtikett(const Sektionspost& s, const ForBredEtikett& forBred, std::string& topp,
                 std::string& botten) {
  // Split only when the caller's test finds the whole label too wide; otherwise the bottom cell
  // stays empty.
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
  // The column count comes from the first header row. Both rows of a section point to its record,
  // and the closing empty row of a full listing points to 0. A dimension path gets no closing row.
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

// Columns 0 to 11 as in IndataRubriker; notes on isolation, reduction factor and throttling range
// go in the bottom row.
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

// Columns 0 to 10 as in ResultatRubriker; the throttling status sits under the total pressure.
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

// One row per balance row and no closing empty row; index holds each row's record number.
Listning FlodesbalansListning(const std::vector<Flodesbalansrad>& rader, bool m3h) {
  Listning l;
  l.slag = Listningsslag::Flodesbalans;
  l.rubriker = FlodesbalansRubriker(m3h);
  l.kolumner = static_cast<int>(l.rubriker.front().size());
  for (const auto& r : rader) {
    l.rader.push_back({r.StartNr, Hel(r.projekterat), Hel(r.beraknat), AvvikelseText(r.avvikelse)});
    l.index.push_back(r.index);
  }
  return l;
}


namespace {

// The sides of a size written at the start of a text ("1600*800 -50",
// "160", "600*1000"), the larger first; nothing when the text does not start
// with a valid size.
struct Storlek {
  long a = 0, b = 0;  // b is 0 for a circular size
  std::string resten;  // what follows the size ("" or " -50 /0.150")
};
// Only the text before the first space must be a valid size. The rest is kept from where the
// size's base ends. "600*1000" gives a = 1000, b = 600, and a number that does not fit a long
// gives nothing.
std::optional<Storlek> LasStorlek(std::string_view t) {
  const std::string_view grund = DimGrund(t.substr(0, t.find(' ')));
  if (!DimensionGiltig(grund)) return std::nullopt;
  Storlek s;
  const auto stj = grund.find('*');
  const std::string_view forsta = grund.substr(0, stj);
  if (std::from_chars(forsta.data(), forsta.data() + forsta.size(), s.a).ec != std::errc{})
    return std::nullopt;
  if (stj != std::string_view::npos) {
    const std::string_view andra = grund.substr(stj + 1);
    if (std::from_chars(andra.data(), andra.data() + andra.size(), s.b).ec != std::errc{})
      return std::nullopt;
    if (s.b > s.a) std::swap(s.a, s.b);
  }
  s.resten = std::string(t.substr(grund.size()));
  return s;
}

// 1000 and 600 give "1000*600"; a circular size prints its one side.
std::string Storlekstext(const Storlek& s) {
  return s.b == 0 ? std::to_string(s.a) : std::to_string(s.a) + "*" + std::to_string(s.b);
}

// Items in size order: by the larger side, then the smaller, then what
// follows the size; texts that are no size after them, as text.
void SorteraStorlekar(std::vector<Materialrad>& rader) {
  // Sizes get 0 first in the key and other texts 1, so every size sorts before every text. The
  // stable sort keeps equal keys in their given order.
  auto nyckel = [](const Materialrad& r) {
    const auto s = LasStorlek(r.benamning);
    return s ? std::make_tuple(0, s->a, s->b, s->resten) : std::make_tuple(1, 0L, 0L, r.benamning);
  };
  std::stable_sort(rader.begin(), rader.end(),
                   [&](const Materialrad& x, const Materialrad& y) { return nyckel(x) < nyckel(y); });
}

// Equal texts of one unit added into the first of them.
void LaggSamman(std::vector<Materialrad>& rader) {
  // Keyed by text and unit, so "160 90°-ekv." of 2 st and of 3 st make one row of 5 st at the
  // first one's place, while equal texts in different units stay apart.
  std::vector<Materialrad> ut;
  std::map<std::pair<std::string, std::string>, std::size_t> plats;
  for (auto& r : rader) {
    const auto [it, ny] = plats.emplace(std::make_pair(r.benamning, r.enhet), ut.size());
    if (ny)
      ut.push_back(std::move(r));
    else
      ut[it->second].mangd += r.mangd;
  }
  rader = std::move(ut);
}

// The group gets a sum and a unit only when it has rows and all share the first row's unit;
// otherwise both stay as they were.
void Summera(Materialgrupp& g) {
  double summa = 0;
  bool enEnhet = true;
  for (const auto& r : g.rader) {
    summa += r.mangd;
    enEnhet = enEnhet && r.enhet == g.rader.front().enhet;
  }
  if (!g.rader.empty() && enEnhet) {
    g.summa = summa;
    g.enhet = g.rader.front().enhet;
  }
}

// The bends of the sections per size, kind and angle.
Materialgrupp Bojar(const Sektionsfil& s, bool detaljerad) {
  // A section whose dimension cannot be read adds nothing. A detailed list counts each angle;
  // otherwise 90° equivalents are counted per circular or rectangular kind.
  Materialgrupp g;
  g.typ = kBojgrupp;
  for (std::size_t k = 1; k < s.size(); ++k) {
    const Sektionspost& p = s[k];
    const auto storlek = LasStorlek(p.Dimension);
    if (!storlek) continue;  // the check names a dimension it cannot read
    const std::string namn = Storlekstext(*storlek);
    auto lagg = [&](const std::string& slag, double antal) {
      // Counts of 0 or below add no row.
      if (antal > 0) g.rader.push_back({namn + slag, antal, "st"});
    };
    if (detaljerad) {
      if (storlek->b == 0) {
        lagg(" 30°", p.CrdBoj30);
        lagg(" 45°", p.CrdBoj45);
        lagg(" 90°", p.CrdBoj90);
      } else {
        lagg(" hård 30°", p.RektHard30);
        lagg(" hård 45°", p.RektHard45);
        lagg(" hård 90°", p.RektHard90);
        lagg(" mjuk 30°", p.RektMjuk30);
        lagg(" mjuk 45°", p.RektMjuk45);
        lagg(" mjuk 90°", p.RektMjuk90);
      }
    } else if (storlek->b == 0) {
      lagg(" 90°-ekv.", p.CirkBoj);
    } else {
      lagg(" hård 90°-ekv.", p.RektHard);
      lagg(" mjuk 90°-ekv.", p.RektMjuk);
    }
  }
  // Merged before sorting, so each size and kind shows once with the count of all sections.
  LaggSamman(g.rader);
  SorteraStorlekar(g.rader);
  Summera(g);
  return g;
}

}  // namespace

// Groups keep the order in which their kinds first appear. A kind is registered even for a zero
// amount, and groups left without rows are dropped afterwards.
std::vector<Materialgrupp> Materialgrupper(const std::vector<Materialpost>& poster,
                                           const Sektionsfil& sektioner, const Allmanpost& a) {
  std::vector<Materialgrupp> grupper;
  std::map<std::string, std::size_t> plats;
  for (const Materialpost& m : poster) {
    const auto [it, ny] = plats.emplace(m.Typ, grupper.size());
    if (ny) grupper.push_back({m.Typ, {}, std::nullopt, {}});
    if (m.Mangd == 0.0f) continue;
    std::string namn = m.Benamning;
    // Rectangular items as the larger side first, whatever was entered.
    if (const auto s = LasStorlek(namn); s && s->b != 0) namn = Storlekstext(*s) + s->resten;
    grupper[it->second].rader.push_back({namn, m.Mangd, m.Enhet});
  }
  std::erase_if(grupper, [](const Materialgrupp& g) { return g.rader.empty(); });
  for (auto& g : grupper) {
    LaggSamman(g.rader);
    SorteraStorlekar(g.rader);
    Summera(g);
  }
  // A non-zero BendDetalj asks for bends per angle; the bends group comes last, and only when it
  // has rows.
  Materialgrupp bojar = Bojar(sektioner, a.BendDetalj != 0);
  if (!bojar.rader.empty()) grupper.push_back(std::move(bojar));
  return grupper;
}

}  // namespace duktron
