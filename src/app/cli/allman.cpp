// set: edits the general data of a project the way the general page does,
// so that example projects can be made from the command line, and the
// project's settings (tightness, limits of the design checks, sizing).
#include <cmath>
#include <iostream>

#include "calc/element.h"
#include "data/fel.h"
#include "actions/projektandring.h"
#include "actions/projektlager.h"
#include "data/enheter.h"
#include "data/fabrikat.h"
#include "data/falttabell.h"
#include "data/taltext.h"
#include "data/text1252.h"
#include "kommandon.h"

using namespace duktron;

namespace cli {

namespace {

// A number for one of the record's 32-bit floats.
double Tal(const std::string& namn, const std::string& v) {
  const double tal = TalArgument(namn, v);
  if (const auto hinder = Float32Hinder(tal))
    throw Anvandningsfel{namn + ": '" + v + "' " + *hinder + "."};
  return tal;
}

bool Ja(const std::string& namn, const std::string& v) {
  if (v == "1" || v == "ja") return true;
  if (v == "0" || v == "nej") return false;
  throw Anvandningsfel{namn + ": ange 1 eller 0, inte '" + v + "'."};
}

std::int16_t Heltal(const std::string& namn, const std::string& v,
                    const Faltbeskrivning<Allmanpost>& falt) {
  const int min = static_cast<int>(falt.minst);
  const int max = static_cast<int>(falt.storst);
  const auto h = LasHeltal(v);
  if (!h || *h < min || *h > max)
    throw Anvandningsfel{namn + ": ange ett heltal mellan " + std::to_string(min) + " och " +
                         std::to_string(max) + ", inte '" + v + "'."};
  return static_cast<std::int16_t>(*h);
}

std::string Text(const std::string& namn, const std::string& v, std::size_t kapacitet) {
  if (HarStyrtecken(v))
    throw Anvandningsfel{namn + ": styrtecken (tabb, radbrytning, ESC ...) kan inte lagras."};
  if (const auto hinder = Cp1252Hinder(v)) throw Anvandningsfel{namn + ": " + *hinder + "."};
  if (AntalTecken(v) > kapacitet)
    throw Anvandningsfel{namn + ": högst " + std::to_string(kapacitet) + " tecken."};
  return v;
}

// The page shows the air data rounded (density 2 decimals, viscosity x 1E5
// with 3) and stores what it shows.
void RaknaLuftdata(Allmanpost& a) {
  const Luftdata luft = LuftDataBer(a.LuftTemp);
  a.Densitet = static_cast<float>(*LasTal(Fast(luft.densitet, 2), true));
  a.Viskositet =
      static_cast<float>(*LasTal(Fast(luft.viskositet * kViskositetSkala, 3), true) / kViskositetSkala);
}

}  // namespace

int Installningar(const Argument& arg) {
  const std::string anv = Anvandning("set");
  const auto t = Tolka(arg, {}, {}, anv);
  if (t.lage.size() < 2) throw Anvandningsfel{anv};
  const auto projekt = ProjektFran(t.lage[0]);
  // Every assignment is read before the project is touched.
  std::vector<std::pair<std::string, std::string>> satt;
  for (std::size_t i = 1; i < t.lage.size(); ++i) {
    const auto lika = t.lage[i].find('=');
    if (lika == std::string::npos) throw Anvandningsfel{"'" + t.lage[i] + "': skriv FÄLT=VÄRDE.\n" + anv};
    satt.emplace_back(t.lage[i].substr(0, lika), t.lage[i].substr(lika + 1));
  }
  auto kapacitet = [](auto falt) { return FaltFor(falt).kapacitet; };
  auto andra = [&](Allmanpost& a, Projektinstallningar& in) {
    bool nyLuft = false;
    for (const auto& [f, v] : satt) {
      if (f == "Anl") a.Anl = Text(f, v, kapacitet(&Allmanpost::Anl));
      else if (f == "Anl1") a.Anl1 = Text(f, v, kapacitet(&Allmanpost::Anl1));
      else if (f == "Sign") a.Sign = Text(f, v, kapacitet(&Allmanpost::Sign));
      else if (f == "Datum") a.Datum = Text(f, v, kapacitet(&Allmanpost::Datum));
      else if (f == "RevDatum") a.RevDatum = Text(f, v, kapacitet(&Allmanpost::RevDatum));
      else if (f == "SystemTyp") {
        if (v != "T" && v != "F") throw Anvandningsfel{"SystemTyp: ange T (tilluft) eller F (frånluft)."};
        a.SystemTyp = static_cast<std::uint8_t>(v[0]);
      } else if (f == "Enhet") {
        if (v != "l/s" && v != "m3/h") throw Anvandningsfel{"Enhet: ange l/s eller m3/h."};
        a.EnhetLs = v == "l/s" ? 1 : 0;
      } else if (f == "SlutTryck") {
        a.SlutTryck = static_cast<float>(Tal(f, v));
      } else if (f == "LuftTemp") {
        a.LuftTemp = static_cast<float>(Tal(f, v));
        nyLuft = true;
      } else if (f == "EgnaData") {
        a.EgnaData = Ja(f, v) ? 1 : 0;
        nyLuft = true;
      } else if (f == "Densitet") {
        a.Densitet = static_cast<float>(Tal(f, v));
      } else if (f == "Viskositet") {
        a.Viskositet = static_cast<float>(Tal(f, v));
      } else if (f == "YtrahetKanal") {
        a.YtrahetKanal = KapadText(Text(f, v, AntalTecken(v)), kapacitet(&Allmanpost::YtrahetKanal));
      } else if (f == "YtrahetIsol") {
        a.YtrahetIsol = KapadText(Text(f, v, AntalTecken(v)), kapacitet(&Allmanpost::YtrahetIsol));
      } else if (f == "Fabrikat") {
        const auto fabrikat = FabrikatMedNamn(v);
        if (!fabrikat)
          throw Anvandningsfel{std::string("Fabrikat: ange \"") + Fabrikatnamn(0) + "\" eller " +
                               Fabrikatnamn(1) + "."};
        a.Fabrikat = Fabrikatkod(*fabrikat);
      } else if (f == "BendDetalj") a.BendDetalj = Ja(f, v) ? 1 : 0;
      else if (f == "TextStorlek") a.TextStorlek = Heltal(f, v, FaltFor(&Allmanpost::TextStorlek));
      else if (f == "RadAvst") a.RadAvst = Heltal(f, v, FaltFor(&Allmanpost::RadAvst));
      else if (!(v == "standard" ? AterstallInstallning(in, f) : SattInstallning(in, f, v)))
        throw Anvandningsfel{"Okänt fält " + f + ".\n" + anv};
    }
    if (nyLuft && a.EgnaData != 1) RaknaLuftdata(a);
  };
  // Every value is checked before the project is read: a slip is named
  // whatever state the project is in.
  {
    Allmanpost a;
    Projektinstallningar in;
    andra(a, in);
  }
  // Whether the results still hold is the store's to decide (one rule for
  // the window and this command alike); general data and settings go in
  // one commit.
  AndraProjekt(projekt, andra);
  return kOk;
}

}  // namespace cli
