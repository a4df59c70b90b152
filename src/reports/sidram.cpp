#include "reports/sidram.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "data/programversion.h"
#include "data/taltext.h"
#include "data/text1252.h"
#include "reports/utskrift.h"

namespace duktron::rapport {

namespace {

int Avrundad(double v) { return static_cast<int>(std::nearbyint(v)); }

// Blank between the fields of a head line, millimetres.
constexpr double kFaltmellanrum = 8.0;

}  // namespace

std::string Systemtext(const Allmanpost& a, bool decimalPunkt) {
  const std::string system = a.SystemTyp == 'T'   ? "Tilluft"
                             : a.SystemTyp == 'F' ? "Frånluft"
                                                  : "System ej valt";
  return system + ", " + DecimalFormat(Kortform(a.LuftTemp), decimalPunkt) + " °C";
}

std::string Tidtext(std::chrono::system_clock::time_point t) {
  const std::time_t tt = std::chrono::system_clock::to_time_t(t);
  std::tm lokal{};
  localtime_r(&tt, &lokal);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &lokal);
  return buf;
}

Sidtexter SidtexterFor(const Projektbild& bild, std::string titel, bool resultat, bool kbl,
                       bool decimalPunkt) {
  const Allmanpost& a = bild.allman;
  Sidtexter t;
  t.titel = std::move(titel);
  t.fil = bild.projekt.Allman().filename().string();
  t.anl = a.Anl;
  t.anl1 = a.Anl1;
  t.system = Systemtext(a, decimalPunkt);
  t.sign = a.Sign;
  t.datum = a.Datum;
  t.revDatum = a.RevDatum;
  t.inaktuell = resultat && a.BerKlar != 1;
  const auto& tid = kbl ? bild.anpassningstid : bild.berakningstid;
  if (a.BerKlar != 1)
    t.beraknad = "Ej beräknad efter ändrade indata";
  else if (tid)
    t.beraknad = (kbl ? "Flödesanpassad " : "Beräknad ") + Tidtext(*tid);
  else
    t.beraknad = "Beräknad";
  return t;
}

int Anpassa(Canvas& c, const std::string& text, int bredd, int storlek) {
  // Every size from the asked one down: each is tried once, so the loop
  // ends after at most `storlek` steps.
  for (int s = storlek; s > kMinstaStorlek; --s) {
    c.SattTypsnitt(kTypsnitt, s);
    if (c.TextBredd(text) <= bredd) return s;
  }
  c.SattTypsnitt(kTypsnitt, kMinstaStorlek);
  return kMinstaStorlek;
}

std::vector<std::string> Radbryt(const Canvas& c, const std::string& text, int bredd) {
  std::vector<std::string> rader;
  std::string rad;
  std::size_t i = 0;
  const std::size_t n = text.size();
  // One word at a time; each step takes at least one byte of the text.
  while (i < n) {
    const std::size_t slut = std::min(text.find(' ', i), n);
    const std::string ord = text.substr(i, slut - i);
    i = slut + 1;
    const std::string prov = rad.empty() ? ord : rad + " " + ord;
    if (c.TextBredd(prov) <= bredd) {
      rad = prov;
      continue;
    }
    if (!rad.empty()) rader.push_back(rad);
    rad = ord;
    // A word wider than a whole line is broken by characters.
    while (c.TextBredd(rad) > bredd && AntalTecken(rad) > 1) {
      std::size_t ryms = 1;
      while (ryms + 1 < AntalTecken(rad) && c.TextBredd(ForstaTecken(rad, ryms + 1)) <= bredd)
        ++ryms;
      rader.push_back(ForstaTecken(rad, ryms));
      rad = rad.substr(ForstaTecken(rad, ryms).size());
    }
  }
  if (!rad.empty() || rader.empty()) rader.push_back(rad);
  return rader;
}

Sidram::Sidram(Canvas& c, int textStorlek) {
  s = c.BreddPx() / c.BreddMm();
  c.SattTypsnitt(kTypsnitt, textStorlek);
  storlek = c.Typstorlek();
  lh = Radhojd(storlek);
  const Sidkanter k = c.Kanter();
  auto marginal = [this](double kant) {
    return Avrundad(std::max(0.0, kMinstaMarginal - kant) * s);
  };
  vanster = marginal(k.vanster);
  hoger = c.BreddPx() - marginal(k.hoger);
  topp = marginal(k.topp);
  botten = c.HojdPx() - marginal(k.botten);
  fotstorlek_ = std::min(storlek, 9);
  const int fotrad = Radhojd(fotstorlek_);
  // A rule, a third of a line above the foot's text.
  fottopp_ = botten - fotrad - fotrad / 2;
}

int Sidram::Radhojd(int punkter) const { return Avrundad(punkter * 0.4 * s); }

int Sidram::X(double mm) const {
  return vanster + Avrundad(mm * s * std::max(1.0, Bredd() / (kGrundbredd * s)));
}

