// duktron-cli report: usage, missing files, out-of-date results, and real
// PDFs of the office example read back with pdftotext: their words never
// overprint and keep 15 mm from the paper's edge at any line spacing, and
// their numbers are those `show --json` gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "calc/natbyggare.h"
#include "cli/kor.h"
#include "data/filer.h"
#include "stod/testkatalog.h"

using namespace duktron;
using duktron::test::KorCli;
using duktron::test::Testkatalog;

namespace {

// The report part is built with the window program; without it only the
// checks before it can be tested.
bool HarRapportdel() { return fs::exists(fs::path(DUKTRON_CLI).parent_path() / "duktron-rapport"); }

std::string Kor(const std::string& kommando) {
  std::string ut;
  std::unique_ptr<FILE, int (*)(FILE*)> p(::popen(kommando.c_str(), "r"), ::pclose);
  if (!p) return ut;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p.get())) > 0;) ut.append(buf, n);
  return ut;
}

// The PDF's text; empty when pdftotext is missing.
std::string PdfText(const fs::path& pdf) {
  return Kor("pdftotext '" + pdf.string() + "' - 2>/dev/null");
}

// The office example in a folder of its own.
std::string Kontor(const Testkatalog& k) {
  test::KopieraKontor(k / "kontor");
  return (k / "kontor").string();
}

// The PDF's text laid out as on paper; empty when pdftotext is missing.
std::string PdfLayout(const fs::path& pdf) {
  return Kor("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null");
}

// Every word of a PDF with its box, in points from the page's top left.
struct Ord {
  int sida;
  double x0, y0, x1, y1;
  std::string text;
};
struct Pdfsidor {
  double bredd = 0, hojd = 0;
  std::vector<Ord> ord;
  int sidor = 0;
};
Pdfsidor PdfOrd(const fs::path& pdf) {
  Pdfsidor ut;
  const std::string html = Kor("pdftotext -bbox '" + pdf.string() + "' - 2>/dev/null");
  static const std::regex sida(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
  static const std::regex ord(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  std::istringstream in(html);
  for (std::string rad; std::getline(in, rad);) {
    std::smatch m;
    if (std::regex_search(rad, m, sida)) {
      ++ut.sidor;
      ut.bredd = std::stod(m[1]);
      ut.hojd = std::stod(m[2]);
    } else if (std::regex_search(rad, m, ord)) {
      ut.ord.push_back({ut.sidor, std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]),
                        m[5]});
    }
  }
  return ut;
}

// Words whose boxes overlap, and words nearer the paper's edge than 15 mm.
std::vector<std::string> Olasligt(const Pdfsidor& p) {
  constexpr double kMarginal = 15.0 / 25.4 * 72.0 - 0.5;  // points, a little rounding allowed
  constexpr double kTolerans = 0.05;
  std::vector<std::string> fel;
  std::vector<Ord> o = p.ord;
  std::sort(o.begin(), o.end(),
            [](const Ord& a, const Ord& b) { return a.sida != b.sida ? a.sida < b.sida : a.y0 < b.y0; });
  for (std::size_t i = 0; i < o.size() && fel.size() < 10; ++i) {
    if (o[i].x0 < kMarginal || o[i].y0 < kMarginal || o[i].x1 > p.bredd - kMarginal ||
        o[i].y1 > p.hojd - kMarginal)
      fel.push_back("sida " + std::to_string(o[i].sida) + " vid kanten: " + o[i].text);
    for (std::size_t j = i + 1; j < o.size() && o[j].sida == o[i].sida && o[j].y0 < o[i].y1 - kTolerans;
         ++j)
      if (o[j].x0 < o[i].x1 - kTolerans && o[i].x0 < o[j].x1 - kTolerans)
        fel.push_back("sida " + std::to_string(o[i].sida) + ": " + o[i].text + " | " + o[j].text);
  }
  return fel;
}

