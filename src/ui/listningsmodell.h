#pragma once
// The listing rows as a table model for the review grids: one row per
// section, the column heads and units as the header. The same rows feed the
// printed reports and the command-line listing; only their presentation is
// here.
#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <vector>

namespace duktron::ui {

struct Listningskolumn {
  QString rubrik;
  QString enhet;  // empty: the head has one line
  Qt::Alignment justering = Qt::AlignRight | Qt::AlignVCenter;
};

class Listningsmodell : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit Listningsmodell(QObject* foralder = nullptr);

  // New columns and rows; a row shorter than the columns shows blank cells.
  void Satt(std::vector<Listningskolumn> kolumner, std::vector<QStringList> rader);
  // The heads stay; the rows give way to one blank row.
  void Tom();

  int rowCount(const QModelIndex& foralder = {}) const override;
  int columnCount(const QModelIndex& foralder = {}) const override;
  QVariant data(const QModelIndex& index, int roll = Qt::DisplayRole) const override;
  QVariant headerData(int sektion, Qt::Orientation riktning, int roll = Qt::DisplayRole) const override;

 private:
  std::vector<Listningskolumn> kolumner_;
  std::vector<QStringList> rader_;
};

}  // namespace duktron::ui
