// The review page: the input and result listings cell by cell, the
// dimensioning path, the status memo and the options, the info text and the
// jump to the editor, the column widths, the flow balance per terminal and
// the material list. The project files are written by hand, results
// included, so that every cell has a known source.
#include <QCheckBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <filesystem>

#include "data/filer.h"
#include "fonsterhjalp.h"
#include "ui/allmindata.h"
#include "ui/granska.h"
#include "ui/listningsmodell.h"
#include "ui/radiogrupp.h"
#include "ui/strackinmatning.h"

using namespace duktron;
using namespace duktron::test;
using ui::GranskaSida;

namespace fs = std::filesystem;

namespace {

Sektionspost Sek(const char* start, const char* slut, const char* dim) {
  Sektionspost s = TomSektion(0.025f);
  s.StartNr = start;
  s.SlutNr = slut;
  s.Dimension = dim;
  return s;
}

// Five sections with known inputs and results:
//   1  "1 - 3"   160, info, reduction 0.8, damper 8 - 80, 12.5 l/s, R 1.2
//   2  "2 - 3"   200*100 insulated 50 at the insulated default, R 0.84, no damper
//   3  "3 - 4"   250 insulated 50 at 0.150 mm, damper 5 - 20 that cannot cope, R exactly 1
//   4  a label too wide for its column, leading nowhere
//   5  "4 - 5"   the fan's section
Sektionsfil Natet() {
  Sektionsfil s(1);
  Sektionspost a = Sek("1", "3", "160");
  a.Info = "Rum 1 fönster";
  a.Langd = 3.04f;
  a.Flode = 12.5f;
  a.BerFlode = 12.5f;
  a.RedFakt = 0.8f;
  a.Spjall = "TD-160";
  a.MinStryp = 8;
  a.MaxStryp = 80;
  a.Overgkod = 2;
  a.Specmotst = 15;
  a.KSI = 0.25f;
  a.CirkBoj = 1;
  a.Hast = 2.25f;
  a.Stotmotst = 3.94f;
  a.RVarde = 1.2f;
  a.Kanaltryck = 1.44f;
  a.Totaltryck = 30.5f;
  a.Stryp = 3.4f;
  a.Andstracka = 1;
  s.push_back(a);

  Sektionspost b = Sek("2", "3", "200*100");
  b.Isolering = 50;
  b.Ytrahet = 0.9f;
  b.Flode = 40;
  b.BerFlode = 40;
  b.CirkBoj = 7;
  b.RektMjuk = 2;
  b.RektHard = 1;
  b.RVarde = 0.84f;
  b.Stryp = 12;  // no damper: not shown
  b.Andstracka = 1;
  s.push_back(b);

  Sektionspost c = Sek("3", "4", "250");
  c.Isolering = 50;
  c.Ytrahet = 0.15f;
  c.BerFlode = 52.5f;
  c.Spjall = "SPI-250";
  c.MinStryp = 5;
  c.MaxStryp = 20;
  c.Specmotst = 2;
  c.RVarde = 1.0f;
  c.Totaltryck = 51;
  c.Stryp = 30;
  c.StrypStatus = "Går ej";
  s.push_back(c);

  Sektionspost d = Sek("ABCDEFGHIJ", "KLMNOPQRST", "100");
  d.Flode = 5;
  d.BerFlode = 5;
  d.Andstracka = 1;
  s.push_back(d);

  s.push_back(Sek("4", "5", "315"));
  return s;
}

Allmanpost Allman() {
  Allmanpost a = StandardAllman();
  a.SystemTyp = 'T';
  a.Fabrikat = kFabrikatAndra;
  a.BerKlar = 1;
  a.DimVag = "1 - 3";
  a.DimVagNr = 1;
  a.DimVagBl = "2 - 3";
  a.DimVagNrBl = 2.0f;
  a.Laeckage = 20.4f;
  a.EnhetLs = 1;
  return a;
}

Projekt Proj(const QString& bas) { return Projekt{ui::Sokvag(bas)}; }

QString SkrivNat(const Miljo& m, const Allmanpost& a = Allman(), const Sektionsfil& s = Natet()) {
  const QString bas = m.Projektfil("granska");
  SkrivAllman(Proj(bas).Allman(), a);
  SkrivSektionsfil(Proj(bas).Sektioner(), s);
  return bas;
}

struct Sida {
  Miljo m;
  TForm1* f = nullptr;
  GranskaSida* g = nullptr;

