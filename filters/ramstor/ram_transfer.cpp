// The image's data: as a stream of bytes under a coded key, else by lines.
#include "filters/ramstor/ram_instance.h"

namespace tarnel::filters {
namespace {

using imaging::Handle;

constexpr size_t kStreamBlockSize = 16334;

// Room for a run line of the longest kind.
size_t RunLinePad(const RamFormat& format) { return 2 * format.width + 76; }

// Whatever was made from the image no longer shows it, once `written` changes.
StorageError FreeOtherForms(RamInstance& ram, ImageForm written) {
  return RamFreeImages(ram, RamHeldForms(ram) & ~written);
}

// Hands `copy` the number and the bytes of each line of `data`, from the current line on and in the
// direction of the transfer, as far as the image reaches. The result is the bytes that it covered.
template <typename Byte>
StorageReply CopyLines(RamInstance& ram, Handle image, std::span<Byte> data, size_t lineLength,
                       StorageError (&copy)(Handle, size_t, std::span<Byte>)) {
  uint32_t height = 0;
  TARNEL_TRY(GRXIMAGEGET(image, GrxAttribute::kHeight, height));
  size_t done = 0;
  for (; done + lineLength <= data.size() && ram.line < height; done += lineLength, ++ram.line) {
    const size_t y = ram.bottomUp ? height - 1 - ram.line : ram.line;
    TARNEL_TRY(copy(image, y, data.subspan(done, lineLength)));
  }
  return static_cast<intptr_t>(done);
}

StorageReply ReadStream(RamInstance& ram, std::span<uint8_t> destination) {
  if (!ram.Slot(kFormBuffer)) return SFE_NOTFOUND;
  size_t count = 0;
  TARNEL_TRY(GRXBUFFERRETRIEVEDATA(ram.reader, destination, count));
  return {static_cast<intptr_t>(count), count < destination.size() ? SFE_PASTEND : SFE_NONE};
}

// The selected image if there is one, else whichever holds the lines.
Handle ImageToRead(RamInstance& ram) {
  const bool isImage = ram.current & (kLineForms | kFormRotated | kFormExtra);
  if (isImage && ram.Slot(ram.current)) return ram.Slot(ram.current);
  return ram.Slot(kFormRaw) ? ram.Slot(kFormRaw) : ram.Slot(kFormRunLength);
}

StorageReply RamReadRawLines(RamInstance& ram, std::span<uint8_t> destination) {
  const size_t lineLength = ram.lasting.callerLineLength;
  if (lineLength == 0 || destination.size() < lineLength) return SFE_BADLINELEN;
  TARNEL_TRY(RamConvertBuffer(ram));
  const Handle image = ImageToRead(ram);
  if (!image) return SFE_NOTFOUND;
  const StorageReply read = CopyLines(ram, image, destination, lineLength, GrxImageGetPixels);
  return read == StorageReply{} ? SFE_NOMORELINES : read;
}

StorageError WriteStream(RamInstance& ram, std::span<const uint8_t> data) {
  if (ram.bytesStored == 0 || ram.bufferedKey != ram.key) {
    TARNEL_TRY(RamFreeImages(ram, kFormBuffer));
    GRXBUFFERINITWITHPAD(ram.buffer, kStreamBlockSize,
                         ram.key == SFK_RUNS ? RunLinePad(ram.format) : 0);
    GRXBUFFERINITCXT(ram.reader, ram.buffer);
    ram.Slot(kFormBuffer) = AsParam(&ram.buffer);
    ram.bufferedKey = ram.key;
    ram.bytesStored = 0;
  }
  TARNEL_TRY(FreeOtherForms(ram, kFormBuffer));
  return GRXBUFFERSTOREDATA(ram.buffer, data);
}

// The extra image takes the lines while it is selected. Else `lineForm` does, for the others only
// show what it holds.
ImageForm FormToWrite(const RamInstance& ram, ImageForm lineForm) {
  return ram.current == kFormExtra ? kFormExtra : lineForm;
}

// Starts the image afresh, under the handle that it has, unless a transfer into it is under way.
StorageError PrepareImage(RamInstance& ram, ImageForm form, uint32_t key) {
  Handle& image = ram.Slot(form);
  if (!image || (!ram.writingLines && ram.line == 0)) {
    if (!image) GRXIMAGEOPEN(image);
    if (const StorageError error = RamShapeImage(ram, ram.format, key, image)) {
      RamFreeImages(ram, form);
      return error;
    }
    ram.line = 0;
    ram.bytesStored = 0;
  }
  ram.writingLines = true;
  return form == kFormExtra ? SFE_NONE : FreeOtherForms(ram, form);
}

// Pixels, each line of which goes to its place.
StorageError RamWriteRawLines(RamInstance& ram, std::span<const uint8_t> data, size_t lineLength) {
  const ImageForm form = FormToWrite(ram, kFormRaw);
  TARNEL_TRY(PrepareImage(ram, form, ram.key == SFK_RAW ? SFK_RAW : SFK_NONE));
  return CopyLines(ram, ram.Slot(form), data, lineLength, GrxImageSetPixels).error;
}

// Pixels or run lists, which the image takes from the top down.
StorageError RamWriteCodedLines(RamInstance& ram, std::span<const uint8_t> data, size_t lineLength,
                                bool isLast) {
  const ImageForm form = FormToWrite(ram, ram.key == SFK_RLELINES ? kFormRunLength : kFormRaw);
  TARNEL_TRY(PrepareImage(ram, form, ram.key));
  return GRXIMAGEDATASTORE(ram.Slot(form), data, lineLength, isLast);
}

StorageReply WriteLines(RamInstance& ram, std::span<const uint8_t> data, bool isLast) {
  const size_t given = ram.lasting.callerLineLength;
  if (ram.key == SFK_RAW && given == 0) return SFE_BADLINELEN;
  const size_t lineLength = given != 0 ? given : data.size();
  const bool hasLine = !data.empty() && data.size() >= lineLength;
  if (ram.key == SFK_RAW || ram.bottomUp) {
    if (!hasLine) return {};
    TARNEL_TRY(RamWriteRawLines(ram, data, lineLength));
  } else {
    if (!hasLine && !(isLast && ram.writingLines)) return {};
    TARNEL_TRY(RamWriteCodedLines(ram, data, lineLength, isLast));
  }
  return std::ssize(data);
}

void CountBytes(RamInstance& ram, size_t count) {
  ram.bytesStored = std::min<size_t>(ram.bytesStored + count, kMaxDataSize);
}

}  // namespace

StorageError RamSeek(RamInstance& ram, uint16_t lineLength, intptr_t position) {
  if (IsCodedKey(ram.key)) {
    ram.bytesStored = 0;
    GRXBUFFERINITCXT(ram.reader, ram.buffer);
    return position == 0 ? SFE_NONE : SFE_BADMODE;
  }
  if (lineLength == 0) return SFE_NULLPOINTER;
  ram.line = 0;
  if (position != 0) return SFE_BADMODE;
  ram.writingLines = false;
  ram.lasting.callerLineLength = lineLength;
  return SFE_NONE;
}

StorageReply RamRead(RamInstance& ram, std::span<uint8_t> destination) {
  if (IsCodedKey(ram.key)) return ReadStream(ram, destination);
  if (ram.key == SFK_RLELINES) return {};
  return RamReadRawLines(ram, destination);
}

StorageReply RamWrite(RamInstance& ram, std::span<const uint8_t> data, bool isLast) {
  if (!IsCodedKey(ram.key)) {
    const StorageReply written = WriteLines(ram, data, isLast);
    CountBytes(ram, written.result);
    return written;
  }
  TARNEL_TRY(WriteStream(ram, data));
  CountBytes(ram, data.size());
  return {std::ssize(data), isLast && ram.key == SFK_RUNS ? RamRunsToImage(ram) : SFE_NONE};
}

}  // namespace tarnel::filters
