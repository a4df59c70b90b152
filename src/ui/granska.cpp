/*
 * Builds the review page. It lists a project's sections as input or results, or its flow balance
 * per terminal, beside a status memo, with an optional material list and schematic over the grid
 * and a warnings panel below it. A listing choice sets the grid's heads through Huvuden and then
 * calls Fyll, which reads the project image with LasBild, fills memo_, works out the warnings anew
 * and sets the model. The option boxes change shared state (Tillstand().DimVagVald,
 * FlowBalansCheckBox) that Fyll and PrintHint read, so each refills the grid and then renews the
 * print tooltip. The event filter keeps the overlays placed over StringGrid1. A double click in
 * the grid, the schematic or the warnings list finds a section index and opens it through
 * VisaStracka.
 */
#include "ui/granska.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <limits>
#include <filesystem>
#include <iterator>
#include <unordered_map>

#include "actions/bild.h"
#include "actions/projektlager.h"
#include "calc/realflow.h"
#include "data/enheter.h"
#include "data/filer.h"
#include "data/listning.h"
#include "data/taltext.h"
#include "design/flakteffekt.h"
#include "design/tathet.h"
#include "ui/sammanfattning.h"
#include "ui/allmindata.h"
#include "ui/radiogrupp.h"
#include "ui/schemavy.h"

namespace duktron::ui {

namespace {

// Head rows of the section listings, and of the flow balance per terminal.
constexpr int kHuvudrader = 3;
// The first row of the first section.
constexpr int kForstaRad = kHuvudrader;
// Column counts of each view. KolumnBredd sets widths only when the model has exactly this count,
// so a model of any other shape keeps its widths.
constexpr int kIndataKolumner = 12;
constexpr int kResultatKolumner = 11;
constexpr int kDonKolumner = 4;
// The hidden column of the input listing that holds the record index.
constexpr int kIndexKolumn = 11;
// Rows of the grids, in pixels, unless the font needs more.
constexpr int kRadhojd = 17;
// Width of the grids' lines beside the columns. A column here holds its own
// line within its width, so the widths add up to the grid without them.
constexpr int kLinjebredd = 0;
// Rounds of widening the window for the section numbers; each gains at
// least half of what is missing, so a few are enough.
constexpr int kMaxBreddningar = 16;
// Behind a warning and a note, in the result grid and the warnings list.
const QColor kVarningsfarg(0xf2, 0xb8, 0xb0);
const QColor kNoteringsfarg(0xfb, 0xe7, 0x9c);
// The widest dimension note a column must show.
const QString kDimensionsprov = QStringLiteral("2000*20000-200/0,000");

// The hourglass while the files are read; it goes whatever happens.
struct Timglas {
  Timglas() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Timglas() { QApplication::restoreOverrideCursor(); }
  // Copying is deleted, so each instance pushes and pops exactly one override cursor.
  Timglas(const Timglas&) = delete;
  Timglas& operator=(const Timglas&) = delete;
};

// fromStdString reads the bytes as UTF-8.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// The material grid's quantities end 4 pixels before the cell's right edge,
// centred in height.
class HogerDelegat : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Other columns paint normally. For column 1 the item's background, selection and focus are
  // drawn with the text removed, and the text is then drawn by hand so that it ends 4 pixels
  // before the right edge.
  void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override {
    if (index.column() != 1) {
      QStyledItemDelegate::paint(p, opt, index);
      return;
    }
    QStyleOptionViewItem o = opt;
    initStyleOption(&o, index);
    const QString text = o.text;
    o.text.clear();
    o.widget->style()->drawControl(QStyle::CE_ItemViewItem, &o, p, o.widget);
    const QFontMetrics fm(o.font);
    // Example: a cell spanning x 100 to 199 (right() is 199) with text 30 pixels wide gives x =
    // 200 - 30 - 4 = 166.
    const int x = o.rect.right() + 1 - fm.horizontalAdvance(text) - 4;
    const int y = o.rect.top() + (o.rect.height() - fm.height()) / 2;
    p->save();
    // Clipped to the cell, so a text wider than the column does not paint into its neighbour.
    p->setClipRect(o.rect);
    p->setPen(o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                : QPalette::Text));
    p->drawText(QRect(x, y, fm.horizontalAdvance(text) + 1, fm.height()), Qt::AlignLeft | Qt::AlignTop,
                text);
    p->restore();
  }
};

// Shared setup of the read-only grids with single-cell selection. Every column is Fixed with a
// minimum of 0, so the page sets each width itself and a width of 0 hides a column.
QTableView* NyttRutnat(const QString& namn, Listningsmodell* modell, QWidget* foralder) {
  auto* g = new QTableView(foralder);
  g->setObjectName(namn);
  g->setModel(modell);
  g->verticalHeader()->hide();
  g->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  g->verticalHeader()->setMinimumSectionSize(1);
  // The row height is kRadhojd unless the font needs more; the +2 leaves room around the text.
  // Example: a font 20 pixels high gives 22.
  g->verticalHeader()->setDefaultSectionSize(std::max(kRadhojd, g->fontMetrics().height() + 2));
  g->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  g->horizontalHeader()->setMinimumSectionSize(0);
  g->horizontalHeader()->setHighlightSections(false);
  g->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  g->setCornerButtonEnabled(false);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->setSelectionBehavior(QAbstractItemView::SelectItems);
  g->setWordWrap(false);
  g->setTextElideMode(Qt::ElideNone);
  // Scrolling by whole rows keeps the vertical scroll value a count of rows, which
  // ForstaSynligaRad and RullaTill add to or subtract from FastaRader.
  g->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  g->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  // Always there, so that the columns keep their widths whatever the
  // number of rows.
  g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  return g;
}

// A listing of its heads alone, with one empty row below them.
Listning BaraHuvuden(Listningsslag slag, std::vector<std::vector<std::string>> rubriker) {
  // rubriker must hold at least one row, since front() gives the column count. The empty row
  // carries index 0, meaning no section.
  Listning l;
  l.slag = slag;
  l.kolumner = static_cast<int>(rubriker.front().size());
  l.rubriker = std::move(rubriker);
  l.rader.emplace_back(static_cast<std::size_t>(l.kolumner));
  l.index.push_back(0);
  return l;
}

// The material list as a grid: its head row fixed, one row for every further one.
Listning Materiallistning(const std::vector<Materialpost>& poster) {
  // MaterialRader must give at least one row, since its first row becomes the head. Every other
  // row becomes a data row with index 0. Bygg calls this with no records to get the heads alone.
  auto rader = MaterialRader(poster);
  Listning l;
  l.kolumner = 2;
  l.rubriker.push_back({rader.front()[0], rader.front()[1]});
  for (std::size_t r = 1; r < rader.size(); ++r) {
    l.rader.push_back({rader[r][0], rader[r][1]});
    l.index.push_back(0);
  }
  return l;
}

}  // namespace

GranskaSida::GranskaSida(QWidget* foralder) : Flik(foralder) {
  setObjectName(QStringLiteral("Granska"));
  Bygg();
}

