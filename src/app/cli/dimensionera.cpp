// size: a proposed size for every section that is not locked, from the
// network's flows, and with --apply the proposal written in one step.
//
// The method, target, limits and series given here are for this run only;
// the project's own choices are `set` keys (DimMetod, DimMalR, ...), so
// that a trial with other values never changes what the project keeps.
// Locked sections are the project's: --lock and --unlock store them.
#include <algorithm>
#include <iostream>
#include <nlohmann/json.hpp>

#include "actions/dimensionering_atgard.h"
#include "actions/projektandring.h"
#include "actions/projektinstallningar.h"
#include "actions/projektlager.h"
#include "data/falttabell.h"
#include "data/listning.h"
#include "data/taltext.h"
#include "data/text1252.h"
#include "kommandon.h"

using namespace duktron;
using json = nlohmann::ordered_json;

namespace cli {

namespace {

// The options that stand for a settings key, and the key.
struct Valnyckel {
  // The command-line option, such as "--target".
  const char* val;
  // The settings key SattInstallning receives for that option.
  const char* nyckel;
};
// Serves both to register these as value options for Tolka and to route each given value to its
// settings key.
constexpr Valnyckel kValnycklar[] = {
    {"--method", "DimMetod"},
    {"--target", "DimMalR"},
    {"--vmax-main", "VmaxHuvud"},
    {"--vmax-branch", "VmaxFordelning"},
    {"--vmax-terminal", "VmaxAnslutning"},
    {"--series", "DimSerie"},
    {"--fixed-height", "DimFastHojd"},
    {"--aspect", "DimSidforhallande"},
};

// A start number to lock or unlock, as the section file could hold it.
std::string Startnummer(const std::string& val, const std::string& v) {
  // The length limit is the capacity of the StartNr field; an empty number, control characters or
  // overlong text are refused.
  const std::size_t kapacitet = FaltFor(&Sektionspost::StartNr).kapacitet;
  if (v.empty() || HarStyrtecken(v) || AntalTecken(v) > kapacitet)
    throw Anvandningsfel{val + ": ange en sträckas startnr (högst " + std::to_string(kapacitet) +
                         " tecken), inte '" + v + "'."};
  return v;
}

// Joins with ", " and gives an empty string for an empty list.
std::string Lista(const std::vector<std::string>& nr) {
  std::string t;
  for (const auto& n : nr) t += (t.empty() ? "" : ", ") + n;
  return t;
}

// Stores the locks asked for; a start number no section has is refused,
// and nothing is stored then.
void AndraLasningar(const Projekt& p, const std::vector<std::pair<std::string, bool>>& andringar) {
  // Only lock requests are checked against the sections, so unlocking a number no section has is
  // accepted; the search skips the section file's first record.
  const Sektionsfil s = Projektlager::LasSektioner(p);
  for (const auto& andring : andringar) {
    if (!andring.second) continue;
    const std::string& nr = andring.first;
    if (std::none_of(s.begin() + 1, s.end(),
                     [&](const Sektionspost& k) { return k.StartNr == nr; }))
      throw Indatafel{"Ingen sträcka i " + p.Sektioner().string() + " har startnr " + nr +
                      "; inget låstes."};
  }
  // The changes apply in the order given: a lock adds the number only if it is absent, so no
  // duplicates arise, and an unlock removes it if present. For example, "--lock A --unlock A"
  // leaves A unlocked.
  AndraProjekt(p, [&](Allmanpost&, Projektinstallningar& in) {
    auto& lasta = in.lastaSektioner;
    for (const auto& [nr, las] : andringar) {
      const auto it = std::find(lasta.begin(), lasta.end(), nr);
      if (las && it == lasta.end()) lasta.push_back(nr);
      if (!las && it != lasta.end()) lasta.erase(it);
    }
  });
}

// The member pointer picks which value to format, and absent values show as "-".
std::string Tal(const std::optional<Sektionsvarden>& v, float Sektionsvarden::*falt, int d) {
  return v ? Fast((*v).*falt, d) : "-";
}
std::string Tryckfall(const std::optional<Sektionsvarden>& v) {
  // "-" when there are no values at all or no section pressure drop.
  return v && v->strackmotst ? Fast(*v->strackmotst, 1) : "-";
}

std::string Anmarkning(const Forslagsrad& r) {
  std::vector<std::string> a;
  if (r.last) a.push_back("låst");
  if (r.utanforSerien) a.push_back("utanför serien");
  if (r.hoppadOver) a.push_back("ingen storlek passar");
  // The recovery note appears only for rows marked stam.
  if (r.stam) a.push_back(r.atervinningTacker ? "återvinning räcker" : "återvinning räcker ej");
  return Lista(a);
}

void SkrivForslag(const Dimensioneringsforslag& f, bool m3h) {
  // Three header rows, naming the columns, "now/after" and units, come before the data rows.
  std::vector<std::vector<std::string>> t{
      {"Nr", "Sträcka", "Flöde", "Dimension", "", "Hast", "", "R", "", "Tryckfall", "", "Anm."},
      {"", "", "", "nu", "förslag", "nu", "efter", "nu", "efter", "nu", "efter", ""},
      {"", "", Enhetstext(m3h), "", "", "m/s", "m/s", "Pa/m", "Pa/m", "Pa", "Pa", ""}};
  for (const Forslagsrad& r : f.rader)
    t.push_back({std::to_string(r.index), r.startNr + " - " + r.slutNr, FlodesText(r.flode, m3h),
                 r.dimensionFore.empty() ? "-" : r.dimensionFore, r.dimensionForslag,
                 Tal(r.fore, &Sektionsvarden::hast, 2), Tal(r.efter, &Sektionsvarden::hast, 2),
                 Tal(r.fore, &Sektionsvarden::rVarde, 2), Tal(r.efter, &Sektionsvarden::rVarde, 2),
                 Tryckfall(r.fore), Tryckfall(r.efter), Anmarkning(r)});
  // A column of notes only when some row has one.
  if (std::all_of(t.begin() + 3, t.end(), [](const auto& rad) { return rad.back().empty(); }))
    for (auto& rad : t) rad.pop_back();
  SkrivTabell(t);
  auto natet = [](const std::optional<Natvarden>& n) -> std::string {
    // Missing network values mean the fan pressure could not be computed for that state.
    if (!n) return "kan inte beräknas";
    return Hel(n->flakttryck) + " Pa (dimensionerande sträcka " + n->dimVag + ")";
  };
  std::cout << "\n";
  SkrivTabell(
      {{"Tryck vid fläkt nu:", natet(f.fore)}, {"Tryck vid fläkt med förslaget:", natet(f.efter)}});
}

json VardenJson(const std::optional<Sektionsvarden>& v) {
  // Absent values become JSON null, and so does a missing strackmotst inside present values.
  if (!v) return nullptr;
  return json{{"hast", Kortast(v->hast)},
              {"rVarde", Kortast(v->rVarde)},
              {"strackmotst", v->strackmotst ? json(Kortast(*v->strackmotst)) : json()}};
}

json NatJson(const std::optional<Natvarden>& n) {
  if (!n) return nullptr;
  return json{{"flakttryck", Kortast(n->flakttryck)}, {"dimVag", n->dimVag}};
}

json ValJson(const Dimensioneringsval& v) {
  // Any form other than circular or rectangular is written as "behall".
  const char* form = v.form == Kanalform::Cirkular      ? "cirkular"
                     : v.form == Kanalform::Rektangular ? "rektangular"
                                                        : "behall";
  return json{{"metod", Metodnamn(v.metod)},
              {"malR", v.malR},
              {"vmaxHuvud", v.vmaxHuvud},
              {"vmaxFordelning", v.vmaxFordelning},
              {"vmaxAnslutning", v.vmaxAnslutning},
              {"serie", v.tillaggsserie ? "all" : "main"},
              {"form", form},
              {"fastHojd", v.fastHojd},
              {"sidforhallande", v.sidforhallande},
              {"lasta", v.lasta}};
}

json ForslagJson(const Dimensioneringsforslag& f) {
  json rader = json::array();
  for (const Forslagsrad& r : f.rader)
    rader.push_back(json{{"index", r.index},
                         {"StartNr", r.startNr},
                         {"SlutNr", r.slutNr},
                         {"niva", Nivanamn(r.niva)},
                         {"flode", Kortast(r.flode)},
                         {"dimensionFore", r.dimensionFore},
                         {"dimensionForslag", r.dimensionForslag},
                         {"last", r.last},
                         {"andrad", r.andrad},
                         {"utanforSerien", r.utanforSerien},
                         {"hoppadOver", r.hoppadOver},
                         {"stam", r.stam},
                         {"atervinningTacker", r.atervinningTacker},
                         {"fore", VardenJson(r.fore)},
                         {"efter", VardenJson(r.efter)}});
  return rader;
}

}  // namespace

int Dimensionera(const Argument& arg) {
  const std::string anv = Anvandning("size");
  // --lock and --unlock are value options besides those in kValnycklar, and each of them may be
  // repeated.
  std::vector<std::string> medVarde{"--lock", "--unlock"};
  for (const auto& v : kValnycklar) medVarde.push_back(v.val);
  const auto t = Tolka(arg, medVarde, {"--rectangular", "--circular", "--apply", "--json"}, anv);
  if (t.lage.size() != 1) throw Anvandningsfel{anv};
  if (t.Har("--rectangular") && t.Har("--circular"))
    throw Anvandningsfel{"--rectangular och --circular går inte att kombinera.\n" + anv};
  const auto projekt = ProjektFran(t.lage[0]);

  // Every option is checked before the project is read. The sizing options
  // go onto a copy of the settings that is never stored.
  std::vector<std::pair<std::string, std::string>> tillfalliga;
  std::vector<std::pair<std::string, bool>> lasningar;
  for (const auto& [namn, varde] : t.val) {
    // Start numbers are checked here, before the project is read; the lock flag is true for --lock
    // and false for --unlock.
    if (namn == "--lock" || namn == "--unlock")
      lasningar.emplace_back(Startnummer(namn, varde), namn == "--lock");
    for (const auto& v : kValnycklar)
      if (namn == v.val) tillfalliga.emplace_back(namn, varde);
  }
  // Applies the run-only options to whatever settings it is given; it is used twice, first on an
  // empty scratch copy to check the values and then on the settings read from the project.
  auto tillampa = [&](Projektinstallningar& in) {
    for (const auto& [namn, varde] : tillfalliga)
      for (const auto& v : kValnycklar)
        if (namn == v.val) SattInstallning(in, v.nyckel, varde, namn);
    if (t.Har("--rectangular")) SattInstallning(in, "DimForm", "rektangular");
    if (t.Har("--circular")) SattInstallning(in, "DimForm", "cirkular");
  };
  {
    Projektinstallningar prov;
    tillampa(prov);
  }

  // Locks are stored before the settings are read, so a lock given in this run already counts in
  // this run's proposal.
  if (!lasningar.empty()) AndraLasningar(projekt, lasningar);
  const Installningsfil kin = LasInstallningar(projekt);
  // A problem in the settings file is reported, and sizing goes on with the settings that were
  // loaded.
  if (kin.fel) std::cerr << *kin.fel << "\n";
  Projektinstallningar in = kin.installningar;
  // These settings carry the run-only options but are never written back.
  tillampa(in);
  // Sizing aims at the recommended velocities; a limit given here replaces
  // that of its level.
  Dimensioneringsval val = ProjektetsDimensioneringsval(in);
  // Each vmax option that was given is copied from the settings, where tillampa placed it, over
  // the limit chosen for the run.
  for (const auto& [namn, varde] : tillfalliga) {
    if (namn == "--vmax-main") val.vmaxHuvud = *in.vmaxHuvud;
    if (namn == "--vmax-branch") val.vmaxFordelning = *in.vmaxFordelning;
    if (namn == "--vmax-terminal") val.vmaxAnslutning = *in.vmaxAnslutning;
  }

  const bool somJson = t.Har("--json");
  const Dimensionering d = Foresla(projekt, val);
  // Without a proposal, the blocking errors are printed as {"fel": [...]} in JSON or as the plain
  // error list; the hint goes to stderr in both modes and the exit code is kIndatafel.
  if (!d.forslag) {
    if (somJson) {
      json fel = json::array();
      for (const Felpost& f : d.hinder)
        fel.push_back(json{{"index", f.StrackNr},
                           {"StartNr", f.StartNr},
                           {"SlutNr", f.SlutNr},
                           {"meddelande", f.Meddelande}});
      std::cout << json{{"fel", std::move(fel)}}.dump(2) << "\n";
    } else {
      SkrivFel(d.hinder);
      std::cout << "Fel funna\n";
    }
    std::cerr << "Nätet kan inte dimensioneras förrän felen är rättade (duktron-cli check).\n";
    return kIndatafel;
  }
  const Dimensioneringsforslag& f = *d.forslag;
  // Only the changed sections are written with --apply; without it, skrivna stays 0.
  const std::vector<int> andrade = AndradeSektioner(f);
  const int skrivna = t.Har("--apply") ? TillampaDimensioner(projekt, f, andrade) : 0;

  if (somJson) {
    // The JSON output always includes the run's options, the count of changed sections, whether
    // --apply was given and how many sections were written.
    std::cout << json{{"val", ValJson(val)},
                      {"rader", ForslagJson(f)},
                      {"flakttryck", json{{"fore", NatJson(f.fore)}, {"efter", NatJson(f.efter)}}},
                      {"andrade", andrade.size()},
                      {"verkstallt", t.Har("--apply")},
                      {"skrivna", skrivna}}
                     .dump(2)
              << "\n";
    return kOk;
  }
  // The unit for the text table is read from the project's general data, as in the other commands.
  const bool m3h = LasProjektetsAllman(projekt).EnhetLs != 1;
  std::cout << "Dimensionering, metod " << Metodnamn(val.metod) << "\n";
  if (!val.lasta.empty()) std::cout << "Låsta sträckor (startnr): " << Lista(val.lasta) << "\n";
  std::cout << "\n";
  SkrivForslag(f, m3h);
  std::cout << "\n";
  // Three outcomes are reported: a dry run with or without changes, an applied proposal that wrote
  // nothing, and written sizes that call for a new calculation.
  if (!t.Har("--apply")) {
    if (andrade.empty())
      std::cout << "Förslaget ändrar ingen dimension.\n";
    else
      std::cout << andrade.size() << (andrade.size() == 1 ? " sträcka" : " sträckor")
                << " får ny dimension. Inget är ändrat; --apply verkställer förslaget.\n";
  } else if (skrivna == 0) {
    std::cout << "Ingen dimension ändrades.\n";
  } else {
    std::cout << skrivna << (skrivna == 1 ? " sträcka" : " sträckor")
              << " fick ny dimension; beräkna projektet igen (duktron-cli calc).\n";
  }
  return kOk;
}

}  // namespace cli
