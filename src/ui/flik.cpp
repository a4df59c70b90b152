/*
 * Opens a section in the section editor, and gives every page one check that refuses work until a
 * project is chosen.
 */
#include "ui/flik.h"

#include "ui/strackinmatning.h"

namespace duktron::ui {

void Sidvard::VisaStracka(int index) {
  Tillstand().AktStracka = index;
  LaesFraanStrackFil();
  Uppfriska();
  VisaSida(*Strack());
}

bool Flik::ProjektKravs() {
  if (Vard().Tillstand().FilVald) return true;
  Vard().Dialogerna().PipOchVisa(QStringLiteral("Fil måste väljas före hantering av data"));
  return false;
}

}  // namespace duktron::ui