  explicit Sida(const Allmanpost& a = Allman(), const Sektionsfil& s = Natet()) {
    const QString bas = SkrivNat(m, a, s);
    f = &m.Starta({bas});
    f->resize(780, 560);
    if (!QTest::qWaitForWindowExposed(f)) qFatal("Fönstret visas inte");
    g = f->Gransk();
    m.BytSida(TForm1::Granska);
  }
  QString Bas() const { return f->Tillstand().FilBas; }
  // Back on the review page from another, as the designer goes.
  void BytTillbaka() { m.BytSida(TForm1::Granska); }
  QString Cell(int rad, int kol) const { return g->Modell->Cell(rad, kol); }
};

// A double click as the mouse gives it: the first click, then the second.
void DubbelKlick(QWidget* w, QPoint p) {
  QTest::mouseClick(w, Qt::LeftButton, {}, p);
  QTest::mouseDClick(w, Qt::LeftButton, {}, p);
}

// The cells of rows `fran`.. as "row/col=text", the empty ones left out.
QStringList Celler(const ui::Listningsmodell& modell, int fran) {
  QStringList ut;
  for (int r = fran; r < modell.Rader(); ++r)
    for (int k = 0; k < modell.columnCount(); ++k)
      if (!modell.Cell(r, k).isEmpty())
        ut << QStringLiteral("%1/%2=%3").arg(r).arg(k).arg(modell.Cell(r, k));
  return ut;
}

}  // namespace

class GranskaTest : public QObject {
  Q_OBJECT
 private slots:
  void indatalistningen();
  void resultatlistningen();
  void flodesanpassadListning();
  void m3hOchLackluft();
  void ogiltigaResultat();
  void dimensionerandeVag_data();
  void dimensionerandeVag();
  void tomSektionsfil();
  void infoOchHopp();
  void kolumnbredder();
  void fonstretBreddas();
  void topradenAterstalls();
  void utskriftstips();
  void flodesbalans();
  void material();
  void materialHogerstallt();
  void sidreglerna();
  void sok();
  void utskriftsknapparna();
};

void GranskaTest::indatalistningen() {
  Sida s;
  QVERIFY(s.g->IndatListButton->isChecked());
  QCOMPARE(s.g->Modell->Rader(), 2 * 6 + 2);
  QCOMPARE(s.g->Modell->columnCount(), 12);
  QCOMPARE(s.g->Modell->FastaRader(), 3);
  const QStringList huvud = {
      "Sträcka\nStart nr\nSlut nr", "Info\n\n", "Längd\n\nm", "Dimension\n- isolering\n/ ytråhet",
      "Flöde\n\nl/s", "kod\n\n", "Spec.\nMotst\nPa", "KSI\n\n", "Böjar\nMjuka\n", "Böjar\nHårda\n",
      "Spjäll\nStrypområde\nMin - Max", "Sträck nummer\n\n"};
  for (int k = 0; k < 12; ++k)
    QCOMPARE(s.g->Modell->headerData(k, Qt::Horizontal).toString(), huvud[k]);
  const QStringList vantat = {
      // section 1: info, reduction factor, damper range; no roughness note. The
      // entered values as they were typed.
      "3/0=1 - 3", "3/1=Info", "3/2=3.04", "3/3=160", "3/4=12.5", "3/5=2", "3/6=15", "3/7=0.25",
      "3/8=1", "3/9=0", "3/10=TD-160", "3/11=1", "4/4=*0.8", "4/10=8 - 80",
      // section 2: rectangular bends, the insulation at its default roughness
      "5/0=2 - 3", "5/2=0", "5/3=200*100", "5/4=40", "5/5=0", "5/6=0", "5/7=0", "5/8=2",
      "5/9=1", "5/11=2", "6/3=-50",
      // section 3: insulation and a roughness of its own
      "7/0=3 - 4", "7/2=0", "7/3=250", "7/4=0", "7/5=0", "7/6=2", "7/7=0", "7/8=0",
      "7/9=0", "7/10=SPI-250", "7/11=3", "8/3=-50 /0.150", "8/10=5 - 20",
      // section 4: the label on two rows
      "9/0=ABCDEFGHIJ -", "9/2=0", "9/3=100", "9/4=5", "9/5=0", "9/6=0", "9/7=0", "9/8=0",
      "9/9=0", "9/11=4", "10/0=- KLMNOPQRST",
      "11/0=4 - 5", "11/2=0", "11/3=315", "11/4=0", "11/5=0", "11/6=0", "11/7=0", "11/8=0",
      "11/9=0", "11/11=5"};
  QCOMPARE(Celler(*s.g->Modell, 3), vantat);
  // The record index hides in a column of no width.
  QCOMPARE(s.g->StringGrid1->columnWidth(11), 0);
  // The memo's own two lines; the result summary below them is the calculation page's.
  QCOMPARE(s.g->MemoRad(0), QStringLiteral("Dimensionerande sträcka 1 - 3"));
  QCOMPARE(s.g->MemoRad(1), QStringLiteral("Läckluft = 20 l/s"));
}

