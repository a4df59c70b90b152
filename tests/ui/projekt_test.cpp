// Project actions of the window through the project store: a project is
// chosen only when it is wholly open or wholly made, damaged files are named,
// save as is one step, dates come from the clock; and the pages' share of
// the section editor and the review grid.
#include <QAbstractProxyModel>
#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QTreeView>

#include "data/klocka.h"
#include "fonsterhjalp.h"
#include "ui/granska.h"
#include "ui/listningsmodell.h"
#include "ui/strackinmatning.h"
#include "ui/tsplashform.h"

using namespace duktron;
using namespace duktron::test;
using ui::Ikon;
using ui::Svar;

namespace {

Allmanpost Projektdata() {
  Allmanpost a = StandardAllman();
  a.Anl = "Kontorshus A";
  a.SystemTyp = 'T';
  a.Datum = "2024-03-01";
  return a;
}

bool Finns(const QString& fil) { return QFile::exists(fil); }

bool ProjektkommandonPa(const Miljo& m) {
  return m.Hitta<QPushButton>("SaveAsButton")->isEnabled() &&
         m.Hitta<QAction>("MenuSparaSom")->isEnabled();
}

}  // namespace

class ProjektTest : public QObject {
  Q_OBJECT
 private slots:
  void nyttProjektUtanTalSkaparIngenting_data();
  void nyttProjektUtanTalSkaparIngenting();
  void skadadAllmanFilNamnges_data();
  void skadadAllmanFilNamnges();
  void sparaSomEttSteg();
  void datumFranKlockan();
  void raderaDialogensKnapp();
  void strackornasBlankettOchLaddning();
  void blankSektionSkrivsEllerInte();
  void granskningsrutnatetToms();
  void listningsmodellen();
  void startbildenStangsForeMeddelande();
  void standarddialogernaPaSvenska();
  void dokumentetsOppnare_data();
  void dokumentetsOppnare();
  void fildialogensTexterOchKolumner();
  void versionOchHjalpUtanSkarm_data();
  void versionOchHjalpUtanSkarm();
  void andratAvAnnatProgram_data();
  void andratAvAnnatProgram();
  void sektionAndradAvAnnatProgram_data();
  void sektionAndradAvAnnatProgram();
  void kortareNatUnderRedigering();
};

void ProjektTest::nyttProjektUtanTalSkaparIngenting_data() {
  QTest::addColumn<QString>("falt");
  QTest::addColumn<QString>("text");
  QTest::newRow("ytråhet kanal") << QStringLiteral("YtrahetKanal") << QStringLiteral("abc");
  QTest::newRow("lufttemperatur") << QStringLiteral("LuftTemp") << QStringLiteral("x");
  // What the record would hold as something else, or a terminal would obey.
  QTest::newRow("sluttryck blir 0") << QStringLiteral("SlutTryck") << QStringLiteral("1e-50");
  QTest::newRow("anläggning med tabb") << QStringLiteral("Anl") << QStringLiteral("Plan\t3");
}

void ProjektTest::nyttProjektUtanTalSkaparIngenting() {
  QFETCH(QString, falt);
  QFETCH(QString, text);
  Miljo m;
  const QString oppet = SkrivProjekt(m.Projektfil("oppet"), Projektdata());
  TForm1& f = m.Starta({oppet});
  m.Hitta<QLineEdit>(falt)->setText(text);
  f.Tillstand().SkallSparas = false;  // typed after the last store: nothing to store
  const auto fore = Bytes(oppet + ".kd1");

  const QString bas = m.Projektfil("nytt");
  m.dialoger.ValjFil(bas + ".kd1");
  m.Hitta<QPushButton>("NyFilButton")->click();

  // Neither file, and no project chosen with its commands.
  QVERIFY(!Finns(bas + ".kd1"));
  QVERIFY(!Finns(bas + ".kd2"));
  QCOMPARE(QDir(m.projekt.path()).entryList(QDir::Files),
           (QStringList{"oppet.kd1", "oppet.kd2"}));
  QCOMPARE(m.dialoger.meddelanden.size(), size_t(1));
  QCOMPARE(m.dialoger.meddelanden[0].ikon, Ikon::Fel);
  QVERIFY(!f.Tillstand().FilVald);
  QVERIFY(f.Tillstand().FilBas.isEmpty());
  QVERIFY(!ProjektkommandonPa(m));
  QCOMPARE(m.Hitta<QLabel>("Sokvag")->text(), QStringLiteral("..."));
  // The project that was open is as it was.
  QCOMPARE(Bytes(oppet + ".kd1"), fore);

  // Corrected, the same name makes the project.
  m.Hitta<QLineEdit>(falt)->setText(falt == "LuftTemp" ? QStringLiteral("20") : QStringLiteral("0.025"));
  m.dialoger.Glom();
  m.dialoger.ValjFil(bas + ".kd1");
  m.Hitta<QPushButton>("NyFilButton")->click();
  QVERIFY(m.dialoger.meddelanden.empty());
  QVERIFY(Finns(bas + ".kd1") && Finns(bas + ".kd2"));
  QVERIFY(f.Tillstand().FilVald);
  QVERIFY(ProjektkommandonPa(m));
}

