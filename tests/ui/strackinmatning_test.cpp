// The section editor: fields to record and back, browsing, new and deleted
// sections, the number check, the aids, search and copy, and stores that fail.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "actions/berakning.h"
#include "calc/element.h"
#include "calc/natbyggare.h"
#include "fonsterhjalp.h"
#include "ui/felinfo.h"
#include "ui/granska.h"
#include "ui/kalkyl.h"
#include "ui/strackinmatning.h"
#include "ui/strakkop.h"

using namespace duktron;
using namespace duktron::test;
using ui::Ikon;
using ui::Knappar;
using ui::StrackInmatningSida;
using ui::Svar;

namespace {

const QString kFilMasteValjas = QStringLiteral("Fil måste väljas före hantering av data");

Allmanpost Projektdata(char system = 'T', bool ls = true) {
  Allmanpost a = StandardAllman();
  a.Anl = "Skola";
  a.SystemTyp = static_cast<std::uint8_t>(system);
  a.EnhetLs = ls ? 1 : 0;
  a.Datum = "2024-03-01";
  a.BerKlar = 1;
  return a;
}

// A section from its numbers, the rest as a new one.
Sektionspost Sektion(const char* start, const char* slut) {
  Sektionspost s = TomSektion(0.025f);
  s.StartNr = start;
  s.SlutNr = slut;
  return s;
}

// A project on disk with the given sections; record 0 zero.
QString Skriv(const QString& bas, const Allmanpost& a, const std::vector<Sektionspost>& sektioner) {
  const Projekt p{ui::Sokvag(bas)};
  SkrivAllman(p.Allman(), a);
  Sektionsfil s{Sektionspost{}};
  s.insert(s.end(), sektioner.begin(), sektioner.end());
  SkrivSektionsfil(p.Sektioner(), s);
  return bas;
}

Sektionsfil Las(const QString& bas) { return LasSektionsfil(ui::Sokvag(bas + ".kd2")); }

// Locks a file against every change while it lives: the immutable flag,
// which stops root too; for anyone else it is enough to take away the
// write permission.
class Last {
 public:
  explicit Last(const QString& fil) : fil_(QFile::encodeName(fil)) { Satt(true); }
  ~Last() { Satt(false); }

 private:
  void Satt(bool pa) {
    if (::geteuid() != 0) {
      ::chmod(fil_.constData(), pa ? 0444 : 0644);
      return;
    }
    const int fd = ::open(fil_.constData(), O_RDONLY);
    int flaggor = 0;
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flaggor) == 0) {
      flaggor = pa ? (flaggor | FS_IMMUTABLE_FL) : (flaggor & ~FS_IMMUTABLE_FL);
      ::ioctl(fd, FS_IOC_SETFLAGS, &flaggor);
    }
    if (fd >= 0) ::close(fd);
  }
  QByteArray fil_;
};

// The window on the section page of a project, active, with nothing asked yet.
struct Redigering {
  Miljo m;
  QString bas;
  TForm1* f = nullptr;
  StrackInmatningSida* s = nullptr;

  Redigering(const std::vector<Sektionspost>& sektioner, const Allmanpost& a = Projektdata(),
             bool punkt = true) {
    bas = Skriv(m.Projektfil("proj"), a, sektioner);
    f = &m.Starta({bas}, punkt);
    f->activateWindow();
    if (!QTest::qWaitForWindowActive(f)) qFatal("fönstret blev inte aktivt");
    s = f->Strack();
    m.BytSida(TForm1::StrackInmatning);
    m.dialoger.Glom();
  }
  ui::Programtillstand& t() { return f->Tillstand(); }
  // Types into a field as the designer does: focus, select, keys.
  void Typ(QLineEdit* falt, const QString& text) {
    falt->setFocus();
    falt->selectAll();
    if (text.isEmpty())
      QTest::keyClick(falt, Qt::Key_Delete);
    else
      QTest::keyClicks(falt, text);
  }
  // Leaves the field with the focus for the next one.
  void Tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }
  void Tangent(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
};

}  // namespace

class StrackinmatningTest : public QObject {
  Q_OBJECT
 private slots:
  void flodetsEnhet_data();
  void flodetsEnhet();
  void tommaFaltVidLagring_data();
  void tommaFaltVidLagring();
  void bojarEfterForm_data();
  void bojarEfterForm();
  void laddaVisarPostenOchRensarFlaggor();
  void bladdraMedTangenterOchKnappar();
  void dubblettStartNrVagrasEnGang();
  void likaStartOchSlutNr();
  void nySektion();
  void nySektionVid1000();
  void raderaMittiOchSist();
  void raderaSistaKvarVagras();
  void utanProjekt();
  void kodknappar_data();
  void kodknappar();
  void overgkodVidInOchUtgang();
  void rektangularaStorlekar_data();
  void rektangularaStorlekar();
  void dimensionsslagOchYtrahet();
  void ytrahetEfterIsolering();
  void strypningMinOverMax();
  void bojvinklar();
  void detaljeradeBojarRaderas();
  void detaljeradeBojarUtanAtervandsgrand();
  void spjallfaltenFoljerDimensionen();
  void infoAndrarInteResultaten();
  void ksiAnvandFyllerIKsi();
  void ksiKalkylator_data();
  void ksiKalkylator();
  void flodesetikettFoljerEnheten();
  void sokPaSlutnummer();
  void granskningssidanSoker();
  void kopieraEnStracka();
  void kopieraForstaGangen();
  void misslyckadLagringLamnarFilen();
  void lastaProjektfiler();
};

// ---------------------------------------------------------------- fields <-> record

void StrackinmatningTest::flodetsEnhet_data() {
  QTest::addColumn<bool>("ls");
  QTest::addColumn<bool>("punkt");
  QTest::addColumn<QString>("skrivet");
  QTest::addColumn<float>("lagrat");
  QTest::addColumn<QString>("visat");
  QTest::newRow("l/s") << true << true << "100" << 100.0f << "100";
  QTest::newRow("m3/h 36") << false << true << "36" << 10.0f << "36";
  QTest::newRow("m3/h 360") << false << true << "360" << 100.0f << "360";
  QTest::newRow("m3/h 100") << false << true << "100" << static_cast<float>(100 / 3.6) << "100";
  QTest::newRow("m3/h komma") << false << false << "90,5" << static_cast<float>(90.5 / 3.6) << "91";
  QTest::newRow("l/s decimal") << true << true << "12.5" << 12.5f << "12";
}

void StrackinmatningTest::flodetsEnhet() {
  QFETCH(bool, ls);
  QFETCH(bool, punkt);
  QFETCH(QString, skrivet);
  QFETCH(float, lagrat);
  QFETCH(QString, visat);
  Redigering r({Sektion("2", "1"), Sektion("3", "1")}, Projektdata('T', ls), punkt);
  QCOMPARE(r.s->Label17->text(), ls ? QStringLiteral("Flöde            l/s") : QStringLiteral("Flöde        m3/h"));
  r.Typ(r.s->Flode, skrivet);
  r.Tangent(Qt::Key_PageDown);
  QCOMPARE(r.t().AktStracka, 1);
  QCOMPARE(Las(r.bas)[2].Flode, lagrat);
  r.Tangent(Qt::Key_PageUp);
  QCOMPARE(r.s->Flode->text(), visat);
  QVERIFY(r.m.dialoger.meddelanden.empty());
}

