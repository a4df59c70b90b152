// The window's layout follows its size: fonts, groups and tabs as fractions
// of the window and the page.
#include <QAbstractButton>
#include <QAction>
#include <QStatusBar>
#include <QGroupBox>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include "fonsterhjalp.h"
#include "ui/filhantering.h"
#include "ui/granska.h"
#include "ui/omskalning.h"
#include "ui/strackinmatning.h"

using namespace duktron;
using namespace duktron::test;

namespace {

const char* const kFilgrupper[] = {"UserGroupBox", "FilGroupBox", "RaderaGroupBox", "TillGroupBox",
                                   "TextGroupBox"};
const char* const kStrackgrupper[] = {"Panel5", "Panel2"};
// The KSI calculator is left out: its two rows of fields need more than its
// share of a page of ordinary size, and it keeps them whole.
const char* const kStrackdelar[] = {"BojarGroupBox",   "MotstandGroupBox", "StrackNrGroupBox",
                                    "BlaeddraGroupBox", "KopieraGroupBox",  "RaderaGroupBox",
                                    "NyStrackaPanel"};
const char* const kAllmgrupper[] = {"GroupBox1",         "GroupBox2",       "DatumGroupBox",
                                    "RevDatumGroupBox",  "RadioGroupEnhet", "RadioGroupSystem",
                                    "SlutTryckGroupBox", "GroupBox4",       "YtrahetGroupBox",
                                    "LaeckGroupBox",     "MangdGroupBox",   "FabrikatGroupBox"};

void Storlek(TForm1& f, int w, int h) {
  f.resize(w, h);
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

QSize Sidyta(const TForm1& f) { return f.PageControl1->currentWidget()->size(); }

// The window made so large that the pages are `h` high.
// The tab row grows with its font, so a few rounds find the height.
void Sidhojd(TForm1& f, int w, int h) {
  for (int i = 0; i < 4 && Sidyta(f).height() != h; ++i)
    Storlek(f, w, h + f.height() - Sidyta(f).height());
  QCOMPARE(Sidyta(f).height(), h);
}

QWidget* Del(const QWidget* sida, const char* namn) {
  auto* w = sida->findChild<QWidget*>(QString::fromLatin1(namn));
  if (w == nullptr) qFatal("Hittar inte %s", namn);
  return w;
}
QWidget* Grupp(const Miljo& m, const char* namn) { return Del(m.fonster.get(), namn); }

std::vector<int> Hojder(const QWidget* sida, const auto& namn) {
  std::vector<int> ut;
  for (const char* n : namn) ut.push_back(Del(sida, n)->height());
  return ut;
}

// Everything shown on a page lies inside its parent with its caption whole,
// and no two of the page's groups overlap: nothing is cut off or hidden at
// this size.
void Ryms(const TForm1& f, const QWidget* sidan, const auto& grupper) {
  const QRect sida(QPoint(0, 0), Sidyta(f));
  for (const char* namn : grupper) {
    QWidget* g = Del(sidan, namn);
    QVERIFY2(sida.contains(g->geometry()),
             qPrintable(QStringLiteral("%1 %2x%3+%4+%5 utanför %6x%7")
                            .arg(QString::fromLatin1(namn))
                            .arg(g->width())
                            .arg(g->height())
                            .arg(g->x())
                            .arg(g->y())
                            .arg(sida.width())
                            .arg(sida.height())));
    for (const char* annan : grupper)
      if (annan != namn) QVERIFY2(!g->geometry().intersects(Del(sidan, annan)->geometry()), namn);
    std::vector<QWidget*> ko{g};
    while (!ko.empty()) {
      QWidget* barn = ko.back();
      ko.pop_back();
      for (QWidget* b : barn->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!b->isHidden() && !b->isWindow()) ko.push_back(b);
      if (barn == g) continue;
      const QString vem = barn->objectName() + QLatin1Char(' ') + barn->metaObject()->className();
      if (auto* k = qobject_cast<QPushButton*>(barn)) {
        const QString text = k->text().remove(QLatin1Char('&'));
        QVERIFY2(k->width() >= k->fontMetrics().horizontalAdvance(text) + 8, qPrintable(vem));
      } else if (qobject_cast<QAbstractButton*>(barn) != nullptr || qobject_cast<QLabel*>(barn) != nullptr) {
        const auto* l = qobject_cast<QLabel*>(barn);
        if (l != nullptr && l->wordWrap())
          QVERIFY2(l->heightForWidth(l->width()) <= l->height(), qPrintable(vem));
        else
          QVERIFY2(barn->width() >= barn->sizeHint().width(),
                 qPrintable(vem + (l ? l->text() : QString()) +
                            QStringLiteral(" %1 < %2").arg(barn->width()).arg(barn->sizeHint().width())));
      }
      const QRect inom(QPoint(0, 0), barn->parentWidget()->size());
      QVERIFY2(inom.contains(barn->geometry()),
               qPrintable(QStringLiteral("%1 / %2 %3x%4+%5+%6 utanför %7x%8")
                              .arg(QString::fromLatin1(namn), vem)
                              .arg(barn->width())
                              .arg(barn->height())
                              .arg(barn->x())
                              .arg(barn->y())
                              .arg(inom.width())
                              .arg(inom.height())));
    }
  }
}

}  // namespace

class Omskalning : public QObject {
  Q_OBJECT
 private slots:
  void Typsnittsregler() {
    struct Fall {
      int hojd, flikar, sida, rad;
    };
    // Truncated, never rounded: 0.02 x 399 is 7.98 and gives 7.
    for (const Fall f : {Fall{490, 7, 9, 14}, Fall{399, 6, 7, 12}, Fall{900, 14, 18, 29},
                         Fall{1080, 17, 21, 36}}) {
      QCOMPARE(ui::FlikarnasTypsnitt(f.hojd), f.flikar);
      QCOMPARE(ui::SidansTypsnitt(f.hojd), f.sida);
      QCOMPARE(ui::Radhojd(f.flikar), f.rad);
    }
    QCOMPARE(ui::Flikbredd(1264, 5), 251);
  }