void ProjektTest::skadadAllmanFilNamnges_data() {
  QTest::addColumn<int>("storlek");
  QTest::addColumn<bool>("somArgument");
  QTest::newRow("40 byte, menyn") << 40 << false;
  QTest::newRow("100 byte, menyn") << 100 << false;
  QTest::newRow("100 byte, kommandoraden") << 100 << true;
}

void ProjektTest::skadadAllmanFilNamnges() {
  QFETCH(int, storlek);
  QFETCH(bool, somArgument);
  Miljo m;
  const QString bas = SkrivProjekt(m.Projektfil("skadad"), Projektdata(), 2);
  QFile::resize(bas + ".kd1", storlek);
  const auto kd1 = Bytes(bas + ".kd1");
  const auto kd2 = Bytes(bas + ".kd2");
  if (somArgument) {
    m.Starta({bas});
  } else {
    m.Starta();
    m.dialoger.ValjFil(bas + ".kd1");
    m.Hitta<QAction>("MenuOppna")->trigger();
  }
  QCOMPARE(m.dialoger.meddelanden.size(), size_t(1));
  const auto& med = m.dialoger.meddelanden[0];
  QCOMPARE(med.ikon, Ikon::Fel);
  QVERIFY2(med.text.contains(QStringLiteral("skadad")), qPrintable(med.text));
  QVERIFY2(med.text.contains(bas + ".kd1"), qPrintable(med.text));
  QVERIFY(!med.text.contains(QStringLiteral("programversion")));
  QVERIFY(!m.fonster->Tillstand().FilVald);
  QVERIFY(!ProjektkommandonPa(m));
  QCOMPARE(Bytes(bas + ".kd1"), kd1);
  QCOMPARE(Bytes(bas + ".kd2"), kd2);
}

void ProjektTest::sparaSomEttSteg() {
  Miljo m;
  const QString bas = SkrivProjekt(m.Projektfil("original"), Projektdata(), 3);
  TForm1& f = m.Starta({bas});
  // The new section file cannot be written (a folder has its name): the new
  // general file must not be left behind without it.
  const QString kopia = m.Projektfil("kopia");
  QVERIFY(QDir(m.projekt.path()).mkdir(QStringLiteral("kopia.kd2")));
  // The folder is what stands under that name: asked about, and replacing
  // it is what fails.
  m.dialoger.ValjFil(kopia + ".kd1");
  m.dialoger.Svara(Svar::Ja);
  m.Hitta<QPushButton>("SaveAsButton")->click();
  QCOMPARE(m.dialoger.meddelanden.size(), size_t(2));
  QCOMPARE(m.dialoger.meddelanden[0].ikon, Ikon::Fraga);
  QCOMPARE(m.dialoger.meddelanden[1].ikon, Ikon::Fel);
  QVERIFY(!Finns(kopia + ".kd1"));
  QCOMPARE(f.Tillstand().FilBas, bas);
  QCOMPARE(m.Hitta<QLabel>("Sokvag")->text(), QDir::toNativeSeparators(bas));
}

