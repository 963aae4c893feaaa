/*
 * Lays out the tokens as one byte string: a header with their count, then a fixed-size record and
 * the text for each.
 */
#include "platform/sbl/object_file.h"

#include "platform/os/bytes.h"

namespace tarnel::sbl {
namespace {

// Copies the record as it lies in memory, so its numbers keep the machine's byte order.
void Append(std::string& content, const os::Storable auto& record) {
  content.append(reinterpret_cast<const char*>(&record), sizeof record);
}

}  // namespace

std::string ObjectFileContent(std::span<const Token> tokens) {
  std::string content;
  Append(content, ObjectHeader{.tokenCount = static_cast<uint32_t>(tokens.size())});
  for (const Token& token : tokens) {
    Append(content, StoredToken{token.kind, static_cast<uint32_t>(token.line),
                                static_cast<uint32_t>(token.text.size())});
    content += token.text;
  }
  return content;
}

}  // namespace tarnel::sbl