int RitaSidhuvud(Canvas& c, const Sidtexter& t, int vanster, int hoger, int topp, int storlek,
                 double s) {
  auto Radhojd = [s](int punkter) { return Avrundad(punkter * 0.4 * s); };
  const int lh = Radhojd(storlek);
  const int bredd = hoger - vanster;
  const int mellan = Avrundad(kFaltmellanrum * s);
  int y = topp;
  c.SattFarg(kSvart);

  // The title, a little larger, and the file at the right.
  const int titelStorlek = Anpassa(c, t.titel, bredd / 2, std::min(storlek + 2, 14));
  c.Text(vanster, y, t.titel);
  const int titelBredd = c.TextBredd(t.titel);
  const int titelRad = Radhojd(titelStorlek);
  const std::string fil = "Fil : " + t.fil;
  Anpassa(c, fil, bredd - titelBredd - mellan, storlek);
  if (c.TextBredd(fil) <= bredd - titelBredd - mellan) {
    c.Text(hoger - c.TextBredd(fil), y + titelRad - Radhojd(c.Typstorlek()), fil);
    y += titelRad + lh / 3;
  } else {
    // A file name too long to stand beside the title gets lines of its own.
    y += titelRad;
    const int st = Anpassa(c, fil, bredd, storlek);
    for (const auto& rad : Radbryt(c, fil, bredd)) {
      c.Text(vanster, y, rad);
      y += Radhojd(st);
    }
    y += lh / 3;
  }

  c.SattTypsnitt(kTypsnitt, storlek);
  if (t.inaktuell) {
    c.SattFarg(kRod);
    Anpassa(c, kInaktuellText, bredd, storlek);
    for (const auto& rad : Radbryt(c, kInaktuellText, bredd)) {
      c.Text(vanster, y, rad);
      y += Radhojd(c.Typstorlek());
    }
    c.SattFarg(kSvart);
    c.SattTypsnitt(kTypsnitt, storlek);
  }

  // The plant's two lines beside their label, each made smaller (to two
  // points below the text size) before it is wrapped.
  const std::string etikett = "Anläggning : ";
  const int varde = vanster + std::max(c.TextBredd(etikett), Avrundad(25 * s));
  const int vardebredd = hoger - varde;
  c.Text(vanster, y, etikett);
  bool forsta = true;
  for (const std::string* anl : {&t.anl, &t.anl1}) {
    if (anl->empty() && !forsta) continue;
    forsta = false;
    Anpassa(c, *anl, vardebredd, storlek);
    if (c.Typstorlek() < storlek - 2)
      c.SattTypsnitt(kTypsnitt, std::max(kMinstaStorlek, storlek - 2));
    for (const auto& rad : Radbryt(c, *anl, vardebredd)) {
      c.Text(varde, y, rad);
      y += std::max(Radhojd(c.Typstorlek()), 1);
    }
    c.SattTypsnitt(kTypsnitt, storlek);
  }

  // System, signature and dates one after the other, a field that does not
  // fit on the line starting the next.
  std::vector<std::string> falt{"System : " + t.system};
  if (!t.sign.empty()) falt.push_back("Sign : " + t.sign);
  falt.push_back("Datum : " + t.datum);
  if (!t.revDatum.empty()) falt.push_back("Reviderad : " + t.revDatum);
  int x = vanster;
  for (const auto& f : falt) {
    int w = c.TextBredd(f);
    if (x > vanster && x + w > hoger) {
      x = vanster;
      y += lh;
    }
    if (w > bredd) {
      // Wider than the whole line: smaller, then wrapped; y stays on its
      // last line.
      const int st = Anpassa(c, f, bredd, storlek);
      const auto rader = Radbryt(c, f, bredd);
      for (std::size_t i = 0; i < rader.size(); ++i) {
        if (i > 0) y += Radhojd(st);
        c.Text(x, y, rader[i]);
      }
      c.SattTypsnitt(kTypsnitt, storlek);
      w = bredd;
    } else {
      c.Text(x, y, f);
    }
    x += w + mellan;
  }
  y += lh + lh / 3;
  c.Linje(vanster, y, hoger, y, std::max(1, Avrundad(0.2 * s)));
  c.SattTypsnitt(kTypsnitt, storlek);
  return y + lh * 2 / 3;
}

int Sidram::Huvud(Canvas& c, const Sidtexter& t) const {
  return RitaSidhuvud(c, t, vanster, hoger, topp, storlek, s);
}

void Sidram::Fot(Canvas& c, const Sidtexter& t, int sida, int sidor) const {
  c.SattFarg(kSvart);
  const std::string program = std::string("DUKTRON ver. ") + kProgramVersion + ", Alvro DATA";
  const std::string sidnr =
      "sida " + std::to_string(sida) + " av " + std::to_string(sidor > 0 ? sidor : sida);
  const int mellan = Avrundad(kFaltmellanrum * s);
  // All three on one line, smaller when they must.
  int st = fotstorlek_;
  for (;; --st) {
    c.SattTypsnitt(kTypsnitt, st);
    if (st == kMinstaStorlek ||
        c.TextBredd(program) + c.TextBredd(t.beraknad) + c.TextBredd(sidnr) + 2 * mellan <= Bredd())
      break;
  }
  const int rad = Radhojd(st);
  const int y = botten - rad;
  c.Linje(vanster, fottopp_ + rad / 6, hoger, fottopp_ + rad / 6, std::max(1, Avrundad(0.2 * s)));
  c.Text(vanster, y, program);
  // The date in the middle, or as near it as the texts beside it allow.
  const int mitt = vanster + (Bredd() - c.TextBredd(t.beraknad)) / 2;
  const int fran = vanster + c.TextBredd(program) + mellan;
  const int till = hoger - c.TextBredd(sidnr) - mellan - c.TextBredd(t.beraknad);
  c.Text(std::max(fran, std::min(mitt, till)), y, t.beraknad);
  c.Text(hoger - c.TextBredd(sidnr), y, sidnr);
  c.SattTypsnitt(kTypsnitt, storlek);
}

}  // namespace duktron::rapport
