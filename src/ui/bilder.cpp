/*
 * Draws the program's pictures with QPainter: a square icon with a bent duct and two airflow
 * arrows, that icon at six sizes, and a start picture of a duct network on a blueprint grid with
 * the name and version. RitaKanal and RitaPil draw the duct bands and arrows that both pictures
 * share, in the same palette. Every length in Programbild is a fraction of the side s, so each
 * icon size has the same shape.
 */
#include "ui/bilder.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "ui/tillstand.h"

namespace duktron::ui {
namespace {

// Sheet-metal greys for the ducts, blues for backgrounds and fan blades, and orange for the
// airflow arrows.
const QColor kBla(21, 64, 112);
const QColor kLjusBla(64, 131, 196);
const QColor kPlat(214, 222, 230);
const QColor kPlatSkugga(150, 163, 176);
const QColor kLuft(242, 163, 37);

// A duct run drawn as a galvanised band along a path.
void RitaKanal(QPainter& p, const QPainterPath& vag, qreal bredd) {
  // Three strokes: a shadow 2 wider gives a 1-pixel outline on each side, then the metal body,
  // then a translucent white stripe a quarter as wide, moved up a fifth of the width as a
  // highlight. Example: width 16 gives an 18-wide outline and a 4-wide stripe 3.2 above the centre
  // line. FlatCap keeps the band's ends square.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kPlatSkugga, bredd + 2, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
  p.drawPath(vag);
  p.setPen(QPen(kPlat, bredd, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
  p.drawPath(vag);
  p.setPen(QPen(QColor(255, 255, 255, 150), bredd / 4, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
  p.drawPath(vag.translated(0, -bredd / 5));
}

void RitaPil(QPainter& p, QPointF fran, QPointF till, qreal bredd) {
  p.setPen(QPen(kLuft, bredd, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(fran, till);
  // e is the unit direction and n its normal. The head's tip lies 1.6 widths beyond `till` and its
  // base corners 1.4 widths to each side of `till`, so the head covers the round end of the line.
  const QPointF d = till - fran;
  const qreal l = std::hypot(d.x(), d.y());
  const QPointF e = d / l;
  const QPointF n(-e.y(), e.x());
  QPolygonF spets;
  spets << till + e * bredd * 1.6 << till + n * bredd * 1.4 << till - n * bredd * 1.4;
  p.setPen(Qt::NoPen);
  p.setBrush(kLuft);
  p.drawPolygon(spets);
}

}  // namespace

// Example s=32: corner radius 5.76, duct width 6.4, path from (3.84, 23.04) right to (13.44,
// 23.04), a quarter bend with control point (23.04, 23.04) up to (23.04, 13.44), then straight up
// to (23.04, 3.2).
QPixmap Programbild(int s) {
  QPixmap bild(s, s);
  bild.fill(Qt::transparent);
  QPainter p(&bild);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient bak(0, 0, 0, s);
  bak.setColorAt(0, kLjusBla);
  bak.setColorAt(1, kBla);
  p.setPen(Qt::NoPen);
  p.setBrush(bak);
  p.drawRoundedRect(QRectF(0, 0, s, s), s * 0.18, s * 0.18);
  QPainterPath bojen;
  bojen.moveTo(s * 0.12, s * 0.72);
  bojen.lineTo(s * 0.42, s * 0.72);
  bojen.quadTo(s * 0.72, s * 0.72, s * 0.72, s * 0.42);
  bojen.lineTo(s * 0.72, s * 0.10);
  RitaKanal(p, bojen, s * 0.20);
  // The arrows lie inside the duct's two straight legs, one pointing into the bend and one up out
  // of it.
  RitaPil(p, QPointF(s * 0.16, s * 0.72), QPointF(s * 0.40, s * 0.72), s * 0.05);
  RitaPil(p, QPointF(s * 0.72, s * 0.44), QPointF(s * 0.72, s * 0.20), s * 0.05);
  return bild;
}

QIcon Programikon() {
  QIcon ikon;
  // QIcon picks the pixmap closest to the size asked for.
  for (int s : {16, 24, 32, 48, 64, 128}) ikon.addPixmap(Programbild(s));
  return ikon;
}

QPixmap Startbild() {
  const int b = 341;
  const int h = 256;
  QPixmap bild(b, h);
  QPainter p(&bild);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  // The gradient fills the whole fixed 341×256 picture, so it needs no transparent fill first.
  QLinearGradient bak(0, 0, b, h);
  bak.setColorAt(0, QColor(28, 82, 140));
  bak.setColorAt(1, QColor(12, 40, 74));
  p.fillRect(bild.rect(), bak);
  // The blueprint grid.
  p.setPen(QPen(QColor(255, 255, 255, 28), 1));
  // Faint lines every 16 pixels in both directions.
  for (int x = 0; x < b; x += 16) p.drawLine(x, 0, x, h);
  for (int y = 0; y < h; y += 16) p.drawLine(0, y, b, y);

  // A small supply network: main duct with three branches to terminals.
  QPainterPath stam;
  stam.moveTo(18, 178);
  stam.lineTo(300, 178);
  RitaKanal(p, stam, 16);
  // Three risers go up from the main duct to y 136, each ending in a 24×8 terminal plate that
  // covers y 128 to 136.
  for (int x : {92, 168, 244}) {
    QPainterPath gren;
    gren.moveTo(x, 178);
    gren.lineTo(x, 136);
    RitaKanal(p, gren, 10);
    p.setPen(QPen(kPlatSkugga, 1.5));
    p.setBrush(kPlat);
    p.drawRect(QRectF(x - 12, 128, 24, 8));
  }
  // The fan at the end of the main duct.
  p.setPen(QPen(kPlatSkugga, 2));
  p.setBrush(kPlat);
  p.drawEllipse(QPointF(310, 178), 17, 17);
  p.setBrush(kBla);
  p.setPen(Qt::NoPen);
  // Three blades 120 degrees apart, drawn in coordinates turned about the fan's centre; save and
  // restore undo each turn.
  for (int i = 0; i < 3; ++i) {
    p.save();
    p.translate(310, 178);
    p.rotate(i * 120.0);
    p.drawEllipse(QRectF(-3, -14, 7, 12));
    p.restore();
  }
  p.setBrush(kPlatSkugga);
  p.drawEllipse(QPointF(310, 178), 3, 3);
  RitaPil(p, QPointF(40, 200), QPointF(120, 200), 3);
  RitaPil(p, QPointF(150, 200), QPointF(230, 200), 3);

  // Name and version.
  p.setPen(Qt::white);
  // Qt substitutes a similar font where DejaVu Sans is not installed.
  QFont namn(QStringLiteral("DejaVu Sans"));
  namn.setPixelSize(44);
  namn.setBold(true);
  namn.setLetterSpacing(QFont::AbsoluteSpacing, 3);
  p.setFont(namn);
  p.drawText(QRect(0, 26, b, 54), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("DUKTRON"));
  QFont under(QStringLiteral("DejaVu Sans"));
  under.setPixelSize(15);
  p.setFont(under);
  p.setPen(QColor(220, 232, 245));
  p.drawText(QRect(0, 80, b, 22), Qt::AlignHCenter | Qt::AlignVCenter,
             QStringLiteral("Kanalberäkningsprogram"));
  QFont liten(QStringLiteral("DejaVu Sans"));
  liten.setPixelSize(12);
  p.setFont(liten);
  p.setPen(QColor(255, 214, 150));
  // The version stands right-aligned, 12 pixels in from the right edge.
  p.drawText(QRect(0, 222, b - 12, 24), Qt::AlignRight | Qt::AlignVCenter,
             QStringLiteral("Version ") + QString::fromLatin1(kProgramVersion));
  p.setPen(QColor(255, 255, 255, 90));
  p.setBrush(Qt::NoBrush);
  // The 0.5 offset puts the 1-pixel border on pixel centres, so it draws sharp.
  p.drawRect(QRectF(0.5, 0.5, b - 1, h - 1));
  return bild;
}

}  // namespace duktron::ui
