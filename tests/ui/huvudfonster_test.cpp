// The main window: start-up, pages, menus, project files and closing.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>

#include "fonsterhjalp.h"
#include "ui/taboutbox.h"
#include "ui/tchoosedirform.h"

using namespace duktron;
using namespace duktron::test;
using ui::Ikon;
using ui::Knappar;
using ui::Svar;

namespace {

const QString kFilMasteValjas = QStringLiteral("Fil måste väljas före hantering av data");

// Builds a general record from StandardAllman with a named site, a fixed date and the given make.
// SystemTyp is the nonzero 'T', so a project written from it counts as having a system chosen.
// strackorUtanSystem zeroes it to get the opposite case. With kFabrikatForsta the make combo shows
// "Lindab SR" once the project is loaded.
Allmanpost Projektdata(float fabrikat = kFabrikatForsta) {
  Allmanpost a = StandardAllman();
  a.Anl = "Kontorshus A";
  a.SystemTyp = 'T';
  a.Fabrikat = fabrikat;
  a.Datum = "2024-03-01";
  return a;
}

// Which project commands are usable, in a fixed order.
std::vector<bool> Projektkommandon(const Miljo& m) {
  // The order is fixed: four buttons, then the four menu actions that mirror them. The result is
  // compared element by element against kAlla and kInga, so adding a command here means growing
  // both of those as well.
  return {m.Hitta<QPushButton>("SaveAsButton")->isEnabled(),
          m.Hitta<QPushButton>("KopieraInFil")->isEnabled(),
          m.Hitta<QToolButton>("SearchFelSpeedButton")->isEnabled(),
          m.Hitta<QToolButton>("VisaFelSpeedButton1")->isEnabled(),
          m.Hitta<QAction>("MenuSparaSom")->isEnabled(),
          m.Hitta<QAction>("MenuKopieraIn")->isEnabled(),
          m.Hitta<QAction>("MenuSok")->isEnabled(),
          m.Hitta<QAction>("MenuVisa")->isEnabled()};
}
// Eight entries, one per flag from Projektkommandon. If the lengths differ, every comparison
// against these fails.
const std::vector<bool> kAlla(8, true);
const std::vector<bool> kInga(8, false);

// Lists only the visible actions of a menu, with each separator as "-". A hidden action is left
// out, so the expected lists match what the user sees. Ampersand mnemonics are kept as they appear
// in the action text.
QStringList Menytexter(QMenu* meny) {
  QStringList ut;
  for (QAction* a : meny->actions())
    if (a->isVisible()) ut << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return ut;
}

}  // namespace

// Each private slot is a Qt Test case run by QTEST_MAIN. Every case builds its own local Miljo, so
// no window or recorded dialog carries over from one case to the next.
class Huvudfonster : public QObject {
  Q_OBJECT
 private slots:
  void startUtanProjekt();
  void startMedProjekt();
  void nyttProjektOchDessFiler();
  // By Qt Test's naming rule, this supplies the rows that annanVersionVagras reads with QFETCH.
  void annanVersionVagras_data();
  void annanVersionVagras();
  void sparaSom();
  void sparaSomSammaNamnVagras();
  void raderaOppetProjekt();
  void raderaFilNejRaderarInget();
  void raderaBibliotek();
  void sidreglerUtanProjekt();
  void strackorUtanSystem();
  void stangNejOchJa();
  void forsvunnenProjektmappLaserInte();
  void bibliotekSomArgument();
  void manualKonverteringOchOm();
};

