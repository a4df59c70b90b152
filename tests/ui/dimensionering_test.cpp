// Duct sizing in the window: the dialog from the calculation page and the
// section page, the proposal table, the chosen rows written as the sizing
// action writes them, nothing written on "Avbryt", the choices kept in the
// settings, a network the check refuses, and "Låst dimension".
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <set>

#include "actions/dimensionering_atgard.h"
#include "actions/projektinstallningar.h"
#include "calc/natbyggare.h"
#include "fonsterhjalp.h"
#include "ui/dimensioneringsdialog.h"
#include "ui/felinfo.h"
#include "ui/kalkyl.h"
#include "ui/strackinmatning.h"

using namespace duktron;
using namespace duktron::test;
using ui::Dimensioneringsdialog;
using ui::Svar;

namespace fs = std::filesystem;

namespace {

Projekt Proj(const QString& bas) { return Projekt{ui::Sokvag(bas)}; }
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Three rooms on two branches to the fan, entered with flows and lengths
// only; `storlek` for every section when sizes are wanted.
Natbyggare Kontorsgren(const std::string& storlek = "") {
  Natbyggare b;
  b.Strak("1", "4", storlek, 5, 50);
  b.Strak("2", "4", storlek, 4, 80);
  b.Strak("3", "5", storlek, 6, 120);
  b.Strak("4", "5", storlek, 8);
  b.Strak("5", "6", storlek, 10);
  return b;
}

QString SkrivNat(const QString& bas, const Natbyggare& b) {
  b.Skriv(Proj(bas));
  return bas;
}

// The same project in a folder of its own, for what the action alone does.
Projekt Kopia(const QTemporaryDir& mapp, const QString& bas) {
  const Projekt till{ui::Sokvag(mapp.filePath(QStringLiteral("ref")))};
  for (const fs::path& fil : {Proj(bas).Allman(), Proj(bas).Sektioner(), Proj(bas).Installningar()})
    if (fs::exists(fil))
      fs::copy_file(fil, till.Allman().parent_path() / (std::string("ref") + fil.extension().string()));
  return till;
}

// The rows of the table by the section they show.
int Rad(const QTableWidget* t, const QString& sektion) {
  for (int r = 0; r < t->rowCount(); ++r)
    if (t->item(r, Dimensioneringsdialog::kSektion)->text() == sektion) return r;
  return -1;
}

bool Valbar(const QTableWidget* t, int r) {
  return (t->item(r, Dimensioneringsdialog::kSektion)->flags() & Qt::ItemIsUserCheckable) != 0;
}

Dimensioneringsdialog& Dialog(QDialog& d) { return static_cast<Dimensioneringsdialog&>(d); }

TForm1& Startad(Miljo& m, const QString& bas, bool punkt = true) {
  TForm1& f = m.Starta({bas}, punkt);
  f.activateWindow();
  if (!QTest::qWaitForWindowActive(&f)) qFatal("Fönstret blir inte aktivt");
  return f;
}

}  // namespace

class DimensioneringTest : public QObject {
  Q_OBJECT
 private slots:
  void valdaRaderSkrivsSomAtgardenSkriver();
  void avbrytSkriverInget();
  void beraknaDirektEfterat();
  void valenSparasOchVisasIgen();
  void vagratNatVisarFelen();
  void lastDimensionBehallsOchRespekteras();
};

