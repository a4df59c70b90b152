// size from the command line: a proposal that writes nothing, the proposal
// applied and calculated, locked sections, a network the check refuses and
// the options' refusals.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "cli/kor.h"
#include "data/filer.h"
#include "data/installningar.h"
#include "stod/testkatalog.h"

using namespace duktron;
using duktron::test::KorCli;
using duktron::test::Testkatalog;
using Json = nlohmann::json;

namespace {

using Filbild = std::map<std::string, std::vector<std::uint8_t>>;

Filbild Filer(const fs::path& katalog) {
  Filbild ut;
  for (const auto& f : fs::directory_iterator(katalog))
    if (f.is_regular_file()) ut[f.path().filename().string()] = LasBytes(f.path());
  return ut;
}

// Two terminals into a main, sized badly: the 50 l/s terminal has no size,
// the 100 l/s one is too small (125 mm), the main too large (400 mm).
std::string Projektet(const Testkatalog& k, const char* rader) {
  const std::string bas = (k / "p").string();
  std::ofstream(k / "p.csv") << "StartNr;SlutNr;Spjall;Dimension;Langd;Flode;Overgkod;CirkBoj;"
                                "MinStryp;MaxStryp\n"
                             << rader;
  EXPECT_EQ(KorCli({"new", bas}).kod, 0);
  EXPECT_EQ(KorCli({"import", (k / "p.csv").string(), bas}).kod, 0);
  EXPECT_EQ(KorCli({"set", bas, "SystemTyp=T", "SlutTryck=50"}).kod, 0);
  return bas;
}
constexpr const char* kIllaDimensionerat =
    "1;3;SPI;;5;50;2;1;10;60\n"
    "2;3;SPI;125;8;100;1;2;10;60\n"
    "3;4;;400;10;0;0;0;0;0\n";

Json Forslag(const std::vector<std::string>& arg) {
  const auto r = KorCli(arg);
  EXPECT_EQ(r.kod, 0) << r.ut << r.fel;
  return Json::parse(r.ut);
}

std::map<std::string, Json> MedStart(const Json& lista) {
  std::map<std::string, Json> ut;
  for (const auto& r : lista) ut[r["StartNr"]] = r;
  return ut;
}

}  // namespace

// Without --apply nothing changes on disk; the proposal is the combined
// method's on an office's recommended velocities (terminals 3.5 m/s, main
// 6.5 m/s) and 0.8 Pa/m, unless options say otherwise for this run.
TEST(CliDimensionera, ProposalWritesNothing) {
  Testkatalog k;
  const std::string bas = Projektet(k, kIllaDimensionerat);
  const Filbild fore = Filer(k.Sokvag());

  const auto text = KorCli({"size", bas});
  EXPECT_EQ(text.kod, 0) << text.fel;
  EXPECT_NE(text.ut.find("3 sträckor får ny dimension. Inget är ändrat"), std::string::npos)
      << text.ut;
  EXPECT_NE(text.ut.find("Tryck vid fläkt nu:             kan inte beräknas"), std::string::npos)
      << text.ut;  // a section without size

  auto j = Forslag({"size", bas, "--json"});
  auto rader = MedStart(j["rader"]);
  EXPECT_EQ(rader["1"]["dimensionForslag"], "160");
  EXPECT_EQ(rader["2"]["dimensionForslag"], "200");
  EXPECT_EQ(rader["3"]["dimensionForslag"], "250");
  EXPECT_EQ(rader["3"]["niva"], "huvudkanal");
  EXPECT_TRUE(j["flakttryck"]["fore"].is_null());
  EXPECT_EQ(j["val"]["metod"], "combined");
  EXPECT_EQ(j["andrade"], 3);
  EXPECT_FALSE(j["verkstallt"].get<bool>());

  // Options hold for the run only; the project's own choices are set keys.
  j = Forslag({"size", bas, "--json", "--rectangular", "--fixed-height", "200", "--target=2"});
  for (const auto& r : j["rader"])
    EXPECT_NE(r["dimensionForslag"].get<std::string>().find("*200"), std::string::npos) << r;
  ASSERT_EQ(KorCli({"set", bas, "DimForm=rektangular", "DimMetod=velocity"}).kod, 0);
  j = Forslag({"size", bas, "--json", "--circular"});
  EXPECT_EQ(j["val"]["metod"], "velocity");
  EXPECT_EQ(j["val"]["form"], "cirkular");
  // A maximum of the project's own below the recommended value is what
  // sizing aims at: the design checks would warn above it.
  ASSERT_EQ(KorCli({"set", bas, "DimForm=cirkular", "VmaxHuvud=3"}).kod, 0);
  j = Forslag({"size", bas, "--json"});
  EXPECT_EQ(j["val"]["vmaxHuvud"], 3.0);
  EXPECT_EQ(MedStart(j["rader"])["3"]["dimensionForslag"], "315");  // 150 l/s: 3.06 m/s in 250
  fs::remove(k / "p.kin");
  EXPECT_EQ(Filer(k.Sokvag()), fore);
}

