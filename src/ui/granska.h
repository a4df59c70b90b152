#pragma once
// The page "Granska Indata o Resultat": the whole network in one grid, as
// input or as results, optionally only the dimensioning path and optionally
// from the flow-adapted file; the flow balance per terminal; the material
// list in a second grid laid over the first. Everything is read anew from
// the project files each time a listing is chosen.
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/projektbild.h"
#include "design/varningar.h"
#include "ui/flik.h"
#include "ui/listningsmodell.h"
#include "ui/utskriftsknappar.h"

class QCheckBox;
class QLabel;
class QTableWidget;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTableView;
class QToolButton;

namespace duktron::ui {

class SchemaVy;

// Lines the status memo shows without scrolling. It holds the state of the
// results and the leakage (the first two lines), the result summary, then
// the tightness of circular and of rectangular ducts, the leakage at the
// test pressure and the fan power; the rest is reached by scrolling.
inline constexpr int kMemoRader = 6;

class GranskaSida : public Flik {
  Q_OBJECT
 public:
  explicit GranskaSida(QWidget* foralder = nullptr);

  QString Rubrik() const override { return QStringLiteral("Granska Indata o Resultat"); }
  // Entering the page: a listing is chosen and built from the files.
  void Visas() override;
  void ProjektValt() override;
  void ProjektStangt() override;

  // What the section grid shows.
  enum class Vy { Ingen, Indata, Resultat, DonRum };
  Vy Visad() const { return vy_; }

  // The handlers of the page's controls.
  void IndatListButtonClick();
  void ResultListButtonClick();
  void DimWayCheckBoxClick();
  void FlowBalansCheckBoxClick();
  void FlowBalansDonClick();
  void MtrlCheckBoxValClick();
  // Rows are counted as on screen, the head rows included.
  void StringGrid1Click(int rad, int kol);
  void StringGrid1DblClick(int rad);
  void StringGrid1Exit();
  void StringGrid2DblClick();
  void SoekSpeedButtonClick();
  // "Schema": the network as a drawing over the grids, of the file the
  // listings show; pressed again, the grids come back.
  void SchemaButtonClick();
  bool SchemaVisas() const;

  // The routines behind them.
  void GranskaFiler();
  void GranskaRealFlowFiler();
  void VisaFlowBalansDon();
  void KolumnBredd();
  void PrintHint();
  // Empties the section grid: its heads stay, one blank row below them.
  void NollstaelGrid1();

  // "Flödesbalans" unticked from elsewhere (a new calculation removed the
  // flow-adapted file, another project was chosen).
  void AvmarkeraFlodesbalans();

  // The grid row shown at the top, and scrolling so that `rad` is.
  int ForstaSynligaRad() const;
  void RullaTill(int rad);
  // What the print, preview and PDF buttons print: the listing shown and
  // the ticks that choose among the reports.
  Granskningsval Utskriftslage() const;

  // The memo's size for its font: every line in sight, the first whole.
  void AnpassaMemo();
  QString MemoRad(int rad) const;
  void SattMemoRad(int rad, const QString& text);

  // ------------------------------------------------ design checks
  // "&Varningar": the warnings of the listed network in a list under the
  // grid; pressed again, the list goes. The result grid marks the sections
  // that have warnings whether the list is shown or not.
  void VarningButtonClick();
  // Row `rad` of the list (0 = the first warning) double-clicked: its
  // section in the editor.
  void VarningGridDblClick(int rad);
  const std::vector<Varning>& Varningarna() const { return varningar_; }

  // The section search of the "&Sök" button: the index of the section the
  // designer asked for, or nothing when the search was cancelled or found
  // nothing. Set by the window.
  std::function<std::optional<int>()> SokStracka;

  // The grid row that was first visible when the full listing was left.
  int GranskaTopRad = 0;

  QRadioButton* IndatListButton = nullptr;
  QRadioButton* ResultListButton = nullptr;
  QRadioButton* FlowBalansDon = nullptr;
  QCheckBox* DimWayCheckBox = nullptr;
  QCheckBox* FlowBalansCheckBox = nullptr;
  QCheckBox* MtrlCheckBoxVal = nullptr;
  // The balancing protocol is what the print buttons print; with valid results only.
  QCheckBox* InjusteringCheckBox = nullptr;
  QToolButton* SoekSpeedButton = nullptr;
  QToolButton* UtskriftButton = nullptr;
  QToolButton* ForhandsgranskaButton = nullptr;
  QToolButton* SparaPdfButton = nullptr;
  QToolButton* SchemaButton = nullptr;
  SchemaVy* Schema = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QLineEdit* Info = nullptr;
  QTableView* StringGrid1 = nullptr;
  QTableView* StringGrid2 = nullptr;
  Listningsmodell* Modell = nullptr;   // StringGrid1
  Listningsmodell* Material = nullptr;  // StringGrid2
  QToolButton* VarningButton = nullptr;
  QWidget* VarningPanel = nullptr;
  QLabel* VarningRubrik = nullptr;
  QTableWidget* VarningGrid = nullptr;

 protected:
  bool eventFilter(QObject* objekt, QEvent* e) override;

 private:
  void Bygg();
  // A listing button: heads, widths, then the sections from the files.
  void ByggListning(Vy vy);
  void Fyll(bool flodesanpassad);
  // The heads of a section listing (VisaIndataGrid, VisaResultatGrid).
  Listning Huvuden(Vy vy) const;
  void VisaFlowBalansGrid();
  // The options no listing may offer without valid results.
  void AvmarkeraVal(bool flodesbalansOcksa);
  void SattDimVag(bool pa);
  void DoljMaterial();
  bool M3h() const;
  int Text(const QString& text) const;
  int Reserv(const QTableView* grid) const;
  void PlaceraMaterial();
  // The drawing lies over the section grid, as the material list does.
  void PlaceraSchema();
  void LamnaSchema();
  // The warnings of a snapshot's network (the listed file's), and how the
  // panel and the result grid show them.
  void RaknaVarningar(const Projektbild& bild, bool flodesanpassad);
  void VisaVarningar();
  void MarkeraVarningar();
  // The memo's lines on the tightness, the leakage at the test pressure and
  // the fan power, for valid results.
  void TathetsRader(const Projektbild& bild, bool flodesanpassad);
  QStringList memo_ = QStringList(kMemoRader, QString());
  std::vector<Varning> varningar_;
  bool varningarGiltiga_ = false;  // computed from valid results
  bool varningarAnpassat_ = false;  // of the flow-adapted file
  // The start number of the section on each row of the listing below its heads.
  std::vector<std::string> startNr_;
  Vy vy_ = Vy::Ingen;
  int breddar_ = 0;  // rounds of KolumnBredd widening the window, one inside the other
};

}  // namespace duktron::ui
