// Takes the manual's pictures: every page of the main window on the office
// example, the dialogs, the start-up picture, sample pages of every report
// with the numbered marks the chapter on reading them refers to, and the
// program icon in the sizes a desktop asks for. Runs offscreen during the
// build. The project lies in a folder of a neutral name ("Projekt" in the
// temporary folder), since its path shows in the pictures.
//
//   duktron-skarmbilder BILDKATALOG IKONKATALOG EXEMPELKATALOG
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QPainter>
#include <QPrinter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <deque>
#include <memory>

#include "actions/berakning.h"
#include "actions/bild.h"
#include "data/filer.h"
#include "data/programversion.h"
#include "actions/projektlager.h"
#include "reports/qt/qtcanvas.h"
#include "reports/utskrift.h"
#include "ui/anvregform.h"
#include "ui/bilder.h"
#include "ui/dimensioneringsdialog.h"
#include "ui/granserdialog.h"
#include "ui/felinfo.h"
#include "ui/subrutin.h"
#include "ui/taboutbox.h"
#include "ui/tchoosedirform.h"
#include "ui/tform1.h"

using namespace duktron;
using namespace duktron::ui;

namespace {

// Answers every question cautiously and never blocks: the pictures are
// taken of windows shown, not of questions asked.
class TystaDialoger : public Dialoger {
 public:
  void Pip() override {}
  Svar Meddela(Ikon, const QString& text, Knappar knappar) override {
    std::fprintf(stderr, "skarmbilder: meddelande: %s\n", qPrintable(text));
    return knappar == Knappar::OK ? Svar::OK : (knappar == Knappar::JaNej ? Svar::Nej : Svar::Avbryt);
  }
  std::optional<QString> ValjOppnaFil(const Filfraga&) override { return std::nullopt; }
  std::optional<QString> ValjSparaFil(const Filfraga&) override { return std::nullopt; }
  std::optional<QString> ValjKatalog(const QString&, const QString&) override { return std::nullopt; }
  bool ValjSkrivare(QPrinter&, const QString&) override { return false; }
  bool OppnaDokument(const QString&, std::function<void()>) override { return false; }
  bool StartaProgram(const QString&) override { return false; }
  int KorModal(QDialog&) override { return 0; }
};

QString g_bilder;
int g_fel = 0;

void Vanta() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

void Spara(QWidget* w, const QString& namn) {
  Vanta();
  if (!w->grab().save(QDir(g_bilder).filePath(namn + QStringLiteral(".png")))) {
    std::fprintf(stderr, "skarmbilder: kan inte spara %s\n", qPrintable(namn));
    ++g_fel;
  }
}

template <class T>
T* Hitta(QObject* i, const char* namn) {
  T* w = i->findChild<T*>(QString::fromLatin1(namn));
  if (!w) std::fprintf(stderr, "skarmbilder: hittar inte %s\n", namn);
  return w;
}

// A dialog grabbed with a frame of its own, so that it reads as a window.
void SparaDialog(QWidget* d, const QString& namn) {
  d->show();
  Vanta();
  Spara(d, namn);
  d->hide();
}

bool KopieraExempel(const QString& fran, const QString& till, const QString& namn) {
  for (const char* andelse : {".kd1", ".kd2", ".kmd"}) {
    const QString f = QDir(fran).filePath(namn + QLatin1String(andelse));
    if (!QFile::copy(f, QDir(till).filePath(namn + QLatin1String(andelse)))) {
      std::fprintf(stderr, "skarmbilder: kan inte kopiera %s\n", qPrintable(f));
      return false;
    }
    QFile(QDir(till).filePath(namn + QLatin1String(andelse)))
        .setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  }
  return true;
}

// A report's pages as pictures of A4 paper, the texts drawn kept with their
// places so that the marks can be set beside them.
class Papperssidor : public rapport::Canvas {
 public:
  static constexpr double kDpi = 150;
  struct Ritad {
    int sida;  // from 0
    int x, y;
    std::string text;
  };
  std::deque<QImage> sidor;
  std::vector<Ritad> texter;

