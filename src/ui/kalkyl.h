#pragma once
// The page "Beräkning": the calculation. Its buttons and status lines come
// with the calculation page; until then it holds the page's rules.
#include "ui/flik.h"

namespace duktron::ui {

class KalkylSida : public Flik {
  Q_OBJECT
 public:
  explicit KalkylSida(QWidget* foralder = nullptr);

  QString Rubrik() const override { return QStringLiteral("Beräkning"); }
  void Visas() override;
  // Nothing on this page is general data; what is pending is whether the
  // stored results are current, which the general record knows.
  void SparaAndringar() override;
};

}  // namespace duktron::ui