// Creates the widgets in layout order. StringGrid2 and the schematic are children of the page but
// in no layout: they lie over StringGrid1, placed by PlaceraMaterial and PlaceraSchema.
void GranskaSida::Bygg() {
  auto* yttre = new QVBoxLayout(this);

  auto* topp = new QHBoxLayout;
  auto* lista = new QGroupBox(QStringLiteral("Listning"), this);
  lista->setObjectName(QStringLiteral("ListGroupBox"));
  auto* ll = new QGridLayout(lista);
  IndatListButton = new QRadioButton(QStringLiteral("&Indata"), lista);
  IndatListButton->setObjectName(QStringLiteral("IndatListButton"));
  ResultListButton = new QRadioButton(QStringLiteral("&Resultat"), lista);
  ResultListButton->setObjectName(QStringLiteral("ResultListButton"));
  FlowBalansDon = new QRadioButton(QStringLiteral("&Don  / rum"), lista);
  FlowBalansDon->setObjectName(QStringLiteral("FlowBalansDon"));
  // Its place stays when it is hidden, so that nothing moves when it comes.
  QSizePolicy plats = FlowBalansDon->sizePolicy();
  plats.setRetainSizeWhenHidden(true);
  FlowBalansDon->setSizePolicy(plats);
  FlowBalansDon->hide();
  DimWayCheckBox = new QCheckBox(QStringLiteral("Visa dim. väg"), lista);
  DimWayCheckBox->setObjectName(QStringLiteral("DimWayCheckBox"));
  FlowBalansCheckBox = new QCheckBox(QStringLiteral("Flödesbalans"), lista);
  FlowBalansCheckBox->setObjectName(QStringLiteral("FlowBalansCheckBox"));
  MtrlCheckBoxVal = new QCheckBox(QStringLiteral("Materialmängd"), lista);
  MtrlCheckBoxVal->setObjectName(QStringLiteral("MtrlCheckBoxVal"));
  // The options wait for a listing with valid results.
  for (QCheckBox* b : {DimWayCheckBox, FlowBalansCheckBox, MtrlCheckBoxVal}) b->setEnabled(false);
  ll->addWidget(IndatListButton, 0, 0);
  ll->addWidget(ResultListButton, 1, 0);
  ll->addWidget(FlowBalansDon, 2, 0);
  ll->addWidget(DimWayCheckBox, 0, 1);
  ll->addWidget(FlowBalansCheckBox, 1, 1);
  ll->addWidget(MtrlCheckBoxVal, 2, 1);
  InjusteringCheckBox = new QCheckBox(QStringLiteral("Injusteringsprotokoll"), lista);
  InjusteringCheckBox->setObjectName(QStringLiteral("InjusteringCheckBox"));
  InjusteringCheckBox->setToolTip(
      QStringLiteral("Skriv ut injusteringsprotokollet för det beräknade nätet"));
  // Enabled by Fyll once the results are current.
  InjusteringCheckBox->setEnabled(false);
  // Across both columns: the group keeps the width the listings gave it.
  ll->addWidget(InjusteringCheckBox, 3, 0, 1, 2);
  topp->addWidget(lista);

  auto* knappar = new QGridLayout;
  int antalKnappar = 0;
  // Each new button takes the next cell column by column: the 1st goes to (0,0), the 2nd to (1,0),
  // the 3rd to (0,1) and the 4th to (1,1).
  auto knapp = [&](const QString& text, const QString& namn, const QString& tips) {
    auto* k = new QToolButton(this);
    k->setText(text);
    k->setObjectName(namn);
    k->setToolTip(tips);
    k->setToolButtonStyle(Qt::ToolButtonTextOnly);
    k->setMinimumSize(96, 26);
    k->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Two columns: searching and paper, then the screen and the file.
    knappar->addWidget(k, antalKnappar % 2, antalKnappar / 2);
    ++antalKnappar;
    return k;
  };
  SoekSpeedButton = knapp(QStringLiteral("&Sök"), QStringLiteral("SoekSpeedButton"),
                          QStringLiteral("Sök sträckor"));
  UtskriftButton = knapp(QStringLiteral("&Print"), QStringLiteral("UtskriftButton"), QString());
  ForhandsgranskaButton = knapp(QStringLiteral("Förhandsgranska"),
                                QStringLiteral("ForhandsgranskaButton"),
                                QStringLiteral("Visa utskriften sida för sida innan den skrivs ut"));
  SparaPdfButton = knapp(QStringLiteral("Spara som PDF"), QStringLiteral("SparaPdfButton"),
                         QStringLiteral("Spara utskriften som PDF-fil"));
  SchemaButton = knapp(QStringLiteral("Sc&hema"), QStringLiteral("SchemaButton"),
                       QStringLiteral("Visa nätet som ritning"));
  SchemaButton->setCheckable(true);
  // Below the search button: a third column would widen the page.
  knappar->removeWidget(SchemaButton);
  // The lambda placed it 5th, at (0,2), and it moves to (2,0). The counter still advances, so
  // VarningButton lands 6th at (1,2) and moves to (2,1).
  knappar->addWidget(SchemaButton, 2, 0);
  VarningButton = knapp(QStringLiteral("&Varningar"), QStringLiteral("VarningButton"),
                        QStringLiteral("Visa granskningens varningar och noteringar under listan"));
  VarningButton->setCheckable(true);
  knappar->removeWidget(VarningButton);
  knappar->addWidget(VarningButton, 2, 1);
  // Printing waits for a listing.
  for (QToolButton* k : {UtskriftButton, ForhandsgranskaButton, SparaPdfButton}) k->setEnabled(false);
  // Row 3 takes the spare height, so the buttons stay at the top.
  knappar->setRowStretch(3, 1);
  topp->addLayout(knappar);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The tightness and fan power lines are long: the memo scrolls sideways
  // rather than hide their ends.
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  Memo1->setFocusPolicy(Qt::NoFocus);
  // Sizes the memo from its font before the layout sees it.
  AnpassaMemo();
  auto* memoLayout = new QVBoxLayout;
  memoLayout->addWidget(Memo1);
  memoLayout->addStretch();
  topp->addLayout(memoLayout, 1);
  yttre->addLayout(topp);

  Info = new QLineEdit(this);
  Info->setObjectName(QStringLiteral("Info"));
  Info->setReadOnly(true);
  // A read-only field that takes focus by click only: its text can be selected and copied, but Tab
  // never reaches it.
  Info->setFocusPolicy(Qt::ClickFocus);
  yttre->addWidget(Info);

  Modell = new Listningsmodell(this);
  StringGrid1 = NyttRutnat(QStringLiteral("StringGrid1"), Modell, this);
  // The grid gets three parts of the spare height to the warnings panel's two.
  yttre->addWidget(StringGrid1, 3);

  // The warnings, under the grid while "Varningar" is pressed.
  VarningPanel = new QWidget(this);
  VarningPanel->setObjectName(QStringLiteral("VarningPanel"));
  {
    auto* l = new QVBoxLayout(VarningPanel);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    VarningRubrik = new QLabel(VarningPanel);
    VarningRubrik->setObjectName(QStringLiteral("VarningRubrik"));
    VarningGrid = new QTableWidget(0, 7, VarningPanel);
    VarningGrid->setObjectName(QStringLiteral("VarningGrid"));
    VarningGrid->setHorizontalHeaderLabels({QStringLiteral("Sträcka"), QStringLiteral("Slag"),
                                            QStringLiteral("Grad"), QStringLiteral("Värde"),
                                            QStringLiteral("Gräns"), QStringLiteral("Källa"),
                                            QStringLiteral("Beskrivning")});
    VarningGrid->setToolTip(QStringLiteral("Dubbelklicka för att visa sträckan"));
    VarningGrid->verticalHeader()->hide();
    VarningGrid->verticalHeader()->setDefaultSectionSize(
        std::max(kRadhojd, VarningGrid->fontMetrics().height() + 2));
    VarningGrid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    VarningGrid->horizontalHeader()->setHighlightSections(false);
    VarningGrid->horizontalHeader()->setStretchLastSection(true);
    VarningGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    VarningGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    VarningGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    VarningGrid->setWordWrap(false);
    l->addWidget(VarningRubrik);
    l->addWidget(VarningGrid, 1);
  }
  VarningPanel->hide();
  yttre->addWidget(VarningPanel, 2);

  // The material list lies over the right part of the section grid.
  Material = new Listningsmodell(this);
  // Column 1 holds the quantities; HogerDelegat draws them with its own right margin.
  Material->SattJustering(1, Qt::AlignRight | Qt::AlignVCenter);
  // Filled with the heads alone, so the grid has its columns before any material is read.
  Material->Satt(Materiallistning({}));
  StringGrid2 = NyttRutnat(QStringLiteral("StringGrid2"), Material, this);
  StringGrid2->setItemDelegate(new HogerDelegat(StringGrid2));
  StringGrid2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid2->setToolTip(QStringLiteral("Dubbelklicka för att byta färg"));
  StringGrid2->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  StringGrid2->setAutoFillBackground(true);
  {
    QPalette p = StringGrid2->palette();
    // Qt::cyan is also the colour StringGrid2DblClick compares against to toggle.
    p.setColor(QPalette::Base, QColor(Qt::cyan));
    StringGrid2->setPalette(p);
  }
  StringGrid2->hide();

  Schema = new SchemaVy(this);
  Schema->setAutoFillBackground(true);
  Schema->hide();

  // Focus loss, resize and move of the grid itself reach eventFilter.
  StringGrid1->installEventFilter(this);
  StringGrid1->viewport()->installEventFilter(this);

  // Choosing a listing leaves the drawing.
  connect(IndatListButton, &QRadioButton::clicked, this, [this] {
    LamnaSchema();
    Utfor(Vard().Dialogerna(), [this] { IndatListButtonClick(); });
  });
  connect(ResultListButton, &QRadioButton::clicked, this, [this] {
    LamnaSchema();
    Utfor(Vard().Dialogerna(), [this] { ResultListButtonClick(); });
  });
  connect(FlowBalansDon, &QRadioButton::clicked, this, [this] {
    LamnaSchema();
    Utfor(Vard().Dialogerna(), [this] { FlowBalansDonClick(); });
  });
  connect(SchemaButton, &QToolButton::clicked, this,
          [this] { Utfor(Vard().Dialogerna(), [this] { SchemaButtonClick(); }); });
  connect(Schema->Yta, &SchemaYta::Klickad, this,
          [this](int index) { Info->setText(Schema->InfoFor(index)); });
  connect(Schema->Yta, &SchemaYta::Dubbelklickad, this, [this](int index) {
    Utfor(Vard().Dialogerna(), [this, index] {
      // The index from the drawing is checked against 1..SistaStracka of the current state before
      // the editor opens.
      if (Vard().Tillstand().FilVald && index >= 1 && index <= Vard().Tillstand().SistaStracka)
        Vard().VisaStracka(index);
    });
  });
  connect(DimWayCheckBox, &QCheckBox::clicked, this,
          [this] { Utfor(Vard().Dialogerna(), [this] { DimWayCheckBoxClick(); }); });
  connect(FlowBalansCheckBox, &QCheckBox::clicked, this,
          [this] { Utfor(Vard().Dialogerna(), [this] { FlowBalansCheckBoxClick(); }); });
  connect(MtrlCheckBoxVal, &QCheckBox::clicked, this,
          [this] { Utfor(Vard().Dialogerna(), [this] { MtrlCheckBoxValClick(); }); });
  // The protocol tick changes only what the print holds, so only the tooltip is renewed.
  connect(InjusteringCheckBox, &QCheckBox::clicked, this, [this] { PrintHint(); });
  connect(SoekSpeedButton, &QToolButton::clicked, this,
          [this] { Utfor(Vard().Dialogerna(), [this] { SoekSpeedButtonClick(); }); });
  connect(StringGrid1, &QTableView::clicked, this, [this](const QModelIndex& i) {
    // The view counts rows below the fixed head rows; adding FastaRader gives the row number in
    // the listing, which the click handlers and kForstaRad count in.
    Utfor(Vard().Dialogerna(), [this, i] { StringGrid1Click(Modell->FastaRader() + i.row(), i.column()); });
  });
  connect(StringGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
    Utfor(Vard().Dialogerna(), [this, i] { StringGrid1DblClick(Modell->FastaRader() + i.row()); });
  });
  // doubleClicked comes only on a cell; the viewport filter below catches the rest.
  connect(StringGrid2, &QTableView::doubleClicked, this, [this] { StringGrid2DblClick(); });
  connect(VarningButton, &QToolButton::clicked, this,
          [this] { Utfor(Vard().Dialogerna(), [this] { VarningButtonClick(); }); });
  connect(VarningGrid, &QTableWidget::cellDoubleClicked, this,
          [this](int rad, int) { Utfor(Vard().Dialogerna(), [this, rad] { VarningGridDblClick(rad); }); });
  // A double click between the rows counts too.
  StringGrid2->viewport()->installEventFilter(this);
}

