#include "ui/tform1.h"

#include <QAction>
#include <QActionGroup>
#include <QSettings>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStatusBar>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "actions/berakning.h"
#include "actions/csvatgard.h"
#include "data/utfil.h"
#include "actions/bild.h"
#include "actions/kopiering.h"
#include "actions/projektinstallningar.h"
#include "actions/projektlager.h"
#include "data/fel.h"
#include "data/filer.h"
#include "data/installation.h"
#include "data/multikopia.h"
#include "ui/allmindata.h"
#include "ui/anvandarfil.h"
#include "ui/bilder.h"
#include "ui/dimensioneringsdialog.h"
#include "ui/felinfo.h"
#include "ui/filhantering.h"
#include "ui/granska.h"
#include "ui/kalkyl.h"
#include "ui/omskalning.h"
#include "ui/schemavy.h"
#include "ui/strackinmatning.h"
#include "ui/subrutin.h"
#include "ui/strakkop.h"
#include "ui/taboutbox.h"
#include "ui/tchoosedirform.h"
#include "ui/utskriftsknappar.h"

namespace duktron::ui {
namespace {

const QString kProjektfilter = QStringLiteral("Indata filer (*.kd1)|*.kd1|Alla filer (*.*)|*.*");
const QString kRaderafilter =
    QStringLiteral("Duktrondatafiler (*.kd1)|*.kd1|Alla filer (*.*)|*.*");

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A path without the extension of its file name, when that is one of a
// project's (".kd1", ".kd2", ... in any letter case): "Kv.Kronan" is a
// project of its own. A name without a base throws IOFel.
QString UtanAndelse(const QString& sokvag) {
  return ui::SokvagText(ProjektFran(ui::Sokvag(QFileInfo(sokvag).absoluteFilePath())).FilBas);
}

}  // namespace

QSize SokvagEtikett::minimumSizeHint() const {
  return {fontMetrics().horizontalAdvance(QStringLiteral("...")) * 4, QLabel::minimumSizeHint().height()};
}

void SokvagEtikett::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect yta = contentsRect();
  p.setPen(palette().color(QPalette::WindowText));
  p.drawText(yta, Qt::AlignLeft | Qt::AlignVCenter,
             fontMetrics().elidedText(text(), Qt::ElideMiddle, yta.width()));
}

TForm1::TForm1(const Startval& val, Dialoger& dialoger, QWidget* foralder)
    : QMainWindow(foralder),
      dialoger_(dialoger),
      klocka_(val.klocka != nullptr ? *val.klocka : systemklocka_),
      lager_(klocka_) {
  setObjectName(QStringLiteral("Form1"));
  // Decided once, before the pages show their first numbers.
  t_.DecimalPunkt = val.decimalPunkt;
  nySkrivare_ = val.skrivare;
  ByggFonster();
  FormCreate(val);
}

TForm1::~TForm1() = default;

QPrinter& TForm1::Skrivare() {
  if (!skrivare_) skrivare_ = nySkrivare_ ? nySkrivare_() : NySkrivare();
  return *skrivare_;
}

rapport::Utskriftsval TForm1::Utskriftsval() const {
  rapport::Utskriftsval v = UtskriftsvalFranSidorna(*allm_, fil_->TextStorlek->value(),
                                                    fil_->RadAvst->value(), t_.DecimalPunkt,
                                                    t_.DimVagVald);
  // The drawing prints as its view is set, wherever it is printed from.
  v.SchemaEnSida = granska_->Schema->EnSida();
  v.SchemaTryck = granska_->Schema->VisaTryck();
  return v;
}

Utskriftsknappar& TForm1::Utskrift() {
  if (!utskrift_) utskrift_ = std::make_unique<Utskriftsknappar>(dialoger_, Skrivare(), this);
  return *utskrift_;
}

// The print, preview and PDF buttons of the review page, the reports ticked
// on the calculation page and the error window's print button.
void TForm1::KopplaUtskrift() {
  const Memorad memo = [this](int rad, const QString& text) {
    granska_->SattMemoRad(rad, text);
    granska_->Memo1->repaint();
  };
  connect(granska_->UtskriftButton, &QToolButton::clicked, this, [this, memo] {
    Utskrift().UtskriftButtonClick(t_.FilBas, granska_->Utskriftslage(), Utskriftsval(), memo);
  });
  connect(granska_->ForhandsgranskaButton, &QToolButton::clicked, this, [this] {
    Utskrift().ForhandsgranskaClick(t_.FilBas, granska_->Utskriftslage(), Utskriftsval());
  });
  connect(granska_->SparaPdfButton, &QToolButton::clicked, this, [this, memo] {
    Utskrift().SparaSomPdfClick(t_.FilBas, granska_->Utskriftslage(), Utskriftsval(), memo);
  });
  // Straight to the printer after a calculation; a failure is the page's
  // to show, as any other failure of the step.
  kalkyl_->SkrivRapport = [this](rapport::Rapport r) {
    return SkrivUt(Skrivare(), t_.Projektet(), r, false, Utskriftsval(), &dialoger_);
  };
  // The error list as the window shows it, on the program's printer.
  felForm_->SkrivFelLista = [this] {
    std::vector<rapport::Felrad> rader;
    for (const auto& r : felForm_->Rader()) {
      auto cell = [&r](std::size_t k) { return k < r.size() ? r[k].toStdString() : std::string(); };
      rader.push_back({cell(0), cell(1), cell(2)});
    }
    const Projekt p = t_.Projektet();
    const rapport::Utskriftsval val = Utskriftsval();
    Utfor(dialoger_, [&] {
      const Projektbild bild = LasBild(p);
      const auto pdf = SkrivUt(
          Skrivare(), [&](rapport::Canvas& c) { rapport::Utskrift(c, bild, val).SkrivFelLista(rader); },
          PdfFil(p, rapport::Rapport::Fel, false, false), &dialoger_);
      // Without a printer the list became a file; say where.
      if (pdf) dialoger_.Visa(QStringLiteral("Felmeddelandena är sparade i ") + SokvagText(*pdf));
    });
  };
}

// ---------------------------------------------------------------- building

template <class T>
T* TForm1::LaggTill(T* sida) {
  sida->SattVard(*this);
  sidor_.push_back(sida);
  // A window made smaller than a page's fields scrolls rather than squeezes them.
  auto* rulle = new QScrollArea(PageControl1);
  rulle->setObjectName(sida->objectName() + QStringLiteral("Rulle"));
  rulle->setFrameShape(QFrame::NoFrame);
  rulle->setWidgetResizable(true);
  rulle->setWidget(sida);
  rulle->viewport()->setAutoFillBackground(false);
  // The page area may get its size after the window's own resize (the first
  // showing, a tab row that grew with its font): the layout follows it.
  rulle->installEventFilter(this);
  sida->setAutoFillBackground(false);
  PageControl1->addTab(rulle, sida->Rubrik());
  return sida;
}

Flik* TForm1::AktivFlik() const { return sidor_[static_cast<std::size_t>(aktivSida_)]; }

