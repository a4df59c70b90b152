// The project's settings from the command line: every key of `set`, the
// leakage factors of `calc`, the tightness and fan power in the summary, and
// the design checks' warnings of `show` and `check`.
#include "data/installningar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <numbers>

#include "cli/kor.h"
#include "data/filer.h"
#include "stod/testkatalog.h"

using namespace duktron;
using duktron::test::KorCli;
using duktron::test::Testkatalog;

namespace {

using Filbild = std::map<std::string, std::vector<std::uint8_t>>;

Filbild Filer(const fs::path& katalog) {
  Filbild ut;
  for (const auto& f : fs::directory_iterator(katalog))
    if (f.is_regular_file()) ut[f.path().filename().string()] = LasBytes(f.path());
  return ut;
}

Projektinstallningar Installningarna(const fs::path& kin) {
  const auto b = LasBytes(kin);
  return AvkodaInstallningar(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()),
                             kin.string());
}

// Three sections: two terminals (50 l/s in 160 mm, 100 l/s in 200 mm) into
// a 250 mm main, calculated with the air data of the worked example.
std::string BeraknatProjekt(const Testkatalog& k) {
  const std::string bas = (k / "p").string();
  std::ofstream(k / "p.csv") << "StartNr;SlutNr;Spjall;Dimension;Langd;Flode;Overgkod;CirkBoj;"
                                "MinStryp;MaxStryp\n"
                                "1;3;SPI;160;5;50;2;1;10;60\n"
                                "2;3;SPI;200;8;100;1;2;10;60\n"
                                "3;4;;250;10;0;0;0;0;0\n";
  EXPECT_EQ(KorCli({"new", bas}).kod, 0);
  EXPECT_EQ(KorCli({"import", (k / "p.csv").string(), bas}).kod, 0);
  EXPECT_EQ(KorCli({"set", bas, "SystemTyp=T", "SlutTryck=50", "EgnaData=1", "Densitet=1.2019",
                    "Viskositet=0.0000151"})
                .kod,
            0);
  const auto r = KorCli({"calc", bas});
  EXPECT_EQ(r.kod, 0) << r.ut << r.fel;
  return bas;
}

struct Nyckelfall {
  const char* tilldelning;
  std::function<bool(const Projektinstallningar&)> lagrat;
  std::vector<const char*> vagras;  // values refused with exit 64
};

// One row per key: a value it takes, how the settings file then reads, and
// values it refuses.
std::vector<Nyckelfall> Nyckelfallen() {
  using P = Projektinstallningar;
  return {
      {"TathetCirk=ATC6",
       [](const P& in) {
         return in.tathetCirk == Tathetsval{"ATC6", 0.0675};
       },
       {"E", "ATC7", ""}},
      {"TathetRekt=d",
       [](const P& in) {
         return in.tathetRekt == Tathetsval{"D", 0.001};
       },
       {"0.009"}},
      {"LaeckFaktorCirk=0,005",
       [](const P& in) {
         return in.tathetCirk == Tathetsval{"", 0.005};
       },
       {"-0.001", "1.5", "x"}},
      {"LaeckFaktorRekt=0.027",
       [](const P& in) {
         return in.tathetRekt == Tathetsval{"A", 0.027};
       },
       {"nan"}},
      {"Byggnadstyp=industri",
       [](const P& in) { return in.byggnadstyp == Byggnadstyp::Industri; },
       {"Kontor", "skola"}},
      {"VmaxHuvud=7", [](const P& in) { return in.vmaxHuvud == 7.0; }, {"0.05", "101"}},
      {"VmaxFordelning=5.5", [](const P& in) { return in.vmaxFordelning == 5.5; }, {"0"}},
      {"VmaxAnslutning=3", [](const P& in) { return in.vmaxAnslutning == 3.0; }, {"inf"}},
      {"Rmax=1.2", [](const P& in) { return in.rmax == 1.2; }, {"0", "1001"}},
      {"StrypMax=0", [](const P& in) { return in.strypMax == 0.0; }, {"-1", "40000"}},
      {"Obalans=20", [](const P& in) { return in.obalans == 20.0; }, {"-0.5"}},
      {"InjusteringTolerans=10", [](const P& in) { return in.injusteringTolerans == 10.0; },
       {"-1", "101"}},
      {"FlaktVerkningsgrad=0.45",
       [](const P& in) { return in.flaktverkningsgrad == 0.45; },
       {"0", "1.01"}},
      {"DimMetod=regain",
       [](const P& in) { return in.dimMetod == Dimensioneringsmetod::Statisk; },
       {"hastighet"}},
      {"DimMalR=1", [](const P& in) { return in.dimMalR == 1.0; }, {"0"}},
      {"DimSerie=all", [](const P& in) { return in.dimTillaggsserie; }, {"alla"}},
      {"DimForm=rektangular",
       [](const P& in) { return in.dimAllaRektangulara && !in.dimAllaCirkulara; },
       {"rund"}},
      {"DimFastHojd=300",
       [](const P& in) { return in.dimFastHojd == 300; },
       {"300.5", "-1", "10001"}},
      {"DimSidforhallande=3", [](const P& in) { return in.dimSidforhallande == 3.0; }, {"0.9"}},
  };
}

}  // namespace

