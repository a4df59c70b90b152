/*
 * Lays out the printed reports (results, input, material, flow balance, error list) on a Canvas
 * through a Sidram frame. SkrivRapport checks with KravUnderlag that the report's data exists,
 * then runs one Skriv method, and each of those lays its pages out inside TvaVarv. TvaVarv runs
 * the same layout twice: first on a Raknecanvas to learn the page count, then on the real surface
 * so the foot can say "sida x av y". Between Borja and Avsluta, the cursor y_, the page number
 * sida_, the flag tomSida_ and the callback sidhuvud_ decide where each post goes and what is
 * repeated after a page break. Columns are given in millimetres of the kGrundbredd grid in
 * kolumner_.
 */
#include "reports/utskrift.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>
#include <utility>

#include "calc/calcl.h"
#include "data/enheter.h"
#include "data/fabrikat.h"
#include "data/falttabell.h"
#include "data/listning.h"
#include "data/taltext.h"
#include "data/text1252.h"
#include "design/flakteffekt.h"
#include "design/tathet.h"
#include "design/varningar.h"
#include "reports/schema.h"

namespace duktron::rapport {

namespace {

// std::nearbyint uses the current rounding mode; under the default mode a half goes to the even
// neighbour, so 2.5 gives 2 and 3.5 gives 4.
int Avrundad(double v) { return static_cast<int>(std::nearbyint(v)); }

// A record index from a stored float; anything that is no index gives 0,
// which selects nothing.
int IndexFran(double v, int n) {
  // Written as a negated test so that NaN fails too. With n = 10: 9.7 gives 10, 10.6 gives 0 and
  // 0.3 gives 0.
  if (!(v >= 0.5 && v < n + 0.5)) return 0;
  return Avrundad(v);
}

// Units as print writes them.
const char* Flodesenhet(bool m3h) { return m3h ? "m³/h" : "l/s"; }

// A quantity of the material list: counts whole where they are whole,
// lengths with one decimal.
std::string Mangdtext(double v, const std::string& enhet) {
  // Pieces go through Angivet; every other unit is fixed at one decimal, so 12.34 m prints as
  // 12.3.
  if (enhet == "st") return Angivet(v);
  return Fast(v, 1);
}

}  // namespace

std::string FabrikatNamn(float fabrikat) { return Fabrikatnamn(FabrikatIndex(fabrikat)); }

Utskriftsval UtskriftsvalFran(const Allmanpost& a, bool decimalPunkt) {
  Utskriftsval v;
  v.DecimalPunkt = decimalPunkt;
  // Only 1 selects l/s; any other stored value prints flows in m³/h.
  v.FlodeLs = a.EnhetLs == 1;
  // The spin boxes of the file page hold these ranges; an older record
  // outside them prints as the boxes would show it.
  auto inom = [](std::int16_t v, const Faltbeskrivning<Allmanpost>& f) {
    // The stored value is held to the field's own minst..storst. If that range were 6..14, a
    // stored 3 would print at 6 and a stored 20 at 14.
    return std::clamp<int>(v, static_cast<int>(f.minst), static_cast<int>(f.storst));
  };
  v.TextStorlek = inom(a.TextStorlek, FaltFor(&Allmanpost::TextStorlek));
  v.RadAvst = inom(a.RadAvst, FaltFor(&Allmanpost::RadAvst));
  v.YtrahetKanal = DecimalFormat(a.YtrahetKanal, decimalPunkt);
  v.YtrahetIsol = DecimalFormat(a.YtrahetIsol, decimalPunkt);
  v.Fabrikat = FabrikatNamn(a.Fabrikat);
  return v;
}

// One row per record in the same order: section number, "start - slut" and the message. Duplicates
// are kept here and dropped by SkrivFelLista.
std::vector<Felrad> FelRader(const std::vector<Felpost>& fel) {
  std::vector<Felrad> rader;
  rader.reserve(fel.size());
  for (const auto& f : fel)
    rader.push_back({std::to_string(f.StrackNr), f.StartNr + " - " + f.SlutNr, f.Meddelande});
  return rader;
}

bool VisarResultat(Rapport rapport) {
  switch (rapport) {
    case Rapport::Resultat:
    case Rapport::Material:
    case Rapport::Flodesbalans:
    case Rapport::Injustering:
      return true;
    case Rapport::Schema:  // drawn without results when they are out of date
    case Rapport::Indata:
    case Rapport::Fel:
      return false;
  }
  // Reached only by a value outside the enumerators listed above.
  return false;
}

std::string InaktuellaResultat(const Projekt& p) {
  return "Beräkning ej utförd efter ändrade indata: " + p.FilBas.string() +
         " har inga giltiga resultat att visa. Beräkna projektet först (duktron-cli calc), "
         "eller skriv ut dem märkta som inaktuella med --inaktuell.";
}

Rapportutfall SkrivRapport(Canvas& canvas, const Projektbild& bild, Rapport rapport,
                           bool flodesanpassad, const Utskriftsval& val) {
  // The scheme is handed over before KravUnderlag and before an Utskrift is built, so none of the
  // checks below are run for it here.
  if (rapport == Rapport::Schema) return SkrivSchema(canvas, bild, val, flodesanpassad);
  // Throws before any document is begun, so a missing file leaves no half-printed report.
  KravUnderlag(bild, rapport, flodesanpassad);
  Utskrift u(canvas, bild, val);
  switch (rapport) {
    case Rapport::Resultat:
      u.SkrivResultat(flodesanpassad);
      break;
    case Rapport::Indata:
      u.SkrivIndata(flodesanpassad);
      break;
    case Rapport::Material:
      u.SkrivMaterial();
      break;
    case Rapport::Flodesbalans:
      u.SkrivFlodesbalans();
      break;
    case Rapport::Fel:
      // KravUnderlag has already thrown when bild.fel is empty, so the dereference is reached only
      // with a list.
      u.SkrivFelLista(FelRader(*bild.fel));
      break;
    case Rapport::Injustering:
      u.SkrivInjustering();
      break;
    case Rapport::Schema:
      break;
  }
  Rapportutfall ut;
  ut.sidor = u.Sidor();
  return ut;
}

void KravUnderlag(const Projektbild& bild, Rapport rapport, bool flodesanpassad) {
  switch (rapport) {
    case Rapport::Resultat:
    case Rapport::Indata:
    case Rapport::Schema:
      // The result is dropped: the call is made so that whatever Nat does for the asked network
      // happens here, before any page is laid out.
      bild.Nat(flodesanpassad);
      break;
    case Rapport::Flodesbalans:
      // The flow balance compares against the flow-adapted network whatever the flag says.
      bild.Nat(true);
      break;
    case Rapport::Injustering:  // the design network, always in the snapshot
      break;
    case Rapport::Material:
      if (!bild.material) throw IOFel("Filen " + bild.projekt.Material().string() + " finns inte.");
      break;
    case Rapport::Fel:
      if (!bild.fel) throw IOFel("Filen " + bild.projekt.Felfil().string() + " finns inte.");
      break;
  }
}

// ------------------------------------------------------------------ frame

Utskrift::Utskrift(Canvas& canvas, const Projektbild& bild, Utskriftsval val)
    : mal_(canvas),
      canvas_(&canvas),
      bild_(bild),
      val_(std::move(val)),
      ram_(canvas, val_.TextStorlek) {
  // RadAvst is in tenths of a line: with lh = 40 px and RadAvst 5, each post is followed by 20 px.
  gap_ = Avrundad(ram_.lh * val_.RadAvst / 10.0);
}

std::string Utskrift::Df(const std::string& punkttext) const {
  return DecimalFormat(punkttext, val_.DecimalPunkt);
}

// Fixed decimals first, then the decimal sign the print asks for.
std::string Utskrift::Fix(double v, int decimaler) const { return Df(Fast(v, decimaler)); }

// Puts the frame's text size back; Anpassa in SkrivCell may have left the font smaller.
void Utskrift::SattTextStorlek() { canvas_->SattTypsnitt(kTypsnitt, ram_.storlek); }

// Both passes must break pages identically, which holds because the Raknecanvas measures text on
// mal_ with the same fonts. The first pass runs with sidor_ 0, so its feet carry no total.
void Utskrift::TvaVarv(const std::function<void()>& innehall) {
  Raknecanvas rakna(mal_);
  canvas_ = &rakna;
  sidor_ = 0;
  innehall();
  // The page number Avsluta was called on in the first pass is the page count of the second.
  const int sidor = sida_;
  canvas_ = &mal_;
  sidor_ = sidor;
  innehall();
}

// Clears the previous report's callback, so no heading of another report repeats on this one's
// pages.
void Utskrift::Borja(Sidtexter texter) {
  texter_ = std::move(texter);
  sidhuvud_ = nullptr;
  canvas_->BorjaDokument(bild_.projekt.FilBas.filename().string());
  SattTextStorlek();
  sida_ = 1;
  y_ = ram_.Huvud(*canvas_, texter_);
  // The body stops half a line above the foot's rule.
  slut_ = ram_.Fottopp() - ram_.lh / 2;
  tomSida_ = true;
}

// The foot of the last page, then the end of the document.
void Utskrift::Avsluta() {
  ram_.Fot(*canvas_, texter_, sida_, sidor_);
  canvas_->AvslutaDokument();
}

// The foot goes on the page being left. tomSida_ is set before the callback so that a SkrivPost
// inside it cannot break the page again, and set once more after it so that repeated headings do
// not count as content for the next Plats.
void Utskrift::NySida() {
  ram_.Fot(*canvas_, texter_, sida_, sidor_);
  canvas_->NySida();
  ++sida_;
  y_ = ram_.Huvud(*canvas_, texter_);
  tomSida_ = true;
  if (sidhuvud_) sidhuvud_();
  tomSida_ = true;
}

// On a page with no content yet, nothing breaks, so a post taller than a whole page is printed
// rather than breaking pages without end.
void Utskrift::Plats(int hojd) {
  if (!tomSida_ && !Ryms(hojd)) NySida();
}

// Three heading rows; y_ moves a line for each row even when every column is blank in it, so all
// column headings keep one height.
void Utskrift::Kolumnrubriker() {
  for (int rad = 0; rad < 3; ++rad) {
    for (std::size_t k = 0; k < kolumner_.size(); ++k) {
      const std::string& t = kolumner_[k].rubrik[rad];
      if (!t.empty()) SkrivCell({static_cast<int>(k), t});
    }
    y_ += ram_.lh;
  }
  const int linje = y_ + ram_.lh / 6;
  // A rule at least 1 px thick, 0.15 mm on a finer surface.
  canvas_->Linje(ram_.vanster, linje, ram_.hoger, linje, std::max(1, Avrundad(0.15 * ram_.s)));
  y_ += ram_.lh / 2;
}

void Utskrift::SkrivCell(const Cell& c) {
  if (c.text.empty()) return;
  int vanster, hoger;
  bool hogerjusterad = false;
  // A whole-row cell runs from 5 mm into the grid to the right edge, left-aligned.
  if (c.kolumn == kHelRad) {
    vanster = X(5);
    hoger = ram_.hoger;
  } else {
    const Kolumn& k = kolumner_[static_cast<std::size_t>(c.kolumn)];
    vanster = X(k.fran);
    hoger = X(k.till);
    hogerjusterad = k.hoger;
  }
  // Too wide for its column: smaller; a text that does not fit even then
  // is cut, a number is never cut (it reaches further left).
  std::string text = c.text;
  Anpassa(*canvas_, text, hoger - vanster, ram_.storlek);
  // Right-aligned cells are never cut; when still too wide they reach further left. Others lose
  // characters from the end until the prefix with "…" fits, down to "…" alone.
  if (!hogerjusterad && canvas_->TextBredd(text) > hoger - vanster) {
    std::size_t n = AntalTecken(text);
    // Each step drops a character, so the loop ends.
    while (n > 1 && canvas_->TextBredd(ForstaTecken(text, n - 1) + "…") > hoger - vanster) --n;
    text = ForstaTecken(text, n - 1) + "…";
  }
  const int x = hogerjusterad ? hoger - canvas_->TextBredd(text) : vanster;
  canvas_->SattFarg(c.farg);
  canvas_->Text(x, y_, text);
  canvas_->SattFarg(kSvart);
  // Anpassa left the font at the size it chose.
  SattTextStorlek();
}

void Utskrift::SkrivPost(const std::vector<Rad>& rader, int mellanrum) {
  // The whole post is kept on one page; the gap `mellanrum` after it is not counted in the room
  // asked for.
  const int hojd = static_cast<int>(rader.size()) * ram_.lh;
  Plats(hojd);
  tomSida_ = false;
  for (const Rad& rad : rader) {
    for (const Cell& c : rad) SkrivCell(c);
    y_ += ram_.lh;
  }
  y_ += mellanrum;
}

void Utskrift::SkrivStycke(int x, const std::string& text, std::uint32_t farg) {
  canvas_->SattFarg(farg);
  // Wrapped at the current font to the width from x to the right edge. Room is asked line by line,
  // so a paragraph may run onto the next page.
  for (const auto& rad : Radbryt(*canvas_, text, ram_.hoger - x)) {
    Plats(ram_.lh);
    tomSida_ = false;
    canvas_->Text(x, y_, rad);
    y_ += ram_.lh;
  }
  canvas_->SattFarg(kSvart);
}

void Utskrift::SkrivFakta(const std::string& rubrik,
                          const std::vector<std::pair<std::string, std::string>>& fakta) {
  // Labels start at the left edge but are wrapped to the width X(2)..X(62), and values to the rest
  // of the line from X(62).
  const int xv = X(62);
  const int etikettbredd = xv - X(2);
  auto rader = [&](const std::pair<std::string, std::string>& f) {
    return std::max(Radbryt(*canvas_, f.first, etikettbredd).size(),
                    Radbryt(*canvas_, f.second, ram_.hoger - xv).size());
  };
  // The heading stays with the first row.
  const int forsta = fakta.empty() ? 0 : static_cast<int>(rader(fakta.front()));
  // Room for a blank line, the heading and the first fact, so a heading never ends a page alone;
  // an empty list asks for two lines.
  Plats((2 + forsta) * ram_.lh);
  // The blank line is left out at the top of a page.
  if (!tomSida_) y_ += ram_.lh;
  tomSida_ = false;
  canvas_->Text(ram_.vanster, y_, rubrik);
  y_ += ram_.lh;
  for (const auto& f : fakta) {
    Plats(static_cast<int>(rader(f)) * ram_.lh);
    tomSida_ = false;
    // Label and value both start at y0, and the cursor ends below whichever of them took more
    // lines.
    const int y0 = y_;
    for (const auto& r : Radbryt(*canvas_, f.first, etikettbredd)) {
      canvas_->Text(ram_.vanster, y_, r);
      y_ += ram_.lh;
    }
    const int y1 = y_;
    y_ = y0;
    for (const auto& r : Radbryt(*canvas_, f.second, ram_.hoger - xv)) {
      canvas_->Text(xv, y_, r);
      y_ += ram_.lh;
    }
    y_ = std::max(y_, y1);
  }
}

std::string Utskrift::Dimensionsnot(const Sektionspost& sek, const Allmanpost& a) const {
  // The defaults are those on screen, which may hold edits not yet stored.
  Allmanpost visad = a;
  visad.YtrahetKanal = val_.YtrahetKanal;
  visad.YtrahetIsol = val_.YtrahetIsol;
  return IsoleringsNot(sek, visad, val_.DecimalPunkt);
}

std::vector<int> Utskrift::Urval(const Sektionsfil& fil, const Allmanpost& a, bool kbl) const {
  // Index 0 is never listed; a file of 5 records gives 1..4, an empty one gives nothing.
  const int n = static_cast<int>(fil.size()) - 1;
  // On the flow-adapted network the path number is a stored float read through IndexFran; an
  // invalid one gives 0.
  if (val_.DimVagVald) return DimVagIndex(fil, kbl ? IndexFran(a.DimVagNrBl, n) : a.DimVagNr);
  std::vector<int> alla;
  for (int k = 1; k <= n; ++k) alla.push_back(k);
  return alla;
}

std::pair<std::string, std::string> Utskrift::Etiketter(const Sektionspost& sek, int kolumn) const {
  const std::string t = Etikett(sek);
  const Kolumn& k = kolumner_[static_cast<std::size_t>(kolumn)];
  // A label too wide for its column is split over two rows, "start -" on the first and "- slut" on
  // the second.
  if (canvas_->TextBredd(t) > X(k.till) - X(k.fran)) return {sek.StartNr + " -", "- " + sek.SlutNr};
  return {t, {}};
}

// ---------------------------------------------------------------- results

void Utskrift::SkrivResultat(bool kbl) {
  const Allmanpost& a = bild_.allman;
  const Sektionsfil& fil = bild_.Nat(kbl);
  const bool m3h = a.EnhetLs == 0;
  const std::vector<int> urval = Urval(fil, a, kbl);
  std::string titel = kbl ? "RESULTAT balanserat flöde" : "RESULTAT";
  if (val_.DimVagVald) titel += "  Dim. väg";
  // The design checks read the designed network's results.
  std::vector<Varning> varningar;
  // The checks are run only on the designed network, and only when it is calculated.
  if (!kbl && a.BerKlar == 1) varningar = Varningar(fil, a, bild_.installningar);
  std::vector<int> grad(fil.size(), 0);
  // Each section keeps its worst finding: 2 for Varning, 1 for anything else. A section with both
  // a note and a warning gets 2 and prints a red "Varning".
  for (const auto& v : varningar)
    if (v.sektion > 0 && v.sektion < static_cast<int>(fil.size()))
      grad[static_cast<std::size_t>(v.sektion)] = std::max(
          grad[static_cast<std::size_t>(v.sektion)], v.grad == Allvarlighet::Varning ? 2 : 1);

  // Columns as (from mm, to mm, right-aligned, three heading rows) on the 180 mm grid.
  kolumner_ = {
      {0, 27, false, {"Sträcka", "StartNr-", "-SlutNr"}},
      {28, 48, false, {"Dim", "-Isol", "/Ytråhet"}},
      {49, 62, true, {"Flöde", "", Flodesenhet(m3h)}},
      {63, 75, true, {"Hast", "", "m/s"}},
      {76, 89, true, {"Stöt-", "motst", "Pa"}},
      {90, 102, true, {"R-", "värde", "Pa/m"}},
      {103, 116, true, {"Kanal-", "motst", "Pa"}},
      {117, 130, true, {"Spec.-", "motst", "Pa"}},
      {131, 145, true, {"Total-", "tryck", "Pa"}},
      {146, 159, true, {"Stryp", "", "Pa"}},
      {163, 180, false, {"Kontroll", "", ""}},
  };

  TvaVarv([&] {
    Borja(SidtexterFor(bild_, titel, true, kbl, val_.DecimalPunkt));
    // Repeats the column headings after each page break until it is cleared below.
    sidhuvud_ = [this] { Kolumnrubriker(); };
    Kolumnrubriker();
    for (const int k : urval) {
      const Sektionspost& sek = fil[static_cast<std::size_t>(k)];
      Allmanpost visad = a;
      visad.YtrahetKanal = val_.YtrahetKanal;
      visad.YtrahetIsol = val_.YtrahetIsol;
      // The roughness defaults shown are those in val_, not the stored record's.
      const Resultatrad r = ResultatRad(fil, k, visad, m3h, kbl, val_.DecimalPunkt);
      const auto [etikett1, etikett2] = Etiketter(sek, 0);
      Rad rad1{{0, etikett1},        {1, r.dimension}, {2, r.flode},          {3, Df(r.hast)},
               {4, Df(r.stotmotst)}, {5, Df(r.r)},     {6, Df(r.kanaltryck)}, {7, Df(r.specmotst)},
               {8, r.totaltryck},    {9, r.stryp}};
      const int g = grad[static_cast<std::size_t>(k)];
      if (g > 0) rad1.push_back({10, g == 2 ? "Varning" : "Notering", g == 2 ? kRod : kSvart});
      std::vector<Rad> rader{rad1};
      // A second row only when a split label, an insulation note or a damper status needs it.
      if (!etikett2.empty() || !r.dimNot.empty() || !r.strypStatus.empty())
        rader.push_back(
            {{0, etikett2}, {1, r.dimNot}, {8, r.strypStatus, kRod}, {9, r.strypOmrade, kRod}});
      SkrivPost(rader, gap_);
    }
    sidhuvud_ = nullptr;

    // At least one section beyond index 0.
    if (fil.size() > 1) {
      y_ += ram_.lh / 2;
      SkrivStycke(ram_.vanster,
                  "Går ej: spjällets strypområde räcker inte till den strypning det behöver; "
                  "inom parentes strypområdet max − min, Pa. Under Dim: -50 invändig isolering "
                  "50 mm, /0.150 ytråhet 0,150 mm där den skiljer sig från standard. Kontroll: "
                  "sträckan har en varning eller notering från kontrollerna av utformningen, "
                  "sist i rapporten.");
      // Results out of date get two red lines in place of the summary and checks.
      if (a.BerKlar != 1) {
        y_ += ram_.lh;
        SkrivStycke(ram_.vanster, "Ingen beräkning är utförd efter ändrade indata", kRod);
        SkrivStycke(ram_.vanster, "Felaktigt beräkningsresultat", kRod);
      } else {
        Sammanfattning(kbl);
        if (!kbl) Varningsblock();
      }
    }
    Avsluta();
  });
}

void Utskrift::Sammanfattning(bool kbl) {
  const Allmanpost& a = bild_.allman;
  const Sektionsfil& fil = bild_.Nat(kbl);
  const bool m3h = a.EnhetLs == 0;
  const Projektinstallningar& in = bild_.installningar;
  // The fan's values are read from the last record.
  const Sektionspost& flakt = fil.back();
  const std::string enhet = Flodesenhet(m3h);
  auto flode = [&](double ls) { return Hel(VisatFlode(ls, m3h)) + " " + enhet; };

  // The general record holds the designed network's surfaces and leakage;
  // the flow-adapted network's leakage is worked out from its own pressures.
  double ytaCirk = a.YtaCirk, ytaRekt = a.YtaRekt, laeckage = a.Laeckage;
  // The flow-adapted network's surfaces and leakage are worked out from its own sections.
  if (kbl) {
    const Ytor y = YtorOchLaeckage(fil, ProjektetsLaeckfaktorer(in));
    ytaCirk = y.cirk;
    ytaRekt = y.rekt;
    laeckage = y.laeckage;
  }

  std::vector<std::pair<std::string, std::string>> f;
  f.emplace_back("Flöde vid fläkten utan läckage", flode(flakt.BerFlode));
  f.emplace_back("Läckluftflöde", Fix(VisatFlode(laeckage, m3h), 0) + " " + enhet);
  // The flow with leakage is the fan's calculated flow plus the leakage, summed before VisatFlode
  // converts the unit.
  f.emplace_back("Flöde vid fläkten med läckage",
                 flode(static_cast<double>(flakt.BerFlode) + laeckage));
  f.emplace_back("Fläktens totaltryck", Hel(flakt.Totaltryck) + " Pa");
  f.emplace_back("Styrt sluttryck", Df(Kortform(a.SlutTryck)) + " Pa");
  f.emplace_back("Täthet, cirkulära kanaler", Tathetstext(in.tathetCirk.faktor, val_.DecimalPunkt));
  f.emplace_back("Täthet, rektangulära kanaler",
                 Tathetstext(in.tathetRekt.faktor, val_.DecimalPunkt));
  std::string prov =
      Fix(LackageVidProvtryck(ytaCirk, ytaRekt, in.tathetCirk.faktor, in.tathetRekt.faktor), 1) +
      " l/s vid " + Hel(kProvtryck) + " Pa för kanalytan " + Fix(ytaCirk + ytaRekt, 1) + " m²";
  // The class C note is added when either of the two factors falls below class C.
  if (UnderKlassC(in.tathetCirk.faktor) || UnderKlassC(in.tathetRekt.faktor))
    prov += ". " + std::string(kAmaKlassC) + ".";
  f.emplace_back("Läckage vid provtryck", prov);
  Allmanpost medLaeckage = a;
  // The fan power is estimated with this network's leakage; when the estimate gives nothing, the
  // row is left out.
  medLaeckage.Laeckage = static_cast<float>(laeckage);
  if (const auto p = BeraknaFlakteffekt(fil, medLaeckage, in.flaktverkningsgrad))
    f.emplace_back("Fläkteffekt (uppskattning)", Flakteffektvarde(*p, val_.DecimalPunkt));
  f.emplace_back("Luft", Df(Angivet(a.LuftTemp)) + " °C, densitet " + Df(Angivet(a.Densitet)) +
                             " kg/m³, kinematisk viskositet " + Df(Angivet(a.Viskositet * 1e5)) +
                             " × 10⁻⁵ m²/s");
  f.emplace_back("Kanalytor", "cirkulära " + Fix(ytaCirk, 1) + " m², rektangulära " +
                                  Fix(ytaRekt, 1) + " m², totalt " + Fix(ytaCirk + ytaRekt, 1) +
                                  " m²");

  // The path from its terminal to the fan and the pressure it takes.
  const int n = static_cast<int>(fil.size()) - 1;
  // The pressure drop sums each path section's Strackmotst. With no path found, the stored path
  // text is printed instead.
  const std::vector<int> vag = DimVagIndex(fil, kbl ? IndexFran(a.DimVagNrBl, n) : a.DimVagNr);
  if (!vag.empty()) {
    std::string text;
    double tryckfall = 0;
    for (const int k : vag) {
      if (!text.empty()) text += ", ";
      text += Etikett(fil[static_cast<std::size_t>(k)]);
      tryckfall += fil[static_cast<std::size_t>(k)].Strackmotst;
    }
    text += " (" + std::to_string(vag.size()) + " sträckor); tryckfall utan strypning " +
            Hel(tryckfall) + " Pa";
    f.emplace_back("Dimensionerande väg", text);
  } else {
    f.emplace_back("Dimensionerande väg", kbl ? a.DimVagBl : a.DimVag);
  }
  f.emplace_back("Standard ytråhet", "kanal " + val_.YtrahetKanal + " mm, isolering " +
                                         val_.YtrahetIsol + " mm (skrivs inte ut vid sträckorna)");
  f.emplace_back("Fabrikat cirkulär kanal", val_.Fabrikat.empty() ? "ej valt" : val_.Fabrikat);
  SkrivFakta(kbl ? "Sammanfattning, flödesanpassat nät" : "Sammanfattning", f);
}

void Utskrift::Varningsblock() {
  const Allmanpost& a = bild_.allman;
  // Checks are run on the designed sections whatever report asked, and only those of listed
  // sections are kept.
  const std::vector<Varning> varningar = Varningar(bild_.sektioner, a, bild_.installningar);
  // Those of the sections printed: all, or the dimensioning path's.
  std::vector<bool> listad(bild_.sektioner.size(), false);
  for (const int k : Urval(bild_.sektioner, a, false)) listad[static_cast<std::size_t>(k)] = true;
  std::vector<std::pair<std::string, std::string>> f;
  for (const auto& v : varningar)
    if (v.sektion > 0 && v.sektion < static_cast<int>(listad.size()) &&
        listad[static_cast<std::size_t>(v.sektion)])
      f.emplace_back(v.startNr + " - " + v.slutNr,
                     std::string(Gradnamn(v.grad)) + ": " + Varningstext(v, val_.DecimalPunkt));
  // One line with an empty label so that the block is never empty.
  if (f.empty()) f.emplace_back("", "Inga varningar eller noteringar.");
  SkrivFakta("Kontroller av utformningen (" +
                 std::string(Byggnadstypnamn(bild_.installningar.byggnadstyp)) + ")",
             f);
}

// ------------------------------------------------------------------ input

void Utskrift::SkrivIndata(bool kbl) {
  const Allmanpost& a = bild_.allman;
  const Sektionsfil& fil = bild_.Nat(kbl);
  const bool m3h = a.EnhetLs == 0;
  const std::vector<int> urval = Urval(fil, a, kbl);
  std::string titel = kbl ? "INDATA Balanserat flöde" : "INDATA";
  if (val_.DimVagVald) titel += "  Dim. väg";

  kolumner_ = {
      {0, 27, false, {"Sträcka", "StartNr-", "-SlutNr"}},
      {28, 48, false, {"Dim", "-Isol", "/Ytråhet"}},
      {49, 61, true, {"Längd", "", "m"}},
      {62, 76, true, {"Flöde", "", Flodesenhet(m3h)}},
      {77, 87, true, {"Överg-", "kod", ""}},
      {88, 101, true, {"Spec.-", "motst", "Pa"}},
      {102, 113, true, {"KSI", "", ""}},
      {114, 127, true, {"Böjar", "mjuka/", "cirk."}},
      {128, 139, true, {"", "hårda", ""}},
      {142, 180, false, {"Spjäll/Don", "Typ", "Min - Max Pa"}},
  };

  TvaVarv([&] {
    Borja(SidtexterFor(bild_, titel, false, kbl, val_.DecimalPunkt));
    sidhuvud_ = [this] { Kolumnrubriker(); };
    Kolumnrubriker();
    for (const int k : urval) {
      const Sektionspost& sek = fil[static_cast<std::size_t>(k)];
      Allmanpost visad = a;
      visad.YtrahetKanal = val_.YtrahetKanal;
      visad.YtrahetIsol = val_.YtrahetIsol;
      const Indatarad r = IndataRad(fil, k, visad, m3h, val_.DecimalPunkt);
      const auto [etikett1, etikett2] = Etiketter(sek, 0);
      std::vector<Rad> rader{{{0, etikett1},
                              {1, r.dimension},
                              {2, Df(r.langd)},
                              {3, Df(r.flode)},
                              {4, r.kod},
                              {5, Df(r.specmotst)},
                              {6, Df(r.ksi)},
                              {7, Df(r.mjuka)},
                              {8, Df(r.harda)},
                              {9, r.spjall}}};
      // The second row appears only when it would hold something.
      if (!etikett2.empty() || !r.dimNot.empty() || !r.redFakt.empty() || !r.strypOmrade.empty())
        rader.push_back({{0, etikett2}, {1, r.dimNot}, {3, Df(r.redFakt)}, {9, r.strypOmrade}});
      // A section's own note takes a whole row below it.
      if (!sek.Info.empty()) rader.push_back({{kHelRad, sek.Info}});
      SkrivPost(rader, gap_);
    }
    sidhuvud_ = nullptr;
    y_ += ram_.lh / 2;
    SkrivStycke(ram_.vanster,
                "Tal skrivs som de matades in. Under Dim: -50 invändig isolering 50 mm, /0.150 "
                "ytråhet 0,150 mm där den skiljer sig från standard. *0,8 under Flöde: "
                "reduktionsfaktorn. Böjar i antal 90°-böjar.");
    y_ += ram_.lh / 2;
    SkrivStycke(ram_.vanster, "Standard ytråhet för kanal = " + val_.YtrahetKanal +
                                  " mm och isolering = " + val_.YtrahetIsol + " mm skrivs ej ut");
    SkrivStycke(ram_.vanster, "Fabrikat cirkulär kanal: " +
                                  (val_.Fabrikat.empty() ? std::string("ej valt") : val_.Fabrikat));
    Avsluta();
  });
}

// --------------------------------------------------------------- material

void Utskrift::SkrivMaterial() {
  // Checked again because this method can be called without SkrivRapport.
  if (!bild_.material) throw IOFel("Filen " + bild_.projekt.Material().string() + " finns inte.");
  const std::vector<Materialgrupp> grupper =
      Materialgrupper(*bild_.material, bild_.sektioner, bild_.allman);
  // Name, quantity and unit, with no column headings.
  kolumner_ = {{0, 60, false, {}}, {62, 100, true, {}}, {101, 115, false, {}}};

  TvaVarv([&] {
    Borja(SidtexterFor(bild_, "MATERIALMÄNGD", true, false, val_.DecimalPunkt));
    for (const Materialgrupp& g : grupper) {
      // The group's name, kept with its first item; repeated on a new page.
      y_ += ram_.lh;
      SkrivPost({{{0, g.typ}}, {}}, 0);
      y_ -= ram_.lh;
      // Captures g by reference; it is cleared at the end of each group, before that g goes away.
      sidhuvud_ = [this, &g] { SkrivPost({{{0, g.typ + " (forts.)"}}}, 0); };
      const std::string dim = g.typ == kBojgrupp ? "Böj " : "Dim ";
      for (const Materialrad& r : g.rader)
        SkrivPost(
            {{{0, "    " + dim + r.benamning}, {1, Df(Mangdtext(r.mangd, r.enhet))}, {2, r.enhet}}},
            0);
      // A sum line only for groups that have one.
      if (g.summa)
        SkrivPost(
            {{{0, "    Summa " + g.typ}, {1, Df(Mangdtext(*g.summa, g.enhet))}, {2, g.enhet}}}, 0);
      sidhuvud_ = nullptr;
    }
    if (grupper.empty()) SkrivStycke(ram_.vanster, "Materiallistan är tom.");
    y_ += ram_.lh / 2;
    // BendDetalj decides whether bends were counted per angle or in 90° equivalents.
    SkrivStycke(ram_.vanster, bild_.allman.BendDetalj != 0
                                  ? "Böjar: antal per vinkel, från sträckorna."
                                  : "Böjar: antal 90°-böjar (45° räknas 0,5, 30° 0,3), från "
                                    "sträckorna.");
    Avsluta();
  });
}

// ----------------------------------------------------------- flow balance

void Utskrift::SkrivFlodesbalans() {
  const bool m3h = !val_.FlodeLs;
  const Sektionsfil& normal = bild_.sektioner;
  const Sektionsfil& anpassad = bild_.Nat(true);
  std::vector<Flodesbalansrad> rader;
  try {
    rader = Flodesbalans(normal, anpassad, m3h);
  } catch (const IOFel& e) {
    // The calculation's error is given again with both file names.
    throw IOFel("Filen " + bild_.projekt.Flodesanpassad().string() + " hör inte till " +
                bild_.projekt.Sektioner().string() + ": " + e.what());
  }
  const std::string enhet = Flodesenhet(m3h);
  kolumner_ = {
      {0, 40, false, {"StartNr", "RumsNr", ""}},
      {45, 85, true, {"Projekterat", "flöde", enhet}},
      {90, 130, true, {"Beräknat", "flöde", enhet}},
      {135, 170, true, {"Avvikelse", "", ""}},
  };
  // "-" where there is no deviation.
  auto procent = [this](const std::optional<double>& v) {
    return v ? Df(AvvikelseText(v)) + " %" : std::string("-");
  };

  TvaVarv([&] {
    Borja(SidtexterFor(bild_, "FLÖDESBALANS DON", true, true, val_.DecimalPunkt));
    sidhuvud_ = [this] { Kolumnrubriker(); };
    Kolumnrubriker();
    for (const auto& r : rader)
      SkrivPost({{{0, r.StartNr},
                  {1, Hel(r.projekterat)},
                  {2, Hel(r.beraknat)},
                  {3, procent(r.avvikelse)}}},
                0);
    sidhuvud_ = nullptr;
    const Flodesbalanssumma s = Summa(rader);
    // Room for the rule and the sum line together.
    Plats(2 * ram_.lh);
    const int linje = y_ + ram_.lh / 6;
    // The rule spans only the number columns, from 45 to 170 mm.
    canvas_->Linje(X(45), linje, X(170), linje, std::max(1, Avrundad(0.15 * ram_.s)));
    y_ += ram_.lh / 2;
    SkrivPost(
        {{{0, "Summa"}, {1, Hel(s.projekterat)}, {2, Hel(s.beraknat)}, {3, procent(s.avvikelse)}}},
        0);
    y_ += ram_.lh / 2;
    SkrivStycke(ram_.vanster,
                "Avvikelse = (beräknat − projekterat) / projekterat × 100, av de lagrade flödena "
                "före avrundning.");
    Avsluta();
  });
}

// ------------------------------------------------------------------ errors

void Utskrift::SkrivFelLista(const std::vector<Felrad>& alla) {
  // A finding listed twice for one section is one finding.
  std::vector<Felrad> rader;
  // Rows count as the same only when number, start-end and message all match; the first one is
  // kept, in order.
  std::set<std::tuple<std::string, std::string, std::string>> sedda;
  for (const auto& r : alla)
    if (sedda.emplace(r.nr, r.startSlut, r.meddelande).second) rader.push_back(r);
  kolumner_ = {{0, 40, false, {"Sträcka", "", ""}}, {42, 180, false, {"Felmeddelande", "", ""}}};

  TvaVarv([&] {
    Borja(SidtexterFor(bild_, "FELMEDDELANDE", false, false, val_.DecimalPunkt));
    // A single heading row, so it is drawn here rather than through Kolumnrubriker.
    auto rubrik = [this] {
      SkrivCell({0, "Sträcka"});
      SkrivCell({1, "Felmeddelande"});
      y_ += ram_.lh;
      const int linje = y_ + ram_.lh / 6;
      canvas_->Linje(ram_.vanster, linje, ram_.hoger, linje, std::max(1, Avrundad(0.15 * ram_.s)));
      y_ += ram_.lh / 2;
    };
    sidhuvud_ = rubrik;
    rubrik();
    const int xm = X(42);
    for (const auto& r : rader) {
      // The message wraps to the column starting at 42 mm, and room is asked for all its lines, so
      // a message is never split across pages. The section stands on its first line only.
      const auto text = Radbryt(*canvas_, r.meddelande, ram_.hoger - xm);
      Plats(static_cast<int>(text.size()) * ram_.lh);
      tomSida_ = false;
      SkrivCell({0, r.startSlut});
      for (const auto& t : text) {
        canvas_->Text(xm, y_, t);
        y_ += ram_.lh;
      }
    }
    sidhuvud_ = nullptr;
    // An empty list still prints a line.
    if (rader.empty()) SkrivStycke(ram_.vanster, "Inga fel registrerade.");
    Avsluta();
  });
}

}  // namespace duktron::rapport