void TForm1::ByggFonster() {
  setWindowTitle(QStringLiteral("DUKTRON - KANALBERÄKNINGSPROGRAM"));
  setWindowIcon(Programikon());
  setMinimumSize(780, 490);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(8, 6, 8, 8);
  layout->setSpacing(6);

  // Path line on the left, tool buttons on the right.
  auto* topp = new QHBoxLayout;
  auto* sokvagText = new QLabel(QStringLiteral("Sökväg:"), central);
  QFont fet = sokvagText->font();
  fet.setBold(true);
  sokvagText->setFont(fet);
  Sokvag = new SokvagEtikett(QStringLiteral("..."), central);
  Sokvag->setObjectName(QStringLiteral("Sokvag"));
  Sokvag->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  topp->addWidget(sokvagText);
  topp->addWidget(Sokvag, 1);
  auto verktyg = [&](const QString& text, const QString& namn) {
    auto* k = new QToolButton(central);
    k->setText(text);
    k->setObjectName(namn);
    k->setToolButtonStyle(Qt::ToolButtonTextOnly);
    k->setMinimumSize(84, 28);
    topp->addWidget(k);
    return k;
  };
  SearchFelSpeedButton = verktyg(QStringLiteral("Sök Fel"), QStringLiteral("SearchFelSpeedButton"));
  VisaFelSpeedButton1 = verktyg(QStringLiteral("Visa Fel"), QStringLiteral("VisaFelSpeedButton1"));
  Avsluta = verktyg(QStringLiteral("E&xit"), QStringLiteral("Avsluta"));
  layout->addLayout(topp);

  PageControl1 = new Flikkontroll(central);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PageControl1->setDocumentMode(false);
  // Clicking a tab takes the focus, so a field being edited is left first.
  PageControl1->tabBar()->setFocusPolicy(Qt::StrongFocus);
  // The pages, in the order of their tabs (and of enum Sida).
  fil_ = LaggTill(new FilhanteringSida(PageControl1));
  allm_ = LaggTill(new AllmIndataSida(t_, dialoger_, PageControl1));
  allm_->Koppla();
  strack_ = LaggTill(new StrackInmatningSida(t_, dialoger_, PageControl1));
  // The section page shows flows in the unit chosen on the general page.
  connect(allm_, &AllmIndataSida::EnhetAndrad, strack_, &StrackInmatningSida::EnhetAndrad);
  connect(allm_->BendDetaljVal, &QCheckBox::clicked, this,
          [this] { Utfor(dialoger_, [this] { strack_->BendDetaljValClick(); }); });
  // The section page shows the counts per angle while they are chosen.
  connect(allm_->BendDetaljVal, &QCheckBox::toggled, strack_, &StrackInmatningSida::VisaBojdetaljer);
  kalkyl_ = LaggTill(new KalkylSida(PageControl1));
  granska_ = LaggTill(new GranskaSida(PageControl1));
  PageControl1->setCurrentIndex(Filhantering);
  layout->addWidget(PageControl1, 1);
  setCentralWidget(central);

  ByggMeny();

  felForm_ = new TForm2(t_, dialoger_, this);
  felForm_->FelAendra = [this] {
    activateWindow();
    raise();
    if (SparaForeByte([this] { SkallSparaTest(); })) FelAendra();
    // The list stays in sight above the editor.
    felForm_->raise();
  };
  KopplaUtskrift();
  KopplaDimensionering();
  dirForm_ = new TChooseDirForm(dialoger_, this);
  subBox_ = new TSubBox(t_, dialoger_, this);
  subBox_->VisaFelfonster = [this] {
    felForm_->show();
    felForm_->raise();
    felForm_->VisaFel();
  };
  subBox_->VisaKopieringsfel = [this](const std::vector<Felpost>& fel) { felForm_->VisaFel(fel); };
  subBox_->Kopierat = [this] { LaddaOmEditorn(); };
  subBox_->Andring = [this](const QString& text, const std::function<void()>& andring) {
    Andring(text, andring);
  };
  subBox_->ForeKopiering = [this] { return SparaForeByte([this] { SkallSparaTest(); }); };
  // "&Multisträckor" on the section page opens the dialog and rests while it is shown.
  strack_->Multikopiering = [this] { SubRutinButtonClick(); };
  subBox_->Visas = [this](bool visas) { strack_->SubRutinButton->setEnabled(!visas); };
  aboutBox_ = new TAboutBox(this);
  strakDlg_ = new TStrakDlg(this);
  // The review page finds sections with the same dialog as the section page.
  granska_->SokStracka = [this]() -> std::optional<int> {
    strack_->KodBox->hide();
    const int k = strakDlg_->SokStracka(dialoger_, t_, QStringLiteral("Sök sträcka"));
    return k > 0 ? std::optional<int>(k) : std::nullopt;
  };

  Koppla(fil_->NyFilButton, &TForm1::NyFilButtonClick);
  Koppla(fil_->SaveAsButton, &TForm1::SaveAsButtonClick);
  Koppla(fil_->RaderaFilButton, &TForm1::RaderaFilButtonClick);
  Koppla(fil_->RaderBiblButton, &TForm1::RaderBiblButtonClick);
  Koppla(fil_->KonverteringsButton, &TForm1::KonverteringsButtonClick);
  Koppla(fil_->KopieraInFil, &TForm1::KopieraInFilClick);
  Koppla(MenuKopieraIn, &TForm1::KopieraInFilClick);
  connect(Avsluta, &QToolButton::clicked, this, [this] { AvslutaClick(); });
  Koppla(SearchFelSpeedButton, &TForm1::SearchFelSpeedButtonClick);
  Koppla(VisaFelSpeedButton1, &TForm1::VisaFelSpeedButton1Click);
  Koppla(MenuSok, &TForm1::SearchFelSpeedButtonClick);
  Koppla(MenuVisa, &TForm1::VisaFelSpeedButton1Click);
  connect(PageControl1, &QTabWidget::currentChanged, this, &TForm1::SidaBytt);

  SattProjektkommandon(false);
  VisaAngraval();
  // The status bar says what was undone, stored and imported.
  statusBar()->setObjectName(QStringLiteral("Statusrad"));
  statusBar()->setSizeGripEnabled(false);
  qApp->installEventFilter(this);
  const QRect yta = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 900);
  resize(std::min(1000, yta.width() - 40), std::min(700, yta.height() - 60));
  move(yta.center() - QPoint(width() / 2, height() / 2));
}

