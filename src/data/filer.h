#pragma once
// Every file module of data/ at once: the names of a project's files, record
// files, the journaled writer, file identity stamps and export targets.
// Include the one you need instead; this header stands for the old file
// layer until every caller does.
#include "data/filidentitet.h"
#include "data/journal.h"
#include "data/postfil.h"
#include "data/projektnamn.h"
#include "data/utfil.h"
