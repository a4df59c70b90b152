#include "actions/angra.h"

#include <system_error>
#include <utility>

#include "actions/projektlager.h"
#include "data/las.h"

namespace duktron {

namespace {

// The inputs: what the designer edits. A change that leaves them as they
// were (a store of a page nobody edited, a copy refused for its numbering)
// is no step to undo.
constexpr std::size_t kAntalIndatafiler = 3;

Projektlage::Bytes LasOmFinns(const fs::path& fil) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(fil, ec))) return nullptr;
  return std::make_shared<const std::vector<std::uint8_t>>(LasBytes(fil));
}

bool Lika(const Projektlage::Bytes& a, const Projektlage::Bytes& b) {
  if (!a || !b) return !a && !b;
  return a == b || *a == *b;
}

// Files unchanged since `forra` share its bytes, so that a long history of
// small changes keeps one copy of what they did not touch.
void DelaMed(Projektlage& lage, const Projektlage& forra) {
  if (forra.filer.size() != lage.filer.size()) return;
  for (std::size_t i = 0; i < lage.filer.size(); ++i)
    if (lage.filer[i] && forra.filer[i] && Lika(lage.filer[i], forra.filer[i]))
      lage.filer[i] = forra.filer[i];
}

struct Djup {
  explicit Djup(int& d) : d_(d) { ++d_; }
  ~Djup() { --d_; }
  int& d_;
};

}  // namespace

std::vector<fs::path> AngraFiler(const Projekt& p) {
  // The inputs first (kAntalIndatafiler of them), then what is made from them.
  return {p.Allman(),  p.Sektioner(), p.Installningar(), p.Felfil(),
          p.Flodesanpassad(), p.Material(), p.Multikopia()};
}

std::size_t Projektlage::Storlek() const {
  std::size_t n = 0;
  for (const auto& f : filer)
    if (f) n += f->size();
  return n;
}

Projektlage LasProjektlage(const Projekt& p) {
  const Projektlas las(p);  // one whole commit, never half of one
  Projektlage lage;
  for (const fs::path& fil : AngraFiler(p)) lage.filer.push_back(LasOmFinns(fil));
  return lage;
}

void Angrahistorik::Andra(const Projekt& p, const std::string& text,
                          const std::function<void()>& andring, bool fortsattning) {
  if (djup_ > 0) {
    andring();
    return;
  }
  const Djup djup(djup_);
  if (p.FilBas != projekt_) {
    Rensa();
    projekt_ = p.FilBas;
  }
  const Projektlas las(p);  // from the reading to the end of the change
  Projektlage fore = LasProjektlage(p);
  andring();
  const auto filer = AngraFiler(p);
  bool andrad = false;
  for (std::size_t i = 0; i < kAntalIndatafiler && !andrad; ++i)
    andrad = !Lika(fore.filer[i], LasOmFinns(filer[i]));
  if (!andrad) return;
  gorOm_.clear();
  if (fortsattning && !angra_.empty()) return;  // part of the step before
  if (!angra_.empty()) DelaMed(fore, angra_.back().lage);
  angra_.push_back({text, std::move(fore)});
  Begransa();
}

void Angrahistorik::Begransa() {
  std::size_t bytes = 0;
  for (const Steg& s : angra_) bytes += s.lage.Storlek();
  std::size_t bort = 0;
  while (angra_.size() - bort > kMaxAngraSteg ||
         (bytes > kMaxAngraBytes && angra_.size() - bort > 1)) {
    bytes -= angra_[bort].lage.Storlek();
    ++bort;
  }
  angra_.erase(angra_.begin(), angra_.begin() + static_cast<std::ptrdiff_t>(bort));
}

std::string Angrahistorik::NastaAngra() const { return angra_.empty() ? std::string() : angra_.back().text; }
std::string Angrahistorik::NastaGoraOm() const { return gorOm_.empty() ? std::string() : gorOm_.back().text; }

void Angrahistorik::Rensa() {
  angra_.clear();
  gorOm_.clear();
  projekt_.clear();
}

std::optional<std::string> Angrahistorik::Angra(const Projekt& p, Projektstampel* sedd) {
  return Aterstall(p, sedd, angra_, gorOm_);
}

std::optional<std::string> Angrahistorik::GorOm(const Projekt& p, Projektstampel* sedd) {
  return Aterstall(p, sedd, gorOm_, angra_);
}

std::optional<std::string> Angrahistorik::Aterstall(const Projekt& p, Projektstampel* sedd,
                                                    std::vector<Steg>& fran, std::vector<Steg>& till) {
  if (fran.empty() || p.FilBas != projekt_) return std::nullopt;
  const Djup djup(djup_);
  const Projektlas las(p);  // from the check to the commit
  try {
    KravOforandrat(p, sedd);
  } catch (const AndratFel&) {
    Rensa();
    throw;
  }
  Projektlage nu = LasProjektlage(p);
  const Steg steg = fran.back();  // taken off only once it is restored
  const auto filer = AngraFiler(p);
  std::vector<std::pair<fs::path, std::vector<std::uint8_t>>> skriv;
  std::vector<fs::path> taBort;
  for (std::size_t i = 0; i < filer.size(); ++i) {
    if (Lika(steg.lage.filer[i], nu.filer[i])) continue;
    if (steg.lage.filer[i])
      skriv.emplace_back(filer[i], *steg.lage.filer[i]);
    else
      taBort.push_back(filer[i]);
  }
  if (!skriv.empty() || !taBort.empty()) SkrivAtomisktFlera(skriv, taBort);
  fran.pop_back();
  DelaMed(nu, steg.lage);
  till.push_back({steg.text, std::move(nu)});
  if (sedd) *sedd = Stampla(p);
  return steg.text;
}

}  // namespace duktron
