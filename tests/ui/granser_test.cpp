// The project's design-check settings in the window: the tightness class
// beside each leakage factor on the general page, stored and read back, and
// the dialog of limits and building type with its "Återställ standard".
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>

#include "actions/projektinstallningar.h"
#include "fonsterhjalp.h"
#include "ui/granserdialog.h"
#include "ui/kalkyl.h"

using namespace duktron;
using namespace duktron::test;
using ui::Ikon;
using ui::Svar;

namespace {

Allmanpost Projektdata() {
  Allmanpost a = StandardAllman();
  a.SystemTyp = 'T';
  a.BerKlar = 1;  // results said to be current: a new class makes them stale
  return a;
}

Projekt Proj(const QString& bas) { return Projekt{ui::Sokvag(bas)}; }

void Skriv(QLineEdit* falt, const QString& text) {
  falt->setFocus();
  falt->selectAll();
  QTest::keyClicks(falt, text);
}

// A choice made in a list as the designer makes it.
void Valj(QComboBox* c, const QString& text) {
  const int i = c->findText(text);
  QVERIFY2(i >= 0, qPrintable(text));
  c->setCurrentIndex(i);
  emit c->activated(i);
}

TForm1& Startad(Miljo& m, const QString& bas, bool punkt = true) {
  TForm1& f = m.Starta({bas}, punkt);
  f.activateWindow();
  if (!QTest::qWaitForWindowActive(&f)) qFatal("Fönstret blir inte aktivt");
  return f;
}

}  // namespace

class GranserTest : public QObject {
  Q_OBJECT
 private slots:
  void klassvalLagrasOchLasesTillbaka_data();
  void klassvalLagrasOchLasesTillbaka();
  void egetVardeMedKlassensFaktorForblirEget();
  void granserRundtur();
  void felaktigtTalStangerInteDialogen();
};

void GranserTest::klassvalLagrasOchLasesTillbaka_data() {
  QTest::addColumn<bool>("punkt");
  QTest::newRow("punkt") << true;
  QTest::newRow("komma") << false;
}

void GranserTest::klassvalLagrasOchLasesTillbaka() {
  QFETCH(bool, punkt);
  auto tal = [punkt](QString t) { return punkt ? t : t.replace(QLatin1Char('.'), QLatin1Char(',')); };
  // The project outlives the window that made the choice.
  QTemporaryDir mapp;
  const QString bas = SkrivProjekt(mapp.filePath(QStringLiteral("proj")), Projektdata());
  {
    Miljo m;
    TForm1& f = Startad(m, bas, punkt);
    m.BytSida(TForm1::AllmIndata);
    auto* cirk = m.Hitta<QComboBox>("TathetCirk");
    auto* rekt = m.Hitta<QComboBox>("TathetRekt");
    auto* fCirk = m.Hitta<QLineEdit>("LaeckFaktorCirk");
    auto* fRekt = m.Hitta<QLineEdit>("LaeckFaktorRekt");
    // A project without settings: the classes the page has always started with.
    QCOMPARE(cirk->currentText(), QStringLiteral("C (ATC 3)"));
    QCOMPARE(rekt->currentText(), QStringLiteral("B (ATC 4)"));
    // The labels no longer name a class of their own.
    QCOMPARE(m.Hitta<QLabel>("AmaNot")->text(), QStringLiteral("AMA kräver lägst täthetsklass C"));
    for (const QLabel* l : f.Allm()->findChildren<QLabel*>())
      QVERIFY2(!l->text().contains(QStringLiteral("Täthetsklass")), qPrintable(l->text()));
    const QStringList poster = [cirk] {
      QStringList p;
      for (int i = 0; i < cirk->count(); ++i) p << cirk->itemText(i);
      return p;
    }();
    QCOMPARE(poster, (QStringList{"ATC 6", "A (ATC 5)", "B (ATC 4)", "C (ATC 3)", "D (ATC 2)", "ATC 1",
                                  "eget värde"}));

    // A class shows its factor; a typed number shows its class, or none.
    Valj(cirk, QStringLiteral("A (ATC 5)"));
    QCOMPARE(fCirk->text(), tal("0.027"));
    QVERIFY(m.Hitta<QLabel>("AmaNot")->isVisible());
    Skriv(fRekt, tal("0.005"));
    QCOMPARE(rekt->currentText(), QStringLiteral("eget värde"));
    Skriv(fRekt, tal("0.00033"));
    QCOMPARE(rekt->currentText(), QStringLiteral("ATC 1"));
    // Leaving the page stores the choice in the settings file; the leakage
    // of the results no longer holds.
    m.BytSida(TForm1::Kalkyl);
    const Installningsfil kin = LasInstallningar(Proj(bas));
    QVERIFY(kin.finns);
    QCOMPARE(kin.installningar.tathetCirk, (Tathetsval{"A", 0.027}));
    QCOMPARE(kin.installningar.tathetRekt, (Tathetsval{"ATC1", 0.00033}));
    QCOMPARE(LasAllman(Proj(bas).Allman()).BerKlar, 0);
    QVERIFY(m.Stang(Svar::Ja));
  }
  {
    // Opened again: the choice as it was left.
    Miljo m;
    TForm1& f = Startad(m, bas, punkt);
    QCOMPARE(m.Hitta<QComboBox>("TathetCirk")->currentText(), QStringLiteral("A (ATC 5)"));
    QCOMPARE(m.Hitta<QComboBox>("TathetRekt")->currentText(), QStringLiteral("ATC 1"));
    QCOMPARE(m.Hitta<QLineEdit>("LaeckFaktorCirk")->text(), tal("0.027"));
    QCOMPARE(m.Hitta<QLineEdit>("LaeckFaktorRekt")->text(), tal("0.00033"));
    // Tight enough for AMA: the note goes.
    m.BytSida(TForm1::AllmIndata);
    Valj(m.Hitta<QComboBox>("TathetCirk"), QStringLiteral("C (ATC 3)"));
    QVERIFY(!m.Hitta<QLabel>("AmaNot")->isVisible());
    QCOMPARE(f.Tillstand().SkallSparas, true);
    QVERIFY(m.Stang(Svar::Ja));
  }
  QCOMPARE(LasInstallningar(Proj(bas)).installningar.tathetCirk, (Tathetsval{"C", 0.003}));
}

