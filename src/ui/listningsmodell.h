#pragma once
// The review grids as table models. A grid is held the way the page reasons
// about it: rows numbered from the top, the first few of them head rows that
// stay in place while the rest scrolls. The view shows the head rows as its
// column header and the other rows as the table, so a grid of two thousand
// rows costs one vector of texts and nothing per cell in widgets.
#include <QAbstractTableModel>
#include <QString>
#include <vector>

namespace duktron::ui {

// The texts of a grid: `rader` rows of `kolumner` cells, the first `fasta`
// rows being the heads. Every cell starts empty.
class Rutnat {
 public:
  Rutnat() = default;
  Rutnat(int kolumner, int fasta, int rader);

  int Kolumner() const { return kolumner_; }
  int Fasta() const { return fasta_; }
  int Rader() const { return rader_; }

  const QString& Cell(int rad, int kol) const;
  void Satt(int rad, int kol, QString text);
  // The row count changes; new rows are empty, rows past the end go.
  void SattRader(int rader);

  // The record index of the section whose top row this is (0 for other rows).
  int Post(int rad) const;
  void SattPost(int rad, int index);

 private:
  bool Inom(int rad, int kol) const {
    return rad >= 0 && rad < rader_ && kol >= 0 && kol < kolumner_;
  }

  int kolumner_ = 0;
  int fasta_ = 0;
  int rader_ = 0;
  std::vector<QString> celler_;  // row by row
  std::vector<int> poster_;
};

class Listningsmodell : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit Listningsmodell(QObject* foralder = nullptr);

  // A new grid, shown at once.
  void Satt(Rutnat rutnat);
  const Rutnat& Natet() const { return rutnat_; }
  // A cell by its row on screen (head rows included).
  const QString& Cell(int rad, int kol) const { return rutnat_.Cell(rad, kol); }
  int Rader() const { return rutnat_.Rader(); }
  int FastaRader() const { return rutnat_.Fasta(); }
  // Every row below the heads goes; one empty row stays.
  void Tom();
  // How the cells of a column, its head included, are aligned (left and
  // centred by default).
  void SattJustering(int kol, Qt::Alignment justering);

  // The table shows the rows below the heads; the heads are the header,
  // their lines one under the other.
  int rowCount(const QModelIndex& foralder = {}) const override;
  int columnCount(const QModelIndex& foralder = {}) const override;
  QVariant data(const QModelIndex& index, int roll = Qt::DisplayRole) const override;
  QVariant headerData(int sektion, Qt::Orientation riktning, int roll = Qt::DisplayRole) const override;

 private:
  Rutnat rutnat_;
  std::vector<Qt::Alignment> justering_;
};

}  // namespace duktron::ui
