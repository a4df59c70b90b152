// multi-copy and copy-in: what the multi-copy dialog's OK and the file
// page's "Kopiera In Fil" do, with the dialog's fields as options.
#include <iostream>

#include "data/multikopia.h"
#include "data/text1252.h"
#include "kommandon.h"

using namespace duktron;

namespace cli {

namespace {

// A message of the window, its line breaks as the terminal's.
std::string Rader(std::string text) {
  for (char& c : text)
    if (c == '\r') c = '\n';
  return text;
}

std::string Falt(const std::string& namn, const std::string& v, std::size_t kapacitet) {
  if (AntalTecken(v) > kapacitet)
    throw Anvandningsfel{namn + ": högst " + std::to_string(kapacitet) + " tecken."};
  return v;
}

// The dialog's fields from the options.
Subval Val(const Tolkning& t) {
  Subval v;
  v.CheckBox1 = t.Har("--replace-first");
  for (const auto& [namn, varde] : t.val) {
    if (namn == "--marking") v.Bokstav = Falt(namn, varde, kBokstavTecken);
    if (namn == "--start") v.StartNr = Falt(namn, varde, 10);
    if (namn == "--end") v.SlutNr = Falt(namn, varde, 10);
    if (namn == "--connect") v.AnslPunkt = Falt(namn, varde, 10);
  }
  return v;
}

// The outcome on the terminal; the exit code.
int Rapportera(const Kopiering& k, const Subval& val) {
  if (k.Klar()) {
    std::cout << k.kopior.size() << " sträckor kopierade, projektet har nu " << k.sistaStracka
              << " sträckor.\n";
    return kOk;
  }
  for (const auto& f : k.fel)
    std::cout << f.StrackNr << "\t" << f.StartNr << " - " << f.SlutNr << "\t" << f.Meddelande
              << "\n";
  std::cout << Rader(k.Meddelande(val)) << "\n";
  return kIndatafel;
}

}  // namespace

int Multikopiera(const Argument& arg) {
  const std::string anv =
      "Användning: duktron-cli multi-copy BASE --marking X [--replace-first] --start N --end N "
      "--connect N";
  const auto t = Tolka(arg, {"--marking", "--start", "--end", "--connect"},
                       {"--replace-first", "--help"}, anv);
  if (t.Har("--help")) {
    std::cout << anv << "\n"
                 "\n"
                 "Kopierar en serie sträckor (som \"Multisträckor\"): från sträckan som börjar i\n"
                 "--start mot fläkten till sträckan som slutar i --end, med grenarna som ansluter\n"
                 "till serien och deras egna tilloppssträckor. Kopiornas start- och slutnr får\n"
                 "märkningen först (--replace-first: i stället för första tecknet), den sista\n"
                 "kopian slutar i anslutningspunkten --connect. Inget kopieras när ett nummer\n"
                 "redan finns i projektet; felen skrivs då i BASE.kf.\n"
                 "\n"
                 "  --marking X        bokstavs-/siffermärkning, högst 5 tecken\n"
                 "  --replace-first    märkningen byter ut första tecknet\n"
                 "  --start N          startnr på sträckan kopieringen börjar med\n"
                 "  --end N            slutnr på sträckan kopieringen slutar med\n"
                 "  --connect N        knutpunkt där de kopierade sträckorna ansluts\n"
                 "\n"
                 "Slutkoder: 0 kopierat, 1 inget kopierat (fält saknas, startnr finns ej, serien\n"
                 "bruten, dubbel numrering, för många sträckor), 2 fel vid körning.\n";
    return kOk;
  }
  if (t.lage.size() != 1) throw Anvandningsfel{anv};
  for (const char* krav : {"--marking", "--start", "--end", "--connect"})
    if (!t.Har(krav)) throw Anvandningsfel{std::string(krav) + " saknas.\n" + anv};
  const Subval val = Val(t);
  return Rapportera(duktron::Multikopiera(ProjektFran(t.lage[0]), val), val);
}

int KopieraIn(const Argument& arg) {
  const std::string anv =
      "Användning: duktron-cli copy-in BASE ANNAN [--marking X] [--replace-first] [--connect N]";
  const auto t = Tolka(arg, {"--marking", "--connect"}, {"--replace-first", "--help"}, anv);
  if (t.Har("--help")) {
    std::cout << anv << "\n"
                 "\n"
                 "Kopierar in alla sträckor i projektet ANNAN sist i BASE (som \"Kopiera In\n"
                 "Fil\"). Utan märkning behåller sträckorna sina nummer; med märkning numreras\n"
                 "de som vid multikopiering. Ett slutnr lika med --connect får finnas i båda\n"
                 "projekten. Inget kopieras när ett nummer redan finns i BASE. Olika luftdata\n"
                 "i projekten ger en varning, men kopieringen görs.\n"
                 "\n"
                 "  --marking X        bokstavs-/siffermärkning, högst 5 tecken\n"
                 "  --replace-first    märkningen byter ut första tecknet\n"
                 "  --connect N        anslutningspunkt (slutnr som får förekomma i båda)\n"
                 "\n"
                 "Slutkoder: 0 kopierat, 1 inget kopierat (dubbel numrering, för många\n"
                 "sträckor), 2 fel vid körning (t.ex. en fil i ANNAN saknas).\n";
    return kOk;
  }
  if (t.lage.size() != 2) throw Anvandningsfel{anv};
  const Subval val = Val(t);
  const Projekt projekt = ProjektFran(t.lage[0]);
  const Kopiering k = duktron::KopieraInFil(projekt, ProjektFran(t.lage[1]), val);
  if (k.luftdataOlika) std::cerr << "Varning: " << Rader(kLuftdataOlika) << "\n";
  if (k.utfall == Kopieringsutfall::DubbelNumrering) {
    // The window shows the findings under their own caption, then drops them.
    std::cout << Rader(kKopieringFelRubrik) << "\n";
    const int kod = Rapportera(k, val);
    std::cout << Rader(kIngenKopiering) << "\n";
    TomFelfil(projekt);
    return kod;
  }
  return Rapportera(k, val);
}

}  // namespace cli
