#pragma once
// The schematic as an SVG file: the whole drawing on one surface, its texts
// as text elements, so that the file can be searched and edited further.
#include <filesystem>

#include "data/filer.h"
#include "reports/utskrift.h"

namespace duktron::rapport {

// Refuses the targets SkrivPdf refuses, draws the whole file in memory and
// writes it as SkrivPdf does. Throws IOFel naming the file.
void SkrivSchemaSvg(const std::filesystem::path& fil, const Projektbild& bild, const Utskriftsval& val,
                    bool flodesanpassad);

}  // namespace duktron::rapport
