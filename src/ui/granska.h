#pragma once
// The page "Granska Indata o Resultat": the review grid over the listing
// rows. The listing buttons and printing come with the review page; until
// then it holds the page's rules and the grid.
#include "ui/flik.h"

class QTableView;

namespace duktron::ui {

class Listningsmodell;

class GranskaSida : public Flik {
  Q_OBJECT
 public:
  explicit GranskaSida(QWidget* foralder = nullptr);

  QString Rubrik() const override { return QStringLiteral("Granska Indata o Resultat"); }
  void Visas() override;
  void ProjektStangt() override { NollstaelGrid1(); }

  // Empties the grid: its heads stay, one blank row below them.
  void NollstaelGrid1();

  QTableView* Grid1 = nullptr;
  Listningsmodell* Modell = nullptr;
};

}  // namespace duktron::ui
