/*
 * Builds the Anvreg window and keeps its list in step with the user file. poster_ holds the
 * records as last read, and the list's rows follow the same order, so a row index is a record's
 * place in the file. Each button action runs inside Utfor with the dialogs and passes that place
 * and the record as read to a file action. Efter then reads the file again, reports a refused
 * outcome and rebuilds the list with a row chosen. ValdAndrad copies the chosen record into the
 * two fields and enables the buttons that need a chosen record.
 */
#include "ui/anvregform.h"

#include <QDir>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "data/filer.h"
#include "ui/anvandarfil.h"
#include "ui/bilder.h"
#include "ui/tillstand.h"

namespace duktron::ui {
namespace {

QPushButton* Knapp(const QString& text, const QString& namn, QWidget* foralder) {
  auto* k = new QPushButton(text, foralder);
  k->setObjectName(namn);
  k->setAutoDefault(false);
  k->setMinimumHeight(30);
  k->setMinimumWidth(k->sizeHint().width() + 16);
  return k;
}

}  // namespace

TAnvregForm::TAnvregForm(const QString& anvandarfil, Dialoger& dialoger, QWidget* foralder)
    : QWidget(foralder), fil_(anvandarfil), dialoger_(dialoger) {
  setObjectName(QStringLiteral("AnvregForm"));
  setWindowTitle(QStringLiteral("Anvreg - Användare och arbetsnummer"));
  setWindowIcon(Programikon());

  FilLabel = new QLabel(QStringLiteral("Användarfil: ") + QDir::toNativeSeparators(fil_), this);
  FilLabel->setObjectName(QStringLiteral("FilLabel"));
  FilLabel->setWordWrap(true);
  AnvandarLista = new QListWidget(this);
  AnvandarLista->setObjectName(QStringLiteral("AnvandarLista"));
  AnvandarLista->setMinimumWidth(200);
  NamnEdit = new QLineEdit(this);
  NamnEdit->setObjectName(QStringLiteral("NamnEdit"));
  // 20 characters, as the label beside the field promises the designer.
  NamnEdit->setMaxLength(20);
  KatalogEdit = new QLineEdit(this);
  KatalogEdit->setObjectName(QStringLiteral("KatalogEdit"));
  KatalogEdit->setMaxLength(255);
  KatalogEdit->setMinimumWidth(280);
  BladdraButton = Knapp(QStringLiteral("&Välj..."), QStringLiteral("BladdraButton"), this);
  TomKatalogButton = Knapp(QStringLiteral("&Töm"), QStringLiteral("TomKatalogButton"), this);
  TomKatalogButton->setToolTip(QStringLiteral("Glöm senast använda bibliotek"));
  SparaButton = Knapp(QStringLiteral("&Spara ändringar"), QStringLiteral("SparaButton"), this);
  SparaButton->setToolTip(QStringLiteral("Spara namn och bibliotek för den markerade användaren"));
  NyButton = Knapp(QStringLiteral("&Ny användare"), QStringLiteral("NyButton"), this);
  NyButton->setToolTip(QStringLiteral("Registrera namnet i fältet som ny användare"));
  TaBortButton = Knapp(QStringLiteral("Ta &bort"), QStringLiteral("TaBortButton"), this);
  StangButton = Knapp(QStringLiteral("S&täng"), QStringLiteral("StangButton"), this);

  // The buddies let each label's &-letter move focus to its field or list.
  auto* listText = new QLabel(QStringLiteral("&Användare"), this);
  listText->setBuddy(AnvandarLista);
  auto* namnText = new QLabel(QStringLiteral("&Namn (högst 20 tecken)"), this);
  namnText->setBuddy(NamnEdit);
  auto* katText = new QLabel(QStringLiteral("Senast använda &bibliotek"), this);
  katText->setBuddy(KatalogEdit);

  auto* vanster = new QVBoxLayout;
  vanster->addWidget(listText);
  vanster->addWidget(AnvandarLista, 1);
  auto* hoger = new QVBoxLayout;
  hoger->addWidget(namnText);
  hoger->addWidget(NamnEdit);
  hoger->addSpacing(8);
  hoger->addWidget(katText);
  auto* katRad = new QHBoxLayout;
  katRad->addWidget(KatalogEdit, 1);
  katRad->addWidget(BladdraButton);
  katRad->addWidget(TomKatalogButton);
  hoger->addLayout(katRad);
  hoger->addSpacing(12);
  auto* knappRad = new QHBoxLayout;
  knappRad->addWidget(SparaButton);
  knappRad->addWidget(NyButton);
  knappRad->addWidget(TaBortButton);
  knappRad->addStretch();
  hoger->addLayout(knappRad);
  hoger->addStretch();
  auto* mitt = new QHBoxLayout;
  mitt->addLayout(vanster, 2);
  mitt->addSpacing(12);
  mitt->addLayout(hoger, 3);
  auto* botten = new QHBoxLayout;
  botten->addWidget(FilLabel, 1);
  botten->addWidget(StangButton);
  auto* allt = new QVBoxLayout(this);
  allt->addLayout(mitt, 1);
  allt->addLayout(botten);
  resize(720, 380);

  // One wrapper for the five handlers: the member pointer picks the handler, and each click runs
  // it inside Utfor with dialoger_. Close is connected directly below, outside Utfor.
  auto koppla = [this](QPushButton* k, void (TAnvregForm::*handling)()) {
    connect(k, &QPushButton::clicked, this,
            [this, handling] { Utfor(dialoger_, [this, handling] { (this->*handling)(); }); });
  };
  koppla(NyButton, &TAnvregForm::NyButtonClick);
  koppla(SparaButton, &TAnvregForm::SparaButtonClick);
  koppla(TaBortButton, &TAnvregForm::TaBortButtonClick);
  koppla(BladdraButton, &TAnvregForm::BladdraButtonClick);
  koppla(TomKatalogButton, &TAnvregForm::TomKatalogButtonClick);
  connect(StangButton, &QPushButton::clicked, this, &QWidget::close);
  // clear() in Visa moves the row to -1 and emits this too, so the fields empty during a rebuild
  // before the new row fills them.
  connect(AnvandarLista, &QListWidget::currentRowChanged, this, [this] { ValdAndrad(); });

  // The list is read while the window is built, before it is shown.
  Utfor(dialoger_, [this] { LasIn(); });
}

// -1 while no row is chosen.
int TAnvregForm::Vald() const { return AnvandarLista->currentRow(); }

void TAnvregForm::LasIn() {
  poster_ = LasEllerSkapaAnvandare(fil_);
  // The first record is chosen, or none when the file has no records.
  Visa(poster_.empty() ? -1 : 0);
}

void TAnvregForm::Visa(int vald) {
  AnvandarLista->clear();
  for (const auto& p : poster_) {
    auto* rad = new QListWidgetItem(AnvandarLista);
    // A record without a name gets an italic placeholder so its row can still be chosen; every
    // row's tooltip shows its folder.
    if (p.Namn.empty()) {
      rad->setText(QStringLiteral("(utan namn)"));
      QFont kursiv = rad->font();
      kursiv.setItalic(true);
      rad->setFont(kursiv);
    } else {
      rad->setText(QString::fromStdString(p.Namn));
    }
    rad->setToolTip(QString::fromStdString(p.Katalog));
  }
  AnvandarLista->setCurrentRow(vald);
  // Called directly because setCurrentRow emits nothing when the row does not change, e.g. from -1
  // to -1 for an empty file.
  ValdAndrad();
}

void TAnvregForm::ValdAndrad() {
  const int i = Vald();
  // The range check covers -1 and a row past the end of a list that was read again.
  const bool finns = i >= 0 && i < static_cast<int>(poster_.size());
  NamnEdit->setText(finns ? QString::fromStdString(poster_[i].Namn) : QString());
  KatalogEdit->setText(finns ? QString::fromStdString(poster_[i].Katalog) : QString());
  // Saving, removing and clearing act on a chosen record; adding a new user needs none.
  SparaButton->setEnabled(finns);
  TaBortButton->setEnabled(finns);
  TomKatalogButton->setEnabled(finns);
}

void TAnvregForm::Efter(Anvandarutfall utfall, int vald) {
  // The file is read again after every outcome, refused ones too, so the list shows what the file
  // holds now.
  poster_ = LasEllerSkapaAnvandare(fil_);
  if (utfall == Anvandarutfall::NamnFinns)
    dialoger_.PipOchVisa(QStringLiteral("Användare med detta namn finns redan"));
  else if (utfall == Anvandarutfall::Saknas)
    dialoger_.PipOchVisa(QStringLiteral("Användaren finns inte längre i filen; listan är uppdaterad."));
  else if (utfall == Anvandarutfall::Andrad)
    dialoger_.PipOchVisa(QStringLiteral(
        "Användaren har ändrats av ett annat program sedan listan lästes in; ingenting "
        "sparades. Listan är uppdaterad: gör om ändringen."));
  // Clamps the wanted row to the list. Example: 5 records and the last one (row 4) removed leaves
  // 4, so row 3 is chosen; max int picks the last row. An empty file gives -1 and no choice. The
  // outcome Klart shows no message.
  Visa(std::min(vald, static_cast<int>(poster_.size()) - 1));
}

void TAnvregForm::NyButtonClick() {
  const QString namn = NamnEdit->text();
  // A name is required; the folder may be left empty.
  if (namn.isEmpty()) {
    dialoger_.PipOchVisa(QStringLiteral("Skriv in användarnamn först"));
    return;
  }
  Anvandarpost ny;
  ny.Namn = namn.toStdString();
  ny.Katalog = KatalogEdit->text().toStdString();
  const auto utfall = LaggTillAnvandare(fil_, ny);
  // The new user is the last record; a refused one leaves the choice as it was.
  Efter(utfall, utfall == Anvandarutfall::Klart ? std::numeric_limits<int>::max() : Vald());
}

void TAnvregForm::SparaButtonClick() {
  const int i = Vald();
  // Nothing is chosen, or the row no longer matches a record.
  if (i < 0 || i >= static_cast<int>(poster_.size())) return;
  const QString namn = NamnEdit->text();
  if (namn.isEmpty()) {
    dialoger_.PipOchVisa(QStringLiteral("Skriv in användarnamn först"));
    return;
  }
  const Anvandarpost efter{namn.toStdString(), KatalogEdit->text().toStdString()};
  // The record as read goes along with the new one. This lets the file action refuse when the file
  // no longer holds that record, which Efter reports as Saknas or Andrad.
  const auto utfall = AndraAnvandare(fil_, i, poster_[static_cast<std::size_t>(i)], efter);
  // Returns without Efter, so neither the reread nor ValdAndrad overwrite the fields.
  if (utfall == Anvandarutfall::NamnFinns) {
    // The designer's edits stay in the fields to be corrected.
    dialoger_.PipOchVisa(QStringLiteral("Användare med detta namn finns redan"));
    return;
  }
  Efter(utfall, i);
}

void TAnvregForm::TaBortButtonClick() {
  const int i = Vald();
  if (i < 0 || i >= static_cast<int>(poster_.size())) return;
  const Anvandarpost fore = poster_[static_cast<std::size_t>(i)];
  // An unnamed record is named in the question by the same placeholder as in the list.
  const QString namn =
      fore.Namn.empty() ? QStringLiteral("(utan namn)") : QString::fromStdString(fore.Namn);
  if (!dialoger_.FragaJaNej(QStringLiteral("Ta bort ") + namn + QStringLiteral(" ?"))) return;
  // After a removal the same row index shows the record that followed, or the new last one through
  // Efter's clamp.
  Efter(TaBortAnvandare(fil_, i, fore), i);
}

void TAnvregForm::BladdraButtonClick() {
  // Starts in the home folder when the field is empty. The choice only fills the field; the file
  // changes only with "Spara ändringar".
  const QString start = KatalogEdit->text().isEmpty() ? QDir::homePath() : KatalogEdit->text();
  if (const auto vald = dialoger_.ValjKatalog(QStringLiteral("Välj bibliotek"), start))
    KatalogEdit->setText(QDir::toNativeSeparators(*vald));
}

void TAnvregForm::TomKatalogButtonClick() {
  const int i = Vald();
  if (i < 0 || i >= static_cast<int>(poster_.size())) return;
  KatalogEdit->clear();
  const Anvandarpost& fore = poster_[static_cast<std::size_t>(i)];
  // Writes at once with the name as read, not the name in the field, so an unsaved rename is
  // dropped when Efter refills the fields from the file.
  Efter(AndraAnvandare(fil_, i, fore, Anvandarpost{fore.Namn, std::string()}, true), i);
}

}  // namespace duktron::ui
