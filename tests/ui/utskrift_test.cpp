// Reports through Qt: a real PDF of every report of the office example, read
// back as text; the print button with its printer choice and Memo1; the
// preview and saving as PDF, all driven through the scripted seam.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QTimer>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <utility>
#include <vector>

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "actions/bild.h"
#include "actions/berakning.h"
#include "calc/realflow.h"
#include "data/filer.h"
#include "actions/projektlager.h"
#include "reports/qt/qtcanvas.h"
#include "reports/utskrift.h"
#include "ui/allmindata.h"
#include "ui/radiogrupp.h"
#include "fonsterhjalp.h"
#include "stod/skriptadedialoger.h"
#include "ui/felinfo.h"
#include "ui/granska.h"
#include "ui/kalkyl.h"
#include "ui/tillstand.h"
#include "ui/utskriftsknappar.h"

using namespace duktron;
using ui::Granskningsval;
using L = ui::Granskningsval::Listning;

namespace {

namespace fs = std::filesystem;

// The text of a PDF as pdftotext lays it out (a run of blanks reads as one);
// empty when the tool is missing.
QString PdfText(const fs::path& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"),
          {QStringLiteral("-layout"), QString::fromStdString(pdf.string()), QStringLiteral("-")});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

bool HarPdftotext() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

struct Memologg {
  std::vector<std::pair<int, QString>> rader;
  ui::Memorad Funktion() {
    return [this](int rad, const QString& t) { rader.emplace_back(rad, t); };
  }
};

}  // namespace

class UtskriftTest : public QObject {
  Q_OBJECT

  QTemporaryDir kat_;
  Projekt kontor_;    // as the example ships
  Projekt anpassad_;  // the same, flow-adapted
  rapport::Utskriftsval val_;

  QString Bas() const { return ui::SokvagText(anpassad_.FilBas); }

 private slots:
  void initTestCase() {
    // The office example, a flow-adapted copy, and an error file of two findings.
    const fs::path fran = fs::path(DUKTRON_KALLKOD) / "examples" / "kontor";
    // Both projects start as copies of the same three example files, so kontor_ and anpassad_
    // differ only by what the flow adaptation below writes.
    for (const char* mapp : {"kontor", "anpassad"}) {
      const fs::path till = ui::Sokvag(kat_.path()) / mapp;
      fs::create_directories(till);
      for (const char* ext : {".kd1", ".kd2", ".kmd"})
        fs::copy_file(fran / (std::string("kontor") + ext), till / (std::string("kontor") + ext));
    }
    kontor_ = Projekt{ui::Sokvag(kat_.path()) / "kontor" / "kontor"};
    anpassad_ = Projekt{ui::Sokvag(kat_.path()) / "anpassad" / "kontor"};
    // Flow adaptation runs once, on the copy only, so kontor_ stays as shipped; a network that
    // does not balance fails the whole test case here.
    QVERIFY(FlodesAnpassning(anpassad_).balanserad);
    // These two findings in the shipped project's error file are what the "fel" row expects to
    // read back.
    SkrivPoster(kontor_.Felfil(), std::vector<Felpost>{{3, "711", "710", "Dimension saknas"},
                                                       {9, "612", "610", "Längd saknas"}});
    // The print options come from the shipped project's general file and are shared by every slot
    // that prints.
    val_ = rapport::UtskriftsvalFran(LasAllman(kontor_.Allman()), true);
  }

