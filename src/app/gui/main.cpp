// duktron: the window program.
#include <QApplication>
#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "data/installation.h"
#include "data/programversion.h"
#include "ui/bilder.h"
#include "ui/dialoger.h"
#include "ui/tform1.h"
#include "ui/tsplashform.h"

namespace {

constexpr int kAnvandning = 64;

constexpr char kAnvandningsrad[] = "Användning: duktron [--help] [--version] [PROJEKT]\n";

// The manual as the program would open it, for --help: found from the
// program's own file without starting the window system.
std::string Manualsokvag(const char* argv0) {
  std::error_code fel;
  std::filesystem::path jag = std::filesystem::read_symlink("/proc/self/exe", fel);
  if (fel) jag = std::filesystem::absolute(argv0, fel);
  return duktron::DeladFil(jag.parent_path(), duktron::Manualnamn()).string();
}

void Hjalp(const char* argv0) {
  std::fputs(kAnvandningsrad, stdout);
  std::fputs("\n"
             "Kanalberäkningsprogram för till- och frånluftssystem.\n"
             "\n"
             "  PROJEKT     projektet att öppna (BAS, BAS.kd1 eller BAS.kd2);\n"
             "              ett projekt som inte finns skapas\n"
             "  --help      visa denna text\n"
             "  --version   visa programversionen\n",
             stdout);
  std::printf("\nManual: %s\n", Manualsokvag(argv0).c_str());
}

// Qt's own options of the window system, which QApplication takes away
// itself; those that take a value are followed by it.
bool QtFlagga(std::string_view a, bool& medVarde) {
  if (a.size() > 2 && a[1] == '-') a.remove_prefix(1);
  for (const char* f : {"-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-style",
                        "-stylesheet", "-qwindowgeometry", "-qwindowtitle", "-qwindowicon",
                        "-display", "-geometry", "-session"}) {
    if (a == f) {
      medVarde = true;
      return true;
    }
  }
  for (const char* f : {"-reverse", "-widgetcount", "-nograb", "-dograb", "-sync"}) {
    if (a == f) {
      medVarde = false;
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Answered before anything of the window system starts, so that they work
  // without a display; an unknown option never becomes a project name.
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--help" || a == "-h") {
      Hjalp(argv[0]);
      return 0;
    }
    if (a == "--version") {
      std::printf("DUKTRON %s\n", duktron::kProgramVersion);
      return 0;
    }
    bool medVarde = false;
    if (QtFlagga(a, medVarde)) {
      if (medVarde) ++i;
      continue;
    }
    if (a.size() > 1 && a[0] == '-') {
      std::fprintf(stderr, "duktron: okänt val %s\n%s", argv[i], kAnvandningsrad);
      return kAnvandning;
    }
  }

  QApplication app(argc, argv);
  // No display name: the system would add it to a caption that already
  // names the program.
  QApplication::setApplicationName(QStringLiteral("duktron"));
  QApplication::setWindowIcon(duktron::ui::Programikon());
  // Qt's standard dialogs (file dialogs and their columns, the printer
  // dialog) speak Swedish like the rest of the program.
  duktron::ui::InstalleraQtsSvenska();

  QPointer<duktron::ui::TSplashForm> splash = new duktron::ui::TSplashForm;
  splash->show();
  splash->repaint();
  QApplication::processEvents();

  duktron::ui::Startval val;
  val.programKatalog = QApplication::applicationDirPath();
  val.decimalPunkt = QLocale::system().decimalPoint() != QStringLiteral(",");
  const QStringList arg = QApplication::arguments();
  val.argument = arg.mid(1);

  duktron::ui::QtDialoger dialoger;
  // A message while the windows are made (a project given on the command
  // line that cannot be opened) is not to hide under the start-up picture.
  dialoger.SattForeForstaFragan([splash] {
    if (splash) splash->close();
  });
  duktron::ui::TForm1 fonster(val, dialoger);
  dialoger.SattForalder(&fonster);
  // The start-up picture goes as soon as the message loop runs.
  QTimer::singleShot(0, splash, [splash] {
    if (!splash) return;
    splash->close();
    splash->deleteLater();
  });
  fonster.show();
  return QApplication::exec();
}
