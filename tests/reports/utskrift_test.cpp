// The printed reports on the recording surface: the page frame (margins,
// head and foot on every page), entries that never print over each other
// at any spacing or text size, the number texts, the summary and the design
// checks of the result report, the material list, the flow balance and the
// error list.
//
// The recording surface is 4724 by 6780 pixels over 200 by 287 mm, inside a
// border of 5 mm: s = 23.62 pixels per millimetre, so the 15 mm margin from
// the paper's edge leaves 10 mm (236 pixels) inside the printable area on
// every side. LH = 94 at 10 points.
#include "reports/utskrift.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "actions/bild.h"
#include "calc/calcl.h"
#include "data/fel.h"
#include "data/filer.h"
#include "design/varningar.h"
#include "reports/granskning.h"
#include "stod/inspelningscanvas.h"
#include "stod/testkatalog.h"

using namespace duktron;
using duktron::rapport::Utskrift;
using duktron::rapport::Utskriftsval;
using duktron::test::Inspelningscanvas;

namespace {

struct Fixtur {
  test::Testkatalog kat;
  Projekt p{kat / "kontor"};
  Allmanpost a;
  Sektionsfil s{Sektionspost{}};
  Utskriftsval val;

  Fixtur() {
    a = StandardAllman();
    a.Anl = "Kontor";
    a.Anl1 = "Plan 3";
    a.Sign = "AB";
    a.Datum = "2026-01-05";
    a.RevDatum = "2026-02-01";
    a.SystemTyp = 'T';
    a.LuftTemp = 20;
    a.Densitet = 1.204f;
    a.Viskositet = 1.511e-5f;
    a.EnhetLs = 1;
    a.BerKlar = 1;
    a.SlutTryck = 50;
    a.Laeckage = 21.4f;
    a.YtaCirk = 90.04f;
    a.YtaRekt = 111.2f;
    a.DimVag = "11 - 10";
    val.DecimalPunkt = false;
    val.YtrahetKanal = "0,025";
    val.YtrahetIsol = "0,900";
    val.Fabrikat = "Lindab SR";
  }

  Sektionspost& Lagg(const std::string& start, const std::string& slut,
                     const std::string& dim = "160") {
    Sektionspost& x = s.emplace_back(TomSektion(0.025f));
    x.StartNr = start;
    x.SlutNr = slut;
    x.Dimension = dim;
    return x;
  }
  // n one-line sections "k - 0".
  void Many(int n) {
    for (int k = 1; k <= n; ++k) Lagg(std::to_string(k), "0");
  }
  // Every kind of entry: labels split in two, insulation and roughness,
  // dampers that cannot throttle, reduction factors and free texts.
  void Blandat(int n) {
    for (int k = 1; k <= n; ++k) {
      Sektionspost& x = k % 7 == 0 ? Lagg("ABCDEFGHI" + std::to_string(k % 10), "KLMNOPQRST")
                                   : Lagg(std::to_string(k), std::to_string(k + 1000));
      x.Langd = 2.25f + k;
      x.Flode = 33.4f * k;
      x.BerFlode = 33.4f * k;
      x.Hast = 1234.5f;
      x.Totaltryck = 123456;
      if (k % 3 != 0) x.Isolering = 50;
      if (k % 4 == 0) x.Ytrahet = 0.15f;
      if (k % 2 == 0) {
        x.Spjall = "IRIS-12345";
        x.MinStryp = 5;
        x.MaxStryp = 50;
        x.StrypStatus = "Går ej";
        x.Info = "Rum " + std::to_string(k) + " med ett långt namn på sin fria text";
        x.RedFakt = 0.8f;
      }
    }
  }
  void Skriv() {
    SkrivAllman(p.Allman(), a);
    SkrivSektionsfil(p.Sektioner(), s);
  }
  Projektbild Bild() {
    Skriv();
    return LasBild(p);
  }
};

// The texts on the line of `etikett` to its right, joined by a blank.
std::string Bredvid(const Inspelningscanvas& c, const std::string& etikett) {
  const auto* e = c.Hitta(etikett);
  if (!e) return "(saknas: " + etikett + ")";
  std::string ut;
  for (const auto& t : c.Rad(e->sida, e->y)) {
    const std::string text = t.substr(t.find(':') + 1);
    if (std::stoi(t.substr(0, t.find(':'))) <= e->x) continue;
    ut += (ut.empty() ? "" : " ") + text;
  }
  return ut;
}

// A value of the summary beside its label, its wrapped lines joined: the
// lines below that hold nothing at the label's place.
std::string Varde(const Inspelningscanvas& c, const std::string& etikett) {
  std::string ut = Bredvid(c, etikett);
  const auto* e = c.Hitta(etikett);
  if (!e) return ut;
  for (int y = e->y + 94;; y += 94) {
    const auto rad = c.Rad(e->sida, y);
    if (rad.empty() || std::stoi(rad.front().substr(0, rad.front().find(':'))) <= e->x) break;
    for (const auto& t : rad) ut += " " + t.substr(t.find(':') + 1);
  }
  return ut;
}

// Every text of a page, joined by blanks in drawing order.
std::string Sidtext(const Inspelningscanvas& c, int sida) {
  std::string ut;
  for (const auto& t : c.texter)
    if (t.sida == sida) ut += t.text + " ";
  return ut;
}

bool Har(const std::string& text, const std::string& del) {
  return text.find(del) != std::string::npos;
}

}  // namespace

// ------------------------------------------------------------------ frame

