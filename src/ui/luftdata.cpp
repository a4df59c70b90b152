/*
 * Computes air density and kinematic viscosity from the air temperature.
 */
#include "ui/luftdata.h"

namespace duktron::ui {

Luftdata LuftDataVid(double t) {
  return {273.0 / (273.0 + t) * 1.29, (0.09000001 * t + 13.3) * 0.000001};
}

}  // namespace duktron::ui
