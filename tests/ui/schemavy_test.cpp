// The schematic on the review page: shown over the grids, clicked for a
// section's info, double-clicked into the editor, zoomed, searched, saved
// as PDF; and the drawing of a network not yet calculated.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QWheelEvent>
#include <filesystem>

#include "data/filer.h"
#include "fonsterhjalp.h"
#include "ui/granska.h"
#include "ui/kalkyl.h"
#include "ui/schemavy.h"
#include "ui/strackinmatning.h"

using namespace duktron;
using namespace duktron::test;
using ui::GranskaSida;

namespace fs = std::filesystem;

namespace {

struct Sida {
  Miljo m;
  TForm1* f = nullptr;
  GranskaSida* g = nullptr;
  ui::SchemaYta* yta = nullptr;

  explicit Sida(bool berakna = true) {
    const fs::path fran = fs::path(DUKTRON_KALLKOD) / "examples" / "kontor";
    const fs::path till = ui::Sokvag(m.projekt.path());
    for (const char* ext : {".kd1", ".kd2", ".kmd"})
      fs::copy_file(fran / (std::string("kontor") + ext), till / (std::string("kontor") + ext));
    if (!berakna) {
      const Projekt p{till / "kontor"};
      Allmanpost a = LasAllman(p.Allman());
      a.BerKlar = 0;
      SkrivAllman(p.Allman(), a);
    }
    f = &m.Starta({m.Projektfil(QStringLiteral("kontor"))});
    f->resize(900, 640);
    if (!QTest::qWaitForWindowExposed(f)) qFatal("Fönstret visas inte");
    g = f->Gransk();
    m.BytSida(TForm1::Granska);
    yta = g->Schema->Yta;
  }
  int Index(const std::string& etikett) const {
    for (const auto& x : yta->Natet().sektioner)
      if (x.etikett == etikett) return x.index;
    qFatal("ingen sträcka %s", etikett.c_str());
  }
};

}  // namespace

class SchemavyTest : public QObject {
  Q_OBJECT
 private slots:
  void visasOchLamnas();
  void klickOchDubbelklick();
  void zoomOchSok();
  void sparasSomPdf();
  void utanResultat();
  void beraknaSkriverSchemat();
};

void SchemavyTest::visasOchLamnas() {
  Sida s;
  QVERIFY(!s.g->Schema->isVisible());
  s.g->SchemaButton->click();
  QVERIFY(s.g->Schema->isVisible());
  QCOMPARE(s.yta->Natet().sektioner.size(), 49u);
  QCOMPARE(s.g->Schema->geometry(), s.g->StringGrid1->geometry());
  QVERIFY(!s.g->Schema->Noter->isVisible());
  QCOMPARE(s.g->UtskriftButton->toolTip(), QStringLiteral("Utskrift av schema"));
  // Fitted: the whole network in sight.
  const QSize vy = s.yta->viewport()->size();
  QVERIFY(s.yta->Bild().bredd * s.yta->Skala() <= vy.width());
  QVERIFY(s.yta->Bild().hojd * s.yta->Skala() <= vy.height());
  // A listing takes the place back.
  s.g->ResultListButton->click();
  QVERIFY(!s.g->Schema->isVisible());
  QVERIFY(!s.g->SchemaButton->isChecked());
  QVERIFY(s.g->StringGrid1->isVisible());
}