TEST(Sidram, AtLeastFifteenMillimetresFromThePapersEdge) {
  struct Fall {
    double kant;
    int vanster;
  };
  // 10 mm inside a 5 mm border, 15 mm without one, nothing beyond 15 mm.
  for (const Fall f : {Fall{5, 236}, Fall{0, 354}, Fall{20, 0}}) {
    Inspelningscanvas c;
    c.kanter = {f.kant, f.kant, f.kant, f.kant};
    const rapport::Sidram ram(c, 10);
    EXPECT_EQ(ram.vanster, f.vanster) << f.kant;
    EXPECT_EQ(ram.hoger, 4724 - f.vanster) << f.kant;
    EXPECT_EQ(ram.topp, f.vanster) << f.kant;
    EXPECT_EQ(ram.botten, 6780 - f.vanster) << f.kant;
    EXPECT_EQ(ram.lh, 94);
    EXPECT_LT(ram.Fottopp(), ram.botten - ram.lh);
  }
  // Landscape stretches the grid: 90 mm of 180 lies half way across.
  Inspelningscanvas liggande(6780, 4724, 287, 200);
  const rapport::Sidram ram(liggande, 10);
  EXPECT_NEAR(ram.X(90), (ram.vanster + ram.hoger) / 2.0, 1.0);
}

TEST(Sidram, FittingAndWrapping) {
  Inspelningscanvas c;
  c.BorjaDokument("t");
  // 40 pixels per character at 10 points: 20 characters need 800.
  const std::string tjugo(20, 'x');
  EXPECT_EQ(rapport::Anpassa(c, tjugo, 800, 10), 10);
  EXPECT_EQ(rapport::Anpassa(c, tjugo, 799, 10), 9);
  EXPECT_EQ(rapport::Anpassa(c, tjugo, 480, 12), 6);
  EXPECT_EQ(rapport::Anpassa(c, tjugo, 10, 12), 6);  // never below six
  EXPECT_EQ(c.Typstorlek(), 6);

  c.SattTypsnitt("Arial", 10);
  EXPECT_EQ(rapport::Radbryt(c, "ett två tre fyra", 400),
            (std::vector<std::string>{"ett två", "tre fyra"}));
  EXPECT_EQ(rapport::Radbryt(c, "abcdefghijklmnopqrstuvwxyz", 400),
            (std::vector<std::string>{"abcdefghij", "klmnopqrst", "uvwxyz"}));
  EXPECT_EQ(rapport::Radbryt(c, "", 400), (std::vector<std::string>{""}));
}

TEST(Utskriftsram, HeadAndFootOnEveryPage) {
  Fixtur f;
  f.Many(80);
  const Projektbild bild = f.Bild();
  Inspelningscanvas c;
  Utskrift u(c, bild, f.val);
  u.SkrivResultat(false);
  ASSERT_GE(c.sidor, 3);
  EXPECT_EQ(u.Sidor(), c.sidor);
  EXPECT_EQ(c.fel, 0);
  EXPECT_TRUE(c.avslutad);
  EXPECT_EQ(c.titel, "kontor");
  const std::string sidor = std::to_string(c.sidor);
  for (int sida = 1; sida <= c.sidor; ++sida) {
    SCOPED_TRACE(sida);
    const std::string text = Sidtext(c, sida);
    for (const std::string& t :
         {std::string("RESULTAT"), std::string("Fil : kontor.kd1"), std::string("Anläggning :"),
          std::string("Kontor"), std::string("Plan 3"), std::string("System : Tilluft, 20 °C"),
          std::string("Sign : AB"), std::string("Datum : 2026-01-05"),
          std::string("Reviderad : 2026-02-01"), std::string("DUKTRON ver. 2.17, Alvro DATA"),
          "sida " + std::to_string(sida) + " av " + sidor, std::string("Sträcka"),
          std::string("-SlutNr")})
      EXPECT_TRUE(Har(text, t)) << t;
  }
  // The file without its folder; no text names the folder.
  for (const auto& t : c.texter) EXPECT_FALSE(Har(t.text, f.kat.Sokvag().string())) << t.text;
  // The head at the top of the text area, the title a little larger.
  EXPECT_EQ(c.Hitta("RESULTAT")->x, 236);
  EXPECT_EQ(c.Hitta("RESULTAT")->y, 236);
  EXPECT_EQ(c.Hitta("RESULTAT")->storlek, 12);
  test::LasbarSida(c, "resultat");
}

// Names at the full length of their fields, at the smallest and largest
// text size: the head shrinks or wraps them, never prints over itself, and
// every word is printed.
TEST(Utskriftsram, FullLengthNamesStayReadable) {
  for (const int storlek : {8, 12}) {
    SCOPED_TRACE(storlek);
    Fixtur f;
    f.a.Anl = "Kv. Ängsö 4, nybyggnad kontorshus, plan 3–5, med garage och ";
    f.a.Anl1 = "Tilluft TA1, kontorsdelen, trapphus B och C samt vindsplanet";
    f.a.Sign = "Anna-Karin Wallenberg-Sjöström";
    f.a.Datum = "2026-01-05";
    f.a.RevDatum = "2026-02-01";
    f.val.TextStorlek = storlek;
    f.Blandat(10);
    const Projektbild bild = f.Bild();
    for (const auto r : {rapport::Rapport::Resultat, rapport::Rapport::Indata}) {
      Inspelningscanvas c;
      rapport::SkrivRapport(c, bild, r, false, f.val);
      test::LasbarSida(c, "rapport " + std::to_string(static_cast<int>(r)));
      const std::string text = Sidtext(c, 1);
      for (const std::string ord : {"Ängsö", "garage", "vindsplanet", "Wallenberg-Sjöström"})
        EXPECT_TRUE(Har(text, ord)) << ord;
    }
  }
}

