#pragma once
// The cells of the section listings, shared by the review grid, the printed
// reports and the command-line tool. Texts carry a point as decimal
// separator; the caller swaps it where the screen wants the system's one.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/poster.h"

namespace duktron {

// "StartNr - SlutNr".
std::string Etikett(const Sektionspost& s);

// The note under the dimension: "-" + insulation, and " /" + roughness with
// three decimals where it differs from the general default.
std::string IsoleringsNot(const Sektionspost& s, const Allmanpost& a, bool decimalPunkt);

// A flow in l/s as shown: whole, in m3/h when `m3h` (converted, then rounded).
std::string FlodesText(double ls, bool m3h);

// A value the designer entered, at its own precision: at most three
// decimals, no trailing zeros, a point: 2.25 gives "2.25", the float of 33.4
// "33.4", 12 "12", 0.0004 "0". Inputs are never rounded to a column's
// format, so what is printed is what was typed.
std::string Angivet(double v);
inline const char* Enhetstext(bool m3h) { return m3h ? "m3/h" : "l/s"; }

struct Resultatrad {
  int index = 0;  // record index in the section file
  std::string etikett, langd, dimension, dimNot, flode, hast, stotmotst, r, kanaltryck,
      specmotst, totaltryck, strypStatus, stryp, strypOmrade;
};

// The entered values (length, flow in the display unit, reduction factor,
// resistance, KSI, bends) at their own precision (Angivet).
struct Indatarad {
  int index = 0;
  std::string etikett, info, langd, dimension, dimNot, flode, redFakt, kod, specmotst, ksi,
      mjuka, harda, spjall, strypOmrade;
};

// One row per section, records 1..N. `flodesanpassad` marks a listing of the
// flow-adapted file, where the damper notes need a positive MaxStryp too.
Resultatrad ResultatRad(const Sektionsfil& s, int index, const Allmanpost& a, bool m3h,
                        bool flodesanpassad, bool decimalPunkt);
Indatarad IndataRad(const Sektionsfil& s, int index, const Allmanpost& a, bool m3h,
                    bool decimalPunkt);

// The material list as the review grid shows it, two cells a row: the heads
// "Material" and "Mängd ", then per group of records of one kind a row with
// the kind, preceded by an empty row from the second group on, and a row
// "   Dim " + designation | quantity with one decimal, a blank and the unit
// for every record whose quantity is not 0. The first group's row is row 1
// whatever the records hold. A kind is compared with the
// previous one as far as its first ten characters, so a longer kind starts
// a group of its own at every record.
std::vector<std::array<std::string, 2>> MaterialRader(const std::vector<Materialpost>& poster);

// The records of the dimensioning path, from its terminal towards the fan.
// A chain that stops early ends the list; nothing is read past the file.
std::vector<int> DimVagIndex(const Sektionsfil& s, int start);

// One terminal's designed and adapted flow, in the display unit: whole
// numbers (halves to even) as shown, and the deviation
//   (C - D) / D * 100        [%], one decimal
// of the stored flows themselves, so that rounding the flows for the
// listing never moves it (designed 27.5, adapted 29.4: 6.9 %, where the
// rounded 28 and 29 would give 4 %). No deviation when the designed flow is 0.
struct Flodesbalansrad {
  int index = 0;  // record of the terminal section
  std::string StartNr;
  double projekterat = 0;
  double beraknat = 0;
  std::optional<double> avvikelse;
  // The stored flows in the display unit, unrounded.
  double projekteratLagrat = 0;
  double beraknatLagrat = 0;
};

// The rows for every terminal of the normal file, in file order, with the
// flow of the same record of the flow-adapted file; flows in m3/h
// (l/s * 3.6) when `m3h`. Designed 100 l/s and adapted 92.4 l/s give 100,
// 92 and -7.6. A flow-adapted file too short for a terminal throws IOFel.
std::vector<Flodesbalansrad> Flodesbalans(const Sektionsfil& normal, const Sektionsfil& anpassad,
                                          bool m3h);

// The sums of the stored flows of all rows (whole, as shown) and the
// deviation of the sums, as a row's.
struct Flodesbalanssumma {
  double projekterat = 0;
  double beraknat = 0;
  std::optional<double> avvikelse;
};
Flodesbalanssumma Summa(const std::vector<Flodesbalansrad>& rader);

// A deviation as the listings write it: one decimal and a point, "-" when
// there is none.
std::string AvvikelseText(const std::optional<double>& avvikelse);

// The material list grouped for reading: the items of each kind in the
// order the kinds first appear in the file, items of quantity 0 left out;
// sizes sorted by their numbers (a rectangular size written with its
// larger side first: "800*1600" as entered is "1600*800", and "500*1200"
// sorts before "1800*1000"), equal items added up. Then, from the sections
// themselves (the material file is left as the calculation wrote it), the
// bends per size and angle: per-angle counts when the project counts bends
// in detail, else the 90-degree equivalents of the bend fields. Each group
// carries its total when its items share one unit.
struct Materialrad {
  std::string benamning;  // "160", "1600*800 -50", "160 45°", "600*300 hård 90°"
  double mangd = 0;
  std::string enhet;
};
struct Materialgrupp {
  std::string typ;
  std::vector<Materialrad> rader;
  std::optional<double> summa;  // when every row has the same unit
  std::string enhet;
};
inline constexpr const char* kBojgrupp = "Böjar";
std::vector<Materialgrupp> Materialgrupper(const std::vector<Materialpost>& poster,
                                           const Sektionsfil& sektioner, const Allmanpost& a);

// ---- The listings as grids of text cells, heads and rows together, for the
// review grids, the reports and the command-line listing alike. A grid view
// (a table model) shows Cell(rad, kolumn) for rad < AntalRader(); the first
// AntalRubrikrader() rows are fixed head rows.
//
// Section listings: three head rows; each section takes two rows, the top
// row with its values and the bottom row with notes (empty when it has
// none). The full listing ends with one empty row; the listing of the
// dimensioning path does not. Flow balance: two head rows and one row per
// terminal section.
//
// Cells are fixed(N) with a point, or whole numbers (halves to even); flows
// are shown in the display unit (l/s, or m3/h = l/s x 3.6 rounded after the
// conversion). The grids never swap the point for the system's separator;
// reports do that themselves.

enum class Listningsslag { Indata, Resultat, Flodesbalans };

struct Listning {
  Listningsslag slag = Listningsslag::Indata;
  int kolumner = 0;
  std::vector<std::vector<std::string>> rubriker;  // head rows, `kolumner` cells each
  std::vector<std::vector<std::string>> rader;     // body rows, `kolumner` cells each
  // Per body row: the record index of the section it belongs to (top and
  // bottom row of a section alike, the terminal of a flow-balance row); 0
  // for the closing empty row.
  std::vector<int> index;

