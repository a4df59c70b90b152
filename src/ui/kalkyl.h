#pragma once
// The page "Beräkning": the input check, the calculation and the reports
// ticked for it, and the flow adaptation when a damper cannot be balanced.
// Two status lines tell what is going on; each text is painted before the
// step it names starts, since the work runs on the window's own thread.
#include <QString>
#include <filesystem>
#include <functional>
#include <optional>

#include "check/kontroll.h"
#include "data/installningar.h"
#include "reports/utskrift.h"
#include "ui/flik.h"
#include "ui/sammanfattning.h"

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace duktron::ui {

class Granserdialog;

class KalkylSida : public Flik {
  Q_OBJECT
 public:
  explicit KalkylSida(QWidget* foralder = nullptr);

  QString Rubrik() const override { return QStringLiteral("Beräkning"); }
  // Entering the page empties the status lines.
  void Visas() override;
  // Nothing on this page is general data; what is pending is whether the
  // stored results are current, which the general record knows.
  void SparaAndringar() override;
  void ProjektValt() override;
  void ProjektStangt() override {
    AvaktiveraAnpassning();
    VisaMetod();
  }

  void BeraeknaClick();
  void RealFlowButtonClick();

  // The input check of the project, with its status line; the error window
  // closes first. Also "Sök Fel" runs it.
  Kontrollutfall KontrolleraIndata();
  // "&Anpassa flöde" and its limit wait for a calculation that needs them.
  void AvaktiveraAnpassning();

  // A status text, painted at once.
  void SattAktion(const QString& text);
  void SattIteration(const QString& text);

  // Prints a report of the section file after the calculation, without a
  // question (set by the window). Returns the file it became when the
  // system has no printer.
  std::function<std::optional<std::filesystem::path>(rapport::Rapport rapport)> SkrivRapport;

  QGroupBox* GroupBox16 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QCheckBox* CheckBox2 = nullptr;
  QCheckBox* MtrlCheckBox = nullptr;
  QCheckBox* SchemaCheckBox = nullptr;
  QPushButton* Beraekna = nullptr;
  QPushButton* RealFlowButton = nullptr;
  QSpinBox* MaxIteration = nullptr;
  QCheckBox* RealFlowCheckBox = nullptr;
  // The adaptation method, "Angiven" or "Exakt", kept in the settings file.
  QComboBox* AnpassningsMetod = nullptr;
  // How far the last adaptation came: iterations, pressure left, last flow change.
  QLabel* Konvergens = nullptr;
  QLabel* Aktion = nullptr;
  QLabel* Iteration = nullptr;
  // Where the reports went when the system has no printer.
  QLabel* Utskriftsfil = nullptr;
  // The key results of the last run (or of the stored results on entry).
  QLabel* Sammanfattning = nullptr;
  // Shows the summary of the project's stored results: the normal network,
  // or the flow-adapted one when `flodesanpassad`. Returns it.
  Resultatsammanfattning VisaSammanfattning(bool flodesanpassad = false);

  // ------------------------------------------------ design checks and sizing
  // "&Gränser och byggnadstyp...": the limits of the design checks, the
  // building type and the fan efficiency, stored in the project's settings
  // at OK.
  void GranserClick();
  // "&Dimensionera...": the sizing dialog, which the window runs for this
  // page and the section page alike.
  std::function<void()> Dimensionering;
  QGroupBox* DimensioneringGroupBox = nullptr;
  QPushButton* DimensioneraButton = nullptr;
  QPushButton* GranserButton = nullptr;
  Granserdialog* Granser = nullptr;  // made when first asked for

 private:
  void ByggDimensionering(QBoxLayout* yttre);
  void Bygg();
  void Skriv(rapport::Rapport rapport, const QString& pagar, const QString& klar);
  // The method choice: shown from the window's settings, stored on a change.
  void VisaMetod();
  void MetodValt();
  // One adaptation with `metod`, its outcome on the page.
  void Anpassa(Anpassningsmetod metod);
};

}  // namespace duktron::ui
