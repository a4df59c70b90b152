/*
 * Shows a network schematic that can be scrolled and zoomed, together with the toolbar widget
 * around it. SchemaYta lays out a Natschema once into a Schemabild (MattOm), then paints it
 * through a mapping from picture to viewport made of Forskjutning, skala_ and the scroll bar
 * values. TillVy and TillBild invert each other, and zooming, hit testing and centring all go
 * through them. Scroll ranges must be refreshed by UppdateraRullister after any change of scale or
 * picture size. SchemaVy connects buttons, shortcuts and the pressure checkbox to the surface and
 * shows the network's notes above it.
 */
#include "ui/schemavy.h"


#include <QApplication>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "reports/qt/qtcanvas.h"

namespace duktron::ui {

namespace {

// The text size of the picture at zoom 1, in points.
constexpr int kSkarmStorlek = 9;
// Blank border around the picture, in viewport pixels.
constexpr int kKant = 12;
// One step of the wheel or of Ctrl+plus.
constexpr double kZoomSteg = 1.25;
// The largest zoom; beyond it a section fills the window.
constexpr double kStorstaSkala = 8.0;
// A fitted small network is not blown up beyond this.
constexpr double kStorstaAnpassning = 1.5;
// Texts lower than this many pixels are not drawn: nobody reads them, and
// skipping them keeps the overview quick.
constexpr double kMinstaTexthojd = 5.0;
// The zoom a searched section is shown at, at least.
constexpr double kLasbarSkala = 1.0;

// QColor::fromRgb ignores the alpha byte of a QRgb, so only the low three bytes of the stored
// colour count.
QColor Farg(std::uint32_t rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb)); }

}  // namespace

SchemaYta::SchemaYta(QWidget* foralder) : QAbstractScrollArea(foralder) {
  setObjectName(QStringLiteral("SchemaYta"));
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(false);
  viewport()->setMouseTracking(false);
  setFocusPolicy(Qt::StrongFocus);
  font_ = QFont(rapport::QtCanvas::Familj(QString::fromLatin1(rapport::kTypsnitt)));
  font_.setPointSize(kSkarmStorlek);
  font_.setHintingPreference(QFont::PreferNoHinting);
  // Texts are placed by their top edge, and drawText needs a baseline, so paintEvent adds this
  // ascent. font_ is set only in this constructor, so one measurement is enough.
  ascent_ = QFontMetricsF(font_, viewport()).ascent();
  horizontalScrollBar()->setSingleStep(20);
  verticalScrollBar()->setSingleStep(20);
}

void SchemaYta::MattOm() {
  // The layout is measured at zoom-1 text size. Picture coordinates therefore assume
  // kSkarmStorlek-point text, and scaling happens only while painting.
  rapport::QtCanvas matt(*viewport());
  matt.SattTypsnitt(rapport::kTypsnitt, kSkarmStorlek);
  bild_ = rapport::BildAvSchema(natet_, matt, visaTryck_);
  texter_.clear();
  texter_.reserve(bild_.texter.size());
  // texter_ runs parallel to bild_.texter: paintEvent reads both with the same index, so the two
  // must be rebuilt together.
  for (const auto& t : bild_.texter) texter_.push_back(QString::fromStdString(t.text));
}

void SchemaYta::Visa(Natschema n, bool visaTryck) {
  // The old size is read before MattOm replaces the picture. An unchanged size means the same
  // layout, so the zoom and scroll position are kept.
  const int bredd = bild_.bredd, hojd = bild_.hojd;
  natet_ = std::move(n);
  visaTryck_ = visaTryck;
  MattOm();
  // A marked section that the new drawing no longer holds is unmarked; 0 means none.
  if (natet_.Plats(markerad_) < 0) markerad_ = 0;
  if (bredd > 0 && bild_.bredd == bredd && bild_.hojd == hojd) {
    UppdateraRullister();
  } else {
    // A hidden view has no size to fit to yet: it fits when shown.
    anpassaNar_ = true;
    // Fitting needs a viewport larger than the two borders. Until then anpassaNar_ stays set, and
    // resizeEvent or showEvent fits once the size is there.
    if (isVisible() && viewport()->width() > 2 * kKant && viewport()->height() > 2 * kKant) Anpassa();
  }
  viewport()->update();
}

