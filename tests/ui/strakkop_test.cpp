// The section search dialog: by index, by numbers, by part of a number, and
// what the user's typing empties.
#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <functional>

#include "data/filer.h"
#include "stod/skriptadedialoger.h"
#include "ui/strakkop.h"
#include "ui/tillstand.h"

using namespace duktron;
using namespace duktron::test;
using ui::TStrakDlg;

namespace {

// A project whose sections have the given start and end numbers, in order.
struct Natet {
  QTemporaryDir katalog;
  ui::Programtillstand t;
  // Puts the project in the temporary directory and marks a file as chosen. It then writes the
  // section file and points SistaStracka at its last entry, so a search sees exactly the given
  // sections.
  Natet(std::initializer_list<std::pair<const char*, const char*>> nummer) {
    t.FilBas = katalog.filePath(QStringLiteral("proj"));
    t.FilVald = true;
    // The file starts with one default Sektionspost ahead of the given sections, so they get the
    // indices 1 and up. With three pairs the vector holds four entries and SistaStracka becomes 3,
    // which is why medIndex accepts "3" and rejects "4".
    Sektionsfil s{Sektionspost{}};
    for (const auto& [start, slut] : nummer) {
      // Each section is the same TomSektion and differs only in its start and end numbers, so any
      // match can come from the numbers alone.
      Sektionspost p = TomSektion(0.025f);
      p.StartNr = start;
      p.SlutNr = slut;
      s.push_back(p);
    }
    SkrivSektionsfil(t.Projektet().Sektioner(), s);
    t.SistaStracka = static_cast<int>(s.size()) - 1;
  }
};

// What the user does in one showing of the dialog; OK unless told otherwise.
using Gor = std::function<void(TStrakDlg&)>;
// The handler captures gor and ok by value, so it stays usable after Visning returns. The cast
// assumes the dialog being shown is the TStrakDlg under test.
void Visning(SkriptadeDialoger& d, Gor gor, bool ok = true) {
  d.HanteraDialog([gor, ok](QDialog& dlg) {
    gor(static_cast<TStrakDlg&>(dlg));
    return ok ? QDialog::Accepted : QDialog::Rejected;
  });
}

// Reads the offered choices of a Sokfalt in order, so a test can compare the whole dropdown as one
// list.
QStringList Lista(const ui::Sokfalt* f) {
  QStringList ut;
  for (int i = 0; i < f->count(); ++i) ut << f->itemText(i);
  return ut;
}

}  // namespace

class StrakkopTest : public QObject {
  Q_OBJECT
 private slots:
  void medIndex_data();
  void medIndex();
  void slutnummerMedTvaTraffar();
  void slutnummerMedEnTraff();
  void listanOchForstaEnter();
  void badaNummer();
  void delAvNummerOavsettVersaler();
  void delAvNummerUtanTraff();
  void avbrytIAndraVisningen();
  void utanProjekt();
  void anvandarensSkrivandeTommerDetAndra();
};

// Each row holds the typed index, the section SokStracka must return (0 for none) and the single
// expected message, where an empty text means no message at all.
void StrakkopTest::medIndex_data() {
  QTest::addColumn<QString>("index");
  QTest::addColumn<int>("hittad");
  QTest::addColumn<QString>("meddelande");
  QTest::newRow("giltigt") << "2" << 2 << QString();
  QTest::newRow("sista") << "3" << 3 << QString();
  QTest::newRow("noll") << "0" << 0 << "Felaktigt nummer";
  QTest::newRow("negativt") << "-1" << 0 << "Felaktigt nummer";
  QTest::newRow("inget heltal") << "2b" << 0 << "Felaktigt nummer";
  // Four is one past SistaStracka of 3, so it gets its own message rather than the invalid-number
  // one.
  QTest::newRow("en för mycket") << "4" << 0 << "Finns ej så många sträckor";
}

void StrakkopTest::medIndex() {
  QFETCH(QString, index);
  QFETCH(int, hittad);
  QFETCH(QString, meddelande);
  // Three sections at indices 1 to 3; which numbers they carry does not matter for a search by
  // index.
  Natet n{{"2", "1"}, {"3", "1"}, {"1", "0"}};
  SkriptadeDialoger d;
  TStrakDlg dlg;
  Visning(d, [&](TStrakDlg& s) { s.StrackNr->SattText(index); });
  QCOMPARE(dlg.SokStracka(d, n.t, QStringLiteral("Sök sträcka")), hittad);
  // SokFunnen must agree with the return value: true exactly when a section index above zero came
  // back.
  QCOMPARE(dlg.SokFunnen, hittad > 0);
  // Whether the search succeeds or fails, the dialog is shown once, under the caption passed to
  // SokStracka.
  QCOMPARE(d.modalaDialoger, std::vector<QString>{QStringLiteral("Sök sträcka")});
  if (meddelande.isEmpty()) {
    QVERIFY(d.meddelanden.empty());
  } else {
    QCOMPARE(d.Texter(), std::vector<QString>{meddelande});
    // Every failure message in these rows carries the pip flag.
    QVERIFY(d.meddelanden[0].pip);
  }
}

