#pragma once
// Today's date, behind a small interface so that tests can fix it: new
// projects and printed reports carry dates.
#include <string>

namespace duktron {

struct Datum {
  int ar = 0;
  int manad = 0;  // 1..12
  int dag = 0;    // 1..31
  bool operator==(const Datum&) const = default;
};

// "2024-03-01": the standard Swedish short form, ten characters.
std::string IsoDatum(const Datum& d);

class Klocka {
 public:
  virtual ~Klocka() = default;
  virtual Datum Idag() const = 0;
  // Today as a date field holds it (at most ten characters). The window
  // program overrides it with the system's short date form.
  virtual std::string IdagText() const { return IsoDatum(Idag()); }
};

// The computer's local date.
class Systemklocka : public Klocka {
 public:
  Datum Idag() const override;
};

// Always the same day.
class FastKlocka : public Klocka {
 public:
  explicit FastKlocka(Datum d) : dag_(d) {}
  Datum Idag() const override { return dag_; }

 private:
  Datum dag_;
};

}  // namespace duktron
