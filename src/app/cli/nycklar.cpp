// The keys of `set` kept in the project's settings file: tightness, the
// limits of the design checks, the fan efficiency and the sizing choices.
// One table gives the check of a value and the lines of `set --help`, so the
// help cannot promise a range the check does not keep. The ranges are those
// the settings file is read back with (data/installningar.h).
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "data/taltext.h"
#include "design/tathet.h"
#include "design/varningar.h"
#include "kommandon.h"

using namespace duktron;

namespace cli {

namespace {

// Ranges as the settings file reads them back.
constexpr double kMinLaeckfaktor = 0.0, kMaxLaeckfaktor = 1.0;  // l/(s m2) at p^0.65
// Upper bound of DimFastHojd; the same constant goes into both the help line and the check's
// message, so they cannot drift apart.
constexpr long long kMaxFastHojd = 10000;                       // mm

// One settable key. Its help text is built from the same limits that its setter is given, so `set
// --help` states exactly the range that `satt` enforces.
struct Nyckel {
  const char* namn;
  std::string beskrivning;  // meaning, unit, range, default: one line of the help
  // Checks the value and puts it in; an Anvandningsfel naming `namn` (the
  // key, or the option that stands for it) when it is not allowed.
  std::function<void(Projektinstallningar&, const std::string& namn, const std::string&)> satt;
  // Puts the default back (the value "standard").
  std::function<void(Projektinstallningar&)> aterstall;
};

// Both the help lines and the error messages format a range here, so they read identically, e.g.
// "0,01 till 1000".
std::string Omfang(double min, double max) { return Kortform(min) + " till " + Kortform(max); }

// Parses with TalArgument, then checks the range. The test is written as a negation so that a NaN,
// which fails both comparisons, is also rejected. An empty `enhet` leaves the unit out of the
// message.
double TalInom(const std::string& namn, const std::string& v, double min, double max,
               const char* enhet) {
  const double tal = TalArgument(namn, v);
  if (!(tal >= min && tal <= max))
    throw Anvandningsfel{namn + ": ange ett tal från " + Omfang(min, max) +
                         (*enhet ? std::string(" ") + enhet : std::string()) + ", inte '" + v +
                         "'."};
  return tal;
}

// T is the field's own type. The value is checked as a double and only then cast to T; if T is
// integral, the cast drops any fraction, so for an integral field "2.7" is stored as 2.
template <class T>
Nyckel Talnyckel(const char* namn, const char* betydelse, const char* enhet, double min, double max,
                 T Projektinstallningar::*falt) {
  // A default-constructed settings object supplies the default named in the help. `aterstall`
  // copies from another default object, so the shown default and the restored one are the same
  // value.
  const Projektinstallningar standard;
  return {namn,
          std::string(betydelse) + (*enhet ? std::string(", ") + enhet : std::string()) + "; " +
              Omfang(min, max) + " (standard " + Kortform(static_cast<double>(standard.*falt)) +
              ")",
          [=](Projektinstallningar& in, const std::string& visat, const std::string& v) {
            in.*falt = static_cast<T>(TalInom(visat, v, min, max, enhet));
          },
          [=](Projektinstallningar& in) { in.*falt = Projektinstallningar{}.*falt; }};
}

// The limits of the three duct levels: without a value of the project's
// own, the building type's table gives them.
constexpr double kMinVmax = 0.1, kMaxVmax = 100.0;  // m/s, as the settings file reads them

// The field is optional. Resetting stores nullopt, which leaves the limit to the building type's
// table rather than to a number.
Nyckel Vmaxnyckel(const char* namn, const char* niva,
                  std::optional<double> Projektinstallningar::*falt) {
  return {namn,
          std::string("högsta lufthastighet i ") + niva + ", m/s; " + Omfang(kMinVmax, kMaxVmax) +
              " (standard: tabellens högsta för byggnadstypen, se nedan)",
          [=](Projektinstallningar& in, const std::string& visat, const std::string& v) {
            in.*falt = TalInom(visat, v, kMinVmax, kMaxVmax, "m/s");
          },
          [=](Projektinstallningar& in) { in.*falt = std::nullopt; }};
}

// KlassMed returns null for an unknown code, which becomes a usage error. On a match, the class
// code and its factor are stored together, so the pair always belongs to one class.
Nyckel Tathetsnyckel(const char* namn, const char* kanal, Tathetsval Projektinstallningar::*falt) {
  const Projektinstallningar standard;
  return {
      namn,
      std::string("täthetsklass för ") + kanal + ": A, B, C, D eller ATC1 till ATC6 (standard " +
          (standard.*falt).klass + ")",
      [=](Projektinstallningar& in, const std::string& visat, const std::string& v) {
        const Tathetsklass* k = KlassMed(v);
        if (!k)
          throw Anvandningsfel{visat + ": ange A, B, C, D eller ATC1 till ATC6, inte '" + v + "'."};
        in.*falt = {k->kod, k->faktor};
      },
      [=](Projektinstallningar& in) { in.*falt = Projektinstallningar{}.*falt; }};
}

// Writes the same Tathetsval field as the matching Täthet key. Setting TathetCirk and then
// LaeckFaktorCirk leaves only the factor's result.
Nyckel Faktornyckel(const char* namn, const char* kanal, Tathetsval Projektinstallningar::*falt) {
  const Projektinstallningar standard;
  return {namn,
          std::string("läckfaktor för ") + kanal + " som eget värde, l/(s·m²) vid p^0,65; " +
              Omfang(kMinLaeckfaktor, kMaxLaeckfaktor) + " (standard " +
              Kortform((standard.*falt).faktor) +
              "); ett värde som är en klass faktor sparas som den klassen",
          [=](Projektinstallningar& in, const std::string& visat, const std::string& v) {
            in.*falt = EgenFaktor(visat, v);
          },
          [=](Projektinstallningar& in) { in.*falt = Projektinstallningar{}.*falt; }};
}

// A word from a short list: the list's words in the message.
int Ord(const std::string& namn, const std::string& v, const std::vector<const char*>& ord) {
  // The list for the message is built while scanning. The words are compared exactly, so "Kontor"
  // does not match "kontor".
  std::string lista;
  for (std::size_t i = 0; i < ord.size(); ++i) {
    if (v == ord[i]) return static_cast<int>(i);
    // For three words, the separator is "" before the first, ", " before the second and " eller "
    // before the last, giving "bostad, kontor eller industri". Two words give "main eller all".
    lista += (i == 0 ? "" : i + 1 == ord.size() ? " eller " : ", ") + std::string(ord[i]);
  }
  throw Anvandningsfel{namn + ": ange " + lista + ", inte '" + v + "'."};
}

// The order is what the DimForm setter maps: index 0 sets neither flag, 1 sets all circular, 2
// sets all rectangular.
constexpr const char* kFormer[] = {"behall", "cirkular", "rektangular"};

const std::vector<Nyckel>& Nycklar() {
  // A function-local static, built on first use and kept for the program's lifetime. The push
  // order below is the order of the help lines and of the lookup.
  static const std::vector<Nyckel> nycklar = [] {
    using P = Projektinstallningar;
    std::vector<Nyckel> n;
    // Each duct shape has two keys, a class key and a factor key, over one shared field.
    n.push_back(Tathetsnyckel("TathetCirk", "cirkulär kanal", &P::tathetCirk));
    n.push_back(Tathetsnyckel("TathetRekt", "rektangulär kanal", &P::tathetRekt));
    n.push_back(Faktornyckel("LaeckFaktorCirk", "cirkulär kanal", &P::tathetCirk));
    n.push_back(Faktornyckel("LaeckFaktorRekt", "rektangulär kanal", &P::tathetRekt));
    n.push_back({"Byggnadstyp",
                 "bostad, kontor (också skolor och teatrar) eller industri; ger "
                 "hastighetsgränserna (standard kontor)",
                 [](P& in, const std::string& visat, const std::string& v) {
                   // The index from Ord is cast straight to Byggnadstyp, so the word list's order
                   // has to follow the enum's values.
                   in.byggnadstyp =
                       static_cast<Byggnadstyp>(Ord(visat, v, {"bostad", "kontor", "industri"}));
                 },
                 [](P& in) { in.byggnadstyp = P{}.byggnadstyp; }});
    n.push_back(Vmaxnyckel("VmaxHuvud", "huvudkanal (från fläkten till första avgreningen)",
                           &P::vmaxHuvud));
    n.push_back(Vmaxnyckel("VmaxFordelning", "fördelningskanal", &P::vmaxFordelning));
    n.push_back(Vmaxnyckel("VmaxAnslutning", "anslutningskanal (ändsträcka)", &P::vmaxAnslutning));
    n.push_back(Talnyckel("Rmax", "högsta R-värde (tryckfall per meter kanal)", "Pa/m", 0.01,
                          1000.0, &P::rmax));
    n.push_back(Talnyckel("StrypMax", "högsta strypning ett spjäll bör behöva", "Pa", 0.0, 32767.0,
                          &P::strypMax));
    n.push_back(Talnyckel("Obalans",
                          "högsta tryckskillnad före strypning mellan en väg och den "
                          "dimensionerande vägen",
                          "Pa", 0.0, 32767.0, &P::obalans));
    n.push_back(Talnyckel("InjusteringTolerans",
                          "injusteringsprotokollets tillåtna avvikelse från projekterat flöde, ±",
                          "%", 0.0, 100.0, &P::injusteringTolerans));
    n.push_back(Talnyckel("FlaktVerkningsgrad", "fläktens totala verkningsgrad för fläkteffekten",
                          "", 0.01, 1.0, &P::flaktverkningsgrad));
    n.push_back({"DimMetod",
                 "dimensioneringsmetod: velocity (hastighet), friction (R-värde), combined "
                 "(båda) eller regain (statisk återvinning i huvudkanalen) (standard combined)",
                 [](P& in, const std::string& visat, const std::string& v) {
                   // DimensioneringsmetodFran returns an empty optional for an unknown word, which
                   // the next line turns into a usage error.
                   const auto m = DimensioneringsmetodFran(v);
                   if (!m)
                     throw Anvandningsfel{visat +
                                          ": ange velocity, friction, combined eller "
                                          "regain, inte '" +
                                          v + "'."};
                   in.dimMetod = *m;
                 },
                 [](P& in) { in.dimMetod = P{}.dimMetod; }});
    n.push_back(Talnyckel("DimMalR", "dimensioneringens mål för R-värdet", "Pa/m", 0.01, 1000.0,
                          &P::dimMalR));
    n.push_back({"DimSerie",
                 "cirkulära dimensioner: main (huvudserien 63-1250 mm) eller all (också "
                 "tilläggsstorlekarna 150, 300, 355 ...) (standard main)",
                 [](P& in, const std::string& visat, const std::string& v) {
                   // Index 1 ("all") turns the extra sizes on; "main" turns them off.
                   in.dimTillaggsserie = Ord(visat, v, {"main", "all"}) == 1;
                 },
                 [](P& in) { in.dimTillaggsserie = P{}.dimTillaggsserie; }});
    n.push_back({"DimForm",
                 "kanalform vid dimensionering: behall (varje sträcka behåller sin), cirkular "
                 "eller rektangular (alla) (standard behall)",
                 [](P& in, const std::string& visat, const std::string& v) {
                   const int f = Ord(visat, v, {kFormer[0], kFormer[1], kFormer[2]});
                   in.dimAllaCirkulara = f == 1;
                   in.dimAllaRektangulara = f == 2;
                 },
                 [](P& in) {
                   in.dimAllaCirkulara = P{}.dimAllaCirkulara;
                   in.dimAllaRektangulara = P{}.dimAllaRektangulara;
                 }});
    n.push_back({"DimFastHojd",
                 "fast höjd för rektangulär kanal (t.ex. ett bjälklag), mm; heltal 0 till " +
                     std::to_string(kMaxFastHojd) + ", 0 = fri (standard 0)",
                 [](P& in, const std::string& visat, const std::string& v) {
                   // An empty result from LasHeltal, or a value outside 0 to kMaxFastHojd, is
                   // rejected. The bound also keeps the later cast to int within range.
                   const auto h = LasHeltal(v);
                   if (!h || *h < 0 || *h > kMaxFastHojd)
                     throw Anvandningsfel{visat + ": ange ett heltal mellan 0 och " +
                                          std::to_string(kMaxFastHojd) + " (mm), inte '" + v +
                                          "'."};
                   in.dimFastHojd = static_cast<int>(*h);
                 },
                 [](P& in) { in.dimFastHojd = P{}.dimFastHojd; }});
    n.push_back(Talnyckel("DimSidforhallande",
                          "rektangulär kanal: största förhållande mellan längre och kortare sida",
                          "", 1.0, 100.0, &P::dimSidforhallande));
    return n;
  }();
  return nycklar;
}

}  // namespace

// Range-checks the factor and pairs it with KlassFor(f). This is how a factor equal to a class's
// own value is stored as that class.
Tathetsval EgenFaktor(const std::string& namn, const std::string& text) {
  const double f = TalInom(namn, text, kMinLaeckfaktor, kMaxLaeckfaktor, "l/(s·m²)");
  return {KlassFor(f), f};
}

// A linear search by exact name. It returns false for an unknown key and leaves reporting that to
// the caller. An empty `visatNamn` makes messages name the key itself; otherwise they name the
// option standing for it.
bool SattInstallning(Projektinstallningar& in, const std::string& nyckel, const std::string& varde,
                     const std::string& visatNamn) {
  for (const Nyckel& n : Nycklar()) {
    if (nyckel != n.namn) continue;
    n.satt(in, visatNamn.empty() ? nyckel : visatNamn, varde);
    return true;
  }
  return false;
}

// The same lookup as SattInstallning, but it restores the key's default. It returns false when no
// key has that name.
bool AterstallInstallning(Projektinstallningar& in, const std::string& nyckel) {
  for (const Nyckel& n : Nycklar()) {
    if (nyckel != n.namn) continue;
    n.aterstall(in);
    return true;
  }
  return false;
}

std::string Installningsnycklar(std::size_t indrag) {
  std::string t;
  for (const Nyckel& n : Nycklar()) {
    std::string rad = std::string(indrag, ' ') + n.namn;
    // Descriptions start at a fixed column. With `indrag` 4 the column is 23: "LaeckFaktorRekt"
    // (15 characters) makes a row of 19, and 19 plus a space fits, so it stays on the row. A
    // 19-character name would give 24 > 23, so the name gets a line of its own.
    const std::size_t kolumn = indrag + 19;
    if (rad.size() + 1 > kolumn) {
      t += rad + "\n";
      rad.clear();
    }
    const std::string text = Radbryt(n.beskrivning, kolumn);
    // The name takes the place of the first `rad.size()` characters of the wrapped text. When the
    // name had its own line, `rad` is empty and the whole wrapped text follows.
    t += rad + text.substr(rad.size());
  }
  return t;
}

// Renders the classes as "code factor" pairs, joined by commas, for the help text.
std::string Tathetsklasser() {
  std::string t;
  for (const Tathetsklass& k : kTathetsklasser) {
    if (!t.empty()) t += ", ";
    t += std::string(k.kod) + " " + Kortform(k.faktor);
  }
  return t;
}

// One row per building type and one column per duct level. The names' order has to follow the rows
// of kHastighetstabell.
std::string Hastighetstabell() {
  const char* typer[] = {"bostad", "kontor", "industri"};
  auto band = [](const Hastighetsband& b) {
    // A band whose recommended range is a single value prints as that value alone; otherwise it
    // prints as "from-to". The highest value follows after " / ".
    std::string t = b.rekommenderadFran == b.rekommenderadTill
                        ? Kortform(b.rekommenderadTill)
                        : Kortform(b.rekommenderadFran) + "-" + Kortform(b.rekommenderadTill);
    t += " / " + Kortform(b.hogsta);
    // Pads each cell to 16 characters. A longer cell still gets one space, so neighbouring cells
    // never run together.
    return t + std::string(t.size() < 16 ? 16 - t.size() : 1, ' ');
  };
  std::string t = "      byggnadstyp   huvudkanal      fördelning      anslutning\n";
  for (int b = 0; b < 3; ++b) {
    std::string rad = std::string("      ") + typer[b];
    // Pads the building type name to column 20, so the first cell lines up under "huvudkanal".
    rad += std::string(20 - rad.size(), ' ');
    for (int n = 0; n < 3; ++n) rad += band(kHastighetstabell[b][n]);
    while (rad.back() == ' ') rad.pop_back();
    t += rad + "\n";
  }
  return t;
}

}  // namespace cli