void TForm1::ByggMeny() {
  auto post = [this](QMenu* meny, const QString& text, const QString& namn,
                     void (TForm1::*handling)()) {
    QAction* a = meny->addAction(text);
    a->setObjectName(namn);
    if (handling != nullptr) Koppla(a, handling);
    return a;
  };
  QMenu* filer = menuBar()->addMenu(QStringLiteral("&Filer"));
  filer->setObjectName(QStringLiteral("Filer1"));
  post(filer, QStringLiteral("&Ny"), QStringLiteral("MenuNy"), &TForm1::NyFilButtonClick);
  post(filer, QStringLiteral("&Öppna..."), QStringLiteral("MenuOppna"), &TForm1::NyFilButtonClick);
  MenuSenaste = filer->addMenu(QStringLiteral("S&enaste projekt"));
  MenuSenaste->setObjectName(QStringLiteral("MenuSenaste"));
  MenuSparaSom = post(filer, QStringLiteral("Spara &Som..."), QStringLiteral("MenuSparaSom"),
                      &TForm1::SaveAsButtonClick);
  MenuKopieraIn = post(filer, QStringLiteral("&Kopiera In Fil"), QStringLiteral("MenuKopieraIn"), nullptr);
  filer->addSeparator();
  MenuImporteraCsv = post(filer, QStringLiteral("&Importera CSV..."), QStringLiteral("MenuImporteraCsv"),
                          &TForm1::ImporteraCsvClick);
  MenuExporteraCsv = post(filer, QStringLiteral("E&xportera CSV..."), QStringLiteral("MenuExporteraCsv"),
                          &TForm1::ExporteraCsvClick);
  MenuExporteraCsvKalkyl =
      post(filer, QStringLiteral("Exportera CSV för &kalkylprogram..."),
           QStringLiteral("MenuExporteraCsvKalkyl"), &TForm1::ExporteraCsvKalkylClick);
  filer->addSeparator();
  post(filer, QStringLiteral("&Konvertering"), QStringLiteral("MenuKonvertering"),
       &TForm1::KonverteringsButtonClick);
  filer->addSeparator();
  post(filer, QStringLiteral("Radera &Bibl"), QStringLiteral("MenuRaderaBibl"),
       &TForm1::RaderBiblButtonClick);
  post(filer, QStringLiteral("&Radera Fil"), QStringLiteral("MenuRaderaFil"),
       &TForm1::RaderaFilButtonClick);
  filer->addSeparator();
  QAction* avsluta = filer->addAction(QStringLiteral("&Avsluta"));
  avsluta->setObjectName(QStringLiteral("MenuAvsluta"));
  connect(avsluta, &QAction::triggered, this, [this] { AvslutaClick(); });

  // Undo and redo of the stored changes. In a field whose own typing can be
  // undone the keys are the field's (eventFilter).
  QMenu* redigera = menuBar()->addMenu(QStringLiteral("Redi&gera"));
  redigera->setObjectName(QStringLiteral("Redigera1"));
  MenuAngra = post(redigera, QStringLiteral("&Ångra"), QStringLiteral("MenuAngra"), &TForm1::AngraClick);
  MenuAngra->setShortcut(QKeySequence::Undo);
  MenuGorOm = post(redigera, QStringLiteral("&Gör om"), QStringLiteral("MenuGorOm"), &TForm1::GorOmClick);
  {
    // Ctrl+Y first, then the system's own redo keys (Ctrl+Shift+Z), once each.
    QList<QKeySequence> tangenter{QKeySequence(Qt::CTRL | Qt::Key_Y)};
    for (const QKeySequence& k : QKeySequence::keyBindings(QKeySequence::Redo))
      if (!tangenter.contains(k)) tangenter << k;
    MenuGorOm->setShortcuts(tangenter);
  }
  for (QAction* a : {MenuAngra, MenuGorOm}) a->setShortcutContext(Qt::WindowShortcut);

  QMenu* fel = menuBar()->addMenu(QStringLiteral("F&el"));
  fel->setObjectName(QStringLiteral("Fel1"));
  MenuSok = post(fel, QStringLiteral("&Sök"), QStringLiteral("MenuSok"), nullptr);
  MenuVisa = post(fel, QStringLiteral("&Visa"), QStringLiteral("MenuVisa"), nullptr);

  // How the letters follow the window: the stated scaling by default, or a
  // fixed size so that a larger window shows more rows instead.
  QMenu* visa = menuBar()->addMenu(QStringLiteral("&Visa"));
  visa->setObjectName(QStringLiteral("Visa1"));
  auto* textval = new QActionGroup(this);
  TextFoljerFonstret = visa->addAction(QStringLiteral("Textstorlek: &följer fönstret"));
  TextFoljerFonstret->setObjectName(QStringLiteral("TextFoljerFonstret"));
  TextFast = visa->addAction(QStringLiteral("Textstorlek: f&ast"));
  TextFast->setObjectName(QStringLiteral("TextFast"));
  for (QAction* a : {TextFoljerFonstret, TextFast}) {
    a->setCheckable(true);
    textval->addAction(a);
  }
  TextFoljerFonstret->setChecked(true);
  connect(TextFoljerFonstret, &QAction::triggered, this, [this] { SattTextFast(false); });
  connect(TextFast, &QAction::triggered, this, [this] { SattTextFast(true); });

  QMenu* hjalp = menuBar()->addMenu(QStringLiteral("&Hjälp"));
  hjalp->setObjectName(QStringLiteral("Hjalp1"));
  QAction* manual = post(hjalp, QStringLiteral("&Manual"), QStringLiteral("Manual1"), &TForm1::Manual1Click);
  manual->setShortcut(Qt::Key_F1);
  manual->setShortcutContext(Qt::ApplicationShortcut);
  hjalp->addSeparator();
  post(hjalp, QStringLiteral("&Om.."), QStringLiteral("Om1"), &TForm1::Om1Click);
}

void TForm1::Koppla(QPushButton* knapp, void (TForm1::*handling)()) {
  connect(knapp, &QPushButton::clicked, this,
          [this, handling] { Utfor(dialoger_, [this, handling] { (this->*handling)(); }); });
}

void TForm1::Koppla(QToolButton* knapp, void (TForm1::*handling)()) {
  connect(knapp, &QToolButton::clicked, this,
          [this, handling] { Utfor(dialoger_, [this, handling] { (this->*handling)(); }); });
}

void TForm1::Koppla(QAction* val, void (TForm1::*handling)()) {
  connect(val, &QAction::triggered, this,
          [this, handling] { Utfor(dialoger_, [this, handling] { (this->*handling)(); }); });
}

// ---------------------------------------------------------------- window events

void TForm1::FormCreate(const Startval& val) {
  setWindowTitle(windowTitle() + QStringLiteral(" Version ") + QString::fromLatin1(kProgramVersion));
  rubrik_ = windowTitle();
  t_.ProgramKatalog = QDir::cleanPath(QDir(val.programKatalog).absolutePath());
  const QScreen* skarm = screen();
  const int ppt = skarm ? static_cast<int>(std::lround(skarm->logicalDotsPerInchY())) : 96;
  fil_->Pixels->setText(QStringLiteral("Din skärmupplösning är ") + QString::number(ppt) +
                        QStringLiteral(" pixels / tum"));
  t_.Arbetskatalog = val.anvandarfil.isEmpty() ? ArbetskatalogVid(t_.ProgramKatalog, ReservKatalog())
                                               : t_.ProgramKatalog;
  oppnaKatalog_ = t_.Arbetskatalog;
  const QString anvandarfil = val.anvandarfil.isEmpty()
                                  ? AnvandarfilVid(t_.ProgramKatalog, ReservKatalog())
                                  : val.anvandarfil;
  Utfor(dialoger_, [&] { fil_->LasAnvandarfil(anvandarfil); });
  anvandarfil_ = anvandarfil;
  {
    const QSettings visning(Visningsfil(), QSettings::IniFormat);
    if (visning.value(QStringLiteral("Textstorlek")).toString() == QLatin1String("fast")) {
      TextFast->setChecked(true);
      textFast_ = true;
      Omskalning();
    }
  }
  // The projects opened last live beside the user file.
  senaste_ = SenasteProjekt(QFileInfo(anvandarfil).dir().filePath(QString::fromLatin1(kSenasteNamn)));
  VisaSenaste();
  if (!val.argument.isEmpty() && QFileInfo(val.argument.constFirst()).isDir()) {
    // A folder is no project; its name would make one beside it.
    dialoger_.VisaFel(QDir::toNativeSeparators(QFileInfo(val.argument.constFirst()).absoluteFilePath()) +
                      QStringLiteral(" är ett bibliotek, inte ett projekt."));
  } else if (!val.argument.isEmpty()) {
    t_.FilBas = QFileInfo(val.argument.constFirst()).absoluteFilePath();
    Utfor(dialoger_, [this] { FilValKontroll(); });
    // The folder dialog starts where the project lies.
    ResetDialog();
  }
}

QString TForm1::Anvandarfil() const { return fil_->Anvandarfil(); }

// ---------------------------------------------------------------- scaling

void TForm1::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  FormResize();
  // The minimum size is applied on every resize, so the tab widths follow too.
  FormConstrainedResize();
}

bool TForm1::eventFilter(QObject* objekt, QEvent* e) {
  if (e->type() == QEvent::Resize && granska_ != nullptr && objekt == PageControl1->currentWidget())
    FormConstrainedResize();
  // Ctrl+Z in a field undoes the field's own typing while it has some; with
  // nothing of its own to undo the keys undo the stored changes.
  if (e->type() == QEvent::ShortcutOverride) {
    auto* tangent = static_cast<QKeyEvent*>(e);
    auto* falt = qobject_cast<QLineEdit*>(objekt);
    if (falt != nullptr && falt->window() == this &&
        ((tangent->matches(QKeySequence::Undo) && !falt->isUndoAvailable()) ||
         ((tangent->matches(QKeySequence::Redo) ||
           (tangent->key() == Qt::Key_Y && tangent->modifiers() == Qt::ControlModifier)) &&
          !falt->isRedoAvailable()))) {
      tangent->ignore();
      return true;
    }
  }
  return QMainWindow::eventFilter(objekt, e);
}

