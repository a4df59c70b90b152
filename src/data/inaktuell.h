#pragma once
// Which edits make the results out of date: one table of the fields whose
// change alters any calculated number (a result in the section file, the
// general record or the material list). Every store of the general record,
// a section or the settings applies it, in the window and duktron-cli alike:
// BerKlar goes to 0 when one of these changed, and keeps what the file said
// otherwise.
//
// Not in the table, because no calculated number depends on them: the
// plant's name and texts, signature and dates, the flow unit (only how
// flows are shown), text size and line spacing of the printouts, the
// detailed bend counting (it decides what the check asks for), a section's
// free text Info and its bend counts per angle (the calculation reads the
// bend sums).
#include <string_view>
#include <vector>

#include "data/installningar.h"
#include "data/poster.h"

namespace duktron {

// The field names of the table, per record (the names of data/falttabell.h).
const std::vector<std::string_view>& ResultatfaltAllman();
const std::vector<std::string_view>& ResultatfaltSektion();

// True when going from `fore` to `efter` changes a field of the table.
bool AndrarResultat(const Allmanpost& fore, const Allmanpost& efter);
bool AndrarResultat(const Sektionspost& fore, const Sektionspost& efter);
// The settings: the leakage factors (the leakage of the general record).
bool AndrarResultat(const Projektinstallningar& fore, const Projektinstallningar& efter);

}  // namespace duktron
