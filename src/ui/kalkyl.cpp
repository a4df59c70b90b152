#include "ui/kalkyl.h"

namespace duktron::ui {

KalkylSida::KalkylSida(QWidget* foralder) : Flik(foralder) {
  setObjectName(QStringLiteral("Kalkyl"));
}

void KalkylSida::Visas() { ProjektKravs(); }

void KalkylSida::SparaAndringar() {
  Vard().Tillstand().Beraknad = Vard().LasAllman().BerKlar != 0;
}

}  // namespace duktron::ui
