#include "reports/utskrift.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "data/enheter.h"
#include "data/fabrikat.h"
#include "data/falttabell.h"
#include "data/listning.h"
#include "data/programversion.h"
#include "data/taltext.h"
#include "data/text1252.h"
#include "reports/schema.h"

namespace duktron::rapport {

std::string Programrad() { return std::string("DUKTRON ver. ") + kProgramVersion + ",  Alvro DATA"; }

namespace {

std::string FelProgramrad() { return std::string("Duktron ver. ") + kProgramVersion + "Alvro DATA"; }

// Numeric fields of a table line hold at most five characters: 1234.5 prints
// as "1234" and the separator, 12345.6 as "12345". A whole part longer than
// that is printed whole, without decimals: cutting it would print a fan flow
// of 119939 m3/h as 11993.
std::string Fem(const std::string& t) {
  const auto hel = t.find_first_of(".,");
  const std::size_t langd = hel == std::string::npos ? t.size() : hel;
  if (langd > 5) return t.substr(0, langd);
  return ForstaTecken(t, 5);
}

int Avrundad(double v) { return static_cast<int>(std::nearbyint(v)); }

// A record index from a stored float; anything that is no index gives 0,
// which selects nothing.
int IndexFran(double v, int n) {
  if (!(v >= 0.5 && v < n + 0.5)) return 0;
  return Avrundad(v);
}

// The next smaller size the font fitting tries.
int MindreStorlek(int storlek) {
  switch (storlek) {
    case 12: return 10;
    case 11: return 9;
    case 10: return 8;
    case 9: return 7;
    default: return 6;
  }
}

}  // namespace

std::string FabrikatNamn(float fabrikat) { return Fabrikatnamn(FabrikatIndex(fabrikat)); }

Utskriftsval UtskriftsvalFran(const Allmanpost& a, bool decimalPunkt) {
  Utskriftsval v;
  v.DecimalPunkt = decimalPunkt;
  v.FlodeLs = a.EnhetLs == 1;
  // The spin boxes of the file page hold these ranges; an older record
  // outside them prints as the boxes would show it.
  auto inom = [](std::int16_t v, const Faltbeskrivning<Allmanpost>& f) {
    return std::clamp<int>(v, static_cast<int>(f.minst), static_cast<int>(f.storst));
  };
  v.TextStorlek = inom(a.TextStorlek, FaltFor(&Allmanpost::TextStorlek));
  v.RadAvst = inom(a.RadAvst, FaltFor(&Allmanpost::RadAvst));
  v.YtrahetKanal = DecimalFormat(a.YtrahetKanal, decimalPunkt);
  v.YtrahetIsol = DecimalFormat(a.YtrahetIsol, decimalPunkt);
  v.Fabrikat = FabrikatNamn(a.Fabrikat);
  return v;
}

std::vector<Felrad> FelRader(const std::vector<Felpost>& fel) {
  std::vector<Felrad> rader;
  rader.reserve(fel.size());
  for (const auto& f : fel)
    rader.push_back({std::to_string(f.StrackNr), f.StartNr + " - " + f.SlutNr, f.Meddelande});
  return rader;
}

void SkrivRapport(Canvas& canvas, const Projektbild& bild, Rapport rapport, bool flodesanpassad,
                  const Utskriftsval& val) {
  Utskrift u(canvas, bild, val);
  switch (rapport) {
    case Rapport::Resultat: u.SkrivResultat(flodesanpassad); break;
    case Rapport::Indata: u.SkrivIndata(flodesanpassad); break;
    case Rapport::Material: u.SkrivMaterial(); break;
    case Rapport::Flodesbalans: u.SkrivFlodesbalans(); break;
    case Rapport::Fel:
      if (!bild.fel) throw IOFel("Filen " + bild.projekt.Felfil().string() + " finns inte.");
      u.SkrivFelLista(FelRader(*bild.fel));
      break;
    case Rapport::Schema: SkrivSchema(canvas, bild, val, flodesanpassad); break;
    case Rapport::Injustering: u.SkrivInjustering(); break;
  }
}

void KravUnderlag(const Projektbild& bild, Rapport rapport, bool flodesanpassad) {
  switch (rapport) {
    case Rapport::Resultat:
    case Rapport::Indata:
    case Rapport::Schema: bild.Nat(flodesanpassad); break;
    case Rapport::Injustering: break;  // the design network, always in the snapshot
    case Rapport::Flodesbalans: bild.Nat(true); break;
    case Rapport::Material:
      if (!bild.material) throw IOFel("Filen " + bild.projekt.Material().string() + " finns inte.");
      break;
    case Rapport::Fel:
      if (!bild.fel) throw IOFel("Filen " + bild.projekt.Felfil().string() + " finns inte.");
      break;
  }
}

Utskrift::Utskrift(Canvas& canvas, const Projektbild& bild, Utskriftsval val)
    : canvas_(canvas), bild_(bild), val_(std::move(val)) {}

int Utskrift::X(double mm) const { return Avrundad(mm * s_); }

std::string Utskrift::Df(const std::string& punkttext) const {
  return DecimalFormat(punkttext, val_.DecimalPunkt);
}

std::string Utskrift::Fix(double v, int decimaler) const { return Df(Fast(v, decimaler)); }

void Utskrift::SattTextStorlek() {
  canvas_.SattTypsnitt(kTypsnitt, val_.TextStorlek);
  storlek_ = canvas_.Typstorlek();
}

bool Utskrift::Ryms(int hojd) const { return y_ + hojd + lh_ <= canvas_.HojdPx(); }

int Utskrift::AnpassaTextStorlek(int vanster, int hoger, int storlek, const std::string& typsnitt,
                                 const std::string& text) {
  for (;;) {
    canvas_.SattTypsnitt(typsnitt, storlek);
    if (hoger - vanster >= canvas_.TextBredd(text)) return storlek;
    // 6 is the smallest size; a text too wide even then is cut by the caller.
    if (storlek == 6) return 6;
    storlek = MindreStorlek(storlek);
  }
}

std::string Utskrift::Systemtext(const Allmanpost& a) const {
  std::string t = a.SystemTyp == 'T' ? "Tilluft  " : "Frånluft  ";
  t += ForstaTecken(Df(Kortform(a.LuftTemp)), 4);
  t += "  grader";
  return ForstaTecken(t, 20);
}

void Utskrift::BorjaRam(const Allmanpost& a, const Ram& ram) {
  s_ = canvas_.BreddPx() / canvas_.BreddMm();
  canvas_.BorjaDokument(bild_.projekt.FilBas.filename().string());
  SattTextStorlek();
  lh_ = Avrundad(storlek_ * 0.4 * s_);
  gap_ = Avrundad(lh_ * val_.RadAvst / 10.0);
  sida_ = 1;
  y_ = lh_;
  T(17, ram.programrad);
  T(ram.titelMm, ram.titel);
  T(ram.sidnrMm, "sida " + std::to_string(sida_));

  y_ += 2 * lh_;
  T(17, "Anläggning : ");
  T(49, a.Anl);
  y_ += lh_;
  if (!a.Anl1.empty()) {
    T(49, a.Anl1);
    y_ += lh_;
  }
  T(17, "Sign : ");
  T(49, a.Sign);
  y_ += lh_;

  switch (ram.datumrad) {
    case Datumrad::Resultat:
      T(17, "System");
      T(49, Systemtext(a));
      T(91, "Datum :");
      T(106, a.Datum);
      T(135, "Reviderat Dat. :");
      T(165, a.RevDatum);
      break;
    case Datumrad::Material:
      T(17, "Datum :");
      T(49, a.Datum);
      T(112, "Reviderat Dat. : " + a.RevDatum);
      break;
    case Datumrad::Fel:
      T(17, "Datum : ");
      T(49, a.Datum);
      T(106, "Reviderat dat. : " + a.RevDatum);
      break;
  }
  y_ += lh_;

  // The path names the file that was printed. It is fitted as printed, so
  // that it does not run past the right edge; what does not fit even at the
  // smallest size is cut there.
  T(17, "Sökväg : ");
  std::string sokvag = bild_.projekt.Allman().string();
  const int vanster = X(49);
  const int hoger = canvas_.BreddPx();
  AnpassaTextStorlek(vanster, hoger, storlek_, kTypsnitt, sokvag);
  if (canvas_.TextBredd(sokvag) > hoger - vanster) {
    std::size_t ryms = 0, for_manga = AntalTecken(sokvag);
    while (for_manga - ryms > 1) {
      const std::size_t mitt = (ryms + for_manga) / 2;
      if (canvas_.TextBredd(ForstaTecken(sokvag, mitt)) <= hoger - vanster)
        ryms = mitt;
      else
        for_manga = mitt;
    }
    sokvag = ForstaTecken(sokvag, ryms);
  }
  canvas_.Text(vanster, y_, sokvag);
  SattTextStorlek();
}

void Utskrift::Sidhuvud(double sidnrMm) {
  y_ = lh_;
  ++sida_;
  T(sidnrMm, "sida " + std::to_string(sida_));
}

void Utskrift::NySida(double sidnrMm) {
  canvas_.NySida();
  Sidhuvud(sidnrMm);
}

std::string Utskrift::Dimensionsnot(const Sektionspost& sek, const Allmanpost& a) const {
  // The defaults are those on screen, which may hold edits not yet stored.
  Allmanpost visad = a;
  visad.YtrahetKanal = val_.YtrahetKanal;
  visad.YtrahetIsol = val_.YtrahetIsol;
  return ForstaTecken(IsoleringsNot(sek, visad, val_.DecimalPunkt), 15);
}

std::vector<int> Utskrift::Urval(const Sektionsfil& fil, const Allmanpost& a, bool kbl) const {
  const int n = static_cast<int>(fil.size()) - 1;
  if (val_.DimVagVald)
    return DimVagIndex(fil, kbl ? IndexFran(a.DimVagNrBl, n) : a.DimVagNr);
  std::vector<int> alla;
  for (int k = 1; k <= n; ++k) alla.push_back(k);
  return alla;
}

std::pair<std::string, std::string> Utskrift::Etiketter(const Sektionspost& sek) const {
  const std::string t = Etikett(sek);
  if (canvas_.TextBredd(t) > X(49) - X(17) - canvas_.TextBredd("X"))
    return {sek.StartNr + " - ", " - " + sek.SlutNr};
  return {t, {}};
}

// ---------------------------------------------------------------- results

void Utskrift::SkrivResultatRubrik(const std::string& enhet) {
  struct Kolumn {
    double mm;
    const char* rad1;
    const char* rad2;
    std::string rad3;
  };
  const Kolumn kolumner[] = {
      {17, "Sträcka", "StartNr-", "-SlutNr"}, {49, "Dim", "-Isol", "/Ytråhet"},
      {76, "Flöde", "", enhet},               {91, "Hast", "", "m/s"},
      {106, "Stöt-", "Motst", "Pa"},          {121, "R-", "Värde", "Pa/m"},
      {135, "Kanal-", "Motst", "pa"},         {150, "Spec.-", "Motst", "Pa"},
      {165, "Total-", "Tryck", "Pa"},         {180, "Stryp", "", "Pa"},
  };
  for (const auto& k : kolumner) T(k.mm, k.rad1);
  y_ += lh_;
  for (const auto& k : kolumner) T(k.mm, k.rad2);
  y_ += lh_;
  for (const auto& k : kolumner) T(k.mm, k.rad3);
}

void Utskrift::SkrivResultat(bool kbl) {
  const Allmanpost& a = bild_.allman;
  const Sektionsfil& fil = bild_.Nat(kbl);
  const bool m3h = a.EnhetLs == 0;
  const std::string enhet = Enhetstext(m3h);
  const std::vector<int> urval = Urval(fil, a, kbl);

  std::string titel = kbl ? "RESULTAT balanserat flöde" : "RESULTAT";
  if (val_.DimVagVald) titel += "  Dim. väg";
  BorjaRam(a, {titel, 106, 180, Datumrad::Resultat, Programrad()});
  y_ += 2 * lh_;
  SkrivResultatRubrik(enhet);
  y_ += lh_;

  const int vertres = canvas_.HojdPx();
  bool tomSida = true;  // no section on this page yet
  for (std::size_t i = 0; i < urval.size(); ++i) {
    const Sektionspost& sek = fil[static_cast<std::size_t>(urval[i])];
    const auto [etikett1, etikett2] = Etiketter(sek);
    const std::string not_ = Dimensionsnot(sek, a);
    const bool rad2 = !etikett2.empty() || !not_.empty() || !sek.StrypStatus.empty();

    // A small spacing lets the rule below leave a second line under the
    // bottom edge; such an entry goes to the next page whole.
    if (!tomSida && !Ryms(gap_ + (rad2 ? lh_ : 0))) {
      NySida(180);
      y_ += 2 * lh_;
      SkrivResultatRubrik(enhet);
      y_ += lh_;
    }
    tomSida = false;

    y_ += gap_;
    T(17, etikett1);
    T(49, sek.Dimension);
    T(76, Fem(FlodesText(sek.BerFlode, m3h)));
    T(91, Fem(Fix(sek.Hast, 1)));
    T(106, Fem(Fix(sek.Stotmotst, 1)));
    T(121, Fem(Fix(sek.RVarde, sek.RVarde > 1 ? 1 : 2)));
    T(135, Fem(Fix(sek.Kanaltryck, 1)));
    T(150, Fem(Fix(static_cast<double>(sek.Specmotst) + sek.MinStryp, 0)));
    T(165, Fem(Hel(sek.Totaltryck)));
    if (!sek.Spjall.empty()) T(180, Fem(Hel(sek.Stryp)));
    if (rad2) {
      y_ += lh_;
      T(17, etikett2);
      T(49, not_);
      if (!sek.StrypStatus.empty()) {
        T(165, sek.StrypStatus);
        T(180, "(" + std::to_string(static_cast<int>(sek.MaxStryp) - sek.MinStryp) + ")");
      }
    }

    if (y_ >= vertres - 3 * gap_ && i + 1 < urval.size()) {
      NySida(180);
      y_ += 2 * lh_;
      SkrivResultatRubrik(enhet);
      y_ += lh_;
      tomSida = true;
    }
  }

  const bool giltig = a.BerKlar == 1;
  const bool harSektioner = fil.size() > 1;
  // The closing lines stay together: a new page when fewer than seven line
  // heights remain or when the lines would run past the bottom edge.
  const int slutrader = !harSektioner ? 0 : giltig ? 9 : 4;
  if (y_ > vertres - 7 * lh_ || (slutrader > 0 && !Ryms((slutrader - 1) * lh_))) NySida(180);
  y_ += 2 * lh_;
  if (!harSektioner) {
    canvas_.AvslutaDokument();
    return;
  }

  if (!giltig) {
    T(17, "Ingen beräkning är utförd efter ändrade indata");
    y_ += lh_;
    T(17, "Felaktigt beräkningsresultat");
    canvas_.AvslutaDokument();
    return;
  }

  const Sektionspost& flakt = fil.back();
  T(17, "Flöde = " + Fem(FlodesText(flakt.BerFlode, m3h)) + (m3h ? " m3/h" : " l/s"));
  T(76, "Tryck = " + Fem(Hel(flakt.Totaltryck)) + " Pa");
  T(135, "Styrt sluttryck = " + Fem(Hel(a.SlutTryck)) + " Pa");
  y_ += 2 * lh_;
  if (m3h)
    T(17, "Läckluftflöde = " + Fix(VisatFlode(a.Laeckage, true), 0) + " m3/h tillkommer");
  else
    T(17, "Läckluftflöde = " + Fix(a.Laeckage, 0) + " l/s tillkommer");
  y_ += lh_;
  T(17, "Dimensionerande sträcka = " + (kbl ? a.DimVagBl : a.DimVag));
  y_ += lh_;
  if (!val_.DimVagVald)
    T(17, "Yta Rekt.kanaler = " + Fem(Fix(a.YtaRekt, 1)) + " m2   Cirk.kanaler = " +
              Fem(Fix(a.YtaCirk, 1)) + " m2");
  y_ += lh_;
  T(17, "Standard ytråhet för kanal = " + val_.YtrahetKanal + " mm och isolering = " +
            val_.YtrahetIsol + " mm skrivs ej ut");
  y_ += lh_;
  T(17, "Fabrikat cirkulär kanal: " + val_.Fabrikat);
  canvas_.AvslutaDokument();
}

// ------------------------------------------------------------------ input

void Utskrift::SkrivIndataRubrik(const std::string& enhet) {
  struct Kolumn {
    double mm;
    const char* rad1;
    const char* rad2;
    std::string rad3;
  };
  const Kolumn kolumner[] = {
      {17, "Sträcka", "StartNr-", "-SlutNr"},
      {49, "Dim", "-Isol", "/Ytråhet"},
      {76, "Längd", "", "m"},
      {91, "Flöde", "", enhet},
      {106, "Överg-", "Kod", "Pa"},
      {121, "Spec.-", "Motst.", "Pa"},
      {135, "KSI", "Stöt-", "Motst."},
      {150, "B ö j a r", "Mjuka", "Cirk."},
      {165, "", "Hårda", ""},
      {180, "Spjäll/Don", "Typ", "Min - Max"},
  };
  for (const auto& k : kolumner) T(k.mm, k.rad1);
  y_ += lh_;
  for (const auto& k : kolumner) T(k.mm, k.rad2);
  y_ += lh_;
  for (const auto& k : kolumner) T(k.mm, k.rad3);
}

void Utskrift::SkrivIndata(bool kbl) {
  const Allmanpost& a = bild_.allman;
  const Sektionsfil& fil = bild_.Nat(kbl);
  const bool m3h = a.EnhetLs == 0;
  const std::string enhet = Enhetstext(m3h);
  const std::vector<int> urval = Urval(fil, a, kbl);

  std::string titel = kbl ? "INDATA Balanserat flöde" : "INDATA";
  if (val_.DimVagVald) titel += "  Dim. väg";
  BorjaRam(a, {titel, 106, 180, Datumrad::Resultat, Programrad()});
  y_ += 2 * lh_;
  SkrivIndataRubrik(enhet);
  y_ += lh_;

  const int vertres = canvas_.HojdPx();
  bool tomSida = true;
  for (std::size_t i = 0; i < urval.size(); ++i) {
    const Sektionspost& sek = fil[static_cast<std::size_t>(urval[i])];
    const auto [etikett1, etikett2] = Etiketter(sek);
    const std::string not_ = Dimensionsnot(sek, a);
    const bool red = sek.RedFakt != 1.0f;
    const bool spjall = !sek.Spjall.empty();
    const bool rad2 = !etikett2.empty() || !not_.empty() || red || spjall;
    // When the damper alone asked for the second line, the info text shares it.
    const bool bara_spjall = etikett2.empty() && not_.empty() && !red && spjall;
    const bool info = !sek.Info.empty();
    const int rader = 1 + (rad2 ? 1 : 0) + (info && !bara_spjall ? 1 : 0);

    if (!tomSida && !Ryms(gap_ + (rader - 1) * lh_)) {
      NySida(180);
      y_ += 2 * lh_;
      SkrivIndataRubrik(enhet);
      y_ += lh_;
    }
    tomSida = false;

    y_ += gap_;
    const bool rekt = sek.Dimension.find('*') != std::string::npos;
    std::string kod = std::to_string(sek.Overgkod);
    if (kod.size() < 2) kod.insert(0, 2 - kod.size(), ' ');
    T(17, etikett1);
    T(49, sek.Dimension);
    T(76, Fem(Fix(sek.Langd, 1)));
    T(91, Fem(FlodesText(sek.Flode, m3h)));
    T(106, Fem(kod));
    T(121, Fem(Hel(sek.Specmotst)));
    T(135, Fem(Fix(sek.KSI, 1)));
    T(150, Fem(Fix(rekt ? sek.RektMjuk : sek.CirkBoj, 1)));
    T(165, Fem(Fix(sek.RektHard, 1)));
    T(180, sek.Spjall);
    if (rad2) {
      y_ += lh_;
      T(17, etikett2);
      T(49, not_);
      if (red) T(91, "*" + Fem(Fix(sek.RedFakt, 2)));
      if (spjall)
        T(180, ForstaTecken(
                   std::to_string(sek.MinStryp) + " - " + std::to_string(sek.MaxStryp), 10));
    }
    if (info) {
      if (!bara_spjall) y_ += lh_;
      T(17, ForstaTecken("     " + sek.Info, 55));
    }

    if (y_ >= vertres - 3 * gap_ && i + 1 < urval.size()) {
      NySida(180);
      y_ += 2 * lh_;
      SkrivIndataRubrik(enhet);
      y_ += lh_;
      tomSida = true;
    }
  }

  // The two closing lines go to a new page rather than below the bottom edge.
  if (!Ryms(3 * lh_)) NySida(180);
  y_ += 2 * lh_;
  T(17, "Standard ytråhet för kanal = " + val_.YtrahetKanal + " mm och isolering = " +
            val_.YtrahetIsol + " mm skrivs ej ut");
  y_ += lh_;
  T(17, "Fabrikat cirkulär kanal: " + val_.Fabrikat);
  canvas_.AvslutaDokument();
}

// --------------------------------------------------------------- material

void Utskrift::SkrivMaterial() {
  const Allmanpost& a = bild_.allman;
  if (!bild_.material) throw IOFel("Filen " + bild_.projekt.Material().string() + " finns inte.");
  const std::vector<Materialpost>& poster = *bild_.material;

  // Whether a record prints anything: a new group or a quantity. A group is
  // remembered by its first ten characters, so a longer type starts a new
  // group at every record, as on screen.
  std::vector<bool> skriver(poster.size());
  {
    std::string forra;
    for (std::size_t i = 0; i < poster.size(); ++i) {
      skriver[i] = poster[i].Typ != forra || poster[i].Mangd != 0;
      if (poster[i].Typ != forra) forra = ForstaTecken(poster[i].Typ, 10);
    }
  }
  std::vector<bool> merFoljer(poster.size() + 1, false);
  for (std::size_t i = poster.size(); i-- > 0;) merFoljer[i] = skriver[i] || merFoljer[i + 1];

  BorjaRam(a, {"MATERIALMÄNGD", 112, 180, Datumrad::Material, Programrad()});
  const int vertres = canvas_.HojdPx();
  const int faltbredd = canvas_.TextBredd("XXXXXXXXXX");
  // A new page names the group again under the program line.
  auto nySida = [&](const std::string* grupp) {
    NySida(180);
    T(17, Programrad());
    if (grupp) {
      y_ += 2 * lh_;
      T(17, *grupp);
    }
  };

  y_ += lh_;
  std::string forra;
  bool tomSida = true;
  for (std::size_t i = 0; i < poster.size(); ++i) {
    const Materialpost& m = poster[i];
    const bool nyGrupp = m.Typ != forra;
    const bool mangd = m.Mangd != 0;
    if (!tomSida && (nyGrupp || mangd) &&
        !Ryms((nyGrupp ? 2 * lh_ : 0) + (mangd ? lh_ : 0)))
      nySida(nyGrupp ? nullptr : &m.Typ);

    if (nyGrupp) {
      y_ += 2 * lh_;
      T(17, m.Typ);
      forra = ForstaTecken(m.Typ, 10);
      tomSida = false;
    }
    if (mangd) {
      y_ += lh_;
      T(25, "Dim " + m.Benamning);
      const std::string q = ForstaTecken(Fix(m.Mangd, 1), 15);
      canvas_.Text(X(70) + faltbredd - canvas_.TextBredd(q), y_, q + " " + m.Enhet);
      tomSida = false;
    }
    if (y_ >= vertres - 3 * lh_ && merFoljer[i + 1]) {
      nySida(&m.Typ);
      tomSida = true;
    }
  }
  canvas_.AvslutaDokument();
}

// ----------------------------------------------------------- flow balance

void Utskrift::SkrivFlodesbalansRubrik(bool ls) {
  T(17, "StartNr");
  T(49, "Projekterat flöde");
  T(90, "Beräknat flöde");
  T(129, "Procentuell avvikelse");
  y_ += lh_;
  T(17, "RumsNr");
  T(49, ls ? "l/s" : "m3/h");
  T(90, ls ? "l/s" : "m3/h");
}

void Utskrift::SkrivFlodesbalans() {
  const bool ls = val_.FlodeLs;
  const Allmanpost& a = bild_.allman;
  const Sektionsfil& normal = bild_.sektioner;
  const Sektionsfil& anpassad = bild_.Nat(true);
  std::vector<std::size_t> terminaler;
  for (std::size_t k = 1; k < normal.size(); ++k)
    if (normal[k].Andstracka == 1) terminaler.push_back(k);
  if (!terminaler.empty() && terminaler.back() >= anpassad.size())
    throw IOFel("Filen " + bild_.projekt.Flodesanpassad().string() + " hör inte till " +
                bild_.projekt.Sektioner().string() +
                ": den flödesanpassade filen har färre sträckor. Kör flödesanpassningen igen.");

  BorjaRam(a, {"FLÖDESBALANS DON", 112, 180, Datumrad::Material, Programrad()});
  y_ += 2 * lh_;
  SkrivFlodesbalansRubrik(ls);
  y_ += lh_;

  const double enhet = VisatFlode(1.0, !ls);
  const int vertres = canvas_.HojdPx();
  for (std::size_t i = 0; i < terminaler.size(); ++i) {
    const std::size_t k = terminaler[i];
    y_ += lh_;
    const double d = Avrunda(static_cast<double>(normal[k].BerFlode) * enhet);
    const double c = static_cast<double>(anpassad[k].BerFlode) * enhet;
    T(17, normal[k].StartNr);
    T(49, Hel(d));
    T(90, Hel(c));
    // A designed flow that rounds to nothing has no deviation to give.
    T(129, d == 0 ? std::string("-") : Hel(Avrunda(c - d) / d * 100.0));
    if (y_ >= vertres - 2 * lh_ && i + 1 < terminaler.size()) {
      NySida(180);
      T(17, Programrad());
      y_ += 2 * lh_;
      SkrivFlodesbalansRubrik(ls);
      y_ += lh_;
    }
  }
  canvas_.AvslutaDokument();
}

// ------------------------------------------------------------------ errors

void Utskrift::SkrivFelRubrik() {
  T(17, "Sträcka");
  T(49, "Start nr - Slut nr");
  T(106, "Felmeddelande");
}

void Utskrift::SkrivFelLista(const std::vector<Felrad>& rader) {
  const Allmanpost& a = bild_.allman;
  BorjaRam(a, {"FELMEDDELANDE", 106, 171, Datumrad::Fel, FelProgramrad()});
  y_ += 2 * lh_;
  SkrivFelRubrik();
  y_ += lh_;
  const int vertres = canvas_.HojdPx();
  for (std::size_t i = 0; i < rader.size(); ++i) {
    T(17, rader[i].nr);
    T(49, rader[i].startSlut);
    T(106, rader[i].meddelande);
    y_ += lh_;
    if (y_ >= vertres - 3 * lh_ && i + 1 < rader.size()) {
      NySida(171);
      y_ += 2 * lh_;
      SkrivFelRubrik();
      y_ += lh_;
    }
  }
  canvas_.AvslutaDokument();
}

}  // namespace duktron::rapport