void TForm1::FormResize() {
  KolumnBreddOmVisad();
  Omskalning();
}

// The review grid's columns once the resize has reached the grid, and only
// on its own page: measured earlier the grid still has its old width, and
// widening the window for it would never end.
void TForm1::KolumnBreddOmVisad() {
  if (kolumnBreddVantar_) return;
  kolumnBreddVantar_ = true;
  QTimer::singleShot(0, this, [this] {
    kolumnBreddVantar_ = false;
    if (PageControl1->currentIndex() == Granska && granska_->isVisible())
      Utfor(dialoger_, [this] { granska_->KolumnBredd(); });
  });
}

void TForm1::FormConstrainedResize() {
  KolumnBreddOmVisad();
  Omskalning();
  auto* flikar = static_cast<Flikkontroll*>(PageControl1)->Flikar();
  const int n = PageControl1->count();
  const int bredd = Flikbredd(PageControl1->width(), n);
  // A caption measured in the font the tab draws it with: one measured in a
  // smaller font would be cut off in the tab.
  bool ryms = bredd > 0;
  for (int i = 0; i < n && ryms; ++i) ryms = flikar->Behov(i) <= bredd;
  flikar->SattFlikbredd(ryms ? bredd : 0);
}

QString TForm1::Visningsfil() const {
  return QFileInfo(anvandarfil_).dir().filePath(QStringLiteral("Visning.ini"));
}

void TForm1::SattTextFast(bool fast) {
  textFast_ = fast;
  if (!anvandarfil_.isEmpty()) {
    QSettings visning(Visningsfil(), QSettings::IniFormat);
    visning.setValue(QStringLiteral("Textstorlek"), fast ? QStringLiteral("fast") : QStringLiteral("foljer"));
  }
  FormResize();
  FormConstrainedResize();
}

void TForm1::Omskalning() {
  // Every page has the size of the page shown; the others are resized only
  // when they are shown, so the shown one is the measure for all.
  const QWidget* visad = PageControl1->currentWidget();
  if (visad == nullptr) return;
  const int W = visad->width();
  const int H = visad->height();
  const int fast = textFast_ ? FastTypsnitt() : 0;
  const int flikTypsnitt = fast > 0 ? fast : FlikarnasTypsnitt(frameGeometry().height());
  {
    QFont f;
    f.setPointSize(std::max(1, flikTypsnitt));
    // The calculation page, which has no rule of its own, takes this size too.
    if (PageControl1->font().pointSize() != f.pointSize()) PageControl1->setFont(f);
  }
  SkalaFilhantering(*fil_, W, H, fast);
  SkalaAllmIndata(*allm_, W, H, fast);
  SkalaStrackinmatning(*strack_, W, H, fast);
  SkalaGranska(*granska_, flikTypsnitt);
  // The status bar in a size that reads, whatever the window's.
  QFont statusTyp = statusBar()->font();
  statusTyp.setPointSize(std::max(FastTypsnitt(), flikTypsnitt));
  if (statusBar()->font().pointSize() != statusTyp.pointSize()) statusBar()->setFont(statusTyp);
  statusBar()->setMinimumHeight(QFontMetrics(statusTyp).height() + 8);
}

bool TForm1::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) Utfor(dialoger_, [this] { FormActivate(); });
  return QMainWindow::event(e);
}

void TForm1::FormActivate() { allm_->Aktiverad(); }

void TForm1::VisaSida(Sida sida) {
  sidbyteSjalv_ = true;
  PageControl1->setCurrentIndex(sida);
  sidbyteSjalv_ = false;
  aktivSida_ = sida;
}

void TForm1::VisaSida(Flik& sida) {
  for (std::size_t i = 0; i < sidor_.size(); ++i)
    if (sidor_[i] == &sida) VisaSida(static_cast<Sida>(i));
}

void TForm1::BytTillSida(Flik& sida) {
  for (std::size_t i = 0; i < sidor_.size(); ++i) {
    if (sidor_[i] != &sida) continue;
    if (static_cast<Sida>(i) != aktivSida_ && !SparaForeByte([this] { PageControl1Changing(); }))
      return;
    VisaSida(static_cast<Sida>(i));
    Utfor(dialoger_, [this] { PageControl1Change(); });
  }
}

void TForm1::SidaBytt(int index) {
  if (sidbyteSjalv_) return;
  const Sida fran = aktivSida_;
  if (!SparaForeByte([this] { PageControl1Changing(); })) {
    VisaSida(fran);
    return;
  }
  aktivSida_ = static_cast<Sida>(index);
  Utfor(dialoger_, [this] { PageControl1Change(); });
}

bool TForm1::SparaForeByte(const std::function<void()>& spara) {
  try {
    spara();
    return true;
  } catch (const KonverteringsFel& e) {
    // A field without a number: the designer stays to correct it.
    dialoger_.VisaFel(QString::fromUtf8(e.what()));
    return false;
  } catch (const DuktronFel& e) {
    // A project that can no longer be written (its folder gone, say) must
    // not hold the designer on its page: the edits are given up, once told.
    dialoger_.VisaFel(QString::fromUtf8(e.what()));
    t_.SkallSparas = false;
    t_.ProjektAndrat = false;
    return true;
  }
}

void TForm1::PageControl1Changing() {
  AktivFlik()->Lamnas();
  SkallSparaTest();
}

void TForm1::PageControl1Change() { AktivFlik()->Visas(); }

void TForm1::closeEvent(QCloseEvent* e) {
  dialoger_.Pip();
  if (!dialoger_.FragaJaNej(QStringLiteral("Avsluta programmet ?"))) {
    e->ignore();
    return;
  }
  // A store that fails is reported once; the next attempt to leave closes,
  // so a vanished project folder cannot hold the program open.
  if (!stangUtanSparande_) {
    const bool sparat = Utfor(dialoger_, [this] {
      AktivFlik()->Lamnas();
      SkallSparaTest();
    });
    if (!sparat) {
      stangUtanSparande_ = true;
      e->ignore();
      return;
    }
  }
  e->accept();
}

void TForm1::AvslutaClick() { close(); }

void TForm1::Manual1Click() {
  ManualFil = QDir::toNativeSeparators(SokvagText(DeladFil(ui::Sokvag(t_.ProgramKatalog), Manualnamn())));
  if (!QFileInfo::exists(ManualFil)) {
    dialoger_.PipOchVisa(QStringLiteral("Hittar ej manual"));
    return;
  }
  auto saknas = [this] { dialoger_.Visa(QStringLiteral("Finns Acrobat Reader i datorn?")); };
  if (!dialoger_.OppnaDokument(ManualFil, saknas)) saknas();
}

void TForm1::Om1Click() {
  aboutBox_->Version->setText(QStringLiteral("Version ") + QString::fromLatin1(kProgramVersion));
  dialoger_.KorModal(*aboutBox_);
}

void TForm1::KonverteringsButtonClick() {
  // A converter placed beside the program is started; none ships with this
  // release, and the designer is told so plainly rather than sent looking.
  if (!dialoger_.StartaProgram(Kompanjon(t_.ProgramKatalog, QStringLiteral("Omvandl")))) {
    dialoger_.Pip();
    dialoger_.Meddela(Ikon::Information, Konverteringstext(), Knappar::OK);
  }
}

QString TForm1::Konverteringstext() {
  return QStringLiteral("Denna utgåva av DUKTRON har inget konverteringsprogram (") +
         Kompanjonnamn(QStringLiteral("Omvandl")) +
         QStringLiteral(" saknas): projekt av andra programversioner kan inte konverteras.\n"
                        "Programversion ") +
         QString::fromLatin1(kProgramVersion) + QStringLiteral(" öppnar projekt av version ") +
         QString::number(kVersionHeltal) + QStringLiteral(".x.");
}

// ---------------------------------------------------------------- projects

