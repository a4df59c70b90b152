#pragma once
// A page surface for tests: it records every text with its page, position and
// font size, and measures texts by a fixed rule (every character the same
// width) so that a test can work out where a text must fall. Calls out of
// order (a text before the document began, two documents at once) are
// counted as faults.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "data/text1252.h"
#include "reports/canvas.h"

namespace duktron::test {

class Inspelningscanvas : public rapport::Canvas {
 public:
  struct Ritad {
    int sida;  // 1, 2, ...
    int x, y;
    std::string text;
    std::string typsnitt;
    int storlek;
    std::uint32_t farg = rapport::kSvart;
    double skala = 1;  // the drawing scale it was drawn at
  };
  struct Streck {
    int sida;
    int x1, y1, x2, y2;
    int bredd;
    std::uint32_t farg;
    double skala = 1;
  };
  struct Rund {
    int sida;
    int x, y, radie;
    bool fylld;
    std::uint32_t farg;
  };
  struct Ruta {
    int sida;
    int x, y, bredd, hojd;
  };

  // The default is a printer of 600 dpi whose printable area is 200 by 287
  // millimetres: s = 23.62 pixels per millimetre.
  explicit Inspelningscanvas(int breddPx = 4724, int hojdPx = 6780, double breddMm = 200,
                             double hojdMm = 287)
      : breddPx_(breddPx), hojdPx_(hojdPx), breddMm_(breddMm), hojdMm_(hojdMm) {}

  // Pixels per character and point: at the default 4, a character of a
  // 10-point text is 40 pixels wide.
  int teckenbredd = 4;

  std::string titel;
  int dokument = 0;  // documents begun
  int sidor = 0;     // pages of the last document
  bool avslutad = false;
  int fel = 0;  // calls out of order
  std::vector<Ritad> texter;
  std::vector<Streck> linjer;
  std::vector<Rund> cirklar;
  std::vector<Ruta> klipp;     // every clip set, in order
  std::vector<int> storlekar;  // every size set, in order
  // The unprintable border of the default: A4 less 5 mm on every side.
  rapport::Sidkanter kanter{5, 5, 5, 5};
  double skala = 1;  // the drawing scale set last

  void BorjaDokument(const std::string& t) override {
    if (oppen_) ++fel;
    oppen_ = true;
    avslutad = false;
    titel = t;
    ++dokument;
    sidor = 1;
    skala = 1;
    texter.clear();
    linjer.clear();
    cirklar.clear();
    klipp.clear();
  }
  void NySida() override {
    if (!oppen_) ++fel;
    ++sidor;
  }
  void AvslutaDokument() override {
    if (!oppen_) ++fel;
    oppen_ = false;
    avslutad = true;
  }
  void SattTypsnitt(const std::string& namn, int storlek) override {
    typsnitt_ = namn;
    storlek_ = storlek;
    storlekar.push_back(storlek);
  }
  int Typstorlek() const override { return storlek_; }
  // An empty text draws nothing and is not recorded.
  void Text(int x, int y, const std::string& text) override {
    if (!oppen_) ++fel;
    if (text.empty()) return;
    texter.push_back({sidor, x, y, text, typsnitt_, storlek_, farg_, skala});
  }
  void SattFarg(std::uint32_t rgb) override { farg_ = rgb; }
  void Linje(int x1, int y1, int x2, int y2, int bredd) override {
    if (!oppen_) ++fel;
    linjer.push_back({sidor, x1, y1, x2, y2, bredd, farg_, skala});
  }
  void Cirkel(int x, int y, int radie, int, bool fylld) override {
    if (!oppen_) ++fel;
    cirklar.push_back({sidor, x, y, radie, fylld, farg_});
  }
  void Klipp(int x, int y, int bredd, int hojd) override {
    if (!oppen_) ++fel;
    klipp.push_back({sidor, x, y, bredd, hojd});
  }
  void SlappKlipp() override {}
  void SattSkala(double f) override { skala = f; }
  rapport::Sidkanter Kanter() const override { return kanter; }
  int TextBredd(const std::string& text) const override {
    return static_cast<int>(AntalTecken(text)) * storlek_ * teckenbredd;
  }
  int TextHojd(const std::string&) const override { return storlek_ * 10; }
  int BreddPx() const override { return breddPx_; }
  int HojdPx() const override { return hojdPx_; }
  double BreddMm() const override { return breddMm_; }
  double HojdMm() const override { return hojdMm_; }

  // ---- reading what was drawn

  // The first text equal to `t`, or nullptr.
  const Ritad* Hitta(const std::string& t) const {
    for (const auto& x : texter)
      if (x.text == t) return &x;
    return nullptr;
  }
  // The first text that begins with `t`, or nullptr.
  const Ritad* Borjar(const std::string& t) const {
    for (const auto& x : texter)
      if (x.text.rfind(t, 0) == 0) return &x;
    return nullptr;
  }
  int Antal(const std::string& t) const {
    return static_cast<int>(std::count_if(texter.begin(), texter.end(),
                                          [&](const Ritad& x) { return x.text == t; }));
  }
  // The texts of one line (page and y), left to right, as "x:text".
  std::vector<std::string> Rad(int sida, int y) const {
    std::vector<Ritad> rad;
    for (const auto& x : texter)
      if (x.sida == sida && x.y == y) rad.push_back(x);
    std::stable_sort(rad.begin(), rad.end(), [](const Ritad& a, const Ritad& b) { return a.x < b.x; });
    std::vector<std::string> ut;
    for (const auto& x : rad) ut.push_back(std::to_string(x.x) + ":" + x.text);
    return ut;
  }
  // The text at a position, or "" when nothing is there.
  std::string Vid(int sida, int x, int y) const {
    for (const auto& t : texter)
      if (t.sida == sida && t.x == x && t.y == y) return t.text;
    return {};
  }
  // The y of every line of a page that holds a text at `x`, top to bottom.
  std::vector<int> Rader(int sida, int x) const {
    std::vector<int> y;
    for (const auto& t : texter)
      if (t.sida == sida && t.x == x) y.push_back(t.y);
    std::sort(y.begin(), y.end());
    y.erase(std::unique(y.begin(), y.end()), y.end());
    return y;
  }
  // The lowest bottom edge of any text, taking a line as one line height of
  // its size (0.4 mm per point).
  int LagstaUnderkant() const {
    int u = 0;
    const double s = breddPx_ / breddMm_;
    for (const auto& t : texter)
      u = std::max(u, t.y + static_cast<int>(std::nearbyint(t.storlek * 0.4 * s)));
    return u;
  }

 private:
  int breddPx_, hojdPx_;
  double breddMm_, hojdMm_;
  bool oppen_ = false;
  std::string typsnitt_;
  int storlek_ = 0;
  std::uint32_t farg_ = rapport::kSvart;
};

}  // namespace duktron::test
