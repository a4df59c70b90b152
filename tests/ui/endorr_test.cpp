// One door: the window and duktron-cli call the same actions, so the same
// steps give the same files, byte for byte; and the one rule for stale
// results holds for every field of the general page.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "actions/projektinstallningar.h"
#include "data/inaktuell.h"
#include "data/klocka.h"
#include "fonsterhjalp.h"
#include "ui/kalkyl.h"
#include "ui/subrutin.h"

using namespace duktron;
using namespace duktron::test;

namespace fs = std::filesystem;

namespace {

Projekt Proj(const QString& bas) { return Projekt{ui::Sokvag(bas)}; }

// Runs duktron-cli; its exit code.
int Cli(const QStringList& argument) {
  QProcess p;
  p.start(QStringLiteral(DUKTRON_CLI), argument);
  p.waitForFinished(60000);
  return p.exitCode();
}

// Every file of a project by its extension, with its bytes.
std::map<std::string, std::vector<std::uint8_t>> Filer(const QString& bas) {
  std::map<std::string, std::vector<std::uint8_t>> ut;
  const Projekt p = Proj(bas);
  for (const char* ext : kProjektandelser)
    if (fs::exists(p.Fil(ext))) ut[ext] = LasBytes(p.Fil(ext));
  return ut;
}

// The office example, once for the window and once for duktron-cli.
QString Exempel(const QString& mapp) {
  fs::create_directories(ui::Sokvag(mapp));
  const fs::path exempel = fs::path(DUKTRON_KALLKOD) / "examples" / "kontor";
  for (const char* ext : {".kd1", ".kd2"})
    fs::copy_file(exempel / (std::string("kontor") + ext),
                  ui::Sokvag(mapp) / (std::string("kontor") + ext));
  return mapp + QStringLiteral("/kontor");
}

}  // namespace

class EndorrTest : public QObject {
  Q_OBJECT
 private slots:
  void fonstretOchKommandoradenSkriverSammaFiler();
  void varjeResultatfaltGorResultatenInaktuella();
  void installningsfilSomInteKanLasas();
};

void EndorrTest::fonstretOchKommandoradenSkriverSammaFiler() {
  Miljo m;
  const QString fonster = Exempel(m.Projektfil(QStringLiteral("fonster")));
  const QString cli = Exempel(m.Projektfil(QStringLiteral("cli")));
  const FastKlocka klocka(Datum{2026, 12, 16});
  ui::Startval val;
  val.programKatalog = m.program.path();
  val.argument = {fonster};
  val.klocka = &klocka;
  val.skrivare = [] {
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    p->setOutputFormat(QPrinter::PdfFormat);
    return p;
  };
  m.fonster = std::make_unique<TForm1>(val, m.dialoger);
  m.fonster->show();
  TForm1& f = *m.fonster;
  const QString idag = QString::fromStdString(klocka.IdagText());

  // The end pressure edited and stored (the window stamps the revision date).
  m.BytSida(TForm1::AllmIndata);
  m.Hitta<QLineEdit>(QStringLiteral("SlutTryck"))->setText(QStringLiteral("40"));
  m.BytSida(TForm1::Filhantering);
  m.BytSida(TForm1::AllmIndata);
  m.BytSida(TForm1::Filhantering);
  QCOMPARE(Cli({QStringLiteral("set"), cli, QStringLiteral("SlutTryck=40"),
                QStringLiteral("RevDatum=") + idag}),
           0);
  QCOMPARE(LasAllman(Proj(fonster).Allman()).BerKlar, 0);
  QVERIFY(Filer(fonster) == Filer(cli));

  // Calculated.
  m.BytSida(TForm1::Kalkyl);
  f.Kalk()->Beraekna->click();
  QVERIFY(f.Kalk()->RealFlowButton->isEnabled());
  QCOMPARE(Cli({QStringLiteral("calc"), cli}), 0);
  QVERIFY(Filer(fonster) == Filer(cli));

  // Adapted.
  f.Kalk()->RealFlowButton->click();
  QCOMPARE(Cli({QStringLiteral("adapt"), cli}), 0);
  QVERIFY(Filer(fonster).count(".kbl"));
  QVERIFY(Filer(fonster) == Filer(cli));

  // A series copied with its branches.
  ui::TSubBox& d = *f.SubBox();
  m.dialoger.HanteraDialog([&](QDialog&) {
    d.Bokstav->setText(QStringLiteral("X"));
    d.StartNr->setText(QStringLiteral("711"));
    d.SlutNr->setText(QStringLiteral("700"));
    d.AnslPunkt->setText(QStringLiteral("2"));
    d.BitBtn1->click();
    return d.result();
  });
  f.SubRutinButtonClick();
  QCOMPARE(m.dialoger.oforutsedda, 0);
  QCOMPARE(Cli({QStringLiteral("multi-copy"), cli, QStringLiteral("--marking"), QStringLiteral("X"),
                QStringLiteral("--start"), QStringLiteral("711"), QStringLiteral("--end"),
                QStringLiteral("700"), QStringLiteral("--connect"), QStringLiteral("2")}),
           0);
  QVERIFY(Filer(fonster).count(".ks"));
  QVERIFY(Filer(fonster) == Filer(cli));
}