// Started with no argument, the window must open on the file page with the "..." path placeholder
// and the Veloduct make. Every project command is off except New, and no dialog appears.
void Huvudfonster::startUtanProjekt() {
  Miljo m;
  TForm1& f = m.Starta();
  QCOMPARE(f.windowTitle(), QStringLiteral("DUKTRON - KANALBERÄKNINGSPROGRAM Version 2.17"));
  QCOMPARE(m.Hitta<QLabel>("Sokvag")->text(), QStringLiteral("..."));
  QCOMPARE(m.Hitta<QComboBox>("Fabrikat")->currentText(), QStringLiteral("Veloduct"));
  QCOMPARE(f.PageControl1->currentIndex(), int(TForm1::Filhantering));
  QCOMPARE(f.minimumSize(), QSize(780, 490));
  QVERIFY(!f.Tillstand().FilVald);
  QCOMPARE(Projektkommandon(m), kInga);
  QVERIFY(m.Hitta<QPushButton>("NyFilButton")->isEnabled());
  QVERIFY(m.dialoger.meddelanden.empty());

  QStringList flikar;
  for (int i = 0; i < f.PageControl1->count(); ++i) flikar << f.PageControl1->tabText(i);
  QCOMPARE(flikar, (QStringList{"Filhantering", "Allmänna indata", "Sträckinmatning", "Beräkning",
                                "Granska Indata o Resultat"}));
  // Separators show as "-" because of Menytexter. Any action hidden at start is absent from these
  // lists.
  QCOMPARE(Menytexter(m.Hitta<QMenu>("Filer1")),
           (QStringList{"&Ny", "&Öppna...", "S&enaste projekt", "Spara &Som...", "&Kopiera In Fil", "-",
                        "&Importera CSV...", "E&xportera CSV...", "Exportera CSV för &kalkylprogram...", "-",
                        "&Konvertering", "-", "Radera &Bibl", "&Radera Fil", "-", "&Avsluta"}));
  QCOMPARE(Menytexter(m.Hitta<QMenu>("Redigera1")), (QStringList{"&Ångra", "&Gör om"}));
  QCOMPARE(Menytexter(m.Hitta<QMenu>("Fel1")), (QStringList{"&Sök", "&Visa"}));
  QCOMPARE(Menytexter(m.Hitta<QMenu>("Visa1")),
           (QStringList{"Textstorlek: &följer fönstret", "Textstorlek: f&ast"}));
  QCOMPARE(Menytexter(m.Hitta<QMenu>("Hjalp1")), (QStringList{"&Manual", "-", "&Om.."}));
  // The resolution figure depends on the machine, so only the fixed start and end of the text are
  // checked.
  QVERIFY(m.Hitta<QLabel>("Pixels")->text().startsWith(QStringLiteral("Din skärmupplösning är ")));
  QVERIFY(m.Hitta<QLabel>("Pixels")->text().endsWith(QStringLiteral(" pixels / tum")));
  // The page starts with the air data of 20 °C, so a project made at once is sound.
  QCOMPARE(m.Hitta<QLineEdit>("Densitet")->text(), QStringLiteral("1.20"));
  // The field shows 1.510 while a new record stores 1.51 * 0.00001, as nyttProjektOchDessFiler
  // checks, so the field and the record use different scales.
  QCOMPARE(m.Hitta<QLineEdit>("Viskositet")->text(), QStringLiteral("1.510"));
  QVERIFY(!f.Tillstand().SkallSparas);
}

void Huvudfonster::startMedProjekt() {
  Miljo m;
  // SkrivProjekt returns the base path without an extension. The section count 3 comes back as
  // SistaStracka.
  const QString bas = SkrivProjekt(m.Projektfil("kontor"), Projektdata(kFabrikatForsta), 3);
  // Any file of the project names it; the extension is dropped.
  TForm1& f = m.Starta({bas + ".kd1"});
  QVERIFY(m.dialoger.meddelanden.empty());
  QVERIFY(f.Tillstand().FilVald);
  // FilBas equals bas even though the argument ended in ".kd1", so the extension has been removed.
  QCOMPARE(f.Tillstand().FilBas, bas);
  QCOMPARE(m.Hitta<QLabel>("Sokvag")->text(), QDir::toNativeSeparators(bas));
  QCOMPARE(f.PageControl1->currentIndex(), int(TForm1::Filhantering));
  QCOMPARE(m.Hitta<QComboBox>("Fabrikat")->currentText(), QStringLiteral("Lindab SR"));
  QCOMPARE(m.Hitta<QLineEdit>("Anl")->text(), QStringLiteral("Kontorshus A"));
  // Both the last and the current section are 3, so an opened project starts on its last section.
  QCOMPARE(f.Tillstand().SistaStracka, 3);
  QCOMPARE(f.Tillstand().AktStracka, 3);
  QCOMPARE(Projektkommandon(m), kAlla);
  QVERIFY(!f.Tillstand().SkallSparas);
}

