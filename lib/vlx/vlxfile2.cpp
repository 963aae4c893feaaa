/*
 * Copies files, replaces their content and draws numbers from a counter file while other programs
 * may have them open. The public functions call helpers that return operating system errors and
 * translate the outcome at the end. Files are opened without being emptied, so a write ends by
 * cutting the file at its last position. Only a copy's source and the counter are waited for; a
 * busy target fails at once.
 */
#include "lib/vlx/vlxfile2.h"

#include <array>
#include <charconv>
#include <vector>

#include "platform/os/clock.h"
#include "platform/os/file.h"
#include "platform/os/file_system.h"
#include "platform/os/text.h"

namespace tarnel {
namespace {

using os::Access;
using os::Disposition;
using os::Error;
using os::Share;

constexpr os::Milliseconds kBusyPause{2000};
constexpr size_t kCopyPiece = 32768;
constexpr os::Milliseconds kCounterPatience{30000};
constexpr size_t kMaxCounterText = 79;
constexpr uint32_t kFirstNumber = 1;

// Makes the file end at its position, and closes it.
Error Finish(os::File& file) {
  // Without this the tail of a longer old content would remain behind the new one.
  TARNEL_TRY(file.SetLength(file.Position()));
  return file.Close();
}

Error WriteWhole(os::File& file, std::span<const std::byte> content) {
  // The counter has already been read through this file, so its position is no longer at the
  // start.
  file.Seek(0);
  TARNEL_TRY(file.Write(content));
  return Finish(file);
}

Error OpenToWrite(os::File& file, std::string_view path) {
  return file.Open(path, Access::kWrite, Share::kDenyWrite, Disposition::kOpenOrCreate);
}

Error OpenCopySource(os::File& file, std::string_view path, int& busyAttempts) {
  Error error{};
  for (int attempt = 0; attempt < kVlxCopyAttempts; ++attempt) {
    error = file.Open(path, Access::kRead, Share::kDenyNone);
    // The index of the attempt equals the number of failures before it.
    if (error == Error::kNone) busyAttempts = attempt;
    if (!os::IsBusy(error)) break;
    os::Sleep(kVlxCopyWait);
  }
  return error;
}

Error CopyContent(std::string_view target, std::string_view source, CopyOutcome& outcome) {
  os::File from;
  os::File to;
  // The source is opened first, so a source that cannot be opened leaves the target untouched.
  TARNEL_TRY(OpenCopySource(from, source, outcome.busyAttempts));
  TARNEL_TRY(OpenToWrite(to, target));

  std::vector<std::byte> piece(kCopyPiece);
  // A short piece ends the loop. A source of 65536 bytes is read as 32768, 32768 and 0.
  for (size_t count = kCopyPiece; count == kCopyPiece;) {
    TARNEL_TRY(from.Read(piece, count));
    TARNEL_TRY(to.Write({piece.data(), count}));
  }
  TARNEL_TRY(Finish(to));
  // Set only once the target is closed, because a write may fail as late as that.
  outcome.copied = true;
  return from.Close();
}

Error OpenCounter(os::File& file, std::string_view path) {
  const os::Milliseconds start = os::TickCount();
  for (;;) {
    const Error error =
        file.Open(path, Access::kReadWrite, Share::kExclusive, Disposition::kOpenOrCreate);
    if (!os::IsBusy(error)) return error;
    os::Sleep(kBusyPause);
    // Looked at after the pause: tries at 0, 2, up to 28 s, and at 30 s the error is returned
    // without another try.
    if (os::TickCount() - start >= kCounterPatience) return error;
  }
}

Error AccessCounter(std::string_view path, CounterOperation operation, uint32_t* value,
                    uint32_t newValue) {
  os::File file;
  TARNEL_TRY(OpenCounter(file, path));

  // An empty file is one just created, by this call or by a program that died before it wrote.
  std::array<char, kMaxCounterText> stored;
  size_t count = 0;
  TARNEL_TRY(file.Read(os::WritableBytesOf(stored), count));
  // from_chars leaves the number alone when it finds no digits, so this start value stands: 1 for
  // an empty file, 0 for other text.
  uint32_t counter = count == 0 ? kFirstNumber : 0;
  const std::string_view digits = os::Trim({stored.data(), count});
  std::from_chars(digits.data(), digits.data() + digits.size(), counter);
  if (value) *value = counter;

  if (operation == CounterOperation::kIncrement) ++counter;
  if (operation == CounterOperation::kSet) counter = newValue;
  const std::string content = std::to_string(counter) + '\0';
  // Reading a well-formed counter therefore writes nothing, while "7 and more" is rewritten as 7
  // and its closing zero.
  if (content == std::string_view(stored.data(), count)) return file.Close();
  return WriteWhole(file, os::TextBytes(content));
}

}  // namespace

ResultCode VlxCopyFile(std::string_view target, std::string_view source, CopyMode mode,
                       CopyOutcome* outcome) {
  CopyOutcome unwanted;
  CopyOutcome& result = outcome ? *outcome : unwanted;
  // Clears what an earlier copy left, since the returns below may come before anything is set.
  result = {};

  os::FileStatus original;
  if (os::GetStatus(source, original) != Error::kNone) return kErrFileNotFound;
  os::FileStatus existing;
  if (mode == CopyMode::kIfChanged && os::GetStatus(target, existing) == Error::kNone &&
      existing.modified == original.modified && existing.size == original.size) {
    return kOk;
  }
  TARNEL_TRY(VlxFileExceptionCode(CopyContent(target, source, result)));
  // Has to follow the writing, which would change the modification time again; the next kIfChanged
  // copy compares that time.
  return VlxFileExceptionCode(os::SetStatus(target, original));
}

ResultCode VlxWriteFile(std::string_view path, std::span<const std::byte> content) {
  os::File file;
  TARNEL_TRY(VlxFileExceptionCode(OpenToWrite(file, path)));
  return VlxFileExceptionCode(WriteWhole(file, content));
}

ResultCode VlxCounterFile(std::string_view path, CounterOperation operation, uint32_t* value,
                          uint32_t newValue) {
  return VlxFileExceptionCode(AccessCounter(path, operation, value, newValue));
}

}  // namespace tarnel
