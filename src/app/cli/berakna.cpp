// new, check and calc: what the window's "new project" and "&Beräkna" do.
#include <iostream>

#include "actions/berakning.h"
#include "actions/projektandring.h"
#include "actions/projektlager.h"
#include "actions/bild.h"
#include "data/fel.h"
#include "data/taltext.h"
#include "data/fabrikat.h"
#include "kommandon.h"

using namespace duktron;

namespace cli {

// Splits the arguments into positional ones (lage) and options (val), keeping their order;
// medVarde names options that take a value and flaggor names those that take none, and any other
// dash argument is a usage error.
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
    // A lone "-" or any text not starting with '-' is positional, and everything after "--" is
    // positional too.
    if (baraArgument || a.size() < 2 || a[0] != '-') {
      t.lage.push_back(a);
      continue;
    }
    if (a == "--") {
      baraArgument = true;
      continue;
    }
    // Only a long option ("--x") is split at '='. For example, "--method=exact" gives the name
    // "--method" and the value "exact", while "-m=1" is looked up whole as its own name.
    const auto lika = a.rfind("--", 0) == 0 ? a.find('=') : std::string::npos;
    const std::string namn = a.substr(0, lika);
    if (finns(medVarde, namn)) {
      if (lika != std::string::npos) {
        t.val.emplace_back(namn, a.substr(lika + 1));
      } else {
        // A value option given as the last argument, with no "=", has nothing left to take and is
        // refused.
        if (i + 1 >= arg.size()) throw Anvandningsfel{namn + " kräver ett värde.\n" + anvandning};
        // The next argument is consumed as the value even if it starts with '-'.
        t.val.emplace_back(namn, arg[++i]);
      }
    } else if (finns(flaggor, namn)) {
      if (lika != std::string::npos)
        throw Anvandningsfel{namn + " tar inget värde.\n" + anvandning};
      // A flag is recorded with an empty value; Har only needs its presence.
      t.val.emplace_back(namn, "");
    } else {
      throw Anvandningsfel{"Okänt val " + namn + ".\n" + anvandning};
    }
  }
  return t;
}

// One line per error, tab-separated: section number, start and end numbers, message.
void SkrivFel(const std::vector<Felpost>& fel) {
  for (const auto& f : fel)
    std::cout << f.StrackNr << "\t" << f.StartNr << " - " << f.SlutNr << "\t" << f.Meddelande
              << "\n";
}

double TalArgument(const std::string& namn, const std::string& text) {
  // The text goes through DecimalFormat before LasTal parses it; a failure names the option and
  // the text as given.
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
  // With --force an existing project may be replaced; without it, SkapaNytt reports the files it
  // found and creates nothing.
  const auto nytt = Projektlager().SkapaNytt(projekt, t.Har("--force"));
  if (!nytt.skapat) {
    std::string namn;
    for (const auto& f : nytt.fanns) namn += "\n  " + f.string();
    throw IOFel("Projektet " + projekt.FilBas.string() + " finns redan:" + namn +
                "\nIngenting ändrades. Ange --force för att ersätta det.");
  }
  // An empty fanns list means nothing was there before, so the project is new rather than
  // replaced.
  std::cout << (nytt.fanns.empty() ? "Nytt projekt: " : "Projektet ersatt: ")
            << projekt.Allman().string() << "\n";
  return kOk;
}

int Kontrollera(const Argument& arg) {
  const std::string anv = Anvandning("check");
  const auto t = Tolka(arg, {}, {"--warnings"}, anv);
  if (t.lage.size() != 1) throw Anvandningsfel{anv};
  const auto projekt = ProjektFran(t.lage[0]);
  const auto utfall = KontrolleraIndata(projekt);
  if (utfall.fel.empty()) {
    std::cout << "Inga fel funna.\n";
  } else {
    SkrivFel(utfall.fel);
    std::cout << "Fel funna\n";
  }
  if (t.Har("--warnings")) {
    // The warnings are read from the results: only current ones have any.
    // The exit code stays the check's.
    LasUnderLas(projekt, [&] {
      std::cout << "\n";
      // BerKlar 1 marks results computed after the last input change; otherwise no warnings are
      // read.
      if (LasProjektetsAllman(projekt).BerKlar == 1)
        SkrivVarningar(projekt, false);
      else
        std::cout << "Varningar: projektet är inte beräknat efter ändrade indata "
                     "(duktron-cli calc).\n";
    });
  }
  // The exit code reflects the input errors only, whatever --warnings printed.
  return utfall.fel.empty() ? kOk : kIndatafel;
}

int Berakna(const Argument& arg) {
  const std::string anv = Anvandning("calc");
  const auto t = Tolka(arg, {"--leak-circular", "--leak-rectangular"}, {}, anv);
  if (t.lage.size() != 1) throw Anvandningsfel{anv};
  const auto projekt = ProjektFran(t.lage[0]);
  std::optional<Tathetsval> cirk, rekt;
  for (const auto& [namn, varde] : t.val) {
    // A repeated factor option keeps the last value given.
    if (namn == "--leak-circular") cirk = EgenFaktor(namn, varde);
    if (namn == "--leak-rectangular") rekt = EgenFaktor(namn, varde);
  }
  // Leakage factors given here become the project's, so that its results
  // and the factors it names always belong together; a factor that is a
  // class's is stored as that class.
  if (cirk || rekt) {
    // The project is rewritten only when a factor was given, so a plain calc leaves the settings
    // untouched.
    AndraProjekt(projekt, [&](Allmanpost&, Projektinstallningar& in) {
      if (cirk) in.tathetCirk = *cirk;
      if (rekt) in.tathetRekt = *rekt;
    });
  }
  Berakningsval val;
  const Allmanpost allman = LasProjektetsAllman(projekt);
  // A negative index means the stored make is not one that FabrikatIndex recognises; the fallback
  // to make 0 goes into this run's options only.
  if (FabrikatIndex(allman.Fabrikat) < 0) {
    // Older projects hold no make; answering Yes to the window's question
    // keeps the first one. The file is left as it is.
    val.fabrikat = 0;
    std::cout << "Projektet anger inget fabrikat för cirkulär kanal: beräknar med "
              << Fabrikatnamn(0) << ".\n";
  }
  const Berakning b = duktron::Berakna(projekt, val);
  // A settings problem is reported, but the calculation still goes ahead.
  if (b.installningsfel) std::cerr << *b.installningsfel << "\n";
  switch (b.stopp) {
    case Berakningsstopp::ForMangaSektioner:
      // Too many sections stops the run before any result, and the message names the section file.
      std::cerr << projekt.Sektioner().string() << ": " << ForMangaSektionerFel().what() << "\n";
      return kIndatafel;
    case Berakningsstopp::Indatafel:
      SkrivFel(b.kontroll.fel);
      std::cout << "Fel funna\n";
      return kIndatafel;
    case Berakningsstopp::Ingen:
      break;
  }
  std::cout << "Beräkning klar\n\n";
  SkrivResultat(projekt, false);
  // The damper note follows the results; failing dampers do not change the exit code.
  std::cout << "\n"
            << (b.utfall.allaSpjallKlarar
                    ? "Flödesanpassning klar: alla spjäll klarar sin strypning.\n"
                    : "Något spjäll klarar inte sin strypning (Går ej): flödesanpassning "
                      "erbjuds (duktron-cli adapt).\n");
  return kOk;
}

}  // namespace cli
