// The calculation page: the steps of "&Beräkna" with their status texts as
// painted, the refusals, the error window after a check with errors, a run
// that fails, and the flow adaptation that balances or gives up.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <cmath>
#include <filesystem>

#include "calc/calcl.h"
#include "calc/natbyggare.h"
#include "data/filer.h"
#include "fonsterhjalp.h"
#include "ui/allmindata.h"
#include "ui/felinfo.h"
#include "ui/granska.h"
#include "ui/kalkyl.h"

using namespace duktron;
using namespace duktron::test;
using ui::Ikon;

namespace fs = std::filesystem;

namespace {

// The texts a label showed each time it was painted, repeats left out.
class Malningar : public QObject {
 public:
  explicit Malningar(QLabel* etikett) : etikett_(etikett) { etikett->installEventFilter(this); }
  QStringList texter;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == etikett_ && e->type() == QEvent::Paint &&
        (texter.isEmpty() || texter.back() != etikett_->text()))
      texter << etikett_->text();
    return false;
  }

 private:
  QLabel* etikett_;
};

// A copy of an example project in the test's project folder.
QString Exempel(const Miljo& m, const char* namn) {
  const fs::path fran = fs::path(DUKTRON_KALLKOD) / "examples" / namn;
  for (const char* ext : {".kd1", ".kd2", ".kmd"})
    fs::copy_file(fran / (std::string(namn) + ext), ui::Sokvag(m.Projektfil(namn)).string() + ext);
  return m.Projektfil(QString::fromLatin1(namn));
}

Projekt Proj(const QString& bas) { return Projekt{ui::Sokvag(bas)}; }

// The window started and on the screen, so that what it paints is painted.
TForm1& Visad(Miljo& m, const QStringList& argument = {}) {
  TForm1& f = m.Starta(argument);
  if (!QTest::qWaitForWindowExposed(&f)) qFatal("Fönstret visas inte");
  return f;
}

// Three terminals of which two cannot be throttled enough: the adaptation
// needs two rounds.
Natbyggare TvaVarv() {
  Natbyggare b;
  auto don = [&](const char* start, float flode, float spec, std::int16_t max) {
    Sektionspost& s = Natbyggare::Spjall(b.Strak(start, "4", "1000", 0, flode), "SPI", 0, max);
    s.Specmotst = spec;
  };
  don("1", 100, 100, 300);
  don("2", 100, 10, 0);
  don("3", 50, 50, 10);
  b.Strak("4", "5", "1250", 0);
  return b;
}

// A chain of `n` sections feeding each other, all valid.
Natbyggare Kedja(int n) {
  Natbyggare b;
  for (int i = 1; i <= n; ++i)
    b.Strak(std::to_string(i), std::to_string(i + 1), "315", 1, i == 1 ? 100.0f : 0.0f);
  return b;
}

}  // namespace

class KalkylTest : public QObject {
  Q_OBJECT
 private slots:
  void beraknaMalarVarjeSteg();
  void beraknaSkriverUtDetMarkerade();
  void sammanfattningEnligtResultaten();
  void felFunnaVisarFelfonstret();
  void forMangaStrackor_data();
  void forMangaStrackor();
  void blankSistaStrackaTasBort();
  void utanProjekt();
  void misslyckadKorningVisarInteGamlaResultat();
  void anpassningRaknarOchBalanserar();
  void anpassningGerUpp();
};

