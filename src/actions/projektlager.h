#pragma once
// The project store: the actions on a project as a whole and on its
// sections (open, create, store the general record or a section, new and
// deleted sections, save under a new name, delete), shared by the window
// program and duktron-cli. No Qt. The other actions live beside it in this
// folder (calculation, copying, settings, sizing); together they are the
// only code that takes a project's lock or commits its files.
//
// Each action reads what it needs, and writes all its files in one step
// (SkrivAtomisktFlera): when an action fails, every file of the project is
// as it was before it. A step that the death of a program cut short is
// finished first (AterstallSteg), so every action finds the project wholly
// old or wholly new. Failures are thrown, never shown:
//   - VersionsFel: the project was made by another program version; its
//     what() is the message the designer is to read, ready to show.
//   - IOFel: a file is missing, damaged or cannot be written; the message
//     names the file.
//   - KonverteringsFel: a text of the general data that must hold a number
//     does not (the duct roughness when creating a project).
#include <cstdint>
#include <functional>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/fel.h"
#include "data/filer.h"
#include "data/installningar.h"
#include "data/klocka.h"
#include "data/poster.h"

namespace duktron {

// A general record stamped by another program version. Only a whole,
// readable record whose stamp is a program version (1 to kHogstaVersion)
// is taken for one: any other stamp (0, negative, a number no version ever
// had) marks a damaged or foreign file, refused as damaged.
class VersionsFel : public IOFel {
 public:
  VersionsFel(std::int16_t stampel, std::filesystem::path fil);
  std::int16_t Stampel() const { return stampel_; }
  const std::filesystem::path& Fil() const { return fil_; }

 private:
  std::int16_t stampel_;
  std::filesystem::path fil_;
};
constexpr std::int16_t kHogstaVersion = 99;

// A file of the project changed under an open window: another program
// stored since the window loaded it (or last stored it itself).
class AndratFel : public IOFel {
 public:
  explicit AndratFel(const std::filesystem::path& fil);
  const std::filesystem::path& Fil() const { return fil_; }

 private:
  std::filesystem::path fil_;
};

// Save as onto a project that exists, without leave to replace it.
class ProjektFinnsFel : public IOFel {
 public:
  explicit ProjektFinnsFel(const std::filesystem::path& fil);
  const std::filesystem::path& Fil() const { return fil_; }

 private:
  std::filesystem::path fil_;
};

// Throws AndratFel for the first file of the project that changed since
// `sedd` was taken; nothing when `sedd` is null.
void KravOforandrat(const Projekt& p, const Projektstampel* sedd);

// "Filen är skapad av programversion 1.x. Denna programversion 2.17 öppnar
// projekt av version 2.x. Projekt av andra versioner kan inte konverteras med
// denna utgåva.": what a project of stamp `stampel` is refused with.
std::string VersionsMeddelande(std::int16_t stampel);

class Projektlager {
 public:
  // The clock dates new projects; without one, the computer's own.
  Projektlager();
  explicit Projektlager(const Klocka& klocka);

  // True when the project's general file exists: opening it then opens it,
  // otherwise the project is to be created. (A step cut short is finished
  // first, which may throw IOFel.)
  static bool Finns(const Projekt& p);

  // An opened project.
  struct Oppnat {
    Allmanpost allman;     // the general record as stored
    int sistaStracka = 1;  // sections in the section file, at least 1 (SistaStracka)
    Projektstampel stampel;  // the files as they were read (see SparaAllman)
  };

  // Opens an existing project: reads the general record and counts the
  // sections. A general file that is missing, shorter than the record or
  // does not decode throws IOFel naming the file ("... är skadad ..."); a
  // record of another version stamp throws VersionsFel. Nothing is written.
  // Every action here holds the project's lock (Projektlas) while it reads
  // and writes, and so first completes or undoes a commit an earlier
  // program was killed in.
  Oppnat Oppna(const Projekt& p) const;

  // The general record alone, with the same checks as Oppna (for commands
  // that do not need the section count).
  Allmanpost LasAllman(const Projekt& p) const;

  // Creates a project: the general file from `allman` (what the general page
  // shows) stamped with the program's version, today's date as `Datum` and no
  // revision date, and the section file with record 0 zero and one blank
  // section whose roughness is `allman`'s YtrahetKanal, or `sektioner` in
  // its place (element 0 is record 0) when given. Stale error, flow-adapted,
  // material, copy and settings files of that name are removed in the same
  // step, so they cannot pass for the new project's.
  // Both files or neither: an existing general file, or a section file
  // without its general file (IOFel naming it; it is never taken for a new
  // project), a roughness text that is no number (KonverteringsFel) or a
  // failed write leaves every file as it was. Returns the general record as
  // written.
  // With `ersatt` an existing project of that name is replaced instead, in
  // the same single step (what the designer asked for with --force).
  Allmanpost Skapa(const Projekt& p, Allmanpost allman,
                   const std::optional<Sektionsfil>& sektioner = std::nullopt,
                   bool ersatt = false) const;

  // `duktron-cli new`: a new project with the general data every new project
  // starts with. Any file of the name may belong to a project the designer
  // wants to keep, also one whose general file went missing: unless
  // `ersatt`, a project with any such file is not created, and `fanns`
  // lists them. With `ersatt` the project is replaced in one step.
  struct Nytt {
    bool skapat = false;
    std::vector<std::filesystem::path> fanns;  // the project's files that were there before
  };
  Nytt SkapaNytt(const Projekt& p, bool ersatt) const;

