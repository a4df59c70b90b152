// The error-list window and the two commands behind "Sök Fel" and "Visa
// Fel": the check, the list, its heads after a resize, and the jump from an
// error to its section, also after the sections have moved.
#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>
#include <filesystem>

#include "calc/natbyggare.h"
#include "data/filer.h"
#include "fonsterhjalp.h"
#include "ui/allmindata.h"
#include "ui/felinfo.h"
#include "ui/kalkyl.h"
#include "ui/strackinmatning.h"

using namespace duktron;
using namespace duktron::test;
using ui::TForm2;

namespace fs = std::filesystem;

namespace {

const QString kFilMasteValjas = QStringLiteral("Fil måste väljas före hantering av data");
const QString kIngaFel = QStringLiteral("Inga fel registrerade");

Projekt Proj(const QString& bas) { return Projekt{ui::Sokvag(bas)}; }

// Entered fan first, so that the order check moves every section; two
// sections without a dimension, which does not stop the sorting.
Natbyggare Baklanges() {
  Natbyggare b;
  b.Strak("3", "4", "250", 2);
  b.Strak("2", "3", "", 2, 20);
  b.Strak("1", "2", "", 2, 10);
  return b;
}

QStringList Rad(const QTableWidget* g, int r) {
  QStringList ut;
  for (int k = 0; k < g->columnCount(); ++k) ut << (g->item(r, k) ? g->item(r, k)->text() : QString());
  return ut;
}

// The texts a button showed each time it was painted, repeats left out.
class Malningar : public QObject {
 public:
  explicit Malningar(QToolButton* knapp) : knapp_(knapp) { knapp->installEventFilter(this); }
  QStringList texter;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == knapp_ && e->type() == QEvent::Paint && (texter.isEmpty() || texter.back() != knapp_->text()))
      texter << knapp_->text();
    return false;
  }

 private:
  QToolButton* knapp_;
};

}  // namespace

class FelinfoTest : public QObject {
  Q_OBJECT
 private slots:
  void utanProjekt();
  void sokFelOchListan();
  void dubbelklickEfterSortering();
  void borttagenStracka();
  void storleksandring();
  void sokFelSparar();
  void editornFoljerSinStracka();
};

void FelinfoTest::utanProjekt() {
  Miljo m;
  TForm1& f = m.Starta();
  // Disabled without a project; called anyway, they refuse.
  QVERIFY(!f.SearchFelSpeedButton->isEnabled());
  QVERIFY(!f.MenuVisa->isEnabled());
  f.SearchFel();
  f.VisaFel();
  QCOMPARE(m.dialoger.Texter(), (std::vector<QString>{kFilMasteValjas, kFilMasteValjas}));
  QCOMPARE(m.dialoger.pip, 2);
  QVERIFY(!f.Felfonster().isVisible());
}

void FelinfoTest::sokFelOchListan() {
  Miljo m;
  const QString bas = m.Projektfil("nat");
  Baklanges().Skriv(Proj(bas));
  TForm1& f = m.Starta({bas});
  QVERIFY(QTest::qWaitForWindowExposed(&f));
  QVERIFY(f.SearchFelSpeedButton->isEnabled());
  QVERIFY(f.MenuSok->isEnabled());
  // Nothing checked yet: "Visa Fel" has nothing to show.
  f.VisaFelSpeedButton1->click();
  QCOMPARE(m.dialoger.Texter(), std::vector<QString>{kIngaFel});
  QVERIFY(m.dialoger.meddelanden[0].pip);

  Malningar knapp(f.SearchFelSpeedButton);
  f.SearchFelSpeedButton->click();
  // "Kontroll" is on the button while the check runs.
  QCOMPARE(knapp.texter, (QStringList{QStringLiteral("Sök Fel"), QStringLiteral("Kontroll")}));
  QCOMPARE(f.SearchFelSpeedButton->text(), QStringLiteral("Sök Fel"));
  TForm2& fel = f.Felfonster();
  QVERIFY(fel.isVisible());
  QCOMPARE(fel.windowTitle(), QStringLiteral("Felmeddelande"));
  QVERIFY(fel.windowFlags() & Qt::WindowStaysOnTopHint);
  QCOMPARE(fel.minimumSize(), QSize(335, 122));
  QTableWidget* g = fel.StringGrid1;
  QCOMPARE(g->horizontalHeaderItem(1)->text(), QStringLiteral("Start - slutnr"));
  QCOMPARE(g->rowCount(), 2);
  // Numbered as the sections stood before the check sorted them.
  QCOMPARE(Rad(g, 0), (QStringList{"2", "2 - 3", "Felaktig dim. "}));
  QCOMPARE(Rad(g, 1), (QStringList{"3", "1 - 2", "Felaktig dim. "}));
  const QFontMetrics fm = g->fontMetrics();
  QCOMPARE(g->columnWidth(0), fm.horizontalAdvance(QStringLiteral("2000")) + 10);
  QCOMPARE(g->columnWidth(1), fm.horizontalAdvance(QStringLiteral("22222222222 - 33333333333")) + 10);
  QCOMPARE(g->columnWidth(2), g->width() - g->columnWidth(0) - g->columnWidth(1) - 3 - 20);

  // "Visa Fel" from the menu shows the same list; a repaired network has none.
  fel.hide();
  m.dialoger.Glom();
  f.MenuVisa->trigger();
  QVERIFY(fel.isVisible());
  Sektionsfil s = LasSektionsfil(Proj(bas).Sektioner());
  for (std::size_t k = 1; k < s.size(); ++k) s[k].Dimension = "160";
  SkrivSektionsfil(Proj(bas).Sektioner(), s);
  f.MenuSok->trigger();
  QVERIFY(!fel.isVisible());
  QVERIFY(!fs::exists(Proj(bas).Felfil()));
  QCOMPARE(m.dialoger.Texter(), std::vector<QString>{kIngaFel});
  QCOMPARE(f.SearchFelSpeedButton->text(), QStringLiteral("Sök Fel"));
}