void SchemaYta::Tom() {
  natet_ = Natschema{};
  bild_ = rapport::Schemabild{};
  texter_.clear();
  markerad_ = 0;
  UppdateraRullister();
  viewport()->update();
}

// The smallest zoom is half of the whole-picture fit, and never more than 0.5. For example, a
// 2000×1000 picture in a 1024×524 viewport (1000×500 inside the borders) fits at 0.5, so zooming
// out stops at 0.25.
double SchemaYta::MinstaSkala() const {
  // With no picture the floor is 1.0, so SattSkala keeps an empty view at zoom 1 or above.
  if (bild_.bredd <= 0 || bild_.hojd <= 0) return 1.0;
  const double bredd = std::max(1, viewport()->width() - 2 * kKant);
  const double hojd = std::max(1, viewport()->height() - 2 * kKant);
  const double helt = std::min(bredd / bild_.bredd, hojd / bild_.hojd);
  return std::min(helt, 1.0) / 2.0;
}

void SchemaYta::SattSkala(double skala) {
  skala_ = std::clamp(skala, MinstaSkala(), kStorstaSkala);
  UppdateraRullister();
  viewport()->update();
}

void SchemaYta::Anpassa() {
  anpassaNar_ = false;
  if (bild_.bredd <= 0 || bild_.hojd <= 0) return;
  const double bredd = std::max(1, viewport()->width() - 2 * kKant);
  const double hojd = std::max(1, viewport()->height() - 2 * kKant);
  // The fit is the smaller of the two axis ratios, capped at kStorstaAnpassning, so a small
  // network is enlarged at most 1.5 times. It is never below MinstaSkala, because that is at most
  // half the same ratio. Scrolling then returns to the top left.
  SattSkala(std::min({bredd / bild_.bredd, hojd / bild_.hojd, kStorstaAnpassning}));
  horizontalScrollBar()->setValue(0);
  verticalScrollBar()->setValue(0);
}

void SchemaYta::UppdateraRullister() {
  // The scrollable extent is the scaled picture rounded up, plus a border on each side. A range of
  // 0 means the picture fits along that axis.
  const int bredd = static_cast<int>(std::ceil(bild_.bredd * skala_)) + 2 * kKant;
  const int hojd = static_cast<int>(std::ceil(bild_.hojd * skala_)) + 2 * kKant;
  const QSize vy = viewport()->size();
  horizontalScrollBar()->setPageStep(vy.width());
  verticalScrollBar()->setPageStep(vy.height());
  horizontalScrollBar()->setRange(0, std::max(0, bredd - vy.width()));
  verticalScrollBar()->setRange(0, std::max(0, hojd - vy.height()));
}

QPointF SchemaYta::Forskjutning() const {
  // A picture smaller than the window lies in its middle.
  const double bredd = bild_.bredd * skala_, hojd = bild_.hojd * skala_;
  const QSize vy = viewport()->size();
  // On each axis the origin lies at the border when the picture and its borders overflow the
  // viewport, and otherwise at half the slack: a picture 300 wide after scaling, in a viewport 800
  // wide, starts at 250.
  return {bredd + 2 * kKant < vy.width() ? (vy.width() - bredd) / 2.0 : kKant,
          hojd + 2 * kKant < vy.height() ? (vy.height() - hojd) / 2.0 : kKant};
}

// Offset plus scaled point minus scroll position. TillBild below undoes exactly these steps, in
// reverse order.
QPointF SchemaYta::TillVy(QPointF bild) const {
  return Forskjutning() + bild * skala_ -
         QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

QPointF SchemaYta::TillBild(QPointF vy) const {
  return (vy + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value()) -
          Forskjutning()) /
         skala_;
}

