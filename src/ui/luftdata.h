#pragma once
// Air properties from the air temperature. The calculation will own this
// relation; until it offers it, the general page computes it here.

namespace duktron::ui {

struct Luftdata {
  double densitet;    // kg/m3
  double viskositet;  // kinematic, m2/s
};

// Air at t °C:
//   rho = 273 / (273 + t) * 1.29              [kg/m3]
//   nu  = (0.09000001 * t + 13.3) * 0.000001  [m2/s]
// 20 °C gives 1.2019 kg/m3 and 1.5100000e-5 m2/s (shown 1.20 and 1.510).
Luftdata LuftDataVid(double t);

}  // namespace duktron::ui
