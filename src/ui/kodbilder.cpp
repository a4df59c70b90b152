#include "ui/kodbilder.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace duktron::ui {
namespace {

const QColor kPlat(214, 222, 230);
const QColor kKant(92, 104, 118);
const QColor kLuft(214, 120, 20);
const QColor kText(21, 64, 112);

// A duct drawn as a sheet-metal band with dark edges along a path.
void RitaKanal(QPainter& p, const QPainterPath& vag, qreal bredd) {
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kKant, bredd + 3, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  p.drawPath(vag);
  p.setPen(QPen(kPlat, bredd, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  p.drawPath(vag);
}

// An air arrow along a polyline; the head at the last point.
void RitaPil(QPainter& p, const QPolygonF& linje, qreal bredd) {
  QPainterPath vag;
  vag.addPolygon(linje);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kLuft, bredd, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  const QPointF till = linje.back();
  const QPointF d = till - linje[linje.size() - 2];
  const qreal l = std::hypot(d.x(), d.y());
  const QPointF e = d / l;
  const QPointF n(-e.y(), e.x());
  // The shaft stops where the head begins, so the tip stays sharp.
  QPolygonF skaft = linje;
  skaft.back() = till - e * bredd * 1.2;
  p.drawPolyline(skaft);
  QPolygonF spets;
  spets << till + e * bredd * 0.8 << till - e * bredd * 1.6 + n * bredd * 1.5
        << till - e * bredd * 1.6 - n * bredd * 1.5;
  p.setPen(Qt::NoPen);
  p.setBrush(kLuft);
  p.drawPolygon(spets);
}

QPolygonF Vand(QPolygonF l) {
  std::reverse(l.begin(), l.end());
  return l;
}

}  // namespace

QPixmap Kodbild(int knapp, bool sugsida, int s) {
  QPixmap bild(s, s);
  bild.fill(Qt::transparent);
  QPainter p(&bild);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal k = s / 48.0;  // drawn on a 48 x 48 grid
  p.scale(k, k);
  const qreal kanal = 11;
  const qreal pil = 2.2;
  // Pressure side: the arrows as listed; suction side: reversed.
  auto luft = [&](const QPolygonF& l) { RitaPil(p, sugsida ? Vand(l) : l, pil); };

  switch (knapp) {
    case 0: {  // no loss: a plain duct
      QPainterPath rak;
      rak.moveTo(4, 30);
      rak.lineTo(44, 30);
      RitaKanal(p, rak, kanal);
      luft(QPolygonF{{QPointF(10, 30), QPointF(38, 30)}});
      QFont f = p.font();
      f.setPixelSize(13);
      f.setBold(true);
      p.setFont(f);
      p.setPen(kText);
      p.drawText(QRectF(0, 2, 48, 18), Qt::AlignCenter, QStringLiteral("0 Pa"));
      break;
    }
    case 1:    // straight through a tee
    case 2: {  // branch off a tee
      QPainterPath huvud;
      huvud.moveTo(3, 32);
      huvud.lineTo(45, 32);
      QPainterPath gren;
      gren.moveTo(24, 32);
      gren.lineTo(24, 4);
      RitaKanal(p, gren, kanal);
      RitaKanal(p, huvud, kanal);
      if (knapp == 1)
        luft(QPolygonF{{QPointF(6, 32), QPointF(42, 32)}});
      else
        luft(QPolygonF{{QPointF(6, 32), QPointF(22, 32), QPointF(24, 30), QPointF(24, 7)}});
      break;
    }
    case 3: {  // distribution: the flow divides both ways
      QPainterPath huvud;
      huvud.moveTo(3, 18);
      huvud.lineTo(45, 18);
      QPainterPath in;
      in.moveTo(24, 18);
      in.lineTo(24, 46);
      RitaKanal(p, in, kanal);
      RitaKanal(p, huvud, kanal);
      luft(QPolygonF{{QPointF(24, 43), QPointF(24, 20), QPointF(22, 18), QPointF(6, 18)}});
      luft(QPolygonF{{QPointF(24, 43), QPointF(24, 20), QPointF(26, 18), QPointF(42, 18)}});
      break;
    }
    case 4: {  // branch at an angle
      QPainterPath huvud;
      huvud.moveTo(3, 36);
      huvud.lineTo(45, 36);
      QPainterPath gren;
      gren.moveTo(18, 36);
      gren.lineTo(40, 8);
      RitaKanal(p, gren, kanal);
      RitaKanal(p, huvud, kanal);
      luft(QPolygonF{{QPointF(6, 36), QPointF(18, 36), QPointF(37, 12)}});
      break;
    }
    case 5: {  // enlargement or reduction: a cone between two sizes
      QPainterPath kon;
      kon.moveTo(3, 19);
      kon.lineTo(16, 19);
      kon.lineTo(30, 10);
      kon.lineTo(45, 10);
      kon.lineTo(45, 38);
      kon.lineTo(30, 38);
      kon.lineTo(16, 29);
      kon.lineTo(3, 29);
      kon.closeSubpath();
      p.setPen(QPen(kKant, 1.6));
      p.setBrush(kPlat);
      p.drawPath(kon);
      luft(QPolygonF{{QPointF(6, 24), QPointF(42, 24)}});
      break;
    }
    case 6: {  // a fixed loss: a plain duct with a damper blade across it
      QPainterPath rak;
      rak.moveTo(4, 30);
      rak.lineTo(44, 30);
      RitaKanal(p, rak, kanal);
      p.setPen(QPen(kKant, 2.4, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(20, 22), QPointF(28, 38));
      luft(QPolygonF{{QPointF(6, 30), QPointF(16, 30)}});
      luft(QPolygonF{{QPointF(32, 30), QPointF(42, 30)}});
      QFont f = p.font();
      f.setPixelSize(13);
      f.setBold(true);
      p.setFont(f);
      p.setPen(kText);
      p.drawText(QRectF(0, 2, 48, 18), Qt::AlignCenter, QStringLiteral("ζ"));
      break;
    }
    default:
      break;
  }
  return bild;
}

}  // namespace duktron::ui
