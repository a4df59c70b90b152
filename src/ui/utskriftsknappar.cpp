/*
 * Turns the review page's choices into a report and sends it to a printer, a preview or a PDF
 * file. RapportFor picks the report, its balance flag and its status texts. Ritning reads the
 * project once and returns a drawing function that printing and saving call once and a preview
 * calls on each repaint. Each click handler refuses an empty project base, runs the work inside
 * Utfor and writes progress to two memo lines. When the printer is a PDF writer without a file
 * name, SkrivUt writes beside the project under the name PdfFil derives, asking before it replaces
 * a file.
 */
#include "ui/utskriftsknappar.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <memory>

#include "actions/bild.h"
#include "data/fel.h"
#include "reports/qt/qtcanvas.h"
#include "ui/allmindata.h"
#include "ui/tillstand.h"

namespace duktron::ui {

namespace {

// The hourglass while a report is drawn; it goes whatever happens.
struct Timglas {
  Timglas() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Timglas() { QApplication::restoreOverrideCursor(); }
  // Not copyable, since each copy would restore the override cursor once more.
  Timglas(const Timglas&) = delete;
  Timglas& operator=(const Timglas&) = delete;
};

// The report drawn from a snapshot of the project, read here, once: a
// missing or damaged file is told before any print job starts, and a
// preview repaints from memory.
std::function<void(rapport::Canvas&)> Ritning(const Projekt& projekt, rapport::Rapport r,
                                              bool kbl, const rapport::Utskriftsval& val) {
  // Held in a shared_ptr so the returned lambda, and every call of it, draws from this one
  // snapshot.
  auto bild = std::make_shared<const Projektbild>(LasBild(projekt));
  rapport::KravUnderlag(*bild, r, kbl);
  return [bild, r, kbl, val](rapport::Canvas& c) { rapport::SkrivRapport(c, *bild, r, kbl, val); };
}

void Rita(QPrinter& skrivare, const std::function<void(rapport::Canvas&)>& rita) {
  // The canvas names the print job through this callback, which sets the printer's document name.
  rapport::QtCanvas canvas(skrivare, [&skrivare](const QString& t) { skrivare.setDocName(t); });
  rita(canvas);
}

}  // namespace

// The order of the checks decides when several choices are set: adjustment protocol, then schema,
// material, results, input and room flow balance. With injustering and schema both set,
// Injustering wins. The balance flag follows flodesbalans only for schema, results and input. No
// match gives no report.
std::optional<Valdrapport> RapportFor(const Granskningsval& g) {
  using L = Granskningsval::Listning;
  if (g.injustering)
    return Valdrapport{rapport::Rapport::Injustering, false, QStringLiteral("injusteringsprotokoll"),
                       QStringLiteral("Utskrift av injusteringsprotokoll"), QStringLiteral("Klar")};
  if (g.schema)
    return Valdrapport{rapport::Rapport::Schema, g.flodesbalans, QStringLiteral("schema"),
                       QStringLiteral("Utskrift av schema"), QStringLiteral("Klar")};
  if (g.material)
    return Valdrapport{rapport::Rapport::Material, false, QStringLiteral("material"),
                       QStringLiteral("Utskrift av material"), QString()};
  if (g.listning == L::Resultat)
    return Valdrapport{rapport::Rapport::Resultat, g.flodesbalans, QStringLiteral("resultat"),
                       QStringLiteral("Utskrift av resultat"), QString()};
  if (g.listning == L::Indata)
    return Valdrapport{rapport::Rapport::Indata, g.flodesbalans, QStringLiteral("indata"),
                       QStringLiteral("Utskrift av indata"), QStringLiteral("Klar")};
  if (g.listning == L::DonRum)
    return Valdrapport{rapport::Rapport::Flodesbalans, false, QStringLiteral("flödesbalans don"),
                       QStringLiteral("Utskrift av flödesbalans don"), QStringLiteral("Klar")};
  return std::nullopt;
}

// The roughness texts, unit and make are read from the general page's controls at call time.
rapport::Utskriftsval UtskriftsvalFranSidorna(const AllmIndataSida& allm, int textStorlek,
                                              int radAvst, bool decimalPunkt, bool dimVagVald) {
  rapport::Utskriftsval v;
  v.DecimalPunkt = decimalPunkt;
  v.DimVagVald = dimVagVald;
  v.FlodeLs = allm.EnhetLs();
  v.TextStorlek = textStorlek;
  v.RadAvst = radAvst;
  v.YtrahetKanal = allm.YtrahetKanalText().toStdString();
  v.YtrahetIsol = allm.YtrahetIsolText().toStdString();
  v.Fabrikat = allm.Fabrikat->currentText().toStdString();
  return v;
}

std::unique_ptr<QPrinter> NySkrivare() {
  auto skrivare = std::make_unique<QPrinter>(QPrinter::HighResolution);
  // With no installed printer the reports become PDF files. The output file name stays unset,
  // which makes SkrivUt write a file beside the project.
  if (QPrinterInfo::availablePrinterNames().isEmpty()) {
    skrivare->setOutputFormat(QPrinter::PdfFormat);
    skrivare->setResolution(600);
    rapport::SattPdfSida(*skrivare);
  }
  return skrivare;
}

// For example, Resultat with kbl and dimVag hands "-resultat-balanserat-dimvag.pdf" to
// projekt.Fil. Schema takes only the balance suffix, and the other reports take neither.
std::filesystem::path PdfFil(const Projekt& projekt, rapport::Rapport r, bool kbl, bool dimVag) {
  std::string namn;
  switch (r) {
    case rapport::Rapport::Resultat: namn = "resultat"; break;
    case rapport::Rapport::Indata: namn = "indata"; break;
    case rapport::Rapport::Material: namn = "material"; break;
    case rapport::Rapport::Flodesbalans: namn = "flodesbalans"; break;
    case rapport::Rapport::Fel: namn = "fel"; break;
    case rapport::Rapport::Schema: namn = "schema"; break;
    case rapport::Rapport::Injustering: namn = "injustering"; break;
  }
  const bool lista = r == rapport::Rapport::Resultat || r == rapport::Rapport::Indata;
  if ((lista || r == rapport::Rapport::Schema) && kbl) namn += "-balanserat";
  if (lista && dimVag) namn += "-dimvag";
  return projekt.Fil(("-" + namn + ".pdf").c_str());
}

std::filesystem::path LedigPdfFil(Dialoger& dialoger, const std::filesystem::path& forslag) {
  std::error_code ec;
  if (!std::filesystem::exists(forslag, ec)) return forslag;
  // The first free name after it: kontor-resultat-2.pdf, -3, ... A bound, so
  // that a folder full of them still ends in a question rather than a loop.
  constexpr int kMaxNummer = 999;
  std::filesystem::path ny;
  // The loop stops at the first free name. ny stays empty only when every name from -2 to -999
  // exists.
  for (int n = 2; n <= kMaxNummer && ny.empty(); ++n) {
    std::filesystem::path f = forslag;
    f.replace_filename(forslag.stem().string() + "-" + std::to_string(n) + forslag.extension().string());
    if (!std::filesystem::exists(f, ec)) ny = f;
  }
  const QString namn = SokvagText(forslag.filename());
  // With every numbered name taken, only replacing or giving up is left. A no throws IOFel, so
  // nothing is written.
  if (ny.empty()) {
    dialoger.Pip();
    if (dialoger.FragaJaNej(QStringLiteral("Filen %1 finns redan. Ersätta den?").arg(namn), Ikon::Varning))
      return forslag;
    throw IOFel("Ingen utskrift: " + forslag.string() + " finns redan och ersattes inte.");
  }
  dialoger.Pip();
  const bool ersatt = dialoger.FragaJaNej(
      QStringLiteral("Filen %1 finns redan (en tidigare utskrift).\n"
                     "Ja: ersätt den.\nNej: spara den nya som %2.")
          .arg(namn, SokvagText(ny.filename())),
      Ikon::Varning);
  // Yes replaces the earlier file, and no writes the new report under the first free numbered
  // name.
  return ersatt ? forslag : ny;
}

std::optional<std::filesystem::path> SkrivUt(QPrinter& skrivare,
                                             const std::function<void(rapport::Canvas&)>& rita,
                                             const std::filesystem::path& pdfFil, Dialoger* fraga) {
  // Only a PDF writer with no output file of its own is handled here. A real printer, or a file
  // name set in the printer dialog, is drawn to through Rita and gives no path back.
  if (skrivare.outputFormat() == QPrinter::PdfFormat && skrivare.outputFileName().isEmpty()) {
    // Without a dialog object the suggested file is written over without a question.
    const std::filesystem::path fil = fraga ? LedigPdfFil(*fraga, pdfFil) : pdfFil;
    rapport::SkrivPdf(fil, rita);
    return fil;
  }
  Rita(skrivare, rita);
  return std::nullopt;
}

std::optional<std::filesystem::path> SkrivUt(QPrinter& skrivare, const Projekt& projekt,
                                             rapport::Rapport r, bool kbl,
                                             const rapport::Utskriftsval& val, Dialoger* fraga) {
  return SkrivUt(skrivare, Ritning(projekt, r, kbl, val), PdfFil(projekt, r, kbl, val.DimVagVald),
                 fraga);
}

std::optional<Valdrapport> Utskriftsknappar::Forbered(const QString& filBas,
                                                      const Granskningsval& g) {
  // Shared by preview and Save as PDF. An empty base ends with a message, and a choice matching no
  // report ends silently.
  if (filBas.isEmpty()) {
    dialoger_.PipOchVisa(QStringLiteral("Det finns inget att skriva ut"));
    return std::nullopt;
  }
  return RapportFor(g);
}

void Utskriftsknappar::UtskriftButtonClick(const QString& filBas, const Granskningsval& g,
                                           const rapport::Utskriftsval& val, const Memorad& memo) {
  if (filBas.isEmpty()) {
    dialoger_.PipOchVisa(QStringLiteral("Det finns inget att skriva ut"));
    return;
  }
  const auto vald = RapportFor(g);
  const Projekt projekt{Sokvag(filBas)};
  // Printed to a file, the report goes beside the project.
  const QString pdfFil =
      vald ? SokvagText(PdfFil(projekt, vald->rapport, vald->flodesanpassad, val.DimVagVald)) : QString();
  if (!dialoger_.ValjSkrivare(skrivare_, pdfFil)) return;
  if (!vald) return;
  // Started only after the printer choice, so the busy cursor never covers that dialog.
  Timglas timglas;
  memo(0, vald->memoRad1);
  memo(1, vald->memoRad2Under);
  std::optional<std::filesystem::path> pdf;
  // pdf is set only inside the lambda. When Utfor reports a failure, the second memo line keeps
  // the text set just above.
  const bool klar = Utfor(dialoger_, [&] {
    pdf = SkrivUt(skrivare_, projekt, vald->rapport, vald->flodesanpassad, val, &dialoger_);
  });
  if (!klar) return;
  // Without a printer the report became a file; say where it is.
  memo(1, pdf ? QStringLiteral("Klar: ") + SokvagText(*pdf) : QStringLiteral("Klar"));
}

void Utskriftsknappar::ForhandsgranskaClick(const QString& filBas, const Granskningsval& g,
                                            const rapport::Utskriftsval& val) {
  const auto vald = Forbered(filBas, g);
  if (!vald) return;
  const Projekt projekt{Sokvag(filBas)};
  // Read before the preview opens: a missing or damaged file is told then
  // rather than leaving it blank.
  std::function<void(rapport::Canvas&)> rita;
  {
    Timglas timglas;
    if (!Utfor(dialoger_, [&] { rita = Ritning(projekt, vald->rapport, vald->flodesanpassad, val); }))
      return;
  }
  QPrintPreviewDialog dialog(&skrivare_, foralder_);
  dialog.setWindowTitle(QStringLiteral("Förhandsgranska – ") + vald->namn);
  // Large enough to read a page without zooming first.
  if (const QScreen* skarm = foralder_ ? foralder_->screen() : QGuiApplication::primaryScreen())
    dialog.resize(skarm->availableGeometry().size() * 0.85);
  QString fel;
  // The dialog asks for a repaint whenever it needs one, and each redraws from the snapshot in
  // memory. Errors are caught here instead of passing through Qt's signal delivery; the text is
  // kept and shown after the dialog closes.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                   [&](QPrinter* skrivare) {
                     Timglas timglas;
                     try {
                       Rita(*skrivare, rita);
                     } catch (const std::exception& e) {
                       fel = QString::fromUtf8(e.what());
                     }
                   });
  dialoger_.KorModal(dialog);
  // A later successful repaint does not clear fel, so the last failure is shown even if the
  // preview recovered.
  if (!fel.isEmpty()) dialoger_.VisaFel(fel);
}

