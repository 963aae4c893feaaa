// The compiled form of a script, the ".SBX" file. The format is our own.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/sbl/lexer.h"

namespace tarnel::sbl {

// The file is this header, then each token as a StoredToken followed by its text.
struct [[gnu::packed]] ObjectHeader {
  char magic[4] = {'T', 'S', 'B', 'X'};
  uint16_t version = 1;
  uint32_t tokenCount = 0;
};
static_assert(sizeof(ObjectHeader) == 10);

struct [[gnu::packed]] StoredToken {
  TokenKind kind;
  uint32_t line;
  uint32_t textLength;
};
static_assert(sizeof(StoredToken) == 9);

std::string ObjectFileContent(std::span<const Token> tokens);

}  // namespace tarnel::sbl
