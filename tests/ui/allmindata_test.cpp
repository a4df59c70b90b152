// The general-input page: the record on screen and back, the make question,
// own air data and what activation may and may not change.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

#include "fonsterhjalp.h"

using namespace duktron;
using namespace duktron::test;
using ui::Ikon;
using ui::Knappar;
using ui::Svar;

namespace {

// The standard general record with a plant name, system type 'T' and a date; rundtur expects 'F'
// after its click, so the type it checks must differ from this one.
Allmanpost Projektdata() {
  Allmanpost a = StandardAllman();
  a.Anl = "Sjukhus";
  a.SystemTyp = 'T';
  a.Datum = "2024-03-01";
  return a;
}

// Reads back the general record that the window stored in the project's .kd1 file, for comparing
// with what was entered.
Allmanpost Las(const QString& bas) { return LasAllman(ui::Sokvag(bas + ".kd1")); }

// Types into a field as the designer does, focus included.
void Skriv(QLineEdit* falt, const QString& text) {
  // Focus comes first so selectAll and the key clicks act on this field; selecting all makes the
  // typing replace the old text rather than append to it.
  falt->setFocus();
  falt->selectAll();
  QTest::keyClicks(falt, text);
}

// Brings the main window forward and waits until it is active before the test types into it.
void Aktivera(TForm1& f) {
  f.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&f));
}

}  // namespace

class AllmIndataTest : public QObject {
  Q_OBJECT
 private slots:
  void rundtur_data();
  void rundtur();
  void kommaVisarLagradeTal();
  void fabrikatFragasEnGang_data();
  void fabrikatFragasEnGang();
  void egnaLuftdata();
  void aktiveringBehallerResultaten();
  void felaktigtTalLagrasInte();
  void revisionsdatum();
};

void AllmIndataTest::rundtur_data() {
  // punkt picks a decimal point or a decimal comma for number fields, ls picks l/s or m3/h as flow
  // unit; the four rows cover each pair.
  QTest::addColumn<bool>("punkt");
  QTest::addColumn<bool>("ls");
  QTest::newRow("l/s, punkt") << true << true;
  QTest::newRow("m3/h, punkt") << true << false;
  QTest::newRow("l/s, komma") << false << true;
  QTest::newRow("m3/h, komma") << false << false;
}

