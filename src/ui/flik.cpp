#include "ui/flik.h"

namespace duktron::ui {

bool Flik::ProjektKravs() {
  if (Vard().Tillstand().FilVald) return true;
  Vard().Dialogerna().PipOchVisa(QStringLiteral("Fil måste väljas före hantering av data"));
  return false;
}

}  // namespace duktron::ui
