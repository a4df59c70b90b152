// Nothing lost through the window: "Spara som" onto another project asks,
// a refused copy-in writes nothing and shows its collisions from memory,
// texts the files cannot hold are refused naming the characters, and the
// user file is changed under a lock of its own, never over what another
// program stored.
#include <QAction>
#include <QLineEdit>
#include <QTableWidget>
#include <chrono>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "actions/projektlager.h"
#include "data/las.h"
#include "fonsterhjalp.h"
#include "ui/anvandarfil.h"
#include "ui/felinfo.h"

using namespace duktron;
using namespace duktron::test;
using ui::Ikon;
using ui::Knappar;
using ui::Svar;

namespace fs = std::filesystem;

namespace {

Projekt Proj(const QString& bas) { return Projekt{ui::Sokvag(bas)}; }

QString Projektet(const Miljo& m, const QString& namn, const std::string& anl, int sektioner = 2) {
  Allmanpost a = StandardAllman();
  a.Anl = anl;
  return SkrivProjekt(m.Projektfil(namn), a, sektioner);
}

std::vector<Anvandarpost> Anvandare(const QString& fil) {
  return LasPoster<Anvandarpost>(ui::Sokvag(fil));
}

}  // namespace

class RobustFonsterTest : public QObject {
  Q_OBJECT
 private slots:
  void sparaSomOverEttAnnatProjektFragar();
  void kopieraInSomVagrasSkriverIngenting();
  void textSomFilenInteRymsVagras();
  void anvandarfilenAndrasInteOverEttAnnatProgram();
  void anvandarfilenUnderEttEgetLas();
};

void RobustFonsterTest::sparaSomOverEttAnnatProjektFragar() {
  Miljo m;
  const QString bas = Projektet(m, "original", "Original");
  const QString kv = Projektet(m, "Kv", "Kvarteret");
  const auto kvFore = Bytes(kv + ".kd1");
  TForm1& f = m.Starta({bas});

  // Named with its extension in capitals: the same project, and asked about.
  m.dialoger.ValjFil(kv + ".KD1");
  m.dialoger.Svara(Svar::Nej);
  m.Hitta<QAction>("MenuSparaSom")->trigger();
  QCOMPARE(m.dialoger.meddelanden.size(), size_t(1));
  QCOMPARE(m.dialoger.meddelanden[0].text,
           QStringLiteral("Projektet ") + QDir::toNativeSeparators(kv + ".kd1") +
               QStringLiteral(" finns redan.\nVill du ersätta det?"));
  QCOMPARE(m.dialoger.meddelanden[0].knappar, Knappar::JaNej);
  QVERIFY(m.dialoger.meddelanden[0].pip);
  QCOMPARE(Bytes(kv + ".kd1"), kvFore);
  QCOMPARE(f.Tillstand().FilBas, bas);

  // "Ja": replaced, and the window works on the new name.
  m.dialoger.Glom();
  m.dialoger.ValjFil(kv + ".kd1");
  m.dialoger.Svara(Svar::Ja);
  m.Hitta<QAction>("MenuSparaSom")->trigger();
  QCOMPARE(m.dialoger.meddelanden.size(), size_t(1));
  QCOMPARE(LasAllman(Proj(kv).Allman()).Anl, std::string("Original"));
  QCOMPARE(f.Tillstand().FilBas, kv);
  QCOMPARE(m.dialoger.oforutsedda, 0);
}

void RobustFonsterTest::kopieraInSomVagrasSkriverIngenting() {
  Miljo m;
  const QString bas = Projektet(m, "p", "P", 3);
  const QString annan = Projektet(m, "annan", "Annan", 2);  // the same numbers: every one collides
  // The check's findings from before stay on disk as they were.
  SkrivPoster(Proj(bas).Felfil(), std::vector<Felpost>{{1, "2", "1", "Flöde saknas"}});
  const auto kf = Bytes(bas + ".kf");
  const auto kd2 = Bytes(bas + ".kd2");
  TForm1& f = m.Starta({bas});
  m.dialoger.ValjFil(annan + ".kd1");
  m.Hitta<QAction>("MenuKopieraIn")->trigger();
  QCOMPARE(m.dialoger.Texter(),
           (std::vector<QString>{QStringLiteral("Märkning skapade dubbel numrering\nVälj annan märkning"),
                                 QStringLiteral("Ingen kopiering sker.\nFelmeddelande raderas")}));
  ui::TForm2& fel = f.Felfonster();
  QVERIFY(fel.isVisible());
  QCOMPARE(fel.StringGrid1->rowCount(), 2);
  QCOMPARE(fel.StringGrid1->item(0, 1)->text(), QStringLiteral("2 - 1"));
  QCOMPARE(Bytes(bas + ".kf"), kf);
  QCOMPARE(Bytes(bas + ".kd2"), kd2);
  // Closed and shown again, it is the check's list from the file.
  fel.hide();
  fel.show();
  QCOMPARE(fel.StringGrid1->rowCount(), 1);
  QCOMPARE(fel.StringGrid1->item(0, 2)->text(), QStringLiteral("Flöde saknas"));
}