  // One real PDF per report, read back: heads, numbers and Swedish letters.
  void PdfOfEveryReport_data() {
    // Each row names a report by its enum value as int, whether the balanced variant is asked for
    // (kbl), and texts that must all appear in the PDF.
    QTest::addColumn<int>("rapport");
    QTest::addColumn<bool>("kbl");
    QTest::addColumn<QStringList>("texter");
    QTest::newRow("resultat") << int(rapport::Rapport::Resultat) << false
        << QStringList{"RESULTAT", "Fil : kontor.kd1", "sida 1 av", "sida 2 av", "Anläggning :",
                       "Kontor plan 3", "Tilluft TA1", "System : Tilluft, 18 °C", "Sträcka",
                       "/Ytråhet", "Stöt-", "711 - 710", "800*400", "1285",
                       "Flöde vid fläkten utan läckage 1285 l/s", "Fläktens totaltryck 137 Pa",
                       "Styrt sluttryck 50 Pa", "Läckluftflöde 21 l/s",
                       "Dimensionerande väg 652 - 650", "täthetsklass C (ATC 3)",
                       "cirkulära 90.0 m², rektangulära 111.2 m²",
                       "Fabrikat cirkulär kanal Veloduct", "Kontroller av utformningen"};
    // This row sets kbl, so the body reads the adapted project and prints the balanced result.
    QTest::newRow("resultat balanserat") << int(rapport::Rapport::Resultat) << true
        << QStringList{"RESULTAT balanserat flöde", "111 - 110 160 47", "Dimensionerande väg",
                       "Sammanfattning, flödesanpassat nät"};
    QTest::newRow("indata") << int(rapport::Rapport::Indata) << false
        << QStringList{"INDATA", "Överg-", "Spjäll/Don", "Min - Max Pa", "Rum 711 vänster",
                       "TD-160", "8 - 80", "Standard ytråhet för kanal = 0.025 mm och "
                       "isolering = 0.900 mm skrivs ej ut"};
    QTest::newRow("material") << int(rapport::Rapport::Material) << false
        << QStringList{"MATERIALMÄNGD", "Cirk", "Dim 125", "37.5 m", "Dim 800*400", "Summa Cirk",
                       "Böjar"};
    QTest::newRow("flödesbalans") << int(rapport::Rapport::Flodesbalans) << false
        << QStringList{"FLÖDESBALANS DON", "Projekterat", "Beräknat", "Avvikelse", "RumsNr",
                       "l/s l/s", "711 45 45 -0.2 %", "111 45 47 5.1 %", "Summa 1285 1285"};
    QTest::newRow("fel") << int(rapport::Rapport::Fel) << false
        << QStringList{"FELMEDDELANDE", "Sträcka", "Felmeddelande", "711 - 710",
                       "Dimension saknas", "Längd saknas"};
  }
  // Each row writes one report through SkrivPdf and searches the pdftotext output for every
  // expected text.
  void PdfOfEveryReport() {
    // QSKIP marks the row skipped rather than failed when pdftotext is not installed.
    if (!HarPdftotext()) QSKIP("pdftotext saknas (poppler-utils)");
    QFETCH(int, rapport);
    QFETCH(bool, kbl);
    QFETCH(QStringList, texter);
    // Every row overwrites the same r.pdf in the shared directory.
    const fs::path pdf = ui::Sokvag(kat_.filePath(QStringLiteral("r.pdf")));
    rapport::SkrivPdf(pdf, [&](rapport::Canvas& c) {
      const auto r = static_cast<rapport::Rapport>(rapport);
      // The flow-balance report needs the adapted network, so it reads anpassad_ even when kbl is
      // false.
      const bool anpassad = kbl || r == rapport::Rapport::Flodesbalans;
      rapport::SkrivRapport(c, LasBild(anpassad ? anpassad_ : kontor_), r, kbl, val_);
    });
    const QString text = PdfText(pdf);
    for (const QString& t : texter) {
      // One blank in an expected text stands for any run of them on paper.
      QStringList delar = t.split(' ');
      // Escaping keeps characters such as "*" in "800*400", "." or "(" literal in the pattern.
      for (QString& d : delar) d = QRegularExpression::escape(d);
      const QRegularExpression re(delar.join(QStringLiteral("\\s+")));
      // On failure the message shows the missing text followed by the whole extracted PDF.
      QVERIFY2(text.contains(re), qPrintable(t + "\n---\n" + text));
    }
  }