TEST(Utskriftsram, SystemText) {
  struct Fall {
    char typ;
    float temp;
    bool punkt;
    std::string text;
  };
  for (const Fall& k : {Fall{'T', 18, true, "System : Tilluft, 18 °C"},
                        Fall{'F', 20.5f, false, "System : Frånluft, 20,5 °C"},
                        Fall{0, 22, true, "System : System ej valt, 22 °C"}}) {
    Fixtur f;
    f.a.SystemTyp = static_cast<std::uint8_t>(k.typ);
    f.a.LuftTemp = k.temp;
    f.val.DecimalPunkt = k.punkt;
    Inspelningscanvas c;
    Utskrift(c, f.Bild(), f.val).SkrivIndata(false);
    EXPECT_NE(c.Hitta(k.text), nullptr) << k.text;
  }
}

// Results of earlier input say so at the top of every page of every report
// that shows them; the input is never out of date.
TEST(Utskriftsram, OutOfDateResultsSaySoOnEveryPage) {
  Fixtur f;
  f.a.BerKlar = 0;
  for (int k = 1; k <= 80; ++k) {
    Sektionspost& x = f.Lagg("T" + std::to_string(k), "1");
    x.Andstracka = 1;
    x.BerFlode = 10;
  }
  f.Lagg("1", "0");
  f.Skriv();
  SkrivSektionsfil(f.p.Flodesanpassad(), f.s);
  std::vector<Materialpost> m;
  for (int k = 0; k < 90; ++k) m.push_back({"Cirk", std::to_string(100 + k), 1, "m"});
  SkrivPoster(f.p.Material(), m);
  const Projektbild bild = LasBild(f.p);
  for (const auto r : {rapport::Rapport::Resultat, rapport::Rapport::Material,
                       rapport::Rapport::Flodesbalans, rapport::Rapport::Indata}) {
    Inspelningscanvas c;
    rapport::SkrivRapport(c, bild, r, false, f.val);
    const bool visar = rapport::VisarResultat(r);
    EXPECT_GT(c.sidor, 1);
    for (int sida = 1; sida <= c.sidor; ++sida) {
      const std::string text = Sidtext(c, sida);
      EXPECT_EQ(Har(text, "INAKTUELLT: Beräkning ej utförd efter ändrade indata."), visar)
          << static_cast<int>(r) << " sida " << sida;
      EXPECT_TRUE(Har(text, "Ej beräknad efter ändrade indata")) << sida;
    }
    test::LasbarSida(c, "inaktuell");
  }
  EXPECT_FALSE(rapport::VisarResultat(rapport::Rapport::Fel));
  EXPECT_FALSE(rapport::VisarResultat(rapport::Rapport::Schema));
}

TEST(Utskriftsram, CalculationDateInTheFoot) {
  Fixtur f;
  f.Lagg("11", "10");
  f.Skriv();
  SkrivPoster(f.p.Material(), std::vector<Materialpost>{{"Cirk", "160", 1, "m"}});
  const auto tid = std::chrono::system_clock::now() - std::chrono::hours(24 * 40);
  fs::last_write_time(f.p.Material(), std::chrono::file_clock::from_sys(tid));
  Inspelningscanvas c;
  Utskrift(c, LasBild(f.p), f.val).SkrivResultat(false);
  EXPECT_NE(c.Hitta("Beräknad " + rapport::Tidtext(tid)), nullptr);

  // The date is local time, minutes shown.
  const char* tz = std::getenv("TZ");
  const std::string gammal = tz ? tz : "";
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  EXPECT_EQ(rapport::Tidtext(std::chrono::sys_days{std::chrono::year{2026} / 3 / 1} +
                             std::chrono::hours(14) + std::chrono::minutes(22) +
                             std::chrono::seconds(59)),
            "2026-03-01 14:22");
  if (tz)
    ::setenv("TZ", gammal.c_str(), 1);
  else
    ::unsetenv("TZ");
  ::tzset();
}

// ---------------------------------------------------------------- results

// Every kind of entry at every spacing and at the smallest and largest text
// size: no two texts overlap, nothing comes near the edge, every section is
// printed.
TEST(Resultat, EntriesNeverOverlapAtAnySpacing) {
  for (const int storlek : {8, 10, 12})
    for (const int radAvst : {0, 5, 15}) {
      SCOPED_TRACE(std::to_string(storlek) + " punkter, radavstånd " + std::to_string(radAvst));
      Fixtur f;
      f.Blandat(60);
      f.val.TextStorlek = storlek;
      f.val.RadAvst = radAvst;
      const Projektbild bild = f.Bild();
      for (const auto r : {rapport::Rapport::Resultat, rapport::Rapport::Indata}) {
        Inspelningscanvas c;
        rapport::SkrivRapport(c, bild, r, false, f.val);
        test::LasbarSida(c, r == rapport::Rapport::Resultat ? "resultat" : "indata");
        EXPECT_NE(c.Borjar("59 - 1059"), nullptr);
        EXPECT_NE(c.Borjar("ABCDEFGHI7 -"), nullptr);
      }
    }
}