void GranskaTest::resultatlistningen() {
  Sida s;
  s.g->ResultListButton->click();
  QCOMPARE(s.g->Modell->columnCount(), 11);
  QCOMPARE(s.g->Modell->Rader(), 14);
  const QStringList huvud = {"Sträcka\nStart nr\nSlut nr", "Längd\n\nm", "Dimension\n- isolering\n/ ytråhet",
                             "Flöde\n\nl/s", "Hast\n\nm/s", "Stöt.\nMotst\nPa", "R\n\nPa/m",
                             "Kanal\nMotst\nPa", "Spec.\nMotst\nPa", "Tot \nTryck\nPa", "Stryp\n\nPa"};
  for (int k = 0; k < 11; ++k)
    QCOMPARE(s.g->Modell->headerData(k, Qt::Horizontal).toString(), huvud[k]);
  const QStringList vantat = {
      // 12.5 l/s to the even neighbour; R above 1 with one decimal
      "3/0=1 - 3", "3/1=3.0", "3/2=160", "3/3=12", "3/4=2.2", "3/5=3.9", "3/6=1.2", "3/7=1.4",
      "3/8=23", "3/9=30", "3/10=3",
      // R below 1 with two; no damper, no throttling shown
      "5/0=2 - 3", "5/1=0.0", "5/2=200*100", "5/3=40", "5/4=0.0", "5/5=0.0", "5/6=0.84", "5/7=0.0",
      "5/8=0", "5/9=0", "6/2=-50",
      // R exactly 1 still with two; the damper that cannot cope and its range
      "7/0=3 - 4", "7/1=0.0", "7/2=250", "7/3=52", "7/4=0.0", "7/5=0.0", "7/6=1.00", "7/7=0.0",
      "7/8=7", "7/9=51", "7/10=30", "8/2=-50 /0.150", "8/9=Går ej", "8/10=(15)",
      "9/0=ABCDEFGHIJ -", "9/1=0.0", "9/2=100", "9/3=5", "9/4=0.0", "9/5=0.0", "9/6=0.00",
      "9/7=0.0", "9/8=0", "9/9=0", "10/0=- KLMNOPQRST",
      "11/0=4 - 5", "11/1=0.0", "11/2=315", "11/3=0", "11/4=0.0", "11/5=0.0", "11/6=0.00",
      "11/7=0.0", "11/8=0", "11/9=0"};
  QCOMPARE(Celler(*s.g->Modell, 3), vantat);
  QCOMPARE(s.g->Info->text(), QString());
}

void GranskaTest::flodesanpassadListning() {
  // In the flow-adapted file the damper notes need a range above 0 too.
  Sektionsfil kbl = Natet();
  kbl[3].MaxStryp = 0;
  kbl[1].StrypStatus = "Går ej";
  kbl[1].BerFlode = 14;
  Sida s;
  SkrivSektionsfil(Proj(s.Bas()).Flodesanpassad(), kbl);
  s.g->ResultListButton->click();
  QVERIFY(s.g->FlowBalansCheckBox->isEnabled());
  QVERIFY(!s.g->FlowBalansDon->isVisible());
  s.g->FlowBalansCheckBox->click();
  QVERIFY(s.g->FlowBalansDon->isVisible());
  QCOMPARE(s.Cell(3, 3), QStringLiteral("14"));
  QCOMPARE(s.Cell(4, 9), QStringLiteral("Går ej"));
  QCOMPARE(s.Cell(4, 10), QStringLiteral("(72)"));
  QCOMPARE(s.Cell(8, 9), QString());
  QCOMPARE(s.Cell(8, 10), QString());
  QCOMPARE(s.g->MemoRad(0), QStringLiteral("Dimensionerande sträcka 2 - 3"));
  QCOMPARE(s.g->MemoRad(1), QString());
  // The path starts where the adapted run found it.
  s.g->DimWayCheckBox->click();
  QCOMPARE(s.Cell(3, 0), QStringLiteral("2 - 3"));
  QCOMPARE(s.g->Modell->Rader(), 9);
}