  // As the program starts, before anyone resizes the window.
  void VidStart() {
    Miljo m;
    TForm1& f = m.Starta();
    QCoreApplication::processEvents();
    const QSize yta = Sidyta(f);
    QVERIFY(yta.height() > 300);
    QCOMPARE(Grupp(m, "FilGroupBox")->height(), int(0.43 * yta.height()));
    QCOMPARE(Grupp(m, "GroupBox1")->width(), int(0.95 * yta.width()));
    // The page's height decides, unless the page is too narrow for it.
    QCOMPARE(f.Fil()->font().pointSize(), std::min(int(0.02 * yta.height()), int(yta.width() / 76.0)));
  }

  void DubbelHojdDubblarTypsnittOchGrupper() {
    Miljo m;
    TForm1& f = m.Starta();
    Sidhojd(f, 1300, 400);
    const auto fil1 = Hojder(f.Fil(), kFilgrupper);
    const auto allm1 = Hojder(f.Allm(), kAllmgrupper);
    // The section editor's groups sit in layouts, which run once the page is shown.
    f.VisaSida(TForm1::StrackInmatning);
    QCoreApplication::processEvents();
    const auto strack1 = Hojder(f.Strack(), kStrackdelar);
    QCOMPARE(f.Fil()->font().pointSize(), 8);
    QCOMPARE(f.Allm()->font().pointSize(), 8);
    QCOMPARE(f.Strack()->font().pointSize(), 8);
    // The section editor: the command column a fifth of the page, rows of
    // 0.055 of its height.
    QCOMPARE(f.Strack()->Panel2->width(), int(0.2 * Sidyta(f).width()));
    QCOMPARE(f.Strack()->StartNr->height(), 22);
    QCOMPARE(f.Strack()->StartNr->width(), 110);
    QCOMPARE(f.Strack()->Langd->width(), 33);
    QCOMPARE(Grupp(m, "FilGroupBox")->height(), 172);
    QCOMPARE(Grupp(m, "GroupBox4")->height(), 184);
    // The fields inherit the page's size.
    QCOMPARE(f.Fil()->NyFilButton->font().pointSize(), 8);
    QCOMPARE(f.Allm()->Anl->font().pointSize(), 8);

    Sidhojd(f, 1300, 800);
    f.VisaSida(TForm1::StrackInmatning);
    QCoreApplication::processEvents();
    QCOMPARE(f.Fil()->font().pointSize(), 16);
    QCOMPARE(f.Allm()->font().pointSize(), 16);
    QCOMPARE(f.Strack()->font().pointSize(), 16);
    QCOMPARE(f.Allm()->Anl->font().pointSize(), 16);
    QCoreApplication::processEvents();
    const auto fil2 = Hojder(f.Fil(), kFilgrupper);
    const auto allm2 = Hojder(f.Allm(), kAllmgrupper);
    const auto strack2 = Hojder(f.Strack(), kStrackdelar);
    for (std::size_t i = 0; i < strack1.size(); ++i) QCOMPARE(strack2[i], 2 * strack1[i]);
    for (std::size_t i = 0; i < fil1.size(); ++i) QCOMPARE(fil2[i], 2 * fil1[i]);
    // The make's and the bend counting's groups are as high as their fonts
    // need, which is not a fraction.
    for (std::size_t i = 0; i + 2 < allm1.size(); ++i) QCOMPARE(allm2[i], 2 * allm1[i]);

    // Tabs and the review page follow the window's height.
    Storlek(f, 1000, 500);
    QCOMPARE(f.PageControl1->font().pointSize(), 8);
    QCOMPARE(f.Gransk()->StringGrid1->font().pointSize(), 8);
    QCOMPARE(f.Gransk()->StringGrid1->verticalHeader()->defaultSectionSize(), 17);
    Storlek(f, 1000, 1000);
    QCOMPARE(f.PageControl1->font().pointSize(), 16);
    QCOMPARE(f.Gransk()->font().pointSize(), 16);
    QCOMPARE(f.Gransk()->StringGrid2->font().pointSize(), 16);
    QCOMPARE(f.Gransk()->StringGrid1->verticalHeader()->defaultSectionSize(), 34);
    // The status memo keeps two whole lines in the larger font.
    QVERIFY(f.Gransk()->Memo1->height() >= 2 * f.Gransk()->Memo1->fontMetrics().lineSpacing());
  }

