#pragma once
// The main window: five pages, the menu, the tool buttons and the path line.
// It owns the program-wide state and the dialogs, and holds the project
// commands of the file page.
#include <QLabel>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "ui/dialoger.h"
#include "ui/tillstand.h"

class QAction;
class QComboBox;
class QGroupBox;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QToolButton;

namespace duktron::ui {

class AllmIndataSida;
class TAboutBox;
class TChooseDirForm;

// What the program is started with. The program entry fills it from the
// system; tests choose every part.
struct Startval {
  QString programKatalog;  // folder of the program file
  QString anvandarfil;     // the user file; empty: beside the program (or app data)
  bool decimalPunkt = true;
  QStringList argument;  // command-line arguments after the program name
};

// The path line: the whole path, shortened in the middle when the window is
// too narrow for it.
class SokvagEtikett : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
};

class TForm1 : public QMainWindow {
  Q_OBJECT
 public:
  // The pages, in their order.
  enum Sida { Filhantering = 0, AllmIndata, StrackInmatning, Kalkyl, Granska };

  TForm1(const Startval& val, Dialoger& dialoger, QWidget* foralder = nullptr);
  ~TForm1() override;

  Programtillstand& Tillstand() { return t_; }
  AllmIndataSida* Allm() const { return allm_; }
  TChooseDirForm* ChooseDirForm() const { return dirForm_; }
  TAboutBox* AboutBox() const { return aboutBox_; }
  QString Anvandarfil() const { return anvandarfil_; }
  Sida AktivSida() const { return aktivSida_; }
  // Shows a page without its leave and entry rules, as the program itself
  // switches pages.
  void VisaSida(Sida sida);

  QString ManualFil;

  // Window events.
  void FormActivate();
  void PageControl1Changing();
  void PageControl1Change();
  void AvslutaClick();
  void Manual1Click();
  void Om1Click();
  void KonverteringsButtonClick();

  // Projects.
  void NyFilButtonClick();
  void FilValKontroll();
  void ResetDialog();
  void NollstaelBlanket(bool skriv = true);
  void NollstaelGrid1();
  void Uppfriska();
  void UppfriskaIndata();
  void SkallSparaTest();
  void SaveAsButtonClick();
  void RaderaFilButtonClick();
  void RaderBiblButtonClick();

  // Users.
  void NyAnvButtonClick();
  void UserComboBoxClick();
  void UserComboBoxDblClick();
  void UserInfoUpDate();
  void RedigeraUserButtonClick();

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* objekt, QEvent* e) override;

 private:
  void FormCreate(const Startval& val);
  void ByggFonster();
  QWidget* ByggFilhantering();
  void ByggMeny();
  void Koppla(QPushButton* knapp, void (TForm1::*handling)());
  void Koppla(QAction* val, void (TForm1::*handling)());
  void SidaBytt(int index);
  // Runs a store before the screen changes; false when the change must wait.
  bool SparaForeByte(const std::function<void()>& spara);
  void SattProjektkommandon(bool pa);
  void VisaSokvag();
  void StangProjekt();
  void LasAnvandarfil();
  QString ProjektKatalog() const;
  QString Kompanjon(const QString& namn) const;

  Programtillstand t_;
  Dialoger& dialoger_;
  QString anvandarfil_;
  QString oppnaKatalog_;  // initial folder of the project dialog
  QString oppnaFilnamn_;  // its preset file name
  Sida aktivSida_ = Filhantering;
  bool sidbyteSjalv_ = false;
  bool stangUtanSparande_ = false;

  AllmIndataSida* allm_ = nullptr;
  TChooseDirForm* dirForm_ = nullptr;
  TAboutBox* aboutBox_ = nullptr;

 public:
  // Controls the other windows and the tests reach by name.
  QTabWidget* PageControl1 = nullptr;
  SokvagEtikett* Sokvag = nullptr;
  QToolButton* SearchFelSpeedButton = nullptr;
  QToolButton* VisaFelSpeedButton1 = nullptr;
  QToolButton* Avsluta = nullptr;
  QComboBox* UserComboBox = nullptr;
  QPushButton* NyAnvButton = nullptr;
  QPushButton* RedigeraUserButton = nullptr;
  QPushButton* NyFilButton = nullptr;
  QPushButton* SaveAsButton = nullptr;
  QPushButton* KopieraInFil = nullptr;
  QPushButton* RaderaFilButton = nullptr;
  QPushButton* RaderBiblButton = nullptr;
  QPushButton* KonverteringsButton = nullptr;
  QSpinBox* TextStorlek = nullptr;
  QSpinBox* RadAvst = nullptr;
  QLabel* Pixels = nullptr;
  QTableWidget* Kanaldata = nullptr;
  QAction* MenuSparaSom = nullptr;
  QAction* MenuKopieraIn = nullptr;
  QAction* MenuSok = nullptr;
  QAction* MenuVisa = nullptr;
};

}  // namespace duktron::ui