// The words of a layout line after `borjan`, the decimal comma read as a point.
std::vector<std::string> Ordefter(const std::string& text, const std::string& borjan) {
  std::istringstream in(text);
  for (std::string rad; std::getline(in, rad);) {
    const auto p = rad.find(borjan);
    if (p == std::string::npos) continue;
    std::istringstream r(rad.substr(p + borjan.size()));
    std::vector<std::string> ut;
    for (std::string o; r >> o;) {
      std::replace(o.begin(), o.end(), ',', '.');
      ut.push_back(o);
    }
    return ut;
  }
  return {};
}

nlohmann::json Json(const std::vector<std::string>& arg) {
  const auto r = KorCli(arg);
  EXPECT_EQ(r.kod, 0) << r.fel;
  return nlohmann::json::parse(r.ut);
}

}  // namespace

TEST(CliRapport, Usage) {
  Testkatalog k;
  const std::string bas = Kontor(k);
  const std::string ut = (k / "r.pdf").string();
  for (const std::vector<std::string>& arg :
       {std::vector<std::string>{"report"},
        {"report", "resultat", bas},                       // no -o
        {"report", "resultat", bas, "-o"},                 // -o without a file
        {"report", "sammanfattning", bas, "-o", ut},       // no such report
        {"report", "material", bas, "--kbl", "-o", ut},    // --kbl is for the listings
        {"report", "fel", bas, "--dim-vag", "-o", ut},
        {"report", "resultat", bas, "--okant", "-o", ut},
        {"report", "schema", bas, "--a3", "-o", (k / "s.svg").string()}}) {
    const auto r = KorCli(arg);
    EXPECT_EQ(r.kod, 64) << arg.size() << " " << r.fel;
    EXPECT_NE(r.fel.find("Användning"), std::string::npos) << r.fel;
  }
  EXPECT_FALSE(fs::exists(ut));
  EXPECT_NE(KorCli({"--help"}).ut.find("report"), std::string::npos);
}

TEST(CliRapport, MissingFilesAreNamed) {
  Testkatalog k;
  const std::string bas = Kontor(k);
  const std::string ut = (k / "r.pdf").string();
  struct Fall {
    std::vector<std::string> arg;
    std::string text;
    int kod;  // 1: what the report shows does not exist yet; 2: a project file is missing
  };
  fs::remove(k / "kontor.kmd");
  for (const Fall& f : {Fall{{"report", "material", bas, "-o", ut}, "materialfil", 1},
                        Fall{{"report", "flodesbalans", bas, "-o", ut}, "kontor.kbl", 1},
                        Fall{{"report", "indata", bas, "--kbl", "-o", ut}, "kontor.kbl", 1},
                        Fall{{"report", "fel", bas, "-o", ut}, "Inga fel registrerade", 1},
                        Fall{{"report", "resultat", (k / "saknas").string(), "-o", ut},
                             "saknas.kd1", 2}}) {
    const auto r = KorCli(f.arg);
    EXPECT_EQ(r.kod, f.kod) << f.text;
    EXPECT_NE(r.fel.find(f.text), std::string::npos) << r.fel;
  }
  EXPECT_FALSE(fs::exists(ut));
}

