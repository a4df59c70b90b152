#include "actions/anvandarfil_atgard.h"

#include "data/filer.h"
#include "data/las.h"
#include "data/text1252.h"

namespace duktron {

namespace fs = std::filesystem;

std::vector<Anvandarpost> LasEllerSkapaAnvandare(const fs::path& fil) {
  const Fillas las(fil);  // two windows starting at once make one file
  std::error_code e;
  if (!fs::exists(fil, e)) {
    const std::vector<Anvandarpost> ny{Anvandarpost{}};
    SkrivPoster(fil, ny);
    return ny;
  }
  return LasPoster<Anvandarpost>(fil);
}

std::optional<std::string> SenasteKatalog(const fs::path& fil, const std::string& namn) {
  const Fillas las(fil);
  for (const auto& p : LasPoster<Anvandarpost>(fil))
    if (p.Namn == namn && !p.Katalog.empty()) return p.Katalog;
  return std::nullopt;
}

std::optional<std::string> KatalogForNamn(const fs::path& fil, const std::string& namn) {
  const Fillas las(fil);
  for (const auto& p : LasPoster<Anvandarpost>(fil))
    if (p.Namn == namn) return p.Katalog;
  return std::nullopt;
}

bool SattKatalog(const fs::path& fil, const std::string& namn, const std::string& katalog) {
  const Fillas las(fil);  // from the read to the write
  auto poster = LasPoster<Anvandarpost>(fil);
  for (auto& p : poster) {
    if (p.Namn == namn) {
      // A folder the file cannot hold is not remembered: a wrong one would
      // lead the next opening astray.
      if (Cp1252Hinder(katalog) || p.Katalog == katalog) return true;
      p.Katalog = katalog;
      SkrivPoster(fil, poster);
      return true;
    }
  }
  return false;
}

namespace {

// Where the record read as `fore` at `plats` is now; -1 when it is gone.
int Hitta(const std::vector<Anvandarpost>& poster, int plats, const Anvandarpost& fore) {
  if (plats >= 0 && plats < static_cast<int>(poster.size()) &&
      poster[static_cast<std::size_t>(plats)].Namn == fore.Namn)
    return plats;
  for (std::size_t i = 0; i < poster.size(); ++i)
    if (poster[i].Namn == fore.Namn) return static_cast<int>(i);
  return -1;
}

}  // namespace

Anvandarutfall LaggTillAnvandare(const fs::path& fil, const Anvandarpost& ny) {
  const Fillas las(fil);  // from the read to the write
  auto poster = LasPoster<Anvandarpost>(fil);
  if (NamnFinns(poster, ny.Namn)) return Anvandarutfall::NamnFinns;
  poster.push_back(ny);
  SkrivPoster(fil, poster);
  return Anvandarutfall::Klart;
}

Anvandarutfall AndraAnvandare(const fs::path& fil, int plats, const Anvandarpost& fore,
                              const Anvandarpost& efter, bool sattKatalog) {
  const Fillas las(fil);  // from the read to the write
  auto poster = LasPoster<Anvandarpost>(fil);
  const int i = Hitta(poster, plats, fore);
  if (i < 0) return Anvandarutfall::Saknas;
  if (NamnFinns(poster, efter.Namn, i)) return Anvandarutfall::NamnFinns;
  Anvandarpost& p = poster[static_cast<std::size_t>(i)];
  const bool nyKatalog = sattKatalog || efter.Katalog != fore.Katalog;
  // The folder another program stored since the list was read is not
  // stored over (the name is how the record was found, so it is as read).
  if (nyKatalog && p.Katalog != fore.Katalog) return Anvandarutfall::Andrad;
  if (efter.Namn != fore.Namn) p.Namn = efter.Namn;
  if (nyKatalog) p.Katalog = efter.Katalog;
  SkrivPoster(fil, poster);
  return Anvandarutfall::Klart;
}

Anvandarutfall TaBortAnvandare(const fs::path& fil, int plats, const Anvandarpost& fore) {
  const Fillas las(fil);  // from the read to the write
  auto poster = LasPoster<Anvandarpost>(fil);
  const int i = Hitta(poster, plats, fore);
  if (i < 0) return Anvandarutfall::Saknas;
  if (!(poster[static_cast<std::size_t>(i)] == fore)) return Anvandarutfall::Andrad;
  poster.erase(poster.begin() + i);
  SkrivPoster(fil, poster);
  return Anvandarutfall::Klart;
}

bool NamnFinns(const std::vector<Anvandarpost>& poster, const std::string& namn, int utom) {
  for (std::size_t i = 0; i < poster.size(); ++i)
    if (static_cast<int>(i) != utom && LikaUtanSkiftlage(poster[i].Namn, namn)) return true;
  return false;
}

}  // namespace duktron