// A resize renews the column widths (KolumnBredd also places the material grid) and places the
// schematic. A move places both overlays. Focus loss remembers the top row.
bool GranskaSida::eventFilter(QObject* objekt, QEvent* e) {
  if (objekt == StringGrid1) {
    if (e->type() == QEvent::FocusOut) StringGrid1Exit();
    if (e->type() == QEvent::Resize) Utfor(Vard().Dialogerna(), [this] { KolumnBredd(); });
    if (e->type() == QEvent::Move) PlaceraMaterial();
    if (e->type() == QEvent::Resize || e->type() == QEvent::Move) PlaceraSchema();
  } else if (objekt == StringGrid2->viewport() && e->type() == QEvent::MouseButtonDblClick) {
    // Only a double click off every cell toggles here. One on a cell has already come through
    // doubleClicked, and handling it twice would toggle the colour straight back.
    if (!StringGrid2->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint()).isValid())
      StringGrid2DblClick();
  }
  // The base result is returned, so every event still reaches its widget.
  return Flik::eventFilter(objekt, e);
}

// ---------------------------------------------------------------- entering

void GranskaSida::Visas() {
  // With neither listing checked, for example after the terminal listing was chosen, the input
  // listing is preselected; auto-exclusive radio buttons uncheck the other.
  if (!IndatListButton->isChecked() && !ResultListButton->isChecked())
    IndatListButton->setChecked(true);
  // Without a project the options go off and the common message is shown; the grid keeps whatever
  // it held.
  if (!Vard().Tillstand().FilVald) {
    MtrlCheckBoxVal->setEnabled(false);
    FlowBalansCheckBox->setEnabled(false);
    InjusteringCheckBox->setEnabled(false);
    ProjektKravs();
    return;
  }
  const Projekt p = Vard().Tillstand().Projektet();
  // While the project's error file exists, the path, material and flow-balance options are turned
  // off and cleared.
  if (std::filesystem::exists(p.Felfil())) {
    SattDimVag(false);
    DimWayCheckBox->setEnabled(false);
    DoljMaterial();
    MtrlCheckBoxVal->setEnabled(false);
    FlowBalansCheckBox->setEnabled(false);
  }
  if (!std::filesystem::exists(p.Flodesanpassad())) {
    // Nothing is left to list from: a tick kept here would only lead to a
    // missing file.
    AvmarkeraFlodesbalans();
    FlowBalansCheckBox->setEnabled(false);
  }
  // Rebuilds whichever listing is chosen, so returning to the page shows the files as they are
  // now.
  if (ResultListButton->isChecked())
    ResultListButtonClick();
  else
    IndatListButtonClick();
}