void Huvudfonster::nyttProjektOchDessFiler() {
  Miljo m;
  TForm1& f = m.Starta();
  const QString bas = m.Projektfil("nytt");
  // The file dialog's answer is the new .kd1 path. The dialog asks with fragaOmNy set, as checked
  // below.
  m.dialoger.ValjFil(bas + ".kd1");
  m.Hitta<QPushButton>("NyFilButton")->click();

  QCOMPARE(m.dialoger.filfragor.size(), size_t(1));
  const ui::Filfraga& fraga = m.dialoger.filfragor[0].fraga;
  QCOMPARE(fraga.titel, QStringLiteral("Öppna"));
  QCOMPARE(fraga.filter, QStringLiteral("Indata filer (*.kd1)|*.kd1|Alla filer (*.*)|*.*"));
  QVERIFY(fraga.fragaOmNy);
  // For a new file the dialog starts in the program folder, given as a cleaned path. The delete
  // dialog in raderaOppetProjekt instead starts in the projects folder, with native separators.
  QCOMPARE(fraga.katalog, QDir::cleanPath(m.program.path()));
  QVERIFY(m.dialoger.meddelanden.empty());

  const auto kd1 = Bytes(bas + ".kd1");
  const auto kd2 = Bytes(bas + ".kd2");
  // The sizes of both new files are fixed. A change to either record layout must change these
  // counts and the zero span checked for .kd2.
  QCOMPARE(kd1.size(), size_t(289));
  QCOMPARE(kd1[0], std::uint8_t(2));
  QCOMPARE(kd1[1], std::uint8_t(0));
  QCOMPARE(kd2.size(), size_t(412));
  QVERIFY(std::all_of(kd2.begin(), kd2.begin() + 206, [](std::uint8_t b) { return b == 0; }));
  const Sektionsfil s = LasSektionsfil(ui::Sokvag(bas + ".kd2"));
  // Section 1 reads back as an empty section with roughness 0.025, the same value the general
  // record keeps as the text "0.025".
  QVERIFY(s[1] == TomSektion(0.025f));

  const Allmanpost a = LasAllman(ui::Sokvag(bas + ".kd1"));
  QCOMPARE(a.Version, std::int16_t(2));
  QCOMPARE(a.Datum, ui::IdagText().toStdString());
  // A new project has an empty revision date. Saving an existing one stamps it, as stangNejOchJa
  // checks.
  QCOMPARE(a.RevDatum, std::string());
  QCOMPARE(a.Densitet, 1.2f);
  QCOMPARE(a.Viskositet, static_cast<float>(1.51 * 0.00001));
  QCOMPARE(a.LuftTemp, 20.0f);
  QCOMPARE(a.EnhetLs, std::uint8_t(1));
  // The file stores kFabrikatAndra, while the combo shows "Veloduct", the same text seen at start.
  QCOMPARE(a.Fabrikat, kFabrikatAndra);
  QCOMPARE(a.BerKlar, std::uint8_t(0));
  // SystemTyp 0 leaves SystemValt false, which strackorUtanSystem shows blocks section input.
  QCOMPARE(a.SystemTyp, std::uint8_t(0));
  QCOMPARE(a.YtrahetKanal, std::string("0.025"));

  QCOMPARE(m.Hitta<QLineEdit>("Datum")->text(), ui::IdagText());
  QVERIFY(!f.Allm()->SystemValt());
  QCOMPARE(m.Hitta<QComboBox>("Fabrikat")->currentText(), QStringLiteral("Veloduct"));
  QCOMPARE(m.Hitta<QLabel>("Sokvag")->text(), QDir::toNativeSeparators(bas));
  // A new project is flagged NyttProjekt and starts with exactly one section, both last and
  // current.
  QVERIFY(f.Tillstand().NyttProjekt);
  QCOMPARE(f.Tillstand().SistaStracka, 1);
  QCOMPARE(f.Tillstand().AktStracka, 1);
  QCOMPARE(Projektkommandon(m), kAlla);
}

