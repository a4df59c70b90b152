// The review page of a 1000-section network through the real widgets,
// offscreen: filling the grid for each listing, and switching to the page,
// each until the grid is painted. Also the calculation page's "&Beräkna" and
// "&Anpassa flöde" as the designer presses them. The schematic: from the
// grid to the drawing painted (files read, model, layout, texts measured,
// first paint), the layout alone, and a zoom step on the drawing fitted and
// at full size.
//
//   build/bench/bench_granska [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "actions/berakning.h"
#include "calc/calcl.h"
#include "calc/natschema.h"
#include "reports/qt/qtcanvas.h"
#include "reports/schema.h"
#include "check/kontroll.h"
#include "data/filer.h"
#include "natgenerator.h"
#include "ui/dialoger.h"
#include "ui/granska.h"
#include "ui/kalkyl.h"
#include "ui/schemavy.h"
#include "ui/tform1.h"
#include "ui/tillstand.h"

using namespace duktron;
namespace fs = std::filesystem;

namespace {

// Nobody to answer: every question gets the cautious answer.
class IngenDialog : public ui::Dialoger {
 public:
  void Pip() override {}
  ui::Svar Meddela(ui::Ikon, const QString& text, ui::Knappar) override {
    std::fprintf(stderr, "meddelande: %s\n", qPrintable(text));
    return ui::Svar::Nej;
  }
  std::optional<QString> ValjOppnaFil(const ui::Filfraga&) override { return std::nullopt; }
  std::optional<QString> ValjSparaFil(const ui::Filfraga&) override { return std::nullopt; }
  std::optional<QString> ValjKatalog(const QString&, const QString&) override { return std::nullopt; }
  bool ValjSkrivare(QPrinter&, const QString&) override { return false; }
  bool OppnaDokument(const QString&, std::function<void()>) override { return false; }
  bool StartaProgram(const QString&) override { return false; }
  int KorModal(QDialog&) override { return 0; }
};

struct Miljo {
  fs::path mapp;
  Projekt projekt;
  IngenDialog dialoger;
  std::unique_ptr<ui::TForm1> fonster;
};
Miljo* g_miljo = nullptr;

ui::GranskaSida& Sidan() { return *g_miljo->fonster->Gransk(); }

// What the designer waits for: the grid painted.
void Mala() { g_miljo->fonster->repaint(); }

void Listning(benchmark::State& state, QRadioButton* knapp, bool dimVag) {
  ui::GranskaSida& g = Sidan();
  g.DimWayCheckBox->setChecked(dimVag);
  g_miljo->fonster->Tillstand().DimVagVald = dimVag;
  for (auto _ : state) {
    knapp->click();
    Mala();
  }
  state.counters["rader"] = g.Modell->Rader();
}

void Resultat(benchmark::State& state) { Listning(state, Sidan().ResultListButton, false); }
void Indata(benchmark::State& state) { Listning(state, Sidan().IndatListButton, false); }
void DimVag(benchmark::State& state) { Listning(state, Sidan().ResultListButton, true); }

// From the calculation page to the review page, by the tab.
void Sidbyte(benchmark::State& state) {
  QTabWidget* flikar = g_miljo->fonster->PageControl1;
  Sidan().ResultListButton->setChecked(true);
  Sidan().DimWayCheckBox->setChecked(false);
  g_miljo->fonster->Tillstand().DimVagVald = false;
  for (auto _ : state) {
    state.PauseTiming();
    flikar->setCurrentIndex(ui::TForm1::Kalkyl);
    Mala();
    state.ResumeTiming();
    flikar->setCurrentIndex(ui::TForm1::Granska);
    Mala();
  }
  state.counters["rader"] = Sidan().Modell->Rader();
}

// "&Beräkna" on the calculation page: check, calculation, material list.
void Berakna(benchmark::State& state) {
  QTabWidget* flikar = g_miljo->fonster->PageControl1;
  flikar->setCurrentIndex(ui::TForm1::Kalkyl);
  ui::KalkylSida* k = g_miljo->fonster->Kalk();
  for (auto _ : state) {
    k->Beraekna->click();
    Mala();
  }
}

// "&Anpassa flöde" with the default limit of 20 iterations.
void Anpassa(benchmark::State& state) {
  QTabWidget* flikar = g_miljo->fonster->PageControl1;
  flikar->setCurrentIndex(ui::TForm1::Kalkyl);
  ui::KalkylSida* k = g_miljo->fonster->Kalk();
  k->Beraekna->click();
  if (!k->RealFlowButton->isEnabled()) {
    state.SkipWithError("nätet behöver ingen anpassning");
    return;
  }
  for (auto _ : state) {
    k->RealFlowButton->click();
    Mala();
  }
  state.counters["iterationer"] = k->Iteration->text().toInt();
}

// "Schema" pressed on the review page until the drawing is painted.
void SchemaVisa(benchmark::State& state) {
  ui::GranskaSida& g = Sidan();
  for (auto _ : state) {
    state.PauseTiming();
    if (g.SchemaButton->isChecked()) g.SchemaButton->click();
    g.Schema->Tom();  // a new drawing: fitted anew
    Mala();
    state.ResumeTiming();
    g.SchemaButton->click();
    Mala();
  }
  state.counters["sträckor"] = static_cast<double>(g.Schema->Yta->Natet().sektioner.size());
  state.counters["rader"] = g.Schema->Yta->Natet().rader;
}

// The layout alone, from the section file in memory: the model with its
// rows and bands, then the picture with its texts measured on screen.
void SchemaLayout(benchmark::State& state) {
  const Sektionsfil s = LasSektionsfil(g_miljo->projekt.Sektioner());
  const Allmanpost a = LasAllman(g_miljo->projekt.Allman());
  QWidget yta;
  rapport::QtCanvas matt(yta);
  matt.SattTypsnitt(rapport::kTypsnitt, 9);
  for (auto _ : state) {
    const Natschema n = ByggNatschema(s, a, {});
    benchmark::DoNotOptimize(rapport::BildAvSchema(n, matt, false));
  }
}

// One zoom step in and one out, each painted; at the fitted zoom (no texts
// are readable, lines only) and at full size (the part in sight with texts).
void SchemaZoom(benchmark::State& state) {
  ui::GranskaSida& g = Sidan();
  if (!g.SchemaButton->isChecked()) g.SchemaButton->click();
  ui::SchemaYta* yta = g.Schema->Yta;
  yta->Anpassa();
  if (state.range(0) == 1) yta->Centrera(yta->Natet().sektioner[yta->Natet().sektioner.size() / 2].index);
  Mala();
  for (auto _ : state) {
    yta->ZoomaIn();
    yta->viewport()->repaint();
    yta->ZoomaUt();
    yta->viewport()->repaint();
  }
  state.counters["skala"] = yta->Skala();
  state.SetItemsProcessed(2 * state.iterations());  // steps: the time per step is half
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qargc = 1;
  QApplication app(qargc, argv);

  Miljo m;
  m.mapp = fs::temp_directory_path() / ("duktron-bench-granska-" + std::to_string(::getpid()));
  fs::create_directories(m.mapp);
  m.projekt = Projekt{m.mapp / "stort"};
  Allmanpost a = StandardAllman();
  a.SystemTyp = 'T';
  SkrivAllman(m.projekt.Allman(), a);
  SkrivSektionsfil(m.projekt.Sektioner(), bench::GenereraNat(1000, false, bench::Ordning::Slumpad, 7));
  KontrolleraIndata(m.projekt);
  if (fs::exists(m.projekt.Felfil())) {
    std::fprintf(stderr, "nätet har fel\n");
    return 1;
  }
  BeraknaNat(m.projekt, Natslag::Dimensionerat);

  ui::Startval val;
  val.programKatalog = QString::fromStdString(m.mapp.string());
  val.anvandarfil = QString::fromStdString((m.mapp / "Custom.kui").string());
  val.argument = {QString::fromStdString(m.projekt.FilBas.string())};
  m.fonster = std::make_unique<ui::TForm1>(val, m.dialoger);
  m.fonster->resize(1000, 700);
  m.fonster->show();
  QApplication::processEvents();
  g_miljo = &m;
  m.fonster->PageControl1->setCurrentIndex(ui::TForm1::Granska);
  QApplication::processEvents();

  benchmark::RegisterBenchmark("rutnät/resultat", Resultat)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("rutnät/indata", Indata)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("rutnät/dimensionerande väg", DimVag)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("sidbyte/till granskning", Sidbyte)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("beräkning/beräkna", Berakna)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("beräkning/anpassa flöde", Anpassa)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("schema/visa", SchemaVisa)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("schema/layout", SchemaLayout)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("schema/zoomsteg", SchemaZoom)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  m.fonster.reset();
  std::error_code fel;
  fs::remove_all(m.mapp, fel);
  return 0;
}
