#pragma once
// The network schematic on a page surface: the drawing of a Natschema as
// lines, marks and texts measured in the surface's own pixels, printed over
// as many pages as it needs or fitted to one, or drawn whole on a surface of
// one page (an SVG file). The window draws the same picture at its zoom.
//
// Every text lies inside one row and belongs to one column band: a
// section's texts and the mark and label of a terminal belong to the
// section's band, so the pages are cut only along band and row edges and a
// terminal's label is printed with its section, never alone. A page cut
// from a larger drawing says where the drawing goes on ("forts. sida N" at
// its edges), and an overview page maps the pages onto the whole.
#include <cstdint>
#include <string>
#include <vector>

#include "calc/natschema.h"
#include "data/filer.h"
#include "reports/canvas.h"
#include "reports/utskrift.h"

namespace duktron::rapport {

inline constexpr std::uint32_t kTryckfarg = 0x505050;  // pressures, set apart from the labels
// The marks of the design checks: a warning, and a note.
inline constexpr std::uint32_t kVarningsfarg = 0xC06000;
inline constexpr std::uint32_t kNoteringsfarg = 0x707070;
// The text size below which the drawing fitted to one page is said to be
// hard to read, points.
inline constexpr double kLasbarStorlek = 5.0;

struct Schemaruta {
  int x = 0, y = 0, bredd = 0, hojd = 0;
  bool Skar(const Schemaruta& o) const {
    return x < o.x + o.bredd && o.x < x + bredd && y < o.y + o.hojd && o.y < y + hojd;
  }
  bool Innehaller(int px, int py) const {
    return px >= x && px < x + bredd && py >= y && py < y + hojd;
  }
};

struct Schemabild {
  struct Streck {
    int x1, y1, x2, y2, bredd;
    std::uint32_t farg;
    int band = -1;  // a section's line and its join belong to its band
  };
  struct Text {
    int x, y, bredd, hojd;  // top left corner and measured size
    std::string text;
    std::uint32_t farg;
    int band = -1;  // the band it belongs to; -1: printed wherever it lies
  };
  struct Prick {
    int x, y, radie, bredd;
    bool fylld;
    std::uint32_t farg;
    int band = -1;
  };

  int bredd = 0, hojd = 0;
  int textstorlek = 0;  // the points the texts were measured at
  int radhojd = 0;
  // How far a line or a mark on a band's edge reaches into the next band.
  int marginal = 0;
  // Edges of the column bands, left to right: band 0 (the fans) runs from
  // kanter[0] to kanter[1], the sections at a fan from kanter[1] to
  // kanter[2], and so on; the last band holds the marks of the deepest
  // terminals.
  std::vector<int> kanter;
  std::vector<Streck> streck;
  std::vector<Text> texter;
  std::vector<Prick> prickar;
  // Per section of the Natschema, in its order: its band on its row, where
  // a click finds it and a search centres it.
  std::vector<Schemaruta> sektioner;

  int Linje(int rad) const { return rad * radhojd + radhojd / 2; }  // y of a row's line
  Schemaruta Allt() const { return {0, 0, bredd, hojd}; }
};

// The picture of a network in the canvas's pixels, its texts measured in
// the font set on the canvas (its size is kept in `textstorlek`).
// `visaTryck` writes the total pressure at every node.
Schemabild BildAvSchema(const Natschema& n, const Canvas& matt, bool visaTryck);

// Draws what of the picture lies in `ruta`, its top left corner moved to
// (x, y), clipped to the rectangle. Lines and marks on its left and right
// edges are drawn whole: they reach b.marginal beyond them. With a band
// range, texts and marks that belong to a band are drawn only when their
// band is in it, and lines only when their band is in it or is the next
// (the lines that go on beyond the right edge).
void RitaBild(Canvas& c, const Schemabild& b, const Schemaruta& ruta, int x, int y,
              int bandFran = -1, int bandTill = -1);

// The drawing of a project's network (its flow-adapted one when
// `val.flodesanpassad`) with the verdicts of the design checks on the
// sections of the designed network (Schemasektion::varning).
Natschema NatschemaMedVarningar(const Projektbild& bild, const Schemaval& val);

// The printed schematic of a project's snapshot, of its flow-adapted network
// when `flodesanpassad`: the page frame on every page, the drawing's legend,
// where the page lies in the drawing and the notes, and the drawing, spread
// over pages (after an overview page when there are several) or, with
// val.SchemaEnSida, scaled to fit one; the outcome says when its text is
// then below kLasbarStorlek.
Rapportutfall SkrivSchema(Canvas& c, const Projektbild& bild, const Utskriftsval& val,
                          bool flodesanpassad);

// The whole schematic on a surface of one page: measured first (the
// surface's size must be known before it is begun), then drawn.
struct Helschema {
  Natschema natet;
  Sidtexter texter;
  Schemabild bild;
  int huvudhojd = 0;
  int kant = 0;  // blank border round head and drawing
  int bredd = 0, hojd = 0;
};
Helschema MattHelschema(Canvas& c, const Projektbild& bild, const Utskriftsval& val,
                        bool flodesanpassad);
void RitaHelschema(Canvas& c, const Helschema& h, const Projekt& p, const Utskriftsval& val);

}  // namespace duktron::rapport
