#pragma once
// Writing a project's files. A file that is rewritten is written to a
// temporary file beside it and renamed over the old one, so an interrupted
// write never leaves a damaged project; the bytes on disk are the ones
// writing in place would give. Several files of one action are committed
// together through a commit record, completed or undone at the next action.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "data/projektnamn.h"

namespace duktron {

// One file replaced as one step: written to a temporary file beside it,
// synced, and renamed over it, the folder synced, under the file's lock (a
// project's, or Fillas for a plain file). A symbolic link is written
// through: its target gets the new content and the link stays.
void SkrivAtomiskt(const fs::path& fil, const std::vector<std::uint8_t>& bytes);

// Several files of one project as one step. A file of either list that may
// not be changed (write-protected, locked, a folder or a device in its
// place) is found before anything is written. Then every new content goes
// to a synced temporary file, then a commit record (Projekt::Journal)
// naming every rename and removal is written and synced; only then are the
// files renamed and removed, the folder synced and the record deleted.
// A failure or a kill before the record leaves the project as it was, one
// after it leaves the project as it will be: the next action that takes
// the project's lock (or the next commit) completes the record.
// Through links: a file is written where its link leads, and a removal
// removes the file a link leads to, not the link; a file of the project
// that is not there yet is made beside the general file's target
// (Projekt::Fil). A file of the project's name that is not the file of that
// kind beside the general file's target (a link that leads elsewhere, a
// file of its own beside the general file's link) is refused, naming it,
// before anything is written.
void SkrivAtomisktFlera(const std::vector<std::pair<fs::path, std::vector<std::uint8_t>>>& filer,
                        const std::vector<fs::path>& taBort = {});

// One file removed as one step; a missing file is fine. Through a link the
// file it leads to goes, and the link stays.
void TaBortFil(const fs::path& fil);

// What taking a project's lock does first: completes a commit record it
// finds (or removes one that is damaged, and the temporary files it would
// have named), and removes the temporary files of this project's name in
// its folders, whatever folder they were made in (a folder copied with
// them). Temporary and lock files of other names there go too when no one
// holds their lock: those of a killed export, of a project of the folder
// whose action was killed. Throws IOFel naming the record when a recorded
// commit cannot be completed.
void StadaProjekt(const Projekt& projekt);
// The same for a plain file (Fillas): the temporary files a killed writer of
// `fil` left in its folder, and the stale ones of others.
void StadaFil(const fs::path& fil);

// The same, with the project's lock taken (and let go) around it: what the
// project store does before every action.
void AterstallSteg(const Projekt& projekt);

// A seam for the fault tests: called before every step of writing a file
// (write its bytes, sync it or a folder, rename, remove) with the file the
// step is about. It returns 0 to let the step run, or an errno value the
// step then fails with as if the system had refused it; it may also end
// the process there, to stand for a crash.
enum class Filsteg { Skriv, Synk, Byt, TaBort };
using Filstegskontroll = std::function<int(Filsteg, const fs::path&)>;
void SattFilstegskontroll(Filstegskontroll kontroll);  // empty: none

}  // namespace duktron
