// The multi-copy dialog and the copy-in of another project through the
// window: the dialog's fields, what the designer is told, the error list
// with its copy-in caption, and the editor on the last section afterwards.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <filesystem>

#include "check/natbyggare.h"
#include "data/filer.h"
#include "data/multikopia.h"
#include "actions/projektlager.h"
#include "fonsterhjalp.h"
#include "ui/felinfo.h"
#include "ui/strackinmatning.h"
#include "ui/subrutin.h"

using namespace duktron;
using namespace duktron::test;
using ui::Ikon;
using ui::TSubBox;

namespace fs = std::filesystem;

namespace {

// Builds the Projekt for a base path through ui::Sokvag, so the test reads the files the program
// writes.
Projekt Proj(const QString& bas) { return Projekt{ui::Sokvag(bas)}; }

// 1-2, 2-3, 3-9 towards the fan 9, with the branch 7-2 and its tributary 8-7.
QString Exempel(const Miljo& m, const QString& namn, Sektionsfil nat = {}) {
  // An empty nat means the default net described above.
  if (nat.empty()) nat = Nat({{"1", "2"}, {"2", "3"}, {"3", "9"}, {"7", "2"}, {"8", "7"}});
  const QString bas = m.Projektfil(namn);
  Allmanpost a = StandardAllman();
  a.SystemTyp = 'T';
  // BerKlar starts at 1 so a copy can show that it falls to 0.
  a.BerKlar = 1;
  Projektlager().Skapa(Proj(bas), a, nat);
  return bas;
}

// Sets all four text fields of the dialog and CheckBox1. byt defaults to unchecked.
void Fyll(TSubBox& d, const QString& bokstav, const QString& start, const QString& slut,
          const QString& ansl, bool byt = false) {
  d.Bokstav->setText(bokstav);
  d.StartNr->setText(start);
  d.SlutNr->setText(slut);
  d.AnslPunkt->setText(ansl);
  d.CheckBox1->setChecked(byt);
}

// Skips the first fran entries of Ordning's list. On the five-section project, fran 5 leaves only
// the sections a copy added.
std::vector<std::string> Efter(const QString& bas, std::size_t fran) {
  const auto alla = Ordning(LasSektionsfil(Proj(bas).Sektioner()));
  return {alla.begin() + static_cast<std::ptrdiff_t>(fran), alla.end()};
}

}  // namespace

class SubrutinTest : public QObject {
  Q_OBJECT
 private slots:
  void dialogensFalt();
  void multikopieringLaggerInOchLaddarOm();
  void sidansKnappOppnarDialogen();
  void dubbelNumreringVisarDialogenIgen();
  void kopieraInFil();
  void kopieraInKrockar();
  void kopieraInSaknadFilOchAvbryt();
};

void SubrutinTest::dialogensFalt() {
  Miljo m;
  const QString bas = Exempel(m, "p");
  TForm1& f = m.Starta({bas});
  TSubBox& d = *f.SubBox();
  QCOMPARE(d.windowTitle(), QStringLiteral("MULTIKOPIERING - kopiera en serie sträckor"));
  QVERIFY(d.windowFlags() & Qt::WindowStaysOnTopHint);
  QCOMPARE(d.Bokstav->maxLength(), 5);
  for (QLineEdit* e : {d.StartNr, d.SlutNr, d.AnslPunkt}) QCOMPARE(e->maxLength(), 10);
  QCOMPARE(d.CheckBox1->text(), QStringLiteral("Byt 1:a tecknet mot ovanstående"));

  // Opening a project empties the fields.
  Fyll(d, "B", "1", "3", "9", true);
  // The queued file choice lets NyFilButtonClick open the project again, which must empty the
  // dialog's fields.
  m.dialoger.ValjFil(bas + ".kd1");
  f.NyFilButtonClick();
  QCOMPARE(d.Bokstav->text(), QString());
  QCOMPARE(d.AnslPunkt->text(), QString());
  QVERIFY(!d.CheckBox1->isChecked());

  // An empty field: told, nothing copied.
  const auto kd2 = Bytes(bas + ".kd2");
  m.dialoger.Glom();
  // The handler stands in for the modal showing, filling in an empty end number and clicking
  // BitBtn1 itself.
  m.dialoger.HanteraDialog([&](QDialog&) {
    Fyll(d, "B", "1", "", "9");
    d.BitBtn1->click();
    return d.result();
  });
  f.SubRutinButtonClick();
  QCOMPARE(m.dialoger.Texter(), std::vector<QString>{QStringLiteral("Alla fält måste vara ifyllda")});
  QVERIFY(m.dialoger.meddelanden[0].pip);
  QCOMPARE(Bytes(bas + ".kd2"), kd2);
  QVERIFY(!d.isVisible());
}

