// The whole program in the test's own process, with its host and a user at its windows.
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "apps/ixzoner/dispview.h"
#include "apps/ixzoner/ixstrings.h"
#include "apps/ixzoner/zone_fixture.h"
#include "apps/ixzoner/zoner.h"
#include "lib/zoner/hosted_app.h"
#include "platform/display/tiff_writer.h"
#include "platform/os/profile.h"
#include "tests/support/tree.h"
#include "tests/support/widgets.h"

namespace tarnel::test {

class AppTest : public ZoneTest, public HostedApp<CZonerApp> {
 protected:
  using Display = display::ZEPHDisplay;

  AppTest() {
    PutFile("C:\\TARNEL\\vlxmsg.txt", GetFile(SourcePath("sample/data/vlxmsg.txt")));
    PutScan(kSample, 3);
  }

  // The pages are smaller than the viewer, so that the mouse can hit every pixel.
  static void PutScan(const std::string& path, size_t pageCount) {
    QImage page(400, 500, QImage::Format_Mono);
    page.fill(0);
    PutFile(path, "");
    EXPECT_TRUE(display::WriteTiff(path, std::vector(pageCount, page)));
  }

  void AddBatch() { test::AddBatch(database, classId); }

  // Answers whether the main window has opened.
  bool Start(const char* mode = "") { return StartWith(os::Format("-C:%X %s", classId, mode)); }

  Display& display() { return *form().findChild<Display*>(); }
  int Rects() { return display().Get(Display::kNumRects); }

  // "page/pages zone/zones", as the form shows them.
  QString Status() {
    const auto text = [this](const char* name) { return Find<QLabel>(form(), name)->text(); };
    return text("currentPage") + "/" + text("totalPages") + " " + text("currentZone") + "/" +
           text("totalZones");
  }

  void Spin(const char* spin, const char* arrow) { Click(Find(*Find(form(), spin), arrow)); }

  void Browse(const QString& path) {
    PickFile([&] { Click(Find(form(), "browseSampleButton")); }, path);
  }

  // Picks `path` in the file dialog that `open` brings up.
  static void PickFile(const std::function<void()>& open, const QString& path) {
    RunModal(open, [&](QDialog& dialog) {
      Find<QLineEdit>(dialog, "fileNameEdit")->setText(path);
      dialog.accept();
    });
  }

  // The mouse on the page, in image pixels.
  static QPoint Inside(int zone) { return {RectOf(zone).left + 100, RectOf(zone).top + 30}; }
  void ClickAt(QPoint pixel) { Drag(pixel, pixel); }
  void Drag(QPoint from, QPoint to) {
    QTest::mousePress(display().viewport(), Qt::LeftButton, {}, display().ToViewport(from));
    QTest::mouseRelease(display().viewport(), Qt::LeftButton, {}, display().ToViewport(to));
  }
  void MoveZone(int zone) { Drag(Inside(zone), Inside(zone) + QPoint(50, 0)); }

  // These three play `script` on the Zone dialog.
  ModalEnd Draw(int zone, const ModalScript& script) {
    const ZoneRect rect = RectOf(zone);
    return RunModal([&] { Drag({rect.left, rect.top}, {rect.right, rect.bottom}); }, script);
  }
  ModalEnd Edit(int zone, const ModalScript& script) {
    const QPoint position = display().ToViewport(Inside(zone));
    return RunModal([&] { QTest::mouseDClick(display().viewport(), Qt::LeftButton, {}, position); },
                    script);
  }
  ModalEnd PickPoint(QPoint pixel, const ModalScript& script) {
    return RunModal([&] { ClickAt(pixel); }, script);
  }

  static void ChooseUse(QDialog& dialog, const QString& type, const QString& field) {
    Choose(Control<QComboBox>(dialog, "Zone Type:"), type);
    Choose(Control<QComboBox>(dialog, "Associate Zone with:"), field);
  }
  static ModalScript Use(const QString& type, const QString& field, const QString& button = "OK") {
    return [=](QDialog& dialog) {
      ChooseUse(dialog, type, field);
      Click(dialog, button);
    };
  }
  static ModalScript Push(const QString& button) {
    return [=](QDialog& dialog) { Click(dialog, button); };
  }

  // Expects that the boxes since the last call begin with these texts.
  void ExpectBoxes(const Texts& beginnings, SourceLine where = SourceLine::Here()) {
    std::vector<::testing::Matcher<std::string>> matchers;
    for (const std::string& text : beginnings) matchers.push_back(::testing::StartsWith(text));
    EXPECT_THAT(boxes.TakeTexts(), ::testing::ElementsAreArray(matchers)) << "line " << where.line;
  }
};

}  // namespace tarnel::test
