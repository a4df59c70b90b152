/*
 * Holds the file-handling page. Its first group has an editable list of users or job numbers, read
 * from a user file. The page also holds the file, delete and add-on buttons, and two spin boxes
 * for print text height and line spacing that mirror the general record. The list and its buttons
 * look up, add and record each user's last project directory, and they hand opening to the page
 * host. LasAnvandarfil must run before the user actions, since those all use the file path it
 * keeps.
 */
#include "ui/filhantering.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include "data/falttabell.h"
#include "data/filer.h"
#include "data/text1252.h"
#include "ui/anvandarfil.h"

namespace duktron::ui {
namespace {

// Makes a button owned by `foralder`, with an object name for lookup by name.
QPushButton* Knapp(const QString& text, const QString& namn, QWidget* foralder) {
  auto* k = new QPushButton(text, foralder);
  k->setObjectName(namn);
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
  UserComboBox->setToolTip(
      QStringLiteral("Dubbelklicka på namn för att visa senast använda bibliotek"));
  NyAnvButton = Knapp(QStringLiteral("Ny"), QStringLiteral("NyAnvButton"), anv);
  NyAnvButton->setToolTip(QStringLiteral("Registrera ny användare eller nytt arbetsnummer"));
  RedigeraUserButton = Knapp(QStringLiteral("Redigera"), QStringLiteral("RedigeraUserButton"), anv);
  RedigeraUserButton->setToolTip(QStringLiteral("Redigera användar fil"));

  auto* fil = Grupp(QStringLiteral("Filer"), QStringLiteral("FilGroupBox"), this);
  NyFilButton = Knapp(QStringLiteral("Ny / Öppna Fil"), QStringLiteral("NyFilButton"), fil);
  SaveAsButton = Knapp(QStringLiteral("Spara som"), QStringLiteral("SaveAsButton"), fil);
  KopieraInFil = Knapp(QStringLiteral("Kopiera In Fil"), QStringLiteral("KopieraInFil"), fil);
  KopieraInFil->setToolTip(QStringLiteral("Kopiera in en annan fil till denna fil"));

  auto* radera = Grupp(QStringLiteral("Radera"), QStringLiteral("RaderaGroupBox"), this);
  RaderaFilButton = Knapp(QStringLiteral("Radera Fil"), QStringLiteral("RaderaFilButton"), radera);
  RaderBiblButton = Knapp(QStringLiteral("Radera Bibl"), QStringLiteral("RaderBiblButton"), radera);

  auto* till = Grupp(QStringLiteral("Tilläggsprogram"), QStringLiteral("TillGroupBox"), this);
  KonverteringsButton =
      Knapp(QStringLiteral("Konvertering"), QStringLiteral("KonverteringsButton"), till);
  auto* material = Knapp(QStringLiteral("Materialdata"), QStringLiteral("MaterialdataButton"), till);
  material->hide();

  auto* text = Grupp(QStringLiteral("Textstyrning utskrift"), QStringLiteral("TextGroupBox"), this);
  TextStorlek = new QSpinBox(text);
  TextStorlek->setObjectName(QStringLiteral("TextStorlek"));
  // Both spin boxes take their ranges from the general record's field table. The start values 10
  // and 15 are clamped to those ranges and then replaced by VisaAllman.
  const auto& storlek = FaltFor(&Allmanpost::TextStorlek);
  TextStorlek->setRange(static_cast<int>(storlek.minst), static_cast<int>(storlek.storst));
  TextStorlek->setValue(10);
  RadAvst = new QSpinBox(text);
  RadAvst->setObjectName(QStringLiteral("RadAvst"));
  const auto& avstand = FaltFor(&Allmanpost::RadAvst);
  RadAvst->setRange(static_cast<int>(avstand.minst), static_cast<int>(avstand.storst));
  RadAvst->setValue(15);
  (new QLabel(QStringLiteral("Texthöjd"), text))->setBuddy(TextStorlek);
  (new QLabel(QStringLiteral("Radavstånd"), text))->setBuddy(RadAvst);

  Pixels = new QLabel(this);
  Pixels->setObjectName(QStringLiteral("Pixels"));
  // The groups and their controls are placed as fractions of the page each
  // time the window is resized, not by layouts.

  // The print settings are general data: a change waits to be stored.
  for (QSpinBox* s : {TextStorlek, RadAvst})
    connect(s, &QSpinBox::valueChanged, this, [this] { Vard().Tillstand().SkallSparas = true; });
  // Connects a button to a member handler given as a member-function pointer, with each click run
  // through Utfor.
  auto koppla = [this](QPushButton* knapp, void (FilhanteringSida::*handling)()) {
    connect(knapp, &QPushButton::clicked, this, [this, handling] {
      Utfor(Vard().Dialogerna(), [this, handling] { (this->*handling)(); });
    });
  };
  koppla(NyAnvButton, &FilhanteringSida::NyAnvButtonClick);
  koppla(RedigeraUserButton, &FilhanteringSida::RedigeraUserButtonClick);
  connect(UserComboBox, &QComboBox::activated, this,
          [this] { Utfor(Vard().Dialogerna(), [this] { UserComboBoxClick(); }); });
  // Double-clicks on an editable combo land in its line edit, so the filter watches that widget
  // rather than the combo.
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

// Remembers the path for every later user action, then reloads the names. The edit text is cleared
// so that no user is picked until one is typed or chosen.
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
  // A directory is stored with the new user only when a file is chosen; otherwise it is empty.
  ny.Katalog = t.FilVald ? ProjektKatalog().toStdString() : std::string();
  // When the name already exists, the list and edit text stay as they were.
  if (LaggTillAnvandare(anvandarfil_, ny) == Anvandarutfall::NamnFinns) {
    d.PipOchVisa(QStringLiteral("Användare med detta namn finns redan"));
    return;
  }
  // The shortened name is listed, so the combo matches what the file holds.
  UserComboBox->addItem(QString::fromStdString(lagrat));
  UserComboBox->setEditText(QString::fromStdString(lagrat));
}

void FilhanteringSida::UserComboBoxClick() {
  // The project dialog is first reset to the working directory. It keeps that setting when no name
  // is given, and also when the user has no directory on record.
  Vard().SattProjektdialog(Vard().Tillstand().Arbetskatalog, false);
  const QString namn = Anvandare();
  if (namn.isEmpty()) return;
  if (const auto senast = SenasteKatalog(anvandarfil_, namn.toStdString()))
    Vard().SattProjektdialog(QString::fromStdString(*senast), true);
  // A chosen user always leads on to the new/open file step, whether or not a last directory was
  // found.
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
  // Records the current project's directory for the named user; this is skipped without a name or
  // an open project.
  if (namn.isEmpty() || Vard().Tillstand().FilBas.isEmpty()) return;
  SattKatalog(anvandarfil_, namn.toStdString(), ProjektKatalog().toStdString());
}

void FilhanteringSida::RedigeraUserButtonClick() {
  Dialoger& d = Vard().Dialogerna();
  // The helper program is looked for in the program's own directory. If it fails to start, the
  // user gets a beep and a message.
  if (!d.StartaProgram(Kompanjon(Vard().Tillstand().ProgramKatalog, QStringLiteral("Anvreg")))) {
    d.Pip();
    d.VisaFel(QStringLiteral("Misslyckades med att starta ") + Kompanjonnamn(QStringLiteral("Anvreg")) +
              QStringLiteral(". \nFinns programmet i samma bibliotek som DUKTRON?"));
  }
}

bool FilhanteringSida::eventFilter(QObject* objekt, QEvent* e) {
  if (objekt == UserComboBox->lineEdit() && e->type() == QEvent::MouseButtonDblClick)
    Utfor(Vard().Dialogerna(), [this] { UserComboBoxDblClick(); });
  // The double-click is not consumed; the base filter still sees it.
  return Flik::eventFilter(objekt, e);
}

}  // namespace duktron::ui