void StrackinmatningTest::tommaFaltVidLagring_data() {
  QTest::addColumn<QString>("isolering");
  QTest::addColumn<QString>("ytrahetVisad");
  QTest::addColumn<float>("ytrahet");
  QTest::newRow("isolerad") << "20" << "0.900" << 0.9f;
  QTest::newRow("utan isolering") << "0" << "0.025" << 0.025f;
  QTest::newRow("tom isolering") << "" << "0.025" << 0.025f;
}

void StrackinmatningTest::tommaFaltVidLagring() {
  QFETCH(QString, isolering);
  QFETCH(QString, ytrahetVisad);
  QFETCH(float, ytrahet);
  Redigering r({Sektion("2", "1")});
  for (QLineEdit* e : {r.s->Langd, r.s->Overgkod, r.s->RedFakt, r.s->Ytrahet, r.s->KSI})
    e->clear();
  r.s->Isolering->setText(isolering);
  r.s->Spjall->clear();
  r.s->MaskEditMinStryp->setText(QStringLiteral("15"));
  r.s->SparaTillStrackFil();
  // The defaults are written into the fields, where the designer sees them.
  QCOMPARE(r.s->Ytrahet->text(), ytrahetVisad);
  QCOMPARE(r.s->Isolering->text(), isolering.isEmpty() ? QStringLiteral("0") : isolering);
  for (QLineEdit* e : {r.s->Langd, r.s->Overgkod, r.s->RedFakt, r.s->KSI})
    QCOMPARE(e->text(), QStringLiteral("0"));
  // Without a damper there is no throttling.
  QCOMPARE(r.s->MaskEditMinStryp->text(), QStringLiteral("0"));
  const Sektionspost p = Las(r.bas)[1];
  QCOMPARE(p.Ytrahet, ytrahet);
  QCOMPARE(p.RedFakt, 0.0f);
  QCOMPARE(p.MinStryp, std::int16_t(0));
  QVERIFY(!r.t().SkallSparas);
}

void StrackinmatningTest::bojarEfterForm_data() {
  QTest::addColumn<QString>("dimension");
  QTest::addColumn<bool>("rektangular");
  QTest::newRow("rektangulär") << "400*200" << true;
  QTest::newRow("rektangulär med tillägg") << "400*200-ISO" << true;
  QTest::newRow("cirkulär") << "250" << false;
}

void StrackinmatningTest::bojarEfterForm() {
  QFETCH(QString, dimension);
  QFETCH(bool, rektangular);
  Redigering r({Sektion("2", "1")});
  r.s->Dimension->setText(dimension);
  // Only the bend fields of the duct's shape are shown ...
  QCOMPARE(r.s->CirkBoj->isVisible(), !rektangular);
  QCOMPARE(r.s->RektHard->isVisible(), rektangular);
  QCOMPARE(r.s->RektMjuk->isVisible(), rektangular);
  // ... and only they are stored, whatever the hidden ones hold.
  for (const char* namn : {"CirkBoj", "RektHard", "RektMjuk"}) r.s->SattFalt(namn, QStringLiteral("2.5"));
  for (const char* namn : {"CrdBoj90", "CrdBoj45", "CrdBoj30", "RektHard90", "RektHard45",
                           "RektHard30", "RektMjuk90", "RektMjuk45", "RektMjuk30"})
    r.s->SattFalt(namn, QStringLiteral("3"));
  r.s->SparaTillStrackFil();
  const Sektionspost p = Las(r.bas)[1];
  const float cirk = rektangular ? 0.0f : 2.5f;
  const float rekt = rektangular ? 2.5f : 0.0f;
  const std::int16_t cirkAntal = rektangular ? 0 : 3;
  const std::int16_t rektAntal = rektangular ? 3 : 0;
  QCOMPARE(p.CirkBoj, cirk);
  QCOMPARE(p.RektHard, rekt);
  QCOMPARE(p.RektMjuk, rekt);
  for (std::int16_t v : {p.CrdBoj90, p.CrdBoj45, p.CrdBoj30}) QCOMPARE(v, cirkAntal);
  for (std::int16_t v : {p.RektHard90, p.RektHard45, p.RektHard30, p.RektMjuk90, p.RektMjuk45, p.RektMjuk30})
    QCOMPARE(v, rektAntal);
  // The page keeps what it shows.
  QCOMPARE(r.s->CirkBoj->text(), QStringLiteral("2.5"));
}

void StrackinmatningTest::laddaVisarPostenOchRensarFlaggor() {
  Sektionspost a = Sektion("A12", "B1");
  a.Spjall = "SPI";
  a.Dimension = "600*300";
  a.Info = "Don rum 2";
  a.Overgkod = 12;
  a.MinStryp = 10;
  a.MaxStryp = 60;
  a.Isolering = 25;
  a.Langd = 1234.5f;
  a.Flode = 7.4f;
  a.RedFakt = 0.8f;
  a.Specmotst = 30.0f;
  a.KSI = 1.25f;
  a.Ytrahet = 0.15f;
  a.RektHard = 1.5f;
  a.RektMjuk45 = 2;
  a.Hast = 3.5f;
  a.Andstracka = 1;
  Redigering r({a, Sektion("3", "2")}, Projektdata(), false);
  r.t().AktStracka = 1;
  r.s->LaesFraanStrackFil();
  r.s->Uppfriska();
  const QStringList namn{"StartNr", "SlutNr", "Spjall",  "Dimension", "Info",     "Overgkod",
                         "MinStryp", "MaxStryp", "Isolering", "Langd", "Flode",    "RedFakt",
                         "Specmotst", "KSI",     "Ytrahet",  "RektHard", "RektMjuk45"};
  const QStringList visat{"A12", "B1", "SPI", "600*300", "Don rum 2", "12", "10", "60", "25",
                          "1234,5", "7", "0,80", "30", "1,2", "0,150", "1,5", "2"};
  for (int i = 0; i < namn.size(); ++i) QCOMPARE(r.s->Falt(namn[i]), visat[i]);
  QCOMPARE(r.s->StrackNr->text(), QStringLiteral("1"));
  QVERIFY(r.s->PanelMinMaxStryp->isVisible());
  QVERIFY(!r.t().SkallSparas);
  QVERIFY(!r.t().NrAndrat);
  // Storing keeps the section's results and terminal flag, and a number
  // left as shown keeps its stored value rather than that of its rounded
  // text; a changed number makes the results stale.
  r.Typ(r.s->Specmotst, QStringLiteral("31"));
  r.s->SparaTillStrackFil();
  QVERIFY(!r.t().Beraknad);
  Sektionspost p = Las(r.bas)[1];
  QCOMPARE(p.Hast, 3.5f);
  QCOMPARE(p.Andstracka, std::uint8_t(1));
  QCOMPARE(p.Specmotst, 31.0f);
  QCOMPARE(p.KSI, 1.25f);
  QCOMPARE(p.Flode, 7.4f);
  QCOMPARE(p.Ytrahet, 0.15f);
  QCOMPARE(LasAllman(ui::Sokvag(r.bas + ".kd1")).BerKlar, std::uint8_t(0));
  // A number changed is stored as typed.
  r.Typ(r.s->KSI, QStringLiteral("1,3"));
  r.s->SparaTillStrackFil();
  p = Las(r.bas)[1];
  QCOMPARE(p.KSI, 1.3f);
  QCOMPARE(p.Flode, 7.4f);
}

// ---------------------------------------------------------------- moving between sections

