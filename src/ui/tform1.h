#pragma once
// The main window: five pages, the menu, the tool buttons and the path line.
// It owns the program-wide state and the dialogs, registers the pages and
// asks them what to do, and holds the project commands (the file page's
// buttons and the menu share them).
#include <QLabel>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "data/klocka.h"
#include "actions/angra.h"
#include "actions/projektinstallningar.h"
#include "actions/projektlager.h"
#include "reports/utskrift.h"
#include "ui/dialoger.h"
#include "ui/flik.h"
#include "ui/senaste.h"
#include "ui/tillstand.h"

class QAction;
class QPrinter;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace duktron::ui {

class AllmIndataSida;
class Dimensioneringsdialog;
class FilhanteringSida;
class GranskaSida;
class KalkylSida;
class StrackInmatningSida;
class TAboutBox;
class TChooseDirForm;
class TForm2;
class Utskriftsknappar;
class TSubBox;
class TStrakDlg;

// What the program is started with. The program entry fills it from the
// system; tests choose every part.
struct Startval {
  QString programKatalog;  // folder of the program file
  QString anvandarfil;     // the user file; empty: beside the program (or app data)
  bool decimalPunkt = true;
  QStringList argument;  // command-line arguments after the program name
  // Today's date; empty: the computer's clock in the system's date form.
  const Klocka* klocka = nullptr;
  // The printer the reports go to; empty: the system's default printer, or
  // a PDF writer on a system without one. Tests hand in a PDF writer.
  std::function<std::unique_ptr<QPrinter>()> skrivare;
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

class TForm1 : public QMainWindow, public Sidvard {
  Q_OBJECT
 public:
  // The pages, in their order.
  enum Sida { Filhantering = 0, AllmIndata, StrackInmatning, Kalkyl, Granska };

  TForm1(const Startval& val, Dialoger& dialoger, QWidget* foralder = nullptr);
  ~TForm1() override;

  Programtillstand& Tillstand() override { return t_; }
  Dialoger& Dialogerna() override { return dialoger_; }
  AllmIndataSida* Allm() const override { return allm_; }
  FilhanteringSida* Fil() const { return fil_; }
  StrackInmatningSida* Strack() const override { return strack_; }
  KalkylSida* Kalk() const override { return kalkyl_; }
  GranskaSida* Gransk() const override { return granska_; }
  TForm2& Felfonster() override { return *felForm_; }
  TChooseDirForm* ChooseDirForm() const { return dirForm_; }
  TAboutBox* AboutBox() const { return aboutBox_; }
  TSubBox* SubBox() const { return subBox_; }
  QString Anvandarfil() const;
  Sida AktivSida() const { return aktivSida_; }
  // Shows a page without its leave and entry rules, as the program itself
  // switches pages.
  void VisaSida(Sida sida);

  // The printer of every report, made when it is first needed.
  QPrinter& Skrivare();
  // What the reports take from the pages: roughness texts, make and unit of
  // the general page, text size and spacing of the file page, the path option.
  rapport::Utskriftsval Utskriftsval() const;
  void VisaSida(Flik& sida) override;
  void BytTillSida(Flik& sida) override;
  TStrakDlg& StrakDlg() override { return *strakDlg_; }

  QString ManualFil;

  // Window events.
  void FormActivate();
  // The size changes: the review grid's columns, then the layout of the pages.
  void FormResize();
  // The minimum size is applied: as FormResize, then the tab widths.
  void FormConstrainedResize();
  // Places and sizes the controls of the pages and their fonts as fractions
  // of the window and the page, so that the pages fill the window.
  void Omskalning();
  void KolumnBreddOmVisad();
  void PageControl1Changing();
  void PageControl1Change();
  void AvslutaClick();
  void Manual1Click();
  void Om1Click();
  void KonverteringsButtonClick();
  // What "Konvertering" says when no converter lies beside the program.
  static QString Konverteringstext();

  // Projects.
  void NyFilButtonClick() override;
  bool AndratUnder(const AndratFel& e) override;
  void Andring(const QString& text, const std::function<void()>& andring,
               bool fortsattning = false) override;

  // Undo and redo ("&Ångra", Ctrl+Z; "&Gör om", Ctrl+Y) of the changes this
  // session stored in the project: pending edits are stored first (and so
  // are what an undo takes back first); the pages then show the project as
  // restored, and the status bar says what was undone.
  void AngraClick();
  void GorOmClick();
  const Angrahistorik& Historik() const { return angra_; }
  // A message in the status bar, until the next one.
  void Status(const QString& text);
  void SattProjektdialog(const QString& katalog, bool glomFilnamn) override;
  void FilValKontroll();
  void ResetDialog();
  // Blanks the section editor.
  void NollstaelBlanket();
  void NollstaelGrid1();
  void Uppfriska() override;
  void UppfriskaIndata();
  void SkallSparaTest();
  void SaveAsButtonClick();
  // "Importera CSV...": a network from a spreadsheet's CSV file, into the
  // open project (replacing its sections, after a question) or, without
  // one, into a project the designer names (created when new); the rules
  // and messages are duktron-cli import's. An import into the open project
  // is a step to undo.
  void ImporteraCsvClick();
  // "Exportera CSV..." and "Exportera CSV för kalkylprogram...": the
  // sections as duktron-cli export writes them, plain or for a Swedish
  // spreadsheet.
  void ExporteraCsvClick();
  void ExporteraCsvKalkylClick();
  // "Senaste projekt": the projects opened last, newest first.
  const SenasteProjekt& Senaste() const { return senaste_; }
  void OppnaSenaste(const QString& filBas);
  void RaderaFilButtonClick();
  void RaderBiblButtonClick();

