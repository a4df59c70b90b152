// The adaptation method and the balancing protocol in the window: the
// choice kept in the settings file, the exact method writing what
// duktron-cli adapt --method exact writes, "Prova exakt lösning" when the
// stated method gives up, and the protocol printed from the review page.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QToolButton>
#include <filesystem>
#include <map>

#include "actions/projektinstallningar.h"
#include "data/filidentitet.h"
#include "calc/natbyggare.h"
#include "fonsterhjalp.h"
#include "ui/granska.h"
#include "ui/kalkyl.h"

using namespace duktron;
using namespace duktron::test;

namespace fs = std::filesystem;

namespace {

Projekt Proj(const QString& bas) { return Projekt{ui::Sokvag(bas)}; }

int Cli(const QStringList& argument) {
  QProcess p;
  p.start(QStringLiteral(DUKTRON_CLI), argument);
  p.waitForFinished(60000);
  return p.exitCode();
}

// The office example in a folder of its own.
QString Kontor(const QString& mapp) {
  fs::create_directories(ui::Sokvag(mapp));
  const fs::path exempel = fs::path(DUKTRON_KALLKOD) / "examples" / "kontor";
  for (const char* ext : {".kd1", ".kd2", ".kmd"})
    fs::copy_file(exempel / (std::string("kontor") + ext),
                  ui::Sokvag(mapp) / (std::string("kontor") + ext));
  return mapp + QStringLiteral("/kontor");
}

// The files an adaptation leaves behind, by extension.
std::map<std::string, std::vector<std::uint8_t>> Natfiler(const QString& bas) {
  std::map<std::string, std::vector<std::uint8_t>> ut;
  const Projekt p = Proj(bas);
  for (const char* ext : {".kd1", ".kd2", ".kbl", ".kmd"})
    if (fs::exists(p.Fil(ext))) ut[ext] = LasBytes(p.Fil(ext));
  return ut;
}

// Three terminals on one node, two of them short of range: the stated
// adaptation needs two rounds.
Natbyggare TvaVarv() {
  Natbyggare b;
  auto don = [&](const char* start, float flode, float motstand, std::int16_t max) {
    Sektionspost& s = Natbyggare::Spjall(b.Strak(start, "4", "1000", 0, flode), "SPI", 0, max);
    s.Specmotst = motstand;
  };
  don("1", 100, 100, 300);
  don("2", 100, 10, 0);
  don("3", 50, 50, 10);
  b.Strak("4", "5", "1250", 0);
  return b;
}

// A choice in the method list as the designer makes it.
void ValjMetod(ui::KalkylSida* k, int index) {
  k->AnpassningsMetod->setCurrentIndex(index);
  emit k->AnpassningsMetod->activated(index);
}

bool HarPdftotext() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

}  // namespace

class InjusteringTest : public QObject {
  Q_OBJECT
 private slots:
  void metodvaletSparasIInstallningsfilen();
  void exaktFranFonstretSomFranKommandoraden();
  void provaExaktLosning();
  void protokolletFranGranskningssidan();
};

void InjusteringTest::metodvaletSparasIInstallningsfilen() {
  Miljo m;
  const QString bas = Kontor(m.Projektfil(QStringLiteral("k")));
  const Projekt p = Proj(bas);
  TForm1& f = m.Starta({bas});
  m.BytSida(TForm1::Kalkyl);
  ui::KalkylSida* k = f.Kalk();
  QVERIFY(k->AnpassningsMetod->isEnabled());
  QCOMPARE(k->AnpassningsMetod->currentText(), QStringLiteral("Angiven"));

  // The default chosen again writes nothing: a project without settings keeps none.
  ValjMetod(k, 0);
  QVERIFY(!fs::exists(p.Installningar()));
  ValjMetod(k, 1);
  QCOMPARE(LasInstallningar(p).installningar.anpassningsmetod, Anpassningsmetod::Exakt);
  QCOMPARE(f.Tillstand().Installningar.anpassningsmetod, Anpassningsmetod::Exakt);
  const auto fil = LasBytes(p.Installningar());
  ValjMetod(k, 1);
  QCOMPARE(LasBytes(p.Installningar()), fil);
  // A store of the general page keeps the choice.
  f.SparaAllmIndata();
  QCOMPARE(LasInstallningar(p).installningar.anpassningsmetod, Anpassningsmetod::Exakt);
  QVERIFY(m.dialoger.meddelanden.empty());

  // The project opened again shows it; without a project there is nothing to choose.
  m.fonster.reset();
  TForm1& g = m.Starta({bas});
  m.BytSida(TForm1::Kalkyl);
  QCOMPARE(g.Kalk()->AnpassningsMetod->currentText(), QStringLiteral("Exakt"));
  m.fonster.reset();
  TForm1& utan = m.Starta();
  QVERIFY(!utan.Kalk()->AnpassningsMetod->isEnabled());
}