void Huvudfonster::annanVersionVagras_data() {
  QTest::addColumn<QByteArray>("innehall");
  QTest::addColumn<QString>("version");
  Allmanpost gammal = Projektdata();
  gammal.Version = 1;
  // The buffer is zero-filled and has the same 289-byte size that a new .kd1 has. Koda writes the
  // version-1 record into it.
  QByteArray rad(289, '\0');
  Koda(gammal, reinterpret_cast<std::uint8_t*>(rad.data()));
  // The second column is the version digit expected inside the refusal text. Another refused
  // version needs only another row with its encoded record and digit.
  QTest::newRow("version 1") << rad << QStringLiteral("1");
  // A record too short to read is damaged, not of version 0: projekt_test.
}

void Huvudfonster::annanVersionVagras() {
  QFETCH(QByteArray, innehall);
  QFETCH(QString, version);
  Miljo m;
  const QString bas = m.Projektfil("gammal");
  {
    QFile fil(bas + ".kd1");
    QVERIFY(fil.open(QIODevice::WriteOnly));
    fil.write(innehall);
  }
  TForm1& f = m.Starta();
  m.dialoger.ValjFil(bas + ".kd1");
  m.Hitta<QAction>("MenuOppna")->trigger();

  // Refusing the file gives exactly one information message with OK and a beep. Afterwards no
  // project is chosen and all eight commands stay off.
  QCOMPARE(m.dialoger.meddelanden.size(), size_t(1));
  const auto& med = m.dialoger.meddelanden[0];
  QCOMPARE(med.text, QStringLiteral("Filen är skapad av programversion ") + version +
                         QStringLiteral(".x. Denna programversion 2.17 öppnar projekt av version "
                                        "2.x. Projekt av andra versioner kan inte konverteras "
                                        "med denna utgåva."));
  QCOMPARE(med.ikon, Ikon::Information);
  QCOMPARE(med.knappar, Knappar::OK);
  QVERIFY(med.pip);
  QVERIFY(!f.Tillstand().FilVald);
  QVERIFY(f.Tillstand().FilBas.isEmpty());
  QCOMPARE(Projektkommandon(m), kInga);
  QCOMPARE(m.Hitta<QLabel>("Sokvag")->text(), QStringLiteral("..."));
  // The refused project keeps every byte and gets no section file.
  QCOMPARE(Bytes(bas + ".kd1"),
           std::vector<std::uint8_t>(innehall.begin(), innehall.end()));
  // Opening was refused before any section file was created next to the record.
  QVERIFY(!QFile::exists(bas + ".kd2"));
}

void Huvudfonster::sparaSom() {
  Miljo m;
  const QString bas = SkrivProjekt(m.Projektfil("original"), Projektdata(), 4);
  const auto gammalKd1 = Bytes(bas + ".kd1");
  const auto gammalKd2 = Bytes(bas + ".kd2");
  const QString kopia = m.Projektfil("kopia");
  // A flow adaptation left from an earlier project of the new name.
  QFile::copy(bas + ".kd2", kopia + ".kbl");
  // A base path with no extension is also accepted as the start argument.
  TForm1& f = m.Starta({bas});
  m.dialoger.ValjFil(kopia + ".kd1");
  m.Hitta<QPushButton>("SaveAsButton")->click();

  QCOMPARE(m.dialoger.filfragor.back().fraga.filter,
           QStringLiteral("Indata filer (*.kd1)|*.kd1|Alla filer (*.*)|*.*"));
  QVERIFY(m.dialoger.meddelanden.empty());
  // Nothing was edited, so both copies must equal the original byte for byte, and the originals
  // must stay untouched.
  QCOMPARE(Bytes(kopia + ".kd2"), gammalKd2);
  QCOMPARE(Bytes(kopia + ".kd1"), gammalKd1);
  QCOMPARE(Bytes(bas + ".kd1"), gammalKd1);
  QCOMPARE(Bytes(bas + ".kd2"), gammalKd2);
  QVERIFY(!QFile::exists(kopia + ".kbl"));
  // After Save As the window works on the copy, both in its state and in the path label.
  QCOMPARE(f.Tillstand().FilBas, kopia);
  QCOMPARE(m.Hitta<QLabel>("Sokvag")->text(), QDir::toNativeSeparators(kopia));
}