void TForm1::SattProjektkommandon(bool pa) {
  for (QWidget* w : std::initializer_list<QWidget*>{fil_->SaveAsButton, fil_->KopieraInFil,
                                                    SearchFelSpeedButton, VisaFelSpeedButton1})
    w->setEnabled(pa);
  for (QAction* a : {MenuSparaSom, MenuKopieraIn, MenuSok, MenuVisa, MenuExporteraCsv,
                     MenuExporteraCsvKalkyl})
    a->setEnabled(pa);
}

void TForm1::VisaSokvag() {
  // A project in the designer's own folder reads shorter from "~".
  const QString hem = QDir::homePath() + QLatin1Char('/');
  const QString kort = !t_.FilBas.isEmpty() && QDir::homePath() != QDir::rootPath() && t_.FilBas.startsWith(hem)
                           ? QStringLiteral("~/") + t_.FilBas.mid(hem.size())
                           : t_.FilBas;
  const QString text = t_.FilBas.isEmpty() ? QStringLiteral("...") : QDir::toNativeSeparators(kort);
  Sokvag->setText(text);
  Sokvag->setToolTip(t_.FilBas.isEmpty() ? QString() : QDir::toNativeSeparators(t_.FilBas));
  Sokvag->update();
  // The project's name first, so that a row of windows tells them apart;
  // the program's name once.
  setWindowTitle(t_.FilBas.isEmpty() ? rubrik_
                                     : QFileInfo(t_.FilBas).fileName() + QStringLiteral(" - ") + rubrik_);
}

QString TForm1::ProjektKatalog() const {
  return QDir::toNativeSeparators(QFileInfo(t_.FilBas).absolutePath());
}

void TForm1::SattProjektdialog(const QString& katalog, bool glomFilnamn) {
  oppnaKatalog_ = katalog;
  if (glomFilnamn) oppnaFilnamn_.clear();
}

void TForm1::NyFilButtonClick() {
  if (!SparaForeByte([this] { SkallSparaTest(); })) return;
  Filfraga fraga;
  fraga.titel = QStringLiteral("Öppna");
  fraga.filter = kProjektfilter;
  fraga.fragaOmNy = true;
  // A user's own folder, set when the name was chosen, wins over the rest.
  if (fil_->Anvandare().isEmpty()) oppnaKatalog_ = t_.FilVald ? ProjektKatalog() : t_.Arbetskatalog;
  fraga.katalog = oppnaKatalog_;
  fraga.filnamn = oppnaFilnamn_;
  if (const auto vald = dialoger_.ValjOppnaFil(fraga)) OppnaProjekt(*vald);
  // Whatever was chosen, an adaptation waits for a calculation of it.
  kalkyl_->AvaktiveraAnpassning();
  PageControl1Change();
}

void TForm1::OppnaProjekt(const QString& fil) {
  oppnaFilnamn_ = fil;
  t_.FilBas = fil;
  FilValKontroll();
  ResetDialog();
  allm_->FabrikatChange();
}

void TForm1::VisaSenaste() {
  MenuSenaste->clear();
  int n = 0;
  for (const QString& bas : senaste_.Lista()) {
    ++n;
    const QString text = QStringLiteral("&%1 %2   (%3)")
                             .arg(n)
                             .arg(QFileInfo(bas).fileName(),
                                  QDir::toNativeSeparators(QFileInfo(bas).absolutePath()));
    QAction* a = MenuSenaste->addAction(text);
    a->setObjectName(QStringLiteral("Senaste%1").arg(n));
    // One that has gone (deleted, on a disk not mounted) stays in sight, greyed.
    const bool finns = QFileInfo::exists(bas + QStringLiteral(".kd1"));
    a->setEnabled(finns);
    a->setToolTip(finns ? QDir::toNativeSeparators(bas) : QStringLiteral("Finns inte längre"));
    connect(a, &QAction::triggered, this, [this, bas] { Utfor(dialoger_, [&] { OppnaSenaste(bas); }); });
  }
  if (n == 0) MenuSenaste->addAction(QStringLiteral("(inga än)"))->setEnabled(false);
  MenuSenaste->setToolTipsVisible(true);
}

void TForm1::OppnaSenaste(const QString& filBas) {
  if (!SparaForeByte([this] { SkallSparaTest(); })) return;
  // Never created anew from the list: only an existing project opens.
  if (!Projektlager::Finns(Projekt{ui::Sokvag(filBas)})) {
    dialoger_.PipOchVisa(QStringLiteral("Projektet %1 finns inte längre.").arg(QDir::toNativeSeparators(filBas)));
    VisaSenaste();
    return;
  }
  OppnaProjekt(filBas);
  kalkyl_->AvaktiveraAnpassning();
  PageControl1Change();
}

void TForm1::FilValKontroll() {
  const QString bas = UtanAndelse(t_.FilBas);
  const Projekt projekt{ui::Sokvag(bas)};
  // Nothing counts as chosen until the project is open or wholly made: a
  // project that cannot be read, is refused or cannot be created leaves the
  // window without a project.
  t_.FilVald = false;
  t_.FilBas = bas;
  // The history belongs to the project it was made in.
  angra_.Rensa();
  VisaAngraval();
  subBox_->hide();
  subBox_->Tom();
  int sista = 1;
  try {
    if (Projektlager::Finns(projekt)) {
      Projektlager::Oppnat oppnat;
      try {
        oppnat = lager_.Oppna(projekt);
      } catch (const VersionsFel& e) {
        t_.FilVersion = e.Stampel();
        dialoger_.Pip();
        dialoger_.Meddela(Ikon::Information, QString::fromUtf8(e.what()), Knappar::OK);
        StangProjekt();
        return;
      }
      t_.FilVald = true;
      t_.NyttProjekt = false;
      t_.Sedd = oppnat.stampel;
      LasInInstallningar(projekt);
      HamtaAllmIndata(oppnat.allman);
      UppfriskaIndata();
      sista = oppnat.sistaStracka;
    } else {
      // A new project starts with the general data on the screen, dated
      // today, without a system, with the second make and no results.
      Allmanpost a;
      for (Flik* sida : sidor_) sida->SparaIAllman(a);
      AllmIndataSida::NyttProjektsAllman(a, QString::fromStdString(klocka_.IdagText()));
      a.BerKlar = 0;
      lager_.Skapa(projekt, a);
      t_.Sedd = Stampla(projekt);
      t_.FilVald = true;
      t_.NyttProjekt = true;
      t_.Beraknad = false;
      // A new project starts from the default settings; the page's leakage
      // factors become its own at the next store.
      t_.Installningar = Projektinstallningar{};
      allm_->VisaInstallningar(t_.Installningar);
      allm_->ForberedNyttProjekt(QString::fromStdString(klocka_.IdagText()));
      t_.AktStracka = 1;
      NollstaelBlanket();  // the store wrote the blank section
    }
  } catch (...) {
    StangProjekt();
    throw;
  }
  t_.ProjektAndrat = false;
  SattProjektkommandon(true);
  for (Flik* sida : sidor_) sida->ProjektValt();
  VisaSokvag();
  VisaAngraval();
  senaste_.Oppnad(t_.FilBas);
  VisaSenaste();
  fil_->UserInfoUpDate();
  t_.SistaStracka = sista;
  t_.AktStracka = t_.SistaStracka;
}

void TForm1::StangProjekt() {
  t_.FilVald = false;
  angra_.Rensa();
  VisaAngraval();
  felForm_->hide();
  subBox_->hide();
  for (Flik* sida : sidor_) sida->ProjektStangt();
  t_.FilBas.clear();
  VisaSokvag();
  SattProjektkommandon(false);
}

void TForm1::ResetDialog() {
  felForm_->hide();
  if (t_.FilVald && !t_.FilBas.isEmpty()) dirForm_->SattKatalog(ProjektKatalog());
}

Allmanpost TForm1::LasAllman() { return lager_.LasAllman(t_.Projektet()); }

void TForm1::HamtaAllmIndata() { HamtaAllmIndata(LasAllman()); }

