/*
 * Carries out the Qt side of the Dialoger interface, together with the Swedish texts Qt's standard
 * dialogs need. InstalleraQtsSvenska layers two translators: Qt's own catalogue is asked first,
 * and the table kUtskriftstexter, reached through SvenskUtskriftstext, fills in what that
 * catalogue leaves out. Every QtDialoger question first runs ForeFraga and parents its dialog to
 * foralder_. The open and save dialogs turn the pair filter into Qt's form with QtFilter and pass
 * through AnpassaFildialog, which puts SvenskFilmodell between the file system and the view. Utfor
 * wraps one user action so that the exceptions it catches end in the error box and the action
 * reports false.
 */
#include "ui/dialoger.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QGridLayout>
#include <QSpacerItem>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QEvent>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStringList>
#include <QTranslator>
#include <QTreeView>
#include <QUrl>
#include <algorithm>
#include <cstring>
#include <exception>

#include "data/fel.h"

namespace duktron::ui {

// Returns true only when handling returns normally. A DuktronFel or another std::exception shows
// its what() text, read as UTF-8. std::bad_alloc derives from std::exception and is caught before
// it, so it gets the fixed message instead. A throw of any type that is not a std::exception
// passes through to the caller.
bool Utfor(Dialoger& dialoger, const std::function<void()>& handling) {
  try {
    handling();
    return true;
  } catch (const DuktronFel& e) {
    dialoger.VisaFel(QString::fromUtf8(e.what()));
  } catch (const std::bad_alloc&) {
    dialoger.VisaFel(QStringLiteral("Minnet räcker inte till för åtgärden."));
  } catch (const std::exception& e) {
    dialoger.VisaFel(QString::fromUtf8(e.what()));
  }
  return false;
}

namespace {

// What Qt's own Swedish catalogue leaves in English in the printer dialog,
// the print preview and the page setup, by the context and source text
// Qt's tr() passes.
struct Utskriftstext {
  // One table entry: the tr() context (the Qt class name), the English source text exactly as Qt
  // passes it, with its "&" shortcuts and "\n" breaks, and the Swedish text as UTF-8. Matching is
  // byte for byte, so an entry whose source differs from Qt's by a single character never applies.
  const char* kontext;
  const char* kalla;
  const char* svensk;
};
// clang-format off
constexpr Utskriftstext kUtskriftstexter[] = {
    {"QPrintDialog", "Print", "Skriv ut"},
    {"QPrintDialog", "&Print", "&Skriv ut"},
    {"QPrintDialog", "&Options >>", "&Alternativ >>"},
    {"QPrintDialog", "&Options <<", "&Alternativ <<"},
    {"QPrintDialog", "Print to File (PDF)", "Skriv till fil (PDF)"},
    {"QPrintDialog", "Local file", "Lokal fil"},
    {"QPrintDialog", "Write PDF file", "Skriv PDF-fil"},
    {"QPrintDialog", "Print To File ...", "Skriv till fil ..."},
    {"QPrintDialog", "All Pages", "Alla sidor"},
    {"QPrintDialog", "Odd Pages", "Udda sidor"},
    {"QPrintDialog", "Even Pages", "Jämna sidor"},
    {"QPrintDialog", "Automatic", "Automatiskt"},
    {"QPrintDialog", "File %1 is not writable.\nPlease choose a different file name.",
     "Filen %1 går inte att skriva.\nVälj ett annat filnamn."},
    {"QPrintDialog", "%1 already exists.\nDo you want to overwrite it?",
     "%1 finns redan.\nVill du skriva över den?"},
    {"QPrintDialog", "%1 is a directory.\nPlease choose a different file name.",
     "%1 är en mapp.\nVälj ett annat filnamn."},
    {"QPrintDialog", "The 'From' value cannot be greater than the 'To' value.",
     "Värdet 'Från' kan inte vara större än värdet 'Till'."},
    {"QPrintDialog", "Invalid Pages Definition", "Felaktiga sidor"},
    {"QPrintDialog", "Left to Right, Top to Bottom", "Vänster till höger, uppifrån och ned"},
    {"QPrintDialog", "Left to Right, Bottom to Top", "Vänster till höger, nedifrån och upp"},
    {"QPrintDialog", "Right to Left, Bottom to Top", "Höger till vänster, nedifrån och upp"},
    {"QPrintDialog", "Right to Left, Top to Bottom", "Höger till vänster, uppifrån och ned"},
    {"QPrintDialog", "Bottom to Top, Left to Right", "Nedifrån och upp, vänster till höger"},
    {"QPrintDialog", "Bottom to Top, Right to Left", "Nedifrån och upp, höger till vänster"},
    {"QPrintDialog", "Top to Bottom, Left to Right", "Uppifrån och ned, vänster till höger"},
    {"QPrintDialog", "Top to Bottom, Right to Left", "Uppifrån och ned, höger till vänster"},
    {"QPrintWidget", "Printer", "Skrivare"},
    {"QPrintWidget", "&Name:", "&Namn:"},
    {"QPrintWidget", "P&roperties", "&Egenskaper"},
    {"QPrintWidget", "Location:", "Plats:"},
    {"QPrintWidget", "Preview", "Förhandsgranska"},
    {"QPrintWidget", "Type:", "Typ:"},
    {"QPrintWidget", "Output &file:", "Utdata&fil:"},
    {"QPrintSettingsOutput", "Print range", "Utskriftsintervall"},
    {"QPrintSettingsOutput", "Print all", "Skriv ut alla"},
    {"QPrintSettingsOutput", "Pages from", "Sidor från"},
    {"QPrintSettingsOutput", "to", "till"},
    {"QPrintSettingsOutput", "Pages", "Sidor"},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by "
     "a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     "Ange sidor eller intervall åtskilda med kommatecken. Ett intervall är två tal med bindestreck "
     "emellan. Till exempel skriver 3,5-7,9 ut sidorna 3, 5, 6, 7 och 9."},
    {"QPrintSettingsOutput", "Current Page", "Aktuell sida"},
    {"QPrintSettingsOutput", "Selection", "Markering"},
    {"QPrintSettingsOutput", "Page Set:", "Sidor:"},
    {"QPrintSettingsOutput", "Output Settings", "Utskriftsinställningar"},
    {"QPrintSettingsOutput", "Copies:", "Kopior:"},
    {"QPrintSettingsOutput", "Collate", "Sortera"},
    {"QPrintSettingsOutput", "Reverse", "Omvänd ordning"},
    {"QPrintSettingsOutput", "Copies", "Kopior"},
    {"QPrintSettingsOutput", "Color Mode", "Färgläge"},
    {"QPrintSettingsOutput", "Color", "Färg"},
    {"QPrintSettingsOutput", "Grayscale", "Gråskala"},
    {"QPrintSettingsOutput", "Double Sided Printing", "Dubbelsidig utskrift"},
    {"QPrintSettingsOutput", "Off", "Av"},
    {"QPrintSettingsOutput", "Long side binding", "Bindning längs långsidan"},
    {"QPrintSettingsOutput", "Short side binding", "Bindning längs kortsidan"},
    {"QPrintSettingsOutput", "Options", "Alternativ"},
    {"QPrintPropertiesDialog", "Printer Properties", "Skrivaregenskaper"},
    {"QPrintPropertiesDialog", "Job Options", "Utskriftsalternativ"},
    {"QPrintPropertiesDialog", "Page Setup", "Utskriftsformat"},
    {"QPrintPropertiesDialog", "Advanced", "Avancerat"},
    {"QPrintPropertiesWidget", "Page", "Sida"},
    {"QPrintPropertiesWidget", "Advanced", "Avancerat"},
    {"QPrintPreviewDialog", "Next page", "Nästa sida"},
    {"QPrintPreviewDialog", "Previous page", "Föregående sida"},
    {"QPrintPreviewDialog", "First page", "Första sidan"},
    {"QPrintPreviewDialog", "Last page", "Sista sidan"},
    {"QPrintPreviewDialog", "Fit width", "Anpassa till bredden"},
    {"QPrintPreviewDialog", "Fit page", "Anpassa till sidan"},
    {"QPrintPreviewDialog", "Zoom in", "Zooma in"},
    {"QPrintPreviewDialog", "Zoom out", "Zooma ut"},
    {"QPrintPreviewDialog", "Portrait", "Stående"},
    {"QPrintPreviewDialog", "Landscape", "Liggande"},
    {"QPrintPreviewDialog", "Show single page", "Visa en sida"},
    {"QPrintPreviewDialog", "Show facing pages", "Visa uppslag"},
    {"QPrintPreviewDialog", "Show overview of all pages", "Visa alla sidor"},
    {"QPrintPreviewDialog", "Print", "Skriv ut"},
    {"QPrintPreviewDialog", "Page setup", "Utskriftsformat"},
    {"QPrintPreviewDialog", "Print Preview", "Förhandsgranskning"},
    {"QPrintPreviewDialog", "Page Setup", "Utskriftsformat"},
    {"QPrintPreviewDialog", "Close", "Stäng"},
    {"QPrintPreviewDialog", "Export to PDF", "Exportera till PDF"},
    {"QPageSetupDialog", "Page Setup", "Utskriftsformat"},
    {"QPageSetupWidget", "Paper", "Papper"},
    {"QPageSetupWidget", "Page size:", "Sidstorlek:"},
    {"QPageSetupWidget", "Width:", "Bredd:"},
    {"QPageSetupWidget", "Height:", "Höjd:"},
    {"QPageSetupWidget", "Paper source:", "Papperskälla:"},
    {"QPageSetupWidget", "Orientation", "Orientering"},
    {"QPageSetupWidget", "Portrait", "Stående"},
    {"QPageSetupWidget", "Landscape", "Liggande"},
    {"QPageSetupWidget", "Reverse landscape", "Omvänt liggande"},
    {"QPageSetupWidget", "Reverse portrait", "Omvänt stående"},
    {"QPageSetupWidget", "Margins", "Marginaler"},
    {"QPageSetupWidget", "top margin", "övre marginal"},
    {"QPageSetupWidget", "left margin", "vänster marginal"},
    {"QPageSetupWidget", "right margin", "höger marginal"},
    {"QPageSetupWidget", "bottom margin", "nedre marginal"},
    {"QPageSetupWidget", "Page Layout", "Sidlayout"},
    {"QPageSetupWidget", "Page order:", "Sidordning:"},
    {"QPageSetupWidget", "Pages per sheet:", "Sidor per ark:"},
    {"QPageSetupWidget", "Millimeters (mm)", "Millimeter (mm)"},
    {"QPageSetupWidget", "Inches (in)", "Tum (in)"},
    {"QPageSetupWidget", "Points (pt)", "Punkter (pt)"},
    {"QPageSetupWidget", "Custom", "Egen"},
    {"QFileDialog", "%1 already exists.\nDo you want to replace it?",
     "%1 finns redan.\nVill du ersätta den?"},
    {"QPlatformTheme", "OK", "OK"},
    {"QPlatformTheme", "Cancel", "Avbryt"},
    {"QPlatformTheme", "Close", "Stäng"},
    {"QPlatformTheme", "Save", "Spara"},
    {"QPlatformTheme", "Yes", "Ja"},
    {"QPlatformTheme", "No", "Nej"},
};
// clang-format on

// Answers from the table; an empty answer lets the next catalogue (or Qt's
// English) stand.
class SvenskaUtskriftsdialoger : public QTranslator {
 public:
  // Ignores the disambiguation and the plural count, so a source text has one Swedish text
  // whatever they are.
  QString translate(const char* kontext, const char* kalla, const char*, int) const override {
    return SvenskUtskriftstext(kontext, kalla);
  }
  // A plain QTranslator with no catalogue loaded counts as empty. This one has nothing loaded yet
  // answers from the table, so it always reports false.
  bool isEmpty() const override { return false; }
};

}  // namespace

