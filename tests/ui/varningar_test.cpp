// The design checks on the review page: the warnings list worked out from
// the files whenever it is shown, its double-click to the section, the
// marks in the result grid, and the memo's lines on tightness, leakage at
// the test pressure and fan power.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <cmath>
#include <filesystem>

#include "actions/bild.h"
#include "actions/projektinstallningar.h"
#include "design/varningar.h"
#include "fonsterhjalp.h"
#include "ui/granserdialog.h"
#include "ui/granska.h"
#include "ui/kalkyl.h"
#include "ui/strackinmatning.h"

using namespace duktron;
using namespace duktron::test;
using ui::GranskaSida;

namespace fs = std::filesystem;

namespace {

QString Exempel(const Miljo& m, const char* namn) {
  const fs::path fran = fs::path(DUKTRON_KALLKOD) / "examples" / namn;
  for (const char* ext : {".kd1", ".kd2", ".kmd"})
    fs::copy_file(fran / (std::string(namn) + ext), ui::Sokvag(m.Projektfil(namn)).string() + ext);
  return m.Projektfil(QString::fromLatin1(namn));
}

Projekt Proj(const QString& bas) { return Projekt{ui::Sokvag(bas)}; }
QString Q(const std::string& s) { return QString::fromStdString(s); }

// The office calculated in the window, the review page showing its results.
struct Kontor {
  Miljo m;
  QString bas;
  TForm1* f = nullptr;
  GranskaSida* g = nullptr;

  explicit Kontor(bool punkt = true) {
    bas = Exempel(m, "kontor");
    f = &m.Starta({bas}, punkt);
    if (!QTest::qWaitForWindowExposed(f)) qFatal("Fönstret visas inte");
    m.BytSida(TForm1::Kalkyl);
    f->Kalk()->Beraekna->click();
    g = f->Gransk();
    m.BytSida(TForm1::Granska);
    g->ResultListButton->click();
  }
  Projektbild Bild() const { return LasBild(Proj(bas)); }
  std::vector<Varning> Vantade() const {
    const Projektbild b = Bild();
    return Varningar(b.sektioner, b.allman, b.installningar);
  }
  // The mark behind a section's label in the grid, by record index: none,
  // or its colour.
  QVariant Markering(int index) const {
    const int rad = ToppRad(index) - g->Modell->FastaRader();
    return g->Modell->data(g->Modell->index(rad, 0), Qt::BackgroundRole);
  }
};

}  // namespace

class VarningarTest : public QObject {
  Q_OBJECT
 private slots:
  void listanOchMarkeringarna();
  void nyGransSynsGenast();
  void dubbelklickVisarStrackan();
  void flodesanpassatNat();
  void ogiltigaResultatVisarIngenting();
  void memotsRader_data();
  void memotsRader();
};

void VarningarTest::listanOchMarkeringarna() {
  Kontor k;
  const std::vector<Varning> v = k.Vantade();
  QVERIFY(!v.empty());
  int varningar = 0;
  for (const Varning& w : v) varningar += w.grad == Allvarlighet::Varning ? 1 : 0;
  QVERIFY(varningar > 0 && varningar < static_cast<int>(v.size()));  // both kinds

  // The result grid marks the sections with warnings, a warning unlike a note.
  QVariant varningsfarg, noteringsfarg;
  const int n = static_cast<int>(k.Bild().sektioner.size()) - 1;
  for (int index = 1; index <= n; ++index) {
    Allvarlighet varst = Allvarlighet::Notering;
    bool har = false;
    for (const Varning& w : v) {
      if (w.sektion != index) continue;
      har = true;
      if (w.grad == Allvarlighet::Varning) varst = Allvarlighet::Varning;
    }
    const QVariant farg = k.Markering(index);
    QCOMPARE(farg.isValid(), har);
    if (!har) continue;
    (varst == Allvarlighet::Varning ? varningsfarg : noteringsfarg) = farg;
    const QString tipstext =
        k.g->Modell->data(k.g->Modell->index(ToppRad(index) - k.g->Modell->FastaRader(), 4), Qt::ToolTipRole)
            .toString();
    for (const Varning& w : v)
      if (w.sektion == index) QVERIFY(tipstext.contains(Q(Varningstext(w))));
  }
  QVERIFY(varningsfarg.isValid() && noteringsfarg.isValid());
  QVERIFY(varningsfarg != noteringsfarg);

  // The list under the grid: one row per warning, as the shared text tells it.
  QVERIFY(!k.g->VarningPanel->isVisible());
  k.g->VarningButton->click();
  QVERIFY(k.g->VarningPanel->isVisible());
  QCOMPARE(k.g->VarningRubrik->text(), QStringLiteral("Varningar: %1 varningar, %2 noteringar")
                                           .arg(varningar)
                                           .arg(static_cast<int>(v.size()) - varningar));
  QTableWidget* lista = k.g->VarningGrid;
  QCOMPARE(lista->rowCount(), static_cast<int>(v.size()));
  QVariant gradfarg[2];
  for (int r = 0; r < lista->rowCount(); ++r) {
    const Varning& w = v[static_cast<std::size_t>(r)];
    const Varningsvarden tal = VarningsvardenFor(w);
    const QStringList vantat = {Q(w.startNr) + " - " + Q(w.slutNr),
                                Slagnamn(w.slag),
                                Gradnamn(w.grad),
                                Q(tal.varde),
                                Q(tal.grans),
                                w.kalla,
                                Q(Varningstext(w))};
    for (int c = 0; c < vantat.size(); ++c) QCOMPARE(lista->item(r, c)->text(), vantat[c]);
    gradfarg[static_cast<int>(w.grad)] = lista->item(r, 2)->background().color();
  }
  QVERIFY(gradfarg[0] != gradfarg[1]);

  // The input listing shows no marks; pressed again, the list goes.
  k.g->IndatListButton->click();
  for (int index = 1; index <= n; ++index) QVERIFY(!k.Markering(index).isValid());
  k.g->VarningButton->click();
  QVERIFY(!k.g->VarningPanel->isVisible());
}

