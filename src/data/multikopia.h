#pragma once
// Copying sections in bulk into a project: a series of sections with the
// branches that join it (multi-copy), or every section of another project
// (copy-in). The copies get new node numbers from a marking, are tested
// against the numbers the project already uses, and are appended only when
// none collides. No Qt: the dialog and duktron-cli both drive this.
//
// One action, whole files: the section file is read, the copies are made and
// tested in memory, and only a copy that may go in writes anything. Then the
// section file (the copies appended behind the last section), the general
// record (BerKlar 0), the staging file ".ks" (record 0 a filler, then the
// copies in the order they were made) and the removal of the old error list
// are one step. A refusal writes nothing to either project, except the
// collision findings of a multi-copy, which go into the error file ".kf" for
// the error-list window. The record bytes already in the section and general
// files are kept as they are; only BerKlar and the appended records change.
//
// Failures to read or write are thrown as IOFel naming the file; refusals
// the designer can act on are returned (Kopieringsutfall).
#include <string>
#include <vector>

#include "data/filer.h"
#include "data/poster.h"

namespace duktron {

// The fields of the multi-copy dialog. Texts compare exactly, letter case
// included.
struct Subval {
  std::string Bokstav;     // marking, at most kBokstavTecken characters
  bool CheckBox1 = false;  // the marking replaces the first character
  std::string StartNr;     // first section of the series (its start number)
  std::string SlutNr;      // end number of the series' last section
  std::string AnslPunkt;   // node the copied series ends at
};
constexpr std::size_t kBokstavTecken = 5;

// A walk or a copy-in never needs more copies than a project can hold; one
// more than that is enough to know the copy must be refused, and keeps a
// walk round a loop from filling the memory before its step bound ends it.
constexpr std::size_t kMaxKopior = kMaxSektioner + 1;

// The messages of these commands, as the designer reads them ("\r" breaks
// the line).
inline constexpr const char* kAllaFaltIfyllda = "Alla fält måste vara ifyllda";
inline constexpr const char* kStartNrFinnsEj = "Start nr finns ej !";
inline constexpr const char* kDubbelNumrering =
    "Märkning skapade dubbel numrering\rVälj annan märkning";
inline constexpr const char* kForMangaStrackor =
    "För många sträckor. Tot. sträckantal överskrider Max antal";
inline constexpr const char* kLuftdataOlika =
    "Luftdata i filerna är ej lika\rKontrollera Temperatur, Viskositet och densitet";
inline constexpr const char* kIngenKopiering = "Ingen kopiering sker.\rFelmeddelande raderas";
inline constexpr const char* kDubbelNumreringFel = "Ej multikop. Märkn. ger dubbel numrering";
// Caption of the error-list window after a copy-in that collided.
inline constexpr const char* kKopieringFelRubrik =
    "FELMEDDELANDE - Dubbel numrering i båda filerna";

// "Systemet hänger ej ihop mellan kopieringens startnr 1 och slutnr 3
// Avbrott i sträckföljden efter sträcka 5 gör att multikopieringen avbryts":
// a series that breaks after the node `efter`.
std::string AvbrottMeddelande(const Subval& val, const std::string& efter);

// The new node number of a copy: the marking followed by the number, or,
// with CheckBox1 and a number longer than one character, in place of its
// first character; cut to 10 characters. "A" gives 12 -> "A12"; with
// CheckBox1 12 -> "A2" and 5 -> "A5".
std::string NyttNummer(const std::string& nummer, const Subval& val);

// Kallpost as its copy (Malpost): the new numbers, every input field, no
// results. The last section of a multi-copied series (`serieSlut`) ends at
// the connection point instead.
Sektionspost SparaSubStracka(const Sektionspost& kallpost, const Subval& val, bool serieSlut);

// The series walk of a multi-copy over a section file in memory (element 0
// is record 0): the copies in the order they are made, or why none can be
// made. Steps: from the section starting at val.StartNr towards the fan,
// each series section with the branches that join the series at its end
// node and their own feeders one level down, until the section that ends at
// val.SlutNr, whose copy ends at val.AnslPunkt. Branches at that last node
// are not copied. The walk takes at most as many steps as there are
// sections: a loop that never reaches the end number breaks it like a
// missing section does.
struct Serie {
  enum class Utfall { Klar, StartSaknas, Avbrott };
  Utfall utfall = Utfall::Klar;
  std::vector<Sektionspost> kopior;
  std::string avbrottEfter;  // Avbrott: the node after which the series broke
  // More copies than a project can hold were made; only the first
  // kMaxSektioner + 1 are kept.
  bool forMangaKopior = false;
};
Serie SoekStartStracka(const Sektionsfil& sektioner, const Subval& val);

// The numbering test: for each copy j = 1..M, the first section of the
// project with the copy's start number, or with its end number when that end
// number is not the connection point, gives one finding ("Ej multikop. ...",
// StrackNr j, the copy's numbers).
std::vector<Felpost> TestStrackNumrering(const Sektionsfil& sektioner,
                                         const std::vector<Sektionspost>& kopior,
                                         const std::string& anslPunkt);

// Why a copy was not made, or that it was.
enum class Kopieringsutfall {
  Klar,             // appended
  FaltTomma,        // kAllaFaltIfyllda (multi-copy)
  StartSaknas,      // kStartNrFinnsEj (multi-copy)
  Avbrott,          // the series broke: AvbrottMeddelande
  DubbelNumrering,  // the copies' numbers collide: `fel`
  ForMangaStrackor, // kForMangaStrackor: more than kMaxSektioner after the append
};

struct Kopiering {
  Kopieringsutfall utfall = Kopieringsutfall::Klar;
  std::vector<Sektionspost> kopior;  // the copies made, in order (also when refused)
  std::vector<Felpost> fel;          // DubbelNumrering: the findings
  std::string avbrottEfter;          // Avbrott: the node after which the series broke
  bool luftdataOlika = false;        // copy-in: the air data of the two projects differ
  int sistaStracka = 0;              // sections in the project afterwards
  bool Klar() const { return utfall == Kopieringsutfall::Klar; }
  // What the designer is told when the copy was refused ("" when appended).
  std::string Meddelande(const Subval& val) const;
};

}  // namespace duktron
