#include "reports/schema.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "data/taltext.h"
#include "data/text1252.h"
#include "design/varningar.h"
#include "reports/sidram.h"

namespace duktron::rapport {

namespace {

int Avr(double v) { return static_cast<int>(std::lround(v)); }

const std::string kGarEjMellanrum = "  ";

}  // namespace

Schemabild BildAvSchema(const Natschema& n, const Canvas& matt, bool visaTryck) {
  Schemabild b;
  b.textstorlek = matt.Typstorlek();
  const int h = std::max(1, matt.TextHojd("Åg"));
  const int pad = std::max(2, Avr(h / 3.0));
  const int tunn = std::max(1, Avr(h / 12.0));
  const int fet = std::max(3, Avr(h / 4.0));
  const int flaktRadie = std::max(3, Avr(h * 0.45));
  const int donRadie = std::max(2, Avr(h * 0.22));
  const int nodRadie = std::max(2, Avr(h / 6.0));
  const int markRadie = std::max(3, Avr(h * 0.42));
  b.radhojd = Avr(h * 2.8);
  b.marginal = std::max(fet, nodRadie + tunn);
  const int ovanfor = h + Avr(h / 6.0);  // from a text's top to the line below it
  const int nedanfor = Avr(h / 6.0);     // from the line to the top of the text below it
  const int D = n.nivaer;

  // Band widths: the widest texts of each band, and never so short that a
  // section reads as a dot.
  std::vector<int> bredd(static_cast<std::size_t>(D + 2), 0);
  auto B = [&bredd](int j) -> int& { return bredd[static_cast<std::size_t>(j)]; };
  for (int j = 1; j <= D; ++j) B(j) = 5 * h;
  auto ovanText = [&](const Schemasektion& x) {
    return x.garEj ? x.etikett + kGarEjMellanrum + x.strypStatus : x.etikett;
  };
  // The check's mark: a ring with "!" after the label.
  const int markering = 2 * markRadie + pad;
  for (const auto& f : n.flaktar)
    B(0) = std::max({B(0), matt.TextBredd(f.text), matt.TextBredd(f.tryck)});
  B(0) += 3 * pad + 2 * flaktRadie;
  for (const auto& x : n.sektioner) {
    const int tryck = visaTryck && !x.tryck.empty() ? 2 * pad + matt.TextBredd(x.tryck) : 0;
    const int mark = x.varning > 0 ? markering : 0;
    B(x.niva) = std::max({B(x.niva), 2 * pad + matt.TextBredd(ovanText(x)) + mark + tryck,
                          2 * pad + matt.TextBredd(x.dimFlode)});
    if (x.terminal)
      B(x.niva + 1) = std::max(B(x.niva + 1), 2 * donRadie + 2 * pad + matt.TextBredd(x.don));
  }
  b.kanter.assign(1, 0);
  for (int j = 0; j <= D + 1; ++j) b.kanter.push_back(b.kanter.back() + B(j));
  b.bredd = b.kanter.back();
  b.hojd = n.rader * b.radhojd;

  auto text = [&](int x, int y, const std::string& t, std::uint32_t farg, int band) {
    if (t.empty()) return;
    b.texter.push_back({x, y, matt.TextBredd(t), h, t, farg, band});
  };
  auto kant = [&b](int j) { return b.kanter[static_cast<std::size_t>(j)]; };

  for (const auto& f : n.flaktar) {
    const Schemasektion& x = n.sektioner[static_cast<std::size_t>(f.sektion)];
    const int y = b.Linje(x.rad);
    b.prickar.push_back({kant(1) - flaktRadie, y, flaktRadie, tunn, false, kSvart, 0});
    text(pad, y - ovanfor, f.text, kSvart, 0);
    text(pad, y + nedanfor, f.tryck, kSvart, 0);
  }

  b.sektioner.reserve(n.sektioner.size());
  for (const auto& x : n.sektioner) {
    const int x0 = kant(x.niva), x1 = kant(x.niva + 1);
    const int y = b.Linje(x.rad);
    const std::uint32_t farg = x.garEj ? kRod : kSvart;
    const int linje = x.dimVag ? fet : tunn;
    b.sektioner.push_back({x0, y - b.radhojd / 2, x1 - x0, b.radhojd});
    b.streck.push_back({x0, y, x1, y, linje, farg, x.niva});
    if (x.foralder >= 0) {
      const int yf = b.Linje(n.sektioner[static_cast<std::size_t>(x.foralder)].rad);
      // The join is shared with the siblings: red would colour theirs too.
      if (yf != y) b.streck.push_back({x0, yf, x0, y, linje, kSvart, x.niva});
    }
    text(x0 + pad, y - ovanfor, x.etikett, farg, x.niva);
    if (x.garEj)
      text(x0 + pad + matt.TextBredd(x.etikett + kGarEjMellanrum), y - ovanfor, x.strypStatus, kRod,
           x.niva);
    if (x.varning > 0) {
      const std::uint32_t mfarg = x.varning > 1 ? kVarningsfarg : kNoteringsfarg;
      const int mx = x0 + pad + matt.TextBredd(ovanText(x)) + pad + markRadie;
      const int my = y - ovanfor + h / 2;
      b.prickar.push_back({mx, my, markRadie, tunn, false, mfarg, x.niva});
      text(mx - matt.TextBredd("!") / 2, y - ovanfor, "!", mfarg, x.niva);
    }
    text(x0 + pad, y + nedanfor, x.dimFlode, farg, x.niva);
    if (visaTryck && !x.tryck.empty())
      text(x1 - pad - matt.TextBredd(x.tryck), y - ovanfor, x.tryck, kTryckfarg, x.niva);
    if (x.terminal) {
      b.prickar.push_back({x1 + donRadie, y, donRadie, tunn, true, farg, x.niva});
      text(x1 + 2 * donRadie + pad, y - h / 2, x.don, farg, x.niva);
    }
  }
  // A dot where branches meet, so that a junction is not taken for a bend.
  std::vector<int> matare(n.sektioner.size(), 0);
  for (const auto& x : n.sektioner)
    if (x.foralder >= 0) ++matare[static_cast<std::size_t>(x.foralder)];
  for (std::size_t i = 0; i < n.sektioner.size(); ++i)
    if (matare[i] > 1) {
      const auto& x = n.sektioner[i];
      b.prickar.push_back({kant(x.niva + 1), b.Linje(x.rad), nodRadie, tunn, true, kSvart});
    }
  return b;
}

void RitaBild(Canvas& c, const Schemabild& b, const Schemaruta& ruta, int x, int y, int bandFran,
              int bandTill) {
  const int dx = x - ruta.x, dy = y - ruta.y;
  const int m = b.marginal;
  const Schemaruta vid{ruta.x - m, ruta.y, ruta.bredd + 2 * m, ruta.hojd};
  auto egen = [&](int band) {
    return bandFran < 0 || band < 0 || (band >= bandFran && band <= bandTill);
  };
  c.Klipp(x - m, y, vid.bredd, vid.hojd);
  for (const auto& s : b.streck) {
    const int w = s.bredd;  // a thick line reaches past its ends
    const Schemaruta yta{std::min(s.x1, s.x2) - w, std::min(s.y1, s.y2) - w,
                         std::abs(s.x2 - s.x1) + 2 * w + 1, std::abs(s.y2 - s.y1) + 2 * w + 1};
    if (!egen(s.band) && s.band != bandTill + 1) continue;
    if (!yta.Skar(vid)) continue;
    c.SattFarg(s.farg);
    c.Linje(s.x1 + dx, s.y1 + dy, s.x2 + dx, s.y2 + dy, s.bredd);
  }
  for (const auto& p : b.prickar) {
    const int r = p.radie + p.bredd;
    if (!egen(p.band) || !Schemaruta{p.x - r, p.y - r, 2 * r + 1, 2 * r + 1}.Skar(vid)) continue;
    c.SattFarg(p.farg);
    c.Cirkel(p.x + dx, p.y + dy, p.radie, p.bredd, p.fylld);
  }
  c.SattTypsnitt(kTypsnitt, b.textstorlek);
  for (const auto& t : b.texter) {
    if (!egen(t.band) || !Schemaruta{t.x, t.y, t.bredd, t.hojd}.Skar(ruta)) continue;
    c.SattFarg(t.farg);
    c.Text(t.x + dx, t.y + dy, t.text);
  }
  c.SattFarg(kSvart);
  c.SlappKlipp();
}

Natschema NatschemaMedVarningar(const Projektbild& bild, const Schemaval& val) {
  Natschema n = ByggNatschema(bild, val);
  // The checks are of the designed network and its valid results.
  if (val.flodesanpassad || bild.allman.BerKlar != 1) return n;
  for (const Varning& v : Varningar(bild.sektioner, bild.allman, bild.installningar)) {
    const int plats = n.Plats(v.sektion);
    if (plats < 0) continue;
    int& grad = n.sektioner[static_cast<std::size_t>(plats)].varning;
    grad = std::max(grad, v.grad == Allvarlighet::Varning ? 2 : 1);
  }
  return n;
}

namespace {

std::string Titel(bool kbl) { return kbl ? "NÄTSCHEMA balanserat flöde" : "NÄTSCHEMA"; }

Schemaval Val(const Allmanpost& a, bool kbl) {
  Schemaval v;
  v.flodesanpassad = kbl;
  v.m3h = a.EnhetLs == 0;
  return v;
}

std::string Teckenforklaring(const Natschema& n) {
  std::string t;
  if (n.resultat)
    t = "Fet linje: dimensionerande väg. Rött: spjället kan inte strypa nog (Går ej). ";
  bool varning = false;
  for (const auto& x : n.sektioner) varning = varning || x.varning > 0;
  if (varning)
    t += "! i ring: varning (orange) eller notering (grå) från kontrollerna, se resultatrapporten.";
  return t;
}

// The lines under the head: the legend, where this page lies in the
// drawing, the notes of the drawing. Returns the y below them.
int SkrivSchemarader(Canvas& c, const Natschema& n, const std::vector<std::string>& extra,
                     const std::string& del, int vanster, int hoger, int y, int lh) {
  const int bredd = hoger - vanster;
  auto stycke = [&](const std::string& t) {
    for (const auto& r : Radbryt(c, t, bredd)) {
      c.Text(vanster, y, r);
      y += lh;
    }
  };
  c.SattFarg(kSvart);
  if (const std::string t = Teckenforklaring(n); !t.empty()) stycke(t);
  if (!del.empty()) stycke(del);
  c.SattFarg(kRod);
  for (const auto& t : n.noter) stycke(t);
  for (const auto& t : extra) stycke(t);
  c.SattFarg(kSvart);
  return y;
}

// One page of a drawing spread over several.
struct Ruta {
  int r0, r1;  // rows
  int j0, j1;  // bands
  int strimla, block;
  Schemaruta yta;  // the part of the picture, its overhang to the right included
  int sida = 0;
};

}  // namespace

Rapportutfall SkrivSchema(Canvas& c, const Projektbild& bild, const Utskriftsval& val, bool kbl) {
  const Allmanpost& a = bild.allman;
  const Natschema n = NatschemaMedVarningar(bild, Val(a, kbl));
  const Sidtexter texter = SidtexterFor(bild, Titel(kbl), false, kbl, val.DecimalPunkt);
  const Sidram ram(c, val.TextStorlek);
  const int lh = ram.lh;
  c.SattTypsnitt(kTypsnitt, ram.storlek);
  const Schemabild b = BildAvSchema(n, c, val.SchemaTryck);
  const int h = std::max(1, c.TextHojd("Åg"));
  Rapportutfall ut;

  // The space under the head and its lines, measured without drawing; one
  // line of marks at the drawing's top and bottom edges.
  auto ovan = [&](const std::vector<std::string>& extra, const std::string& del) {
    Raknecanvas rakna(c);
    const int y = ram.Huvud(rakna, texter);
    return SkrivSchemarader(rakna, n, extra, del, ram.vanster, ram.hoger, y, lh) + lh / 2;
  };
  const int nedre = ram.Fottopp() - lh / 2;
  const int bredd = ram.Bredd();
  const int m = b.marginal;

  if (val.SchemaEnSida) {
    // The whole picture on one page, scaled to fit.
    std::vector<std::string> extra;
    int topp = ovan(extra, {});
    // A head that fills the page still leaves the drawing a line.
    auto skala = [&](int topp) {
      return std::min({1.0, static_cast<double>(bredd) / std::max(1, b.bredd + 2 * m),
                       static_cast<double>(std::max(nedre - topp, lh)) / std::max(1, b.hojd)});
    };
    double f = skala(topp);
    const double storlek = ram.storlek * f;
    if (storlek < kLasbarStorlek) {
      ut.olasligText = true;
      ut.anmarkning = "Schemat ryms på en sida bara med text på " +
                      DecimalFormat(Fast(storlek, 1), val.DecimalPunkt) +
                      " punkter, under läslig storlek (" +
                      DecimalFormat(Fast(kLasbarStorlek, 0), val.DecimalPunkt) +
                      " punkter). Skriv ut på flera sidor eller på A3.";
      extra.push_back(ut.anmarkning);
      topp = ovan(extra, {});
      f = skala(topp);
    }
    c.BorjaDokument(bild.projekt.FilBas.filename().string());
    const int y = ram.Huvud(c, texter);
    SkrivSchemarader(c, n, extra, {}, ram.vanster, ram.hoger, y, lh);
    c.SattSkala(f);
    RitaBild(c, b, b.Allt(), Avr((ram.vanster + m * f) / f), Avr(topp / f));
    c.SattSkala(1);
    ram.Fot(c, texter, 1, 1);
    c.AvslutaDokument();
    ut.sidor = 1;
    return ut;
  }

  // Pages: strips of whole bands across, blocks of whole rows down. A strip
  // also holds what its last band's terminals draw to its right (their
  // marks and labels) and room for the marks of lines running on.
  const int banden = static_cast<int>(b.kanter.size()) - 1;
  auto kant = [&b](int j) { return b.kanter[static_cast<std::size_t>(j)]; };
  const int fortsBredd = c.TextBredd("forts. sida 9999") + h;
  std::vector<int> overhang(static_cast<std::size_t>(banden), 0);
  for (const auto& t : b.texter)
    if (t.band >= 0 && t.band + 1 < banden)
      overhang[static_cast<std::size_t>(t.band)] =
          std::max(overhang[static_cast<std::size_t>(t.band)], t.x + t.bredd - kant(t.band + 1));
  for (int j = 0; j + 1 < banden; ++j)
    overhang[static_cast<std::size_t>(j)] =
        std::max(overhang[static_cast<std::size_t>(j)], fortsBredd) + m;
  const int remsbredd = bredd - 2 * m;
  std::vector<std::pair<int, int>> strimlor;
  for (int j = 0; j < banden;) {
    int k = j;
    auto behov = [&](int till) {
      return kant(till + 1) - kant(j) +
             (till + 1 < banden ? overhang[static_cast<std::size_t>(till)] : 0);
    };
    while (k + 1 < banden && behov(k + 1) <= remsbredd) ++k;
    strimlor.emplace_back(j, k);
    j = k + 1;
  }

  // The drawing starts at the same height on every page: below the longest
  // line saying where a page lies, and a line of marks.
  const int radtopp =
      ovan({},
           "Rad 99999–99999 av 99999, kolumn 999–999 av 999; forts. från sida 9999 och sida 9999") +
      lh;
  const int radbotten = nedre - lh;  // a line of marks below the drawing
  const int raderPerSida = std::max(1, (radbotten - radtopp) / std::max(1, b.radhojd));
  const int block = std::max(1, (n.rader + raderPerSida - 1) / raderPerSida);

  // The pages that hold a section of their own; empty parts are no pages.
  std::vector<Ruta> rutor;
  std::map<std::pair<int, int>, std::size_t> ruteNr;  // (block, strip) -> page in `rutor`
  for (int blk = 0; blk < block; ++blk) {
    const int r0 = blk * raderPerSida;
    const int r1 = std::min(std::max(n.rader, 1), r0 + raderPerSida) - 1;
    for (std::size_t st = 0; st < strimlor.size(); ++st) {
      const auto [j0, j1] = strimlor[st];
      const int ov = j1 + 1 < banden ? overhang[static_cast<std::size_t>(j1)] : 0;
      Ruta r{r0,
             r1,
             j0,
             j1,
             static_cast<int>(st),
             blk,
             {kant(j0), r0 * b.radhojd, kant(j1 + 1) - kant(j0) + ov, (r1 - r0 + 1) * b.radhojd}};
      bool har = false;
      for (const auto& x : n.sektioner)
        if (x.niva >= j0 && x.niva <= j1 && x.rad >= r0 && x.rad <= r1) {
          har = true;
          break;
        }
      if (!har) {
        for (const auto& f : n.flaktar) {
          const int rad = n.sektioner[static_cast<std::size_t>(f.sektion)].rad;
          har = har || (j0 == 0 && rad >= r0 && rad <= r1);
        }
      }
      if (!har) continue;
      ruteNr[{blk, static_cast<int>(st)}] = rutor.size();
      rutor.push_back(r);
    }
  }
  const bool oversikt = rutor.size() > 1;
  for (std::size_t i = 0; i < rutor.size(); ++i)
    rutor[i].sida = static_cast<int>(i) + (oversikt ? 2 : 1);
  const int sidor = std::max<int>(1, static_cast<int>(rutor.size()) + (oversikt ? 1 : 0));
  auto strimlaFor = [&](int band) {
    for (std::size_t st = 0; st < strimlor.size(); ++st)
      if (band >= strimlor[st].first && band <= strimlor[st].second) return static_cast<int>(st);
    return -1;
  };
  auto sidaFor = [&](int rad, int band) {
    const auto it = ruteNr.find({rad / raderPerSida, strimlaFor(band)});
    return it == ruteNr.end() ? 0 : rutor[it->second].sida;
  };

  c.BorjaDokument(bild.projekt.FilBas.filename().string());
  int sida = 0;
  auto nySida = [&] {
    if (++sida > 1) c.NySida();
  };

  if (oversikt) {
    // The whole drawing small, with the pages it is printed on.
    nySida();
    int y = ram.Huvud(c, texter);
    y = SkrivSchemarader(c, n, {},
                         "Översikt: schemat på sidorna 2–" + std::to_string(sidor) +
                             ". Rutorna visar vilken sida som visar vilken del.",
                         ram.vanster, ram.hoger, y, lh) +
        lh / 2;
    const double f = std::min(static_cast<double>(bredd) / std::max(1, b.bredd),
                              static_cast<double>(nedre - y) / std::max(1, b.hojd));
    auto X = [&](int px) { return ram.vanster + Avr(px * f); };
    auto Y = [&](int py) { return y + Avr(py * f); };
    c.SattFarg(kSvart);
    const int tunn = std::max(1, Avr(0.1 * ram.s));
    for (const auto& s : b.streck) c.Linje(X(s.x1), Y(s.y1), X(s.x2), Y(s.y2), tunn);
    c.SattFarg(0x2050B0);
    const int tjock = std::max(1, Avr(0.3 * ram.s));
    for (const auto& r : rutor) {
      // The bands of the page, without what it shows of the next strip,
      // so that the rectangles tile the drawing.
      const int x0 = X(kant(r.j0)), y0 = Y(r.yta.y);
      const int x1 = X(kant(r.j1 + 1)), y1 = Y(r.yta.y + r.yta.hojd);
      c.Linje(x0, y0, x1, y0, tjock);
      c.Linje(x1, y0, x1, y1, tjock);
      c.Linje(x1, y1, x0, y1, tjock);
      c.Linje(x0, y1, x0, y0, tjock);
      // The page number as large as the rectangle allows; none where even
      // the smallest text does not fit (the page says where it lies).
      const std::string nr = std::to_string(r.sida);
      int st = Anpassa(c, nr, std::max(1, x1 - x0 - 2 * tjock), ram.storlek + 2);
      while (st > kMinstaStorlek && c.TextHojd(nr) > y1 - y0 - 2 * tjock)
        c.SattTypsnitt(kTypsnitt, --st);
      if (c.TextBredd(nr) <= x1 - x0 - 2 * tjock && c.TextHojd(nr) <= y1 - y0 - 2 * tjock)
        c.Text((x0 + x1 - c.TextBredd(nr)) / 2, (y0 + y1 - c.TextHojd(nr)) / 2, nr);
      c.SattTypsnitt(kTypsnitt, ram.storlek);
    }
    c.SattFarg(kSvart);
    ram.Fot(c, texter, sida, sidor);
  }

  for (const Ruta& r : rutor) {
    nySida();
    // Where the page's lines come from beyond its top and left edges.
    std::vector<int> fran;
    if (r.block > 0 && sidaFor(r.r0 - 1, r.j0)) fran.push_back(sidaFor(r.r0 - 1, r.j0));
    if (r.strimla > 0 && sidaFor(r.r0, r.j0 - 1)) fran.push_back(sidaFor(r.r0, r.j0 - 1));
    std::string del;
    if (rutor.size() > 1 || strimlor.size() > 1 || block > 1) {
      del = "Rad " + std::to_string(r.r0 + 1) + "–" + std::to_string(r.r1 + 1) + " av " +
            std::to_string(n.rader) + ", kolumn " + std::to_string(r.j0 + 1) + "–" +
            std::to_string(r.j1 + 1) + " av " + std::to_string(banden);
      for (std::size_t i = 0; i < fran.size(); ++i)
        del += (i == 0 ? "; forts. från sida " : " och sida ") + std::to_string(fran[i]);
    }
    SkrivSchemarader(c, n, {}, del, ram.vanster, ram.hoger, ram.Huvud(c, texter), lh);
    const int x0 = ram.vanster + m;
    c.SattTypsnitt(kTypsnitt, ram.storlek);
    RitaBild(c, b, r.yta, x0, radtopp, r.j0, r.j1);

    // "forts. sida N" where lines run on: at the right edge over each line
    // that goes on to the next strip, and at the top and bottom edges beside
    // each join that goes on to the block above or below.
    c.SattFarg(kTryckfarg);
    c.SattTypsnitt(kTypsnitt, ram.storlek);
    const int hogerkant = x0 + r.yta.bredd;
    for (const auto& x : n.sektioner) {
      if (x.niva != r.j1 + 1 || x.rad < r.r0 || x.rad > r.r1) continue;
      const int nr = sidaFor(x.rad, x.niva);
      if (nr == 0) continue;
      const std::string t = "forts. sida " + std::to_string(nr);
      c.Text(hogerkant - c.TextBredd(t), radtopp + (b.Linje(x.rad) - r.yta.y) - h - h / 6, t);
    }
    std::map<int, int> ovanfor, nedanfor;  // x -> page
    for (const auto& x : n.sektioner) {
      if (x.foralder < 0 || x.niva < r.j0 || x.niva > r.j1 + 1) continue;
      const int rf = n.sektioner[static_cast<std::size_t>(x.foralder)].rad;
      const bool egen = x.rad >= r.r0 && x.rad <= r.r1;
      const bool foralder = rf >= r.r0 && rf <= r.r1;
      if (egen == foralder) continue;
      // The other end of the join: the section, or the one it continues into.
      const int rad = egen ? rf : x.rad;
      const int band = egen ? x.niva - 1 : x.niva;
      const int nr = sidaFor(rad, band);
      if (nr == 0) continue;
      (rad < r.r0 ? ovanfor : nedanfor)[x0 + kant(x.niva) - r.yta.x] = nr;
    }
    auto markera = [&](const std::map<int, int>& marken, int y) {
      int fri = ram.vanster;
      for (const auto& [x, nr] : marken) {
        const std::string t = "forts. sida " + std::to_string(nr);
        const int xt = std::max(x + h / 3, fri);
        if (xt + c.TextBredd(t) > ram.hoger) continue;
        c.Text(xt, y, t);
        fri = xt + c.TextBredd(t) + h;
      }
    };
    markera(ovanfor, radtopp - lh);
    markera(nedanfor, radtopp + (r.r1 - r.r0 + 1) * b.radhojd + lh / 4);
    c.SattFarg(kSvart);
    ram.Fot(c, texter, sida, sidor);
  }
  if (rutor.empty()) {
    nySida();
    SkrivSchemarader(c, n, {}, {}, ram.vanster, ram.hoger, ram.Huvud(c, texter), lh);
    ram.Fot(c, texter, 1, 1);
  }
  c.AvslutaDokument();
  ut.sidor = std::max(sida, 1);
  return ut;
}

Helschema MattHelschema(Canvas& c, const Projektbild& bild, const Utskriftsval& val, bool kbl) {
  Helschema h;
  h.natet = NatschemaMedVarningar(bild, Val(bild.allman, kbl));
  h.texter = SidtexterFor(bild, Titel(kbl), false, kbl, val.DecimalPunkt);
  c.SattTypsnitt(kTypsnitt, val.TextStorlek);
  h.bild = BildAvSchema(h.natet, c, val.SchemaTryck);
  // A blank border all round: a viewer without our font substitutes a
  // wider one, and the texts at the edges must not be cut.
  h.kant = 2 * c.TextHojd("Åg");
  // Wide enough for a head that reads.
  const int huvudbredd = c.TextBredd("DUKTRON ver. 00.00,  Alvro DATA") * 3;
  const int bredd = std::max(h.bild.bredd + 2 * h.bild.marginal, huvudbredd);
  h.bredd = bredd + 2 * h.kant;
  Raknecanvas rakna(c);
  const double s = c.BreddPx() / std::max(1.0, c.BreddMm());
  const int lh = Avr(val.TextStorlek * 0.4 * s);
  const int y = RitaSidhuvud(rakna, h.texter, 0, bredd, 0, val.TextStorlek, s);
  h.huvudhojd = SkrivSchemarader(rakna, h.natet, {}, {}, 0, bredd, y, lh) + lh / 2;
  h.hojd = h.huvudhojd + h.bild.hojd + 2 * h.kant;
  return h;
}

void RitaHelschema(Canvas& c, const Helschema& h, const Projekt& p, const Utskriftsval& val) {
  c.BorjaDokument(p.FilBas.filename().string());
  const double s = c.BreddPx() / std::max(1.0, c.BreddMm());
  const int lh = Avr(val.TextStorlek * 0.4 * s);
  const int hoger = h.bredd - h.kant;
  const int y = RitaSidhuvud(c, h.texter, h.kant, hoger, h.kant, val.TextStorlek, s);
  SkrivSchemarader(c, h.natet, {}, {}, h.kant, hoger, y, lh);
  c.SattTypsnitt(kTypsnitt, val.TextStorlek);
  RitaBild(c, h.bild, h.bild.Allt(), h.kant + h.bild.marginal, h.kant + h.huvudhojd);
  c.AvslutaDokument();
}

}  // namespace duktron::rapport
