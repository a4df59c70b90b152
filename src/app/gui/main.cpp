// duktron: the window program.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

#include "ui/bilder.h"
#include "ui/dialoger.h"
#include "ui/tform1.h"
#include "ui/tsplashform.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("duktron"));
  QApplication::setApplicationDisplayName(QStringLiteral("DUKTRON"));
  QApplication::setWindowIcon(duktron::ui::Programikon());
  // The system dialogs speak Swedish too where Qt's translation is installed.
  QTranslator qtText;
  if (qtText.load(QLocale(QLocale::Swedish, QLocale::Sweden), QStringLiteral("qtbase"),
                  QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtText);

  auto* splash = new duktron::ui::TSplashForm;
  splash->show();
  splash->repaint();
  QApplication::processEvents();

  duktron::ui::Startval val;
  val.programKatalog = QApplication::applicationDirPath();
  val.decimalPunkt = QLocale::system().decimalPoint() != QStringLiteral(",");
  const QStringList arg = QApplication::arguments();
  val.argument = arg.mid(1);

  duktron::ui::QtDialoger dialoger;
  duktron::ui::TForm1 fonster(val, dialoger);
  dialoger.SattForalder(&fonster);
  // The start-up picture goes as soon as the message loop runs.
  QTimer::singleShot(0, splash, [splash] {
    splash->close();
    splash->deleteLater();
  });
  fonster.show();
  return QApplication::exec();
}