void SubrutinTest::multikopieringLaggerInOchLaddarOm() {
  Miljo m;
  const QString bas = Exempel(m, "p");
  TForm1& f = m.Starta({bas});
  // AktStracka starts elsewhere so that the move to the copy shows.
  f.Tillstand().AktStracka = 2;
  TSubBox& d = *f.SubBox();
  m.dialoger.HanteraDialog([&](QDialog&) {
    Fyll(d, "B", "1", "3", "9");
    d.BitBtn1->click();
    return d.result();
  });
  f.SubRutinButtonClick();
  QCOMPARE(m.dialoger.oforutsedda, 0);
  QVERIFY(m.dialoger.Texter().empty());
  // The series 1 to 3 with its branch 8-7-2 is copied with B before each number, except that the
  // last end, 3, becomes the connection point 9.
  QCOMPARE(Efter(bas, 5), (std::vector<std::string>{"B1>B2", "B8>B7", "B7>B2", "B2>9"}));
  // The editor on the last copy; the results are no longer current.
  QCOMPARE(f.Tillstand().SistaStracka, 9);
  QCOMPARE(f.Tillstand().AktStracka, 9);
  QVERIFY(!f.Tillstand().Beraknad);
  QCOMPARE(LasAllman(Proj(bas).Allman()).BerKlar, 0);
  QVERIFY(!d.isVisible());

  // A start number nobody has: told, nothing copied.
  m.dialoger.HanteraDialog([&](QDialog&) {
    Fyll(d, "C", "4", "3", "9");
    d.BitBtn1->click();
    return d.result();
  });
  f.SubRutinButtonClick();
  QCOMPARE(m.dialoger.Texter(), std::vector<QString>{QStringLiteral("Start nr finns ej !")});
  // Ten entries, the same as after the first copy.
  QCOMPARE(LasSektionsfil(Proj(bas).Sektioner()).size(), 10u);

  // A broken series: the warning, and the dialog again beside the window.
  m.dialoger.Glom();
  m.dialoger.HanteraDialog([&](QDialog&) {
    // From 1 the series runs 1-2-3-9, so it never reaches 5.
    Fyll(d, "C", "1", "5", "9");
    d.BitBtn1->click();
    return d.result();
  });
  f.SubRutinButtonClick();
  QCOMPARE(m.dialoger.meddelanden.size(), 1u);
  QCOMPARE(m.dialoger.meddelanden[0].ikon, Ikon::Varning);
  QCOMPARE(m.dialoger.meddelanden[0].text,
           QStringLiteral("Systemet hänger ej ihop mellan kopieringens startnr 1 och slutnr 5 "
                          "Avbrott i sträckföljden efter sträcka 9 gör att multikopieringen avbryts"));
  QVERIFY(d.SubFel);
  QVERIFY(d.isVisible());
  // After the warning the dialog stays visible but not modal, beside the window, with SubFel set.
  QVERIFY(!d.isModal());
}