// The spacing adds room below an entry's own lines: at 0 one-line entries
// follow each other a line apart, at 10 with an empty line between them.
TEST(Resultat, SpacingAddsRoomBelowAnEntry) {
  struct Fall {
    int radAvst, steg;
  };
  for (const Fall k : {Fall{0, 94}, Fall{10, 188}, Fall{15, 94 + 141}}) {
    Fixtur f;
    f.Many(3);
    f.Lagg("4", "0").Isolering = 50;  // a second line: the insulation note
    f.Lagg("5", "0");
    f.val.RadAvst = k.radAvst;
    Inspelningscanvas c;
    const Projektbild bild = f.Bild();
    Utskrift u(c, bild, f.val);
    u.SkrivResultat(false);
    EXPECT_EQ(c.Hitta("2 - 0")->y - c.Hitta("1 - 0")->y, k.steg) << k.radAvst;
    EXPECT_EQ(c.Hitta("5 - 0")->y - c.Hitta("4 - 0")->y, k.steg + 94) << k.radAvst;
  }
}

// Numbers right-aligned in their columns and never cut: a whole part that
// does not fit makes the text smaller, it is never shortened.
TEST(Resultat, NumbersWholeAndRightAligned) {
  Fixtur f;
  f.a.BerKlar = 0;  // the numbers alone, without the checks' column
  Sektionspost& a = f.Lagg("11", "10");
  a.BerFlode = 45.3f;
  a.Hast = 1234.5f;
  a.Stotmotst = 3.94f;
  a.RVarde = 0.84f;
  a.Kanaltryck = 12345.6f;
  a.Specmotst = 20;
  a.MinStryp = 3;
  a.Totaltryck = 1e9f;
  a.Spjall = "IRIS";
  a.Stryp = 7.6f;
  Sektionspost& b = f.Lagg("12", "10");
  b.BerFlode = 1285.4f;
  b.Hast = 2.0f;
  b.RVarde = 1.2f;
  Inspelningscanvas c;
  const Projektbild bild = f.Bild();
  Utskrift u(c, bild, f.val);
  u.SkrivResultat(false);
  EXPECT_EQ(Bredvid(c, "11 - 10"), "160 45 1234,5 3,9 0,84 12345,6 23 1000000000 8");
  EXPECT_EQ(Bredvid(c, "12 - 10"), "160 1285 2,0 0,0 1,2 0,0 0 0");
  // Both flows end at the column's right edge, whatever their size.
  auto hogerkant = [&](const std::string& t, int y) {
    for (const auto& x : c.texter)
      if (x.text == t && x.y == y)
        return x.x + static_cast<int>(AntalTecken(t)) * x.storlek * c.teckenbredd;
    return -1;
  };
  EXPECT_EQ(hogerkant("45", c.Hitta("11 - 10")->y), u.X(62));
  EXPECT_EQ(hogerkant("1285", c.Hitta("12 - 10")->y), u.X(62));
  // Ten digits are wider than their column at 10 points: smaller, whole.
  const auto* tryck = c.Hitta("1000000000");
  EXPECT_LT(tryck->storlek, 10);
  EXPECT_EQ(hogerkant("1000000000", tryck->y), u.X(145));
}

TEST(Resultat, SecondLineOfAnEntry) {
  Fixtur f;
  f.a.BerKlar = 0;                     // the numbers alone, without the checks' column
  f.Lagg("1234567890", "0987654321");  // 23 characters, 920 pixels: wider than 27 mm
  Sektionspost& b = f.Lagg("12", "10", "400*200");
  b.Isolering = 50;
  b.Ytrahet = 0.15f;
  b.StrypStatus = "Går ej";
  b.MinStryp = 10;
  b.MaxStryp = 60;
  Inspelningscanvas c;
  const Projektbild bild = f.Bild();
  Utskrift u(c, bild, f.val);
  u.SkrivResultat(false);
  const auto* forsta = c.Hitta("1234567890 -");
  ASSERT_NE(forsta, nullptr);
  EXPECT_EQ(c.Vid(1, u.X(0), forsta->y + u.LH()), "- 0987654321");
  const int y = c.Hitta("12 - 10")->y + u.LH();
  // The roughness keeps its point; the damper's status and range in red.
  EXPECT_EQ(Bredvid(c, "12 - 10"), "400*200 0 0,0 0,0 0,00 0,0 10 0");
  EXPECT_EQ(c.Vid(1, u.X(28), y), "-50 /0.150");
  for (const char* t : {"Går ej", "(50)"}) {
    ASSERT_NE(c.Hitta(t), nullptr) << t;
    EXPECT_EQ(c.Hitta(t)->y, y);
    EXPECT_EQ(c.Hitta(t)->farg, rapport::kRod);
  }
  EXPECT_NE(c.Borjar("Går ej: spjällets strypområde räcker inte"), nullptr);
}