void GranskaTest::m3hOchLackluft() {
  Allmanpost a = Allman();
  a.EnhetLs = 0;
  Sida s(a);
  QCOMPARE(s.f->Allm()->RadioGroupEnhet->ItemIndex(), 1);
  QCOMPARE(s.g->Modell->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Flöde\n\nm3/h"));
  QCOMPARE(s.Cell(3, 4), QStringLiteral("45"));  // 12.5 l/s = 45 m3/h
  QCOMPARE(s.g->MemoRad(1), QStringLiteral("Läckluft = 73 m3/h"));
  s.g->ResultListButton->click();
  QCOMPARE(s.Cell(3, 3), QStringLiteral("45"));
  QCOMPARE(s.Cell(7, 3), QStringLiteral("189"));
}

void GranskaTest::ogiltigaResultat() {
  Allmanpost a = Allman();
  a.BerKlar = 0;
  Sida s(a);
  fs::copy_file(Proj(s.Bas()).Sektioner(), Proj(s.Bas()).Flodesanpassad());
  for (QCheckBox* b : {s.g->DimWayCheckBox, s.g->FlowBalansCheckBox, s.g->MtrlCheckBoxVal}) {
    b->setEnabled(true);
    b->setChecked(true);
  }
  s.g->ResultListButton->click();
  QCOMPARE(s.g->MemoRad(0), QStringLiteral("Beräkning ej utförd efter ändrade indata"));
  QCOMPARE(s.g->MemoRad(1), QStringLiteral("Utskrift felaktig"));
  for (QCheckBox* b : {s.g->DimWayCheckBox, s.g->MtrlCheckBoxVal}) {
    QVERIFY(!b->isChecked());
    QVERIFY(!b->isEnabled());
  }
  // The listing came from the flow-adapted file, whose box keeps its tick.
  QVERIFY(s.g->FlowBalansCheckBox->isChecked());
  QVERIFY(!s.g->FlowBalansCheckBox->isEnabled());
  QVERIFY(!s.g->StringGrid2->isVisible());
  QVERIFY(!s.f->Tillstand().DimVagVald);
  // Every section is still listed.
  QCOMPARE(s.g->Modell->Rader(), 14);
  QCOMPARE(s.Cell(11, 0), QStringLiteral("4 - 5"));
}

void GranskaTest::dimensionerandeVag_data() {
  QTest::addColumn<int>("start");
  QTest::addColumn<QStringList>("etiketter");
  QTest::newRow("till fläkten") << 1 << QStringList{"1 - 3", "3 - 4", "4 - 5"};
  QTest::newRow("från sträcka 2") << 2 << QStringList{"2 - 3", "3 - 4", "4 - 5"};
  // Decided here: a chain that finds no continuation ends the listing.
  QTest::newRow("tar slut") << 4 << QStringList{"ABCDEFGHIJ -"};
  QTest::newRow("sista posten") << 5 << QStringList{"4 - 5"};
  QTest::newRow("utanför filen") << 9 << QStringList{};
  QTest::newRow("noll") << 0 << QStringList{};
}

void GranskaTest::dimensionerandeVag() {
  QFETCH(int, start);
  QFETCH(QStringList, etiketter);
  Allmanpost a = Allman();
  a.DimVagNr = static_cast<std::int16_t>(start);
  Sida s(a);
  s.g->ResultListButton->click();
  s.g->DimWayCheckBox->click();
  QVERIFY(s.f->Tillstand().DimVagVald);
  QVERIFY(!s.g->SoekSpeedButton->isEnabled());
  QCOMPARE(s.g->Modell->Rader(), 2 * static_cast<int>(etiketter.size()) + 3);
  QStringList lista;
  for (int r = 3; r < s.g->Modell->Rader(); r += 2) lista << s.Cell(r, 0);
  QCOMPARE(lista, etiketter);
  QCOMPARE(s.g->ForstaSynligaRad(), 3);
  s.g->DimWayCheckBox->click();
  QVERIFY(!s.f->Tillstand().DimVagVald);
  QVERIFY(s.g->SoekSpeedButton->isEnabled());
  QCOMPARE(s.g->Modell->Rader(), 14);
}

void GranskaTest::tomSektionsfil() {
  // Decided here: a section file without sections shows the heads only.
  for (const Sektionsfil& fil : {Sektionsfil{}, Sektionsfil(1)}) {
    Sida s(Allman(), fil);
    s.g->ResultListButton->click();
    QCOMPARE(s.g->Modell->Rader(), 4);
    QVERIFY(Celler(*s.g->Modell, 3).isEmpty());
    s.g->DimWayCheckBox->click();
    QCOMPARE(s.g->Modell->Rader(), 3);
  }
}

void GranskaTest::infoOchHopp() {
  Sektionsfil nat = Natet();
  nat[2].StartNr = "2-A";  // a number holding a dash
  nat[2].SlutNr = "3";
  Allmanpost a = Allman();
  a.DimVagNr = 2;
  Sida s(a, nat);
  ui::Programtillstand& t = s.f->Tillstand();

  // The info text of the clicked "Info"; any other cell empties the box.
  s.g->StringGrid1Click(3, 1);
  QCOMPARE(s.g->Info->text(), QStringLiteral("Rum 1 fönster"));
  s.g->StringGrid1Click(3, 2);
  QCOMPARE(s.g->Info->text(), QString());
  // Through the real grid: a click on the cell of row 3, column 1.
  QTableView* grid = s.g->StringGrid1;
  const QRect cell = grid->visualRect(s.g->Modell->index(0, 1));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  QCOMPARE(s.g->Info->text(), QStringLiteral("Rum 1 fönster"));

  // Full listing: either row of a section opens it in the editor.
  struct Fall {
    int rad, index;
  };
  for (const Fall fall : {Fall{3, 1}, Fall{4, 1}, Fall{7, 3}, Fall{12, 5}}) {
    s.BytTillbaka();
    t.AktStracka = 4;
    s.g->StringGrid1DblClick(fall.rad);
    QCOMPARE(t.AktStracka, fall.index);
    QCOMPARE(s.f->AktivSida(), TForm1::StrackInmatning);
    QCOMPARE(s.f->Strack()->Falt("StartNr"), QString::fromStdString(nat[static_cast<std::size_t>(fall.index)].StartNr));
  }
  // The empty row at the end lies past the last section.
  s.BytTillbaka();
  t.AktStracka = 4;
  s.g->StringGrid1DblClick(13);
  QCOMPARE(t.AktStracka, 4);
  QCOMPARE(s.f->AktivSida(), TForm1::Granska);

  // Path listing: the section found by its start number, dash and all.
  s.g->DimWayCheckBox->click();
  QCOMPARE(s.Cell(3, 0), QStringLiteral("2-A - 3"));
  s.g->StringGrid1DblClick(4);
  QCOMPARE(t.AktStracka, 2);
  QCOMPARE(s.f->AktivSida(), TForm1::StrackInmatning);

  // The double click through the real grid, on the bottom row of the
  // path's second section.
  s.BytTillbaka();
  QVERIFY(s.g->DimWayCheckBox->isChecked());
  t.AktStracka = 1;
  const QRect rad5 = grid->visualRect(s.g->Modell->index(3, 0));
  DubbelKlick(grid->viewport(), rad5.center());
  QCOMPARE(t.AktStracka, 3);
}

void GranskaTest::kolumnbredder() {
  Sida s;
  QTableView* g = s.g->StringGrid1;
  const QFontMetrics fm = g->fontMetrics();
  const int w = g->width();
  const int reserv = g->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, g) + 3;
  auto del = [w](double a) { return static_cast<int>(std::lround(a * w)); };
  auto summa = [g](int fran, int till) {
    int n = 0;
    for (int k = fran; k <= till; ++k) n += g->columnWidth(k);
    return n;
  };
  QCOMPARE(g->columnWidth(1), fm.horizontalAdvance(QStringLiteral("Info")) + 10);
  QCOMPARE(g->columnWidth(3), fm.horizontalAdvance(QStringLiteral("2000*20000-200/0,000")) + 5);
  QCOMPARE(g->columnWidth(6), del(0.08));
  QCOMPARE(g->columnWidth(10), del(0.13));
  QCOMPARE(g->columnWidth(0), w - summa(1, 11) - reserv);

  s.g->ResultListButton->click();
  QCOMPARE(g->columnWidth(1), del(0.07));
  QCOMPARE(g->columnWidth(3), del(0.06));
  QCOMPARE(g->columnWidth(9), del(0.08));
  QCOMPARE(g->columnWidth(0), w - summa(1, 10) - reserv);

  // The material grid follows the section grid.
  QCOMPARE(s.g->StringGrid2->width(), static_cast<int>(0.37 * w));
  QCOMPARE(s.g->StringGrid2->columnWidth(1), static_cast<int>(0.3 * s.g->StringGrid2->width()));

  // A wider window gives the rest to the labels.
  s.f->resize(s.f->width() + 200, s.f->height());
  QTRY_COMPARE(g->width(), w + 200);
  QCOMPARE(g->columnWidth(1), static_cast<int>(std::lround(0.07 * (w + 200))));
  QCOMPARE(g->columnWidth(0), w + 200 - summa(1, 10) - reserv);
}

