#pragma once
// What every printed page must hold to, read off the recording surface:
// no two texts overprint each other, and nothing comes nearer the paper's
// edge than 15 mm.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/text1252.h"
#include "stod/inspelningscanvas.h"

namespace duktron::test {

// A text's box as the recording surface measures it: its characters'
// widths, and a line of 0.4 mm per point (the reports' line height), both
// at the scale it was drawn at.
struct Textruta {
  int sida;
  double x0, y0, x1, y1;
  std::string text;
};

inline std::vector<Textruta> Textrutor(const Inspelningscanvas& c) {
  const double s = c.BreddPx() / c.BreddMm();
  std::vector<Textruta> ut;
  for (const auto& t : c.texter) {
    const double bredd = static_cast<double>(AntalTecken(t.text)) * t.storlek * c.teckenbredd;
    const double hojd = std::nearbyint(t.storlek * 0.4 * s);
    ut.push_back({t.sida, t.x * t.skala, t.y * t.skala, (t.x + bredd) * t.skala,
                  (t.y + hojd) * t.skala, t.text});
  }
  return ut;
}

// The pairs of texts of one page whose boxes overlap, as "a | b" (at most
// `hogst` of them).
inline std::vector<std::string> Overlapp(const Inspelningscanvas& c, std::size_t hogst = 10) {
  std::vector<Textruta> r = Textrutor(c);
  std::sort(r.begin(), r.end(), [](const Textruta& a, const Textruta& b) {
    return a.sida != b.sida ? a.sida < b.sida : a.y0 < b.y0;
  });
  std::vector<std::string> ut;
  for (std::size_t i = 0; i < r.size() && ut.size() < hogst; ++i)
    for (std::size_t j = i + 1; j < r.size() && r[j].sida == r[i].sida && r[j].y0 < r[i].y1; ++j)
      if (r[j].x0 < r[i].x1 && r[i].x0 < r[j].x1 && ut.size() < hogst)
        ut.push_back("sida " + std::to_string(r[i].sida) + ": " + r[i].text + " | " + r[j].text);
  return ut;
}

// Texts closer than 15 mm to the paper's edge, the printable area lying
// inside the surface's border (at most `hogst` of them).
inline std::vector<std::string> UtanforMarginal(const Inspelningscanvas& c,
                                                std::size_t hogst = 10) {
  const double s = c.BreddPx() / c.BreddMm();
  const double v = (15 - c.kanter.vanster) * s - 1, o = (15 - c.kanter.topp) * s - 1;
  const double h = c.BreddPx() - (15 - c.kanter.hoger) * s + 1;
  const double u = c.HojdPx() - (15 - c.kanter.botten) * s + 1;
  std::vector<std::string> ut;
  for (const auto& r : Textrutor(c))
    if ((r.x0 < v || r.y0 < o || r.x1 > h || r.y1 > u) && ut.size() < hogst)
      ut.push_back("sida " + std::to_string(r.sida) + ": " + r.text);
  return ut;
}

// Both checks at once, with what failed in the message.
inline void LasbarSida(const Inspelningscanvas& c, const std::string& vad) {
  for (const auto& f : Overlapp(c)) ADD_FAILURE() << vad << ": överlappar: " << f;
  for (const auto& f : UtanforMarginal(c)) ADD_FAILURE() << vad << ": för nära kanten: " << f;
}

}  // namespace duktron::test