void StrackinmatningTest::bladdraMedTangenterOchKnappar() {
  Redigering r({Sektion("2", "1"), Sektion("3", "2"), Sektion("4", "3")});
  QCOMPARE(r.t().AktStracka, 3);
  QCOMPARE(r.s->StrackNr->text(), QStringLiteral("3"));
  QCOMPARE(r.s->Label16->text(), QStringLiteral("1000"));
  // Up on the last section beeps, stores the edit and stays.
  r.Typ(r.s->Langd, QStringLiteral("7.5"));
  r.Tangent(Qt::Key_PageUp);
  QCOMPARE(r.t().AktStracka, 3);
  QCOMPARE(r.m.dialoger.pip, 1);
  QCOMPARE(Las(r.bas)[3].Langd, 7.5f);
  QVERIFY(!r.t().SkallSparas);
  QCOMPARE(QApplication::focusWidget(), r.s->StartNr);
  // Down moves to the lower index; the buttons do as the keys.
  r.Tangent(Qt::Key_PageDown);
  QCOMPARE(r.s->StartNr->text(), QStringLiteral("3"));
  r.s->BlaeddraDown->click();
  QCOMPARE(r.t().AktStracka, 1);
  QCOMPARE(r.s->StrackNr->text(), QStringLiteral("1"));
  r.s->BlaeddraDown->click();
  QCOMPARE(r.t().AktStracka, 1);
  QCOMPARE(r.m.dialoger.pip, 2);
  r.s->BlaeddraUp->click();
  QCOMPARE(r.t().AktStracka, 2);
  QVERIFY(r.m.dialoger.meddelanden.empty());
}

void StrackinmatningTest::dubblettStartNrVagrasEnGang() {
  Redigering r({Sektion("2", "1"), Sektion("3", "2"), Sektion("4", "3"), Sektion("5", "4")});
  r.s->BlaeddraDown->click();
  r.s->BlaeddraDown->click();
  QCOMPARE(r.t().AktStracka, 2);
  r.Typ(r.s->StartNr, QStringLiteral("5"));
  r.Tab();
  QCOMPARE(r.m.dialoger.Texter(), std::vector<QString>{QStringLiteral("StartNr upptaget")});
  QVERIFY(r.m.dialoger.meddelanden[0].pip);
  // The first move is refused, with the focus back in StartNr ...
  r.Tangent(Qt::Key_PageUp);
  QCOMPARE(r.t().AktStracka, 2);
  QCOMPARE(QApplication::focusWidget(), r.s->StartNr);
  QCOMPARE(Las(r.bas)[2].StartNr, std::string("3"));
  // ... the second moves on and stores the duplicate as typed.
  r.Tangent(Qt::Key_PageUp);
  QCOMPARE(r.t().AktStracka, 3);
  QCOMPARE(Las(r.bas)[2].StartNr, std::string("5"));
  QCOMPARE(r.m.dialoger.meddelanden.size(), size_t(1));

  // Two duplicates, two messages.
  Redigering r2({Sektion("2", "1"), Sektion("7", "2"), Sektion("7", "3"), Sektion("9", "4")});
  r2.Typ(r2.s->StartNr, QStringLiteral("7"));
  r2.s->StrackNrKontroll();
  QCOMPARE(r2.m.dialoger.Texter(), (std::vector<QString>{"StartNr upptaget", "StartNr upptaget"}));
}

void StrackinmatningTest::likaStartOchSlutNr() {
  Redigering r({Sektion("2", "1"), Sektion("3", "2")});
  r.Typ(r.s->SlutNr, QStringLiteral("3"));
  r.s->BlaeddraDown->click();
  QCOMPARE(r.m.dialoger.Texter(), std::vector<QString>{QStringLiteral("Start- och slutnr måste vara olika")});
  QCOMPARE(r.t().AktStracka, 2);

  // A single section is not checked and moving is not blocked.
  Redigering en({Sektion("2", "1")});
  en.Typ(en.s->SlutNr, QStringLiteral("2"));
  en.s->BlaeddraDown->click();
  QVERIFY(en.m.dialoger.meddelanden.empty());
  QCOMPARE(Las(en.bas)[1].SlutNr, std::string("2"));
}

void StrackinmatningTest::nySektion() {
  Redigering r({Sektion("2", "1"), Sektion("3", "2")});
  r.s->BlaeddraDown->click();
  // An incomplete section on the page: nothing is added, the last is shown.
  r.Typ(r.s->SlutNr, QString());
  r.s->NyStracka->click();
  QCOMPARE(Las(r.bas).size(), size_t(3));
  QCOMPARE(r.t().AktStracka, 2);
  QCOMPARE(r.s->StartNr->text(), QStringLiteral("3"));
  QCOMPARE(Las(r.bas)[1].SlutNr, std::string());  // the edit was stored first

  // A complete one: a blank section is appended and shown.
  r.s->NyStracka->click();
  const Sektionsfil s = Las(r.bas);
  QCOMPARE(s.size(), size_t(4));
  QVERIFY(s[3] == TomSektion(0.025f));
  QCOMPARE(r.t().AktStracka, 3);
  QCOMPARE(r.t().SistaStracka, 3);
  QCOMPARE(r.s->StrackNr->text(), QStringLiteral("3"));
  QCOMPARE(r.s->StartNr->text(), QString());
  QCOMPARE(r.s->RedFakt->text(), QStringLiteral("1"));
  QCOMPARE(r.s->Ytrahet->text(), QStringLiteral("0.025"));
  QVERIFY(!r.t().SkallSparas);
  QCOMPARE(QApplication::focusWidget(), r.s->StartNr);

  // The new section is incomplete: the next press shows it again.
  r.Typ(r.s->StartNr, QStringLiteral("4"));
  r.s->NyStracka->click();
  QCOMPARE(Las(r.bas).size(), size_t(4));
  QCOMPARE(r.s->StartNr->text(), QStringLiteral("4"));
  QVERIFY(r.m.dialoger.meddelanden.empty());
}

void StrackinmatningTest::nySektionVid1000() {
  std::vector<Sektionspost> tusen;
  for (int i = 1; i <= 1000; ++i) tusen.push_back(Sektion(std::to_string(i + 1).c_str(), std::to_string(i).c_str()));
  Redigering r(tusen);
  QVERIFY(!r.s->NyStracka->isEnabled());
  r.m.dialoger.Svara(Svar::Ja);
  r.s->RaderaButton->click();
  QVERIFY(r.s->NyStracka->isEnabled());
  QCOMPARE(Las(r.bas).size(), size_t(1000));
  r.s->NyStracka->click();
  QCOMPARE(Las(r.bas).size(), size_t(1001));
  QVERIFY(!r.s->NyStracka->isEnabled());
}