// The summary an inspector reads: the fan's flow with and without the
// leakage and its total pressure, the tightness classes behind the leakage,
// the leakage at the test pressure, the fan power, the air, the surfaces,
// and the dimensioning path with its pressure.
TEST(Resultat, Summary) {
  Fixtur f;
  Sektionspost& t = f.Lagg("11", "10");
  t.Strackmotst = 30;
  Sektionspost& flakt = f.Lagg("10", "1", "400*200");
  flakt.BerFlode = 1285.4f;
  flakt.Totaltryck = 137.2f;
  flakt.Strackmotst = 20.4f;
  f.a.DimVagNr = 1;
  f.a.YtaCirk = 900.04f;
  f.a.YtaRekt = 100.6f;  // 1000.64 m2 in all
  Inspelningscanvas c;
  const Projektbild bild = f.Bild();
  Utskrift(c, bild, f.val).SkrivResultat(false);
  EXPECT_EQ(Bredvid(c, "Flöde vid fläkten utan läckage"), "1285 l/s");
  EXPECT_EQ(Bredvid(c, "Läckluftflöde"), "21 l/s");
  EXPECT_EQ(Bredvid(c, "Flöde vid fläkten med läckage"), "1307 l/s");
  EXPECT_EQ(Bredvid(c, "Fläktens totaltryck"), "137 Pa");
  EXPECT_EQ(Bredvid(c, "Styrt sluttryck"), "50 Pa");
  EXPECT_EQ(Bredvid(c, "Täthet, cirkulära kanaler"),
            "täthetsklass C (ATC 3), 0,003 l/(s·m²) vid p^0,65");
  EXPECT_EQ(Bredvid(c, "Täthet, rektangulära kanaler"),
            "täthetsklass B (ATC 4), 0,009 l/(s·m²) vid p^0,65");
  // (900.04 x 0.003 + 100.6 x 0.009) x 400^0.65 = 3.60552 x 49.1296 = 177.1 l/s;
  // class B is below what AMA asks for.
  EXPECT_EQ(Varde(c, "Läckage vid provtryck"),
            "177,1 l/s vid 400 Pa för kanalytan 1000,6 m². AMA kräver lägst täthetsklass C.");
  EXPECT_TRUE(Har(Varde(c, "Fläkteffekt (uppskattning)"), "kW vid 1,307 m³/s och 137 Pa"));
  EXPECT_EQ(Varde(c, "Luft"),
            "20 °C, densitet 1,204 kg/m³, kinematisk viskositet 1,511 × 10⁻⁵ m²/s");
  EXPECT_EQ(Varde(c, "Kanalytor"), "cirkulära 900,0 m², rektangulära 100,6 m², totalt 1000,6 m²");
  // The path from its terminal to the fan; its drop is 30 + 20.4 Pa.
  EXPECT_EQ(Varde(c, "Dimensionerande väg"),
            "11 - 10, 10 - 1 (2 sträckor); tryckfall utan strypning 50 Pa");
  EXPECT_EQ(Bredvid(c, "Fabrikat cirkulär kanal"), "Lindab SR");
  for (const auto& x : c.texter)
    EXPECT_FALSE(Har(x.text, "1000,") && !Har(x.text, "1000,6")) << x.text;

  // Both classes C: no note.
  Projektbild tat = bild;
  tat.installningar.tathetRekt = {"C", 0.003};
  Utskrift(c, tat, f.val).SkrivResultat(false);
  EXPECT_FALSE(Har(Varde(c, "Läckage vid provtryck"), "AMA"));
}

TEST(Resultat, InvalidResultsPrintTheTableAndTwoWarnings) {
  Fixtur f;
  f.a.BerKlar = 0;
  f.Lagg("11", "10");
  Inspelningscanvas c;
  Utskrift(c, f.Bild(), f.val).SkrivResultat(false);
  ASSERT_NE(c.Hitta("11 - 10"), nullptr);
  const auto* a = c.Hitta("Ingen beräkning är utförd efter ändrade indata");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(c.Hitta("Felaktigt beräkningsresultat")->y, a->y + 94);
  EXPECT_EQ(c.Hitta("Sammanfattning"), nullptr);
  EXPECT_EQ(c.Borjar("Kontroller"), nullptr);
}

// The design checks: the section's column says "Varning", and a closing
// block gives every finding in the words the window and duktron-cli use.
TEST(Resultat, DesignChecks) {
  Fixtur f;
  Sektionspost& t = f.Lagg("11", "10", "125");
  t.Andstracka = 1;
  t.BerFlode = 100;
  t.Hast = 8.1f;  // above 6 m/s of a connection duct in offices
  t.Langd = 2;
  f.Lagg("10", "1", "400*200").Hast = 3;
  f.a.DimVagNr = 1;
  Inspelningscanvas c;
  const Projektbild bild = f.Bild();
  Utskrift u(c, bild, f.val);
  u.SkrivResultat(false);
  const int y = c.Hitta("11 - 10")->y;
  EXPECT_EQ(c.Vid(1, u.X(163), y), "Varning");
  EXPECT_NE(c.Hitta("Kontroller av utformningen (kontor)"), nullptr);
  const auto varningar = Varningar(bild.sektioner, bild.allman, bild.installningar);
  ASSERT_FALSE(varningar.empty());
  for (const auto& v : varningar)
    EXPECT_NE(c.Borjar(std::string(Gradnamn(v.grad)) + ": " + Varningstext(v, false).substr(0, 20)),
              nullptr)
        << Varningstext(v, false);

  // A flow-adapted listing has no checks: they are of the designed network.
  SkrivSektionsfil(f.p.Flodesanpassad(), f.s);
  Utskrift(c, LasBild(f.p), f.val).SkrivResultat(true);
  EXPECT_EQ(c.Borjar("Kontroller"), nullptr);
  EXPECT_EQ(c.Hitta("Varning"), nullptr);
}

// A network whose dimensioning path runs 2 -> 4 -> 5 (the last record).
void Vagnat(Fixtur& f) {
  f.Lagg("1", "3");
  f.Lagg("2", "4");
  f.Lagg("3", "9");
  f.Lagg("4", "6");
  f.Lagg("6", "0");
  f.a.DimVagNr = 2;
  f.a.DimVag = "2 - 4";
  f.a.DimVagNrBl = 2.0f;
  f.a.DimVagBl = "2 - 4";
  f.val.DimVagVald = true;
}

