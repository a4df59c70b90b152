#include "data/filidentitet.h"

#include <sys/stat.h>

#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>

namespace duktron {
namespace {

Filidentitet Identitet(const fs::path& fil) {
  struct stat st {};
  Filidentitet id;
  if (::stat(fil.c_str(), &st) != 0) return id;
  id.finns = true;
  id.enhet = st.st_dev;
  id.inod = st.st_ino;
  id.storlek = static_cast<std::uint64_t>(st.st_size);
  id.andrad = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return id;
}

// What this program itself last left at each file it wrote or removed: a
// file that differs from what a window saw but is as this program left it
// was changed by this program, not by another one.
std::mutex& EgnaSkydd() {
  static std::mutex m;
  return m;
}
std::map<std::string, Filidentitet>& Egna() {
  static std::map<std::string, Filidentitet> m;
  return m;
}
std::string Nyckeln(const fs::path& fil) {
  std::error_code ec;
  const fs::path a = fs::absolute(fil, ec);
  return (ec ? fil : a).lexically_normal().string();
}
bool ArEgen(const fs::path& fil, const Filidentitet& nu) {
  std::lock_guard<std::mutex> g(EgnaSkydd());
  const auto it = Egna().find(Nyckeln(fil));
  return it != Egna().end() && it->second == nu;
}

}  // namespace

void MinnsEgen(const fs::path& fil) {
  const Filidentitet id = Identitet(fil);
  std::lock_guard<std::mutex> g(EgnaSkydd());
  Egna()[Nyckeln(fil)] = id;
}

Projektstampel Stampla(const Projekt& p) {
  return {Identitet(p.Allman()),   Identitet(p.Sektioner()), Identitet(p.Flodesanpassad()),
          Identitet(p.Material()), Identitet(p.Felfil()),    Identitet(p.Installningar())};
}

std::optional<fs::path> AndradSedan(const Projekt& p, const Projektstampel& s) {
  const Projektstampel nu = Stampla(p);
  const std::pair<fs::path, std::pair<Filidentitet, Filidentitet>> filer[] = {
      {p.Allman(), {nu.kd1, s.kd1}},         {p.Sektioner(), {nu.kd2, s.kd2}},
      {p.Flodesanpassad(), {nu.kbl, s.kbl}}, {p.Material(), {nu.kmd, s.kmd}},
      {p.Felfil(), {nu.kf, s.kf}},           {p.Installningar(), {nu.kin, s.kin}}};
  // A file that is gone holds nothing another program could lose: what
  // removed it (its folder taken away, say) is the action's own failure.
  for (const auto& [fil, id] : filer)
    if (id.first.finns && id.first != id.second && !ArEgen(fil, id.first)) return fil;
  return std::nullopt;
}

}  // namespace duktron