  // Copying sections in bulk: the multi-copy dialog ("&Multisträckor" on
  // the section page) and the copy-in of another project ("Kopiera In
  // Fil"); afterwards the editor shows the last section.
  void SubRutinButtonClick();
  void KopieraInFilClick();
  void LaddaOmEditorn();

  // Errors: the check with its window ("Sök Fel"), the window alone
  // ("Visa Fel"), and the jump from an error to its section.
  void SearchFelSpeedButtonClick();
  void SearchFel();
  void VisaFelSpeedButton1Click() { VisaFel(); }
  void VisaFel();
  void FelAendra();

  // Duct sizing: "&Dimensionera..." of the section page and the calculation
  // page. A network the check refuses shows its findings as "Sök Fel" does;
  // after new sizes are written the calculation is offered at once.
  void DimensioneraClick();
  Dimensioneringsdialog* DimDialog() const { return dimDialog_; }

  // The general record <-> the pages.
  Allmanpost LasAllman() override;
  // Stores the general record and the settings the page edits, as one store.
  void SparaAllmIndata() override;
  void HamtaAllmIndata();
  // The project's settings to the state and the general page; a settings
  // file that cannot be used is said, and the defaults stand in.
  void LasInInstallningar(const Projekt& p);
  // Whether the results on disk are current, as the general record says.
  void LasBerKlar() override;
  // The section editor <-> the section file.
  void LaesFraanStrackFil() override;

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* objekt, QEvent* e) override;

 private:
  void FormCreate(const Startval& val);
  void HamtaAllmIndata(const Allmanpost& a);
  void ByggFonster();
  template <class T>
  T* LaggTill(T* sida);
  Flik* AktivFlik() const;
  void ByggMeny();
  void Koppla(QPushButton* knapp, void (TForm1::*handling)());
  void Koppla(QAction* val, void (TForm1::*handling)());
  void Koppla(QToolButton* knapp, void (TForm1::*handling)());
  void SidaBytt(int index);
  // Runs a store before the screen changes; false when the change must wait.
  bool SparaForeByte(const std::function<void()>& spara);
  void SattProjektkommandon(bool pa);
  void VisaSokvag();
  void StangProjekt();
  QString ProjektKatalog() const;
  // After the project's files were replaced under the window (undo, redo,
  // another program): every page shows them as they now are.
  void LasInProjektetIgen();
  // Opens (or creates) the project `fil` names, as a choice in the project
  // dialog does.
  void OppnaProjekt(const QString& fil);
  void ExporteraCsv(bool kalkylprogram);
  void VisaSenaste();
  // "Textstorlek: fast" chosen (remembered beside the user file).
  void SattTextFast(bool fast);
  QString Visningsfil() const;
  void AngraEllerGorOm(bool angra);
  void VisaAngraval();

  Programtillstand t_;
  Dialoger& dialoger_;
  Systemdatum systemklocka_;
  const Klocka& klocka_;
  Projektlager lager_;
  Angrahistorik angra_;
  SenasteProjekt senaste_;
  bool revisionsstampel_ = false;  // the store that stamps the revision date
  bool textFast_ = false;          // "Textstorlek: fast"
  QString anvandarfil_;            // where the window keeps its user data
  QString rubrik_;        // the caption without a project
  QString oppnaKatalog_;  // initial folder of the project dialog
  QString oppnaFilnamn_;  // its preset file name
  Sida aktivSida_ = Filhantering;
  bool sidbyteSjalv_ = false;
  bool stangUtanSparande_ = false;
  bool kolumnBreddVantar_ = false;

  std::vector<Flik*> sidor_;  // in tab order
  FilhanteringSida* fil_ = nullptr;
  AllmIndataSida* allm_ = nullptr;
  StrackInmatningSida* strack_ = nullptr;
  KalkylSida* kalkyl_ = nullptr;
  GranskaSida* granska_ = nullptr;
  TChooseDirForm* dirForm_ = nullptr;
  TAboutBox* aboutBox_ = nullptr;
  TForm2* felForm_ = nullptr;
  void KopplaUtskrift();
  Utskriftsknappar& Utskrift();
  std::function<std::unique_ptr<QPrinter>()> nySkrivare_;
  std::unique_ptr<QPrinter> skrivare_;
  std::unique_ptr<Utskriftsknappar> utskrift_;
  TSubBox* subBox_ = nullptr;
  TStrakDlg* strakDlg_ = nullptr;
  void KopplaDimensionering();
  Dimensioneringsdialog* dimDialog_ = nullptr;

 public:
  // Controls the other windows and the tests reach by name.
  QTabWidget* PageControl1 = nullptr;
  SokvagEtikett* Sokvag = nullptr;
  QToolButton* SearchFelSpeedButton = nullptr;
  QToolButton* VisaFelSpeedButton1 = nullptr;
  QToolButton* Avsluta = nullptr;
  QAction* MenuSparaSom = nullptr;
  QAction* MenuKopieraIn = nullptr;
  QAction* MenuSok = nullptr;
  QAction* MenuVisa = nullptr;
  QMenu* MenuSenaste = nullptr;
  QAction* MenuImporteraCsv = nullptr;
  QAction* MenuExporteraCsv = nullptr;
  QAction* MenuExporteraCsvKalkyl = nullptr;
  QAction* TextFoljerFonstret = nullptr;
  QAction* TextFast = nullptr;
  QAction* MenuAngra = nullptr;
  QAction* MenuGorOm = nullptr;
};

}  // namespace duktron::ui