void SchemaYta::Zooma(double faktor, QPointF kring) {
  if (bild_.bredd <= 0) return;
  // The picture point under `kring` must be found before the scale changes, because TillBild
  // depends on skala_.
  const QPointF punkt = TillBild(kring);
  SattSkala(skala_ * faktor);
  // The same point of the picture under the same place of the window.
  const QPointF ny = Forskjutning() + punkt * skala_ - kring;
  horizontalScrollBar()->setValue(static_cast<int>(std::lround(ny.x())));
  verticalScrollBar()->setValue(static_cast<int>(std::lround(ny.y())));
}

void SchemaYta::ZoomaIn() { Zooma(kZoomSteg, QRectF(viewport()->rect()).center()); }
void SchemaYta::ZoomaUt() { Zooma(1.0 / kZoomSteg, QRectF(viewport()->rect()).center()); }

int SchemaYta::SektionVid(QPoint punkt) const {
  const QPointF p = TillBild(punkt);
  // Hits are tested in whole picture pixels. The first section rectangle that contains the point
  // wins, and the record index comes from the entry at the same position in natet_.sektioner.
  const int x = static_cast<int>(std::floor(p.x())), y = static_cast<int>(std::floor(p.y()));
  for (std::size_t i = 0; i < bild_.sektioner.size(); ++i)
    if (bild_.sektioner[i].Innehaller(x, y)) return natet_.sektioner[i].index;
  // 0 stands for "no section", the same value Klickad reports for a click beside every section.
  return 0;
}

QPoint SchemaYta::PunktFor(int index) const {
  const int plats = natet_.Plats(index);
  // An index the drawing does not hold gives the default QPoint (0, 0).
  if (plats < 0) return {};
  const auto& r = bild_.sektioner[static_cast<std::size_t>(plats)];
  return TillVy(QPointF(r.x + r.bredd / 2.0, r.y + r.hojd / 2.0)).toPoint();
}

bool SchemaYta::Centrera(int index) {
  const int plats = natet_.Plats(index);
  if (plats < 0) return false;
  // Centring only raises the zoom to kLasbarSkala; a view that is already zoomed further in keeps
  // its zoom.
  if (skala_ < kLasbarSkala) SattSkala(kLasbarSkala);
  const auto& r = bild_.sektioner[static_cast<std::size_t>(plats)];
  const QPointF mitt(r.x + r.bredd / 2.0, r.y + r.hojd / 2.0);
  // This is the scroll position that puts the section's centre at the viewport's centre. The
  // scroll bars clamp it, so a section near the picture's edge may end up off centre.
  const QPointF ny = Forskjutning() + mitt * skala_ - QRectF(viewport()->rect()).center();
  horizontalScrollBar()->setValue(static_cast<int>(std::lround(ny.x())));
  verticalScrollBar()->setValue(static_cast<int>(std::lround(ny.y())));
  markerad_ = index;
  viewport()->update();
  return true;
}

