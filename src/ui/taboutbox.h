#pragma once
// The about box: product, version and where to turn.
#include <QDialog>

class QLabel;

namespace duktron::ui {

class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutBox(QWidget* foralder = nullptr);
  QLabel* Version = nullptr;
};

}  // namespace duktron::ui
