// Building a window's controls in a constructor's initialiser list.
#pragma once

#include <memory>

namespace tarnel::vilinker {

// The controls of a .ui file, built into `widget`, so that later members can be made from them.
template <typename Form, typename Widget>
std::unique_ptr<Form> SetUp(Widget* widget) {
  auto form = std::make_unique<Form>();
  form->setupUi(widget);
  return form;
}

}  // namespace tarnel::vilinker