void StrackinmatningTest::raderaMittiOchSist() {
  Redigering r({Sektion("2", "1"), Sektion("3", "2"), Sektion("4", "3"), Sektion("5", "4"),
                Sektion("6", "5")});
  r.t().AktStracka = 2;
  r.s->LaesFraanStrackFil();
  r.s->Uppfriska();
  r.m.dialoger.Svara(Svar::Ja);
  r.s->RaderaButton->click();
  const auto& fraga = r.m.dialoger.meddelanden.at(0);
  QCOMPARE(fraga.text, QStringLiteral("Skall sträcka raderas ?"));
  QCOMPARE(fraga.knappar, Knappar::JaAvbryt);
  QVERIFY(fraga.pip);
  Sektionsfil s = Las(r.bas);
  QCOMPARE(s.size(), size_t(5));
  QCOMPARE(s[1].StartNr + s[2].StartNr + s[3].StartNr + s[4].StartNr, std::string("2456"));
  // The section that followed the deleted one is shown at its place.
  QCOMPARE(r.t().AktStracka, 2);
  QCOMPARE(r.t().SistaStracka, 4);
  QCOMPARE(r.s->StartNr->text(), QStringLiteral("4"));
  QVERIFY(r.t().SkallSparas);
  // The results belonged to the old network.
  QCOMPARE(LasAllman(ui::Sokvag(r.bas + ".kd1")).BerKlar, std::uint8_t(0));

  // The last one: the new last section is shown.
  r.t().AktStracka = 4;
  r.s->LaesFraanStrackFil();
  r.m.dialoger.Svara(Svar::Ja);
  r.s->RaderaButton->click();
  s = Las(r.bas);
  QCOMPARE(s.size(), size_t(4));
  QCOMPARE(r.t().AktStracka, 3);
  QCOMPARE(r.s->StartNr->text(), QStringLiteral("5"));

  // Cancel deletes nothing.
  r.m.dialoger.Svara(Svar::Avbryt);
  r.s->RaderaButton->click();
  QCOMPARE(Las(r.bas).size(), size_t(4));
}

void StrackinmatningTest::raderaSistaKvarVagras() {
  Redigering r({Sektion("2", "1")});
  r.s->RaderaButton->click();
  QCOMPARE(r.m.dialoger.meddelanden.size(), size_t(1));
  const auto& m = r.m.dialoger.meddelanden[0];
  QCOMPARE(m.text, QStringLiteral("Endast denna sträcka kvar. Går ej att radera"));
  QCOMPARE(m.ikon, Ikon::Information);
  QVERIFY(m.pip);
  QCOMPARE(Las(r.bas).size(), size_t(2));
}

void StrackinmatningTest::utanProjekt() {
  Miljo m;
  TForm1& f = m.Starta();
  StrackInmatningSida* s = f.Strack();
  struct Fall {
    QAbstractButton* knapp;
    QString text;
  };
  for (const Fall& fall : {Fall{s->BlaeddraUp, "Ingen fil är vald"},
                           Fall{s->BlaeddraDown, kFilMasteValjas},
                           Fall{s->NyStracka, "Ingen fil är vald"},
                           Fall{s->RaderaButton, kFilMasteValjas},
                           Fall{s->StrackSoek, kFilMasteValjas},
                           Fall{s->KopiaStracka, kFilMasteValjas},
                           Fall{s->SubRutinButton, kFilMasteValjas}}) {
    m.dialoger.Glom();
    fall.knapp->click();
    QCOMPARE(m.dialoger.Texter(), std::vector<QString>{fall.text});
    QVERIFY(m.dialoger.meddelanden[0].pip);
  }
}

// ---------------------------------------------------------------- transition codes

void StrackinmatningTest::kodknappar_data() {
  QTest::addColumn<char>("system");
  QTest::addColumn<bool>("sug");
  QTest::addColumn<int>("knapp");
  QTest::addColumn<QString>("kod");
  QTest::newRow("T tryck 2") << 'T' << false << 2 << "2";
  QTest::newRow("T sug 2") << 'T' << true << 2 << "12";
  QTest::newRow("T sug 5") << 'T' << true << 5 << "15";
  QTest::newRow("F sug 3") << 'F' << true << 3 << "3";
  QTest::newRow("F tryck 3") << 'F' << false << 3 << "13";
  QTest::newRow("F tryck 1") << 'F' << false << 1 << "11";
  QTest::newRow("T sug 0") << 'T' << true << 0 << "0";
  QTest::newRow("F tryck 0") << 'F' << false << 0 << "0";
}

void StrackinmatningTest::kodknappar() {
  QFETCH(char, system);
  QFETCH(bool, sug);
  QFETCH(int, knapp);
  QFETCH(QString, kod);
  Redigering r({Sektion("2", "1")}, Projektdata(system));
  r.s->Overgkod->setFocus();
  QVERIFY(r.s->KodBox->isVisible());
  (sug ? r.s->KodSug : r.s->KodTryck)->setChecked(true);
  r.s->KodBtn[knapp]->click();
  QCOMPARE(r.s->Overgkod->text(), kod);
  QVERIFY(r.s->KodBtn[knapp]->isChecked());
  // Code 0 puts the side back to the system's own.
  if (knapp == 0) QVERIFY((system == 'T' ? r.s->KodTryck : r.s->KodSug)->isChecked());
  QCOMPARE(r.t().SkallSparas, kod != QLatin1String("0"));
  QVERIFY(r.m.dialoger.meddelanden.empty());
}

void StrackinmatningTest::overgkodVidInOchUtgang() {
  Sektionspost a = Sektion("2", "1");
  a.Overgkod = 12;
  Sektionspost b = Sektion("3", "2");
  b.Overgkod = 3;
  Redigering r({a, b});
  r.s->BlaeddraDown->click();
  // Supply system, code 12: the suction side and button 2.
  r.s->Overgkod->setFocus();
  QVERIFY(r.s->KodBox->isVisible());
  QVERIFY(r.s->KodSug->isChecked());
  QVERIFY(r.s->KodBtn[2]->isChecked());
  r.s->KodTryck->click();
  QCOMPARE(r.s->Overgkod->text(), QStringLiteral("2"));
  r.s->KodSug->click();
  QCOMPARE(r.s->Overgkod->text(), QStringLiteral("12"));
  // Moving on to code 3 and entering the field: pressure side, button 3.
  r.s->BlaeddraUp->click();
  QVERIFY(!r.s->KodBox->isVisible());
  r.s->Overgkod->setFocus();
  QVERIFY(r.s->KodTryck->isChecked());
  QVERIFY(r.s->KodBtn[3]->isChecked());
  QCOMPARE(r.s->Overgkod->text(), QStringLiteral("3"));
  // Leaving the field: the editor takes exactly the codes the calculation
  // knows (0, and every code that gives a transition loss).
  for (int kod = -2; kod <= 22; ++kod) {
    const bool kand =
        kod == 0 || OvergMotst(kod, 'T', 2.0, 0.05, 3.0, 0.1, 1.2) != 0.0;
    r.Typ(r.s->Overgkod, QString::number(kod));
    r.s->Dimension->setFocus();
    QVERIFY2((QApplication::focusWidget() == r.s->Overgkod) == !kand, qPrintable(QString::number(kod)));
    if (!kand) r.s->Dimension->setFocus();  // once more: the field lets go the second time
  }
  // The fixed loss has its button on either side: 16 is button 6 on the
  // suction side of a supply system.
  r.m.dialoger.Glom();
  r.Typ(r.s->Overgkod, QStringLiteral("16"));
  r.s->Dimension->setFocus();
  r.s->Overgkod->setFocus();
  QVERIFY(r.s->KodSug->isChecked());
  QVERIFY(r.s->KodBtn[6]->isChecked());
  QVERIFY(r.m.dialoger.Texter().empty());
  // A code without a button is reported when the field is entered.
  r.Typ(r.s->Overgkod, QStringLiteral("7"));
  r.s->Dimension->setFocus();
  r.s->Overgkod->setFocus();
  QVERIFY(!r.m.dialoger.Texter().empty());
  for (const QString& t : r.m.dialoger.Texter()) QCOMPARE(t, QStringLiteral("Felaktig övergångskod"));

  // Without a system the general page is shown.
  Allmanpost utan = Projektdata();
  utan.SystemTyp = 0;
  Redigering u({Sektion("2", "1")}, utan);
  u.m.dialoger.Glom();
  u.f->VisaSida(TForm1::StrackInmatning);
  u.s->Overgkod->setFocus();
  QCOMPARE(u.m.dialoger.Texter().at(0), QStringLiteral("Inget system är valt"));
  QCOMPARE(u.f->AktivSida(), TForm1::AllmIndata);
}

