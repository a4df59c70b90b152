#pragma once
// The dialog "Gränser och byggnadstyp": the limits the design checks warn
// at and the fan efficiency of the power estimate, per project. The velocity
// limits come from the building type's table; a maximum the designer
// changes is kept as the project's own, and only then.
#include <QDialog>
#include <QString>

#include "data/installningar.h"
#include "design/kanalniva.h"
#include "ui/dialoger.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace duktron::ui {

class Granserdialog : public QDialog {
  Q_OBJECT
 public:
  // `decimalPunkt`: the system's separator, for every number shown and read.
  Granserdialog(Dialoger& dialoger, bool decimalPunkt, QWidget* foralder = nullptr);

  // The project's settings -> the fields.
  void Visa(const Projektinstallningar& in);
  // The fields -> a copy of `in` with the building type, the limits and the
  // efficiency replaced; a velocity maximum equal to the table's is no limit
  // of the project's own. Throws KonverteringsFel naming the field that
  // holds no number, or one outside the range the settings file takes.
  Projektinstallningar Installningar(Projektinstallningar in) const;

  // A new building type: maxima still at the old type's table follow the new one.
  void ByggnadstypChange();
  // "Återställ standard": every field as a project without settings has it.
  void AterstallClick();
  // OK: closes only when every field can be stored.
  void OkClick();

  QComboBox* Byggnadstyp = nullptr;
  QLineEdit* Vmax[3] = {};        // by duct level: main, distribution, connection
  QLabel* Rekommenderat[3] = {};  // the table's recommended band of each level
  QLineEdit* Rmax = nullptr;
  QLineEdit* StrypMax = nullptr;
  QLineEdit* Obalans = nullptr;
  QLineEdit* Verkningsgrad = nullptr;
  QPushButton* Aterstall = nullptr;
  QPushButton* Ok = nullptr;
  QPushButton* Avbryt = nullptr;

 private:
  QString Text(double v) const;
  double Tal(const QLineEdit* falt, double min, double max) const;
  duktron::Byggnadstyp ValdTyp() const;

  Dialoger& dialoger_;
  bool decimalPunkt_;
  int visadTyp_ = 0;  // the building type whose table the fields follow
};

}  // namespace duktron::ui
