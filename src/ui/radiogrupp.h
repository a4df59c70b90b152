#pragma once
// A titled group of radio buttons chosen by index, where "none chosen" is a
// state of its own (a new project has no system until the designer picks one).
#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

class QRadioButton;

namespace duktron::ui {

class RadioGrupp : public QGroupBox {
  Q_OBJECT
 public:
  // The buttons are named after the group: "RadioGroupEnhet0", "...1".
  // `bredvid` puts the buttons side by side instead of one below the other.
  RadioGrupp(const QString& rubrik, const QStringList& val, const QString& objektnamn,
             QWidget* foralder = nullptr, bool bredvid = false);

  int ItemIndex() const { return grupp_.checkedId(); }
  // -1 clears the choice. Emits nothing: only the user's click is a click.
  void SattItemIndex(int index);
  QRadioButton* Knapp(int index) const;

 signals:
  // The user clicked one of the buttons.
  void Click(int index);

 private:
  QButtonGroup grupp_;
};

}  // namespace duktron::ui