// "&Multisträckor" on the section page opens the dialog, and rests while
// the dialog is shown.
void SubrutinTest::sidansKnappOppnarDialogen() {
  Miljo m;
  const QString bas = Exempel(m, "p");
  TForm1& f = m.Starta({bas});
  m.BytSida(TForm1::StrackInmatning);
  TSubBox& d = *f.SubBox();
  // The handler only rejects, so the test checks that the button brought up the dialog.
  m.dialoger.HanteraDialog([&](QDialog&) { return int(QDialog::Rejected); });
  f.Strack()->SubRutinButton->click();
  QCOMPARE(m.dialoger.modalaDialoger,
           std::vector<QString>{QStringLiteral("MULTIKOPIERING - kopiera en serie sträckor")});
  // While Visa shows the dialog the page's button is disabled; hiding the dialog enables it again.
  d.Visa();
  QVERIFY(!f.Strack()->SubRutinButton->isEnabled());
  d.hide();
  QVERIFY(f.Strack()->SubRutinButton->isEnabled());
}

void SubrutinTest::dubbelNumreringVisarDialogenIgen() {
  // Marking 1 makes 12 into 112, which the project has.
  Miljo m;
  const QString bas = Exempel(m, "p", Nat({{"12", "5"}, {"5", "9"}, {"112", "5"}}));
  TForm1& f = m.Starta({bas});
  TSubBox& d = *f.SubBox();
  m.dialoger.HanteraDialog([&](QDialog&) {
    Fyll(d, "1", "12", "5", "9");
    d.BitBtn1->click();
    return d.result();
  });
  f.SubRutinButtonClick();
  QCOMPARE(m.dialoger.Texter(),
           std::vector<QString>{QStringLiteral("Märkning skapade dubbel numrering\nVälj annan märkning")});
  QVERIFY(d.SubFel);
  QVERIFY(d.isVisible());
  ui::TForm2& fel = f.Felfonster();
  QVERIFY(fel.isVisible());
  QCOMPARE(fel.windowTitle(), QStringLiteral("Felmeddelande"));
  // One error row, naming the marked copy 112 - 9 that would clash.
  QCOMPARE(fel.StringGrid1->rowCount(), 1);
  QCOMPARE(fel.StringGrid1->item(0, 1)->text(), QStringLiteral("112 - 9"));
  QCOMPARE(fel.StringGrid1->item(0, 2)->text(),
           QStringLiteral("Ej multikop. Märkn. ger dubbel numrering"));
  // Still four entries, so nothing was copied.
  QCOMPARE(LasSektionsfil(Proj(bas).Sektioner()).size(), 4u);

  // Another marking in the dialog that stayed: copied, editor on the copy.
  m.dialoger.Glom();
  // The dialog is still open with its earlier fields, so changing only the marking and clicking
  // BitBtn1 copies without the button on the window.
  d.Bokstav->setText("A");
  d.BitBtn1->click();
  QVERIFY(m.dialoger.Texter().empty());
  QVERIFY(!d.SubFel);
  // Only section 12-5 is in the series from 12 to 5. Its start gets A, and its end becomes the
  // connection point 9.
  QCOMPARE(Efter(bas, 3), std::vector<std::string>{"A12>9"});
  QCOMPARE(f.Tillstand().AktStracka, 4);
  // Once the copy succeeds, no error file is left behind.
  QVERIFY(!fs::exists(Proj(bas).Felfil()));
}

void SubrutinTest::kopieraInFil() {
  Miljo m;
  const QString bas = Exempel(m, "p");
  // The other project's air temperature is changed so its air data differ from p's.
  const QString annan = Exempel(m, "annan", Nat({{"21", "22"}, {"22", "29"}}));
  Allmanpost a = LasAllman(Proj(annan).Allman());
  a.LuftTemp = 25.0f;
  SkrivAllman(Proj(annan).Allman(), a);
  TForm1& f = m.Starta({bas});
  f.SubBox()->Bokstav->setText("K");
  f.SubBox()->AnslPunkt->setText("9");
  // The button is found by its object name and must be enabled before the click.
  QVERIFY(m.Hitta<QPushButton>("KopieraInFil")->isEnabled());
  m.dialoger.ValjFil(annan + ".kd2");
  m.Hitta<QPushButton>("KopieraInFil")->click();
  QCOMPARE(m.dialoger.filfragor.size(), 1u);
  // The air data warning is shown but does not stop the copy-in.
  QCOMPARE(m.dialoger.Texter(),
           std::vector<QString>{QStringLiteral(
               "Luftdata i filerna är ej lika\nKontrollera Temperatur, Viskositet och densitet")});
  // Both sections of the other project are copied with K before every number.
  QCOMPARE(Efter(bas, 5), (std::vector<std::string>{"K21>K22", "K22>K29"}));
  QCOMPARE(f.Tillstand().AktStracka, 7);
  QCOMPARE(f.Tillstand().SistaStracka, 7);
  QVERIFY(!f.Tillstand().Beraknad);
}

