// The window's slips with names: a point inside a project's name, and a
// section file whose general file went missing.
#include <QFile>
#include <QPushButton>

#include "fonsterhjalp.h"

using namespace duktron;
using namespace duktron::test;

class Projektnamn : public QObject {
  Q_OBJECT
 private slots:
  void punktINamnet();
  void sektionsfilUtanAllmanfil();
};

void Projektnamn::punktINamnet() {
  Miljo m;
  const QString kv = SkrivProjekt(m.Projektfil("Kv"), StandardAllman(), 3);
  const auto fore = Bytes(kv + ".kd2");
  TForm1& f = m.Starta();
  m.dialoger.ValjFil(m.Projektfil("Kv.Kronan"));
  m.Hitta<QPushButton>("NyFilButton")->click();
  QVERIFY(m.dialoger.meddelanden.empty());
  QCOMPARE(f.Tillstand().FilBas, m.Projektfil("Kv.Kronan"));
  QVERIFY(QFile::exists(m.Projektfil("Kv.Kronan.kd1")));
  QVERIFY(QFile::exists(m.Projektfil("Kv.Kronan.kd2")));
  QVERIFY(Bytes(kv + ".kd2") == fore);
}

void Projektnamn::sektionsfilUtanAllmanfil() {
  // Opening the section file of a thousand sections whose general file is
  // gone: refused, naming the missing file; nothing is written.
  Miljo m;
  const QString bas = SkrivProjekt(m.Projektfil("stor"), StandardAllman(), 1000);
  QVERIFY(QFile::remove(bas + ".kd1"));
  const auto fore = Bytes(bas + ".kd2");
  TForm1& f = m.Starta();
  m.dialoger.ValjFil(bas + ".kd2");
  m.Hitta<QPushButton>("NyFilButton")->click();
  QCOMPARE(m.dialoger.meddelanden.size(), size_t(1));
  QVERIFY2(m.dialoger.meddelanden[0].text.contains(bas + ".kd1"),
           qPrintable(m.dialoger.meddelanden[0].text));
  QVERIFY(!f.Tillstand().FilVald);
  QVERIFY(Bytes(bas + ".kd2") == fore);
  QVERIFY(!QFile::exists(bas + ".kd1"));
}

QTEST_MAIN(Projektnamn)
#include "projektnamn_test.moc"
