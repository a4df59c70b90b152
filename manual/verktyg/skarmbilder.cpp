// Takes the manual's pictures: every page of the main window on the office
// example, the dialogs, the start-up picture, and the program icon in the
// sizes a desktop asks for. Runs offscreen during the build.
//
//   duktron-skarmbilder BILDKATALOG IKONKATALOG EXEMPELKATALOG
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "data/filer.h"
#include "data/programversion.h"
#include "actions/projektlager.h"
#include "ui/anvregform.h"
#include "ui/bilder.h"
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

}  // namespace

int main(int argc, char** argv) {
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

  QTemporaryDir tmp(QDir::tempPath() + QStringLiteral("/Projekt-XXXXXX"));
  if (!tmp.isValid() || !KopieraExempel(QDir(exempel).filePath(QStringLiteral("kontor")), tmp.path(),
                                        QStringLiteral("kontor")))
    return 2;
  TystaDialoger dialoger;
  Startval val;
  val.programKatalog = tmp.path();
  val.anvandarfil = QDir(tmp.path()).filePath(QStringLiteral("Custom.kui"));
  val.decimalPunkt = false;
  val.argument = {QDir(tmp.path()).filePath(QStringLiteral("kontor"))};
  const QString utskrift = QDir(tmp.path()).filePath(QStringLiteral("utskrift.pdf"));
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

  f.AboutBox()->Version->setText(QStringLiteral("Version ") + QString::fromLatin1(kProgramVersion));
  SparaDialog(f.AboutBox(), QStringLiteral("om"));
  f.ChooseDirForm()->SattKatalog(tmp.path());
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
  return g_fel == 0 ? 0 : 1;
}