void FelinfoTest::dubbelklickEfterSortering() {
  Miljo m;
  const QString bas = m.Projektfil("nat");
  Baklanges().Skriv(Proj(bas));
  TForm1& f = m.Starta({bas});
  f.SearchFel();
  // The check moved "1 - 2" from record 3 to record 1.
  QCOMPARE(LasSektionsfil(Proj(bas).Sektioner())[1].StartNr, std::string("1"));
  TForm2& fel = f.Felfonster();
  QTableWidget* g = fel.StringGrid1;
  const QRect cell = g->visualItemRect(g->item(1, 1));
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell.center());
  QCOMPARE(fel.StartNr, QStringLiteral("1"));
  QCOMPARE(fel.SlutNr, QStringLiteral("2"));
  QCOMPARE(fel.StrackNr, std::int16_t{3});
  QCOMPARE(f.Tillstand().AktStracka, 1);
  QCOMPARE(f.AktivSida(), TForm1::StrackInmatning);
  QCOMPARE(f.Strack()->Falt("StartNr"), QStringLiteral("1"));
  QVERIFY(f.Tillstand().NrGodkant);
  QVERIFY(fel.isVisible());
  // A section that stands where the error names it is taken at once.
  fel.StringGrid1DblClick(1);
  QCOMPARE(f.Tillstand().AktStracka, 2);
}

void FelinfoTest::borttagenStracka() {
  Miljo m;
  const QString bas = m.Projektfil("nat");
  Baklanges().Skriv(Proj(bas));
  TForm1& f = m.Starta({bas});
  f.SearchFel();
  // Section "1 - 2" is deleted after the check.
  Sektionsfil s = LasSektionsfil(Proj(bas).Sektioner());
  s.erase(s.begin() + 1);
  SkrivSektionsfil(Proj(bas).Sektioner(), s);
  f.Tillstand().AktStracka = 2;
  m.dialoger.Glom();
  f.Felfonster().StringGrid1DblClick(2);
  QCOMPARE(m.dialoger.Texter(), std::vector<QString>{QStringLiteral("Sträckan är borttagen")});
  QVERIFY(m.dialoger.meddelanden[0].pip);
  QCOMPARE(f.Tillstand().AktStracka, 2);
  QCOMPARE(f.Strack()->Falt("StartNr"), QStringLiteral("3"));
}

void FelinfoTest::storleksandring() {
  Miljo m;
  const QString bas = m.Projektfil("nat");
  Baklanges().Skriv(Proj(bas));
  TForm1& f = m.Starta({bas});
  f.SearchFel();
  TForm2& fel = f.Felfonster();
  QTableWidget* g = fel.StringGrid1;
  const int bred = g->columnWidth(1);
  fel.resize(fel.width() + 40, fel.height() + 20);
  QTRY_COMPARE(g->horizontalHeaderItem(1)->text(), QStringLiteral("Start - Slutnr"));
  QCOMPARE(g->columnWidth(1), g->fontMetrics().horizontalAdvance(QStringLiteral("22222222 - 33333333")) + 10);
  QVERIFY(g->columnWidth(1) < bred);
  QCOMPARE(g->rowCount(), 2);
  // The designer may widen a head by hand.
  QCOMPARE(g->horizontalHeader()->sectionResizeMode(1), QHeaderView::Interactive);
}

void FelinfoTest::sokFelSparar() {
  Miljo m;
  const QString bas = m.Projektfil("nat");
  Natbyggare b;
  b.Strak("1", "2", "160", 2, 10).CirkBoj = 2;  // bends not itemised
  b.Strak("2", "3", "200", 2);
  b.Skriv(Proj(bas));
  TForm1& f = m.Starta({bas});
  m.BytSida(TForm1::AllmIndata);
  // Itemised bends asked for on screen, not yet stored: the check is to see it.
  f.Allm()->BendDetaljVal->setChecked(true);
  f.Tillstand().SkallSparas = true;
  f.SearchFel();
  QVERIFY(f.Felfonster().isVisible());
  QCOMPARE(Rad(f.Felfonster().StringGrid1, 0), (QStringList{"1", "1 - 2", "Felaktigt böjantal "}));
  QCOMPARE(LasAllman(Proj(bas).Allman()).BendDetalj, 1);
  QVERIFY(!f.Tillstand().SkallSparas);
}

void FelinfoTest::editornFoljerSinStracka() {
  Miljo m;
  const QString bas = m.Projektfil("nat");
  Baklanges().Skriv(Proj(bas));
  TForm1& f = m.Starta({bas});
  m.BytSida(TForm1::StrackInmatning);
  f.Tillstand().AktStracka = 1;
  f.LaesFraanStrackFil();
  f.Uppfriska();
  QCOMPARE(f.Strack()->Falt("StartNr"), QStringLiteral("3"));
  f.SearchFel();
  // "3 - 4" now stands last; the editor shows it there, so that its next
  // store does not overwrite the section sorted into its old place.
  QCOMPARE(f.Tillstand().AktStracka, 3);
  QCOMPARE(f.Strack()->Falt("StartNr"), QStringLiteral("3"));
}

QTEST_MAIN(FelinfoTest)
#include "felinfo_test.moc"
