#include "data/inaktuell.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "data/falttabell.h"

namespace duktron {

const std::vector<std::string_view>& ResultatfaltAllman() {
  // The air data and end pressure enter every pass; the system decides the
  // transition losses, the make the extra friction of circular ducts, the
  // own-data tick whether the air data follow the temperature; the default
  // roughness texts name the material list's items.
  static const std::vector<std::string_view> f = {
      "SystemTyp", "LuftTemp",  "SlutTryck",    "Densitet",   "Viskositet",
      "Fabrikat",  "EgnaData", "YtrahetKanal", "YtrahetIsol"};
  return f;
}

const std::vector<std::string_view>& ResultatfaltSektion() {
  // Every input field of a section but its free text and the bend counts
  // per angle: the calculation reads the bend sums, and the counts only
  // have to agree with them.
  static const std::vector<std::string_view> f = [] {
    std::vector<std::string_view> ut;
    for (const auto& falt : SektionsFalten()) {
      const std::string_view namn = falt.namn;
      const bool perVinkel = namn.ends_with("30") || namn.ends_with("45") || namn.ends_with("90");
      if (falt.indata && namn != "Info" && !perVinkel) ut.emplace_back(namn);
    }
    return ut;
  }();
  return f;
}

namespace {

// Compared as stored: a text changed only beyond its capacity, or a number
// changed below what its 32 bits hold, changes nothing.
template <class Post>
bool Andrar(const std::vector<std::string_view>& namn, const Post& fore, const Post& efter) {
  std::array<std::uint8_t, Post::kStorlek> a{}, b{};
  Koda(fore, a.data());
  Koda(efter, b.data());
  for (const std::string_view n : namn) {
    const auto* f = FaltMedNamn<Post>(n);
    if (f == nullptr) throw std::logic_error("okänt fält " + std::string(n));
    const auto forsta = a.begin() + static_cast<std::ptrdiff_t>(f->offset);
    if (!std::equal(forsta, forsta + static_cast<std::ptrdiff_t>(f->Bytes()),
                    b.begin() + static_cast<std::ptrdiff_t>(f->offset)))
      return true;
  }
  return false;
}

}  // namespace

bool AndrarResultat(const Allmanpost& fore, const Allmanpost& efter) {
  return Andrar(ResultatfaltAllman(), fore, efter);
}

bool AndrarResultat(const Sektionspost& fore, const Sektionspost& efter) {
  return Andrar(ResultatfaltSektion(), fore, efter);
}

bool AndrarResultat(const Projektinstallningar& fore, const Projektinstallningar& efter) {
  return fore.tathetCirk.faktor != efter.tathetCirk.faktor ||
         fore.tathetRekt.faktor != efter.tathetRekt.faktor;
}

}  // namespace duktron
