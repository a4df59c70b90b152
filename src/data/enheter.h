#pragma once
// Units shown on screen and paper. Flows are always held in l/s; a project
// that shows m3/h multiplies by this factor where it shows them and divides
// where it reads them.
namespace duktron {

// 1 l/s = 3.6 m3/h.
inline constexpr double kM3hPerLs = 3.6;

// A flow in l/s as shown: in m3/h when `m3h`.
constexpr double VisatFlode(double ls, bool m3h) { return m3h ? ls * kM3hPerLs : ls; }
// A flow as shown back to l/s.
constexpr double FlodeILs(double visat, bool m3h) { return m3h ? visat / kM3hPerLs : visat; }

// The kinematic viscosity is shown in m2/s x 1E5 (15.1 for 0.0000151 m2/s).
inline constexpr double kViskositetSkala = 100000.0;

}  // namespace duktron