// Empties the grid, the warnings and the schematic. VisaVarningar runs on the emptied list, so the
// panel shows no rows.
void GranskaSida::ProjektStangt() {
  NollstaelGrid1();
  varningar_.clear();
  varningarGiltiga_ = false;
  VisaVarningar();
  LamnaSchema();
  Schema->Tom();
}

// A newly chosen project starts with material, protocol and flow balance off, so none of them
// shows the previous project.
void GranskaSida::ProjektValt() {
  DoljMaterial();
  InjusteringCheckBox->setChecked(false);
  AvmarkeraFlodesbalans();
  StringGrid1->show();
}

// ---------------------------------------------------------------- listings

void GranskaSida::IndatListButtonClick() { ByggListning(Vy::Indata); }

void GranskaSida::ResultListButtonClick() {
  // Only the result listing clears the info line; in the input listing, clicks on Info cells set
  // it.
  Info->clear();
  ByggListning(Vy::Resultat);
}

// Heads first and widths from them, then the rows from the files, so the grid has its columns even
// without a project. Printing is enabled from here on.
void GranskaSida::ByggListning(Vy vy) {
  UtskriftButton->setEnabled(true);
  ForhandsgranskaButton->setEnabled(true);
  SparaPdfButton->setEnabled(true);
  StringGrid1->show();
  vy_ = vy;
  Modell->Satt(Huvuden(vy));
  KolumnBredd();
  if (Vard().Tillstand().FilVald) {
    // The flow-balance box decides which network is read.
    Timglas timglas;
    if (FlowBalansCheckBox->isChecked())
      GranskaRealFlowFiler();
    else
      GranskaFiler();
  }
  PrintHint();
  // With the path option the listing stays at its top; otherwise the saved position is restored,
  // never above the first section row.
  if (!Vard().Tillstand().DimVagVald) {
    if (GranskaTopRad < kForstaRad) GranskaTopRad = kForstaRad;
    RullaTill(GranskaTopRad);
  }
}

// Index 1 of the general page's unit group means m3/h; any other index gives l/s.
bool GranskaSida::M3h() const { return Vard().Allm()->RadioGroupEnhet->ItemIndex() == 1; }

Listning GranskaSida::Huvuden(Vy vy) const {
  return BaraHuvuden(vy == Vy::Indata ? Listningsslag::Indata : Listningsslag::Resultat,
                     vy == Vy::Indata ? IndataRubriker(M3h()) : ResultatRubriker(M3h()));
}

void GranskaSida::GranskaFiler() {
  if (!Vard().Tillstand().FilVald) return;
  Fyll(false);
}

void GranskaSida::GranskaRealFlowFiler() { Fyll(true); }

// kbl selects the flow-adapted network, bild.Nat(true), for the memo, the warnings and the
// listing. The order matters: status lines, summary, tightness and fan lines, warnings, then the
// listing and its start numbers. VisaVarningar comes last because it marks the rows Satt has just
// put in the model.
void GranskaSida::Fyll(bool kbl) {
  Programtillstand& t = Vard().Tillstand();
  const Projektbild bild = LasBild(t.Projektet());
  const Allmanpost& a = bild.allman;
  const Sektionsfil& s = bild.Nat(kbl);
  const bool m3h = M3h();

  // Status and options after the general record.
  if (a.BerKlar == 1) {
    const bool bl = kbl || FlowBalansCheckBox->isChecked();
    memo_[0] = QStringLiteral("Dimensionerande sträcka ") + Q(bl ? a.DimVagBl : a.DimVag);
    if (bl)
      memo_[1].clear();
    else if (m3h)
      memo_[1] = QStringLiteral("Läckluft = ") + Q(Fast(VisatFlode(a.Laeckage, true), 0)) +
                 QStringLiteral(" m3/h");
    else
      memo_[1] = QStringLiteral("Läckluft = ") + Q(Fast(a.Laeckage, 0)) + QStringLiteral(" l/s");
    DimWayCheckBox->setEnabled(true);
    MtrlCheckBoxVal->setEnabled(true);
    InjusteringCheckBox->setEnabled(true);
    // Offered only while a flow-adapted network exists, or while it is the one being listed.
    FlowBalansCheckBox->setEnabled(kbl || bild.anpassad.has_value());
  } else {
    memo_[0] = QStringLiteral("Beräkning ej utförd efter ändrade indata");
    memo_[1] = QStringLiteral("Utskrift felaktig");
    // Results out of date: every option goes off. The flow-balance tick is cleared only when the
    // plain network is listed, so a flow-balance listing keeps its tick while the box is disabled.
    AvmarkeraVal(!kbl);
  }
  // Below the two status lines, the summary the calculation page shows
  // (its path is the first line's already).
  memo_.erase(memo_.begin() + 2, memo_.end());
  for (const QString& rad : Sammanfattningsrader(
           Sammanfatta(a, s, kbl, ProjektetsLaeckfaktorer(bild.installningar)),
           m3h, t.DecimalPunkt))
    if (!rad.startsWith(QStringLiteral("Dimensionerande väg"))) memo_ << rad;
  TathetsRader(bild, kbl);
  Memo1->setPlainText(memo_.join(QLatin1Char('\n')));
  // The tooltip holds the whole memo, including lines the fixed-height box cannot show.
  Memo1->setToolTip(memo_.join(QLatin1Char('\n')).trimmed());
  RaknaVarningar(bild, kbl);

  // 0 means the full listing; with the path option the listing starts at the path's number from
  // the general record.
  int start = 0;  // the full listing
  if (t.DimVagVald) {
    start = a.DimVagNr;
    if (kbl) {
      const double nr = Avrunda(a.DimVagNrBl);
      // The flow-balance path number is a double. NaN, infinity or anything of a million or more
      // becomes 0 instead of overflowing the int cast, and 0 then turns into the no-section case.
      start = std::isfinite(nr) && std::fabs(nr) < 1e6 ? static_cast<int>(nr) : 0;
    }
    // A path that starts nowhere lists no section.
    if (start <= 0) start = std::numeric_limits<int>::max();
  }
  Allmanpost ytrahet;  // the defaults the general page shows
  ytrahet.YtrahetKanal = Vard().Allm()->YtrahetKanalText().toStdString();
  ytrahet.YtrahetIsol = Vard().Allm()->YtrahetIsolText().toStdString();
  const QFontMetrics fm = StringGrid1->fontMetrics();
  // The room a label has: column 0 less 5 pixels.
  const int etikettBredd = StringGrid1->columnWidth(0) - 5;
  const int storstaTecken = std::max(1, fm.maxWidth());
  // Example: room 95 and widest character 10. A 9-byte label (90) fits without being measured; a
  // 10-byte one (100) is measured. size() counts UTF-8 bytes, at least one per character, so the
  // shortcut errs only toward measuring.
  const ForBredEtikett forBred = [&fm, etikettBredd, storstaTecken](std::string_view etikett) {
    // A label no wider than its characters at the font's widest fits
    // without being measured; most do, and measuring is what costs.
    if (static_cast<long>(etikett.size()) * storstaTecken <= etikettBredd) return false;
    return fm.horizontalAdvance(QString::fromUtf8(etikett.data(), static_cast<qsizetype>(etikett.size()))) >
           etikettBredd;
  };
  Listning l = vy_ == Vy::Resultat
                   ? ResultatListning(s, ytrahet, m3h, kbl, t.DecimalPunkt, start, forBred)
                   : IndataListning(s, ytrahet, m3h, t.DecimalPunkt, start, forBred);
  startNr_.clear();
  // startNr_ runs parallel to the model's rows. Index 0, a row that is no section such as the
  // empty head-only row, gets an empty number.
  for (const int index : l.index)
    startNr_.push_back(index > 0 ? s[static_cast<std::size_t>(index)].StartNr : std::string());
  Modell->Satt(std::move(l));
  VisaVarningar();
  StringGrid1->doItemsLayout();
  // A schematic on show is reloaded from the same image, so it matches the listing.
  if (SchemaVisas()) Schema->Ladda(bild, kbl, m3h);
}