void VarningarTest::nyGransSynsGenast() {
  // Nothing of the warnings is stored: a lower limit shows at once.
  Kontor k;
  k.g->VarningButton->click();
  const int fore = k.g->VarningGrid->rowCount();
  k.m.BytSida(TForm1::Kalkyl);
  k.m.dialoger.HanteraDialog([&](QDialog& d) {
    auto& g = static_cast<ui::Granserdialog&>(d);
    g.Rmax->setText(QStringLiteral("0.5"));
    g.Ok->click();
    return g.result();
  });
  k.f->Kalk()->GranserButton->click();
  QCOMPARE(LasAllman(Proj(k.bas).Allman()).BerKlar, 1);
  k.m.BytSida(TForm1::Granska);
  const std::vector<Varning> v = k.Vantade();
  QCOMPARE(k.g->VarningGrid->rowCount(), static_cast<int>(v.size()));
  QVERIFY(k.g->VarningGrid->rowCount() > fore);
  int r = 0;
  for (const Varning& w : v) {
    if (w.slag == Varningsslag::RVarde) {
      QCOMPARE(k.g->VarningGrid->item(r, 4)->text(), QStringLiteral("0.5 Pa/m"));
      QCOMPARE(k.g->VarningGrid->item(r, 5)->text(), QStringLiteral("projektets gräns"));
    }
    ++r;
  }
}

void VarningarTest::dubbelklickVisarStrackan() {
  Kontor k;
  k.g->VarningButton->click();
  const std::vector<Varning> v = k.Vantade();
  const int r = static_cast<int>(v.size()) - 1;
  const Varning& w = v.back();
  QTableWidget* lista = k.g->VarningGrid;
  lista->scrollToItem(lista->item(r, 0));
  const QPoint punkt = lista->visualItemRect(lista->item(r, 0)).center();
  QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, punkt);
  QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, punkt);
  QCOMPARE(k.f->AktivSida(), TForm1::StrackInmatning);
  QCOMPARE(k.f->Tillstand().AktStracka, w.sektion);
  QCOMPARE(k.f->Strack()->StartNr->text(), Q(w.startNr));
  QCOMPARE(k.f->Strack()->SlutNr->text(), Q(w.slutNr));

  // Another program moves the section after the list was made: it is
  // found by its numbers. Once it is gone, that is said.
  Sektionsfil s = LasSektionsfil(Proj(k.bas).Sektioner());
  std::swap(s[static_cast<std::size_t>(w.sektion)], s[1]);
  SkrivSektionsfil(Proj(k.bas).Sektioner(), s);
  k.g->VarningGridDblClick(r);
  QCOMPARE(k.f->Tillstand().AktStracka, 1);
  QCOMPARE(k.f->Strack()->StartNr->text(), Q(w.startNr));
  s.erase(s.begin() + 1);
  SkrivSektionsfil(Proj(k.bas).Sektioner(), s);
  k.m.dialoger.Glom();
  k.g->VarningGridDblClick(r);
  QCOMPARE(k.m.dialoger.Texter(), std::vector<QString>{QStringLiteral("Sträckan är borttagen")});
}

