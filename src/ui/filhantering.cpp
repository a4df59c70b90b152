#include "ui/filhantering.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/filer.h"
#include "data/text1252.h"
#include "ui/anvandarfil.h"

namespace duktron::ui {
namespace {

QPushButton* Knapp(const QString& text, const QString& namn, QWidget* foralder) {
  auto* k = new QPushButton(text, foralder);
  k->setObjectName(namn);
  k->setMinimumHeight(34);
  return k;
}

QGroupBox* Grupp(const QString& rubrik, const QString& namn, QWidget* foralder) {
  auto* g = new QGroupBox(rubrik, foralder);
  g->setObjectName(namn);
  return g;
}

}  // namespace

FilhanteringSida::FilhanteringSida(QWidget* foralder) : Flik(foralder) {
  setObjectName(QStringLiteral("Filhantering"));

  auto* anv = Grupp(QStringLiteral("Användare eller arbetsnummer"), QStringLiteral("UserGroupBox"), this);
  anv->setToolTip(QStringLiteral("För att starta i senaste bibliotek för angiven användare"));
  UserComboBox = new QComboBox(anv);
  UserComboBox->setObjectName(QStringLiteral("UserComboBox"));
  UserComboBox->setEditable(true);
  UserComboBox->setInsertPolicy(QComboBox::NoInsert);
  UserComboBox->setMinimumWidth(180);
  UserComboBox->setToolTip(
      QStringLiteral("Dubbelklicka på namn för att visa senast använda bibliotek"));
  NyAnvButton = Knapp(QStringLiteral("Ny"), QStringLiteral("NyAnvButton"), anv);
  NyAnvButton->setToolTip(QStringLiteral("Registrera ny användare eller nytt arbetsnummer"));
  RedigeraUserButton = Knapp(QStringLiteral("Redigera"), QStringLiteral("RedigeraUserButton"), anv);
  RedigeraUserButton->setToolTip(QStringLiteral("Redigera användar fil"));
  {
    auto* l = new QHBoxLayout(anv);
    l->addWidget(UserComboBox, 1);
    l->addWidget(NyAnvButton);
    l->addWidget(RedigeraUserButton);
  }

  auto* fil = Grupp(QStringLiteral("Filer"), QStringLiteral("FilGroupBox"), this);
  NyFilButton = Knapp(QStringLiteral("Ny / Öppna Fil"), QStringLiteral("NyFilButton"), fil);
  SaveAsButton = Knapp(QStringLiteral("Spara som"), QStringLiteral("SaveAsButton"), fil);
  KopieraInFil = Knapp(QStringLiteral("Kopiera In Fil"), QStringLiteral("KopieraInFil"), fil);
  KopieraInFil->setToolTip(QStringLiteral("Kopiera in en annan fil till denna fil"));
  {
    auto* l = new QVBoxLayout(fil);
    l->setSpacing(8);
    l->addWidget(NyFilButton);
    l->addWidget(SaveAsButton);
    l->addWidget(KopieraInFil);
    l->addStretch();
  }

  auto* radera = Grupp(QStringLiteral("Radera"), QStringLiteral("RaderaGroupBox"), this);
  RaderaFilButton = Knapp(QStringLiteral("Radera Fil"), QStringLiteral("RaderaFilButton"), radera);
  RaderBiblButton = Knapp(QStringLiteral("Radera Bibl"), QStringLiteral("RaderBiblButton"), radera);
  {
    auto* l = new QVBoxLayout(radera);
    l->setSpacing(8);
    l->addWidget(RaderaFilButton);
    l->addWidget(RaderBiblButton);
    l->addStretch();
  }

  auto* till = Grupp(QStringLiteral("Tilläggsprogram"), QStringLiteral("TillGroupBox"), this);
  KonverteringsButton =
      Knapp(QStringLiteral("Konvertering"), QStringLiteral("KonverteringsButton"), till);
  auto* material = Knapp(QStringLiteral("Materialdata"), QStringLiteral("MaterialdataButton"), till);
  material->hide();
  {
    auto* l = new QVBoxLayout(till);
    l->addWidget(KonverteringsButton);
    l->addWidget(material);
    l->addStretch();
  }

  auto* text = Grupp(QStringLiteral("Textstyrning utskrift"), QStringLiteral("TextGroupBox"), this);
  TextStorlek = new QSpinBox(text);
  TextStorlek->setObjectName(QStringLiteral("TextStorlek"));
  TextStorlek->setRange(8, 12);
  TextStorlek->setValue(10);
  RadAvst = new QSpinBox(text);
  RadAvst->setObjectName(QStringLiteral("RadAvst"));
  RadAvst->setRange(0, 20);
  RadAvst->setValue(15);
  for (QSpinBox* s : {TextStorlek, RadAvst}) s->setMaximumWidth(90);
  {
    auto* f = new QFormLayout(text);
    auto* l1 = new QLabel(QStringLiteral("Texthöjd"), text);
    l1->setBuddy(TextStorlek);
    auto* l2 = new QLabel(QStringLiteral("Radavstånd"), text);
    l2->setBuddy(RadAvst);
    f->addRow(l1, TextStorlek);
    f->addRow(l2, RadAvst);
  }

  Pixels = new QLabel(this);
  Pixels->setObjectName(QStringLiteral("Pixels"));
  Kanaldata = new QTableWidget(14, 2, this);
  Kanaldata->setObjectName(QStringLiteral("Kanaldata"));
  Kanaldata->hide();

  auto* g = new QGridLayout(this);
  g->setContentsMargins(16, 14, 16, 10);
  g->setHorizontalSpacing(24);
  g->setVerticalSpacing(18);
  g->addWidget(anv, 0, 1, 1, 2);
  g->addWidget(fil, 1, 0);
  g->addWidget(radera, 1, 1);
  g->addWidget(till, 1, 2);
  g->addWidget(text, 2, 0);
  g->setRowStretch(3, 1);
  g->addWidget(Pixels, 4, 0, 1, 3);
  for (int k = 0; k < 3; ++k) g->setColumnStretch(k, 1);

  // The print settings are general data: a change waits to be stored.
  for (QSpinBox* s : {TextStorlek, RadAvst})
    connect(s, &QSpinBox::valueChanged, this, [this] { Vard().Tillstand().SkallSparas = true; });
  auto koppla = [this](QPushButton* knapp, void (FilhanteringSida::*handling)()) {
    connect(knapp, &QPushButton::clicked, this, [this, handling] {
      Utfor(Vard().Dialogerna(), [this, handling] { (this->*handling)(); });
    });
  };
  koppla(NyAnvButton, &FilhanteringSida::NyAnvButtonClick);
  koppla(RedigeraUserButton, &FilhanteringSida::RedigeraUserButtonClick);
  connect(UserComboBox, &QComboBox::activated, this,
          [this] { Utfor(Vard().Dialogerna(), [this] { UserComboBoxClick(); }); });
  UserComboBox->lineEdit()->installEventFilter(this);
}

void FilhanteringSida::SparaAndringar() { Vard().SparaAllmIndata(); }

void FilhanteringSida::VisaAllman(const Allmanpost& a) {
  TextStorlek->setValue(a.TextStorlek);
  RadAvst->setValue(a.RadAvst);
}

void FilhanteringSida::SparaIAllman(Allmanpost& a) {
  a.TextStorlek = static_cast<std::int16_t>(TextStorlek->value());
  a.RadAvst = static_cast<std::int16_t>(RadAvst->value());
}

QString FilhanteringSida::Anvandare() const { return UserComboBox->currentText(); }

QString FilhanteringSida::ProjektKatalog() const {
  return QDir::toNativeSeparators(QFileInfo(Vard().Tillstand().FilBas).absolutePath());
}

void FilhanteringSida::LasAnvandarfil(const QString& fil) {
  anvandarfil_ = fil;
  UserComboBox->clear();
  for (const auto& p : LasEllerSkapaAnvandare(anvandarfil_))
    UserComboBox->addItem(QString::fromStdString(p.Namn));
  UserComboBox->setEditText(QString());
}

void FilhanteringSida::NyAnvButtonClick() {
  const QString namn = Anvandare();
  Dialoger& d = Vard().Dialogerna();
  if (namn.isEmpty()) {
    d.PipOchVisa(QStringLiteral("Skriv in användarnamn först"));
    return;
  }
  // The name as the file can hold it: twenty characters.
  const std::string lagrat = KapadText(namn.toStdString(), 20);
  const Programtillstand& t = Vard().Tillstand();
  Anvandarpost ny;
  ny.Namn = lagrat;
  ny.Katalog = t.FilVald ? ProjektKatalog().toStdString() : std::string();
  if (LaggTillAnvandare(anvandarfil_, ny) == Anvandarutfall::NamnFinns) {
    d.PipOchVisa(QStringLiteral("Användare med detta namn finns redan"));
    return;
  }
  UserComboBox->addItem(QString::fromStdString(lagrat));
  UserComboBox->setEditText(QString::fromStdString(lagrat));
}

void FilhanteringSida::UserComboBoxClick() {
  Vard().SattProjektdialog(Vard().Tillstand().Arbetskatalog, false);
  const QString namn = Anvandare();
  if (namn.isEmpty()) return;
  if (const auto senast = SenasteKatalog(anvandarfil_, namn.toStdString()))
    Vard().SattProjektdialog(QString::fromStdString(*senast), true);
  Vard().NyFilButtonClick();
}

void FilhanteringSida::UserComboBoxDblClick() {
  const QString namn = Anvandare();
  if (namn.isEmpty()) return;
  if (const auto katalog = KatalogForNamn(anvandarfil_, namn.toStdString()))
    Vard().Dialogerna().PipOchVisa(QStringLiteral("Senast använda bibliotek\n") +
                                   QString::fromStdString(*katalog));
}

void FilhanteringSida::UserInfoUpDate() {
  const QString namn = Anvandare();
  if (namn.isEmpty() || Vard().Tillstand().FilBas.isEmpty()) return;
  SattKatalog(anvandarfil_, namn.toStdString(), ProjektKatalog().toStdString());
}

void FilhanteringSida::RedigeraUserButtonClick() {
  Dialoger& d = Vard().Dialogerna();
  if (!d.StartaProgram(Kompanjon(Vard().Tillstand().ProgramKatalog, QStringLiteral("Anvreg")))) {
    d.Pip();
    d.VisaFel(QStringLiteral("Misslyckades med att starta Anvreg.exe. \n"
                             "Finns programmet i samma bibliotek som DUKTRON?"));
  }
}

bool FilhanteringSida::eventFilter(QObject* objekt, QEvent* e) {
  if (objekt == UserComboBox->lineEdit() && e->type() == QEvent::MouseButtonDblClick)
    Utfor(Vard().Dialogerna(), [this] { UserComboBoxDblClick(); });
  return Flik::eventFilter(objekt, e);
}

}  // namespace duktron::ui
