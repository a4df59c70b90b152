#pragma once
// The frame every printed page shares: a margin of at least 15 mm from the
// paper's edge on every side whatever the printer's own border, a head on
// every page (report title, file, plant, system, signature and dates, and a
// warning when the results shown are out of date) and a foot (program,
// calculation date, "sida x av y"). A text too wide for its place is set
// smaller, then wrapped: nothing is ever printed over something else.
//
// A report knows its number of pages only when it has laid them all out,
// so it is laid out twice: first on a Raknecanvas, which measures on the
// real surface and counts pages but draws nothing, then on the surface.
#include <chrono>
#include <string>
#include <vector>

#include "data/projektbild.h"
#include "reports/canvas.h"

namespace duktron::rapport {

// Millimetres from the paper's edge to anything printed.
inline constexpr double kMinstaMarginal = 15.0;
// The smallest size a text is set at to fit its place, in points; below it
// a printed number is no longer read reliably.
inline constexpr int kMinstaStorlek = 6;
// The width the column grids of the reports are drawn for, in millimetres:
// A4 upright less the margins. A wider page stretches the grid.
inline constexpr double kGrundbredd = 180.0;

// What the head and the foot say.
struct Sidtexter {
  std::string titel;  // "RESULTAT balanserat flöde"
  std::string fil;    // the project's general file, without its folder
  std::string anl, anl1;
  std::string system;  // "Tilluft, 18 °C"
  std::string sign, datum, revDatum;
  bool inaktuell = false;  // the results shown are out of date
  std::string beraknad;    // "Beräknad 2026-03-01 14:22", or "Ej beräknad"
};

// Said on every page of a report of results that belong to earlier input.
inline constexpr const char* kInaktuellText =
    "INAKTUELLT: Beräkning ej utförd efter ändrade indata. Resultaten hör inte till indata.";

// The texts of a report of `bild`. `resultat`: it shows calculated values,
// so it is marked when they are out of date and dated; `kbl`: those of the
// flow-adapted network.
Sidtexter SidtexterFor(const Projektbild& bild, std::string titel, bool resultat, bool kbl,
                       bool decimalPunkt);

// "Tilluft, 18 °C", "Frånluft, 20,5 °C"; "System ej valt, 18 °C" when the
// record names no system.
std::string Systemtext(const Allmanpost& a, bool decimalPunkt);
// "2026-03-01 14:22" in local time.
std::string Tidtext(std::chrono::system_clock::time_point t);

// The largest size from `storlek` down to kMinstaStorlek at which `text` is
// at most `bredd` pixels wide (kMinstaStorlek when none is); the canvas's
// font is left at it.
int Anpassa(Canvas& c, const std::string& text, int bredd, int storlek);
// The text in lines at most `bredd` pixels wide at the canvas's font,
// broken at blanks; a word wider than a line is broken where it must.
std::vector<std::string> Radbryt(const Canvas& c, const std::string& text, int bredd);

// The head of a page in the text area from `vanster` to `hoger`, from
// `topp` down, at `storlek` points on a surface of `s` pixels per
// millimetre; returns the y below it. The canvas's font is `storlek`
// afterwards.
int RitaSidhuvud(Canvas& c, const Sidtexter& t, int vanster, int hoger, int topp, int storlek,
                 double s);

// Measures on another surface and counts the pages begun; draws nothing.
class Raknecanvas : public Canvas {
 public:
  explicit Raknecanvas(Canvas& matt) : matt_(matt) {}
  int sidor = 0;

  void BorjaDokument(const std::string&) override { sidor = 1; }
  void NySida() override { ++sidor; }
  void AvslutaDokument() override {}
  void SattTypsnitt(const std::string& namn, int storlek) override {
    matt_.SattTypsnitt(namn, storlek);
  }
  int Typstorlek() const override { return matt_.Typstorlek(); }
  void Text(int, int, const std::string&) override {}
  int TextBredd(const std::string& text) const override { return matt_.TextBredd(text); }
  int TextHojd(const std::string& text) const override { return matt_.TextHojd(text); }
  int BreddPx() const override { return matt_.BreddPx(); }
  int HojdPx() const override { return matt_.HojdPx(); }
  double BreddMm() const override { return matt_.BreddMm(); }
  double HojdMm() const override { return matt_.HojdMm(); }
  Sidkanter Kanter() const override { return matt_.Kanter(); }
  void SattFarg(std::uint32_t) override {}
  void Linje(int, int, int, int, int) override {}
  void Cirkel(int, int, int, int, bool) override {}
  void Klipp(int, int, int, int) override {}
  void SlappKlipp() override {}
  void SattSkala(double) override {}

 private:
  Canvas& matt_;
};

// The page of one print job: where the text goes, and the head and foot.
class Sidram {
 public:
  // Reads the surface (its resolution and border) and sets the font at
  // `textStorlek`.
  Sidram(Canvas& c, int textStorlek);

  double s = 0;     // pixels per millimetre
  int storlek = 0;  // the text size the surface took
  int lh = 0;       // line height: size x 0.4 mm
  // The text area, in pixels of the printable area.
  int vanster = 0, hoger = 0, topp = 0, botten = 0;

  int Bredd() const { return hoger - vanster; }
  // `mm` millimetres into a column grid drawn for kGrundbredd, on this
  // page's text width.
  int X(double mm) const;
  // The head from the top of the text area; returns the y below it. The
  // canvas's font is the text size afterwards.
  int Huvud(Canvas& c, const Sidtexter& t) const;
  // The foot on the bottom of the text area. `sidor` 0: not yet known.
  void Fot(Canvas& c, const Sidtexter& t, int sida, int sidor) const;
  // Where the foot begins: nothing of a page's body reaches below it.
  int Fottopp() const { return fottopp_; }

 private:
  int Radhojd(int punkter) const;
  int fotstorlek_ = 0;
  int fottopp_ = 0;
};

}  // namespace duktron::rapport
