/*
 * Wraps a Listning as a flat Qt table whose head rows become the column header text and whose
 * other rows form the body. A model row plus FastaRader() gives the screen row; the screen row
 * leads through the listing's index vector to a record index. Marks keyed by record index give the
 * first column its colour and the row its tooltip. Column alignments live outside the listing, so
 * Satt keeps them.
 */
#include "ui/listningsmodell.h"

#include <algorithm>

namespace duktron::ui {

namespace {
constexpr Qt::Alignment kVanster = Qt::AlignLeft | Qt::AlignVCenter;
}

Listningsmodell::Listningsmodell(QObject* foralder) : QAbstractTableModel(foralder) {}

// The whole swap sits between the reset calls so views ask for every count and cell again; the
// marks of the old listing are dropped with it.
void Listningsmodell::Satt(Listning listning) {
  beginResetModel();
  listning_ = std::move(listning);
  markeringar_.clear();
  endResetModel();
}

QString Listningsmodell::Cell(int rad, int kol) const {
  return QString::fromStdString(listning_.Cell(rad, kol));
}

int Listningsmodell::Post(int rad) const {
  // Head rows come first on screen, so with two head rows screen row 5 reads index[3]; head rows
  // give a negative r and rows past the index give 0.
  const int r = rad - FastaRader();
  return r >= 0 && r < static_cast<int>(listning_.index.size())
             ? listning_.index[static_cast<std::size_t>(r)]
             : 0;
}

void Listningsmodell::Tom() {
  Listning tom;
  tom.slag = listning_.slag;
  tom.kolumner = listning_.kolumner;
  tom.rubriker = listning_.rubriker;
  // A single row of empty cells, one per column (none if the column count is negative), with
  // record index 0 so it never matches a mark.
  tom.rader.emplace_back(static_cast<std::size_t>(std::max(0, tom.kolumner)));
  tom.index.push_back(0);
  Satt(std::move(tom));
}

Qt::Alignment Listningsmodell::Justering(int kol) const {
  return kol >= 0 && static_cast<std::size_t>(kol) < justering_.size()
             ? justering_[static_cast<std::size_t>(kol)]
             : kVanster;
}

void Listningsmodell::SattJustering(int kol, Qt::Alignment justering) {
  if (kol < 0) return;
  // Skipped columns are filled with the default left alignment.
  if (static_cast<std::size_t>(kol) >= justering_.size())
    justering_.resize(static_cast<std::size_t>(kol) + 1, kVanster);
  justering_[static_cast<std::size_t>(kol)] = justering;
  // Only columns now shown are announced; a wider index is stored for a later listing.
  if (kol < columnCount()) {
    emit headerDataChanged(Qt::Horizontal, kol, kol);
    if (rowCount() > 0) emit dataChanged(index(0, kol), index(rowCount() - 1, kol), {Qt::TextAlignmentRole});
  }
}

int Listningsmodell::rowCount(const QModelIndex& foralder) const {
  return foralder.isValid() ? 0 : static_cast<int>(listning_.rader.size());
}

int Listningsmodell::columnCount(const QModelIndex& foralder) const {
  return foralder.isValid() ? 0 : std::max(0, listning_.kolumner);
}

QVariant Listningsmodell::data(const QModelIndex& index, int roll) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
  // Cell counts head rows, so model row 0 is screen row FastaRader().
  if (roll == Qt::DisplayRole) return Cell(FastaRader() + index.row(), index.column());
  if (roll == Qt::TextAlignmentRole) return QVariant::fromValue(Justering(index.column()));
  if (roll == Qt::BackgroundRole && index.column() == 0)
    if (const Markering* m = MarkeringFor(FastaRader() + index.row())) return m->farg;
  if (roll == Qt::ToolTipRole)
    if (const Markering* m = MarkeringFor(FastaRader() + index.row())) return m->tips;
  return {};
}

void Listningsmodell::SattMarkeringar(std::unordered_map<int, Markering> markeringar) {
  markeringar_ = std::move(markeringar);
  // Any row may have gained or lost a mark, so every cell's colour and tooltip are announced.
  if (rowCount() > 0 && columnCount() > 0)
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                     {Qt::BackgroundRole, Qt::ToolTipRole});
}

const Listningsmodell::Markering* Listningsmodell::MarkeringFor(int rad) const {
  if (markeringar_.empty()) return nullptr;
  const auto it = markeringar_.find(Post(rad));
  // Keys of 0 or less never match, since Post gives 0 for head rows and the closing empty row.
  return it != markeringar_.end() && it->first > 0 ? &it->second : nullptr;
}

QVariant Listningsmodell::headerData(int sektion, Qt::Orientation riktning, int roll) const {
  if (riktning != Qt::Horizontal || sektion < 0 || sektion >= columnCount()) return {};
  if (roll == Qt::TextAlignmentRole) return QVariant::fromValue(Justering(sektion));
  if (roll != Qt::DisplayRole) return {};
  QString text;
  // Each head row adds one line, so two head rows give "first\nsecond" for the column.
  for (int r = 0; r < FastaRader(); ++r) {
    if (r > 0) text += QLatin1Char('\n');
    text += Cell(r, sektion);
  }
  return text;
}

}  // namespace duktron::ui