void GranskaSida::NollstaelGrid1() {
  Modell->Tom();
  startNr_.clear();
}

// ---------------------------------------------------------------- options

void GranskaSida::SattDimVag(bool pa) {
  // Box, shared state and search button change together. Search is off while only the path is
  // listed, because it scrolls to row 2k+1, which holds only in the full listing.
  DimWayCheckBox->setChecked(pa);
  Vard().Tillstand().DimVagVald = pa;
  SoekSpeedButton->setEnabled(!pa);
}

void GranskaSida::DoljMaterial() {
  MtrlCheckBoxVal->setChecked(false);
  StringGrid2->hide();
}

void GranskaSida::AvmarkeraFlodesbalans() {
  FlowBalansCheckBox->setChecked(false);
  // The terminal listing cannot stay chosen without the flow balance, so the result button takes
  // its place. setChecked emits no clicked, so nothing is rebuilt here.
  if (FlowBalansDon->isChecked()) ResultListButton->setChecked(true);
  FlowBalansDon->hide();
}

void GranskaSida::AvmarkeraVal(bool flodesbalansOcksa) {
  SattDimVag(false);
  DimWayCheckBox->setEnabled(false);
  DoljMaterial();
  MtrlCheckBoxVal->setEnabled(false);
  InjusteringCheckBox->setChecked(false);
  InjusteringCheckBox->setEnabled(false);
  if (flodesbalansOcksa) AvmarkeraFlodesbalans();
  FlowBalansCheckBox->setEnabled(false);
}

void GranskaSida::DimWayCheckBoxClick() {
  Timglas timglas;
  const bool pa = DimWayCheckBox->isChecked();
  SattDimVag(pa);
  if (FlowBalansCheckBox->isChecked())
    GranskaRealFlowFiler();
  else
    GranskaFiler();
  // Turning the path on shows its top; turning it off returns to the row the full listing was left
  // at.
  RullaTill(pa ? kForstaRad : GranskaTopRad);
  PrintHint();
}

void GranskaSida::FlowBalansCheckBoxClick() {
  if (FlowBalansCheckBox->isChecked()) {
    // The full listing's position is saved before the listing changes.
    GranskaTopRad = ForstaSynligaRad();
    if (!std::filesystem::exists(Vard().Tillstand().Projektet().Flodesanpassad())) {
      // Without the flow-adapted file the box is disabled and unticked, so the branches below list
      // the plain files.
      Vard().Dialogerna().PipOchVisa(QStringLiteral("Finns ingen fil för flödesbalans\nKör beräkning först"));
      FlowBalansCheckBox->setEnabled(false);
      FlowBalansCheckBox->setChecked(false);
    }
  }
  if (FlowBalansCheckBox->isChecked()) {
    {
      Timglas timglas;
      GranskaRealFlowFiler();
    }
    FlowBalansDon->show();
  } else if (FlowBalansDon->isChecked()) {
    // Unticking while the terminal listing is shown goes back to the result listing, rebuilt from
    // the plain files.
    FlowBalansDon->hide();
    ResultListButton->setChecked(true);
    ResultListButtonClick();
  } else {
    {
      Timglas timglas;
      GranskaFiler();
    }
    FlowBalansDon->hide();
  }
  PrintHint();
}

// ---------------------------------------------------------------- flow balance

void GranskaSida::FlowBalansDonClick() {
  StringGrid1->show();
  vy_ = Vy::DonRum;
  // The terminal view has no start numbers and no path, so startNr_ is emptied and the path box
  // disabled.
  Modell->Satt(BaraHuvuden(Listningsslag::Flodesbalans, FlodesbalansRubriker(M3h())));
  startNr_.clear();
  DimWayCheckBox->setEnabled(false);
  {
    Timglas timglas;
    VisaFlowBalansGrid();
    VisaFlowBalansDon();
  }
  PrintHint();
}

void GranskaSida::VisaFlowBalansGrid() {
  const int w = StringGrid1->width();
  const int b3 = Text(QStringLiteral("Procentuell avvikelse")) + 5;
  // Example: w 800 and b3 150 give b12 = round((800 - 150 - 20) / 3) = 210 and column 0 = 800 -
  // 420 - 150 - 20 = 210.
  const int b12 = static_cast<int>(std::lround((w - b3 - 20) / 3.0));
  StringGrid1->setColumnWidth(3, b3);
  StringGrid1->setColumnWidth(2, b12);
  StringGrid1->setColumnWidth(1, b12);
  StringGrid1->setColumnWidth(0, std::max(0, w - 2 * b12 - b3 - kLinjebredd * kDonKolumner - 20));
}

void GranskaSida::VisaFlowBalansDon() {
  if (!Vard().Tillstand().FilVald) return;
  const Projektbild bild = LasBild(Vard().Tillstand().Projektet());
  // A terminal designed for no flow has no deviation to show: "-".
  Modell->Satt(FlodesbalansListning(Flodesbalans(bild.sektioner, bild.Nat(true), M3h()), M3h()));
  StringGrid1->doItemsLayout();
}

// ---------------------------------------------------------------- material

void GranskaSida::MtrlCheckBoxValClick() {
  if (!MtrlCheckBoxVal->isChecked()) {
    StringGrid2->hide();
    PrintHint();
    return;
  }
  std::optional<std::vector<Materialpost>> material;
  try {
    // A read that throws unticks the box before the error goes on, so the tick never stands for a
    // list that is not shown.
    material = LasBild(Vard().Tillstand().Projektet()).material;
  } catch (...) {
    MtrlCheckBoxVal->setChecked(false);
    throw;
  }
  if (!material) {
    MtrlCheckBoxVal->setChecked(false);
    Vard().Dialogerna().PipOchVisa(QStringLiteral("Finns ingen materialfil. Kör beräkning först"));
    return;
  }
  const std::vector<Materialpost>& poster = *material;
  Timglas timglas;
  Material->Satt(Materiallistning(poster));
  StringGrid2->show();
  // Raised above StringGrid1, which it overlaps.
  StringGrid2->raise();
  KolumnBredd();
  PrintHint();
}

void GranskaSida::StringGrid2DblClick() {
  QPalette p = StringGrid2->palette();
  const QColor aqua(Qt::cyan);
  // Each double click toggles between cyan and the application's normal base colour.
  p.setColor(QPalette::Base, p.color(QPalette::Base) == aqua
                                 ? QApplication::palette().color(QPalette::Base)
                                 : aqua);
  StringGrid2->setPalette(p);
}