void DimensioneringTest::valdaRaderSkrivsSomAtgardenSkriver() {
  Miljo m;
  const QString bas = SkrivNat(m.Projektfil("nat"), Kontorsgren());
  QTemporaryDir refMapp;
  const Projekt ref = Kopia(refMapp, bas);
  TForm1& f = Startad(m, bas);
  m.BytSida(TForm1::Kalkyl);

  std::vector<int> valda;
  m.dialoger.HanteraDialog([&](QDialog& d) {
    Dimensioneringsdialog& dd = Dialog(d);
    [&] {
      QTableWidget* t = dd.Forslag;
      QCOMPARE(t->rowCount(), 5);
      // Every section lacks a size: every row is a change, ticked at first.
      for (int r = 0; r < t->rowCount(); ++r) {
        QVERIFY(Valbar(t, r));
        QCOMPARE(t->item(r, Dimensioneringsdialog::kSektion)->checkState(), Qt::Checked);
        QCOMPARE(t->item(r, Dimensioneringsdialog::kNu)->text(), QString());
        QVERIFY(!t->item(r, Dimensioneringsdialog::kForslag)->text().isEmpty());
      }
      // Sorted by flow as numbers, not as texts.
      t->sortItems(Dimensioneringsdialog::kFlode);
      QStringList floden;
      for (int r = 0; r < t->rowCount(); ++r) floden << t->item(r, Dimensioneringsdialog::kFlode)->text();
      QCOMPARE(floden, (QStringList{"50", "80", "120", "130", "250"}));
      QVERIFY(dd.Flakttryck->text().startsWith(QStringLiteral("Fläkttryck på dimensionerande väg: nu ")));
      // The designer leaves one room's duct as it is.
      t->item(Rad(t, QStringLiteral("2 - 4")), Dimensioneringsdialog::kSektion)->setCheckState(Qt::Unchecked);
      valda = dd.Valda();
      QCOMPARE(valda.size(), std::size_t{4});
    }();
    dd.Verkstall->click();
    return dd.result();
  });
  m.dialoger.Svara(Svar::Nej);  // no calculation yet
  f.Kalk()->DimensioneraButton->click();
  QCOMPARE(m.dialoger.oforutsedda, 0);
  QCOMPARE(m.dialoger.modalaDialoger, std::vector<QString>{QStringLiteral("Dimensionera")});
  QCOMPARE(m.dialoger.Texter(), std::vector<QString>{QStringLiteral(
                                    "Nya dimensioner i 4 sträckor. Resultaten gäller inte längre.\n"
                                    "Beräkna nu?")});

  // What the sizing action writes for the same rows, in a copy of the project.
  const Dimensionering d = Foresla(ref, ProjektetsDimensioneringsval(Projektinstallningar{}));
  QVERIFY(d.forslag.has_value());
  QCOMPARE(TillampaDimensioner(ref, *d.forslag, valda), 4);
  QCOMPARE(Bytes(bas + ".kd2"), LasBytes(ref.Sektioner()));
  QCOMPARE(Bytes(bas + ".kd1"), LasBytes(ref.Allman()));
  QCOMPARE(LasAllman(Proj(bas).Allman()).BerKlar, 0);
  QVERIFY(!f.Tillstand().Beraknad);
  const Sektionsfil s = LasSektionsfil(Proj(bas).Sektioner());
  for (std::size_t i = 1; i < s.size(); ++i) QCOMPARE(s[i].Dimension.empty(), s[i].StartNr == "2");
  // The editor shows the section as it now is.
  QCOMPARE(f.Strack()->Dimension->text(), Q(s[static_cast<std::size_t>(f.Tillstand().AktStracka)].Dimension));
}

void DimensioneringTest::avbrytSkriverInget() {
  Miljo m;
  const QString bas = SkrivNat(m.Projektfil("nat"), Kontorsgren("100"));
  TForm1& f = Startad(m, bas);
  const auto kd1 = Bytes(bas + ".kd1");
  const auto kd2 = Bytes(bas + ".kd2");
  m.BytSida(TForm1::Kalkyl);
  m.dialoger.HanteraDialog([&](QDialog& d) {
    Dialog(d).Metod->setCurrentIndex(1);
    Dialog(d).Avbryt->click();
    return d.result();
  });
  f.Kalk()->DimensioneraButton->click();
  // Nor is "Verkställ" with nothing ticked a store: it is said, and the
  // dialog stays.
  m.dialoger.HanteraDialog([&](QDialog& d) {
    Dialog(d).AvmarkeraAlla->click();
    Dialog(d).Verkstall->click();
    if (d.result() == QDialog::Accepted) qFatal("Verkställ utan markerad sträcka stängde dialogen");
    Dialog(d).Avbryt->click();
    return d.result();
  });
  m.dialoger.Glom();
  f.Kalk()->DimensioneraButton->click();
  QCOMPARE(m.dialoger.Texter(), std::vector<QString>{QStringLiteral("Ingen sträcka är markerad")});
  QCOMPARE(m.dialoger.oforutsedda, 0);
  QCOMPARE(Bytes(bas + ".kd1"), kd1);
  QCOMPARE(Bytes(bas + ".kd2"), kd2);
  QVERIFY(!fs::exists(Proj(bas).Installningar()));
}