// Linear search over the table; the first entry whose context and source both match gives the
// answer. For example, ("QPrintDialog", "Print") yields "Skriv ut", while ("QPrintDialog",
// "Cancel") is not in the table and yields an empty string.
QString SvenskUtskriftstext(const char* kontext, const char* kalla) {
  // strcmp on a null pointer is undefined, hence the early return with an empty string.
  if (kontext == nullptr || kalla == nullptr) return {};
  for (const Utskriftstext& t : kUtskriftstexter)
    if (std::strcmp(t.kontext, kontext) == 0 && std::strcmp(t.kalla, kalla) == 0)
      return QString::fromUtf8(t.svensk);
  return {};
}

// Both translators are function statics because QCoreApplication keeps only their addresses, so
// they must outlive every later tr() call.
bool InstalleraQtsSvenska() {
  // Installed first, so asked last: where Qt's own catalogue has a text, its
  // text stands.
  static SvenskaUtskriftsdialoger egen;
  QCoreApplication::installTranslator(&egen);
  static QTranslator qtText;
  // Some distributions ship the Swedish texts of Qt's dialogs only in the
  // older catalogue "qt" rather than in "qtbase".
  const QString katalog = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  // Tries qtbase before qt and installs the first catalogue that loads. QTranslator::load with a
  // locale looks in katalog for names built from the name, "_" and the parts of the Swedish
  // locale, such as qtbase_sv. At most one of the two is installed, so the result says whether
  // Qt's own Swedish is in place.
  for (const QString& namn : {QStringLiteral("qtbase"), QStringLiteral("qt")})
    if (qtText.load(QLocale(QLocale::Swedish, QLocale::Sweden), namn, QStringLiteral("_"), katalog))
      return QCoreApplication::installTranslator(&qtText);
  // No Qt catalogue loaded, so the result is false, yet the table translator installed above stays
  // in place.
  return false;
}