void KalkylTest::beraknaMalarVarjeSteg() {
  Miljo m;
  const QString bas = Exempel(m, "kontor");
  // Results of an earlier adaptation no longer match a new calculation.
  fs::copy_file(Proj(bas).Sektioner(), Proj(bas).Flodesanpassad());
  TForm1& f = Visad(m, {bas});
  f.Gransk()->FlowBalansCheckBox->setChecked(true);
  m.BytSida(TForm1::Kalkyl);
  ui::KalkylSida* k = f.Kalk();
  QVERIFY(!k->RealFlowButton->isEnabled());
  // The stored results' summary points at Beräkna, not at the disabled button.
  QVERIFY2(k->Sammanfattning->text().endsWith(QStringLiteral(
               "Tryck Beräkna; sedan räknar Anpassa flöde fram donflöden som går att injustera.")),
           qPrintable(k->Sammanfattning->text()));
  Malningar aktion(k->Aktion);
  m.dialoger.Glom();
  k->Beraekna->click();

  QCOMPARE(aktion.texter, (QStringList{QStringLiteral("Kontrollerar sträckor"),
                                       QStringLiteral("Beräkning pågår      "),
                                       // The office has a damper short of range: said at once.
                                       QStringLiteral("Beräkning klar, 1 spjäll går ej")}));
  QVERIFY(m.dialoger.meddelanden.empty());
  QVERIFY(!fs::exists(Proj(bas).Flodesanpassad()));
  QVERIFY(!f.Gransk()->FlowBalansCheckBox->isChecked());
  QCOMPARE(LasAllman(Proj(bas).Allman()).BerKlar, 1);
  QVERIFY(f.Tillstand().Beraknad);
  // The office has a damper short of range: the adaptation is offered.
  QVERIFY(k->RealFlowButton->isEnabled());
  QVERIFY(k->MaxIteration->isEnabled());
  QVERIFY(!k->RealFlowCheckBox->isChecked());
  QVERIFY(!k->RealFlowCheckBox->isEnabled());

  // Entering the page again empties both status lines.
  m.BytSida(TForm1::Granska);
  m.BytSida(TForm1::Kalkyl);
  QCOMPARE(k->Aktion->text(), QString());
  QCOMPARE(k->Iteration->text(), QString());
}

void KalkylTest::beraknaSkriverUtDetMarkerade() {
  Miljo m;
  const QString bas = Exempel(m, "kontor");
  TForm1& f = Visad(m, {bas});
  // The test window has no printer: each report becomes a PDF beside the project.
  m.BytSida(TForm1::Kalkyl);
  ui::KalkylSida* k = f.Kalk();
  for (QCheckBox* b : {k->CheckBox1, k->CheckBox2, k->MtrlCheckBox}) b->setChecked(true);
  Malningar aktion(k->Aktion);
  m.dialoger.Glom();
  k->Beraekna->click();
  QCOMPARE(aktion.texter, (QStringList{QStringLiteral("Kontrollerar sträckor"),
                                       QStringLiteral("Beräkning pågår      "),
                                       QStringLiteral("Beräkning klar, 1 spjäll går ej"),
                                       QStringLiteral("Skriver ut resultat  "),
                                       QStringLiteral("Utskrift klar        "),
                                       QStringLiteral("Skriver ut indata     "),
                                       QStringLiteral("Utskrift klar         "),
                                       QStringLiteral("Skriver materialmängd "),
                                       QStringLiteral("Utskrift klar         ")}));
  QVERIFY(m.dialoger.meddelanden.empty());
  QCOMPARE(m.dialoger.oforutsedda, 0);  // no printer question
  for (const char* namn : {"kontor-resultat.pdf", "kontor-indata.pdf", "kontor-material.pdf"}) {
    QVERIFY2(fs::file_size(ui::Sokvag(m.Projektfil(namn))) > 1000, namn);
    QVERIFY(k->Utskriftsfil->text().contains(m.Projektfil(namn)));
  }
}

