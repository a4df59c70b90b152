#pragma once
// The page "Allmänna indata": the project's general record on screen, and
// the transfer between the page and the record.
#include <QString>
#include <QWidget>
#include <optional>
#include <string>

#include "ui/dialoger.h"
#include "data/installningar.h"
#include "ui/flik.h"
#include "ui/radiogrupp.h"
#include "ui/tillstand.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace duktron::ui {

// Circular-duct makes in the order of the make list.
inline constexpr int kLindab = 0;
inline constexpr int kVeloduct = 1;

class AllmIndataSida : public Flik {
  Q_OBJECT
 public:
  AllmIndataSida(Programtillstand& tillstand, Dialoger& dialoger, QWidget* foralder = nullptr);

  // Once the window is built: the make and the air data as the page opens.
  void Koppla();

  QString Rubrik() const override { return QStringLiteral("Allmänna indata"); }
  void Visas() override;
  void Lamnas() override { AvslutaRedigering(); }
  void SparaAndringar() override;
  // General record -> page (the make only when the record names one).
  void VisaAllman(const Allmanpost& a) override;
  // Page -> general record. Every number is converted before anything is
  // set, so a field without a number leaves the record as it was.
  void SparaIAllman(Allmanpost& a) override;
  // The settings the page edits: the leakage factors and the tightness
  // classes they were chosen as.
  void VisaInstallningar(const Projektinstallningar& in);
  void SparaIInstallningar(Projektinstallningar& in);
  // A record that names no make (older versions): asks which one the
  // project uses. The answer is to be stored at once.
  void FragaFabrikat();
  // Fills the make table for the chosen make. Edits are marked and results
  // made stale only when the make differs from the one the table was last
  // filled for.
  void FabrikatChange();
  // Density and viscosity from the air temperature.
  void LuftDataBer();
  void UppfriskaIndata();

  // The exits of the number fields: the separator becomes the system's.
  void DensitetExit() { Normalisera(Densitet); }
  void ViskositetExit() { Normalisera(Viskositet); }
  void YtrahetKanalExit() { Normalisera(YtrahetKanal); }
  void YtrahetIsolExit() { Normalisera(YtrahetIsol); }
  void LaeckFaktorCirkExit() { Normalisera(LaeckFaktorCirk); }
  void LaeckFaktorRektExit() { Normalisera(LaeckFaktorRekt); }
  void GroupBox4Exit();
  // What leaving the page does to its fields before it is stored: the six
  // exits, and the air data when the temperature was being edited.
  void AvslutaRedigering();
  // The main window became active again.
  void Aktiverad();

  // A new project: created `idag`, no revision date, no system, the second make.
  void ForberedNyttProjekt(const QString& idag);
  // What a new project's general record holds besides the page's fields.
  static void NyttProjektsAllman(Allmanpost& a, const QString& idag);

  void RadioGroupEnhetClick();
  void RadioGroupSystemClick();
  void CheckBoxEgnaDataClick();
  // A class chosen beside a factor: the field shows the class's factor
  // ("eget värde" leaves the number to the designer). A factor typed: the
  // choice shows its class, or "eget värde".
  void TathetCirkChange() { TathetValt(TathetCirk, LaeckFaktorCirk); }
  void TathetRektChange() { TathetValt(TathetRekt, LaeckFaktorRekt); }
  void TextStorlekChange() { tillstand_.SkallSparas = true; }
  void LuftTempChange() { tillstand_.SkallSparas = true; }

  bool SystemValt() const { return RadioGroupSystem->ItemIndex() >= 0; }
  bool EnhetLs() const { return RadioGroupEnhet->ItemIndex() == 0; }
  int ValtFabrikat() const;
  QString YtrahetKanalText() const;
  QString YtrahetIsolText() const;
  void FokusAnl();

 signals:
  // The flow unit shown changed (l/s when true); the section page follows.
  void EnhetAndrad(bool ls);

 private:
  void Bygg();
  void Normalisera(QLineEdit* falt);
  void SattText(QLineEdit* falt, const QString& text);
  QString Df(const std::string& punkttext) const;
  double Tal(QLineEdit* falt, bool tomBlirNoll);
  // A text field's text; one with a control character throws KonverteringsFel.
  static std::string Text(const QLineEdit* falt);
  void FokusAndrad(QWidget* fran, QWidget* till);
  // The tightness classes beside the leakage factors.
  void ByggTathet(QGroupBox* grupp);
  void TathetValt(QComboBox* klass, QLineEdit* faktor);
  void FaktorAndrad(QComboBox* klass, QLineEdit* faktor);
  void VisaTathet(QComboBox* klass, QLineEdit* faktor, const Tathetsval& val);
  void VisaKlass(QComboBox* klass, const std::string& kod);
  // The factor the choice beside the field was last set for.
  double& SenastFaktor(const QComboBox* klass);
  // The class chosen ("" for "eget värde") when it is the class of `faktor`.
  static std::string ValdKlass(const QComboBox* klass, double faktor);
  std::optional<double> Faktor(const QLineEdit* falt) const;
  void VisaAmaNot();

  Programtillstand& tillstand_;
  Dialoger& dialoger_;
  int tabellFabrikat_ = -1;  // the make last shown or stored: a change of it is an edit
  QString EgenDensitet;
  QString EgenViskositet;
  double tathetSenast_[2] = {-1.0, -1.0};  // circular, rectangular

 public:
  // The fields, by the names the rest of the program knows them by.
  QGroupBox* GroupBox1 = nullptr;
  QLineEdit* Anl = nullptr;
  QLineEdit* Anl1 = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  QLineEdit* Sign = nullptr;
  QLineEdit* Datum = nullptr;
  QLineEdit* RevDatum = nullptr;
  RadioGrupp* RadioGroupEnhet = nullptr;
  RadioGrupp* RadioGroupSystem = nullptr;
  QLineEdit* SlutTryck = nullptr;
  QGroupBox* GroupBox4 = nullptr;
  QLineEdit* LuftTemp = nullptr;
  QCheckBox* CheckBoxEgnaData = nullptr;
  QGroupBox* GroupBoxEgnaData = nullptr;
  QLineEdit* Densitet = nullptr;
  QLineEdit* Viskositet = nullptr;
  QLineEdit* YtrahetKanal = nullptr;
  QLineEdit* YtrahetIsol = nullptr;
  QLineEdit* LaeckFaktorCirk = nullptr;
  QLineEdit* LaeckFaktorRekt = nullptr;
  QComboBox* TathetCirk = nullptr;  // the class of LaeckFaktorCirk
  QComboBox* TathetRekt = nullptr;
  QLabel* AmaNot = nullptr;  // shown while a factor is leakier than class C
  QComboBox* Fabrikat = nullptr;
  QCheckBox* BendDetaljVal = nullptr;
};

}  // namespace duktron::ui