void RobustFonsterTest::textSomFilenInteRymsVagras() {
  Miljo m;
  const QString bas = Projektet(m, "proj", "Kontor");
  const auto fore = Bytes(bas + ".kd1");
  TForm1& f = m.Starta({bas});
  m.BytSida(TForm1::AllmIndata);
  m.Hitta<QLineEdit>("Anl")->setText(QStringLiteral("Kontor 日本 ✓"));
  m.BytSida(TForm1::Filhantering);
  QCOMPARE(m.dialoger.meddelanden.size(), size_t(1));
  QCOMPARE(m.dialoger.meddelanden[0].ikon, Ikon::Fel);
  QVERIFY2(m.dialoger.meddelanden[0].text.contains(
               QStringLiteral("Anl: tecknen \"日\", \"本\" och \"✓\" finns inte i Windows-1252")),
           qPrintable(m.dialoger.meddelanden[0].text));
  QCOMPARE(f.PageControl1->currentIndex(), int(TForm1::AllmIndata));
  QCOMPARE(Bytes(bas + ".kd1"), fore);
  // Corrected, it is stored as typed: the euro sign is the code page's own.
  m.dialoger.Glom();
  m.Hitta<QLineEdit>("Anl")->setText(QStringLiteral("Kontor €"));
  m.BytSida(TForm1::Filhantering);
  QVERIFY(m.dialoger.meddelanden.empty());
  QCOMPARE(LasAllman(Proj(bas).Allman()).Anl, std::string("Kontor €"));
}

void RobustFonsterTest::anvandarfilenAndrasInteOverEttAnnatProgram() {
  Miljo m;
  const QString fil = m.Anvandarfil();
  SkrivPoster(ui::Sokvag(fil), std::vector<Anvandarpost>{{}, {"Eva", "/a"}, {"Olle", "/b"}});
  const auto lista = ui::LasEllerSkapaAnvandare(fil);  // what Anvreg shows
  // Meanwhile the window stores Eva's latest folder.
  QVERIFY(ui::SattKatalog(fil, "Eva", "/projekt/nytt"));
  // Anvreg's new folder for Eva would store over it: refused, nothing written.
  QCOMPARE(ui::AndraAnvandare(fil, 1, lista[1], {"Eva", "/mitt"}),
           ui::Anvandarutfall::Andrad);
  QCOMPARE(ui::TaBortAnvandare(fil, 1, lista[1]), ui::Anvandarutfall::Andrad);
  QCOMPARE(Anvandare(fil)[1], (Anvandarpost{"Eva", "/projekt/nytt"}));
  // A change of what the other program left alone goes in beside its change.
  QCOMPARE(ui::AndraAnvandare(fil, 1, lista[1], {"Eva L", "/a"}), ui::Anvandarutfall::Klart);
  QCOMPARE(Anvandare(fil)[1], (Anvandarpost{"Eva L", "/projekt/nytt"}));
  // A folder the file cannot hold is not stored as a wrong one.
  QVERIFY(ui::SattKatalog(fil, "Olle", "/projekt/日本"));
  QCOMPARE(Anvandare(fil)[2].Katalog, std::string("/b"));
}

void RobustFonsterTest::anvandarfilenUnderEttEgetLas() {
  // Two programs register users at once: every one of them is in the file.
  Miljo m;
  const QString fil = m.Anvandarfil();
  ui::LasEllerSkapaAnvandare(fil);
  constexpr int kVarje = 15;
  std::vector<pid_t> barn;
  for (const char* vem : {"A", "B"}) {
    const pid_t pid = ::fork();
    QVERIFY(pid >= 0);
    if (pid == 0) {
      int kod = 0;
      for (int i = 0; i < kVarje; ++i)
        if (ui::LaggTillAnvandare(fil, {std::string(vem) + std::to_string(i), ""}) !=
            ui::Anvandarutfall::Klart)
          kod = 1;
      ::_exit(kod);
    }
    barn.push_back(pid);
  }
  for (const pid_t pid : barn) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  QCOMPARE(Anvandare(fil).size(), size_t(1 + 2 * kVarje));

  // Held by another program, a change waits for it.
  const pid_t haller = ::fork();
  if (haller == 0) {
    const Fillas las(ui::Sokvag(fil));
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    ::_exit(0);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  const auto t0 = std::chrono::steady_clock::now();
  QCOMPARE(ui::LaggTillAnvandare(fil, {"Sist", ""}), ui::Anvandarutfall::Klart);
  QVERIFY(std::chrono::steady_clock::now() - t0 >= std::chrono::milliseconds(300));
  ::waitpid(haller, nullptr, 0);
  QCOMPARE(Anvandare(fil).back().Namn, std::string("Sist"));
}

QTEST_MAIN(RobustFonsterTest)
#include "robust_fonster_test.moc"
