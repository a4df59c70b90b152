#include "calc/mtrlberl.h"

#include <unordered_map>
#include <unordered_set>

#include "data/dimension.h"
#include "data/taltext.h"
#include "data/text1252.h"

namespace duktron {

const std::vector<std::string> kStandardserie = [] {
  std::vector<std::string> ut;
  for (const int d : kCirkStorlekar) ut.push_back(std::to_string(d));
  return ut;
}();

namespace {

constexpr std::size_t kTypLangd = 15;
constexpr std::size_t kBenamningLangd = 30;
// A rectangular item's text is kept short enough for the material report.
constexpr std::size_t kRektNamnLangd = 25;

bool ArRektangular(std::string_view dimension) {
  return dimension.find('*') != std::string_view::npos;
}

// The list being built. Every lookup wants the first item that matches, as a
// scan from the top of the file would find it; items are only appended, so
// each table keeps the first index it saw.
class Materiallista {
 public:
  void Lagg(const std::string& typ, const std::string& benamning, float mangd, const char* enhet) {
    Materialpost m;
    m.Typ = KapadText(typ, kTypLangd);
    m.Benamning = KapadText(benamning, kBenamningLangd);
    m.Mangd = mangd;
    m.Enhet = enhet;
    const std::size_t ix = poster_.size();
    forstaMedText_.emplace(m.Benamning, ix);
    forstaExakt_.emplace(m.Typ + '\0' + m.Benamning, ix);
    forstaUtanSkiftlage_.emplace(GemenaCp1252(m.Typ) + '\0' + m.Benamning, ix);
    typer_.insert(GemenaCp1252(m.Typ));
    poster_.push_back(std::move(m));
  }

  // The fourteen standard circular dimensions of one kind, each followed by
  // the suffix, quantity 0.
  void LaggSerie(const std::string& typ, const char* enhet, const std::string& suffix) {
    for (const std::string& dim : kStandardserie) Lagg(typ, dim + suffix, 0.0f, enhet);
  }

  // The first item of kind `typ` (exactly) and text `benamning`; -1 when none.
  long Hitta(const std::string& typ, const std::string& benamning) const {
    return Forsta(forstaExakt_, KapadText(typ, kTypLangd) + '\0' + Kapad(benamning));
  }
  // The same with the kind compared without regard to letter case.
  long HittaUtanSkiftlage(const std::string& typ, const std::string& benamning) const {
    return Forsta(forstaUtanSkiftlage_,
                  GemenaCp1252(KapadText(typ, kTypLangd)) + '\0' + Kapad(benamning));
  }
  // The first item of any kind with text `benamning`.
  long HittaText(const std::string& benamning) const {
    return Forsta(forstaMedText_, Kapad(benamning));
  }
  bool TypFinns(const std::string& typ) const {
    return typer_.count(GemenaCp1252(KapadText(typ, kTypLangd))) != 0;
  }

  Materialpost& operator[](long ix) { return poster_[static_cast<std::size_t>(ix)]; }
  std::vector<Materialpost> Ta() && { return std::move(poster_); }

 private:
  using Tabell = std::unordered_map<std::string, std::size_t>;
  // Texts are compared as the record holds them.
  static std::string Kapad(const std::string& benamning) {
    return KapadText(benamning, kBenamningLangd);
  }
  static long Forsta(const Tabell& t, const std::string& nyckel) {
    const auto it = t.find(nyckel);
    return it == t.end() ? -1 : static_cast<long>(it->second);
  }