void GranskaSida::PlaceraMaterial() {
  const QRect g = StringGrid1->geometry();
  const int w = StringGrid2->width();
  // Right edges aligned: g.right() + 1 - w is the left edge. Example: a grid at x 10 and 600 wide
  // has right() 609; a width of 222 gives x 388.
  StringGrid2->setGeometry(g.right() + 1 - w, g.top(), w, g.height());
}

// ---------------------------------------------------------------- widths

int GranskaSida::Text(const QString& text) const {
  return StringGrid1->fontMetrics().horizontalAdvance(text);
}

// Pixels kept free at a grid's right: the scrollbar's extent plus 3 when a vertical scrollbar is
// always on or visible, otherwise 3.
int GranskaSida::Reserv(const QTableView* grid) const {
  const bool rullist = grid->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ||
                       grid->verticalScrollBar()->isVisible();
  return rullist ? grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid) + 3 : 3;
}

// Fixed widths come from text sizes and proportional ones from shares of the grid width w. Column
// 0 takes what is left after the others, the lines and the scrollbar reserve. The material overlay
// is then sized and placed from the same width.
void GranskaSida::KolumnBredd() {
  const int w = StringGrid1->width();
  const int n = Modell->columnCount();
  const int linjer = kLinjebredd * n;
  const int reserv = Reserv(StringGrid1);
  auto del = [w](double andel) { return static_cast<int>(std::lround(andel * w)); };
  std::vector<int> b(static_cast<std::size_t>(std::max(n, 0)), 0);
  auto bredd = [&](int k) -> int& { return b[static_cast<std::size_t>(k)]; };
  bool sektioner = false;
  if (vy_ == Vy::Indata && n == kIndataKolumner) {
    bredd(1) = Text(Modell->Cell(0, 1)) + 10;
    bredd(2) = Text(QStringLiteral("Längd")) + 10;
    bredd(3) = Text(kDimensionsprov) + 5;
    bredd(4) = Text(QStringLiteral("Flöde")) + 10;
    bredd(5) = Text(QStringLiteral("kod")) + 10;
    for (int k = 6; k <= 9; ++k) bredd(k) = del(0.08);
    bredd(10) = del(0.13);
    // The record-index column stays in the model at width 0, which the header's minimum of 0
    // allows.
    bredd(11) = 0;
    sektioner = true;
  } else if (vy_ == Vy::Resultat && n == kResultatKolumner) {
    bredd(1) = del(0.07);
    bredd(2) = Text(kDimensionsprov) + 5;
    bredd(3) = del(0.06);
    for (int k = 4; k <= 8; ++k) bredd(k) = del(0.07);
    bredd(9) = bredd(10) = del(0.08);
    sektioner = true;
  } else if (vy_ == Vy::DonRum && n == kDonKolumner) {
    bredd(3) = Text(Modell->Cell(0, 3)) + 5;
    bredd(1) = bredd(2) = static_cast<int>(std::lround((w - bredd(3) - 20) / 3.0));
  }
  if (vy_ != Vy::Ingen && n > 0) {
    int ovriga = 0;
    for (int k = 1; k < n; ++k) ovriga += bredd(k);
    // Example, result view with w 1000, reserve 20 and a dimension column of 150: the shares sum
    // to 640, so column 0 gets 1000 - 790 - 20 = 190.
    bredd(0) = w - ovriga - linjer - reserv;
    const int minst = Text(QStringLiteral("STRÄCKA NR")) + 10;
    // Only the section listings grow the window, only a bounded number of rounds, and only while
    // the page is visible.
    if (sektioner && bredd(0) < minst && breddar_ < kMaxBreddningar && isVisible()) {
      // The window grows rather than hide the section numbers. Its resize
      // sets the widths again, and grows it further should the share of the
      // proportional columns have taken part of the gain.
      QWidget* f = window();
      const int fore = f->width();
      // Raised just around the resize, so it counts the rounds nested within it and stops them at
      // kMaxBreddningar.
      ++breddar_;
      f->resize(fore + minst - bredd(0), f->height());
      --breddar_;
      // When the window grew, this round stops and the widths are left to the rounds its resize
      // starts; otherwise they are set below with column 0 short.
      if (f->width() != fore) return;
    }
    // Negative results on a narrow grid are set as 0.
    for (int k = 0; k < n; ++k) StringGrid1->setColumnWidth(k, std::max(0, bredd(k)));
  }

  // The material grid covers 37% of StringGrid1's width, and its quantity column 30% of that.
  // Example: 1000 gives 370 and 111.
  const int w2 = static_cast<int>(0.37 * StringGrid1->width());
  StringGrid2->resize(w2, StringGrid2->height());
  const int k1 = static_cast<int>(0.3 * w2);
  StringGrid2->setColumnWidth(1, k1);
  StringGrid2->setColumnWidth(0, std::max(0, w2 - k1 - kLinjebredd * 2 - Reserv(StringGrid2)));
  PlaceraMaterial();
  StringGrid2->viewport()->update();
}

// Picks the tooltip text in priority order: protocol, schematic, material, terminal listing, then
// the listing with or without path and flow balance. With no listing the tooltip keeps its old
// text.
void GranskaSida::PrintHint() {
  const bool vag = Vard().Tillstand().DimVagVald;
  const bool bl = FlowBalansCheckBox->isChecked();
  QString hint;
  if (InjusteringCheckBox->isChecked())
    hint = QStringLiteral("Utskrift av injusteringsprotokoll");
  else if (SchemaVisas())
    hint = QStringLiteral("Utskrift av schema");
  else if (MtrlCheckBoxVal->isChecked())
    hint = QStringLiteral("Utskrift av material");
  else if (vy_ == Vy::DonRum)
    hint = QStringLiteral("Utskrift av luftflöde per don");
  else if (vy_ == Vy::Indata && vag)
    hint = bl ? QStringLiteral("Utskrift av indata - flödesbalans dimensionerande väg")
              : QStringLiteral("Utskrift av indata - dimensionerande väg");
  else if (vy_ == Vy::Resultat && vag)
    hint = bl ? QStringLiteral("Utskrift av resultat - flödesbalans dimensionerande väg")
              : QStringLiteral("Utskrift av resultat - dimensionerande väg");
  else if (vy_ == Vy::Indata)
    hint = QStringLiteral("Utskrift av indata");
  else if (vy_ == Vy::Resultat)
    hint = QStringLiteral("Utskrift av resultat ");
  else
    return;
  UtskriftButton->setToolTip(hint);
}

// ---------------------------------------------------------------- the grid

int GranskaSida::ForstaSynligaRad() const {
  // The first row shown, counted in listing rows with the head rows included; the scroll value
  // counts rows. Example: 3 fixed rows and value 10 give 13.
  return Modell->FastaRader() + StringGrid1->verticalScrollBar()->value();
}

void GranskaSida::RullaTill(int rad) {
  StringGrid1->doItemsLayout();
  // The inverse of ForstaSynligaRad, clamped at 0 so that a head row scrolls to the top. The rows
  // are laid out first so the scroll range covers new rows.
  StringGrid1->verticalScrollBar()->setValue(std::max(0, rad - Modell->FastaRader()));
}

