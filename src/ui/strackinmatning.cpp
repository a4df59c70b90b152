/*
 * Edits one section record of the project's section file through line edits driven by a table,
 * with aids around them (a transition-code picker, a standard-size list, a KSI calculator, bend
 * counts) and a command column for browsing, adding, deleting, searching, copying and sizing.
 * kBindningar sets the load order, the change handler and the empty value of each field. Shared
 * state lives in t_: AktStracka and SistaStracka, SkallSparas for pending edits, and
 * NrAndrat/NrGodkant for start-number checks. Commands store pending edits before moving, and
 * every file change goes through Vard().SparaOforandrat and Andring. FokusAndrad turns focus moves
 * into the fields' enter, exit and click rules.
 */
#include "ui/strackinmatning.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "calc/element.h"
#include "data/dimension.h"
#include "data/enheter.h"
#include "data/filer.h"
#include "actions/projektinstallningar.h"
#include "actions/projektlager.h"
#include "data/taltext.h"
#include "ui/allmindata.h"
#include "ui/kodbilder.h"
#include "ui/strakkop.h"

namespace duktron::ui {
namespace {

// Browsing up uses kIngenFil when there is no project; browsing down and the other commands use
// kFilMasteValjas.
const QString kFilMasteValjas = QStringLiteral("Fil måste väljas före hantering av data");
const QString kIngenFil = QStringLiteral("Ingen fil är vald");
const QString kFelKod = QStringLiteral("Felaktig övergångskod");

// Which change rule a field follows.
enum class Regel {
  Nummer,     // start and end number: edited, stale results, numbers to check
  Langd,      // a value of the section: edited, stale results
  Dimension,  // as Langd, and the aids follow the duct's kind
  Spjall,     // as Langd, and the throttling panel follows
  Info,       // the free text: edited only
  Bojvinkel,  // a per-angle bend count: edited only, no decimals
};

// What an empty field becomes when the section is stored.
enum class Tomt {
  Tom,      // stored empty
  Noll,     // "0" is written into the field and stored
  Ytrahet,  // the general page's default roughness for the insulation
  Stryp,    // stored as 0 (the field stays as it is)
};

// One field of the page: the record field it edits (its capacity, kind and
// decimals come from the record's field table), the control, its rule and
// its empty value. In the order a section is loaded: the dimension before
// the roughness, so that the stored roughness wins over the default a new
// duct kind sets; the insulation before the roughness, whose default it picks.
struct Faltbindning {
  // The name is looked up in Sektionspost's field table. If the table lacks it, Beskrivning throws
  // logic_error while the page is being built.
  const char* falt;
  // The line edit's objectName. Faltet accepts this as well as `falt`, so "MaskEditMinStryp" and
  // "MinStryp" find the same edit.
  const char* kontroll;
  Regel regel;
  Tomt tomt;
  // Only Overgkod (2) and the two throttling fields (5) set their own limit.
  int maxLangd;  // 0: a text's capacity; a number has none
};

// clang-format off
constexpr Faltbindning kBindningar[] = {
    {"StartNr", "StartNr", Regel::Nummer, Tomt::Tom, 0},
    {"SlutNr", "SlutNr", Regel::Nummer, Tomt::Tom, 0},
    {"Spjall", "Spjall", Regel::Spjall, Tomt::Tom, 0},
    {"Dimension", "Dimension", Regel::Dimension, Tomt::Tom, 0},
    {"Isolering", "Isolering", Regel::Langd, Tomt::Noll, 0},
    {"Ytrahet", "Ytrahet", Regel::Langd, Tomt::Ytrahet, 0},
    {"Overgkod", "Overgkod", Regel::Langd, Tomt::Noll, 2},
    {"Langd", "Langd", Regel::Langd, Tomt::Noll, 0},
    {"Flode", "Flode", Regel::Langd, Tomt::Noll, 0},
    {"RedFakt", "RedFakt", Regel::Langd, Tomt::Noll, 0},
    {"Specmotst", "Specmotst", Regel::Langd, Tomt::Noll, 0},
    {"KSI", "KSI", Regel::Langd, Tomt::Noll, 0},
    {"CirkBoj", "CirkBoj", Regel::Langd, Tomt::Noll, 0},
    {"RektHard", "RektHard", Regel::Langd, Tomt::Noll, 0},
    {"RektMjuk", "RektMjuk", Regel::Langd, Tomt::Noll, 0},
    {"CrdBoj90", "CrdBoj90", Regel::Bojvinkel, Tomt::Noll, 0},
    {"CrdBoj45", "CrdBoj45", Regel::Bojvinkel, Tomt::Noll, 0},
    {"CrdBoj30", "CrdBoj30", Regel::Bojvinkel, Tomt::Noll, 0},
    {"RektHard90", "RektHard90", Regel::Bojvinkel, Tomt::Noll, 0},
    {"RektHard45", "RektHard45", Regel::Bojvinkel, Tomt::Noll, 0},
    {"RektHard30", "RektHard30", Regel::Bojvinkel, Tomt::Noll, 0},
    {"RektMjuk90", "RektMjuk90", Regel::Bojvinkel, Tomt::Noll, 0},
    {"RektMjuk45", "RektMjuk45", Regel::Bojvinkel, Tomt::Noll, 0},
    {"RektMjuk30", "RektMjuk30", Regel::Bojvinkel, Tomt::Noll, 0},
    {"MinStryp", "MaskEditMinStryp", Regel::Langd, Tomt::Stryp, 5},
    {"MaxStryp", "MaskEditMaxStryp", Regel::Langd, Tomt::Stryp, 5},
    {"Info", "InfoEdit", Regel::Info, Tomt::Tom, 0},
};
// clang-format on
constexpr std::size_t kAntalFalt = std::size(kBindningar);

// A binding whose name the field table lacks is a programming error, so it is raised as
// std::logic_error instead of returning a null reference.
const Faltbeskrivning<Sektionspost>& Beskrivning(const Faltbindning& b) {
  const auto* f = FaltMedNamn<Sektionspost>(b.falt);
  if (f == nullptr) throw std::logic_error(std::string("okänt fält ") + b.falt);
  return *f;
}

// The standard sizes of a duct kind, as the size list offers them.
template <std::size_t N>
QStringList Storlekar(const std::array<int, N>& mm) {
  // Each size becomes its decimal text, in the array's order.
  QStringList ut;
  for (const int d : mm) ut << QString::number(d);
  return ut;
}

QString Kind(const QString& dimension) {
  // Any '*' marks a rectangular duct ("400*200"). Every other text, the empty one included, counts
  // as circular.
  return dimension.contains(QLatin1Char('*')) ? QStringLiteral("Rekt") : QStringLiteral("Cirk");
}

// The calculated loss coefficient as the calculator shows it: two decimals,
// rounded once, to two decimals or to four significant digits, whichever
// keeps fewer digits.
std::string KsiText(double z) {
  const double a = std::fabs(z);
  if (a < 100.0) return Fast(z, 2);
  // decimaler is the number of decimals that keeps four significant digits: 123.456 has
  // floor(log10) 2, so decimaler is 1 and Fast prints one decimal.
  const int decimaler = 3 - static_cast<int>(std::floor(std::log10(a)));
  if (decimaler >= 0) {
    std::string t = Fast(z, decimaler);
    // With no decimals printed, a point is added first. Together with the zeros below, every
    // result shows two decimals.
    if (decimaler == 0) t += ".";
    return t + std::string(static_cast<std::size_t>(2 - decimaler), '0');
  }
  // Past four integer digits, decimaler is negative: z is divided by steg (10 for 12345.6), put
  // through Avrunda, multiplied back, then printed with two decimals.
  const double steg = std::pow(10.0, -decimaler);
  return Fast(Avrunda(z / steg) * steg, 2);
}

QLabel* Etikett(const QString& text, QWidget* foralder, QWidget* falt = nullptr) {
  auto* l = new QLabel(text, foralder);
  if (falt != nullptr) l->setBuddy(falt);
  return l;
}

QGroupBox* Grupp(const QString& rubrik, const QString& namn, QWidget* foralder) {
  auto* g = new QGroupBox(rubrik, foralder);
  g->setObjectName(namn);
  return g;
}

}  // namespace

// Bygg creates every widget before Koppla connects them, because Koppla reads falt_ and the aid
// widgets that Bygg fills in.
StrackInmatningSida::StrackInmatningSida(Programtillstand& tillstand, Dialoger& dialoger,
                                         QWidget* foralder)
    : Flik(foralder), t_(tillstand), d_(dialoger) {
  setObjectName(QStringLiteral("StrackInmatning"));
  Bygg();
  Koppla();
}

StrackInmatningSida::~StrackInmatningSida() = default;

// ---------------------------------------------------------------- building

void StrackInmatningSida::Bygg() {
  // tal is the width of seven zeros in the page font, the unit for field widths: numeric fields
  // get 1 to 1.5 of it, the numbers and damper at least 1.5, the dimension at least 2.
  const int tal = fontMetrics().horizontalAdvance(QStringLiteral("0000000"));
  Panel5 = new QFrame(this);
  Panel5->setObjectName(QStringLiteral("Panel5"));
  Panel5->setFrameShape(QFrame::StyledPanel);
  Panel2 = new QFrame(this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel2->setFrameShape(QFrame::StyledPanel);

  // The bound fields, one per row of the binding table.
  falt_.reserve(kAntalFalt);
  // One QLineEdit per binding, all parented to Panel5 first. falt_ keeps the table's order, so
  // index i in falt_ and in kBindningar is the same field throughout the page.
  for (const Faltbindning& b : kBindningar) {
    const auto& f = Beskrivning(b);
    auto* e = new QLineEdit(Panel5);
    e->setObjectName(QString::fromLatin1(b.kontroll));
    // The binding's own limit wins. Text fields otherwise take the record field's capacity, and
    // numeric fields get no length limit.
    if (b.maxLangd > 0)
      e->setMaxLength(b.maxLangd);
    else if (f.slag == Faltslag::Text)
      e->setMaxLength(static_cast<int>(f.kapacitet));
    if (f.slag != Faltslag::Text) {
      e->setMinimumWidth(tal);
      e->setMaximumWidth(tal * 3 / 2);
    }
    falt_.push_back(e);
  }
  // The named members are found after creation, so each one points at an edit that falt_ already
  // holds, not at a separate widget.
  auto hamta = [this](const char* namn) { return Faltet(QString::fromLatin1(namn)); };
  StartNr = hamta("StartNr");
  SlutNr = hamta("SlutNr");
  Spjall = hamta("Spjall");
  Dimension = hamta("Dimension");
  Overgkod = hamta("Overgkod");
  Langd = hamta("Langd");
  Flode = hamta("Flode");
  RedFakt = hamta("RedFakt");
  Specmotst = hamta("Specmotst");
  KSI = hamta("KSI");
  Isolering = hamta("Isolering");
  Ytrahet = hamta("Ytrahet");
  CirkBoj = hamta("CirkBoj");
  RektHard = hamta("RektHard");
  RektMjuk = hamta("RektMjuk");
  CrdBoj90 = hamta("CrdBoj90");
  CrdBoj45 = hamta("CrdBoj45");
  CrdBoj30 = hamta("CrdBoj30");
  RektHard90 = hamta("RektHard90");
  RektHard45 = hamta("RektHard45");
  RektHard30 = hamta("RektHard30");
  RektMjuk90 = hamta("RektMjuk90");
  RektMjuk45 = hamta("RektMjuk45");
  RektMjuk30 = hamta("RektMjuk30");
  MaskEditMinStryp = hamta("MinStryp");
  MaskEditMaxStryp = hamta("MaxStryp");
  InfoEdit = hamta("Info");
  for (QLineEdit* e : {StartNr, SlutNr, Spjall}) e->setMinimumWidth(tal * 3 / 2);
  Dimension->setMinimumWidth(tal * 2);
  Overgkod->setMaximumWidth(tal);
  // The throttling fields take digits and blanks, as their masks did.
  for (QLineEdit* e : {MaskEditMinStryp, MaskEditMaxStryp}) {
    // The validator accepts digits and spaces only, so a negative throttling value cannot be typed
    // here.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]*")), e));
    e->setMaximumWidth(tal);
  }
  MaskEditMinStryp->setToolTip(QStringLiteral("Strypning över öppet spjäll"));
  MaskEditMaxStryp->setToolTip(
      QStringLiteral("Strypning över stängt spjäll eller med hänsyn till ljudalstring"));
  RektHard->setToolTip(QStringLiteral("Böjer runt kortsidan"));
  RektMjuk->setToolTip(QStringLiteral("Böjer runt långsidan"));

  // The rows of the section's values.
  auto* rader = new QGridLayout;
  rader->setHorizontalSpacing(8);
  rader->setVerticalSpacing(6);
  // Label17 is kept as a member because EnhetAndrad rewrites its unit.
  Label17 = Etikett(QStringLiteral("Flöde            l/s"), Panel5, Flode);
  Label17->setObjectName(QStringLiteral("Label17"));
  rader->addWidget(Etikett(QStringLiteral("Start nr"), Panel5, StartNr), 0, 0);
  rader->addWidget(StartNr, 0, 1);
  rader->addWidget(Etikett(QStringLiteral("Slut nr"), Panel5, SlutNr), 0, 2);
  rader->addWidget(SlutNr, 0, 3);
  rader->addWidget(Etikett(QStringLiteral("Övergångskod"), Panel5, Overgkod), 1, 0);
  rader->addWidget(Overgkod, 1, 1, Qt::AlignLeft);
  rader->addWidget(Etikett(QStringLiteral("Dimension mm"), Panel5, Dimension), 2, 0);
  rader->addWidget(Dimension, 2, 1);
  rader->addWidget(Etikett(QStringLiteral("Isolering mm"), Panel5, Isolering), 2, 2);
  rader->addWidget(Isolering, 2, 3, Qt::AlignLeft);
  rader->addWidget(Etikett(QStringLiteral("Ytråhet mm"), Panel5, Ytrahet), 2, 4);
  rader->addWidget(Ytrahet, 2, 5, Qt::AlignLeft);
  rader->addWidget(Etikett(QStringLiteral("Längd m"), Panel5, Langd), 3, 0);
  rader->addWidget(Langd, 3, 1, Qt::AlignLeft);
  rader->addWidget(Label17, 4, 0);
  rader->addWidget(Flode, 4, 1, Qt::AlignLeft);
  rader->addWidget(Etikett(QStringLiteral("Reduktionsfaktor"), Panel5, RedFakt), 4, 2);
  rader->addWidget(RedFakt, 4, 3, Qt::AlignLeft);
  rader->addWidget(Etikett(QStringLiteral("Spjäll / don"), Panel5, Spjall), 5, 0);
  rader->addWidget(Spjall, 5, 1);

  // The damper's throttling range, shown with a damper.
  PanelMinMaxStryp = new QFrame(Panel5);
  PanelMinMaxStryp->setObjectName(QStringLiteral("PanelMinMaxStryp"));
  {
    auto* l = new QHBoxLayout(PanelMinMaxStryp);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(Etikett(QStringLiteral("Min."), PanelMinMaxStryp, MaskEditMinStryp));
    // Moving the two edits into PanelMinMaxStryp means hiding the panel hides them too, and lets
    // Lamna detect leaving the panel with isAncestorOf.
    MaskEditMinStryp->setParent(PanelMinMaxStryp);
    MaskEditMaxStryp->setParent(PanelMinMaxStryp);
    l->addWidget(MaskEditMinStryp);
    l->addSpacing(8);
    l->addWidget(Etikett(QStringLiteral("Max strypning"), PanelMinMaxStryp, MaskEditMaxStryp));
    l->addWidget(MaskEditMaxStryp);
    l->addWidget(Etikett(QStringLiteral("Pa"), PanelMinMaxStryp));
    l->addStretch();
  }
  // The throttling panel shares row 5 with the damper field and spans columns 2 to 5.
  rader->addWidget(PanelMinMaxStryp, 5, 2, 1, 4);
  rader->setColumnStretch(6, 1);

  // Bends: the sums of the duct's shape and, with detailed counting chosen on
  // the general page, the counts per angle below them, from which the sums
  // are then worked out.
  BojarGroupBox = Grupp(QStringLiteral("Böjar"), QStringLiteral("BojarGroupBox"), Panel5);
  BojarGroupBox->setToolTip(
      QStringLiteral("90 graders = 1  45 graders = 0,5  30 graders = 0,3 summera böjarna"));
  CirkBojLabel = Etikett(QStringLiteral("Cirkulära"), BojarGroupBox, CirkBoj);
  RektHardLabel = Etikett(QStringLiteral("Rekt. Hård"), BojarGroupBox, RektHard);
  RektMjukLabel = Etikett(QStringLiteral("Rekt. Mjuk"), BojarGroupBox, RektMjuk);
  // The three sums move into the bend group, where the grid below places them.
  for (QLineEdit* e : {CirkBoj, RektHard, RektMjuk}) e->setParent(BojarGroupBox);
  BendPanel = new QFrame(BojarGroupBox);
  BendPanel->setObjectName(QStringLiteral("BendPanel"));
  CirkBojPanel = new QFrame(BendPanel);
  CirkBojPanel->setObjectName(QStringLiteral("CirkBojPanel"));
  RektBojPanel = new QFrame(BendPanel);
  RektBojPanel->setObjectName(QStringLiteral("RektBojPanel"));
  {
    // One table per duct shape, only one shown: the angles as columns, the
    // kinds of bend as rows.
    auto vinklar = [](QGridLayout* g, QWidget* foralder) {
      g->setContentsMargins(0, 0, 0, 0);
      int k = 1;
      for (const char* v : {"90°", "45°", "30°"})
        g->addWidget(Etikett(QString::fromUtf8(v), foralder), 0, k++, Qt::AlignHCenter);
    };
    auto* c = new QGridLayout(CirkBojPanel);
    vinklar(c, CirkBojPanel);
    c->addWidget(Etikett(QStringLiteral("Cirkulära, antal"), CirkBojPanel), 1, 0);
    int k = 1;
    for (QLineEdit* e : {CrdBoj90, CrdBoj45, CrdBoj30}) {
      e->setParent(CirkBojPanel);
      c->addWidget(e, 1, k++);
    }
    c->setColumnStretch(4, 1);
    auto* r = new QGridLayout(RektBojPanel);
    vinklar(r, RektBojPanel);
    r->addWidget(Etikett(QStringLiteral("Hårda, antal"), RektBojPanel), 1, 0);
    r->addWidget(Etikett(QStringLiteral("Mjuka, antal"), RektBojPanel), 2, 0);
    k = 0;
    for (QLineEdit* e : {RektHard90, RektHard45, RektHard30, RektMjuk90, RektMjuk45, RektMjuk30}) {
      e->setParent(RektBojPanel);
      // k / 3 picks the row (hard, then soft) and k % 3 the angle column: RektMjuk45 has k = 4 and
      // lands in row 2, column 2.
      r->addWidget(e, 1 + k / 3, 1 + k % 3);
      ++k;
    }
    r->setColumnStretch(4, 1);
    auto* b = new QVBoxLayout(BendPanel);
    b->setContentsMargins(0, 0, 0, 0);
    b->addWidget(CirkBojPanel);
    b->addWidget(RektBojPanel);
  }
  // The per-angle counts stay hidden until VisaBojdetaljer turns them on.
  BendPanel->hide();
  {
    auto* g = new QGridLayout(BojarGroupBox);
    g->addWidget(CirkBojLabel, 0, 1);
    g->addWidget(RektHardLabel, 0, 2);
    g->addWidget(RektMjukLabel, 0, 3);
    g->addWidget(Etikett(QStringLiteral("Summa"), BojarGroupBox), 1, 0);
    g->addWidget(CirkBoj, 1, 1);
    g->addWidget(RektHard, 1, 2);
    g->addWidget(RektMjuk, 1, 3);
    // The counts beside the sums, where the group has room at any size.
    g->setColumnMinimumWidth(4, 16);
    // The counts span three rows in column 5, beside the sums, aligned to the top.
    g->addWidget(BendPanel, 0, 5, 3, 1, Qt::AlignTop);
    g->setColumnStretch(6, 1);
    g->setRowStretch(2, 1);
  }

  // Resistances, and the calculator that finds a KSI from a measured drop.
  MotstandGroupBox = Grupp(QStringLiteral("Motstånd"), QStringLiteral("MotstandGroupBox"), Panel5);
  for (QLineEdit* e : {Specmotst, KSI}) e->setParent(MotstandGroupBox);
  {
    auto* g = new QGridLayout(MotstandGroupBox);
    g->addWidget(Etikett(QStringLiteral("Spec. motstånd Pa"), MotstandGroupBox, Specmotst), 0, 0);
    g->addWidget(Specmotst, 0, 1);
    g->addWidget(Etikett(QStringLiteral("KSI"), MotstandGroupBox, KSI), 1, 0);
    g->addWidget(KSI, 1, 1);
  }
  KalkKSIGroupBox = Grupp(QStringLiteral("Beräkning av stötmotståndet KSI"),
                          QStringLiteral("KalkKSIGroupBox"), Panel5);
  auto talfalt = [&](const char* namn, QWidget* foralder) {
    auto* e = new QLineEdit(foralder);
    e->setObjectName(QString::fromLatin1(namn));
    e->setMinimumWidth(tal);
    e->setMaximumWidth(tal * 3 / 2);
    return e;
  };
  LiterPerSekKSI = talfalt("LiterPerSekKSI", KalkKSIGroupBox);
  TryckPaKSI = talfalt("TryckPaKSI", KalkKSIGroupBox);
  DimensionKSI = talfalt("DimensionKSI", KalkKSIGroupBox);
  KSIkalk = talfalt("KSIkalk", KalkKSIGroupBox);
  // KSIkalk can be neither edited nor focused. eventFilter still catches its mouse presses, and
  // that is how a click recalculates.
  KSIkalk->setReadOnly(true);
  KSIkalk->setFocusPolicy(Qt::NoFocus);
  {
    // Read-only and greyed, yet a click still recalculates.
    QPalette gra = KSIkalk->palette();
    gra.setColor(QPalette::Base, gra.color(QPalette::Window));
    KSIkalk->setPalette(gra);
  }
  Label30 = Etikett(QStringLiteral("l/s"), KalkKSIGroupBox, LiterPerSekKSI);
  Label30->setObjectName(QStringLiteral("Label30"));
  {
    auto* g = new QGridLayout(KalkKSIGroupBox);
    g->addWidget(LiterPerSekKSI, 0, 0);
    g->addWidget(Label30, 0, 1);
    g->addWidget(TryckPaKSI, 0, 2);
    g->addWidget(Etikett(QStringLiteral("Pa"), KalkKSIGroupBox, TryckPaKSI), 0, 3);
    g->addWidget(DimensionKSI, 0, 4);
    g->addWidget(Etikett(QStringLiteral("Dim."), KalkKSIGroupBox, DimensionKSI), 0, 5);
    g->addWidget(KSIkalk, 1, 0);
    g->addWidget(Etikett(QStringLiteral("KSI"), KalkKSIGroupBox), 1, 1);
    // The result goes into the section's KSI without retyping it.
    AnvandKSI = new QPushButton(QStringLiteral("Anv&änd"), KalkKSIGroupBox);
    AnvandKSI->setObjectName(QStringLiteral("AnvandKSI"));
    AnvandKSI->setToolTip(QStringLiteral("För in det beräknade värdet i fältet KSI"));
    // The button stays disabled until KSIkalkClick produces a result.
    AnvandKSI->setEnabled(false);
    g->addWidget(AnvandKSI, 1, 2, 1, 2);
    g->setColumnStretch(6, 1);
  }

  PanelInfo = new QFrame(Panel5);
  PanelInfo->setObjectName(QStringLiteral("PanelInfo"));
  InfoEdit->setParent(PanelInfo);
  InfoStracka = Etikett(QStringLiteral("Info sträcka"), PanelInfo, InfoEdit);
  InfoStracka->setObjectName(QStringLiteral("InfoStracka"));
  // The caption tells how long the text may be.
  InfoStracka->setText(InfoStracka->text() + QStringLiteral(" - Max ") +
                       QString::number(InfoEdit->maxLength()) + QStringLiteral(" tkn"));
  {
    auto* l = new QVBoxLayout(PanelInfo);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(InfoStracka);
    l->addWidget(InfoEdit);
  }

  auto* motstandRad = new QHBoxLayout;
  motstandRad->addWidget(MotstandGroupBox);
  motstandRad->addWidget(KalkKSIGroupBox, 1);
  auto* p5 = new QVBoxLayout(Panel5);
  p5->setContentsMargins(12, 10, 12, 10);
  p5->setSpacing(10);
  p5->addLayout(rader);
  p5->addWidget(BojarGroupBox);
  p5->addLayout(motstandRad);
  p5->addWidget(PanelInfo);
  p5->addStretch();

  ByggHjalpmedel();
  ByggKommandon();

  auto* sida = new QHBoxLayout(this);
  sida->setContentsMargins(8, 8, 8, 8);
  // The input panel gets four times the stretch of the command column.
  sida->addWidget(Panel5, 4);
  sida->addWidget(Panel2, 1);

  // The keyboard's road through a section.
  QWidget* ordning[] = {StartNr,  SlutNr,    Overgkod, Dimension, Isolering, Ytrahet,
                        Langd,    Flode,     RedFakt,  Spjall,    MaskEditMinStryp,
                        MaskEditMaxStryp,    CirkBoj,  RektHard,  RektMjuk, Specmotst,
                        KSI,      InfoEdit,  LiterPerSekKSI, TryckPaKSI, DimensionKSI,
                        StrackSoek, BlaeddraUp, BlaeddraDown, KopiaStracka, SubRutinButton,
                        RaderaButton, NyStracka};
  // setTabOrder is chained pairwise in the array's order. ByggDimensionering runs later and
  // splices LastDimension in between Ytrahet and Langd.
  for (std::size_t i = 1; i < std::size(ordning); ++i) setTabOrder(ordning[i - 1], ordning[i]);

  // Both aids start hidden, and VisaBojfalt(false) shows the circular bend fields first.
  PanelMinMaxStryp->hide();
  VisaBojfalt(false);
  ByggDimensionering();
}

void StrackInmatningSida::ByggHjalpmedel() {
  // The transition-code box: the side of the fan and six pictured fittings.
  KodBox = Grupp(QStringLiteral("Övergångskoder"), QStringLiteral("KodBox"), Panel5);
  KodBox->setToolTip(QStringLiteral("Refererar till sträckans slutnummer"));
  KodBox->setAutoFillBackground(true);
  KodTryck = new QRadioButton(QStringLiteral("&Trycksida"), KodBox);
  KodTryck->setObjectName(QStringLiteral("KodTryck"));
  KodTryck->setToolTip(QStringLiteral("Tilluftskanal / Avluftskanal"));
  KodSug = new QRadioButton(QStringLiteral("S&ugsida"), KodBox);
  KodSug->setObjectName(QStringLiteral("KodSug"));
  KodSug->setToolTip(QStringLiteral("Frånluftskanal / Uteluftskanal"));
  // The side buttons take focus only by click, so tabbing passes over them.
  for (QRadioButton* r : {KodTryck, KodSug}) r->setFocusPolicy(Qt::ClickFocus);
  KodGrupp = new QButtonGroup(KodBox);
  KodGrupp->setExclusive(true);
  auto* knappar = new QGridLayout;
  knappar->setSpacing(4);
  // Each button's id equals its element number, from 0 to kAntalOvergangselement - 1, four per
  // row. KodBtn is indexed the same way.
  for (int n = 0; n < kAntalOvergangselement; ++n) {
    auto* k = new QToolButton(KodBox);
    k->setObjectName(QStringLiteral("Kod%1Btn").arg(n));
    QString tips = QString::fromUtf8(Elementnamn(static_cast<Overgangselement>(n)));
    tips[0] = tips[0].toUpper();
    k->setToolTip(tips);
    k->setCheckable(true);
    k->setFocusPolicy(Qt::NoFocus);
    k->setIconSize(QSize(44, 44));
    k->setMinimumSize(52, 52);
    k->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    KodGrupp->addButton(k, n);
    KodBtn[n] = k;
    knappar->addWidget(k, n / 4, n % 4);
  }
  // Trycksida starts checked, so the first RitaKodknappar paints the pressure-side pictures.
  KodTryck->setChecked(true);
  RitaKodknappar();
  {
    auto* l = new QVBoxLayout(KodBox);
    auto* sidor = new QHBoxLayout;
    sidor->addWidget(KodTryck);
    sidor->addWidget(KodSug);
    sidor->addStretch();
    l->addLayout(sidor);
    l->addLayout(knappar);
  }
  // KodBox and DimensionsVal are children of Panel5 without being in its layout. PlaceraHjalpmedel
  // positions them over the panel by hand, and they stay hidden until a field calls for them.
  KodBox->hide();

  // The standard sizes of the duct kind chosen.
  DimensionsVal = Grupp(QStringLiteral("Dim. val"), QStringLiteral("DimensionsVal"), Panel5);
  DimensionsVal->setAutoFillBackground(true);
  MaterialValBox = new QComboBox(DimensionsVal);
  MaterialValBox->setObjectName(QStringLiteral("MaterialValBox"));
  MaterialValBox->setToolTip(QStringLiteral("Typ av kanal"));
  MaterialValBox->addItems({QStringLiteral("Cirk"), QStringLiteral("Rekt")});
  // No duct kind is selected until a dimension is entered or the size list is entered.
  MaterialValBox->setCurrentIndex(-1);
  DimValListBox1 = new QListWidget(DimensionsVal);
  DimValListBox1->setObjectName(QStringLiteral("DimValListBox1"));
  DimValListBox1->setToolTip(QStringLiteral("Välj dimension"));
  for (QWidget* w : std::initializer_list<QWidget*>{MaterialValBox, DimValListBox1})
    w->setFocusPolicy(Qt::ClickFocus);
  {
    auto* l = new QVBoxLayout(DimensionsVal);
    l->addWidget(MaterialValBox);
    l->addWidget(DimValListBox1, 1);
  }
  DimensionsVal->hide();
  // The filter on Panel5 repositions the aids when the panel resizes; the filter on KodBox brings
  // the throttling fields back when the box hides.
  Panel5->installEventFilter(this);
  KodBox->installEventFilter(this);
}

void StrackInmatningSida::ByggKommandon() {
  auto* kolumn = new QVBoxLayout(Panel2);
  kolumn->setContentsMargins(8, 8, 8, 8);
  kolumn->setSpacing(10);
  auto knapp = [this](const QString& text, const char* namn, QWidget* foralder) {
    auto* k = new QPushButton(text, foralder);
    k->setObjectName(QString::fromLatin1(namn));
    return k;
  };

  auto* nummer = Grupp(QStringLiteral("Sträcknummer"), QStringLiteral("StrackNrGroupBox"), Panel2);
  StrackNr = new QLabel(nummer);
  StrackNr->setObjectName(QStringLiteral("StrackNr"));
  QFont stor = StrackNr->font();
  // The size is raised only when the font has a point size. A font sized in pixels reports -1 and
  // is left as it is.
  if (stor.pointSizeF() > 0) stor.setPointSizeF(stor.pointSizeF() * 1.8);
  stor.setBold(true);
  StrackNr->setFont(stor);
  StrackNr->setAlignment(Qt::AlignCenter);
  StrackNr->setFrameShape(QFrame::Panel);
  StrackNr->setFrameShadow(QFrame::Sunken);
  auto* max = new QLabel(QStringLiteral("Max."), nummer);
  Label16 = new QLabel(nummer);
  Label16->setObjectName(QStringLiteral("Label16"));
  StrackSoek = knapp(QStringLiteral("&Sök"), "StrackSoek", nummer);
  StrackSoek->setToolTip(QStringLiteral("Sök sträcka på nummer eller start- och slutnr"));
  {
    auto* g = new QGridLayout(nummer);
    g->addWidget(StrackNr, 0, 0, 2, 1);
    g->addWidget(max, 0, 1, Qt::AlignHCenter | Qt::AlignBottom);
    g->addWidget(Label16, 1, 1, Qt::AlignHCenter | Qt::AlignTop);
    g->addWidget(StrackSoek, 2, 0, 1, 2);
    g->setColumnStretch(0, 1);
  }

  auto* bladdra = Grupp(QStringLiteral("Bläddra"), QStringLiteral("BlaeddraGroupBox"), Panel2);
  BlaeddraUp = new QToolButton(bladdra);
  BlaeddraUp->setObjectName(QStringLiteral("BlaeddraUp"));
  BlaeddraUp->setArrowType(Qt::UpArrow);
  // Up steps to the section with the next higher number, down to the next lower one.
  BlaeddraUp->setToolTip(QStringLiteral("Upp: nästa sträcka (PageUp)"));
  BlaeddraDown = new QToolButton(bladdra);
  BlaeddraDown->setObjectName(QStringLiteral("BlaeddraDown"));
  BlaeddraDown->setArrowType(Qt::DownArrow);
  BlaeddraDown->setToolTip(QStringLiteral("Ner: föregående sträcka (PageDown)"));
  for (QToolButton* b : {BlaeddraUp, BlaeddraDown}) {
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setMinimumHeight(24);
  }
  {
    auto* l = new QVBoxLayout(bladdra);
    l->setSpacing(0);
    l->addWidget(BlaeddraUp);
    l->addWidget(BlaeddraDown);
  }

  auto* kopiera = Grupp(QStringLiteral("Kopiera"), QStringLiteral("KopieraGroupBox"), Panel2);
  KopiaStracka = knapp(QStringLiteral("&En sträcka"), "KopiaStracka", kopiera);
  KopiaStracka->setToolTip(QStringLiteral("Kopiera en annan sträckas data till den visade"));
  SubRutinButton = knapp(QStringLiteral("&Multisträckor"), "SubRutinButton", kopiera);
  SubRutinButton->setToolTip(QStringLiteral("Kopiera en serie sträckor"));
  {
    auto* l = new QVBoxLayout(kopiera);
    l->addWidget(KopiaStracka);
    l->addWidget(SubRutinButton);
  }

  auto* radera = Grupp(QStringLiteral("Radera"), QStringLiteral("RaderaGroupBox"), Panel2);
  RaderaButton = knapp(QStringLiteral("Visad sträcka"), "RaderaButton", radera);
  (new QVBoxLayout(radera))->addWidget(RaderaButton);

  auto* ny = new QFrame(Panel2);
  ny->setObjectName(QStringLiteral("NyStrackaPanel"));
  ny->setFrameShape(QFrame::StyledPanel);
  NyStracka = knapp(QStringLiteral("&Ny Sträcka"), "NyStracka", ny);
  NyStracka->setMinimumHeight(34);
  (new QVBoxLayout(ny))->addWidget(NyStracka);

  kolumn->addWidget(nummer);
  kolumn->addWidget(bladdra);
  kolumn->addWidget(kopiera);
  kolumn->addWidget(radera);
  kolumn->addStretch();
  kolumn->addWidget(ny);
  // Label16 shows the maximum number of sections.
  Label16->setText(QString::number(kMaxSektioner));
}

void StrackInmatningSida::Koppla() {
  // falt_ and kBindningar are parallel, so row i's Regel picks the handler for edit i. The event
  // filter on each field lets a click into an already focused field run its click rule.
  for (std::size_t i = 0; i < kAntalFalt; ++i) {
    QLineEdit* e = falt_[i];
    e->installEventFilter(this);
    switch (kBindningar[i].regel) {
      case Regel::Nummer:
        connect(e, &QLineEdit::textChanged, this, [this] { StartNrChange(); });
        break;
      case Regel::Langd:
        connect(e, &QLineEdit::textChanged, this, [this] { LangdChange(); });
        break;
      case Regel::Dimension:
        connect(e, &QLineEdit::textChanged, this, [this] { DimensionChange(); });
        break;
      case Regel::Spjall:
        connect(e, &QLineEdit::textChanged, this, [this] { SpjallChange(); });
        break;
      case Regel::Info:
        // The free text only marks the section for storing; it does not make results stale or call
        // for a number check.
        connect(e, &QLineEdit::textChanged, this, [this] { t_.SkallSparas = true; });
        break;
      case Regel::Bojvinkel:
        // Each bend-count edit is captured, so the handler can strip decimals from that field in
        // place.
        connect(e, &QLineEdit::textChanged, this, [this, e] { BojvinkelChange(e); });
        break;
    }
  }
  KSIkalk->installEventFilter(this);
  // The calculator's inputs recalculate on every keystroke.
  for (QLineEdit* e : {LiterPerSekKSI, TryckPaKSI, DimensionKSI})
    connect(e, &QLineEdit::textChanged, this, [this] { KSIkalkClick(); });

  // utfor wraps a member handler in a call to Utfor with this page's dialogs, so every button and
  // key command goes through the same path.
  auto utfor = [this](void (StrackInmatningSida::*h)()) {
    return [this, h] { Utfor(d_, [this, h] { (this->*h)(); }); };
  };
  connect(BlaeddraUp, &QToolButton::clicked, this, utfor(&StrackInmatningSida::BlaeddraUpClick));
  connect(BlaeddraDown, &QToolButton::clicked, this,
          utfor(&StrackInmatningSida::BlaeddraDownClick));
  connect(NyStracka, &QPushButton::clicked, this, utfor(&StrackInmatningSida::NyStrackaClick));
  connect(RaderaButton, &QPushButton::clicked, this,
          utfor(&StrackInmatningSida::RaderaButtonClick));
  connect(StrackSoek, &QPushButton::clicked, this, utfor(&StrackInmatningSida::StrackSoekClick));
  connect(AnvandKSI, &QPushButton::clicked, this, utfor(&StrackInmatningSida::AnvandKSIClick));
  connect(KopiaStracka, &QPushButton::clicked, this,
          utfor(&StrackInmatningSida::KopiaStrackaClick));
  connect(SubRutinButton, &QPushButton::clicked, this,
          utfor(&StrackInmatningSida::SubRutinButtonClick));
  // The page's keys: PageUp and PageDown browse while a field of the page has the focus.
  auto* upp = new QShortcut(QKeySequence(Qt::Key_PageUp), this, nullptr, nullptr,
                            Qt::WidgetWithChildrenShortcut);
  connect(upp, &QShortcut::activated, this, utfor(&StrackInmatningSida::BlaeddraUpClick));
  auto* ner = new QShortcut(QKeySequence(Qt::Key_PageDown), this, nullptr, nullptr,
                            Qt::WidgetWithChildrenShortcut);
  connect(ner, &QShortcut::activated, this, utfor(&StrackInmatningSida::BlaeddraDownClick));

  connect(KodGrupp, &QButtonGroup::idClicked, this,
          [this](int n) { Utfor(d_, [this, n] { KodBtnClick(n); }); });
  connect(KodTryck, &QRadioButton::clicked, this, utfor(&StrackInmatningSida::KodTryckClick));
  connect(KodSug, &QRadioButton::clicked, this, utfor(&StrackInmatningSida::KodSugClick));
  // toggled fires for changes made by code (SattKodSida) as well as for clicks, so the pictures
  // follow the side either way.
  connect(KodSug, &QRadioButton::toggled, this, [this] { RitaKodknappar(); });
  // activated fires only for the user's choice, so the setCurrentText calls made under a
  // QSignalBlocker elsewhere do not reload the list.
  connect(MaterialValBox, &QComboBox::activated, this,
          utfor(&StrackInmatningSida::MaterialValBoxClick));
  // The text is copied before Utfor runs. The click handler can reach LaesInDim through
  // DimensionChange, which clears the list and deletes the item.
  connect(DimValListBox1, &QListWidget::itemClicked, this, [this](QListWidgetItem* post) {
    const QString s = post->text();
    Utfor(d_, [this, s] { DimValListBox1Click(s); });
  });
  // Focus changes anywhere in the application arrive here; FokusAndrad keeps only the moves that
  // touch this page.
  connect(qApp, &QApplication::focusChanged, this, &StrackInmatningSida::FokusAndrad);
}

// ---------------------------------------------------------------- focus and clicks

bool StrackInmatningSida::eventFilter(QObject* objekt, QEvent* handelse) {
  // Resizing the input panel moves the aids that lie over it.
  if (objekt == Panel5 && handelse->type() == QEvent::Resize) PlaceraHjalpmedel();
  // The code box lies over the throttling fields while it is shown.
  if (objekt == KodBox && handelse->type() == QEvent::Hide) VisaStrypfalt();
  // A click into the field that already has the focus: its click rule. A
  // click that brings the focus runs it as the focus arrives.
  if (handelse->type() == QEvent::MouseButtonPress) {
    auto* w = qobject_cast<QWidget*>(objekt);
    // KSIkalk cannot take focus, so every press on it recalculates. Other widgets run their click
    // rule only when they already have the focus, because a press that brings the focus is handled
    // by Ga through FokusAndrad.
    if (w == KSIkalk)
      Utfor(d_, [this] { KSIkalkClick(); });
    else if (w != nullptr && w->hasFocus())
      Utfor(d_, [this, w] { Klick(w); });
  }
  // No event is consumed here; each one goes on to Flik's filter.
  return Flik::eventFilter(objekt, handelse);
}

void StrackInmatningSida::PlaceraHjalpmedel() {
  const int b = Panel5->width();
  const int h = Panel5->height();
  // The size list at the right of the input panel, over its empty side.
  const int listBredd = std::max(120, b * 17 / 100);
  DimensionsVal->setGeometry(std::min(b * 73 / 100, b - listBredd - 4), h * 8 / 100, listBredd,
                             h * 82 / 100);
  // The code box beside the reduction factor, level with the code field.
  const int sida = std::max(200, b / 4);
  const QPoint kod = Overgkod->mapTo(Panel5, QPoint(0, 0));
  const QPoint red = RedFakt->mapTo(Panel5, QPoint(RedFakt->width(), 0));
  // The box goes 20 px right of RedFakt's right edge, or further left if it would leave the panel,
  // with its top level with the code field.
  KodBox->setGeometry(std::min(red.x() + 20, b - sida - 4), kod.y(), sida, sida);
  // Raising puts both aids above the widgets laid out in the panel.
  KodBox->raise();
  DimensionsVal->raise();
}

void StrackInmatningSida::FokusAndrad(QWidget* fran, QWidget* till) {
  // Only moves within the window count: a message box that opens and closes
  // is no exit and no entry.
  if (fran == nullptr || till == nullptr || fran->window() != window() || till->window() != window())
    return;
  // Moves between two widgets that are both outside this page are ignored.
  if (!isAncestorOf(fran) && !isAncestorOf(till)) return;
  // The exit rule is skipped while FokusStartNr moves the focus itself, so a command's own jump to
  // StartNr does not run the exit rule of the field being left.
  if (isAncestorOf(fran) && !egenFokus_) Utfor(d_, [&] { Lamna(fran, till); });
  // An exit may have taken the focus back.
  if (QApplication::focusWidget() != till || !isAncestorOf(till)) return;
  // The enter rule of the widget that now has the focus.
  Utfor(d_, [&] { Ga(till); });
}

void StrackInmatningSida::Lamna(QWidget* fran, QWidget* till) {
  // Each field's own exit rule. Fields with none are covered only by the panel checks below.
  if (fran == StartNr || fran == SlutNr) StartNrExit();
  if (fran == Overgkod) OvergkodExit();
  if (fran == Dimension) DimensionExit();
  if (fran == Isolering) IsoleringExit();
  if (fran == Ytrahet) YtrahetExit();
  if (fran == RedFakt) RedFaktExit();
  // A panel counts as left only when the focus goes outside it. With till null (AvslutaFalt) every
  // panel holding `fran` is left. Moving between MinStryp and MaxStryp runs no panel exit.
  auto lamnar = [&](QWidget* panel) {
    return panel->isAncestorOf(fran) && (till == nullptr || !panel->isAncestorOf(till));
  };
  if (lamnar(PanelMinMaxStryp)) PanelMinMaxStrypExit();
  if (lamnar(BendPanel)) BendPanelExit();
}

void StrackInmatningSida::Ga(QWidget* till) {
  // Tabbing into a field does what clicking it does, so that the aids come
  // and go for the keyboard too.
  if (till == Dimension) DimensionEnter();
  // Entering the size list only restores its kind selector and runs no click rule, so the list
  // stays open.
  if (DimensionsVal->isAncestorOf(till)) {
    DimensionsValEnter();
    return;
  }
  // Any other target does what a click on it does.
  Klick(till);
}

void StrackInmatningSida::Klick(QWidget* falt) {
  if (falt == Overgkod) {
    OvergkodClick();
  } else if (falt == Dimension) {
    DimensionClick();
  } else if (falt == Spjall || PanelMinMaxStryp->isAncestorOf(falt)) {
    SpjallClick();
  } else if (falt == KSIkalk) {
    KSIkalkClick();
  } else {
    // Any other bound field closes both aids through StartNrClick. Widgets outside falt_, such as
    // buttons, have no click rule.
    for (QLineEdit* e : falt_)
      if (e == falt) StartNrClick();
  }
}

void StrackInmatningSida::Lamnas() {
  // The page is left with the focus in a field: that field's exit runs
  // before anything is stored.
  AvslutaFalt();
}

void StrackInmatningSida::AvslutaFalt() {
  QWidget* fokus = QApplication::focusWidget();
  // With till null, Lamna treats every panel that holds the focus as left.
  if (fokus != nullptr && isAncestorOf(fokus)) Lamna(fokus, nullptr);
}

void StrackInmatningSida::FokusStartNr() {
  // egenFokus_ is set only while setFocus runs, so a focus change reported during the call skips
  // the exit rule of the field being left.
  egenFokus_ = true;
  StartNr->setFocus();
  egenFokus_ = false;
}

// ---------------------------------------------------------------- fields and record

QLineEdit* StrackInmatningSida::Faltet(const QString& namn) const {
  // A linear search that matches either the record name or the control name. An unknown name gives
  // nullptr, which Falt turns into an empty text and SattFalt into no action.
  for (std::size_t i = 0; i < kAntalFalt; ++i)
    if (namn == QLatin1String(kBindningar[i].falt) || namn == QLatin1String(kBindningar[i].kontroll))
      return falt_[i];
  return nullptr;
}

QString StrackInmatningSida::Falt(const QString& namn) const {
  const QLineEdit* e = Faltet(namn);
  return e != nullptr ? e->text() : QString();
}

void StrackInmatningSida::SattFalt(const QString& namn, const QString& text) {
  if (QLineEdit* e = Faltet(namn)) e->setText(text);
}

QString StrackInmatningSida::Df(const std::string& punkttext) const {
  // Turns a number text written with a point into the project's decimal form.
  return QString::fromStdString(DecimalFormat(punkttext, t_.DecimalPunkt));
}

bool StrackInmatningSida::EnhetLs() const { return Vard().Allm()->EnhetLs(); }
QString StrackInmatningSida::YtrahetKanalText() const { return Vard().Allm()->YtrahetKanalText(); }
QString StrackInmatningSida::YtrahetIsolText() const { return Vard().Allm()->YtrahetIsolText(); }
Projekt StrackInmatningSida::Projektet() const { return t_.Projektet(); }

void StrackInmatningSida::Blanka(const QString& ytrahetKanal) {
  // The Laddning guard is built on laddar_ for as long as the texts are set; BojvinkelChange does
  // not recompute the sums while laddar_ is set.
  const Laddning laddning(laddar_);
  laddadText_.clear();
  // Text fields become empty and every numeric field "0". Then the roughness gets the duct
  // default, and the reduction factor gets 1.
  for (std::size_t i = 0; i < kAntalFalt; ++i)
    falt_[i]->setText(Beskrivning(kBindningar[i]).slag == Faltslag::Text ? QString()
                                                                         : QStringLiteral("0"));
  Ytrahet->setText(ytrahetKanal);
  RedFakt->setText(QStringLiteral("1"));
}

void StrackInmatningSida::SattPost(const Sektionspost& s) {
  // The stored sums stand as stored, also where the counts disagree: the
  // check tells the designer so.
  const Laddning laddning(laddar_);
  const bool ls = EnhetLs();
  for (std::size_t i = 0; i < kAntalFalt; ++i) {
    const auto& f = Beskrivning(kBindningar[i]);
    QString text;
    // The flow is stored in l/s. When the project shows m3/h it is converted and printed with no
    // decimals.
    if (f.Ar(&Sektionspost::Flode) && !ls)
      text = Df(Fast(VisatFlode(s.Flode, true), 0));
    else if (f.slag == Faltslag::Text)
      text = QString::fromStdString(f.Text(s));
    else
      text = Df(f.Text(s));
    falt_[i]->setText(text);
  }
  // laddad_, laddadLs_ and laddadText_ record what was loaded, so Post can tell untouched fields
  // from edited ones.
  laddad_ = s;
  laddadLs_ = ls;
  laddadText_.clear();
  // The texts are read back after setText, as the fields actually hold them with their length
  // limits applied, so later comparisons in Post match exactly.
  for (QLineEdit* e : falt_) laddadText_.push_back(e->text());
}

Sektionspost StrackInmatningSida::Post() {
  // A section without a damper has no throttling range.
  if (Spjall->text().isEmpty()) {
    MaskEditMinStryp->setText(QStringLiteral("0"));
    MaskEditMaxStryp->setText(QStringLiteral("0"));
  }
  Sektionspost s;
  for (std::size_t i = 0; i < kAntalFalt; ++i) {
    const Faltbindning& b = kBindningar[i];
    const auto& f = Beskrivning(b);
    QLineEdit* e = falt_[i];
    // An empty field gets its Tomt value first, written into the field itself. Isolering comes
    // before Ytrahet in the table, so an empty insulation is already "0" when the roughness
    // default is picked.
    if (e->text().isEmpty()) {
      switch (b.tomt) {
        case Tomt::Noll: e->setText(QStringLiteral("0")); break;
        case Tomt::Ytrahet:
          e->setText(Isolering->text() != QLatin1String("0") ? YtrahetIsolText() : YtrahetKanalText());
          break;
        case Tomt::Tom:
        case Tomt::Stryp: break;
      }
    }
    const std::string text = e->text().toStdString();
    // A decimal field whose text is unchanged since loading copies the stored value, so storing
    // again does not replace it with its rounded display text. The flow qualifies only while the
    // unit is the one it was loaded in.
    if (f.slag == Faltslag::Decimal && laddadText_.size() == kAntalFalt &&
        e->text() == laddadText_[i] && (!f.Ar(&Sektionspost::Flode) || laddadLs_ == EnhetLs())) {
      f.Kopiera(laddad_, s);  // left as shown: the value stored, not its rounded text
    } else if (b.tomt == Tomt::Stryp) {
      try {
        // The throttling text goes through TaBortBlanktecken into a 16-bit field. A failed
        // conversion is thrown again with the field's name and text.
        s.*(f.i16) = TaBortBlanktecken(text);
      } catch (const KonverteringsFel&) {
        throw KonverteringsFel("Fältet " + std::string(f.namn) + ": '" + text +
                               "' är inget heltal mellan -32768 och 32767.");
      }
    } else if (f.Ar(&Sektionspost::Flode)) {
      // Typed in the unit the project shows, stored in l/s.
      const auto v = LasTal(DecimalFormat(text, true), true);
      // The text is read with a point separator, then converted from m3/h when the project shows
      // m3/h.
      const double ls = v ? FlodeILs(*v, !EnhetLs()) : 0.0;
      // The check is made on the value as float, so a number beyond float range fails here instead
      // of storing infinity.
      if (!v || !std::isfinite(static_cast<float>(ls)))
        throw KonverteringsFel("Fältet Flode: '" + text + "' är inget tal.");
      s.Flode = static_cast<float>(ls);
    } else {
      // Numeric texts go through DecimalFormat with the project's separator setting before the
      // field table parses them; text fields are stored as typed.
      f.SattText(s, f.slag == Faltslag::Text ? text : DecimalFormat(text, t_.DecimalPunkt));
    }
  }
  // Only the bends of the duct's own shape are kept.
  if (s.Dimension.find('*') != std::string::npos) {
    s.CirkBoj = 0;
    s.CrdBoj90 = s.CrdBoj45 = s.CrdBoj30 = 0;
  } else {
    s.RektHard = s.RektMjuk = 0;
    s.RektHard90 = s.RektHard45 = s.RektHard30 = 0;
    s.RektMjuk90 = s.RektMjuk45 = s.RektMjuk30 = 0;
  }
  return s;
}

// ---------------------------------------------------------------- the section file

void StrackInmatningSida::LaddaSektion(int index) {
  // The record is read before AktStracka changes. A missing record, for example one past the end
  // of the file, shows a blank section with the duct default roughness.
  const auto post = Projektlager::LasSektion(Projektet(), index);
  t_.AktStracka = index;
  if (post)
    SattPost(*post);
  else
    Blanka(YtrahetKanalText());
  StrackNr->setText(QString::number(t_.AktStracka));
  // The check runs only for a record that was read, and only with detailed bend counting chosen.
  if (!post || !Vard().Allm()->BendDetaljVal->isChecked()) return;
  // With detailed bends the counts and the sums must agree.
  const Sektionspost& s = *post;
  // The weights are 1, 0.5 and 0.3 per 90°, 45° and 30° bend, compared at one decimal: two 90°
  // bends and one 30° bend give 2.3, so stored sums of 2.3 pass and 2.0 warns.
  const double vinklar = s.CrdBoj90 + s.RektHard90 + s.RektMjuk90 +
                         0.5 * (s.CrdBoj45 + s.RektHard45 + s.RektMjuk45) +
                         0.3 * (s.CrdBoj30 + s.RektHard30 + s.RektMjuk30);
  const double summor = static_cast<double>(s.CirkBoj) + s.RektHard + s.RektMjuk;
  if (Fast(vinklar, 1) != Fast(summor, 1))
    d_.PipOchVisa(QStringLiteral("Summa böjar stämmer ej med detljspec efter val av detaljmängdning av böjar.") +
                  QStringLiteral(" Fyll i rätt antal böjar för varje böjvinkel eller ") +
                  QStringLiteral("avmarkera detaljerad mängdning av böjar i ") +
                  QStringLiteral("Allmänna indata."));
}

void StrackInmatningSida::LaesFraanStrackFil() { LaddaSektion(t_.AktStracka); }

void StrackInmatningSida::SparaTillStrackFil() {
  // Without a project nothing is stored, and SkallSparas keeps its value.
  if (!t_.FilVald) return;
  // Every field is converted before anything is written.
  const Sektionspost s = Post();
  int index = t_.AktStracka;
  // When SparaOforandrat reports false, nothing below runs and SkallSparas stays set.
  if (!Vard().SparaOforandrat([&](Projektstampel* sedd) {
        // Another program may have left fewer sections than the number
        // shown (the designer chose to store over its change): the section
        // then goes behind the last one rather than nowhere, and the page
        // does not fail the same store on every later step.
        index = std::min(t_.AktStracka, Projektlager::AntalSektioner(Projektet()) + 1);
        Vard().Andring(Strackatext(QStringLiteral("Ändring av sträcka"), index, s), [&] {
          t_.Beraknad = lager_.SparaSektion(Projektet(), index, s, sedd);
        });
      }))
    return;
  // When the section went behind the last one instead of to its shown number, the page follows it
  // and counts the sections again.
  if (index != t_.AktStracka) {
    t_.AktStracka = index;
    t_.SistaStracka = Projektlager::AntalSektioner(Projektet());
    StrackNr->setText(QString::number(t_.AktStracka));
  }
  // The project now differs from its saved state, and the shown section matches the file.
  t_.ProjektAndrat = true;
  t_.SkallSparas = false;
}

void StrackInmatningSida::Uppfriska() {
  StrackNr->setText(QString::number(t_.AktStracka));
  VisaLastDimension();
  t_.SkallSparas = false;
  // Clears the flags for pending edits and changed numbers. Callers use it right after loading,
  // when the fields match the file.
  t_.NrAndrat = false;
}

void StrackInmatningSida::StrackNrKontroll() {
  // With at most one section there is nothing to clash with, and NrAndrat stays set.
  if (t_.SistaStracka <= 1) return;
  t_.NrAndrat = false;
  const QString start = StartNr->text();
  // The numbers are compared as texts, so "12" and " 12" count as different.
  if (start == SlutNr->text()) {
    d_.PipOchVisa(QStringLiteral("Start- och slutnr måste vara olika"));
    t_.NrGodkant = false;
    return;
  }
  const std::string s = start.toStdString();
  const Sektionsfil fil = Projektlager::LasSektioner(Projektet());
  // Record 0 and the shown section are skipped. Each other section with the same start number
  // gives its own warning, and any clash leaves NrGodkant false.
  for (std::size_t i = 1; i < fil.size(); ++i) {
    if (static_cast<int>(i) == t_.AktStracka) continue;
    if (fil[i].StartNr == s) {
      d_.PipOchVisa(QStringLiteral("StartNr upptaget"));
      t_.NrGodkant = false;
    }
  }
}

bool StrackInmatningSida::NummerPrologen() {
  // This gate is used by copying, multi-copying and sizing. It checks changed numbers, refuses
  // once after a failed check, and otherwise stores pending edits.
  if (t_.NrAndrat) StrackNrKontroll();
  if (!t_.NrGodkant) {
    // The designer has read why; the next attempt is let through.
    t_.NrGodkant = true;
    return false;
  }
  if (t_.SkallSparas) SparaTillStrackFil();
  return true;
}

// ---------------------------------------------------------------- page rules

void StrackInmatningSida::Visas() {
  // The focus goes to StartNr before anything else, so the first field's enter rule runs when the
  // page appears.
  StartNr->setFocus();
  if (!ProjektKravs()) return;
  AllmIndataSida* allm = Vard().Allm();
  if (!allm->SystemValt()) {
    d_.PipOchVisa(QStringLiteral("Välj till- eller frånluftssystem"));
    // Without a system the general page is shown instead, but the section is still loaded below.
    Vard().VisaSida(*allm);
  }
  // A project of fewer sections than the last one lets new ones be added again.
  NyStracka->setEnabled(t_.SistaStracka < kMaxSektioner);
  for (QLineEdit* e : {Overgkod, Langd, Flode, Specmotst, KSI, CirkBoj, RektHard, RektMjuk})
    if (e->text().isEmpty()) e->setText(QStringLiteral("0"));
  if (RedFakt->text().isEmpty()) RedFakt->setText(QStringLiteral("1"));
  StrackNr->setText(QString::number(t_.AktStracka));
  LaesFraanStrackFil();
  Uppfriska();
}

void StrackInmatningSida::ProjektValt() {
  // A new project forgets what the copy dialog last used.
  SenastKopierad = 0;
  SenastStart.clear();
  SenastSlut.clear();
}

void StrackInmatningSida::ProjektStangt() { Blanka(YtrahetKanalText()); }

void StrackInmatningSida::EnhetAndrad(bool ls) {
  // Only the captions change; the text in the flow field stays as it was.
  Label17->setText(ls ? QStringLiteral("Flöde            l/s") : QStringLiteral("Flöde        m3/h"));
  Label30->setText(ls ? QStringLiteral("l/s") : QStringLiteral("m3/h"));
}

// ---------------------------------------------------------------- change rules

void StrackInmatningSida::LangdChange() { t_.SkallSparas = true; }

void StrackInmatningSida::StartNrChange() {
  LangdChange();
  // NrAndrat postpones the number check until the field is left or the next command runs.
  t_.NrAndrat = true;
}

void StrackInmatningSida::SpjallChange() {
  LangdChange();
  VisaStrypfalt();
}

void StrackInmatningSida::VisaStrypfalt() {
  // A damper's range belongs to a duct of a size: the fields go while the
  // dimension is no size and come back as soon as it is one again, whatever
  // field the designer corrects it from.
  const QString dim = Dimension->text().trimmed();
  // An empty dimension still counts as a size, so a damper in a new section shows its range. A
  // text that DimensionGiltig rejects hides the fields.
  const bool storlek = dim.isEmpty() || DimensionGiltig(dim.toStdString());
  PanelMinMaxStryp->setVisible(!Spjall->text().isEmpty() && storlek);
}

void StrackInmatningSida::VisaBojfalt(bool rektangular) {
  for (QWidget* w : std::initializer_list<QWidget*>{CirkBoj, CirkBojLabel, CirkBojPanel})
    w->setVisible(!rektangular);
  for (QWidget* w : std::initializer_list<QWidget*>{RektHard, RektHardLabel, RektMjuk,
                                                    RektMjukLabel, RektBojPanel})
    w->setVisible(rektangular);
}

void StrackInmatningSida::DimensionChange() {
  LangdChange();
  VisaStrypfalt();
  const QString typ = Kind(Dimension->text());
  VisaBojfalt(typ == QLatin1String("Rekt"));
  // The list and the roughness change only when the duct kind changes: 200 to 250 keeps them, 200
  // to 400*200 switches to "Rekt".
  if (typ == DimTyp) return;
  // Another kind of duct: its sizes, and the default roughness for it.
  {
    // Signals are blocked while the combo follows the typed text.
    const QSignalBlocker stopp(MaterialValBox);
    MaterialValBox->setCurrentText(typ);
  }
  DimTyp = typ;
  LaesInDim();
  const QString iso = Isolering->text();
  // The roughness is reset to the insulation or duct default. A loaded section keeps its own,
  // because Ytrahet comes after Dimension and Isolering in the load order.
  Ytrahet->setText(!iso.isEmpty() && iso != QLatin1String("0") ? YtrahetIsolText()
                                                               : YtrahetKanalText());
}

void StrackInmatningSida::BojvinkelChange(QLineEdit* falt) {
  t_.SkallSparas = true;
  bool pip = false;
  // pip reports a text that was not accepted. The text from NoDecimal is written back, which calls
  // this handler again with the corrected text.
  const std::string ny = NoDecimal(falt->text().toStdString(), &pip);
  if (pip) {
    d_.Pip();
    falt->setText(QString::fromStdString(ny));
    return;  // the new text comes back here
  }
  // Counted in detail, the sums follow the counts as they are typed, so
  // that the two never disagree when the section is checked.
  if (BojarIDetalj() && !laddar_) BendPanelExit();
}

bool StrackInmatningSida::BojarIDetalj() const {
  const AllmIndataSida* allm = Vard().Allm();
  // A missing general page counts as "not in detail".
  return allm != nullptr && allm->BendDetaljVal->isChecked();
}

void StrackInmatningSida::VisaBojdetaljer(bool pa) {
  BendPanel->setVisible(pa);
  // The sums are the counts' to set while they are counted in detail.
  for (QLineEdit* e : {CirkBoj, RektHard, RektMjuk}) {
    // While the counts decide, the sums are read-only and tabbing skips them.
    e->setReadOnly(pa);
    e->setFocusPolicy(pa ? Qt::NoFocus : Qt::StrongFocus);
    e->setToolTip(pa ? QStringLiteral("Summan räknas fram ur antalet böjar per vinkel") : QString());
    QPalette p = e->palette();
    // Read-only sums get the window colour as background; editable ones get the application
    // palette's base colour back.
    p.setColor(QPalette::Base, pa ? p.color(QPalette::Window) : QApplication::palette(e).color(QPalette::Base));
    e->setPalette(p);
  }
  // Turning detail off gives back the shape tooltips that the loop above cleared.
  RektHard->setToolTip(pa ? RektHard->toolTip() : QStringLiteral("Böjer runt kortsidan"));
  RektMjuk->setToolTip(pa ? RektMjuk->toolTip() : QStringLiteral("Böjer runt långsidan"));
}

// ---------------------------------------------------------------- commands

void StrackInmatningSida::DolKodBox() { KodBox->hide(); }

bool StrackInmatningSida::ProjektValtMeddelande(const QString& text) {
  // True when a project file is chosen; otherwise the program beeps and shows `text`.
  if (t_.FilVald) return true;
  d_.PipOchVisa(text);
  return false;
}

void StrackInmatningSida::BlaeddraUpClick() { Bladdra(+1, kIngenFil); }

void StrackInmatningSida::BlaeddraDownClick() { Bladdra(-1, kFilMasteValjas); }

// One step towards the last (+1) or the first (-1) section; at either end the
// shown section is stored and the program beeps.
void StrackInmatningSida::Bladdra(int steg, const QString& utanProjekt) {
  // The focused field's exit rule runs first, so a corrected value is in its field before anything
  // is stored.
  AvslutaFalt();
  DolKodBox();
  if (!ProjektValtMeddelande(utanProjekt)) return;
  if (t_.NrAndrat) StrackNrKontroll();
  // A failed number check stops the step. NrGodkant is set back to true afterwards, so the next
  // attempt passes.
  if (t_.NrGodkant) {
    const int nasta = t_.AktStracka + steg;
    // Steps stay within 1..SistaStracka. Going down from section 1 beeps and stays, but still
    // stores pending edits.
    if (nasta >= 1 && nasta <= t_.SistaStracka) {
      if (t_.SkallSparas) SparaTillStrackFil();
      LaddaSektion(nasta);
    } else {
      d_.Pip();
      if (t_.SkallSparas) SparaTillStrackFil();
    }
    Uppfriska();
  }
  t_.NrGodkant = true;
  // The focus returns to StartNr without running the left field's exit rule a second time.
  FokusStartNr();
}

void StrackInmatningSida::NyStrackaClick() {
  AvslutaFalt();
  DolKodBox();
  if (!ProjektValtMeddelande(kIngenFil)) return;
  int ny = 0;
  const QString kanal = YtrahetKanalText();
  // A new section is added only when the shown one has both numbers. Otherwise pending edits are
  // stored and the last section is shown, so it can be completed.
  if (!StartNr->text().isEmpty() && !SlutNr->text().isEmpty()) {
    // The pending edit and the new section go to the file in one write. The
    // blank section takes the project's duct roughness; a text that is no
    // number stops here, before anything is written.
    const float ytrahet = static_cast<float>(YtrahetTal(kanal.toStdString()));
    std::optional<Projektlager::Lagring> lagra;
    // Post runs before SparaOforandrat, so a field that does not convert stops the command before
    // anything is written.
    if (t_.SkallSparas) lagra = Projektlager::Lagring{t_.AktStracka, Post()};
    const bool gjort = Vard().SparaOforandrat([&](Projektstampel* sedd) {
      Vard().Andring(QStringLiteral("Ny sträcka"), [&] {
        // ny stays 0 unless the write happens; the page then reloads the last section instead of
        // blanking.
        ny = lager_.NySektion(Projektet(), ytrahet, lagra ? &*lagra : nullptr, sedd);
      });
    });
    // The flags are cleared only when the pending edit went into the same write as the new
    // section.
    if (gjort && lagra) {
      t_.ProjektAndrat = true;
      t_.SkallSparas = false;
      Vard().LasBerKlar();
    }
  } else if (t_.SkallSparas) {
    SparaTillStrackFil();
  }
  if (ny > 0) {
    t_.SistaStracka = ny;
    t_.AktStracka = ny;
    StrackNr->setText(QString::number(t_.AktStracka));
    // The new section shows blank with the duct roughness that was read before the write.
    Blanka(kanal);
  } else {
    // The last section is completed before another is added.
    LaddaSektion(t_.SistaStracka);
  }
  Uppfriska();
  // Reaching kMaxSektioner disables the button; Visas and RaderaButtonClick can enable it again.
  if (t_.SistaStracka >= kMaxSektioner) NyStracka->setEnabled(false);
  FokusStartNr();
}

void StrackInmatningSida::RaderaButtonClick() {
  AvslutaFalt();
  DolKodBox();
  if (!ProjektValtMeddelande(kFilMasteValjas)) return;
  // The only remaining section is never removed.
  if (t_.SistaStracka == 1) {
    d_.Pip();
    d_.Meddela(Ikon::Information, QStringLiteral("Endast denna sträcka kvar. Går ej att radera"),
               Knappar::OK);
    return;
  }
  d_.Pip();
  // Only Ja deletes. Avbryt, or any other answer, leaves the file as it is.
  if (d_.Meddela(Ikon::Fraga, QStringLiteral("Skall sträcka raderas ?"), Knappar::JaAvbryt) == Svar::Ja) {
    const int sista = Projektlager::AntalSektioner(Projektet());
    if (t_.AktStracka > sista) {
      // The editor stood past the end of the file: nothing to remove.
      LaddaSektion(t_.AktStracka - 1);
      t_.SistaStracka = t_.AktStracka;
      Uppfriska();
      return;
    }
    int kvar = 0;
    Sektionspost visad;
    // Only the numbers are filled in; they serve the change's description text.
    visad.StartNr = StartNr->text().toStdString();
    visad.SlutNr = SlutNr->text().toStdString();
    const QString text = Strackatext(QStringLiteral("Radering av sträcka"), t_.AktStracka, visad);
    if (!Vard().SparaOforandrat([&](Projektstampel* sedd) {
          Vard().Andring(text, [&] { kvar = lager_.TaBortSektion(Projektet(), t_.AktStracka, sedd); });
        }))
      return;
    // The shown section is gone; so are the results of the old network.
    Vard().LasBerKlar();
    t_.SistaStracka = kvar;
    // Shows the section that took the deleted one's number, or the new last one: deleting 5 of 5
    // shows 4.
    LaddaSektion(std::min(t_.AktStracka, kvar));
    Uppfriska();
    t_.SkallSparas = true;
  }
  // Deleting makes room, so adding is offered again below the limit.
  if (t_.SistaStracka < kMaxSektioner) NyStracka->setEnabled(true);
}

void StrackInmatningSida::StrackSoekClick() {
  AvslutaFalt();
  DolKodBox();
  if (!ProjektValtMeddelande(kFilMasteValjas)) return;
  if (t_.SkallSparas) SparaTillStrackFil();
  const int k = Vard().StrakDlg().SokStracka(d_, t_, QStringLiteral("Sök sträcka"));
  // A result below 1 means nothing was found or chosen; the page stays on its section.
  if (k < 1) return;
  LaddaSektion(k);
  Uppfriska();
}

void StrackInmatningSida::KopiaStrackaClick() {
  AvslutaFalt();
  DolKodBox();
  if (!ProjektValtMeddelande(kFilMasteValjas)) return;
  if (!NummerPrologen()) return;
  TStrakDlg& dlg = Vard().StrakDlg();
  dlg.setWindowTitle(QStringLiteral("Kopiera sträcka"));
  dlg.Toem();
  // The dialog starts from the last section copied and its numbers, so a series can be copied step
  // by step.
  dlg.StrackNr->SattText(QString::number(SenastKopierad));
  dlg.StartNr->SattText(SenastStart);
  dlg.SlutNr->SattText(SenastSlut);
  dlg.DialogBoxRutin(d_, t_);
  if (!dlg.SokFunnen) return;
  const int k = dlg.Index(t_);
  // An index below 1, or one with no record, ends the command without changes.
  const auto kalla = k >= 1 ? Projektlager::LasSektion(Projektet(), k) : std::nullopt;
  if (!kalla) return;
  const Sektionspost& s = *kalla;
  // The shown section keeps its numbers, insulation, roughness and
  // per-angle bend counts; everything else comes from section k. Each field
  // is set as typing would set it, so the section counts as edited.
  const QString ytrahet = Ytrahet->text();
  Spjall->setText(QString::fromStdString(s.Spjall));
  // Setting the dimension runs DimensionChange, which may reset Ytrahet; the roughness saved above
  // is written back below.
  Dimension->setText(QString::fromStdString(s.Dimension));
  InfoEdit->setText(QString::fromStdString(s.Info));
  Overgkod->setText(QString::number(s.Overgkod));
  Langd->setText(Df(Fast(s.Langd, 1)));
  // The flow is rounded in l/s first, then converted to the unit shown.
  const double flode = Avrunda(s.Flode);
  Flode->setText(Df(Kortform(VisatFlode(flode, !EnhetLs()))));
  RedFakt->setText(Df(Fast(s.RedFakt, 2)));
  Specmotst->setText(Df(Kortform(Avrunda(s.Specmotst))));
  KSI->setText(Df(Fast(s.KSI, 1)));
  CirkBoj->setText(Df(Fast(s.CirkBoj, 1)));
  RektHard->setText(Df(Fast(s.RektHard, 1)));
  RektMjuk->setText(Df(Fast(s.RektMjuk, 1)));
  // Throttling values are written as plain integers, matching the digits-only validator.
  MaskEditMinStryp->setText(QString::number(s.MinStryp));
  MaskEditMaxStryp->setText(QString::number(s.MaxStryp));
  // A dimension of another kind resets the roughness; this one is kept.
  Ytrahet->setText(ytrahet);
  // Counted in detail, the sums are this section's own counts'.
  if (BojarIDetalj()) BendPanelExit();
  SenastKopierad = k;
  SenastStart = QString::fromStdString(s.StartNr);
  SenastSlut = QString::fromStdString(s.SlutNr);
  // The numbers passed NummerPrologen and copying left them untouched, so they count as checked.
  t_.NrGodkant = true;
}

void StrackInmatningSida::SubRutinButtonClick() {
  AvslutaFalt();
  DolKodBox();
  if (!ProjektValtMeddelande(kFilMasteValjas)) return;
  if (!NummerPrologen()) return;
  // Multikopiering is a callback; if none is set, the command only runs its prologue.
  if (Multikopiering) Multikopiering();
  t_.NrGodkant = true;
}

// ---------------------------------------------------------------- aids

void StrackInmatningSida::StartNrClick() {
  // Numbers and plain fields close both aids.
  KodBox->hide();
  DimensionsVal->hide();
}

void StrackInmatningSida::StartNrExit() {
  if (t_.NrAndrat) StrackNrKontroll();
}

void StrackInmatningSida::OvergkodClick() {
  AllmIndataSida* allm = Vard().Allm();
  // Without a system the general page comes up, and the code box still opens here.
  if (!allm->SystemValt()) {
    d_.PipOchVisa(QStringLiteral("Inget system är valt"));
    Vard().BytTillSida(*allm);
  }
  DimensionsVal->hide();
  PanelMinMaxStryp->hide();
  PlaceraHjalpmedel();
  KodBox->show();
  KodBox->raise();
  const char sys = t_.SystemTyp;
  // Only a 'T' or 'F' system decides a side; for any other value the box opens with its current
  // choice.
  if (sys != 'T' && sys != 'F') return;
  const auto kod = LasHeltal(DecimalFormat(Overgkod->text().toStdString(), t_.DecimalPunkt));
  if (!kod) {
    d_.PipOchVisa(kFelKod);
    return;
  }
  // The side shows only where the code belongs; it is no choice of the user.
  const bool egenSida = *kod < 10;
  SattKodSida(sys == 'T' ? !egenSida : egenSida);
  if (!GiltigOvergkod(*kod)) {
    d_.PipOchVisa(kFelKod);
    return;
  }
  // The last digit picks the picture: code 13 checks button 3.
  KodBtn[*kod % 10]->setChecked(true);
}

void StrackInmatningSida::OvergkodExit() {
  const auto kod = LasHeltal(Overgkod->text().toStdString());
  // A code that does not read or is not valid sends the focus back to the field.
  if (!kod || !GiltigOvergkod(*kod)) Overgkod->setFocus();
}

void StrackInmatningSida::SattKodSida(bool sug) {
  KodSug->setChecked(sug);
  KodTryck->setChecked(!sug);
}

void StrackInmatningSida::RitaKodknappar() {
  const bool sug = KodSug->isChecked();
  // Icons are rebuilt only when the side has changed or none has been set yet.
  if (sug == kodSidaSug_ && !KodBtn[0]->icon().isNull()) return;
  kodSidaSug_ = sug;
  for (int n = 0; n < kAntalOvergangselement; ++n) KodBtn[n]->setIcon(QIcon(Kodbild(n, sug, 88)));
}

void StrackInmatningSida::SkrivKod(int kod) { Overgkod->setText(QString::number(kod)); }

void StrackInmatningSida::KodBtnClick(int knapp) {
  KodBtn[knapp]->setChecked(true);
  const char sys = t_.SystemTyp;
  // Button 0 writes code 0 and shows the system's own side: Trycksida for 'T', Sugsida for 'F'.
  if (knapp == 0) {
    if (sys == 'T' || sys == 'F') SattKodSida(sys == 'F');
    SkrivKod(0);
    return;
  }
  // Any other button writes its number on the system's own side and adds 10 on the other: in an
  // 'F' system, button 4 with Trycksida checked writes 14.
  if (sys == 'T') SkrivKod(KodTryck->isChecked() ? knapp : 10 + knapp);
  if (sys == 'F') SkrivKod(KodSug->isChecked() ? knapp : 10 + knapp);
}

void StrackInmatningSida::KodTryckClick() {
  const int n = KodGrupp->checkedId();
  // Switching sides rewrites the code of the checked picture. Button 0, or no checked button (-1),
  // leaves the code as it is.
  if (n >= 1 && n < kAntalOvergangselement) SkrivKod(t_.SystemTyp == 'T' ? n : 10 + n);
}

void StrackInmatningSida::KodSugClick() {
  const int n = KodGrupp->checkedId();
  if (n >= 1 && n < kAntalOvergangselement) SkrivKod(t_.SystemTyp == 'F' ? n : 10 + n);
}

void StrackInmatningSida::DimensionClick() {
  KodBox->hide();
  PlaceraHjalpmedel();
  DimensionsVal->show();
  DimensionsVal->raise();
}

void StrackInmatningSida::DimensionEnter() {
  // The size list lies beside the throttling fields, not over them: they stay.
  const QString text = Dimension->text();
  // An empty field falls back to Cirk only when no kind has been chosen yet, and the list is
  // reloaded either way. A text of the kind already chosen changes nothing.
  if (text.isEmpty()) {
    if (DimTyp.isEmpty()) DimTyp = QStringLiteral("Cirk");
  } else if (Kind(text) != DimTyp) {
    DimTyp = Kind(text);
  } else {
    return;
  }
  {
    const QSignalBlocker stopp(MaterialValBox);
    MaterialValBox->setCurrentText(DimTyp);
  }
  LaesInDim();
}

void StrackInmatningSida::DimensionExit() {
  QString t = Dimension->text();
  // Both are found before either is replaced: 400x200 and 400X200 alike.
  const qsizetype x = t.indexOf(QLatin1Char('x'));
  const qsizetype X = t.indexOf(QLatin1Char('X'));
  if (x >= 0) t[x] = QLatin1Char('*');
  if (X >= 0) t[X] = QLatin1Char('*');
  // Only the first 'x' and the first 'X' are replaced; the text is written only if it changed.
  SattTextOmAndrad(Dimension, t);
}

void StrackInmatningSida::DimensionsValEnter() {
  const QSignalBlocker stopp(MaterialValBox);
  // The two kinds are refilled and DimTyp is selected. findText gives -1 for an empty DimTyp,
  // which leaves nothing selected.
  MaterialValBox->clear();
  MaterialValBox->addItems({QStringLiteral("Cirk"), QStringLiteral("Rekt")});
  MaterialValBox->setCurrentIndex(MaterialValBox->findText(DimTyp));
}

void StrackInmatningSida::MaterialValBoxClick() {
  DimTyp = MaterialValBox->currentText().left(5);
  LaesInDim();
}

void StrackInmatningSida::LaesInDim() {
  DimValListBox1->clear();
  // Any other kind leaves the list empty.
  if (DimTyp == QLatin1String("Cirk")) DimValListBox1->addItems(Storlekar(kCirkStorlekar));
  if (DimTyp == QLatin1String("Rekt")) DimValListBox1->addItems(Storlekar(kRektStorlekar));
}

void StrackInmatningSida::DimValListBox1Click(const QString& s) {
  QString t = Dimension->text();
  // For a circular duct the chosen size replaces the text.
  if (MaterialValBox->currentText() != QLatin1String("Rekt")) {
    t = s;
  } else if (!t.contains(QLatin1Char('*'))) {
    t = s + QLatin1Char('*');  // the first side of a rectangle
  } else {
    // "400*" gets its second side and "*200" its first.
    if (t.endsWith(QLatin1Char('*'))) t += s;
    if (t.startsWith(QLatin1Char('*'))) t = s + t;
    // The second side of a size with a suffix: between "*" and the suffix,
    // only while that place is empty (a whole size is never lengthened).
    qsizetype suffix = -1;
    for (QChar c : {QLatin1Char('-'), QLatin1Char('/')}) {
      const qsizetype i = t.indexOf(c);
      if (i >= 0 && (suffix < 0 || i < suffix)) suffix = i;
    }
    // For example "400*-A", with 200 picked, becomes "400*200-A". A text that already has a second
    // side is left as it is.
    if (suffix > 0 && t[suffix - 1] == QLatin1Char('*')) t.insert(suffix, s);
  }
  SattTextOmAndrad(Dimension, t);
  // DimTyp follows the combo, and the focus returns to the field, so its exit rule runs when the
  // designer moves on.
  DimTyp = MaterialValBox->currentText();
  Dimension->setFocus();
}

void StrackInmatningSida::SattTextOmAndrad(QLineEdit* falt, const QString& text) {
  // An equal text is not written, so no change is signalled for it and the section is not marked
  // as edited.
  if (falt->text() != text) falt->setText(text);
}

namespace {
// Two texts of a roughness name the same value (0.9 and 0.900 alike); texts
// that hold no number are compared as they are.
bool SammaYtrahet(const QString& a, const QString& b) {
  const auto x = LasTal(DecimalFormat(a.toStdString(), true), true);
  const auto y = LasTal(DecimalFormat(b.toStdString(), true), true);
  if (x && y) return *x == *y;
  return a == b;
}
}  // namespace

void StrackInmatningSida::IsoleringExit() {
  const QString iso = Isolering->text();
  const QString yt = Ytrahet->text();
  const bool isolerad = !iso.isEmpty() && iso != QLatin1String("0");
  const QString standard = isolerad ? YtrahetIsolText() : YtrahetKanalText();
  // An empty roughness, or "0" on an uninsulated duct, takes the default without asking.
  if (yt.isEmpty() || (!isolerad && yt == QLatin1String("0"))) {
    Ytrahet->setText(standard);
    return;
  }
  // A roughness equal in value to the default is kept. Any other is replaced only after a yes.
  if (SammaYtrahet(yt, standard)) return;
  d_.Pip();
  if (d_.FragaJaNej(QStringLiteral("Skall ytråhet ändras?"), Ikon::Varning)) Ytrahet->setText(standard);
}

void StrackInmatningSida::YtrahetExit() {
  // An empty or blank field counts as 0 here; the store reports texts that
  // hold no number.
  const std::string yt = DecimalFormat(Ytrahet->text().trimmed().toStdString(), t_.DecimalPunkt);
  const double v = yt.empty() ? 0.0 : TextTillTal(yt, t_.DecimalPunkt);
  // Only a zero roughness gets a default here; any other number is left alone.
  if (v != 0.0) return;
  const QString iso = Isolering->text().trimmed();
  long long i = 0;
  if (!iso.isEmpty()) {
    const auto heltal = LasHeltal(DecimalFormat(iso.toStdString(), t_.DecimalPunkt));
    // An insulation text that is not an integer throws here, on leaving the roughness field.
    if (!heltal) throw KonverteringsFel("Fältet Isolering: '" + iso.toStdString() + "' är inget heltal.");
    i = *heltal;
  }
  // Insulation above 0 picks the insulation default, anything else the duct default.
  SattTextOmAndrad(Ytrahet, Df((i > 0 ? YtrahetIsolText() : YtrahetKanalText()).toStdString()));
}

void StrackInmatningSida::RedFaktExit() {
  // The reduction factor is rewritten in the project's decimal form, only when that changes the
  // text.
  SattTextOmAndrad(RedFakt, Df(RedFakt->text().toStdString()));
}

void StrackInmatningSida::SpjallClick() {
  KodBox->hide();
  DimensionsVal->hide();
  VisaStrypfalt();
}

void StrackInmatningSida::PanelMinMaxStrypExit() {
  // Blank fields count as 0.
  const int min = TaBortBlanktecken(MaskEditMinStryp->text().toStdString());
  const int max = TaBortBlanktecken(MaskEditMaxStryp->text().toStdString());
  QPalette farg = MaskEditMaxStryp->palette();
  // When max is below min, for example min 50 and max 20, MinStryp turns red with white text and
  // takes the focus.
  if (max < min) {
    farg.setColor(QPalette::Base, QColor(235, 70, 60));
    farg.setColor(QPalette::Text, Qt::white);
    MaskEditMinStryp->setPalette(farg);
    // A hidden page cannot take the focus. A zero-delay timer runs after the current event,
    // switches back to this page and then focuses the field.
    if (isVisible()) {
      MaskEditMinStryp->setFocus();
    } else {
      // Left with the page: the designer is taken back to correct it.
      QTimer::singleShot(0, this, [this] {
        Utfor(d_, [this] {
          Vard().BytTillSida(*this);
          MaskEditMinStryp->setFocus();
        });
      });
    }
  } else {
    // Otherwise MinStryp gets MaxStryp's unchanged palette, which removes an earlier red mark.
    MaskEditMinStryp->setPalette(farg);
  }
}

void StrackInmatningSida::BendPanelExit() {
  auto tal = [this](QLineEdit* e) {
    const QString t = e->text().trimmed();
    return t.isEmpty() ? 0.0 : TextTillTal(DecimalFormat(t.toStdString(), t_.DecimalPunkt), t_.DecimalPunkt);
  };
  auto summa = [&](QLineEdit* a, QLineEdit* b, QLineEdit* c) {
    // Sum = 90° count + 0.5 × 45° count + 0.3 × 30° count: counts 2, 1 and 0 give 2.5. These are
    // the weights LaddaSektion checks against.
    return Df(Kortform(tal(a) + 0.5 * tal(b) + 0.3 * tal(c)));
  };
  CirkBoj->setText(summa(CrdBoj90, CrdBoj45, CrdBoj30));
  RektHard->setText(summa(RektHard90, RektHard45, RektHard30));
  RektMjuk->setText(summa(RektMjuk90, RektMjuk45, RektMjuk30));
}

void StrackInmatningSida::BendDetaljValClick() {
  QCheckBox* val = Vard().Allm()->BendDetaljVal;
  // Only switching detailed counting off, in a project that is not new, asks. Two yes answers are
  // needed before the counts are erased, and a no ticks the box again.
  if (t_.NyttProjekt || val->isChecked()) return;
  d_.Pip();
  if (!d_.FragaJaNej(QStringLiteral("Ändring från detaljerad ändring av böjar till summa böjar "
                                    "medför förlorade detaljdata för inmatade böjar. Summa böjar "
                                    "finns forfarande kvar. Vill du ändra ?"),
                     Ikon::Varning)) {
    val->setChecked(true);
    return;
  }
  d_.Pip();
  if (!d_.FragaJaNej(QStringLiteral("Endast summa böjar kommer att vara kvar. Övrig iformation "
                                    "som antal för varje vinkel tas bort. Skall data raderas ?"),
                     Ikon::Varning)) {
    val->setChecked(true);
    return;
  }
  RaderaBojInfo();
}

void StrackInmatningSida::RaderaBojInfo() {
  Vard().SparaOforandrat([&](Projektstampel* sedd) {
    Vard().Andring(QStringLiteral("Borttagning av antal böjar per vinkel"),
                   [&] { lager_.RaderaBojInfo(Projektet(), sedd); });
  });
}

QString StrackInmatningSida::Strackatext(const QString& vad, int index, const Sektionspost& s) {
  // For example "Ändring av sträcka 7 (652 - 650)". The bracket appears only when either number is
  // present.
  QString text = vad + QLatin1Char(' ') + QString::number(index);
  if (!s.StartNr.empty() || !s.SlutNr.empty())
    text += QStringLiteral(" (%1 - %2)").arg(QString::fromStdString(s.StartNr),
                                              QString::fromStdString(s.SlutNr));
  return text;
}

void StrackInmatningSida::KSIkalkClick() {
  // Any empty input clears the result. The button's state is left alone here; AnvandKSIClick
  // ignores an empty result.
  if (LiterPerSekKSI->text().isEmpty() || TryckPaKSI->text().isEmpty() ||
      DimensionKSI->text().isEmpty()) {
    KSIkalk->clear();
    return;
  }
  AllmIndataSida* allm = Vard().Allm();
  QString resultat;
  try {
    // An empty density is worked out on the general page first.
    if (allm->Densitet->text().isEmpty()) allm->LuftDataBer();
    // Typed with the system's separator, read as typed.
    const auto q = LasTal(LiterPerSekKSI->text().toStdString(), t_.DecimalPunkt);
    const auto dp = LasTal(TryckPaKSI->text().toStdString(), t_.DecimalPunkt);
    const auto rho = LasTal(allm->Densitet->text().toStdString(), t_.DecimalPunkt);
    const double a = TvarsnittsArea(DimensionKSI->text().toStdString(), 0);
    if (q && dp && rho) {
      // The flow becomes m3/s (l/s ÷ 1000, m3/h ÷ 3600), and dividing by the cross-section area
      // gives the velocity.
      const double v = (EnhetLs() ? *q / 1000.0 : *q / 3600.0) / a;
      // zeta = 2 dp / (rho v^2): 100 l/s through 200 mm at 10 Pa, 1.2 kg/m3 gives 1.64.
      const double zeta = 2.0 * *dp / (*rho * v * v);
      // A zeta that is not finite, such as zero flow giving zero velocity, leaves no result.
      if (std::isfinite(zeta)) resultat = Df(KsiText(zeta));
    }
  } catch (const DuktronFel&) {
    // Errors of the program's own kind clear the result instead of reaching the designer.
    resultat.clear();
  }
  KSIkalk->setText(resultat);
  AnvandKSI->setEnabled(!resultat.isEmpty());
}

void StrackInmatningSida::AnvandKSIClick() {
  if (KSIkalk->text().isEmpty()) return;
  // As typing it would: the section counts as edited.
  KSI->setText(KSIkalk->text());
  // The focus moves to KSI, so that field's exit and click rules apply from there.
  KSI->setFocus();
}

// ---------------------------------------------------------------- sizing

void StrackInmatningSida::ByggDimensionering() {
  // The lock beside the length, in the rows of the section's values.
  LastDimension = new QCheckBox(QStringLiteral("Låst dimension"), Panel5);
  LastDimension->setObjectName(QStringLiteral("LastDimension"));
  LastDimension->setToolTip(QStringLiteral("Dimensioneringen ändrar aldrig denna sträckas dimension"));
  LastDimension->setEnabled(false);
  // The grid of the section's rows is reached as the first item of Panel5's layout, as Bygg builds
  // it. If that layout had another shape, the checkbox would simply not be placed.
  if (auto* p5 = qobject_cast<QBoxLayout*>(Panel5->layout()))
    if (auto* rader = qobject_cast<QGridLayout*>(p5->itemAt(0)->layout()))
      rader->addWidget(LastDimension, 3, 2, 1, 2);
  setTabOrder(Ytrahet, LastDimension);
  setTabOrder(LastDimension, Langd);

  // The command, below "Radera" in the command column.
  auto* grupp = Grupp(QStringLiteral("Dimensionering"), QStringLiteral("DimensioneringGroupBox"), Panel2);
  DimensioneraButton = new QPushButton(QStringLiteral("&Dimensionera..."), grupp);
  DimensioneraButton->setObjectName(QStringLiteral("DimensioneraButton"));
  DimensioneraButton->setToolTip(QStringLiteral("Föreslå kanaldimensioner för hela nätet ur flödena"));
  (new QVBoxLayout(grupp))->addWidget(DimensioneraButton);
  if (auto* kolumn = qobject_cast<QBoxLayout*>(Panel2->layout())) {
    // The sizing group goes right after the Radera group.
    const int radera = kolumn->indexOf(Panel2->findChild<QWidget*>(QStringLiteral("RaderaGroupBox")));
    kolumn->insertWidget(radera + 1, grupp);
  }

  // clicked, not toggled, is used because VisaLastDimension sets the tick from code under a signal
  // blocker.
  connect(LastDimension, &QCheckBox::clicked, this,
          [this] { Utfor(d_, [this] { LastDimensionClick(); }); });
  connect(DimensioneraButton, &QPushButton::clicked, this,
          [this] { Utfor(d_, [this] { DimensioneraButtonClick(); }); });
}

void StrackInmatningSida::DimensioneraButtonClick() {
  AvslutaFalt();
  DolKodBox();
  if (!ProjektValtMeddelande(kFilMasteValjas)) return;
  if (!NummerPrologen()) return;
  // Dimensionering is a callback; if none is set, the command only runs its prologue.
  if (Dimensionering) Dimensionering();
  t_.NrGodkant = true;
}

void StrackInmatningSida::VisaLastDimension() {
  const std::string start = StartNr->text().toStdString();
  const QSignalBlocker stopp(LastDimension);
  // The lock is keyed by start number, so it is offered only with a project and a non-empty start
  // number.
  LastDimension->setEnabled(t_.FilVald && !start.empty());
  LastDimension->setChecked(t_.FilVald && t_.Installningar.ArLast(start));
}

void StrackInmatningSida::LastDimensionClick() {
  // Whatever happens, the tick ends as the settings have it.
  struct Visa {
    StrackInmatningSida* s;
    ~Visa() { s->VisaLastDimension(); }
  } visa{this};
  if (!ProjektValtMeddelande(kFilMasteValjas)) return;
  const std::string start = StartNr->text().toStdString();
  if (start.empty()) return;
  Projektinstallningar in = t_.Installningar;
  auto& lasta = in.lastaSektioner;
  // The start number is removed first and added back only when ticked, so it appears at most once.
  lasta.erase(std::remove(lasta.begin(), lasta.end(), start), lasta.end());
  if (LastDimension->isChecked()) lasta.push_back(start);
  const Projekt p = Projektet();
  // The copy replaces t_.Installningar only when the write succeeds. Otherwise the destructor of
  // `visa` resets the tick to the old setting.
  if (Vard().SparaOforandrat([&](Projektstampel* sedd) { SparaInstallningar(p, in, sedd); }))
    t_.Installningar = in;
}

}  // namespace duktron::ui
