#include "ui/listningsmodell.h"

#include <algorithm>

namespace duktron::ui {

namespace {
const QString kTom;
}

Rutnat::Rutnat(int kolumner, int fasta, int rader)
    : kolumner_(std::max(0, kolumner)), fasta_(std::max(0, fasta)) {
  SattRader(rader);
}

const QString& Rutnat::Cell(int rad, int kol) const {
  if (!Inom(rad, kol)) return kTom;
  return celler_[static_cast<std::size_t>(rad) * static_cast<std::size_t>(kolumner_) +
                 static_cast<std::size_t>(kol)];
}

void Rutnat::Satt(int rad, int kol, QString text) {
  if (!Inom(rad, kol)) return;
  celler_[static_cast<std::size_t>(rad) * static_cast<std::size_t>(kolumner_) +
          static_cast<std::size_t>(kol)] = std::move(text);
}

void Rutnat::SattRader(int rader) {
  rader_ = std::max(0, rader);
  celler_.resize(static_cast<std::size_t>(rader_) * static_cast<std::size_t>(kolumner_));
  poster_.resize(static_cast<std::size_t>(rader_), 0);
}

int Rutnat::Post(int rad) const {
  return rad >= 0 && rad < rader_ ? poster_[static_cast<std::size_t>(rad)] : 0;
}

void Rutnat::SattPost(int rad, int index) {
  if (rad >= 0 && rad < rader_) poster_[static_cast<std::size_t>(rad)] = index;
}

Listningsmodell::Listningsmodell(QObject* foralder) : QAbstractTableModel(foralder) {}

void Listningsmodell::Satt(Rutnat rutnat) {
  beginResetModel();
  rutnat_ = std::move(rutnat);
  justering_.resize(static_cast<std::size_t>(rutnat_.Kolumner()), Qt::AlignLeft | Qt::AlignVCenter);
  endResetModel();
}

void Listningsmodell::Tom() {
  Rutnat ny(rutnat_.Kolumner(), rutnat_.Fasta(), rutnat_.Fasta() + 1);
  for (int r = 0; r < rutnat_.Fasta(); ++r)
    for (int k = 0; k < rutnat_.Kolumner(); ++k) ny.Satt(r, k, rutnat_.Cell(r, k));
  Satt(std::move(ny));
}

void Listningsmodell::SattJustering(int kol, Qt::Alignment justering) {
  if (kol < 0) return;
  if (static_cast<std::size_t>(kol) >= justering_.size())
    justering_.resize(static_cast<std::size_t>(kol) + 1, Qt::AlignLeft | Qt::AlignVCenter);
  justering_[static_cast<std::size_t>(kol)] = justering;
  if (kol < columnCount()) {
    emit headerDataChanged(Qt::Horizontal, kol, kol);
    if (rowCount() > 0) emit dataChanged(index(0, kol), index(rowCount() - 1, kol), {Qt::TextAlignmentRole});
  }
}

int Listningsmodell::rowCount(const QModelIndex& foralder) const {
  return foralder.isValid() ? 0 : std::max(0, rutnat_.Rader() - rutnat_.Fasta());
}

int Listningsmodell::columnCount(const QModelIndex& foralder) const {
  return foralder.isValid() ? 0 : rutnat_.Kolumner();
}

QVariant Listningsmodell::data(const QModelIndex& index, int roll) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
  if (roll == Qt::DisplayRole) return Cell(rutnat_.Fasta() + index.row(), index.column());
  if (roll == Qt::TextAlignmentRole)
    return QVariant::fromValue(justering_[static_cast<std::size_t>(index.column())]);
  return {};
}

QVariant Listningsmodell::headerData(int sektion, Qt::Orientation riktning, int roll) const {
  if (riktning != Qt::Horizontal || sektion < 0 || sektion >= columnCount()) return {};
  if (roll == Qt::TextAlignmentRole)
    return QVariant::fromValue(justering_[static_cast<std::size_t>(sektion)]);
  if (roll != Qt::DisplayRole) return {};
  QString text;
  for (int r = 0; r < rutnat_.Fasta(); ++r) {
    if (r > 0) text += QLatin1Char('\n');
    text += Cell(r, sektion);
  }
  return text;
}

}  // namespace duktron::ui
