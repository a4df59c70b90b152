/*
 * A modal dialog that proposes duct sizes for the whole project and writes the ones the user
 * ticks. Val turns the choice fields into a Dimensioneringsval, reading every number with the
 * project's decimal setting and the settings file's ranges. Foresla turns the project and those
 * choices into either findings (hinder_) or a proposal (forslag_), which VisaForslag lays out in a
 * sortable table. Forbered must run before the dialog is shown: it loads the project's stored
 * choices, clears the state of an earlier showing and makes the first proposal. Verkställ applies
 * the ticked sections through TillampaDimensioner and stores the choices in the project settings
 * before accepting.
 */
#include "ui/dimensioneringsdialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "actions/projektinstallningar.h"
#include "data/fel.h"
#include "data/listning.h"
#include "data/taltext.h"
#include "ui/allmindata.h"
#include "ui/talfalt.h"

namespace duktron::ui {
namespace {

// The ranges the settings file takes for the same choices
// (data/installningar.cpp), and its range of the velocity limits.
constexpr double kMinMalR = 0.01, kMaxMalR = 1000.0;  // Pa/m
constexpr double kMinVmax = 0.1, kMaxVmax = 100.0;    // m/s
// 0 is the lower bound and means no fixed height.
constexpr double kMaxFastHojd = 10000.0;              // mm
// Longest side over shortest, so 1, a square, is the lowest possible value.
constexpr double kMinSidforhallande = 1.0, kMaxSidforhallande = 100.0;

// What a proposal row is sorted by: a number where the column holds one,
// the text otherwise.
constexpr int kSorteringsroll = Qt::UserRole + 1;
// The record number of the row's section in the proposal.
constexpr int kIndexroll = Qt::UserRole;

// A table item that sorts by the number under kSorteringsroll when both items have one, and by
// Qt's text comparison otherwise. Example: keys 9.0 and 12.5 sort 9.0 first, whereas the texts
// "12.5" and "9.0" would put "12.5" first. Items made with the one-argument constructor have no
// key and always compare as text.
class Cell : public QTableWidgetItem {
 public:
  explicit Cell(const QString& text) : QTableWidgetItem(text) {}
  Cell(const QString& text, double nyckel) : QTableWidgetItem(text) { setData(kSorteringsroll, nyckel); }
  bool operator<(const QTableWidgetItem& annan) const override {
    const QVariant a = data(kSorteringsroll);
    const QVariant b = annan.data(kSorteringsroll);
    if (a.isValid() && b.isValid()) return a.toDouble() < b.toDouble();
    return QTableWidgetItem::operator<(annan);
  }
};

// The fixed width fits seven zeros in the field's own font, whatever text the field later holds.
QLineEdit* Talfalt(const char* namn, QWidget* foralder) {
  auto* f = new QLineEdit(foralder);
  f->setObjectName(QString::fromLatin1(namn));
  f->setFixedWidth(f->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
  return f;
}

QComboBox* Valruta(const char* namn, const QStringList& poster, QWidget* foralder) {
  auto* c = new QComboBox(foralder);
  c->setObjectName(QString::fromLatin1(namn));
  c->addItems(poster);
  return c;
}

// The buddy makes the label's "&" shortcut move focus to the field.
QLabel* Ledtext(const QString& text, QWidget* falt, QWidget* foralder) {
  auto* l = new QLabel(text, foralder);
  l->setBuddy(falt);
  return l;
}

// Form's entries, in the order of Kanalform.
const QStringList kFormer = {QStringLiteral("Behåll"), QStringLiteral("Alla cirkulära"),
                             QStringLiteral("Alla rektangulära")};

}  // namespace

Dimensioneringsdialog::Dimensioneringsdialog(Sidvard& vard, QWidget* foralder)
    : QDialog(foralder), vard_(vard) {
  setObjectName(QStringLiteral("Dimensioneringsdialog"));
  setWindowTitle(QStringLiteral("Dimensionera"));
  setModal(true);
  auto* yttre = new QVBoxLayout(this);

  auto* valRad = new QHBoxLayout;
  auto* metodGrupp = new QGroupBox(QStringLiteral("Metod och gränser"), this);
  metodGrupp->setObjectName(QStringLiteral("MetodGroupBox"));
  // In the order of Dimensioneringsmetod.
  Metod = Valruta("Metod",
                  {QStringLiteral("Hastighet"), QStringLiteral("Lika friktion"), QStringLiteral("Kombinerad"),
                   QStringLiteral("Statisk återvinning")},
                  metodGrupp);
  Metod->setToolTip(
      QStringLiteral("Hastighet: minsta storlek inom hastighetsgränsen. Lika friktion: minsta storlek med "
                     "R-värdet högst målet. Kombinerad: båda. Statisk återvinning: huvudkanalen så att "
                     "det statiska trycket inte faller till nästa avgrening, övriga kombinerat."));
  MalR = Talfalt("MalR", metodGrupp);
  const char* const vmaxNamn[] = {"VmaxHuvud", "VmaxFordelning", "VmaxAnslutning"};
  for (int n = 0; n < 3; ++n) Vmax[n] = Talfalt(vmaxNamn[n], metodGrupp);
  {
    auto* g = new QGridLayout(metodGrupp);
    g->addWidget(Ledtext(QStringLiteral("&Metod"), Metod, metodGrupp), 0, 0);
    g->addWidget(Metod, 0, 1, 1, 3);
    g->addWidget(Ledtext(QStringLiteral("Mål-&R Pa/m"), MalR, metodGrupp), 1, 0);
    g->addWidget(MalR, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Hastighet högst m/s:"), metodGrupp), 2, 0, 1, 4);
    const QString niva[] = {QStringLiteral("&Huvudkanal"), QStringLiteral("&Fördelning"),
                            QStringLiteral("A&nslutning")};
    // Three levels in two columns of label and field.
    for (int n = 0; n < 3; ++n) {
      // For n = 0, 1, 2 the cells are row 3 columns 0-1, row 3 columns 2-3 and row 4 columns 0-1,
      // so Huvudkanal and Fördelning share a row and Anslutning goes below.
      g->addWidget(Ledtext(niva[n], Vmax[n], metodGrupp), 3 + n / 2, 2 * (n % 2));
      g->addWidget(Vmax[n], 3 + n / 2, 2 * (n % 2) + 1);
    }
    // The empty fifth column takes the extra width, keeping the fields at the left.
    g->setColumnStretch(4, 1);
  }
  valRad->addWidget(metodGrupp);

  auto* storlekGrupp = new QGroupBox(QStringLiteral("Storlekar"), this);
  storlekGrupp->setObjectName(QStringLiteral("StorlekGroupBox"));
  Serie =
      Valruta("Serie", {QStringLiteral("Huvudserie"), QStringLiteral("Med tilläggsstorlekar")}, storlekGrupp);
  Serie->setToolTip(
      QStringLiteral("Cirkulära kanaler enligt EN 1506: huvudserien, "
                     "eller även tilläggsstorlekarna 150, 300, 355 ..."));
  Form = Valruta("Form", kFormer, storlekGrupp);
  Form->setToolTip(
      QStringLiteral("Behåll: varje sträcka behåller sin form; "
                     "en sträcka utan dimension blir cirkulär"));
  FastHojd = Talfalt("FastHojd", storlekGrupp);
  FastHojd->setToolTip(
      QStringLiteral("Rektangulära kanaler får bara denna höjd "
                     "(t.ex. ett undertak); 0 = fri höjd"));
  Sidforhallande = Talfalt("Sidforhallande", storlekGrupp);
  Sidforhallande->setToolTip(QStringLiteral("Rektangulära kanaler: längsta sida genom kortaste högst"));
  {
    auto* g = new QGridLayout(storlekGrupp);
    g->addWidget(Ledtext(QStringLiteral("&Serie"), Serie, storlekGrupp), 0, 0);
    g->addWidget(Serie, 0, 1);
    g->addWidget(Ledtext(QStringLiteral("&Kanalform"), Form, storlekGrupp), 1, 0);
    g->addWidget(Form, 1, 1);
    g->addWidget(Ledtext(QStringLiteral("Fast &höjd mm"), FastHojd, storlekGrupp), 2, 0);
    g->addWidget(FastHojd, 2, 1, Qt::AlignLeft);
    g->addWidget(Ledtext(QStringLiteral("Sidförhållande hö&gst"), Sidforhallande, storlekGrupp), 3, 0);
    g->addWidget(Sidforhallande, 3, 1, Qt::AlignLeft);
    g->setColumnStretch(2, 1);
  }
  valRad->addWidget(storlekGrupp);
  ForeslaButton = new QPushButton(QStringLiteral("F&öreslå"), this);
  ForeslaButton->setObjectName(QStringLiteral("ForeslaButton"));
  ForeslaButton->setToolTip(QStringLiteral("Gör ett nytt förslag med valen ovan"));
  // Not an auto-default button, so Enter in a field does not press it; the same holds for every
  // button made by knapp below.
  ForeslaButton->setAutoDefault(false);
  auto* foreslaKolumn = new QVBoxLayout;
  foreslaKolumn->addStretch();
  foreslaKolumn->addWidget(ForeslaButton);
  valRad->addLayout(foreslaKolumn);
  valRad->addStretch();
  yttre->addLayout(valRad);

  Forslag = new QTableWidget(0, kAntalKolumner, this);
  Forslag->setObjectName(QStringLiteral("Forslag"));
  Forslag->verticalHeader()->hide();
  // Rows are six pixels taller than the font's line height.
  Forslag->verticalHeader()->setDefaultSectionSize(Forslag->fontMetrics().height() + 6);
  Forslag->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Forslag->horizontalHeader()->setStretchLastSection(true);
  // A read-only table; the only thing the user changes in it is a section's check box.
  Forslag->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Forslag->setSelectionBehavior(QAbstractItemView::SelectRows);
  Forslag->setWordWrap(false);
  Forslag->setToolTip(
      QStringLiteral("Markera de sträckor som ska få föreslagen dimension; "
                     "klicka på en rubrik för att sortera"));
  yttre->addWidget(Forslag, 1);

  Flakttryck = new QLabel(this);
  Flakttryck->setObjectName(QStringLiteral("Flakttryck"));
  Flakttryck->setWordWrap(true);
  yttre->addWidget(Flakttryck);

  auto* knappar = new QHBoxLayout;
  auto knapp = [this](const QString& text, const char* namn) {
    auto* k = new QPushButton(text, this);
    k->setObjectName(QString::fromLatin1(namn));
    k->setAutoDefault(false);
    return k;
  };
  MarkeraAlla = knapp(QStringLiteral("Markera &alla"), "MarkeraAlla");
  AvmarkeraAlla = knapp(QStringLiteral("Avmarkera a&lla"), "AvmarkeraAlla");
  Verkstall = knapp(QStringLiteral("&Verkställ"), "Verkstall");
  Avbryt = knapp(QStringLiteral("Avbryt"), "Avbryt");
  knappar->addWidget(MarkeraAlla);
  knappar->addWidget(AvmarkeraAlla);
  knappar->addStretch();
  knappar->addWidget(Verkstall);
  knappar->addWidget(Avbryt);
  yttre->addLayout(knappar);

  Dialoger& d = vard_.Dialogerna();
  // Proposing and applying run through Utfor. A field that cannot be read shows the error box and
  // leaves the dialog open, with the table as it was.
  connect(ForeslaButton, &QPushButton::clicked, this, [this, &d] { Utfor(d, [this] { ForeslaClick(); }); });
  connect(Verkstall, &QPushButton::clicked, this, [this, &d] { Utfor(d, [this] { VerkstallClick(); }); });
  connect(MarkeraAlla, &QPushButton::clicked, this, [this] { MarkeraAllaClick(true); });
  connect(AvmarkeraAlla, &QPushButton::clicked, this, [this] { MarkeraAllaClick(false); });
  // Avbryt rejects without writing anything.
  connect(Avbryt, &QPushButton::clicked, this, &QDialog::reject);

  // Wide enough for the table's columns where the screen allows it.
  const QRect yta = QGuiApplication::primaryScreen() != nullptr
                        ? QGuiApplication::primaryScreen()->availableGeometry()
                        : QRect(0, 0, 1024, 768);
  // Example: with no screen, 1024 x 768 gives min(1000, 984) by min(620, 708), that is 984 x 620.
  // A large screen gives 1000 x 620.
  resize(std::min(1000, yta.width() - 40), std::min(620, yta.height() - 60));
}

QString Dimensioneringsdialog::Text(double v) const {
  return Korttal(v, vard_.Tillstand().DecimalPunkt);
}

// v is fixed to decimaler decimals by Fast, then DecimalFormat applies the project's decimal
// setting.
QString Dimensioneringsdialog::Tal(double v, int decimaler) const {
  return QString::fromStdString(DecimalFormat(Fast(v, decimaler), vard_.Tillstand().DecimalPunkt));
}

// Delegates to TalInom with the range [min, max] and the project's decimal setting.
double Dimensioneringsdialog::LasFalt(const QLineEdit* falt, double min, double max) const {
  return TalInom(*falt, min, max, vard_.Tillstand().DecimalPunkt);
}

// The combo indices follow the enum order of Dimensioneringsmetod and Kanalform. The fixed height
// is an integer and is shown without decimals.
void Dimensioneringsdialog::VisaVal(const Dimensioneringsval& val) {
  Metod->setCurrentIndex(static_cast<int>(val.metod));
  MalR->setText(Text(val.malR));
  Vmax[0]->setText(Text(val.vmaxHuvud));
  Vmax[1]->setText(Text(val.vmaxFordelning));
  Vmax[2]->setText(Text(val.vmaxAnslutning));
  Serie->setCurrentIndex(val.tillaggsserie ? 1 : 0);
  Form->setCurrentIndex(static_cast<int>(val.form));
  FastHojd->setText(QString::number(val.fastHojd));
  Sidforhallande->setText(Text(val.sidforhallande));
}

// Reads every field afresh and touches nothing in the project. Combo indices are clamped, so -1
// (no current entry) becomes the first entry.
Dimensioneringsval Dimensioneringsdialog::Val() const {
  Dimensioneringsval val;
  val.metod = static_cast<Dimensioneringsmetod>(std::clamp(Metod->currentIndex(), 0, 3));
  val.malR = LasFalt(MalR, kMinMalR, kMaxMalR);
  val.vmaxHuvud = LasFalt(Vmax[0], kMinVmax, kMaxVmax);
  val.vmaxFordelning = LasFalt(Vmax[1], kMinVmax, kMaxVmax);
  val.vmaxAnslutning = LasFalt(Vmax[2], kMinVmax, kMaxVmax);
  val.tillaggsserie = Serie->currentIndex() == 1;
  val.form = static_cast<Kanalform>(std::clamp(Form->currentIndex(), 0, 2));
  // An empty height is no fixed height.
  const double hojd = FastHojd->text().trimmed().isEmpty() ? 0.0 : LasFalt(FastHojd, 0.0, kMaxFastHojd);
  // A height such as 2400.5 passes the range but is refused here, since fastHojd is an int; 2400.0
  // becomes 2400.
  if (hojd != std::floor(hojd))
    throw KonverteringsFel(("Fast höjd mm: '" + FastHojd->text() + "' är inget heltal.").toStdString());
  val.fastHojd = static_cast<int>(hojd);
  val.sidforhallande = LasFalt(Sidforhallande, kMinSidforhallande, kMaxSidforhallande);
  // The locking choice comes from the project settings, not from any field of this dialog.
  val.lasta = vard_.Tillstand().Installningar.lastaSektioner;
  return val;
}

// Kanalform becomes two flags, and Behåll clears both. The three velocity limits and lasta are not
// among the fields written here.
void Dimensioneringsdialog::SparaVal(const Dimensioneringsval& val, Projektinstallningar& in) {
  in.dimMetod = val.metod;
  in.dimMalR = val.malR;
  in.dimTillaggsserie = val.tillaggsserie;
  in.dimAllaCirkulara = val.form == Kanalform::Cirkular;
  in.dimAllaRektangulara = val.form == Kanalform::Rektangular;
  in.dimFastHojd = val.fastHojd;
  in.dimSidforhallande = val.sidforhallande;
}

// Its result is ForeslaClick's, false when the network is refused. Nothing in Forbered catches
// what Val may throw.
bool Dimensioneringsdialog::Forbered() {
  VisaVal(ProjektetsDimensioneringsval(vard_.Tillstand().Installningar));
  andrade_ = 0;
  forslag_.reset();
  hinder_.clear();
  Forslag->setRowCount(0);
  Flakttryck->clear();
  return ForeslaClick();
}

// Val runs first, so an unreadable field throws before hinder_ and forslag_ change. When the check
// reports findings or gives no proposal, the findings stay in hinder_. A dialog already on screen
// then closes as rejected, while a call from Forbered before showing only returns false.
bool Dimensioneringsdialog::ForeslaClick() {
  const Dimensioneringsval val = Val();
  Dimensionering d = Foresla(vard_.Tillstand().Projektet(), val);
  hinder_ = std::move(d.hinder);
  forslag_ = std::move(d.forslag);
  if (!hinder_.empty() || !forslag_) {
    // The check now refuses the network: its findings are the answer.
    if (isVisible()) reject();
    return false;
  }
  VisaForslag();
  return true;
}

// Refills the table from forslag_, which must hold a proposal; each row is one record of rader.
// The flow is given in l/s or m3/h, following the general data.
void Dimensioneringsdialog::VisaForslag() {
  const bool m3h = !vard_.Allm()->EnhetLs();
  const QString enhet = QString::fromLatin1(Enhetstext(m3h));
  // Sorting stays off while rows are filled. With sorting on, each setItem could move the row
  // being filled and scatter its cells over several rows.
  Forslag->setSortingEnabled(false);
  // clearContents keeps the header items, and the labels are set again because the flow unit may
  // have changed since the last showing.
  Forslag->clearContents();
  Forslag->setHorizontalHeaderLabels(
      {QStringLiteral("Sträcka"), QStringLiteral("Flöde\n") + enhet, QStringLiteral("Nu\nmm"),
       QStringLiteral("Förslag\nmm"), QStringLiteral("Hast. före\nm/s"), QStringLiteral("Hast. efter\nm/s"),
       QStringLiteral("R före\nPa/m"), QStringLiteral("R efter\nPa/m"), QStringLiteral("Tryckfall\nföre Pa"),
       QStringLiteral("Tryckfall\nefter Pa"), QStringLiteral("Anmärkning")});
  const auto& rader = forslag_->rader;
  Forslag->setRowCount(static_cast<int>(rader.size()));
  // A value that cannot be calculated reads "-" and sorts first.
  constexpr double kSaknas = std::numeric_limits<double>::lowest();
  // vad selects the quantity. 0 is the velocity, with one decimal. 1 is the R-value, with one
  // decimal above 1 Pa/m and two at or below it ("2.3", "0.85"). 2 is the section's pressure drop,
  // which may itself be missing.
  auto varde = [&](const std::optional<Sektionsvarden>& v, int vad) -> Cell* {
    if (!v) return new Cell(QStringLiteral("-"), kSaknas);
    if (vad == 0) return new Cell(Tal(v->hast, 1), v->hast);
    if (vad == 1) return new Cell(Tal(v->rVarde, v->rVarde > 1.0f ? 1 : 2), v->rVarde);
    if (!v->strackmotst) return new Cell(QStringLiteral("-"), kSaknas);
    return new Cell(Tal(*v->strackmotst, 1), *v->strackmotst);
  };
  for (int r = 0; r < static_cast<int>(rader.size()); ++r) {
    const Forslagsrad& f = rader[static_cast<std::size_t>(r)];
    auto* sektion =
        new Cell(QString::fromStdString(f.startNr) + QStringLiteral(" - ") + QString::fromStdString(f.slutNr),
                 f.index);
    // The section's sort key is its record number, so sorting by this column restores the
    // proposal's order. kIndexroll holds the same number for Valda.
    sektion->setData(kIndexroll, f.index);
    QString anmarkning;
    // One remark per row, in this order of precedence: locked, skipped, beyond the series, then
    // the trunk's static regain result.
    if (f.last)
      anmarkning = QStringLiteral("Låst dimension");
    else if (f.hoppadOver)
      anmarkning = QStringLiteral("Ingen storlek möjlig, behålls");
    else if (f.utanforSerien)
      anmarkning = QStringLiteral("Ingen storlek räcker: den största");
    else if (f.stam)
      anmarkning = f.atervinningTacker ? QStringLiteral("Statisk återvinning")
                                       : QStringLiteral("Återvinningen täcker inte tryckfallet");
    // Only a change can be written; a locked section never changes.
    const bool valbar = f.andrad && !f.last;
    // Cells are enabled and selectable but never editable, whatever QTableWidgetItem's default
    // flags are.
    Qt::ItemFlags flaggor = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A changeable row starts ticked, so Verkställ applies the whole proposal unless the user
    // unticks rows.
    if (valbar) {
      sektion->setFlags(flaggor | Qt::ItemIsUserCheckable);
      sektion->setCheckState(Qt::Checked);
    } else {
      sektion->setFlags(flaggor);
    }
    Cell* celler[kAntalKolumner] = {sektion,
                                    new Cell(QString::fromStdString(FlodesText(f.flode, m3h)), f.flode),
                                    new Cell(QString::fromStdString(f.dimensionFore)),
                                    new Cell(QString::fromStdString(f.dimensionForslag)),
                                    varde(f.fore, 0),
                                    varde(f.efter, 0),
                                    varde(f.fore, 1),
                                    varde(f.efter, 1),
                                    varde(f.fore, 2),
                                    varde(f.efter, 2),
                                    new Cell(anmarkning)};
    for (int k = 0; k < kAntalKolumner; ++k) {
      // Column 0 already has its flags from above, including the check box when valbar.
      if (k > 0) celler[k]->setFlags(flaggor);
      // A locked section is shown, greyed, and cannot be ticked.
      if (f.last) celler[k]->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
      // The proposed size is bold only where it would change something.
      if (k == kForslag && f.andrad && !f.last) {
        QFont fet = Forslag->font();
        fet.setBold(true);
        celler[k]->setFont(fet);
      }
      Forslag->setItem(r, k, celler[k]);
    }
  }
  // With sorting back on, header clicks sort the table. sortItems then orders the rows by the
  // section column, ascending, that is by record number.
  Forslag->setSortingEnabled(true);
  Forslag->sortItems(kSektion);
  Forslag->resizeColumnsToContents();

  // The fan pressure on the dimensioning path, with no decimals and the path's name, or "kan inte
  // beräknas" when missing; it is shown for the network now and with every proposed size.
  auto natvarden = [this](const std::optional<Natvarden>& n) {
    if (!n) return QStringLiteral("kan inte beräknas");
    return Tal(n->flakttryck, 0) + QStringLiteral(" Pa (") + QString::fromStdString(n->dimVag) +
           QStringLiteral(")");
  };
  Flakttryck->setText(QStringLiteral("Fläkttryck på dimensionerande väg: nu ") + natvarden(forslag_->fore) +
                      QStringLiteral(", med alla föreslagna dimensioner ") + natvarden(forslag_->efter));
  // Verkställ is offered only when at least one section would change.
  Verkstall->setEnabled(!AndradeSektioner(*forslag_).empty());
}

// Collects the record numbers of the ticked, checkable rows, read from the section column wherever
// sorting has moved them. The result is sorted ascending, so it does not depend on the table's
// current sort.
std::vector<int> Dimensioneringsdialog::Valda() const {
  std::vector<int> valda;
  for (int r = 0; r < Forslag->rowCount(); ++r) {
    const QTableWidgetItem* c = Forslag->item(r, kSektion);
    if (c != nullptr && (c->flags() & Qt::ItemIsUserCheckable) && c->checkState() == Qt::Checked)
      valda.push_back(c->data(kIndexroll).toInt());
  }
  std::sort(valda.begin(), valda.end());
  return valda;
}

// Touches only rows with a check box; locked and unchanged rows have none.
void Dimensioneringsdialog::MarkeraAllaClick(bool markera) {
  for (int r = 0; r < Forslag->rowCount(); ++r)
    if (QTableWidgetItem* c = Forslag->item(r, kSektion);
        c != nullptr && (c->flags() & Qt::ItemIsUserCheckable))
      c->setCheckState(markera ? Qt::Checked : Qt::Unchecked);
}

// Without a proposal it returns at once. With no row ticked, it beeps, shows a message and keeps
// the dialog open.
void Dimensioneringsdialog::VerkstallClick() {
  if (!forslag_) return;
  const std::vector<int> valda = Valda();
  if (valda.empty()) {
    vard_.Dialogerna().PipOchVisa(QStringLiteral("Ingen sträcka är markerad"));
    return;
  }
  // The choices are read before anything is written: a field without a
  // number stops here.
  const Dimensioneringsval val = Val();
  Programtillstand& t = vard_.Tillstand();
  // p is a copy of the project taken before the sizes are applied, and the settings below are
  // saved with this same p.
  const Projekt p = t.Projektet();
  // The sizes come from forslag_, made from the choices at the last proposal, while val holds what
  // the fields hold now; the two differ if a field was edited after Föreslå.
  andrade_ = TillampaDimensioner(p, *forslag_, valda);
  // The choices the sizes came from stay with the project.
  Projektinstallningar in = t.Installningar;
  SparaVal(val, in);
  // The settings are written only when some choice differs. t.Installningar takes the new values
  // only when SparaOforandrat reports success, and the stamp it passes goes to SparaInstallningar.
  if (!(in == t.Installningar) &&
      vard_.SparaOforandrat([&](Projektstampel* sedd) { SparaInstallningar(p, in, sedd); }))
    t.Installningar = in;
  // Accepts even when the settings were not saved; andrade_ keeps what TillampaDimensioner
  // returned.
  accept();
}

}  // namespace duktron::ui