  Papperssidor() { Ny(); }
  void BorjaDokument(const std::string& t) override { c_->BorjaDokument(t); }
  void NySida() override {
    c_->AvslutaDokument();
    Ny();
    c_->BorjaDokument({});
    c_->SattTypsnitt(namn_, storlek_);
    c_->SattFarg(farg_);
    c_->SattSkala(skala_);
  }
  void AvslutaDokument() override { c_->AvslutaDokument(); }
  void SattTypsnitt(const std::string& namn, int storlek) override {
    namn_ = namn;
    storlek_ = storlek;
    c_->SattTypsnitt(namn, storlek);
  }
  int Typstorlek() const override { return c_->Typstorlek(); }
  void Text(int x, int y, const std::string& t) override {
    texter.push_back({static_cast<int>(sidor.size()) - 1, x, y, t});
    c_->Text(x, y, t);
  }
  int TextBredd(const std::string& t) const override { return c_->TextBredd(t); }
  int TextHojd(const std::string& t) const override { return c_->TextHojd(t); }
  int BreddPx() const override { return c_->BreddPx(); }
  int HojdPx() const override { return c_->HojdPx(); }
  double BreddMm() const override { return c_->BreddMm(); }
  double HojdMm() const override { return c_->HojdMm(); }
  rapport::Sidkanter Kanter() const override { return {}; }
  void SattFarg(std::uint32_t rgb) override {
    farg_ = rgb;
    c_->SattFarg(rgb);
  }
  void Linje(int x1, int y1, int x2, int y2, int b) override { c_->Linje(x1, y1, x2, y2, b); }
  void Cirkel(int x, int y, int r, int b, bool f) override { c_->Cirkel(x, y, r, b, f); }
  void Klipp(int x, int y, int b, int h) override { c_->Klipp(x, y, b, h); }
  void SlappKlipp() override { c_->SlappKlipp(); }
  void SattSkala(double f) override {
    skala_ = f;
    c_->SattSkala(f);
  }

  // The page holding a text that begins with `borjan`, from `fran` on; -1
  // when none does.
  int SidaMed(const std::string& borjan, int fran = 0) const {
    for (const auto& t : texter)
      if (t.sida >= fran && t.text.rfind(borjan, 0) == 0) return t.sida;
    return -1;
  }
  // A red numbered ring in the left margin beside the first text of page
  // `sida` that begins with `borjan`; false when there is none.
  bool Markera(int sida, const std::string& borjan, int nr) {
    for (const auto& t : texter) {
      if (t.sida != sida || t.text.rfind(borjan, 0) != 0) continue;
      QImage& bild = sidor[static_cast<std::size_t>(sida)];
      QPainter p(&bild);
      p.setRenderHint(QPainter::Antialiasing);
      const double mm = kDpi / 25.4;
      const QPointF mitt(7.5 * mm, t.y + 2.0 * mm);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0xC0, 0x20, 0x20));
      p.drawEllipse(mitt, 3.0 * mm, 3.0 * mm);
      QFont f(QStringLiteral("Liberation Sans"));
      f.setPixelSize(static_cast<int>(3.6 * mm));
      f.setBold(true);
      p.setFont(f);
      p.setPen(Qt::white);
      p.drawText(QRectF(mitt.x() - 3 * mm, mitt.y() - 3 * mm, 6 * mm, 6 * mm), Qt::AlignCenter,
                 QString::number(nr));
      return true;
    }
    std::fprintf(stderr, "skarmbilder: ingen text \"%s\" på sidan %d\n", borjan.c_str(), sida + 1);
    ++g_fel;
    return false;
  }
  void Spara(int sida, const QString& namn) {
    if (sida >= 0) {
      // The paper's edge, so that the page reads as a page in the text.
      QImage& bild = sidor[static_cast<std::size_t>(sida)];
      QPainter p(&bild);
      p.setPen(QPen(QColor(150, 150, 150), 2));
      p.drawRect(QRect(1, 1, bild.width() - 2, bild.height() - 2));
    }
    if (sida < 0 || !sidor[static_cast<std::size_t>(sida)].save(QDir(g_bilder).filePath(namn + QStringLiteral(".png")))) {
      std::fprintf(stderr, "skarmbilder: kan inte spara %s\n", qPrintable(namn));
      ++g_fel;
    }
  }

 private:
  void Ny() {
    c_.reset();
    const double tum = 1 / 25.4;
    QImage bild(static_cast<int>(210 * tum * kDpi), static_cast<int>(297 * tum * kDpi), QImage::Format_RGB32);
    bild.fill(Qt::white);
    bild.setDotsPerMeterX(static_cast<int>(kDpi / 0.0254));
    bild.setDotsPerMeterY(static_cast<int>(kDpi / 0.0254));
    sidor.push_back(bild);
    c_ = std::make_unique<rapport::QtCanvas>(sidor.back());
    if (!namn_.empty()) c_->SattTypsnitt(namn_, storlek_);
  }
  std::unique_ptr<rapport::QtCanvas> c_;
  std::string namn_;
  int storlek_ = 10;
  std::uint32_t farg_ = rapport::kSvart;
  double skala_ = 1;
};