  // Changes the general record as `andring` says, under the lock from the
  // read to the store (`duktron-cli set`): the store is SparaAllman's, with
  // its rule for BerKlar. Returns the record as written.
  Allmanpost AndraAllman(const Projekt& p,
                         const std::function<void(Allmanpost&)>& andring) const;

  // Stores the general record from the page: the fields the designer edits
  // (everything but the results of the calculation and the reserved bytes)
  // are taken from `sida`, stamped with the program's version; the results
  // and reserved bytes, and anything behind the record in a longer file,
  // keep what the file held. BerKlar is the file's, set to 0 when an edited
  // field alters calculated numbers (data/inaktuell.h); the page's BerKlar
  // is not read. A file that is missing or shorter than the
  // record holds nothing to keep. Returns the record as written.
  // With `sedd` (what the window saw when it loaded or last stored the
  // project) a file that another program changed since is not stored over:
  // AndratFel names it and nothing is written; after the store `sedd`
  // describes the files as this store left them. To store over the other
  // program's change, pass what Stampla gives now.
  // With `installningar`, the settings the page edits (the leakage
  // factors) go into the settings file in the same step, under the same
  // rule for BerKlar; settings equal to the file's write nothing. A settings
  // file that could not be read is not stored over: IOFel names it, unless
  // the settings stored are the defaults the page then showed.
  Allmanpost SparaAllman(const Projekt& p, const Allmanpost& sida,
                         Projektstampel* sedd = nullptr,
                         const Projektinstallningar* installningar = nullptr) const;

  // Replaces the network of an existing project (import): the section file
  // becomes `sektioner` (element 0 is record 0), the general record is
  // marked as not calculated, and the error and flow-adapted files go,
  // all in one step. The general record is checked as by Oppna.
  void ErsattSektioner(const Projekt& p, const Sektionsfil& sektioner) const;

  // The section editor's exchange with the section file. Each action reads
  // what it needs and writes its files in one step: a failure leaves every
  // file as it was. Indexes are section numbers, 1..N. The stores take
  // `sedd` as SparaAllman does: a project another program changed since is
  // not stored over (AndratFel).

  // Section `index` as stored; nothing when the file holds no such section
  // (a project whose section file is empty). IOFel for a missing or damaged
  // file.
  static std::optional<Sektionspost> LasSektion(const Projekt& p, int index);
  // Every record of the section file; element 0 is record 0.
  static Sektionsfil LasSektioner(const Projekt& p);
  // The number of sections, at least 1 (SistaStracka).
  static int AntalSektioner(const Projekt& p);
  // Stores the editor's section: the input fields of section `index` from
  // `indata` (its results and terminal flag keep what the file held), and
  // BerKlar 0 into the general record when the change alters calculated
  // numbers (data/inaktuell.h), both files together. Storing right behind
  // the last section appends it; further out is an IOFel. Returns BerKlar
  // afterwards.
  bool SparaSektion(const Projekt& p, int index, const Sektionspost& indata,
                    Projektstampel* sedd = nullptr) const;
  // The editor's section to store along with another change.
  struct Lagring {
    int index = 0;
    Sektionspost indata;
  };
  // Appends a blank section with the duct roughness `ytrahetKanal`, only
  // when the last section has both a start and an end number and the
  // project holds fewer than kMaxSektioner. With `lagra`, that section is
  // stored first (as SparaSektion does), in the same step: the new section
  // costs one write. Returns the new number of sections, or 0 when nothing
  // was appended.
  int NySektion(const Projekt& p, float ytrahetKanal, const Lagring* lagra = nullptr,
                Projektstampel* sedd = nullptr) const;
  // Deletes section `index`; the later sections move one place down. The
  // results no longer describe the network: BerKlar goes to 0 in the same
  // step. The last remaining section is never deleted. Returns the new
  // number of sections.
  int TaBortSektion(const Projekt& p, int index, Projektstampel* sedd = nullptr) const;
  // Sets the nine per-angle bend counts of every section to 0; the bend
  // sums stay.
  void RaderaBojInfo(const Projekt& p, Projektstampel* sedd = nullptr) const;

  // Saves the project `fran` under the new base path `till`, in one step:
  // the general record (its 289 bytes) and every whole record of the section
  // file, record 0 included, byte for byte, and the settings file when
  // there is one. The error, flow-adapted, material and copy files are not
  // copied; stale ones of the new name are removed so that they cannot pass
  // for the new project's. Saving a project onto itself (by any name that
  // reaches its files) throws IOFel("Data är redan sparade under detta
  // filnamn"). A project that exists under the new name (Befintligt) is
  // replaced only with `ersatt` (the designer was asked); otherwise
  // ProjektFinnsFel names it and nothing is written.
  void SparaSom(const Projekt& fran, const Projekt& till, bool ersatt = false) const;

  // The general or section file of a project of that name, the first found;
  // nothing when there is none (left-over results alone make no project).
  static std::optional<std::filesystem::path> Befintligt(const Projekt& p);

  // The files of the project (data/projektnamn.h Projektfiler): its known
  // extensions and the commit record, nothing else.
  static std::vector<std::filesystem::path> Projektfiler(const Projekt& p);

  // Deletes those files, under the project's lock. A symbolic link is
  // removed as the name it is; what it leads to is left alone. Stops at the
  // first file that cannot be deleted and returns it; the rest are left
  // alone. A file that vanished meanwhile counts as deleted.
  static std::optional<std::filesystem::path> Radera(const Projekt& p);

 private:
  const Klocka& klocka_;
};

}  // namespace duktron
