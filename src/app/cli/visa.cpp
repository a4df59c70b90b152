// show: the result listing of a project, as text or JSON.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>

#include "calc/realflow.h"
#include "data/falttabell.h"
#include "data/fel.h"
#include "data/listning.h"
#include "data/taltext.h"
#include "data/text1252.h"
#include "kommandon.h"

using namespace duktron;
using json = nlohmann::ordered_json;

namespace cli {

namespace {

// Columns padded by characters, not UTF-8 bytes.
void SkrivTabell(const std::vector<std::vector<std::string>>& rader) {
  std::vector<std::size_t> bredd;
  for (const auto& r : rader)
    for (std::size_t c = 0; c < r.size(); ++c) {
      if (bredd.size() <= c) bredd.resize(c + 1, 0);
      bredd[c] = std::max(bredd[c], AntalTecken(r[c]));
    }
  for (const auto& r : rader) {
    std::string rad;
    for (std::size_t c = 0; c < r.size(); ++c) {
      rad += r[c];
      if (c + 1 < r.size()) rad += std::string(bredd[c] - AntalTecken(r[c]) + 2, ' ');
    }
    while (!rad.empty() && rad.back() == ' ') rad.pop_back();
    std::cout << rad << "\n";
  }
}

// A stored float for JSON: the shortest decimal that reads back as the
// same float (0.025, not the 0.02500000037252903 of its double). NaN and
// infinity have no JSON form.
json Tal(float v) {
  if (!std::isfinite(v)) return nullptr;
  char buf[32];
  const auto slut = std::to_chars(buf, buf + sizeof buf, v).ptr;
  double d = 0;
  std::from_chars(buf, slut, d);
  return d;
}

// Every field of a record by its name, as the field table describes it:
// texts as strings, whole numbers as integers, decimals as stored, flags as
// booleans.
template <class Post>
void FaltJson(const Post& p, json& j) {
  for (const auto& f : Falten<Post>()) {
    switch (f.slag) {
      case Faltslag::Text: j[f.namn] = f.Text(p); break;
      case Faltslag::Heltal: j[f.namn] = static_cast<long long>(f.Tal(p)); break;
      case Faltslag::Decimal: j[f.namn] = Tal(p.*(f.f32)); break;
      case Faltslag::Flagga: j[f.namn] = f.Tal(p) == 1; break;
    }
  }
}

json SektionJson(const Sektionspost& s, int index) {
  json j{{"index", index}};
  FaltJson(s, j);
  return j;
}

json AllmanJson(const Allmanpost& a) {
  json j = json::object();
  FaltJson(a, j);
  return j;
}

std::string Systemnamn(const Allmanpost& a) {
  if (a.SystemTyp == 'T') return "Tilluft";
  if (a.SystemTyp == 'F') return "Frånluft";
  return "system ej valt";
}

// The flow balance of the project's section file against the flow-adapted
// sections; a flow-adapted file that does not belong is named.
std::vector<Flodesbalansrad> Balans(const Projekt& p, const Sektionsfil& kbl, bool m3h) {
  const Sektionsfil kd2 = LasSektionsfil(p.Sektioner());
  try {
    return Flodesbalans(kd2, kbl, m3h);
  } catch (const IOFel& e) {
    throw IOFel("Filen " + p.Flodesanpassad().string() + " hör inte till " +
                p.Sektioner().string() + ": " + e.what());
  }
}

}  // namespace

// A listing as the grid shows it: the head rows, then every row that holds
// something (a section's bottom row only when it carries a note).
void SkrivListning(const Listning& l, int kolumner) {
  std::vector<std::vector<std::string>> t;
  auto lagg = [&](const std::vector<std::string>& rad) {
    t.emplace_back(rad.begin(), rad.begin() + std::min<std::ptrdiff_t>(kolumner, std::ssize(rad)));
  };
  for (const auto& r : l.rubriker) lagg(r);
  for (const auto& r : l.rader)
    if (std::any_of(r.begin(), r.end(), [](const std::string& c) { return !c.empty(); })) lagg(r);
  SkrivTabell(t);
}

void SkrivFlodesbalans(const std::vector<Flodesbalansrad>& rader, bool m3h) {
  const Listning l = FlodesbalansListning(rader, m3h);
  SkrivListning(l, l.kolumner);
}

void SkrivResultat(const Projekt& p, bool flodesanpassad) {
  const Allmanpost a = LasProjektetsAllman(p);
  const Sektionsfil s = LasSektionsfil(flodesanpassad ? p.Flodesanpassad() : p.Sektioner());
  const bool m3h = a.EnhetLs != 1;
  const std::string enhet = Enhetstext(m3h);

  std::cout << (a.Anl.empty() ? p.FilBas.filename().string() : a.Anl);
  if (!a.Anl1.empty()) std::cout << " / " << a.Anl1;
  std::cout << " (" << Systemnamn(a) << (flodesanpassad ? ", flödesanpassat nät" : "") << ")\n";
  if (a.BerKlar != 1)
    std::cout << "Beräkning ej utförd efter ändrade indata\nUtskrift felaktig\n";

  const Listning l = ResultatListning(s, a, m3h, flodesanpassad, true);
  SkrivListning(l, l.kolumner);

  if (s.size() < 2) return;
  const Sektionspost& sista = s.back();
  const double laeck = m3h ? a.Laeckage * 3.6 : a.Laeckage;
  std::cout << "\n";
  SkrivTabell({
      {"Flöde vid fläkt:", FlodesText(sista.BerFlode, m3h) + " " + enhet},
      {"Tryck vid fläkt:", Hel(sista.Totaltryck) + " Pa"},
      {"Styrt sluttryck:", Kortform(a.SlutTryck) + " Pa"},
      {"Läckluft:", Fast(laeck, 0) + " " + enhet},
      {"Dimensionerande sträcka:", flodesanpassad ? a.DimVagBl : a.DimVag},
      {"Kanalyta cirkulär:", Fast(a.YtaCirk, 1) + " m2"},
      {"Kanalyta rektangulär:", Fast(a.YtaRekt, 1) + " m2"},
  });
  if (flodesanpassad) {
    std::cout << "\nFlödesbalans per don\n";
    SkrivFlodesbalans(Balans(p, s, m3h), m3h);
  }
}

namespace {

void SkrivMaterial(const Projekt& p, bool somJson) {
  if (!fs::exists(p.Material()))
    throw Indatafel{"Finns ingen materialfil. Kör beräkning först (" + p.Material().string() +
                    ")."};
  const auto poster = LasPoster<Materialpost>(p.Material());
  if (!somJson) {
    std::vector<std::vector<std::string>> t;
    for (const auto& r : MaterialRader(poster)) t.push_back({r[0], r[1]});
    SkrivTabell(t);
    return;
  }
  // The items as the list shows them: those of quantity 0 are the unused
  // members of a standard series.
  json lista = json::array();
  for (const auto& m : poster)
    if (m.Mangd != 0.0f)
      lista.push_back(json{{"Typ", m.Typ}, {"Benamning", m.Benamning}, {"Mangd", Tal(m.Mangd)},
                           {"Enhet", m.Enhet}});
  std::cout << json{{"material", std::move(lista)}}.dump(2) << "\n";
}

}  // namespace

int Visa(const Argument& arg) {
  const std::string anv = Anvandning("show");
  const auto t = Tolka(arg, {}, {"--kbl", "--json", "--material"}, anv);
  if (t.lage.size() != 1) throw Anvandningsfel{anv};
  const bool kbl = t.Har("--kbl");
  const bool material = t.Har("--material");
  if (kbl && material) throw Anvandningsfel{"--kbl och --material går inte att kombinera.\n" + anv};
  const auto projekt = ProjektFran(t.lage[0]);
  const Projektlas las(projekt);  // reads one whole commit, never half of one
  // Results of an earlier input would be read as this input's.
  if (LasProjektetsAllman(projekt).BerKlar != 1)
    throw Indatafel{"Beräkning ej utförd efter ändrade indata: " + projekt.FilBas.string() +
                    " har inga giltiga resultat att visa. Beräkna projektet först "
                    "(duktron-cli calc)."};
  if (material) {
    SkrivMaterial(projekt, t.Har("--json"));
    return kOk;
  }
  if (kbl && !fs::exists(projekt.Flodesanpassad()))
    throw Indatafel{"Finns ingen fil för flödesbalans. Kör flödesanpassning först (" +
                    projekt.Flodesanpassad().string() + ")."};
  if (!t.Har("--json")) {
    SkrivResultat(projekt, kbl);
    return kOk;
  }
  const Allmanpost a = LasProjektetsAllman(projekt);
  const Sektionsfil s = LasSektionsfil(kbl ? projekt.Flodesanpassad() : projekt.Sektioner());
  const bool m3h = a.EnhetLs != 1;
  json ut;
  ut["projekt"] = AllmanJson(a);
  ut["flodesanpassad"] = kbl;
  ut["enhet"] = Enhetstext(m3h);
  ut["resultatGiltigt"] = a.BerKlar == 1;
  json sek = json::array();
  for (int k = 1; k < static_cast<int>(s.size()); ++k) {
    json j = SektionJson(s[static_cast<std::size_t>(k)], k);
    const auto r = ResultatRad(s, k, a, m3h, kbl, true);
    j["visat"] = json{{"etikett", r.etikett},   {"dimensionNot", r.dimNot},
                      {"flode", r.flode},       {"hast", r.hast},
                      {"stotmotst", r.stotmotst}, {"r", r.r},
                      {"kanaltryck", r.kanaltryck}, {"specmotst", r.specmotst},
                      {"totaltryck", r.totaltryck}, {"stryp", r.stryp},
                      {"strypStatus", r.strypStatus}, {"strypOmrade", r.strypOmrade}};
    sek.push_back(std::move(j));
  }
  ut["sektioner"] = std::move(sek);
  if (s.size() >= 2) {
    const Sektionspost& sista = s.back();
    ut["summering"] = json{{"flodeVidFlakt", Tal(sista.BerFlode)},
                           {"tryckVidFlakt", Tal(sista.Totaltryck)},
                           {"slutTryck", Tal(a.SlutTryck)},
                           {"laeckage", Tal(a.Laeckage)},
                           {"dimVag", kbl ? a.DimVagBl : a.DimVag},
                           {"ytaCirk", Tal(a.YtaCirk)},
                           {"ytaRekt", Tal(a.YtaRekt)}};
  }
  if (kbl) {
    json fb = json::array();
    for (const auto& r : Balans(projekt, s, m3h))
      fb.push_back(json{{"StartNr", r.StartNr},
                        {"projekterat", r.projekterat},
                        {"beraknat", r.beraknat},
                        {"avvikelseProcent", r.avvikelse ? json(*r.avvikelse) : json()}});
    ut["flodesbalans"] = std::move(fb);
  }
  std::cout << ut.dump(2) << "\n";
  return kOk;
}

}  // namespace cli