// After a run the page sums up what the files now hold, in the project's
// unit: the fan's flow without and with leakage, its total pressure, the
// dimensioning path and the dampers that fall short; the review page's memo
// says the same.
void KalkylTest::sammanfattningEnligtResultaten() {
  Miljo m;
  const QString bas = Exempel(m, "kontor");
  TForm1& f = Visad(m, {bas});
  m.BytSida(TForm1::Kalkyl);
  ui::KalkylSida* k = f.Kalk();
  k->Beraekna->click();
  const Allmanpost a = LasAllman(Proj(bas).Allman());
  const Sektionsfil s = LasSektionsfil(Proj(bas).Sektioner());
  const Sektionspost& flakt = s.back();
  int garEj = 0;
  for (std::size_t i = 1; i < s.size(); ++i) garEj += s[i].StrypStatus.empty() ? 0 : 1;
  QCOMPARE(garEj, 1);
  const QString flode = QString::number(std::lround(flakt.BerFlode));
  const QString medLaeckage = QString::number(std::lround(double(flakt.BerFlode) + a.Laeckage));
  const QStringList vantat{
      QStringLiteral("Fläktflöde %1 l/s, med läckluft %2 l/s").arg(flode, medLaeckage),
      QStringLiteral("Totaltryck vid fläkt %1 Pa").arg(std::lround(flakt.Totaltryck)),
      QStringLiteral("Dimensionerande väg ") + QString::fromStdString(a.DimVag),
      QStringLiteral("1 spjäll räcker inte (\"Går ej\" i resultatlistan)"),
      QStringLiteral("Går ej (N): spjället behöver strypa mer än sitt område, N Pa (max - min strypning)."),
      QStringLiteral("Anpassa flöde räknar fram donflöden som går att injustera.")};
  QCOMPARE(k->Sammanfattning->text().split(QLatin1Char('\n')), vantat);
  QVERIFY(k->Sammanfattning->isVisible());
  QCOMPARE(k->Aktion->text(), QStringLiteral("Beräkning klar, 1 spjäll går ej"));
  // The review page's memo, below its two lines.
  m.BytSida(TForm1::Granska);
  f.Gransk()->ResultListButton->click();
  QCOMPARE(f.Gransk()->MemoRad(2), vantat[0]);
  QCOMPARE(f.Gransk()->MemoRad(3), vantat[1]);
  QCOMPARE(f.Gransk()->MemoRad(4), vantat[3]);

  // In m3/h, the same flows by 3.6.
  m.BytSida(TForm1::AllmIndata);
  f.Allm()->RadioGroupEnhet->Knapp(1)->click();
  m.BytSida(TForm1::Kalkyl);
  QVERIFY(k->Sammanfattning->text().startsWith(
      QStringLiteral("Fläktflöde %1 m3/h").arg(std::lround(flakt.BerFlode * 3.6))));

  // Every damper copes: said so, and the status is the plain one.
  Miljo n;
  const QString kedja = n.Projektfil("kedja");
  Kedja(3).Skriv(Proj(kedja));
  TForm1& g = Visad(n, {kedja});
  n.BytSida(TForm1::Kalkyl);
  g.Kalk()->Beraekna->click();
  QCOMPARE(g.Kalk()->Aktion->text(), QStringLiteral("Beräkning klar       "));
  QVERIFY(g.Kalk()->Sammanfattning->text().endsWith(QStringLiteral("Alla spjäll klarar sin strypning.")));
}

void KalkylTest::felFunnaVisarFelfonstret() {
  Miljo m;
  Natbyggare b = Kedja(3);
  b.Strak("9", "3", "", 1, 10);  // no dimension
  const QString bas = m.Projektfil("fel");
  b.Skriv(Proj(bas));
  // An adaptation's file stays when the check stops the calculation.
  fs::copy_file(Proj(bas).Sektioner(), Proj(bas).Flodesanpassad());
  TForm1& f = Visad(m, {bas});
  m.BytSida(TForm1::Kalkyl);
  Malningar aktion(f.Kalk()->Aktion);
  f.Kalk()->Beraekna->click();
  QCOMPARE(aktion.texter, (QStringList{QStringLiteral("Kontrollerar sträckor"),
                                       QStringLiteral("Fel funna            ")}));
  QVERIFY(fs::exists(Proj(bas).Felfil()));
  QVERIFY(fs::exists(Proj(bas).Flodesanpassad()));
  QVERIFY(f.Felfonster().isVisible());
  QVERIFY(!f.Felfonster().isModal());
  QCOMPARE(f.Felfonster().StringGrid1->rowCount(), 1);
  QCOMPARE(f.Felfonster().StringGrid1->item(0, 1)->text(), QStringLiteral("9 - 3"));
  QVERIFY(!f.Kalk()->RealFlowButton->isEnabled());
}

void KalkylTest::forMangaStrackor_data() {
  QTest::addColumn<int>("antal");
  QTest::addColumn<bool>("beraknas");
  QTest::newRow("1000") << 1000 << true;
  QTest::newRow("1001") << 1001 << false;
}