  std::vector<Materialpost> poster_;
  Tabell forstaMedText_;
  Tabell forstaExakt_;
  Tabell forstaUtanSkiftlage_;
  std::unordered_set<std::string> typer_;
};

}  // namespace

std::string MaterialSuffix(const Sektionspost& sektion, const Allmanpost& allman,
                           bool decimalPunkt) {
  const std::string r = DecimalFormat(Fast(sektion.Ytrahet, 3), decimalPunkt);
  if (sektion.Isolering <= 0) {
    if (r != DecimalFormat(allman.YtrahetKanal, decimalPunkt)) return " /" + r;
    return {};
  }
  std::string s = " -" + std::to_string(sektion.Isolering);
  if (r != DecimalFormat(allman.YtrahetIsol, decimalPunkt)) s += " /" + r;
  return s;
}

std::string RektNamn(std::string_view dimension) {
  const auto stj = dimension.find('*');
  if (stj == std::string_view::npos) return std::string(dimension);
  const std::string a(dimension.substr(0, stj));
  const std::string b(dimension.substr(stj + 1));
  // Sorted as the code page's bytes.
  return TillCp1252(b) > TillCp1252(a) ? b + "*" + a : a + "*" + b;
}

std::vector<Materialpost> MaterialBer(const Sektionsfil& sektioner, const Allmanpost& allman,
                                      bool decimalPunkt) {
  static const std::string kCirk = "Cirk";
  static const std::string kRekt = "Rekt";
  Materiallista lista;
  const std::size_t n = sektioner.empty() ? 0 : sektioner.size() - 1;
  auto sektion = [&](std::size_t k) -> const Sektionspost& { return sektioner[k]; };

  lista.LaggSerie(kCirk, "m", "");

  // Circular items: a duct with a suffix of its own gets a whole series with
  // that suffix, once its plain dimension is in the list.
  for (std::size_t k = 1; k <= n; ++k) {
    const Sektionspost& s = sektion(k);
    if (ArRektangular(s.Dimension)) continue;
    const std::string suffix = MaterialSuffix(s, allman, decimalPunkt);
    const std::string namn = s.Dimension + suffix;
    if (lista.Hitta(kCirk, namn) >= 0) continue;
    if (lista.Hitta(kCirk, s.Dimension) >= 0) {
      lista.LaggSerie(kCirk, "m", suffix);
      if (lista.Hitta(kCirk, namn) < 0) lista.Lagg(kCirk, namn, 0.0f, "m");
    } else {
      lista.Lagg(kCirk, namn, 0.0f, "m");
    }
  }

  // Rectangular lengths.
  for (std::size_t k = 1; k <= n; ++k) {
    const Sektionspost& s = sektion(k);
    if (!ArRektangular(s.Dimension)) continue;
    const std::string namn =
        KapadText(RektNamn(s.Dimension) + MaterialSuffix(s, allman, decimalPunkt), kRektNamnLangd);
    const long ix = lista.Hitta(kRekt, namn);
    if (ix >= 0) {
      lista[ix].Mangd += s.Langd;
    } else {
      lista.Lagg(kRekt, namn, s.Langd, "m");
    }
  }

  // Circular lengths, onto the first item of the duct's text.
  for (std::size_t k = 1; k <= n; ++k) {
    const Sektionspost& s = sektion(k);
    if (ArRektangular(s.Dimension)) continue;
    const long ix = lista.HittaText(s.Dimension + MaterialSuffix(s, allman, decimalPunkt));
    if (ix >= 0) lista[ix].Mangd += s.Langd;
  }

  // Dampers and terminal devices, their kind compared without regard to case.
  for (std::size_t k = 1; k <= n; ++k) {
    if (!sektion(k).Spjall.empty()) {
      lista.LaggSerie(sektion(k).Spjall, "st", "");
      break;
    }
  }
  for (std::size_t k = 1; k <= n; ++k) {
    const Sektionspost& s = sektion(k);
    if (s.Spjall.empty() || lista.HittaUtanSkiftlage(s.Spjall, s.Dimension) >= 0) continue;
    if (!lista.TypFinns(s.Spjall)) lista.LaggSerie(s.Spjall, "st", "");
    lista.Lagg(s.Spjall, s.Dimension, 0.0f, "st");
  }
  for (std::size_t k = 1; k <= n; ++k) {
    const Sektionspost& s = sektion(k);
    if (s.Spjall.empty()) continue;
    const long ix = lista.HittaUtanSkiftlage(s.Spjall, s.Dimension);
    if (ix >= 0) lista[ix].Mangd += 1.0f;
  }
  return std::move(lista).Ta();
}

}  // namespace duktron