void AllmIndataTest::rundtur() {
  QFETCH(bool, punkt);
  QFETCH(bool, ls);
  // Writes a number the way the chosen mode expects: with punkt false, "12.5" becomes "12,5". The
  // lambda takes its QString by value, so replace changes only that copy.
  auto tal = [punkt](QString t) { return punkt ? t : t.replace(QLatin1Char('.'), QLatin1Char(',')); };
  Miljo m;
  const QString bas = SkrivProjekt(m.Projektfil("proj"), Projektdata());
  // The second argument starts the window in decimal-point or decimal-comma mode, matching how tal
  // writes the numbers.
  TForm1& f = m.Starta({bas}, punkt);
  Aktivera(f);
  m.BytSida(TForm1::AllmIndata);
  QCOMPARE(f.PageControl1->currentIndex(), int(TForm1::AllmIndata));

  Skriv(m.Hitta<QLineEdit>("Anl"), QStringLiteral("Kv. Åkern, hus 2"));
  Skriv(m.Hitta<QLineEdit>("Anl1"), QStringLiteral("TA1 tilluft"));
  Skriv(m.Hitta<QLineEdit>("Sign"), QStringLiteral("ÖL"));
  Skriv(m.Hitta<QLineEdit>("SlutTryck"), tal("12.5"));
  Skriv(m.Hitta<QLineEdit>("YtrahetKanal"), tal("0.030"));
  // RadioGroupSystem1 changes the stored type from Projektdata's 'T' to 'F', checked below.
  m.Hitta<QRadioButton>("RadioGroupSystem1")->click();
  // Button 0 is l/s and is stored as EnhetLs 1; button 1 stores 0.
  m.Hitta<QRadioButton>(ls ? "RadioGroupEnhet0" : "RadioGroupEnhet1")->click();
  // Index kLindab is stored as kFabrikatForsta and shown as "Lindab SR".
  m.Hitta<QComboBox>("Fabrikat")->setCurrentIndex(ui::kLindab);
  m.Hitta<QSpinBox>("TextStorlek")->setValue(12);
  m.Hitta<QSpinBox>("RadAvst")->setValue(18);
  // The temperature is typed last: leaving the page recomputes the air data.
  Skriv(m.Hitta<QLineEdit>("LuftTemp"), QStringLiteral("22"));
  // Leaving the page stores the record; no message box may appear on the way.
  m.BytSida(TForm1::Filhantering);
  QVERIFY(m.dialoger.meddelanden.empty());

  const Allmanpost a = Las(bas);
  QCOMPARE(a.Anl, std::string("Kv. Åkern, hus 2"));
  QCOMPARE(a.Anl1, std::string("TA1 tilluft"));
  QCOMPARE(a.Sign, std::string("ÖL"));
  QCOMPARE(a.SlutTryck, 12.5f);
  QCOMPARE(a.LuftTemp, 22.0f);
  // Density and viscosity were never typed: these are the air data recomputed for 22 degrees,
  // viscosity kept in units of 1e-5, so 1.528e-5 is shown below as 1.53.
  QCOMPARE(a.Densitet, 1.19f);
  QCOMPARE(a.Viskositet, static_cast<float>(1.528 * 0.00001));
  QCOMPARE(a.SystemTyp, std::uint8_t('F'));
  QCOMPARE(a.EnhetLs, std::uint8_t(ls ? 1 : 0));
  QCOMPARE(a.Fabrikat, kFabrikatForsta);
  QCOMPARE(a.TextStorlek, std::int16_t(12));
  QCOMPARE(a.RadAvst, std::int16_t(18));
  // The duct roughness is kept as text, exactly as typed, comma included in comma mode.
  QCOMPARE(a.YtrahetKanal, tal("0.030").toStdString());
  // After the changed inputs are stored, the record carries no finished-calculation flag.
  QCOMPARE(a.BerKlar, std::uint8_t(0));

  // A new run shows what was stored.
  m.fonster.reset();
  // Numbers come back in the mode's decimal sign with fixed decimals: density and viscosity with
  // two, roughness with three, and a whole temperature with none.
  TForm1& g = m.Starta({bas}, punkt);
  QCOMPARE(m.Hitta<QLineEdit>("Anl")->text(), QStringLiteral("Kv. Åkern, hus 2"));
  QCOMPARE(m.Hitta<QLineEdit>("SlutTryck")->text(), tal("12.5"));
  QCOMPARE(m.Hitta<QLineEdit>("LuftTemp")->text(), QStringLiteral("22"));
  QCOMPARE(m.Hitta<QLineEdit>("Densitet")->text(), tal("1.19"));
  QCOMPARE(m.Hitta<QLineEdit>("Viskositet")->text(), tal("1.53"));
  QCOMPARE(m.Hitta<QLineEdit>("YtrahetKanal")->text(), tal("0.030"));
  QVERIFY(m.Hitta<QRadioButton>(ls ? "RadioGroupEnhet0" : "RadioGroupEnhet1")->isChecked());
  QVERIFY(m.Hitta<QRadioButton>("RadioGroupSystem1")->isChecked());
  // The window's state holds the system type as the letter read from the file.
  QCOMPARE(g.Tillstand().SystemTyp, 'F');
  QCOMPARE(m.Hitta<QComboBox>("Fabrikat")->currentText(), QStringLiteral("Lindab SR"));
  QCOMPARE(m.Hitta<QSpinBox>("TextStorlek")->value(), 12);
  QCOMPARE(m.Hitta<QSpinBox>("RadAvst")->value(), 18);
}

void AllmIndataTest::kommaVisarLagradeTal() {
  Miljo m;
  Allmanpost a = Projektdata();
  a.Densitet = 1.2f;
  a.Viskositet = 0.0000151f;
  a.LuftTemp = 20.3f;
  a.Fabrikat = kFabrikatAndra;
  const QString bas = SkrivProjekt(m.Projektfil("proj"), a);
  // false starts the window in comma mode, so each stored number is shown with a decimal comma.
  m.Starta({bas}, false);
  QCOMPARE(m.Hitta<QLineEdit>("Densitet")->text(), QStringLiteral("1,20"));
  // Viscosity 0.0000151 is divided by 1e-5 and rounded to two decimals: 1,51.
  QCOMPARE(m.Hitta<QLineEdit>("Viskositet")->text(), QStringLiteral("1,51"));
  // The stored float 20.3 reads as the number that was typed.
  QCOMPARE(m.Hitta<QLineEdit>("LuftTemp")->text(), QStringLiteral("20,3"));
  // Roughness and leakage factors were not set here, so these are the standard record's values,
  // shown with three decimals.
  QCOMPARE(m.Hitta<QLineEdit>("YtrahetKanal")->text(), QStringLiteral("0,025"));
  QCOMPARE(m.Hitta<QLineEdit>("YtrahetIsol")->text(), QStringLiteral("0,900"));
  QCOMPARE(m.Hitta<QLineEdit>("LaeckFaktorCirk")->text(), QStringLiteral("0,003"));
  QCOMPARE(m.Hitta<QLineEdit>("LaeckFaktorRekt")->text(), QStringLiteral("0,009"));
}

