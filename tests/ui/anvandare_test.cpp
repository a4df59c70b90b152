// Users and work numbers: the user file, its names and folders, and the
// user-file editor Anvreg.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "fonsterhjalp.h"
#include "ui/anvandarfil.h"
#include "ui/anvregform.h"

using namespace duktron;
using namespace duktron::test;
using ui::Ikon;
using ui::Svar;

namespace {

std::vector<Anvandarpost> Anvandare(const QString& fil) {
  return LasPoster<Anvandarpost>(ui::Sokvag(fil));
}

void SkrivAnvandare(const QString& fil, const std::vector<Anvandarpost>& poster) {
  SkrivPoster(ui::Sokvag(fil), poster);
}

QStringList Namnen(QComboBox* lista) {
  QStringList ut;
  for (int i = 0; i < lista->count(); ++i) ut << lista->itemText(i);
  return ut;
}

// Chooses a name from the list, as a click in the list does.
void ValjNamn(QComboBox* lista, const QString& namn) {
  const int i = lista->findText(namn);
  QVERIFY(i >= 0);
  lista->setCurrentIndex(i);
  emit lista->activated(i);
}

}  // namespace

class AnvandareTest : public QObject {
  Q_OBJECT
 private slots:
  void nyInstallation();
  void registreraUtanProjekt();
  void senasteBibliotekFoljerAnvandaren();
  void langtNamnKapas();
  void redigeraStartarAnvreg();
  void anvandarfilensPlats();
  void anvregRedigerarFilen();
  void anvregBehallerVadAndraSkrev();
};

void AnvandareTest::nyInstallation() {
  Miljo m;
  TForm1& f = m.Starta();
  QCOMPARE(f.Anvandarfil(), m.Anvandarfil());
  const auto bytes = Bytes(m.Anvandarfil());
  QCOMPARE(bytes.size(), size_t(277));
  QCOMPARE(bytes[0], std::uint8_t(0));
  QCOMPARE(bytes[21], std::uint8_t(0));
  QCOMPARE(Namnen(m.Hitta<QComboBox>("UserComboBox")), QStringList{QString()});
}

void AnvandareTest::registreraUtanProjekt() {
  Miljo m;
  SkrivAnvandare(m.Anvandarfil(), {Anvandarpost{"Åsa", "/någonstans"}});
  m.Starta();
  auto* lista = m.Hitta<QComboBox>("UserComboBox");
  auto* ny = m.Hitta<QPushButton>("NyAnvButton");
  QCOMPARE(Namnen(lista), QStringList{QStringLiteral("Åsa")});

  ny->click();
  QCOMPARE(m.dialoger.Texter(), std::vector<QString>{QStringLiteral("Skriv in användarnamn först")});

  // Letter case does not make another user, Å and å included.
  const auto fore = Bytes(m.Anvandarfil());
  m.dialoger.Glom();
  lista->setEditText(QStringLiteral("ÅSA"));
  ny->click();
  QCOMPARE(m.dialoger.Texter(),
           std::vector<QString>{QStringLiteral("Användare med detta namn finns redan")});
  QVERIFY(m.dialoger.meddelanden[0].pip);
  QCOMPARE(Bytes(m.Anvandarfil()), fore);

  m.dialoger.Glom();
  lista->setEditText(QStringLiteral("Åsa B"));
  ny->click();
  QVERIFY(m.dialoger.meddelanden.empty());
  const auto poster = Anvandare(m.Anvandarfil());
  QCOMPARE(poster.size(), size_t(2));
  QCOMPARE(poster[1].Namn, std::string("Åsa B"));
  QCOMPARE(poster[1].Katalog, std::string());
  QCOMPARE(Namnen(lista), (QStringList{QStringLiteral("Åsa"), QStringLiteral("Åsa B")}));

  // Without a folder of its own the name opens the dialog in the program folder.
  m.dialoger.AvbrytFilval();
  ValjNamn(lista, QStringLiteral("Åsa B"));
  QCOMPARE(m.dialoger.filfragor.size(), size_t(1));
  QCOMPARE(m.dialoger.filfragor[0].fraga.katalog, QDir::cleanPath(m.program.path()));
}

