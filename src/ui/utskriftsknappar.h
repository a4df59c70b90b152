#pragma once
// Printing from the windows: the print button of the review page with its
// printer choice, a print preview with page navigation and zoom, saving a
// report as PDF, and printing without a question (the calculation page's
// ticks, the error window). The review page hands over what it shows; the
// reports themselves know nothing of widgets.
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "data/filer.h"
#include "reports/utskrift.h"
#include "ui/dialoger.h"

class QPrinter;
class QWidget;

namespace duktron::ui {

class AllmIndataSida;

// What the review page shows, as far as printing is concerned.
struct Granskningsval {
  enum class Listning { Ingen, Indata, Resultat, DonRum };
  Listning listning = Listning::Ingen;
  bool material = false;      // "Materialmängd" ticked
  bool flodesbalans = false;  // "Flödesbalans" ticked: listings of the flow-adapted file
  bool schema = false;        // the drawing is shown
  bool injustering = false;   // "Injusteringsprotokoll" ticked: the protocol before all else
};

// The report a page state prints, and what Memo1 says meanwhile.
struct Valdrapport {
  rapport::Rapport rapport;
  bool flodesanpassad;
  QString namn;           // "resultat", "indata", ...
  QString memoRad1;       // "Utskrift av " and the name
  QString memoRad2Under;  // line 2 while printing
};
// First matching: the protocol ticked, the drawing, material ticked,
// results, input, terminals.
// None when no listing is selected.
std::optional<Valdrapport> RapportFor(const Granskningsval& g);

// Sets one line of Memo1 (0 or 1) and paints it at once.
using Memorad = std::function<void(int rad, const QString& text)>;

// The screen's choices for a report: the general page's roughness texts,
// make and flow unit (the unit is used by the flow-balance report), the file
// page's text size and spacing, and the review page's path option.
rapport::Utskriftsval UtskriftsvalFranSidorna(const AllmIndataSida& allm, int textStorlek,
                                              int radAvst, bool decimalPunkt, bool dimVagVald);

// The program's printer: the system's default printer, or, on a system
// without one, a PDF writer (see SkrivUt).
std::unique_ptr<QPrinter> NySkrivare();

// The file a report of the project is saved in unless the user names
// another: beside the project, "kontor-resultat.pdf" and the like.
std::filesystem::path PdfFil(const Projekt& projekt, rapport::Rapport rapport,
                             bool flodesanpassad, bool dimVag);

// Prints a report on `skrivare` without asking. A printer that writes PDF
// without a file of its own (no printer on the system) writes PdfFil; that
// file is returned. Throws what the report throws. With `fraga`, a PDF that
// would replace an existing file asks first (LedigPdfFil).
std::optional<std::filesystem::path> SkrivUt(QPrinter& skrivare, const Projekt& projekt,
                                             rapport::Rapport rapport, bool flodesanpassad,
                                             const rapport::Utskriftsval& val,
                                             Dialoger* fraga = nullptr);
// The same for any drawing, e.g. the error window's rows.
std::optional<std::filesystem::path> SkrivUt(
    QPrinter& skrivare, const std::function<void(rapport::Canvas&)>& rita,
    const std::filesystem::path& pdfFil, Dialoger* fraga = nullptr);

// Where a report without a printer goes when `forslag` may already hold an
// earlier one: `forslag` itself when it does not exist or the designer
// answers Ja ("ersätt"); on Nej the first free numbered name beside it
// ("kontor-resultat-2.pdf"), so that nothing saved earlier is lost.
std::filesystem::path LedigPdfFil(Dialoger& dialoger, const std::filesystem::path& forslag);

// The print, preview and PDF buttons of the review page.
class Utskriftsknappar {
 public:
  Utskriftsknappar(Dialoger& dialoger, QPrinter& skrivare, QWidget* foralder = nullptr)
      : dialoger_(dialoger), skrivare_(skrivare), foralder_(foralder) {}

  // "&Print": the printer choice, then the report of the page's state.
  void UtskriftButtonClick(const QString& filBas, const Granskningsval& g,
                           const rapport::Utskriftsval& val, const Memorad& memo);
  // "Förhandsgranska": the report in a preview; printing from there goes to
  // the same printer.
  void ForhandsgranskaClick(const QString& filBas, const Granskningsval& g,
                            const rapport::Utskriftsval& val);
  // "Spara som PDF": a file chosen through the seam, written whole or not at all.
  void SparaSomPdfClick(const QString& filBas, const Granskningsval& g,
                        const rapport::Utskriftsval& val, const Memorad& memo);

 private:
  // The report to act on, after the common refusal without a project.
  std::optional<Valdrapport> Forbered(const QString& filBas, const Granskningsval& g);

  Dialoger& dialoger_;
  QPrinter& skrivare_;
  QWidget* foralder_;
};

}  // namespace duktron::ui
