#pragma once
// Files made from a project for other programs (exports).
#include <cstdint>
#include <vector>

#include "data/projektnamn.h"

namespace duktron {

// A file made from a project for other programs (an export). A target that
// is a project's file, by its name or the file a symbolic link leads to
// (".kd1", ".kd2", ... in any letter case, or the commit record), is refused:
// an export never writes over a project. A named pipe or a character device
// (a terminal, /dev/null) is written as a stream, and so is standard output
// for "-"; an existing regular file is replaced as one step, through a link;
// a folder, a block device or a socket is refused. IOFel names the target.
void SkrivUtfil(const fs::path& mal, const std::vector<std::uint8_t>& bytes);
// Whether SkrivUtfil writes `mal` as a stream (standard output, a pipe, a
// device) rather than as a file that holds the bytes afterwards.
bool ArStrom(const fs::path& mal);

}  // namespace duktron