void Utskriftsknappar::SparaSomPdfClick(const QString& filBas, const Granskningsval& g,
                                        const rapport::Utskriftsval& val, const Memorad& memo) {
  const auto vald = Forbered(filBas, g);
  if (!vald) return;
  const Projekt projekt{Sokvag(filBas)};
  const auto forslag =
      PdfFil(projekt, vald->rapport, vald->flodesanpassad, val.DimVagVald);
  Filfraga fraga;
  fraga.titel = QStringLiteral("Spara som PDF");
  fraga.filter = QStringLiteral("PDF-filer (*.pdf)|*.pdf");
  fraga.katalog = SokvagText(forslag.parent_path());
  fraga.filnamn = SokvagText(forslag);
  auto fil = dialoger_.ValjSparaFil(fraga);
  if (!fil) return;
  // A name without a pdf suffix, in any letter case, gets ".pdf": "kontor" becomes "kontor.pdf",
  // and "x.PDF" stays as it is.
  if (QFileInfo(*fil).suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) != 0)
    *fil += QStringLiteral(".pdf");
  Timglas timglas;
  memo(0, vald->memoRad1 + QStringLiteral(" som PDF"));
  memo(1, QString());
  // The chosen name is written as it stands, with no numbered alternative from LedigPdfFil. A
  // failure leaves the second memo line empty.
  if (!Utfor(dialoger_, [&] {
        rapport::SkrivPdf(Sokvag(*fil),
                          Ritning(projekt, vald->rapport, vald->flodesanpassad, val));
      }))
    return;
  memo(1, QStringLiteral("Klar: ") + *fil);
}

}  // namespace duktron::ui