// ---------------------------------------------------------------- dimensions and roughness

void StrackinmatningTest::rektangularaStorlekar_data() {
  QTest::addColumn<QString>("fore");
  QTest::addColumn<QStringList>("klick");
  QTest::addColumn<QString>("efter");
  QTest::newRow("första sidan") << "" << QStringList{"400"} << "400*";
  QTest::newRow("båda sidorna") << "" << QStringList{"400", "200"} << "400*200";
  QTest::newRow("första sidan framför") << "*200" << QStringList{"600"} << "600*200";
  QTest::newRow("andra sidan före tillägg") << "400*-ISO" << QStringList{"300"} << "400*300-ISO";
  QTest::newRow("bara asterisk") << "*" << QStringList{"200"} << "200*200";
  QTest::newRow("hel storlek orörd") << "400*200" << QStringList{"300"} << "400*200";
  QTest::newRow("hel storlek med tillägg orörd") << "400*300-ISO" << QStringList{"500"} << "400*300-ISO";
}

void StrackinmatningTest::rektangularaStorlekar() {
  QFETCH(QString, fore);
  QFETCH(QStringList, klick);
  QFETCH(QString, efter);
  Redigering r({Sektion("2", "1")});
  r.s->Dimension->setText(fore);
  r.s->Dimension->setFocus();
  QVERIFY(r.s->DimensionsVal->isVisible());
  r.s->MaterialValBox->setCurrentText(QStringLiteral("Rekt"));
  r.s->MaterialValBoxClick();
  QCOMPARE(r.s->DimValListBox1->count(), 17);
  for (const QString& k : klick) {
    const auto traff = r.s->DimValListBox1->findItems(k, Qt::MatchExactly);
    QCOMPARE(traff.size(), 1);
    QTest::mouseClick(r.s->DimValListBox1->viewport(), Qt::LeftButton, {},
                      r.s->DimValListBox1->visualItemRect(traff[0]).center());
  }
  QCOMPARE(r.s->Dimension->text(), efter);
  QCOMPARE(QApplication::focusWidget(), r.s->Dimension);
}

void StrackinmatningTest::dimensionsslagOchYtrahet() {
  Redigering r({Sektion("2", "1")});
  r.s->Dimension->clear();
  r.s->DimTyp = QStringLiteral("Rekt");
  r.s->Ytrahet->setText(QStringLiteral("0.150"));
  r.s->Dimension->setFocus();
  r.s->MaterialValBox->setCurrentText(QStringLiteral("Rekt"));
  // Typing a circular size switches the list and resets the roughness ...
  QTest::keyClicks(r.s->Dimension, QStringLiteral("2"));
  QCOMPARE(r.s->DimTyp, QStringLiteral("Cirk"));
  QCOMPARE(r.s->MaterialValBox->currentText(), QStringLiteral("Cirk"));
  QCOMPARE(r.s->DimValListBox1->count(), 14);
  QCOMPARE(r.s->Ytrahet->text(), QStringLiteral("0.025"));
  // ... further digits of the same kind change nothing else.
  r.s->Ytrahet->setText(QStringLiteral("0.150"));
  QTest::keyClicks(r.s->Dimension, QStringLiteral("50"));
  QCOMPARE(r.s->Ytrahet->text(), QStringLiteral("0.150"));
  // x or X on leaving becomes the asterisk.
  r.Typ(r.s->Dimension, QStringLiteral("400x200"));
  r.s->Langd->setFocus();
  QCOMPARE(r.s->Dimension->text(), QStringLiteral("400*200"));
  QVERIFY(!r.s->DimensionsVal->isVisible());
  QCOMPARE(r.s->DimTyp, QStringLiteral("Rekt"));
}

void StrackinmatningTest::ytrahetEfterIsolering() {
  Redigering r({Sektion("2", "1")});
  // Insulation 25 with an empty roughness: the insulated default, no question.
  r.s->Ytrahet->clear();
  r.Typ(r.s->Isolering, QStringLiteral("25"));
  r.Tab();
  QCOMPARE(r.s->Ytrahet->text(), QStringLiteral("0.900"));
  QVERIFY(r.m.dialoger.meddelanden.empty());
  // Back to no insulation: the bare default differs, and is asked for.
  r.m.dialoger.Svara(Svar::Ja);
  r.Typ(r.s->Isolering, QStringLiteral("0"));
  r.Tab();
  QCOMPARE(r.m.dialoger.Texter(), std::vector<QString>{QStringLiteral("Skall ytråhet ändras?")});
  QCOMPARE(r.m.dialoger.meddelanden[0].ikon, Ikon::Varning);
  QCOMPARE(r.m.dialoger.meddelanden[0].knappar, Knappar::JaNej);
  QCOMPARE(r.s->Ytrahet->text(), QStringLiteral("0.025"));
  // No keeps the typed value.
  r.s->Ytrahet->setText(QStringLiteral("0.3"));
  r.m.dialoger.Svara(Svar::Nej);
  r.s->Isolering->setFocus();
  r.Tab();
  QCOMPARE(r.s->Ytrahet->text(), QStringLiteral("0.3"));
  // A roughness left empty or 0 takes the default of the insulation; an
  // empty insulation counts as none.
  r.m.dialoger.Glom();
  r.s->Isolering->clear();
  for (const QString& yt : {QString(), QStringLiteral("0"), QStringLiteral("  ")}) {
    r.Typ(r.s->Ytrahet, yt);
    r.Tab();
    QCOMPARE(r.s->Ytrahet->text(), QStringLiteral("0.025"));
  }
  QVERIFY(r.m.dialoger.meddelanden.empty());
}

void StrackinmatningTest::strypningMinOverMax() {
  Redigering r({Sektion("2", "1")});
  r.Typ(r.s->Spjall, QStringLiteral("SPI"));
  QVERIFY(r.s->PanelMinMaxStryp->isVisible());
  r.Typ(r.s->MaskEditMinStryp, QStringLiteral("50"));
  r.Typ(r.s->MaskEditMaxStryp, QStringLiteral("20"));
  r.s->CirkBoj->setFocus();
  QCOMPARE(QApplication::focusWidget(), r.s->MaskEditMinStryp);
  QCOMPARE(r.s->MaskEditMinStryp->palette().color(QPalette::Base), QColor(235, 70, 60));
  // Blank counts as 0; a range in order is normal again.
  r.Typ(r.s->MaskEditMinStryp, QStringLiteral(" "));
  r.s->CirkBoj->setFocus();
  QCOMPARE(QApplication::focusWidget(), r.s->CirkBoj);
  QCOMPARE(r.s->MaskEditMinStryp->palette().color(QPalette::Base),
           r.s->MaskEditMaxStryp->palette().color(QPalette::Base));
  QVERIFY(r.m.dialoger.meddelanden.empty());
  // Emptying the damper hides the panel, and stores no throttling.
  r.Typ(r.s->Spjall, QString());
  QVERIFY(!r.s->PanelMinMaxStryp->isVisible());
  r.s->SparaTillStrackFil();
  QCOMPARE(Las(r.bas)[1].MaxStryp, std::int16_t(0));
}