void SchemaYta::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  // The viewport's automatic background is switched off in the constructor, so each paint starts
  // by filling it white.
  p.fillRect(viewport()->rect(), Qt::white);
  if (bild_.bredd <= 0) return;
  p.setRenderHint(QPainter::Antialiasing);
  // From here on the painter works in picture coordinates: the origin moves to where picture (0,
  // 0) appears, then the scale applies, so every item below is drawn with its stored coordinates.
  p.translate(TillVy(QPointF(0, 0)));
  p.scale(skala_, skala_);
  // The visible picture rectangle comes from the viewport's corners mapped back. It is widened by
  // the picture's margin on each side so that items straddling the edge are still drawn.
  const QPointF a = TillBild(QPointF(0, 0)), b = TillBild(QPointF(viewport()->width(), viewport()->height()));
  const int m = bild_.marginal;
  const rapport::Schemaruta synlig{static_cast<int>(std::floor(a.x())) - m, static_cast<int>(std::floor(a.y())) - m,
                                   static_cast<int>(std::ceil(b.x() - a.x())) + 2 * m + 1,
                                   static_cast<int>(std::ceil(b.y() - a.y())) + 2 * m + 1};

  if (const int plats = natet_.Plats(markerad_); plats >= 0) {
    const auto& r = bild_.sektioner[static_cast<std::size_t>(plats)];
    // The highlight of the marked section is painted before the lines and dots, so they stay on
    // top of it.
    p.fillRect(QRect(r.x, r.y, r.bredd, r.hojd), QColor(0xFF, 0xF0, 0xA0));
  }
  // A line stays at least one screen pixel wide however far out.
  const double minst = 1.0 / skala_;
  for (const auto& s : bild_.streck) {
    const int w = s.bredd;
    // A line's bounds are grown by its stroke width on every side, plus one, so that a horizontal
    // or vertical line still has an area to test.
    const rapport::Schemaruta yta{std::min(s.x1, s.x2) - w, std::min(s.y1, s.y2) - w,
                                  std::abs(s.x2 - s.x1) + 2 * w + 1, std::abs(s.y2 - s.y1) + 2 * w + 1};
    if (!yta.Skar(synlig)) continue;
    // Pen widths are in picture units. At zoom 0.25 the minimum width is 4, which is one screen
    // pixel.
    p.setPen(QPen(Farg(s.farg), std::max<double>(s.bredd, minst), Qt::SolidLine, Qt::SquareCap,
                  Qt::MiterJoin));
    p.drawLine(QPointF(s.x1, s.y1), QPointF(s.x2, s.y2));
  }
  for (const auto& k : bild_.prickar) {
    // A dot's bounding square includes its outline width as well as its radius.
    const int r = k.radie + k.bredd;
    if (!rapport::Schemaruta{k.x - r, k.y - r, 2 * r + 1, 2 * r + 1}.Skar(synlig)) continue;
    p.setPen(QPen(Farg(k.farg), std::max<double>(k.bredd, minst)));
    p.setBrush(k.fylld ? QBrush(Farg(k.farg)) : QBrush(Qt::white));
    p.drawEllipse(QPointF(k.x, k.y), k.radie, k.radie);
  }
  // The first text's height stands for all of them. If it would be under kMinstaTexthojd screen
  // pixels, no text is drawn: a text 12 high at zoom 0.4 would be 4.8 pixels.
  if (bild_.texter.empty() || bild_.texter.front().hojd * skala_ < kMinstaTexthojd) return;
  p.setFont(font_);
  // The starting value is a sentinel, so the first visible text sets the pen; later texts change
  // the pen only when their colour differs.
  std::uint32_t farg = 0xFFFFFFFF;
  for (std::size_t i = 0; i < bild_.texter.size(); ++i) {
    const auto& t = bild_.texter[i];
    if (!rapport::Schemaruta{t.x, t.y, t.bredd, t.hojd}.Skar(synlig)) continue;
    if (t.farg != farg) {
      farg = t.farg;
      p.setPen(Farg(farg));
    }
    // The stored y is the text's top, and adding ascent_ gives the baseline that drawText expects.
    p.drawText(QPointF(t.x, t.y + ascent_), texter_[i]);
  }
}

void SchemaYta::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  // A pending fit runs once the viewport is large enough. Otherwise the current scale is applied
  // again, which clamps it against the new MinstaSkala and resets the scroll ranges and page steps
  // for the new size.
  if (anpassaNar_ && viewport()->width() > 2 * kKant && viewport()->height() > 2 * kKant)
    Anpassa();
  else
    SattSkala(skala_);
}

void SchemaYta::showEvent(QShowEvent* e) {
  QAbstractScrollArea::showEvent(e);
  if (anpassaNar_ && viewport()->width() > 2 * kKant && viewport()->height() > 2 * kKant) Anpassa();
}

// Nothing needs moving here, because paintEvent reads the scroll bar values itself; a repaint is
// enough.
void SchemaYta::scrollContentsBy(int, int) { viewport()->update(); }