void GranserTest::egetVardeMedKlassensFaktorForblirEget() {
  // The designer's own value that happens to be a class's factor stays his own.
  Miljo m;
  const QString bas = SkrivProjekt(m.Projektfil("proj"), Projektdata());
  Startad(m, bas);
  m.BytSida(TForm1::AllmIndata);
  Valj(m.Hitta<QComboBox>("TathetCirk"), QStringLiteral("eget värde"));
  m.BytSida(TForm1::Kalkyl);
  QCOMPARE(LasInstallningar(Proj(bas)).installningar.tathetCirk, (Tathetsval{"", 0.003}));
  m.BytSida(TForm1::AllmIndata);
  QCOMPARE(m.Hitta<QComboBox>("TathetCirk")->currentText(), QStringLiteral("eget värde"));
  // A new number chooses its class again.
  Skriv(m.Hitta<QLineEdit>("LaeckFaktorCirk"), QStringLiteral("0.001"));
  QCOMPARE(m.Hitta<QComboBox>("TathetCirk")->currentText(), QStringLiteral("D (ATC 2)"));
}

void GranserTest::granserRundtur() {
  Miljo m;
  const QString bas = SkrivProjekt(m.Projektfil("proj"), Projektdata());
  TForm1& f = Startad(m, bas, false);
  m.BytSida(TForm1::Kalkyl);
  auto* k = f.Kalk();

  // Dwellings: the maxima follow the type's table, one is set by hand.
  m.dialoger.HanteraDialog([&](QDialog& d) {
    auto& g = static_cast<ui::Granserdialog&>(d);
    [&] {
      QCOMPARE(g.windowTitle(), QStringLiteral("Gränser och byggnadstyp"));
      QCOMPARE(g.Byggnadstyp->currentText(), QStringLiteral("Kontor, skolor, teatrar"));
      QCOMPARE(g.Vmax[1]->text(), QStringLiteral("6,5"));
      QCOMPARE(g.Verkningsgrad->text(), QStringLiteral("0,6"));
      g.Vmax[0]->setText(QStringLiteral("7"));
      Valj(g.Byggnadstyp, QStringLiteral("Bostäder"));
      // The main duct's own 7 stays; the others take the dwellings' maxima.
      QCOMPARE(g.Vmax[0]->text(), QStringLiteral("7"));
      QCOMPARE(g.Vmax[1]->text(), QStringLiteral("5"));
      QCOMPARE(g.Vmax[2]->text(), QStringLiteral("4"));
      QCOMPARE(g.Rekommenderat[0]->text(), QStringLiteral("3,5 - 4,5"));
      QCOMPARE(g.Rekommenderat[1]->text(), QStringLiteral("3"));
      g.Rmax->setText(QStringLiteral("1,5"));
      g.StrypMax->setText(QStringLiteral("30"));
      g.Obalans->setText(QStringLiteral("10"));
      g.Verkningsgrad->setText(QStringLiteral("0,7"));
    }();
    g.Ok->click();
    return g.result();
  });
  k->GranserButton->click();
  QCOMPARE(m.dialoger.oforutsedda, 0);
  Projektinstallningar vantat;
  vantat.byggnadstyp = Byggnadstyp::Bostad;
  vantat.vmaxHuvud = 7.0;  // only the one that differs from the table
  vantat.rmax = 1.5;
  vantat.strypMax = 30;
  vantat.obalans = 10;
  vantat.flaktverkningsgrad = 0.7;
  QCOMPARE(LasInstallningar(Proj(bas)).installningar, vantat);
  QCOMPARE(f.Tillstand().Installningar, vantat);
  // Limits change no calculated number.
  QCOMPARE(LasAllman(Proj(bas).Allman()).BerKlar, 1);

  // Opened again it shows them; "Återställ standard" and OK bring back the
  // defaults, and a project of defaults keeps an empty settings file's meaning.
  m.dialoger.HanteraDialog([&](QDialog& d) {
    auto& g = static_cast<ui::Granserdialog&>(d);
    [&] {
      QCOMPARE(g.Byggnadstyp->currentText(), QStringLiteral("Bostäder"));
      QCOMPARE(g.Vmax[0]->text(), QStringLiteral("7"));
      QCOMPARE(g.Vmax[1]->text(), QStringLiteral("5"));
      QCOMPARE(g.Rmax->text(), QStringLiteral("1,5"));
      g.Aterstall->click();
      QCOMPARE(g.Byggnadstyp->currentText(), QStringLiteral("Kontor, skolor, teatrar"));
      QCOMPARE(g.Vmax[0]->text(), QStringLiteral("8"));
      QCOMPARE(g.Rmax->text(), QStringLiteral("2"));
      QCOMPARE(g.StrypMax->text(), QStringLiteral("40"));
      QCOMPARE(g.Obalans->text(), QStringLiteral("12"));
      QCOMPARE(g.Verkningsgrad->text(), QStringLiteral("0,6"));
    }();
    g.Ok->click();
    return g.result();
  });
  k->GranserButton->click();
  QCOMPARE(LasInstallningar(Proj(bas)).installningar, Projektinstallningar{});

  // Avbryt writes nothing.
  const auto fore = Bytes(bas + ".kin");
  m.dialoger.HanteraDialog([&](QDialog& d) {
    auto& g = static_cast<ui::Granserdialog&>(d);
    [&] { g.Rmax->setText(QStringLiteral("3")); }();
    g.Avbryt->click();
    return g.result();
  });
  k->GranserButton->click();
  QCOMPARE(Bytes(bas + ".kin"), fore);
}

