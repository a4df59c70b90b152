#pragma once
// The dialog "Dimensionera": the choices of the duct sizing, the proposal
// for every section of the network, and the chosen sizes written in one
// step. The window opens it from the section page and the calculation page;
// the proposal is made before the dialog shows, so a network the check
// refuses never opens it (its findings go to the error-list window).
#include <QDialog>
#include <optional>
#include <vector>

#include "actions/dimensionering_atgard.h"
#include "data/poster.h"
#include "ui/flik.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace duktron::ui {

class Dimensioneringsdialog : public QDialog {
  Q_OBJECT
 public:
  Dimensioneringsdialog(Sidvard& vard, QWidget* foralder = nullptr);

  // Columns of the proposal table.
  enum Kolumn {
    kSektion,
    kFlode,
    kNu,
    kForslag,
    kHastFore,
    kHastEfter,
    kRFore,
    kREfter,
    kTryckfallFore,
    kTryckfallEfter,
    kAnmarkning,
    kAntalKolumner
  };

  // The choices from the project's settings, and the first proposal. False
  // when the check refuses the network: Hinder() holds its findings.
  bool Forbered();
  // "&Föreslå": a new proposal with the choices as they stand. False when
  // the check now refuses the network (the dialog then closes, rejected).
  bool ForeslaClick();
  // "&Verkställ": the ticked sections get their proposed sizes, the choices
  // go to the project's settings, and the dialog closes accepted.
  void VerkstallClick();
  void MarkeraAllaClick(bool markera);

  // The choices as sizing takes them. Throws KonverteringsFel naming a field
  // that holds no number or one outside its range.
  Dimensioneringsval Val() const;
  // The record numbers (of the proposal) of the ticked rows.
  std::vector<int> Valda() const;
  const std::vector<Felpost>& Hinder() const { return hinder_; }
  const std::optional<Dimensioneringsforslag>& Forslaget() const { return forslag_; }
  // Sections the last "Verkställ" changed.
  int Andrade() const { return andrade_; }

  QComboBox* Metod = nullptr;
  QLineEdit* MalR = nullptr;
  QLineEdit* Vmax[3] = {};  // main, distribution, connection ducts
  QComboBox* Serie = nullptr;
  QComboBox* Form = nullptr;
  QLineEdit* FastHojd = nullptr;
  QLineEdit* Sidforhallande = nullptr;
  QPushButton* ForeslaButton = nullptr;
  QTableWidget* Forslag = nullptr;
  QLabel* Flakttryck = nullptr;
  QPushButton* MarkeraAlla = nullptr;
  QPushButton* AvmarkeraAlla = nullptr;
  QPushButton* Verkstall = nullptr;
  QPushButton* Avbryt = nullptr;

 private:
  void VisaVal(const Dimensioneringsval& val);
  void VisaForslag();
  QString Text(double v) const;
  QString Tal(double v, int decimaler) const;
  double LasFalt(const QLineEdit* falt, double min, double max) const;
  // The sizing choices of `val` in the settings `in`.
  static void SparaVal(const Dimensioneringsval& val, Projektinstallningar& in);

  Sidvard& vard_;
  std::optional<Dimensioneringsforslag> forslag_;
  std::vector<Felpost> hinder_;
  int andrade_ = 0;
};

}  // namespace duktron::ui
