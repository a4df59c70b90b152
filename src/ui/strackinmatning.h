#pragma once
// The page "Sträckinmatning": the section editor. It shows one section of
// the project, the record AktStracka of the section file, stores it back,
// and moves between sections, adds and deletes them. Around the fields sit
// the aids: the transition-code box with its pictured buttons, the size
// lists, the roughness defaults, the throttling panel, the bend fields that
// follow the duct shape and the KSI calculator; and the commands that find a
// section and copy another section's data into the shown one.
//
// The fields are bound to the section record through the record's field
// table: one binding row per field says which control shows it, which
// change rule it follows and what an empty field becomes.
#include <QString>
#include <functional>
#include <vector>

#include "data/falttabell.h"
#include "data/poster.h"
#include "actions/projektlager.h"
#include "data/overgkod.h"
#include "ui/flik.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace duktron::ui {

class StrackInmatningSida : public Flik {
  Q_OBJECT
 public:
  StrackInmatningSida(Programtillstand& tillstand, Dialoger& dialoger, QWidget* foralder = nullptr);
  ~StrackInmatningSida() override;

  QString Rubrik() const override { return QStringLiteral("Sträckinmatning"); }
  void Visas() override;
  void Lamnas() override;
  void SparaAndringar() override { SparaTillStrackFil(); }
  void ProjektValt() override;
  void ProjektStangt() override;

  // ------------------------------------------------ the fields and the record
  // A field's text by its record field name ("StartNr", "Langd", "Info").
  QString Falt(const QString& namn) const;
  void SattFalt(const QString& namn, const QString& text);
  QLineEdit* Faltet(const QString& namn) const;

  // The blank values of a new section: texts empty, numbers "0", the
  // reduction factor "1" and the roughness `ytrahetKanal`.
  void Blanka(const QString& ytrahetKanal);
  // Record -> fields, in the order that lets the stored roughness win over
  // the default a dimension of another kind sets.
  void SattPost(const Sektionspost& s);
  // Fields -> record, as a store takes them: an empty field gets its
  // default (written into the field, so the designer sees it); the flow is
  // converted to l/s; the bend fields of the other duct shape are 0.
  // Throws KonverteringsFel naming the first field that holds no number;
  // then nothing is to be written.
  Sektionspost Post();

  // ------------------------------------------------ the section file
  // Section AktStracka -> the page (a blank page when the file holds none).
  void LaesFraanStrackFil();
  // The page -> section AktStracka, in one step with the general record's
  // BerKlar when the edit makes the results out of date.
  void SparaTillStrackFil();
  // Shows AktStracka in the label StrackNr; clears SkallSparas and NrAndrat.
  void Uppfriska();
  // The number check of the shown section's start and end numbers.
  void StrackNrKontroll();
  // What a command that leaves or overwrites the shown section runs first:
  // the number check when the numbers were edited, then the store. False
  // when the check failed: the command stops, and the next attempt passes.
  bool NummerPrologen();
  // ------------------------------------------------ commands
  void BlaeddraUpClick();
  void BlaeddraDownClick();
  void NyStrackaClick();
  void RaderaButtonClick();
  void StrackSoekClick();
  void KopiaStrackaClick();
  void SubRutinButtonClick();
  // The multi-copy dialog, opened by "&Multisträckor" after the number
  // check. Empty: the button does nothing more.
  std::function<void()> Multikopiering;

  // ------------------------------------------------ sizing
  // "&Dimensionera...": the number check and the store, then the sizing
  // dialog, which the window runs. Empty: the button does nothing more.
  void DimensioneraButtonClick();
  std::function<void()> Dimensionering;
  // "Låst dimension": sizing never changes the shown section. Kept in the
  // project's settings by start number and stored at once.
  void LastDimensionClick();
  // The tick as the settings have it for the start number shown.
  void VisaLastDimension();
  QCheckBox* LastDimension = nullptr;
  QPushButton* DimensioneraButton = nullptr;