  // The PDF's own page: A4 less 5 mm at 600 dpi, Arial or its stand-in;
  // A3 and landscape on request.
  void PdfSurface() {
    QPrinter skrivare(QPrinter::HighResolution);
    skrivare.setOutputFormat(QPrinter::PdfFormat);
    // At 600 dpi the sizes below follow directly: 200 mm / 25.4 * 600 is about 4724.4, which reads
    // as 4724 pixels.
    skrivare.setResolution(600);
    // Default page options give the A4 portrait page checked below.
    rapport::SattPdfSida(skrivare);
    rapport::QtCanvas c(skrivare, {});
    QCOMPARE(c.BreddPx(), 4724);
    // 287 mm at 600 dpi is about 6779.5 px; the 5 px tolerance absorbs the page size being held in
    // points.
    QVERIFY(std::abs(c.HojdPx() - 6780) < 5);  // 287 mm, give or take the page size in points
    // 200 mm is 210 mm less the 5 mm margin on each side, matching the margins checked below.
    QCOMPARE(c.BreddMm(), 200.0);
    c.SattTypsnitt("Arial", 10);
    QCOMPARE(c.Typstorlek(), 10);
    // 10 points at 600 dpi: a line of text about 83 pixels of em.
    QVERIFY(c.TextHojd("Åg") > 80 && c.TextHojd("Åg") < 110);
    // Bounds are loose so either Arial or its replacement family passes.
    QVERIFY(c.TextBredd("XXXXXXXXXX") > 300 && c.TextBredd("XXXXXXXXXX") < 700);
    const QString familj = rapport::QtCanvas::Familj(QStringLiteral("Arial"));
    QVERIFY2(familj == "Arial" || familj == "Liberation Sans", qPrintable(familj));
    const rapport::Sidkanter k = c.Kanter();
    QCOMPARE(k.vanster, 5.0);
    QCOMPARE(k.botten, 5.0);

    QPrinter a3(QPrinter::HighResolution);
    a3.setOutputFormat(QPrinter::PdfFormat);
    a3.setResolution(600);
    // The two flags ask for A3 and landscape: 420 mm less 10 gives 410 wide, 297 less 10 gives 287
    // high.
    rapport::SattPdfSida(a3, {true, true});
    rapport::QtCanvas l(a3, {});
    QCOMPARE(l.BreddMm(), 410.0);
    QCOMPARE(l.HojdMm(), 287.0);
  }

  // What the reports take from the pages rather than from the files.
  void ChoicesFromThePages() {
    ui::Programtillstand t;
    // The state says comma decimals; the option DecimalPunkt must follow it, and the fields are
    // typed with commas to match.
    t.DecimalPunkt = false;
    test::SkriptadeDialoger d;
    ui::AllmIndataSida allm(t, d);
    // Roughness texts reach the options exactly as typed, comma included.
    allm.YtrahetKanal->setText(QStringLiteral("0,030"));
    allm.YtrahetIsol->setText(QStringLiteral("0,800"));
    allm.Fabrikat->setCurrentIndex(0);
    // The second unit choice turns FlodeLs off in the options.
    allm.RadioGroupEnhet->SattItemIndex(1);
    // 12 and 5 come back unchanged as TextStorlek and RadAvst.
    const auto v = ui::UtskriftsvalFranSidorna(allm, 12, 5, false, true);
    QCOMPARE(v.YtrahetKanal, std::string("0,030"));
    QCOMPARE(v.YtrahetIsol, std::string("0,800"));
    QCOMPARE(v.Fabrikat, std::string("Lindab SR"));
    QVERIFY(!v.FlodeLs);
    QVERIFY(!v.DecimalPunkt);
    QVERIFY(v.DimVagVald);
    QCOMPARE(v.TextStorlek, 12);
    QCOMPARE(v.RadAvst, 5);
  }

  void PrintButtonWithoutProjectOrPrinter() {
    test::SkriptadeDialoger d;
    auto skrivare = ui::NySkrivare();
    ui::Utskriftsknappar k(d, *skrivare);
    Memologg memo;
    // An empty base path ends in a beeping message before any printer is asked for.
    k.UtskriftButtonClick(QString(), {L::Resultat}, val_, memo.Funktion());
    QCOMPARE(d.Texter(), std::vector<QString>{"Det finns inget att skriva ut"});
    QVERIFY(d.meddelanden[0].pip);
    // oforutsedda counts dialogs the script had no answer for; zero means no printer dialog
    // opened.
    QCOMPARE(d.oforutsedda, 0);  // no printer question

    // Cancelling the printer choice prints nothing and leaves Memo1 alone.
    d.Glom();
    // Scripts the next printer choice as cancelled.
    d.SkrivareValjs(false);
    k.UtskriftButtonClick(Bas(), {L::Resultat}, val_, memo.Funktion());
    QVERIFY(memo.rader.empty());
    QVERIFY(d.meddelanden.empty());
    // Nothing scripted is left, so the printer choice was reached and its answer used.
    QCOMPARE(d.Kvar(), std::size_t{0});
  }

