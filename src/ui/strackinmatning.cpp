#include "ui/strackinmatning.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "data/falttabell.h"
#include "data/taltext.h"
#include "ui/allmindata.h"

namespace duktron::ui {

StrackInmatningSida::StrackInmatningSida(bool decimalPunkt, QWidget* foralder)
    : Flik(foralder), decimalPunkt_(decimalPunkt) {
  setObjectName(QStringLiteral("StrackInmatning"));
  StrackNr = new QLabel(this);
  StrackNr->setObjectName(QStringLiteral("StrackNr"));
  auto* rad = new QHBoxLayout;
  rad->addWidget(new QLabel(QStringLiteral("Sträcka nr:"), this));
  rad->addWidget(StrackNr);
  rad->addStretch();
  auto* l = new QVBoxLayout(this);
  l->addLayout(rad);
  l->addStretch();
}

void StrackInmatningSida::Visas() {
  if (!ProjektKravs()) return;
  Dialoger& d = Vard().Dialogerna();
  AllmIndataSida* allm = Vard().Allm();
  if (!allm->SystemValt()) {
    d.PipOchVisa(QStringLiteral("Välj till- eller frånluftssystem"));
    Vard().VisaSida(*allm);
  }
  for (const char* namn : {"Overgkod", "Langd", "Flode", "Specmotst", "KSI", "CirkBoj", "RektHard",
                           "RektMjuk"}) {
    const QString n = QString::fromLatin1(namn);
    if (Falt(n).isEmpty()) SattFalt(n, QStringLiteral("0"));
  }
  if (Falt(QStringLiteral("RedFakt")).isEmpty()) SattFalt(QStringLiteral("RedFakt"), QStringLiteral("1"));
  Uppfriska();
  Vard().LaesFraanStrackFil();
  Vard().Uppfriska();
}

void StrackInmatningSida::ProjektStangt() { Blanka(Vard().Allm()->YtrahetKanalText()); }

void StrackInmatningSida::Blanka(const QString& ytrahetKanal) {
  for (const auto& f : SektionsFalten()) {
    if (!f.indata) continue;
    SattFalt(QString::fromLatin1(f.namn),
             f.slag == Faltslag::Text ? QString() : QStringLiteral("0"));
  }
  SattFalt(QStringLiteral("Ytrahet"), ytrahetKanal);
  SattFalt(QStringLiteral("RedFakt"), QStringLiteral("1"));
}

void StrackInmatningSida::SattPost(const Sektionspost& s) {
  for (const auto& f : SektionsFalten()) {
    if (!f.indata) continue;
    const std::string t = f.Text(s);
    SattFalt(QString::fromLatin1(f.namn),
             QString::fromStdString(f.slag == Faltslag::Text ? t : DecimalFormat(t, decimalPunkt_)));
  }
}

Sektionspost StrackInmatningSida::Post() const {
  Sektionspost s;
  for (const auto& f : SektionsFalten()) {
    if (!f.indata) continue;
    const std::string t = Falt(QString::fromLatin1(f.namn)).toStdString();
    f.SattText(s, f.slag == Faltslag::Text ? t : DecimalFormat(t, decimalPunkt_));
  }
  return s;
}

void StrackInmatningSida::Uppfriska() {
  StrackNr->setText(QString::number(Vard().Tillstand().AktStracka));
}

}  // namespace duktron::ui
