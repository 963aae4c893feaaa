// ixzoner's viewer on a letter page at 300 dpi in G4, on a real X server.
#include <chrono>
#include <functional>
#include <thread>

#include <QApplication>
#include <QScreen>

#include "bench/bare_viewer.h"
#include "bench/ratio.h"
#include "platform/display/tiff_document.h"
#include "platform/display/tiff_writer.h"
#include "platform/display/zeph_display.h"
#include "platform/os/file_system.h"
#include "platform/os/path.h"
#include "platform/os/text.h"
#include "tests/support/sample.h"
#include "tests/support/screen.h"
#include "tests/support/tree.h"

namespace tarnel::bench {
namespace {

using display::ZEPHDisplay;
using test::SampleInstallation;
using Command = std::vector<std::string>;

constexpr const char* kOnePage = "C:\\TARNEL\\SAMPLES\\ONE.TIF";
constexpr const char* kManyPages = "C:\\TARNEL\\SAMPLES\\MANY.TIF";
constexpr int kManyPageCount = 500;

QRect Place() { return ViewerPlace(QApplication::primaryScreen()->geometry()); }

// A line down the middle of the viewer. We look at the screen itself, so that both programs are
// judged alike and neither has to tell.
QImage MiddleLine() {
  const QRect place = Place();
  return QApplication::primaryScreen()
      ->grabWindow(0, place.center().x(), 0, 1, place.height())
      .toImage();
}

// On a page the line crosses much paper and some of the form's black bars.
bool PageIsShown() {
  const QImage line = MiddleLine();
  int paper = 0;
  int strokes = 0;
  for (int y = 1; y < line.height(); ++y) {
    const bool white = qGray(line.pixel(0, y)) == 255;
    paper += white ? 1 : 0;
    strokes += white && qGray(line.pixel(0, y - 1)) < 255 ? 1 : 0;
  }
  constexpr int kLeastStrokes = 10;
  return paper > line.height() / 2 && strokes >= kLeastStrokes;
}

// Polls more finely than test::WaitUntil, since the waiting is what is measured.
bool Await(benchmark::State& state, const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + test::kPatience;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) {
      state.SkipWithError("the screen did not change as expected");
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

double PeakMemory(const test::Process& process) {
  constexpr std::string_view kKey = "VmHWM:";
  std::string status;
  os::ReadFile(os::Format("/proc/%d/status", process.pid()), status);
  return std::stod(status.substr(status.find(kKey) + kKey.size())) * 1024;
}

bool Stop(benchmark::State& state, std::optional<test::Process>& program) {
  program.reset();
  test::StopLockManager();  // Starting it is part of the next start.
  return Await(state, std::not_fn(PageIsShown));
}

// The time from the start of `command` to its page on the screen, or its memory by then.
Body Start(Command command, bool memory = false) {
  return [command = std::move(command), memory](benchmark::State& state) {
    for ([[maybe_unused]] auto iteration : state) {
      std::optional program = test::Process::Start(command);
      if (!Await(state, PageIsShown)) return;
      state.PauseTiming();
      if (memory) state.counters[kBytes] = PeakMemory(*program);
      if (!Stop(state, program)) return;
      state.ResumeTiming();
    }
  };
}

// Makes `pages` the sample file of the class Orders first.
Body MemoryWith(const char* pages, const Command& command) {
  return [pages, start = Start(command, /*memory=*/true)](benchmark::State& state) {
    std::string content;
    os::ReadFile(pages, content);
    os::ReplaceFile(SampleInstallation::kOrderPages, os::TextBytes(content));
    start(state);
  };
}

// From a key press on the page spin to the other page on the screen, with its zones read from the
// database. The start of the tool that presses the key counts against us.
Body TurnPagesByKey(const test::Screen& screen, Command command) {
  return [&screen, command = std::move(command)](benchmark::State& state) {
    std::optional program = test::Process::Start(command);
    if (!Await(state, PageIsShown)) return;
    screen.WaitFor("OCR Index and Zoning Setup").Keys("Tab Tab");
    bool up = true;
    for ([[maybe_unused]] auto iteration : state) {
      const QImage before = MiddleLine();
      test::Process key =
          test::Process::Start({"xdotool", "key", "--delay", "0", up ? "Up" : "Down"});
      if (!Await(state, [&] { return MiddleLine() != before && PageIsShown(); })) return;
      state.PauseTiming();
      key.Wait();
      up = !up;
      state.ResumeTiming();
    }
    Stop(state, program);
  };
}

// The control alone turns through the long file, where finding a page costs something too.
int NextPage(int page) {
  constexpr int kStride = 37;
  return (page + kStride) % kManyPageCount;
}

void TurnManyPages(benchmark::State& state) {
  ZEPHDisplay display;
  display.resize(Place().size());
  QImage window(display.size(), QImage::Format_RGB32);
  bool ok = display.Set(ZEPHDisplay::kScaleToGrey, 1) &&
            display.Set(ZEPHDisplay::kDocName, kManyPages) &&
            display.Set(ZEPHDisplay::kAction, ZEPHDisplay::kActionOpen);
  int page = 0;
  for ([[maybe_unused]] auto iteration : state) {
    page = NextPage(page);
    ok = ok && display.Set(ZEPHDisplay::kPageNo, page + 1) &&
         display.Set(ZEPHDisplay::kAction, ZEPHDisplay::kActionShowPage);
    display.render(&window);
  }
  if (!ok) state.SkipWithError("a page was not shown");
}

// The first `pages` pages of the file, in turns.
Body ReadAndScalePages(const char* file, int pages) {
  return [=](benchmark::State& state) {
    QImageReader reader(QString::fromStdString(os::NativePath(file)));
    int page = 0;
    for ([[maybe_unused]] auto iteration : state) {
      if (!reader.jumpToImage(page++ % pages) || ReadAndScale(reader, Place().size()).isNull()) {
        return state.SkipWithError("the page was not read");
      }
    }
  };
}

bool WriteDocuments() {
  std::optional<display::TiffDocument> invoice =
      display::TiffDocument::Open(SampleInstallation::kInvoicePages);
  const std::optional<display::Page> page = invoice ? invoice->ReadPage(1) : std::nullopt;
  return page && display::WriteTiff(kOnePage, std::vector(1, page->image)) &&
         display::WriteTiff(kManyPages, std::vector(kManyPageCount, page->image));
}

int Run(int argc, char** argv) {
  const test::TempRoot root;
  const SampleInstallation sample;
  const test::Screen screen;
  const QApplication application(argc, argv);
  if (!WriteDocuments()) return 1;

  const auto ixzoner = [&](const char* docClass) {
    return Command{test::BuildPath("bin/ixzoner"), sample.ClassSwitch(docClass), "-UPDATE"};
  };
  const Command bare{test::BuildPath("bench/bare_viewer"),
                     os::NativePath(SampleInstallation::kClaimPages)};
  return MeasureRatios({
      {"ixzoner: start to first page / a bare Qt viewer", 1.5, Start(ixzoner("Claims")),
       Start(bare)},
      {"ixzoner: page turn / that viewer's read and scale", 1.0,
       TurnPagesByKey(screen, ixzoner("Claims")),
       ReadAndScalePages(SampleInstallation::kClaimPages, 2)},
      {"display control: page turn in 500 pages / the same", 1.0, TurnManyPages,
       ReadAndScalePages(kOnePage, 1)},
      {"ixzoner: memory with 500 pages / with one", 1.1, MemoryWith(kManyPages, ixzoner("Orders")),
       MemoryWith(kOnePage, ixzoner("Orders"))},
  });
}

}  // namespace
}  // namespace tarnel::bench

int main(int argc, char** argv) { return tarnel::bench::Run(argc, argv); }
