#include "apps/vilinker/settings_form.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWheelEvent>

#include "apps/vilinker/linker_fixture.h"
#include "platform/os/file_system.h"
#include "tests/support/window_checks.h"

namespace tarnel::vilinker {
namespace {

using namespace std::chrono_literals;
using os::BoxAnswer;
using release::ReleaseSetup;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

enum Tab { kIndexClass, kStorage, kFolders, kRouting, kTiming };
constexpr const char* kBinder = "Binder; 100%, old";
constexpr const char* kYear = "Year, fiscal; %2C";

class SettingsFormTest : public LinkerTest {
 protected:
  SettingsFormTest() {
    session.classIni = classIni;
    session.outcome = HOSTCODE_NOT_ADDED;
    EXPECT_EQ(session.RSetup1.OpenDocClass(test::kDatabaseDirectory, "LINKER", docClass.id), kOk);
    EXPECT_EQ(session.RSetup1.Logon("MAIN", "ADMIN", "secret"), kOk);
  }

  void Open(const std::optional<ReleaseSetup>& stored = {}) {
    if (stored) {
      ASSERT_EQ(records.Save(*stored), kOk);
    }
    form.emplace(session);
    ASSERT_EQ(form->FormLoad(), kOk);
    test::Show(*form);
  }

  template <typename T = QWidget>
  T* Find(const QString& name) {
    return test::Find<T>(*form, name);
  }
  void Turn(Tab tab) { Find<QTabWidget>("SSTab1")->setCurrentIndex(tab); }
  void Click(const QString& name) { test::Click(Find(name)); }
  void Choose(const QString& combo, const QString& text) {
    test::Choose(Find<QComboBox>(combo), text);
  }
  void Pick(const QString& list, const QString& text) {
    test::ClickItem(Find<QAbstractItemView>(list), text);
  }
  void Enter(const QString& field, const QString& text) {
    test::Type(Find<QLineEdit>(field), text);
  }

  // Presses OK, and expects it to be refused on that tab, which is in front while the box is up.
  void ExpectRefusal(Tab tab, std::string_view text) {
    std::vector<int> tabsInFront;
    os::MessageBoxHandler recorder;
    recorder = os::SetMessageBoxHandler([&](const os::MessageBox& box) {
      tabsInFront.push_back(Find<QTabWidget>("SSTab1")->currentIndex());
      return recorder(box);
    });
    Click("cmdOK");
    os::SetMessageBoxHandler(std::move(recorder));
    EXPECT_THAT(boxes.TakeTexts(), ElementsAre(text));
    EXPECT_THAT(tabsInFront, ElementsAre(tab));
    EXPECT_EQ(Find<QTabWidget>("SSTab1")->currentIndex(), tab);
    EXPECT_TRUE(form->isVisible());
  }