TEST(CliRapport, ResultReportAsPdf) {
  if (!HarRapportdel()) GTEST_SKIP() << "duktron-rapport byggs med fönsterprogrammet";
  Testkatalog k;
  const std::string bas = Kontor(k);
  const fs::path ut = k / "resultat.pdf";
  const auto r = KorCli({"report", "resultat", bas, "-o", ut.string()});
  ASSERT_EQ(r.kod, 0) << r.fel;
  EXPECT_EQ(r.fel, "");  // nothing of Qt's on stderr
  std::ifstream in(ut, std::ios::binary);
  std::string borjan(5, '\0');
  in.read(borjan.data(), 5);
  EXPECT_EQ(borjan, "%PDF-");
  const std::string text = PdfText(ut);
  if (text.empty()) GTEST_SKIP() << "pdftotext saknas (poppler-utils)";
  for (const char* t : {"RESULTAT", "Kontor plan 3", "Fil : kontor.kd1", "652 - 650",
                        "Flöde vid fläkten utan läckage", "1285 l/s", "Fläktens totaltryck",
                        "137 Pa", "Veloduct", "sida 1 av ", "DUKTRON ver."})
    EXPECT_NE(text.find(t), std::string::npos) << t;
  // The file without its folder.
  EXPECT_EQ(text.find(k.Sokvag().string()), std::string::npos);

  // Only the dimensioning path: its title, fewer sections.
  const auto v = KorCli({"report", "resultat", bas, "--dim-vag", "-o", ut.string()});
  ASSERT_EQ(v.kod, 0) << v.fel;
  const std::string vag = PdfText(ut);
  EXPECT_NE(vag.find("Dim. väg"), std::string::npos);
  EXPECT_NE(vag.find("652 - 650"), std::string::npos);
  EXPECT_EQ(vag.find("711 - 710"), std::string::npos);
}

TEST(CliRapport, UnwritableOutputLeavesNothing) {
  if (!HarRapportdel()) GTEST_SKIP() << "duktron-rapport byggs med fönsterprogrammet";
  Testkatalog k;
  const std::string bas = Kontor(k);
  const fs::path ut = k / "finns-inte" / "r.pdf";
  const auto r = KorCli({"report", "material", bas, "-o", ut.string()});
  EXPECT_EQ(r.kod, 2);
  EXPECT_NE(r.fel.find(ut.string()), std::string::npos) << r.fel;
  EXPECT_FALSE(fs::exists(ut));
}

// The schematic of the office example as PDF, spread and on one page, and
// as SVG: every section's numbers can be read back as text.
TEST(CliRapport, SchematicAsPdfAndSvg) {
  Testkatalog k;
  const std::string bas = Kontor(k);
  const fs::path pdf = k / "schema.pdf", svg = k / "schema.svg";
  for (const std::vector<std::string>& arg :
       {std::vector<std::string>{"report", "schema", bas, "--dim-vag", "-o", pdf.string()},
        {"report", "resultat", bas, "--en-sida", "-o", pdf.string()},
        {"report", "indata", bas, "--tryck", "-o", pdf.string()},
        {"report", "resultat", bas, "-o", svg.string()}}) {
    const auto r = KorCli(arg);
    EXPECT_EQ(r.kod, 64) << arg[1] << " " << arg[3] << " " << r.fel;
  }
  const auto saknas = KorCli({"report", "schema", bas, "--kbl", "-o", pdf.string()});
  EXPECT_EQ(saknas.kod, 1);  // no adaptation yet: nothing wrong with the files
  EXPECT_NE(saknas.fel.find("kontor.kbl"), std::string::npos) << saknas.fel;
  if (!HarRapportdel()) GTEST_SKIP() << "duktron-rapport byggs med fönsterprogrammet";

  std::vector<std::string> etiketter;
  const Sektionsfil s = LasSektionsfil(Projekt{bas}.Sektioner());
  for (std::size_t i = 1; i < s.size(); ++i) etiketter.push_back(s[i].StartNr + " - " + s[i].SlutNr);
  ASSERT_EQ(etiketter.size(), 49u);

  for (const bool enSida : {false, true}) {
    std::vector<std::string> arg{"report", "schema", bas, "--tryck", "-o", pdf.string()};
    if (enSida) arg.insert(arg.begin() + 3, "--en-sida");
    const auto r = KorCli(arg);
    ASSERT_EQ(r.kod, 0) << r.fel;
    EXPECT_EQ(r.fel, "");
    const std::string text = PdfText(pdf);
    if (text.empty()) GTEST_SKIP() << "pdftotext saknas (poppler-utils)";
    SCOPED_TRACE(enSida);
    for (const auto& e : etiketter) EXPECT_NE(text.find(e), std::string::npos) << e;
    for (const char* t : {"NÄTSCHEMA", "Kontor plan 3", "Går ej", "TD-160", "137 Pa", "1285 l/s"})
      EXPECT_NE(text.find(t), std::string::npos) << t;
    EXPECT_EQ(Kor("pdfinfo '" + pdf.string() + "' | grep -c '^Pages: *1$'").rfind("1", 0) == 0, enSida);
  }

  const auto r = KorCli({"report", "schema", bas, "-o", svg.string()});
  ASSERT_EQ(r.kod, 0) << r.fel;
  std::ifstream in(svg, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.rfind("<?xml", 0), 0u);
  EXPECT_NE(text.find("<svg"), std::string::npos);
  for (const auto& e : etiketter) EXPECT_NE(text.find(">" + e + "</text>"), std::string::npos) << e;
  EXPECT_NE(text.find(">Går ej</text>"), std::string::npos);
}

