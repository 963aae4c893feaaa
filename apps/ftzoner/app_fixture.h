// The whole program in the test's own process, with its host and a user at its windows.
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include "apps/ftzoner/ftstrings.h"
#include "apps/ftzoner/zoner.h"
#include "lib/ocrmodel/model_fixture.h"
#include "lib/zoner/hosted_app.h"

namespace tarnel::test {

class FullTextAppTest : public ModelTest, public HostedApp<CZonerApp> {
 protected:
  bool Start(const char* mode = "") {
    const bool opened = StartWith(os::Format("-C:%X %s", docClass.id, mode));
    if (opened) Show(form());
    return opened;
  }

  // Stores a setup in ASCII, after `change` has had its say.
  void GivenSetup(const std::function<void(COcrFullTextTemplate&)>& change = [](auto&) {}) {
    const auto setup = StoredSetup();
    setup->m_outputFormat = 20;
    setup->m_language = LanguageNumber("GERMAN");
    setup->m_country = CountryNumber("GERMANY");
    change(*setup);
    int32_t headerId = 0;
    ASSERT_EQ(setup->Save(headerId), kOk);
  }

  std::unique_ptr<COcrFullTextTemplate> StoredSetup() {
    auto setup = std::make_unique<COcrFullTextTemplate>(&database, docClass.id, &environment);
    EXPECT_EQ(setup->Load(), kOk);
    return setup;
  }

  QLineEdit* dictionary() {
    return Control<QLineEdit>(form(), "User Dictionary for Document Class:");
  }
  QComboBox* outputFormat() { return Control<QComboBox>(form(), "Output Format:"); }
  QComboBox* errorFlag() { return Control<QComboBox>(form(), "Error Flag:"); }

  ModalEnd InDialog(const QString& button, const ModalScript& script) {
    return RunModal([&] { Click(form(), button); }, script);
  }

  // Presses Close, gives these answers, and tells whether the window closed.
  bool CloseAnswering(std::initializer_list<os::BoxAnswer> answers) {
    for (const os::BoxAnswer answer : answers) boxes.Answer(answer);
    return Close();
  }

  // Whether closing would ask about unsaved changes. The window stays open.
  bool AsksToSave() {
    EXPECT_FALSE(CloseAnswering({os::BoxAnswer::kCancel}));
    return boxes.TakeTexts() == Texts{Text(kMsgSaveChanges)};
  }
};

}  // namespace tarnel::test
