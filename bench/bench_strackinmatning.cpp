// The section editor on a project of 1000 sections, through the real page in
// an offscreen window: PageDown with an edit pending (store, load, repaint)
// and "Ny Sträcka" (store, append a blank section, repaint). Both should stay
// well inside one 16 ms frame.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_strackinmatning
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "data/filer.h"
#include "natgenerator.h"
#include "ui/dialoger.h"
#include "ui/strackinmatning.h"
#include "ui/tform1.h"

using namespace duktron;

namespace {

// Answers every question with Yes and shows nothing; counts what it was told,
// so that a measure that ran into a message is seen.
class TystaDialoger : public ui::Dialoger {
 public:
  int meddelanden = 0;
  void Pip() override {}
  ui::Svar Meddela(ui::Ikon, const QString& text, ui::Knappar knappar) override {
    if (knappar != ui::Knappar::OK) return ui::Svar::Ja;
    ++meddelanden;
    std::fprintf(stderr, "meddelande: %s\n", qPrintable(text));
    return ui::Svar::Ja;
  }
  std::optional<QString> ValjOppnaFil(const ui::Filfraga&) override { return std::nullopt; }
  std::optional<QString> ValjSparaFil(const ui::Filfraga&) override { return std::nullopt; }
  std::optional<QString> ValjKatalog(const QString&, const QString&) override { return std::nullopt; }
  bool ValjSkrivare(QPrinter&, const QString&) override { return false; }
  bool OppnaDokument(const QString&, std::function<void()>) override { return false; }
  bool StartaProgram(const QString&) override { return false; }
  int KorModal(QDialog&) override { return 0; }
};

// A window on the section page of a project of `n` sections.
struct Fonster {
  QTemporaryDir program;
  QTemporaryDir projekt;
  TystaDialoger dialoger;
  std::unique_ptr<ui::TForm1> f;
  ui::StrackInmatningSida* sida = nullptr;

  explicit Fonster(int n) {
    const QString bas = projekt.filePath(QStringLiteral("tusen"));
    const Projekt p{ui::Sokvag(bas)};
    Allmanpost a = StandardAllman();
    a.SystemTyp = 'T';
    SkrivAllman(p.Allman(), a);
    Sektionsfil s = bench::GenereraNat(n, false, bench::Ordning::Flodesordning, 4711u);
    SkrivSektionsfil(p.Sektioner(), s);
    ui::Startval val;
    val.programKatalog = program.path();
    val.argument = {bas};
    f = std::make_unique<ui::TForm1>(val, dialoger);
    f->resize(1100, 720);
    f->show();
    f->PageControl1->setCurrentIndex(ui::TForm1::StrackInmatning);
    QApplication::processEvents();
    sida = f->Strack();
  }
};

void PageDown(benchmark::State& st) {
  Fonster w(1000);
  int varv = 0;
  for (auto _ : st) {
    // An edit pending, so that every step stores before it loads.
    if (w.f->Tillstand().AktStracka <= 1) {
      st.PauseTiming();
      w.f->Tillstand().AktStracka = 1000;
      w.sida->LaesFraanStrackFil();
      w.sida->Uppfriska();
      st.ResumeTiming();
    }
    w.sida->Langd->setText(QString::number(10 + varv % 7));
    w.sida->BlaeddraDownClick();
    // What the window repaints after the step: the fields that changed.
    QApplication::processEvents();
    ++varv;
  }
  if (w.dialoger.meddelanden > 0) st.SkipWithError("meddelanden under mätningen");
  st.counters["sektioner"] = w.f->Tillstand().SistaStracka;
}

void NySektion(benchmark::State& st) {
  Fonster w(999);
  int varv = 0;
  for (auto _ : st) {
    // The last section complete and edited: it is stored, a blank one added.
    w.sida->StartNr->setText(QStringLiteral("N%1").arg(varv));
    w.sida->SlutNr->setText(QStringLiteral("M%1").arg(varv));
    w.sida->NyStrackaClick();
    QApplication::processEvents();
    st.PauseTiming();
    // Back to 999 sections for the next round.
    w.sida->RaderaButtonClick();
    st.ResumeTiming();
    ++varv;
  }
  if (w.dialoger.meddelanden > 0) st.SkipWithError("meddelanden under mätningen");
}

// The I/O floor under both: the section file of 1000 sections read and
// replaced in one safe step (written beside, synced, renamed), as every store
// does. What the editor adds is the rest.
void Golv(benchmark::State& st) {
  Fonster w(1000);
  const fs::path fil = w.f->Tillstand().Projektet().Sektioner();
  for (auto _ : st) SkrivAtomiskt(fil, LasBytes(fil));
}

// The parts of a step, one by one.
void Lagra(benchmark::State& st) {
  Fonster w(1000);
  int varv = 0;
  for (auto _ : st) {
    w.sida->Langd->setText(QString::number(10 + varv++ % 7));
    w.sida->SparaTillStrackFil();
  }
}

void Ladda(benchmark::State& st) {
  Fonster w(1000);
  int varv = 0;
  for (auto _ : st) {
    w.f->Tillstand().AktStracka = 1 + varv++ % 1000;
    w.sida->LaesFraanStrackFil();
    w.sida->Uppfriska();
  }
}

// The whole window painted anew, for scale.
void Rita(benchmark::State& st) {
  Fonster w(1000);
  for (auto _ : st) w.f->repaint();
}

}  // namespace

BENCHMARK(Lagra)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(Ladda)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(Rita)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(Golv)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(PageDown)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(NySektion)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
