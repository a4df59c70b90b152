#include "reports/schema.h"

#include <algorithm>
#include <cmath>

#include "data/programversion.h"
#include "data/text1252.h"

namespace duktron::rapport {

namespace {

int Avr(double v) { return static_cast<int>(std::lround(v)); }

// The text cut with "…" to fit `bredd` pixels at the canvas's font.
std::string Kapa(const Canvas& c, const std::string& text, int bredd) {
  if (c.TextBredd(text) <= bredd) return text;
  std::size_t ryms = 0, forManga = AntalTecken(text);
  while (forManga - ryms > 1) {
    const std::size_t mitt = (ryms + forManga) / 2;
    if (c.TextBredd(ForstaTecken(text, mitt) + "…") <= bredd)
      ryms = mitt;
    else
      forManga = mitt;
  }
  return ForstaTecken(text, ryms) + "…";
}

// The smallest text the fitting to one page goes down to; below it a
// printed number is no longer read reliably.
constexpr int kMinstaStorlek = 5;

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
  const std::string kGarEjMellanrum = "  ";
  auto ovanText = [&](const Schemasektion& x) {
    return x.garEj ? x.etikett + kGarEjMellanrum + x.strypStatus : x.etikett;
  };
  for (const auto& f : n.flaktar)
    B(0) = std::max({B(0), matt.TextBredd(f.text), matt.TextBredd(f.tryck)});
  B(0) += 3 * pad + 2 * flaktRadie;
  for (const auto& x : n.sektioner) {
    const int tryck = visaTryck && !x.tryck.empty() ? 2 * pad + matt.TextBredd(x.tryck) : 0;
    B(x.niva) = std::max({B(x.niva), 2 * pad + matt.TextBredd(ovanText(x)) + tryck,
                          2 * pad + matt.TextBredd(x.dimFlode)});
    if (x.terminal)
      B(x.niva + 1) = std::max(B(x.niva + 1), 2 * donRadie + 2 * pad + matt.TextBredd(x.don));
  }
  b.kanter.assign(1, 0);
  for (int j = 0; j <= D + 1; ++j) b.kanter.push_back(b.kanter.back() + B(j));
  b.bredd = b.kanter.back();
  b.hojd = n.rader * b.radhojd;

  auto text = [&](int x, int y, const std::string& t, std::uint32_t farg) {
    if (t.empty()) return;
    b.texter.push_back({x, y, matt.TextBredd(t), h, t, farg});
  };
  auto kant = [&b](int j) { return b.kanter[static_cast<std::size_t>(j)]; };

  for (const auto& f : n.flaktar) {
    const Schemasektion& x = n.sektioner[static_cast<std::size_t>(f.sektion)];
    const int y = b.Linje(x.rad);
    b.prickar.push_back({kant(1) - flaktRadie, y, flaktRadie, tunn, false, kSvart});
    text(pad, y - ovanfor, f.text, kSvart);
    text(pad, y + nedanfor, f.tryck, kSvart);
  }

