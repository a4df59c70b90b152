#pragma once
// The page surface on Qt's paged devices: a printer (also in a print preview)
// or a PDF writer; and on a surface of one page (an SVG file, an image, a
// widget to measure texts on). Only Qt Gui is needed, so the command-line
// report part links no widgets.
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QString>
#include <filesystem>
#include <functional>

#include "reports/canvas.h"

class QPagedPaintDevice;

namespace duktron::rapport {

class QtCanvas : public Canvas {
 public:
  // `sattTitel` names the print job on the device (a printer's document name,
  // a PDF's title).
  QtCanvas(QPagedPaintDevice& enhet, std::function<void(const QString&)> sattTitel);
  // One page only: NySida fails, the size in millimetres is the device's.
  explicit QtCanvas(QPaintDevice& enhet, std::function<void(const QString&)> sattTitel = {});
  ~QtCanvas() override;
  QtCanvas(const QtCanvas&) = delete;
  QtCanvas& operator=(const QtCanvas&) = delete;

  void BorjaDokument(const std::string& titel) override;
  void NySida() override;
  void AvslutaDokument() override;
  void SattTypsnitt(const std::string& namn, int storlek) override;
  int Typstorlek() const override;
  void Text(int x, int y, const std::string& text) override;
  int TextBredd(const std::string& text) const override;
  int TextHojd(const std::string& text) const override;
  int BreddPx() const override;
  int HojdPx() const override;
  double BreddMm() const override;
  double HojdMm() const override;
  Sidkanter Kanter() const override;
  void SattFarg(std::uint32_t rgb) override;
  void Linje(int x1, int y1, int x2, int y2, int bredd) override;
  void Cirkel(int x, int y, int radie, int bredd, bool fylld) override;
  void Klipp(int x, int y, int bredd, int hojd) override;
  void SlappKlipp() override;
  void SattSkala(double faktor) override;

  // The family that stands in for `namn` on this system: Liberation Sans has
  // Arial's metrics and takes its place where Arial is not installed.
  static QString Familj(const QString& namn);

 private:
  QPaintDevice& enhet_;
  QPagedPaintDevice* sidor_;  // null on a surface of one page
  std::function<void(const QString&)> sattTitel_;
  QPainter painter_;
  QFont font_;
  QColor farg_ = Qt::black;
};

// The page every PDF of the program gets: A4 (or A3) upright (or landscape)
// with 5 mm margins, the printable area of an ordinary office printer.
void SattPdfSida(QPagedPaintDevice& enhet, Sidformat format = {});

// Writes a PDF at 600 dpi: a target that is a project's file, the user file
// or a link to one is refused before anything is drawn (data/utfil.h
// KravUtskriftsmal); the whole document is drawn in memory and then
// replaces `fil` in one step (a temporary file in its folder, synced,
// renamed, the folder synced). Any failure throws IOFel naming the file and
// leaves the old one as it was.
void SkrivPdf(const std::filesystem::path& fil, const std::function<void(Canvas&)>& rita,
              Sidformat format = {});

}  // namespace duktron::rapport