void ProjektTest::datumFranKlockan() {
  const FastKlocka klocka(Datum{2031, 5, 17});
  Miljo m;
  const QString gammal = SkrivProjekt(m.Projektfil("gammal"), Projektdata());
  ui::Startval val;
  val.programKatalog = m.program.path();
  val.klocka = &klocka;
  m.fonster = std::make_unique<TForm1>(val, m.dialoger);
  m.fonster->show();
  TForm1& f = *m.fonster;

  const QString ny = m.Projektfil("ny");
  m.dialoger.ValjFil(ny + ".kd1");
  m.Hitta<QPushButton>("NyFilButton")->click();
  QCOMPARE(LasAllman(ui::Sokvag(ny + ".kd1")).Datum, std::string("2031-05-17"));
  QCOMPARE(m.Hitta<QLineEdit>("Datum")->text(), QStringLiteral("2031-05-17"));

  // A project of an earlier run gets the clock's day as revision date.
  m.dialoger.ValjFil(gammal + ".kd1");
  m.Hitta<QPushButton>("NyFilButton")->click();
  m.BytSida(TForm1::AllmIndata);
  m.Hitta<QLineEdit>("Anl")->setText(QStringLiteral("Ändrad"));
  m.BytSida(TForm1::Filhantering);
  QCOMPARE(LasAllman(ui::Sokvag(gammal + ".kd1")).RevDatum, std::string("2031-05-17"));
  QCOMPARE(f.Tillstand().FilBas, gammal);
  QVERIFY(m.dialoger.meddelanden.empty());
}

void ProjektTest::raderaDialogensKnapp() {
  Miljo m;
  m.Starta();
  m.dialoger.AvbrytFilval();
  m.Hitta<QPushButton>("RaderaFilButton")->click();
  QCOMPARE(m.dialoger.filfragor.back().fraga.knapp, QStringLiteral("&Radera"));
  // The project dialog keeps its own.
  m.dialoger.AvbrytFilval();
  m.Hitta<QPushButton>("NyFilButton")->click();
  QCOMPARE(m.dialoger.filfragor.back().fraga.knapp, QString());
}

void ProjektTest::strackornasBlankettOchLaddning() {
  Miljo m;
  const QString bas = SkrivProjekt(m.Projektfil("proj"), Projektdata(), 3);
  TForm1& f = m.Starta({bas});
  ui::StrackInmatningSida* sida = f.Strack();
  // Entering the page loads the last section and shows its number.
  f.Tillstand().SkallSparas = true;
  m.BytSida(TForm1::StrackInmatning);
  QVERIFY(m.dialoger.meddelanden.empty());
  QCOMPARE(sida->Falt("StartNr"), QStringLiteral("4"));
  QCOMPARE(sida->Falt("SlutNr"), QStringLiteral("3"));
  QCOMPARE(sida->StrackNr->text(), QStringLiteral("3"));
  QVERIFY(!f.Tillstand().SkallSparas);
  QVERIFY(sida->Post() == LasSektionsfil(ui::Sokvag(bas + ".kd2"))[3]);

  // Blanked: texts empty, numbers 0, the project's duct roughness, factor 1.
  sida->Blanka(QStringLiteral("0,030"));
  QCOMPARE(sida->Falt("StartNr"), QString());
  QCOMPARE(sida->Falt("Langd"), QStringLiteral("0"));
  QCOMPARE(sida->Falt("CrdBoj90"), QStringLiteral("0"));
  QCOMPARE(sida->Falt("RedFakt"), QStringLiteral("1"));
  QVERIFY(sida->Post() == TomSektion(0.030f));
  sida->SattFalt(QStringLiteral("Langd"), QStringLiteral("tolv"));
  QVERIFY_THROWS_EXCEPTION(KonverteringsFel, sida->Post());
}

