// The full-text setup of the class Claims, stored as ftzoner stores it.
#include "apps/ftzoner/ocrftpl.h"
#include "sample/installation.h"

namespace tarnel::sample {

ResultCode AddFullTextSetup(Installation& installation) {
  constexpr int32_t kRichTextFormat = 170;
  COcrFullTextTemplate setup(&installation.database, installation.classes.at("Claims").id,
                             &installation.environment);
  TARNEL_TRY(setup.Load());  // The dictionary and the language are those of the index setup.
  setup.m_settingsFlag = 1;
  setup.m_outputFormat = kRichTextFormat;
  setup.m_errorFlag = '^';
  int32_t headerId = 0;
  return setup.Save(headerId);
}

}  // namespace tarnel::sample
