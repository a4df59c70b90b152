#include "ui/senaste.h"

#include <QFile>
#include <QSaveFile>

namespace duktron::ui {

SenasteProjekt::SenasteProjekt(QString fil) : fil_(std::move(fil)) {
  QFile f(fil_);
  if (fil_.isEmpty() || !f.open(QIODevice::ReadOnly)) return;
  // A hand-edited or foreign file is read for what it holds: blank lines and
  // repeats go, and no more than the menu offers.
  const QStringList rader = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
  for (const QString& rad : rader) {
    const QString bas = rad.trimmed();
    if (!bas.isEmpty() && !lista_.contains(bas) && lista_.size() < kMaxSenaste) lista_ << bas;
  }
}

void SenasteProjekt::Oppnad(const QString& filBas) {
  if (filBas.isEmpty()) return;
  lista_.removeAll(filBas);
  lista_.prepend(filBas);
  while (lista_.size() > kMaxSenaste) lista_.removeLast();
  if (fil_.isEmpty()) return;
  // Written whole or not at all: a half-written list is worse than an old one.
  QSaveFile f(fil_);
  if (!f.open(QIODevice::WriteOnly)) return;
  f.write((lista_.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
  f.commit();
}

}  // namespace duktron::ui
