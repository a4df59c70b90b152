#include "ui/strakkop.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <vector>

#include "actions/projektlager.h"

namespace duktron::ui {
namespace {

const QString kFilMasteValjas = QStringLiteral("Fil måste väljas före hantering av data");

// Node numbers are compared as stored: at most ten characters.
QString Nummer(const QString& text) { return text.left(10); }

// The numbers of every section, read once per search. Element 0 stands for
// record 0 and is never looked at.
struct Sektionsnummer {
  QString start;
  QString slut;
};
std::vector<Sektionsnummer> LasNummer(const Programtillstand& t) {
  const Sektionsfil s = Projektlager::LasSektioner(t.Projektet());
  std::vector<Sektionsnummer> ut;
  ut.reserve(s.size());
  for (const Sektionspost& p : s)
    ut.push_back({QString::fromStdString(p.StartNr), QString::fromStdString(p.SlutNr)});
  return ut;
}

}  // namespace

Sokfalt::Sokfalt(QWidget* foralder) : QComboBox(foralder) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  // No completion: its first Enter would only take the completed text, and
  // the designer would have to press Enter again to search.
  setCompleter(nullptr);
  setDuplicatesEnabled(true);
  // Only what the user does counts as a change: typing, or a choice in the list.
  connect(lineEdit(), &QLineEdit::textEdited, this, [this] { emit AndradAvAnvandaren(); });
  connect(this, &QComboBox::activated, this, [this] { emit AndradAvAnvandaren(); });
  SattEnkel(true);
}

void Sokfalt::SattEnkel(bool enkel) {
  enkel_ = enkel;
  // The simple style is a typing field: no list button to press.
  setStyleSheet(enkel ? QStringLiteral("QComboBox::drop-down { width: 0px; border: 0px; }"
                                       "QComboBox::down-arrow { image: none; width: 0px; }")
                      : QString());
}

void Sokfalt::SattText(const QString& text) { setEditText(text); }

void Sokfalt::keyPressEvent(QKeyEvent* e) {
  // Enter is the dialog's: it searches at once. An editable combo box would
  // keep it for itself and the designer would press it twice.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    e->ignore();
    return;
  }
  QComboBox::keyPressEvent(e);
}

void Sokfalt::showPopup() {
  if (!enkel_) QComboBox::showPopup();
}