void DimensioneringTest::beraknaDirektEfterat() {
  // Sized, applied and calculated at once: the results are what was proposed.
  Miljo m;
  const QString bas = SkrivNat(m.Projektfil("nat"), Kontorsgren());
  TForm1& f = Startad(m, bas);
  m.BytSida(TForm1::Kalkyl);
  std::optional<Dimensioneringsforslag> forslag;
  m.dialoger.HanteraDialog([&](QDialog& d) {
    forslag = Dialog(d).Forslaget();
    Dialog(d).Verkstall->click();
    return d.result();
  });
  m.dialoger.Svara(Svar::Ja);
  f.Kalk()->DimensioneraButton->click();
  QVERIFY(forslag.has_value());
  QCOMPARE(f.AktivSida(), TForm1::Kalkyl);
  // Calculated (the status counts the dampers that fall short, if any).
  QVERIFY(f.Kalk()->Aktion->text().startsWith(QStringLiteral("Beräkning klar")));
  QCOMPARE(LasAllman(Proj(bas).Allman()).BerKlar, 1);
  const Sektionsfil s = LasSektionsfil(Proj(bas).Sektioner());
  for (const Forslagsrad& r : forslag->rader) {
    const auto it =
        std::find_if(s.begin() + 1, s.end(), [&](const Sektionspost& p) { return p.StartNr == r.startNr; });
    QVERIFY(it != s.end());
    QCOMPARE(it->Dimension, r.dimensionForslag);
    QVERIFY(r.efter.has_value());
    QCOMPARE(it->Hast, r.efter->hast);
    QCOMPARE(it->RVarde, r.efter->rVarde);
  }
}

void DimensioneringTest::valenSparasOchVisasIgen() {
  Miljo m;
  const QString bas = SkrivNat(m.Projektfil("nat"), Kontorsgren());
  TForm1& f = Startad(m, bas, false);
  m.BytSida(TForm1::Kalkyl);
  m.dialoger.HanteraDialog([&](QDialog& d) {
    Dimensioneringsdialog& dd = Dialog(d);
    [&] {
      // The defaults: the project's settings, the office's recommended velocities.
      QCOMPARE(dd.Metod->currentText(), QStringLiteral("Kombinerad"));
      QCOMPARE(dd.MalR->text(), QStringLiteral("0,8"));
      QCOMPARE(dd.Vmax[0]->text(), QStringLiteral("6,5"));
      QCOMPARE(dd.Vmax[1]->text(), QStringLiteral("4,5"));
      QCOMPARE(dd.Vmax[2]->text(), QStringLiteral("3,5"));
      dd.Metod->setCurrentIndex(dd.Metod->findText(QStringLiteral("Lika friktion")));
      dd.MalR->setText(QStringLiteral("1,0"));
      dd.Serie->setCurrentIndex(1);
      dd.Form->setCurrentIndex(dd.Form->findText(QStringLiteral("Alla rektangulära")));
      dd.FastHojd->setText(QStringLiteral("300"));
      dd.Sidforhallande->setText(QStringLiteral("3"));
      dd.ForeslaButton->click();
      // Every proposal a rectangle of the fixed height.
      for (int r = 0; r < dd.Forslag->rowCount(); ++r)
        QVERIFY2(
            dd.Forslag->item(r, Dimensioneringsdialog::kForslag)->text().endsWith(QStringLiteral("*300")),
            qPrintable(dd.Forslag->item(r, Dimensioneringsdialog::kForslag)->text()));
    }();
    dd.Verkstall->click();
    return d.result();
  });
  m.dialoger.Svara(Svar::Nej);
  f.Kalk()->DimensioneraButton->click();
  const Projektinstallningar in = LasInstallningar(Proj(bas)).installningar;
  QCOMPARE(in.dimMetod, Dimensioneringsmetod::Friktion);
  QCOMPARE(in.dimMalR, 1.0);
  QVERIFY(in.dimTillaggsserie);
  QVERIFY(in.dimAllaRektangulara);
  QVERIFY(!in.dimAllaCirkulara);
  QCOMPARE(in.dimFastHojd, 300);
  QCOMPARE(in.dimSidforhallande, 3.0);

  // The next sizing starts from them.
  m.dialoger.HanteraDialog([&](QDialog& d) {
    Dimensioneringsdialog& dd = Dialog(d);
    [&] {
      QCOMPARE(dd.Metod->currentText(), QStringLiteral("Lika friktion"));
      QCOMPARE(dd.MalR->text(), QStringLiteral("1"));
      QCOMPARE(dd.Serie->currentIndex(), 1);
      QCOMPARE(dd.Form->currentText(), QStringLiteral("Alla rektangulära"));
      QCOMPARE(dd.FastHojd->text(), QStringLiteral("300"));
      QCOMPARE(dd.Sidforhallande->text(), QStringLiteral("3"));
      // A field without a number stops "Föreslå" with the field's name.
      dd.MalR->setText(QStringLiteral("x"));
      m.dialoger.Glom();
      dd.ForeslaButton->click();
      QCOMPARE(m.dialoger.Texter().size(), std::size_t{1});
      QVERIFY(m.dialoger.Texter()[0].startsWith(QStringLiteral("Mål-R Pa/m: 'x'")));
    }();
    dd.Avbryt->click();
    return d.result();
  });
  f.Kalk()->DimensioneraButton->click();
  QCOMPARE(m.dialoger.oforutsedda, 0);
}