  void FileSidansPlatser() {
    Miljo m;
    TForm1& f = m.Starta();
    Sidhojd(f, 1000, 400);
    const int W = Sidyta(f).width();
    const int G = 24;  // 0.06 x 400
    QCOMPARE(Del(f.Fil(), "UserGroupBox")->geometry(), QRect(18 + int(0.45 * W) + G, 4, int(0.35 * W), 48));
    const QRect fil = Del(f.Fil(), "FilGroupBox")->geometry();
    QCOMPARE(fil, QRect(18, 48 + G, int(0.2 * W), 172));
    QCOMPARE(Del(f.Fil(), "RaderaGroupBox")->geometry(), QRect(fil.right() + 1 + G, fil.y(), fil.width(), 132));
    QCOMPARE(Del(f.Fil(), "TextGroupBox")->geometry(), QRect(18, fil.bottom() + 1 + G, fil.width(), 92));
    // Buttons on the same rows in their boxes, 24 narrower than the box.
    QCOMPARE(f.Fil()->KopieraInFil->geometry(), QRect(12, int(0.71 * 172), fil.width() - 24, 34));
    QCOMPARE(f.Fil()->RaderBiblButton->geometry(), f.Fil()->SaveAsButton->geometry());
    QCOMPARE(f.Fil()->Pixels->y(), 376);
  }