void GranserTest::felaktigtTalStangerInteDialogen() {
  Miljo m;
  const QString bas = SkrivProjekt(m.Projektfil("proj"), Projektdata());
  TForm1& f = Startad(m, bas);
  m.BytSida(TForm1::Kalkyl);
  m.dialoger.HanteraDialog([&](QDialog& d) {
    auto& g = static_cast<ui::Granserdialog&>(d);
    [&] {
      struct Fall {
        QLineEdit* falt;
        QString text;
      };
      // No number, and numbers outside what the settings file takes.
      for (const Fall& fall :
           {Fall{g.Rmax, QStringLiteral("abc")}, Fall{g.Verkningsgrad, QStringLiteral("0")},
            Fall{g.Verkningsgrad, QStringLiteral("1.2")}, Fall{g.Vmax[2], QStringLiteral("0.05")},
            Fall{g.Obalans, QStringLiteral("-1")}}) {
        const QString forr = fall.falt->text();
        fall.falt->setText(fall.text);
        m.dialoger.Glom();
        g.Ok->click();
        QVERIFY2(g.result() != QDialog::Accepted, qPrintable(fall.text));
        QCOMPARE(m.dialoger.meddelanden.size(), std::size_t{1});
        QCOMPARE(m.dialoger.meddelanden[0].ikon, Ikon::Fel);
        QVERIFY(m.dialoger.meddelanden[0].pip);
        fall.falt->setText(forr);
      }
      // Named as the dialog names the field.
      QVERIFY(m.dialoger.Texter()[0].startsWith(QStringLiteral("Obalans före strypning högst: '-1'")));
    }();
    g.Avbryt->click();
    return g.result();
  });
  f.Kalk()->GranserButton->click();
  QVERIFY(!QFileInfo::exists(bas + ".kin"));
}

QTEST_MAIN(GranserTest)
#include "granser_test.moc"
