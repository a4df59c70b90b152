/*
 * Shows the findings of the last input check in a three-column grid: number, start and end
 * numbers, and message. Rows come from the project's error file, or from a list handed to
 * VisaFel(fel) that replaces the file until the window is hidden. The grid is refilled whenever
 * the window is activated or shown. A double-click copies that error's numbers into the public
 * fields and calls FelAendra, and the print button calls SkrivFelLista. Both callbacks are left to
 * the owner.
 */
#include "ui/felinfo.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QResizeEvent>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <filesystem>

#include "data/filer.h"

namespace duktron::ui {

namespace {
constexpr int kKolumner = 3;
// Allowance per column for grid lines, subtracted when the last column is given the rest of the
// width.
constexpr int kLinjebredd = 1;
}  // namespace

TForm2::TForm2(const Programtillstand& tillstand, Dialoger& dialoger, QWidget* foralder)
    : QWidget(foralder, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                            Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint),
      tillstand_(tillstand),
      dialoger_(dialoger) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("Felmeddelande"));
  setMinimumSize(335, 122);
  resize(560, 260);

  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(4, 4, 4, 4);
  auto* topp = new QHBoxLayout;
  topp->addStretch();
  SpeedButton1 = new QToolButton(this);
  SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
  SpeedButton1->setText(QStringLiteral("Print"));
  SpeedButton1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  SpeedButton1->setMinimumWidth(72);
  topp->addWidget(SpeedButton1);
  l->addLayout(topp);

  StringGrid1 = new QTableWidget(1, kKolumner, this);
  StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
  StringGrid1->setToolTip(QStringLiteral("Dubbelklicka på sträcka som skall ändras"));
  StringGrid1->verticalHeader()->hide();
  StringGrid1->verticalHeader()->setDefaultSectionSize(
      std::max(17, StringGrid1->fontMetrics().height() + 2));
  StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  StringGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  StringGrid1->horizontalHeader()->setHighlightSections(false);
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGrid1->setWordWrap(false);
  StringGrid1->setRowCount(0);
  l->addWidget(StringGrid1, 1);

  // The grid's rows count from 0, while StringGrid1DblClick counts from 1.
  connect(StringGrid1, &QTableWidget::cellDoubleClicked, this,
          [this](int rad, int) { Utfor(dialoger_, [this, rad] { StringGrid1DblClick(rad + 1); }); });
  connect(SpeedButton1, &QToolButton::clicked, this,
          [this] { Utfor(dialoger_, [this] { SpeedButton1Click(); }); });
}

bool TForm2::event(QEvent* e) {
  // Any activation rereads the list, so a check run while the window was in the background shows
  // without reopening it.
  if (e->type() == QEvent::WindowActivate) VisaFel();
  return QWidget::event(e);
}

void TForm2::showEvent(QShowEvent* e) {
  // Activation may not come (another window keeps the focus); the list
  // is to be current whenever it is seen.
  VisaFel();
  if (!placerad_ && parentWidget() != nullptr) {
    // First shown over the middle of the main window; later where the
    // designer left it.
    placerad_ = true;
    const QRect f = parentWidget()->window()->frameGeometry();
    move(f.center() - QPoint(width() / 2, height() / 2));
  }
  QWidget::showEvent(e);
}

void TForm2::hideEvent(QHideEvent* e) {
  // A copy-in names its collisions in the caption; the next list is the
  // check's again.
  setWindowTitle(QStringLiteral("Felmeddelande"));
  // Dropping the held list makes LasFel return to the error file the next time the window is
  // shown.
  iMinnet_.reset();
  QWidget::hideEvent(e);
}

void TForm2::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // Only a resize of the shown window; the first layout before it appears is none.
  if (isVisible() && e->oldSize().isValid() && e->oldSize() != e->size()) KolumnBredd();
}

