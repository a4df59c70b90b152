/*
 * Builds a titled group box of radio buttons whose button ids are their positions in `val`, so the
 * group's checked id is also the chosen index. The QButtonGroup member keeps the buttons exclusive
 * and forwards the user's clicks as Click. SattItemIndex changes the choice from code with the
 * group's signals blocked, so such changes emit nothing.
 */
#include "ui/radiogrupp.h"

#include <QRadioButton>
#include <QSignalBlocker>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace duktron::ui {

RadioGrupp::RadioGrupp(const QString& rubrik, const QStringList& val, const QString& objektnamn,
                       QWidget* foralder, bool bredvid)
    : QGroupBox(rubrik, foralder) {
  setObjectName(objektnamn);
  QBoxLayout* layout = bredvid ? static_cast<QBoxLayout*>(new QHBoxLayout(this))
                               : static_cast<QBoxLayout*>(new QVBoxLayout(this));
  if (bredvid) layout->setSpacing(18);
  for (int i = 0; i < val.size(); ++i) {
    auto* knapp = new QRadioButton(val[i], this);
    knapp->setObjectName(objektnamn + QString::number(i));
    // Because the id is the list position, ItemIndex (checkedId) gives -1 while no button is
    // checked and the chosen position otherwise.
    grupp_.addButton(knapp, i);
    layout->addWidget(knapp);
  }
  layout->addStretch();
  connect(&grupp_, &QButtonGroup::idClicked, this, &RadioGrupp::Click);
}

void RadioGrupp::SattItemIndex(int index) {
  const QSignalBlocker stopp(&grupp_);
  if (index < 0) {
    // An exclusive group never lets its last button go by itself.
    grupp_.setExclusive(false);
    for (auto* knapp : grupp_.buttons()) knapp->setChecked(false);
    grupp_.setExclusive(true);
    return;
  }
  // An index with no button, one past the list for instance, leaves the current choice as it is.
  if (auto* knapp = grupp_.button(index)) knapp->setChecked(true);
}

QRadioButton* RadioGrupp::Knapp(int index) const {
  return qobject_cast<QRadioButton*>(grupp_.button(index));
}

}  // namespace duktron::ui
