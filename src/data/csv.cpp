#include "data/csv.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <sstream>

#include "data/falttabell.h"
#include "data/fel.h"
#include "data/filer.h"
#include "data/taltext.h"
#include "data/text1252.h"

namespace duktron {

namespace {

using Kolumn = Faltbeskrivning<Sektionspost>;

// The columns a CSV file may hold: the input fields of the section record,
// in record order.
const std::vector<const Kolumn*>& Kolumner() {
  static const std::vector<const Kolumn*> k = [] {
    std::vector<const Kolumn*> v;
    for (const auto& f : SektionsFalten())
      if (f.indata) v.push_back(&f);
    return v;
  }();
  return k;
}

// Splits one CSV line at semicolons; double quotes enclose fields that hold
// semicolons or quotes ("" inside is one quote). Returns false for an
// unterminated quote.
bool Dela(const std::string& rad, std::vector<std::string>& falt) {
  falt.clear();
  std::string f;
  bool citat = false;
  for (std::size_t i = 0; i < rad.size(); ++i) {
    const char c = rad[i];
    if (citat) {
      if (c == '"') {
        if (i + 1 < rad.size() && rad[i + 1] == '"') {
          f.push_back('"');
          ++i;
        } else {
          citat = false;
        }
      } else {
        f.push_back(c);
      }
    } else if (c == '"') {
      citat = true;
    } else if (c == ';') {
      falt.push_back(f);
      f.clear();
    } else {
      f.push_back(c);
    }
  }
  falt.push_back(f);
  return !citat;
}

std::string Citera(const std::string& t) {
  if (t.find_first_of(";\"\n\r") == std::string::npos) return t;
  std::string ut = "\"";
  for (char c : t) {
    if (c == '"') ut += "\"\"";
    else ut.push_back(c);
  }
  return ut + "\"";
}

// A text survives storing only when it is UTF-8 of characters the
// project files' code page holds.
bool Lagringsbar(const std::string& t) { return FranCp1252(TillCp1252(t)) == t; }

// The shortest text that reads back as the same float.
std::string KortFloat(float v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

}  // namespace

Csvlasning LasSektionerCsv(std::string_view text, const Allmanpost& allman) {
  Csvlasning ut;
  std::vector<std::string>& fel = ut.fel;
  std::string rad;
  int radnr = 0;
  std::vector<int> kolumnAv;  // CSV column -> index in Kolumner()
  Sektionsfil& sektioner = ut.sektioner;
  sektioner.assign(1, Sektionspost{});
  std::vector<std::string> falt;
  std::istringstream in{std::string(text)};
  int fortsatta = 0;  // physical lines a quoted field carried the last record over
  std::string mer;
  while (std::getline(in, rad)) {
    // Messages name the first line of a record.
    radnr += 1 + fortsatta;
    fortsatta = 0;
    if (!rad.empty() && rad.back() == '\r') rad.pop_back();
    if (radnr == 1 && rad.rfind("\xEF\xBB\xBF", 0) == 0) rad.erase(0, 3);  // byte-order mark
    // A quoted field may hold line breaks.
    while (!Dela(rad, falt) && std::getline(in, mer)) {
      if (!mer.empty() && mer.back() == '\r') mer.pop_back();
      rad += "\n" + mer;
      ++fortsatta;
    }
    if (!Dela(rad, falt)) {
      fel.push_back("rad " + std::to_string(radnr) + ": citattecken avslutas inte");
      continue;
    }
    if (radnr == 1) {
      for (std::size_t c = 0; c < falt.size(); ++c) {
        int hittad = -1;
        for (std::size_t k = 0; k < Kolumner().size(); ++k)
          if (falt[c] == Kolumner()[k]->namn) hittad = static_cast<int>(k);
        if (hittad < 0)
          fel.push_back("rad 1, kolumn " + std::to_string(c + 1) + ": okänt fält '" + falt[c] +
                        "'");
        for (int tidigare : kolumnAv)
          if (hittad >= 0 && tidigare == hittad)
            fel.push_back("rad 1, kolumn " + std::to_string(c + 1) + ": fältet " + falt[c] +
                          " finns två gånger");
        kolumnAv.push_back(hittad);
      }
      bool harStart = false, harSlut = false;
      for (int k : kolumnAv) {
        if (k == 0) harStart = true;
        if (k == 1) harSlut = true;
      }
      if (!harStart || !harSlut) fel.push_back("rad 1: kolumnerna StartNr och SlutNr krävs");
      if (!fel.empty()) break;
      continue;
    }
    bool tom = true;
    for (const auto& f : falt)
      if (!f.empty()) tom = false;
    if (tom) continue;  // blank lines are skipped
    if (falt.size() > kolumnAv.size()) {
      fel.push_back("rad " + std::to_string(radnr) + ": " + std::to_string(falt.size()) +
                    " värden men rubrikraden har " + std::to_string(kolumnAv.size()));
      continue;
    }
    Sektionspost s = TomSektion(0);
    bool harYtrahet = false;
    bool harRed = false;
    for (std::size_t c = 0; c < falt.size(); ++c) {
      const Kolumn& k = *Kolumner()[static_cast<std::size_t>(kolumnAv[c])];
      const std::string& v = falt[c];
      const std::string plats = "rad " + std::to_string(radnr) + ", kolumn " +
                                std::to_string(c + 1) + " (" + k.namn + "): ";
      if (k.slag == Faltslag::Text) {
        if (!Lagringsbar(v)) {
          fel.push_back(plats + "texten är inte UTF-8 eller har tecken som inte kan lagras");
        } else if (AntalTecken(v) > k.kapacitet) {
          fel.push_back(plats + "'" + v + "' är för lång (högst " + std::to_string(k.kapacitet) +
                        " tecken)");
        } else {
          k.SattText(s, v);
        }
        continue;
      }
      if (v.empty()) continue;  // an empty number keeps the default
      try {
        k.SattText(s, v);  // spreadsheets write either separator
        if (k.Ar(&Sektionspost::Ytrahet)) harYtrahet = true;
        if (k.Ar(&Sektionspost::RedFakt)) harRed = true;
      } catch (const KonverteringsFel&) {
        fel.push_back(plats + "'" + v + "' " +
                      (k.slag == Faltslag::Heltal ? "är inget heltal mellan -32768 och 32767"
                                                  : "är inget tal"));
      }
    }
    // An empty roughness takes the general default, the insulated one for
    // insulated ducts; an empty reduction factor is 1.
    if (!harYtrahet) {
      try {
        s.Ytrahet = static_cast<float>(StandardYtrahet(allman, s.Isolering != 0));
      } catch (const KonverteringsFel& e) {
        fel.push_back("rad " + std::to_string(radnr) +
                      ": ingen ytråhet angiven, och standardvärdet duger inte: " + e.what());
      }
    }
    if (!harRed) s.RedFakt = 1;
    if (s.Spjall.empty()) s.MinStryp = s.MaxStryp = 0;
    sektioner.push_back(std::move(s));
  }
  if (radnr == 0) fel.push_back("filen är tom: rubrikraden saknas");
  if (sektioner.size() - 1 > static_cast<std::size_t>(kMaxSektioner))
    fel.push_back("filen har " + std::to_string(sektioner.size() - 1) + " sträckor, högst " +
                  std::to_string(kMaxSektioner) + " får plats i ett projekt");
  return ut;
}

std::string SkrivSektionerCsv(const Sektionsfil& s) {
  std::string ut;
  for (std::size_t k = 0; k < Kolumner().size(); ++k)
    ut += std::string(k ? ";" : "") + Kolumner()[k]->namn;
  ut += "\n";
  for (std::size_t i = 1; i < s.size(); ++i) {
    for (std::size_t k = 0; k < Kolumner().size(); ++k) {
      const Kolumn& c = *Kolumner()[k];
      if (k) ut += ";";
      switch (c.slag) {
        case Faltslag::Text: ut += Citera(c.Text(s[i])); break;
        case Faltslag::Decimal: ut += KortFloat(s[i].*(c.f32)); break;
        case Faltslag::Heltal:
        case Faltslag::Flagga: ut += c.Text(s[i]); break;
      }
    }
    ut += "\n";
  }
  return ut;
}

}  // namespace duktron
