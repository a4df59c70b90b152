#pragma once
// A change of the general record and the settings file together, as one
// action: `duktron-cli set` with fields of both, `calc --leak-*`, the locked
// sections of `size`. Read, change and store under one lock, so that a
// concurrent store is never lost half-way, and both files go in one commit.
#include <functional>

#include "data/filer.h"
#include "data/installningar.h"
#include "data/poster.h"

namespace duktron {

// Reads the general record and the settings (the defaults when the file is
// missing), lets `andring` change either or both, and stores them through
// Projektlager::SparaAllman with its rule for BerKlar: a changed field of
// the stale table, or a changed leakage factor, makes the results out of
// date. Settings `andring` leaves as they were are not written; so a
// settings file that could not be read is never stored over by a change of
// the general record alone. Settings the file could not read back (a value
// outside its range) throw IOFel naming the value, and nothing is written.
// An exception from `andring` leaves every file as it was. Returns the
// general record as written.
Allmanpost AndraProjekt(const Projekt& p,
                        const std::function<void(Allmanpost&, Projektinstallningar&)>& andring);

}  // namespace duktron