  void AllmannaSidansPlatser() {
    Miljo m;
    TForm1& f = m.Starta();
    Sidhojd(f, 1000, 400);
    const int W = Sidyta(f).width();
    const int G = 12;  // 0.03 x 400
    const QRect anl = Del(f.Allm(), "GroupBox1")->geometry();
    QCOMPARE(anl, QRect(int(0.014 * W), 8, int(0.95 * W), 76));
    const QRect sign = Del(f.Allm(), "GroupBox2")->geometry();
    QCOMPARE(sign, QRect(anl.x(), anl.bottom() + 1 + G, int(0.5 * W), 52));
    const QRect datum = Del(f.Allm(), "DatumGroupBox")->geometry();
    QCOMPARE(datum, QRect(int(0.59 * W), sign.y(), int(0.18 * W), 52));
    QCOMPARE(Del(f.Allm(), "RevDatumGroupBox")->x(), datum.right() + 1 + G);
    QCOMPARE(Del(f.Allm(), "RadioGroupSystem")->geometry(), QRect(10, 220, int(0.16 * W), 60));
    const QRect luft = Del(f.Allm(), "GroupBox4")->geometry();
    QCOMPARE(luft, QRect(int(0.2 * W), 156, int(0.31 * W), 184));
    const QRect yta = Del(f.Allm(), "YtrahetGroupBox")->geometry();
    QCOMPARE(yta, QRect(datum.x(), 156, int(0.37 * W), 84));
    // The leakage group ends where the air data end.
    const QRect laeck = Del(f.Allm(), "LaeckGroupBox")->geometry();
    QCOMPARE(laeck.bottom(), luft.bottom());
    QCOMPARE(laeck.height(), 80);
    QCOMPARE(laeck.x(), yta.x());
  }

  // At the smallest size, at a laptop's and at a monitor's: everything on
  // the laid-out pages is inside its box.
  void AllaStorlekarRyms() {
    Miljo m;
    TForm1& f = m.Starta();
    Storlek(f, 100, 100);
    QCOMPARE(f.size(), QSize(780, 490));
    QCOMPARE(f.PageControl1->font().pointSize(), 7);
    for (const QSize s : {QSize(780, 490), QSize(1024, 600), QSize(1280, 900), QSize(1920, 1080)}) {
      Storlek(f, s.width(), s.height());
      // The layouts inside the groups run once their page is shown.
      f.VisaSida(TForm1::Filhantering);
      QCoreApplication::processEvents();
      Ryms(f, f.Fil(), kFilgrupper);
      f.VisaSida(TForm1::AllmIndata);
      QCoreApplication::processEvents();
      Ryms(f, f.Allm(), kAllmgrupper);
      f.VisaSida(TForm1::StrackInmatning);
      QCoreApplication::processEvents();
      Ryms(f, f.Strack(), kStrackgrupper);
      if (QTest::currentTestFailed()) qWarning() << "vid" << s;
    }
  }

  // From 800 x 600 up, with a damper shown (its "Max strypning" beside the
  // fields) and counts per angle, every caption is whole, wide or tall.
  void IngenKappadText() {
    Miljo m;
    Allmanpost a = StandardAllman();
    a.SystemTyp = 'T';
    a.BendDetalj = 1;
    const QString bas = SkrivProjekt(m.Projektfil("spjall"), a, 2);
    {
      auto s = LasSektionsfil(ui::Sokvag(bas + ".kd2"));
      s[2].Spjall = "SPI-250";
      s[2].Dimension = "250";
      s[2].MaxStryp = 150;
      SkrivSektionsfil(ui::Sokvag(bas + ".kd2"), s);
    }
    TForm1& f = m.Starta({bas});
    for (const QSize s : {QSize(800, 600), QSize(1024, 600), QSize(1024, 768), QSize(1280, 900),
                          QSize(1920, 1080), QSize(800, 1080), QSize(1920, 600)}) {
      Storlek(f, s.width(), s.height());
      f.VisaSida(TForm1::StrackInmatning);
      f.Tillstand().AktStracka = 2;
      f.LaesFraanStrackFil();
      QCoreApplication::processEvents();
      QVERIFY(f.Strack()->PanelMinMaxStryp->isVisible());
      QVERIFY(f.Strack()->BendPanel->isVisible());
      Ryms(f, f.Strack(), kStrackgrupper);
      f.VisaSida(TForm1::AllmIndata);
      QCoreApplication::processEvents();
      Ryms(f, f.Allm(), kAllmgrupper);
      f.VisaSida(TForm1::Filhantering);
      QCoreApplication::processEvents();
      Ryms(f, f.Fil(), kFilgrupper);
      // The status bar is as readable as the rest of the window.
      QStatusBar* rad = f.statusBar();
      QVERIFY(rad->font().pointSize() >= 8);
      QVERIFY(rad->height() >= rad->fontMetrics().height() + 4);
      if (QTest::currentTestFailed()) {
        qWarning() << "vid" << s;
        return;
      }
    }
  }