  // ------------------------------------------------ field events
  void StartNrClick();
  void StartNrExit();
  void OvergkodClick();
  void OvergkodExit();
  void KodBtnClick(int knapp);
  void KodTryckClick();
  void KodSugClick();
  void DimensionClick();
  void DimensionEnter();
  void DimensionExit();
  void DimensionsValEnter();
  void MaterialValBoxClick();
  void DimValListBox1Click(const QString& storlek);
  void LaesInDim();
  void IsoleringExit();
  void YtrahetExit();
  void RedFaktExit();
  void SpjallClick();
  void PanelMinMaxStrypExit();
  void BendPanelExit();
  // The general page's "Detaljerad mängdning av böjar" was clicked.
  void BendDetaljValClick();
  // Bends counted per angle (the general page's tick): the counts shown, the
  // sums worked out from them and no longer typed.
  void VisaBojdetaljer(bool pa);
  bool BojarIDetalj() const;
  void RaderaBojInfo();
  // "Ändring av sträcka 3 (2 - 1)": a step to undo, named by the section.
  static QString Strackatext(const QString& vad, int index, const Sektionspost& s);
  void KSIkalkClick();
  // "Använd": the calculator's result into the section's KSI.
  void AnvandKSIClick();
  // The flow unit chosen on the general page (l/s when true).
  void EnhetAndrad(bool ls);

  // The kind of duct whose sizes the list shows: "Cirk", "Rekt" or empty.
  QString DimTyp;
  // The last single-section copy, forgotten when a project is chosen.
  int SenastKopierad = 0;
  QString SenastStart;
  QString SenastSlut;

  // ------------------------------------------------ controls
  QFrame* Panel5 = nullptr;  // the input panel
  QFrame* Panel2 = nullptr;  // the command column
  QLineEdit* StartNr = nullptr;
  QLineEdit* SlutNr = nullptr;
  QLineEdit* Spjall = nullptr;
  QLineEdit* Dimension = nullptr;
  QLineEdit* Overgkod = nullptr;
  QLineEdit* Langd = nullptr;
  QLineEdit* Flode = nullptr;
  QLineEdit* RedFakt = nullptr;
  QLineEdit* Specmotst = nullptr;
  QLineEdit* KSI = nullptr;
  QLineEdit* Isolering = nullptr;
  QLineEdit* Ytrahet = nullptr;
  QLineEdit* CirkBoj = nullptr;
  QLineEdit* RektHard = nullptr;
  QLineEdit* RektMjuk = nullptr;
  QLineEdit* CrdBoj90 = nullptr;
  QLineEdit* CrdBoj45 = nullptr;
  QLineEdit* CrdBoj30 = nullptr;
  QLineEdit* RektHard90 = nullptr;
  QLineEdit* RektHard45 = nullptr;
  QLineEdit* RektHard30 = nullptr;
  QLineEdit* RektMjuk90 = nullptr;
  QLineEdit* RektMjuk45 = nullptr;
  QLineEdit* RektMjuk30 = nullptr;
  QLineEdit* MaskEditMinStryp = nullptr;
  QLineEdit* MaskEditMaxStryp = nullptr;
  QLineEdit* InfoEdit = nullptr;
  QLabel* InfoStracka = nullptr;
  QLabel* Label17 = nullptr;  // "Flöde" and the flow unit
  QLabel* Label30 = nullptr;  // the flow unit of the KSI calculator
  QLabel* CirkBojLabel = nullptr;
  QLabel* RektHardLabel = nullptr;
  QLabel* RektMjukLabel = nullptr;
  QGroupBox* BojarGroupBox = nullptr;
  QGroupBox* MotstandGroupBox = nullptr;
  QFrame* PanelInfo = nullptr;

