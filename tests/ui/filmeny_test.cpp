// The file menu's newer entries: CSV import and export give what duktron-cli
// gives, byte for byte and message for message; the projects opened last;
// and the caption names the project first and the program once.
#include <QAction>
#include <QDir>
#include <QMenu>
#include <QProcess>
#include <QStatusBar>
#include <filesystem>

#include "data/filer.h"
#include "fonsterhjalp.h"
#include "ui/senaste.h"

using namespace duktron;
using namespace duktron::test;
using ui::Svar;

namespace fs = std::filesystem;

namespace {

// Checks that the file menu's CSV import and export give the same files, status text and errors as
// the command-line program. Each test drives the window with dialog answers queued on `m.dialoger`
// before the action is triggered. It then runs the CLI through `KorCli` on a twin project and
// compares exit code, output and the bytes of each file. Other tests check the recent-projects
// submenu, the list saved in the program folder, the window caption and the path line. Each
// `Miljo` gives its own temporary folders, so tests share no files.
const fs::path kKontor = fs::path(DUKTRON_KALLKOD) / "examples" / "kontor";

QString Cli() { return QStringLiteral(DUKTRON_CLI); }

struct Korning {
  int kod = -1;
  QString ut, fel;
};
// Runs synchronously, waiting up to 60 s. Both streams are decoded as UTF-8 so they compare equal
// to the window's Swedish strings.
Korning KorCli(const QStringList& argument) {
  QProcess p;
  p.start(Cli(), argument);
  p.waitForFinished(60000);
  return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Whole-file bytes, so QCOMPARE checks outputs byte for byte.
std::vector<std::uint8_t> Fil(const QString& f) { return LasBytes(ui::Sokvag(f)); }

// Copies the three example files under a new base name and returns the base without extension, the
// form the window and CLI take. `copy_file` with default options throws if the target exists, so
// each name can be used once per `Miljo`.
QString Kopia(const Miljo& m, const QString& namn) {
  const QString bas = m.Projektfil(namn);
  for (const char* ext : {".kd1", ".kd2", ".kmd"})
    fs::copy_file(kKontor / (std::string("kontor") + ext), ui::Sokvag(bas).string() + ext);
  return bas;
}

}  // namespace

class FilmenyTest : public QObject {
  Q_OBJECT
 private slots:
  void importUtanProjektSomCli();
  void importIOppnatProjektSomCli();
  void importMedFelSomCli();
  void exportSomCli();
  void senasteProjekt();
  void rubrikenNamnerProjektetForst();
};

void FilmenyTest::importUtanProjektSomCli() {
  Miljo m;
  const QString csv = ui::SokvagText(kKontor / "kontor.csv");
  TForm1& f = m.Starta();
  // Two file answers in order: the CSV to read, then the project to create. The chosen `.kd1`
  // opens as base "nytt".
  m.dialoger.ValjFil(csv);
  m.dialoger.ValjFil(m.Projektfil(QStringLiteral("nytt.kd1")));
  m.Hitta<QAction>("MenuImporteraCsv")->trigger();
  QCOMPARE(m.dialoger.oforutsedda, 0);
  QVERIFY(m.dialoger.meddelanden.empty());
  // The new project is open, as the program opens one.
  QCOMPARE(f.Tillstand().FilBas, m.Projektfil(QStringLiteral("nytt")));
  // 49 is the section count of the kontor example, the same number the replace question quotes
  // below.
  QCOMPARE(f.Tillstand().SistaStracka, 49);
  const QString cli = m.Projektfil(QStringLiteral("cli"));
  const Korning k = KorCli({QStringLiteral("import"), csv, cli});
  QCOMPARE(k.kod, 0);
  // The CLI names its own target path; swapping it for "nytt" makes the two status texts
  // comparable.
  QCOMPARE(f.statusBar()->currentMessage(),
           k.ut.trimmed().replace(cli, m.Projektfil(QStringLiteral("nytt"))));
  QCOMPARE(Fil(m.Projektfil(QStringLiteral("nytt.kd2"))), Fil(cli + QStringLiteral(".kd2")));
  QCOMPARE(Fil(m.Projektfil(QStringLiteral("nytt.kd1"))), Fil(cli + QStringLiteral(".kd1")));
}

void FilmenyTest::importIOppnatProjektSomCli() {
  Miljo m;
  const QString bas = Kopia(m, QStringLiteral("oppet"));
  // Both copies start equal. Before any import, the "Nej" check at 96 proves the window left `bas`
  // as untouched as its twin.
  const QString cli = Kopia(m, QStringLiteral("cli"));
  // Another network: the small example's three sections.
  const QString csv = ui::SokvagText(fs::path(DUKTRON_KALLKOD) / "examples" / "exempel31" / "exempel31.csv");
  TForm1& f = m.Starta({bas});
  m.dialoger.ValjFil(csv);
  m.dialoger.Svara(Svar::Nej);  // not over the open project's 49 sections after all
  m.Hitta<QAction>("MenuImporteraCsv")->trigger();
  QCOMPARE(m.dialoger.meddelanden.size(), std::size_t{1});
  QCOMPARE(m.dialoger.meddelanden[0].text,
           QStringLiteral("Importen ersätter projektets 49 sträckor (%1) och dess resultat. Fortsätta?")
               .arg(QDir::toNativeSeparators(bas)));
  QCOMPARE(Fil(bas + QStringLiteral(".kd2")), Fil(cli + QStringLiteral(".kd2")));

  m.dialoger.ValjFil(csv);
  m.dialoger.Svara(Svar::Ja);
  m.Hitta<QAction>("MenuImporteraCsv")->trigger();
  QCOMPARE(KorCli({QStringLiteral("import"), csv, cli}).kod, 0);
  for (const char* ext : {".kd1", ".kd2"})
    QCOMPARE(Fil(bas + QLatin1String(ext)), Fil(cli + QLatin1String(ext)));
  // The `.kmd` file is compared by presence only: both sides keep it or both drop it.
  QCOMPARE(fs::exists(ui::Sokvag(bas + ".kmd")), fs::exists(ui::Sokvag(cli + ".kmd")));
  QCOMPARE(f.Tillstand().SistaStracka, 3);
  // One step to undo.
  QVERIFY(m.Hitta<QAction>("MenuAngra")->isEnabled());
}

void FilmenyTest::importMedFelSomCli() {
  Miljo m;
  const QString bas = Kopia(m, QStringLiteral("oppet"));
  const QString csv = m.Projektfil(QStringLiteral("fel.csv"));
  {
    QFile ut(csv);
    QVERIFY(ut.open(QIODevice::WriteOnly));
    // The second record has a non-numeric length ("tre"), and the third has an empty last field.
    ut.write("StartNr;SlutNr;Langd;Hojd\n2;1;tre;4\n3;2;1;\n");
  }
  const auto fore = Fil(bas + QStringLiteral(".kd2"));
  m.Starta({bas});
  m.dialoger.ValjFil(csv);
  m.dialoger.Svara(Svar::Ja);
  m.Hitta<QAction>("MenuImporteraCsv")->trigger();
  // The first message is the replace question answered Ja, the second the import error.
  QCOMPARE(m.dialoger.meddelanden.size(), std::size_t{2});
  const QString meddelande = m.dialoger.meddelanden[1].text;
  // The CLI is run on `bas` itself; because nothing is written, the check at 130 still holds.
  const Korning k = KorCli({QStringLiteral("import"), csv, bas});
  QCOMPARE(k.kod, 1);
  QCOMPARE(meddelande.split(QLatin1Char('\n')), k.fel.trimmed().split(QLatin1Char('\n')));
  QVERIFY(meddelande.endsWith(QStringLiteral("Inget skrevs.")));
  QCOMPARE(Fil(bas + QStringLiteral(".kd2")), fore);
}

void FilmenyTest::exportSomCli() {
  Miljo m;
  const QString bas = Kopia(m, QStringLiteral("kontor"));
  TForm1& f = m.Starta({bas});
  // Once for the plain export and once for the `--excel` form, each to its own file.
  for (const bool kalkyl : {false, true}) {
    const QString ut = m.Projektfil(kalkyl ? QStringLiteral("ut-kalkyl.csv") : QStringLiteral("ut.csv"));
    m.dialoger.ValjFil(ut);
    m.Hitta<QAction>(kalkyl ? "MenuExporteraCsvKalkyl" : "MenuExporteraCsv")->trigger();
    const QString cli = m.Projektfil(QStringLiteral("cli.csv"));
    QStringList argument{QStringLiteral("export"), bas, cli};
    if (kalkyl) argument << QStringLiteral("--excel");
    const Korning k = KorCli(argument);
    QCOMPARE(k.kod, 0);
    QCOMPARE(Fil(ut), Fil(cli));
    QCOMPARE(f.statusBar()->currentMessage(), k.ut.trimmed().replace(cli, ut));
    // Offered beside the project, named after it.
    QCOMPARE(m.dialoger.filfragor.back().fraga.katalog, QDir::toNativeSeparators(m.projekt.path()));
  }
  // A project's own file is never a target.
  m.dialoger.ValjFil(bas + QStringLiteral(".kd2"));
  const auto kd2 = Fil(bas + QStringLiteral(".kd2"));
  m.dialoger.Glom();
  // The target is the project's `.kd2`: exactly one message is expected, and the file's bytes stay
  // as read at 153.
  m.Hitta<QAction>("MenuExporteraCsv")->trigger();
  QCOMPARE(m.dialoger.meddelanden.size(), std::size_t{1});
  QCOMPARE(Fil(bas + QStringLiteral(".kd2")), kd2);
}

void FilmenyTest::senasteProjekt() {
  Miljo m;
  QStringList baser;
  // One more project than the list holds, so the first opened must fall out.
  for (int i = 1; i <= ui::kMaxSenaste + 1; ++i)
    baser << Kopia(m, QStringLiteral("p%1").arg(i));
  TForm1& f = m.Starta();
  QMenu* meny = m.Hitta<QMenu>("MenuSenaste");
  // An empty list still shows one disabled entry.
  QCOMPARE(meny->actions().size(), 1);
  QVERIFY(!meny->actions()[0]->isEnabled());  // none yet
  for (const QString& b : baser) {
    m.dialoger.ValjFil(b + QStringLiteral(".kd1"));
    m.Hitta<QAction>("MenuOppna")->trigger();
  }
  // The last eight, newest first.
  QStringList vantat;
  for (int i = ui::kMaxSenaste + 1; i >= 2; --i) vantat << m.Projektfil(QStringLiteral("p%1").arg(i));
  QCOMPARE(f.Senaste().Lista(), vantat);
  QCOMPARE(meny->actions().size(), ui::kMaxSenaste);
  // Opening p1..p9 leaves p9, p8, p7... so index 2 is p7.
  QVERIFY(meny->actions()[2]->text().contains(QStringLiteral("p7")));

  // One that has gone is greyed; another opens from the list.
  for (const char* ext : {".kd1", ".kd2", ".kmd"}) QFile::remove(baser[4] + QLatin1String(ext));
  // Reopening p9 rebuilds the menu after p5's files are removed. Entry 5 is p5 (greyed) and entry
  // 3 is p7, `baser[6]`, which moves to the front once opened.
  m.dialoger.ValjFil(baser[8] + QStringLiteral(".kd1"));
  m.Hitta<QAction>("MenuOppna")->trigger();
  QAction* borta = m.Hitta<QAction>("Senaste5");
  QVERIFY(borta->text().contains(QStringLiteral("p5")));
  QVERIFY(!borta->isEnabled());
  m.Hitta<QAction>("Senaste3")->trigger();
  QCOMPARE(f.Tillstand().FilBas, baser[6]);
  QCOMPARE(f.Senaste().Lista().front(), baser[6]);

  // Kept beside the user file for the next start.
  QVERIFY(QFile::exists(m.Programfil(QString::fromLatin1(ui::kSenasteNamn))));
  // Destroying the window and starting anew shows the list is read back from the program folder.
  m.fonster.reset();
  TForm1& g = m.Starta();
  QCOMPARE(g.Senaste().Lista().front(), baser[6]);
  QCOMPARE(g.Senaste().Lista().size(), ui::kMaxSenaste);
}

void FilmenyTest::rubrikenNamnerProjektetForst() {
  Miljo m;
  const QString bas = Kopia(m, QStringLiteral("kontor"));
  TForm1& f = m.Starta({bas});
  QCOMPARE(f.windowTitle(), QStringLiteral("kontor - DUKTRON - KANALBERÄKNINGSPROGRAM Version 2.17"));
  QCOMPARE(f.windowTitle().count(QStringLiteral("DUKTRON")), 1);
  // In the designer's own folder the path line reads from "~"; the tip has it whole.
  const QByteArray hem = qgetenv("HOME");
  // HOME points at the project folder only for the start, so the path line is built against it. It
  // is restored before the comparisons so a failure cannot leave it changed.
  qputenv("HOME", QFile::encodeName(m.projekt.path()));
  m.fonster.reset();
  TForm1& g = m.Starta({bas});
  qputenv("HOME", hem);
  QCOMPARE(g.Sokvag->text(), QStringLiteral("~/kontor"));
  QCOMPARE(g.Sokvag->toolTip(), QDir::toNativeSeparators(bas));
}

QTEST_MAIN(FilmenyTest)
#include "filmeny_test.moc"