// The marks of one sample page: a text it begins with, and its number.
struct Mark {
  const char* borjan;
  int nr;
};

// The report drawn as paper; the page holding `sidtext` (or the first) is
// saved as `namn` with its marks.
void Utskriftsbild(const Projektbild& bild, rapport::Rapport r, bool kbl,
                   const rapport::Utskriftsval& val, const QString& namn, const char* sidtext,
                   std::initializer_list<Mark> marken) {
  Papperssidor p;
  rapport::SkrivRapport(p, bild, r, kbl, val);
  const int sida = sidtext ? p.SidaMed(sidtext) : 0;
  if (sida < 0) {
    std::fprintf(stderr, "skarmbilder: ingen sida med \"%s\"\n", sidtext);
    ++g_fel;
    return;
  }
  for (const Mark& m : marken) p.Markera(sida, m.borjan, m.nr);
  p.Spara(sida, namn);
}

}  // namespace

// ---------------------------------------------------------------- the first network
// The tutorial's small supply network (chapter "Det första nätet"): three
// terminals, a branch and the fan, entered as the chapter tells it. The same
// numbers stand in the chapter's table.
struct Forstasektion {
  const char* start;
  const char* slut;
  const char* dim;
  float langd, flode;
  std::int16_t kod;
  float motstand;  // the terminal's own pressure drop, Pa
  const char* spjall;
  float bojar;
  const char* info;
};
constexpr Forstasektion kForstaNatet[] = {
    {"11", "10", "160", 3, 40, 2, 15, "TD-160", 1, "Don A, kontor 1"},
    {"12", "10", "160", 4, 50, 2, 15, "TD-160", 1, "Don B, kontor 2"},
    {"10", "20", "250", 6, 0, 1, 0, "", 1, ""},
    {"21", "20", "200", 5, 70, 2, 15, "TD-200", 1, "Don C, mötesrum"},
    {"20", "1", "315", 8, 0, 0, 50, "", 2, "Till aggregat (ljuddämpare)"},
};

