#include "ui/listningsmodell.h"

namespace duktron::ui {

Listningsmodell::Listningsmodell(QObject* foralder) : QAbstractTableModel(foralder) { Tom(); }

void Listningsmodell::Satt(std::vector<Listningskolumn> kolumner, std::vector<QStringList> rader) {
  beginResetModel();
  kolumner_ = std::move(kolumner);
  rader_ = std::move(rader);
  endResetModel();
}

void Listningsmodell::Tom() {
  beginResetModel();
  rader_.assign(1, QStringList());
  endResetModel();
}

int Listningsmodell::rowCount(const QModelIndex& foralder) const {
  return foralder.isValid() ? 0 : static_cast<int>(rader_.size());
}

int Listningsmodell::columnCount(const QModelIndex& foralder) const {
  return foralder.isValid() ? 0 : static_cast<int>(kolumner_.size());
}

QVariant Listningsmodell::data(const QModelIndex& index, int roll) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
  if (roll == Qt::TextAlignmentRole)
    return QVariant::fromValue(kolumner_[static_cast<std::size_t>(index.column())].justering);
  if (roll != Qt::DisplayRole) return {};
  const QStringList& rad = rader_[static_cast<std::size_t>(index.row())];
  return index.column() < rad.size() ? rad[index.column()] : QString();
}

QVariant Listningsmodell::headerData(int sektion, Qt::Orientation riktning, int roll) const {
  if (riktning != Qt::Horizontal || sektion < 0 || sektion >= columnCount()) return {};
  if (roll != Qt::DisplayRole) return {};
  const Listningskolumn& k = kolumner_[static_cast<std::size_t>(sektion)];
  return k.enhet.isEmpty() ? k.rubrik : k.rubrik + QLatin1Char('\n') + k.enhet;
}

}  // namespace duktron::ui