void AllmIndataTest::fabrikatFragasEnGang_data() {
  // svar is the scripted answer to the make question, lagrat the make then stored, and visat the
  // name the combo box shows.
  QTest::addColumn<Svar>("svar");
  QTest::addColumn<float>("lagrat");
  QTest::addColumn<QString>("visat");
  QTest::newRow("ja behåller det första") << Svar::Ja << kFabrikatForsta << QStringLiteral("Lindab SR");
  QTest::newRow("nej byter") << Svar::Nej << kFabrikatAndra << QStringLiteral("Veloduct");
}

void AllmIndataTest::fabrikatFragasEnGang() {
  QFETCH(Svar, svar);
  QFETCH(float, lagrat);
  QFETCH(QString, visat);
  Miljo m;
  Allmanpost a = Projektdata();
  // A make of 0 makes the window ask for the make when it opens the project.
  a.Fabrikat = 0.0f;
  const QString bas = SkrivProjekt(m.Projektfil("aldre"), a);
  // The answer is scripted before Starta because the question is put while the window opens the
  // project.
  m.dialoger.Svara(svar);
  m.Starta({bas});
  QCOMPARE(m.dialoger.meddelanden.size(), size_t(1));
  const auto& fraga = m.dialoger.meddelanden[0];
  QCOMPARE(fraga.text, QStringLiteral("Tidigare inmatat fabrikat cirkulärt kanalsystem av Lindab SR\n"
                                      "Yes = Fortsätt med Lindab SR\n"
                                      "No  = Byt till FläktWoods Veloduct"));
  QCOMPARE(fraga.ikon, Ikon::Varning);
  QCOMPARE(fraga.knappar, Knappar::JaNej);
  // The answer is written to the file at once, without any page change.
  QCOMPARE(Las(bas).Fabrikat, lagrat);
  QCOMPARE(m.Hitta<QComboBox>("Fabrikat")->currentText(), visat);

  m.fonster.reset();
  // With the recorded messages cleared, a second start on the now-stored make must ask nothing and
  // show the same make.
  m.dialoger.Glom();
  m.Starta({bas});
  QVERIFY(m.dialoger.meddelanden.empty());
  QCOMPARE(m.Hitta<QComboBox>("Fabrikat")->currentText(), visat);
}

void AllmIndataTest::egnaLuftdata() {
  Miljo m;
  const QString bas = SkrivProjekt(m.Projektfil("proj"), Projektdata());
  TForm1& f = m.Starta({bas});
  m.BytSida(TForm1::AllmIndata);
  auto* ruta = m.Hitta<QCheckBox>("CheckBoxEgnaData");
  auto* grupp = m.Hitta<QGroupBox>("GroupBoxEgnaData");
  auto* densitet = m.Hitta<QLineEdit>("Densitet");
  auto* viskositet = m.Hitta<QLineEdit>("Viskositet");
  // Own air data start locked: the group is disabled until the box is ticked.
  QVERIFY(!grupp->isEnabled());

  // The first tick of a run: no own values yet.
  ruta->click();
  QVERIFY(grupp->isEnabled());
  QCOMPARE(densitet->text(), QString());
  QCOMPARE(viskositet->text(), QString());
  QVERIFY(!f.Tillstand().Beraknad);
  // Viscosity is entered in units of 1e-5, so 1.7 is stored as 1.7e-5; 1.10 is stored as 1.1.
  densitet->setText(QStringLiteral("1.10"));
  viskositet->setText(QStringLiteral("1.7"));
  m.BytSida(TForm1::Filhantering);
  Allmanpost a = Las(bas);
  QCOMPARE(a.EgnaData, std::uint8_t(1));
  QCOMPARE(a.Densitet, 1.1f);
  QCOMPARE(a.Viskositet, static_cast<float>(1.7 * 0.00001));

  // Coming back keeps own values; unticking brings the air of the temperature.
  m.BytSida(TForm1::AllmIndata);
  QCOMPARE(densitet->text(), QStringLiteral("1.10"));
  // Unticking disables the group and shows the data computed for the stored temperature, 1.20 and
  // 1.510, in place of the own values.
  ruta->click();
  QVERIFY(!grupp->isEnabled());
  QCOMPARE(densitet->text(), QStringLiteral("1.20"));
  QCOMPARE(viskositet->text(), QStringLiteral("1.510"));
  // Ticking again brings back the own values as they were entered, not reformatted.
  ruta->click();
  QCOMPARE(densitet->text(), QStringLiteral("1.10"));
  QCOMPARE(viskositet->text(), QStringLiteral("1.7"));
  // The last untick is what gets stored: EgnaData 0 and the computed density.
  ruta->click();
  m.BytSida(TForm1::Filhantering);
  a = Las(bas);
  QCOMPARE(a.EgnaData, std::uint8_t(0));
  QCOMPARE(a.Densitet, 1.2f);
}