void StrakkopTest::slutnummerMedTvaTraffar() {
  // Sections 1 and 3 both end at 5. Section 4 starts at 5, which must not count when only the end
  // number is searched.
  Natet n{{"12", "5"}, {"4", "3"}, {"13", "5"}, {"5", "1"}};
  SkriptadeDialoger d;
  TStrakDlg dlg;
  Visning(d, [](TStrakDlg& s) { s.SlutNr->SattText(QStringLiteral("5")); });
  // Shown again: the start numbers of both offered, the first in the field,
  // no index, and the user picks the second.
  Visning(d, [](TStrakDlg& s) {
    QCOMPARE(Lista(s.StartNr), (QStringList{"12", "13"}));
    QVERIFY(!s.StartNr->Enkel());
    QCOMPARE(s.StartNr->Text(), QStringLiteral("12"));
    QCOMPARE(s.StrackNr->Text(), QString());
    s.StartNr->SattText(QStringLiteral("13"));
  });
  // The second showing settles the start number at 13, so the one section running 13 to 5 is
  // found, at index 3.
  QCOMPARE(dlg.SokStracka(d, n.t, QStringLiteral("Sök sträcka")), 3);
  QCOMPARE(dlg.SokStart, QStringLiteral("13"));
  QCOMPARE(dlg.SokSlut, QStringLiteral("5"));
  // One showing for the end number and one for the choice, and no more.
  QCOMPARE(d.modalaDialoger.size(), size_t(2));
  QVERIFY(d.meddelanden.empty());
}

void StrakkopTest::slutnummerMedEnTraff() {
  // Only section 2 ends at 3, so no choice is needed.
  Natet n{{"12", "5"}, {"4", "3"}, {"5", "1"}};
  SkriptadeDialoger d;
  TStrakDlg dlg;
  // One section ends at 3: found at once, without a second showing.
  Visning(d, [](TStrakDlg& s) { s.SlutNr->SattText(QStringLiteral("3")); });
  QCOMPARE(dlg.SokStracka(d, n.t, QStringLiteral("Sök sträcka")), 2);
  QCOMPARE(dlg.SokStart, QStringLiteral("4"));
  QCOMPARE(d.modalaDialoger.size(), size_t(1));

  // Only a start number: the same.
  d.Glom();
  // Glom has cleared what the first search recorded, so the counts below belong to this search
  // alone.
  Visning(d, [](TStrakDlg& s) { s.StartNr->SattText(QStringLiteral("12")); });
  QCOMPARE(dlg.SokStracka(d, n.t, QStringLiteral("Sök sträcka")), 1);
  QCOMPARE(dlg.SokSlut, QStringLiteral("5"));
  QCOMPARE(d.modalaDialoger.size(), size_t(1));
  // Kvar 0 shows no queued handler was left unused, so no second showing was expected.
  QCOMPARE(d.Kvar(), size_t(0));
}