void TForm1::HamtaAllmIndata(const Allmanpost& a) {
  t_.FilVersion = a.Version;
  for (Flik* sida : sidor_) sida->VisaAllman(a);
  if (FabrikatIndex(a.Fabrikat) < 0) {
    // Stored at once, so that the question comes once per project.
    allm_->FragaFabrikat();
    SparaAllmIndata();
  }
}

void TForm1::SparaAllmIndata() {
  t_.ProjektAndrat = true;
  Allmanpost a;
  for (Flik* sida : sidor_) sida->SparaIAllman(a);
  Projektinstallningar in = t_.Installningar;
  allm_->SparaIInstallningar(in);
  const Projekt p = t_.Projektet();
  Allmanpost lagrad;
  if (!SparaOforandrat([&](Projektstampel* sedd) {
        Andring(QStringLiteral("Ändring av allmänna indata"),
                [&] { lagrad = lager_.SparaAllman(p, a, sedd, &in); }, revisionsstampel_);
      }))
    return;
  t_.Installningar = in;
  t_.Beraknad = lagrad.BerKlar != 0;
  t_.SkallSparas = false;
}

void TForm1::LasInInstallningar(const Projekt& p) {
  const Installningsfil kin = LasInstallningar(p);
  t_.Installningar = kin.installningar;
  allm_->VisaInstallningar(t_.Installningar);
  if (kin.fel) dialoger_.PipOchVisa(QString::fromStdString(*kin.fel));
}

void TForm1::LasBerKlar() { t_.Beraknad = LasAllman().BerKlar != 0; }

bool TForm1::AndratUnder(const AndratFel& e) {
  const Projekt p = t_.Projektet();
  const bool skrivOver = dialoger_.FragaJaNej(
      QStringLiteral("Filen %1 har ändrats av ett annat program sedan projektet lästes in.\n"
                     "Ja: spara dina uppgifter över ändringen.\n"
                     "Nej: läs in projektet som det nu är.")
          .arg(QString::fromStdString(e.Fil().string())),
      Ikon::Varning);
  t_.Sedd = Stampla(p);
  if (skrivOver) return true;
  t_.ProjektAndrat = false;
  t_.SkallSparas = false;
  LasInInstallningar(p);
  HamtaAllmIndata();
  t_.SistaStracka = Projektlager::AntalSektioner(p);
  t_.AktStracka = std::clamp(t_.AktStracka, 1, t_.SistaStracka);
  LaesFraanStrackFil();
  Uppfriska();
  return false;
}

void TForm1::Andring(const QString& text, const std::function<void()>& andring, bool fortsattning) {
  angra_.Andra(t_.Projektet(), text.toStdString(), andring, fortsattning);
  VisaAngraval();
}

void TForm1::VisaAngraval() {
  if (MenuAngra == nullptr) return;
  // The menu names what it would undo, as editors do.
  const bool angra = t_.FilVald && angra_.KanAngra();
  const bool gorOm = t_.FilVald && angra_.KanGoraOm();
  MenuAngra->setEnabled(angra);
  MenuAngra->setText(angra ? QStringLiteral("&Ångra ") + Q(angra_.NastaAngra()).toLower()
                           : QStringLiteral("&Ångra"));
  MenuGorOm->setEnabled(gorOm);
  MenuGorOm->setText(gorOm ? QStringLiteral("&Gör om ") + Q(angra_.NastaGoraOm()).toLower()
                           : QStringLiteral("&Gör om"));
}

void TForm1::AngraClick() { AngraEllerGorOm(true); }
void TForm1::GorOmClick() { AngraEllerGorOm(false); }

void TForm1::AngraEllerGorOm(bool angra) {
  if (!t_.FilVald) return;
  // What is on the screen and not yet stored is stored first: it is the
  // latest change, and the first an undo takes back. (The revision date of
  // the changes undone is not stamped: the files go back as they were.)
  if (!SparaForeByte([this] {
        AktivFlik()->Lamnas();
        if (t_.SkallSparas) AktivFlik()->SparaAndringar();
      }))
    return;
  const Projekt p = t_.Projektet();
  std::optional<std::string> gjort;
  try {
    gjort = angra ? angra_.Angra(p, &t_.Sedd) : angra_.GorOm(p, &t_.Sedd);
  } catch (const AndratFel& e) {
    // The history no longer leads to these files; it is gone, and the pages
    // show the project as the other program left it.
    dialoger_.Pip();
    dialoger_.Meddela(Ikon::Varning,
                      QStringLiteral("%1 går inte: filen %2 har ändrats av ett annat program sedan "
                                     "ändringen gjordes. Projektet läses in som det nu är, och "
                                     "ändringarna kan inte längre ångras.")
                          .arg(angra ? QStringLiteral("Ångra") : QStringLiteral("Gör om"),
                               QDir::toNativeSeparators(SokvagText(e.Fil()))),
                      Knappar::OK);
    t_.Sedd = Stampla(p);
    LasInProjektetIgen();
    VisaAngraval();
    return;
  }
  VisaAngraval();
  if (!gjort) return;
  LasInProjektetIgen();
  Status((angra ? QStringLiteral("Ångrat: ") : QStringLiteral("Gjort om: ")) + Q(*gjort));
}

void TForm1::LasInProjektetIgen() {
  const Projekt p = t_.Projektet();
  t_.ProjektAndrat = false;
  t_.SkallSparas = false;
  LasInInstallningar(p);
  HamtaAllmIndata();
  UppfriskaIndata();
  t_.SistaStracka = Projektlager::AntalSektioner(p);
  t_.AktStracka = std::clamp(t_.AktStracka, 1, t_.SistaStracka);
  LaesFraanStrackFil();
  Uppfriska();
  // Results, errors and the adaptation are the files' as they now are.
  kalkyl_->AvaktiveraAnpassning();
  if (!std::filesystem::exists(p.Felfil())) felForm_->hide();
  Utfor(dialoger_, [this] { PageControl1Change(); });
  t_.SkallSparas = false;
}

void TForm1::Status(const QString& text) { statusBar()->showMessage(text); }

void TForm1::NollstaelBlanket() { strack_->Blanka(allm_->YtrahetKanalText()); }

void TForm1::NollstaelGrid1() { granska_->NollstaelGrid1(); }

void TForm1::LaesFraanStrackFil() { strack_->LaesFraanStrackFil(); }

void TForm1::Uppfriska() { strack_->Uppfriska(); }

void TForm1::UppfriskaIndata() { allm_->UppfriskaIndata(); }

void TForm1::SkallSparaTest() {
  if (!t_.FilVald) return;
  if (t_.SkallSparas) AktivFlik()->SparaAndringar();
  if (t_.ProjektAndrat && !t_.NyttProjekt) {
    allm_->RevDatum->setText(QString::fromStdString(klocka_.IdagText()));
    // The revision date belongs to the change that made it: one step to undo.
    revisionsstampel_ = true;
    struct Atersta {
      bool& flagga;
      ~Atersta() { flagga = false; }
    } atersta{revisionsstampel_};
    SparaAllmIndata();
    t_.ProjektAndrat = false;
  }
}

// ---------------------------------------------------------------- errors

void TForm1::SearchFelSpeedButtonClick() {
  SearchFelSpeedButton->repaint();
  SearchFel();
}