void KalkylTest::forMangaStrackor() {
  QFETCH(int, antal);
  QFETCH(bool, beraknas);
  Miljo m;
  const QString bas = m.Projektfil("stor");
  Kedja(antal).Skriv(Proj(bas));
  const auto kd1 = Bytes(bas + ".kd1");
  const auto kd2 = Bytes(bas + ".kd2");
  TForm1& f = Visad(m, {bas});
  m.BytSida(TForm1::Kalkyl);
  m.dialoger.Glom();
  f.Kalk()->Beraekna->click();
  if (beraknas) {
    QVERIFY(m.dialoger.meddelanden.empty());
    QCOMPARE(f.Kalk()->Aktion->text(), QStringLiteral("Beräkning klar       "));
    QCOMPARE(LasAllman(Proj(bas).Allman()).BerKlar, 1);
  } else {
    QCOMPARE(m.dialoger.Texter(),
             std::vector<QString>{
                 QStringLiteral("Går ej att beräkna denna fil. Den innehåller för många sträckor")});
    QVERIFY(m.dialoger.meddelanden[0].pip);
    QCOMPARE(Bytes(bas + ".kd1"), kd1);
    QCOMPARE(Bytes(bas + ".kd2"), kd2);
    QVERIFY(!fs::exists(Proj(bas).Felfil()));
  }
}

void KalkylTest::blankSistaStrackaTasBort() {
  Miljo m;
  Natbyggare b = Kedja(3);
  b.Strak("", "", "");
  const QString bas = m.Projektfil("blank");
  b.Skriv(Proj(bas));
  TForm1& f = Visad(m, {bas});
  QCOMPARE(f.Tillstand().SistaStracka, 4);
  QCOMPARE(f.Tillstand().AktStracka, 4);
  m.BytSida(TForm1::Kalkyl);
  f.Kalk()->Beraekna->click();
  QCOMPARE(LasSektionsfil(Proj(bas).Sektioner()).size(), std::size_t{4});
  QCOMPARE(f.Tillstand().SistaStracka, 3);
  QCOMPARE(f.Tillstand().AktStracka, 3);
  QCOMPARE(f.Kalk()->Aktion->text(), QStringLiteral("Beräkning klar       "));
}

void KalkylTest::utanProjekt() {
  Miljo m;
  TForm1& f = Visad(m);
  m.BytSida(TForm1::Kalkyl);
  m.dialoger.Glom();
  f.Kalk()->Beraekna->click();
  f.Kalk()->RealFlowButtonClick();
  QCOMPARE(m.dialoger.Texter(),
           (std::vector<QString>{QStringLiteral("Fil måste väljas före hantering av data"),
                                 QStringLiteral("Fil måste väljas före hantering av data")}));
  QCOMPARE(m.dialoger.pip, 2);
}

void KalkylTest::misslyckadKorningVisarInteGamlaResultat() {
  Miljo m;
  Natbyggare b = Kedja(3);
  // Insulation that fills the duct: the run cannot go on past it.
  b.Strak("4", "5", "100", 1).Isolering = 50;
  const QString bas = m.Projektfil("stopp");
  Allmanpost a = b.allman;
  a.BerKlar = 1;  // results of an earlier run
  a.DimVag = "1 - 2";
  b.allman = a;
  b.Skriv(Proj(bas));
  TForm1& f = Visad(m, {bas});
  m.BytSida(TForm1::Kalkyl);
  m.dialoger.Glom();
  f.Kalk()->Beraekna->click();
  QCOMPARE(m.dialoger.meddelanden.size(), std::size_t{1});
  QCOMPARE(m.dialoger.meddelanden[0].ikon, Ikon::Fel);
  QVERIFY2(m.dialoger.meddelanden[0].text.contains(QStringLiteral("4 - 5")),
           qPrintable(m.dialoger.meddelanden[0].text));
  // The step in progress stays named; nothing counts as calculated.
  QCOMPARE(f.Kalk()->Aktion->text(), QStringLiteral("Beräkning pågår      "));
  QCOMPARE(LasAllman(Proj(bas).Allman()).BerKlar, 0);
  QVERIFY(!f.Tillstand().Beraknad);
  QVERIFY(!f.Kalk()->RealFlowButton->isEnabled());
  m.BytSida(TForm1::Granska);
  f.Gransk()->ResultListButton->click();
  QCOMPARE(f.Gransk()->MemoRad(0), QStringLiteral("Beräkning ej utförd efter ändrade indata"));
  QCOMPARE(f.Gransk()->MemoRad(1), QStringLiteral("Utskrift felaktig"));
}