void SkapaForstaNatet(const Projekt& p) {
  Allmanpost a = StandardAllman();
  a.Anl = "Kontor plan 1";
  a.Anl1 = "Tilluft TA1";
  a.Sign = "AB";
  a.SystemTyp = 'T';
  Sektionsfil s{Sektionspost{}};
  for (const Forstasektion& f : kForstaNatet) {
    Sektionspost x = TomSektion(0.025f);
    x.StartNr = f.start;
    x.SlutNr = f.slut;
    x.Dimension = f.dim;
    x.Langd = f.langd;
    x.Flode = f.flode;
    x.Overgkod = f.kod;
    x.Specmotst = f.motstand;
    x.Spjall = f.spjall;
    if (*f.spjall != 0) {
      x.MinStryp = 8;
      x.MaxStryp = 80;
    }
    x.CirkBoj = f.bojar;
    x.Info = f.info;
    s.push_back(x);
  }
  Projektlager().Skapa(p, a, s);
}

// The network as the chapter draws it: nodes with their numbers, the
// sections between them, each end marked with its transition code. The
// sections run level or upright, so that no text lies on a line: a level
// section has its label above and its code below, an upright one its label
// to the right and its code to the left.
QImage RitaForstaNatet() {
  QImage bild(860, 460, QImage::Format_RGB32);
  bild.fill(Qt::white);
  QPainter p(&bild);
  p.setRenderHint(QPainter::Antialiasing);
  QFont text(QStringLiteral("Liberation Sans"), 11);
  p.setFont(text);
  // Both sections into node 10 branch off the main duct, one from each side.
  const QMap<QString, QPointF> nod{{"11", {150, 60}},  {"12", {150, 360}}, {"10", {150, 210}},
                                    {"21", {450, 360}}, {"20", {450, 210}}, {"1", {750, 210}}};
  auto strak = [&](const char* a, const char* b, const QString& etikett, int kod) {
    const QPointF p1 = nod[a], p2 = nod[b];
    p.setPen(QPen(QColor(40, 70, 120), 5));
    p.drawLine(p1, p2);
    const QPointF mitt = (p1 + p2) / 2;
    const bool liggande = std::fabs(p2.x() - p1.x()) > std::fabs(p2.y() - p1.y());
    p.setPen(Qt::black);
    if (liggande)
      p.drawText(QRectF(mitt.x() - 120, mitt.y() - 30, 240, 22), Qt::AlignCenter, etikett);
    else
      p.drawText(QRectF(mitt.x() + 14, mitt.y() - 11, 240, 22), Qt::AlignLeft | Qt::AlignVCenter, etikett);
    // The code belongs to the section's end node.
    const QPointF nara = p2 + (p1 - p2) * (52.0 / std::hypot(p1.x() - p2.x(), p1.y() - p2.y()));
    const QRectF ruta = liggande ? QRectF(nara.x() - 19, nara.y() + 8, 38, 22)
                                 : QRectF(nara.x() - 52, nara.y() - 11, 38, 22);
    p.setPen(QPen(QColor(180, 60, 40), 2));
    p.setBrush(QColor(255, 240, 230));
    p.drawRoundedRect(ruta, 4, 4);
    p.drawText(ruta, Qt::AlignCenter, QStringLiteral("%1").arg(kod));
    p.setBrush(Qt::NoBrush);
  };
  strak("11", "10", QStringLiteral("11-10  Ø160  3 m  40 l/s"), 2);
  strak("12", "10", QStringLiteral("12-10  Ø160  4 m  50 l/s"), 2);
  strak("10", "20", QStringLiteral("10-20  Ø250  6 m"), 1);
  strak("21", "20", QStringLiteral("21-20  Ø200  5 m  70 l/s"), 2);
  strak("20", "1", QStringLiteral("20-1  Ø315  8 m"), 0);
  for (auto it = nod.cbegin(); it != nod.cend(); ++it) {
    const bool flakt = it.key() == QLatin1String("1");
    const bool don = it.key() == QLatin1String("11") || it.key() == QLatin1String("12") ||
                     it.key() == QLatin1String("21");
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(flakt ? QColor(220, 230, 245) : don ? QColor(230, 245, 225) : Qt::white);
    p.drawEllipse(it.value(), 24, 24);
    p.drawText(QRectF(it.value().x() - 24, it.value().y() - 24, 48, 48), Qt::AlignCenter, it.key());
    // The name below its node, or above one at the top of the drawing.
    const double y = it.value().y() < nod["10"].y() ? it.value().y() - 48 : it.value().y() + 26;
    if (flakt || don)
      p.drawText(QRectF(it.value().x() - 60, y, 120, 22), Qt::AlignCenter,
                 flakt ? QStringLiteral("Fläkt") : QStringLiteral("Don"));
  }
  p.setBrush(Qt::NoBrush);
  QFont liten(QStringLiteral("Liberation Sans"), 10);
  p.setFont(liten);
  p.setPen(QColor(180, 60, 40));
  p.drawText(QRectF(20, 420, 820, 30), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("Rutorna: sträckans övergångskod vid dess slutnod — 2 avgrening, "
                            "1 rakt igenom, 0 inget tryckfall"));
  return bild;
}