// Walks the split parts two at a time, text then patterns, and joins the results with ";;". A
// trailing text without its pattern is dropped, and an empty string gives an empty filter.
// Example: "Indata filer (*.kd1)|*.kd1|Alla filer (*.*)|*.*" becomes "Indata filer (*.kd1);;Alla
// filer (*.*)", and "Listor|*.kf;*.kmd" becomes "Listor (*.kf *.kmd)".
QString QtFilter(const QString& parfilter) {
  const QStringList delar = parfilter.split(QLatin1Char('|'));
  QStringList ut;
  for (qsizetype i = 0; i + 1 < delar.size(); i += 2) {
    const QString& text = delar[i];
    // The pair form separates patterns with ';', Qt's filter with spaces. The rewritten patterns
    // are only used when the text has no parentheses of its own.
    const QString monster = QString(delar[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
    // Qt takes the patterns from the parentheses of the text.
    ut << (text.contains(QLatin1Char('(')) ? text : text + QStringLiteral(" (") + monster + ')');
  }
  return ut.join(QStringLiteral(";;"));
}

namespace {

// The file dialog's columns in Swedish whatever the system's language: sizes
// as "289 byte", dates as 2024-03-01 14:05, and types that say what a
// project file is.
class SvenskFilmodell : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  // Only the display text of columns 1 to 3 is replaced, and only when the source is a
  // QFileSystemModel. The name column and every other role, icons included, pass through from the
  // source unchanged.
  QVariant data(const QModelIndex& index, int roll) const override {
    const auto* fs = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (fs == nullptr || roll != Qt::DisplayRole || index.column() == 0)
      return QIdentityProxyModel::data(index, roll);
    const QFileInfo info = fs->fileInfo(mapToSource(index));
    const QLocale sv(QLocale::Swedish, QLocale::Sweden);
    switch (index.column()) {
      // Folders get no size. A file's byte count is formatted by the Swedish locale, as in "289
      // byte".
      case 1: return info.isDir() ? QString() : sv.formattedDataSize(info.size());
      case 2: return Typ(info);
      // A fixed year-month-day pattern with 24-hour time, independent of the system's locale.
      case 3: return sv.toString(info.lastModified(), QStringLiteral("yyyy-MM-dd HH:mm"));
      default: return QIdentityProxyModel::data(index, roll);
    }
  }

  // Only the horizontal display labels of the first four columns are replaced. Any other section,
  // orientation or role falls back to the source's header.
  QVariant headerData(int sektion, Qt::Orientation riktning, int roll) const override {
    if (riktning == Qt::Horizontal && roll == Qt::DisplayRole) {
      switch (sektion) {
        case 0: return QStringLiteral("Namn");
        case 1: return QStringLiteral("Storlek");
        case 2: return QStringLiteral("Typ");
        case 3: return QStringLiteral("Ändrad");
        default: break;
      }
    }
    return QIdentityProxyModel::headerData(sektion, riktning, roll);
  }

 private:
  // A folder is recognised first, even when its name has a suffix. The suffix is compared in lower
  // case, so "PROJ.KD1" counts as a project file. An unknown suffix becomes its upper-case form
  // plus "-fil" (report.pdf gives "PDF-fil"), and a name without a suffix gives "Fil".
  static QString Typ(const QFileInfo& info) {
    if (info.isDir()) return QStringLiteral("Mapp");
    const QString andelse = info.suffix().toLower();
    if (andelse == QLatin1String("kd1")) return QStringLiteral("Projekt, allmänna indata");
    if (andelse == QLatin1String("kd2")) return QStringLiteral("Projekt, sträckor");
    if (andelse == QLatin1String("kbl")) return QStringLiteral("Flödesanpassade sträckor");
    if (andelse == QLatin1String("kf")) return QStringLiteral("Fellista");
    if (andelse == QLatin1String("kmd")) return QStringLiteral("Materiallista");
    if (andelse.isEmpty()) return QStringLiteral("Fil");
    return andelse.toUpper() + QStringLiteral("-fil");
  }
};

// Qt's own file dialog: Swedish labels, and columns that show their whole
// texts (names, "289 byte", dates) instead of cutting them.
void AnpassaFildialog(QFileDialog& dialog, const QString& acceptera, const QString& letaI) {
  // Qt's own dialog, so that the columns and labels below are ours to set.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // The proxy is a child of the dialog and is deleted with it; each call makes a new one.
  dialog.setProxyModel(new SvenskFilmodell(&dialog));
  // The system's places by their Swedish names would need the system's
  // language; the home folder and the root say the same without words.
  dialog.setSidebarUrls({QUrl::fromLocalFile(QDir::homePath()), QUrl::fromLocalFile(QDir::rootPath())});
  dialog.setLabelText(QFileDialog::Accept, acceptera);
  dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Avbryt"));
  dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Fil&namn:"));
  // This label has no field to pass a shortcut to: an "&" would show.
  dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Filtyp:"));
  dialog.setLabelText(QFileDialog::LookIn, letaI);
  // The detail view is looked up by the object name Qt's non-native dialog gives it. If none is
  // found, the columns keep Qt's own sizing and nothing else here changes.
  if (auto* vy = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    QHeaderView* h = vy->header();
    h->setStretchLastSection(false);
    // Every column takes the width of its content. The name column alone then takes the free
    // space, since the last column no longer stretches.
    h->setSectionResizeMode(QHeaderView::ResizeToContents);
    h->setSectionResizeMode(0, QHeaderView::Stretch);
  }
  // Only grows the dialog; a size already larger than 860 by 520 stays as it is.
  dialog.resize(std::max(dialog.width(), 860), std::max(dialog.height(), 520));
}

}  // namespace

void QtDialoger::Pip() { QApplication::beep(); }

// Always a modal box titled DUKTRON, parented to foralder_, with the icon mapped one to one from
// Ikon.
Svar QtDialoger::Meddela(Ikon ikon, const QString& text, Knappar knappar) {
  ForeFraga();
  QMessageBox ruta(foralder_);
  ruta.setWindowTitle(QStringLiteral("DUKTRON"));
  ruta.setText(text);
  // A short message ("Hittar ej manual") would make a box so narrow that the
  // window manager cuts its title to "D...N".
  if (auto* rutnat = qobject_cast<QGridLayout*>(ruta.layout()))
    rutnat->addItem(new QSpacerItem(ruta.fontMetrics().horizontalAdvance(QLatin1Char('x')) * 40, 0,
                                    QSizePolicy::Minimum, QSizePolicy::Minimum),
                    rutnat->rowCount(), 0, 1, rutnat->columnCount());
  switch (ikon) {
    case Ikon::Ingen: ruta.setIcon(QMessageBox::NoIcon); break;
    case Ikon::Information: ruta.setIcon(QMessageBox::Information); break;
    case Ikon::Varning: ruta.setIcon(QMessageBox::Warning); break;
    case Ikon::Fel: ruta.setIcon(QMessageBox::Critical); break;
    case Ikon::Fraga: ruta.setIcon(QMessageBox::Question); break;
  }
  // The buttons carry Swedish texts whatever translations are installed.
  QPushButton* ja = nullptr;
  QPushButton* nej = nullptr;
  QPushButton* avbryt = nullptr;
  QPushButton* ok = nullptr;
  // Each case sets a default button for Enter. The two-button forms also set an escape button for
  // Esc. The pointers of the buttons not added stay null.
  switch (knappar) {
    case Knappar::OK:
      ok = ruta.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
      ruta.setDefaultButton(ok);
      break;
    case Knappar::JaNej:
      ja = ruta.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
      nej = ruta.addButton(QStringLiteral("&Nej"), QMessageBox::NoRole);
      ruta.setDefaultButton(ja);
      ruta.setEscapeButton(nej);
      break;
    case Knappar::JaAvbryt:
      ja = ruta.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
      avbryt = ruta.addButton(QStringLiteral("Avbryt"), QMessageBox::RejectRole);
      ruta.setDefaultButton(ja);
      ruta.setEscapeButton(avbryt);
      break;
  }
  ruta.exec();
  const auto* tryckt = ruta.clickedButton();
  // The null checks matter: with Knappar::OK, ja and nej stay null, and a null clickedButton would
  // otherwise equal them.
  if (tryckt != nullptr && tryckt == ja) return Svar::Ja;
  if (tryckt != nullptr && tryckt == nej) return Svar::Nej;
  // Anything other than Ja or Nej, such as Esc or closing the window, counts as Avbryt for
  // JaAvbryt, Nej for JaNej and OK for the single-button box.
  if (knappar == Knappar::JaAvbryt) return Svar::Avbryt;
  if (knappar == Knappar::JaNej) return Svar::Nej;
  return Svar::OK;
}

std::optional<QString> QtDialoger::ValjOppnaFil(const Filfraga& fraga) {
  ForeFraga();
  QFileDialog dialog(foralder_, fraga.titel, fraga.katalog, QtFilter(fraga.filter));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // AnyFile only when a new name may be offered and existence is not demanded, so masteFinnas wins
  // over fragaOmNy.
  dialog.setFileMode(fraga.masteFinnas || !fraga.fragaOmNy ? QFileDialog::ExistingFile
                                                           : QFileDialog::AnyFile);
  if (!fraga.filnamn.isEmpty()) dialog.selectFile(fraga.filnamn);
  AnpassaFildialog(dialog, fraga.knapp.isEmpty() ? QStringLiteral("&Öppna") : fraga.knapp,
                   QStringLiteral("Leta i:"));
  // Shows the same dialog object again each time the user declines to create a missing file.
  // Cancelling, or an empty selection, ends the loop with nullopt.
  for (;;) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString vald = dialog.selectedFiles().constFirst();
    // An existing file is returned at once, as is any choice when new names are not offered. Only
    // a missing name under AnyFile reaches the question below.
    if (QFileInfo::exists(vald) || !fraga.fragaOmNy) return vald;
    // The system's own question before a new file is made.
    if (Meddela(Ikon::Fraga,
                vald + QStringLiteral("\nFilen finns inte.\n\nVill du skapa filen?"),
                Knappar::JaNej) == Svar::Ja)
      return vald;
  }
}

