#include "reports/qt/qtschema.h"

#include <QSaveFile>
#include <QSvgGenerator>

#include "data/fel.h"
#include "reports/qt/qtcanvas.h"
#include "reports/schema.h"

namespace duktron::rapport {

// Pixels per inch of the SVG's user units, as a browser shows them.
constexpr int kSvgUpplosning = 96;

void SkrivSchemaSvg(const std::filesystem::path& fil, const Projektbild& bild,
                    const Utskriftsval& val, bool kbl) {
  const QString namn = QString::fromStdString(fil.string());
  QSaveFile ut(namn);
  if (!ut.open(QIODevice::WriteOnly))
    throw IOFel("Filen " + fil.string() + " kan inte skrivas: " + ut.errorString().toStdString());
  {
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
  if (!ut.commit())
    throw IOFel("Filen " + fil.string() + " kunde inte skrivas: " + ut.errorString().toStdString());
}

}  // namespace duktron::rapport
