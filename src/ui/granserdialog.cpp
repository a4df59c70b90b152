/*
 * Builds the dialog for building type and limits, and moves a project's settings between its
 * fields and a Projektinstallningar. Visa fills the fields and records the type it showed in
 * visadTyp_. ByggnadstypChange compares the fields against that type's table to decide which
 * velocity maxima follow a new type. Installningar reads every field within the settings file's
 * ranges before it changes its copy, and keeps a velocity maximum only when it differs from the
 * chosen type's table. OkClick runs Installningar only to test the fields, and closes the dialog
 * only when no field fails.
 */
#include "ui/granserdialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <optional>

#include "data/fel.h"
#include "data/taltext.h"
#include "design/varningar.h"
#include "ui/talfalt.h"

namespace duktron::ui {
namespace {

// The ranges the settings file takes (data/installningar.cpp): a value the
// dialog lets through is one the file can hold and read back.
constexpr double kMinVmax = 0.1, kMaxVmax = 100.0;    // m/s
// Rmax must be above zero; the upper bound is the largest the file takes.
constexpr double kMinRmax = 0.01, kMaxRmax = 1000.0;  // Pa/m
// One upper bound serves both throttling and imbalance; both fields take 0 as their lower bound.
constexpr double kMaxTryck = 32767.0;                 // Pa, throttling and imbalance
// Only the lower bound is named; Installningar passes 1.0 as the upper one.
constexpr double kMinVerkningsgrad = 0.01;            // the fan efficiency, at most 1

// In the order of Byggnadstyp.
const QString kTypnamn[] = {QStringLiteral("Bostäder"), QStringLiteral("Kontor, skolor, teatrar"),
                            QStringLiteral("Industri")};
// Object names of the three velocity fields, indexed by duct level in the same order as Vmax and
// the table's bands.
const char* const kVmaxNamn[] = {"VmaxHuvud", "VmaxFordelning", "VmaxAnslutning"};

// A number field fixed at the width of seven zeros in its own font, so the grid columns neither
// stretch nor squeeze it.
QLineEdit* Talfalt(const char* namn, QWidget* foralder) {
  auto* f = new QLineEdit(foralder);
  f->setObjectName(QString::fromLatin1(namn));
  const int bredd = f->fontMetrics().horizontalAdvance(QStringLiteral("0000000"));
  f->setFixedWidth(bredd);
  return f;
}

// The buddy makes the label's & shortcut move focus to the field beside it.
QLabel* Ledtext(const QString& text, QWidget* falt, QWidget* foralder) {
  auto* l = new QLabel(text, foralder);
  l->setBuddy(falt);
  return l;
}

// No bounds check: typ must be a Byggnadstyp index 0 to 2 and niva a duct level 0 to 2. The
// callers pass visadTyp_ or ValdTyp(), whose clamp keeps the combo index in that range.
const Hastighetsband& Band(int typ, int niva) { return kHastighetstabell[typ][niva]; }

// "5 - 6,5", or one number where the band is one value.
QString Bandtext(const Hastighetsband& b, const std::function<QString(double)>& text) {
  // An exact comparison of the two doubles decides between one number and a range.
  return b.rekommenderadFran == b.rekommenderadTill
             ? text(b.rekommenderadTill)
             : text(b.rekommenderadFran) + QStringLiteral(" - ") + text(b.rekommenderadTill);
}

}  // namespace

// Lays out the type row, the velocity grid, the other limits and the buttons, wires the signals,
// and then fills every field with the defaults of a project without settings, so the dialog never
// opens with empty fields.
Granserdialog::Granserdialog(Dialoger& dialoger, bool decimalPunkt, QWidget* foralder)
    : QDialog(foralder), dialoger_(dialoger), decimalPunkt_(decimalPunkt) {
  setObjectName(QStringLiteral("Granserdialog"));
  setWindowTitle(QStringLiteral("Gränser och byggnadstyp"));
  setModal(true);
  auto* yttre = new QVBoxLayout(this);
  // Never smaller than its wrapped explanation needs.
  yttre->setSizeConstraint(QLayout::SetMinimumSize);

  auto* typRad = new QHBoxLayout;
  Byggnadstyp = new QComboBox(this);
  Byggnadstyp->setObjectName(QStringLiteral("Byggnadstyp"));
  // Items go in kTypnamn's order, so a combo index equals the Byggnadstyp value cast to int; Visa
  // and ValdTyp rely on this in both directions.
  for (const QString& t : kTypnamn) Byggnadstyp->addItem(t);
  typRad->addWidget(Ledtext(QStringLiteral("&Byggnadstyp"), Byggnadstyp, this));
  typRad->addWidget(Byggnadstyp);
  typRad->addStretch();
  yttre->addLayout(typRad);

  auto* hast = new QGroupBox(QStringLiteral("Lufthastighet i kanaler, m/s"), this);
  hast->setObjectName(QStringLiteral("HastighetGroupBox"));
  {
    auto* g = new QGridLayout(hast);
    g->addWidget(new QLabel(QStringLiteral("Rekommenderat"), hast), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Högst"), hast), 0, 2);
    const QString kortval[] = {QStringLiteral("&Huvudkanal"), QStringLiteral("&Fördelningskanal"),
                               QStringLiteral("A&nslutningskanal")};
    // Row n+1 holds duct level n: the label with its shortcut, the table's recommended band, then
    // the editable maximum.
    for (int n = 0; n < 3; ++n) {
      Vmax[n] = Talfalt(kVmaxNamn[n], hast);
      Rekommenderat[n] = new QLabel(hast);
      Rekommenderat[n]->setObjectName(QStringLiteral("Rekommenderat%1").arg(n));
      g->addWidget(Ledtext(kortval[n], Vmax[n], hast), n + 1, 0);
      g->addWidget(Rekommenderat[n], n + 1, 1);
      g->addWidget(Vmax[n], n + 1, 2);
    }
    // Broken by hand: a wrapped label in a grid gets too little height.
    auto* kalla = new QLabel(QStringLiteral("Över det rekommenderade ges en notering, över det högsta en varning.\n"
                                            "Tabellens värden är rekommendationer för komfortventilation;\n"
                                            "ett ändrat högsta värde blir projektets eget."),
                             hast);
    // Spans all four columns; column 3 takes the stretch, so the number columns keep their fixed
    // widths.
    g->addWidget(kalla, 4, 0, 1, 4);
    g->setColumnStretch(3, 1);
  }
  yttre->addWidget(hast);

  auto* ovriga = new QGroupBox(QStringLiteral("Övriga gränser"), this);
  ovriga->setObjectName(QStringLiteral("OvrigaGroupBox"));
  Rmax = Talfalt("Rmax", ovriga);
  StrypMax = Talfalt("StrypMax", ovriga);
  Obalans = Talfalt("Obalans", ovriga);
  Verkningsgrad = Talfalt("Verkningsgrad", ovriga);
  {
    auto* g = new QGridLayout(ovriga);
    int rad = 0;
    // Adds one labelled field per grid row and counts the rows in rad, so the order of the calls
    // below is the order on screen.
    auto lagg = [&](const QString& text, QLineEdit* falt, const QString& enhet, const QString& tips) {
      g->addWidget(Ledtext(text, falt, ovriga), rad, 0);
      g->addWidget(falt, rad, 1);
      g->addWidget(new QLabel(enhet, ovriga), rad, 2);
      falt->setToolTip(tips);
      ++rad;
    };
    lagg(QStringLiteral("&R-värde högst"), Rmax, QStringLiteral("Pa/m"),
         QStringLiteral("Tryckfall per meter; vanligt vid dimensionering 0,8 - 1,0 Pa/m"));
    lagg(QStringLiteral("&Strypning i spjäll högst"), StrypMax, QStringLiteral("Pa"),
         QStringLiteral("Injusteringsspjäll arbetar vanligen med 10 - 40 Pa"));
    lagg(QStringLiteral("&Obalans före strypning högst"), Obalans, QStringLiteral("Pa"),
         QStringLiteral("Skillnad mot den dimensionerande vägen innan spjällen stryps"));
    lagg(QStringLiteral("Fläktens &verkningsgrad"), Verkningsgrad, QString(),
         QStringLiteral("Total verkningsgrad för fläkten, större än 0 och högst 1"));
    g->setColumnStretch(3, 1);
  }
  yttre->addWidget(ovriga);

  auto* knappar = new QHBoxLayout;
  Aterstall = new QPushButton(QStringLiteral("&Återställ standard"), this);
  Aterstall->setObjectName(QStringLiteral("Aterstall"));
  // Only OK is a default button, so Enter in a field runs OkClick and never resets or cancels.
  Aterstall->setAutoDefault(false);
  Ok = new QPushButton(QStringLiteral("OK"), this);
  Ok->setObjectName(QStringLiteral("Ok"));
  Ok->setDefault(true);
  Avbryt = new QPushButton(QStringLiteral("Avbryt"), this);
  Avbryt->setObjectName(QStringLiteral("Avbryt"));
  Avbryt->setAutoDefault(false);
  knappar->addWidget(Aterstall);
  knappar->addStretch();
  knappar->addWidget(Ok);
  knappar->addWidget(Avbryt);
  yttre->addLayout(knappar);

  // activated fires only on the user's choice, not on setCurrentIndex in Visa, so showing a
  // project's settings never triggers the follow-the-table step.
  connect(Byggnadstyp, &QComboBox::activated, this, [this] { ByggnadstypChange(); });
  connect(Aterstall, &QPushButton::clicked, this, [this] { AterstallClick(); });
  connect(Ok, &QPushButton::clicked, this, [this] { OkClick(); });
  // Cancel rejects directly; nothing is read from the fields.
  connect(Avbryt, &QPushButton::clicked, this, &QDialog::reject);
  Visa(Projektinstallningar{});
}

// Every number shown and every number read uses the same separator setting, decimalPunkt_, so a
// shown value reads back as the same number.
QString Granserdialog::Text(double v) const { return Korttal(v, decimalPunkt_); }

// The parsing and the range check are left to TalInom; Installningar calls this for each field
// before it sets anything.
double Granserdialog::Tal(const QLineEdit* falt, double min, double max) const {
  return TalInom(*falt, min, max, decimalPunkt_);
}

duktron::Byggnadstyp Granserdialog::ValdTyp() const {
  // Clamped because currentIndex is -1 when the combo has no current item; with three items the
  // result is always a valid Byggnadstyp.
  return static_cast<duktron::Byggnadstyp>(std::clamp(Byggnadstyp->currentIndex(), 0, 2));
}

void Granserdialog::Visa(const Projektinstallningar& in) {
  // Remembered so that a later ByggnadstypChange can tell which maxima still equal this type's
  // table.
  visadTyp_ = static_cast<int>(in.byggnadstyp);
  Byggnadstyp->setCurrentIndex(visadTyp_);
  for (int n = 0; n < 3; ++n) {
    Rekommenderat[n]->setText(Bandtext(Band(visadTyp_, n), [this](double v) { return Text(v); }));
    // The band label always shows the table, while the editable maximum comes from
    // HastighetsgranserFor for this level and these settings.
    Vmax[n]->setText(Text(HastighetsgranserFor(static_cast<Kanalniva>(n), in).hogsta));
  }
  Rmax->setText(Text(in.rmax));
  StrypMax->setText(Text(in.strypMax));
  Obalans->setText(Text(in.obalans));
  Verkningsgrad->setText(Text(in.flaktverkningsgrad));
}

// Example with made-up values: the old type's table gives a main-duct maximum of 6 and the new
// type's gives 8. A field still reading 6 becomes 8, and a field the designer set to 7 stays 7.
// Every band label changes to the new type either way.
void Granserdialog::ByggnadstypChange() {
  const int ny = static_cast<int>(ValdTyp());
  for (int n = 0; n < 3; ++n) {
    const Hastighetsband& b = Band(ny, n);
    Rekommenderat[n]->setText(Bandtext(b, [this](double v) { return Text(v); }));
    // A maximum the designer set stays; one of the old table follows the new.
    const auto v = FaltetsTal(*Vmax[n], decimalPunkt_);
    // A field that holds no number is left alone. visadTyp_ must still be the old type at this
    // point, which is why it changes only after the loop.
    if (v && *v == Band(visadTyp_, n).hogsta) Vmax[n]->setText(Text(b.hogsta));
  }
  visadTyp_ = ny;
}

// Resets every field, the building type included, and visadTyp_ with it.
void Granserdialog::AterstallClick() { Visa(Projektinstallningar{}); }

// Taken by value: settings the dialog does not show pass through the copy unchanged.
Projektinstallningar Granserdialog::Installningar(Projektinstallningar in) const {
  // Every field is read before anything is set.
  double vmax[3];
  // All reads come first, so a failing field throws before `in` is touched; the copy is either
  // fully updated or never returned.
  for (int n = 0; n < 3; ++n) vmax[n] = Tal(Vmax[n], kMinVmax, kMaxVmax);
  const double rmax = Tal(Rmax, kMinRmax, kMaxRmax);
  const double strypMax = Tal(StrypMax, 0.0, kMaxTryck);
  const double obalans = Tal(Obalans, 0.0, kMaxTryck);
  const double verkningsgrad = Tal(Verkningsgrad, kMinVerkningsgrad, 1.0);
  in.byggnadstyp = ValdTyp();
  // Pointers to the three optional maxima in the same order as Vmax, so one loop can set each.
  std::optional<double>* egna[3] = {&in.vmaxHuvud, &in.vmaxFordelning, &in.vmaxAnslutning};
  for (int n = 0; n < 3; ++n) {
    // Example: with a table maximum of 6 for this type, a field reading 6 stores nullopt and the
    // project follows the table; a field reading 7 stores 7.
    const double tabell = Band(static_cast<int>(in.byggnadstyp), n).hogsta;
    *egna[n] = vmax[n] == tabell ? std::nullopt : std::optional<double>(vmax[n]);
  }
  in.rmax = rmax;
  in.strypMax = strypMax;
  in.obalans = obalans;
  in.flaktverkningsgrad = verkningsgrad;
  return in;
}

void Granserdialog::OkClick() {
  try {
    // Called only for its throw: the result is dropped, and a default record serves as input
    // because only the field reads can fail.
    Installningar(Projektinstallningar{});
  } catch (const KonverteringsFel& e) {
    // On a bad field the dialog beeps, shows the error that names the field, and stays open.
    dialoger_.Pip();
    dialoger_.VisaFel(QString::fromUtf8(e.what()));
    return;
  }
  accept();
}

}  // namespace duktron::ui