std::optional<QString> QtDialoger::ValjSparaFil(const Filfraga& fraga) {
  ForeFraga();
  QFileDialog dialog(foralder_, fraga.titel, fraga.katalog, QtFilter(fraga.filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  if (!fraga.filnamn.isEmpty()) dialog.selectFile(fraga.filnamn);
  AnpassaFildialog(dialog, fraga.knapp.isEmpty() ? QStringLiteral("&Spara") : fraga.knapp,
                   QStringLiteral("Spara i:"));
  // Qt's save dialog itself asks before an existing file is replaced; the QFileDialog entry in the
  // table covers its text. So no question of this program's own follows acceptance.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

// Uses Qt's static directory dialog, without the Swedish model or labels of AnpassaFildialog. An
// empty result is taken as cancelled.
std::optional<QString> QtDialoger::ValjKatalog(const QString& titel, const QString& start) {
  ForeFraga();
  const QString vald = QFileDialog::getExistingDirectory(foralder_, titel, start);
  if (vald.isEmpty()) return std::nullopt;
  return vald;
}

namespace {

// Qt's printer dialog offers a file in the home folder (or where the program
// was started) each time it is shown; the project's folder is where the
// designer keeps the project's papers.
class PdfForslag : public QObject {
 public:
  // A child of the dialog, so it is deleted with it. The filter sees only the dialog's own events.
  PdfForslag(QPrintDialog& dialog, QString fil) : QObject(&dialog), fil_(std::move(fil)) {
    dialog.installEventFilter(this);
  }

 protected:
  // On every Show, the dialog's child line edit named "filename" gets the file, with native
  // separators. An empty fil_, or no such field, leaves Qt's own proposal.
  bool eventFilter(QObject* objekt, QEvent* e) override {
    if (e->type() == QEvent::Show && !fil_.isEmpty())
      if (auto* falt = objekt->findChild<QLineEdit*>(QStringLiteral("filename")))
        falt->setText(QDir::toNativeSeparators(fil_));
    // Returning false lets every event, Show included, reach the dialog as usual.
    return false;
  }

 private:
  QString fil_;
};

}  // namespace

// The dialog works directly on the caller's QPrinter; true only when the user accepts.
bool QtDialoger::ValjSkrivare(QPrinter& skrivare, const QString& pdfFil) {
  ForeFraga();
  QPrintDialog dialog(&skrivare, foralder_);
  dialog.setWindowTitle(QStringLiteral("Välj skrivare"));
  // Owned by the dialog, which deletes it when ValjSkrivare returns.
  new PdfForslag(dialog, pdfFil);
  return dialog.exec() == QDialog::Accepted;
}

bool QtDialoger::OppnaDokument(const QString& fil, std::function<void()> omMisslyckat) {
  // xdg-open tells by its exit code whether a program took the document (3
  // when none is installed for it); QDesktopServices only tells whether
  // xdg-open started. It may wait until the viewer closes, so its end is
  // awaited without holding up the window. The file is one argument, no
  // shell sees it.
  auto* p = new QProcess(foralder_);
  // Copies of p and the callback let the handler outlive this call. The process schedules its own
  // deletion once an outcome is known.
  auto klar = [p, omMisslyckat](bool misslyckat) {
    if (misslyckat && omMisslyckat) omMisslyckat();
    p->deleteLater();
  };
  // A crash or any non-zero exit code, 3 included, counts as failure. Exit code 0 means a program
  // took the document.
  QObject::connect(p, &QProcess::finished, p, [klar](int kod, QProcess::ExitStatus status) {
    klar(status != QProcess::NormalExit || kod != 0);
  });
  // Only FailedToStart is handled here, because then finished never comes. A crash is reported
  // through finished above, so klar runs once for it.
  QObject::connect(p, &QProcess::errorOccurred, p, [klar](QProcess::ProcessError fel) {
    if (fel == QProcess::FailedToStart) klar(true);
  });
  // The helper's output and messages are discarded rather than mixed into the program's own.
  p->setStandardOutputFile(QProcess::nullDevice());
  p->setStandardErrorFile(QProcess::nullDevice());
  // Asynchronous: start returns at once, and the outcome arrives through the two connections above
  // while the event loop runs.
  p->start(QStringLiteral("xdg-open"), {fil});
  // True as soon as the start is requested. A helper that cannot start reaches the caller only
  // through omMisslyckat.
  return true;
}

bool QtDialoger::StartaProgram(const QString& program) {
  // A fixed path, no arguments, no shell: nothing from outside can change
  // what is started.
  const QFileInfo info(program);
  // Only an existing, executable regular file is started. A folder, a missing path or a
  // non-executable file gives false without any attempt.
  if (!info.isFile() || !info.isExecutable()) return false;
  // Detached, with the program's own folder as working directory, so it runs on after this program
  // and its relative paths start from that folder.
  return QProcess::startDetached(info.absoluteFilePath(), {}, info.absolutePath());
}

// The result is QDialog::exec's code: Accepted or Rejected, unless the dialog ends with done() and
// another value.
int QtDialoger::KorModal(QDialog& dialog) {
  ForeFraga();
  return dialog.exec();
}

}  // namespace duktron::ui