void AllmIndataTest::aktiveringBehallerResultaten() {
  Miljo m;
  Allmanpost a = Projektdata();
  // BerKlar 1 marks the project as calculated, so the window starts with Beraknad true.
  a.BerKlar = 1;
  const QString bas = SkrivProjekt(m.Projektfil("proj"), a);
  TForm1& f = m.Starta({bas});
  QVERIFY(f.Tillstand().Beraknad);
  // Returning to the window, after a message box say, refills the make table
  // and changes nothing else.
  for (int i = 0; i < 3; ++i) f.FormActivate();
  QVERIFY(f.Tillstand().Beraknad);
  // SkallSparas false means the activations left nothing to store; the page round trip below must
  // then keep BerKlar 1 on disk.
  QVERIFY(!f.Tillstand().SkallSparas);
  m.BytSida(TForm1::AllmIndata);
  m.BytSida(TForm1::Filhantering);
  QCOMPARE(Las(bas).BerKlar, std::uint8_t(1));

  // Choosing another make does make the results stale.
  m.BytSida(TForm1::AllmIndata);
  // Picking a make marks the record for storing at once; the store on leaving clears the
  // calculated flag in both window and file.
  m.Hitta<QComboBox>("Fabrikat")->setCurrentIndex(ui::kLindab);
  QVERIFY(f.Tillstand().SkallSparas);
  m.BytSida(TForm1::Filhantering);
  QVERIFY(!f.Tillstand().Beraknad);
  a = Las(bas);
  QCOMPARE(a.BerKlar, std::uint8_t(0));
  QCOMPARE(a.Fabrikat, kFabrikatForsta);
}

void AllmIndataTest::felaktigtTalLagrasInte() {
  Miljo m;
  const QString bas = SkrivProjekt(m.Projektfil("proj"), Projektdata());
  // The .kd1 bytes before the edit, to prove the refused store writes nothing.
  const auto fore = Bytes(bas + ".kd1");
  TForm1& f = m.Starta({bas});
  m.BytSida(TForm1::AllmIndata);
  // "12x" cannot be read as a number.
  m.Hitta<QLineEdit>("SlutTryck")->setText(QStringLiteral("12x"));
  m.BytSida(TForm1::Granska);
  // Exactly one error box, naming the bad text.
  QCOMPARE(m.dialoger.meddelanden.size(), size_t(1));
  QCOMPARE(m.dialoger.meddelanden[0].ikon, Ikon::Fel);
  QVERIFY(m.dialoger.meddelanden[0].text.contains(QStringLiteral("12x")));
  // The designer stays on the page to correct the field; nothing was written.
  QCOMPARE(f.PageControl1->currentIndex(), int(TForm1::AllmIndata));
  QCOMPARE(Bytes(bas + ".kd1"), fore);
  // The edit is still pending, so it is stored once the field is corrected.
  QVERIFY(f.Tillstand().SkallSparas);

  // Empty number fields are stored as 0.
  m.Hitta<QLineEdit>("SlutTryck")->clear();
  m.BytSida(TForm1::Granska);
  // The empty field is refilled with 0 on screen and 0 is written to the file.
  QCOMPARE(m.Hitta<QLineEdit>("SlutTryck")->text(), QStringLiteral("0"));
  QCOMPARE(Las(bas).SlutTryck, 0.0f);
}

void AllmIndataTest::revisionsdatum() {
  Miljo m;
  const QString bas = SkrivProjekt(m.Projektfil("gammal"), Projektdata());
  m.Starta({bas});
  // Changing the signature on an opened project and leaving the page stores today's date as
  // revision date and shows it in its field.
  m.BytSida(TForm1::AllmIndata);
  m.Hitta<QLineEdit>("Sign")->setText(QStringLiteral("AB"));
  m.BytSida(TForm1::Filhantering);
  QCOMPARE(Las(bas).RevDatum, ui::IdagText().toStdString());
  QCOMPARE(m.Hitta<QLineEdit>("RevDatum")->text(), ui::IdagText());

  // A project made in this run gets no revision date.
  const QString ny = m.Projektfil("ny");
  // ValjFil scripts the path the file dialog returns when NyFilButton asks for a new project.
  m.dialoger.ValjFil(ny);
  m.Hitta<QPushButton>("NyFilButton")->click();
  m.BytSida(TForm1::AllmIndata);
  m.Hitta<QLineEdit>("Sign")->setText(QStringLiteral("CD"));
  m.BytSida(TForm1::Filhantering);
  const Allmanpost a = Las(ny);
  QCOMPARE(a.Sign, std::string("CD"));
  // The new project's signature is stored but its revision date stays empty.
  QCOMPARE(a.RevDatum, std::string());
}

// Qt's test main creates the application and runs each private slot, with its _data rows, in
// declaration order.
QTEST_MAIN(AllmIndataTest)
#include "allmindata_test.moc"