void TForm1::SearchFel() {
  if (!t_.FilVald) {
    dialoger_.PipOchVisa(QStringLiteral("Fil måste väljas före hantering av data"));
    return;
  }
  SearchFelSpeedButton->setText(QStringLiteral("Kontroll"));
  SearchFelSpeedButton->repaint();
  struct Atersta {
    QToolButton* knapp;
    ~Atersta() { knapp->setText(QStringLiteral("Sök Fel")); }
  } atersta{SearchFelSpeedButton};
  // The check is to see what is on the screen.
  if (t_.SkallSparas && (aktivSida_ == StrackInmatning || aktivSida_ == AllmIndata))
    AktivFlik()->SparaAndringar();
  // The check may sort the sections; the editor keeps showing the section it
  // showed, wherever that now stands, so that its next store goes to it.
  std::string visadStart, visadSlut;
  const bool foljEditorn = aktivSida_ == StrackInmatning;
  if (foljEditorn) {
    const Sektionsfil s = Projektlager::LasSektioner(t_.Projektet());
    if (t_.AktStracka >= 1 && t_.AktStracka < static_cast<int>(s.size())) {
      visadStart = s[static_cast<std::size_t>(t_.AktStracka)].StartNr;
      visadSlut = s[static_cast<std::size_t>(t_.AktStracka)].SlutNr;
    }
  }
  const Kontrollutfall kontroll = kalkyl_->KontrolleraIndata();
  if (foljEditorn && !(visadStart.empty() && visadSlut.empty())) {
    const Sektionsfil s = Projektlager::LasSektioner(t_.Projektet());
    const auto& aktuell = s[static_cast<std::size_t>(std::min<int>(t_.AktStracka, static_cast<int>(s.size()) - 1))];
    if (aktuell.StartNr != visadStart || aktuell.SlutNr != visadSlut) {
      for (int k = 1; k < static_cast<int>(s.size()); ++k) {
        if (s[static_cast<std::size_t>(k)].StartNr == visadStart &&
            s[static_cast<std::size_t>(k)].SlutNr == visadSlut) {
          t_.AktStracka = k;
          LaesFraanStrackFil();
          Uppfriska();
          break;
        }
      }
    }
  }
  SearchFelSpeedButton->setText(QStringLiteral("Sök Fel"));
  if (!kontroll.fel.empty()) {
    felForm_->show();
    felForm_->raise();
  } else {
    dialoger_.PipOchVisa(QStringLiteral("Inga fel registrerade"));
  }
}

void TForm1::VisaFel() {
  if (!t_.FilVald) {
    dialoger_.PipOchVisa(QStringLiteral("Fil måste väljas före hantering av data"));
    return;
  }
  if (std::filesystem::exists(t_.Projektet().Felfil())) {
    felForm_->show();
    felForm_->raise();
    felForm_->activateWindow();
  } else {
    dialoger_.PipOchVisa(QStringLiteral("Inga fel registrerade"));
  }
}

void TForm1::FelAendra() {
  const Sektionsfil s = Projektlager::LasSektioner(t_.Projektet());
  const std::string start = felForm_->StartNr.toStdString();
  const std::string slut = felForm_->SlutNr.toStdString();
  auto ar = [&](int k) {
    const Sektionspost& p = s[static_cast<std::size_t>(k)];
    return p.StartNr == start && p.SlutNr == slut;
  };
  const int n = static_cast<int>(s.size());
  const int k = felForm_->StrackNr;
  if (k >= 1 && k < n && ar(k)) {
    t_.AktStracka = k;
  } else {
    // The sections have moved since the check (sorted, edited): the
    // section is found again by its numbers.
    int funnen = 0;
    for (int i = 1; i < n && funnen == 0; ++i)
      if (ar(i)) funnen = i;
    if (funnen > 0)
      t_.AktStracka = funnen;
    else
      dialoger_.PipOchVisa(QStringLiteral("Sträckan är borttagen"));
  }
  VisaStracka(t_.AktStracka);
  t_.NrGodkant = true;
}

void TForm1::SaveAsButtonClick() {
  Filfraga fraga;
  fraga.titel = QStringLiteral("Spara som");
  fraga.filter = kProjektfilter;
  fraga.katalog = t_.FilVald ? ProjektKatalog() : t_.Arbetskatalog;
  const auto vald = dialoger_.ValjSparaFil(fraga);
  if (!vald) return;
  const QString nyBas = UtanAndelse(*vald);
  if (nyBas == t_.FilBas) {
    dialoger_.PipOchVisa(QStringLiteral("Data är redan sparade under detta filnamn"));
    return;
  }
  // Another project of that name is replaced only when the designer says so.
  const Projekt till{ui::Sokvag(nyBas)};
  const auto finns = Projektlager::Befintligt(till);
  if (finns) {
    dialoger_.Pip();
    if (!dialoger_.FragaJaNej(QStringLiteral("Projektet ") +
                              QDir::toNativeSeparators(SokvagText(*finns)) +
                              QStringLiteral(" finns redan.\nVill du ersätta det?")))
      return;
  }
  lager_.SparaSom(t_.Projektet(), till, finns.has_value());
  t_.Sedd = Stampla(Projekt{ui::Sokvag(nyBas)});
  // The changes were the old project's; they stay with its files.
  angra_.Rensa();
  t_.FilBas = nyBas;
  VisaSokvag();
  VisaAngraval();
  dirForm_->SattKatalog(ProjektKatalog());
  fil_->UserInfoUpDate();
  oppnaFilnamn_ = t_.FilBas;
}

namespace {

const QString kCsvfilter = QStringLiteral("CSV-filer (*.csv)|*.csv|Alla filer (*.*)|*.*");

// What duktron-cli import says, in a message box: the reading's notes and
// errors, each with the file, then whether anything was written. A box is
// no terminal: past this many errors the rest are counted.
constexpr int kMaxFelrader = 20;

QString Importmeddelande(const Import& imp, const QString& csv, const Projekt& p) {
  QStringList rader;
  if (imp.windows1252) rader << csv + QStringLiteral(": inte UTF-8, lästes som Windows-1252");
  if (imp.fel.empty()) {
    rader << QStringLiteral("%1 sträckor lästa till %2").arg(imp.antal).arg(SokvagText(p.Sektioner()));
    return rader.join(QLatin1Char('\n'));
  }
  bool okant = false;
  int n = 0;
  for (const auto& f : imp.fel) {
    okant = okant || f.find("okänt fält") != std::string::npos;
    if (n++ < kMaxFelrader) rader << csv + QStringLiteral(": ") + QString::fromStdString(f);
  }
  if (n > kMaxFelrader) rader << QStringLiteral("... och %1 fel till").arg(n - kMaxFelrader);
  if (okant) rader << QStringLiteral("duktron-cli import --help listar kolumnerna.");
  rader << QStringLiteral("Inget skrevs.");
  return rader.join(QLatin1Char('\n'));
}

}  // namespace

void TForm1::ImporteraCsvClick() {
  if (!SparaForeByte([this] { SkallSparaTest(); })) return;
  Filfraga fraga;
  fraga.titel = QStringLiteral("Importera CSV");
  fraga.filter = kCsvfilter;
  fraga.katalog = t_.FilVald ? ProjektKatalog() : t_.Arbetskatalog;
  fraga.masteFinnas = true;
  const auto csv = dialoger_.ValjOppnaFil(fraga);
  if (!csv) return;
  QString mal = t_.FilBas;
  if (!t_.FilVald) {
    // Without a project: the designer names one, new or existing.
    Filfraga till;
    till.titel = QStringLiteral("Importera till projekt");
    till.filter = kProjektfilter;
    till.katalog = QFileInfo(*csv).absolutePath();
    till.filnamn = QFileInfo(*csv).completeBaseName();
    const auto vald = dialoger_.ValjSparaFil(till);
    if (!vald) return;
    mal = UtanAndelse(*vald);
  }
  const Projekt p{ui::Sokvag(mal)};
  const bool oppet = t_.FilVald && mal == t_.FilBas;
  if (Projektlager::Finns(p)) {
    dialoger_.Pip();
    if (!dialoger_.FragaJaNej(QStringLiteral("Importen ersätter projektets %1 sträckor (%2) och dess "
                                             "resultat. Fortsätta?")
                                  .arg(Projektlager::AntalSektioner(p))
                                  .arg(QDir::toNativeSeparators(mal)),
                              Ikon::Varning))
      return;
  }
  Import imp;
  auto importera = [&] { imp = Importera(p, ui::Sokvag(*csv)); };
  if (oppet)
    Andring(QStringLiteral("Import av ") + QFileInfo(*csv).fileName(), importera);
  else
    importera();
  const QString meddelande = Importmeddelande(imp, QDir::toNativeSeparators(*csv), p);
  if (!imp.fel.empty()) {
    dialoger_.Pip();
    dialoger_.Meddela(Ikon::Varning, meddelande, Knappar::OK);
    return;
  }
  if (oppet) {
    t_.Sedd = Stampla(p);
    LasInProjektetIgen();
  } else {
    OppnaProjekt(mal);
    kalkyl_->AvaktiveraAnpassning();
    PageControl1Change();
  }
  Status(meddelande);
}

