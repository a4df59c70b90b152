#pragma once
// Copying sections in bulk into a project, as one action each: a series of
// sections with its branches (multi-copy) or every section of another
// project (copy-in). The walk, the numbering and the test live with the
// records (data/multikopia.h); here they meet the files.
//
// One action, whole files: the section file is read, the copies are made and
// tested in memory, and only a copy that may go in writes anything. Then the
// section file (the copies appended behind the last section), the general
// record (BerKlar 0), the staging file ".ks" (record 0 a filler, then the
// copies in the order they were made) and the removal of the old error list
// are one step. Failures to read or write are thrown as IOFel naming the
// file; refusals the designer can act on are returned (Kopiering).
#include "data/filer.h"
#include "data/multikopia.h"

namespace duktron {

// The multi-copy of the project's series (the dialog's OK). On collisions
// the error file holds the findings afterwards (and nothing else).
Kopiering Multikopiera(const Projekt& projekt, const Subval& val);

// Copy-in of every section of the project `annan`, numbered by the marking
// of `val` (an empty marking keeps the numbers; the connection point only
// exempts end numbers from the test and is never put in). The air data of
// the two projects are compared and the difference reported, and the copy
// goes on. A missing general or section file of `annan`, a damaged one, one
// of another program version, or a section file without sections throws
// IOFel naming the file, and nothing is written. On collisions nothing is
// written either: the findings are in `fel` for the caller to show.
Kopiering KopieraInFil(const Projekt& projekt, const Projekt& annan, const Subval& val);

}  // namespace duktron
