#pragma once
// Failures the engine reports. Every message names the file, the section
// (index and numbers) where it applies, and what failed, in words a designer
// understands. One place per program entry catches them.
#include <stdexcept>
#include <string>

namespace duktron {

class DuktronFel : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Files: missing, unreadable, damaged, not writable, disk full.
class IOFel : public DuktronFel {
 public:
  using DuktronFel::DuktronFel;
};

// A text that should hold a number does not.
class KonverteringsFel : public DuktronFel {
 public:
  using DuktronFel::DuktronFel;
};

// Division by zero, a value that is not a number, a loop that does not end.
class AritmetikFel : public DuktronFel {
 public:
  using DuktronFel::DuktronFel;
};

}  // namespace duktron