void AnvandareTest::senasteBibliotekFoljerAnvandaren() {
  Miljo m;
  SkrivAnvandare(m.Anvandarfil(), {Anvandarpost{}, Anvandarpost{"Bo", ""}, Anvandarpost{"bo", ""}});
  QDir(m.projekt.path()).mkdir(QStringLiteral("jobb 17"));
  const QString bas = SkrivProjekt(m.Projektfil("jobb 17/skola"), StandardAllman());
  const QString katalog = QDir::toNativeSeparators(m.Projektfil("jobb 17"));
  m.Starta();
  auto* lista = m.Hitta<QComboBox>("UserComboBox");
  lista->setEditText(QStringLiteral("Bo"));
  m.dialoger.ValjFil(bas + ".kd1");
  m.Hitta<QPushButton>("NyFilButton")->click();
  QVERIFY(m.dialoger.meddelanden.empty());
  // Lookups are exact: "bo" keeps its empty folder.
  auto poster = Anvandare(m.Anvandarfil());
  QCOMPARE(poster[1].Katalog, katalog.toStdString());
  QCOMPARE(poster[2].Katalog, std::string());

  // The next run starts Bo's dialog in that folder.
  m.fonster.reset();
  m.dialoger.Glom();
  m.Starta();
  lista = m.Hitta<QComboBox>("UserComboBox");
  m.dialoger.AvbrytFilval();
  ValjNamn(lista, QStringLiteral("Bo"));
  QCOMPARE(m.dialoger.filfragor.size(), size_t(1));
  QCOMPARE(m.dialoger.filfragor[0].fraga.katalog, katalog);
  QCOMPARE(m.dialoger.filfragor[0].fraga.filnamn, QString());

  m.dialoger.Glom();
  QTest::mouseDClick(lista->lineEdit(), Qt::LeftButton);
  QCOMPARE(m.dialoger.Texter(),
           std::vector<QString>{QStringLiteral("Senast använda bibliotek\n") + katalog});
  // A name nobody registered shows nothing.
  m.dialoger.Glom();
  lista->setEditText(QStringLiteral("Okänd"));
  QTest::mouseDClick(lista->lineEdit(), Qt::LeftButton);
  QVERIFY(m.dialoger.meddelanden.empty());
}

void AnvandareTest::langtNamnKapas() {
  Miljo m;
  const QString bas = SkrivProjekt(m.Projektfil("proj"), StandardAllman());
  m.Starta({bas});
  auto* lista = m.Hitta<QComboBox>("UserComboBox");
  const QString langt = QStringLiteral("Projektgrupp Ventilation Nord");
  lista->setEditText(langt);
  m.Hitta<QPushButton>("NyAnvButton")->click();
  const auto poster = Anvandare(m.Anvandarfil());
  QCOMPARE(poster.back().Namn, langt.left(20).toStdString());
  // Registered with an open project: that project's folder.
  QCOMPARE(poster.back().Katalog, QDir::toNativeSeparators(m.projekt.path()).toStdString());
  QVERIFY(!ui::SenasteKatalog(m.Anvandarfil(), langt.toStdString()));
  // The list and the field hold the name as the file holds it, so it is found.
  QCOMPARE(lista->currentText(), langt.left(20));
  QVERIFY(ui::SenasteKatalog(m.Anvandarfil(), lista->currentText().toStdString()));
}

void AnvandareTest::redigeraStartarAnvreg() {
  Miljo m;
  m.Starta();
  m.dialoger.StartLyckas(false);
  m.Hitta<QPushButton>("RedigeraUserButton")->click();
  QCOMPARE(m.dialoger.startadeProgram, std::vector<QString>{m.Programfil("Anvreg")});
  QCOMPARE(m.dialoger.Texter(), std::vector<QString>{QStringLiteral(
                                    "Misslyckades med att starta Anvreg. \n"
                                    "Finns programmet i samma bibliotek som DUKTRON?")});
  QCOMPARE(m.dialoger.meddelanden[0].ikon, Ikon::Fel);
  QVERIFY(m.dialoger.meddelanden[0].pip);
  m.dialoger.Glom();
  m.dialoger.StartLyckas(true);
  m.Hitta<QPushButton>("RedigeraUserButton")->click();
  QVERIFY(m.dialoger.meddelanden.empty());
}

void AnvandareTest::anvandarfilensPlats() {
  QTemporaryDir program;
  QTemporaryDir reserv;
  // A program folder that can be written keeps the file.
  QCOMPARE(ui::AnvandarfilVid(program.path(), reserv.path()),
           QDir(program.path()).filePath(QStringLiteral("Custom.kui")));
  // One that cannot (here: one that is not there) sends it to the user's own folder.
  const QString borta = program.filePath(QStringLiteral("finns-inte"));
  const QString fil = ui::AnvandarfilVid(borta, reserv.filePath(QStringLiteral("duktron")));
  QCOMPARE(fil, reserv.filePath(QStringLiteral("duktron/Custom.kui")));
  QCOMPARE(ui::LasEllerSkapaAnvandare(fil).size(), size_t(1));
  QVERIFY(QFile::exists(fil));
}

