#pragma once
// The multi-copy dialog "MULTIKOPIERING - kopiera en serie sträckor": the
// marking, the series' start and end numbers and the connection point. OK
// copies the series into the project; its fields also number the sections
// of a copy-in. The copying itself is the engine's (data/multikopia.h); the
// dialog asks for the fields, tells the outcome and lets the main window
// show the error list and reload the editor.
//
// Opened modally, OK closes it. After a broken series or colliding numbers
// the main window shows it again without blocking (Visa), beside the error
// list, so that the designer changes the marking and presses OK again.
#include <QDialog>
#include <QString>
#include <functional>

#include "actions/kopiering.h"
#include "data/multikopia.h"
#include "ui/dialoger.h"
#include "ui/tillstand.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace duktron::ui {

class TSubBox : public QDialog {
  Q_OBJECT
 public:
  TSubBox(const Programtillstand& tillstand, Dialoger& dialoger, QWidget* foralder = nullptr);

  // The last multi-copy or copy-in failed: a broken series or colliding
  // numbers.
  bool SubFel = false;

  // The fields as the engine takes them.
  Subval Val() const;
  // Opening a project empties the fields and unticks the check box.
  void Tom();

  // OK: the multi-copy of the open project's series.
  void BitBtn1Click();
  // Cancel.
  void BitBtn2Click() { reject(); }
  // Shows the dialog again, without blocking the main window.
  void Visa();

  // The copy-in of the project `annan` numbered by the dialog's fields: the
  // engine's work and the messages of the numbering test. The caller shows
  // the rest (the air-data warning, the copy-in's error caption).
  Kopiering KopieraInFil(const Projekt& annan);

  // Set by the main window.
  std::function<bool()> ForeKopiering;  // shown without blocking: store pending edits; false stops
  std::function<void()> VisaFelfonster;  // the error list, read anew from the error file
  // The error list showing a copy-in's collisions, which no file holds.
  std::function<void(const std::vector<Felpost>&)> VisaKopieringsfel;
  std::function<void()> Kopierat;        // the copies went in: reload the editor
  std::function<void(bool)> Visas;       // shown (true) or closed: "&Multisträckor" follows
  // A copy into the project, as a step the designer can undo; without it
  // the copy just runs.
  std::function<void(const QString& text, const std::function<void()>& andring)> Andring;

  QLineEdit* Bokstav = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QLineEdit* StartNr = nullptr;
  QLineEdit* SlutNr = nullptr;
  QLineEdit* AnslPunkt = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  // The outcome of the numbering test and the append, as the designer is told.
  void Rapportera(const Kopiering& k);

  const Programtillstand& tillstand_;
  Dialoger& dialoger_;
};

// A message of the engine as a message box shows it ("\r" breaks the line).
QString Meddelandetext(const std::string& text);

}  // namespace duktron::ui
