/*
 * Formats a date as zero-padded year-month-day and reads today's local date, turning struct tm's
 * year and month offsets into calendar numbers.
 */
#include "data/klocka.h"

#include <cstdio>
#include <ctime>

namespace duktron {

std::string IsoDatum(const Datum& d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.ar, d.manad, d.dag);
  return buf;
}

Datum Systemklocka::Idag() const {
  const std::time_t nu = std::time(nullptr);
  std::tm lokal{};
  localtime_r(&nu, &lokal);
  return {lokal.tm_year + 1900, lokal.tm_mon + 1, lokal.tm_mday};
}

}  // namespace duktron