void InjusteringTest::exaktFranFonstretSomFranKommandoraden() {
  Miljo m;
  const QString fonster = Kontor(m.Projektfil(QStringLiteral("fonster")));
  const QString cli = Kontor(m.Projektfil(QStringLiteral("cli")));
  // An end pressure two dampers cannot take.
  for (const QString& bas : {fonster, cli})
    QCOMPARE(Cli({QStringLiteral("set"), bas, QStringLiteral("SlutTryck=40")}), 0);
  TForm1& f = m.Starta({fonster});
  m.BytSida(TForm1::Kalkyl);
  ui::KalkylSida* k = f.Kalk();
  k->Beraekna->click();
  QCOMPARE(Cli({QStringLiteral("calc"), cli}), 0);
  QVERIFY(k->RealFlowButton->isEnabled());
  QVERIFY(Natfiler(fonster) == Natfiler(cli));

  ValjMetod(k, 1);
  k->RealFlowButton->click();
  QCOMPARE(Cli({QStringLiteral("adapt"), cli, QStringLiteral("--method"), QStringLiteral("exact")}), 0);
  QCOMPARE(k->Aktion->text(), QStringLiteral("Balansering klar       "));
  QVERIFY(k->RealFlowCheckBox->isChecked());
  QVERIFY2(k->Konvergens->text().startsWith(QStringLiteral("Exakt lösning: ")),
           qPrintable(k->Konvergens->text()));
  QVERIFY(k->Konvergens->text().contains(QStringLiteral(" Pa, flödesändring i sista iterationen ")));
  QVERIFY(k->Konvergens->text().endsWith(QStringLiteral(" l/s")));
  QVERIFY(Natfiler(fonster).count(".kbl"));
  QVERIFY(Natfiler(fonster) == Natfiler(cli));
  QVERIFY(m.dialoger.meddelanden.empty());

  // A new calculation empties the convergence line.
  k->Beraekna->click();
  QCOMPARE(k->Konvergens->text(), QString());
}

void InjusteringTest::provaExaktLosning() {
  Miljo m;
  const QString bas = m.Projektfil(QStringLiteral("tva"));
  TvaVarv().Skriv(Proj(bas));
  TForm1& f = m.Starta({bas});
  m.BytSida(TForm1::Kalkyl);
  ui::KalkylSida* k = f.Kalk();
  k->Beraekna->click();
  QVERIFY(k->RealFlowButton->isEnabled());
  k->MaxIteration->setValue(1);

  // Declined: the stated method's verdict stands.
  m.dialoger.Glom();
  m.dialoger.Svara(ui::Svar::Nej);
  k->RealFlowButton->click();
  QCOMPARE(m.dialoger.meddelanden.size(), std::size_t{1});
  const auto& fraga = m.dialoger.meddelanden[0];
  QCOMPARE(fraga.knappar, ui::Knappar::JaNej);
  QCOMPARE(fraga.text, QStringLiteral("Flödesanpassningen nådde gränsen 1 iterationer utan att "
                                      "nätet balanserades.\nProva exakt lösning?"));
  QCOMPARE(k->Aktion->text(), QStringLiteral("Går ej att balansera      "));
  QVERIFY2(k->Konvergens->text().startsWith(QStringLiteral("Anpassning: 1 iteration, största "
                                                           "tryckskillnad kvar ")),
           qPrintable(k->Konvergens->text()));
  QVERIFY(!fs::exists(Proj(bas).Flodesanpassad()));

  // Accepted: the exact method runs at once and balances; the setting stays.
  m.dialoger.Glom();
  m.dialoger.Svara(ui::Svar::Ja);
  k->RealFlowButton->click();
  QCOMPARE(m.dialoger.meddelanden.size(), std::size_t{1});
  QCOMPARE(m.dialoger.oforutsedda, 0);
  QCOMPARE(k->Aktion->text(), QStringLiteral("Balansering klar       "));
  QVERIFY(k->RealFlowCheckBox->isChecked());
  QVERIFY(k->Konvergens->text().startsWith(QStringLiteral("Exakt lösning: ")));
  QVERIFY(fs::exists(Proj(bas).Flodesanpassad()));
  QCOMPARE(k->AnpassningsMetod->currentText(), QStringLiteral("Angiven"));
  QVERIFY(!fs::exists(Proj(bas).Installningar()));
}