void StrackinmatningTest::bojvinklar() {
  Redigering r({Sektion("2", "1")});
  QVERIFY(!r.s->BendPanel->isVisible());
  // A separator typed into a count goes at once, with a beep.
  r.s->CrdBoj90->setText(QStringLiteral("12,"));
  QCOMPARE(r.s->CrdBoj90->text(), QStringLiteral("12"));
  QCOMPARE(r.m.dialoger.pip, 1);
  r.s->CrdBoj45->setText(QStringLiteral("1"));
  r.s->CrdBoj30->setText(QString());
  r.s->RektMjuk90->setText(QStringLiteral("2"));
  r.s->RektMjuk30->setText(QStringLiteral("1"));
  r.s->BendPanelExit();
  QCOMPARE(r.s->CirkBoj->text(), QStringLiteral("12.5"));
  QCOMPARE(r.s->RektMjuk->text(), QStringLiteral("2.3"));
  QCOMPARE(r.s->RektHard->text(), QStringLiteral("0"));
}

void StrackinmatningTest::detaljeradeBojarRaderas() {
  Sektionspost a = Sektion("2", "1");
  a.CirkBoj = 2.5f;
  a.CrdBoj90 = 2;
  a.CrdBoj45 = 1;
  Sektionspost b = Sektion("3", "2");
  b.CirkBoj = 1.0f;  // the counts say 0
  Allmanpost detalj = Projektdata();
  detalj.BendDetalj = 1;
  Redigering r({a, b}, detalj);
  // Loading a section whose counts do not add up to its sums tells so.
  QCOMPARE(r.m.dialoger.meddelanden.size(), size_t(0));
  r.m.BytSida(TForm1::AllmIndata);
  r.m.BytSida(TForm1::StrackInmatning);
  QCOMPARE(r.m.dialoger.Texter().back(),
           QStringLiteral("Summa böjar stämmer ej med detljspec efter val av detaljmängdning av böjar. "
                          "Fyll i rätt antal böjar för varje böjvinkel eller avmarkera detaljerad "
                          "mängdning av böjar i Allmänna indata."));
  r.m.dialoger.Glom();
  r.s->BlaeddraDown->click();
  QVERIFY(r.m.dialoger.meddelanden.empty());

  // Clearing detailed bends asks twice, then clears every count.
  auto* ruta = r.m.Hitta<QCheckBox>("BendDetaljVal");
  r.m.dialoger.Svara(Svar::Ja);
  r.m.dialoger.Svara(Svar::Nej);
  ruta->click();
  QVERIFY(ruta->isChecked());
  QCOMPARE(Las(r.bas)[1].CrdBoj90, std::int16_t(2));
  r.m.dialoger.Svara(Svar::Ja);
  r.m.dialoger.Svara(Svar::Ja);
  ruta->click();
  QVERIFY(!ruta->isChecked());
  QCOMPARE(r.m.dialoger.meddelanden.size(), size_t(4));
  const Sektionspost p = Las(r.bas)[1];
  QCOMPARE(p.CrdBoj90, std::int16_t(0));
  QCOMPARE(p.CrdBoj45, std::int16_t(0));
  QCOMPARE(p.CirkBoj, 2.5f);
}

// ---------------------------------------------------------------- KSI calculator and unit

void StrackinmatningTest::ksiKalkylator_data() {
  QTest::addColumn<bool>("ls");
  QTest::addColumn<QString>("flode");
  QTest::addColumn<QString>("tryck");
  QTest::addColumn<QString>("dim");
  QTest::addColumn<QString>("ksi");
  QTest::newRow("exemplet") << true << "100" << "10" << "200" << "1.64";
  QTest::newRow("m3/h") << false << "360" << "10" << "200" << "1.64";
  QTest::newRow("rektangulär") << true << "200" << "5" << "400*200" << "1.33";
  // 822.47 keeps four significant digits.
  QTest::newRow("fyra siffror") << true << "10" << "50" << "200" << "822.50";
  QTest::newRow("ingen dimension") << true << "100" << "10" << "abc" << "";
  QTest::newRow("inget tal") << true << "tio" << "10" << "200" << "";
  QTest::newRow("inget flöde") << true << "0" << "10" << "200" << "";
  QTest::newRow("tomt") << true << "100" << "" << "200" << "";
}

void StrackinmatningTest::ksiKalkylator() {
  QFETCH(bool, ls);
  QFETCH(QString, flode);
  QFETCH(QString, tryck);
  QFETCH(QString, dim);
  QFETCH(QString, ksi);
  Allmanpost a = Projektdata('T', ls);
  a.EgnaData = 1;
  a.Densitet = 1.2f;
  Redigering r({Sektion("2", "1")}, a);
  QCOMPARE(r.s->Label30->text(), ls ? QStringLiteral("l/s") : QStringLiteral("m3/h"));
  r.s->LiterPerSekKSI->setText(flode);
  r.s->TryckPaKSI->setText(tryck);
  r.s->DimensionKSI->setText(dim);
  QCOMPARE(r.s->KSIkalk->text(), ksi);
  QVERIFY(r.m.dialoger.meddelanden.empty());
}

void StrackinmatningTest::flodesetikettFoljerEnheten() {
  Redigering r({Sektion("2", "1")});
  r.m.BytSida(TForm1::AllmIndata);
  r.m.Hitta<QRadioButton>("RadioGroupEnhet1")->click();
  QCOMPARE(r.s->Label17->text(), QStringLiteral("Flöde        m3/h"));
  QCOMPARE(r.s->Label30->text(), QStringLiteral("m3/h"));
  r.m.Hitta<QRadioButton>("RadioGroupEnhet0")->click();
  QCOMPARE(r.s->Label17->text(), QStringLiteral("Flöde            l/s"));
  QCOMPARE(r.s->Label30->text(), QStringLiteral("l/s"));
}

// ---------------------------------------------------------------- search and copy

void StrackinmatningTest::sokPaSlutnummer() {
  Redigering r({Sektion("12", "5"), Sektion("4", "3"), Sektion("13", "5"), Sektion("5", "1")});
  r.Typ(r.s->Langd, QStringLiteral("3"));
  r.m.dialoger.HanteraDialog([](QDialog& d) {
    auto& s = static_cast<ui::TStrakDlg&>(d);
    s.SlutNr->SattText(QStringLiteral("5"));
    return int(QDialog::Accepted);
  });
  r.m.dialoger.HanteraDialog([](QDialog& d) {
    static_cast<ui::TStrakDlg&>(d).StartNr->SattText(QStringLiteral("13"));
    return int(QDialog::Accepted);
  });
  r.s->StrackSoek->click();
  QCOMPARE(r.m.dialoger.modalaDialoger, (std::vector<QString>{"Sök sträcka", "Sök sträcka"}));
  QCOMPARE(r.t().AktStracka, 3);
  QCOMPARE(r.s->StartNr->text(), QStringLiteral("13"));
  // The edit of the section left was stored first.
  QCOMPARE(Las(r.bas)[4].Langd, 3.0f);
  QVERIFY(r.m.dialoger.meddelanden.empty());

  // Cancel leaves the editor where it is.
  r.m.dialoger.HanteraDialog([](QDialog&) { return int(QDialog::Rejected); });
  r.s->StrackSoek->click();
  QCOMPARE(r.t().AktStracka, 3);
}