void EndorrTest::varjeResultatfaltGorResultatenInaktuella() {
  // Each field of the stale table edited on the general page and stored:
  // the stored record says the results are out of date.
  struct Andring {
    const char* falt;
    std::function<void(Miljo&)> gor;
  };
  const std::vector<Andring> andringar = {
      {"SystemTyp", [](Miljo& m) { m.Hitta<QRadioButton>(QStringLiteral("RadioGroupSystem1"))->click(); }},
      {"LuftTemp", [](Miljo& m) { m.Hitta<QLineEdit>(QStringLiteral("LuftTemp"))->setText(QStringLiteral("25")); }},
      {"SlutTryck", [](Miljo& m) { m.Hitta<QLineEdit>(QStringLiteral("SlutTryck"))->setText(QStringLiteral("35")); }},
      {"EgnaData", [](Miljo& m) { m.Hitta<QCheckBox>(QStringLiteral("CheckBoxEgnaData"))->click(); }},
      {"Densitet", [](Miljo& m) {
         m.Hitta<QCheckBox>(QStringLiteral("CheckBoxEgnaData"))->click();
         m.Hitta<QLineEdit>(QStringLiteral("Densitet"))->setText(QStringLiteral("1.15"));
       }},
      {"Viskositet", [](Miljo& m) {
         m.Hitta<QCheckBox>(QStringLiteral("CheckBoxEgnaData"))->click();
         m.Hitta<QLineEdit>(QStringLiteral("Viskositet"))->setText(QStringLiteral("1.7"));
       }},
      {"Fabrikat", [](Miljo& m) { m.Hitta<QComboBox>(QStringLiteral("Fabrikat"))->setCurrentIndex(0); }},
      {"YtrahetKanal", [](Miljo& m) { m.Hitta<QLineEdit>(QStringLiteral("YtrahetKanal"))->setText(QStringLiteral("0.05")); }},
      {"YtrahetIsol", [](Miljo& m) { m.Hitta<QLineEdit>(QStringLiteral("YtrahetIsol"))->setText(QStringLiteral("1.2")); }},
  };
  // The table is the one the stores apply: every field of it is tried here.
  std::vector<std::string> provade;
  for (const auto& a : andringar) provade.emplace_back(a.falt);
  std::vector<std::string> tabell(ResultatfaltAllman().begin(), ResultatfaltAllman().end());
  std::sort(provade.begin(), provade.end());
  std::sort(tabell.begin(), tabell.end());
  QCOMPARE(provade, tabell);

  for (const auto& a : andringar) {
    Miljo m;
    const QString bas = Exempel(m.Projektfil(QStringLiteral("p")));
    m.Starta({bas});
    QCOMPARE(LasAllman(Proj(bas).Allman()).BerKlar, 1);
    m.BytSida(TForm1::AllmIndata);
    a.gor(m);
    m.BytSida(TForm1::Filhantering);
    QVERIFY2(LasAllman(Proj(bas).Allman()).BerKlar == 0, a.falt);
  }

  // The plant's name, a field outside the table, keeps the results current.
  Miljo m;
  const QString bas = Exempel(m.Projektfil(QStringLiteral("p")));
  m.Starta({bas});
  m.BytSida(TForm1::AllmIndata);
  m.Hitta<QLineEdit>(QStringLiteral("Anl"))->setText(QStringLiteral("Kv. Ängsö 4"));
  m.BytSida(TForm1::Filhantering);
  const Allmanpost a = LasAllman(Proj(bas).Allman());
  QCOMPARE(a.Anl, std::string("Kv. Ängsö 4"));
  QCOMPARE(a.BerKlar, 1);
}

void EndorrTest::installningsfilSomInteKanLasas() {
  // A damaged settings file, one of a later version and a missing one: the
  // project opens on the defaults, says why, and the settings file is
  // never written over.
  for (const char* innehall : {"{ trasig", "{\"version\": 9}"}) {
    Miljo m;
    const QString bas = Exempel(m.Projektfil(QStringLiteral("p")));
    const Projekt p = Proj(bas);
    {
      std::ofstream(p.Installningar()) << innehall;
    }
    const auto fore = Filer(bas);
    TForm1& f = m.Starta({bas});
    QVERIFY(f.Tillstand().FilVald);
    QCOMPARE(m.dialoger.Texter().size(), std::size_t{1});
    QVERIFY2(m.dialoger.Texter()[0].contains(QStringLiteral(".kin")),
             qPrintable(m.dialoger.Texter()[0]));
    QVERIFY(m.dialoger.Texter()[0].contains(QStringLiteral("Standardvärdena används")));
    QCOMPARE(m.Hitta<QLineEdit>(QStringLiteral("LaeckFaktorCirk"))->text(), QStringLiteral("0.003"));
    // Calculated on the defaults; the settings file stays as it was.
    m.BytSida(TForm1::Kalkyl);
    m.dialoger.Glom();
    f.Kalk()->Beraekna->click();
    QCOMPARE(LasAllman(p.Allman()).BerKlar, 1);
    QCOMPARE(Filer(bas).at(".kin"), fore.at(".kin"));
  }
  Miljo m;
  const QString bas = Exempel(m.Projektfil(QStringLiteral("p")));
  m.Starta({bas});
  QVERIFY(m.dialoger.Texter().empty());
  QVERIFY(!LasInstallningar(Proj(bas)).fel);
}

QTEST_MAIN(EndorrTest)
#include "endorr_test.moc"
