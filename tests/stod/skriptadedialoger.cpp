/*
 * Implements the scripted dialogs: each question is recorded in the public lists, then answered by
 * popping its queue through Nasta, which counts an empty queue as unexpected. Pip sets a flag that
 * the next message records as its beep; file questions and modal dialogs clear it. Glom clears
 * records and counters but keeps queued answers.
 */
#include "stod/skriptadedialoger.h"

#include <QDialog>

namespace duktron::test {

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
  skrivarfiler.clear();
  pip = 0;
  oforutsedda = 0;
  pipVantar_ = false;
}

void SkriptadeDialoger::Pip() {
  ++pip;
  pipVantar_ = true;
}

Svar SkriptadeDialoger::Meddela(Ikon ikon, const QString& text, Knappar knappar) {
  // A plain OK message takes no queued answer and never counts as unexpected; other buttons fall
  // back to No for JaNej, else Cancel.
  Svar svar = Svar::OK;
  if (knappar != Knappar::OK)
    svar = Nasta(svar_).value_or(knappar == Knappar::JaNej ? Svar::Nej : Svar::Avbryt);
  meddelanden.push_back({ikon, text, knappar, pipVantar_, svar});
  // The beep belongs only to the message right after it.
  pipVantar_ = false;
  return svar;
}

std::optional<QString> SkriptadeDialoger::NastaFil(Filtyp typ, const Filfraga& fraga) {
  filfragor.push_back({typ, fraga});
  pipVantar_ = false;
  const auto svar = Nasta(filer_);
  // A cancelled choice and an empty queue both give no file.
  if (!svar || !svar->vald) return std::nullopt;
  return svar->fil;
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

bool SkriptadeDialoger::ValjSkrivare(QPrinter&, const QString& pdfFil) {
  skrivarfiler.push_back(pdfFil);
  return Nasta(skrivare_).value_or(false);
}

bool SkriptadeDialoger::OppnaDokument(const QString& fil, std::function<void()> omMisslyckat) {
  oppnadeDokument.push_back(fil);
  dokumentMisslyckat = std::move(omMisslyckat);
  // Shares the start queue with StartaProgram, so their answers follow call order.
  return Nasta(starter_).value_or(false);
}

bool SkriptadeDialoger::StartaProgram(const QString& program) {
  startadeProgram.push_back(program);
  return Nasta(starter_).value_or(false);
}

int SkriptadeDialoger::KorModal(QDialog& dialog) {
  modalaDialoger.push_back(dialog.windowTitle());
  pipVantar_ = false;
  const auto gor = Nasta(dialoger_);
  // Without a queued handler the dialog is never shown and counts as rejected.
  return gor ? (*gor)(dialog) : QDialog::Rejected;
}

}  // namespace duktron::test
