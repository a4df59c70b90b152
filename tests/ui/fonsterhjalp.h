#pragma once
// What every window test needs: a program folder and a project folder of its
// own, the scripted seam, and the main window started as the program starts it.
#include <QApplication>
#include <QPrinter>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <memory>
#include <vector>

#include "data/filer.h"
#include "data/poster.h"
#include "stod/skriptadedialoger.h"
#include "ui/allmindata.h"
#include "ui/tform1.h"
#include "ui/tillstand.h"

namespace duktron::test {

using ui::TForm1;

inline std::vector<std::uint8_t> Bytes(const QString& fil) { return LasBytes(ui::Sokvag(fil)); }

struct Miljo {
  QTemporaryDir program;
  QTemporaryDir projekt;
  SkriptadeDialoger dialoger;
  std::unique_ptr<TForm1> fonster;

  QString Programfil(const QString& namn) const { return program.filePath(namn); }
  QString Projektfil(const QString& namn) const { return projekt.filePath(namn); }
  QString Anvandarfil() const { return program.filePath(QStringLiteral("Custom.kui")); }

  // Starts the window as the program does, shown, on its first page.
  TForm1& Starta(const QStringList& argument = {}, bool decimalPunkt = true) {
    ui::Startval val;
    val.programKatalog = program.path();
    val.decimalPunkt = decimalPunkt;
    val.argument = argument;
    // Reports go to PDF files beside the project, never to a printer of
    // the machine the tests run on.
    val.skrivare = [] {
      auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
      p->setOutputFormat(QPrinter::PdfFormat);
      return p;
    };
    fonster = std::make_unique<TForm1>(val, dialoger);
    fonster->show();
    return *fonster;
  }

  template <class T>
  T* Hitta(const QString& namn) const {
    T* w = fonster->findChild<T*>(namn);
    if (w == nullptr) qFatal("Hittar inte %s", qPrintable(namn));
    return w;
  }

  // Clicks the page's tab, as the designer does.
  void BytSida(int sida) {
    QTabBar* flikar = fonster->PageControl1->tabBar();
    QTest::mouseClick(flikar, Qt::LeftButton, {}, flikar->tabRect(sida).center());
  }

  // Closes the window, answering the question with `svar`; true when it closed.
  bool Stang(ui::Svar svar) {
    dialoger.Svara(svar);
    return fonster->close();
  }
};

// A project on disk as an earlier session left it.
inline QString SkrivProjekt(const QString& bas, const Allmanpost& allman, int sektioner = 1) {
  const Projekt p{ui::Sokvag(bas)};
  SkrivAllman(p.Allman(), allman);
  Sektionsfil s{Sektionspost{}};
  for (int i = 1; i <= sektioner; ++i) {
    Sektionspost sek = TomSektion(0.025f);
    sek.StartNr = std::to_string(i + 1);
    sek.SlutNr = std::to_string(i);
    s.push_back(sek);
  }
  SkrivSektionsfil(p.Sektioner(), s);
  return bas;
}

}  // namespace duktron::test