  // Each page state prints its report on the chosen printer, with Memo1
  // saying what is printed and when it is done.
  void PrintButtonRows_data() {
    QTest::addColumn<int>("listning");
    QTest::addColumn<bool>("material");
    QTest::addColumn<bool>("flodesbalans");
    QTest::addColumn<QString>("rad1");
    QTest::addColumn<QString>("underTiden");
    QTest::addColumn<QString>("titel");
    // With the material flag set, the material report is printed even though the listing is
    // Resultat.
    QTest::newRow("material före resultat") << int(L::Resultat) << true << false
        << "Utskrift av material" << "" << "MATERIALMÄNGD";
    QTest::newRow("resultat") << int(L::Resultat) << false << false
        << "Utskrift av resultat" << "" << "RESULTAT";
    QTest::newRow("resultat balanserat") << int(L::Resultat) << false << true
        << "Utskrift av resultat" << "" << "RESULTAT balanserat flöde";
    // underTiden is the text of Memo1 row 1 while printing: empty for the result rows, "Klar" for
    // the others.
    QTest::newRow("indata") << int(L::Indata) << false << false
        << "Utskrift av indata" << "Klar" << "INDATA";
    QTest::newRow("indata balanserat") << int(L::Indata) << false << true
        << "Utskrift av indata" << "Klar" << "INDATA Balanserat flöde";
    QTest::newRow("don / rum") << int(L::DonRum) << false << true
        << "Utskrift av flödesbalans don" << "Klar" << "FLÖDESBALANS DON";
  }
  // Each row prints through a real PDF printer and checks the Memo1 sequence, the document name
  // and the title on paper.
  void PrintButtonRows() {
    if (!HarPdftotext()) QSKIP("pdftotext saknas (poppler-utils)");
    QFETCH(int, listning);
    QFETCH(bool, material);
    QFETCH(bool, flodesbalans);
    QFETCH(QString, rad1);
    QFETCH(QString, underTiden);
    QFETCH(QString, titel);
    test::SkriptadeDialoger d;
    d.SkrivareValjs(true);
    // The chosen printer writes a PDF of its own, as a file printer does.
    QPrinter skrivare(QPrinter::HighResolution);
    skrivare.setOutputFormat(QPrinter::PdfFormat);
    const QString fil = kat_.filePath(QStringLiteral("skrivare.pdf"));
    // Removing any earlier file means the read-back sees only this row's output.
    QFile::remove(fil);
    skrivare.setOutputFileName(fil);
    ui::Utskriftsknappar k(d, skrivare);
    Memologg memo;
    k.UtskriftButtonClick(Bas(), {static_cast<L>(listning), material, flodesbalans}, val_,
                          memo.Funktion());
    QCOMPARE(d.Kvar(), std::size_t{0});
    QVERIFY(d.meddelanden.empty());
    // Row 0 names the report; row 1 first gets underTiden, then "Klar" once the job is done.
    const std::vector<std::pair<int, QString>> vantat{{0, rad1}, {1, underTiden}, {1, "Klar"}};
    QCOMPARE(memo.rader, vantat);
    // The document name is the project's base name, without folder or extension.
    QCOMPARE(skrivare.docName(), QStringLiteral("kontor"));
    const QString text = PdfText(ui::Sokvag(fil));
    QVERIFY2(text.contains(titel), qPrintable(text.left(300)));
  }