void StrakkopTest::listanOchForstaEnter() {
  Natet n{{"12", "5"}, {"4", "3"}, {"13", "5"}, {"5", "1"}};
  SkriptadeDialoger d;
  TStrakDlg dlg;
  // Lists the rows of StrackLista that are not hidden as start-end, taken from columns 1 and 2, to
  // see what the dialog's filtering leaves.
  auto synliga = [](const TStrakDlg& s) {
    QStringList ut;
    for (int i = 0; i < s.StrackLista->topLevelItemCount(); ++i)
      if (!s.StrackLista->topLevelItem(i)->isHidden())
        ut << s.StrackLista->topLevelItem(i)->text(1) + QLatin1Char('-') + s.StrackLista->topLevelItem(i)->text(2);
    return ut;
  };
  // The dialog lists every section; typing an index and one Enter finds it.
  d.HanteraDialog([&](QDialog& dd) {
    auto& s = static_cast<TStrakDlg&>(dd);
    // The dialog is shown so that the simulated key presses reach its widgets.
    s.show();
    // Returning Rejected on a wrong list makes SokStracka return something other than 3, so the
    // QCOMPARE below fails.
    if (synliga(s) != QStringList{"12-5", "4-3", "13-5", "5-1"}) return int(QDialog::Rejected);
    // Typing index 3 hides every row but the third section, 13-5.
    QTest::keyClicks(s.StrackNr, QStringLiteral("3"));
    if (synliga(s) != QStringList{"13-5"}) return int(QDialog::Rejected);
    QTest::keyClick(s.StrackNr, Qt::Key_Return);
    // The dialog's own result after Enter, not a fixed Accepted, is what SokStracka gets.
    return s.result();
  });
  QCOMPARE(dlg.SokStracka(d, n.t, QStringLiteral("Sök sträcka")), 3);
  QCOMPARE(d.modalaDialoger.size(), size_t(1));

  // Typing a number narrows the list; Enter on a row of it takes that section.
  d.Glom();
  d.HanteraDialog([&](QDialog& dd) {
    auto& s = static_cast<TStrakDlg&>(dd);
    s.show();
    QTest::keyClicks(s.SlutNr, QStringLiteral("5"));
    if (synliga(s) != QStringList{"12-5", "13-5"}) return int(QDialog::Rejected);
    s.StrackLista->setFocus();
    // Hidden rows keep their positions, so item 2 is still 13-5 even with 4-3 hidden; Enter on it
    // gives index 3.
    s.StrackLista->setCurrentItem(s.StrackLista->topLevelItem(2));
    QTest::keyClick(s.StrackLista, Qt::Key_Return);
    return s.result();
  });
  QCOMPARE(dlg.SokStracka(d, n.t, QStringLiteral("Sök sträcka")), 3);
  QCOMPARE(d.modalaDialoger.size(), size_t(1));

  // Two sections end at 5: the second showing lists only those two, and a
  // click on one of them is the choice.
  d.Glom();
  Visning(d, [](TStrakDlg& s) { s.SlutNr->SattText(QStringLiteral("5")); });
  Visning(d, [&](TStrakDlg& s) {
    QCOMPARE(synliga(s), (QStringList{"12-5", "13-5"}));
    // The click on row 0, 12-5, makes the choice; Visning's handler then accepts, and SokStracka
    // returns 1.
    emit s.StrackLista->itemClicked(s.StrackLista->topLevelItem(0), 0);
  });
  QCOMPARE(dlg.SokStracka(d, n.t, QStringLiteral("Sök sträcka")), 1);
  QCOMPARE(dlg.SokStart, QStringLiteral("12"));
  QVERIFY(d.meddelanden.empty());
}

void StrakkopTest::badaNummer() {
  // Section 2 is the only one running from 4 to 3.
  Natet n{{"12", "5"}, {"4", "3"}, {"5", "1"}};
  SkriptadeDialoger d;
  TStrakDlg dlg;
  Visning(d, [](TStrakDlg& s) {
    s.StartNr->SattText(QStringLiteral("4"));
    s.SlutNr->SattText(QStringLiteral("3"));
  });
  QCOMPARE(dlg.SokStracka(d, n.t, QStringLiteral("Sök sträcka")), 2);
  QCOMPARE(d.modalaDialoger.size(), size_t(1));

  // Numbers are exact texts: no section runs from 4 to 5.
  Visning(d, [](TStrakDlg& s) {
    s.StartNr->SattText(QStringLiteral("4"));
    s.SlutNr->SattText(QStringLiteral("5"));
  });
  // Start 4 belongs to section 2 and end 5 to sections 1 and 4, but no single section has both.
  // The result is 0 with a message and the pip flag.
  QCOMPARE(dlg.SokStracka(d, n.t, QStringLiteral("Sök sträcka")), 0);
  QCOMPARE(d.Texter(), std::vector<QString>{QStringLiteral("Sträcka finns ej")});
  QVERIFY(d.meddelanden[0].pip);
}