// Results that belong to earlier input: refused with the words of `show`,
// or printed with --inaktuell and marked so on every page. The input report
// is never out of date.
TEST(CliRapport, OutOfDateResults) {
  Testkatalog k;
  const std::string bas = Kontor(k);
  ASSERT_EQ(KorCli({"adapt", bas}).kod, 0);
  ASSERT_EQ(KorCli({"set", bas, "LuftTemp=25"}).kod, 0);
  const fs::path ut = k / "r.pdf";
  const auto visa = KorCli({"show", bas});
  EXPECT_EQ(visa.kod, 1);
  for (const char* r : {"resultat", "material", "flodesbalans"}) {
    const auto v = KorCli({"report", r, bas, "-o", ut.string()});
    EXPECT_EQ(v.kod, 1) << r;
    EXPECT_EQ(v.fel.rfind("Beräkning ej utförd efter ändrade indata", 0), 0u) << v.fel;
    EXPECT_NE(v.fel.find("--inaktuell"), std::string::npos) << v.fel;
    EXPECT_FALSE(fs::exists(ut)) << r;
  }
  EXPECT_EQ(KorCli({"report", "indata", bas, "-o", ut.string()}).kod, HarRapportdel() ? 0 : 2);
  fs::remove(ut);
  if (!HarRapportdel()) GTEST_SKIP() << "duktron-rapport byggs med fönsterprogrammet";

  const auto r = KorCli({"report", "resultat", bas, "--inaktuell", "-o", ut.string()});
  ASSERT_EQ(r.kod, 0) << r.fel;
  const Pdfsidor p = PdfOrd(ut);
  if (p.sidor == 0) GTEST_SKIP() << "pdftotext saknas (poppler-utils)";
  ASSERT_GT(p.sidor, 1);
  for (int sida = 1; sida <= p.sidor; ++sida) {
    bool markt = false;
    for (const auto& o : p.ord) markt = markt || (o.sida == sida && o.text == "INAKTUELLT:");
    EXPECT_TRUE(markt) << "sida " << sida;
  }
  EXPECT_NE(PdfLayout(ut).find("Ingen beräkning är utförd efter ändrade indata"), std::string::npos);
}