  void PrintButtonWithoutSystemPrinterWritesAFile() {
    test::SkriptadeDialoger d;
    d.SkrivareValjs(true);
    QPrinter skrivare(QPrinter::HighResolution);
    // With no output file name set, the button writes <base>-resultat.pdf beside the project and
    // names that file in Memo1.
    skrivare.setOutputFormat(QPrinter::PdfFormat);  // no file of its own
    ui::Utskriftsknappar k(d, skrivare);
    Memologg memo;
    const fs::path vantad = anpassad_.Fil("-resultat.pdf");
    // Removing it first makes the exists check prove that this click wrote it.
    fs::remove(vantad);
    k.UtskriftButtonClick(Bas(), {L::Resultat}, val_, memo.Funktion());
    QVERIFY(fs::exists(vantad));
    QCOMPARE(memo.rader.back().second, "Klar: " + ui::SokvagText(vantad));
  }

  void PrintButtonFailureShowsTheError() {
    // A project without a material file: the error names it, Memo1 is not
    // told that the job is done.
    QTemporaryDir tom;
    const Projekt p{ui::Sokvag(tom.filePath(QStringLiteral("tom")))};
    // Skapa makes a project with standard general data, yet the material report below still finds
    // no .kmd file.
    Projektlager().Skapa(p, StandardAllman());
    test::SkriptadeDialoger d;
    d.SkrivareValjs(true);
    QPrinter skrivare(QPrinter::HighResolution);
    skrivare.setOutputFormat(QPrinter::PdfFormat);
    skrivare.setOutputFileName(tom.filePath(QStringLiteral("x.pdf")));
    ui::Utskriftsknappar k(d, skrivare);
    Memologg memo;
    // The second flag asks for the material report, which needs the missing file.
    k.UtskriftButtonClick(ui::SokvagText(p.FilBas), {L::Resultat, true}, val_, memo.Funktion());
    QCOMPARE(d.meddelanden.size(), std::size_t{1});
    QCOMPARE(d.meddelanden[0].ikon, ui::Ikon::Fel);
    QVERIFY(d.meddelanden[0].text.contains(".kmd"));
    // Two rows only: a successful job writes three, the last being "Klar".
    QCOMPARE(memo.rader.size(), std::size_t{2});
    // The printer's output file is never created when the report fails.
    QVERIFY(!QFile::exists(tom.filePath(QStringLiteral("x.pdf"))));
  }

  void PreviewShowsThePages() {
    test::SkriptadeDialoger d;
    auto skrivare = ui::NySkrivare();
    ui::Utskriftsknappar k(d, *skrivare);
    int sidor = 0;
    // The handler acts as the user: it renders the preview, counts its pages, moves to the last
    // page, zooms, then rejects.
    d.HanteraDialog([&](QDialog& dialog) {
      auto* forhand = dialog.findChild<QPrintPreviewWidget*>();
      // A dialog without a preview widget is rejected at once, leaving sidor at zero so the count
      // check fails.
      if (forhand == nullptr) return int(QDialog::Rejected);
      // updatePreview renders the pages now, so pageCount is known before the dialog closes.
      forhand->updatePreview();
      sidor = forhand->pageCount();
      // Page navigation and zoom as the tool bar does them.
      forhand->setCurrentPage(sidor);
      forhand->zoomIn();
      return int(QDialog::Rejected);
    });
    k.ForhandsgranskaClick(Bas(), {L::Resultat}, val_);
    // modalaDialoger records the title of each modal dialog opened.
    QCOMPARE(d.modalaDialoger, std::vector<QString>{"Förhandsgranska – resultat"});
    QVERIFY2(sidor >= 3, qPrintable(QString::number(sidor)));  // table, summary, checks
    QVERIFY(d.meddelanden.empty());

    // A missing file is told before any preview opens.
    d.Glom();
    QTemporaryDir tom;
    const Projekt p{ui::Sokvag(tom.filePath(QStringLiteral("tom")))};
    Projektlager().Skapa(p, StandardAllman());
    // This request wants the project's .kbl file, which the new project lacks.
    k.ForhandsgranskaClick(ui::SokvagText(p.FilBas), {L::DonRum, false, true}, val_);
    QVERIFY(d.modalaDialoger.empty());
    QCOMPARE(d.meddelanden.size(), std::size_t{1});
    QVERIFY(d.meddelanden[0].text.contains(".kbl"));
  }

