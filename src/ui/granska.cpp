#include "ui/granska.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

#include "ui/listningsmodell.h"

namespace duktron::ui {

GranskaSida::GranskaSida(QWidget* foralder) : Flik(foralder) {
  setObjectName(QStringLiteral("Granska"));
  Modell = new Listningsmodell(this);
  Grid1 = new QTableView(this);
  Grid1->setObjectName(QStringLiteral("Grid1"));
  Grid1->setModel(Modell);
  Grid1->verticalHeader()->hide();
  auto* l = new QVBoxLayout(this);
  l->addWidget(Grid1);
}

void GranskaSida::Visas() { ProjektKravs(); }

void GranskaSida::NollstaelGrid1() { Modell->Tom(); }

}  // namespace duktron::ui
