#include "actions/berakning.h"

#include <algorithm>
#include <utility>

#include "actions/projektinstallningar.h"
#include "actions/projektlager.h"
#include "calc/mtrlberl.h"
#include "design/exaktflode.h"
#include "design/tathet.h"
#include "data/las.h"
#include "data/taltext.h"
#include "data/enheter.h"

namespace duktron {

namespace {

using Filer = std::vector<std::pair<fs::path, std::vector<std::uint8_t>>>;

// The same failure with the file named in front.
[[noreturn]] void KastaMedFil(const DuktronFel& e, const fs::path& fil) {
  const std::string text = "Beräkningen av " + fil.string() + " avbröts. " + e.what();
  if (dynamic_cast<const KonverteringsFel*>(&e)) throw KonverteringsFel(text);
  if (dynamic_cast<const AritmetikFel*>(&e)) throw AritmetikFel(text);
  if (dynamic_cast<const IOFel*>(&e)) throw IOFel(e.what());
  throw DuktronFel(text);
}

// What the check leaves on disk: the error file exactly when something was
// found, and the section file as it sorted it.
void KontrollensFiler(const Projekt& p, const Sektionsfil& fore, const Sektionsfil& efter,
                      const Kontrollutfall& u, Filer& filer, std::vector<fs::path>& taBort) {
  if (!u.fel.empty())
    filer.emplace_back(p.Felfil(), KodaPoster(u.fel));
  else
    taBort.push_back(p.Felfil());
  if (KodaPoster(fore) != KodaPoster(efter)) filer.emplace_back(p.Sektioner(), KodaPoster(efter));
}

// A blank last section the editor left behind never reaches the check; the
// only section stays.
void KapaTomSista(Sektionsfil& s) {
  if (s.size() > 2 && s.back().StartNr.empty() && s.back().SlutNr.empty()) s.pop_back();
}

}  // namespace

fs::path Natfil(const Projekt& p, Natslag slag) {
  return slag == Natslag::Dimensionerat ? p.Sektioner() : p.Flodesanpassad();
}

Kontrollutfall KontrolleraIndata(const Projekt& projekt) {
  const Projektlas las(projekt);
  Sektionsfil sektioner = LasSektionsfil(projekt.Sektioner());
  if (const std::string text = KontrollHinder(sektioner); !text.empty())
    throw IOFel("Filen " + projekt.Sektioner().string() + " " + text);
  const Allmanpost allman = Projektlager().LasAllman(projekt);
  const Sektionsfil fore = sektioner;
  Kontrollutfall u = KontrolleraSektioner(sektioner, allman.BendDetalj != 0);
  // The error file and the sorted section file are replaced in one step: a
  // check that cannot write leaves both as they were, and the error (or the
  // lack of one) still belongs to the sections beside it.
  Filer filer;
  std::vector<fs::path> taBort;
  KontrollensFiler(projekt, fore, sektioner, u, filer, taBort);
  SkrivAtomisktFlera(filer, taBort);
  return u;
}

Berakningsutfall BeraknaNat(const Projekt& projekt, Natslag slag, const Berakningsval& val) {
  const bool normal = slag == Natslag::Dimensionerat;
  const fs::path sektionsfil = Natfil(projekt, slag);
  const fs::path allmanfil = projekt.Allman();
  const Projektlas las(projekt);
  Allmanpost allman = LasAllman(allmanfil);
  try {
    if (AntalSektioner(sektionsfil) > kMaxSektioner) throw ForMangaSektionerFel();
    Sektionsfil s = LasSektionsfil(sektionsfil);
    Allmanpost a = allman;
    const Berakningsutfall utfall = BeraknaSektioner(s, a, val, normal);
    // Sections, material list and general record are replaced in one step,
    // in the order they were always written; a normal run's results no
    // longer match an earlier adaptation.
    Filer filer;
    filer.emplace_back(sektionsfil, KodaPoster(s));
    if (normal)
      filer.emplace_back(projekt.Material(), KodaPoster(MaterialBer(s, a, val.decimalPunkt)));
    filer.emplace_back(allmanfil, AllmanBytes(allmanfil, a));
    std::vector<fs::path> taBort;
    if (normal) taBort.push_back(projekt.Flodesanpassad());
    SkrivAtomisktFlera(filer, taBort);
    return utfall;
  } catch (const ForMangaSektionerFel&) {
    throw;  // refused before anything was calculated
  } catch (const DuktronFel& e) {
    // Results that are partly new must never pass for valid ones.
    if (allman.BerKlar != 0) {
      allman.BerKlar = 0;
      try {
        SkrivAtomisktFlera({{allmanfil, AllmanBytes(allmanfil, allman)}});
      } catch (const DuktronFel&) {
        // The first failure is the one to report.
      }
    }
    KastaMedFil(e, sektionsfil);
  }
}

Berakning Berakna(const Projekt& projekt, Berakningsval val,
                  const std::function<void(Berakningssteg)>& steg) {
  const Projektlas las(projekt);  // from the first read to the commit
  Berakning b;
  const fs::path allmanfil = projekt.Allman();
  const fs::path sektionsfil = projekt.Sektioner();
  Allmanpost allman = Projektlager().LasAllman(projekt);
  const int antal = AntalSektioner(sektionsfil);
  if (antal > kMaxSektioner) {
    b.stopp = Berakningsstopp::ForMangaSektioner;
    b.sistaStracka = antal;
    return b;
  }
  const Installningsfil kin = LasInstallningarLast(projekt);
  b.installningsfel = kin.fel;
  val.laeck = ProjektetsLaeckfaktorer(kin.installningar);

  if (steg) steg(Berakningssteg::Kontroll);
  const Sektionsfil last = LasSektionsfil(sektionsfil);
  Sektionsfil s = last;
  KapaTomSista(s);
  if (const std::string text = KontrollHinder(s); !text.empty())
    throw IOFel("Filen " + sektionsfil.string() + " " + text);
  b.kontroll = KontrolleraSektioner(s, allman.BendDetalj != 0);
  b.sistaStracka = std::max(1, static_cast<int>(s.size()) - 1);

  Filer filer;
  std::vector<fs::path> taBort;
  KontrollensFiler(projekt, last, s, b.kontroll, filer, taBort);
  if (!b.kontroll.fel.empty()) {
    b.stopp = Berakningsstopp::Indatafel;
    SkrivAtomisktFlera(filer, taBort);
    return b;
  }

  if (steg) steg(Berakningssteg::Berakning);
  b.anpassningBorttagen = fs::exists(projekt.Flodesanpassad());
  try {
    Allmanpost a = allman;
    b.utfall = BeraknaSektioner(s, a, val, true);
    filer.clear();
    filer.emplace_back(sektionsfil, KodaPoster(s));
    filer.emplace_back(projekt.Material(), KodaPoster(MaterialBer(s, a, val.decimalPunkt)));
    filer.emplace_back(allmanfil, AllmanBytes(allmanfil, a));
    taBort.push_back(projekt.Flodesanpassad());
    SkrivAtomisktFlera(filer, taBort);
    return b;
  } catch (const DuktronFel& e) {
    // The check's work stays; results that are partly new must never pass
    // for valid ones.
    if (allman.BerKlar != 0) {
      allman.BerKlar = 0;
      filer.emplace_back(allmanfil, AllmanBytes(allmanfil, allman));
    }
    try {
      SkrivAtomisktFlera(filer, taBort);
    } catch (const DuktronFel&) {
      // The first failure is the one to report.
    }
    KastaMedFil(e, sektionsfil);
  }
}

std::vector<Flodesbalansrad> Flodesbalans(const Projekt& projekt) {
  const Projektlas las(projekt);
  const Allmanpost allman = LasAllman(projekt.Allman());
  const Sektionsfil kd2 = LasSektionsfil(projekt.Sektioner());
  const Sektionsfil kbl = LasSektionsfil(projekt.Flodesanpassad());
  try {
    return Flodesbalans(kd2, kbl, allman.EnhetLs == 0);
  } catch (const IOFel& e) {
    throw IOFel("Filen " + projekt.Flodesanpassad().string() + " hör inte till " +
                projekt.Sektioner().string() + ": " + e.what());
  }
}

Anpassningsutfall FlodesAnpassning(const Projekt& projekt, int maxIteration,
                                   const Berakningsval& val, const Anpassningsrapport& rapport,
                                   Anpassningsmetod metod) {
  const fs::path kblFil = projekt.Flodesanpassad();
  const fs::path allmanfil = projekt.Allman();
  const Projektlas las(projekt);
  try {
    const Sektionsfil kd2 = LasSektionsfil(projekt.Sektioner());
    if (static_cast<long>(kd2.size()) - 1 > kMaxSektioner) throw ForMangaSektionerFel();
    Allmanpost allman = LasAllman(allmanfil);
    const Allmanpost dimensionerat = allman;
    // Nothing of an earlier adaptation is reused.
    Sektionsfil kbl = kd2;
    Anpassningsutfall utfall;
    if (metod == Anpassningsmetod::Exakt) {
      if (rapport) rapport(0, Anpassningslage::Pagar);
      const Exaktutfall ex = LosExakt(kbl, allman, val, [&](int iteration, double) {
        if (rapport) rapport(iteration, Anpassningslage::Pagar);
      });
      utfall.balanserad = ex.balanserad;
      utfall.iterationer = ex.iterationer;
      utfall.tryckskillnad = ex.tryckskillnad;
      utfall.flodesandring = ex.flodesandring;
      if (rapport) rapport(ex.iterationer, utfall.Lage());
    } else {
      utfall = AnpassaSektioner(kbl, allman, maxIteration, val, rapport);
    }
    // Surfaces and leakage in the general record stay the designed
    // network's: the adapted network's are worked out from ".kbl" where
    // they are shown (YtorOchLaeckage).
    allman.YtaCirk = dimensionerat.YtaCirk;
    allman.YtaRekt = dimensionerat.YtaRekt;
    allman.Laeckage = dimensionerat.Laeckage;
    if (utfall.balanserad) {
      utfall.balans = Flodesbalans(kd2, kbl, allman.EnhetLs == 0);
      // The adapted sections and the general record that describes them
      // are replaced in one step.
      SkrivAtomisktFlera({{kblFil, KodaPoster(kbl)}, {allmanfil, AllmanBytes(allmanfil, allman)}});
    } else {
      SkrivAtomisktFlera({}, {kblFil});
    }
    return utfall;
  } catch (const ForMangaSektionerFel&) {
    throw;
  } catch (const DuktronFel& e) {
    // Nothing has been written: the general record and an earlier
    // flow-adapted file still belong together.
    const std::string text = std::string("Flödesanpassningen avbröts. ") + e.what();
    if (dynamic_cast<const KonverteringsFel*>(&e)) throw KonverteringsFel(text);
    if (dynamic_cast<const AritmetikFel*>(&e)) throw AritmetikFel(text);
    if (dynamic_cast<const IOFel*>(&e)) throw IOFel(text);
    throw DuktronFel(text);
  }
}

Anpassning Anpassa(const Projekt& projekt, int maxIteration, Berakningsval val,
                   const Anpassningsrapport& rapport, std::optional<Anpassningsmetod> metod) {
  const Projektlas las(projekt);  // from the first read to the commit
  Anpassning a;
  const Allmanpost allman = Projektlager().LasAllman(projekt);
  if (fs::exists(projekt.Felfil())) {
    a.hinder = Anpassningshinder::Indatafel;
    return a;
  }
  if (allman.BerKlar != 1) {
    a.hinder = Anpassningshinder::EjBeraknad;
    return a;
  }
  if (FabrikatIndex(allman.Fabrikat) < 0) val.fabrikat = 0;
  const Projektinstallningar in = LasInstallningarLast(projekt).installningar;
  val.laeck = ProjektetsLaeckfaktorer(in);
  a.metod = metod.value_or(in.anpassningsmetod);
  a.utfall = FlodesAnpassning(projekt, maxIteration, val, rapport, a.metod);
  return a;
}

std::string Konvergenstext(const Anpassning& a, bool m3h, bool decimalPunkt) {
  const Anpassningsutfall& u = a.utfall;
  auto tal = [decimalPunkt](double v, int n) { return DecimalFormat(Fast(v, n), decimalPunkt); };
  return std::string(a.metod == Anpassningsmetod::Exakt ? "Exakt lösning: " : "Anpassning: ") +
         std::to_string(u.iterationer) + (u.iterationer == 1 ? " iteration" : " iterationer") +
         ", största tryckskillnad kvar " + tal(u.tryckskillnad, 1) +
         " Pa, flödesändring i sista iterationen " + tal(VisatFlode(u.flodesandring, m3h), 2) + " " +
         Enhetstext(m3h);
}

}  // namespace duktron
