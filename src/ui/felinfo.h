#pragma once
// The error-list window "Felmeddelande": the findings of the last input check
// in a grid that the designer double-clicks to reach the section concerned.
// It stays on top of the main window, is made once and only shown and
// hidden, and reads the error file anew every time it becomes active.
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "data/poster.h"
#include "ui/dialoger.h"
#include "ui/tillstand.h"

class QTableWidget;
class QToolButton;

namespace duktron::ui {

class TForm2 : public QWidget {
  Q_OBJECT
 public:
  TForm2(const Programtillstand& tillstand, Dialoger& dialoger, QWidget* foralder = nullptr);

  // The error that was double-clicked last.
  QString StartNr;
  QString SlutNr;
  std::int16_t StrackNr = 0;

  // Fills the grid from the project's error file.
  void VisaFel();
  // Shows `fel` instead (a copy-in's collisions, which no file holds) until
  // the window is hidden.
  void VisaFel(std::vector<Felpost> fel);
  // The widths and heads after a resize.
  void KolumnBredd();
  // Row `rad` of the grid (1 = the first error) double-clicked.
  void StringGrid1DblClick(int rad);
  void SpeedButton1Click();

  // The rows as shown, for printing: number, "start - end", message.
  std::vector<std::vector<QString>> Rader() const;

  // Set by the main window: the jump to the section in the fields above,
  // and the printing of the rows.
  std::function<void()> FelAendra;
  std::function<void()> SkrivFelLista;

  QToolButton* SpeedButton1 = nullptr;
  QTableWidget* StringGrid1 = nullptr;

 protected:
  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  void Bredder(const QString& prov);
  std::vector<Felpost> LasFel() const;

  const Programtillstand& tillstand_;
  Dialoger& dialoger_;
  bool placerad_ = false;
  std::optional<std::vector<Felpost>> iMinnet_;
};

}  // namespace duktron::ui