void SchemaYta::wheelEvent(QWheelEvent* e) {
  const int steg = e->angleDelta().y();
  if (steg == 0) return;
  // One wheel notch is 120 units of angleDelta, so each notch zooms by kZoomSteg around the
  // cursor, and finer wheels zoom by fractional powers of it.
  Zooma(std::pow(kZoomSteg, steg / 120.0), e->position());
  e->accept();
}

void SchemaYta::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  // tryckt_ marks a press in progress until release; forraDrag_ is the last position, so each move
  // pans by its own increment.
  tryckt_ = e->pos();
  forraDrag_ = e->pos();
  drar_ = false;
}

void SchemaYta::mouseMoveEvent(QMouseEvent* e) {
  if (!tryckt_) return;
  // Until the pointer has travelled the platform's drag distance, the press still counts as a
  // click.
  if (!drar_ && (e->pos() - *tryckt_).manhattanLength() >= QApplication::startDragDistance()) {
    drar_ = true;
    viewport()->setCursor(Qt::ClosedHandCursor);
  }
  if (!drar_) return;
  const QPoint d = e->pos() - forraDrag_;
  forraDrag_ = e->pos();
  // Dragging right moves the picture right, so the scroll position goes down by the same amount.
  horizontalScrollBar()->setValue(horizontalScrollBar()->value() - d.x());
  verticalScrollBar()->setValue(verticalScrollBar()->value() - d.y());
}

void SchemaYta::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !tryckt_) return;
  // A release that ends a drag marks nothing and emits nothing.
  const bool klick = !drar_;
  tryckt_.reset();
  drar_ = false;
  viewport()->unsetCursor();
  if (!klick) return;
  // A click beside every section marks 0, which removes the highlight, and Klickad(0) is still
  // emitted.
  markerad_ = SektionVid(e->pos());
  viewport()->update();
  emit Klickad(markerad_);
}

void SchemaYta::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  // A double click beside every section emits nothing.
  if (const int k = SektionVid(e->pos())) emit Dubbelklickad(k);
}

// ---------------------------------------------------------------- SchemaVy