void Huvudfonster::sparaSomSammaNamnVagras() {
  Miljo m;
  const QString bas = SkrivProjekt(m.Projektfil("original"), Projektdata());
  const auto fore = Bytes(bas + ".kd1");
  m.Starta({bas});
  m.dialoger.ValjFil(bas + ".kd1");
  m.Hitta<QAction>("MenuSparaSom")->trigger();
  // Choosing the open project's own name gives only this message, and the file keeps its bytes.
  QCOMPARE(m.dialoger.Texter(),
           std::vector<QString>{QStringLiteral("Data är redan sparade under detta filnamn")});
  QVERIFY(m.dialoger.meddelanden[0].pip);
  QCOMPARE(Bytes(bas + ".kd1"), fore);
}

void Huvudfonster::raderaOppetProjekt() {
  Miljo m;
  const QString bas = SkrivProjekt(m.Projektfil("proj"), Projektdata());
  SkrivProjekt(m.Projektfil("annat"), Projektdata());
  SkrivProjekt(m.Projektfil("proj2"), Projektdata());
  // These empty files share the base name. The expected listing below shows .kf, .kmd, .kbl and
  // .ks deleted along with .kd1 and .kd2, while proj.txt and the project proj2 survive. So
  // deletion goes by a set of extensions, not by name prefix.
  for (const char* namn : {"proj.kf", "proj.kmd", "proj.kbl", "proj.ks", "proj.txt"}) {
    QFile fil(m.Projektfil(namn));
    QVERIFY(fil.open(QIODevice::WriteOnly));
  }
  // Neither a folder nor a link of a matching name is touched, nor what the link points at.
  QVERIFY(QDir(m.projekt.path()).mkdir(QStringLiteral("proj.kdir")));
  QVERIFY(QFile::link(m.Projektfil("annat.kd1"), m.Projektfil("proj.klank")));

  TForm1& f = m.Starta({bas});
  m.dialoger.ValjFil(bas + ".kd1");
  // This answers the confirmation that follows the file choice with Yes.
  m.dialoger.Svara(Svar::Ja);
  m.Hitta<QPushButton>("RaderaFilButton")->click();

  const ui::Filfraga& fraga = m.dialoger.filfragor.back().fraga;
  QCOMPARE(fraga.titel, QStringLiteral("Radera"));
  QCOMPARE(fraga.filter, QStringLiteral("Duktrondatafiler (*.kd1)|*.kd1|Alla filer (*.*)|*.*"));
  // The delete dialog requires an existing file and starts in the projects folder.
  QVERIFY(fraga.masteFinnas);
  QCOMPARE(fraga.katalog, QDir::toNativeSeparators(m.projekt.path()));
  QCOMPARE(m.dialoger.meddelanden.size(), size_t(1));
  QCOMPARE(m.dialoger.meddelanden[0].text,
           QStringLiteral("Radera ") + QDir::toNativeSeparators(bas + ".kd1") + QStringLiteral("?"));
  QCOMPARE(m.dialoger.meddelanden[0].knappar, Knappar::JaNej);
  QVERIFY(m.dialoger.meddelanden[0].pip);

  // The System filter makes the listing include the link entry too. Sorting by name keeps the
  // comparison order fixed.
  QStringList kvar = QDir(m.projekt.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System,
                                                      QDir::Name);
  QCOMPARE(kvar, (QStringList{"annat.kd1", "annat.kd2", "proj.kdir", "proj.klank", "proj.txt",
                              "proj2.kd1", "proj2.kd2"}));
  // Deleting the open project clears the selection and turns every project command off.
  QVERIFY(!f.Tillstand().FilVald);
  QVERIFY(f.Tillstand().FilBas.isEmpty());
  QCOMPARE(m.Hitta<QLabel>("Sokvag")->text(), QStringLiteral("..."));
  QCOMPARE(Projektkommandon(m), kInga);
}