TEST(Resultat, DimensioningPath) {
  Fixtur f;
  Vagnat(f);
  f.Skriv();
  SkrivSektionsfil(f.p.Flodesanpassad(), f.s);
  Inspelningscanvas c;
  Utskrift(c, LasBild(f.p), f.val).SkrivResultat(false);
  EXPECT_NE(c.Hitta("RESULTAT  Dim. väg"), nullptr);
  for (const char* t : {"2 - 4", "4 - 6", "6 - 0"}) EXPECT_NE(c.Hitta(t), nullptr) << t;
  EXPECT_EQ(c.Hitta("1 - 3"), nullptr);
  EXPECT_EQ(Varde(c, "Dimensionerande väg"),
            "2 - 4, 4 - 6, 6 - 0 (3 sträckor); tryckfall utan strypning 0 Pa");

  Utskrift(c, LasBild(f.p), f.val).SkrivResultat(true);
  EXPECT_NE(c.Hitta("RESULTAT balanserat flöde  Dim. väg"), nullptr);
  EXPECT_NE(c.Hitta("Sammanfattning, flödesanpassat nät"), nullptr);

  f.val.DimVagVald = false;
  Utskrift(c, LasBild(f.p), f.val).SkrivResultat(true);
  EXPECT_NE(c.Hitta("RESULTAT balanserat flöde"), nullptr);
  EXPECT_NE(c.Hitta("1 - 3"), nullptr);
}

// The general record holds the designed network's leakage; the flow-adapted
// network's is worked out from its own pressures.
TEST(Resultat, FlowAdaptedLeakageFromItsOwnFile) {
  Fixtur f;
  Sektionspost& t = f.Lagg("11", "10", "200");
  t.Langd = 10;
  t.Totaltryck = 80;
  Sektionspost& flakt = f.Lagg("10", "1", "400*200");
  flakt.Langd = 20;
  flakt.Totaltryck = 120;
  f.a.Laeckage = 99;
  f.Skriv();
  Sektionsfil kbl = f.s;
  kbl[1].Totaltryck = 160;
  kbl[2].Totaltryck = 200;
  SkrivSektionsfil(f.p.Flodesanpassad(), kbl);
  const Projektbild bild = LasBild(f.p);
  Inspelningscanvas c;
  Utskrift(c, bild, f.val).SkrivResultat(false);
  EXPECT_EQ(Bredvid(c, "Läckluftflöde"), "99 l/s");
  Utskrift(c, bild, f.val).SkrivResultat(true);
  // pi x 0.2 x 10 x 0.003 x 160^0.65 + 1.2 x 20 x 0.009 x 200^0.65
  const double vantat = std::numbers::pi * 0.2 * 10 * 0.003 * std::pow(160.0, 0.65) +
                        1.2 * 20 * 0.009 * std::pow(200.0, 0.65);
  EXPECT_EQ(Bredvid(c, "Läckluftflöde"), std::to_string(std::lround(vantat)) + " l/s");
  EXPECT_EQ(YtorOchLaeckage(kbl, {}).laeckage, static_cast<float>(vantat));
}

// ------------------------------------------------------------------ input

// What the designer typed is printed as typed: no value is rounded to a
// column's format.
TEST(Indata, EnteredValuesAtTheirOwnPrecision) {
  Fixtur f;
  Sektionspost& a = f.Lagg("11", "10");
  a.Langd = 2.25f;
  a.Flode = 33.4f;
  a.Overgkod = 4;
  a.Specmotst = 12.5f;
  a.KSI = 0.25f;
  a.CirkBoj = 1.5f;
  a.RektHard = 0;
  a.RedFakt = 0.8f;
  Sektionspost& b = f.Lagg("12", "10", "400*200");
  b.Langd = 1234.567f;
  b.Flode = 1000;
  b.Overgkod = 12;
  b.RektMjuk = 3;
  b.RektHard = 0.5f;
  Inspelningscanvas c;
  const Projektbild bild = f.Bild();
  Utskrift u(c, bild, f.val);
  u.SkrivIndata(false);
  EXPECT_EQ(Bredvid(c, "11 - 10"), "160 2,25 33,4 4 12,5 0,25 1,5 0");
  EXPECT_EQ(Bredvid(c, "12 - 10"), "400*200 1234,567 1000 12 0 0 3 0,5");
  EXPECT_EQ(c.Vid(1, u.X(76) - 4 * 4 * 10, c.Hitta("11 - 10")->y + 94), "*0,8");
  // The transition code has no unit.
  EXPECT_EQ(c.Antal("kod"), 1);
  EXPECT_EQ(c.Hitta("Överg-")->y + 188, c.Hitta("-SlutNr")->y);
  EXPECT_EQ(c.Vid(1, u.X(87) - 2 * 4 * 10, c.Hitta("-SlutNr")->y), "");

  // In m3/h, converted from the stored l/s: 120 m3/h typed is 33.33333 l/s.
  f.a.EnhetLs = 0;
  f.s[1].Flode = 120 / 3.6f;
  Utskrift(c, f.Bild(), f.val).SkrivIndata(false);
  EXPECT_NE(c.Hitta("m³/h"), nullptr);
  EXPECT_TRUE(Har(Bredvid(c, "11 - 10"), "160 2,25 120 4"));
}

TEST(Indata, DamperInfoAndClosingLines) {
  Fixtur f;
  Sektionspost& a = f.Lagg("1", "0");
  a.Spjall = "IRIS";
  a.MinStryp = 5;
  a.MaxStryp = 50;
  a.Info = "Kontor 12";
  f.Lagg("2", "0").Info = "Kontor 14";
  f.Lagg("3", "0");
  Inspelningscanvas c;
  const Projektbild bild = f.Bild();
  Utskrift u(c, bild, f.val);
  u.SkrivIndata(false);
  const int y = c.Hitta("1 - 0")->y;
  EXPECT_EQ(c.Vid(1, u.X(142), y), "IRIS");
  EXPECT_EQ(c.Vid(1, u.X(142), y + 94), "5 - 50");
  EXPECT_EQ(c.Hitta("Kontor 12")->y, y + 188);
  EXPECT_EQ(c.Hitta("Kontor 12")->x, u.X(5));
  EXPECT_EQ(c.Hitta("Kontor 14")->y, c.Hitta("2 - 0")->y + 94);
  EXPECT_NE(c.Hitta("Standard ytråhet för kanal = 0,025 mm och isolering = 0,900 mm skrivs ej ut"),
            nullptr);
  EXPECT_NE(c.Hitta("Fabrikat cirkulär kanal: Lindab SR"), nullptr);
  EXPECT_GT(c.Hitta("Fabrikat cirkulär kanal: Lindab SR")->y, c.Hitta("3 - 0")->y);
}

