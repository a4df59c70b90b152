#pragma once
// One page of the main window. Each page is a class of its own that the main
// window only registers; the window asks the registered pages what to do when
// the designer switches pages, stores, or opens and closes a project, instead
// of switching over page numbers. Pages move records, not files: a page fills
// its fields from a record and gives them back into one; the window reads and
// writes the project through the project store.
#include <QString>
#include <QWidget>
#include <functional>

#include "data/poster.h"
#include "actions/projektlager.h"
#include "ui/dialoger.h"
#include "ui/tillstand.h"

namespace duktron::ui {

class AllmIndataSida;
class Flik;
class GranskaSida;
class KalkylSida;
class StrackInmatningSida;
class TForm2;
class TStrakDlg;

// What a page may ask of the main window.
class Sidvard {
 public:
  virtual ~Sidvard() = default;
  virtual Programtillstand& Tillstand() = 0;
  virtual Dialoger& Dialogerna() = 0;
  virtual AllmIndataSida* Allm() const = 0;
  virtual StrackInmatningSida* Strack() const = 0;
  virtual KalkylSida* Kalk() const = 0;
  virtual GranskaSida* Gransk() const = 0;
  // The error-list window.
  virtual TForm2& Felfonster() = 0;
  // Shows another page without its leave and entry rules.
  virtual void VisaSida(Flik& sida) = 0;
  // Switches to another page as the designer's click does: the page shown
  // stores its edits and the new page's entry rules run.
  virtual void BytTillSida(Flik& sida) = 0;
  // The section search dialog, shared by the pages that find sections.
  virtual TStrakDlg& StrakDlg() = 0;
  // The general record of the chosen project, as stored.
  virtual Allmanpost LasAllman() = 0;
  // Page -> general record of the chosen project, every page's share of it.
  virtual void SparaAllmIndata() = 0;
  // Whether the results on disk are current, read into Tillstand().Beraknad.
  virtual void LasBerKlar() = 0;
  // Section AktStracka of the section file -> the section editor, and the
  // editor repainted (clears SkallSparas and NrAndrat).
  virtual void LaesFraanStrackFil() = 0;
  virtual void Uppfriska() = 0;
  // Where the project dialog starts next; `glomFilnamn` empties its preset
  // file name.
  virtual void SattProjektdialog(const QString& katalog, bool glomFilnamn) = 0;
  // New or open project ("Ny / Öppna Fil").
  virtual void NyFilButtonClick() = 0;
  // Another program changed the project since the window read it: asks
  // whether to store over the change (true) or to read the project as it
  // now is (false: done here, the pending edits are dropped).
  virtual bool AndratUnder(const AndratFel& e) = 0;
  // Runs `andring`, a store in the chosen project, as one step the designer
  // can undo ("Ångra"), named by `text` ("Ändring av sträcka 3 (2 - 1)").
  // With `fortsattning` it belongs to the step before it.
  virtual void Andring(const QString& text, const std::function<void()>& andring,
                       bool fortsattning = false) = 0;

  // Runs a store `spara(sedd)` against the files as the window saw them;
  // when they changed under it, asks, and stores over the change or reads
  // the project anew. True when the store was made.
  template <class F>
  bool SparaOforandrat(F&& spara) {
    try {
      spara(&Tillstand().Sedd);
    } catch (const AndratFel& e) {
      if (!AndratUnder(e)) return false;
      spara(&Tillstand().Sedd);
    }
    return true;
  }

  // Section `index` in the section editor: AktStracka set, the section read
  // and repainted, the editor's page shown (without its entry rules).
  void VisaStracka(int index);
};

class Flik : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;

  // The tab's caption.
  virtual QString Rubrik() const = 0;

  // The page has just become the one shown: its entry rules run.
  virtual void Visas() {}
  // The designer leaves the page: its fields finish their editing (as their
  // exit events would) before anything is stored.
  virtual void Lamnas() {}
  // The page is shown and holds edits not yet stored: store them.
  virtual void SparaAndringar() {}

  // The share of the general record this page shows: record -> fields, and
  // fields -> record (which may fail on a field that holds no number; the
  // record is then not to be written).
  virtual void VisaAllman(const Allmanpost&) {}
  virtual void SparaIAllman(Allmanpost&) {}

  // A project was chosen (opened or created).
  virtual void ProjektValt() {}
  // The project was closed (refused, deleted, or a new one could not be
  // made): whatever the page shows of it goes.
  virtual void ProjektStangt() {}

  // Called once, when the window registers the page.
  void SattVard(Sidvard& vard) { vard_ = &vard; }

 protected:
  Sidvard& Vard() const { return *vard_; }
  // The rule most pages start with: without a chosen project the page shows
  // "Fil måste väljas före hantering av data" and does nothing more. True
  // when a project is chosen.
  bool ProjektKravs();

 private:
  Sidvard* vard_ = nullptr;
};

}  // namespace duktron::ui