void StrakkopTest::delAvNummerOavsettVersaler() {
  // A part match ignores case: "a" is found in 1A, 2a and A7 but not in B2.
  Natet n{{"1A", "x"}, {"B2", "y"}, {"2a", "x"}, {"A7", "z"}};
  SkriptadeDialoger d;
  TStrakDlg dlg;
  Visning(d, [](TStrakDlg& s) {
    s.StartNr->SattText(QStringLiteral("a"));
    // With TestaString checked, the typed start number is matched as part of a number.
    s.TestaString->setChecked(true);
  });
  Visning(d, [](TStrakDlg& s) {
    QCOMPARE(Lista(s.StartNr), (QStringList{"1A", "2a", "A7"}));
    QVERIFY(!s.StartNr->Enkel());
    QCOMPARE(s.StartNr->Text(), QStringLiteral("1A"));
    QCOMPARE(s.StrackNr->Text(), QString());
    // The second showing unchecks TestaString, so the full number picked from the list is matched
    // exactly.
    QVERIFY(!s.TestaString->isChecked());
    s.StartNr->SattText(QStringLiteral("2a"));
  });
  // With the start number settled, its one section is found at once.
  QCOMPARE(dlg.SokStracka(d, n.t, QStringLiteral("Sök sträcka")), 3);
  QCOMPARE(dlg.SokSlut, QStringLiteral("x"));
  QVERIFY(d.meddelanden.empty());
  // Both queued showings were used; the exact start number needed no third.
  QCOMPARE(d.Kvar(), size_t(0));

  // A single match keeps the field as typed and names the section's index.
  Visning(d, [](TStrakDlg& s) {
    // Only A7's end number "z" contains "Z", ignoring case.
    s.SlutNr->SattText(QStringLiteral("Z"));
    s.TestaString->setChecked(true);
  });
  Visning(d, [](TStrakDlg& s) {
    QCOMPARE(s.StrackNr->Text(), QStringLiteral("4"));
    QCOMPARE(s.SlutNr->Text(), QStringLiteral("Z"));
  });
  // Accepting the second showing, which now holds index 4, returns section 4.
  QCOMPARE(dlg.SokStracka(d, n.t, QStringLiteral("Sök sträcka")), 4);
  QCOMPARE(d.Kvar(), size_t(0));
}

// One section whose start number does not contain "q".
void StrakkopTest::delAvNummerUtanTraff() {
  Natet n{{"1A", "x"}};
  SkriptadeDialoger d;
  TStrakDlg dlg;
  Visning(d, [](TStrakDlg& s) {
    s.StartNr->SattText(QStringLiteral("q"));
    s.TestaString->setChecked(true);
  });
  QCOMPARE(dlg.SokStracka(d, n.t, QStringLiteral("Sök sträcka")), 0);
  QCOMPARE(d.Texter(), std::vector<QString>{QStringLiteral("Ingen sträcka funnen")});
  // This message, unlike the error messages, has no pip flag.
  QVERIFY(!d.meddelanden[0].pip);
}

void StrakkopTest::avbrytIAndraVisningen() {
  Natet n{{"1A", "x"}, {"2a", "x"}};
  SkriptadeDialoger d;
  TStrakDlg dlg;
  Visning(d, [](TStrakDlg& s) {
    s.StartNr->SattText(QStringLiteral("a"));
    s.TestaString->setChecked(true);
  });
  // The second showing, the choice among 1A and 2a, is rejected.
  Visning(d, [](TStrakDlg&) {}, false);
  QCOMPARE(dlg.SokStracka(d, n.t, QStringLiteral("Sök sträcka")), 0);
  QVERIFY(!dlg.SokFunnen);
  QVERIFY(d.meddelanden.empty());
  // The cancel ends the search with no further dialog and no message.
  QCOMPARE(d.oforutsedda, 0);
}

void StrakkopTest::utanProjekt() {
  // A default Programtillstand has no file chosen, so the search stops before any dialog is shown.
  ui::Programtillstand t;
  SkriptadeDialoger d;
  TStrakDlg dlg;
  QCOMPARE(dlg.SokStracka(d, t, QStringLiteral("Sök sträcka")), 0);
  QCOMPARE(d.Texter(), std::vector<QString>{QStringLiteral("Fil måste väljas före hantering av data")});
  QVERIFY(d.modalaDialoger.empty());
}

void StrakkopTest::anvandarensSkrivandeTommerDetAndra() {
  // The dialog is used on its own, without SokStracka, to test its fields' reactions to each
  // other.
  TStrakDlg dlg;
  dlg.show();
  // The program's own texts leave the others alone.
  dlg.StrackNr->SattText(QStringLiteral("4"));
  // Texts set through SattText do not count as the user's typing, so StrackNr keeps its 4.
  dlg.StartNr->SattText(QStringLiteral("12"));
  dlg.SlutNr->SattText(QStringLiteral("5"));
  QCOMPARE(dlg.StrackNr->Text(), QStringLiteral("4"));
  // Typing a number empties the index; typing an index empties the numbers.
  QTest::keyClicks(dlg.StartNr->lineEdit(), QStringLiteral("3"));
  // The typed start number cleared the index but left the end number alone.
  QCOMPARE(dlg.StrackNr->Text(), QString());
  QCOMPARE(dlg.SlutNr->Text(), QStringLiteral("5"));
  // Typing in the index field clears both numbers.
  QTest::keyClicks(dlg.StrackNr->lineEdit(), QStringLiteral("7"));
  QCOMPARE(dlg.StartNr->Text(), QString());
  QCOMPARE(dlg.SlutNr->Text(), QString());
  QCOMPARE(dlg.StrackNr->Text(), QStringLiteral("7"));
}

QTEST_MAIN(StrakkopTest)
#include "strakkop_test.moc"
