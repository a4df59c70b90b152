#pragma once
// The page surface every report draws on. Reports are written against this
// small interface only, so that they print on paper, into a PDF file or into a
// preview alike, and tests can record the calls and check every position.
//
// Coordinates are device pixels from the top left corner of the printable
// area; a text is placed with its top left corner at the point given. Texts
// are UTF-8.
#include <cstdint>
#include <string>

namespace duktron::rapport {

// Where the printable area lies on the paper: the border the device cannot
// print on at each edge, in millimetres. Reports keep their own margin from
// the paper's edge whatever the printer's border is.
struct Sidkanter {
  double vanster = 0, topp = 0, hoger = 0, botten = 0;
};

// The paper of a PDF or a print job: A4 or A3, upright or landscape.
struct Sidformat {
  bool a3 = false;
  bool liggande = false;
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  // Starts a print job; the title names it in the printer queue or the PDF.
  virtual void BorjaDokument(const std::string& titel) = 0;
  virtual void NySida() = 0;
  virtual void AvslutaDokument() = 0;

  // The font for the following texts. The size is in points; Typstorlek reads
  // back the size the device actually took.
  virtual void SattTypsnitt(const std::string& namn, int storlek) = 0;
  virtual int Typstorlek() const = 0;

  virtual void Text(int x, int y, const std::string& text) = 0;
  virtual int TextBredd(const std::string& text) const = 0;
  virtual int TextHojd(const std::string& text) const = 0;

  // The printable area, in pixels and in millimetres.
  virtual int BreddPx() const = 0;
  virtual int HojdPx() const = 0;
  virtual double BreddMm() const = 0;
  virtual double HojdMm() const = 0;
  // The unprintable border around the printable area; nothing on a surface
  // of one page.
  virtual Sidkanter Kanter() const = 0;

  // Drawings: lines `bredd` pixels wide and round marks, in the colour set
  // last (0xRRGGBB; texts take it too). A clip keeps everything drawn
  // inside a rectangle until it is lifted or the page ends.
  virtual void SattFarg(std::uint32_t rgb) = 0;
  virtual void Linje(int x1, int y1, int x2, int y2, int bredd) = 0;
  virtual void Cirkel(int x, int y, int radie, int bredd, bool fylld) = 0;
  virtual void Klipp(int x, int y, int bredd, int hojd) = 0;
  virtual void SlappKlipp() = 0;
  // Everything drawn from now on (positions, line widths, texts, clips) is
  // scaled by `faktor` about the top left corner of the printable area,
  // until another factor is set; 1 draws as measured. Measuring is not
  // scaled: a picture is measured at its own size and drawn smaller.
  virtual void SattSkala(double faktor) = 0;
};

inline constexpr std::uint32_t kSvart = 0x000000;
inline constexpr std::uint32_t kRod = 0xC00000;  // what the reader must not miss

// Draws nothing, at a printer's size (600 dpi, A4 less 5 mm margins). A dry
// run on it finds a missing or damaged project file before a preview opens.
class TomCanvas : public Canvas {
 public:
  void BorjaDokument(const std::string&) override {}
  void NySida() override {}
  void AvslutaDokument() override {}
  void SattTypsnitt(const std::string&, int storlek) override { storlek_ = storlek; }
  int Typstorlek() const override { return storlek_; }
  void Text(int, int, const std::string&) override {}
  int TextBredd(const std::string& text) const override {
    return static_cast<int>(text.size()) * storlek_ * 4;
  }
  int TextHojd(const std::string&) const override { return storlek_ * 10; }
  int BreddPx() const override { return 4724; }
  int HojdPx() const override { return 6780; }
  double BreddMm() const override { return 200; }
  double HojdMm() const override { return 287; }
  Sidkanter Kanter() const override { return {5, 5, 5, 5}; }
  void SattFarg(std::uint32_t) override {}
  void Linje(int, int, int, int, int) override {}
  void Cirkel(int, int, int, int, bool) override {}
  void Klipp(int, int, int, int) override {}
  void SlappKlipp() override {}
  void SattSkala(double) override {}

 private:
  int storlek_ = 10;
};

}  // namespace duktron::rapport