// What the proposal promises is what the calculation then stores: the
// velocities, gradients and the fan's pressure of the applied sizes.
TEST(CliDimensionera, ApplyThenCalcGivesTheProposedValues) {
  Testkatalog k;
  const std::string bas = Projektet(k, kIllaDimensionerat);
  const Json forslag = Forslag({"size", bas, "--json"});
  const auto r = KorCli({"size", bas, "--apply"});
  ASSERT_EQ(r.kod, 0) << r.fel;
  EXPECT_NE(r.ut.find("3 sträckor fick ny dimension; beräkna projektet igen"), std::string::npos)
      << r.ut;
  EXPECT_EQ(LasAllman(k / "p.kd1").BerKlar, 0);
  ASSERT_EQ(KorCli({"calc", bas}).kod, 0);

  const Json visat = Json::parse(KorCli({"show", bas, "--json"}).ut);
  const auto sektioner = MedStart(visat["sektioner"]);
  for (const auto& rad : forslag["rader"]) {
    const auto& s = sektioner.at(rad["StartNr"]);
    EXPECT_EQ(s["Dimension"], rad["dimensionForslag"]);
    EXPECT_EQ(s["Hast"], rad["efter"]["hast"]) << rad;
    EXPECT_EQ(s["RVarde"], rad["efter"]["rVarde"]) << rad;
  }
  EXPECT_EQ(visat["summering"]["tryckVidFlakt"], forslag["flakttryck"]["efter"]["flakttryck"]);
  EXPECT_NE(KorCli({"size", bas}).ut.find("Förslaget ändrar ingen dimension."), std::string::npos);
}

// A locked section keeps its size; the lock is the project's, by start
// number, and a number no section has is refused.
TEST(CliDimensionera, LockedSectionsStay) {
  Testkatalog k;
  const std::string bas = Projektet(k, kIllaDimensionerat);
  const auto r = KorCli({"size", bas, "--lock", "3", "--apply", "--json"});
  ASSERT_EQ(r.kod, 0) << r.fel;
  const Json j = Json::parse(r.ut);
  EXPECT_EQ(j["skrivna"], 2);
  EXPECT_TRUE(MedStart(j["rader"])["3"]["last"].get<bool>());
  const Sektionsfil s = LasSektionsfil(k / "p.kd2");
  for (std::size_t i = 1; i < s.size(); ++i)
    EXPECT_EQ(s[i].Dimension == "400", s[i].StartNr == "3") << s[i].StartNr;

  const Filbild fore = Filer(k.Sokvag());
  const auto fel = KorCli({"size", bas, "--lock", "9"});
  EXPECT_EQ(fel.kod, 1);
  EXPECT_NE(fel.fel.find("startnr 9"), std::string::npos) << fel.fel;
  EXPECT_EQ(Filer(k.Sokvag()), fore);

  ASSERT_EQ(KorCli({"size", bas, "--unlock", "3"}).kod, 0);
  const auto b = LasBytes(k / "p.kin");
  const auto in = AvkodaInstallningar(std::string(b.begin(), b.end()), "p.kin");
  EXPECT_TRUE(in.lastaSektioner.empty());
}

// A network the check refuses for anything but its sizes: the findings as
// check lists them, exit 1, nothing written.
TEST(CliDimensionera, RefusedNetwork) {
  Testkatalog k;
  const std::string bas = Projektet(k,
                                    "1;3;SPI;160;5;0;2;1;10;60\n"
                                    "2;3;SPI;200;8;100;1;2;10;60\n"
                                    "3;4;;250;10;0;0;0;0;0\n");
  const Filbild fore = Filer(k.Sokvag());
  const auto r = KorCli({"size", bas, "--apply"});
  EXPECT_EQ(r.kod, 1);
  EXPECT_NE(r.ut.find("1 - 3\tFlöde saknas"), std::string::npos) << r.ut;
  EXPECT_NE(r.ut.find("Fel funna\n"), std::string::npos);
  const auto j = KorCli({"size", bas, "--json"});
  EXPECT_EQ(j.kod, 1);
  EXPECT_EQ(Json::parse(j.ut)["fel"][0]["StartNr"], "1");
  EXPECT_EQ(Filer(k.Sokvag()), fore);
}

TEST(CliDimensionera, UsageErrors) {
  Testkatalog k;
  const std::string bas = Projektet(k, kIllaDimensionerat);
  const Filbild fore = Filer(k.Sokvag());
  struct Fall {
    std::vector<std::string> arg;
    const char* fel;  // at the start of stderr
  } fall[] = {
      {{"size"}, "Användning: duktron-cli size"},
      {{"size", bas, bas}, "Användning: duktron-cli size"},
      {{"size", bas, "--method", "fast"}, "--method: ange velocity"},
      {{"size", bas, "--target", "0"}, "--target: ange ett tal"},
      {{"size", bas, "--target", "x"}, "--target: 'x' är inget tal"},
      {{"size", bas, "--vmax-main", "0"}, "--vmax-main: ange ett tal"},
      {{"size", bas, "--vmax-branch", "200"}, "--vmax-branch: ange ett tal"},
      {{"size", bas, "--vmax-terminal"}, "--vmax-terminal kräver ett värde"},
      {{"size", bas, "--series", "extra"}, "--series: ange main eller all"},
      {{"size", bas, "--fixed-height", "2.5"}, "--fixed-height: ange ett heltal"},
      {{"size", bas, "--aspect", "0.5"}, "--aspect: ange ett tal"},
      {{"size", bas, "--rectangular", "--circular"}, "--rectangular och --circular"},
      {{"size", bas, "--lock", ""}, "--lock: ange en sträckas startnr"},
      {{"size", bas, "--unlock", "12345678901"}, "--unlock: ange en sträckas startnr"},
      {{"size", bas, "--apply=ja"}, "--apply tar inget värde"},
  };
  for (const auto& f : fall) {
    const auto r = KorCli(f.arg);
    EXPECT_EQ(r.kod, 64) << f.fel;
    EXPECT_EQ(r.fel.rfind(f.fel, 0), 0u) << r.fel;
  }
  EXPECT_EQ(Filer(k.Sokvag()), fore);
}
