/*
 * Answers the program's dialog requests from queues filled in advance and records each request, so
 * a run can be driven and checked without anyone at the screen. Each question takes the front of
 * its queue. An empty queue counts in oforutsedda and gets a refusing default. Pip sets
 * pipVantar_, which the next message stores with itself; messages, file questions and modal
 * dialogs clear it, so a check can tell whether a message came right after a beep.
 */
#include "ui/skriptadedialoger.h"

#include <QDialog>

namespace duktron::ui {

std::vector<QString> SkriptadeDialoger::Texter() const {
  std::vector<QString> ut;
  for (const auto& m : meddelanden) ut.push_back(m.text);
  return ut;
}

void SkriptadeDialoger::Glom() {
  meddelanden.clear();
  filfragor.clear();
  startadeProgram.clear();
  oppnadeDokument.clear();
  modalaDialoger.clear();
  pip = 0;
  oforutsedda = 0;
  pipVantar_ = false;
}

void SkriptadeDialoger::Pip() {
  ++pip;
  pipVantar_ = true;
}

Svar SkriptadeDialoger::Meddela(Ikon ikon, const QString& text, Knappar knappar) {
  Svar svar = Svar::OK;
  // A message with only an OK button needs no answer and takes nothing from the answer queue.
  if (knappar != Knappar::OK) {
    if (svar_.empty()) {
      ++oforutsedda;
      // With no scripted answer the refusing button is assumed: Nej for yes/no questions, Avbryt
      // for the other button sets.
      svar = knappar == Knappar::JaNej ? Svar::Nej : Svar::Avbryt;
    } else {
      svar = svar_.front();
      svar_.pop_front();
    }
  }
  meddelanden.push_back({ikon, text, knappar, pipVantar_, svar});
  pipVantar_ = false;
  return svar;
}

std::optional<QString> SkriptadeDialoger::NastaFil(Filtyp typ, const Filfraga& fraga) {
  filfragor.push_back({typ, fraga});
  pipVantar_ = false;
  if (filer_.empty()) {
    ++oforutsedda;
    return std::nullopt;
  }
  const Filsvar svar = filer_.front();
  filer_.pop_front();
  // A queued answer with vald false plays a cancelled dialog: it returns nullopt like an empty
  // queue, but does not count as unforeseen.
  if (!svar.vald) return std::nullopt;
  return svar.fil;
}

std::optional<QString> SkriptadeDialoger::ValjOppnaFil(const Filfraga& fraga) {
  return NastaFil(Filtyp::Oppna, fraga);
}

std::optional<QString> SkriptadeDialoger::ValjSparaFil(const Filfraga& fraga) {
  return NastaFil(Filtyp::Spara, fraga);
}

std::optional<QString> SkriptadeDialoger::ValjKatalog(const QString& titel, const QString& start) {
  Filfraga fraga;
  fraga.titel = titel;
  fraga.katalog = start;
  return NastaFil(Filtyp::Katalog, fraga);
}

bool SkriptadeDialoger::ValjSkrivare(QPrinter&) {
  if (skrivare_.empty()) {
    ++oforutsedda;
    return false;
  }
  const bool vald = skrivare_.front();
  skrivare_.pop_front();
  return vald;
}

bool SkriptadeDialoger::OppnaDokument(const QString& fil) {
  oppnadeDokument.push_back(fil);
  // OppnaDokument and StartaProgram draw from the same starter_ queue, so their answers are used
  // up in call order across both methods.
  if (starter_.empty()) {
    ++oforutsedda;
    return false;
  }
  const bool ok = starter_.front();
  starter_.pop_front();
  return ok;
}

bool SkriptadeDialoger::StartaProgram(const QString& program) {
  startadeProgram.push_back(program);
  // Shares starter_ with OppnaDokument: an answer queued for one can be taken by the other,
  // depending on which is called first.
  if (starter_.empty()) {
    ++oforutsedda;
    return false;
  }
  const bool ok = starter_.front();
  starter_.pop_front();
  return ok;
}

int SkriptadeDialoger::KorModal(QDialog& dialog) {
  modalaDialoger.push_back(dialog.windowTitle());
  pipVantar_ = false;
  if (dialoger_.empty()) {
    ++oforutsedda;
    return QDialog::Rejected;
  }
  auto gor = std::move(dialoger_.front());
  dialoger_.pop_front();
  // The queued action receives the real dialog, and whatever it returns is passed on as the
  // dialog's result.
  return gor(dialog);
}

}  // namespace duktron::ui
