#pragma once
// A snapshot of a project for listings, reports and the network drawing:
// every file read once, under the project's lock, so what is drawn is one
// whole commit and never half of another program's.
#include <functional>

#include "data/projektbild.h"

namespace duktron {

// Reads the general record (damaged or of another version: the project
// store's messages), the section file, and the flow-adapted, material,
// error and settings files where they exist. Any file that is there but
// cannot be read throws IOFel naming it, before anything is drawn; an
// unreadable settings file is the exception: the defaults stand in and
// `installningsfel` says why.
Projektbild LasBild(const Projekt& p);

// Runs `lasare` with the project's lock held (after an unfinished commit of
// another program is completed or undone), for a reader that streams a
// file rather than take a snapshot of it (`duktron-cli show` of a section
// file of any size). The reader must not write.
void LasUnderLas(const Projekt& p, const std::function<void()>& lasare);

}  // namespace duktron