  void SaveAsPdf() {
    test::SkriptadeDialoger d;
    auto skrivare = ui::NySkrivare();
    ui::Utskriftsknappar k(d, *skrivare);
    Memologg memo;
    const QString ut = kat_.filePath(QStringLiteral("utskick"));
    // The scripted file answer has no ".pdf"; the button adds it, as the checks below show.
    d.ValjFil(ut);
    k.SparaSomPdfClick(Bas(), {L::Indata}, val_, memo.Funktion());
    QCOMPARE(d.filfragor.size(), std::size_t{1});
    // The file dialog is offered "<base>-indata.pdf" as its suggested name.
    QVERIFY(d.filfragor[0].fraga.filnamn.endsWith(QStringLiteral("kontor-indata.pdf")));
    QVERIFY(QFile::exists(ut + ".pdf"));
    QCOMPARE(memo.rader.back().second, "Klar: " + ut + ".pdf");
    // The text check runs only when pdftotext is present; the file checks run regardless.
    if (HarPdftotext()) QVERIFY(PdfText(ui::Sokvag(ut + ".pdf")).contains("INDATA"));

    // Cancelled: nothing written, Memo1 untouched.
    memo.rader.clear();
    // Scripts the next file choice as cancelled.
    d.AvbrytFilval();
    QFile::remove(ut + ".pdf");
    k.SparaSomPdfClick(Bas(), {L::Indata}, val_, memo.Funktion());
    QVERIFY(!QFile::exists(ut + ".pdf"));
    QVERIFY(memo.rader.empty());
  }

  // The window: the review page's three buttons, the calculation page's
  // ticks and the error window's print button reach the reports. The test
  // window's printer writes PDF beside the project.
  // A report without a printer that would replace an earlier PDF asks
  // first: Nej keeps the earlier one and saves beside it, Ja replaces it.
  void PdfSomFinnsFragarForst() {
    // Miljo gives a main-window setup with its own project folder and scripted dialogs.
    test::Miljo m;
    const fs::path mapp = ui::Sokvag(m.projekt.path());
    for (const char* ext : {".kd1", ".kd2", ".kmd"})
      fs::copy_file(fs::path(DUKTRON_KALLKOD) / "examples" / "kontor" / (std::string("kontor") + ext),
                    mapp / (std::string("kontor") + ext));
    const Projekt p{mapp / "kontor"};
    ui::TForm1& f = m.Starta({ui::SokvagText(p.FilBas)});
    m.BytSida(ui::TForm1::Kalkyl);
    // Ticking CheckBox1 makes the calculation print the result report; the test window's printer
    // writes it as a PDF beside the project.
    f.Kalk()->CheckBox1->setChecked(true);
    f.Kalk()->Beraekna->click();
    QVERIFY(fs::exists(p.Fil("-resultat.pdf")));
    QVERIFY(m.dialoger.meddelanden.empty());
    // The first PDF's bytes, kept to prove that Nej leaves it untouched.
    const auto forsta = LasBytes(p.Fil("-resultat.pdf"));

    // With Nej scripted, the second run must keep the first file and write a -2 file beside it.
    m.dialoger.Svara(ui::Svar::Nej);
    f.Kalk()->Beraekna->click();
    QCOMPARE(m.dialoger.meddelanden.size(), std::size_t{1});
    QCOMPARE(m.dialoger.meddelanden[0].text,
             QStringLiteral("Filen kontor-resultat.pdf finns redan (en tidigare utskrift).\n"
                            "Ja: ersätt den.\nNej: spara den nya som kontor-resultat-2.pdf."));
    QVERIFY(m.dialoger.meddelanden[0].pip);
    QCOMPARE(LasBytes(p.Fil("-resultat.pdf")), forsta);
    QVERIFY(fs::exists(p.Fil("-resultat-2.pdf")));
    // Utskriftsfil names the file actually written, here the -2 one.
    QVERIFY(f.Kalk()->Utskriftsfil->text().contains(ui::SokvagText(p.Fil("-resultat-2.pdf"))));

    m.dialoger.Glom();
    m.dialoger.Svara(ui::Svar::Ja);
    // Setting the modification time to the clock's epoch lets the check below see whether Ja
    // rewrote the file.
    fs::last_write_time(p.Fil("-resultat.pdf"), fs::file_time_type{});
    f.Kalk()->Beraekna->click();
    QCOMPARE(m.dialoger.meddelanden.size(), std::size_t{1});
    QVERIFY(fs::last_write_time(p.Fil("-resultat.pdf")) != fs::file_time_type{});
    // Ja replaces the existing file, so no -3 name is used.
    QVERIFY(!fs::exists(p.Fil("-resultat-3.pdf")));
    QCOMPARE(m.dialoger.oforutsedda, 0);

    // The printer choice offers a file beside the project.
    m.BytSida(ui::TForm1::Granska);
    f.Gransk()->ResultListButton->click();
    // The cancelled printer choice still records the file it offered.
    m.dialoger.SkrivareValjs(false);
    f.Gransk()->UtskriftButton->click();
    // skrivarfiler records each file name the printer dialog was offered.
    QCOMPARE(m.dialoger.skrivarfiler.back(), ui::SokvagText(p.Fil("-resultat.pdf")));
  }