void DimensioneringTest::vagratNatVisarFelen() {
  // Two sections with one start number: no proposal, the check's findings.
  Miljo m;
  Natbyggare b = Kontorsgren("160");
  b.Strak("3", "5", "160", 2, 10);
  const QString bas = SkrivNat(m.Projektfil("nat"), b);
  TForm1& f = Startad(m, bas);
  m.BytSida(TForm1::Kalkyl);
  const Sektionsfil fore = LasSektionsfil(Proj(bas).Sektioner());
  f.Kalk()->DimensioneraButton->click();
  QVERIFY(m.dialoger.modalaDialoger.empty());
  QCOMPARE(m.dialoger.oforutsedda, 0);
  QVERIFY(fs::exists(Proj(bas).Felfil()));
  QVERIFY(f.Felfonster().isVisible());
  QVERIFY(f.Felfonster().StringGrid1->rowCount() > 0);
  // No size was written (the check may only have sorted the sections).
  auto storlekar = [](const Sektionsfil& s) {
    std::multiset<std::string> ut;
    for (const Sektionspost& p : s) ut.insert(p.StartNr + ":" + p.Dimension);
    return ut;
  };
  QCOMPARE(storlekar(LasSektionsfil(Proj(bas).Sektioner())), storlekar(fore));
}

void DimensioneringTest::lastDimensionBehallsOchRespekteras() {
  QTemporaryDir mapp;
  const QString bas = SkrivNat(mapp.filePath(QStringLiteral("nat")), Kontorsgren("100"));
  const auto visa = [](Miljo& m, TForm1& f, const std::string& start) {
    const Sektionsfil s = LasSektionsfil(Proj(f.Tillstand().FilBas).Sektioner());
    for (int k = 1; k < static_cast<int>(s.size()); ++k)
      if (s[static_cast<std::size_t>(k)].StartNr == start) f.VisaStracka(k);
    m.BytSida(TForm1::StrackInmatning);
  };
  {
    Miljo m;
    TForm1& f = Startad(m, bas);
    visa(m, f, "3");
    auto* last = f.Strack()->LastDimension;
    QVERIFY(last->isEnabled());
    QVERIFY(!last->isChecked());
    last->click();
    QCOMPARE(LasInstallningar(Proj(bas)).installningar.lastaSektioner, std::vector<std::string>{"3"});
    QCOMPARE(f.Tillstand().Installningar.lastaSektioner, std::vector<std::string>{"3"});
    // Another section is not locked; back on this one the tick is there.
    visa(m, f, "4");
    QVERIFY(!last->isChecked());
    visa(m, f, "3");
    QVERIFY(last->isChecked());
    QVERIFY(m.Stang(Svar::Ja));
  }
  Miljo m;
  TForm1& f = Startad(m, bas);
  visa(m, f, "3");
  QVERIFY(f.Strack()->LastDimension->isChecked());
  // Sizing from the section page: the locked row is shown and cannot be ticked.
  m.dialoger.HanteraDialog([&](QDialog& d) {
    Dimensioneringsdialog& dd = Dialog(d);
    [&] {
      const int r = Rad(dd.Forslag, QStringLiteral("3 - 5"));
      QVERIFY(r >= 0);
      QVERIFY(!Valbar(dd.Forslag, r));
      QCOMPARE(dd.Forslag->item(r, Dimensioneringsdialog::kAnmarkning)->text(),
               QStringLiteral("Låst dimension"));
      QCOMPARE(dd.Forslag->item(r, Dimensioneringsdialog::kForslag)->text(), QStringLiteral("100"));
      dd.MarkeraAlla->click();
      QCOMPARE(dd.Valda().size(), std::size_t{4});
    }();
    dd.Verkstall->click();
    return d.result();
  });
  m.dialoger.Svara(Svar::Nej);
  f.Strack()->DimensioneraButton->click();
  QCOMPARE(m.dialoger.oforutsedda, 0);
  for (const Sektionspost& p : LasSektionsfil(Proj(bas).Sektioner())) {
    if (p.StartNr.empty()) continue;  // record 0
    QCOMPARE(p.Dimension == "100", p.StartNr == "3");
  }
  // Unlocked again.
  QVERIFY(f.Strack()->LastDimension->isChecked());
  f.Strack()->LastDimension->click();
  QVERIFY(LasInstallningar(Proj(bas)).installningar.lastaSektioner.empty());
  QVERIFY(m.Stang(Svar::Ja));
}

QTEST_MAIN(DimensioneringTest)
#include "dimensionering_test.moc"
