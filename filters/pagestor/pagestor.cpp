// The multi-page TIFF filter: its message procedure, its information codes, and its file.
#include <climits>
#include <filesystem>
#include <utility>

#include "filters/pagestor/dos.h"
#include "filters/pagestor/tiff_instance.h"
#include "platform/os/bytes.h"
#include "platform/os/file_system.h"
#include "platform/os/path.h"

namespace tarnel::filters {
namespace {

constexpr size_t kInstanceSize = 4352;
constexpr Traits kTraits = {16, 48, 1, 0x2052A, "TIF", 3, 0x213F};
constexpr uint32_t kRefusedOptions = 0x4 | 0x800;

// The full form of a file's name, or nothing when it is none. A native directory doesn't count
// against the length, for it depends on where the installation lies.
std::string ParsePath(std::string_view name) {
  constexpr size_t kMaxLength = 127;
  const std::string_view file = os::FileName(name);
  // Wildcards are looked for in the last part of the name only. A name that ends in a separator
  // has no last part and is refused.
  if (file.empty() || file.find_first_of("*?") != std::string_view::npos) return {};
  // With a drive the whole name counts against the limit and is kept as given; 128 characters are
  // too many.
  if (os::HasDrive(name)) return std::string(name.size() <= kMaxLength ? name : "");
  if (file.size() > kMaxLength || name.size() >= PATH_MAX) return {};
  std::error_code ignored;
  // This overload reports failure through the code instead of throwing, and gives an empty path,
  // which callers take for no name.
  return std::filesystem::absolute(os::LiteralNativePath(name), ignored);
}

bool HasState(const TiffInstance& tiff, StorageState bit) {
  return tiff.codes.Get(SFI_STATE) & bit;
}

StorageError CheckFile(const TiffInstance& tiff, os::Error error) {
  if (error == os::Error::kNone) return SFE_NONE;
  // A file that another holds, or has created this very moment, is one to which access is denied.
  if (os::IsBusy(error) || error == os::Error::kFileExists) error = os::Error::kAccessDenied;
  // Stored on failure only, so a later success leaves the last error readable. The busy cases are
  // mapped first, so the stored number and the returned error agree.
  tiff.codes.Set(SFI_DOSERROR, static_cast<intptr_t>(error));
  return MapDosError(error);
}

void SetAccess(TiffInstance& tiff, bool mayWrite) {
  // The access and the read-only bit of the state say the same thing, so they are changed together
  // here.
  tiff.access = mayWrite ? kAccessReadWrite : kAccessRead;
  tiff.codes.Switch(SFI_STATE, kStateReadOnly, !mayWrite);
}

// A file that was made for a page that did not join holds no page, so it goes.
StorageError CloseFile(TiffInstance& tiff, bool joined = false) {
  // Clears the page as it takes it, so a second close finds no `madeFile` and removes nothing.
  const TiffPage page = std::exchange(tiff.page, {});
  // The file is closed before it may be removed.
  const bool detached = BlkDetach(tiff.file.reader) == os::Error::kNone;
  if (!joined && page.madeFile) os::Remove(tiff.path);
  // A failed close matters for a new page, whose data may not have arrived. For a page that was
  // read, or with no file open, it is ignored.
  return !detached && page.isNew ? SFE_WRITE : SFE_NONE;
}

// What SFM_INIT and SFM_CLONE have in common.
void Reset(TiffInstance& tiff) {
  // Must come before the path is cleared, as an unfinished file is removed by that path.
  CloseFile(tiff);
  tiff.path.clear();
  tiff.pageNumber = 0;
  tiff.pageCount = 0;
  tiff.paletteCount = 0;
  tiff.paletteFilled = false;
  tiff.quality = kDefaultQuality;
}

void Init(TiffInstance& tiff) {
  Reset(tiff);
  tiff.codes.Set(SFI_COMPRESSION, SFK_G4);
  tiff.codes.Set(SFI_OPTIONS, SFO_CCITTMSBFIRST);
  tiff.rawMode = true;
  tiff.resolutionUnit = kUnitInch;
  tiff.newSubfileType = 0;
  SetAccess(tiff, false);
}

StorageError Clone(TiffInstance& tiff, const TiffInstance* source) {
  if (!source) return SFE_NULLPOINTER;
  // Copied before Reset, which would clear it if the source were this same object. The page
  // number, the palette count and the quality are not taken over.
  std::string path = source->path;
  Reset(tiff);
  tiff.path = std::move(path);
  tiff.access = source->access;
  tiff.rawMode = source->rawMode;
  tiff.resolutionUnit = source->resolutionUnit;
  tiff.newSubfileType = source->newSubfileType;
  return SFE_NONE;
}

StorageReply TiffGetInfo(TiffInstance& tiff, const Message& get) {
  switch (get.Low()) {
    case SFI_FILENAME:
      return CopyText(tiff.path, get);
    case SFI_FILENAMELEN:
      return std::ssize(tiff.path);
    case SFI_ACCESS:
      return tiff.access;
    case SFI_FILEOPTION:
      return kFileOption;
    case SFI_RESUNIT:
      return tiff.resolutionUnit;
    case SFI_DATASIZE:
      return TiffDataSize(tiff);
    case SFI_POSHIGH:
      return HighWord(tiff.line);
    case SFI_POSLOW:
      return LowWord(tiff.line);
    case SFI_PAGECOUNT:
      // 0 stands for not counted yet. The file is walked at the first request, and SetFileName
      // brings the 0 back when the path changes.
      if (tiff.pageCount == 0) TARNEL_TRY(TiffCountPages(tiff.file, tiff.pageCount));
      return tiff.pageCount;
    case SFI_PAGE:
      return tiff.pageNumber;
    case SFI_DESCRIPTION:
      return CopyText(tiff.description, get);
    case SFI_PALETTECOUNT:
      return tiff.paletteCount;
    case SFI_PALETTE:
      return CopyTable(os::BytesOf(tiff.palette), get);
    case SFI_QUALITY:
      return tiff.quality;
    default:
      return GetCommonInfo(kTraits, get);
  }
}

StorageError SetFileName(TiffInstance& tiff, const char* name) {
  if (!name) return SFE_NULLPOINTER;
  if (HasState(tiff, kStateOpen)) return SFE_BUSY;
  // The old path is gone even if the new name is refused. The object then has no file, and opening
  // gives SFE_NOTFOUND.
  const std::string previous = std::exchange(tiff.path, ParsePath(name));
  // Setting the same name again keeps the page count.
  if (tiff.path != previous) tiff.pageCount = 0;
  return tiff.path.empty() ? SFE_NULLPOINTER : SFE_NONE;
}

StorageReply TiffSetInfo(TiffInstance& tiff, const Message& set) {
  // Unsigned, so that a negative parameter becomes a huge value and fails the upper bounds below.
  const auto value = static_cast<uintptr_t>(set.param);
  switch (set.Low()) {
    case SFI_FILENAME:
      return SetFileName(tiff, reinterpret_cast<const char*>(set.param));
    case SFI_ACCESS: {
      const uint16_t previous = tiff.access;
      // The previous access is returned along with the error, so a refused call still tells what
      // holds.
      if (HasState(tiff, kStateOpen)) return {previous, SFE_BUSY};
      if (value > kAccessReadWrite) return {previous, SFE_BADVALUE};
      // Every accepted value other than kAccessRead counts as reading and writing.
      SetAccess(tiff, value != kAccessRead);
      return previous;
    }
    case SFI_FILEOPTION:
      if (HasState(tiff, kStateOpen)) return SFE_BUSY;
      if (value == kFileOption) return kFileOption;
      // Smaller values are told apart as unsupported, larger ones as invalid.
      return value < kFileOption ? SFE_NOTSUPPORTED : SFE_BADVALUE;
    case SFI_RESUNIT:
      if (value != kUnitInch && value != kUnitCentimetre) {
        return {tiff.resolutionUnit, SFE_BADVALUE};
      }
      return std::exchange(tiff.resolutionUnit, value);
    case SFI_COMPRESSION:
      if (TiffCompressionCode(set.param) == 0) return SFE_BADKEY;
      // Choosing JPEG drops the options that were set before, so a host has to set its own after
      // the key.
      if (value == SFK_JPEG) tiff.codes.Set(SFI_OPTIONS, SFO_CCITTMSBFIRST);
      return set.PassOn();
    case SFI_PAGECOUNT:
      return SFE_READONLY;
    case SFI_PAGE:
      // Cut to what 32 bits hold instead of wrapping, so a huge number can't turn into a low page.
      // The result is the previous number.
      return std::exchange(tiff.pageNumber, std::min<uintptr_t>(value, UINT32_MAX));
    case SFI_DESCRIPTION:
      TARNEL_TRY(TakeDescription(set, tiff.description));
      tiff.descriptionWasRead = false;
      return {};
    case SFI_PALETTECOUNT:
      tiff.paletteCount = LowWord(value);
      return {};
    case SFI_PALETTE:
      if (set.param) {
        // A table brings the full count with it, so a smaller count must be set after the table.
        tiff.paletteCount = imaging::kMaxColors;
        tiff.paletteFilled = true;
      }
      return TakeTable(set, os::WritableBytesOf(tiff.palette));
    case SFI_QUALITY:
      tiff.quality = LowWord(value);
      return {};
    default:
      return SetCommonInfo(set);
  }
}

StorageError TiffCheckOptions(uint32_t options) {
  // One of the refused bits is enough to refuse the whole value.
  return options & kRefusedOptions ? SFE_BADVALUE : SFE_NONE;
}

StorageReply ChangeBits(const TiffInstance& tiff, const Message& change) {
  const StorageReply passed = change.PassOn();
  // Only the options need a check of the combined value. Other codes are done once the message was
  // passed on.
  if (change.Low() != SFI_OPTIONS || passed.error) return passed;
  const auto bits = static_cast<uint32_t>(change.param);
  const uint32_t kept = tiff.codes.Get(SFI_OPTIONS);
  // With 0x10 kept, setting 0x4 gives 0x14, which is refused for its 0x4.
  const uint32_t options = change.Class() == SFM_SETBITS ? kept | bits : kept & ~bits;
  const StorageError error = TiffCheckOptions(options);
  if (!error) tiff.codes.Set(SFI_OPTIONS, options);
  // Tells the combined options even when they were refused and not stored.
  return {options, error};
}

// A page becomes visible only when it is whole, and one that was opened for reading is never
// written. So a reader takes no writer's hold, whatever its access.
StorageError OpenForReading(TiffInstance& tiff) {
  // Access for writing is tested at the opening already, although the file is then opened for
  // reading alone.
  if (tiff.access == kAccessReadWrite) TARNEL_TRY(CheckFile(tiff, os::CheckWritable(tiff.path)));
  TARNEL_TRY(CheckFile(
      tiff, BlkAttach(tiff.file.reader, tiff.path, os::Access::kRead, os::Share::kDenyNone)));
  // Pages count from 1 for the host and from 0 in the file, and 0 also means the first: 0 and 1
  // both give index 0, 3 gives 2.
  TARNEL_TRY(TiffGoToPage(tiff.file, std::max(tiff.pageNumber, 1U) - 1, tiff.page.link));
  return TiffReadIfd(tiff);
}

// Two writers would put their pages in the same place, so each denies the other.
StorageError AttachWriter(const TiffInstance& tiff, TiffFile& file, os::Disposition disposition) {
  return CheckFile(tiff, BlkAttach(file.reader, tiff.path, os::Access::kReadWrite,
                                   os::Share::kDenyWrite, disposition));
}

StorageError StartFile(TiffInstance& tiff) {
  // Fails if the file has appeared since OpenForWriting looked for it, so another's file is never
  // taken over.
  TARNEL_TRY(AttachWriter(tiff, tiff.file, os::Disposition::kCreateNew));
  // Set right after the creation and not before: a failure from here on removes the file, while a
  // failed creation must not remove one that isn't ours.
  tiff.page.madeFile = true;
  tiff.file.swap = false;
  tiff.page.link.directory = sizeof(TiffHeader);
  return TiffWriteHeader(tiff.file, 0);
}

StorageError StartPageInFile(TiffInstance& tiff) {
  // Unlike reading, adding a page to an existing file takes no 0 for the first page.
  if (tiff.pageNumber == 0) return SFE_NOPAGE;
  TARNEL_TRY(AttachWriter(tiff, tiff.file, os::Disposition::kOpenExisting));
  TiffPageLink& link = tiff.page.link;
  TARNEL_TRY(TiffGoToPageForChange(tiff.file, tiff.pageNumber - 1, link));
  // A directory, and the values in its block, must start on a word boundary.
  uint64_t end = BlkHandle(tiff.file.reader).LengthAtOpen();
  // An odd length of 1001 puts the directory at 1002.
  end += end % 2;
  // Checked before anything is written, because offsets have 32 bits.
  if (end + kIfdBlockSize > kMaxFileSize) return SFE_NOTSUPPORTED;
  // The new directory goes to the end of the file, and the one that had this place becomes its
  // successor, so the page is inserted before it.
  link.next = std::exchange(link.directory, end);
  // The other bits of the type stay. This one is worked out anew, as it may be left from another
  // file.
  tiff.newSubfileType &= ~kPageOfMany;
  if (link.first != 0) tiff.newSubfileType |= kPageOfMany;
  return SFE_NONE;
}

StorageError OpenForWriting(TiffInstance& tiff) {
  // Holds from now on, even if the access was set to reading before or the opening fails.
  SetAccess(tiff, true);
  TARNEL_TRY(os::Exists(tiff.path) ? StartPageInFile(tiff) : StartFile(tiff));
  tiff.page.isNew = true;
  // Depends on the page's link, which the two functions above fill in, so it can't come earlier.
  tiff.page.writePosition = tiff.page.DataStart();
  return SFE_NONE;
}

StorageError Open(TiffInstance& tiff, StorageError (&openPage)(TiffInstance&)) {
  if (tiff.path.empty()) return SFE_NOTFOUND;
  tiff.page = {};
  tiff.line = 0;
  const StorageError error = openPage(tiff);
  // Also removes a file that StartFile has just made. The first error is the one returned, not
  // that of the closing.
  if (error) CloseFile(tiff);
  return error;
}

StorageError Close(TiffInstance& tiff) {
  const bool writes = HasState(tiff, kStateWriting);
  // The directory makes the page part of the file, so it is written while the file is still open.
  const StorageError written = writes ? TiffWriteIfd(tiff) : SFE_NONE;
  // The page counts as joined only if it was being written and its directory succeeded. Otherwise
  // a file made for it is removed.
  const StorageError closed = CloseFile(tiff, writes && !written);
  return written ? written : closed;
}

StorageError DeletePage(TiffInstance& tiff, uint16_t page) {
  if (tiff.path.empty()) return SFE_NOTFOUND;
  TiffFile file;  // Not the instance's, in which a page may be open.
  TARNEL_TRY(AttachWriter(tiff, file, os::Disposition::kOpenExisting));
  bool oneRemains = false;
  TARNEL_TRY(TiffDeletePage(file, page, oneRemains));
  // A page that is left alone is no longer one of many, so the bit goes here as well.
  if (oneRemains) tiff.newSubfileType &= ~kPageOfMany;
  // A failed close is an error, since the changed links may not have reached the file.
  return BlkDetach(file.reader) == os::Error::kNone ? SFE_NONE : SFE_WRITE;
}

StorageReply Answer(TiffInstance& tiff, const Message& message) {
  switch (message.Class()) {
    case SFM_INIT:
      Init(tiff);
      return message.PassOn();
    case SFM_TERM:  // Of an object that a host of its own left open, whose page does not join.
      CloseFile(tiff);
      return message.PassOn();
    case SFM_CLONE:
      // An error returns at once, so the message isn't passed on for a clone without a source.
      TARNEL_TRY(Clone(tiff, CloneSource<TiffInstance>(message)));
      return message.PassOn();
    case SFM_GETINFO:
      return TiffGetInfo(tiff, message);
    case SFM_SETINFO:
      return TiffSetInfo(tiff, message);
    case SFM_CLEARBITS:
    case SFM_SETBITS:
      return ChangeBits(tiff, message);
    case SFM_OPENREAD:
      return Open(tiff, OpenForReading);
    case SFM_OPENWRITE:
      return Open(tiff, OpenForWriting);
    case SFM_CLOSE:
      return Close(tiff);
    case SFM_DELETE:
      return tiff.path.empty() ? SFE_NOTFOUND : CheckFile(tiff, os::Remove(tiff.path));
    case SFM_DELETEPAGE:
      return DeletePage(tiff, message.Low());
    case SFM_SEEK:
    case SFM_READ:
    case SFM_WRITE:
      return TiffTransfer(tiff, message);
    default:
      return message.PassOn();
  }
}

}  // namespace
}  // namespace tarnel::filters

intptr_t STORAGEPROC(void* instance, uint32_t message, intptr_t param, int16_t* error) {
  using namespace tarnel::filters;
  // The way in from outside: each message is handed over together with Answer, which either deals
  // with it or passes it on.
  return Serve<TiffInstance, kInstanceSize>(Answer, instance, message, param, error);
}
