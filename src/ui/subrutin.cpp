/*
 * Builds the multi-copy dialog, which copies a series of sections under a new marking and joins
 * them at a node, then reports how the copy went. The dialog runs either modal or, through Visa,
 * beside the main window; BitBtn1Click takes a different path in each case. Val gathers the five
 * inputs that both Multikopiera and the copy-in use, and each copy runs inside the Andring step
 * when one is set. Rapportera and BitBtn1Click turn the outcome into messages and into SubFel. The
 * callbacks Visas, ForeKopiering, Kopierat, VisaFelfonster and VisaKopieringsfel are each skipped
 * when empty.
 */
#include "ui/subrutin.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace duktron::ui {

// Each carriage return becomes a newline, so "a\rb" is shown on two lines; a "\r\n" pair becomes
// two newlines.
QString Meddelandetext(const std::string& text) {
  QString t = QString::fromStdString(text);
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t;
}

TSubBox::TSubBox(const Programtillstand& tillstand, Dialoger& dialoger, QWidget* foralder)
    : QDialog(foralder, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint |
                            Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      tillstand_(tillstand),
      dialoger_(dialoger) {
  setObjectName(QStringLiteral("SubBox"));
  setWindowTitle(QStringLiteral("MULTIKOPIERING - kopiera en serie sträckor"));

  // Each field takes at most `langd` characters and is at least fourteen zero digits wide.
  auto falt = [this](const QString& namn, int langd, const QString& tips) {
    auto* e = new QLineEdit(this);
    e->setObjectName(namn);
    e->setMaxLength(langd);
    e->setToolTip(tips);
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 14);
    return e;
  };
  Bokstav = falt(QStringLiteral("Bokstav"), static_cast<int>(kBokstavTecken),
                 QStringLiteral("1:a tecknet / tecknen som kopierade sträckors start- och slutnr "
                                "skall börja med"));
  CheckBox1 = new QCheckBox(QStringLiteral("Byt 1:a tecknet mot ovanstående"), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  CheckBox1->setToolTip(QStringLiteral(
      "x byter ut första tecknet i start- och slutnr annars läggs märkningen till i början"));
  StartNr = falt(QStringLiteral("StartNr"), 10,
                 QStringLiteral("Startnummer på sträcka som kopieringen skall börja med"));
  SlutNr = falt(QStringLiteral("SlutNr"), 10,
                QStringLiteral("Slutnummer på sträcka som kopiering skall sluta med"));
  AnslPunkt = falt(QStringLiteral("AnslPunkt"), 10,
                   QStringLiteral("Knutpunkt där kopierade sträckor skall anslutas"));

  BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                            QStringLiteral("Avbryt"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  BitBtn2->setAutoDefault(false);

  auto etikett = [this](const QString& text, QWidget* till) {
    auto* l = new QLabel(text, this);
    l->setBuddy(till);
    return l;
  };
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(8);
  grid->addWidget(etikett(QStringLiteral("Bokstavs / Siffer\nmärkning"), Bokstav), 0, 0);
  grid->addWidget(Bokstav, 0, 1);
  grid->addWidget(CheckBox1, 1, 0, 1, 2);
  grid->addWidget(etikett(QStringLiteral("Start nr"), StartNr), 2, 0);
  grid->addWidget(StartNr, 2, 1);
  grid->addWidget(etikett(QStringLiteral("Slut nr"), SlutNr), 3, 0);
  grid->addWidget(SlutNr, 3, 1);
  grid->addWidget(etikett(QStringLiteral("Anslutnings punkt"), AnslPunkt), 4, 0);
  grid->addWidget(AnslPunkt, 4, 1);

  auto* knappar = new QHBoxLayout;
  knappar->addStretch();
  knappar->addWidget(BitBtn1);
  knappar->addWidget(BitBtn2);
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(16, 14, 16, 12);
  l->addLayout(grid);
  l->addSpacing(8);
  l->addLayout(knappar);
  l->setSizeConstraint(QLayout::SetFixedSize);

  connect(BitBtn1, &QPushButton::clicked, this, [this] { Utfor(dialoger_, [this] { BitBtn1Click(); }); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

Subval TSubBox::Val() const {
  return Subval{Bokstav->text().toStdString(), CheckBox1->isChecked(), StartNr->text().toStdString(),
                SlutNr->text().toStdString(), AnslPunkt->text().toStdString()};
}

void TSubBox::Tom() {
  Bokstav->clear();
  StartNr->clear();
  SlutNr->clear();
  AnslPunkt->clear();
  CheckBox1->setChecked(false);
}

void TSubBox::showEvent(QShowEvent* e) {
  // Centred on the screen, not on the window behind it.
  if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
    adjustSize();
    move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
  }
  // Visas hears true on every showing and false, from hideEvent, on every hiding.
  if (Visas) Visas(true);
  QDialog::showEvent(e);
}

void TSubBox::hideEvent(QHideEvent* e) {
  if (Visas) Visas(false);
  QDialog::hideEvent(e);
}

// Shown non-modal, the dialog makes BitBtn1Click run ForeKopiering first and leave the dialog open
// after the copy.
void TSubBox::Visa() {
  setModal(false);
  show();
  raise();
  activateWindow();
}

void TSubBox::BitBtn1Click() {
  // Shown beside the main window, the designer may have edited a section
  // meanwhile: it is stored before the copy reads the section file.
  const bool blockerande = isModal();
  // Only a modal run closes the dialog, whatever the outcome; a dialog opened by Visa stays up for
  // the next copy.
  auto stang = [&] {
    if (blockerande) accept();
  };
  // A false ForeKopiering stops the click before the project check and the copy, and shows
  // nothing. A modal run never calls it.
  if (!blockerande && ForeKopiering && !ForeKopiering()) return;
  if (!tillstand_.FilVald) {
    dialoger_.PipOchVisa(QStringLiteral("Fil måste väljas före hantering av data"));
    stang();
    return;
  }
  const Subval val = Val();
  Kopiering k;
  // A copy that throws still closes a modal dialog before the exception goes on. The outcome k is
  // then never read.
  try {
    auto kopiera = [&] { k = Multikopiera(tillstand_.Projektet(), val); };
    if (Andring)
      Andring(QStringLiteral("Multikopiering %1 - %2 med märkning %3")
                  .arg(QString::fromStdString(val.StartNr), QString::fromStdString(val.SlutNr),
                       QString::fromStdString(val.Bokstav)),
              kopiera);
    else
      kopiera();
  } catch (...) {
    stang();
    throw;
  }
  // SubFel after a click: unchanged for empty fields, false for a missing start number, true for
  // an interrupted copy, and otherwise as Rapportera sets it.
  switch (k.utfall) {
    case Kopieringsutfall::FaltTomma:
      // The flag stays as the last copy left it.
      dialoger_.PipOchVisa(Meddelandetext(kAllaFaltIfyllda));
      break;
    case Kopieringsutfall::StartSaknas:
      SubFel = false;
      dialoger_.PipOchVisa(Meddelandetext(kStartNrFinnsEj));
      break;
    case Kopieringsutfall::Avbrott:
      SubFel = true;
      dialoger_.Meddela(Ikon::Varning, Meddelandetext(k.Meddelande(val)), Knappar::OK);
      break;
    default:
      Rapportera(k);
      // Kopierat runs only for an outcome that Klar accepts, not after a duplicate-number or
      // too-many-sections report that Klar rejects.
      if (k.Klar() && Kopierat) Kopierat();
      break;
  }
  stang();
}

void TSubBox::Rapportera(const Kopiering& k) {
  // Only double numbering sets SubFel. Too many sections gives its message but leaves SubFel
  // false.
  SubFel = k.utfall == Kopieringsutfall::DubbelNumrering;
  if (SubFel) {
    if (VisaFelfonster) VisaFelfonster();
    dialoger_.PipOchVisa(Meddelandetext(kDubbelNumrering));
  } else if (k.utfall == Kopieringsutfall::ForMangaStrackor) {
    dialoger_.PipOchVisa(Meddelandetext(kForMangaStrackor));
  }
}

// Unlike the OK button, the copy-in never runs ForeKopiering and never closes the dialog. It takes
// the fields as they stand through Val, and its caller gets the whole outcome.
Kopiering TSubBox::KopieraInFil(const Projekt& annan) {
  Kopiering k;
  auto kopiera = [&] { k = duktron::KopieraInFil(tillstand_.Projektet(), annan, Val()); };
  if (Andring)
    Andring(QStringLiteral("Inkopiering av ") + QString::fromStdString(annan.FilBas.filename().string()),
            kopiera);
  else
    kopiera();
  // The warning about differing air data comes before the collision list and the outcome message,
  // so the designer may see up to three reports in that order.
  if (k.luftdataOlika) dialoger_.PipOchVisa(Meddelandetext(kLuftdataOlika));
  // No file holds a copy-in's collisions: the list shows them from here.
  if (!k.fel.empty() && VisaKopieringsfel) VisaKopieringsfel(k.fel);
  Rapportera(k);
  return k;
}

}  // namespace duktron::ui