void AnvandareTest::anvregRedigerarFilen() {
  QTemporaryDir katalog;
  const QString fil = katalog.filePath(QStringLiteral("Custom.kui"));
  SkrivAnvandare(fil, {Anvandarpost{}, Anvandarpost{"Cecilia", "/proj/a"}});
  SkriptadeDialoger dialoger;
  ui::TAnvregForm form(fil, dialoger);
  QCOMPARE(form.AnvandarLista->count(), 2);
  QCOMPARE(form.AnvandarLista->item(0)->text(), QStringLiteral("(utan namn)"));

  // Add a user with a folder.
  form.NamnEdit->setText(QStringLiteral("David"));
  form.KatalogEdit->setText(QStringLiteral("/proj/b"));
  form.NyButton->click();
  auto poster = Anvandare(fil);
  QCOMPARE(poster.size(), size_t(3));
  QCOMPARE(poster[2], (Anvandarpost{"David", "/proj/b"}));

  // Renaming to another user's name in other letters is refused.
  form.AnvandarLista->setCurrentRow(2);
  form.NamnEdit->setText(QStringLiteral("CECILIA"));
  form.SparaButton->click();
  QCOMPARE(dialoger.Texter(),
           std::vector<QString>{QStringLiteral("Användare med detta namn finns redan")});
  QCOMPARE(Anvandare(fil)[2].Namn, std::string("David"));

  // Rename and new folder.
  form.NamnEdit->setText(QStringLiteral("Dávid"));
  dialoger.ValjFil(QStringLiteral("/proj/c"));
  form.BladdraButton->click();
  form.SparaButton->click();
  QCOMPARE(Anvandare(fil)[2], (Anvandarpost{"Dávid", "/proj/c"}));

  // Clear Cecilia's folder, remove the nameless record.
  form.AnvandarLista->setCurrentRow(1);
  form.TomKatalogButton->click();
  QCOMPARE(Anvandare(fil)[1], (Anvandarpost{"Cecilia", ""}));
  form.AnvandarLista->setCurrentRow(0);
  dialoger.Svara(Svar::Ja);
  form.TaBortButton->click();
  poster = Anvandare(fil);
  QCOMPARE(poster.size(), size_t(2));
  QCOMPARE(poster[0].Namn, std::string("Cecilia"));
  QCOMPARE(dialoger.meddelanden.back().text, QStringLiteral("Ta bort (utan namn) ?"));
  QCOMPARE(dialoger.oforutsedda, 0);
}

void AnvandareTest::anvregBehallerVadAndraSkrev() {
  Miljo m;
  SkrivAnvandare(m.Anvandarfil(), {Anvandarpost{}, Anvandarpost{"Eva", ""}, Anvandarpost{"Olle", "/gammal"}});
  SkriptadeDialoger dialoger;
  ui::TAnvregForm form(m.Anvandarfil(), dialoger);

  // Meanwhile the main window opens a project for Eva and stores its folder,
  // and someone registers a new user.
  const QString bas = SkrivProjekt(m.Projektfil("proj"), StandardAllman());
  m.Starta();
  m.Hitta<QComboBox>("UserComboBox")->setEditText(QStringLiteral("Eva"));
  m.dialoger.ValjFil(bas + ".kd1");
  m.Hitta<QPushButton>("NyFilButton")->click();
  m.Hitta<QComboBox>("UserComboBox")->setEditText(QStringLiteral("Per"));
  m.Hitta<QPushButton>("NyAnvButton")->click();
  const std::string evasKatalog = QDir::toNativeSeparators(m.projekt.path()).toStdString();
  QCOMPARE(Anvandare(m.Anvandarfil())[1].Katalog, evasKatalog);

  // Renaming Olle, renaming Eva, clearing nobody's folder by accident: each
  // change is made on the file as it now is.
  form.AnvandarLista->setCurrentRow(2);
  form.NamnEdit->setText(QStringLiteral("Olof"));
  form.SparaButton->click();
  form.AnvandarLista->setCurrentRow(1);
  form.NamnEdit->setText(QStringLiteral("Eva L"));
  form.SparaButton->click();
  auto poster = Anvandare(m.Anvandarfil());
  QCOMPARE(poster.size(), size_t(4));
  QCOMPARE(poster[1], (Anvandarpost{"Eva L", evasKatalog}));
  QCOMPARE(poster[2], (Anvandarpost{"Olof", "/gammal"}));
  QCOMPARE(poster[3].Namn, std::string("Per"));
  // The list shows the file as it now is.
  QCOMPARE(form.AnvandarLista->count(), 4);

  // A user removed elsewhere is reported, not recreated.
  SkrivAnvandare(m.Anvandarfil(), {Anvandarpost{}, Anvandarpost{"Eva L", evasKatalog}});
  form.AnvandarLista->setCurrentRow(2);
  form.NamnEdit->setText(QStringLiteral("Olof B"));
  form.SparaButton->click();
  QCOMPARE(Anvandare(m.Anvandarfil()).size(), size_t(2));
  QCOMPARE(dialoger.meddelanden.size(), size_t(1));
  QCOMPARE(form.AnvandarLista->count(), 2);
  QCOMPARE(dialoger.oforutsedda, 0);
}

QTEST_MAIN(AnvandareTest)
#include "anvandare_test.moc"