void VarningarTest::flodesanpassatNat() {
  // The adapted network is checked against its own dimensioning path.
  Kontor k;
  k.m.BytSida(TForm1::Kalkyl);
  k.f->Kalk()->RealFlowButton->click();
  QVERIFY(fs::exists(Proj(k.bas).Flodesanpassad()));
  // The adapted run's path made another terminal's than the normal run's.
  Allmanpost a = LasAllman(Proj(k.bas).Allman());
  a.DimVagNrBl = a.DimVagNr == 1 ? 2.0f : 1.0f;
  SkrivAllman(Proj(k.bas).Allman(), a);
  k.m.BytSida(TForm1::Granska);
  k.g->VarningButton->click();
  k.g->FlowBalansCheckBox->click();
  const Projektbild b = k.Bild();
  const std::vector<Varning> v = VarningarFlodesanpassad(*b.anpassad, b.allman, b.installningar);
  QVERIFY(v != Varningar(*b.anpassad, b.allman, b.installningar));
  QCOMPARE(k.g->VarningGrid->rowCount(), static_cast<int>(v.size()));
  QVERIFY(k.g->VarningRubrik->text().endsWith(QStringLiteral("(flödesanpassat nät)")));
  for (int r = 0; r < static_cast<int>(v.size()); ++r)
    QCOMPARE(k.g->VarningGrid->item(r, 6)->text(), Q(Varningstext(v[static_cast<std::size_t>(r)])));
}

void VarningarTest::ogiltigaResultatVisarIngenting() {
  Miljo m;
  const QString bas = Exempel(m, "kontor");
  Allmanpost a = LasAllman(Proj(bas).Allman());
  a.BerKlar = 0;
  SkrivAllman(Proj(bas).Allman(), a);
  TForm1& f = m.Starta({bas});
  m.BytSida(TForm1::Granska);
  GranskaSida* g = f.Gransk();
  g->ResultListButton->click();
  g->VarningButton->click();
  QCOMPARE(g->VarningGrid->rowCount(), 0);
  QCOMPARE(g->VarningRubrik->text(),
           QStringLiteral("Varningar visas efter beräkning: beräkning ej utförd efter ändrade indata"));
  for (int rad = 0; rad < g->Modell->rowCount(); ++rad)
    QVERIFY(!g->Modell->data(g->Modell->index(rad, 0), Qt::BackgroundRole).isValid());
  for (int rad = 2; rad < ui::kMemoRader; ++rad) QCOMPARE(g->MemoRad(rad), QString());
}

void VarningarTest::memotsRader_data() {
  QTest::addColumn<bool>("punkt");
  QTest::newRow("punkt") << true;
  QTest::newRow("komma") << false;
}

void VarningarTest::memotsRader() {
  QFETCH(bool, punkt);
  auto tal = [punkt](double v, int d) {
    QString t = QString::number(v, 'f', d);
    return punkt ? t : t.replace(QLatin1Char('.'), QLatin1Char(','));
  };
  Kontor k(punkt);
  const Projektbild b = k.Bild();
  const Allmanpost& a = b.allman;
  // The design-check lines follow the status lines and the result summary.
  const QStringList memo = k.g->Memo1->toPlainText().split(QLatin1Char('\n'));
  auto rad = [&memo](const QString& borjan) {
    for (const QString& r : memo)
      if (r.startsWith(borjan)) return r;
    return QString();
  };
  QCOMPARE(rad(QStringLiteral("Cirkulära: ")),
           "Cirkulära: täthetsklass C (ATC 3), " + tal(0.003, 3) + " l/(s·m²) vid p^" + tal(0.65, 2));
  QCOMPARE(rad(QStringLiteral("Rektangulära: ")),
           "Rektangulära: täthetsklass B (ATC 4), " + tal(0.009, 3) + " l/(s·m²) vid p^" + tal(0.65, 2));
  // Leakage at 400 Pa of the calculated surfaces, worked here:
  //   q = (A_cirk * 0.003 + A_rekt * 0.009) * 400^0.65       [l/s]
  const double q = (a.YtaCirk * 0.003 + a.YtaRekt * 0.009) * std::exp(0.65 * std::log(400.0));
  QVERIFY(q > 1.0);
  QCOMPARE(rad(QStringLiteral("Läckluft vid provtryck")), "Läckluft vid provtryck 400 Pa = " + QString::number(std::lround(q)) +
                                " l/s; AMA kräver lägst täthetsklass C");
  // Fan power: P = q * dp / 0.6 with the fan section's flow and the leakage.
  const Sektionspost& flakt = b.sektioner.back();
  const double flode = (static_cast<double>(flakt.BerFlode) + a.Laeckage) / 1000.0;
  const double kW = flode * flakt.Totaltryck / 0.6 / 1000.0;
  const double sfp = kW / flode;
  const int klass = sfp < 0.3 ? 0 : sfp < 0.5 ? 1 : sfp < 0.75 ? 2 : sfp < 1.25 ? 3 : sfp < 2 ? 4 : 5;
  QCOMPARE(rad(QStringLiteral("Fläkteffekt")), "Fläkteffekt " + tal(kW, 2) + " kW vid " + tal(flode, 3) + " m³/s och " +
                                tal(flakt.Totaltryck, 0) + " Pa (verkningsgrad " + tal(0.6, 1) + "), SFP " +
                                tal(sfp, 2) + " kW/(m³/s), klass SFP " + QString::number(klass));
  // Every line stays in reach: the memo scrolls sideways.
  QCOMPARE(k.g->Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

QTEST_MAIN(VarningarTest)
#include "varningar_test.moc"
