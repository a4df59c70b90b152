// show: the result listing of a project, as text or JSON.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>

#include "actions/bild.h"
#include "actions/projektinstallningar.h"
#include "calc/realflow.h"
#include "data/enheter.h"
#include "data/falttabell.h"
#include "data/fel.h"
#include "data/listning.h"
#include "data/taltext.h"
#include "data/text1252.h"
#include "design/flakteffekt.h"
#include "design/tathet.h"
#include "kommandon.h"

using namespace duktron;
using json = nlohmann::ordered_json;

namespace cli {

namespace {

// A listing is made row by row from the files, never held whole: the memory
// `show` needs does not grow with the section file. A table is made twice,
// once to measure its columns and once to print it.
using Rad = std::vector<std::string>;
using Radmottagare = std::function<void(const Rad&)>;
using Radkalla = std::function<void(const Radmottagare&)>;

// Columns padded by characters, not UTF-8 bytes.
void SkrivTabellStrom(const Radkalla& rader) {
  std::vector<std::size_t> bredd;
  rader([&](const Rad& r) {
    for (std::size_t c = 0; c < r.size(); ++c) {
      if (bredd.size() <= c) bredd.resize(c + 1, 0);
      bredd[c] = std::max(bredd[c], AntalTecken(r[c]));
    }
  });
  rader([&](const Rad& r) {
    std::string rad;
    for (std::size_t c = 0; c < r.size(); ++c) {
      rad += r[c];
      if (c + 1 < r.size()) rad += std::string(bredd[c] - AntalTecken(r[c]) + 2, ' ');
    }
    while (!rad.empty() && rad.back() == ' ') rad.pop_back();
    std::cout << rad << "\n";
    KravStandardut();
  });
}

// A stored float for JSON: the shortest decimal that reads back as the
// same float (0.025, not the 0.02500000037252903 of its double). NaN and
// infinity have no JSON form.
json Tal(float v) {
  if (!std::isfinite(v)) return nullptr;
  return Kortast(v);
}

// Every field of a record by its name, as the field table describes it:
// texts as strings, whole numbers as integers, decimals as stored, flags as
// booleans.
template <class Post>
void FaltJson(const Post& p, json& j) {
  for (const auto& f : Falten<Post>()) {
    switch (f.slag) {
      case Faltslag::Text: j[f.namn] = f.Text(p); break;
      case Faltslag::Heltal: j[f.namn] = static_cast<long long>(f.Tal(p)); break;
      case Faltslag::Decimal: j[f.namn] = Tal(p.*(f.f32)); break;
      case Faltslag::Flagga: j[f.namn] = f.Tal(p) == 1; break;
    }
  }
}

json AllmanJson(const Allmanpost& a) {
  json j = json::object();
  FaltJson(a, j);
  return j;
}

std::string Systemnamn(const Allmanpost& a) {
  if (a.SystemTyp == 'T') return "Tilluft";
  if (a.SystemTyp == 'F') return "Frånluft";
  return "system ej valt";
}

// Section k alone, as the only section of a file: what a listing row of it
// is made from.
Sektionsfil EnSektion(const Sektionspost& s) { return {Sektionspost{}, s}; }

// The rows of a listing that hold something (a section's bottom row only
// when it carries a note), cut to `kolumner` cells.
void Lagg(const Rad& rad, int kolumner, const Radmottagare& ut) {
  if (std::none_of(rad.begin(), rad.end(), [](const std::string& c) { return !c.empty(); }))
    return;
  ut(Rad(rad.begin(), rad.begin() + std::min<std::ptrdiff_t>(kolumner, std::ssize(rad))));
}

// The flow balance of the project's section file against the flow-adapted
// sections, one terminal at a time; a flow-adapted file that does not belong
// is named before anything is given on.
void Balans(const Projekt& p, const fs::path& kblFil, bool m3h,
            const std::function<void(const Flodesbalansrad&)>& ut) {
  Poststrom<Sektionspost> kd2(p.Sektioner());
  Poststrom<Sektionspost> kbl(kblFil);
  auto varje = [&](const std::function<void(std::size_t, const Sektionspost&)>& f) {
    for (std::size_t k = 1; k < kd2.Antal(); ++k) {
      const Sektionspost s = kd2.Hamta(k);
      if (s.Andstracka == 1) f(k, s);
    }
  };
  varje([&](std::size_t k, const Sektionspost&) {
    if (k >= kbl.Antal())
      throw IOFel("Filen " + kblFil.string() + " hör inte till " + p.Sektioner().string() +
                  ": den flödesanpassade filen har " + std::to_string(kbl.Antal() - 1) +
                  " sträckor men sektionsfilen har fler (" + std::to_string(kd2.Antal() - 1) +
                  "). Kör flödesanpassningen igen.");
  });
  varje([&](std::size_t k, const Sektionspost& s) {
    auto rader = Flodesbalans(EnSektion(s), EnSektion(kbl.Hamta(k)), m3h);
    rader.front().index = static_cast<int>(k);
    ut(rader.front());
  });
}

// A JSON value inside the document at `djup` levels, as dump(2) would put it.
std::string Inbaddad(const json& v, int djup) {
  std::string ut = v.dump(2);
  const std::string indrag = "\n" + std::string(static_cast<std::size_t>(2 * djup), ' ');
  std::string r;
  r.reserve(ut.size());
  for (const char c : ut) {
    if (c == '\n')
      r += indrag;
    else
      r += c;
  }
  return r;
}

// The document is written member by member: the sections and the flow
// balance one element at a time.
class JsonUt {
 public:
  JsonUt() { std::cout << "{"; }
  void Falt(const std::string& namn, const json& v) {
    Namn(namn);
    std::cout << Inbaddad(v, 1);
  }
  using Element = std::function<void(const json&)>;
  void Lista(const std::string& namn, const std::function<void(const Element&)>& element) {
    Namn(namn);
    bool tom = true;
    element([&](const json& e) {
      std::cout << (tom ? "[\n    " : ",\n    ") << Inbaddad(e, 2);
      tom = false;
      KravStandardut();
    });
    std::cout << (tom ? "[]" : "\n  ]");
  }
  void Slut() { std::cout << (forsta_ ? "}\n" : "\n}\n"); }

