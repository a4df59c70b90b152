#pragma once
// A Dialoger for the window tests (the programs never link it): it records every message, file question and start
// request, and answers from queues filled beforehand. A question that finds
// its queue empty gets the cautious answer (No, Cancel, false) and is counted
// as unexpected, so a test can tell that the window asked more than it thought.
#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "ui/dialoger.h"

namespace duktron::test {

using ui::Dialoger;
using ui::Filfraga;
using ui::Ikon;
using ui::Knappar;
using ui::Svar;

class SkriptadeDialoger : public Dialoger {
 public:
  struct Meddelande {
    Ikon ikon;
    QString text;
    Knappar knappar;
    bool pip;  // the standard beep came right before it
    Svar svar;
  };
  enum class Filtyp { Oppna, Spara, Katalog };
  struct Filfragan {
    Filtyp typ;
    Filfraga fraga;
  };

  // Answers, in the order the questions will come.
  void Svara(Svar svar) { svar_.push_back(svar); }
  void ValjFil(const QString& fil) { filer_.push_back({true, fil}); }
  void AvbrytFilval() { filer_.push_back({false, QString()}); }
  void StartLyckas(bool lyckas) { starter_.push_back(lyckas); }
  void SkrivareValjs(bool vald) { skrivare_.push_back(vald); }
  // What to do with the next modal dialog; returns its result code.
  void HanteraDialog(std::function<int(QDialog&)> gor) { dialoger_.push_back(std::move(gor)); }

  // What was asked.
  std::vector<Meddelande> meddelanden;
  std::vector<Filfragan> filfragor;
  std::vector<QString> startadeProgram;
  std::vector<QString> oppnadeDokument;
  std::function<void()> dokumentMisslyckat;  // what the last opening runs when no program took it
  std::vector<QString> modalaDialoger;  // window titles
  std::vector<QString> skrivarfiler;    // the files the printer choices offered
  int pip = 0;
  int oforutsedda = 0;

  // Texts of the messages, in order.
  std::vector<QString> Texter() const;
  // Forgets everything recorded (not the queued answers).
  void Glom();
  // Answers still queued.
  std::size_t Kvar() const {
    return svar_.size() + filer_.size() + starter_.size() + skrivare_.size() + dialoger_.size();
  }

  void Pip() override;
  Svar Meddela(Ikon ikon, const QString& text, Knappar knappar) override;
  std::optional<QString> ValjOppnaFil(const Filfraga& fraga) override;
  std::optional<QString> ValjSparaFil(const Filfraga& fraga) override;
  std::optional<QString> ValjKatalog(const QString& titel, const QString& start) override;
  bool ValjSkrivare(QPrinter& skrivare, const QString& pdfFil) override;
  bool OppnaDokument(const QString& fil, std::function<void()> omMisslyckat) override;
  bool StartaProgram(const QString& program) override;
  int KorModal(QDialog& dialog) override;

 private:
  std::optional<QString> NastaFil(Filtyp typ, const Filfraga& fraga);

  // The next queued answer; an empty queue counts as an unexpected question.
  template <class T>
  std::optional<T> Nasta(std::deque<T>& ko) {
    if (ko.empty()) {
      ++oforutsedda;
      return std::nullopt;
    }
    T svar = std::move(ko.front());
    ko.pop_front();
    return svar;
  }

  bool pipVantar_ = false;
  std::deque<Svar> svar_;
  struct Filsvar {
    bool vald;
    QString fil;
  };
  std::deque<Filsvar> filer_;
  std::deque<bool> starter_;
  std::deque<bool> skrivare_;
  std::deque<std::function<int(QDialog&)>> dialoger_;
};

}  // namespace duktron::test
