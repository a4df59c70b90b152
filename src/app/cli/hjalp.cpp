// The help of duktron-cli: the overview and one text per command, with its
// purpose, arguments, options and exit codes. The CSV columns of import come
// from the field table, so that a new field or a changed unit shows here.
#include <string>
#include <string_view>

#include "data/falttabell.h"
#include "data/taltext.h"
#include "data/programversion.h"
#include "data/overgkod.h"
#include "kommandon.h"

using namespace duktron;

namespace cli {

namespace {

// The table of transition codes, from their one definition.
std::string Overgangskoder() {
  // Builds the transition-code table one line per element, walking the enumeration by its integer
  // value from 0 up to kAntalOvergangselement.
  std::string t;
  for (int n = 0; n < kAntalOvergangselement; ++n) {
    // The cast takes the enumeration's elements to be numbered 0 to kAntalOvergangselement - 1
    // with no gaps, so n visits each of them once.
    const auto e = static_cast<Overgangselement>(n);
    // Element 0 gets one code and blanks; every other element shows Overgkod(e, false), a slash,
    // then Overgkod(e, true). Both forms are 12 characters wide when the first code has one digit
    // and the second two: "   0        " against "   3  / 13  ". That keeps the names in one
    // column.
    std::string kod = n == 0 ? "   0        " : "   " + std::to_string(Overgkod(e, false)) +
                                                     "  / " + std::to_string(Overgkod(e, true)) +
                                                     "  ";
    std::string namn = Elementnamn(e);
    // Only this element gets the note appended to its name. The name itself comes from
    // Elementnamn, so a renamed element shows up here unchanged.
    if (e == Overgangselement::Avgrening2) namn += " (som 2 / 12)";
    // The zeta values are read from kFastForlustTrycksida and kFastForlustSugsida. A changed
    // constant is therefore printed without editing this text.
    if (e == Overgangselement::FastForlust)
      namn += ", zeta " + DecimalFormat(Kortform(kFastForlustTrycksida), false) +
              " på trycksidan och " + DecimalFormat(Kortform(kFastForlustSugsida), false) +
              " på sugsidan";
    // The extra blank separates the code column from the name. Each line ends in a newline so the
    // caller can splice the table between other lines.
    t += kod + " " + namn + "\n";
  }
  return t;
}

// One entry of kHjalp. The same entry feeds the overview line, the short usage text on an error
// and the full help of a command, so they cannot disagree.
struct Kommandohjalp {
  // The command word as typed. Sok compares it exactly, with no prefix or case folding.
  const char* namn;
  const char* anvandning;  // what follows "duktron-cli " on the usage line
  const char* syfte;       // one line for the overview
  // Called only when the full help is asked for. Tables built at run time, such as the field
  // columns of import, are computed only then.
  std::string (*text)();   // the rest of the help
};

// The description of BASE shared by every command that takes a project. It ends in a newline so it
// can be concatenated between other lines.
constexpr const char* kBas =
    "  BASE     projektets bassökväg, med eller utan .kd1 (filerna heter BASE.kd1,\n"
    "           BASE.kd2, ...)\n";

// The --help line, appended to each command's option list.
constexpr const char* kHjalpVal = "  --help                 visa denna text\n";

// The exit codes every command shares; `ett` says what 1 means for it
// (nullptr: the command never exits with 1).
std::string Slutkoder(const char* noll, const char* ett,
                      const char* tva = "en fil saknas, är skadad eller kan inte skrivas") {
  // The block always lists codes 0, 2 and 64. Only the meaning of 1 is optional, and the meaning
  // of 2 has a default that commands writing other files replace.
  std::string t = "Slutkoder:\n  0   " + std::string(noll) + "\n";
  // A null `ett` drops the line for code 1 entirely; an empty string would still print "  1   ".
  if (ett) t += "  1   " + std::string(ett) + "\n";
  t += "  2   " + std::string(tva) + "\n";
  // Code 64 is the same usage error for all commands, matching kAnvandning.
  t += "  64  felaktig användning (okänt val, fel antal argument)\n";
  return t;
}

// Gives the allowed values of one field for the import column list, chosen by the field's kind. A
// text field reports its capacity, e.g. kapacitet 8 gives "text, högst 8 tecken".
std::string Omfang(const Faltbeskrivning<Sektionspost>& f) {
  switch (f.slag) {
    case Faltslag::Text: return "text, högst " + std::to_string(f.kapacitet) + " tecken";
    // The stated limits are those of a signed 16-bit integer.
    case Faltslag::Heltal: return "heltal -32768 till 32767";
    case Faltslag::Decimal: return "tal";
    case Faltslag::Flagga: return "1 eller 0";
  }
  // Reached only for a kind outside the four cases. It yields an empty range rather than falling
  // off the end of the function.
  return {};
}

std::string NyText() {
  // The first literal is wrapped in std::string so that each following + is a string
  // concatenation; two plain char pointers cannot be added. The other help texts rely on the same
  // start.
  return std::string(
             "Skapar ett nytt projekt med standardvärden: BASE.kd1 med allmänna indata och\n"
             "BASE.kd2 med en tom sträcka. Finns redan någon fil av projektet (BASE.kd1,\n"
             "BASE.kd2, BASE.kf, BASE.kbl, BASE.kmd, ...) görs ingenting.\n"
             "\n"
             "Argument:\n") +
         kBas +
         "Val:\n"
         "  --force                ersätt ett befintligt projekt; dess sträckor, resultat,\n"
         "                         fellista, flödesanpassade nät och materiallista går\n"
         "                         förlorade\n" +
         kHjalpVal + "\n" +
         Slutkoder("projektet skapades", nullptr,
                   "projektet finns redan (utan --force), eller filerna kunde inte skrivas");
}

std::string KontrollText() {
  // The help text of check. Its exit code 1 means findings were listed on standard output.
  return std::string(
             "Kontrollerar sträckornas indata som \"Sök Fel\" gör: värden, numrering,\n"
             "anslutningar och slingor. Varje fel skrivs på en rad: sträckans index,\n"
             "startnr - slutnr och meddelandet. Felen sparas i BASE.kf. Utan allvarliga fel\n"
             "märks ändsträckorna och sträckorna sorteras som inför en beräkning.\n"
             "\n"
             "Argument:\n") +
         kBas +
         "Val:\n"
         "  --warnings             därefter projektets varningar, som show --warnings, när\n"
         "                         resultaten är aktuella; de ändrar inte slutkoden\n" +
         kHjalpVal + "\n" + Slutkoder("inga fel funna", "fel funna (listade på standard ut)");
}

std::string BeraknaText() {
  // The help text of calc. The stated defaults and the class-A factor 0.027 are plain text here,
  // not read from the settings, so they must be kept in step by hand.
  return std::string(
             "Kontrollerar indata och beräknar nätet som \"Beräkna\" gör: flöden, hastigheter,\n"
             "tryckfall, strypningar, dimensionerande väg, kanalytor, läckluft och\n"
             "materiallista. Resultaten sparas i projektet och listas på standard ut. Ett\n"
             "tidigare flödesanpassat nät (BASE.kbl) tas bort. Klarar något spjäll inte sin\n"
             "strypning (Går ej) erbjuds flödesanpassning med duktron-cli adapt. Sist står\n"
             "kanalernas täthetsklass, läckaget vid provtrycket 400 Pa och fläkteffekten.\n"
             "\n"
             "Argument:\n") +
         kBas +
         "Val:\n"
         "  --leak-circular F      läckfaktor för cirkulär kanal, l/s per m2 vid 1 Pa^0,65,\n"
         "                         0 till 1; sparas i projektet (som set LaeckFaktorCirk),\n"
         "                         och en klass faktor som den klassen (0.027 är klass A).\n"
         "                         Utan valet: projektets (standard 0.003, täthetsklass C)\n"
         "  --leak-rectangular F   läckfaktor för rektangulär kanal, som ovan (standard\n"
         "                         0.009, täthetsklass B)\n" +
         kHjalpVal + "\n" +
         Slutkoder("beräkningen klar",
                   "fel i indata: kontrollen fann fel (listade på standard ut), projektet\n"
                   "      har fler än 1000 sträckor, eller en sträckas värden gör beräkningen\n"
                   "      omöjlig (meddelandet nämner sträckan och värdet)");
}

std::string AnpassaText() {
  // The help text of adapt, describing both solution methods and which stream each part of the
  // output goes to.
  return std::string(
             "Flödesanpassar ett beräknat projekt som \"Anpassa flöde\" gör: de flöden donen\n"
             "verkligen får när spjällen inte räcker till. Den angivna metoden anpassar\n"
             "donens flöden stegvis tills alla spjäll klarar sin strypning; den exakta\n"
             "löser flödena direkt (samma andel av det projekterade flödet för alla don som\n"
             "går att injustera, fullt strypta spjäll för resten). Det anpassade nätet\n"
             "sparas i BASE.kbl; projektets eget nät ändras inte. Resultatet och\n"
             "flödesbalansen per don skrivs på standard ut; antal iterationer, största\n"
             "tryckskillnad kvar och sista flödesändringen på standard fel. Förloppet\n"
             "(Iteration N) visas på standard fel, och bara när det är en terminal.\n"
             "\n"
             "Argument:\n") +
         kBas +
         "Val:\n"
         "  --max-iterations N     högsta antal iterationer, 1 till 100 (standard 20)\n"
         "  --method stated|exact  angiven (stegvis, standard) eller exakt lösning;\n"
         "                         utan valet gäller projektets inställning\n" +
         kHjalpVal + "\n" +
         Slutkoder("nätet balanserat",
                   "nätet gick inte att balansera, projektet har fel i indata eller är\n"
                   "      inte beräknat efter ändrade indata, eller en sträckas värden gör\n"
                   "      beräkningen omöjlig");
}

std::string VisaText() {
  // The help text of show. Its options choose which list is printed, and --json changes only the
  // format.
  return std::string(
             "Visar resultatet av den senaste beräkningen: resultatlistan och\n"
             "summeringen, som text eller JSON. Summeringen nämner också kanalernas\n"
             "täthetsklass och läckfaktor, läckaget vid provtrycket 400 Pa för projektets\n"
             "kanalyta (med \"AMA kräver lägst täthetsklass C\" för en otätare klass) och\n"
             "fläkteffekten med SFP och dess klass. Tal i JSON är de lagrade värdena i sin\n"
             "kortaste form (0.025), fältnamnen som i projektfilerna.\n"
             "\n"
             "Argument:\n") +
         kBas +
         "Val:\n"
         "  --kbl                  det flödesanpassade nätet, med flödesbalansen per don\n"
         "  --material             materiallistan (BASE.kmd) i stället för resultatet\n"
         "  --warnings             varningarna i stället för resultatet: hastighet över\n"
         "                         kanalnivåns gräns, R-värde, strypning, obalans,\n"
         "                         avgrening snabbare än kanalen, långsam ändsträcka eller\n"
         "                         ändsträcka utan längd, sidförhållande, areaförhållande.\n"
         "                         Gränserna ändras med set (duktron-cli set --help)\n"
         "  --json                 JSON i stället för text\n" +
         kHjalpVal + "\n" +
         Slutkoder("listan skrevs (också med varningar)",
                   "projektet är inte beräknat efter ändrade indata, eller det finns\n"
                   "      inget flödesanpassat nät (--kbl) eller ingen materiallista");
}

std::string ImportText() {
  // Built step by step with += rather than one expression, because the column list below comes
  // from a loop over the field table.
  std::string t =
      "Läser sträckorna från en CSV-fil, t.ex. sparad av ett kalkylprogram, och\n"
      "ersätter projektets sträckor (BASE.kd2) i ett steg. Tidigare resultat,\n"
      "fellista och flödesanpassat nät gäller inte längre och tas bort. Finns inte\n"
      "projektet skapas det med standardvärden. Vid fel skrivs ingenting.\n"
      "\n"
      "Argument:\n"
      "  FIL.csv  filen med sträckorna\n";
  t += kBas;
  t += "Val:\n";
  t += kHjalpVal;
  // The file format rules. The limits stated here (1000 sections, 30 characters per shown field,
  // 50 listed errors) are text only and must follow the reader's real limits.
  t +=
      "\n"
      "Filen:\n"
      "  - Första raden som inte är tom är rubrikraden med kolumnernas namn, i valfri\n"
      "    ordning: fältnamnet eller namnet med svenska bokstäver (Flöde, Längd), med\n"
      "    stora eller små bokstäver. StartNr och SlutNr krävs; övriga kolumner får\n"
      "    saknas. En kolumn utan rubrik får bara ha tomma celler.\n"
      "  - Avgränsaren är semikolon, komma eller tabb: den som rubrikraden använder.\n"
      "  - UTF-8, med eller utan BOM. En fil som inte är giltig UTF-8 läses som\n"
      "    Windows-1252, som svenska kalkylprogram sparar, och det sägs på standard fel.\n"
      "  - Tal med decimalpunkt eller decimalkomma, gärna med exponent (1,5e3). Ett tal\n"
      "    skilt från 0 som inte ryms i ett 32-bitars flyttal (som skulle lagras som 0\n"
      "    eller oändligt) vägras. Ett tomt fält ger standardvärdet (0, RedFakt 1,\n"
      "    Ytrahet projektets standard).\n"
      "  - Ett fält med avgränsare, citattecken eller radbrytning omges av citattecken\n"
      "    (\"); två citattecken i rad är ett citattecken. Texter får inte innehålla\n"
      "    styrtecken (radbrytning, tabb, ESC, ...). En text som börjar med ' följt av\n"
      "    =, +, -, @ eller ' förlorar sin första ' (export --excel skriver den före\n"
      "    texter som ett kalkylprogram annars tar för formler).\n"
      "  - Varje rad har lika många fält som rubrikraden; tomma rader hoppas över.\n"
      "  - Högst 1000 sträckor; en fil utan sträckor läses inte.\n"
      "  - Felen anges med rad och kolumn och visar högst 30 tecken av fältet; efter\n"
      "    50 fel räknas resten bara.\n"
      "\n"
      "Kolumner (namn, svenskt namn, enhet, tillåtna värden):\n";
  // Lists the columns in the field table's order. Fields that are not input are skipped, so
  // computed result fields never appear as importable columns.
  for (const auto& f : SektionsFalten()) {
    if (!f.indata) continue;
    std::string rad = "  " + std::string(f.namn);
    // The Swedish name is optional; a null pointer leaves out the parenthesis.
    if (f.svensktNamn) rad += " (" + std::string(f.svensktNamn) + ")";
    // Only the first character is tested, so an empty unit adds nothing. The pointer itself is
    // dereferenced without a check and must not be null.
    if (*f.enhet) rad += ", " + std::string(f.enhet);
    // The range comes from Omfang, so a changed kind or text capacity in the table shows here too.
    rad += ": " + Omfang(f);
    t += rad + "\n";
    // The field's meaning, if it has one, is wrapped under its column line with an indent of 6 and
    // the default width of 78.
    if (f.betydelse) t += Radbryt(f.betydelse, 6);
  }
  // The transition codes are explained in prose and then listed from Overgangskoder. Codes outside
  // that table are stated as not read.
  t +=
      "\n"
      "Övergångskoder (Overgkod) beskriver förlusten i sträckans slutpunkt, där den\n"
      "möter sin fortsättning. Koderna 1-6 gäller den sida av fläkten där systemets egna\n"
      "don sitter (trycksidan i ett tilluftssystem, sugsidan i ett frånluftssystem),\n"
      "koderna 11-16 den andra sidan:\n" +
      Overgangskoder() +
      "  Andra koder läses inte in.\n"
      "\n"
      "RedFakt, reduktionsfaktorn för samtidighet: sträckans dimensionerande flöde är\n"
      "dess flöde (för en ändsträcka det angivna, annars summan av tilloppen) gånger\n"
      "RedFakt. Med 0,8 räknas sträckan för 80 % av flödet, t.ex. när inte alla don är\n"
      "öppna samtidigt.\n"
      "\n"
      "KSI, engångsmotståndstalet zeta, för engångsförluster som inte är böjar eller\n"
      "övergångar (t.ex. ett galler eller en avstängningsventil): tryckfallet är\n"
      "KSI x densiteten x v^2 / 2, med v sträckans egen lufthastighet.\n"
      "\n";
  // All three exit-code meanings are replaced for import. Here 2 covers reading the CSV as well as
  // the project files.
  t += Slutkoder("sträckorna lästes in",
                 "filen har fel (varje fel anges med rad och kolumn), eller den har inga\n"
                 "      sträckor; ingenting skrevs",
                 "filen eller projektet kan inte läsas eller skrivas");
  return t;
}

std::string ExportText() {
  // The help text of export. It refers to import's help for the columns instead of repeating them.
  return std::string(
             "Skriver sträckornas indata som CSV, en rad per sträcka, i samma form som\n"
             "import läser (duktron-cli import --help beskriver kolumnerna). Utan val: UTF-8,\n"
             "semikolon, fältnamnen som rubriker och varje tal i sin kortaste exakta form, så\n"
             "att export följt av import ger exakt samma sträckor.\n"
             "\n"
             "Argument:\n") +
         kBas +
         "  FIL.csv  filen som skrivs (ersätts om den finns; aldrig en av projektets filer)\n"
         "Val:\n"
         "  --excel                för ett svenskt kalkylprogram: Windows-1252, semikolon,\n"
         "                         decimalkomma och svenska rubriker; import läser också\n"
         "                         den exakt\n"
         "  --balancing            injusteringsprotokollet i stället för indata: en rad\n"
         "                         per don, grenspjäll och fläkt i injusteringsordning,\n"
         "                         med projekterat flöde, flöde med alla spjäll öppna,\n"
         "                         förväntat flöde, strypning, spjällets område, tillåtet\n"
         "                         band och en tom kolumn för uppmätt flöde; flöden i\n"
         "                         projektets enhet (kräver en giltig beräkning)\n" +
         kHjalpVal + "\n" +
         Slutkoder("filen skrevs",
                   "--balancing: ingen beräkning efter ändrade indata (duktron-cli calc)");
}

std::string InstallningarText() {
  // The help text of set. The key list, the tightness classes and the velocity table come from
  // functions elsewhere, so the help follows the keys that SattInstallning accepts.
  return std::string(
             "Ändrar projektets allmänna indata som sidan \"Allmänna indata\" gör, och\n"
             "projektets inställningar (BASE.kin): täthet, gränserna för varningarna,\n"
             "fläktens verkningsgrad och dimensioneringens val. Alla fält sparas i ett steg,\n"
             "och inget sparas om något värde är fel. Ändringar som påverkar resultatet\n"
             "(system, sluttryck, luftdata, fabrikat, läckfaktorer) gör att projektet måste\n"
             "beräknas igen; gränserna gör det inte, varningarna räknas fram när de visas.\n"
             "\n"
             "Argument:\n") +
         kBas +
         "  FÄLT=VÄRDE  ett eller flera av fälten:\n"
         "    Anl, Anl1          anläggningens namn, två rader (högst 60 tecken)\n"
         "    Sign               signatur (högst 30 tecken)\n"
         "    Datum, RevDatum    datum och revisionsdatum (högst 10 tecken)\n"
         "    SystemTyp          T (tilluft) eller F (frånluft)\n"
         "    Enhet              l/s eller m3/h, enheten för flöden på skärm och papper\n"
         "    SlutTryck          styrt sluttryck, Pa\n"
         "    LuftTemp           lufttemperatur, °C; ger densitet och viskositet\n"
         "    EgnaData           1: egna värden på Densitet och Viskositet, 0: från\n"
         "                       temperaturen\n"
         "    Densitet           kg/m3\n"
         "    Viskositet         kinematisk viskositet, m2/s (0.0000151)\n"
         "    YtrahetKanal       standardytråhet, oisolerad kanal, mm\n"
         "    YtrahetIsol        standardytråhet, isolerad kanal, mm\n"
         "    Fabrikat           \"Lindab SR\" eller Veloduct, cirkulär kanal\n"
         "    BendDetalj         1: detaljerad mängdning av böjar, 0: inte\n"
         "    TextStorlek        utskrifternas textstorlek, 8 till 12\n"
         "    RadAvst            utskrifternas radavstånd, 0 till 20\n"
         "  Inställningar (BASE.kin); VÄRDE standard ger standardvärdet tillbaka:\n" +
         Installningsnycklar(4) + "\n" +
         Radbryt("Täthetsklasserna, läckfaktor i l/(s·m²) vid p^0,65: " + Tathetsklasser() +
                     ". A till D enligt EN 12237 (cirkulär kanal) och EN 1507 (rektangulär), "
                     "i EN 16798-3 ATC 5 till ATC 2; ATC6 och ATC1 enligt EN 16798-3. "
                     "AMA kräver lägst täthetsklass C.",
                 0) +
         "\n"
         "Lufthastigheter som rekommenderas / högsta, m/s (rekommendation, ingen\n"
         "standard). Över det rekommenderade ger en notering, över det högsta en varning;\n"
         "VmaxHuvud, VmaxFordelning och VmaxAnslutning ersätter det högsta:\n" +
         Hastighetstabell() +
         "\n"
         "Låsta sträckor, som dimensioneringen aldrig ändrar, sätts med\n"
         "duktron-cli size BASE --lock N och --unlock N.\n"
         "\n"
         "Val:\n" +
         kHjalpVal + "\n" + Slutkoder("ändringen sparades", nullptr);
}

std::string DimensioneraText() {
  // The help text of size. It states which project settings are overridden by the options for this
  // one run only.
  return std::string(
             "Föreslår dimensioner för nätets sträckor från flödena, som en projektör\n"
             "dimensionerar: nätet kontrolleras och flödena summeras som vid en beräkning\n"
             "(filerna ändras inte), och varje sträcka som inte är låst får den minsta\n"
             "storlek som uppfyller metodens krav. En sträcka utan dimension dimensioneras\n"
             "också, som cirkulär om inte --rectangular anges. Förslaget listas: sträcka,\n"
             "flöde, dimension nu och föreslagen, hastighet, R-värde och sträckans tryckfall\n"
             "nu och efter, och trycket vid fläkten längs den dimensionerande vägen nu och\n"
             "efter. Utan --apply ändras ingenting.\n"
             "\n"
             "Metoder:\n"
             "  velocity   hastigheten högst gränsen för sträckans kanalnivå\n"
             "  friction   R-värdet högst målet\n"
             "  combined   båda (standard)\n"
             "  regain     statisk återvinning längs huvudkanalen från fläkten, övriga\n"
             "             sträckor som combined\n"
             "\n"
             "Projektets val (set DimMetod, DimMalR, DimSerie, DimForm, DimFastHojd,\n"
             "DimSidforhallande, Byggnadstyp) gäller när inget val anges här; valen här\n"
             "gäller bara denna körning och sparas inte. Hastighetsgränserna är den övre\n"
             "delen av det rekommenderade intervallet för byggnadstypen (duktron-cli set\n"
             "--help visar tabellen), eller projektets egen högsta hastighet (set VmaxHuvud,\n"
             "VmaxFordelning, VmaxAnslutning) där den är lägre.\n"
             "\n"
             "Argument:\n") +
         kBas +
         "Val:\n"
         "  --method M             velocity, friction, combined eller regain\n"
         "  --target R             mål för R-värdet, Pa/m, 0.01 till 1000 (standard 0.8)\n"
         "  --vmax-main V          hastighetsgräns i huvudkanal, m/s, 0.1 till 100\n"
         "  --vmax-branch V        hastighetsgräns i fördelningskanal, m/s\n"
         "  --vmax-terminal V      hastighetsgräns i anslutningskanal (ändsträcka), m/s\n"
         "  --series S             main: huvudserien 63-1250 mm (EN 1506), all: också\n"
         "                         tilläggsstorlekarna 150, 300, 355, 450, 560, 710, 900,\n"
         "                         1120\n"
         "  --rectangular          alla sträckor rektangulära\n"
         "  --circular             alla sträckor cirkulära (utan något av de två behåller\n"
         "                         varje sträcka sin form)\n"
         "  --fixed-height H       rektangulär kanal bara med höjden H mm (t.ex. ett\n"
         "                         bjälklag), heltal 0 till 10000, 0 = fri\n"
         "  --aspect R             rektangulär kanal: längre sida högst R gånger den\n"
         "                         kortare, 1 till 100 (standard 4)\n"
         "  --lock N               lås sträckan med startnr N: dimensioneringen ändrar den\n"
         "                         aldrig. Sparas i projektet; kan upprepas\n"
         "  --unlock N             lås upp sträckan med startnr N; kan upprepas\n"
         "  --apply                skriv alla ändrade dimensioner i ett steg; resultaten\n"
         "                         gäller sedan inte längre (beräkna med duktron-cli calc)\n"
         "  --json                 förslaget som JSON\n" +
         kHjalpVal + "\n" +
         Slutkoder("förslaget visades (och med --apply skrevs)",
                   "kontrollen fann fel som hindrar dimensionering (listade på standard\n"
                   "      ut), eller ett startnr till --lock finns inte; ingenting skrevs");
}

std::string RapportText() {
  // The help text of report. Its first argument names the report, so the argument list differs
  // from the other commands.
  return std::string(
             "Skriver en rapport som PDF, som utskriften i fönstret, eller nätet som ritning\n"
             "(schema) som PDF eller SVG. Ingen bildskärm behövs. Tal skrivs med systemets\n"
             "decimaltecken, text i projektets storlek och radavstånd. Resultat, material och\n"
             "flödesbalans av inaktuella resultat (indata ändrade efter beräkningen) skrivs\n"
             "bara med --inaktuell, och då märkta så på varje sida.\n"
             "\n"
             "Argument:\n"
             "  RAPPORT  resultat      resultatlistan\n"
             "           indata        indatalistan\n"
             "           material      materiallistan (kräver en beräkning)\n"
             "           flodesbalans  flödesbalansen per don (kräver en flödesanpassning)\n"
             "           fel           fellistan (kräver registrerade fel)\n"
             "           schema        nätet som ritning\n"
             "           injustering   injusteringsprotokollet (kräver en giltig beräkning)\n") +
         kBas +
         "Val:\n"
         "  -o FIL, --output FIL   filen som skrivs (krävs): FIL.pdf, för schemat också\n"
         "                         FIL.svg\n"
         "  --kbl                  det flödesanpassade nätet (resultat, indata, schema)\n"
         "  --dim-vag              bara den dimensionerande vägen (resultat, indata)\n"
         "  --en-sida              schemat förminskat till en sida; blir texten mindre än\n"
         "                         läsligt sägs det på standard fel\n"
         "  --tryck                schemat med totaltrycket i noderna\n"
         "  --inaktuell            skriv ut inaktuella resultat, märkta på varje sida\n"
         "  --a3                   A3 i stället för A4 (PDF)\n"
         "  --liggande             liggande sida (PDF)\n" +
         kHjalpVal + "\n" +
         Slutkoder("rapporten skrevs",
                   "det som rapporten visar finns inte: ingen materiallista,\n"
                   "      inget flödesanpassat nät eller inga registrerade fel; resultaten\n"
                   "      är inaktuella och --inaktuell är inte givet",
                   "en fil saknas, är skadad eller kan inte skrivas, eller rapportdelen\n"
                   "      duktron-rapport kunde inte startas");
}

std::string MultikopieraText() {
  // The help text of multi-copy. Most of its options are marked as required.
  return std::string(
             "Kopierar en serie sträckor som \"Multisträckor\" gör: från sträckan som börjar\n"
             "i --start mot fläkten till sträckan som slutar i --end, med grenarna som\n"
             "ansluter till serien och deras egna tilloppssträckor. Kopiornas start- och\n"
             "slutnr får märkningen först (--replace-first: i stället för första tecknet),\n"
             "den sista kopian slutar i anslutningspunkten --connect. Inget kopieras när ett\n"
             "nummer redan finns i projektet; felen skrivs då i BASE.kf.\n"
             "\n"
             "Argument:\n") +
         kBas +
         "Val:\n"
         "  --marking X            bokstavs-/siffermärkning, högst 5 tecken (krävs)\n"
         "  --replace-first        märkningen byter ut första tecknet\n"
         "  --start N              startnr på sträckan kopieringen börjar med (krävs)\n"
         "  --end N                slutnr på sträckan kopieringen slutar med (krävs)\n"
         "  --connect N            knutpunkt där de kopierade sträckorna ansluts (krävs)\n" +
         kHjalpVal + "\n" +
         Slutkoder("kopierat",
                   "inget kopierat: fält saknas, startnr finns ej, serien bruten, dubbel\n"
                   "      numrering eller för många sträckor");
}

std::string KopieraInText() {
  // The help text of copy-in. Its second positional argument is a second project.
  return std::string(
             "Kopierar in alla sträckor i projektet ANNAN sist i BASE, som \"Kopiera In Fil\"\n"
             "gör. Utan märkning behåller sträckorna sina nummer; med märkning numreras de\n"
             "som vid multikopiering. Ett slutnr lika med --connect får finnas i båda\n"
             "projekten. Inget kopieras när ett nummer redan finns i BASE. Olika luftdata i\n"
             "projekten ger en varning, men kopieringen görs.\n"
             "\n"
             "Argument:\n") +
         kBas +
         "  ANNAN    projektet vars sträckor kopieras in (ändras inte)\n"
         "Val:\n"
         "  --marking X            bokstavs-/siffermärkning, högst 5 tecken\n"
         "  --replace-first        märkningen byter ut första tecknet\n"
         "  --connect N            anslutningspunkt (slutnr som får förekomma i båda)\n" +
         kHjalpVal + "\n" +
         Slutkoder("kopierat", "inget kopierat: dubbel numrering eller för många sträckor",
                   "en fil saknas (t.ex. i ANNAN), är skadad eller kan inte skrivas");
}

// The order of this table is the order of the overview's command list. Multi-line usage strings
// continue with 12 blanks, the length of "Användning: ", so the continuations line up under
// "duktron-cli". The report entry's third line starts a second form of the command.
const Kommandohjalp kHjalp[] = {
    {"new", "new BASE [--force]", "skapa ett nytt projekt", NyText},
    {"check", "check BASE [--warnings]", "kontrollera indata och lista felen", KontrollText},
    {"calc", "calc BASE [--leak-circular F] [--leak-rectangular F]",
     "kontrollera och beräkna, visa resultatet", BeraknaText},
    {"adapt", "adapt BASE [--max-iterations N] [--method stated|exact]",
     "flödesanpassa ett beräknat projekt",
     AnpassaText},
    {"show", "show BASE [--kbl | --material | --warnings] [--json]",
     "visa resultatet, materiallistan eller varningarna", VisaText},
    {"import", "import FIL.csv BASE", "läs sträckor från CSV", ImportText},
    {"export", "export BASE FIL.csv [--excel] [--balancing]",
     "skriv sträckornas indata eller injusteringsprotokollet som CSV", ExportText},
    {"set", "set BASE FÄLT=VÄRDE...", "ändra allmänna indata och inställningar",
     InstallningarText},
    {"size",
     "size BASE [--method velocity|friction|combined|regain]\n"
     "            [--target PA_PER_M] [--vmax-main M_S] [--vmax-branch M_S]\n"
     "            [--vmax-terminal M_S] [--series main|all]\n"
     "            [--rectangular | --circular] [--fixed-height MM] [--aspect R]\n"
     "            [--lock N]... [--unlock N]... [--apply] [--json]",
     "föreslå dimensioner från flödena, och verkställ dem", DimensioneraText},
    {"report",
     "report resultat|indata|material|flodesbalans|injustering|fel BASE [--kbl] [--dim-vag]\n"
     "            [--inaktuell] [--a3] [--liggande] -o FIL.pdf\n"
     "            duktron-cli report schema BASE [--kbl] [--en-sida] [--tryck] [--a3] [--liggande]\n"
     "            -o FIL.pdf|FIL.svg",
     "skriv en rapport som PDF, eller nätet som ritning", RapportText},
    {"multi-copy", "multi-copy BASE --marking X [--replace-first] --start N --end N --connect N",
     "kopiera en serie sträckor", MultikopieraText},
    {"copy-in", "copy-in BASE ANNAN [--marking X] [--replace-first] [--connect N]",
     "kopiera in alla sträckor i ett annat projekt", KopieraInText},
};

// A linear search over the small table. It returns a pointer into kHjalp, which lives for the
// whole program, or nullptr for an unknown word.
const Kommandohjalp* Sok(std::string_view kommando) {
  for (const auto& h : kHjalp)
    if (kommando == h.namn) return &h;
  return nullptr;
}

}  // namespace

// Greedy word wrap. Words are joined with single blanks until the next one would pass `bredd`,
// then the line is emitted with `indrag` blanks in front. The width counts characters, not bytes.
std::string Radbryt(std::string_view text, std::size_t indrag, std::size_t bredd) {
  std::string ut, rad;
  // Counts UTF-8 characters by counting every byte that is not a continuation byte (10xxxxxx).
  // "Flöde" is 6 bytes but counts as 5.
  auto tecken = [](std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
  };
  while (!text.empty()) {
    // Words are split at single blanks. Two blanks in a row give an empty word, which adds an
    // extra blank to the line.
    const auto blank = text.find(' ');
    const std::string_view ord = text.substr(0, blank);
    // Without a further blank the whole rest is the last word, and the text becomes empty, which
    // ends the loop.
    text.remove_prefix(blank == std::string_view::npos ? text.size() : blank + 1);
    // The break is checked before adding a word. With indrag 6 and bredd 78, a 68-character line
    // and a 4-character word give 6 + 68 + 1 + 4 = 79 > 78, so the line is emitted first. A word
    // longer than the width is never split and stands on a line of its own.
    if (!rad.empty() && indrag + tecken(rad) + 1 + tecken(ord) > bredd) {
      ut += std::string(indrag, ' ') + rad + "\n";
      rad.clear();
    }
    // The first word on a line gets no leading blank.
    rad += (rad.empty() ? "" : " ") + std::string(ord);
  }
  // Emits the last line. An empty or blank-free empty text yields an empty string, not a lone
  // newline.
  if (!rad.empty()) ut += std::string(indrag, ' ') + rad + "\n";
  return ut;
}

// The short usage text printed with a usage error. An unknown command is echoed as its own usage
// rather than failing.
std::string Anvandning(std::string_view kommando) {
  const auto* h = Sok(kommando);
  return std::string("Användning: duktron-cli ") + (h ? h->anvandning : std::string(kommando)) +
         "\n(duktron-cli " + std::string(kommando) + " --help visar mer)";
}

// Returns nothing for an unknown command, so the caller can report it. Otherwise the usage line is
// followed by the full text, which is generated only now.
std::optional<std::string> Hjalptext(std::string_view kommando) {
  const auto* h = Sok(kommando);
  if (!h) return std::nullopt;
  return std::string("Användning: duktron-cli ") + h->anvandning + "\n\n" + h->text();
}

std::string Oversikt() {
  // The version comes from kProgramVersion, the same constant used by Version, so the overview and
  // --version always agree.
  std::string t = std::string("duktron-cli ") + kProgramVersion +
                  " - kanalberäkning utan fönster\n"
                  "\n"
                  "Användning: duktron-cli KOMMANDO ARGUMENT... [VAL...]\n"
                  "            duktron-cli KOMMANDO --help\n"
                  "            duktron-cli --help | --version\n"
                  "\n"
                  "Kommandon:\n";
  // One line per command, in table order. Names shorter than 10 characters are padded to 10 so the
  // purposes start in one column: "new" gets 7 blanks. A name of 10 or more, such as "multi-copy",
  // gets a single blank.
  for (const auto& h : kHjalp) {
    std::string namn = h.namn;
    t += "  " + namn + std::string(namn.size() < 10 ? 10 - namn.size() : 1, ' ') + h.syfte + "\n";
  }
  // The summary of exit codes here must match the per-command blocks from Slutkoder and the
  // constants kOk, kIndatafel, kFel and kAnvandning.
  t +=
      "\n"
      "Val skrivs --namn VÄRDE eller --namn=VÄRDE; efter -- räknas allt som argument.\n"
      "BASE är projektets bassökväg, med eller utan .kd1.\n"
      "--utan-las (till varje kommando): där filsystemet inte tillåter lås (en\n"
      "nätverksdisk utan låstjänst) ändras projektet ändå, utan lås. Bara för den som\n"
      "vet att ingen annan arbetar med projektet samtidigt.\n"
      "\n"
      "Slutkoder: 0 klart; 1 fel i indata (också en beräkning som en sträckas värden\n"
      "stoppar), ej balanserat eller ej beräknat; 2 fel i filer eller i programmet;\n"
      "64 felaktig användning.\n";
  return t;
}

// A single line ending in a newline, printed for --version.
std::string Version() { return std::string("duktron-cli ") + kProgramVersion + "\n"; }

}  // namespace cli
