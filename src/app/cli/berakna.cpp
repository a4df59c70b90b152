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
  auto finns = [](const std::vector<std::string>& lista, const std::string& namn) {
    for (const auto& n : lista)
      if (n == namn) return true;
    return false;
  };
  Tolkning t;
  bool baraArgument = false;
  for (std::size_t i = 0; i < arg.size(); ++i) {
    const std::string& a = arg[i];
    if (baraArgument || a.size() < 2 || a[0] != '-') {
      t.lage.push_back(a);
      continue;
    }
    if (a == "--") {
      baraArgument = true;
      continue;
    }
    const auto lika = a.rfind("--", 0) == 0 ? a.find('=') : std::string::npos;
    const std::string namn = a.substr(0, lika);
    if (finns(medVarde, namn)) {
      if (lika != std::string::npos) {
        t.val.emplace_back(namn, a.substr(lika + 1));
      } else {
        if (i + 1 >= arg.size()) throw Anvandningsfel{namn + " kräver ett värde.\n" + anvandning};
        t.val.emplace_back(namn, arg[++i]);
      }
    } else if (finns(flaggor, namn)) {
      if (lika != std::string::npos)
        throw Anvandningsfel{namn + " tar inget värde.\n" + anvandning};
      t.val.emplace_back(namn, "");
    } else {
      throw Anvandningsfel{"Okänt val " + namn + ".\n" + anvandning};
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
  const std::string anv = Anvandning("new");
  const auto t = Tolka(arg, {}, {"--force"}, anv);
  if (t.lage.size() != 1) throw Anvandningsfel{anv};
  const auto projekt = ProjektFran(t.lage[0]);
  const bool ersatt = t.Har("--force");
  // Any file of the name may belong to a project the designer wants to
  // keep, also one whose general file went missing.
  const Projektlas las(projekt);  // a step cut short is finished first
  const auto filer = Projektlager::Projektfiler(projekt);
  if (!filer.empty() && !ersatt) {
    std::string namn;
    for (const auto& f : filer) namn += "\n  " + f.string();
    throw IOFel("Projektet " + projekt.FilBas.string() + " finns redan:" + namn +
                "\nIngenting ändrades. Ange --force för att ersätta det.");
  }
  Projektlager().Skapa(projekt, StandardAllman(), std::nullopt, ersatt);
  std::cout << (filer.empty() ? "Nytt projekt: " : "Projektet ersatt: ")
            << projekt.Allman().string() << "\n";
  return kOk;
}

int Kontrollera(const Argument& arg) {
  const std::string anv = Anvandning("check");
  const auto t = Tolka(arg, {}, {}, anv);
  if (t.lage.size() != 1) throw Anvandningsfel{anv};
  const auto projekt = ProjektFran(t.lage[0]);
  const Projektlas las(projekt);  // from the first read to the commit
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
  const std::string anv = Anvandning("calc");
  const auto t = Tolka(arg, {"--leak-circular", "--leak-rectangular"}, {}, anv);
  if (t.lage.size() != 1) throw Anvandningsfel{anv};
  Berakningsval val;
  for (const auto& [namn, varde] : t.val) {
    if (namn == "--leak-circular") val.laeck.cirk = TalArgument(namn, varde);
    if (namn == "--leak-rectangular") val.laeck.rekt = TalArgument(namn, varde);
  }
  const auto projekt = ProjektFran(t.lage[0]);
  const Projektlas las(projekt);  // from the first read to the commit
  const Allmanpost allman = LasProjektetsAllman(projekt);

  if (AntalSektioner(projekt.Sektioner()) > kMaxSektioner) {
    std::cerr << projekt.Sektioner().string()
              << ": Går ej att beräkna denna fil. Den innehåller för många sträckor\n";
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
