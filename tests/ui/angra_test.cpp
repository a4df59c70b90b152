// Undo and redo in the window: every kind of stored change goes back to the
// very bytes it started from (and forward again), the history outlives page
// changes and goes with the project, another program's change stops it, and
// Ctrl+Z in a field undoes the field's own typing first.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <filesystem>
#include <functional>
#include <optional>

#include "actions/angra.h"
#include "actions/dimensionering_atgard.h"
#include "actions/projektlager.h"
#include "fonsterhjalp.h"
#include "ui/allmindata.h"
#include "ui/kalkyl.h"
#include "ui/strackinmatning.h"
#include "ui/subrutin.h"

using namespace duktron;
using namespace duktron::test;
using ui::Svar;

namespace fs = std::filesystem;

namespace {

using Filer = std::vector<std::optional<std::vector<std::uint8_t>>>;

Projekt Proj(const QString& bas) { return Projekt{ui::Sokvag(bas)}; }

// Every file an undo restores, as it is on disk.
Filer Las(const QString& bas) {
  Filer ut;
  for (const fs::path& f : AngraFiler(Proj(bas)))
    ut.push_back(fs::exists(f) ? std::optional(LasBytes(f)) : std::nullopt);
  return ut;
}

// The office example, calculated: results, material list and all.
QString Kontor(const Miljo& m, const char* namn = "kontor") {
  const fs::path fran = fs::path(DUKTRON_KALLKOD) / "examples" / "kontor" / "kontor";
  const QString bas = m.Projektfil(QString::fromLatin1(namn));
  for (const char* ext : {".kd1", ".kd2", ".kmd"})
    fs::copy_file(fran.string() + ext, ui::Sokvag(bas).string() + ext);
  return bas;
}

TForm1& Oppna(Miljo& m, const QString& bas) {
  TForm1& f = m.Starta({bas});
  f.activateWindow();
  if (!QTest::qWaitForWindowActive(&f)) qFatal("fönstret blev inte aktivt");
  m.dialoger.Glom();
  return f;
}

QAction* Angra(const Miljo& m) { return m.Hitta<QAction>("MenuAngra"); }
QAction* GorOm(const Miljo& m) { return m.Hitta<QAction>("MenuGorOm"); }

}  // namespace

class AngraTest : public QObject {
  Q_OBJECT
 private slots:
  void varjeSlagTillbakaBytForByte_data();
  void varjeSlagTillbakaBytForByte();
  void berakningenAngrasMedAndringen();
  void historikenOverleverSidbyteOchGarMedProjektet();
  void annatProgramStopparAngra();
  void ctrlZIFaltetAngrarFaltetForst();
};

void AngraTest::varjeSlagTillbakaBytForByte_data() {
  QTest::addColumn<QString>("slag");
  QTest::addColumn<QString>("text");
  for (const char* slag : {"sträcka", "ny sträcka", "radera", "multikopiering", "inkopiering",
                           "import", "allmänna indata", "dimensionering", "böjar per vinkel"})
    QTest::newRow(slag) << QString::fromUtf8(slag) << QString();
}

