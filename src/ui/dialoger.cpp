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
#include <exception>

#include "data/fel.h"

namespace duktron::ui {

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

bool InstalleraQtsSvenska() {
  static QTranslator qtText;
  // Some distributions ship the Swedish texts of Qt's dialogs only in the
  // older catalogue "qt" rather than in "qtbase".
  const QString katalog = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  for (const QString& namn : {QStringLiteral("qtbase"), QStringLiteral("qt")})
    if (qtText.load(QLocale(QLocale::Swedish, QLocale::Sweden), namn, QStringLiteral("_"), katalog))
      return QCoreApplication::installTranslator(&qtText);
  return false;
}

QString QtFilter(const QString& parfilter) {
  const QStringList delar = parfilter.split(QLatin1Char('|'));
  QStringList ut;
  for (qsizetype i = 0; i + 1 < delar.size(); i += 2) {
    const QString& text = delar[i];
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

  QVariant data(const QModelIndex& index, int roll) const override {
    const auto* fs = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (fs == nullptr || roll != Qt::DisplayRole || index.column() == 0)
      return QIdentityProxyModel::data(index, roll);
    const QFileInfo info = fs->fileInfo(mapToSource(index));
    const QLocale sv(QLocale::Swedish, QLocale::Sweden);
    switch (index.column()) {
      case 1: return info.isDir() ? QString() : sv.formattedDataSize(info.size());
      case 2: return Typ(info);
      case 3: return sv.toString(info.lastModified(), QStringLiteral("yyyy-MM-dd HH:mm"));
      default: return QIdentityProxyModel::data(index, roll);
    }
  }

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
  if (auto* vy = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    QHeaderView* h = vy->header();
    h->setStretchLastSection(false);
    h->setSectionResizeMode(QHeaderView::ResizeToContents);
    h->setSectionResizeMode(0, QHeaderView::Stretch);
  }
  dialog.resize(std::max(dialog.width(), 860), std::max(dialog.height(), 520));
}

}  // namespace

void QtDialoger::Pip() { QApplication::beep(); }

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
  if (tryckt != nullptr && tryckt == ja) return Svar::Ja;
  if (tryckt != nullptr && tryckt == nej) return Svar::Nej;
  if (knappar == Knappar::JaAvbryt) return Svar::Avbryt;
  if (knappar == Knappar::JaNej) return Svar::Nej;
  return Svar::OK;
}

std::optional<QString> QtDialoger::ValjOppnaFil(const Filfraga& fraga) {
  ForeFraga();
  QFileDialog dialog(foralder_, fraga.titel, fraga.katalog, QtFilter(fraga.filter));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(fraga.masteFinnas || !fraga.fragaOmNy ? QFileDialog::ExistingFile
                                                           : QFileDialog::AnyFile);
  if (!fraga.filnamn.isEmpty()) dialog.selectFile(fraga.filnamn);
  AnpassaFildialog(dialog, fraga.knapp.isEmpty() ? QStringLiteral("&Öppna") : fraga.knapp,
                   QStringLiteral("Leta i:"));
  for (;;) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString vald = dialog.selectedFiles().constFirst();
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
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtDialoger::ValjKatalog(const QString& titel, const QString& start) {
  ForeFraga();
  const QString vald = QFileDialog::getExistingDirectory(foralder_, titel, start);
  if (vald.isEmpty()) return std::nullopt;
  return vald;
}

bool QtDialoger::ValjSkrivare(QPrinter& skrivare) {
  ForeFraga();
  QPrintDialog dialog(&skrivare, foralder_);
  dialog.setWindowTitle(QStringLiteral("Välj skrivare"));
  return dialog.exec() == QDialog::Accepted;
}

bool QtDialoger::OppnaDokument(const QString& fil, std::function<void()> omMisslyckat) {
  // xdg-open tells by its exit code whether a program took the document (3
  // when none is installed for it); QDesktopServices only tells whether
  // xdg-open started. It may wait until the viewer closes, so its end is
  // awaited without holding up the window. The file is one argument, no
  // shell sees it.
  auto* p = new QProcess(foralder_);
  auto klar = [p, omMisslyckat](bool misslyckat) {
    if (misslyckat && omMisslyckat) omMisslyckat();
    p->deleteLater();
  };
  QObject::connect(p, &QProcess::finished, p, [klar](int kod, QProcess::ExitStatus status) {
    klar(status != QProcess::NormalExit || kod != 0);
  });
  QObject::connect(p, &QProcess::errorOccurred, p, [klar](QProcess::ProcessError fel) {
    if (fel == QProcess::FailedToStart) klar(true);
  });
  p->setStandardOutputFile(QProcess::nullDevice());
  p->setStandardErrorFile(QProcess::nullDevice());
  p->start(QStringLiteral("xdg-open"), {fil});
  return true;
}

bool QtDialoger::StartaProgram(const QString& program) {
  // A fixed path, no arguments, no shell: nothing from outside can change
  // what is started.
  const QFileInfo info(program);
  if (!info.isFile() || !info.isExecutable()) return false;
  return QProcess::startDetached(info.absoluteFilePath(), {}, info.absolutePath());
}

int QtDialoger::KorModal(QDialog& dialog) {
  ForeFraga();
  return dialog.exec();
}

}  // namespace duktron::ui