// Column 0 fits "2000" and column 1 fits the sample `prov`, each with 10 pixels of padding. Column
// 2 takes what is left, never less than 0. Example: at width 560, with b0 = 40 and b1 = 150,
// column 2 gets 560 - 40 - 150 - 3 - 20 = 347.
void TForm2::Bredder(const QString& prov) {
  const QFontMetrics fm = StringGrid1->fontMetrics();
  const int b0 = fm.horizontalAdvance(QStringLiteral("2000")) + 10;
  const int b1 = fm.horizontalAdvance(prov) + 10;
  const int w = StringGrid1->width();
  StringGrid1->setColumnWidth(0, b0);
  StringGrid1->setColumnWidth(1, b1);
  StringGrid1->setColumnWidth(2, std::max(0, w - b0 - b1 - kLinjebredd * kKolumner - 20));
}

void TForm2::VisaFel(std::vector<Felpost> fel) {
  iMinnet_ = std::move(fel);
  VisaFel();
}

std::vector<Felpost> TForm2::LasFel() const {
  // A held list wins over the file, even when it is empty.
  if (iMinnet_) return *iMinnet_;
  // With no project open, there is no file to read.
  if (tillstand_.FilBas.isEmpty()) return {};
  const auto fil = tillstand_.Projektet().Felfil();
  // The window comes and goes with the focus; a file that vanished or
  // cannot be read shows as an empty list rather than as a message at
  // every activation.
  try {
    if (!std::filesystem::is_regular_file(fil)) return {};
    return LasPoster<Felpost>(fil);
  } catch (const DuktronFel&) {
    return {};
  }
}

void TForm2::VisaFel() {
  StringGrid1->show();
  // On refill, column 1 is sized for an 11-digit pair; after a resize, KolumnBredd sizes it for an
  // 8-digit pair.
  Bredder(QStringLiteral("22222222222 - 33333333333"));
  StringGrid1->setHorizontalHeaderLabels(
      {QStringLiteral("Nr"), QStringLiteral("Start - slutnr"), QStringLiteral("Felmeddelande")});
  const std::vector<Felpost> fel = LasFel();
  // Setting the row count also drops rows left over from a longer earlier list.
  StringGrid1->setRowCount(static_cast<int>(fel.size()));
  for (int k = 0; k < static_cast<int>(fel.size()); ++k) {
    const Felpost& f = fel[static_cast<std::size_t>(k)];
    const QString celler[kKolumner] = {
        QString::number(f.StrackNr),
        QString::fromStdString(f.StartNr) + QStringLiteral(" - ") + QString::fromStdString(f.SlutNr),
        QString::fromStdString(f.Meddelande)};
    for (int c = 0; c < kKolumner; ++c) {
      auto* cell = StringGrid1->item(k, c);
      // Items of rows kept from the last fill are reused; only new rows get fresh items.
      if (cell == nullptr) {
        cell = new QTableWidgetItem;
        StringGrid1->setItem(k, c, cell);
      }
      cell->setText(celler[c]);
    }
  }
}

void TForm2::KolumnBredd() {
  Bredder(QStringLiteral("22222222 - 33333333"));
  StringGrid1->setHorizontalHeaderLabels(
      {QStringLiteral("Nr"), QStringLiteral("Start - Slutnr"), QStringLiteral("Felmeddelande")});
  StringGrid1->viewport()->update();
}

void TForm2::StringGrid1DblClick(int rad) {
  // The list is read again rather than taken from the grid. A row past the end of the current list
  // does nothing.
  const std::vector<Felpost> fel = LasFel();
  if (rad < 1 || rad > static_cast<int>(fel.size())) return;
  const Felpost& f = fel[static_cast<std::size_t>(rad - 1)];
  StartNr = QString::fromStdString(f.StartNr);
  SlutNr = QString::fromStdString(f.SlutNr);
  StrackNr = f.StrackNr;
  if (FelAendra) FelAendra();
}

void TForm2::SpeedButton1Click() {
  if (SkrivFelLista) SkrivFelLista();
}

// Cells without an item give empty strings, so every row has three entries.
std::vector<std::vector<QString>> TForm2::Rader() const {
  std::vector<std::vector<QString>> rader;
  for (int r = 0; r < StringGrid1->rowCount(); ++r) {
    std::vector<QString> rad;
    for (int c = 0; c < kKolumner; ++c) {
      const auto* cell = StringGrid1->item(r, c);
      rad.push_back(cell != nullptr ? cell->text() : QString());
    }
    rader.push_back(std::move(rad));
  }
  return rader;
}

}  // namespace duktron::ui