void TForm1::ExporteraCsvClick() { ExporteraCsv(false); }
void TForm1::ExporteraCsvKalkylClick() { ExporteraCsv(true); }

void TForm1::ExporteraCsv(bool kalkylprogram) {
  if (!t_.FilVald) {
    dialoger_.PipOchVisa(QStringLiteral("Fil måste väljas före hantering av data"));
    return;
  }
  // What is on the screen is what is exported.
  if (!SparaForeByte([this] { SkallSparaTest(); })) return;
  Filfraga fraga;
  fraga.titel = kalkylprogram ? QStringLiteral("Exportera CSV för kalkylprogram")
                              : QStringLiteral("Exportera CSV");
  fraga.filter = kCsvfilter;
  fraga.katalog = ProjektKatalog();
  fraga.filnamn = QFileInfo(t_.FilBas).fileName() +
                  (kalkylprogram ? QStringLiteral("-kalkyl.csv") : QStringLiteral(".csv"));
  auto fil = dialoger_.ValjSparaFil(fraga);
  if (!fil) return;
  if (QFileInfo(*fil).suffix().isEmpty()) *fil += QStringLiteral(".csv");
  int antal = 0;
  const std::string text =
      Exportera(t_.Projektet(), kalkylprogram ? Csvform::Kalkylprogram : Csvform::Standard, &antal);
  SkrivUtfil(ui::Sokvag(*fil), std::vector<std::uint8_t>(text.begin(), text.end()));
  Status(QStringLiteral("%1 sträckor skrivna till %2").arg(antal).arg(QDir::toNativeSeparators(*fil)));
}

void TForm1::RaderaFilButtonClick() {
  Filfraga fraga;
  fraga.titel = QStringLiteral("Radera");
  fraga.filter = kRaderafilter;
  fraga.katalog = t_.FilVald ? ProjektKatalog() : t_.Arbetskatalog;
  fraga.masteFinnas = true;
  fraga.knapp = QStringLiteral("&Radera");
  const auto vald = dialoger_.ValjOppnaFil(fraga);
  if (!vald) return;
  dialoger_.Pip();
  if (!dialoger_.FragaJaNej(QStringLiteral("Radera ") + QDir::toNativeSeparators(*vald) +
                            QStringLiteral("?")))
    return;
  const QString bas = UtanAndelse(*vald);
  // Deleting the open project through any of its files closes it first.
  if (t_.FilVald && bas == t_.FilBas) {
    ResetDialog();
    StangProjekt();
  }
  if (const auto fel = Projektlager::Radera(Projekt{ui::Sokvag(bas)})) {
    dialoger_.Pip();
    dialoger_.Visa(QStringLiteral("Gick ej att radera filen\n") +
                   QDir::toNativeSeparators(SokvagText(*fel)) + QStringLiteral("\nradera manuellt"));
  }
}

void TForm1::RaderBiblButtonClick() {
  dirForm_->setWindowTitle(QStringLiteral("Bibliotekshantering - Radera bibliotek"));
  dirForm_->Edit1->clear();
  dirForm_->RaderaButton->show();
  dirForm_->Edit1->setReadOnly(true);
  dialoger_.KorModal(*dirForm_);
  dirForm_->Edit1->setReadOnly(false);
}

// ---------------------------------------------------------------- copying

void TForm1::LaddaOmEditorn() {
  LasBerKlar();
  t_.SistaStracka = Projektlager::AntalSektioner(t_.Projektet());
  t_.AktStracka = t_.SistaStracka;
  LaesFraanStrackFil();
  Uppfriska();
}

void TForm1::SubRutinButtonClick() {
  if (!t_.FilVald) {
    dialoger_.PipOchVisa(QStringLiteral("Fil måste väljas före hantering av data"));
    return;
  }
  if (!SparaForeByte([this] { SkallSparaTest(); })) return;
  subBox_->setModal(true);
  const int svar = dialoger_.KorModal(*subBox_);
  if (svar == QDialog::Accepted) {
    if (subBox_->SubFel) {
      // Again, beside the error list, for another marking.
      subBox_->Visa();
      if (std::filesystem::exists(t_.Projektet().Felfil())) subBox_->VisaFelfonster();
    } else {
      LaddaOmEditorn();
    }
  }
  t_.NrGodkant = true;
}

void TForm1::KopieraInFilClick() {
  if (!t_.FilVald) {
    dialoger_.PipOchVisa(QStringLiteral("Fil måste väljas före hantering av data"));
    return;
  }
  if (!SparaForeByte([this] { SkallSparaTest(); })) return;
  Filfraga fraga;
  fraga.titel = QStringLiteral("Kopiera In Fil");
  fraga.filter = kProjektfilter;
  fraga.katalog = ProjektKatalog();
  fraga.masteFinnas = true;
  const auto vald = dialoger_.ValjOppnaFil(fraga);
  if (vald) {
    const Projekt annan{ui::Sokvag(UtanAndelse(*vald))};
    const Kopiering k = subBox_->KopieraInFil(annan);
    if (k.utfall == Kopieringsutfall::DubbelNumrering) {
      // The findings are shown from memory: a refused copy-in writes nothing.
      felForm_->setWindowTitle(QString::fromUtf8(kKopieringFelRubrik));
      felForm_->show();
      felForm_->raise();
      dialoger_.PipOchVisa(Meddelandetext(kIngenKopiering));
    }
  }
  LaddaOmEditorn();
}

// ---------------------------------------------------------------- sizing

void TForm1::KopplaDimensionering() {
  dimDialog_ = new Dimensioneringsdialog(*this, this);
  kalkyl_->Dimensionering = [this] { DimensioneraClick(); };
  strack_->Dimensionering = [this] { DimensioneraClick(); };
}

void TForm1::DimensioneraClick() {
  if (!t_.FilVald) {
    dialoger_.PipOchVisa(QStringLiteral("Fil måste väljas före hantering av data"));
    return;
  }
  // The proposal is made from the files: what the page shows goes there first.
  if (!SparaForeByte([this] { SkallSparaTest(); })) return;
  const bool tillampat = dimDialog_->Forbered() && dialoger_.KorModal(*dimDialog_) == QDialog::Accepted;
  if (!dimDialog_->Hinder().empty()) {
    // Only what sizing cannot mend stops it; the check lists it all.
    SearchFel();
    return;
  }
  if (!tillampat || dimDialog_->Andrade() == 0) return;
  // New sizes: the editor shows them, and the results are out of date.
  LasBerKlar();
  t_.SistaStracka = Projektlager::AntalSektioner(t_.Projektet());
  t_.AktStracka = std::clamp(t_.AktStracka, 1, std::max(1, t_.SistaStracka));
  LaesFraanStrackFil();
  Uppfriska();
  const int n = dimDialog_->Andrade();
  if (dialoger_.FragaJaNej(QStringLiteral("Nya dimensioner i %1 %2. Resultaten gäller inte längre.\n"
                                          "Beräkna nu?")
                               .arg(n)
                               .arg(n == 1 ? QStringLiteral("sträcka") : QStringLiteral("sträckor")))) {
    BytTillSida(*kalkyl_);
    kalkyl_->BeraeknaClick();
  }
}

}  // namespace duktron::ui