// Every key is stored and reads back; every refused value exits 64, names
// the key and writes nothing; "standard" gives the default back, and keys
// the program does not know survive.
TEST(CliInstallningar, EveryKeyStoredRefusedAndReset) {
  Testkatalog k;
  const std::string bas = (k / "p").string();
  ASSERT_EQ(KorCli({"new", bas}).kod, 0);
  const fs::path kin = k / "p.kin";
  const auto hjalp = KorCli({"set", "--help"}).ut;
  for (const auto& f : Nyckelfallen()) {
    const std::string tilldelning = f.tilldelning;
    const std::string nyckel = tilldelning.substr(0, tilldelning.find('='));
    // A name wider than its column stands on a line of its own.
    EXPECT_TRUE(hjalp.find("    " + nyckel + " ") != std::string::npos ||
                hjalp.find("    " + nyckel + "\n") != std::string::npos)
        << nyckel;
    const auto r = KorCli({"set", bas, tilldelning});
    ASSERT_EQ(r.kod, 0) << tilldelning << r.fel;
    EXPECT_TRUE(f.lagrat(Installningarna(kin))) << tilldelning;
    const Filbild fore = Filer(k.Sokvag());
    for (const char* v : f.vagras) {
      // Refused beside a good general field: neither is stored.
      const auto fel = KorCli({"set", bas, "SlutTryck=33", nyckel + "=" + v});
      EXPECT_EQ(fel.kod, 64) << nyckel << "=" << v;
      EXPECT_EQ(fel.fel.rfind(nyckel + ": ", 0), 0u) << fel.fel;
      EXPECT_EQ(Filer(k.Sokvag()), fore) << nyckel << "=" << v;
    }
  }
  // A later program's key is kept through every store.
  std::string text;
  {
    std::ifstream in(kin);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  text.insert(text.find('{') + 1, "\n  \"framtida\": {\"a\": 1},");
  std::ofstream(kin) << text;
  std::vector<std::string> aterstall{"set", bas};
  for (const auto& f : Nyckelfallen()) {
    const std::string t = f.tilldelning;
    aterstall.push_back(t.substr(0, t.find('=')) + "=standard");
  }
  ASSERT_EQ(KorCli(aterstall).kod, 0);
  Projektinstallningar standard;
  standard.okant = R"({"framtida":{"a":1}})";
  EXPECT_EQ(Installningarna(kin), standard);
  EXPECT_EQ(KorCli({"set", bas, "Farg=röd"}).kod, 64);
}

// General data and settings in one store: a leakage factor makes the results
// stale like the end pressure; a limit or the fan efficiency does not. A
// settings file that cannot be read stops the general field as well.
TEST(CliInstallningar, MixedSetIsOneStep) {
  Testkatalog k;
  const std::string bas = BeraknatProjekt(k);
  ASSERT_EQ(KorCli({"set", bas, "Rmax=1.5", "FlaktVerkningsgrad=0.5", "Anl=Plan 2"}).kod, 0);
  EXPECT_EQ(LasAllman(k / "p.kd1").BerKlar, 1);
  EXPECT_EQ(LasAllman(k / "p.kd1").Anl, "Plan 2");
  EXPECT_EQ(KorCli({"show", bas}).kod, 0);

  ASSERT_EQ(KorCli({"set", bas, "SlutTryck=60", "TathetRekt=A"}).kod, 0);
  EXPECT_EQ(LasAllman(k / "p.kd1").SlutTryck, 60.0f);
  EXPECT_EQ(LasAllman(k / "p.kd1").BerKlar, 0);
  const auto in = Installningarna(k / "p.kin");
  EXPECT_EQ(in.tathetRekt.klass, "A");
  EXPECT_EQ(in.rmax, 1.5);

  std::ofstream(k / "p.kin") << "{ skadad";
  const Filbild fore = Filer(k.Sokvag());
  const auto r = KorCli({"set", bas, "SlutTryck=70", "Rmax=3"});
  EXPECT_EQ(r.kod, 2);
  EXPECT_NE(r.fel.find("p.kin"), std::string::npos) << r.fel;
  EXPECT_EQ(Filer(k.Sokvag()), fore);
  // A general field alone is still stored; the damaged file stays for the
  // designer to mend.
  EXPECT_EQ(KorCli({"set", bas, "SlutTryck=70"}).kod, 0);
  EXPECT_EQ(Filer(k.Sokvag())["p.kin"], fore.at("p.kin"));
}

// A factor given to calc is the project's, stored with the class it is;
// the summary names the class, the leakage at 400 Pa and the fan power,
// worked here from the summary's own numbers.
TEST(CliInstallningar, CalcStoresFactorAndSummaryNamesTightnessAndFanPower) {
  Testkatalog k;
  const std::string bas = BeraknatProjekt(k);
  const auto r = KorCli({"calc", bas, "--leak-circular", "0,027", "--leak-rectangular=0.005"});
  ASSERT_EQ(r.kod, 0) << r.fel;
  const auto in = Installningarna(k / "p.kin");
  EXPECT_EQ(in.tathetCirk, (Tathetsval{"A", 0.027}));
  EXPECT_EQ(in.tathetRekt, (Tathetsval{"", 0.005}));
  for (const char* rad :
       {"Täthet cirkulär kanal:     täthetsklass A (ATC 5), 0.027 l/(s·m²) vid p^0.65\n"
        "                           AMA kräver lägst täthetsklass C\n",
        "Täthet rektangulär kanal:  eget värde 0.005 l/(s·m²) vid p^0.65\n",
        "Läckage vid 400 Pa:", "Fläkteffekt ", "klass SFP 0\n"})
    EXPECT_NE(r.ut.find(rad), std::string::npos) << rad << "\n" << r.ut;

  ASSERT_EQ(KorCli({"set", bas, "FlaktVerkningsgrad=0.5"}).kod, 0);
  const auto s = KorCli({"show", bas, "--json"});
  ASSERT_EQ(s.kod, 0) << s.fel;
  const auto j = nlohmann::json::parse(s.ut)["summering"];
  EXPECT_EQ(j["tathet"]["cirk"]["klass"], "A");
  EXPECT_EQ(j["tathet"]["cirk"]["faktor"], 0.027);
  EXPECT_TRUE(j["tathet"]["cirk"]["underKlassC"].get<bool>());
  EXPECT_EQ(j["tathet"]["rekt"]["klass"], "");
  const double ytaCirk = j["ytaCirk"], ytaRekt = j["ytaRekt"];
  EXPECT_GT(ytaCirk, 10.0);
  // The surfaces here are the shortest texts of their floats: close, not equal.
  EXPECT_NEAR(j["tathet"]["laeckageVidProvtryck"].get<double>(),
              (ytaCirk * 0.027 + ytaRekt * 0.005) * std::pow(400.0, 0.65), 1e-5);
  const double q = (j["flodeVidFlakt"].get<double>() + j["laeckage"].get<double>()) / 1000.0;
  const double dp = j["tryckVidFlakt"];
  const auto& f = j["flakteffekt"];
  EXPECT_NEAR(f["effekt_kW"].get<double>(), q * dp / 0.5 / 1000.0, 1e-9);
  EXPECT_NEAR(f["sfp"].get<double>(), dp / 0.5 / 1000.0, 1e-9);
  EXPECT_EQ(f["verkningsgrad"], 0.5);

  // A factor out of range is refused before anything is written.
  const Filbild fore = Filer(k.Sokvag());
  EXPECT_EQ(KorCli({"calc", bas, "--leak-circular", "2"}).kod, 64);
  EXPECT_EQ(Filer(k.Sokvag()), fore);
}

// The warnings of the small network with two limits of the project's own:
// the 200 mm terminal (100 l/s, 3.18 m/s, R 0.67 Pa/m) crosses both.
TEST(CliInstallningar, WarningsOfShowAndCheck) {
  Testkatalog k;
  const std::string bas = BeraknatProjekt(k);
  EXPECT_EQ(KorCli({"show", bas, "--warnings"}).ut, "Inga varningar.\n");
  ASSERT_EQ(KorCli({"set", bas, "VmaxAnslutning=3", "Rmax=0.6"}).kod, 0);

  const auto text = KorCli({"show", bas, "--warnings"});
  EXPECT_EQ(text.kod, 0);
  EXPECT_EQ(text.ut,
            "Varningar (2)\n"
            "Nr  Sträcka  Grad     Varning\n"
            "2   2 - 3    Varning  Hastighet 3.2 m/s över högsta 3 m/s (anslutningskanal; "
            "projektets gräns)\n"
            "2   2 - 3    Varning  R-värde 0.67 Pa/m över 0.6 Pa/m (projektets gräns)\n");

  const auto j = nlohmann::json::parse(KorCli({"show", bas, "--warnings", "--json"}).ut);
  ASSERT_EQ(j["varningar"].size(), 2u);
  const auto& v = j["varningar"][0];
  EXPECT_EQ(v["index"], 2);
  EXPECT_EQ(v["StartNr"], "2");
  EXPECT_EQ(v["SlutNr"], "3");
  EXPECT_EQ(v["slag"], "hastighet");
  EXPECT_EQ(v["grad"], "Varning");
  EXPECT_NEAR(v["varde"].get<double>(), 0.1 / (std::numbers::pi * 0.1 * 0.1), 1e-6);
  EXPECT_EQ(v["grans"], 3.0);
  EXPECT_EQ(v["kalla"], "projektets gräns");
  EXPECT_EQ(j["varningar"][1]["slag"], "rvarde");
  EXPECT_EQ(j["varningar"][1]["grans"], 0.6);

  // check keeps its own exit code and adds the warnings.
  const auto c = KorCli({"check", bas, "--warnings"});
  EXPECT_EQ(c.kod, 0);
  EXPECT_EQ(c.ut.rfind("Inga fel funna.\n\nVarningar (2)\n", 0), 0u) << c.ut;

  // Results out of date: show refuses as for the listing, check says why.
  ASSERT_EQ(KorCli({"set", bas, "SlutTryck=40"}).kod, 0);
  EXPECT_EQ(KorCli({"show", bas, "--warnings"}).kod, 1);
  const auto stale = KorCli({"check", bas, "--warnings"});
  EXPECT_EQ(stale.kod, 0);
  EXPECT_NE(stale.ut.find("inte beräknat efter ändrade indata"), std::string::npos);
  EXPECT_EQ(stale.ut.find("Varningar ("), std::string::npos);
  EXPECT_EQ(KorCli({"show", bas, "--warnings", "--kbl"}).kod, 64);
  EXPECT_EQ(KorCli({"check", bas, "--warnings=1"}).kod, 64);
}
