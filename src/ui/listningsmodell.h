#pragma once
// The listing grids (src/data/listning.h) as table models for the review
// page. A listing's head rows stay in place while its rows scroll: the view
// shows them as its column header, their lines one under the other, and the
// rows below them as the table. Rows are numbered as on screen, head rows
// included. Texts become Qt's only for the cells that are painted, so a grid
// of two thousand rows costs what its listing costs.
#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <unordered_map>
#include <vector>

#include "data/listning.h"

namespace duktron::ui {

class Listningsmodell : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit Listningsmodell(QObject* foralder = nullptr);

  // A new grid, shown at once.
  void Satt(Listning listning);
  const Listning& Natet() const { return listning_; }
  // A cell by its row on screen; empty outside the grid.
  QString Cell(int rad, int kol) const;
  int Rader() const { return listning_.AntalRader(); }
  int FastaRader() const { return listning_.AntalRubrikrader(); }
  // The record index of the section (or terminal) a row shows; 0 for head
  // rows and the closing empty row.
  int Post(int rad) const;
  // The heads stay; every row below them gives way to one empty row.
  void Tom();
  // How the cells of a column, its head included, are aligned (left and
  // centred by default).
  void SattJustering(int kol, Qt::Alignment justering);
  // A mark on the rows of some sections (by record index): the colour
  // behind their first column and a tooltip over the whole row. A new
  // listing starts without marks.
  struct Markering {
    QColor farg;
    QString tips;
  };
  void SattMarkeringar(std::unordered_map<int, Markering> markeringar);
  const Markering* MarkeringFor(int rad) const;

  int rowCount(const QModelIndex& foralder = {}) const override;
  int columnCount(const QModelIndex& foralder = {}) const override;
  QVariant data(const QModelIndex& index, int roll = Qt::DisplayRole) const override;
  QVariant headerData(int sektion, Qt::Orientation riktning, int roll = Qt::DisplayRole) const override;

 private:
  Qt::Alignment Justering(int kol) const;

  Listning listning_;
  std::vector<Qt::Alignment> justering_;
  std::unordered_map<int, Markering> markeringar_;
};

}  // namespace duktron::ui
