#pragma once
// The project's settings file BASE.kin: what the fixed records have no room
// for (tightness classes and leakage factors, warning limits and building
// type, fan efficiency, sizing choices and locked sections, the adaptation
// method, the balancing tolerance). A small JSON object with a version
// number, written beside the project's other files and committed with them.
//
// A project without the file has the defaults below, and the defaults are
// never written on their own: the file appears only when the designer
// changes a setting. Keys this program does not know are kept as they were,
// so that a later version's settings survive an older program's store.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace duktron {

// The newest layout of the file this program reads and writes.
constexpr int kInstallningsversion = 1;

// Building types, for the velocity limits of the design checks.
enum class Byggnadstyp { Bostad, Kontor, Industri };
// "bostad", "kontor", "industri": the words of the file and of duktron-cli.
const char* Byggnadstypnamn(Byggnadstyp b);
std::optional<Byggnadstyp> ByggnadstypFran(std::string_view namn);

// Duct sizing.
enum class Dimensioneringsmetod { Hastighet, Friktion, Kombinerad, Statisk };
const char* Metodnamn(Dimensioneringsmetod m);  // velocity, friction, combined, regain
std::optional<Dimensioneringsmetod> DimensioneringsmetodFran(std::string_view namn);

// Flow adaptation.
enum class Anpassningsmetod { Angiven, Exakt };
const char* Metodnamn(Anpassningsmetod m);  // stated, exact
std::optional<Anpassningsmetod> AnpassningsmetodFran(std::string_view namn);

// A leakage factor, l/(s m2) at p^0.65, and the tightness class it was
// chosen as ("A".."D", "ATC1".."ATC6"; empty for a value of the designer's own).
struct Tathetsval {
  std::string klass;
  double faktor = 0;
  bool operator==(const Tathetsval&) const = default;
};

struct Projektinstallningar {
  // Leakage of circular and rectangular ducts. The defaults are the classes
  // the general page has always started with: C for circular, B for
  // rectangular.
  Tathetsval tathetCirk{"C", 0.003};
  Tathetsval tathetRekt{"B", 0.009};

  Byggnadstyp byggnadstyp = Byggnadstyp::Kontor;
  // Velocity limits (m/s) of the three duct levels when the designer set
  // them; without, the building type's table gives them.
  std::optional<double> vmaxHuvud, vmaxFordelning, vmaxAnslutning;
  double rmax = 2.0;       // friction gradient, Pa/m
  double strypMax = 40.0;  // throttling one damper should need at most, Pa
  double obalans = 12.0;   // pressure difference of a path to the dimensioning path, Pa
  double flaktverkningsgrad = 0.6;  // total fan efficiency, 0 < eta <= 1

  // Sizing.
  Dimensioneringsmetod dimMetod = Dimensioneringsmetod::Kombinerad;
  double dimMalR = 0.8;            // target friction gradient, Pa/m
  bool dimTillaggsserie = false;   // also the additional circular sizes
  bool dimAllaRektangulara = false;  // size every section rectangular
  bool dimAllaCirkulara = false;     // size every section circular
  int dimFastHojd = 0;             // rectangular: this height only (a ceiling void); 0 free
  double dimSidforhallande = 4.0;  // rectangular: at most this width to height
  // Sections sizing never changes, by start number.
  std::vector<std::string> lastaSektioner;

  Anpassningsmetod anpassningsmetod = Anpassningsmetod::Angiven;
  double injusteringTolerans = 15.0;  // allowed band around the design flow, per cent

  // Everything the file held that this program does not read, as JSON text
  // of one object; written back as it was.
  std::string okant = "{}";

  bool operator==(const Projektinstallningar&) const = default;

  bool ArLast(std::string_view startNr) const;
};

// The settings in a file's bytes. Empty bytes are the defaults. A file that
// is not a JSON object of a known version throws IOFel naming `fil` (the
// caller then decides between refusing and the defaults); a value of the
// wrong kind or outside its range likewise.
Projektinstallningar AvkodaInstallningar(std::string_view bytes, const std::string& fil);
// The file's bytes: pretty JSON, keys in a fixed order, the unknown ones
// behind the known, a newline at the end.
std::string KodaInstallningar(const Projektinstallningar& in);

}  // namespace duktron