void GranskaTest::fonstretBreddas() {
  Sida s;
  // A large font leaves too little for the section numbers: the window grows.
  QFont stor = s.g->StringGrid1->font();
  stor.setPointSize(stor.pointSize() * 2);
  s.g->StringGrid1->setFont(stor);
  const int fore = s.f->width();
  s.g->IndatListButton->click();
  const int minst = QFontMetrics(stor).horizontalAdvance(QStringLiteral("STRÄCKA NR")) + 10;
  QTRY_VERIFY(s.f->width() > fore);
  QTRY_VERIFY(s.g->StringGrid1->columnWidth(0) >= minst);
}

void GranskaTest::topradenAterstalls() {
  Sektionsfil nat(1);
  for (int i = 1; i <= 60; ++i) nat.push_back(Sek(std::to_string(i).c_str(), "x", "100"));
  Sida s(Allman(), nat);
  QCOMPARE(s.g->ForstaSynligaRad(), 3);
  s.g->RullaTill(41);
  QCOMPARE(s.g->ForstaSynligaRad(), 41);
  // Leaving the grid keeps the place; a new listing returns to it.
  s.g->StringGrid1->setFocus();
  s.g->Info->setFocus();
  QCOMPARE(s.g->GranskaTopRad, 41);
  s.g->ResultListButton->click();
  QCOMPARE(s.g->ForstaSynligaRad(), 41);
  s.m.BytSida(TForm1::Kalkyl);
  s.m.BytSida(TForm1::Granska);
  QCOMPARE(s.g->ForstaSynligaRad(), 41);
  // The path listing starts at its first section and does not move the place.
  s.g->DimWayCheckBox->click();
  QCOMPARE(s.g->ForstaSynligaRad(), 3);
  s.g->StringGrid1->setFocus();
  s.g->Info->setFocus();
  s.g->DimWayCheckBox->click();
  QCOMPARE(s.g->ForstaSynligaRad(), 41);
}

