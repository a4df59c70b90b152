#include "reports/qt/qtschema.h"

#include <QBuffer>
#include <QSvgGenerator>

#include "data/fel.h"
#include "data/utfil.h"
#include "reports/qt/qtcanvas.h"
#include "reports/schema.h"

namespace duktron::rapport {

// Pixels per inch of the SVG's user units, as a browser shows them.
constexpr int kSvgUpplosning = 96;

void SkrivSchemaSvg(const std::filesystem::path& fil, const Projektbild& bild,
                    const Utskriftsval& val, bool kbl) {
  KravUtskriftsmal(fil);  // before anything is drawn
  QByteArray bytes;
  {
    QBuffer ut(&bytes);
    ut.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&ut);
    svg.setResolution(kSvgUpplosning);
    svg.setDescription(QStringLiteral("DUKTRON"));
    // A provisional size, so that the surface has a resolution to measure by.
    svg.setSize(QSize(1000, 1000));
    QtCanvas canvas(svg, [&svg](const QString& titel) { svg.setTitle(titel); });
    // The size must be known before the drawing begins: measure first.
    const Helschema h = MattHelschema(canvas, bild, val, kbl);
    svg.setSize(QSize(h.bredd, h.hojd));
    svg.setViewBox(QRect(0, 0, h.bredd, h.hojd));
    RitaHelschema(canvas, h, bild.projekt, val);
  }
  if (bytes.isEmpty()) throw IOFel("Filen " + fil.string() + " kunde inte skrivas: SVG-filen blev tom.");
  SkrivUtfil(fil, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

}  // namespace duktron::rapport