  Session session;
  std::optional<frmVisualInfo> form;
};

TEST_F(SettingsFormTest, AllThatIsEnteredIsStoredAndComesBack) {
  Open();
  Choose("cboVIDocClass", "Invoice");
  Choose("cboTrnDocField", "Vendor");
  Pick("lstDocKeyFields", "Seven, the last");
  Choose("cboTrnDocField", "Amount");
  Turn(kStorage);
  for (const char* option : {"optBase", "optMODCA", "chkIncludeSep"}) Click(option);
  Turn(kFolders);
  Click("chkAutoFolder");
  Choose("cboVIFolderClass", "Invoice");
  Choose("cboTrnFolderField", "Vendor");
  Click("btnInsertFolder");
  Choose("cboVIFolderClass", kBinder);
  Choose("cboTrnFolderField", "Number");
  Turn(kRouting);
  Click("chkWorkflow");
  Pick("lstWorkflow", "Audit");
  Click("optWorkbasket");
  Pick("lstWorkbasket", "Inbox");
  Turn(kTiming);
  Click("optLowTim");
  Enter("txtStartTime", "10:30");
  Click("cmdAM0");
  Enter("txtEndTime", "5:00:01");
  test::Press(*form, Qt::Key_Return);

  const ReleaseSetup expected{
      .server = "MAIN",
      .documents = {{10, "Invoice"},
                    {{{1, "One"}, {vendor.id}}, {{7, "Seven, the last"}, {docClass.fieldIds[2]}}}},
      .fullText = release::FullTextStorage::kBase,
      .imageFormat = release::ImageFormat::kModca,
      .releaseSeparators = true,
      .autoFolder = true,
      .routed = true,
      .routeTarget = release::RouteTarget::kWorkbasket,
      .workflow = {32, "Audit"},
      .workbasket = {41, "Inbox"},
      .timed = {false, true, false},
      .startTime = 22h + 30min,
      .stopTime = 5h + 1s};
  const FolderLevels levels{invoice,
                            {{20, kBinder}, {{{8, kYear}, {docClass.fieldIds[1], "Number"}}}}};
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(session.outcome, HOSTCODE_SAVED);
  EXPECT_TRUE(Stored() == expected);
  EXPECT_TRUE(StoredLevels() == levels);

  // What a new form saves can only come from its controls.
  Open();
  ASSERT_EQ(records.Delete(), kOk);
  os::Remove(classIni);
  for (const Tab tab : {kIndexClass, kStorage, kFolders, kRouting, kTiming}) {
    Turn(tab);
    test::ExpectUsable(*form);
  }
  EXPECT_TRUE(session.noChanges);
  Click("cmdOK");
  EXPECT_TRUE(Stored() == expected);
  EXPECT_TRUE(StoredLevels() == levels);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(SettingsFormTest, TheGridScrollsOverSevenKeyFieldsAndTheClassGuardsItsLinks) {
  Open();
  Click("lblDocPlacehold2");
  EXPECT_THAT(boxes.TakeTexts(), ElementsAre("Please select a class before linking fields."));
  Choose("cboVIDocClass", "Invoice");
  EXPECT_THAT(test::TabOrder(*form),
              ElementsAre("cboVIDocClass", "lstDocKeyFields", "cboTrnDocField", "cmdOK",
                          "cmdCancel", "cmdAbout", "qt_tabwidget_tabbar"));

  auto* scrollBar = Find<QScrollBar>("scrDocLinks");
  scrollBar->triggerAction(QScrollBar::SliderToMaximum);
  EXPECT_EQ(Find<QLabel>("lblVIDocField0")->text(), "Three");
  EXPECT_EQ(Find<QLabel>("lblVIDocField4")->text(), "Seven, the last");
  Click("lblDocPlacehold1");
  Choose("cboTrnDocField", "Number");
  Pick("lstDocKeyFields", "One");
  EXPECT_EQ(Find<QLabel>("lblDocPlacehold3")->text(), "Number");
  EXPECT_EQ(Find<QLabel>("lblDocPlacehold1")->text(), "(None)");

  QWheelEvent down({}, {}, {}, {0, -QWheelEvent::DefaultDeltasPerStep}, {}, {}, Qt::NoScrollPhase,
                   false);
  QCoreApplication::sendEvent(Find("cboTrnDocField"), &down);
  EXPECT_GT(scrollBar->value(), 0);
  Pick("lstDocKeyFields", "One");
  EXPECT_EQ(Find<QComboBox>("cboTrnDocField")->currentText(), "(None)");

  boxes.Answer(BoxAnswer::kNo);
  Choose("cboVIDocClass", kBinder);
  EXPECT_EQ(Find<QComboBox>("cboVIDocClass")->currentText(), "Invoice");
  boxes.Answer(BoxAnswer::kYes);
  Choose("cboVIDocClass", kBinder);
  EXPECT_EQ(boxes.TakeTexts().back(), "This will cause all links to be broken.  Continue?");
  EXPECT_EQ(scrollBar->maximum(), 0);
  ExpectRefusal(kIndexClass, kLinksRequired);
}

TEST_F(SettingsFormTest, FolderLevelsAreAddedWhenCompleteAndDeletedAfterAQuestion) {
  FolderLevels levels(kMaxFolderLevels - 1, invoice);
  levels[1] = {{20, kBinder}, {{{9, "Shelf"}, vendor}}};
  ASSERT_EQ(WriteFolderLevels(classIni, levels), kOk);
  Open(ReleaseSetup{.documents = invoice, .autoFolder = true});
  Turn(kFolders);
  Click("btnDeleteFolder");
  Find("cboTrnFolderField")->setFocus();
  test::Press(*form, Qt::Key_R, Qt::AltModifier);
  ASSERT_TRUE(test::ProcessEventsUntil(
      [&] { return Find<QTreeWidget>("outVIFolders")->currentItem()->text(0).endsWith('8'); }));
  EXPECT_TRUE(Find("cboVIFolderClass")->hasFocus());
  Click("btnInsertFolder");
  EXPECT_THAT(boxes.TakeTexts(),
              ElementsAre("Folder Level 1 cannot be deleted.", StartsWith("The maximum number")));

  Pick("outVIFolders", "Folder Level 2");
  EXPECT_EQ(Find<QComboBox>("cboVIFolderClass")->currentText(), kBinder);
  boxes.Answer(BoxAnswer::kYes);
  Click("btnDeleteFolder");
  Click("btnInsertFolder");
  EXPECT_THAT(boxes.TakeTexts(), ElementsAre(StartsWith("Are you sure"), kLinksRequired));
  Turn(kStorage);
  ExpectRefusal(kFolders, kLinksRequired);

  boxes.Answer(BoxAnswer::kYes);
  Click("btnDeleteFolder");  // The refusal has selected the empty level.
  Click("cmdOK");
  EXPECT_TRUE(StoredLevels() == FolderLevels(kMaxFolderLevels - 2, invoice));

  Open();
  Turn(kFolders);
  Click("chkAutoFolder");
  Click("cmdOK");
  EXPECT_THAT(test::GetFile(classIni), Not(HasSubstr("[Folder]")));
}

TEST_F(SettingsFormTest, RoutingAndTimingAreCheckedBeforeAnythingIsStored) {
  Open(ReleaseSetup{.documents = invoice});
  Turn(kTiming);
  Click("optUrgTim");
  Turn(kRouting);
  EXPECT_FALSE(Find("optWorkflow")->isEnabled());
  Click("chkWorkflow");
  ExpectRefusal(kRouting, "No workflow was selected from the Workflow list box.");
  Click("optWorkbasket");
  ExpectRefusal(kRouting, "No workbasket was selected from the Workbasket list box.");
  Click("chkWorkflow");

  ExpectRefusal(kTiming, "You must enter a Start Time and a Stop Time.");
  Enter("txtStartTime", "25:00");
  test::Press(*form, Qt::Key_Tab);
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return !boxes.shown.empty(); }));
  EXPECT_THAT(boxes.TakeTexts(), ElementsAre("Invalid time format."));
  Enter("txtStartTime", "13:00");
  Enter("txtEndTime", "1:00 pm");
  EXPECT_EQ(Find<QLineEdit>("txtStartTime")->text(), "01:00:00");
  ExpectRefusal(kTiming, "Invalid time format. Please ensure that each time value is unique.");
  EXPECT_FALSE(Stored().value().timed[release::kUrgentPriority]);
}