void AngraTest::varjeSlagTillbakaBytForByte() {
  QFETCH(QString, slag);
  Miljo m;
  const QString bas = Kontor(m);
  const QString annan = Kontor(m, "annan");
  TForm1& f = Oppna(m, bas);
  const Filer fore = Las(bas);
  QVERIFY(!Angra(m)->isEnabled());

  QString vantad;  // how the step is named
  if (slag == "sträcka") {
    m.BytSida(TForm1::StrackInmatning);
    f.Strack()->Langd->setText(QStringLiteral("13.5"));
    f.Strack()->BlaeddraDown->click();
    vantad = QStringLiteral("Ändring av sträcka 49 (100 - 1)");
  } else if (slag == "ny sträcka") {
    m.BytSida(TForm1::StrackInmatning);
    f.Strack()->NyStracka->click();
    QCOMPARE(f.Tillstand().SistaStracka, 50);
    vantad = QStringLiteral("Ny sträcka");
  } else if (slag == "radera") {
    m.BytSida(TForm1::StrackInmatning);
    m.dialoger.Svara(Svar::Ja);
    f.Strack()->RaderaButton->click();
    QCOMPARE(f.Tillstand().SistaStracka, 48);
    vantad = QStringLiteral("Radering av sträcka 49 (100 - 1)");
  } else if (slag == "multikopiering") {
    ui::TSubBox& d = *f.SubBox();
    m.dialoger.HanteraDialog([&](QDialog&) {
      d.Bokstav->setText(QStringLiteral("B"));
      d.StartNr->setText(QStringLiteral("711"));
      d.SlutNr->setText(QStringLiteral("700"));
      d.AnslPunkt->setText(QStringLiteral("600"));
      d.BitBtn1->click();
      return d.result();
    });
    f.SubRutinButtonClick();
    QVERIFY(f.Tillstand().SistaStracka > 49);
    vantad = QStringLiteral("Multikopiering 711 - 700 med märkning B");
  } else if (slag == "inkopiering") {
    f.SubBox()->Bokstav->setText(QStringLiteral("K"));
    m.dialoger.ValjFil(annan + QStringLiteral(".kd1"));
    f.KopieraInFilClick();
    QCOMPARE(f.Tillstand().SistaStracka, 98);
    vantad = QStringLiteral("Inkopiering av annan");
  } else if (slag == "import") {
    // The same network back, in a new order: the results go.
    const QString csv = m.Projektfil("kontor.csv");
    fs::copy_file(fs::path(DUKTRON_KALLKOD) / "examples" / "kontor" / "kontor.csv", ui::Sokvag(csv));
    m.dialoger.ValjFil(csv);
    m.dialoger.Svara(Svar::Ja);
    m.Hitta<QAction>("MenuImporteraCsv")->trigger();
    vantad = QStringLiteral("Import av kontor.csv");
  } else if (slag == "allmänna indata") {
    m.BytSida(TForm1::AllmIndata);
    f.Allm()->SlutTryck->setText(QStringLiteral("60"));
    m.BytSida(TForm1::Filhantering);
    vantad = QStringLiteral("Ändring av allmänna indata");
  } else if (slag == "dimensionering") {
    // The sizing dialog stores through the same door as every page.
    const Dimensionering d = Foresla(Proj(bas), ProjektetsDimensioneringsval(f.Tillstand().Installningar));
    QVERIFY(d.forslag.has_value());
    const auto valda = AndradeSektioner(*d.forslag);
    QVERIFY(!valda.empty());
    f.Andring(QStringLiteral("Dimensionering"), [&] { TillampaDimensioner(Proj(bas), *d.forslag, valda); });
    vantad = QStringLiteral("Dimensionering");
  } else if (slag == "böjar per vinkel") {
    auto s = LasSektionsfil(Proj(bas).Sektioner());
    s[2].CrdBoj90 = 1;
    SkrivSektionsfil(Proj(bas).Sektioner(), s);
    f.Tillstand().Sedd = Stampla(Proj(bas));
    const Filer utan = Las(bas);
    m.BytSida(TForm1::AllmIndata);
    f.Allm()->BendDetaljVal->setChecked(true);
    m.dialoger.Svara(Svar::Ja);
    m.dialoger.Svara(Svar::Ja);
    f.Allm()->BendDetaljVal->click();
    QVERIFY(!f.Allm()->BendDetaljVal->isChecked());
    QCOMPARE(LasSektionsfil(Proj(bas).Sektioner())[2].CrdBoj90, std::int16_t(0));
    QCOMPARE(QString::fromStdString(f.Historik().NastaAngra()),
             QStringLiteral("Borttagning av antal böjar per vinkel"));
    m.BytSida(TForm1::Filhantering);
    while (Angra(m)->isEnabled()) Angra(m)->trigger();
    QCOMPARE(Las(bas), utan);
    return;
  }
  const Filer efter = Las(bas);
  QVERIFY(efter != fore);
  QCOMPARE(m.dialoger.oforutsedda, 0);
  QVERIFY(Angra(m)->isEnabled());
  QCOMPARE(Angra(m)->text(), QStringLiteral("&Ångra ") + vantad.toLower());

  Angra(m)->trigger();
  QCOMPARE(Las(bas), fore);
  QCOMPARE(f.statusBar()->currentMessage(), QStringLiteral("Ångrat: ") + vantad);
  QVERIFY(!Angra(m)->isEnabled());
  QVERIFY(GorOm(m)->isEnabled());
  // The pages show what is on disk again.
  QCOMPARE(f.Tillstand().SistaStracka, 49);

  GorOm(m)->trigger();
  QCOMPARE(Las(bas), efter);
  QCOMPARE(f.statusBar()->currentMessage(), QStringLiteral("Gjort om: ") + vantad);
  Angra(m)->trigger();
  QCOMPARE(Las(bas), fore);
  QCOMPARE(m.dialoger.oforutsedda, 0);
}

void AngraTest::berakningenAngrasMedAndringen() {
  Miljo m;
  const QString bas = Kontor(m);
  TForm1& f = Oppna(m, bas);
  const Filer fore = Las(bas);
  m.BytSida(TForm1::StrackInmatning);
  f.Strack()->Langd->setText(QStringLiteral("20"));
  m.BytSida(TForm1::Kalkyl);
  f.Kalk()->Beraekna->click();
  QCOMPARE(LasAllman(Proj(bas).Allman()).BerKlar, 1);
  QVERIFY(Las(bas)[5] != fore[5]);  // a new material list
  // Undone, the inputs and the results that belong to them come back together.
  Angra(m)->trigger();
  QCOMPARE(Las(bas), fore);
  QVERIFY(f.Tillstand().Beraknad);
}