  // Qt's printer dialog and preview speak Swedish, and the printer dialog's
  // file lies in the folder the program offers.
  void UtskriftsdialogernaPaSvenska() {
    // Installed before any dialog is built, so the dialogs take the Swedish texts.
    ui::InstalleraQtsSvenska();
    const QStringList engelska{"Name:", "Location:", "Options >>", "Cancel", "Print", "Properties",
                               "Preview", "Type:", "Output file:", "Zoom in", "Zoom out",
                               "Next page", "Previous page", "First page", "Last page", "Fit width",
                               "Fit page", "Portrait", "Landscape", "Page setup", "Print Preview",
                               "Show single page", "Show facing pages", "Copies", "Print range"};
    // Gathers the title, button texts and tooltips, labels, action texts and group titles, with
    // '&' removed so "&Print" compares as "Print".
    auto texter = [](QWidget& w) {
      QStringList ut{w.windowTitle()};
      for (auto* k : w.findChildren<QAbstractButton*>()) ut << k->text() << k->toolTip();
      for (auto* l : w.findChildren<QLabel*>()) ut << l->text();
      for (auto* a : w.findChildren<QAction*>()) ut << a->text() << a->toolTip();
      for (auto* g : w.findChildren<QGroupBox*>()) ut << g->title();
      for (QString& t : ut) t.remove(QLatin1Char('&'));
      return ut;
    };
    const QString fil = kat_.filePath(QStringLiteral("projekt/kontor-resultat.pdf"));
    QString visad;
    QStringList dialogtexter;
    ui::QtDialoger d;
    QPrinter skrivare(QPrinter::HighResolution);
    // The zero-delay timer fires once the modal printer dialog's event loop runs; it records the
    // file field and the texts, then rejects.
    QTimer::singleShot(0, [&] {
      QWidget* dlg = QApplication::activeModalWidget();
      // With no modal widget active nothing is recorded, and the comparison of visad below fails.
      if (dlg == nullptr) return;
      if (auto* falt = dlg->findChild<QLineEdit*>(QStringLiteral("filename"))) visad = falt->text();
      dialogtexter = texter(*dlg);
      static_cast<QDialog*>(dlg)->reject();
    });
    // A rejected printer dialog makes ValjSkrivare return false.
    QVERIFY(!d.ValjSkrivare(skrivare, fil));
    // The dialog's file field holds exactly the path passed to ValjSkrivare.
    QCOMPARE(visad, fil);
    // The preview dialog is only constructed; its child widgets already carry their texts.
    QPrintPreviewDialog forhand(&skrivare);
    const QStringList alla = dialogtexter + texter(forhand);
    // The message names the English text that was found.
    for (const QString& e : engelska) QVERIFY2(!alla.contains(e), qPrintable(e));
    QVERIFY(alla.contains(QStringLiteral("Zooma ut")));
    QVERIFY(alla.contains(QStringLiteral("Namn:")));
  }