void Huvudfonster::raderaFilNejRaderarInget() {
  Miljo m;
  const QString bas = SkrivProjekt(m.Projektfil("proj"), Projektdata());
  TForm1& f = m.Starta({bas});
  m.dialoger.ValjFil(bas + ".kd1");
  // Answering No leaves both files in place and keeps the project chosen.
  m.dialoger.Svara(Svar::Nej);
  m.Hitta<QAction>("MenuRaderaFil")->trigger();
  QVERIFY(QFile::exists(bas + ".kd1"));
  QVERIFY(QFile::exists(bas + ".kd2"));
  QVERIFY(f.Tillstand().FilVald);
}

void Huvudfonster::raderaBibliotek() {
  Miljo m;
  TForm1& f = m.Starta();
  QDir rot(m.projekt.path());
  QVERIFY(rot.mkpath(QStringLiteral("tom")));
  QVERIFY(rot.mkpath(QStringLiteral("full/under")));
  bool sagsFore = false;
  QString namnfalt;
  QString efter;
  // The callback gets the dialog in place of running it, and its return value becomes the dialog
  // result. Here both deletions happen inside it before it returns Rejected.
  m.dialoger.HanteraDialog([&](QDialog& d) {
    auto& dir = dynamic_cast<ui::TChooseDirForm&>(d);
    // Before any action the form must be in delete mode: the right title, a read-only name field
    // and a visible delete button.
    sagsFore = dir.windowTitle() == QStringLiteral("Bibliotekshantering - Radera bibliotek") &&
               dir.Edit1->isReadOnly() && dir.RaderaButton->isVisibleTo(&dir);
    // The folder "tom" is empty, so the first deletion succeeds, and the list moves to its parent.
    dir.SattKatalog(rot.filePath(QStringLiteral("tom")));
    namnfalt = dir.Edit1->text();
    m.dialoger.Svara(Svar::Ja);
    dir.RaderaButton->click();
    efter = dir.Katalog();
    // The folder "full" holds a subfolder, so the second confirmed deletion fails with the error
    // checked as the third message.
    dir.SattKatalog(rot.filePath(QStringLiteral("full")));
    m.dialoger.Svara(Svar::Ja);
    dir.RaderaButton->click();
    return int(QDialog::Rejected);
  });
  m.Hitta<QPushButton>("RaderBiblButton")->click();

  QVERIFY(sagsFore);
  QCOMPARE(namnfalt, QStringLiteral("tom"));
  // The list moved to the parent of the removed folder.
  QCOMPARE(efter, QDir::cleanPath(rot.path()));
  QVERIFY(!rot.exists(QStringLiteral("tom")));
  QVERIFY(rot.exists(QStringLiteral("full/under")));
  const auto texter = m.dialoger.Texter();
  QCOMPARE(texter.size(), size_t(3));
  QCOMPARE(texter[0], QStringLiteral("Radera tom ?"));
  QCOMPARE(texter[1], QStringLiteral("Radera full ?"));
  QCOMPARE(m.dialoger.meddelanden[2].ikon, Ikon::Fel);
  QVERIFY(texter[2].contains(QStringLiteral("kan inte tas bort: biblioteket är inte tomt")));
  // Once the dialog closes, the shared ChooseDirForm has its name field editable again, so later
  // uses do not stay in delete mode.
  QVERIFY(!f.ChooseDirForm()->Edit1->isReadOnly());
}

void Huvudfonster::sidreglerUtanProjekt() {
  Miljo m;
  TForm1& f = m.Starta();
  for (int sida : {TForm1::AllmIndata, TForm1::StrackInmatning, TForm1::Kalkyl, TForm1::Granska}) {
    // Glom clears what was recorded, so each page's check sees only the message from its own
    // switch.
    m.dialoger.Glom();
    m.BytSida(sida);
    // The message is shown, and the page is shown all the same.
    QCOMPARE(m.dialoger.Texter(), std::vector<QString>{kFilMasteValjas});
    QVERIFY(m.dialoger.meddelanden[0].pip);
    QCOMPARE(f.PageControl1->currentIndex(), sida);
  }
}