int main(int argc, char** argv) {
  // The pictures show a project in a neutral folder, "~/Projekt", whatever
  // machine the manual is built on: the temporary folder below stands in for
  // the home folder.
  QTemporaryDir hem(QDir::tempPath() + QStringLiteral("/Hem-XXXXXX"));
  if (hem.isValid()) qputenv("HOME", QFile::encodeName(hem.path()));
  QApplication app(argc, argv);
  if (argc != 4) {
    std::fputs("Användning: duktron-skarmbilder BILDKATALOG IKONKATALOG EXEMPELKATALOG\n", stderr);
    return 64;
  }
  g_bilder = QString::fromLocal8Bit(argv[1]);
  const QString ikoner = QString::fromLocal8Bit(argv[2]);
  const QString exempel = QString::fromLocal8Bit(argv[3]);
  QDir().mkpath(g_bilder);
  QDir().mkpath(ikoner);
  QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 9));

  for (int s : {16, 24, 32, 48, 64, 128, 256}) {
    if (!Programbild(s).save(QDir(ikoner).filePath(QStringLiteral("duktron-%1.png").arg(s)))) ++g_fel;
  }
  Startbild().save(QDir(g_bilder).filePath(QStringLiteral("startbild.png")));

  const QString projektmapp = QDir(hem.path()).filePath(QStringLiteral("Projekt"));
  if (!hem.isValid() || !QDir().mkpath(projektmapp) ||
      !KopieraExempel(QDir(exempel).filePath(QStringLiteral("kontor")), projektmapp, QStringLiteral("kontor")))
    return 2;
  TystaDialoger dialoger;
  Startval val;
  val.programKatalog = projektmapp;
  val.anvandarfil = QDir(projektmapp).filePath(QStringLiteral("Custom.kui"));
  val.decimalPunkt = false;
  val.argument = {QDir(projektmapp).filePath(QStringLiteral("kontor"))};
  const QString utskrift = QDir(projektmapp).filePath(QStringLiteral("utskrift.pdf"));
  val.skrivare = [utskrift] {
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    p->setOutputFormat(QPrinter::PdfFormat);
    p->setOutputFileName(utskrift);
    return p;
  };
  TForm1 f(val, dialoger);
  f.resize(1000, 660);
  f.show();
  Vanta();
  QTabWidget* sidor = f.PageControl1;
  Spara(&f, QStringLiteral("filhantering"));
  sidor->setCurrentIndex(TForm1::AllmIndata);
  Spara(&f, QStringLiteral("allmindata"));
  // The editor on the first terminal section, with its damper.
  f.Tillstand().AktStracka = 1;
  sidor->setCurrentIndex(TForm1::StrackInmatning);
  Spara(&f, QStringLiteral("strackinmatning"));
  if (auto* d = f.findChild<QDialog*>(QStringLiteral("StrakDlg"))) SparaDialog(d, QStringLiteral("sokstracka"));
  sidor->setCurrentIndex(TForm1::Kalkyl);
  Vanta();
  // The printed reports of the calculation page go to a file here.
  if (auto* grupp = Hitta<QWidget>(&f, "GroupBox16"))
    for (auto* ruta : grupp->findChildren<QAbstractButton*>()) ruta->setChecked(false);
  if (auto* b = Hitta<QAbstractButton>(&f, "Beraekna")) b->click();
  Spara(&f, QStringLiteral("berakning"));
  sidor->setCurrentIndex(TForm1::Granska);
  Spara(&f, QStringLiteral("granska_indata"));
  if (auto* b = Hitta<QAbstractButton>(&f, "ResultListButton")) b->click();
  Spara(&f, QStringLiteral("granska_resultat"));
  if (auto* b = f.findChild<QAbstractButton*>(QStringLiteral("SchemaButton"))) {
    b->click();
    Spara(&f, QStringLiteral("granska_schema"));
    b->click();
  }
  if (auto* b = Hitta<QAbstractButton>(&f, "MtrlCheckBoxVal")) {
    b->click();
    Spara(&f, QStringLiteral("granska_material"));
    b->click();
  }

  // The design checks and sizing of the calculated office: the warnings
  // under the result list, the limits dialog and the sizing proposal.
  if (auto* b = Hitta<QAbstractButton>(&f, "VarningButton")) {
    b->click();
    Spara(&f, QStringLiteral("granska_varningar"));
    b->click();
  }
  {
    Granserdialog granser(dialoger, val.decimalPunkt, &f);
    granser.Visa(f.Tillstand().Installningar);
    SparaDialog(&granser, QStringLiteral("granser"));
  }
  if (f.DimDialog()->Forbered()) SparaDialog(f.DimDialog(), QStringLiteral("dimensionera"));

  f.AboutBox()->Version->setText(QStringLiteral("Version ") + QString::fromLatin1(kProgramVersion));
  SparaDialog(f.AboutBox(), QStringLiteral("om"));
  f.ChooseDirForm()->SattKatalog(projektmapp);
  SparaDialog(f.ChooseDirForm(), QStringLiteral("raderabibl"));
  sidor->setCurrentIndex(TForm1::StrackInmatning);
  Vanta();
  SparaDialog(f.SubBox(), QStringLiteral("multistrackor"));

  // An error for the error-list window: the second section gets the start
  // number of the first.
  {
    const Projekt p = f.Tillstand().Projektet();
    auto s = LasSektionsfil(p.Sektioner());
    if (s.size() > 3) {
      s[2].StartNr = s[1].StartNr;
      s[3].Langd = -4.0f;
      SkrivSektionsfil(p.Sektioner(), s);
    }
  }
  sidor->setCurrentIndex(TForm1::Filhantering);
  Vanta();
  f.SearchFel();
  Vanta();
  SparaDialog(&f.Felfonster(), QStringLiteral("felinfo"));

  TAnvregForm anvreg(val.anvandarfil, dialoger);
  SparaDialog(&anvreg, QStringLiteral("anvreg"));
  f.hide();

  // Sample pages of the reports, on the example calculated and adapted in
  // a folder of its own; the error list is the one of the window above.
  const QString utskrifter = QDir(projektmapp).filePath(QStringLiteral("Utskrift"));
  QDir().mkpath(utskrifter);
  if (!KopieraExempel(QDir(exempel).filePath(QStringLiteral("kontor")), utskrifter,
                      QStringLiteral("kontor")))
    return 2;
  try {
    const Projekt p{Sokvag(QDir(utskrifter).filePath(QStringLiteral("kontor")))};
    Berakningsval bv;
    bv.decimalPunkt = false;
    Berakna(p, bv);
    Anpassa(p, kStandardIterationer, bv);
    const Projektbild bild = LasBild(p);
    rapport::Utskriftsval uv = rapport::UtskriftsvalFran(bild.allman, false);
    using R = rapport::Rapport;
    Utskriftsbild(bild, R::Resultat, false, uv, QStringLiteral("utskrift_resultat"), nullptr,
                  {{"RESULTAT", 1}, {"Anläggning :", 2}, {"System :", 3}, {"Sträcka", 4},
                   {"711 - 710", 5}, {"DUKTRON ver.", 6}});
    Utskriftsbild(bild, R::Resultat, false, uv, QStringLiteral("utskrift_sammanfattning"),
                  "Sammanfattning",
                  {{"Går ej:", 7}, {"Sammanfattning", 8}, {"Täthet, cirkulära", 9},
                   {"Läckage vid provtryck", 10}, {"Fläkteffekt", 11}, {"Dimensionerande väg", 12},
                   {"Kontroller av utformningen", 13}});
    Utskriftsbild(bild, R::Indata, false, uv, QStringLiteral("utskrift_indata"), nullptr,
                  {{"711 - 710", 1}, {"8 - 80", 2}, {"Rum 711 vänster", 3}});
    Utskriftsbild(bild, R::Material, false, uv, QStringLiteral("utskrift_material"), nullptr,
                  {{"Cirk", 1}, {"    Summa Cirk", 2}, {"Böjar", 3}});
    Utskriftsbild(bild, R::Flodesbalans, false, uv, QStringLiteral("utskrift_flodesbalans"), nullptr,
                  {{"StartNr", 1}, {"111", 2}, {"Summa", 3}});
    Utskriftsbild(bild, R::Schema, false, uv, QStringLiteral("utskrift_oversikt"), nullptr,
                  {{"Översikt", 1}});
    Utskriftsbild(bild, R::Schema, false, uv, QStringLiteral("utskrift_schema"), "Rad 1–",
                  {{"Fet linje", 2}, {"Rad 1–", 3}, {"forts. sida", 4}});
    const Projektbild felbild = LasBild(f.Tillstand().Projektet());
    Utskriftsbild(felbild, R::Fel, false, uv, QStringLiteral("utskrift_fel"), nullptr,
                  {{"Sträcka", 1}});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "skarmbilder: utskrifterna: %s\n", e.what());
    ++g_fel;
  }
  // ------------------------------------------------ the first network
  // The tutorial's pictures, of its own project in the same folder.
  {
    if (!RitaForstaNatet().save(QDir(g_bilder).filePath(QStringLiteral("forsta_natet.png")))) ++g_fel;
    const Projekt forsta{ui::Sokvag(QDir(projektmapp).filePath(QStringLiteral("forsta")))};
    SkapaForstaNatet(forsta);
    Startval v = val;
    v.argument = {ui::SokvagText(forsta.FilBas)};
    TForm1 g(v, dialoger);
    g.resize(1000, 660);
    g.show();
    Vanta();
    g.PageControl1->setCurrentIndex(TForm1::AllmIndata);
    Spara(&g, QStringLiteral("forsta_allmindata"));
    g.Tillstand().AktStracka = 1;
    g.PageControl1->setCurrentIndex(TForm1::StrackInmatning);
    Vanta();
    // The code field entered: the box shows the branch of section 11-10.
    if (auto* kod = Hitta<QWidget>(&g, "Overgkod")) kod->setFocus();
    Spara(&g, QStringLiteral("forsta_strackinmatning"));
    if (auto* start = Hitta<QWidget>(&g, "StartNr")) start->setFocus();
    g.PageControl1->setCurrentIndex(TForm1::Kalkyl);
    Vanta();
    if (auto* b = Hitta<QAbstractButton>(&g, "Beraekna")) b->click();
    Spara(&g, QStringLiteral("forsta_berakning"));
    g.PageControl1->setCurrentIndex(TForm1::Granska);
    Vanta();
    if (auto* b = Hitta<QAbstractButton>(&g, "ResultListButton")) b->click();
    Spara(&g, QStringLiteral("forsta_resultat"));
    g.hide();
  }
  return g_fel == 0 ? 0 : 1;
}
