#pragma once
// The seam between the windows and the person in front of them. Windows never
// open a message box, a file dialog or a printer dialog themselves, nor start
// anything through the system: they ask a Dialoger. The program hands them the
// Qt one; tests hand them a scripted one that records every question and
// answers from a queue.
#include <QString>
#include <functional>
#include <optional>

class QDialog;
class QPrinter;
class QWidget;

namespace duktron::ui {

enum class Ikon { Ingen, Information, Varning, Fel, Fraga };
enum class Knappar { OK, JaNej, JaAvbryt };
enum class Svar { OK, Ja, Nej, Avbryt };

// What a file dialog is asked to show. The filter is written as pairs
// "text|mönster|text|mönster", the way the project dialogs have always
// described it; the Qt side turns it into its own form.
struct Filfraga {
  QString titel;
  QString filter;
  QString katalog;  // initial folder
  QString filnamn;  // preset file name (may be a full path)
  // Open dialogs: a name that does not exist may be chosen after the system
  // has asked whether it is to be created.
  bool fragaOmNy = false;
  // Open dialogs: only an existing file in an existing folder is accepted.
  bool masteFinnas = false;
  // The accept button's text; empty: the dialog's own ("&Öppna", "&Spara").
  QString knapp;
};

class Dialoger {
 public:
  virtual ~Dialoger() = default;

  // The system's standard beep.
  virtual void Pip() = 0;
  // A message box with an icon and buttons; returns the button pressed.
  virtual Svar Meddela(Ikon ikon, const QString& text, Knappar knappar) = 0;

  virtual std::optional<QString> ValjOppnaFil(const Filfraga& fraga) = 0;
  virtual std::optional<QString> ValjSparaFil(const Filfraga& fraga) = 0;
  virtual std::optional<QString> ValjKatalog(const QString& titel, const QString& start) = 0;
  // The printer choice. `pdfFil` is the file the choice offers for printing
  // to a file: beside the project, named after the report.
  virtual bool ValjSkrivare(QPrinter& skrivare, const QString& pdfFil) = 0;

  // Opens a document with the program the system associates with it. False
  // when the opening cannot even start; `omMisslyckat` runs later when it
  // started but no program took the document (none is installed for it).
  virtual bool OppnaDokument(const QString& fil, std::function<void()> omMisslyckat) = 0;
  // Starts a program by its full path, without arguments and without a shell.
  virtual bool StartaProgram(const QString& program) = 0;

  // Shows one of the program's own dialogs modally; returns its result code.
  virtual int KorModal(QDialog& dialog) = 0;

  // The plain message box with an OK button.
  void Visa(const QString& text) { Meddela(Ikon::Ingen, text, Knappar::OK); }
  // The usual form: the beep, then the plain message.
  void PipOchVisa(const QString& text) {
    Pip();
    Visa(text);
  }
  void VisaFel(const QString& text) { Meddela(Ikon::Fel, text, Knappar::OK); }
  bool FragaJaNej(const QString& text, Ikon ikon = Ikon::Fraga) {
    return Meddela(ikon, text, Knappar::JaNej) == Svar::Ja;
  }
};

// Runs one user action. A failure of the engine (a file that cannot be read
// or written, a field that holds no number, an arithmetic fault) ends the
// action and is shown in the standard error box. Returns false on failure.
bool Utfor(Dialoger& dialoger, const std::function<void()>& handling);

// The dialogs of Qt and of the system.
class QtDialoger : public Dialoger {
 public:
  explicit QtDialoger(QWidget* foralder = nullptr) : foralder_(foralder) {}
  void SattForalder(QWidget* foralder) { foralder_ = foralder; }
  // Runs before every message box and dialog: the start-up picture closes
  // before the first one, so that nothing is asked beneath it.
  void SattForeForstaFragan(std::function<void()> fore) { fore_ = std::move(fore); }

  void Pip() override;
  Svar Meddela(Ikon ikon, const QString& text, Knappar knappar) override;
  std::optional<QString> ValjOppnaFil(const Filfraga& fraga) override;
  std::optional<QString> ValjSparaFil(const Filfraga& fraga) override;
  std::optional<QString> ValjKatalog(const QString& titel, const QString& start) override;
  bool ValjSkrivare(QPrinter& skrivare, const QString& pdfFil) override;
  bool OppnaDokument(const QString& fil, std::function<void()> omMisslyckat) override;
  bool StartaProgram(const QString& program) override;
  int KorModal(QDialog& dialog) override;

 private:
  void ForeFraga() const {
    if (fore_) fore_();
  }

  QWidget* foralder_;
  std::function<void()> fore_;
};

// Qt's own Swedish translation of its standard dialogs (file and printer
// dialogs, their columns and buttons), where it is installed, and beneath it
// the program's own Swedish for what that translation lacks (the printer
// dialog, the print preview and the page setup). False when Qt's own was not
// found; the program's own is installed all the same.
bool InstalleraQtsSvenska();

// The program's own Swedish for Qt's printer dialog, print preview and page
// setup: `kontext` and `kalla` as Qt's tr() passes them; empty when it has
// none (Qt's own text stands).
QString SvenskUtskriftstext(const char* kontext, const char* kalla);

// "Indata filer (*.kd1)|*.kd1|Alla filer (*.*)|*.*" -> Qt's "a;;b" form.
QString QtFilter(const QString& parfilter);

}  // namespace duktron::ui