  void TheWindowsButtons() {
    test::Miljo m;
    const fs::path mapp = ui::Sokvag(m.projekt.path());
    for (const char* ext : {".kd1", ".kd2", ".kmd"})
      fs::copy_file(fs::path(DUKTRON_KALLKOD) / "examples" / "kontor" / (std::string("kontor") + ext),
                    mapp / (std::string("kontor") + ext));
    const Projekt p{mapp / "kontor"};
    ui::TForm1& f = m.Starta({ui::SokvagText(p.FilBas)});
    m.BytSida(ui::TForm1::Granska);
    ui::GranskaSida* g = f.Gransk();
    // Choosing the result listing decides which report the print button prints.
    g->ResultListButton->click();

    m.dialoger.SkrivareValjs(true);
    g->UtskriftButton->click();
    QVERIFY(fs::exists(p.Fil("-resultat.pdf")));
    QCOMPARE(g->MemoRad(0), QStringLiteral("Utskrift av resultat"));
    // Memo1 row 1 ends with the written file's path, since the test printer has no output file of
    // its own.
    QCOMPARE(g->MemoRad(1), "Klar: " + ui::SokvagText(p.Fil("-resultat.pdf")));

    int sidor = 0;
    // This handler counts the preview's pages and rejects, so nothing is printed.
    m.dialoger.HanteraDialog([&](QDialog& dialog) {
      auto* forhand = dialog.findChild<QPrintPreviewWidget*>();
      forhand->updatePreview();
      sidor = forhand->pageCount();
      return int(QDialog::Rejected);
    });
    // Switching to the input listing makes the preview show input data.
    g->IndatListButton->click();
    g->ForhandsgranskaButton->click();
    QVERIFY2(sidor >= 3, qPrintable(QString::number(sidor)));

    // The scripted answer already ends in ".pdf", and the file is expected under exactly that
    // name.
    m.dialoger.ValjFil(m.Projektfil(QStringLiteral("indata.pdf")));
    g->SparaPdfButton->click();
    QVERIFY(QFile::exists(m.Projektfil(QStringLiteral("indata.pdf"))));
    QCOMPARE(m.dialoger.oforutsedda, 0);
    QVERIFY(m.dialoger.meddelanden.empty());

    // Reports ticked on the calculation page follow the calculation.
    fs::remove(p.Fil("-resultat.pdf"));
    m.BytSida(ui::TForm1::Kalkyl);
    f.Kalk()->CheckBox1->setChecked(true);
    f.Kalk()->MtrlCheckBox->setChecked(true);
    f.Kalk()->Beraekna->click();
    // Aktion's text is compared exactly, trailing blanks included.
    QCOMPARE(f.Kalk()->Aktion->text(), QStringLiteral("Utskrift klar         "));
    QVERIFY(fs::exists(p.Fil("-resultat.pdf")));
    QVERIFY(fs::exists(p.Fil("-material.pdf")));
    // The input report was not ticked, so no input PDF appears.
    QVERIFY(!fs::exists(p.Fil("-indata.pdf")));

    // The error window prints the rows it shows.
    SkrivPoster(p.Felfil(), std::vector<Felpost>{{3, "711", "710", "Dimension saknas"}});
    // Opening the error window makes it show the error row just written.
    f.VisaFelSpeedButton1->click();
    // Glom empties the message list so only the print's message is compared.
    m.dialoger.Glom();
    f.Felfonster().SpeedButton1->click();
    QVERIFY(fs::exists(p.Fil("-fel.pdf")));
    // The error report is saved as <base>-fel.pdf and that path is told in a message.
    QCOMPARE(m.dialoger.Texter(),
             std::vector<QString>{"Felmeddelandena är sparade i " + ui::SokvagText(p.Fil("-fel.pdf"))});
    if (HarPdftotext()) QVERIFY(PdfText(p.Fil("-fel.pdf")).contains("Dimension saknas"));
  }
};

// QTEST_MAIN creates the QApplication that the widgets, dialogs and printers need, then runs each
// private slot in turn.
QTEST_MAIN(UtskriftTest)
#include "utskrift_test.moc"
