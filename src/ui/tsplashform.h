#pragma once
// The start-up window: a borderless picture shown while the windows are made.
#include <QWidget>

namespace duktron::ui {

class TSplashForm : public QWidget {
  Q_OBJECT
 public:
  explicit TSplashForm(QWidget* foralder = nullptr);

 protected:
  void paintEvent(QPaintEvent*) override;
};

}  // namespace duktron::ui