void GranskaTest::utskriftstips() {
  Sida s;
  fs::copy_file(Proj(s.Bas()).Sektioner(), Proj(s.Bas()).Flodesanpassad());
  auto tips = [&] { return s.g->UtskriftButton->toolTip(); };
  QCOMPARE(tips(), QStringLiteral("Utskrift av indata"));
  s.g->ResultListButton->click();
  QCOMPARE(tips(), QStringLiteral("Utskrift av resultat "));
  s.g->DimWayCheckBox->click();
  QCOMPARE(tips(), QStringLiteral("Utskrift av resultat - dimensionerande väg"));
  s.g->IndatListButton->click();
  QCOMPARE(tips(), QStringLiteral("Utskrift av indata - dimensionerande väg"));
  s.g->FlowBalansCheckBox->click();
  QCOMPARE(tips(), QStringLiteral("Utskrift av indata - flödesbalans dimensionerande väg"));
  s.g->ResultListButton->click();
  QCOMPARE(tips(), QStringLiteral("Utskrift av resultat - flödesbalans dimensionerande väg"));
  s.g->FlowBalansDon->click();
  QCOMPARE(tips(), QStringLiteral("Utskrift av luftflöde per don"));
  SkrivPoster(Proj(s.Bas()).Material(), std::vector<Materialpost>{{"Cirk", "160", 3, "m"}});
  s.g->MtrlCheckBoxVal->click();
  QCOMPARE(tips(), QStringLiteral("Utskrift av material"));
  s.g->MtrlCheckBoxVal->click();
  QCOMPARE(tips(), QStringLiteral("Utskrift av luftflöde per don"));
}

