// multi-copy and copy-in: what the multi-copy dialog's OK and the file
// page's "Kopiera In Fil" do, with the dialog's fields as options.
#include <iostream>

#include "actions/kopiering.h"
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
  if (const auto hinder = Cp1252Hinder(v)) throw Anvandningsfel{namn + ": " + *hinder + "."};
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
  const std::string anv = Anvandning("multi-copy");
  const auto t =
      Tolka(arg, {"--marking", "--start", "--end", "--connect"}, {"--replace-first"}, anv);
  if (t.lage.size() != 1) throw Anvandningsfel{anv};
  for (const char* krav : {"--marking", "--start", "--end", "--connect"})
    if (!t.Har(krav)) throw Anvandningsfel{std::string(krav) + " saknas.\n" + anv};
  const Subval val = Val(t);
  return Rapportera(duktron::Multikopiera(ProjektFran(t.lage[0]), val), val);
}

int KopieraIn(const Argument& arg) {
  const std::string anv = Anvandning("copy-in");
  const auto t = Tolka(arg, {"--marking", "--connect"}, {"--replace-first"}, anv);
  if (t.lage.size() != 2) throw Anvandningsfel{anv};
  const Subval val = Val(t);
  const Projekt projekt = ProjektFran(t.lage[0]);
  const Kopiering k = duktron::KopieraInFil(projekt, ProjektFran(t.lage[1]), val);
  if (k.luftdataOlika) std::cerr << "Varning: " << Rader(kLuftdataOlika) << "\n";
  if (k.utfall == Kopieringsutfall::DubbelNumrering) {
    // The window shows the findings under their own caption; no file holds them.
    std::cout << Rader(kKopieringFelRubrik) << "\n";
    const int kod = Rapportera(k, val);
    std::cout << Rader(kIngenKopiering) << "\n";
    return kod;
  }
  return Rapportera(k, val);
}

}  // namespace cli