// --------------------------------------------------------------- material

TEST(Material, SizesInOrderCountsWholeAndTotals) {
  Fixtur f;
  f.Skriv();
  SkrivPoster(f.p.Material(), std::vector<Materialpost>{{"Cirk", "100", 12.5f, "m"},
                                                        {"Cirk", "125", 0, "m"},
                                                        {"Cirk", "1250", 3, "m"},
                                                        {"Cirk", "160", 1234.5f, "m"},
                                                        {"Rekt", "800*1600", 3, "m"},
                                                        {"Rekt", "1800*1000", 2, "m"},
                                                        {"Rekt", "500*1200", 4, "m"},
                                                        {"Rekt", "1600*800", 1, "m"},
                                                        {"Spjäll", "IRIS 100", 17, "st"}});
  Inspelningscanvas c;
  Utskrift(c, LasBild(f.p), f.val).SkrivMaterial();
  auto ordning = [&](std::vector<std::string> t) {
    int y = 0;
    for (const auto& x : t) {
      const auto* r = c.Borjar(x);
      if (!r) return x + " saknas";
      if (r->y <= y) return x + " ur ordning";
      y = r->y;
    }
    return std::string();
  };
  EXPECT_EQ(ordning({"Cirk", "    Dim 100", "    Dim 160", "    Dim 1250", "    Summa Cirk", "Rekt",
                     "    Dim 1200*500", "    Dim 1600*800", "    Dim 1800*1000", "    Summa Rekt",
                     "Spjäll", "    Dim IRIS 100", "    Summa Spjäll"}),
            "");
  EXPECT_EQ(c.Hitta("    Dim 125"), nullptr);
  EXPECT_EQ(Bredvid(c, "    Dim 100"), "12,5 m");
  EXPECT_EQ(Bredvid(c, "    Dim 1600*800"), "4,0 m");  // entered both ways
  EXPECT_EQ(Bredvid(c, "    Summa Cirk"), "1250,0 m");
  EXPECT_EQ(Bredvid(c, "    Summa Rekt"), "10,0 m");
  EXPECT_EQ(Bredvid(c, "    Dim IRIS 100"), "17 st");
  test::LasbarSida(c, "material");
}

// Bends from the sections: per size and angle when they are counted in
// detail, else as the 90-degree equivalents of the bend fields.
TEST(Material, Bends) {
  Fixtur f;
  Sektionspost& a = f.Lagg("1", "2", "160");
  a.CirkBoj = 1.8f;
  a.CrdBoj30 = 1;
  a.CrdBoj45 = 1;
  a.CrdBoj90 = 1;
  Sektionspost& b = f.Lagg("3", "2", "300*600");
  b.RektHard = 1;
  b.RektMjuk = 0.5f;
  b.RektHard90 = 1;
  b.RektMjuk45 = 1;
  f.Lagg("2", "0", "250").CirkBoj = 2;
  f.Skriv();
  SkrivPoster(f.p.Material(), std::vector<Materialpost>{{"Cirk", "160", 1, "m"}});
  Inspelningscanvas c;
  Utskrift(c, LasBild(f.p), f.val).SkrivMaterial();
  EXPECT_EQ(Bredvid(c, "    Böj 160 90°-ekv."), "1,8 st");
  EXPECT_EQ(Bredvid(c, "    Böj 250 90°-ekv."), "2 st");
  EXPECT_EQ(Bredvid(c, "    Böj 600*300 hård 90°-ekv."), "1 st");
  EXPECT_EQ(Bredvid(c, "    Böj 600*300 mjuk 90°-ekv."), "0,5 st");
  EXPECT_EQ(Bredvid(c, "    Summa Böjar"), "5,3 st");

  f.a.BendDetalj = 1;
  f.Skriv();
  Utskrift(c, LasBild(f.p), f.val).SkrivMaterial();
  for (const char* t : {"    Böj 160 30°", "    Böj 160 45°", "    Böj 160 90°",
                        "    Böj 600*300 hård 90°", "    Böj 600*300 mjuk 45°"})
    EXPECT_EQ(Bredvid(c, t), "1 st") << t;
  EXPECT_EQ(c.Borjar("    Böj 250"), nullptr);  // counted as equivalents only
  EXPECT_EQ(Bredvid(c, "    Summa Böjar"), "5 st");
}

TEST(Material, PageBreakNamesTheGroupAgain) {
  Fixtur f;
  f.Skriv();
  std::vector<Materialpost> m;
  for (int k = 0; k < 120; ++k) m.push_back({"Cirk", std::to_string(100 + k), 1, "m"});
  SkrivPoster(f.p.Material(), m);
  Inspelningscanvas c;
  Utskrift(c, LasBild(f.p), f.val).SkrivMaterial();
  ASSERT_GE(c.sidor, 2);
  const auto* forts = c.Hitta("Cirk (forts.)");
  ASSERT_NE(forts, nullptr);
  EXPECT_EQ(forts->sida, 2);
  EXPECT_EQ(c.Antal("Cirk (forts.)"), c.sidor - 1);
  EXPECT_EQ(Bredvid(c, "    Summa Cirk"), "120,0 m");
  test::LasbarSida(c, "material");
}