void SubrutinTest::kopieraInKrockar() {
  Miljo m;
  const QString bas = Exempel(m, "p");
  // The other project's numbers 3 and 1 are ones that p already has.
  const QString annan = Exempel(m, "annan", Nat({{"21", "3"}, {"1", "30"}}));
  TForm1& f = m.Starta({bas});
  const auto kd2 = Bytes(bas + ".kd2");
  m.dialoger.ValjFil(annan + ".kd1");
  // The copy-in is started from the menu this time, with the other project's .kd1 chosen.
  f.MenuKopieraIn->trigger();
  QCOMPARE(m.dialoger.Texter(),
           (std::vector<QString>{QStringLiteral("Märkning skapade dubbel numrering\nVälj annan märkning"),
                                 QStringLiteral("Ingen kopiering sker.\nFelmeddelande raderas")}));
  ui::TForm2& fel = f.Felfonster();
  QVERIFY(fel.isVisible());
  QCOMPARE(fel.windowTitle(), QStringLiteral("FELMEDDELANDE - Dubbel numrering i båda filerna"));
  QCOMPARE(fel.StringGrid1->rowCount(), 2);
  // The refused copy-in leaves p's section file byte for byte as it was, and writes no error file.
  QCOMPARE(Bytes(bas + ".kd2"), kd2);
  QVERIFY(!fs::exists(Proj(bas).Felfil()));
  QVERIFY(f.SubBox()->SubFel);
  // Closed, the window is the check's list again.
  fel.hide();
  // Hiding the window restores its plain caption.
  QCOMPARE(fel.windowTitle(), QStringLiteral("Felmeddelande"));
}

void SubrutinTest::kopieraInSaknadFilOchAvbryt() {
  Miljo m;
  const QString bas = Exempel(m, "p");
  const QString annan = Exempel(m, "annan", Nat({{"21", "22"}}));
  // Only the other project's section file is removed; its other files stay.
  fs::remove(ui::Sokvag(annan + ".kd2"));
  TForm1& f = m.Starta({bas});
  const auto fore = Bytes(bas + ".kd2");
  f.Tillstand().AktStracka = 2;

  // Cancel: the editor back on the last section, nothing else.
  m.dialoger.AvbrytFilval();
  // With the file choice cancelled, the editor returns to the last section, 5, and no message is
  // shown.
  f.MenuKopieraIn->trigger();
  QVERIFY(m.dialoger.Texter().empty());
  QCOMPARE(f.Tillstand().AktStracka, 5);

  // The other project's section file is missing: the standard error box names it.
  m.dialoger.ValjFil(annan + ".kd1");
  f.MenuKopieraIn->trigger();
  QCOMPARE(m.dialoger.meddelanden.size(), 1u);
  QCOMPARE(m.dialoger.meddelanden[0].ikon, Ikon::Fel);
  // The standard error box must name the missing file. On failure its whole text is printed.
  QVERIFY2(m.dialoger.meddelanden[0].text.contains(QStringLiteral("annan.kd2")),
           qPrintable(m.dialoger.meddelanden[0].text));
  // Even this failure leaves p's section file unchanged.
  QCOMPARE(Bytes(bas + ".kd2"), fore);
}

QTEST_MAIN(SubrutinTest)
#include "subrutin_test.moc"