void GranskaSida::AnpassaMemo() {
  const QFontMetrics m = Memo1->fontMetrics();
  const int rullist = Memo1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Memo1);
  // The height fits kMemoRader lines plus 14 pixels and the horizontal scrollbar; the width fits
  // the longest status line.
  Memo1->setFixedHeight(m.lineSpacing() * kMemoRader + 14 + rullist);
  Memo1->setMinimumWidth(m.horizontalAdvance(QStringLiteral("Beräkning ej utförd efter ändrade indata")) + 24);
}

QString GranskaSida::MemoRad(int rad) const {
  // Rows outside the memo read as empty.
  return rad >= 0 && rad < memo_.size() ? memo_[rad] : QString();
}

Granskningsval GranskaSida::Utskriftslage() const {
  Granskningsval g;
  switch (vy_) {
    case Vy::Ingen: g.listning = Granskningsval::Listning::Ingen; break;
    case Vy::Indata: g.listning = Granskningsval::Listning::Indata; break;
    case Vy::Resultat: g.listning = Granskningsval::Listning::Resultat; break;
    case Vy::DonRum: g.listning = Granskningsval::Listning::DonRum; break;
  }
  g.material = MtrlCheckBoxVal->isChecked();
  g.flodesbalans = FlowBalansCheckBox->isChecked();
  g.schema = SchemaVisas();
  g.injustering = InjusteringCheckBox->isChecked();
  return g;
}

void GranskaSida::SattMemoRad(int rad, const QString& text) {
  if (rad < 0 || rad >= memo_.size()) return;
  memo_[rad] = text;
  Memo1->setPlainText(memo_.join(QLatin1Char('\n')));
  // Rows outside the memo are ignored; repaint draws at once instead of at the next event-loop
  // turn.
  Memo1->repaint();
}

// Only a cell reading "Info" in the input listing shows text. The row's hidden index column names
// the record, read again from the section file.
void GranskaSida::StringGrid1Click(int rad, int kol) {
  if (vy_ != Vy::Indata) return;
  if (Modell->Cell(rad, kol) != QStringLiteral("Info")) {
    Info->clear();
    return;
  }
  const int index = Modell->Cell(rad, kIndexKolumn).toInt();
  const Sektionsfil s = Projektlager::LasSektioner(Vard().Tillstand().Projektet());
  // Index 0, for example an empty cell where toInt gives 0, and any index outside the file clear
  // the line.
  if (index >= 1 && index < static_cast<int>(s.size()))
    Info->setText(Q(s[static_cast<std::size_t>(index)].Info));
  else
    Info->clear();
}

// Each section takes two rows after the heads. Without the path, row 3 or 4 gives section 1 and
// row 5 or 6 gives section 2. With the path, the start number of the section's odd top row finds
// it in the section file.
void GranskaSida::StringGrid1DblClick(int rad) {
  Programtillstand& t = Vard().Tillstand();
  if (!t.FilVald || (vy_ != Vy::Indata && vy_ != Vy::Resultat)) return;
  if (rad < kForstaRad) return;
  int index = 0;
  if (t.DimVagVald) {
    // An empty label cell on the top row means no section.
    const int topp = rad % 2 == 1 ? rad : rad - 1;
    if (Modell->Cell(topp, 0).isEmpty()) return;
    // The section is found by its start number in the normal file, whichever
    // file is listed; the number is the listed record's own, so a number
    // holding a dash finds its section too.
    const int r = topp - Modell->FastaRader();
    const std::string startNr =
        r >= 0 && r < static_cast<int>(startNr_.size()) ? startNr_[static_cast<std::size_t>(r)] : std::string();
    const Sektionsfil s = Projektlager::LasSektioner(t.Projektet());
    for (int k = 1; k < static_cast<int>(s.size()) && index == 0; ++k)
      if (s[static_cast<std::size_t>(k)].StartNr == startNr) index = k;
    if (index == 0) return;
  } else {
    // (3 - 1) / 2 = 1 and (4 - 2) / 2 = 1, so both rows of a section give its index.
    index = rad % 2 == 1 ? (rad - 1) / 2 : (rad - 2) / 2;
    if (index < 1 || index > t.SistaStracka) return;
  }
  Vard().VisaStracka(index);
}

// Only the full listing's position is remembered; a path listing's would not fit it.
void GranskaSida::StringGrid1Exit() {
  if ((vy_ == Vy::Indata || vy_ == Vy::Resultat) && !Vard().Tillstand().DimVagVald)
    GranskaTopRad = ForstaSynligaRad();
}

void GranskaSida::SoekSpeedButtonClick() {
  // Without a SokStracka the button does nothing, and neither does a search that finds no section.
  if (!SokStracka) return;
  const auto k = SokStracka();
  if (!k) return;
  // Section k's first row is 2k + 1, as StringGrid1DblClick counts them.
  if (SchemaVisas())
    Schema->Yta->Centrera(*k);
  else
    RullaTill(2 * *k + 1);
}

// ---------------------------------------------------------------- schematic

bool GranskaSida::SchemaVisas() const { return SchemaButton->isChecked(); }

void GranskaSida::PlaceraSchema() {
  // The schematic covers exactly the grid's area and stays on top of it.
  Schema->setGeometry(StringGrid1->geometry());
  Schema->raise();
}

void GranskaSida::SchemaButtonClick() {
  if (!SchemaVisas()) {
    LamnaSchema();
    PrintHint();
    return;
  }
  // Pressed without a project, the button pops back up.
  if (!ProjektKravs()) {
    SchemaButton->setChecked(false);
    return;
  }
  {
    Timglas timglas;
    try {
      Schema->Ladda(LasBild(Vard().Tillstand().Projektet()), FlowBalansCheckBox->isChecked(), M3h());
    } catch (...) {
      // A failed load pops the button back up before the error goes on.
      SchemaButton->setChecked(false);
      throw;
    }
  }
  // Searching works on the drawing whatever the path option says.
  SoekSpeedButton->setEnabled(true);
  UtskriftButton->setEnabled(true);
  ForhandsgranskaButton->setEnabled(true);
  SparaPdfButton->setEnabled(true);
  PlaceraSchema();
  Schema->show();
  Schema->Yta->setFocus();
  PrintHint();
}

void GranskaSida::LamnaSchema() {
  SchemaButton->setChecked(false);
  if (Schema->isHidden()) return;
  Schema->hide();
  // Search returns to what the path option allows.
  SoekSpeedButton->setEnabled(!Vard().Tillstand().DimVagVald);
}

// ---------------------------------------------------------------- design checks

void GranskaSida::TathetsRader(const Projektbild& bild, bool flodesanpassad) {
  // Adds the tightness, test-pressure leakage and fan-power lines after the summary, and only
  // while the results are current.
  const Allmanpost& a = bild.allman;
  if (a.BerKlar != 1) return;
  const bool punkt = Vard().Tillstand().DecimalPunkt;
  const Projektinstallningar& in = bild.installningar;
  memo_ << QStringLiteral("Cirkulära: ") + Q(Tathetstext(in.tathetCirk.faktor, punkt));
  memo_ << QStringLiteral("Rektangulära: ") + Q(Tathetstext(in.tathetRekt.faktor, punkt));
  const double provlackage =
      LackageVidProvtryck(a.YtaCirk, a.YtaRekt, in.tathetCirk.faktor, in.tathetRekt.faktor);
  const bool m3h = M3h();
  QString prov = QStringLiteral("Läckluft vid provtryck ") + Q(Fast(kProvtryck, 0)) +
                 QStringLiteral(" Pa = ") + Q(Fast(VisatFlode(provlackage, m3h), 0)) +
                 (m3h ? QStringLiteral(" m3/h") : QStringLiteral(" l/s"));
  if (UnderKlassC(in.tathetCirk.faktor) || UnderKlassC(in.tathetRekt.faktor))
    prov += QStringLiteral("; ") + QString::fromUtf8(kAmaKlassC);
  memo_ << prov;
  // The fan of the flow-adapted network delivers that network's leakage.
  Allmanpost medLaeckage = a;
  if (flodesanpassad)
    medLaeckage.Laeckage =
        YtorOchLaeckage(bild.Nat(true), ProjektetsLaeckfaktorer(in)).laeckage;
  // The fan line is added only when BeraknaFlakteffekt gives a value.
  if (const auto f = BeraknaFlakteffekt(bild.Nat(flodesanpassad), medLaeckage, in.flaktverkningsgrad))
    memo_ << Q(Flakteffekttext(*f, punkt));
}

