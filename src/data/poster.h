#pragma once
// The fixed records of a project and their byte layouts. Little-endian,
// 16-bit signed integers, 32-bit IEEE floats and length-prefixed
// Windows-1252 texts, exactly as existing projects hold them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/fel.h"
#include "data/programversion.h"

namespace duktron {

// A text field whose length byte exceeds its capacity: the record is damaged.
class FaltFel : public DuktronFel {
 public:
  using DuktronFel::DuktronFel;
};

// One section of the network: the designer's input and the calculated
// results. Texts are UTF-8 in memory and are cut to their capacity when
// stored. Floats are held as stored (32-bit): that is what later sections and
// passes read back.
struct Sektionspost {
  static constexpr std::size_t kStorlek = 206;

  std::string StartNr;    // text 10
  std::string SlutNr;     // text 10
  std::string Spjall;     // text 10
  std::string Dimension;  // text 15
  std::string Info;       // text 50
  std::int16_t Overgkod = 0;
  std::int16_t MinStryp = 0;
  std::int16_t MaxStryp = 0;
  std::int16_t Isolering = 0;
  float Langd = 0;
  float Flode = 0;
  float Specmotst = 0;
  float KSI = 0;
  float Ytrahet = 0;
  float CirkBoj = 0;
  float RektHard = 0;
  float RektMjuk = 0;
  std::int16_t CrdBoj30 = 0;
  std::int16_t CrdBoj45 = 0;
  std::int16_t CrdBoj90 = 0;
  std::int16_t RektHard30 = 0;
  std::int16_t RektHard45 = 0;
  std::int16_t RektHard90 = 0;
  std::int16_t RektMjuk30 = 0;
  std::int16_t RektMjuk45 = 0;
  std::int16_t RektMjuk90 = 0;
  // Results of the calculation.
  float Hast = 0;
  float Stotmotst = 0;
  float RVarde = 0;
  float Kanaltryck = 0;
  float Totaltryck = 0;
  float Stryp = 0;
  float Strackmotst = 0;
  float BerFlode = 0;
  float RedFakt = 0;
  std::string StrypStatus;  // text 10
  std::uint8_t Andstracka = 0;

  bool operator==(const Sektionspost&) const = default;
};

// A section file in memory: element 0 is record 0, the scratch record;
// sections are elements 1..N.
using Sektionsfil = std::vector<Sektionspost>;

// A blank section as the editor creates it: reduction factor 1, the duct's
// default roughness, everything else zero or empty.
Sektionspost TomSektion(float ytrahetKanal);

// Copies the input fields of `fran` into `till`; results and the terminal
// flag stay as `till` held them.
void KopieraIndata(const Sektionspost& fran, Sektionspost& till);

// The general data of the plant, one record per project.
struct Allmanpost {
  static constexpr std::size_t kStorlek = 289;
  static constexpr std::int16_t kVersion = kVersionHeltal;

  std::int16_t Version = 0;
  std::string Anl;           // text 60
  std::string Anl1;          // text 60
  std::string Sign;          // text 30
  std::string Datum;         // text 10
  std::string RevDatum;      // text 10
  std::string YtrahetKanal;  // text 5
  std::string YtrahetIsol;   // text 5
  std::string DimVag;        // text 23
  std::string DimVagBl;      // text 23
  std::int16_t DimVagNr = 0;
  std::int16_t TextStorlek = 0;
  std::int16_t RadAvst = 0;
  std::uint8_t SystemTyp = 0;  // 'T' supply, 'F' exhaust (one byte, as stored)
  float LuftTemp = 0;
  float SlutTryck = 0;
  float YtaCirk = 0;
  float YtaRekt = 0;
  float DimVagNrBl = 0;
  float Laeckage = 0;
  std::array<std::uint8_t, 4> Reserv268{};  // unused; kept as the file held it
  float Fabrikat = 0;
  float Densitet = 0;
  float Viskositet = 0;
  std::uint8_t BerKlar = 0;
  std::uint8_t EnhetLs = 0;
  std::uint8_t Reserv286 = 0;  // unused; kept as the file held it
  std::uint8_t EgnaData = 0;
  std::uint8_t BendDetalj = 0;

  bool operator==(const Allmanpost&) const = default;
};

// The general data a new project starts with: what the general page shows
// before anything is typed (20 °C air, 0.025/0.900 mm roughness, l/s, the
// second make, print size 10 and spacing 15), stamped with the version.
Allmanpost StandardAllman();

// The one reading of a default roughness text as the general record and
// page hold it ("0.025" or "0,025"), in mm. Throws KonverteringsFel naming
// `falt` when the text holds no number.
double YtrahetTal(std::string_view text, std::string_view falt = "YtrahetKanal");
// The default roughness of a section: YtrahetIsol for an insulated duct,
// YtrahetKanal for a bare one.
double StandardYtrahet(const Allmanpost& a, bool isolerad);

// Circular-duct makes, as `Fabrikat` codes them.
constexpr float kFabrikatForsta = -100.0f;  // "Lindab SR"
constexpr float kFabrikatAndra = 100.0f;    // "Veloduct"
// 0 = first make, 1 = second, -1 = none chosen (older projects).
int FabrikatIndex(float fabrikat);

// One finding of the input check.
struct Felpost {
  static constexpr std::size_t kStorlek = 65;
  std::int16_t StrackNr = 0;
  std::string StartNr;     // text 10
  std::string SlutNr;      // text 10
  std::string Meddelande;  // text 40
  bool operator==(const Felpost&) const = default;
};

// One item of the material list.
struct Materialpost {
  static constexpr std::size_t kStorlek = 54;
  std::string Typ;        // text 15
  std::string Benamning;  // text 30
  float Mangd = 0;
  std::string Enhet;  // text 2
  bool operator==(const Materialpost&) const = default;
};

// One user and the folder of the project the user last worked on.
struct Anvandarpost {
  static constexpr std::size_t kStorlek = 277;
  std::string Namn;     // text 20
  std::string Katalog;  // text 255
  bool operator==(const Anvandarpost&) const = default;
};

// Byte codecs. Encoding writes exactly kStorlek bytes, cutting texts to their
// capacity and zero-filling behind each text. Decoding throws FaltFel when a
// length byte exceeds its field's capacity.
void Koda(const Sektionspost& p, std::uint8_t* ut);
void Koda(const Allmanpost& p, std::uint8_t* ut);
void Koda(const Felpost& p, std::uint8_t* ut);
void Koda(const Materialpost& p, std::uint8_t* ut);
void Koda(const Anvandarpost& p, std::uint8_t* ut);
void Avkoda(const std::uint8_t* in, Sektionspost& p);
void Avkoda(const std::uint8_t* in, Allmanpost& p);
void Avkoda(const std::uint8_t* in, Felpost& p);
void Avkoda(const std::uint8_t* in, Materialpost& p);
void Avkoda(const std::uint8_t* in, Anvandarpost& p);

// Text field helpers, for other fixed layouts.
void KodaText(std::uint8_t* ut, std::size_t kapacitet, const std::string& utf8);
std::string AvkodaText(const std::uint8_t* in, std::size_t kapacitet, const char* falt);
// A text cut as storing it would cut it (first `kapacitet` characters).
std::string KapadText(const std::string& utf8, std::size_t kapacitet);

}  // namespace duktron
