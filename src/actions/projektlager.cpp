#include "actions/projektlager.h"

#include <sys/stat.h>

#include <algorithm>
#include <system_error>

#include "actions/projektinstallningar.h"
#include "data/falttabell.h"
#include "data/inaktuell.h"
#include "data/las.h"
#include "data/programversion.h"

namespace duktron {

namespace {

const Klocka& Datorklocka() {
  static const Systemklocka klocka;
  return klocka;
}

// What an action makes from the general and section files: stale ones of a
// project's name would pass for results of its current network.
// The settings file goes too: a new project starts from the defaults.
std::vector<fs::path> Biprodukter(const Projekt& p) {
  return {p.Felfil(), p.Flodesanpassad(), p.Material(), p.Multikopia(), p.Installningar()};
}

}  // namespace

AndratFel::AndratFel(const fs::path& fil)
    : IOFel("Filen " + fil.string() +
            " har ändrats av ett annat program sedan projektet lästes in."),
      fil_(fil) {}

void KravOforandrat(const Projekt& p, const Projektstampel* sedd) {
  if (!sedd) return;
  if (const auto fil = AndradSedan(p, *sedd)) throw AndratFel(*fil);
}

std::string VersionsMeddelande(std::int16_t stampel) {
  // No converter ships with this release: the message says so, rather than
  // sending the designer to look for one.
  return "Filen är skapad av programversion " + std::to_string(stampel) +
         ".x. Denna programversion " + std::string(kProgramVersion) + " öppnar projekt av version " +
         std::to_string(kVersionHeltal) +
         ".x. Projekt av andra versioner kan inte konverteras med denna utgåva.";
}

VersionsFel::VersionsFel(std::int16_t stampel, fs::path fil)
    : IOFel(VersionsMeddelande(stampel)), stampel_(stampel), fil_(std::move(fil)) {}

namespace {
// A record of this version, or why not.
void KravVersion(const Allmanpost& a, const fs::path& fil) {
  if (a.Version == kVersionHeltal) return;
  if (a.Version >= 1 && a.Version <= kHogstaVersion) throw VersionsFel(a.Version, fil);
  throw IOFel("Filen " + fil.string() + " är skadad eller ingen projektfil: versionsstämpeln " +
              std::to_string(a.Version) + " är ingen programversion.");
}
}  // namespace

Projektlager::Projektlager() : klocka_(Datorklocka()) {}
Projektlager::Projektlager(const Klocka& klocka) : klocka_(klocka) {}

bool Projektlager::Finns(const Projekt& p) {
  AterstallSteg(p);  // only the tidying: a yes or no is not held
  std::error_code ec;
  return fs::exists(p.Allman(), ec);
}

Allmanpost Projektlager::LasAllman(const Projekt& p) const {
  const Projektlas las(p);
  // A file too short for the record, or whose texts do not decode, is
  // damaged (IOFel naming it) whatever its first two bytes say: only a whole
  // record has a version stamp worth reporting.
  Allmanpost a = duktron::LasAllman(p.Allman());
  KravVersion(a, p.Allman());
  return a;
}

Projektlager::Oppnat Projektlager::Oppna(const Projekt& p) const {
  const Projektlas las(p);
  Oppnat o;
  o.allman = LasAllman(p);
  o.sistaStracka = duktron::AntalSektioner(p.Sektioner());
  o.stampel = Stampla(p);
  return o;
}

Allmanpost Projektlager::Skapa(const Projekt& p, Allmanpost allman,
                               const std::optional<Sektionsfil>& sektioner,
                               bool ersatt) const {
  const Projektlas las(p);
  // Neither over an existing project nor over a section file whose general
  // file went missing, unless the designer replaces it on purpose.
  if (!ersatt) KravNyttProjekt(p);
  allman.Version = kVersionHeltal;
  allman.Datum = KapadText(klocka_.IdagText(), FaltFor(&Allmanpost::Datum).kapacitet);
  allman.RevDatum.clear();
  // Read before anything is written: a roughness that is no number stops
  // the creation with no file made.
  Sektionsfil nat;
  if (sektioner) {
    nat = *sektioner;
  } else {
    // Outside the list's braces: a throw inside them is unwound wrongly by
    // some compilers.
    const auto ytrahet = static_cast<float>(StandardYtrahet(allman, false));
    nat = {Sektionspost{}, TomSektion(ytrahet)};
  }
  std::vector<std::uint8_t> kd1(Allmanpost::kStorlek);
  Koda(allman, kd1.data());
  SkrivAtomisktFlera({{p.Allman(), std::move(kd1)}, {p.Sektioner(), KodaPoster(nat)}},
                     Biprodukter(p));
  return allman;
}

Projektlager::Nytt Projektlager::SkapaNytt(const Projekt& p, bool ersatt) const {
  const Projektlas las(p);  // a step cut short is finished first
  Nytt n;
  n.fanns = Projektfiler(p);
  if (!n.fanns.empty() && !ersatt) return n;
  Skapa(p, StandardAllman(), std::nullopt, ersatt);
  n.skapat = true;
  return n;
}

Allmanpost Projektlager::AndraAllman(const Projekt& p,
                                     const std::function<void(Allmanpost&)>& andring) const {
  const Projektlas las(p);  // from the first read to the commit
  Allmanpost a = LasAllman(p);
  andring(a);
  return SparaAllman(p, a);
}

Allmanpost Projektlager::SparaAllman(const Projekt& p, const Allmanpost& sida,
                                     Projektstampel* sedd,
                                     const Projektinstallningar* installningar) const {
  const Projektlas las(p);
  KravOforandrat(p, sedd);
  const fs::path fil = p.Allman();
  std::vector<std::uint8_t> bytes;
  if (Finns(p)) bytes = LasBytes(fil);
  Allmanpost a;
  if (bytes.size() >= Allmanpost::kStorlek)
    a = AvkodaAllman(bytes, fil);
  else
    bytes.assign(Allmanpost::kStorlek, 0);  // nothing stored yet: the record starts from zeros
  const Allmanpost fore = a;
  for (const auto& f : AllmanFalten())
    if (f.indata) f.Kopiera(sida, a);
  a.Version = kVersionHeltal;
  // Whether the results still hold is the file's to say, never the page's:
  // another program may have replaced the network since the page was read
  // (an import that the designer then stores over, answering "Ja").
  a.BerKlar = fore.BerKlar;
  if (AndrarResultat(fore, a)) a.BerKlar = 0;
  std::vector<std::pair<fs::path, std::vector<std::uint8_t>>> filer;
  if (installningar) {
    const Installningsfil nu = LasInstallningarLast(p);
    if (nu.fel && !(*installningar == Projektinstallningar{}))
      throw IOFel(*nu.fel + " Inställningarna sparas inte över den; flytta eller rätta filen " +
                  p.Installningar().string() + " först.");
    if (!nu.fel && !(nu.installningar == *installningar)) {
      if (AndrarResultat(nu.installningar, *installningar)) a.BerKlar = 0;
      const std::string text = KodaInstallningar(*installningar);
      filer.emplace_back(p.Installningar(), std::vector<std::uint8_t>(text.begin(), text.end()));
    }
  }
  Koda(a, bytes.data());
  filer.emplace_back(fil, std::move(bytes));
  SkrivAtomisktFlera(filer);
  if (sedd) *sedd = Stampla(p);
  return a;
}

void Projektlager::ErsattSektioner(const Projekt& p, const Sektionsfil& sektioner) const {
  const Projektlas las(p);
  const fs::path fil = p.Allman();
  std::vector<std::uint8_t> kd1 = LasBytes(fil);
  Allmanpost a = AvkodaAllman(kd1, fil);
  KravVersion(a, fil);
  a.BerKlar = 0;  // the results belong to the old network
  Koda(a, kd1.data());
  SkrivAtomisktFlera({{fil, std::move(kd1)}, {p.Sektioner(), KodaPoster(sektioner)}},
                     {p.Flodesanpassad(), p.Felfil()});
}

std::optional<Sektionspost> Projektlager::LasSektion(const Projekt& p, int index) {
  const Projektlas las(p);  // reads one whole commit
  if (index < 1) return std::nullopt;
  return LasSektionspost(p.Sektioner(), index);
}

Sektionsfil Projektlager::LasSektioner(const Projekt& p) {
  const Projektlas las(p);  // reads one whole commit
  return LasSektionsfil(p.Sektioner());
}

int Projektlager::AntalSektioner(const Projekt& p) {
  const Projektlas las(p);  // reads one whole commit
  return duktron::AntalSektioner(p.Sektioner());
}

namespace {

// The section file's new bytes, with the general record's when the change
// makes the results out of date: the one field of it that a change of the
// network touches. A general record that already says so is not written
// again, which keeps the common store (a section edited once more) to one
// file. Returns BerKlar afterwards.
bool SkrivMedBerKlar(const Projekt& p, const Sektionsfil& s, bool inaktuell) {
  const fs::path fil = p.Allman();
  std::vector<std::uint8_t> kd1 = LasBytes(fil);
  Allmanpost a = AvkodaAllman(kd1, fil);
  KravVersion(a, fil);
  if (!inaktuell || a.BerKlar == 0) {
    SkrivAtomiskt(p.Sektioner(), KodaPoster(s));
    return a.BerKlar != 0;
  }
  a.BerKlar = 0;
  Koda(a, kd1.data());
  SkrivAtomisktFlera({{fil, std::move(kd1)}, {p.Sektioner(), KodaPoster(s)}});
  return false;
}

}  // namespace

namespace {

// Puts the editor's section into the file's records: its input fields, the
// results kept. Right behind the last section it is appended. Returns
// whether the change alters calculated numbers: a section with neither
// start nor end number takes no part in a calculation (it is cut before).
bool LaggIn(const Projekt& p, Sektionsfil& s, int index, const Sektionspost& indata) {
  if (s.empty()) s.resize(1);  // record 0 of an empty file is the zero gap
  if (index >= 1 && index == static_cast<int>(s.size())) s.push_back(Sektionspost{});
  if (index < 1 || index >= static_cast<int>(s.size()))
    throw IOFel("Filen " + p.Sektioner().string() + " har ingen sträcka " + std::to_string(index) +
                ".");
  Sektionspost& post = s[static_cast<std::size_t>(index)];
  const Sektionspost fore = post;
  KopieraIndata(indata, post);
  auto deltar = [](const Sektionspost& x) { return !x.StartNr.empty() || !x.SlutNr.empty(); };
  if (!deltar(fore) && !deltar(post)) return false;
  return AndrarResultat(fore, post);
}

}  // namespace

bool Projektlager::SparaSektion(const Projekt& p, int index, const Sektionspost& indata,
                                Projektstampel* sedd) const {
  const Projektlas las(p);  // from the first read to the commit
  KravOforandrat(p, sedd);
  Sektionsfil s = LasSektionsfil(p.Sektioner());
  const bool inaktuell = LaggIn(p, s, index, indata);
  const bool berKlar = SkrivMedBerKlar(p, s, inaktuell);
  if (sedd) *sedd = Stampla(p);
  return berKlar;
}

int Projektlager::NySektion(const Projekt& p, float ytrahetKanal, const Lagring* lagra,
                            Projektstampel* sedd) const {
  const Projektlas las(p);  // from the first read to the commit
  KravOforandrat(p, sedd);
  Sektionsfil s = LasSektionsfil(p.Sektioner());
  const bool inaktuell = lagra != nullptr && LaggIn(p, s, lagra->index, lagra->indata);
  if (s.size() < 2) s.resize(1);
  const int n = static_cast<int>(s.size()) - 1;
  const bool ny = n < kMaxSektioner && (n < 1 || (!s.back().StartNr.empty() && !s.back().SlutNr.empty()));
  // A blank section alters no result: the calculation cuts it.
  if (ny) s.push_back(TomSektion(ytrahetKanal));
  if (lagra != nullptr)
    SkrivMedBerKlar(p, s, inaktuell);
  else if (ny)
    SkrivAtomiskt(p.Sektioner(), KodaPoster(s));
  if (sedd) *sedd = Stampla(p);
  return ny ? n + 1 : 0;
}

int Projektlager::TaBortSektion(const Projekt& p, int index, Projektstampel* sedd) const {
  const Projektlas las(p);  // from the first read to the commit
  KravOforandrat(p, sedd);
  const fs::path fil = p.Sektioner();
  Sektionsfil s = LasSektionsfil(fil);
  const int n = static_cast<int>(s.size()) - 1;
  if (n <= 1) return n < 1 ? 1 : n;
  if (index < 1 || index > n)
    throw IOFel("Filen " + fil.string() + " har ingen sträcka " + std::to_string(index) + ".");
  s.erase(s.begin() + index);
  SkrivMedBerKlar(p, s, true);
  if (sedd) *sedd = Stampla(p);
  return n - 1;
}

void Projektlager::RaderaBojInfo(const Projekt& p, Projektstampel* sedd) const {
  const Projektlas las(p);  // from the first read to the commit
  KravOforandrat(p, sedd);
  const fs::path fil = p.Sektioner();
  Sektionsfil s = LasSektionsfil(fil);
  for (std::size_t i = 1; i < s.size(); ++i)
    for (auto m : {&Sektionspost::CrdBoj30, &Sektionspost::CrdBoj45, &Sektionspost::CrdBoj90,
                   &Sektionspost::RektHard30, &Sektionspost::RektHard45, &Sektionspost::RektHard90,
                   &Sektionspost::RektMjuk30, &Sektionspost::RektMjuk45, &Sektionspost::RektMjuk90})
      s[i].*m = 0;
  SkrivAtomiskt(fil, KodaPoster(s));
  if (sedd) *sedd = Stampla(p);
}

namespace {

// The same project by another name: the same path, the same files reached
// through links, or a folder that ignores letter case ("Kv" and "KV").
bool SammaProjekt(const Projekt& a, const Projekt& b) {
  std::error_code ec1, ec2;
  const fs::path x = fs::weakly_canonical(Verkligt(a).FilBas, ec1);
  const fs::path y = fs::weakly_canonical(Verkligt(b).FilBas, ec2);
  if ((!ec1 && !ec2 && x == y) || a.FilBas == b.FilBas) return true;
  struct stat sa {}, sb {};
  return ::stat(a.Allman().c_str(), &sa) == 0 && ::stat(b.Allman().c_str(), &sb) == 0 &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

ProjektFinnsFel::ProjektFinnsFel(const fs::path& fil)
    : IOFel("Projektet finns redan: " + fil.string() +
            ". Det ersätts bara när det uttryckligen begärs; inget skrevs."),
      fil_(fil) {}

void Projektlager::SparaSom(const Projekt& fran, const Projekt& till, bool ersatt) const {
  if (SammaProjekt(fran, till)) throw IOFel("Data är redan sparade under detta filnamn");
  const Projektlas lasFran(fran), lasTill(till);
  if (!ersatt)
    if (const auto fil = Befintligt(till)) throw ProjektFinnsFel(*fil);
  auto allman = LasBytes(fran.Allman());
  AvkodaAllman(allman, fran.Allman());  // a damaged record is named, not copied
  allman.resize(Allmanpost::kStorlek);
  auto sektioner = LasBytes(fran.Sektioner());
  sektioner.resize(sektioner.size() - sektioner.size() % Sektionspost::kStorlek);
  std::vector<std::pair<fs::path, std::vector<std::uint8_t>>> filer{
      {till.Allman(), std::move(allman)}, {till.Sektioner(), std::move(sektioner)}};
  std::vector<fs::path> taBort = Biprodukter(till);
  // The settings belong to the project and go with it, byte for byte.
  std::error_code ec;
  if (fs::exists(fs::symlink_status(fran.Installningar(), ec))) {
    filer.emplace_back(till.Installningar(), LasBytes(fran.Installningar()));
    taBort.pop_back();
  }
  SkrivAtomisktFlera(filer, taBort);
}

std::vector<fs::path> Projektlager::Projektfiler(const Projekt& p) {
  return duktron::Projektfiler(p);
}

std::optional<fs::path> Projektlager::Befintligt(const Projekt& p) {
  for (const fs::path& fil : {p.Allman(), p.Sektioner()}) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(fil, ec))) return fil;
  }
  return std::nullopt;
}

std::optional<fs::path> Projektlager::Radera(const Projekt& p) {
  const Projektlas las(p);  // a step cut short is finished first, then nothing runs beside
  for (const auto& fil : Projektfiler(p)) {
    std::error_code ec;
    fs::remove(fil, ec);  // a link itself, never what it leads to; one that vanished is gone
    if (ec) return fil;
  }
  return std::nullopt;
}

}  // namespace duktron
