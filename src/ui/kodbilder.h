#pragma once
// Pictures of the fittings behind the transition codes, drawn here: a duct
// piece per code button, with the air arrows of the side of the fan it
// stands on. On the pressure side air leaves the fan, so at a branch it
// divides; on the suction side it flows towards the fan, so branches join.
#include <QPixmap>

namespace duktron::ui {

// Button 0..6: no loss, straight through, branch, distribution, branch at
// an angle, enlargement or reduction, a fixed loss. `sugsida`: arrows of the
// suction side.
QPixmap Kodbild(int knapp, bool sugsida, int storlek);

}  // namespace duktron::ui
