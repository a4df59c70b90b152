// Anvreg: edits the user file of the window program, which lives beside it.
#include <QApplication>

#include "ui/anvandarfil.h"
#include "ui/anvregform.h"
#include "ui/dialoger.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The same application-data folder as the window program, should the user
  // file have to live there.
  QApplication::setApplicationName(QStringLiteral("duktron"));
  QApplication::setApplicationDisplayName(QStringLiteral("Anvreg"));
  duktron::ui::InstalleraQtsSvenska();
  const QString fil =
      duktron::ui::AnvandarfilVid(QApplication::applicationDirPath(), duktron::ui::ReservKatalog());
  duktron::ui::QtDialoger dialoger;
  duktron::ui::TAnvregForm fonster(fil, dialoger);
  dialoger.SattForalder(&fonster);
  fonster.show();
  return QApplication::exec();
}
