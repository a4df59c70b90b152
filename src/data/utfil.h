#pragma once
// Files made from a project for other programs and for paper: exports,
// reports and drawings.
#include <cstdint>
#include <vector>

#include "data/projektnamn.h"

namespace duktron {

// Whether `mal` may take a report, a drawing or an export. Refused (IOFel
// naming the target, nothing written): a file of a project by its name or
// by the file a symbolic link leads to (".kd1", ".kd2", ... and the commit
// record ".kj", in any letter case), the user file (".kui"), a lock or
// temporary file of this program's naming, a folder, a block device or a
// socket. Fine: a new or regular file, a named pipe, a character device (a
// terminal, /dev/null), and "-" for standard output.
void KravUtskriftsmal(const fs::path& mal);

// Writes what KravUtskriftsmal allows. A named pipe or a character device is
// written as a stream, and so is standard output for "-"; a regular file is
// replaced as one step (a temporary file in its folder, synced, renamed,
// the folder synced), through a link. Any failure throws IOFel naming the
// target and leaves the old file as it was.
void SkrivUtfil(const fs::path& mal, const std::vector<std::uint8_t>& bytes);
// Whether SkrivUtfil writes `mal` as a stream (standard output, a pipe, a
// device) rather than as a file that holds the bytes afterwards.
bool ArStrom(const fs::path& mal);

}  // namespace duktron
