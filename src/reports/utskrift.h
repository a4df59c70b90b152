#pragma once
// The printed reports: results, input, material, flow balance per terminal
// and the error list. Each report draws from a snapshot of the project
// (data/projektbild.h) on a Canvas, in the frame of reports/sidram.h: a
// head and a foot on every page, a text area at least 15 mm from the
// paper's edge, column grids in millimetres with numbers right-aligned, a
// line height from the text size. Every entry of a listing takes its own
// lines and the line spacing adds space below them, so entries never print
// over each other. A report never opens a file: everything was read before
// the print job starts, so a missing or damaged file never leaves half a
// document behind.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/filer.h"
#include "data/poster.h"
#include "data/projektbild.h"
#include "reports/canvas.h"
#include "reports/sidram.h"

namespace duktron::rapport {

inline constexpr char kTypsnitt[] = "Arial";

// What the reports take from the screen rather than from the project files.
struct Utskriftsval {
  bool DecimalPunkt = true;  // the system's decimal separator is a point
  bool DimVagVald = false;   // print only the dimensioning path (result and input reports)
  bool FlodeLs = true;       // flow-balance report in l/s, else m3/h (the unit chosen on screen)
  int TextStorlek = 10;      // points, 8 to 12
  int RadAvst = 15;          // space below each table entry in tenths of a line, 0 to 20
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

// The name of the circular-duct make a record holds; empty when none is chosen.
std::string FabrikatNamn(float fabrikat);

// One row of the error list as the error window shows it.
struct Felrad {
  std::string nr;         // the section's record index
  std::string startSlut;  // "StartNr - SlutNr"
  std::string meddelande;
};
std::vector<Felrad> FelRader(const std::vector<Felpost>& fel);

enum class Rapport { Resultat, Indata, Material, Flodesbalans, Fel, Schema, Injustering };

// How a report came out.
struct Rapportutfall {
  int sidor = 0;
  // The drawing fitted to one page has its texts below a legible size;
  // `anmarkning` says so in words, for the window and duktron-cli.
  bool olasligText = false;
  std::string anmarkning;
};

// The report of one kind for a project. `flodesanpassad` selects the
// flow-adapted network for the result and input reports and the schematic.
// The error report prints the error list. A file the report needs that the
// snapshot does not hold throws IOFel naming it before anything is drawn.
Rapportutfall SkrivRapport(Canvas& canvas, const Projektbild& bild, Rapport rapport,
                           bool flodesanpassad, const Utskriftsval& val);
// Throws what SkrivRapport would throw for a file the report needs that the
// snapshot does not hold, without drawing: a print job or a preview is not
// begun for a report that cannot be made.
void KravUnderlag(const Projektbild& bild, Rapport rapport, bool flodesanpassad);

// Whether a report shows calculated results, which may be out of date
// (BerKlar 0): results, material and flow balance. The schematic draws only
// the input when the results are out of date.
bool VisarResultat(Rapport rapport);
// Why a report of out-of-date results is not made, as `duktron-cli show`
// says it, and how to print them anyway.
std::string InaktuellaResultat(const Projekt& p);

// One print job, laid out twice (see reports/sidram.h): the page count is
// known when the pages are drawn.
class Utskrift {
 public:
  Utskrift(Canvas& canvas, const Projektbild& bild, Utskriftsval val);

  void SkrivResultat(bool flodesanpassad);
  void SkrivIndata(bool flodesanpassad);
  void SkrivMaterial();
  void SkrivFlodesbalans();
  // The balancing protocol of the design network (reports/injustering.cpp).
  void SkrivInjustering();
  // The rows as the error window shows them; a finding listed twice for one
  // section prints once.
  void SkrivFelLista(const std::vector<Felrad>& rader);

  // The page state, readable for tests.
  double s() const { return ram_.s; }
  int LH() const { return ram_.lh; }
  int Gap() const { return gap_; }
  int y() const { return y_; }
  int Sida() const { return sida_; }
  int Sidor() const { return sidor_; }
  // The left edge of the text area, and xN: N millimetres into the column
  // grid.
  int X(double mm) const { return ram_.X(mm); }

 private:
  // A column of a listing: its edges in millimetres of the grid, numbers
  // right-aligned, three head lines.
  struct Kolumn {
    double fran, till;
    bool hoger;
    std::string rubrik[3];
  };
  struct Cell {
    int kolumn;  // kHelRad: the whole width from 5 mm in
    std::string text;
    std::uint32_t farg = kSvart;
  };
  static constexpr int kHelRad = -1;
  using Rad = std::vector<Cell>;

  // Lays the report out on a counting surface, then draws it.
  void TvaVarv(const std::function<void()>& innehall);
  void Borja(Sidtexter texter);
  void Avsluta();
  void NySida();
  // Whether `hojd` pixels fit below y on this page.
  bool Ryms(int hojd) const { return y_ + hojd <= slut_; }
  // A new page first unless `hojd` pixels fit (or the page is still empty).
  void Plats(int hojd);
  void Kolumnrubriker();
  // One entry: its lines, then the spacing below them.
  void SkrivPost(const std::vector<Rad>& rader, int mellanrum);
  void SkrivCell(const Cell& c);
  // Text wrapped between x and the right edge, one line at a time, new
  // pages where needed.
  void SkrivStycke(int x, const std::string& text, std::uint32_t farg = kSvart);
  // Rows of a label and a value, the value wrapped.
  void SkrivFakta(const std::string& rubrik,
                  const std::vector<std::pair<std::string, std::string>>& fakta);
  void SattTextStorlek();
  std::string Df(const std::string& punkttext) const;
  std::string Fix(double v, int decimaler) const;  // fixed(N) through DecimalFormat
  std::string Dimensionsnot(const Sektionspost& sek, const Allmanpost& a) const;
  // The sections to print: all, or the dimensioning path.
  std::vector<int> Urval(const Sektionsfil& fil, const Allmanpost& a, bool kbl) const;
  // The label on one line, or split in two when wider than its column.
  std::pair<std::string, std::string> Etiketter(const Sektionspost& sek, int kolumn) const;
  void Sammanfattning(bool kbl);
  void Varningsblock();

  Canvas& mal_;
  Canvas* canvas_;
  const Projektbild& bild_;
  Utskriftsval val_;
  Sidram ram_;
  Sidtexter texter_;
  std::vector<Kolumn> kolumner_;
  // What a new page repeats under its head: the column heads, a group name.
  std::function<void()> sidhuvud_;
  int gap_ = 0;
  int y_ = 0;
  int slut_ = 0;  // no line reaches below this
  int sida_ = 0;
  int sidor_ = 0;        // pages of the whole report, once laid out
  bool tomSida_ = true;  // nothing but the head on this page yet
};

}  // namespace duktron::rapport