void GranskaTest::flodesbalans() {
  Sida s;
  const Projekt p = Proj(s.Bas());
  // Without a flow-adapted file the box refuses and goes out.
  s.g->FlowBalansCheckBox->setEnabled(true);
  s.m.dialoger.Glom();
  s.g->FlowBalansCheckBox->click();
  QCOMPARE(s.m.dialoger.Texter(),
           std::vector<QString>{QStringLiteral("Finns ingen fil för flödesbalans\nKör beräkning först")});
  QVERIFY(s.m.dialoger.meddelanden[0].pip);
  QVERIFY(!s.g->FlowBalansCheckBox->isChecked());
  QVERIFY(!s.g->FlowBalansCheckBox->isEnabled());

  // Designed and adapted flows per terminal, in file order.
  Sektionsfil kbl = Natet();
  kbl[1].BerFlode = 11.4f;  // 12.5 -> 11.4: -8.8 % of the stored flows
  kbl[2].BerFlode = 40;
  kbl[4].BerFlode = 5.6f;
  SkrivSektionsfil(p.Flodesanpassad(), kbl);
  Sektionsfil normal = Natet();
  normal[2].BerFlode = 0.4f;  // shown as 0, but a deviation of its own
  SkrivSektionsfil(p.Sektioner(), normal);
  s.g->ResultListButton->click();
  s.g->FlowBalansCheckBox->click();
  QVERIFY(s.g->FlowBalansDon->isVisible());
  s.g->FlowBalansDon->click();
  QVERIFY(!s.g->DimWayCheckBox->isEnabled());
  QCOMPARE(s.g->Modell->FastaRader(), 2);
  QCOMPARE(s.g->Modell->columnCount(), 4);
  QCOMPARE(s.g->Modell->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Projekterat flöde\nl/s"));
  QCOMPARE(s.g->Modell->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Procentuell avvikelse\n"));
  QCOMPARE(Celler(*s.g->Modell, 2),
           (QStringList{"2/0=1", "2/1=12", "2/2=11", "2/3=-8.8", "3/0=2", "3/1=0", "3/2=40",
                        "3/3=9900.0", "4/0=ABCDEFGHIJ", "4/1=5", "4/2=6", "4/3=12.0"}));
  QCOMPARE(s.g->Modell->Rader(), 5);
  // No jump from this view.
  s.f->Tillstand().AktStracka = 5;
  s.g->StringGrid1DblClick(2);
  QCOMPARE(s.f->AktivSida(), TForm1::Granska);
  // The widths of this view.
  QTableView* g = s.g->StringGrid1;
  const int b3 = g->fontMetrics().horizontalAdvance(QStringLiteral("Procentuell avvikelse")) + 5;
  QCOMPARE(g->columnWidth(3), b3);
  QCOMPARE(g->columnWidth(1), static_cast<int>(std::lround((g->width() - b3 - 20) / 3.0)));

  // Unticking the box returns to the result listing.
  s.g->FlowBalansCheckBox->click();
  QVERIFY(!s.g->FlowBalansDon->isVisible());
  QVERIFY(s.g->ResultListButton->isChecked());
  QCOMPARE(s.g->Visad(), GranskaSida::Vy::Resultat);
  QCOMPARE(s.g->Modell->columnCount(), 11);
  QCOMPARE(s.Cell(3, 3), QStringLiteral("12"));
}

void GranskaTest::material() {
  Sida s;
  const Projekt p = Proj(s.Bas());
  s.g->ResultListButton->click();
  QVERIFY(s.g->MtrlCheckBoxVal->isEnabled());
  // No material file: the message, and the box goes out.
  s.m.dialoger.Glom();
  s.g->MtrlCheckBoxVal->click();
  QCOMPARE(s.m.dialoger.Texter(),
           std::vector<QString>{QStringLiteral("Finns ingen materialfil. Kör beräkning först")});
  QVERIFY(!s.g->MtrlCheckBoxVal->isChecked());
  QVERIFY(!s.g->StringGrid2->isVisible());

  SkrivPoster(p.Material(), std::vector<Materialpost>{{"Cirk", "125", 37.5f, "m"},
                                                      {"Cirk", "160", 0, "m"},
                                                      {"Cirk", "200", 12.25f, "m"},
                                                      {"Cirk", "250", 3, "m"},
                                                      {"Rekt", "400*200", 8, "m"},
                                                      {"Rekt", "500*200", 4, "m"},
                                                      {"Spjällåda", "TD-160", 0, "st"},
                                                      {"Tilluftsdon 16", "TD-16", 2, "st"},
                                                      {"Tilluftsdon 16", "TD-17", 1, "st"}});
  s.g->MtrlCheckBoxVal->click();
  QVERIFY(s.g->StringGrid2->isVisible());
  QStringList rader;
  const ui::Listningsmodell& mm = *s.g->Material;
  for (int r = 0; r < mm.Rader(); ++r) rader << mm.Cell(r, 0) + QLatin1Char('|') + mm.Cell(r, 1);
  QCOMPARE(rader, (QStringList{"Material|Mängd ", "Cirk|", "   Dim 125|37.5 m", "   Dim 200|12.2 m",
                               "   Dim 250|3.0 m", "|", "Rekt|", "   Dim 400*200|8.0 m",
                               "   Dim 500*200|4.0 m", "|", "Spjällåda|",
                               // a kind longer than ten characters starts a group at every record
                               "|", "Tilluftsdon 16|", "   Dim TD-16|2.0 st", "|", "Tilluftsdon 16|",
                               "   Dim TD-17|1.0 st"}));
  QCOMPARE(mm.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Mängd "));

  // A double click changes the colour, a second one brings the aqua back.
  const QColor aqua(Qt::cyan);
  QCOMPARE(s.g->StringGrid2->palette().color(QPalette::Base), aqua);
  s.g->StringGrid2DblClick();
  QVERIFY(s.g->StringGrid2->palette().color(QPalette::Base) != aqua);
  s.g->StringGrid2DblClick();
  QCOMPARE(s.g->StringGrid2->palette().color(QPalette::Base), aqua);

  s.g->MtrlCheckBoxVal->click();
  QVERIFY(!s.g->StringGrid2->isVisible());
}

void GranskaTest::materialHogerstallt() {
  Sida s;
  SkrivPoster(Proj(s.Bas()).Material(), std::vector<Materialpost>{{"Cirk", "125", 1234.5f, "m"},
                                                                   {"Cirk", "160", 2, "m"}});
  s.g->ResultListButton->click();
  s.g->MtrlCheckBoxVal->click();
  QTableView* g2 = s.g->StringGrid2;
  const QImage bild = g2->viewport()->grab().toImage();
  // The last dark pixel of each quantity lies 4 pixels inside the cell's right edge.
  for (int r : {1, 2}) {
    const QRect cell = g2->visualRect(s.g->Material->index(r, 1));
    int hogst = -1;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
      for (int x = cell.left(); x <= cell.right(); ++x)
        if (qGray(bild.pixel(x, y)) < 100) hogst = std::max(hogst, x);
    QVERIFY2(hogst > cell.right() - 8 && hogst <= cell.right() - 4,
             qPrintable(QStringLiteral("rad %1: %2 mot %3").arg(r).arg(hogst).arg(cell.right())));
  }
}

void GranskaTest::sidreglerna() {
  Sida s;
  const Projekt p = Proj(s.Bas());
  // An error file: none of the options that need valid results.
  SkrivPoster(p.Felfil(), std::vector<Felpost>{{1, "1", "3", "Felaktig dim."}});
  SkrivPoster(p.Material(), std::vector<Materialpost>{{"Cirk", "125", 1, "m"}});
  s.g->ResultListButton->click();
  s.g->DimWayCheckBox->click();
  s.g->MtrlCheckBoxVal->click();
  QVERIFY(s.g->StringGrid2->isVisible());
  s.m.BytSida(TForm1::Kalkyl);
  s.m.BytSida(TForm1::Granska);
  QVERIFY(!s.g->MtrlCheckBoxVal->isChecked());
  QVERIFY(!s.g->StringGrid2->isVisible());
  QVERIFY(!s.g->FlowBalansCheckBox->isEnabled());
  QVERIFY(!s.g->DimWayCheckBox->isChecked());
  QVERIFY(!s.f->Tillstand().DimVagVald);
  QVERIFY(s.g->ResultListButton->isChecked());
  QCOMPARE(s.g->Modell->Rader(), 14);

  // Without a project: the message, and nothing listed.
  Miljo m;
  TForm1& f = m.Starta();
  m.dialoger.Glom();
  m.BytSida(TForm1::Granska);
  QCOMPARE(m.dialoger.Texter(), std::vector<QString>{QStringLiteral("Fil måste väljas före hantering av data")});
  QVERIFY(!f.Gransk()->MtrlCheckBoxVal->isEnabled());
  QVERIFY(!f.Gransk()->FlowBalansCheckBox->isEnabled());
  QVERIFY(f.Gransk()->IndatListButton->isChecked());
}

void GranskaTest::sok() {
  Sektionsfil nat(1);
  for (int i = 1; i <= 60; ++i) nat.push_back(Sek(std::to_string(i).c_str(), "x", "100"));
  Sida s(Allman(), nat);
  std::optional<int> svar = 30;
  s.g->SokStracka = [&] { return svar; };
  s.g->SoekSpeedButton->click();
  QCOMPARE(s.g->ForstaSynligaRad(), 61);
  QCOMPARE(s.Cell(61, 0), QStringLiteral("30 - x"));
  svar.reset();  // cancelled: the grid stays
  s.g->SoekSpeedButton->click();
  QCOMPARE(s.g->ForstaSynligaRad(), 61);
}

void GranskaTest::utskriftsknapparna() {
  // Nothing to print before a listing is chosen.
  Miljo m;
  TForm1& f = m.Starta();
  for (QToolButton* k : {f.Gransk()->UtskriftButton, f.Gransk()->ForhandsgranskaButton,
                         f.Gransk()->SparaPdfButton})
    QVERIFY(!k->isEnabled());

  Sida s;
  QVERIFY(s.g->UtskriftButton->isEnabled());
  QVERIFY(s.g->SparaPdfButton->isEnabled());
  s.g->ResultListButton->click();
  // A cancelled printer choice prints nothing and leaves the memo.
  s.m.dialoger.SkrivareValjs(false);
  s.g->UtskriftButton->click();
  QCOMPARE(s.g->MemoRad(0), QStringLiteral("Dimensionerande sträcka 1 - 3"));
  QVERIFY(!fs::exists(ui::Sokvag(s.m.Projektfil("granska-resultat.pdf"))));
  QCOMPARE(s.m.dialoger.oforutsedda, 0);
}

QTEST_MAIN(GranskaTest)
#include "granska_test.moc"
