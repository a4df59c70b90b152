/*
 * Reads and writes a project's settings file as JSON. AvkodaInstallningar parses the bytes and
 * checks the version, then uses a Lasare to fetch each known key. Each value is checked for type
 * and range, and a bad one throws IOFel naming the file and the dotted key path. Absent keys keep
 * the defaults of Projektinstallningar. Keys not in kKanda are kept as JSON text in okant, and
 * KodaInstallningar writes every field and then merges okant back in, so extra keys survive a load
 * and store.
 */
#include "data/installningar.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "data/fel.h"

namespace duktron {

using Json = nlohmann::ordered_json;

namespace {

// One stored word and the enum value it stands for.
struct Namn {
  const char* text;
  int varde;
};
// Byggnadstypnamn and Metodnamn index these tables by the enum's value, so each entry must sit at
// the index equal to its varde.
constexpr Namn kByggnadstyper[] = {{"bostad", 0}, {"kontor", 1}, {"industri", 2}};
constexpr Namn kDimMetoder[] = {{"velocity", 0}, {"friction", 1}, {"combined", 2}, {"regain", 3}};
constexpr Namn kAnpMetoder[] = {{"stated", 0}, {"exact", 1}};

template <std::size_t N>
std::optional<int> Slag(const Namn (&tabell)[N], std::string_view namn) {
  for (const auto& n : tabell)
    if (namn == n.text) return n.varde;
  return std::nullopt;
}

// The keys this program reads; everything else goes to `okant`.
constexpr const char* kKanda[] = {"version", "tathet", "byggnadstyp", "granser",
                                  "flaktverkningsgrad", "dimensionering", "anpassning",
                                  "injustering"};

// Lasare keeps references to the parsed root and the file name, so it must not outlive the
// AvkodaInstallningar call that made it.
class Lasare {
 public:
  Lasare(const Json& rot, const std::string& fil) : rot_(rot), fil_(fil) {}

  // Fel never returns, so code after a failed check is only reached with a value, such as *typ in
  // the byggnadstyp branch.
  [[noreturn]] void Fel(const std::string& nyckel, const std::string& vad) const {
    throw IOFel("Inställningsfilen " + fil_ + ": " + nyckel + " " + vad);
  }

  // A number at `vag` (keys separated by "."), within [min, max]; nothing
  // when the key is absent.
  std::optional<double> Tal(const Json& obj, const char* nyckel, const std::string& vag,
                            double min, double max) const {
    // A key that is present but null is not treated as absent: it fails the type check below.
    if (!obj.contains(nyckel)) return std::nullopt;
    const Json& v = obj.at(nyckel);
    if (!v.is_number()) Fel(vag, "är inget tal.");
    const double d = v.get<double>();
    // The range is inclusive. For example, tathet.cirk.faktor = 1.2 fails the 0 to 1 range, and
    // the message names that path and both bounds.
    if (!std::isfinite(d) || d < min || d > max)
      Fel(vag, "= " + v.dump() + " ligger utanför " + Kort(min) + " - " + Kort(max) + ".");
    return d;
  }
  std::optional<std::string> Text(const Json& obj, const char* nyckel,
                                  const std::string& vag) const {
    if (!obj.contains(nyckel)) return std::nullopt;
    const Json& v = obj.at(nyckel);
    if (!v.is_string()) Fel(vag, "är ingen text.");
    return v.get<std::string>();
  }
  std::optional<bool> Flagga(const Json& obj, const char* nyckel, const std::string& vag) const {
    if (!obj.contains(nyckel)) return std::nullopt;
    const Json& v = obj.at(nyckel);
    if (!v.is_boolean()) Fel(vag, "är varken true eller false.");
    return v.get<bool>();
  }
  const Json* Objekt(const Json& obj, const char* nyckel) const {
    if (!obj.contains(nyckel)) return nullptr;
    const Json& v = obj.at(nyckel);
    if (!v.is_object()) Fel(nyckel, "är inget objekt.");
    return &v;
  }
  // Formats a bound the same way the JSON writer prints numbers, so the bounds match how the
  // offending value is shown.
  static std::string Kort(double d) {
    Json j = d;
    return j.dump();
  }