 private:
  void Namn(const std::string& namn) {
    std::cout << (forsta_ ? "\n  " : ",\n  ") << json(namn).dump() << ": ";
    forsta_ = false;
  }
  bool forsta_ = true;
};

// The tightness of circular and rectangular ducts, each with the note when
// it is leakier than AMA accepts, and the leakage of the project's duct
// surfaces at the test pressure, as rows of the summary.
std::vector<Rad> Tathetsrader(const Allmanpost& a, const Projektinstallningar& in, bool m3h) {
  std::vector<Rad> rader;
  auto klass = [&](const char* kanal, const Tathetsval& t) {
    rader.push_back({kanal, Tathetstext(t.faktor)});
    if (UnderKlassC(t.faktor)) rader.push_back({"", kAmaKlassC});
  };
  klass("Täthet cirkulär kanal:", in.tathetCirk);
  klass("Täthet rektangulär kanal:", in.tathetRekt);
  const double q = LackageVidProvtryck(a.YtaCirk, a.YtaRekt, in.tathetCirk.faktor,
                                       in.tathetRekt.faktor);
  rader.push_back({"Läckage vid " + Hel(kProvtryck) + " Pa:",
                   Fast(VisatFlode(q, m3h), 1) + " " + Enhetstext(m3h)});
  return rader;
}

json TathetJson(const Allmanpost& a, const Projektinstallningar& in) {
  auto klass = [](const Tathetsval& t) {
    return json{{"klass", KlassFor(t.faktor)}, {"faktor", t.faktor},
                {"underKlassC", UnderKlassC(t.faktor)}};
  };
  return json{{"cirk", klass(in.tathetCirk)},
              {"rekt", klass(in.tathetRekt)},
              {"provtryck", kProvtryck},
              {"laeckageVidProvtryck", LackageVidProvtryck(a.YtaCirk, a.YtaRekt,
                                                           in.tathetCirk.faktor,
                                                           in.tathetRekt.faktor)}};
}

json FlakteffektJson(const Flakteffekt& f) {
  // The pressure is the fan section's stored Totaltryck.
  return json{{"effekt_kW", f.effekt_kW},
              {"flode_m3s", f.flode_m3s},
              {"tryck_Pa", Kortast(static_cast<float>(f.tryck_Pa))},
              {"verkningsgrad", f.verkningsgrad},
              {"sfp", f.sfp},
              {"sfpKlass", f.sfpKlass},
              {"text", Flakteffekttext(f)}};
}

}  // namespace

void SkrivTabell(const std::vector<Rad>& rader) {
  SkrivTabellStrom([&](const Radmottagare& ut) {
    for (const auto& r : rader) ut(r);
  });
}

double Kortast(float v) {
  char buf[32];
  const auto slut = std::to_chars(buf, buf + sizeof buf, v).ptr;
  double d = 0;
  std::from_chars(buf, slut, d);
  return d;
}

void KravStandardut() {
  if (!std::cout)
    throw IOFel(std::string("Standardutdata kan inte skrivas: ") +
                (errno ? std::strerror(errno) : "okänt fel") + ".");
}

void SkrivFlodesbalans(const std::vector<Flodesbalansrad>& rader, bool m3h) {
  const Listning l = FlodesbalansListning(rader, m3h);
  SkrivTabellStrom([&](const Radmottagare& ut) {
    for (const auto& r : l.rubriker) Lagg(r, l.kolumner, ut);
    for (const auto& r : l.rader) Lagg(r, l.kolumner, ut);
  });
}

void SkrivResultat(const Projekt& p, bool flodesanpassad) {
  const Allmanpost a = LasProjektetsAllman(p);
  const fs::path fil = flodesanpassad ? p.Flodesanpassad() : p.Sektioner();
  Poststrom<Sektionspost> s(fil);
  const bool m3h = a.EnhetLs != 1;
  const std::string enhet = Enhetstext(m3h);

  std::cout << (a.Anl.empty() ? p.FilBas.filename().string() : a.Anl);
  if (!a.Anl1.empty()) std::cout << " / " << a.Anl1;
  std::cout << " (" << Systemnamn(a) << (flodesanpassad ? ", flödesanpassat nät" : "") << ")\n";
  if (a.BerKlar != 1)
    std::cout << "Beräkning ej utförd efter ändrade indata\nUtskrift felaktig\n";

  SkrivTabellStrom([&](const Radmottagare& ut) {
    const auto rubriker = ResultatRubriker(m3h);
    const int kolumner = static_cast<int>(rubriker.front().size());
    for (const auto& r : rubriker) Lagg(r, kolumner, ut);
    for (std::size_t k = 1; k < s.Antal(); ++k) {
      const Listning l = ResultatListning(EnSektion(s.Hamta(k)), a, m3h, flodesanpassad, true);
      for (const auto& r : l.rader) Lagg(r, kolumner, ut);
    }
  });

  if (s.Antal() < 2) return;
  const Sektionspost sista = s.Hamta(s.Antal() - 1);
  const double laeck = VisatFlode(a.Laeckage, m3h);
  std::cout << "\n";
  std::vector<Rad> summering{
      {"Flöde vid fläkt:", FlodesText(sista.BerFlode, m3h) + " " + enhet},
      {"Tryck vid fläkt:", Hel(sista.Totaltryck) + " Pa"},
      {"Styrt sluttryck:", Kortform(a.SlutTryck) + " Pa"},
      {"Läckluft:", Fast(laeck, 0) + " " + enhet},
      {"Dimensionerande sträcka:", flodesanpassad ? a.DimVagBl : a.DimVag},
      {"Kanalyta cirkulär:", Fast(a.YtaCirk, 1) + " m2"},
      {"Kanalyta rektangulär:", Fast(a.YtaRekt, 1) + " m2"},
  };
  // What the results say beyond the listing, only while they are current.
  std::optional<Flakteffekt> flakt;
  if (a.BerKlar == 1) {
    const Projektinstallningar in = LasInstallningar(p).installningar;
    for (auto& r : Tathetsrader(a, in, m3h)) summering.push_back(std::move(r));
    flakt = BeraknaFlakteffekt(EnSektion(sista), a, in.flaktverkningsgrad);
  }
  SkrivTabell(summering);
  if (flakt) std::cout << Flakteffekttext(*flakt) << "\n";
  if (flodesanpassad) {
    std::cout << "\nFlödesbalans per don\n";
    const Listning huvud = FlodesbalansListning({}, m3h);
    SkrivTabellStrom([&](const Radmottagare& ut) {
      for (const auto& r : huvud.rubriker) Lagg(r, huvud.kolumner, ut);
      Balans(p, fil, m3h, [&](const Flodesbalansrad& b) {
        for (const auto& r : FlodesbalansListning({b}, m3h).rader) Lagg(r, huvud.kolumner, ut);
      });
    });
  }
}

namespace {

void SkrivMaterial(const Projekt& p, bool somJson) {
  if (!fs::exists(p.Material()))
    throw Indatafel{"Finns ingen materialfil. Kör beräkning först (" + p.Material().string() +
                    ")."};
  const auto poster = LasPoster<Materialpost>(p.Material());
  if (!somJson) {
    std::vector<std::vector<std::string>> t;
    for (const auto& r : MaterialRader(poster)) t.push_back({r[0], r[1]});
    cli::SkrivTabell(t);
    return;
  }
  // The items as the list shows them: those of quantity 0 are the unused
  // members of a standard series.
  json lista = json::array();
  for (const auto& m : poster)
    if (m.Mangd != 0.0f)
      lista.push_back(json{{"Typ", m.Typ}, {"Benamning", m.Benamning}, {"Mangd", Tal(m.Mangd)},
                           {"Enhet", m.Enhet}});
  std::cout << json{{"material", std::move(lista)}}.dump(2) << "\n";
}

}  // namespace

namespace {
int VisaLast(const Projekt& projekt, const Tolkning& t, bool kbl, bool material);
}  // namespace

int Visa(const Argument& arg) {
  const std::string anv = Anvandning("show");
  const auto t = Tolka(arg, {}, {"--kbl", "--json", "--material", "--warnings"}, anv);
  if (t.lage.size() != 1) throw Anvandningsfel{anv};
  const bool kbl = t.Har("--kbl");
  const bool material = t.Har("--material");
  if (kbl && material) throw Anvandningsfel{"--kbl och --material går inte att kombinera.\n" + anv};
  // The warnings judge the network the designer entered, never the adapted one.
  if (t.Har("--warnings") && (kbl || material))
    throw Anvandningsfel{"--warnings går inte att kombinera med --kbl eller --material.\n" + anv};
  const auto projekt = ProjektFran(t.lage[0]);
  int kod = kOk;
  // One whole commit, never half of one.
  LasUnderLas(projekt, [&] { kod = VisaLast(projekt, t, kbl, material); });
  return kod;
}

namespace {
int VisaLast(const Projekt& projekt, const Tolkning& t, bool kbl, bool material) {
  // Results of an earlier input would be read as this input's.
  if (LasProjektetsAllman(projekt).BerKlar != 1)
    throw Indatafel{"Beräkning ej utförd efter ändrade indata: " + projekt.FilBas.string() +
                    " har inga giltiga resultat att visa. Beräkna projektet först "
                    "(duktron-cli calc)."};
  const Installningsfil kin = LasInstallningarLast(projekt);
  if (kin.fel) std::cerr << *kin.fel << "\n";
  if (t.Har("--warnings")) {
    SkrivVarningar(projekt, t.Har("--json"));
    return kOk;
  }
  if (material) {
    SkrivMaterial(projekt, t.Har("--json"));
    return kOk;
  }
  if (kbl && !fs::exists(projekt.Flodesanpassad()))
    throw Indatafel{"Finns ingen fil för flödesbalans. Kör flödesanpassning först (" +
                    projekt.Flodesanpassad().string() + ")."};
  if (!t.Har("--json")) {
    SkrivResultat(projekt, kbl);
    return kOk;
  }
  const Allmanpost a = LasProjektetsAllman(projekt);
  const fs::path fil = kbl ? projekt.Flodesanpassad() : projekt.Sektioner();
  Poststrom<Sektionspost> s(fil);
  const bool m3h = a.EnhetLs != 1;
  JsonUt ut;
  ut.Falt("projekt", AllmanJson(a));
  ut.Falt("flodesanpassad", kbl);
  ut.Falt("enhet", Enhetstext(m3h));
  ut.Falt("resultatGiltigt", a.BerKlar == 1);
  ut.Lista("sektioner", [&](const JsonUt::Element& element) {
    for (std::size_t k = 1; k < s.Antal(); ++k) {
      const Sektionsfil en = EnSektion(s.Hamta(k));
      json j{{"index", k}};
      FaltJson(en[1], j);
      const auto r = ResultatRad(en, 1, a, m3h, kbl, true);
      j["visat"] = json{{"etikett", r.etikett},   {"dimensionNot", r.dimNot},
                        {"flode", r.flode},       {"hast", r.hast},
                        {"stotmotst", r.stotmotst}, {"r", r.r},
                        {"kanaltryck", r.kanaltryck}, {"specmotst", r.specmotst},
                        {"totaltryck", r.totaltryck}, {"stryp", r.stryp},
                        {"strypStatus", r.strypStatus}, {"strypOmrade", r.strypOmrade}};
      element(j);
    }
  });
  if (s.Antal() >= 2) {
    const Sektionspost sista = s.Hamta(s.Antal() - 1);
    json summering{{"flodeVidFlakt", Tal(sista.BerFlode)},
                   {"tryckVidFlakt", Tal(sista.Totaltryck)},
                   {"slutTryck", Tal(a.SlutTryck)},
                   {"laeckage", Tal(a.Laeckage)},
                   {"dimVag", kbl ? a.DimVagBl : a.DimVag},
                   {"ytaCirk", Tal(a.YtaCirk)},
                   {"ytaRekt", Tal(a.YtaRekt)}};
    // The results are current here (checked above).
    summering["tathet"] = TathetJson(a, kin.installningar);
    const auto flakt =
        BeraknaFlakteffekt(EnSektion(sista), a, kin.installningar.flaktverkningsgrad);
    summering["flakteffekt"] = flakt ? FlakteffektJson(*flakt) : json();
    ut.Falt("summering", summering);
  }
  if (kbl) {
    ut.Lista("flodesbalans", [&](const JsonUt::Element& element) {
      Balans(projekt, fil, m3h, [&](const Flodesbalansrad& r) {
        element(json{{"StartNr", r.StartNr},
                     {"projekterat", r.projekterat},
                     {"beraknat", r.beraknat},
                     {"avvikelseProcent", r.avvikelse ? json(*r.avvikelse) : json()}});
      });
    });
  }
  ut.Slut();
  return kOk;
}
}  // namespace

}  // namespace cli