void GranskaSida::RaknaVarningar(const Projektbild& bild, bool flodesanpassad) {
  // Worked out anew from the files each time: a changed limit or a new
  // calculation never leaves them stale.
  varningarGiltiga_ = bild.allman.BerKlar == 1;
  // Remembered for the flow-adapted note in the heading.
  varningarAnpassat_ = flodesanpassad;
  varningar_ = flodesanpassad
                   ? VarningarFlodesanpassad(bild.Nat(true), bild.allman, bild.installningar)
                   : Varningar(bild.sektioner, bild.allman, bild.installningar);
}

// Only the result listing is marked.
void GranskaSida::MarkeraVarningar() {
  if (vy_ != Vy::Resultat) return;
  // The worst grade of a section colours its label; the tooltip tells them all.
  std::unordered_map<int, Listningsmodell::Markering> m;
  const bool punkt = Vard().Tillstand().DecimalPunkt;
  for (const Varning& v : varningar_) {
    auto& markering = m[v.sektion];
    const bool varning = v.grad == Allvarlighet::Varning;
    // A warning always sets the warning colour; a note colours only a section without a colour
    // yet. A section with both therefore ends with the warning colour, whatever their order.
    if (varning || !markering.farg.isValid()) markering.farg = varning ? kVarningsfarg : kNoteringsfarg;
    if (!markering.tips.isEmpty()) markering.tips += QLatin1Char('\n');
    markering.tips += QString::fromUtf8(Gradnamn(v.grad)) + QStringLiteral(": ") + Q(Varningstext(v, punkt));
  }
  Modell->SattMarkeringar(std::move(m));
}

// Example heading: 5 entries, 2 of them warnings, give "Varningar: 2 varningar, 3 noteringar".
void GranskaSida::VisaVarningar() {
  MarkeraVarningar();
  int varningar = 0;
  for (const Varning& v : varningar_)
    if (v.grad == Allvarlighet::Varning) ++varningar;
  // Notes are every entry that is not a warning.
  const int noteringar = static_cast<int>(varningar_.size()) - varningar;
  QString rubrik;
  if (!Vard().Tillstand().FilVald)
    rubrik.clear();
  else if (!varningarGiltiga_)
    rubrik = QStringLiteral("Varningar visas efter beräkning: beräkning ej utförd efter ändrade indata");
  else if (varningar_.empty())
    rubrik = QStringLiteral("Inga varningar");
  else
    rubrik = QStringLiteral("Varningar: %1 %2, %3 %4")
                 .arg(varningar)
                 .arg(varningar == 1 ? QStringLiteral("varning") : QStringLiteral("varningar"))
                 .arg(noteringar)
                 .arg(noteringar == 1 ? QStringLiteral("notering") : QStringLiteral("noteringar"));
  // The note follows any current heading, "Inga varningar" included.
  if (varningarGiltiga_ && varningarAnpassat_) rubrik += QStringLiteral(" (flödesanpassat nät)");
  VarningRubrik->setText(rubrik);

  const bool punkt = Vard().Tillstand().DecimalPunkt;
  // Rows are rebuilt from varningar_ each time; setItem gives each cell to the table to own.
  VarningGrid->setRowCount(static_cast<int>(varningar_.size()));
  for (int r = 0; r < static_cast<int>(varningar_.size()); ++r) {
    const Varning& v = varningar_[static_cast<std::size_t>(r)];
    const Varningsvarden tal = VarningsvardenFor(v, punkt);
    const QString text = Q(Varningstext(v, punkt));
    const QString celler[] = {Q(v.startNr) + QStringLiteral(" - ") + Q(v.slutNr),
                              QString::fromUtf8(Slagnamn(v.slag)),
                              QString::fromUtf8(Gradnamn(v.grad)),
                              Q(tal.varde),
                              Q(tal.grans),
                              QString::fromUtf8(v.kalla),
                              text};
    for (int k = 0; k < static_cast<int>(std::size(celler)); ++k) {
      auto* cell = new QTableWidgetItem(celler[k]);
      cell->setToolTip(text);
      // Only the grade column is coloured.
      if (k == 2) cell->setBackground(v.grad == Allvarlighet::Varning ? kVarningsfarg : kNoteringsfarg);
      VarningGrid->setItem(r, k, cell);
    }
  }
  VarningGrid->resizeColumnsToContents();
}

void GranskaSida::VarningButtonClick() {
  if (!VarningButton->isChecked()) {
    VarningPanel->hide();
    return;
  }
  if (!ProjektKravs()) {
    VarningButton->setChecked(false);
    return;
  }
  {
    // The listing shown is rebuilt, its warnings with it; without one the
    // warnings come from the files alone.
    Timglas timglas;
    const bool kbl = FlowBalansCheckBox->isChecked();
    // A listing on show is refilled by Fyll, which works out and shows the warnings. Otherwise the
    // image is read alone, and the flow-adapted network is used only when it exists.
    if (vy_ == Vy::Indata || vy_ == Vy::Resultat) {
      Fyll(kbl);
    } else {
      const Projektbild bild = LasBild(Vard().Tillstand().Projektet());
      RaknaVarningar(bild, kbl && bild.anpassad.has_value());
      VisaVarningar();
    }
  }
  VarningPanel->show();
}

void GranskaSida::VarningGridDblClick(int rad) {
  Programtillstand& t = Vard().Tillstand();
  if (!t.FilVald || rad < 0 || rad >= static_cast<int>(varningar_.size())) return;
  const Varning& v = varningar_[static_cast<std::size_t>(rad)];
  // As the error list does: the section where it stood, or found again by
  // its numbers when the file has changed since.
  const Sektionsfil s = Projektlager::LasSektioner(t.Projektet());
  // A section matches when both its start and its end numbers equal the warning's.
  auto ar = [&](int k) {
    return k >= 1 && k < static_cast<int>(s.size()) && s[static_cast<std::size_t>(k)].StartNr == v.startNr &&
           s[static_cast<std::size_t>(k)].SlutNr == v.slutNr;
  };
  // The index the warning was made with is tried first, then a search from section 1; with no
  // match the section is reported removed.
  int index = ar(v.sektion) ? v.sektion : 0;
  for (int k = 1; k < static_cast<int>(s.size()) && index == 0; ++k)
    if (ar(k)) index = k;
  if (index == 0) {
    Vard().Dialogerna().PipOchVisa(QStringLiteral("Sträckan är borttagen"));
    return;
  }
  Vard().VisaStracka(index);
}

}  // namespace duktron::ui