TEST(Material, MissingFileFailsBeforeTheJobStarts) {
  Fixtur f;
  Inspelningscanvas c;
  EXPECT_THROW(Utskrift(c, f.Bild(), f.val).SkrivMaterial(), IOFel);
  EXPECT_EQ(c.dokument, 0);
}

// ----------------------------------------------------------- flow balance

// The deviation of the stored flows with "%", and the sums: designed 27.5
// and adapted 29.4 l/s differ by 6.9 %, where the rounded 28 and 29 give 4.
TEST(Flodesbalans, DeviationOfTheStoredFlowsAndTotals) {
  Fixtur f;
  Sektionspost& a = f.Lagg("A1", "1");
  a.Andstracka = 1;
  a.BerFlode = 27.5f;
  Sektionspost& b = f.Lagg("A2", "1");
  b.Andstracka = 1;
  b.BerFlode = 0;
  f.Lagg("1", "0").BerFlode = 27.5f;
  Sektionsfil kbl = f.s;
  kbl[1].BerFlode = 29.4f;
  kbl[2].BerFlode = 3.0f;
  f.Skriv();
  SkrivSektionsfil(f.p.Flodesanpassad(), kbl);
  Inspelningscanvas c;
  Utskrift(c, LasBild(f.p), f.val).SkrivFlodesbalans();
  EXPECT_NE(c.Hitta("FLÖDESBALANS DON"), nullptr);
  EXPECT_EQ(Bredvid(c, "A1"), "28 29 6,9 %");
  EXPECT_EQ(Bredvid(c, "A2"), "0 3 -");
  // 27.5 against 32.4 in all: 17.8 %.
  EXPECT_EQ(Bredvid(c, "Summa"), "28 32 17,8 %");
  EXPECT_NE(c.Borjar("Avvikelse = (beräknat − projekterat)"), nullptr);

  f.val.FlodeLs = false;
  Utskrift(c, LasBild(f.p), f.val).SkrivFlodesbalans();
  EXPECT_EQ(Bredvid(c, "A1"), "99 106 6,9 %");
  EXPECT_NE(c.Hitta("m³/h"), nullptr);
}

TEST(Flodesbalans, FlowAdaptedFileThatDoesNotBelong) {
  Fixtur f;
  f.Lagg("A1", "1");
  f.Lagg("A2", "1").Andstracka = 1;
  f.Skriv();
  SkrivSektionsfil(f.p.Flodesanpassad(), Sektionsfil(2));
  Inspelningscanvas c;
  EXPECT_THROW(Utskrift(c, LasBild(f.p), f.val).SkrivFlodesbalans(), IOFel);
  EXPECT_EQ(c.dokument, 0);
}

// ------------------------------------------------------------------ errors

// One row per finding, under the section's numbers; a message longer than
// its column wraps; a long list runs on over pages with its heads.
TEST(Fellista, OneRowPerFindingUnderTheSectionsNumbers) {
  Fixtur f;
  f.Skriv();
  std::vector<Felpost> fel;
  fel.push_back({3, "711", "710", "Saknar fortsättning"});
  fel.push_back({3, "711", "710", "Saknar fortsättning"});
  fel.push_back({3, "711", "710", "Dimension saknas"});
  fel.push_back({9, "612", "610", std::string(120, 'x')});
  for (int k = 1; k <= 80; ++k)
    fel.push_back({static_cast<std::int16_t>(k), "S" + std::to_string(k), "0", "Längd saknas"});
  SkrivPoster(f.p.Felfil(), fel);
  Inspelningscanvas c;
  rapport::SkrivRapport(c, LasBild(f.p), rapport::Rapport::Fel, false, f.val);
  EXPECT_NE(c.Hitta("FELMEDDELANDE"), nullptr);
  EXPECT_EQ(c.Antal("Saknar fortsättning"), 1);
  EXPECT_EQ(c.Antal("711 - 710"), 2);
  EXPECT_EQ(c.Hitta("Duktron ver. 2.17Alvro DATA"), nullptr);
  EXPECT_EQ(c.Borjar("Reviderat dat."), nullptr);
  EXPECT_GE(c.sidor, 2);
  for (int sida = 1; sida <= c.sidor; ++sida)
    EXPECT_TRUE(Har(Sidtext(c, sida), "Sträcka Felmeddelande"));
  EXPECT_NE(c.Hitta("S80 - 0"), nullptr);
  test::LasbarSida(c, "fel");
}

TEST(Utskriftsval, FromTheGeneralRecord) {
  Allmanpost a = StandardAllman();
  a.TextStorlek = 0;  // older records: what the spin box would show
  a.RadAvst = 25;
  a.EnhetLs = 0;
  a.Fabrikat = kFabrikatForsta;
  const Utskriftsval v = rapport::UtskriftsvalFran(a, false);
  EXPECT_EQ(v.TextStorlek, 8);
  EXPECT_EQ(v.RadAvst, 20);
  EXPECT_FALSE(v.FlodeLs);
  EXPECT_EQ(v.YtrahetKanal, "0,025");
  EXPECT_EQ(v.YtrahetIsol, "0,900");
  EXPECT_EQ(v.Fabrikat, "Lindab SR");
  EXPECT_EQ(rapport::FabrikatNamn(kFabrikatAndra), "Veloduct");
  EXPECT_EQ(rapport::FabrikatNamn(0), "");
}
