// new, check and calc: what the window's "new project" and "&Beräkna" do.
#include <iostream>

#include "calc/calcl.h"
#include "check/kontroll.h"
#include "data/fel.h"
#include "data/projektlager.h"
#include "data/taltext.h"
#include "kommandon.h"

using namespace duktron;

namespace cli {

Tolkning Tolka(const Argument& arg, const std::vector<std::string>& medVarde,
               const std::vector<std::string>& flaggor, const std::string& anvandning) {
  Tolkning t;
  for (std::size_t i = 0; i < arg.size(); ++i) {
    const std::string& a = arg[i];
    if (a.rfind("--", 0) == 0) {
      bool kand = false;
      for (const auto& n : medVarde)
        if (a == n) {
          if (i + 1 >= arg.size()) throw Anvandningsfel{a + " kräver ett värde.\n" + anvandning};
          t.val.emplace_back(a, arg[++i]);
          kand = true;
        }
      for (const auto& n : flaggor)
        if (a == n) {
          t.val.emplace_back(a, "");
          kand = true;
        }
      if (!kand) throw Anvandningsfel{"Okänt val " + a + ".\n" + anvandning};
    } else {
      t.lage.push_back(a);
    }
  }
  return t;
}

namespace {

void SkrivFel(const std::vector<Felpost>& fel) {
  for (const auto& f : fel)
    std::cout << f.StrackNr << "\t" << f.StartNr << " - " << f.SlutNr << "\t" << f.Meddelande
              << "\n";
}

}  // namespace

double TalArgument(const std::string& namn, const std::string& text) {
  const auto v = LasTal(DecimalFormat(text, true), true);
  if (!v) throw Anvandningsfel{namn + ": '" + text + "' är inget tal."};
  return *v;
}

Allmanpost LasProjektetsAllman(const Projekt& p) { return Projektlager().LasAllman(p); }

int Ny(const Argument& arg) {
  const std::string anv = "Användning: duktron-cli new BASE";
  const auto t = Tolka(arg, {}, {}, anv);
  if (t.lage.size() != 1) throw Anvandningsfel{anv};
  const auto projekt = ProjektFran(t.lage[0]);
  Projektlager().Skapa(projekt, StandardAllman());
  std::cout << "Nytt projekt: " << projekt.Allman().string() << "\n";
  return kOk;
}

int Kontrollera(const Argument& arg) {
  const std::string anv = "Användning: duktron-cli check BASE";
  const auto t = Tolka(arg, {}, {}, anv);
  if (t.lage.size() != 1) throw Anvandningsfel{anv};
  const auto projekt = ProjektFran(t.lage[0]);
  LasProjektetsAllman(projekt);
  const auto utfall = KontrolleraIndata(projekt);
  if (utfall.fel.empty()) {
    std::cout << "Inga fel funna.\n";
    return kOk;
  }
  SkrivFel(utfall.fel);
  std::cout << "Fel funna\n";
  return kIndatafel;
}

int Berakna(const Argument& arg) {
  const std::string anv =
      "Användning: duktron-cli calc BASE [--leak-circular F] [--leak-rectangular F]";
  const auto t = Tolka(arg, {"--leak-circular", "--leak-rectangular"}, {}, anv);
  if (t.lage.size() != 1) throw Anvandningsfel{anv};
  Berakningsval val;
  for (const auto& [namn, varde] : t.val) {
    if (namn == "--leak-circular") val.laeck.cirk = TalArgument(namn, varde);
    if (namn == "--leak-rectangular") val.laeck.rekt = TalArgument(namn, varde);
  }
  const auto projekt = ProjektFran(t.lage[0]);
  const Allmanpost allman = LasProjektetsAllman(projekt);

  if (AntalSektioner(projekt.Sektioner()) > kMaxSektioner) {
    std::cout << "Går ej att beräkna denna fil. Den innehåller för många sträckor\n";
    return kIndatafel;
  }
  KapaTomSistaSektion(projekt.Sektioner());

  const auto utfall = KontrolleraIndata(projekt);
  if (!utfall.fel.empty()) {
    SkrivFel(utfall.fel);
    std::cout << "Fel funna\n";
    return kIndatafel;
  }

  if (FabrikatIndex(allman.Fabrikat) < 0) {
    // Older projects hold no make; answering Yes to the window's question
    // keeps the first one. The file is left as it is.
    val.fabrikat = 0;
    std::cout << "Projektet anger inget fabrikat för cirkulär kanal: beräknar med Lindab SR.\n";
  }
  // The run also removes the flow-adapted file of an earlier adaptation.
  const auto resultat = BeraknaNat(projekt, ".kd2", val);
  std::cout << "Beräkning klar\n\n";
  SkrivResultat(projekt, false);
  std::cout << "\n"
            << (resultat.allaSpjallKlarar
                    ? "Flödesanpassning klar: alla spjäll klarar sin strypning.\n"
                    : "Något spjäll klarar inte sin strypning (Går ej): flödesanpassning "
                      "erbjuds (duktron-cli adapt).\n");
  return kOk;
}

}  // namespace cli