SchemaVy::SchemaVy(QWidget* foralder) : QWidget(foralder) {
  setObjectName(QStringLiteral("SchemaVy"));
  auto* yttre = new QVBoxLayout(this);
  yttre->setContentsMargins(0, 0, 0, 0);
  yttre->setSpacing(4);

  auto* rad = new QHBoxLayout;
  auto knapp = [&](const QString& text, const QString& namn, const QString& tips) {
    auto* k = new QToolButton(this);
    k->setText(text);
    k->setObjectName(namn);
    k->setToolTip(tips);
    k->setMinimumWidth(32);
    rad->addWidget(k);
    return k;
  };
  AnpassaButton = knapp(QStringLiteral("Anpassa"), QStringLiteral("AnpassaButton"),
                        QStringLiteral("Hela nätet i fönstret (Ctrl+0)"));
  ZoomaInButton = knapp(QStringLiteral("+"), QStringLiteral("ZoomaInButton"),
                        QStringLiteral("Zooma in (Ctrl+plus, mushjulet)"));
  ZoomaUtButton = knapp(QStringLiteral("−"), QStringLiteral("ZoomaUtButton"),
                        QStringLiteral("Zooma ut (Ctrl+minus, mushjulet)"));
  TryckCheckBox = new QCheckBox(QStringLiteral("Tryck i noder"), this);
  TryckCheckBox->setObjectName(QStringLiteral("TryckCheckBox"));
  TryckCheckBox->setToolTip(QStringLiteral("Skriv totaltrycket vid varje nod, här och på utskriften"));
  EnSidaCheckBox = new QCheckBox(QStringLiteral("Utskrift på en sida"), this);
  EnSidaCheckBox->setObjectName(QStringLiteral("EnSidaCheckBox"));
  EnSidaCheckBox->setToolTip(
      QStringLiteral("Skriv ut schemat förminskat på en sida i stället för på flera sidor"));
  rad->addSpacing(8);
  rad->addWidget(TryckCheckBox);
  rad->addWidget(EnSidaCheckBox);
  rad->addStretch();
  auto* hjalp = new QLabel(
      QStringLiteral("Klicka: info   Dubbelklicka: öppna sträckan   Dra: flytta"), this);
  hjalp->setEnabled(false);
  rad->addWidget(hjalp);
  yttre->addLayout(rad);

  // The notes label uses red plain text and stays hidden until VisaNoter finds notes in the
  // network.
  Noter = new QLabel(this);
  Noter->setObjectName(QStringLiteral("SchemaNoter"));
  Noter->setWordWrap(true);
  Noter->setTextFormat(Qt::PlainText);
  {
    QPalette p = Noter->palette();
    p.setColor(QPalette::WindowText, QColor(0xC0, 0, 0));
    Noter->setPalette(p);
  }
  Noter->hide();
  yttre->addWidget(Noter);

  Yta = new SchemaYta(this);
  // Stretch factor 1 gives the drawing all the spare height below the toolbar and notes.
  yttre->addWidget(Yta, 1);

  connect(AnpassaButton, &QToolButton::clicked, Yta, &SchemaYta::Anpassa);
  connect(ZoomaInButton, &QToolButton::clicked, Yta, &SchemaYta::ZoomaIn);
  connect(ZoomaUtButton, &QToolButton::clicked, Yta, &SchemaYta::ZoomaUt);
  // Toggling the box draws the same network again with or without node pressures. If the picture's
  // size changes, Visa fits it anew; otherwise the zoom and position stay.
  connect(TryckCheckBox, &QCheckBox::toggled, this, [this](bool pa) { Yta->Visa(Yta->Natet(), pa); });
  auto genvag = [this](const QKeySequence& tangent, auto handling) {
    auto* g = new QShortcut(tangent, this);
    // WidgetWithChildrenShortcut makes these keys act only while the focus is inside this view.
    g->setContext(Qt::WidgetWithChildrenShortcut);
    connect(g, &QShortcut::activated, Yta, handling);
  };
  genvag(QKeySequence::ZoomIn, &SchemaYta::ZoomaIn);
  // Ctrl+= is bound as well, so zooming in works without Shift on layouts where + shares the =
  // key.
  genvag(QKeySequence(Qt::CTRL | Qt::Key_Equal), &SchemaYta::ZoomaIn);
  genvag(QKeySequence::ZoomOut, &SchemaYta::ZoomaUt);
  genvag(QKeySequence(Qt::CTRL | Qt::Key_0), &SchemaYta::Anpassa);
}

void SchemaVy::Ladda(const Projektbild& bild, bool flodesanpassad, bool m3h) {
  Schemaval val;
  val.flodesanpassad = flodesanpassad;
  val.m3h = m3h;
  // NatschemaMedVarningar runs before Visa, so if it throws the surface is left untouched with its
  // old drawing. The notes are refreshed only after the new network is shown.
  Yta->Visa(rapport::NatschemaMedVarningar(bild, val), VisaTryck());
  VisaNoter();
}

void SchemaVy::Tom() {
  Yta->Tom();
  VisaNoter();
}

void SchemaVy::VisaNoter() {
  QStringList noter;
  for (const auto& n : Yta->Natet().noter) noter << QString::fromStdString(n);
  Noter->setText(noter.join(QLatin1Char('\n')));
  // With no notes the label hides, so Tom leaves no empty red row.
  Noter->setVisible(!noter.isEmpty());
}

bool SchemaVy::VisaTryck() const { return TryckCheckBox->isChecked(); }
bool SchemaVy::EnSida() const { return EnSidaCheckBox->isChecked(); }

QString SchemaVy::InfoFor(int index) const {
  const int plats = Yta->Natet().Plats(index);
  // An index the network does not hold gives an empty info text.
  if (plats < 0) return {};
  return QString::fromStdString(Yta->Natet().sektioner[static_cast<std::size_t>(plats)].info);
}

}  // namespace duktron::ui
