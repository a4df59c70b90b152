/*
 * Condenses a calculated network into a Resultatsammanfattning and turns that into display lines
 * and a status text. Sammanfatta reads the general record and the section file.
 * Sammanfattningsrader and Klarstatus only format what it produced, and an invalid summary gives
 * no lines at all.
 */
#include "ui/sammanfattning.h"

#include "data/listning.h"
#include "data/taltext.h"

namespace duktron::ui {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

Resultatsammanfattning Sammanfatta(const Allmanpost& a, const Sektionsfil& s, bool flodesanpassad,
                                   const Laeckfaktorer& laeck) {
  Resultatsammanfattning r;
  r.flodesanpassad = flodesanpassad;
  // A summary is made only when BerKlar is exactly 1 and there is at least one section besides
  // record 0; otherwise giltig stays false and every value keeps its default.
  if (a.BerKlar != 1 || s.size() < 2) return r;
  r.giltig = true;
  // The check sorts the network so that the fan section comes last.
  const Sektionspost& flakt = s.back();
  r.flode = flakt.BerFlode;
  r.laeckage = a.Laeckage;
  // For the flow-adapted network the leakage stored in the general record is replaced by one
  // worked out from its own sections with the factors `laeck`.
  if (flodesanpassad) r.laeckage = YtorOchLaeckage(s, laeck).laeckage;
  r.totaltryck = flakt.Totaltryck;
  r.dimVag = flodesanpassad ? a.DimVagBl : a.DimVag;
  // Record 0 is skipped. A damper counts when its status text is not empty; in the flow-adapted
  // network it must also have a positive MaxStryp.
  for (std::size_t i = 1; i < s.size(); ++i) {
    const Sektionspost& p = s[i];
    if (!p.StrypStatus.empty() && (!flodesanpassad || p.MaxStryp > 0)) ++r.spjallSomInteRacker;
  }
  return r;
}

QStringList Sammanfattningsrader(const Resultatsammanfattning& r, bool m3h, bool decimalPunkt,
                                 bool anpassningKlar) {
  if (!r.giltig) return {};
  const QString enhet = m3h ? QStringLiteral("m3/h") : QStringLiteral("l/s");
  // Both flows on the first line go through this lambda, so they share the same unit and decimal
  // separator.
  auto flode = [&](double ls) {
    return Q(DecimalFormat(FlodesText(ls, m3h), decimalPunkt)) + QLatin1Char(' ') + enhet;
  };
  QStringList ut;
  ut << QStringLiteral("Fläktflöde %1, med läckluft %2")
            .arg(flode(r.flode), flode(r.FlodeMedLaeckage()));
  ut << QStringLiteral("Totaltryck vid fläkt %1 Pa").arg(Q(Hel(r.totaltryck)));
  ut << QStringLiteral("Dimensionerande väg ") + Q(r.dimVag);
  if (r.spjallSomInteRacker == 0) {
    ut << QStringLiteral("Alla spjäll klarar sin strypning.");
    return ut;
  }
  ut << QStringLiteral("%1 spjäll räcker inte (\"Går ej\" i resultatlistan)").arg(r.spjallSomInteRacker);
  ut << QStringLiteral("Går ej (N): spjället behöver strypa mer än sitt område, N Pa "
                       "(max - min strypning).");
  // The hint about Anpassa flöde appears only for the normal network, and its wording depends on
  // whether Beräkna has run in this session.
  if (!r.flodesanpassad)
    ut << (anpassningKlar ? QStringLiteral("Anpassa flöde räknar fram donflöden som går att injustera.")
                          : QStringLiteral("Tryck Beräkna; sedan räknar Anpassa flöde fram donflöden "
                                           "som går att injustera."));
  return ut;
}

QString Klarstatus(const Resultatsammanfattning& r) {
  if (r.spjallSomInteRacker == 0) return QStringLiteral("Beräkning klar       ");
  return QStringLiteral("Beräkning klar, %1 spjäll går ej").arg(r.spjallSomInteRacker);
}

}  // namespace duktron::ui
