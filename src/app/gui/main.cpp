// duktron: the window program.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow fonster;
  fonster.setWindowTitle(QString::fromUtf8("DUKTRON - KANALBERÄKNINGSPROGRAM Version 2.17"));
  fonster.show();
  return app.exec();
}