TEST_F(SettingsFormTest, EveryPairOfOptionsAnswersTheFourArrowKeys) {
  Open();
  Turn(kRouting);
  Click("chkWorkflow");
  const struct {
    Tab tab;
    const char* first;  // Chosen at the start.
    const char* second;
  } pairs[] = {{kStorage, "optTIFF", "optMODCA"},
               {kRouting, "optWorkflow", "optWorkbasket"},
               {kTiming, "optNorImm", "optNorTim"}};
  for (const auto& [tab, first, second] : pairs) {
    SCOPED_TRACE(first);
    Turn(tab);
    Find(first)->setFocus();
    for (const auto& [key, reached] : {std::pair(Qt::Key_Right, second),
                                       {Qt::Key_Left, first},
                                       {Qt::Key_Down, second},
                                       {Qt::Key_Up, first}}) {
      test::Press(*form, key);
      const auto* option = Find<QRadioButton>(reached);
      EXPECT_TRUE(option->hasFocus() && option->isChecked())
          << "after " << QKeySequence(key).toString().toStdString();
    }
  }
  EXPECT_FALSE(session.noChanges);
}

TEST_F(SettingsFormTest, WhatTheLibraryHasLostIsNamedAtTheStart) {
  ASSERT_EQ(WriteFolderLevels(classIni, {{{5, "Lost"}}, {{20, kBinder}, {{{1, "Lost"}, vendor}}}}),
            kOk);
  Open(
      ReleaseSetup{.documents = {{5, "Old"}, invoice.links}, .routed = true, .workflow = {6, "X"}});
  EXPECT_THAT(
      boxes.TakeTexts(),
      ElementsAre("The index class (Old) was associated with this index class but no longer exists "
                  "in VisualInfo.  Either select a new index class or restart Release Setup after "
                  "adding the index class in VisualInfo.",
                  StartsWith("The workflow to be automatically started (X) was"),
                  "VisualInfo folder class no longer exists.",
                  "VisualInfo key field no longer exists."));
  ExpectRefusal(kIndexClass, kLinksRequired);

  os::Remove(test::Library::kFile);
  Turn(kFolders);
  EXPECT_THAT(boxes.TakeTexts(), ElementsAre(StartsWith("The following error occurred: The lib")));
  EXPECT_EQ(test::ErrorLogTexts().back(), "VInfo.Frm:SSTab1Click");
}

TEST_F(SettingsFormTest, ClosingAsksAndASaveThatFailsKeepsTheFormAndTheIniFile) {
  ASSERT_EQ(WriteFolderLevels(classIni, {invoice}), kOk);
  Open(ReleaseSetup{.documents = invoice, .autoFolder = true});
  Turn(kFolders);
  Click("chkAutoFolder");
  const auto closeAndAnswer = [&](BoxAnswer answer) {
    boxes.Answer(answer);
    return form->close();
  };
  EXPECT_FALSE(closeAndAnswer(BoxAnswer::kCancel));
  {
    test::EngineFaults faults;
    faults.Fail(RdmCall::kEndTransaction, kRdmWrongType);
    EXPECT_FALSE(closeAndAnswer(BoxAnswer::kYes));
    EXPECT_EQ(boxes.TakeTexts().back(), "Error updating the database.");
  }
  EXPECT_TRUE(closeAndAnswer(BoxAnswer::kNo));
  EXPECT_TRUE(StoredLevels() == FolderLevels{invoice});
  EXPECT_EQ(session.outcome, HOSTCODE_NOT_ADDED);
}

}  // namespace
}  // namespace tarnel::vilinker