void InjusteringTest::protokolletFranGranskningssidan() {
  Miljo m;
  const QString bas = Kontor(m.Projektfil(QStringLiteral("k")));
  const Projekt p = Proj(bas);
  TForm1& f = m.Starta({bas});
  m.BytSida(TForm1::Granska);
  ui::GranskaSida* g = f.Gransk();
  QVERIFY(g->InjusteringCheckBox->isEnabled());
  g->InjusteringCheckBox->click();
  QCOMPARE(g->UtskriftButton->toolTip(), QStringLiteral("Utskrift av injusteringsprotokoll"));

  // Print: the test window's printer writes PDF beside the project.
  m.dialoger.SkrivareValjs(true);
  g->UtskriftButton->click();
  QVERIFY(fs::exists(p.Fil("-injustering.pdf")));
  QCOMPARE(g->MemoRad(0), QStringLiteral("Utskrift av injusteringsprotokoll"));
  QCOMPARE(g->MemoRad(1), "Klar: " + ui::SokvagText(p.Fil("-injustering.pdf")));

  int sidor = 0;
  m.dialoger.HanteraDialog([&](QDialog& dialog) {
    auto* forhand = dialog.findChild<QPrintPreviewWidget*>();
    forhand->updatePreview();
    sidor = forhand->pageCount();
    return int(QDialog::Rejected);
  });
  g->ForhandsgranskaButton->click();
  QCOMPARE(m.dialoger.modalaDialoger,
           std::vector<QString>{QStringLiteral("Förhandsgranska – injusteringsprotokoll")});
  QCOMPARE(sidor, 3);

  const QString pdf = m.Projektfil(QStringLiteral("protokoll.pdf"));
  m.dialoger.ValjFil(pdf);
  g->SparaPdfButton->click();
  QVERIFY(m.dialoger.filfragor.back().fraga.filnamn.endsWith(QStringLiteral("kontor-injustering.pdf")));
  QVERIFY(QFile::exists(pdf));
  QCOMPARE(m.dialoger.oforutsedda, 0);
  QVERIFY(m.dialoger.meddelanden.empty());
  if (HarPdftotext()) {
    QProcess t;
    t.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(t.waitForFinished(30000));
    const QString text = QString::fromUtf8(t.readAllStandardOutput());
    QVERIFY(text.contains(QStringLiteral("INJUSTERINGSPROTOKOLL")));
    QVERIFY(text.contains(QStringLiteral("Uppmätt")));
  }

  // Results out of date: the protocol is not offered.
  QCOMPARE(Cli({QStringLiteral("set"), bas, QStringLiteral("SlutTryck=40")}), 0);
  f.Tillstand().Sedd = Stampla(p);
  m.BytSida(TForm1::Kalkyl);
  m.BytSida(TForm1::Granska);
  QVERIFY(!g->InjusteringCheckBox->isEnabled());
  QVERIFY(!g->InjusteringCheckBox->isChecked());
}

QTEST_MAIN(InjusteringTest)
#include "injustering_test.moc"