TStrakDlg::TStrakDlg(QWidget* foralder) : QDialog(foralder) {
  setObjectName(QStringLiteral("StrakDlg"));
  setWindowTitle(QStringLiteral("Kopiera / Sök Sträcka"));
  setModal(true);

  StrackNrGrupp = new QGroupBox(QStringLiteral("Sträck nr"), this);
  StrackNrGrupp->setObjectName(QStringLiteral("StrackNrGrupp"));
  StrackNrGrupp->setToolTip(QStringLiteral("Sträckans ordningsnummer"));
  StrackNr = new Sokfalt(StrackNrGrupp);
  StrackNr->setObjectName(QStringLiteral("StrackNr"));
  {
    auto* l = new QHBoxLayout(StrackNrGrupp);
    l->addWidget(StrackNr);
    l->addStretch();
  }

  NummerGrupp = new QGroupBox(QStringLiteral("Sök på Start / slut nr"), this);
  NummerGrupp->setObjectName(QStringLiteral("NummerGrupp"));
  NummerGrupp->setToolTip(QStringLiteral(
      "Om startnr fält lämnas tomt visas alla sträckor som slutar på angivet slutnummer och vice verca"));
  StartNr = new Sokfalt(NummerGrupp);
  StartNr->setObjectName(QStringLiteral("StartNr"));
  SlutNr = new Sokfalt(NummerGrupp);
  SlutNr->setObjectName(QStringLiteral("SlutNr"));
  const int bredd = fontMetrics().horizontalAdvance(QStringLiteral("0000000000000"));
  for (Sokfalt* f : {StrackNr, StartNr, SlutNr}) f->setMinimumWidth(bredd);
  {
    auto* g = new QGridLayout(NummerGrupp);
    auto* start = new QLabel(QStringLiteral("Start nr"), NummerGrupp);
    start->setBuddy(StartNr);
    auto* slut = new QLabel(QStringLiteral("Slut nr"), NummerGrupp);
    slut->setBuddy(SlutNr);
    g->addWidget(start, 0, 0);
    g->addWidget(slut, 0, 1);
    g->addWidget(StartNr, 1, 0);
    g->addWidget(SlutNr, 1, 1);
  }

  TestaString = new QCheckBox(QStringLiteral("&Sök del av Start / Slutnr"), this);
  TestaString->setObjectName(QStringLiteral("TestaString"));
  TestaString->setToolTip(QStringLiteral("Sök del av start / slutnummer"));

  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Avbryt"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  HelpBtn = new QPushButton(QStringLiteral("&Sök"), this);
  HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
  HelpBtn->hide();
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

  auto* knappar = new QVBoxLayout;
  knappar->addWidget(OKBtn);
  knappar->addWidget(CancelBtn);
  knappar->addWidget(HelpBtn);
  knappar->addStretch();
  StrackLista = new QTreeWidget(this);
  StrackLista->setObjectName(QStringLiteral("StrackLista"));
  StrackLista->setToolTip(QStringLiteral("Projektets sträckor: välj en, dubbelklicka eller tryck Enter"));
  StrackLista->setHeaderLabels({QStringLiteral("Nr"), QStringLiteral("Start nr"), QStringLiteral("Slut nr")});
  StrackLista->setRootIsDecorated(false);
  StrackLista->setUniformRowHeights(true);
  StrackLista->setAllColumnsShowFocus(true);
  StrackLista->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  StrackLista->header()->setStretchLastSection(true);
  StrackLista->setMinimumHeight(fontMetrics().lineSpacing() * 12);
  StrackLista->setMinimumWidth(bredd * 2);
  auto* vanster = new QVBoxLayout;
  vanster->addWidget(StrackNrGrupp);
  vanster->addWidget(NummerGrupp);
  vanster->addWidget(TestaString);
  vanster->addWidget(new QLabel(QStringLiteral("Sträckor i projektet"), this));
  vanster->addWidget(StrackLista, 1);
  auto* l = new QHBoxLayout(this);
  l->addLayout(vanster, 1);
  l->addLayout(knappar);
  // A fixed dialog border: the dialog keeps the size of its contents.
  l->setSizeConstraint(QLayout::SetFixedSize);

  // The user searches either by index or by numbers.
  connect(StrackNr, &Sokfalt::AndradAvAnvandaren, this, [this] {
    StartNr->SattText(QString());
    SlutNr->SattText(QString());
  });
  for (Sokfalt* f : {StartNr, SlutNr})
    connect(f, &Sokfalt::AndradAvAnvandaren, this, [this] { StrackNr->SattText(QString()); });
  for (Sokfalt* f : {StrackNr, StartNr, SlutNr})
    connect(f, &Sokfalt::AndradAvAnvandaren, this, [this] { FiltreraLista(); });
  connect(StrackLista, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* p) { ListanValdes(p); });
  connect(StrackLista, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* p) {
    ListanValdes(p);
    accept();
  });
}

void TStrakDlg::FyllLista(const Sektionsfil& s) {
  StrackLista->clear();
  QList<QTreeWidgetItem*> poster;
  for (std::size_t i = 1; i < s.size(); ++i)
    poster << new QTreeWidgetItem(QStringList{QString::number(i), QString::fromStdString(s[i].StartNr),
                                              QString::fromStdString(s[i].SlutNr)});
  StrackLista->addTopLevelItems(poster);
  FiltreraLista();
}

void TStrakDlg::FiltreraLista() {
  // What is typed narrows the list: an index shows its section, numbers the
  // sections whose numbers hold them (as the partial search finds them).
  const QString index = StrackNr->Text().trimmed();
  const QString start = StartNr->Text().trimmed().toLower();
  const QString slut = SlutNr->Text().trimmed().toLower();
  QTreeWidgetItem* forsta = nullptr;
  for (int i = 0; i < StrackLista->topLevelItemCount(); ++i) {
    QTreeWidgetItem* p = StrackLista->topLevelItem(i);
    bool visas = true;
    if (!index.isEmpty())
      visas = p->text(0) == index;
    else
      visas = p->text(1).toLower().contains(start) && p->text(2).toLower().contains(slut);
    p->setHidden(!visas);
    if (visas && forsta == nullptr) forsta = p;
  }
  if (!index.isEmpty() && forsta != nullptr) StrackLista->setCurrentItem(forsta);
  if (forsta != nullptr) StrackLista->scrollToItem(forsta);
}