void StrackinmatningTest::granskningssidanSoker() {
  std::vector<Sektionspost> nat;
  for (int i = 1; i <= 60; ++i) nat.push_back(Sektion(std::to_string(i + 1).c_str(), std::to_string(i).c_str()));
  Redigering r(nat);
  r.m.BytSida(TForm1::Granska);
  r.m.dialoger.HanteraDialog([](QDialog& d) {
    static_cast<ui::TStrakDlg&>(d).StrackNr->SattText(QStringLiteral("30"));
    return int(QDialog::Accepted);
  });
  r.m.Hitta<QToolButton>("SoekSpeedButton")->click();
  QCOMPARE(r.m.dialoger.modalaDialoger, std::vector<QString>{QStringLiteral("Sök sträcka")});
  QCOMPARE(r.f->Gransk()->ForstaSynligaRad(), 61);
  // The editor stays where it was.
  QCOMPARE(r.t().AktStracka, 60);
}

void StrackinmatningTest::kopieraEnStracka() {
  Sektionspost sju = Sektion("7", "6");
  sju.Spjall = "IRIS";
  sju.Dimension = "500*300";
  sju.Info = "Kopian";
  sju.Overgkod = 13;
  sju.MinStryp = 5;
  sju.MaxStryp = 80;
  sju.Isolering = 50;
  sju.Ytrahet = 0.9f;
  sju.Langd = 1234.5f;
  sju.Flode = 7.4f;
  sju.RedFakt = 0.75f;
  sju.Specmotst = 12.6f;
  sju.KSI = 0.6f;
  sju.RektHard = 1.5f;
  sju.RektHard90 = 1;
  Sektionspost tre = Sektion("3", "2");
  tre.Isolering = 0;
  tre.Ytrahet = 0.15f;
  tre.Dimension = "250";
  tre.CrdBoj90 = 4;
  std::vector<Sektionspost> nat{Sektion("2", "1"), Sektion("9", "1"), tre, Sektion("4", "3"),
                                Sektion("5", "4"), Sektion("6", "5"), sju};
  Redigering r(nat, Projektdata('T', false));
  r.t().AktStracka = 3;
  r.s->LaesFraanStrackFil();
  r.s->Uppfriska();
  r.m.dialoger.HanteraDialog([](QDialog& d) {
    auto& s = static_cast<ui::TStrakDlg&>(d);
    if (s.windowTitle() != QStringLiteral("Kopiera sträcka")) return int(QDialog::Rejected);
    s.StrackNr->SattText(QStringLiteral("7"));
    return int(QDialog::Accepted);
  });
  r.s->KopiaStracka->click();
  QCOMPARE(r.m.dialoger.Texter(), std::vector<QString>{});
  QCOMPARE(r.m.dialoger.modalaDialoger, std::vector<QString>{"Kopiera sträcka"});
  // Section 3 keeps its numbers, insulation, roughness and per-angle counts.
  const QStringList namn{"StartNr", "SlutNr",   "Isolering", "Ytrahet", "CrdBoj90", "Spjall",
                         "Dimension", "Info",   "Overgkod",  "Langd",   "Flode",    "RedFakt",
                         "Specmotst", "KSI",    "RektHard",  "MinStryp", "MaxStryp"};
  const QStringList visat{"3",      "2",      "0",      "0.150", "4",    "IRIS",
                          "500*300", "Kopian", "13",     "1234.5", "25.2", "0.75",
                          "13",     "0.6",    "1.5",    "5",     "80"};
  for (int i = 0; i < namn.size(); ++i) QCOMPARE(r.s->Falt(namn[i]), visat[i]);
  QVERIFY(r.t().SkallSparas);
  QCOMPARE(r.s->SenastKopierad, 7);
  r.s->SparaTillStrackFil();
  QVERIFY(!r.t().Beraknad);
  const Sektionspost p = Las(r.bas)[3];
  QCOMPARE(p.Flode, 7.0f);
  QCOMPARE(p.RektHard90, std::int16_t(0));  // the rectangle keeps no circular counts
  QCOMPARE(p.Ytrahet, 0.15f);

  // The dialog comes back with the section copied last; OK copies it again.
  QStringList ifyllt;
  r.m.dialoger.HanteraDialog([&ifyllt](QDialog& d) {
    auto& s = static_cast<ui::TStrakDlg&>(d);
    ifyllt << s.StrackNr->Text() << s.StartNr->Text() << s.SlutNr->Text();
    return int(QDialog::Accepted);
  });
  r.s->BlaeddraDown->click();
  r.s->KopiaStracka->click();
  QCOMPARE(ifyllt, (QStringList{"7", "7", "6"}));
  QCOMPARE(r.s->Dimension->text(), QStringLiteral("500*300"));
  QCOMPARE(r.s->StartNr->text(), QStringLiteral("9"));
  QVERIFY(r.m.dialoger.meddelanden.empty());
}

void StrackinmatningTest::kopieraForstaGangen() {
  Redigering r({Sektion("2", "1"), Sektion("3", "2")});
  QString index;
  r.m.dialoger.HanteraDialog([&index](QDialog& d) {
    index = static_cast<ui::TStrakDlg&>(d).StrackNr->Text();
    return int(QDialog::Accepted);
  });
  r.s->KopiaStracka->click();
  QCOMPARE(index, QStringLiteral("0"));
  QCOMPARE(r.m.dialoger.Texter(), std::vector<QString>{QStringLiteral("Felaktigt nummer")});
  QVERIFY(!r.t().SkallSparas);
}

// ---------------------------------------------------------------- failing stores

void StrackinmatningTest::misslyckadLagringLamnarFilen() {
  Redigering r({Sektion("2", "1"), Sektion("3", "2")});
  const auto kd2 = Bytes(r.bas + ".kd2");
  const auto kd1 = Bytes(r.bas + ".kd1");
  r.Typ(r.s->Langd, QStringLiteral("tolv"));
  r.Tangent(Qt::Key_PageDown);
  QCOMPARE(r.m.dialoger.meddelanden.size(), size_t(1));
  QCOMPARE(r.m.dialoger.meddelanden[0].ikon, Ikon::Fel);
  QVERIFY(r.m.dialoger.meddelanden[0].text.contains(QStringLiteral("Langd")));
  QCOMPARE(Bytes(r.bas + ".kd2"), kd2);
  QCOMPARE(Bytes(r.bas + ".kd1"), kd1);
  QCOMPARE(r.t().AktStracka, 2);
  QVERIFY(r.t().SkallSparas);
  QCOMPARE(r.s->Langd->text(), QStringLiteral("tolv"));
  // Corrected, the same key stores and moves.
  r.Typ(r.s->Langd, QStringLiteral("12"));
  r.Tangent(Qt::Key_PageDown);
  QCOMPARE(r.t().AktStracka, 1);
  QCOMPARE(Las(r.bas)[2].Langd, 12.0f);
}

