#pragma once
// The page surface every report draws on. Reports are written against this
// small interface only, so that they print on paper, into a PDF file or into a
// preview alike, and tests can record the calls and check every position.
//
// Coordinates are device pixels from the top left corner of the printable
// area; a text is placed with its top left corner at the point given. Texts
// are UTF-8.
#include <string>

namespace duktron::rapport {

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
};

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

 private:
  int storlek_ = 10;
};

}  // namespace duktron::rapport
