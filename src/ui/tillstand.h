#pragma once
// The program-wide state of the window program. The main window owns the one
// instance and hands it to its pages; nothing else keeps project data between
// actions: every action opens the files it needs by FilBas + extension.
#include <QString>
#include <cstdint>
#include <filesystem>

#include "data/filer.h"
#include "data/installningar.h"
#include "data/programversion.h"
#include "data/klocka.h"

namespace duktron::ui {

// A path for the engine from a path on screen, and back.
std::filesystem::path Sokvag(const QString& s);
QString SokvagText(const std::filesystem::path& p);

// Today in the system's short date form, as the date fields show it.
QString IdagText();

// The computer's clock, today written as the date fields show it.
class Systemdatum : public Systemklocka {
 public:
  std::string IdagText() const override;
};

// A companion program in the program's folder ("Anvreg", "Omvandl").
QString Kompanjon(const QString& programKatalog, const QString& namn);
// The companion's file name as this system names programs: "Anvreg" here,
// "Anvreg.exe" where programs end so. Messages name it so.
QString Kompanjonnamn(const QString& namn);

struct Programtillstand {
  QString FilBas;         // base path of the project, without extension; empty without one
  bool FilVald = false;   // a project is chosen
  int AktStracka = 0;     // index of the section shown
  int SistaStracka = 0;   // number of sections
  char SystemTyp = 0;     // 'T' supply, 'F' exhaust, 0 none chosen
  bool DecimalPunkt = true;
  QString ProgramKatalog;     // folder of the program file
  QString Arbetskatalog;      // where the project dialogs start without a project
  bool SkallSparas = false;   // the visible page holds edits not yet stored
  bool Beraknad = false;      // results are current (stored as BerKlar)
  bool ProjektAndrat = false; // a record was stored since the revision date was stamped
  bool NyttProjekt = false;   // the project was created in this run
  bool NrAndrat = false;      // start or end number edited since the last check
  bool NrGodkant = true;      // the last number check passed
  std::int16_t FilVersion = 0;  // version stamp of the project being opened
  bool DimVagVald = false;    // the review page lists only the dimensioning path (reports follow)
  // The project's files as the window read them (or last stored them): a
  // store over another program's change asks first.
  Projektstampel Sedd;
  // The project's settings (the settings file, or the defaults), as the
  // window read or last stored them.
  Projektinstallningar Installningar;

  Projekt Projektet() const { return Projekt{Sokvag(FilBas)}; }
};

}  // namespace duktron::ui