  b.sektioner.reserve(n.sektioner.size());
  for (const auto& x : n.sektioner) {
    const int x0 = kant(x.niva), x1 = kant(x.niva + 1);
    const int y = b.Linje(x.rad);
    const std::uint32_t farg = x.garEj ? kRod : kSvart;
    const int linje = x.dimVag ? fet : tunn;
    b.sektioner.push_back({x0, y - b.radhojd / 2, x1 - x0, b.radhojd});
    b.streck.push_back({x0, y, x1, y, linje, farg});
    if (x.foralder >= 0) {
      const int yf = b.Linje(n.sektioner[static_cast<std::size_t>(x.foralder)].rad);
      // The join is shared with the siblings: red would colour theirs too.
      if (yf != y) b.streck.push_back({x0, yf, x0, y, linje, kSvart});
    }
    text(x0 + pad, y - ovanfor, x.etikett, farg);
    if (x.garEj) text(x0 + pad + matt.TextBredd(x.etikett + kGarEjMellanrum), y - ovanfor, x.strypStatus, kRod);
    text(x0 + pad, y + nedanfor, x.dimFlode, farg);
    if (visaTryck && !x.tryck.empty())
      text(x1 - pad - matt.TextBredd(x.tryck), y - ovanfor, x.tryck, kTryckfarg);
    if (x.terminal) {
      b.prickar.push_back({x1 + donRadie, y, donRadie, tunn, true, farg});
      text(x1 + 2 * donRadie + pad, y - h / 2, x.don, farg);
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

void RitaBild(Canvas& c, const Schemabild& b, const Schemaruta& ruta, int x, int y) {
  const int dx = x - ruta.x, dy = y - ruta.y;
  const int m = b.marginal;
  const Schemaruta vid{ruta.x - m, ruta.y, ruta.bredd + 2 * m, ruta.hojd};
  c.Klipp(x - m, y, vid.bredd, vid.hojd);
  for (const auto& s : b.streck) {
    const int w = s.bredd;  // a thick line reaches past its ends
    const Schemaruta yta{std::min(s.x1, s.x2) - w, std::min(s.y1, s.y2) - w,
                         std::abs(s.x2 - s.x1) + 2 * w + 1, std::abs(s.y2 - s.y1) + 2 * w + 1};
    if (!yta.Skar(vid)) continue;
    c.SattFarg(s.farg);
    c.Linje(s.x1 + dx, s.y1 + dy, s.x2 + dx, s.y2 + dy, s.bredd);
  }
  for (const auto& p : b.prickar) {
    const int r = p.radie + p.bredd;
    if (!Schemaruta{p.x - r, p.y - r, 2 * r + 1, 2 * r + 1}.Skar(vid)) continue;
    c.SattFarg(p.farg);
    c.Cirkel(p.x + dx, p.y + dy, p.radie, p.bredd, p.fylld);
  }
  c.SattTypsnitt(kTypsnitt, b.textstorlek);
  for (const auto& t : b.texter) {
    if (!Schemaruta{t.x, t.y, t.bredd, t.hojd}.Skar(ruta)) continue;
    c.SattFarg(t.farg);
    c.Text(t.x + dx, t.y + dy, t.text);
  }
  c.SattFarg(kSvart);
  c.SlappKlipp();
}

namespace {

std::string Titel(bool kbl) { return kbl ? "NÄTSCHEMA balanserat flöde" : "NÄTSCHEMA"; }

// The head above the drawing; `sida` and `del` only on paper. Returns its
// height. The font is the canvas's.
int SkrivHuvud(Canvas& c, const Allmanpost& a, const Natschema& n, const std::string& titel,
               int bredd, int sida, const std::string& del, int x0 = 0, int y0 = 0) {
  const int lh = c.TextHojd("Åg");
  auto text = [&](int x, int yy, const std::string& t) { c.Text(x0 + x, y0 + yy, t); };
  int y = 0;
  c.SattFarg(kSvart);
  text(0, y, std::string("DUKTRON ver. ") + kProgramVersion + ",  Alvro DATA");
  text(Avr(bredd * 0.42), y, titel);
  if (sida > 0) {
    const std::string s = "sida " + std::to_string(sida);
    text(bredd - c.TextBredd(s), y, s);
  }
  y += lh;
  std::string anl = "Anläggning : " + a.Anl;
  if (!a.Anl1.empty()) anl += "  " + a.Anl1;
  text(0, y, anl);
  text(Avr(bredd * 0.55), y, "Sign : " + a.Sign);
  const std::string datum = "Datum : " + a.Datum;
  text(std::max(0, bredd - c.TextBredd(datum)), y, datum);
  y += lh;
  if (n.resultat)
    text(0, y, Kapa(c, "Fet linje: dimensionerande väg.  Rött: spjället kan inte strypa nog (Går ej).",
                      bredd));
  y += lh;
  // Where this page lies in the drawing.
  text(0, y, del);
  y += lh;
  c.SattFarg(kRod);
  for (const auto& t : n.noter) {
    text(0, y, Kapa(c, t, bredd));
    y += lh;
  }
  c.SattFarg(kSvart);
  return y0 + y + lh / 2;
}

int Huvudhojd(const Canvas& c, const Natschema& n) {
  const int lh = c.TextHojd("Åg");
  return (4 + static_cast<int>(n.noter.size())) * lh + lh / 2;
}

Schemaval Val(const Allmanpost& a, bool kbl) {
  Schemaval v;
  v.flodesanpassad = kbl;
  v.m3h = a.EnhetLs == 0;
  return v;
}

}  // namespace

void SkrivSchema(Canvas& c, const Projektbild& bild, const Utskriftsval& val, bool kbl) {
  const Allmanpost& a = bild.allman;
  const Projekt& p = bild.projekt;
  Natschema n = ByggNatschema(bild, Val(a, kbl));
  const int storlek = val.TextStorlek;

  c.BorjaDokument(p.FilBas.filename().string());
  c.SattTypsnitt(kTypsnitt, storlek);
  const int bredd = c.BreddPx();
  const int huvud = Huvudhojd(c, n);
  Schemabild b = BildAvSchema(n, c, val.SchemaTryck);

  auto ryms = [&] { return b.bredd + 2 * b.marginal <= bredd && b.hojd <= c.HojdPx() - huvud; };
  if (val.SchemaEnSida && !ryms()) {
    // Smaller text until it fits; the head keeps its size.
    bool passar = false;
    for (int s = storlek - 1; s >= kMinstaStorlek && !passar; --s) {
      c.SattTypsnitt(kTypsnitt, s);
      b = BildAvSchema(n, c, val.SchemaTryck);
      passar = ryms();
    }
    if (!passar) {
      n.noter.push_back("Schemat ryms inte på en sida ens med minsta text; det delas på flera sidor.");
      c.SattTypsnitt(kTypsnitt, storlek);
      b = BildAvSchema(n, c, val.SchemaTryck);
    }
    c.SattTypsnitt(kTypsnitt, storlek);
  }
  const int yta = std::max(1, c.HojdPx() - Huvudhojd(c, n));

  // Strips of whole bands across, blocks of whole rows down.
  std::vector<std::pair<int, int>> remsor;  // first and last band
  const int banden = static_cast<int>(b.kanter.size()) - 1;
  const int remsbredd = bredd - 2 * b.marginal;
  for (int j = 0; j < banden;) {
    int k = j;
    while (k + 1 < banden &&
           b.kanter[static_cast<std::size_t>(k + 2)] - b.kanter[static_cast<std::size_t>(j)] <= remsbredd)
      ++k;
    remsor.emplace_back(j, k);
    j = k + 1;
  }
  const int raderPerSida = std::max(1, yta / std::max(1, b.radhojd));
  const int block = std::max(1, (n.rader + raderPerSida - 1) / raderPerSida);

  int sida = 0;
  for (int blk = 0; blk < block; ++blk) {
    const int r0 = blk * raderPerSida;
    const int r1 = std::min(n.rader, r0 + raderPerSida) - 1;
    for (const auto& [j0, j1] : remsor) {
      const Schemaruta ruta{b.kanter[static_cast<std::size_t>(j0)], r0 * b.radhojd,
                            b.kanter[static_cast<std::size_t>(j1 + 1)] - b.kanter[static_cast<std::size_t>(j0)],
                            (r1 - r0 + 1) * b.radhojd};
      // A part of the drawing with nothing in it is no page.
      bool tom = true;
      for (const auto& t : b.texter)
        if (Schemaruta{t.x, t.y, t.bredd, t.hojd}.Skar(ruta)) {
          tom = false;
          break;
        }
      if (tom && n.rader > 0) continue;
      if (++sida > 1) c.NySida();
      std::string del;
      if (block > 1 || remsor.size() > 1)
        del = "Rad " + std::to_string(r0 + 1) + "–" + std::to_string(r1 + 1) + " av " +
              std::to_string(n.rader) + ", kolumn " + std::to_string(j0 + 1) + "–" +
              std::to_string(j1 + 1) + " av " + std::to_string(banden);
      c.SattTypsnitt(kTypsnitt, storlek);
      const int h = SkrivHuvud(c, a, n, Titel(kbl), bredd, sida, del);
      RitaBild(c, b, ruta, b.marginal, h);
    }
  }
  if (sida == 0) {
    c.SattTypsnitt(kTypsnitt, storlek);
    SkrivHuvud(c, a, n, Titel(kbl), bredd, 1, {});
  }
  c.AvslutaDokument();
}

Helschema MattHelschema(Canvas& c, const Projektbild& bild, const Utskriftsval& val, bool kbl) {
  Helschema h;
  h.allman = bild.allman;
  h.natet = ByggNatschema(bild, Val(h.allman, kbl));
  h.titel = Titel(kbl);
  c.SattTypsnitt(kTypsnitt, val.TextStorlek);
  h.bild = BildAvSchema(h.natet, c, val.SchemaTryck);
  h.huvudhojd = Huvudhojd(c, h.natet);
  // Wide enough for the head's three columns.
  const int huvudbredd = c.TextBredd("DUKTRON ver. 00.00,  Alvro DATA") * 3;
  // A blank border all round: a viewer without our font substitutes a
  // wider one, and the texts at the edges must not be cut.
  h.kant = 2 * c.TextHojd("Åg");
  h.bredd = std::max(h.bild.bredd + 2 * h.bild.marginal, huvudbredd) + 2 * h.kant;
  h.hojd = h.huvudhojd + h.bild.hojd + 2 * h.kant;
  return h;
}

void RitaHelschema(Canvas& c, const Helschema& h, const Projekt& p, const Utskriftsval& val) {
  c.BorjaDokument(p.FilBas.filename().string());
  c.SattTypsnitt(kTypsnitt, val.TextStorlek);
  SkrivHuvud(c, h.allman, h.natet, h.titel, h.bredd - 2 * h.kant, 0, {}, h.kant, h.kant);
  RitaBild(c, h.bild, h.bild.Allt(), h.kant + h.bild.marginal, h.kant + h.huvudhojd);
  c.AvslutaDokument();
}

}  // namespace duktron::rapport