void Huvudfonster::strackorUtanSystem() {
  Miljo m;
  Allmanpost a = Projektdata();
  // SystemTyp 0 means no system is chosen.
  a.SystemTyp = 0;
  const QString bas = SkrivProjekt(m.Projektfil("proj"), a);
  TForm1& f = m.Starta({bas});
  QVERIFY(!f.Allm()->SystemValt());
  m.BytSida(TForm1::StrackInmatning);
  QCOMPARE(m.dialoger.Texter(),
           std::vector<QString>{QStringLiteral("Välj till- eller frånluftssystem")});
  // The switch to section input is refused and the general page comes back, in both the tab widget
  // and AktivSida.
  QCOMPARE(f.PageControl1->currentIndex(), int(TForm1::AllmIndata));
  QCOMPARE(f.AktivSida(), TForm1::AllmIndata);
}

void Huvudfonster::stangNejOchJa() {
  Miljo m;
  const QString bas = SkrivProjekt(m.Projektfil("proj"), Projektdata());
  TForm1& f = m.Starta({bas});
  m.BytSida(TForm1::AllmIndata);
  auto* anl = m.Hitta<QLineEdit>("Anl");
  anl->setText(QStringLiteral("Skola B"));
  const auto fore = Bytes(bas + ".kd1");

  // Stang answers the close question and returns whether the window closed: false for No, true for
  // Yes.
  QVERIFY(!m.Stang(Svar::Nej));
  QVERIFY(f.isVisible());
  QCOMPARE(anl->text(), QStringLiteral("Skola B"));
  // A refused close writes nothing, so the edit is still unsaved.
  QCOMPARE(Bytes(bas + ".kd1"), fore);
  QCOMPARE(m.dialoger.meddelanden.back().text, QStringLiteral("Avsluta programmet ?"));
  QCOMPARE(m.dialoger.meddelanden.back().knappar, Knappar::JaNej);
  QVERIFY(m.dialoger.meddelanden.back().pip);

  // Closing with Yes stores the edited site name in the .kd1.
  QVERIFY(m.Stang(Svar::Ja));
  const Allmanpost a = LasAllman(ui::Sokvag(bas + ".kd1"));
  QCOMPARE(a.Anl, std::string("Skola B"));
  // Not created in this run: the store stamps the revision date.
  QCOMPARE(a.RevDatum, ui::IdagText().toStdString());
  // oforutsedda stays at 0 through the close.
  QCOMPARE(m.dialoger.oforutsedda, 0);
}

void Huvudfonster::forsvunnenProjektmappLaserInte() {
  Miljo m;
  QDir(m.projekt.path()).mkdir(QStringLiteral("bort"));
  const QString bas = SkrivProjekt(m.Projektfil("bort/proj"), Projektdata());
  const QString annat = SkrivProjekt(m.Projektfil("annat"), Projektdata());
  TForm1& f = m.Starta({bas});
  m.BytSida(TForm1::AllmIndata);
  m.Hitta<QLineEdit>("Anl")->setText(QStringLiteral("Ändrat"));
  // The folder is removed after the edit, so the store on leaving the page has nowhere to write.
  QVERIFY(QDir(m.Projektfil("bort")).removeRecursively());

  // The store fails and is reported; the designer moves on all the same.
  m.BytSida(TForm1::Filhantering);
  QCOMPARE(m.dialoger.meddelanden.size(), size_t(1));
  QCOMPARE(m.dialoger.meddelanden[0].ikon, Ikon::Fel);
  QCOMPARE(f.PageControl1->currentIndex(), int(TForm1::Filhantering));
  m.dialoger.Glom();
  // Afterwards, choosing another existing project through NyFilButton still works with no message,
  // and that project becomes FilBas.
  m.dialoger.ValjFil(annat + ".kd1");
  m.Hitta<QPushButton>("NyFilButton")->click();
  QVERIFY(m.dialoger.meddelanden.empty());
  QCOMPARE(f.Tillstand().FilBas, annat);
}

void Huvudfonster::bibliotekSomArgument() {
  Miljo m;
  // A folder given as the argument gives one error and chooses nothing.
  TForm1& f = m.Starta({m.projekt.path()});
  QCOMPARE(m.dialoger.meddelanden.size(), size_t(1));
  QCOMPARE(m.dialoger.meddelanden[0].ikon, Ikon::Fel);
  QVERIFY(!f.Tillstand().FilVald);
  QVERIFY(QDir(m.projekt.path()).entryList(QDir::Files).isEmpty());
  // No project file may appear inside the folder or beside it under the folder's name plus .kd1.
  QVERIFY(!QFile::exists(m.projekt.path() + ".kd1"));
}

