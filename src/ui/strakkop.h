#pragma once
// The section search dialog "Kopiera / Sök Sträcka" and its routine. One
// modal dialog finds a section by its index or by its start and end numbers
// for three commands: go to a section in the editor, scroll the review grid
// to it, and copy another section's data into the shown one. The commands
// differ only in what they do with the index found.
//
// Use, from any page:
//     const int k = dlg.SokStracka(dialoger, tillstand, "Sök sträcka");
//     if (k > 0) ... section k ...
// or, to prefill the fields first (the copy command does):
//     dlg.setWindowTitle(...); dlg.Toem(); dlg.StrackNr->setEditText(...);
//     dlg.DialogBoxRutin(dialoger, tillstand);
//     if (dlg.SokFunnen) k = dlg.Index(tillstand);
#include <QComboBox>
#include <QDialog>
#include <QString>

#include "data/poster.h"
#include "ui/dialoger.h"
#include "ui/tillstand.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace duktron::ui {

// A combo box in one of two styles: simple (a typing field without a list
// button) or drop-down (a typing field with a list to choose from).
class Sokfalt : public QComboBox {
  Q_OBJECT
 public:
  explicit Sokfalt(QWidget* foralder = nullptr);
  void SattEnkel(bool enkel);
  bool Enkel() const { return enkel_; }
  // The typed or chosen text.
  QString Text() const { return currentText(); }
  // Sets the text as the program does: the user-change handlers do not run.
  void SattText(const QString& text);
  void showPopup() override;

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 signals:
  // The user typed or chose another text (never the program).
  void AndradAvAnvandaren();

 private:
  bool enkel_ = true;
};

class TStrakDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TStrakDlg(QWidget* foralder = nullptr);

  // Empties the three fields and their lists (the search commands start so).
  void Toem();

  // Runs the dialog as the caller prepared it (caption and fields) and
  // resolves what the user entered against the section file of the chosen
  // project. Sets SokFunnen, SokStart and SokSlut, and leaves the index in
  // StrackNr when the section was found by index or by a unique match.
  // Every showing goes through `dialoger`; Cancel in any of them ends the
  // search with SokFunnen false. Throws IOFel when the section file cannot
  // be read.
  void DialogBoxRutin(Dialoger& dialoger, const Programtillstand& t);

  // The section a successful search settled on: StrackNr's index when it
  // holds one, else the first section whose numbers are SokStart and SokSlut;
  // 0 when there is none.
  int Index(const Programtillstand& t) const;

  // Caption `rubrik`, fields emptied, dialog run: the index found, or 0 when
  // nothing was found or the user cancelled.
  int SokStracka(Dialoger& dialoger, const Programtillstand& t, const QString& rubrik);

  // The result of the last search.
  bool SokFunnen = false;
  QString SokStart;
  QString SokSlut;

  QGroupBox* StrackNrGrupp = nullptr;
  QGroupBox* NummerGrupp = nullptr;
  Sokfalt* StrackNr = nullptr;
  Sokfalt* StartNr = nullptr;
  Sokfalt* SlutNr = nullptr;
  QCheckBox* TestaString = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;
  // Every section of the project with its numbers. Choosing one puts its
  // index in StrackNr; a double click or Enter takes it at once. Typing a
  // number narrows the list to the sections whose numbers hold it.
  QTreeWidget* StrackLista = nullptr;

  // The list from the section file (element 0 is record 0).
  void FyllLista(const Sektionsfil& s);

 private:
  bool Visa(Dialoger& dialoger);
  void FiltreraLista();
  void ListanValdes(QTreeWidgetItem* post);
  bool DelSokning(Dialoger& dialoger, const Sektionsfil& s);
  void NummerSokning(Dialoger& dialoger, const Sektionsfil& s);
};

}  // namespace duktron::ui