  int AntalRubrikrader() const { return static_cast<int>(rubriker.size()); }
  int AntalRader() const { return static_cast<int>(rubriker.size() + rader.size()); }
  // The cell of a grid row (head rows first); an empty text outside the grid.
  const std::string& Cell(int rad, int kolumn) const;
};

// The grid rows of section k (1, 2, ...) of a section listing: top row
// 2k + 1, bottom row 2k + 2.
constexpr int ToppRad(int k) { return 2 * k + 1; }

// Whether a section label ("StartNr - SlutNr") is wider than the first
// column allows; such a label is split: "StartNr -" on the top row and
// "- SlutNr" on the bottom row. The window measures with the grid's font;
// without a test labels are never split.
using ForBredEtikett = std::function<bool(std::string_view etikett)>;

// The head rows of each listing; `m3h` chooses the flow unit.
std::vector<std::vector<std::string>> IndataRubriker(bool m3h);
std::vector<std::vector<std::string>> ResultatRubriker(bool m3h);
std::vector<std::vector<std::string>> FlodesbalansRubriker(bool m3h);

// The input listing (12 columns; the last, hidden on screen, holds the
// section's record index on its top row) and the result listing (11
// columns) of sections 1..N, or of the dimensioning path from record
// `dimVagStart` when it is above 0. `flodesanpassad`: a listing of the
// flow-adapted file, whose damper notes need a positive MaxStryp too.
// `decimalPunkt` only decides how a section's roughness is compared with
// the general default texts.
Listning IndataListning(const Sektionsfil& s, const Allmanpost& a, bool m3h, bool decimalPunkt,
                        int dimVagStart = 0, const ForBredEtikett& forBred = {});
Listning ResultatListning(const Sektionsfil& s, const Allmanpost& a, bool m3h, bool flodesanpassad,
                          bool decimalPunkt, int dimVagStart = 0,
                          const ForBredEtikett& forBred = {});
// The flow balance per terminal (4 columns); the deviation with one decimal,
// "-" when it cannot be computed (designed flow 0).
Listning FlodesbalansListning(const std::vector<Flodesbalansrad>& rader, bool m3h);

}  // namespace duktron
