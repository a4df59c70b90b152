/*
 * Implements the report Canvas on a Qt paint device: either a paged one (a printer or a PDF
 * writer), which can start new pages and report its page layout, or a single surface such as a
 * preview image. BorjaDokument begins a QPainter, and AvslutaDokument or the destructor ends it.
 * Font and colour live in members and are applied to each text and line, so they may be set before
 * the painter starts. SkrivPdf draws a whole document through this canvas into memory and only
 * then writes the file.
 */
#include "reports/qt/qtcanvas.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "data/fel.h"
#include "data/utfil.h"

namespace duktron::rapport {

namespace {

// Converts by the string's length, so a zero byte inside the text does not cut it short.
QString Q(const std::string& t) { return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())); }

}  // namespace

QString QtCanvas::Familj(const QString& namn) {
  // Arial becomes Liberation Sans only when Arial is missing and Liberation Sans is installed; any
  // other name passes through unchanged.
  if (namn.compare(QStringLiteral("Arial"), Qt::CaseInsensitive) == 0 &&
      !QFontDatabase::hasFamily(namn) && QFontDatabase::hasFamily(QStringLiteral("Liberation Sans")))
    return QStringLiteral("Liberation Sans");
  return namn;
}

// sidor_ is the same device seen as paged, the source of page breaks, the page layout and the
// margins.
QtCanvas::QtCanvas(QPagedPaintDevice& enhet, std::function<void(const QString&)> sattTitel)
    : enhet_(enhet), sidor_(&enhet), sattTitel_(std::move(sattTitel)) {}

// Without pages, NySida throws, millimetre sizes come from the device itself and Kanter gives zero
// margins.
QtCanvas::QtCanvas(QPaintDevice& enhet, std::function<void(const QString&)> sattTitel)
    : enhet_(enhet), sidor_(nullptr), sattTitel_(std::move(sattTitel)) {}

QtCanvas::~QtCanvas() {
  // A report that failed half-way still closes its job.
  if (painter_.isActive()) painter_.end();
}

void QtCanvas::BorjaDokument(const std::string& titel) {
  if (sattTitel_) sattTitel_(Q(titel));
  if (!painter_.begin(&enhet_)) throw IOFel("Utskriften kunde inte startas.");
  farg_ = Qt::black;
  painter_.setPen(farg_);
  // A font chosen before the document began is applied now; an empty family means no font has been
  // set yet.
  if (!font_.family().isEmpty()) painter_.setFont(font_);
}

void QtCanvas::NySida() {
  if (!sidor_) throw IOFel("Ytan har bara en sida.");
  if (!sidor_->newPage()) throw IOFel("Utskriften kunde inte börja en ny sida.");
  // Lifts any clip, since the Canvas contract ends a clip with the page.
  painter_.setClipping(false);
}

void QtCanvas::AvslutaDokument() {
  // An inactive painter is skipped, so a second call or a call after a failed start does nothing.
  if (painter_.isActive() && !painter_.end()) throw IOFel("Utskriften kunde inte avslutas.");
}

void QtCanvas::SattTypsnitt(const std::string& namn, int storlek) {
  font_ = QFont(Familj(Q(namn)));
  font_.setPointSize(storlek);
  // Positions come from the report, not from hinting on the device.
  font_.setHintingPreference(QFont::PreferNoHinting);
  if (painter_.isActive()) painter_.setFont(font_);
}

int QtCanvas::Typstorlek() const { return font_.pointSize(); }

void QtCanvas::Text(int x, int y, const std::string& text) {
  if (text.empty()) return;
  const QFontMetricsF fm(font_, &enhet_);
  painter_.setPen(farg_);
  // The report gives the text's top, while drawText wants the baseline, hence the ascent is added;
  // metrics are taken on the device so they are in its pixels.
  painter_.drawText(QPointF(x, y + fm.ascent()), Q(text));
}