  // "Textstorlek: fast" keeps the letters as they are, so a larger window
  // shows more rows of the review grid; the stated scaling is the default.
  void FastTextstorlekVisarFlerRader() {
    Miljo m;
    TForm1& f = m.Starta();
    QAction* foljer = m.Hitta<QAction>("TextFoljerFonstret");
    QAction* fast = m.Hitta<QAction>("TextFast");
    QVERIFY(foljer->isChecked());
    Storlek(f, 1000, 600);
    const int liten = f.Gransk()->StringGrid1->verticalHeader()->defaultSectionSize();
    Storlek(f, 1000, 1000);
    QVERIFY(f.Gransk()->StringGrid1->verticalHeader()->defaultSectionSize() > liten);
    fast->trigger();
    QVERIFY(fast->isChecked());
    const int fastRad = f.Gransk()->StringGrid1->verticalHeader()->defaultSectionSize();
    Storlek(f, 1000, 600);
    QCOMPARE(f.Gransk()->StringGrid1->verticalHeader()->defaultSectionSize(), fastRad);
    QCOMPARE(f.Fil()->font().pointSize(), f.Allm()->font().pointSize());
    const int punkter = f.Fil()->font().pointSize();
    Storlek(f, 1600, 1000);
    QCOMPARE(f.Fil()->font().pointSize(), punkter);
    QCOMPARE(f.Gransk()->StringGrid1->verticalHeader()->defaultSectionSize(), fastRad);
    // Nothing is cut at the smallest size either.
    Storlek(f, 780, 490);
    f.VisaSida(TForm1::AllmIndata);
    QCoreApplication::processEvents();
    Ryms(f, f.Allm(), kAllmgrupper);
    // The choice is remembered beside the user file for the next start.
    m.fonster.reset();
    m.Starta();
    QVERIFY(m.Hitta<QAction>("TextFast")->isChecked());
    m.Hitta<QAction>("TextFoljerFonstret")->trigger();
    m.fonster.reset();
    m.Starta();
    QVERIFY(m.Hitta<QAction>("TextFoljerFonstret")->isChecked());
  }

  void FlikbredderDelarRaden() {
    Miljo m;
    TForm1& f = m.Starta();
    auto* rad = static_cast<ui::Flikkontroll*>(f.PageControl1)->Flikar();
    Storlek(f, 1920, 1080);
    const int bredd = ui::Flikbredd(f.PageControl1->width(), 5);
    QVERIFY(rad->Behov(4) <= bredd);
    for (int i = 0; i < 5; ++i) QCOMPARE(rad->tabRect(i).width(), bredd);
    // Tall and narrow: the captions in a large font no longer fit a share,
    // and every tab is as wide as its caption needs.
    Storlek(f, 780, 1080);
    QCOMPARE(rad->Flikbredden(), 0);
    for (int i = 0; i < 5; ++i) QCOMPARE(rad->tabRect(i).width(), rad->Behov(i));
    QVERIFY(rad->tabRect(4).width() > rad->tabRect(3).width());
    // And back.
    Storlek(f, 1920, 1000);
    QCOMPARE(rad->tabRect(2).width(), ui::Flikbredd(f.PageControl1->width(), 5));
  }
};

QTEST_MAIN(Omskalning)
#include "omskalning_test.moc"