// The result and input reports of the office example at line spacing 0, 5
// and 15 and the smallest and largest text: no two words' boxes overlap,
// none is nearer the paper's edge than 15 mm; "sida x av y" on every page.
TEST(CliRapport, WordsNeverOverprint) {
  if (!HarRapportdel()) GTEST_SKIP() << "duktron-rapport byggs med fönsterprogrammet";
  Testkatalog k;
  const std::string bas = Kontor(k);
  ASSERT_EQ(KorCli({"set", bas, "Anl=Kv. Ängsö 4, nybyggnad kontorshus, plan 3–5",
                    "Anl1=Tilluft TA1, kontorsdelen"})
                .kod,
            0);
  const fs::path ut = k / "r.pdf";
  for (const char* storlek : {"8", "12"})
    for (const char* radAvst : {"0", "5", "15"}) {
      ASSERT_EQ(KorCli({"set", bas, std::string("TextStorlek=") + storlek,
                        std::string("RadAvst=") + radAvst})
                    .kod,
                0);
      for (const char* rapport : {"resultat", "indata"}) {
        SCOPED_TRACE(std::string(rapport) + " " + storlek + " punkter, radavstånd " + radAvst);
        const auto r = KorCli({"report", rapport, bas, "-o", ut.string()});
        ASSERT_EQ(r.kod, 0) << r.fel;
        const Pdfsidor p = PdfOrd(ut);
        if (p.sidor == 0) GTEST_SKIP() << "pdftotext saknas (poppler-utils)";
        for (const auto& f : Olasligt(p)) ADD_FAILURE() << f;
        const std::string text = PdfLayout(ut);
        for (int sida = 1; sida <= p.sidor; ++sida)
          EXPECT_NE(text.find("sida " + std::to_string(sida) + " av " + std::to_string(p.sidor)),
                    std::string::npos);
      }
    }
}

// Every number of the result report and of the flow balance is the one
// `show --json` gives.
TEST(CliRapport, NumbersAreThoseOfShow) {
  if (!HarRapportdel()) GTEST_SKIP() << "duktron-rapport byggs med fönsterprogrammet";
  Testkatalog k;
  const std::string bas = Kontor(k);
  const fs::path ut = k / "r.pdf";
  const nlohmann::json j = Json({"show", bas, "--json"});
  ASSERT_EQ(KorCli({"report", "resultat", bas, "-o", ut.string()}).kod, 0);
  const std::string text = PdfLayout(ut);
  if (text.empty()) GTEST_SKIP() << "pdftotext saknas (poppler-utils)";
  int rader = 0;
  for (const auto& s : j["sektioner"]) {
    const auto& v = s["visat"];
    std::vector<std::string> vantat{s["Dimension"].get<std::string>()};
    for (const char* f : {"flode", "hast", "stotmotst", "r", "kanaltryck", "specmotst", "totaltryck"})
      vantat.push_back(v[f].get<std::string>());
    if (!v["stryp"].get<std::string>().empty()) vantat.push_back(v["stryp"].get<std::string>());
    auto ord = Ordefter(text, v["etikett"].get<std::string>() + " ");
    if (ord.size() > vantat.size()) ord.resize(vantat.size());  // the checks' column
    EXPECT_EQ(ord, vantat) << v["etikett"];
    ++rader;
  }
  EXPECT_EQ(rader, 49);
  const auto& sum = j["summering"];
  auto hel = [](double v) { return std::to_string(std::lround(v)); };
  EXPECT_EQ(Ordefter(text, "Flöde vid fläkten utan läckage"),
            (std::vector<std::string>{hel(sum["flodeVidFlakt"]), "l/s"}));
  EXPECT_EQ(Ordefter(text, "Fläktens totaltryck"),
            (std::vector<std::string>{hel(sum["tryckVidFlakt"]), "Pa"}));
  EXPECT_EQ(Ordefter(text, "Läckluftflöde"), (std::vector<std::string>{hel(sum["laeckage"]), "l/s"}));
  char yta[64];
  std::snprintf(yta, sizeof yta, "cirkulära %.1f m², rektangulära %.1f m²", sum["ytaCirk"].get<double>(),
                sum["ytaRekt"].get<double>());
  EXPECT_NE(text.find(yta), std::string::npos) << yta;

  // The flow balance of the adapted network.
  ASSERT_EQ(KorCli({"adapt", bas}).kod, 0);
  const nlohmann::json kbl = Json({"show", bas, "--kbl", "--json"});
  ASSERT_EQ(KorCli({"report", "flodesbalans", bas, "-o", ut.string()}).kod, 0);
  const std::string balans = PdfLayout(ut);
  int don = 0;
  for (const auto& r : kbl["flodesbalans"]) {
    char avv[32];
    std::snprintf(avv, sizeof avv, "%.1f", r["avvikelseProcent"].get<double>());
    const auto ord = Ordefter(balans, r["StartNr"].get<std::string>() + " ");
    EXPECT_EQ(ord, (std::vector<std::string>{hel(r["projekterat"]), hel(r["beraknat"]), avv, "%"}))
        << r["StartNr"];
    ++don;
  }
  EXPECT_GT(don, 20);
}

