/*
 * Builds and drives the calculation page: ticks for the reports printed after a run, the calculate
 * and adapt buttons with the iteration limit and the method choice, status labels, a summary label
 * and the sizing group. Every button handler runs inside Utfor with the window's dialogs.
 * BeraeknaClick runs Berakna and then either opens the error window or offers the adaptation when
 * some damper cannot cope. It then shows the summary read anew from the project's files and prints
 * the ticked reports. Anpassa runs the adaptation, shows its convergence and summary, and may
 * retry with the exact method. The shared window state (Tillstand) keeps Beraknad, SistaStracka,
 * AktStracka and Installningar; this page writes Installningar only after the project file has
 * been saved.
 */
#include "ui/kalkyl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <filesystem>
#include <string_view>

#include "actions/berakning.h"
#include "actions/projektinstallningar.h"
#include "actions/bild.h"
#include "calc/calcl.h"
#include "calc/realflow.h"
#include "data/fel.h"
#include "data/enheter.h"
#include "data/filer.h"
#include "data/listning.h"
#include "data/taltext.h"
#include "design/tathet.h"
#include "ui/allmindata.h"
#include "ui/felinfo.h"
#include "ui/granska.h"
#include "ui/granserdialog.h"

namespace duktron::ui {

namespace {

// Status texts, each as long as the label's earlier texts it overwrites.
const QString kFelFunna = QStringLiteral("Fel funna            ");
const QString kBerakningPagar = QStringLiteral("Beräkning pågår      ");
const QString kSkriverResultat = QStringLiteral("Skriver ut resultat  ");
const QString kUtskriftKlar = QStringLiteral("Utskrift klar        ");
const QString kSkriverIndata = QStringLiteral("Skriver ut indata     ");
// The 22-character form of the done text, one longer than kUtskriftKlar, used after the indata,
// material and schema reports so that it covers their longer busy texts.
const QString kUtskriftKlar22 = QStringLiteral("Utskrift klar         ");
const QString kSkriverMaterial = QStringLiteral("Skriver materialmängd ");
// The only status with no padding; the done text written after it is longer, so nothing of it
// stays visible.
const QString kSkriverSchema = QStringLiteral("Skriver schema");

// Converts by pointer and length, so the view need not end in a null character.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The adaptation's state in the status label, each as long as the label's
// texts it overwrites.
QString Lagestatus(Anpassningslage lage) {
  // Each state gets its own padding because the texts Lagetext gives differ in length.
  switch (lage) {
    case Anpassningslage::Pagar: return Q(Lagetext(lage)) + QStringLiteral("      ");
    case Anpassningslage::Balanserad: return Q(Lagetext(lage)) + QStringLiteral("       ");
    case Anpassningslage::GarEj: return Q(Lagetext(lage)) + QStringLiteral("      ");
  }
  // A value that none of the cases names gives an empty status.
  return {};
}


}  // namespace

KalkylSida::KalkylSida(QWidget* foralder) : Flik(foralder) {
  setObjectName(QStringLiteral("Kalkyl"));
  // The widget members in the header stay null until Bygg has made them.
  Bygg();
}

void KalkylSida::Bygg() {
  auto* yttre = new QVBoxLayout(this);
  yttre->setContentsMargins(24, 18, 24, 18);
  yttre->setSpacing(14);

  GroupBox16 = new QGroupBox(QStringLiteral("Utskrift på skrivare"), this);
  GroupBox16->setObjectName(QStringLiteral("GroupBox16"));
  GroupBox16->setToolTip(QStringLiteral("Markerade aktiviteter skrivs ut direkt efter beräkning"));
  auto* ticks = new QHBoxLayout(GroupBox16);
  // Each tick is a child of the group box and joins its row in call order, so the ticks read
  // Resultat, Indata, Materialmängd, Schema from left to right.
  auto tick = [&](const QString& text, const QString& namn) {
    auto* b = new QCheckBox(text, GroupBox16);
    b->setObjectName(namn);
    ticks->addWidget(b);
    return b;
  };
  CheckBox1 = tick(QStringLiteral("Resultat"), QStringLiteral("CheckBox1"));
  CheckBox2 = tick(QStringLiteral("Indata"), QStringLiteral("CheckBox2"));
  MtrlCheckBox = tick(QStringLiteral("Materialmängd"), QStringLiteral("MtrlCheckBox"));
  SchemaCheckBox = tick(QStringLiteral("Schema"), QStringLiteral("SchemaCheckBox"));
  ticks->addStretch();
  auto* gruppRad = new QHBoxLayout;
  gruppRad->addWidget(GroupBox16);
  gruppRad->addStretch();
  yttre->addLayout(gruppRad);

  auto* g = new QGridLayout;
  g->setHorizontalSpacing(16);
  g->setVerticalSpacing(12);
  Beraekna = new QPushButton(QStringLiteral("&Beräkna"), this);
  Beraekna->setObjectName(QStringLiteral("Beraekna"));
  Beraekna->setMinimumSize(150, 34);
  RealFlowButton = new QPushButton(QStringLiteral("&Anpassa flöde"), this);
  RealFlowButton->setObjectName(QStringLiteral("RealFlowButton"));
  RealFlowButton->setToolTip(QStringLiteral("Beräknat nytt flöde om injustering ej är möjlig"));
  RealFlowButton->setMinimumSize(150, 34);
  MaxIteration = new QSpinBox(this);
  MaxIteration->setObjectName(QStringLiteral("MaxIteration"));
  // The spin box value is the limit passed to the adaptation; the designer can only pick a value
  // within these bounds.
  MaxIteration->setRange(kMinIterationer, kMaxIterationer);
  MaxIteration->setValue(kStandardIterationer);
  MaxIteration->setMinimumWidth(64);
  auto* maxText = new QLabel(QStringLiteral("Max antal iterationer vid\nanpassning av luftflöde"), this);
  maxText->setBuddy(MaxIteration);
  RealFlowCheckBox = new QCheckBox(QStringLiteral("Flödesanpassning klar"), this);
  RealFlowCheckBox->setObjectName(QStringLiteral("RealFlowCheckBox"));
  RealFlowCheckBox->setEnabled(false);  // shows the verdict; not the designer's to set

  QFont fet = font();
  fet.setBold(true);
  Aktion = new QLabel(this);
  Aktion->setObjectName(QStringLiteral("Aktion"));
  Aktion->setFont(fet);
  Aktion->setTextFormat(Qt::PlainText);
  Iteration = new QLabel(this);
  Iteration->setObjectName(QStringLiteral("Iteration"));
  Iteration->setFont(fet);
  Iteration->setTextFormat(Qt::PlainText);
  // Wide enough for the longest status, so that a new text never moves the rest.
  Aktion->setMinimumWidth(QFontMetrics(fet).horizontalAdvance(QStringLiteral("Skriver materialmängd ")) + 8);
  // Measured on three digits, so an iteration count of up to three digits fits without moving its
  // neighbours.
  Iteration->setMinimumWidth(QFontMetrics(fet).horizontalAdvance(QStringLiteral("000")) + 8);

  // Row 0 holds calculate and its status, row 1 holds adapt with the limit and method, row 2 holds
  // the verdict and the iteration count, and row 3 holds the convergence line across three
  // columns.
  g->addWidget(Beraekna, 0, 0);
  g->addWidget(Aktion, 0, 1);
  g->addWidget(RealFlowButton, 1, 0);
  auto* maxRad = new QHBoxLayout;
  maxRad->addWidget(MaxIteration);
  maxRad->addWidget(maxText);
  // The adaptation method, beside the limit that only the stated one uses.
  AnpassningsMetod = new QComboBox(this);
  AnpassningsMetod->setObjectName(QStringLiteral("AnpassningsMetod"));
  AnpassningsMetod->addItem(QStringLiteral("Angiven"));
  AnpassningsMetod->addItem(QStringLiteral("Exakt"));
  AnpassningsMetod->setToolTip(
      QStringLiteral("Angiven: anpassning varv för varv. Exakt: flödena löses exakt, så långt "
                     "spjällen räcker"));
  AnpassningsMetod->setEnabled(false);  // a project's choice: none without one
  auto* metodText = new QLabel(QStringLiteral("&Metod"), this);
  metodText->setBuddy(AnpassningsMetod);
  maxRad->addSpacing(18);
  maxRad->addWidget(metodText);
  maxRad->addSpacing(6);
  maxRad->addWidget(AnpassningsMetod);
  maxRad->addStretch();
  g->addLayout(maxRad, 1, 1);
  auto* iterRad = new QHBoxLayout;
  auto* iterText = new QLabel(QStringLiteral("Iteration:"), this);
  iterRad->setSpacing(6);
  iterRad->addWidget(iterText);
  iterRad->addWidget(Iteration);
  iterRad->addStretch();
  g->addLayout(iterRad, 2, 1);
  g->addWidget(RealFlowCheckBox, 2, 0);
  Konvergens = new QLabel(this);
  Konvergens->setObjectName(QStringLiteral("Konvergens"));
  Konvergens->setTextFormat(Qt::PlainText);
  g->addWidget(Konvergens, 3, 0, 1, 3);
  // The empty third column takes all spare width, so the controls keep their own sizes.
  g->setColumnStretch(2, 1);
  yttre->addLayout(g);
  Sammanfattning = new QLabel(this);
  Sammanfattning->setObjectName(QStringLiteral("Sammanfattning"));
  Sammanfattning->setTextFormat(Qt::PlainText);
  Sammanfattning->setTextInteractionFlags(Qt::TextSelectableByMouse);
  Sammanfattning->setWordWrap(true);
  Sammanfattning->setFrameShape(QFrame::StyledPanel);
  Sammanfattning->setMargin(8);
  // Hidden until VisaSammanfattning has lines to show.
  Sammanfattning->hide();
  yttre->addWidget(Sammanfattning);
  Utskriftsfil = new QLabel(this);
  Utskriftsfil->setObjectName(QStringLiteral("Utskriftsfil"));
  Utskriftsfil->setTextFormat(Qt::PlainText);
  Utskriftsfil->setTextInteractionFlags(Qt::TextSelectableByMouse);
  Utskriftsfil->setWordWrap(true);
  yttre->addWidget(Utskriftsfil);
  ByggDimensionering(yttre);
  yttre->addStretch();

  // Nothing has been calculated yet, so the adaptation and its limit start disabled.
  AvaktiveraAnpassning();

  // Each click runs its handler through Utfor with the window's dialogs, never directly.
  connect(Beraekna, &QPushButton::clicked, this,
          [this] { Utfor(Vard().Dialogerna(), [this] { BeraeknaClick(); }); });
  connect(RealFlowButton, &QPushButton::clicked, this,
          [this] { Utfor(Vard().Dialogerna(), [this] { RealFlowButtonClick(); }); });
  // activated fires only on the designer's own choice, so setCurrentIndex in VisaMetod never
  // reaches MetodValt; when Utfor reports failure, the stored method is shown again.
  connect(AnpassningsMetod, &QComboBox::activated, this, [this] {
    if (!Utfor(Vard().Dialogerna(), [this] { MetodValt(); })) VisaMetod();
  });
}

void KalkylSida::Visas() {
  // Hidden before the project check, so that without a project no summary from earlier stays on
  // screen.
  Sammanfattning->hide();
  if (!ProjektKravs()) return;
  SattAktion(QString());
  SattIteration(QString());
  Konvergens->clear();
  Utskriftsfil->clear();
  VisaMetod();
  // What the stored results say, until the next run.
  Utfor(Vard().Dialogerna(), [this] { VisaSammanfattning(); });
}

// Uses the flow-adapted network only when it is asked for and the snapshot has one. For example,
// with flodesanpassad true but no adapted file, the normal network is summarized and marked as not
// adapted. The result is returned so that BeraeknaClick can build its done text from it.
Resultatsammanfattning KalkylSida::VisaSammanfattning(bool flodesanpassad) {
  const Projektbild bild = LasBild(Vard().Tillstand().Projektet());
  const Resultatsammanfattning r =
      Sammanfatta(bild.allman, bild.Nat(flodesanpassad && bild.anpassad.has_value()),
                  flodesanpassad && bild.anpassad.has_value(),
                  ProjektetsLaeckfaktorer(bild.installningar));
  // Stored results of an earlier session: the adaptation is offered once
  // "Beräkna" has run, and the summary says so.
  const QStringList rader = Sammanfattningsrader(r, !Vard().Allm()->EnhetLs(),
                                                 Vard().Tillstand().DecimalPunkt,
                                                 RealFlowButton->isEnabled());
  Sammanfattning->setText(rader.join(QLatin1Char('\n')));
  Sammanfattning->setVisible(!rader.isEmpty());
  // Painted at once, since the caller may go on working on this thread.
  Sammanfattning->repaint();
  return r;
}

void KalkylSida::SparaAndringar() {
  // The only pending state: whether the general record says the calculation is done (BerKlar
  // nonzero).
  Vard().Tillstand().Beraknad = Vard().LasAllman().BerKlar != 0;
}

void KalkylSida::ProjektValt() {
  // A new project has no verdict yet; the method shown comes from its settings.
  RealFlowCheckBox->setChecked(false);
  AvaktiveraAnpassning();
  VisaMetod();
  Konvergens->clear();
}

void KalkylSida::AvaktiveraAnpassning() {
  RealFlowButton->setEnabled(false);
  MaxIteration->setEnabled(false);
}

void KalkylSida::SattAktion(const QString& text) {
  Aktion->setText(text);
  // repaint rather than update, so the text shows before the following work holds the window's
  // thread.
  Aktion->repaint();
}

void KalkylSida::SattIteration(const QString& text) {
  Iteration->setText(text);
  Iteration->repaint();
}

Kontrollutfall KalkylSida::KontrolleraIndata() {
  Vard().Felfonster().hide();
  SattAktion(QStringLiteral("Kontrollerar sträckor"));
  // The page's status line changes, but the check itself is the project-level routine of the same
  // name.
  return duktron::KontrolleraIndata(Vard().Tillstand().Projektet());
}

void KalkylSida::BeraeknaClick() {
  // Painted before the run holds the thread.
  Beraekna->repaint();
  if (!ProjektKravs()) return;
  Programtillstand& t = Vard().Tillstand();
  const Projekt p = t.Projektet();
  Berakningsval val;
  val.fabrikat = Vard().Allm()->ValtFabrikat();
  val.decimalPunkt = t.DecimalPunkt;
  SattIteration(QString());
  Konvergens->clear();
  // The adaptation stays off unless this run shows that a damper cannot cope.
  AvaktiveraAnpassning();
  Vard().Felfonster().hide();
  // Until the run has written its results, none are current.
  t.Beraknad = false;
  // The callback names each step as it starts: the section check, then the calculation.
  const Berakning b = Berakna(p, val, [this](Berakningssteg steg) {
    SattAktion(steg == Berakningssteg::Kontroll ? QStringLiteral("Kontrollerar sträckor")
                                                 : kBerakningPagar);
  });
  // A settings error is shown but does not stop the run; only the stop cases below return early.
  if (b.installningsfel) Vard().Dialogerna().PipOchVisa(Q(*b.installningsfel));
  switch (b.stopp) {
    // Too many sections: only the message is shown, and Beraknad stays false.
    case Berakningsstopp::ForMangaSektioner:
      Vard().Dialogerna().PipOchVisa(Q(ForMangaSektionerFel().what()));
      return;
    case Berakningsstopp::Indatafel: {
      // The current section is clamped to the last one the run found; for example, AktStracka 12
      // with SistaStracka 10 becomes 10.
      t.SistaStracka = b.sistaStracka;
      if (t.AktStracka > t.SistaStracka) t.AktStracka = t.SistaStracka;
      SattAktion(kFelFunna);
      TForm2& fel = Vard().Felfonster();
      fel.show();
      fel.raise();
      return;
    }
    case Berakningsstopp::Ingen:
      break;
  }
  // The run removed an earlier adaptation's file; its listing goes too.
  if (b.anpassningBorttagen) Vard().Gransk()->AvmarkeraFlodesbalans();
  // A blank section the editor left at the end is gone; the editor never
  // lands on record 0.
  t.SistaStracka = b.sistaStracka;
  if (t.AktStracka > t.SistaStracka) t.AktStracka = t.SistaStracka;
  t.Beraknad = true;
  // Ticked when every damper copes; otherwise the adaptation and its limit are enabled.
  RealFlowCheckBox->setChecked(b.utfall.allaSpjallKlarar);
  if (!b.utfall.allaSpjallKlarar) {
    RealFlowButton->setEnabled(true);
    MaxIteration->setEnabled(true);
  }
  // Done, and whether every damper copes: the summary tells the rest.
  SattAktion(Klarstatus(VisaSammanfattning()));

  Utskriftsfil->clear();
  // Without a print callback no report is printed; the PDF line was emptied above either way.
  if (!SkrivRapport) return;
  // Reports print in a fixed order (results, input, material, schema), each one framed by its busy
  // text and its done text.
  if (CheckBox1->isChecked()) Skriv(rapport::Rapport::Resultat, kSkriverResultat, kUtskriftKlar);
  if (CheckBox2->isChecked()) Skriv(rapport::Rapport::Indata, kSkriverIndata, kUtskriftKlar22);
  if (MtrlCheckBox->isChecked()) Skriv(rapport::Rapport::Material, kSkriverMaterial, kUtskriftKlar22);
  if (SchemaCheckBox->isChecked()) Skriv(rapport::Rapport::Schema, kSkriverSchema, kUtskriftKlar22);
}

// The busy text is painted before printing, which blocks; each report that became a PDF adds its
// own line to Utskriftsfil.
void KalkylSida::Skriv(rapport::Rapport rapport, const QString& pagar, const QString& klar) {
  SattAktion(pagar);
  const auto pdf = SkrivRapport(rapport);
  SattAktion(klar);
  if (pdf) {
    // Without a printer the report became a file beside the project.
    const QString rad = QStringLiteral("Sparad som PDF: ") + SokvagText(*pdf);
    Utskriftsfil->setText(Utskriftsfil->text().isEmpty() ? rad
                                                         : Utskriftsfil->text() + QLatin1Char('\n') + rad);
  }
}

void KalkylSida::RealFlowButtonClick() {
  if (!ProjektKravs()) return;
  // Index 1 is "Exakt", as the items are added in Bygg.
  Anpassa(AnpassningsMetod->currentIndex() == 1 ? Anpassningsmetod::Exakt
                                                : Anpassningsmetod::Angiven);
}

void KalkylSida::Anpassa(Anpassningsmetod metod) {
  const Projekt p = Vard().Tillstand().Projektet();
  Berakningsval val;
  val.fabrikat = Vard().Allm()->ValtFabrikat();
  val.decimalPunkt = Vard().Tillstand().DecimalPunkt;
  SattIteration(QString());
  Konvergens->clear();
  SattAktion(Lagestatus(Anpassningslage::Pagar));
  const Anpassning a = duktron::Anpassa(
      p, MaxIteration->value(), val,
      [this](int iteration, Anpassningslage) { SattIteration(QString::number(iteration)); }, metod);
  switch (a.hinder) {
    case Anpassningshinder::Indatafel:
    case Anpassningshinder::EjBeraknad:
      // Input errors or no current calculation: the adaptation is disabled, and the designer is
      // told to calculate again.
      AvaktiveraAnpassning();
      SattAktion(QString());
      Vard().Dialogerna().PipOchVisa(QStringLiteral("Beräkning ej utförd efter ändrade indata"));
      return;
    case Anpassningshinder::Inget:
      break;
  }
  RealFlowCheckBox->setChecked(a.utfall.balanserad);
  // Given up: the flow-adapted file is gone, and with it the flow balance.
  if (!a.utfall.balanserad) Vard().Gransk()->AvmarkeraFlodesbalans();
  SattAktion(Lagestatus(a.utfall.Lage()));
  Konvergens->setText(Q(duktron::Konvergenstext(a, !Vard().Allm()->EnhetLs(),
                                                Vard().Tillstand().DecimalPunkt)));
  Konvergens->repaint();
  // Shows the adapted network's summary only when balanced; otherwise it shows the normal
  // network's.
  VisaSammanfattning(a.utfall.balanserad);
  // The stated method stops at its limit; the exact one may still find the flows.
  if (!a.utfall.balanserad && a.metod == Anpassningsmetod::Angiven &&
      Vard().Dialogerna().FragaJaNej(
          QStringLiteral("Flödesanpassningen nådde gränsen %1 iterationer utan att nätet "
                         "balanserades.\nProva exakt lösning?")
              .arg(MaxIteration->value())))
    Anpassa(Anpassningsmetod::Exakt);
}

// ------------------------------------------------------------- the method

void KalkylSida::VisaMetod() {
  const Programtillstand& t = Vard().Tillstand();
  // Without a chosen project, "Angiven" is shown and the box is disabled.
  AnpassningsMetod->setCurrentIndex(
      t.FilVald && t.Installningar.anpassningsmetod == Anpassningsmetod::Exakt ? 1 : 0);
  AnpassningsMetod->setEnabled(t.FilVald);
}

void KalkylSida::MetodValt() {
  Programtillstand& t = Vard().Tillstand();
  // A copy, so that the window state changes only after the save succeeds.
  Projektinstallningar in = t.Installningar;
  in.anpassningsmetod =
      AnpassningsMetod->currentIndex() == 1 ? Anpassningsmetod::Exakt : Anpassningsmetod::Angiven;
  // Only a change is stored: choosing what is stored writes nothing.
  if (!t.FilVald || in == t.Installningar) return;
  const Projekt p = t.Projektet();
  // When SparaOforandrat fails, nothing is stored and the settings already in the window state are
  // shown again.
  if (!Vard().SparaOforandrat([&](Projektstampel* sedd) { SparaInstallningar(p, in, sedd); })) {
    VisaMetod();  // the project was read anew: its own choice
    return;
  }
  t.Installningar = in;
}

// ---------------------------------------------------------------- design checks and sizing

void KalkylSida::ByggDimensionering(QBoxLayout* yttre) {
  DimensioneringGroupBox = new QGroupBox(QStringLiteral("Granskning och dimensionering"), this);
  DimensioneringGroupBox->setObjectName(QStringLiteral("DimensioneringGroupBox"));
  DimensioneraButton = new QPushButton(QStringLiteral("&Dimensionera..."), DimensioneringGroupBox);
  DimensioneraButton->setObjectName(QStringLiteral("DimensioneraButton"));
  DimensioneraButton->setToolTip(
      QStringLiteral("Föreslå kanaldimensioner ur flödena och skriv in de valda"));
  GranserButton = new QPushButton(QStringLiteral("&Gränser och byggnadstyp..."), DimensioneringGroupBox);
  GranserButton->setObjectName(QStringLiteral("GranserButton"));
  GranserButton->setToolTip(
      QStringLiteral("Gränserna för granskningens varningar, byggnadstyp och fläktens verkningsgrad"));
  // Both buttons share the size of the calculate buttons.
  for (QPushButton* k : {DimensioneraButton, GranserButton}) k->setMinimumSize(150, 34);
  auto* l = new QHBoxLayout(DimensioneringGroupBox);
  l->addWidget(DimensioneraButton);
  l->addWidget(GranserButton);
  auto* rad = new QHBoxLayout;
  rad->addWidget(DimensioneringGroupBox);
  rad->addStretch();
  yttre->addLayout(rad);
  connect(DimensioneraButton, &QPushButton::clicked, this, [this] {
    Utfor(Vard().Dialogerna(), [this] {
      // Nothing happens when the window has set no sizing callback.
      if (ProjektKravs() && Dimensionering) Dimensionering();
    });
  });
  connect(GranserButton, &QPushButton::clicked, this,
          [this] { Utfor(Vard().Dialogerna(), [this] { GranserClick(); }); });
}

void KalkylSida::GranserClick() {
  if (!ProjektKravs()) return;
  Programtillstand& t = Vard().Tillstand();
  // Made once, as a child of the page, and reused on each later click.
  if (Granser == nullptr) Granser = new Granserdialog(Vard().Dialogerna(), t.DecimalPunkt, this);
  Granser->Visa(t.Installningar);
  if (Vard().Dialogerna().KorModal(*Granser) != QDialog::Accepted) return;
  // The new settings are built from the dialog's fields together with the current settings.
  const Projektinstallningar in = Granser->Installningar(t.Installningar);
  const Projekt p = t.Projektet();
  if (!Vard().SparaOforandrat(
          [&](Projektstampel* sedd) { t.Beraknad = SparaInstallningar(p, in, sedd); }))
    return;
  t.Installningar = in;
}

}  // namespace duktron::ui