void SchemavyTest::klickOchDubbelklick() {
  Sida s;
  s.g->SchemaButton->click();
  const int rum = s.Index("711 - 710");
  QVERIFY(s.yta->Centrera(rum));
  QTest::mouseClick(s.yta->viewport(), Qt::LeftButton, {}, s.yta->PunktFor(rum));
  QCOMPARE(s.g->Info->text(), QStringLiteral("Rum 711 vänster"));
  QCOMPARE(s.yta->Markerad(), rum);
  // Beside every section: no info.
  QTest::mouseClick(s.yta->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
  QCOMPARE(s.g->Info->text(), QString());

  s.yta->Centrera(rum);
  QTest::mouseDClick(s.yta->viewport(), Qt::LeftButton, {}, s.yta->PunktFor(rum));
  QCOMPARE(s.f->AktivSida(), TForm1::StrackInmatning);
  QCOMPARE(s.f->Tillstand().AktStracka, rum);
  QCOMPARE(s.f->Strack()->Falt("StartNr"), QStringLiteral("711"));
}

void SchemavyTest::zoomOchSok() {
  Sida s;
  s.g->SchemaButton->click();
  const double anpassad = s.yta->Skala();
  s.g->Schema->ZoomaInButton->click();
  QCOMPARE(s.yta->Skala(), anpassad * 1.25);
  s.yta->setFocus();
  QTest::keyClick(s.yta, Qt::Key_Minus, Qt::ControlModifier);
  QCOMPARE(s.yta->Skala(), anpassad);

  // The wheel zooms about the pointer: the point under it stays (away
  // from the picture's edges, where scrolling stops).
  const int rum = s.Index("452 - 450");
  s.yta->Centrera(rum);
  const double fore = s.yta->Skala();
  const QPoint under = s.yta->PunktFor(rum) + QPoint(40, 30);
  const QPointF bild = (QPointF(under) - QPointF(s.yta->PunktFor(rum))) / fore;
  QWheelEvent hjul(under, s.yta->viewport()->mapToGlobal(under), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(s.yta->viewport(), &hjul);
  QCOMPARE(s.yta->Skala(), fore * 1.25);
  const QPointF efter = QPointF(s.yta->PunktFor(rum)) + bild * s.yta->Skala();
  QVERIFY((efter - QPointF(under)).manhattanLength() <= 3);
  QTest::keyClick(s.yta, Qt::Key_0, Qt::ControlModifier);
  QCOMPARE(s.yta->Skala(), anpassad);

  // "&Sök" centres the section found, at a zoom where it can be read.
  const int sokt = s.Index("400 - 300");
  s.g->SokStracka = [&] { return std::optional<int>(sokt); };
  QVERIFY(s.g->SoekSpeedButton->isEnabled());
  s.g->SoekSpeedButton->click();
  QCOMPARE(s.yta->Markerad(), sokt);
  QVERIFY(s.yta->Skala() >= 1.0);
  // In the middle, unless the picture's edge stops the scrolling.
  const QPoint mitt = s.yta->viewport()->rect().center();
  const QPoint d = s.yta->PunktFor(sokt) - mitt;
  auto vidKant = [](const QScrollBar* b) { return b->value() == b->minimum() || b->value() == b->maximum(); };
  QVERIFY(std::abs(d.x()) <= 3 || vidKant(s.yta->horizontalScrollBar()));
  QVERIFY(std::abs(d.y()) <= 3 || vidKant(s.yta->verticalScrollBar()));
  QVERIFY(s.yta->viewport()->rect().contains(s.yta->PunktFor(sokt)));
}

void SchemavyTest::sparasSomPdf() {
  Sida s;
  s.g->SchemaButton->click();
  s.g->Schema->EnSidaCheckBox->setChecked(true);
  const QString ut = s.m.Projektfil(QStringLiteral("ritning.pdf"));
  s.m.dialoger.ValjFil(ut);
  s.g->SparaPdfButton->click();
  QVERIFY(QFile::exists(ut));
  QCOMPARE(s.m.dialoger.oforutsedda, 0);
}

// Not calculated: drawn from the connections, a note says what is missing,
// nothing is bold.
void SchemavyTest::utanResultat() {
  Sida s(false);
  s.g->SchemaButton->click();
  QVERIFY(s.g->Schema->isVisible());
  QVERIFY(s.g->Schema->Noter->isVisible());
  QVERIFY(s.g->Schema->Noter->text().startsWith(QStringLiteral("Resultat saknas")));
  QCOMPARE(s.yta->Natet().sektioner.size(), 49u);
  for (const auto& x : s.yta->Natet().sektioner) QVERIFY(!x.dimVag);
}

// "Schema" among the calculation page's ticks: printed after the
// calculation, here to a PDF beside the project (the tests have no printer).
void SchemavyTest::beraknaSkriverSchemat() {
  Sida s;
  s.m.BytSida(TForm1::Kalkyl);
  ui::KalkylSida* k = s.f->Kalk();
  for (QCheckBox* b : {k->CheckBox1, k->CheckBox2, k->MtrlCheckBox}) b->setChecked(false);
  k->SchemaCheckBox->setChecked(true);
  k->Beraekna->click();
  const QString pdf = s.m.Projektfil(QStringLiteral("kontor-schema.pdf"));
  QVERIFY(fs::file_size(ui::Sokvag(pdf)) > 1000);
  QVERIFY(k->Utskriftsfil->text().contains(pdf));
  QCOMPARE(k->Aktion->text(), QStringLiteral("Utskrift klar         "));
  QVERIFY(s.m.dialoger.meddelanden.empty());
}

QTEST_MAIN(SchemavyTest)
#include "schemavy_test.moc"