// The adaptation leaves the designed network's leakage in the general
// record: `show` and the result report give it before and after, and the
// flow-adapted report gives the adapted network's own.
TEST(CliRapport, AdaptationKeepsTheDesignedLeakage) {
  Testkatalog k;
  const std::string bas = Kontor(k);
  const double fore = Json({"show", bas, "--json"})["summering"]["laeckage"];
  ASSERT_EQ(KorCli({"adapt", bas}).kod, 0);
  const nlohmann::json efter = Json({"show", bas, "--json"});
  EXPECT_EQ(efter["summering"]["laeckage"].get<double>(), fore);
  EXPECT_EQ(std::lround(fore), 21);
  if (!HarRapportdel()) GTEST_SKIP() << "duktron-rapport byggs med fönsterprogrammet";
  const fs::path ut = k / "r.pdf";
  ASSERT_EQ(KorCli({"report", "resultat", bas, "-o", ut.string()}).kod, 0);
  const std::string text = PdfLayout(ut);
  if (text.empty()) GTEST_SKIP() << "pdftotext saknas (poppler-utils)";
  EXPECT_EQ(Ordefter(text, "Läckluftflöde"), (std::vector<std::string>{"21", "l/s"}));
  ASSERT_EQ(KorCli({"report", "resultat", bas, "--kbl", "-o", ut.string()}).kod, 0);
  EXPECT_EQ(Ordefter(PdfLayout(ut), "Läckluftflöde"), (std::vector<std::string>{"20", "l/s"}));
}

// A3 and landscape pages; a drawing of 1000 sections fitted to one page
// says on stderr that its text is too small to read.
TEST(CliRapport, PaperAndOnePage) {
  if (!HarRapportdel()) GTEST_SKIP() << "duktron-rapport byggs med fönsterprogrammet";
  Testkatalog k;
  const std::string bas = Kontor(k);
  const fs::path ut = k / "r.pdf";
  ASSERT_EQ(KorCli({"report", "schema", bas, "--a3", "--liggande", "-o", ut.string()}).kod, 0);
  const std::string info = Kor("pdfinfo '" + ut.string() + "' 2>/dev/null");
  if (info.empty()) GTEST_SKIP() << "pdfinfo saknas (poppler-utils)";
  EXPECT_NE(info.find("1191 x 842 pts (A3)"), std::string::npos) << info;
  ASSERT_EQ(KorCli({"report", "indata", bas, "--liggande", "-o", ut.string()}).kod, 0);
  EXPECT_NE(Kor("pdfinfo '" + ut.string() + "'").find("842 x 595 pts (A4)"), std::string::npos);
  for (const auto& f : Olasligt(PdfOrd(ut))) ADD_FAILURE() << f;

  const Projekt stor{k / "stor"};
  test::Tradnat(1000, 7u).Skriv(stor);
  const auto r = KorCli({"report", "schema", stor.FilBas.string(), "--en-sida", "-o", ut.string()});
  EXPECT_EQ(r.kod, 0) << r.fel;
  EXPECT_NE(r.fel.find("under läslig storlek"), std::string::npos) << r.fel;
  EXPECT_EQ(Kor("pdfinfo '" + ut.string() + "' | grep -c '^Pages: *1$'"), "1\n");
}
