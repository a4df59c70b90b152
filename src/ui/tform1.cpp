#include "ui/tform1.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "data/fel.h"
#include "data/filer.h"
#include "data/taltext.h"
#include "data/text1252.h"
#include "ui/allmindata.h"
#include "ui/anvandarfil.h"
#include "ui/bilder.h"
#include "ui/projektfiler.h"
#include "ui/taboutbox.h"
#include "ui/tchoosedirform.h"

namespace duktron::ui {
namespace {

const QString kFilMasteValjas = QStringLiteral("Fil måste väljas före hantering av data");
const QString kProjektfilter = QStringLiteral("Indata filer (*.kd1)|*.kd1|Alla filer (*.*)|*.*");
const QString kRaderafilter =
    QStringLiteral("Duktrondatafiler (*.kd1)|*.kd1|Alla filer (*.*)|*.*");

#ifdef Q_OS_WIN
const QString kProgramandelse = QStringLiteral(".exe");
#else
const QString kProgramandelse;
#endif

// A path without the extension of its file name (what follows the last point
// of the name; points in folder names do not count).
QString UtanAndelse(const QString& sokvag) {
  const QFileInfo info(sokvag);
  if (!info.fileName().contains(QLatin1Char('.'))) return info.absoluteFilePath();
  return QDir(info.absolutePath()).filePath(info.completeBaseName());
}

QPushButton* Knapp(const QString& text, const QString& namn, QWidget* foralder) {
  auto* k = new QPushButton(text, foralder);
  k->setObjectName(namn);
  k->setMinimumHeight(34);
  return k;
}

QGroupBox* Grupp(const QString& rubrik, const QString& namn, QWidget* foralder) {
  auto* g = new QGroupBox(rubrik, foralder);
  g->setObjectName(namn);
  return g;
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
    : QMainWindow(foralder), dialoger_(dialoger) {
  setObjectName(QStringLiteral("Form1"));
  t_.DecimalPunkt = val.decimalPunkt;
  ByggFonster();
  FormCreate(val);
}

TForm1::~TForm1() = default;

// ---------------------------------------------------------------- building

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

  PageControl1 = new QTabWidget(central);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PageControl1->setDocumentMode(false);
  // Clicking a tab takes the focus, so a field being edited is left first.
  PageControl1->tabBar()->setFocusPolicy(Qt::StrongFocus);
  // A window made smaller than a page's fields scrolls rather than squeezes them.
  auto rullbar = [this](QWidget* sida) {
    auto* rulle = new QScrollArea(PageControl1);
    rulle->setObjectName(sida->objectName() + QStringLiteral("Rulle"));
    rulle->setFrameShape(QFrame::NoFrame);
    rulle->setWidgetResizable(true);
    rulle->setWidget(sida);
    rulle->viewport()->setAutoFillBackground(false);
    sida->setAutoFillBackground(false);
    return rulle;
  };
  PageControl1->addTab(rullbar(ByggFilhantering()), QStringLiteral("Filhantering"));
  allm_ = new AllmIndataSida(t_, dialoger_, PageControl1);
  allm_->Koppla(TextStorlek, RadAvst, Kanaldata);
  PageControl1->addTab(rullbar(allm_), QStringLiteral("Allmänna indata"));
  // The section editor, the calculation and the review live on these pages.
  for (const auto& [namn, rubrik] :
       {std::pair{QStringLiteral("StrackInmatning"), QStringLiteral("Sträckinmatning")},
        std::pair{QStringLiteral("Kalkyl"), QStringLiteral("Beräkning")},
        std::pair{QStringLiteral("Granska"), QStringLiteral("Granska Indata o Resultat")}}) {
    auto* sida = new QWidget(PageControl1);
    sida->setObjectName(namn);
    PageControl1->addTab(sida, rubrik);
  }
  PageControl1->setCurrentIndex(Filhantering);
  layout->addWidget(PageControl1, 1);
  setCentralWidget(central);

  ByggMeny();

  dirForm_ = new TChooseDirForm(dialoger_, this);
  aboutBox_ = new TAboutBox(this);

  Koppla(NyFilButton, &TForm1::NyFilButtonClick);
  Koppla(SaveAsButton, &TForm1::SaveAsButtonClick);
  Koppla(RaderaFilButton, &TForm1::RaderaFilButtonClick);
  Koppla(RaderBiblButton, &TForm1::RaderBiblButtonClick);
  Koppla(KonverteringsButton, &TForm1::KonverteringsButtonClick);
  Koppla(NyAnvButton, &TForm1::NyAnvButtonClick);
  Koppla(RedigeraUserButton, &TForm1::RedigeraUserButtonClick);
  connect(Avsluta, &QToolButton::clicked, this, [this] { AvslutaClick(); });
  connect(UserComboBox, &QComboBox::activated, this,
          [this] { Utfor(dialoger_, [this] { UserComboBoxClick(); }); });
  UserComboBox->lineEdit()->installEventFilter(this);
  connect(PageControl1, &QTabWidget::currentChanged, this, &TForm1::SidaBytt);

  SattProjektkommandon(false);
  const QRect yta = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 900);
  resize(std::min(1000, yta.width() - 40), std::min(700, yta.height() - 60));
  move(yta.center() - QPoint(width() / 2, height() / 2));
}

QWidget* TForm1::ByggFilhantering() {
  auto* sida = new QWidget(PageControl1);
  sida->setObjectName(QStringLiteral("Filhantering"));

  auto* anv = Grupp(QStringLiteral("Användare eller arbetsnummer"), QStringLiteral("UserGroupBox"), sida);
  anv->setToolTip(QStringLiteral("För att starta i senaste bibliotek för angiven användare"));
  UserComboBox = new QComboBox(anv);
  UserComboBox->setObjectName(QStringLiteral("UserComboBox"));
  UserComboBox->setEditable(true);
  UserComboBox->setInsertPolicy(QComboBox::NoInsert);
  UserComboBox->setMinimumWidth(180);
  UserComboBox->setToolTip(
      QStringLiteral("Dubbelklicka på namn för att visa senast använda bibliotek"));
  NyAnvButton = Knapp(QStringLiteral("Ny"), QStringLiteral("NyAnvButton"), anv);
  NyAnvButton->setToolTip(QStringLiteral("Registrera ny användare eller nytt arbetsnummer"));
  RedigeraUserButton = Knapp(QStringLiteral("Redigera"), QStringLiteral("RedigeraUserButton"), anv);
  RedigeraUserButton->setToolTip(QStringLiteral("Redigera användar fil"));
  {
    auto* l = new QHBoxLayout(anv);
    l->addWidget(UserComboBox, 1);
    l->addWidget(NyAnvButton);
    l->addWidget(RedigeraUserButton);
  }

  auto* fil = Grupp(QStringLiteral("Filer"), QStringLiteral("FilGroupBox"), sida);
  NyFilButton = Knapp(QStringLiteral("Ny / Öppna Fil"), QStringLiteral("NyFilButton"), fil);
  SaveAsButton = Knapp(QStringLiteral("Spara som"), QStringLiteral("SaveAsButton"), fil);
  KopieraInFil = Knapp(QStringLiteral("Kopiera In Fil"), QStringLiteral("KopieraInFil"), fil);
  KopieraInFil->setToolTip(QStringLiteral("Kopiera in en annan fil till denna fil"));
  {
    auto* l = new QVBoxLayout(fil);
    l->setSpacing(8);
    l->addWidget(NyFilButton);
    l->addWidget(SaveAsButton);
    l->addWidget(KopieraInFil);
    l->addStretch();
  }

  auto* radera = Grupp(QStringLiteral("Radera"), QStringLiteral("RaderaGroupBox"), sida);
  RaderaFilButton = Knapp(QStringLiteral("Radera Fil"), QStringLiteral("RaderaFilButton"), radera);
  RaderBiblButton = Knapp(QStringLiteral("Radera Bibl"), QStringLiteral("RaderBiblButton"), radera);
  {
    auto* l = new QVBoxLayout(radera);
    l->setSpacing(8);
    l->addWidget(RaderaFilButton);
    l->addWidget(RaderBiblButton);
    l->addStretch();
  }

  auto* till = Grupp(QStringLiteral("Tilläggsprogram"), QStringLiteral("TillGroupBox"), sida);
  KonverteringsButton =
      Knapp(QStringLiteral("Konvertering"), QStringLiteral("KonverteringsButton"), till);
  auto* material = Knapp(QStringLiteral("Materialdata"), QStringLiteral("MaterialdataButton"), till);
  material->hide();
  {
    auto* l = new QVBoxLayout(till);
    l->addWidget(KonverteringsButton);
    l->addWidget(material);
    l->addStretch();
  }

  auto* text = Grupp(QStringLiteral("Textstyrning utskrift"), QStringLiteral("TextGroupBox"), sida);
  TextStorlek = new QSpinBox(text);
  TextStorlek->setObjectName(QStringLiteral("TextStorlek"));
  TextStorlek->setRange(8, 12);
  TextStorlek->setValue(10);
  RadAvst = new QSpinBox(text);
  RadAvst->setObjectName(QStringLiteral("RadAvst"));
  RadAvst->setRange(0, 20);
  RadAvst->setValue(15);
  for (QSpinBox* s : {TextStorlek, RadAvst}) s->setMaximumWidth(90);
  {
    auto* f = new QFormLayout(text);
    auto* l1 = new QLabel(QStringLiteral("Texthöjd"), text);
    l1->setBuddy(TextStorlek);
    auto* l2 = new QLabel(QStringLiteral("Radavstånd"), text);
    l2->setBuddy(RadAvst);
    f->addRow(l1, TextStorlek);
    f->addRow(l2, RadAvst);
  }

  Pixels = new QLabel(sida);
  Pixels->setObjectName(QStringLiteral("Pixels"));
  Kanaldata = new QTableWidget(14, 2, sida);
  Kanaldata->setObjectName(QStringLiteral("Kanaldata"));
  Kanaldata->hide();

  auto* g = new QGridLayout(sida);
  g->setContentsMargins(16, 14, 16, 10);
  g->setHorizontalSpacing(24);
  g->setVerticalSpacing(18);
  g->addWidget(anv, 0, 1, 1, 2);
  g->addWidget(fil, 1, 0);
  g->addWidget(radera, 1, 1);
  g->addWidget(till, 1, 2);
  g->addWidget(text, 2, 0);
  g->setRowStretch(3, 1);
  g->addWidget(Pixels, 4, 0, 1, 3);
  for (int k = 0; k < 3; ++k) g->setColumnStretch(k, 1);
  return sida;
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
  MenuSparaSom = post(filer, QStringLiteral("Spara &Som..."), QStringLiteral("MenuSparaSom"),
                      &TForm1::SaveAsButtonClick);
  MenuKopieraIn = post(filer, QStringLiteral("&Kopiera In Fil"), QStringLiteral("MenuKopieraIn"), nullptr);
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
  QAction* vatten = filer->addAction(QStringLiteral("&Vattendata"));
  vatten->setObjectName(QStringLiteral("MenuVattendata"));
  vatten->setVisible(false);

  QMenu* fel = menuBar()->addMenu(QStringLiteral("F&el"));
  fel->setObjectName(QStringLiteral("Fel1"));
  MenuSok = post(fel, QStringLiteral("&Sök"), QStringLiteral("MenuSok"), nullptr);
  MenuVisa = post(fel, QStringLiteral("&Visa"), QStringLiteral("MenuVisa"), nullptr);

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

void TForm1::Koppla(QAction* val, void (TForm1::*handling)()) {
  connect(val, &QAction::triggered, this,
          [this, handling] { Utfor(dialoger_, [this, handling] { (this->*handling)(); }); });
}

// ---------------------------------------------------------------- window events

void TForm1::FormCreate(const Startval& val) {
  // The separator was decided by the caller from the system's settings.
  t_.DecimalPunkt = val.decimalPunkt;
  setWindowTitle(windowTitle() + QStringLiteral(" Version ") + QString::fromLatin1(kProgramVersion));
  t_.ProgramKatalog = QDir::cleanPath(QDir(val.programKatalog).absolutePath());
  const QScreen* skarm = screen();
  const int ppt = skarm ? static_cast<int>(std::lround(skarm->logicalDotsPerInchY())) : 96;
  Pixels->setText(QStringLiteral("Din skärmupplösning är ") + QString::number(ppt) +
                  QStringLiteral(" pixels / tum"));
  oppnaKatalog_ = t_.ProgramKatalog;
  anvandarfil_ = val.anvandarfil.isEmpty() ? AnvandarfilVid(t_.ProgramKatalog, ReservKatalog())
                                           : val.anvandarfil;
  Utfor(dialoger_, [this] { LasAnvandarfil(); });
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
  allm_->AvslutaRedigering();
  SkallSparaTest();
}

void TForm1::PageControl1Change() {
  switch (aktivSida_) {
    case AllmIndata:
      if (!allm_->CheckBoxEgnaData->isChecked()) {
        allm_->LuftDataBer();
        UppfriskaIndata();
      }
      if (!t_.FilVald) {
        dialoger_.PipOchVisa(kFilMasteValjas);
        return;
      }
      allm_->FokusAnl();
      break;
    case StrackInmatning:
      if (!t_.FilVald) {
        dialoger_.PipOchVisa(kFilMasteValjas);
        return;
      }
      if (!allm_->SystemValt()) {
        dialoger_.PipOchVisa(QStringLiteral("Välj till- eller frånluftssystem"));
        VisaSida(AllmIndata);
      }
      break;
    case Kalkyl:
      if (!t_.FilVald) dialoger_.PipOchVisa(kFilMasteValjas);
      break;
    case Granska:
      if (!t_.FilVald) {
        dialoger_.PipOchVisa(kFilMasteValjas);
        return;
      }
      break;
    case Filhantering:
      break;
  }
}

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
      if (aktivSida_ == AllmIndata) allm_->AvslutaRedigering();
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
  const int v = VersionHeltal(t_.DecimalPunkt);
  ManualFil = QDir::toNativeSeparators(t_.ProgramKatalog + QStringLiteral("/Manualer/Duktron") +
                                       (v == 1 ? QString() : QString::number(v)) +
                                       QStringLiteral(".pdf"));
  if (!QFileInfo::exists(ManualFil)) {
    dialoger_.PipOchVisa(QStringLiteral("Hittar ej manual"));
    return;
  }
  if (!dialoger_.OppnaDokument(ManualFil)) dialoger_.Visa(QStringLiteral("Finns Acrobat Reader i datorn?"));
}

void TForm1::Om1Click() {
  aboutBox_->Version->setText(QStringLiteral("Version ") + QString::fromLatin1(kProgramVersion));
  dialoger_.KorModal(*aboutBox_);
}

QString TForm1::Kompanjon(const QString& namn) const {
  return QDir(t_.ProgramKatalog).filePath(namn + kProgramandelse);
}

void TForm1::KonverteringsButtonClick() {
  if (!dialoger_.StartaProgram(Kompanjon(QStringLiteral("Omvandl")))) {
    dialoger_.Pip();
    dialoger_.VisaFel(QStringLiteral(
        "Misslyckades med att starta OMVANDL.exe. Finns programmet i samma bibliotek som DUKTRON?"));
  }
}

// ---------------------------------------------------------------- projects

void TForm1::SattProjektkommandon(bool pa) {
  for (QWidget* w : std::initializer_list<QWidget*>{SaveAsButton, KopieraInFil, SearchFelSpeedButton,
                                                    VisaFelSpeedButton1})
    w->setEnabled(pa);
  for (QAction* a : {MenuSparaSom, MenuKopieraIn, MenuSok, MenuVisa}) a->setEnabled(pa);
}

void TForm1::VisaSokvag() {
  const QString text = t_.FilBas.isEmpty() ? QStringLiteral("...") : QDir::toNativeSeparators(t_.FilBas);
  Sokvag->setText(text);
  Sokvag->setToolTip(t_.FilBas.isEmpty() ? QString() : text);
  Sokvag->update();
}

QString TForm1::ProjektKatalog() const {
  return QDir::toNativeSeparators(QFileInfo(t_.FilBas).absolutePath());
}

void TForm1::NyFilButtonClick() {
  if (!SparaForeByte([this] { SkallSparaTest(); })) return;
  Filfraga fraga;
  fraga.titel = QStringLiteral("Öppna");
  fraga.filter = kProjektfilter;
  fraga.fragaOmNy = true;
  // A user's own folder, set when the name was chosen, wins over the rest.
  if (UserComboBox->currentText().isEmpty())
    oppnaKatalog_ = t_.FilVald ? ProjektKatalog() : t_.ProgramKatalog;
  fraga.katalog = oppnaKatalog_;
  fraga.filnamn = oppnaFilnamn_;
  if (const auto vald = dialoger_.ValjOppnaFil(fraga)) {
    oppnaFilnamn_ = *vald;
    t_.FilBas = *vald;
    FilValKontroll();
    ResetDialog();
    allm_->FabrikatChange();
  }
  PageControl1Change();
}

void TForm1::FilValKontroll() {
  SattProjektkommandon(true);
  t_.FilVald = true;
  t_.NyttProjekt = false;
  t_.ProjektAndrat = false;
  t_.FilBas = UtanAndelse(t_.FilBas);
  const Projekt projekt = t_.Projektet();
  const int version = VersionHeltal(t_.DecimalPunkt);

  if (QFileInfo::exists(SokvagText(projekt.Allman()))) {
    allm_->HamtaAllmIndata();
    if (t_.FilVersion != version) {
      dialoger_.Pip();
      dialoger_.Meddela(Ikon::Information,
                        QStringLiteral("Filen är skapad av programversion ") +
                            QString::number(t_.FilVersion) +
                            QStringLiteral(".x. Konvertering till denna programversion ") +
                            QString::fromLatin1(kProgramVersion) +
                            QStringLiteral(" behövs. Använd medföljande konverteringsprogram. Se manual"),
                        Knappar::OK);
      StangProjekt();
      return;
    }
    UppfriskaIndata();
  } else {
    // A new project starts with the general data on the screen, dated today,
    // without a system and with the second make, and with no results.
    t_.NyttProjekt = true;
    t_.Beraknad = false;
    allm_->ForberedNyttProjekt();
    allm_->SparaAllmIndata();
    const double ytrahet = YtrahetTal(allm_->YtrahetKanalText().toStdString());
    t_.AktStracka = t_.SistaStracka = SkapaSektionsfil(projekt.Sektioner(), static_cast<float>(ytrahet));
    NollstaelBlanket(false);
  }
  VisaSokvag();
  UserInfoUpDate();
  t_.SistaStracka = AntalSektioner(projekt.Sektioner());
  t_.AktStracka = t_.SistaStracka;
}

void TForm1::StangProjekt() {
  t_.FilVald = false;
  NollstaelBlanket(false);
  t_.FilBas.clear();
  VisaSokvag();
  SattProjektkommandon(false);
}

void TForm1::ResetDialog() {
  if (t_.FilVald && !t_.FilBas.isEmpty()) dirForm_->SattKatalog(ProjektKatalog());
}

void TForm1::NollstaelBlanket(bool skriv) {
  // The section editor's fields are blanked by the section page; the blank
  // section it stands for is written here.
  if (!skriv || !t_.FilVald || t_.AktStracka < 1) return;
  const double ytrahet = YtrahetTal(allm_->YtrahetKanalText().toStdString());
  const auto fil = t_.Projektet().Sektioner();
  Sektionsfil s = LasSektionsfil(fil);
  if (s.empty()) s.resize(1);
  if (static_cast<int>(s.size()) <= t_.AktStracka) s.resize(static_cast<std::size_t>(t_.AktStracka) + 1);
  s[static_cast<std::size_t>(t_.AktStracka)] = TomSektion(static_cast<float>(ytrahet));
  SkrivSektionsfil(fil, s);
}

void TForm1::NollstaelGrid1() {}

void TForm1::Uppfriska() {
  t_.SkallSparas = false;
  t_.NrAndrat = false;
}

void TForm1::UppfriskaIndata() { allm_->UppfriskaIndata(); }

void TForm1::SkallSparaTest() {
  if (!t_.FilVald) return;
  if (t_.SkallSparas) {
    switch (aktivSida_) {
      case AllmIndata:
      // The print settings on the file page belong to the general record too.
      case Filhantering:
        allm_->SparaAllmIndata();
        break;
      case Kalkyl:
        t_.Beraknad = LasAllman(t_.Projektet().Allman()).BerKlar != 0;
        break;
      case StrackInmatning:
      case Granska:
        break;
    }
  }
  if (t_.ProjektAndrat && !t_.NyttProjekt) {
    allm_->RevDatum->setText(IdagText());
    allm_->SparaAllmIndata();
    t_.ProjektAndrat = false;
  }
}

void TForm1::SaveAsButtonClick() {
  Filfraga fraga;
  fraga.titel = QStringLiteral("Spara som");
  fraga.filter = kProjektfilter;
  fraga.katalog = t_.FilVald ? ProjektKatalog() : t_.ProgramKatalog;
  const auto vald = dialoger_.ValjSparaFil(fraga);
  if (!vald) return;
  const QString nyBas = UtanAndelse(*vald);
  if (nyBas == t_.FilBas) {
    dialoger_.PipOchVisa(QStringLiteral("Data är redan sparade under detta filnamn"));
    return;
  }
  KopieraProjekt(t_.Projektet(), Projekt{ui::Sokvag(nyBas)});
  t_.FilBas = nyBas;
  VisaSokvag();
  dirForm_->SattKatalog(ProjektKatalog());
  UserInfoUpDate();
  oppnaFilnamn_ = t_.FilBas;
}

void TForm1::RaderaFilButtonClick() {
  Filfraga fraga;
  fraga.titel = QStringLiteral("Radera");
  fraga.filter = kRaderafilter;
  fraga.katalog = t_.FilVald ? ProjektKatalog() : t_.ProgramKatalog;
  fraga.masteFinnas = true;
  const auto vald = dialoger_.ValjOppnaFil(fraga);
  if (!vald) return;
  dialoger_.Pip();
  if (!dialoger_.FragaJaNej(QStringLiteral("Radera ") + QDir::toNativeSeparators(*vald) +
                            QStringLiteral("?")))
    return;
  const QFileInfo info(*vald);
  const QString bas = UtanAndelse(*vald);
  // Deleting the open project through any of its files closes it first.
  if (t_.FilVald && bas == t_.FilBas) {
    NollstaelBlanket(false);
    NollstaelGrid1();
    ResetDialog();
    StangProjekt();
  }
  if (const auto fel = RaderaProjektfiler(ui::Sokvag(info.absolutePath()),
                                          QFile::encodeName(QFileInfo(bas).fileName()).toStdString())) {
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

// ---------------------------------------------------------------- users

void TForm1::LasAnvandarfil() {
  for (const auto& p : LasEllerSkapaAnvandare(anvandarfil_))
    UserComboBox->addItem(QString::fromStdString(p.Namn));
  UserComboBox->setEditText(QString());
}

void TForm1::NyAnvButtonClick() {
  const QString namn = UserComboBox->currentText();
  if (namn.isEmpty()) {
    dialoger_.PipOchVisa(QStringLiteral("Skriv in användarnamn först"));
    return;
  }
  // The name as the file can hold it: twenty characters.
  const std::string lagrat = KapadText(namn.toStdString(), 20);
  const auto fil = ui::Sokvag(anvandarfil_);
  auto poster = LasPoster<Anvandarpost>(fil);
  if (NamnFinns(poster, lagrat)) {
    dialoger_.PipOchVisa(QStringLiteral("Användare med detta namn finns redan"));
    return;
  }
  Anvandarpost ny;
  ny.Namn = lagrat;
  ny.Katalog = t_.FilVald ? ProjektKatalog().toStdString() : std::string();
  poster.push_back(ny);
  SkrivPoster(fil, poster);
  UserComboBox->addItem(QString::fromStdString(lagrat));
  UserComboBox->setEditText(QString::fromStdString(lagrat));
}

void TForm1::UserComboBoxClick() {
  oppnaKatalog_ = t_.ProgramKatalog;
  const QString namn = UserComboBox->currentText();
  if (namn.isEmpty()) return;
  if (const auto katalog = SenasteKatalog(anvandarfil_, namn.toStdString())) {
    oppnaKatalog_ = QString::fromStdString(*katalog);
    oppnaFilnamn_.clear();
  }
  NyFilButtonClick();
}

void TForm1::UserComboBoxDblClick() {
  const QString namn = UserComboBox->currentText();
  if (namn.isEmpty()) return;
  if (const auto katalog = KatalogForNamn(anvandarfil_, namn.toStdString()))
    dialoger_.PipOchVisa(QStringLiteral("Senast använda bibliotek\n") + QString::fromStdString(*katalog));
}

void TForm1::UserInfoUpDate() {
  const QString namn = UserComboBox->currentText();
  if (namn.isEmpty() || t_.FilBas.isEmpty()) return;
  SattKatalog(anvandarfil_, namn.toStdString(), ProjektKatalog().toStdString());
}

void TForm1::RedigeraUserButtonClick() {
  if (!dialoger_.StartaProgram(Kompanjon(QStringLiteral("Anvreg")))) {
    dialoger_.Pip();
    dialoger_.VisaFel(QStringLiteral("Misslyckades med att starta Anvreg.exe. \n"
                                     "Finns programmet i samma bibliotek som DUKTRON?"));
  }
}

bool TForm1::eventFilter(QObject* objekt, QEvent* e) {
  if (objekt == UserComboBox->lineEdit() && e->type() == QEvent::MouseButtonDblClick)
    Utfor(dialoger_, [this] { UserComboBoxDblClick(); });
  return QMainWindow::eventFilter(objekt, e);
}

}  // namespace duktron::ui