void StrackinmatningTest::lastaProjektfiler() {
  Redigering r({Sektion("2", "1"), Sektion("3", "2")});
  const auto kd1 = Bytes(r.bas + ".kd1");
  const auto kd2 = Bytes(r.bas + ".kd2");
  {
    Last allman(r.bas + ".kd1");
    Last sektioner(r.bas + ".kd2");
    r.Typ(r.s->Langd, QStringLiteral("8"));
    r.s->BlaeddraDown->click();
    r.s->NyStracka->click();
  }
  // Each failure is told, the project stays open on its section, and the
  // files are as they were.
  QCOMPARE(r.m.dialoger.meddelanden.size(), size_t(2));
  for (const auto& m : r.m.dialoger.meddelanden) QCOMPARE(m.ikon, Ikon::Fel);
  QVERIFY(r.t().FilVald);
  QCOMPARE(r.t().AktStracka, 2);
  QCOMPARE(Bytes(r.bas + ".kd1"), kd1);
  QCOMPARE(Bytes(r.bas + ".kd2"), kd2);
  QCOMPARE(QDir(r.m.projekt.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
  // The next action reads and writes the files again.
  r.s->BlaeddraDown->click();
  QCOMPARE(r.t().AktStracka, 1);
  QCOMPARE(Las(r.bas)[2].Langd, 8.0f);
}

// Bends counted per angle, as the check's message asks: the tick is on the
// general page, the counts on the section page, and the sums follow them,
// so a project that failed with "Felaktigt böjantal" calculates.
void StrackinmatningTest::detaljeradeBojarUtanAtervandsgrand() {
  Natbyggare b;
  b.Strak("1", "3", "160", 5, 50).CirkBoj = 1.5f;  // no counts behind the sums
  b.Strak("2", "3", "400*200", 8, 100).RektMjuk = 1.0f;
  b.Strak("3", "4", "250", 10);
  b.allman.BendDetalj = 1;
  Miljo m;
  const QString bas = m.Projektfil("bojar");
  const Projekt p{ui::Sokvag(bas)};
  b.Skriv(p);
  QVERIFY(!KontrolleraIndata(p).fel.empty());  // the dead end as it was

  TForm1& f = m.Starta({bas});
  m.BytSida(TForm1::AllmIndata);
  QVERIFY(f.Allm()->BendDetaljVal->isVisible());
  QVERIFY(f.Allm()->BendDetaljVal->isChecked());
  m.dialoger.Glom();
  m.BytSida(TForm1::StrackInmatning);
  StrackInmatningSida* s = f.Strack();
  QVERIFY(s->BendPanel->isVisible());
  QVERIFY(s->CirkBoj->isReadOnly());
  // Section 1: one 90 and one 45 degree bend make the sum 1.5.
  f.Tillstand().AktStracka = 1;
  s->LaesFraanStrackFil();
  s->Uppfriska();
  QVERIFY(s->CirkBojPanel->isVisible());
  s->CrdBoj90->setText(QStringLiteral("1"));
  QCOMPARE(s->CirkBoj->text(), QStringLiteral("1"));
  s->CrdBoj45->setText(QStringLiteral("1"));
  QCOMPARE(s->CirkBoj->text(), QStringLiteral("1.5"));
  // Section 2, rectangular: one soft 90 degree bend.
  s->BlaeddraUp->click();
  QVERIFY(s->RektBojPanel->isVisible());
  s->RektMjuk90->setText(QStringLiteral("1"));
  QCOMPARE(s->RektMjuk->text(), QStringLiteral("1"));
  s->BlaeddraUp->click();

  m.dialoger.Glom();
  m.BytSida(TForm1::Kalkyl);
  f.Kalk()->Beraekna->click();
  QVERIFY2(m.dialoger.meddelanden.empty(),
           qPrintable(m.dialoger.Texter().empty() ? QString() : m.dialoger.Texter().front()));
  QVERIFY(!f.Felfonster().isVisible());
  QCOMPARE(LasAllman(p.Allman()).BerKlar, 1);
  const Sektionsfil lagrad = LasSektionsfil(p.Sektioner());
  QCOMPARE(lagrad[1].CrdBoj45, std::int16_t(1));
  QCOMPARE(lagrad[1].CirkBoj, 1.5f);
  // Unticked on a new project, the counts go out of sight again.
  m.BytSida(TForm1::AllmIndata);
  f.Allm()->BendDetaljVal->setChecked(false);
  QVERIFY(!s->BendPanel->isVisibleTo(s));
  QVERIFY(!s->CirkBoj->isReadOnly());
}

// The throttling fields follow the dimension: gone while it is no size,
// back as soon as it is one, without paging away; and back when the code
// box closes.
void StrackinmatningTest::spjallfaltenFoljerDimensionen() {
  Sektionspost a = Sektion("2", "1");
  a.Spjall = "SPI";
  a.Dimension = "200";
  a.MaxStryp = 100;
  Redigering r({a});
  QVERIFY(r.s->PanelMinMaxStryp->isVisible());
  r.Typ(r.s->Dimension, QStringLiteral("2O0"));
  r.Tab();
  QVERIFY(!r.s->PanelMinMaxStryp->isVisible());
  r.Typ(r.s->Dimension, QStringLiteral("200"));
  QVERIFY(r.s->PanelMinMaxStryp->isVisible());
  r.Tab();
  QVERIFY(r.s->PanelMinMaxStryp->isVisible());
  // Over the fields while it is shown, the code box gives them back.
  r.s->Overgkod->setFocus();
  QVERIFY(r.s->KodBox->isVisible());
  QVERIFY(!r.s->PanelMinMaxStryp->isVisible());
  r.s->Langd->setFocus();
  QVERIFY(!r.s->KodBox->isVisible());
  QVERIFY(r.s->PanelMinMaxStryp->isVisible());
  r.s->SparaTillStrackFil();
  QCOMPARE(Las(r.bas)[1].MaxStryp, std::int16_t(100));
}

// A section's free text changes no calculated number: stored, the results
// stay current. A length does not.
void StrackinmatningTest::infoAndrarInteResultaten() {
  Redigering r({Sektion("2", "1"), Sektion("3", "2")});  // BerKlar 1
  const Projekt p{ui::Sokvag(r.bas)};
  r.Typ(r.s->InfoEdit, QStringLiteral("Don i korridor"));
  r.m.BytSida(TForm1::Granska);
  QCOMPARE(Las(r.bas)[2].Info, std::string("Don i korridor"));
  QCOMPARE(LasAllman(p.Allman()).BerKlar, 1);
  QVERIFY(r.f->Gransk()->MemoRad(0) != QStringLiteral("Beräkning ej utförd efter ändrade indata"));
  r.m.BytSida(TForm1::StrackInmatning);
  r.Typ(r.s->Langd, QStringLiteral("7"));
  r.m.BytSida(TForm1::Granska);
  QCOMPARE(LasAllman(p.Allman()).BerKlar, 0);
  QCOMPARE(r.f->Gransk()->MemoRad(0), QStringLiteral("Beräkning ej utförd efter ändrade indata"));
}

void StrackinmatningTest::ksiAnvandFyllerIKsi() {
  Redigering r({Sektion("2", "1")});
  QVERIFY(!r.s->AnvandKSI->isEnabled());
  r.s->LiterPerSekKSI->setText(QStringLiteral("100"));
  r.s->TryckPaKSI->setText(QStringLiteral("10"));
  r.s->DimensionKSI->setText(QStringLiteral("200"));
  QCOMPARE(r.s->KSIkalk->text(), QStringLiteral("1.64"));
  QVERIFY(r.s->AnvandKSI->isEnabled());
  QVERIFY(!r.t().SkallSparas);
  r.s->AnvandKSI->click();
  QCOMPARE(r.s->KSI->text(), QStringLiteral("1.64"));
  QVERIFY(r.t().SkallSparas);
  r.s->SparaTillStrackFil();
  QCOMPARE(Las(r.bas)[1].KSI, 1.64f);
}

QTEST_MAIN(StrackinmatningTest)
#include "strackinmatning_test.moc"