void TStrakDlg::ListanValdes(QTreeWidgetItem* post) {
  if (post == nullptr) return;
  // Found by its index, as if typed there.
  StrackNr->SattText(post->text(0));
  StartNr->SattText(QString());
  SlutNr->SattText(QString());
}

void TStrakDlg::Toem() {
  for (Sokfalt* f : {StrackNr, StartNr, SlutNr}) {
    f->clear();
    f->SattText(QString());
  }
}

bool TStrakDlg::Visa(Dialoger& dialoger) {
  if (const QScreen* skarm = QGuiApplication::primaryScreen()) {
    adjustSize();
    move(skarm->availableGeometry().center() - rect().center());
  }
  return dialoger.KorModal(*this) == QDialog::Accepted;
}

namespace {

// Empties a field's list and keeps its text.
void ToemLista(Sokfalt* f) {
  const QString text = f->Text();
  f->clear();
  f->SattText(text);
}

// Adds to a field's list and keeps its text (a first item would replace it).
void LaggTill(Sokfalt* f, const QString& post) {
  const QString text = f->Text();
  f->addItem(post);
  f->SattText(text);
}

// Two or more candidates: the field offers them in a list, showing the first.
// The index no longer names one section.
void ErbjudLista(Sokfalt* f, Sokfalt* strackNr) {
  if (f->count() >= 2) {
    strackNr->SattText(QString());
    f->SattEnkel(false);
  }
  if (f->count() >= 1) f->SattText(f->itemText(0));
}

}  // namespace

void TStrakDlg::DialogBoxRutin(Dialoger& dialoger, const Programtillstand& t) {
  SokFunnen = false;
  if (!t.FilVald) {
    dialoger.PipOchVisa(kFilMasteValjas);
    return;
  }
  StartNr->SattEnkel(true);
  SlutNr->SattEnkel(true);
  const Sektionsfil s = Projektlager::LasSektioner(t.Projektet());
  FyllLista(s);
  if (!Visa(dialoger)) return;

  if (TestaString->isChecked() && !DelSokning(dialoger, s)) {
    SokFunnen = false;
    return;
  }

  const QString index = StrackNr->Text().trimmed();
  if (!index.isEmpty()) {
    const int n = s.empty() ? 0 : static_cast<int>(s.size()) - 1;
    bool heltal = false;
    const int k = index.toInt(&heltal);
    SokFunnen = true;
    if (!heltal || k < 1) {
      SokFunnen = false;
      dialoger.PipOchVisa(QStringLiteral("Felaktigt nummer"));
    } else if (k > n) {
      SokFunnen = false;
      dialoger.PipOchVisa(QStringLiteral("Finns ej så många sträckor"));
    }
    return;
  }
  NummerSokning(dialoger, s);
}

bool TStrakDlg::DelSokning(Dialoger& dialoger, const Sektionsfil& s) {
  SokFunnen = false;
  const QString start = StartNr->Text().toLower();
  const QString slut = SlutNr->Text().toLower();
  ToemLista(StartNr);
  ToemLista(SlutNr);
  for (std::size_t i = 1; i < s.size(); ++i) {
    const QString sStart = QString::fromStdString(s[i].StartNr);
    const QString sSlut = QString::fromStdString(s[i].SlutNr);
    if (!start.isEmpty() && sStart.toLower().contains(start)) {
      LaggTill(StartNr, sStart);
      SokFunnen = true;
      StrackNr->SattText(QString::number(i));
    }
    if (!slut.isEmpty() && sSlut.toLower().contains(slut)) {
      LaggTill(SlutNr, sSlut);
      SokFunnen = true;
      StrackNr->SattText(QString::number(i));
    }
  }
  if (!SokFunnen) {
    dialoger.Visa(QStringLiteral("Ingen sträcka funnen"));
    return false;
  }
  // A single candidate leaves its field as typed.
  if (StartNr->count() >= 2) ErbjudLista(StartNr, StrackNr);
  if (SlutNr->count() >= 2) ErbjudLista(SlutNr, StrackNr);
  TestaString->setChecked(false);
  return Visa(dialoger);
}