void ProjektTest::blankSektionSkrivsEllerInte() {
  Miljo m;
  const QString bas = SkrivProjekt(m.Projektfil("proj"), Projektdata(), 1);
  TForm1& f = m.Starta({bas});
  // Blanking the editor is the page's alone: the file stays as it was
  // (a new section is the project store's, with its own test).
  const auto fore = Bytes(bas + ".kd2");
  f.Tillstand().AktStracka = 3;
  f.NollstaelBlanket();
  QCOMPARE(f.Strack()->Falt("StartNr"), QString());
  QCOMPARE(f.Strack()->Falt("RedFakt"), QStringLiteral("1"));
  m.Hitta<QLineEdit>("YtrahetKanal")->setText(QStringLiteral("abc"));
  f.Tillstand().AktStracka = 1;
  f.NollstaelBlanket();
  QCOMPARE(Bytes(bas + ".kd2"), fore);
}

void ProjektTest::granskningsrutnatetToms() {
  Miljo m;
  const QString bas = SkrivProjekt(m.Projektfil("proj"), Projektdata(), 3);
  TForm1& f = m.Starta({bas});
  ui::Listningsmodell* modell = f.Gransk()->Modell;
  m.BytSida(TForm1::Granska);
  QCOMPARE(modell->Rader(), 2 * 4 + 2);
  // Deleting the open project empties the grid; its heads stay.
  m.dialoger.ValjFil(bas + ".kd1");
  m.dialoger.Svara(Svar::Ja);
  m.Hitta<QPushButton>("RaderaFilButton")->click();
  QCOMPARE(modell->rowCount(), 1);
  QCOMPARE(modell->Rader(), 4);
  QCOMPARE(modell->columnCount(), 12);
  QCOMPARE(modell->data(modell->index(0, 0)).toString(), QString());
  QCOMPARE(modell->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Längd\n\nm"));
}

void ProjektTest::listningsmodellen() {
  Listning l;
  l.kolumner = 2;
  l.rubriker = {{"Sträcka", "Flöde"}, {"", "l/s"}};
  l.rader = {{"2 - 1", "120"}, {"", ""}};
  l.index = {7, 7};
  ui::Listningsmodell modell;
  modell.SattJustering(1, Qt::AlignRight | Qt::AlignVCenter);
  modell.Satt(l);
  // The head rows are the header, their lines one under the other.
  QCOMPARE(modell.rowCount(), 2);
  QCOMPARE(modell.columnCount(), 2);
  QCOMPARE(modell.Rader(), 4);
  QCOMPARE(modell.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Sträcka\n"));
  QCOMPARE(modell.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Flöde\nl/s"));
  QCOMPARE(modell.data(modell.index(0, 1)).toString(), QStringLiteral("120"));
  QCOMPARE(modell.Cell(2, 0), QStringLiteral("2 - 1"));
  QCOMPARE(modell.Cell(9, 0), QString());
  QCOMPARE(modell.Post(3), 7);
  QCOMPARE(modell.Post(0), 0);
  QVERIFY(!modell.data(modell.index(2, 0)).isValid());
  QCOMPARE(modell.data(modell.index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>(),
           Qt::AlignRight | Qt::AlignVCenter);
  QCOMPARE(modell.headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
           Qt::AlignRight | Qt::AlignVCenter);
  modell.Tom();
  QCOMPARE(modell.Rader(), 3);
  QCOMPARE(modell.Cell(0, 0), QStringLiteral("Sträcka"));
  QCOMPARE(modell.Cell(2, 0), QString());
}

void ProjektTest::startbildenStangsForeMeddelande() {
  ui::TSplashForm splash;
  splash.show();
  ui::QtDialoger dialoger;
  dialoger.SattForeForstaFragan([&] { splash.close(); });
  bool synligUnder = true;
  QTimer::singleShot(0, [&] {
    synligUnder = splash.isVisible();
    if (auto* ruta = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) ruta->accept();
  });
  dialoger.Visa(QStringLiteral("Filen är skadad"));
  QVERIFY(!synligUnder);
}

// A document is opened by xdg-open; its exit code tells whether a program
// took it. Here a stand-in of ours answers in its place.
void ProjektTest::dokumentetsOppnare_data() {
  QTest::addColumn<QString>("skript");  // empty: no xdg-open at all
  QTest::addColumn<bool>("misslyckat");
  QTest::newRow("ett program tog den") << QStringLiteral("exit 0") << false;
  QTest::newRow("inget program för pdf") << QStringLiteral("exit 3") << true;
  QTest::newRow("xdg-open saknas") << QString() << true;
}

void ProjektTest::dokumentetsOppnare() {
  QFETCH(QString, skript);
  QFETCH(bool, misslyckat);
  QTemporaryDir katalog;
  const QString logg = katalog.filePath(QStringLiteral("argument"));
  if (!skript.isEmpty()) {
    QFile f(katalog.filePath(QStringLiteral("xdg-open")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n%2\n").arg(logg, skript).toUtf8());
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", katalog.path().toLocal8Bit());
  ui::QtDialoger dialoger;
  int misslyckanden = 0;
  const QString dokument = katalog.filePath(QStringLiteral("manual med 'blanka' & $tecken.pdf"));
  QVERIFY(dialoger.OppnaDokument(dokument, [&] { ++misslyckanden; }));
  qputenv("PATH", path);
  // The stand-in is done when it has written its argument, or never starts.
  if (!skript.isEmpty()) QTRY_VERIFY(QFile::exists(logg));
  QTest::qWait(200);
  QCOMPARE(misslyckanden, misslyckat ? 1 : 0);
  if (!skript.isEmpty()) {
    QFile f(logg);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(f.readAll()), dokument);  // one argument, untouched by a shell
  }
}

void ProjektTest::standarddialogernaPaSvenska() {
  QVERIFY(ui::InstalleraQtsSvenska());
  // The file dialog's columns.
  QCOMPARE(QCoreApplication::translate("QFileSystemModel", "Name"), QStringLiteral("Namn"));
  QCOMPARE(QCoreApplication::translate("QFileSystemModel", "Size"), QStringLiteral("Storlek"));
}

void ProjektTest::fildialogensTexterOchKolumner() {
  QTemporaryDir katalog;
  const QString bas = SkrivProjekt(katalog.filePath(QStringLiteral("proj")), Projektdata());
  ui::QtDialoger dialoger;
  ui::Filfraga fraga;
  fraga.titel = QStringLiteral("Radera");
  fraga.filter = QStringLiteral("Duktrondatafiler (*.kd1)|*.kd1|Alla filer (*.*)|*.*");
  fraga.katalog = katalog.path();
  fraga.masteFinnas = true;
  fraga.knapp = QStringLiteral("&Radera");
  QStringList texter;
  QString storlek;
  bool helaKolumner = false;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (d == nullptr) return;
    for (auto roll : {QFileDialog::Accept, QFileDialog::FileType, QFileDialog::FileName, QFileDialog::Reject})
      texter << d->labelText(roll);
    for (int k = 1; k < 4; ++k) texter << d->proxyModel()->headerData(k, Qt::Horizontal).toString();
    auto* vy = d->findChild<QTreeView*>(QStringLiteral("treeView"));
    helaKolumner = vy != nullptr && vy->header()->sectionResizeMode(1) == QHeaderView::ResizeToContents;
    // The folder is read in the background; the size shows once it is.
    for (int i = 0; vy != nullptr && i < 250 && vy->model()->rowCount(vy->rootIndex()) == 0; ++i)
      QTest::qWait(20);
    if (vy != nullptr) storlek = vy->model()->data(vy->model()->index(0, 1, vy->rootIndex())).toString();
    d->reject();
  });
  QVERIFY(!dialoger.ValjOppnaFil(fraga));
  QCOMPARE(texter, (QStringList{"&Radera", "Filtyp:", "Fil&namn:", "Avbryt", "Storlek", "Typ", "Ändrad"}));
  QVERIFY(helaKolumner);
  QCOMPARE(storlek, QStringLiteral("289 byte"));
  QVERIFY(Finns(bas + ".kd1"));
}

void ProjektTest::versionOchHjalpUtanSkarm_data() {
  QTest::addColumn<QStringList>("argument");
  QTest::addColumn<int>("slutkod");
  QTest::addColumn<QString>("utskrift");
  QTest::newRow("--version") << QStringList{"--version"} << 0 << QStringLiteral("DUKTRON 2.17\n");
  QTest::newRow("--help") << QStringList{"--help"} << 0 << QStringLiteral("Användning: duktron");
  QTest::newRow("okänt val") << QStringList{"--nytt"} << 64 << QStringLiteral("Användning: duktron");
  QTest::newRow("okänt efter projekt") << QStringList{"proj", "-x"} << 64 << QStringLiteral("okänt val -x");
}

void ProjektTest::versionOchHjalpUtanSkarm() {
  QFETCH(QStringList, argument);
  QFETCH(int, slutkod);
  QFETCH(QString, utskrift);
  QTemporaryDir katalog;
  QProcess program;
  // No display at all: the answer may not need the window system.
  QProcessEnvironment miljo = QProcessEnvironment::systemEnvironment();
  miljo.remove(QStringLiteral("DISPLAY"));
  miljo.remove(QStringLiteral("WAYLAND_DISPLAY"));
  miljo.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  program.setProcessEnvironment(miljo);
  program.setWorkingDirectory(katalog.path());
  program.start(QStringLiteral(DUKTRON_PROGRAM), argument);
  QVERIFY(program.waitForFinished(30000));
  QCOMPARE(program.exitStatus(), QProcess::NormalExit);
  QCOMPARE(program.exitCode(), slutkod);
  const QString ut = QString::fromUtf8(slutkod == 0 ? program.readAllStandardOutput()
                                                    : program.readAllStandardError());
  QVERIFY2(ut.startsWith(utskrift) || ut.contains(utskrift), qPrintable(ut));
  // Nothing was made in the folder it ran in.
  QCOMPARE(QDir(katalog.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// Another program stores the project while the window has it open: the
// window's next store asks first. Ja stores the page over the change; Nej
// stores nothing and shows the project as it now is.
void ProjektTest::andratAvAnnatProgram_data() {
  QTest::addColumn<bool>("skrivOver");
  QTest::newRow("ja") << true;
  QTest::newRow("nej") << false;
}

void ProjektTest::andratAvAnnatProgram() {
  QFETCH(bool, skrivOver);
  Miljo m;
  const QString bas = SkrivProjekt(m.Projektfil("proj"), Projektdata());
  m.Starta({bas});
  m.BytSida(TForm1::AllmIndata);
  m.Hitta<QLineEdit>("Anl")->setText(QStringLiteral("Fönstrets"));

  // The other program writes a new file and renames it into place.
  Allmanpost annan = Projektdata();
  annan.Anl = "Det andra programmets";
  const QString ny = bas + ".annat";
  SkrivAllman(ui::Sokvag(ny), annan);
  QVERIFY(QFile::remove(bas + ".kd1"));
  QVERIFY(QFile::rename(ny, bas + ".kd1"));

  m.dialoger.Svara(skrivOver ? Svar::Ja : Svar::Nej);
  m.BytSida(TForm1::Filhantering);
  QCOMPARE(m.dialoger.meddelanden.size(), size_t(1));
  QVERIFY(m.dialoger.meddelanden[0].text.contains(bas + ".kd1"));
  QVERIFY(m.dialoger.meddelanden[0].text.contains(QStringLiteral("annat program")));
  const std::string vantat = skrivOver ? "Fönstrets" : "Det andra programmets";
  QCOMPARE(LasAllman(ui::Sokvag(bas + ".kd1")).Anl, vantat);
  QCOMPARE(m.Hitta<QLineEdit>("Anl")->text(), QString::fromStdString(vantat));

  // The window's own store is not another program's: no second question.
  m.dialoger.Glom();
  m.BytSida(TForm1::AllmIndata);
  m.Hitta<QLineEdit>("Anl")->setText(QStringLiteral("Igen"));
  m.BytSida(TForm1::Filhantering);
  QVERIFY(m.dialoger.meddelanden.empty());
  QCOMPARE(LasAllman(ui::Sokvag(bas + ".kd1")).Anl, std::string("Igen"));
}

// The same for the section editor: another program replaced the network
// while a section was being edited. Ja stores the section into the new
// network; Nej leaves the other program's file and shows its section.
void ProjektTest::sektionAndradAvAnnatProgram_data() { andratAvAnnatProgram_data(); }

void ProjektTest::sektionAndradAvAnnatProgram() {
  QFETCH(bool, skrivOver);
  Miljo m;
  const QString bas = SkrivProjekt(m.Projektfil("proj"), Projektdata(), 3);
  TForm1& f = m.Starta({bas});
  m.BytSida(TForm1::StrackInmatning);
  QCOMPARE(f.Tillstand().AktStracka, 3);
  f.Strack()->SattFalt(QStringLiteral("Info"), QStringLiteral("Fönstrets"));
  f.Tillstand().SkallSparas = true;

  Sektionsfil annan = LasSektionsfil(ui::Sokvag(bas + ".kd2"));
  for (std::size_t i = 1; i < annan.size(); ++i) annan[i].Info = "Det andra programmets";
  const QString ny = bas + ".annat";
  SkrivSektionsfil(ui::Sokvag(ny), annan);
  const auto andras = Bytes(ny);
  QVERIFY(QFile::remove(bas + ".kd2"));
  QVERIFY(QFile::rename(ny, bas + ".kd2"));

  m.dialoger.Svara(skrivOver ? Svar::Ja : Svar::Nej);
  m.BytSida(TForm1::Filhantering);
  QCOMPARE(m.dialoger.meddelanden.size(), size_t(1));
  QVERIFY(m.dialoger.meddelanden[0].text.contains(bas + ".kd2"));
  const Sektionsfil nu = LasSektionsfil(ui::Sokvag(bas + ".kd2"));
  if (skrivOver) {
    QCOMPARE(nu[3].Info, std::string("Fönstrets"));
    QCOMPARE(nu[2].Info, std::string("Det andra programmets"));
  } else {
    QCOMPARE(Bytes(bas + ".kd2"), andras);
    QCOMPARE(f.Strack()->Falt("Info"), QStringLiteral("Det andra programmets"));
  }

  // The window's own stores after that ask nothing.
  m.dialoger.Glom();
  m.BytSida(TForm1::StrackInmatning);
  f.Strack()->SattFalt(QStringLiteral("Info"), QStringLiteral("Igen"));
  f.Tillstand().SkallSparas = true;
  m.BytSida(TForm1::Filhantering);
  QVERIFY(m.dialoger.meddelanden.empty());
  QCOMPARE(LasSektionsfil(ui::Sokvag(bas + ".kd2"))[3].Info, std::string("Igen"));
}

// Another program left fewer sections than the number being edited, and the
// designer stores over its change: the section goes behind the last one, and
// the next step stores nothing more and asks nothing.
void ProjektTest::kortareNatUnderRedigering() {
  Miljo m;
  const QString bas = SkrivProjekt(m.Projektfil("proj"), Projektdata(), 5);
  TForm1& f = m.Starta({bas});
  m.BytSida(TForm1::StrackInmatning);
  QCOMPARE(f.Tillstand().AktStracka, 5);
  f.Strack()->SattFalt(QStringLiteral("Info"), QStringLiteral("Fönstrets"));
  f.Tillstand().SkallSparas = true;

  Sektionsfil kort = LasSektionsfil(ui::Sokvag(bas + ".kd2"));
  kort.resize(3);  // record 0 and two sections
  const QString ny = bas + ".annat";
  SkrivSektionsfil(ui::Sokvag(ny), kort);
  QVERIFY(QFile::remove(bas + ".kd2"));
  QVERIFY(QFile::rename(ny, bas + ".kd2"));

  m.dialoger.Svara(Svar::Ja);
  m.BytSida(TForm1::Filhantering);
  QCOMPARE(m.dialoger.meddelanden.size(), size_t(1));  // the question, no error
  const Sektionsfil nu = LasSektionsfil(ui::Sokvag(bas + ".kd2"));
  QCOMPARE(nu.size(), size_t(4));
  QCOMPARE(nu[3].Info, std::string("Fönstrets"));
  QCOMPARE(f.Tillstand().AktStracka, 3);
  QCOMPARE(f.Tillstand().SistaStracka, 3);
  QCOMPARE(f.Strack()->StrackNr->text(), QStringLiteral("3"));

  m.dialoger.Glom();
  m.BytSida(TForm1::StrackInmatning);
  m.BytSida(TForm1::Kalkyl);
  QVERIFY(m.dialoger.meddelanden.empty());
}

QTEST_MAIN(ProjektTest)
#include "projekt_test.moc"