void Huvudfonster::manualKonverteringOchOm() {
  Miljo m;
  m.Starta();
  // The Manualer folder does not exist yet, so the manual is not found.
  m.Hitta<QAction>("Manual1")->trigger();
  QCOMPARE(m.dialoger.Texter(), std::vector<QString>{QStringLiteral("Hittar ej manual")});
  QVERIFY(m.dialoger.meddelanden[0].pip);

  QVERIFY(QDir(m.program.path()).mkdir(QStringLiteral("Manualer")));
  const QString manual = m.Programfil("Manualer/Duktron2.pdf");
  { QFile(manual).open(QIODevice::WriteOnly); }
  m.dialoger.Glom();
  // StartLyckas(false) makes the opening fail at once. The message then comes without a beep, and
  // ManualFil keeps the native path.
  m.dialoger.StartLyckas(false);
  m.Hitta<QAction>("Manual1")->trigger();
  QCOMPARE(m.dialoger.oppnadeDokument, std::vector<QString>{QDir::toNativeSeparators(manual)});
  QCOMPARE(m.dialoger.Texter(), std::vector<QString>{QStringLiteral("Finns Acrobat Reader i datorn?")});
  QVERIFY(!m.dialoger.meddelanden[0].pip);
  QCOMPARE(m.fonster->ManualFil, QDir::toNativeSeparators(manual));
  // The opening starts, but no program takes the document: the same answer,
  // once the opener has said so.
  m.dialoger.Glom();
  // The opening now starts without a message. A later dokumentMisslyckat brings the same question
  // as an immediate failure.
  m.dialoger.StartLyckas(true);
  m.Hitta<QAction>("Manual1")->trigger();
  QVERIFY(m.dialoger.meddelanden.empty());
  m.dialoger.dokumentMisslyckat();
  QCOMPARE(m.dialoger.Texter(), std::vector<QString>{QStringLiteral("Finns Acrobat Reader i datorn?")});

  m.dialoger.Glom();
  m.dialoger.StartLyckas(false);
  m.Hitta<QPushButton>("KonverteringsButton")->click();
  // The converter is launched by its path in the program folder. When the launch fails, the
  // information text with a beep follows.
  QCOMPARE(m.dialoger.startadeProgram, std::vector<QString>{m.Programfil("Omvandl")});
  // No converter ships: said plainly, with the version this release opens.
  QCOMPARE(m.dialoger.Texter(),
           std::vector<QString>{QStringLiteral(
               "Denna utgåva av DUKTRON har inget konverteringsprogram (Omvandl saknas): projekt av "
               "andra programversioner kan inte konverteras.\nProgramversion 2.17 öppnar projekt av "
               "version 2.x.")});
  QCOMPARE(m.dialoger.meddelanden[0].ikon, Ikon::Information);
  QVERIFY(m.dialoger.meddelanden[0].pip);

  m.dialoger.Glom();
  m.dialoger.StartLyckas(true);
  // A successful launch shows no message.
  m.Hitta<QAction>("MenuKonvertering")->trigger();
  QVERIFY(m.dialoger.meddelanden.empty());

  QString version;
  // The handler only reads the version label and accepts the About box.
  m.dialoger.HanteraDialog([&](QDialog& d) {
    version = dynamic_cast<ui::TAboutBox&>(d).Version->text();
    return int(QDialog::Accepted);
  });
  m.Hitta<QAction>("Om1")->trigger();
  // modalaDialoger records the titles of the modal dialogs shown.
  QCOMPARE(m.dialoger.modalaDialoger, std::vector<QString>{QStringLiteral("Om..")});
  QCOMPARE(version, QStringLiteral("Version 2.17"));
}

// QTEST_MAIN builds the main function that runs every slot. The moc include is needed because this
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(Huvudfonster)
#include "huvudfonster_test.moc"
