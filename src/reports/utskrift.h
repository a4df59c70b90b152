#pragma once
// The printed reports: results, input, material, flow balance per terminal
// and the error list. Each report draws from a snapshot of the project
// (data/projektbild.h), line by line on a Canvas in the common page frame: a
// grid of column positions in millimetres, a line height from the text size,
// a header block about the project, a page number at the top right and a
// page-break rule. A report never opens a file: everything was read before
// the print job starts, so a missing or damaged file never leaves half a
// document behind.
#include <string>
#include <utility>
#include <vector>

#include "data/filer.h"
#include "data/poster.h"
#include "data/projektbild.h"
#include "reports/canvas.h"

namespace duktron::rapport {

inline constexpr char kTypsnitt[] = "Arial";

// What the reports take from the screen rather than from the project files.
struct Utskriftsval {
  bool DecimalPunkt = true;  // the system's decimal separator is a point
  bool DimVagVald = false;   // print only the dimensioning path (result and input reports)
  bool FlodeLs = true;       // flow-balance report in l/s, else m3/h (the unit chosen on screen)
  int TextStorlek = 10;      // points, 8 to 12
  int RadAvst = 15;          // spacing between table entries in tenths of a line, 0 to 20
  // The default roughness texts and the make as the general page shows them.
  std::string YtrahetKanal = "0.025";
  std::string YtrahetIsol = "0.900";
  std::string Fabrikat;
  // The schematic: fitted to one page rather than spread over several; the
  // total pressure written at every node.
  bool SchemaEnSida = false;
  bool SchemaTryck = false;
};

// The choices the general page would show for this record: its print size
// and spacing held to the ranges of their spin boxes, its roughness texts
// with the system's separator, its make and its flow unit.
Utskriftsval UtskriftsvalFran(const Allmanpost& a, bool decimalPunkt);

// The program line at the top of a report: "DUKTRON ver. ..., Alvro DATA".
std::string Programrad();

// The name of the circular-duct make a record holds; empty when none is chosen.
std::string FabrikatNamn(float fabrikat);

// One row of the error list as the error window shows it.
struct Felrad {
  std::string nr;          // the section's record index
  std::string startSlut;   // "StartNr - SlutNr"
  std::string meddelande;
};
std::vector<Felrad> FelRader(const std::vector<Felpost>& fel);

enum class Rapport { Resultat, Indata, Material, Flodesbalans, Fel, Schema, Injustering };

// The report of one kind for a project. `flodesanpassad` selects the
// flow-adapted network for the result and input reports and the schematic.
// The error report prints the error list. A file the report needs that the
// snapshot does not hold throws IOFel naming it before anything is drawn.
void SkrivRapport(Canvas& canvas, const Projektbild& bild, Rapport rapport, bool flodesanpassad,
                  const Utskriftsval& val);
// Throws what SkrivRapport would throw for a file the report needs that the
// snapshot does not hold, without drawing: a print job or a preview is not
// begun for a report that cannot be made.
void KravUnderlag(const Projektbild& bild, Rapport rapport, bool flodesanpassad);

// One print job. The page state (y, page counter, line height) is shared by a
// report and its head routine, as it is on paper.
class Utskrift {
 public:
  Utskrift(Canvas& canvas, const Projektbild& bild, Utskriftsval val);

  void SkrivResultat(bool flodesanpassad);
  void SkrivIndata(bool flodesanpassad);
  void SkrivMaterial();
  void SkrivFlodesbalans();
  // The balancing protocol of the design network (reports/injustering.cpp).
  void SkrivInjustering();
  // The rows as the error window shows them.
  void SkrivFelLista(const std::vector<Felrad>& rader);

  // The largest size of 12, 10, 8, 6 or 11, 9, 7, 6 (from `storlek` down) at
  // which `text` fits between the x positions; the font stays set to it. A
  // text that does not fit even at 6 gives 6.
  int AnpassaTextStorlek(int vanster, int hoger, int storlek, const std::string& typsnitt,
                         const std::string& text);

  // Column heads at y; y ends on the last head line.
  void SkrivResultatRubrik(const std::string& enhet);
  void SkrivIndataRubrik(const std::string& enhet);
  void SkrivFlodesbalansRubrik(bool ls);
  void SkrivFelRubrik();

  // The page state, readable for tests.
  double s() const { return s_; }
  int LH() const { return lh_; }
  int Gap() const { return gap_; }
  int y() const { return y_; }
  int Sida() const { return sida_; }
  // xN = N millimetres from the left edge of the printable area, in pixels.
  int X(double mm) const;

 private:
  enum class Datumrad { Resultat, Material, Fel };
  struct Ram {
    std::string titel;
    double titelMm;
    double sidnrMm;
    Datumrad datumrad;
    std::string programrad;
  };
  void BorjaRam(const Allmanpost& a, const Ram& ram);
  void Sidhuvud(double sidnrMm);  // a further page: "sida N" at the top right
  void NySida(double sidnrMm);
  // A new page first when `hojd` pixels from y on would pass the bottom of
  // the printable area.
  bool Ryms(int hojd) const;
  void SattTextStorlek();
  void T(double mm, const std::string& text) { canvas_.Text(X(mm), y_, text); }
  std::string Df(const std::string& punkttext) const;
  std::string Fix(double v, int decimaler) const;  // fixed(N) through DecimalFormat
  std::string Systemtext(const Allmanpost& a) const;
  std::string Dimensionsnot(const Sektionspost& sek, const Allmanpost& a) const;
  // The sections to print: all, or the dimensioning path.
  std::vector<int> Urval(const Sektionsfil& fil, const Allmanpost& a, bool kbl) const;
  // The label of a section on one or two lines.
  std::pair<std::string, std::string> Etiketter(const Sektionspost& sek) const;

  Canvas& canvas_;
  const Projektbild& bild_;
  Utskriftsval val_;
  double s_ = 0;
  int lh_ = 0;
  int gap_ = 0;
  int y_ = 0;
  int sida_ = 0;
  int storlek_ = 10;  // the size the canvas took for TextStorlek
};

}  // namespace duktron::rapport