void AngraTest::historikenOverleverSidbyteOchGarMedProjektet() {
  Miljo m;
  const QString bas = Kontor(m);
  const QString annan = Kontor(m, "annan");
  TForm1& f = Oppna(m, bas);
  m.BytSida(TForm1::StrackInmatning);
  f.Strack()->InfoEdit->setText(QStringLiteral("Första"));
  f.Strack()->BlaeddraDown->click();
  f.Strack()->InfoEdit->setText(QStringLiteral("Andra"));
  m.BytSida(TForm1::Granska);
  m.BytSida(TForm1::AllmIndata);
  QCOMPARE(f.Historik().AntalSteg(), std::size_t(2));
  // Undone in the order made, the section page shows the text as it was.
  Angra(m)->trigger();
  Angra(m)->trigger();
  m.BytSida(TForm1::StrackInmatning);
  f.Tillstand().AktStracka = 49;
  f.LaesFraanStrackFil();
  QCOMPARE(f.Strack()->InfoEdit->text(), QStringLiteral("Huvudkanal till aggregat (ljuddämpare)"));
  QVERIFY(GorOm(m)->isEnabled());
  // A new change forgets what could be redone.
  f.Strack()->InfoEdit->setText(QStringLiteral("Tredje"));
  m.BytSida(TForm1::Kalkyl);
  QVERIFY(!GorOm(m)->isEnabled());
  QVERIFY(Angra(m)->isEnabled());

  // Another project: nothing of this one to undo there.
  m.dialoger.ValjFil(annan + QStringLiteral(".kd1"));
  m.Hitta<QAction>("MenuOppna")->trigger();
  QCOMPARE(f.Tillstand().FilBas, annan);
  QVERIFY(!Angra(m)->isEnabled());
  QVERIFY(!GorOm(m)->isEnabled());
  QCOMPARE(f.Historik().AntalSteg(), std::size_t(0));
}

void AngraTest::annatProgramStopparAngra() {
  Miljo m;
  const QString bas = Kontor(m);
  TForm1& f = Oppna(m, bas);
  m.BytSida(TForm1::StrackInmatning);
  f.Strack()->Langd->setText(QStringLiteral("14"));
  m.BytSida(TForm1::Kalkyl);
  // Another program stores meanwhile: a new file renamed into place.
  Allmanpost utifran = LasAllman(Proj(bas).Allman());
  utifran.Anl = "Ändrad utifrån";
  SkrivAllman(ui::Sokvag(bas + QStringLiteral(".annat")), utifran);
  QVERIFY(QFile::remove(bas + QStringLiteral(".kd1")));
  QVERIFY(QFile::rename(bas + QStringLiteral(".annat"), bas + QStringLiteral(".kd1")));
  const Filer andrad = Las(bas);
  m.dialoger.Glom();
  Angra(m)->trigger();
  // Refused, told, nothing written, the history gone, the page shows the file.
  QCOMPARE(Las(bas), andrad);
  QCOMPARE(m.dialoger.meddelanden.size(), std::size_t(1));
  QVERIFY(m.dialoger.meddelanden[0].text.startsWith(QStringLiteral("Ångra går inte: filen ")));
  QVERIFY(m.dialoger.meddelanden[0].text.contains(QStringLiteral("ändrats av ett annat program")));
  QVERIFY(!Angra(m)->isEnabled());
  QCOMPARE(f.Allm()->Anl->text(), QStringLiteral("Ändrad utifrån"));
}

void AngraTest::ctrlZIFaltetAngrarFaltetForst() {
  Miljo m;
  const QString bas = Kontor(m);
  TForm1& f = Oppna(m, bas);
  m.BytSida(TForm1::StrackInmatning);
  QLineEdit* langd = f.Strack()->Langd;
  langd->setFocus();
  langd->selectAll();
  QTest::keyClicks(langd, QStringLiteral("20"));
  f.Strack()->BlaeddraDown->click();  // stored: one step
  const Filer lagrad = Las(bas);
  // Typing in a field: Ctrl+Z takes back the typing, not the stored step.
  QLineEdit* info = f.Strack()->InfoEdit;
  info->setFocus();
  QTest::keyClicks(info, QStringLiteral("x"));
  QTest::keyClick(info, Qt::Key_Z, Qt::ControlModifier);
  QVERIFY(!info->text().endsWith(QLatin1Char('x')));
  QCOMPARE(Las(bas), lagrad);
  // Nothing of the field's own left: the stored step goes.
  QTest::keyClick(info, Qt::Key_Z, Qt::ControlModifier);
  QVERIFY(Las(bas) != lagrad);
  QVERIFY(!Angra(m)->isEnabled());
  QTest::keyClick(info, Qt::Key_Y, Qt::ControlModifier);
  QCOMPARE(Las(bas), lagrad);
}

QTEST_MAIN(AngraTest)
#include "angra_test.moc"