void TStrakDlg::NummerSokning(Dialoger& dialoger, const Sektionsfil& s) {
  SokFunnen = false;
  SokStart = Nummer(StartNr->Text());
  SokSlut = Nummer(SlutNr->Text());
  if (SokStart.isEmpty() && SokSlut.isEmpty()) return;
  // The list collects the numbers of this search only.
  if (SokStart.isEmpty()) ToemLista(StartNr);
  if (SokSlut.isEmpty()) ToemLista(SlutNr);
  for (std::size_t i = 1; i < s.size(); ++i) {
    const QString sStart = QString::fromStdString(s[i].StartNr);
    const QString sSlut = QString::fromStdString(s[i].SlutNr);
    if (sStart == SokStart && sSlut == SokSlut) {
      SokFunnen = true;
      StrackNr->SattText(QString::number(i));
    }
    if (SokStart.isEmpty() && sSlut == SokSlut) {
      LaggTill(StartNr, sStart);
      SokFunnen = true;
      StrackNr->SattText(QString::number(i));
    }
    if (SokSlut.isEmpty() && sStart == SokStart) {
      LaggTill(SlutNr, sSlut);
      SokFunnen = true;
      StrackNr->SattText(QString::number(i));
    }
  }
  if (!SokFunnen) {
    dialoger.PipOchVisa(QStringLiteral("Sträcka finns ej"));
    return;
  }
  if (!SokStart.isEmpty() && !SokSlut.isEmpty()) return;

  // One number given and one section has it: found, on the first Enter.
  Sokfalt* andra = SokStart.isEmpty() ? StartNr : SlutNr;
  if (andra->count() == 1) {
    andra->SattText(andra->itemText(0));
    SokStart = Nummer(StartNr->Text());
    SokSlut = Nummer(SlutNr->Text());
    return;
  }
  // Several: the user chooses the other number among those found, in the
  // field's list or in the list of sections, which shows only them.
  ErbjudLista(andra, StrackNr);
  for (int i = 0; i < StrackLista->topLevelItemCount(); ++i) {
    QTreeWidgetItem* p = StrackLista->topLevelItem(i);
    p->setHidden(SokStart.isEmpty() ? p->text(2) != SokSlut : p->text(1) != SokStart);
  }
  if (!Visa(dialoger)) {
    SokFunnen = false;
    return;
  }
  const QString vald = StrackNr->Text().trimmed();
  if (!vald.isEmpty()) {
    // Taken from the list of sections: its index names it.
    bool heltal = false;
    const int k = vald.toInt(&heltal);
    SokFunnen = heltal && k >= 1 && k < static_cast<int>(s.size());
    if (SokFunnen) {
      SokStart = QString::fromStdString(s[static_cast<std::size_t>(k)].StartNr);
      SokSlut = QString::fromStdString(s[static_cast<std::size_t>(k)].SlutNr);
    } else {
      dialoger.PipOchVisa(QStringLiteral("Sträcka finns ej"));
    }
    return;
  }
  SokStart = Nummer(StartNr->Text());
  SokSlut = Nummer(SlutNr->Text());
  SokFunnen = false;
  for (std::size_t i = 1; i < s.size() && !SokFunnen; ++i)
    SokFunnen = QString::fromStdString(s[i].StartNr) == SokStart &&
                QString::fromStdString(s[i].SlutNr) == SokSlut;
  if (!SokFunnen) dialoger.PipOchVisa(QStringLiteral("Sträcka finns ej"));
}

int TStrakDlg::Index(const Programtillstand& t) const {
  const QString index = StrackNr->Text().trimmed();
  if (!index.isEmpty()) {
    bool heltal = false;
    const int k = index.toInt(&heltal);
    return heltal && k > 0 ? k : 0;
  }
  if (StartNr->Text().isEmpty() || SlutNr->Text().isEmpty()) return 0;
  const auto nummer = LasNummer(t);
  for (std::size_t i = 1; i < nummer.size(); ++i)
    if (nummer[i].start == SokStart && nummer[i].slut == SokSlut) return static_cast<int>(i);
  return 0;
}

int TStrakDlg::SokStracka(Dialoger& dialoger, const Programtillstand& t, const QString& rubrik) {
  setWindowTitle(rubrik);
  Toem();
  DialogBoxRutin(dialoger, t);
  if (!SokFunnen) return 0;
  return Index(t);
}

}  // namespace duktron::ui