void KalkylTest::anpassningRaknarOchBalanserar() {
  Miljo m;
  const QString bas = Exempel(m, "kontor");
  TForm1& f = Visad(m, {bas});
  m.BytSida(TForm1::Kalkyl);
  ui::KalkylSida* k = f.Kalk();
  k->Beraekna->click();
  Malningar aktion(k->Aktion);
  Malningar iteration(k->Iteration);
  k->RealFlowButton->click();
  QCOMPARE(aktion.texter, (QStringList{QStringLiteral("Balansering pågår      "),
                                       QStringLiteral("Balansering klar       ")}));
  QCOMPARE(iteration.texter, (QStringList{QString(), QStringLiteral("0"), QStringLiteral("1")}));
  QVERIFY(k->RealFlowCheckBox->isChecked());
  QVERIFY(fs::exists(Proj(bas).Flodesanpassad()));
  // The review page now offers the flow balance.
  m.BytSida(TForm1::Granska);
  f.Gransk()->ResultListButton->click();
  QVERIFY(f.Gransk()->FlowBalansCheckBox->isEnabled());
}

void KalkylTest::anpassningGerUpp() {
  Miljo m;
  const QString bas = m.Projektfil("tva");
  TvaVarv().Skriv(Proj(bas));
  TForm1& f = Visad(m, {bas});
  m.BytSida(TForm1::Kalkyl);
  ui::KalkylSida* k = f.Kalk();
  k->Beraekna->click();
  QVERIFY(k->RealFlowButton->isEnabled());
  const auto kd1 = Bytes(bas + ".kd1");
  const auto kd2 = Bytes(bas + ".kd2");
  k->MaxIteration->setValue(1);
  Malningar iteration(k->Iteration);
  k->RealFlowButton->click();
  QCOMPARE(k->Aktion->text(), QStringLiteral("Går ej att balansera      "));
  QCOMPARE(iteration.texter.back(), QStringLiteral("1"));
  QVERIFY(!k->RealFlowCheckBox->isChecked());
  QVERIFY(!fs::exists(Proj(bas).Flodesanpassad()));
  QCOMPARE(Bytes(bas + ".kd1"), kd1);
  QCOMPARE(Bytes(bas + ".kd2"), kd2);
  // The normal results stay valid; no flow balance is offered.
  m.BytSida(TForm1::Granska);
  f.Gransk()->ResultListButton->click();
  QCOMPARE(f.Gransk()->MemoRad(0).left(24), QStringLiteral("Dimensionerande sträcka "));
  QVERIFY(!f.Gransk()->FlowBalansCheckBox->isEnabled());
  QVERIFY(!f.Gransk()->FlowBalansCheckBox->isChecked());

  // Two rounds are enough.
  m.BytSida(TForm1::Kalkyl);
  k->MaxIteration->setValue(2);
  k->RealFlowButton->click();
  QCOMPARE(k->Aktion->text(), QStringLiteral("Balansering klar       "));
  QCOMPARE(k->Iteration->text(), QStringLiteral("2"));
  // The summary is the adapted network's: its fan flow and its own leakage
  // (the general record keeps the designed network's).
  const Sektionsfil kbl = LasSektionsfil(Proj(bas).Flodesanpassad());
  const double laeckage = YtorOchLaeckage(kbl, {}).laeckage;
  const QString forsta = k->Sammanfattning->text().section(QLatin1Char('\n'), 0, 0);
  QCOMPARE(forsta, QStringLiteral("Fläktflöde %1 l/s, med läckluft %2 l/s")
                       .arg(std::lround(kbl.back().BerFlode))
                       .arg(std::lround(kbl.back().BerFlode + laeckage)));
}

QTEST_MAIN(KalkylTest)
#include "kalkyl_test.moc"