 private:
  const Json& rot_;
  const std::string& fil_;
};

void LasTathet(const Lasare& l, const Json& obj, const char* nyckel, Tathetsval& ut) {
  const Json* t = l.Objekt(obj, nyckel);
  if (!t) return;
  // The dotted path only feeds error messages; for example, nyckel "rekt" gives
  // "tathet.rekt.faktor".
  const std::string vag = std::string("tathet.") + nyckel;
  if (const auto k = l.Text(*t, "klass", vag + ".klass")) ut.klass = *k;
  if (const auto f = l.Tal(*t, "faktor", vag + ".faktor", 0.0, 1.0)) ut.faktor = *f;
}

}  // namespace

const char* Byggnadstypnamn(Byggnadstyp b) { return kByggnadstyper[static_cast<int>(b)].text; }
std::optional<Byggnadstyp> ByggnadstypFran(std::string_view namn) {
  if (const auto v = Slag(kByggnadstyper, namn)) return static_cast<Byggnadstyp>(*v);
  return std::nullopt;
}
const char* Metodnamn(Dimensioneringsmetod m) { return kDimMetoder[static_cast<int>(m)].text; }
std::optional<Dimensioneringsmetod> DimensioneringsmetodFran(std::string_view namn) {
  if (const auto v = Slag(kDimMetoder, namn)) return static_cast<Dimensioneringsmetod>(*v);
  return std::nullopt;
}
const char* Metodnamn(Anpassningsmetod m) { return kAnpMetoder[static_cast<int>(m)].text; }
std::optional<Anpassningsmetod> AnpassningsmetodFran(std::string_view namn) {
  if (const auto v = Slag(kAnpMetoder, namn)) return static_cast<Anpassningsmetod>(*v);
  return std::nullopt;
}

// A section counts as locked when its start number appears in lastaSektioner exactly as written.
bool Projektinstallningar::ArLast(std::string_view startNr) const {
  return std::find(lastaSektioner.begin(), lastaSektioner.end(), startNr) != lastaSektioner.end();
}

Projektinstallningar AvkodaInstallningar(std::string_view bytes, const std::string& fil) {
  Projektinstallningar in;
  // An empty file yields the defaults unchanged.
  if (bytes.empty()) return in;
  Json rot;
  try {
    rot = Json::parse(bytes.begin(), bytes.end());
  } catch (const Json::exception&) {
    throw IOFel("Inställningsfilen " + fil + " är skadad (ingen JSON).");
  }
  if (!rot.is_object()) throw IOFel("Inställningsfilen " + fil + " är skadad (inget objekt).");
  const Lasare l(rot, fil);
  // The lower bound of 1 rejects 0 and negatives with a range message. A fraction such as 1.5
  // passes Tal but fails the floor test and is reported as a missing version.
  const auto version = l.Tal(rot, "version", "version", 1, 1e9);
  if (!version || *version != std::floor(*version))
    throw IOFel("Inställningsfilen " + fil + " saknar versionsnummer.");
  // Only a version above kInstallningsversion is refused; every version from 1 up to it is read by
  // the same code below.
  if (*version > kInstallningsversion)
    throw IOFel("Inställningsfilen " + fil + " har version " +
                std::to_string(static_cast<long long>(*version)) +
                "; detta program läser version " + std::to_string(kInstallningsversion) + ".");

  if (const Json* t = l.Objekt(rot, "tathet")) {
    LasTathet(l, *t, "cirk", in.tathetCirk);
    LasTathet(l, *t, "rekt", in.tathetRekt);
  }
  if (const auto b = l.Text(rot, "byggnadstyp", "byggnadstyp")) {
    const auto typ = ByggnadstypFran(*b);
    if (!typ) l.Fel("byggnadstyp", "= \"" + *b + "\" är okänd (bostad, kontor eller industri).");
    in.byggnadstyp = *typ;
  }
  if (const Json* g = l.Objekt(rot, "granser")) {
    // These three take the optional itself, so a granser object without the key clears that limit
    // to nothing. The limits below keep their default when absent.
    in.vmaxHuvud = l.Tal(*g, "VmaxHuvud", "granser.VmaxHuvud", 0.1, 100);
    in.vmaxFordelning = l.Tal(*g, "VmaxFordelning", "granser.VmaxFordelning", 0.1, 100);
    in.vmaxAnslutning = l.Tal(*g, "VmaxAnslutning", "granser.VmaxAnslutning", 0.1, 100);
    if (const auto v = l.Tal(*g, "Rmax", "granser.Rmax", 0.01, 1000)) in.rmax = *v;
    if (const auto v = l.Tal(*g, "StrypMax", "granser.StrypMax", 0, 32767)) in.strypMax = *v;
    if (const auto v = l.Tal(*g, "Obalans", "granser.Obalans", 0, 32767)) in.obalans = *v;
  }
  if (const auto v = l.Tal(rot, "flaktverkningsgrad", "flaktverkningsgrad", 0.01, 1))
    in.flaktverkningsgrad = *v;
  if (const Json* d = l.Objekt(rot, "dimensionering")) {
    if (const auto m = l.Text(*d, "metod", "dimensionering.metod")) {
      const auto metod = DimensioneringsmetodFran(*m);
      if (!metod) l.Fel("dimensionering.metod", "= \"" + *m + "\" är okänd.");
      in.dimMetod = *metod;
    }
    if (const auto v = l.Tal(*d, "malR", "dimensionering.malR", 0.01, 1000)) in.dimMalR = *v;
    if (const auto v = l.Flagga(*d, "tillaggsserie", "dimensionering.tillaggsserie"))
      in.dimTillaggsserie = *v;
    if (const auto v = l.Flagga(*d, "allaRektangulara", "dimensionering.allaRektangulara"))
      in.dimAllaRektangulara = *v;
    if (const auto v = l.Flagga(*d, "allaCirkulara", "dimensionering.allaCirkulara"))
      in.dimAllaCirkulara = *v;
    if (const auto v = l.Tal(*d, "fastHojd", "dimensionering.fastHojd", 0, 10000)) {
      // This is an integer check on top of the range: 250.5 fails, while 250.0 becomes 250.
      if (*v != std::floor(*v)) l.Fel("dimensionering.fastHojd", "är inget heltal.");
      in.dimFastHojd = static_cast<int>(*v);
    }
    if (const auto v = l.Tal(*d, "sidforhallande", "dimensionering.sidforhallande", 1, 100))
      in.dimSidforhallande = *v;
    // Each text is appended in file order; any non-text element stops the whole read with an
    // error.
    if (d->contains("lasta")) {
      const Json& lista = d->at("lasta");
      if (!lista.is_array()) l.Fel("dimensionering.lasta", "är ingen lista.");
      for (const Json& e : lista) {
        if (!e.is_string()) l.Fel("dimensionering.lasta", "ska bara hålla texter (startnummer).");
        in.lastaSektioner.push_back(e.get<std::string>());
      }
    }
  }
  if (const Json* a = l.Objekt(rot, "anpassning")) {
    if (const auto m = l.Text(*a, "metod", "anpassning.metod")) {
      const auto metod = AnpassningsmetodFran(*m);
      if (!metod) l.Fel("anpassning.metod", "= \"" + *m + "\" är okänd (stated eller exact).");
      in.anpassningsmetod = *metod;
    }
  }
  if (const Json* i = l.Objekt(rot, "injustering")) {
    if (const auto v = l.Tal(*i, "tolerans", "injustering.tolerans", 0, 100))
      in.injusteringTolerans = *v;
  }

  // Collects every top-level key not listed in kKanda, so that KodaInstallningar can write it
  // back.
  Json okant = Json::object();
  for (auto it = rot.begin(); it != rot.end(); ++it)
    if (std::none_of(std::begin(kKanda), std::end(kKanda),
                     [&](const char* k) { return it.key() == k; }))
      okant[it.key()] = it.value();
  // okant is stored as JSON text, and ordered_json keeps the file's key order.
  in.okant = okant.dump();
  return in;
}

// Every field is written, defaults included; only the three Vmax limits are left out when unset.
std::string KodaInstallningar(const Projektinstallningar& in) {
  Json rot = Json::object();
  rot["version"] = kInstallningsversion;
  auto tathet = [](const Tathetsval& t) {
    Json j = Json::object();
    j["klass"] = t.klass;
    j["faktor"] = t.faktor;
    return j;
  };
  rot["tathet"]["cirk"] = tathet(in.tathetCirk);
  rot["tathet"]["rekt"] = tathet(in.tathetRekt);
  rot["byggnadstyp"] = Byggnadstypnamn(in.byggnadstyp);
  Json g = Json::object();
  if (in.vmaxHuvud) g["VmaxHuvud"] = *in.vmaxHuvud;
  if (in.vmaxFordelning) g["VmaxFordelning"] = *in.vmaxFordelning;
  if (in.vmaxAnslutning) g["VmaxAnslutning"] = *in.vmaxAnslutning;
  g["Rmax"] = in.rmax;
  g["StrypMax"] = in.strypMax;
  g["Obalans"] = in.obalans;
  rot["granser"] = g;
  rot["flaktverkningsgrad"] = in.flaktverkningsgrad;
  Json d = Json::object();
  d["metod"] = Metodnamn(in.dimMetod);
  d["malR"] = in.dimMalR;
  d["tillaggsserie"] = in.dimTillaggsserie;
  d["allaRektangulara"] = in.dimAllaRektangulara;
  d["allaCirkulara"] = in.dimAllaCirkulara;
  d["fastHojd"] = in.dimFastHojd;
  d["sidforhallande"] = in.dimSidforhallande;
  d["lasta"] = in.lastaSektioner;
  rot["dimensionering"] = d;
  rot["anpassning"]["metod"] = Metodnamn(in.anpassningsmetod);
  rot["injustering"]["tolerans"] = in.injusteringTolerans;
  // okant text that does not parse counts as an empty object, and a parsed non-object is skipped,
  // so a bad okant never stops a store.
  Json okant;
  try {
    okant = Json::parse(in.okant);
  } catch (const Json::exception&) {
    okant = Json::object();
  }
  // These are added after the known keys, and ordered_json appends new keys at the end, so unknown
  // keys follow the known ones in the output.
  if (okant.is_object())
    for (auto it = okant.begin(); it != okant.end(); ++it) rot[it.key()] = it.value();
  // The output uses two-space indentation and ends with a newline.
  return rot.dump(2) + "\n";
}

}  // namespace duktron