int QtCanvas::TextBredd(const std::string& text) const {
  const QFontMetricsF fm(font_, &enhet_);
  return static_cast<int>(std::lround(fm.horizontalAdvance(Q(text))));
}

int QtCanvas::TextHojd(const std::string&) const {
  const QFontMetricsF fm(font_, &enhet_);
  return static_cast<int>(std::lround(fm.height()));
}

int QtCanvas::BreddPx() const { return enhet_.width(); }
int QtCanvas::HojdPx() const { return enhet_.height(); }

double QtCanvas::BreddMm() const {
  if (!sidor_) return enhet_.widthMM();
  // The paint rectangle is the page less its margins: A4 upright with 5 mm margins gives 210 − 10
  // = 200 mm.
  return sidor_->pageLayout().paintRect(QPageLayout::Millimeter).width();
}

double QtCanvas::HojdMm() const {
  if (!sidor_) return enhet_.heightMM();
  return sidor_->pageLayout().paintRect(QPageLayout::Millimeter).height();
}

Sidkanter QtCanvas::Kanter() const {
  if (!sidor_) return {};
  const QMarginsF m = sidor_->pageLayout().margins(QPageLayout::Millimeter);
  return {m.left(), m.top(), m.right(), m.bottom()};
}

void QtCanvas::SattFarg(std::uint32_t rgb) { farg_ = QColor::fromRgb(static_cast<QRgb>(rgb)); }

void QtCanvas::Linje(int x1, int y1, int x2, int y2, int bredd) {
  // Square ends close the corner where a branch turns into its row.
  painter_.setPen(QPen(farg_, std::max(1, bredd), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter_.drawLine(x1, y1, x2, y2);
}

void QtCanvas::Cirkel(int x, int y, int radie, int bredd, bool fylld) {
  painter_.setPen(QPen(farg_, std::max(1, bredd)));
  painter_.setBrush(fylld ? QBrush(farg_) : QBrush(Qt::NoBrush));
  painter_.drawEllipse(QPointF(x, y), radie, radie);
  // Resets the brush so later drawings are not filled.
  painter_.setBrush(Qt::NoBrush);
}

void QtCanvas::Klipp(int x, int y, int bredd, int hojd) { painter_.setClipRect(QRect(x, y, bredd, hojd)); }

void QtCanvas::SlappKlipp() { painter_.setClipping(false); }

void QtCanvas::SattSkala(double faktor) {
  // Replaces the transform rather than compounding it, so setting 0.5 twice still draws at half
  // size.
  if (painter_.isActive()) painter_.setTransform(QTransform::fromScale(faktor, faktor));
}

void SattPdfSida(QPagedPaintDevice& enhet, Sidformat format) {
  enhet.setPageLayout(QPageLayout(QPageSize(format.a3 ? QPageSize::A3 : QPageSize::A4),
                                  format.liggande ? QPageLayout::Landscape : QPageLayout::Portrait,
                                  QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter));
}

void SkrivPdf(const std::filesystem::path& fil, const std::function<void(Canvas&)>& rita,
              Sidformat format) {
  KravUtskriftsmal(fil);  // before anything is drawn
  QByteArray bytes;
  {
    // The block destroys the canvas and the writer, which ends the painter and completes the PDF
    // in the buffer before it is checked.
    QBuffer ut(&bytes);
    ut.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&ut);
    // At 600 dpi the 200 mm wide printable area is about 4724 pixels, the size TomCanvas assumes.
    pdf.setResolution(600);
    pdf.setCreator(QStringLiteral("DUKTRON"));
    SattPdfSida(pdf, format);
    QtCanvas canvas(pdf, [&pdf](const QString& titel) { pdf.setTitle(titel); });
    rita(canvas);
  }
  if (bytes.isEmpty()) throw IOFel("Filen " + fil.string() + " kunde inte skrivas: PDF-filen blev tom.");
  // The whole document in memory, then one step on disk: a write that
  // fails leaves the old file as it was.
  SkrivUtfil(fil, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

}  // namespace duktron::rapport
