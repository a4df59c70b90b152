/*
 * A fixed-size, borderless splash window centred in the primary screen's free area, painting the
 * start picture from its top-left corner.
 */
#include "ui/tsplashform.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "ui/bilder.h"

namespace duktron::ui {

TSplashForm::TSplashForm(QWidget* foralder)
    : QWidget(foralder, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("SplashForm"));
  setFixedSize(341, 256);
  // Without a primary screen the window stays where Qt places it.
  if (const QScreen* skarm = QGuiApplication::primaryScreen()) {
    const QRect yta = skarm->availableGeometry();
    move(yta.center() - rect().center());
  }
}

void TSplashForm::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawPixmap(0, 0, Startbild());
}

}  // namespace duktron::ui