  QGroupBox* KodBox = nullptr;
  QRadioButton* KodTryck = nullptr;
  QRadioButton* KodSug = nullptr;
  QToolButton* KodBtn[kAntalOvergangselement] = {};
  QButtonGroup* KodGrupp = nullptr;
  QGroupBox* DimensionsVal = nullptr;
  QComboBox* MaterialValBox = nullptr;
  QListWidget* DimValListBox1 = nullptr;
  QFrame* PanelMinMaxStryp = nullptr;
  QFrame* BendPanel = nullptr;
  QFrame* CirkBojPanel = nullptr;
  QFrame* RektBojPanel = nullptr;
  QGroupBox* KalkKSIGroupBox = nullptr;
  QLineEdit* KSIkalk = nullptr;
  QLineEdit* LiterPerSekKSI = nullptr;
  QLineEdit* TryckPaKSI = nullptr;
  QLineEdit* DimensionKSI = nullptr;
  QPushButton* AnvandKSI = nullptr;

  // The command column.
  QLabel* StrackNr = nullptr;
  QLabel* Label16 = nullptr;  // the most sections, under "Max."
  QPushButton* StrackSoek = nullptr;
  QToolButton* BlaeddraUp = nullptr;
  QToolButton* BlaeddraDown = nullptr;
  QPushButton* KopiaStracka = nullptr;
  QPushButton* SubRutinButton = nullptr;
  QPushButton* RaderaButton = nullptr;
  QPushButton* NyStracka = nullptr;

 protected:
  bool eventFilter(QObject* objekt, QEvent* handelse) override;

 private:
  void Bygg();
  void ByggKommandon();
  void ByggDimensionering();
  void ByggHjalpmedel();
  void Koppla();
  void PlaceraHjalpmedel();
  void FokusAndrad(QWidget* fran, QWidget* till);
  void Lamna(QWidget* fran, QWidget* till);
  void Ga(QWidget* till);
  void Klick(QWidget* falt);

  // Reads section `index` and shows it; AktStracka moves only when the read
  // succeeded, so a failing read never leaves the page over another section.
  void LaddaSektion(int index);
  void DolKodBox();
  // Runs the exit rules of the field that has the focus, as leaving it would
  // (a command started from the keyboard leaves the focus where it was).
  void AvslutaFalt();
  // Puts the focus into StartNr after a command: the field left is already
  // done with, and the section now shown is not its to check.
  void FokusStartNr();
  bool ProjektValtMeddelande(const QString& text);
  void Bladdra(int steg, const QString& utanProjekt);
  Projekt Projektet() const;
  QString Df(const std::string& punkttext) const;
  bool EnhetLs() const;
  QString YtrahetKanalText() const;
  QString YtrahetIsolText() const;
  void SattKodSida(bool sug);
  void RitaKodknappar();
  void VisaBojfalt(bool rektangular);
  void SkrivKod(int kod);
  void SattTextOmAndrad(QLineEdit* falt, const QString& text);

  void LangdChange();
  void StartNrChange();
  void DimensionChange();
  void SpjallChange();
  // The throttling fields shown for a damper in a duct of a valid size.
  void VisaStrypfalt();
  void BojvinkelChange(QLineEdit* falt);

  Programtillstand& t_;
  Dialoger& d_;
  std::vector<QLineEdit*> falt_;  // one per binding row, in its order
  bool kodSidaSug_ = false;       // the pictures drawn for the suction side
  bool egenFokus_ = false;        // the page itself moves the focus after a command
  // The section as loaded and the texts it was shown with: a number the
  // designer left as shown keeps its stored value, rather than the value of
  // its rounded text (a KSI of 1.25 is shown as 1.2).
  Sektionspost laddad_;
  std::vector<QString> laddadText_;
  bool laddadLs_ = true;
  // A section is being put on the page: its fields change, nobody typed.
  bool laddar_ = false;
  struct Laddning {
    explicit Laddning(bool& flagga) : flagga_(flagga), fore_(flagga) { flagga_ = true; }
    ~Laddning() { flagga_ = fore_; }
    bool& flagga_;
    bool fore_;
  };
  Projektlager lager_;
};

}  // namespace duktron::ui
