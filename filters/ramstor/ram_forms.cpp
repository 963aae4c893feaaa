// The forms in which the image is held: choosing, freeing, and making one from another.
#include <utility>

#include "filters/ramstor/ram_instance.h"

namespace tarnel::filters {
namespace {

using imaging::Handle;

// The inverse of RamInstance::Slot: index 2 gives the form with value 4, whose lowest set bit
// leads back to slot 2.
ImageForm FormAt(size_t index) { return static_cast<ImageForm>(1U << index); }
uint32_t KeyOf(ImageForm form) { return form == kFormRaw ? SFK_NONE : SFK_RLELINES; }
// Meant for the two line forms only; any form but kFormRaw yields kFormRaw.
ImageForm OtherLineForm(ImageForm form) { return form == kFormRaw ? kFormRunLength : kFormRaw; }

StorageError FreeForm(RamInstance& ram, ImageForm form) {
  // The slot is emptied before the search for other copies, so that it doesn't find itself. With
  // one handle in two slots, the first call only clears its slot and the second frees the image.
  const Handle handle = std::exchange(ram.Slot(form), 0);
  // The caller may have put one image into two slots: it goes with the last.
  if (!handle || std::ranges::count(ram.slots, handle) != 0) return SFE_NONE;
  switch (form) {
    case kFormBuffer:
      // The handle in this slot is merely the address of the object's own buffer member, so what
      // is released is the buffer's content.
      GRXBUFFERFREE(ram.buffer);
      ram.bufferedKey = 0;
      return SFE_NONE;
    case kFormBitmap:
      imaging::DeleteObject(handle);
      return SFE_NONE;
    case kFormPackedBitmap:
      GRXGLOBALFREE(handle);
      return SFE_NONE;
    default:
      return GRXIMAGECLOSE(handle);
  }
}

// Turns the image of the other line form into `form`, in place.
StorageError RamConvertFormat(RamInstance& ram, ImageForm form) {
  Handle& source = ram.Slot(OtherLineForm(form));
  // If the conversion fails, the image stays in the slot it came from. On success the handle
  // moves, and the other line form is no longer held.
  TARNEL_TRY(GRXIMAGECONVERT(source, KeyOf(form)));
  ram.Slot(form) = std::exchange(source, 0);
  return SFE_NONE;
}

// The form that a get or a set of the handle is about. A line key that was set after the selector
// has chosen between the two line forms.
ImageForm SelectedForm(const RamInstance& ram) {
  // With kFormRaw as the selector and kFormRunLength as the current form, the result is
  // kFormRunLength. A selector outside the line forms, such as kFormBuffer, stands as it is.
  const bool keyDecides = ram.selector & kLineForms && ram.current & kLineForms;
  return keyDecides || !IsForm(ram.selector) ? ram.current : static_cast<ImageForm>(ram.selector);
}

StorageReply GetLineImage(RamInstance& ram, ImageForm form) {
  // A bilevel object whose keep flags lack one of the line forms holds a single line image, which
  // is converted in place. Otherwise both may stand side by side, and the missing one is made as a
  // copy.
  const bool keepsOne = ram.format.IsBilevel() && (ram.keepFlags & kLineForms) != kLineForms;
  // When both may be held, an existing image of the form chosen last is handed out before anything
  // is converted.
  if (!keepsOne && ram.Slot(SelectedForm(ram))) form = SelectedForm(ram);
  if (!ram.Slot(form)) {
    const Handle other = ram.Slot(OtherLineForm(form));
    if (!other) return keepsOne ? SFE_NOFORM : SFE_NOTFOUND;
    TARNEL_TRY(keepsOne ? RamConvertFormat(ram, form)
                        : GRXIMAGECOPYTOFMT(other, ram.Slot(form), KeyOf(form)));
  }
  // Later calls that go by the current form must refer to the image that was just given out.
  ram.current = form;
  return ram.Slot(form);
}

StorageError MakeRotated(RamInstance& ram) {
  const Handle source = ram.Slot(kFormRunLength) ? ram.Slot(kFormRunLength) : ram.Slot(kFormRaw);
  if (!source) return SFE_NOSOURCE;
  OwnedImage rotated;
  GRXIMAGEOPEN(rotated.slot());
  TARNEL_TRY(GRXIMAGEROTATE90(source, rotated.get()));
  // The slot is filled only after the rotation has succeeded, so a half-made image is never handed
  // out by a later get.
  ram.Slot(kFormRotated) = rotated.Release();
  return SFE_NONE;
}

// The buffer is taken by value because the caller may pass back the address that a get returned,
// which is that of ram.buffer itself; freeing would then change the argument.
StorageError SetBuffer(RamInstance& ram, GrxBuffer buffer) {
  const bool isOwn = buffer.stream == ram.buffer.stream;
  // When the same stream comes back, the slot is cleared first so that RamFreeImages passes over
  // the stream instead of releasing it.
  if (isOwn) ram.Slot(kFormBuffer) = 0;
  const StorageError freed = RamFreeImages(ram, kAllForms);
  ram.buffer = buffer;
  ram.Slot(kFormBuffer) = AsParam(&ram.buffer);
  // The reader is set up on the member, not on the parameter, which is gone after the return.
  GRXBUFFERINITCXT(ram.reader, ram.buffer);
  // A key that stands for lines can't describe a stream, so it isn't recorded; RamConvertBuffer
  // then goes by the object's key at that time.
  if (IsCodedKey(ram.key)) ram.bufferedKey = ram.key;
  return freed;
}

}  // namespace

uint32_t RamHeldForms(const RamInstance& ram) {
  uint32_t held = 0;
  for (size_t index = 0; index < kFormCount; ++index) {
    if (ram.slots[index]) held |= FormAt(index);
  }
  return held & ~kFormExtra;
}

StorageError RamSelectSlot(RamInstance& ram, uint32_t form) {
  if (!IsForm(form)) return SFE_BADMODE;
  ram.current = static_cast<ImageForm>(form);
  // The object's key may have changed since the stream was stored, so selecting the buffer brings
  // back the one that fits its data.
  if (form == kFormBuffer && ram.bufferedKey != 0) ram.key = ram.bufferedKey;
  return SFE_NONE;
}

StorageError RamFreeImages(RamInstance& ram, uint32_t forms) {
  StorageError first = SFE_NONE;
  for (size_t index = 0; index < kFormCount; ++index) {
    const StorageError error = forms & FormAt(index) ? FreeForm(ram, FormAt(index)) : SFE_NONE;
    // Later errors are dropped in favour of the first.
    if (!first) first = error;
  }
  return first;
}

StorageError RamFreeAll(RamInstance& ram) {
  RamFreePalette(ram);
  ram.line = 0;
  ram.bytesStored = 0;
  return RamFreeImages(ram, kAllForms);
}

StorageError RamConvertBuffer(RamInstance& ram) {
  if (RamHeldForms(ram) & kLineForms || !ram.Slot(kFormBuffer)) return SFE_NONE;
  // The key recorded with the stream wins over the object's key, which may since have been set to
  // something else.
  const uint32_t key = ram.bufferedKey != 0 ? ram.bufferedKey : ram.key;
  // RamRunsToImage frees the stream itself, so the keep flags below apply only to streams decoded
  // by RamDecodeBuffer.
  if (key == SFK_RUNS) return RamRunsToImage(ram);
  if (!IsCodedKey(key)) return SFE_NOCONVERT;
  TARNEL_TRY(RamDecodeBuffer(ram, key, ram.format.IsBilevel() ? kFormRunLength : kFormRaw));
  return ram.keepFlags & kFormBuffer ? SFE_NONE : RamFreeImages(ram, kFormBuffer);
}

StorageReply RamGetImage(RamInstance& ram) {
  if (!(ram.selector & kAllForms)) return SFE_BADMODE;
  // A selector of several bits was refused, and has left the selection as it was.
  const ImageForm form = IsForm(ram.selector) ? static_cast<ImageForm>(ram.selector) : ram.current;
  if (form == kFormRunLength && !ram.format.IsBilevel()) return SFE_BADFORMAT;
  // The stream is decoded first because the bitmap and the rotated image are made from a line
  // image. A get of the buffer itself needs no decoding.
  if (form != kFormBuffer) TARNEL_TRY(RamConvertBuffer(ram));
  if (form & kLineForms) return GetLineImage(ram, form);

  if (!ram.Slot(form)) {
    if (form == kFormBuffer) return SFE_BADMODE;
    if (form == kFormPackedBitmap) return SFE_NOTFOUND;
    // A form made here stays in its slot, and the next get returns the same handle while it is
    // held.
    if (form == kFormRotated) TARNEL_TRY(MakeRotated(ram));
    if (form == kFormBitmap) TARNEL_TRY(RamImageToBitmap(ram));
  }
  return ram.Slot(form);
}

StorageError RamSetImage(RamInstance& ram, Handle handle) {
  // The rotated image can only be derived, never set.
  if (!IsForm(ram.selector) || ram.selector == kFormRotated) return SFE_BADMODE;
  const ImageForm form = SelectedForm(ram);
  if (!handle) {
    ram.Slot(form) = 0;
    if (form == kFormBuffer) ram.bufferedKey = 0;
    return SFE_NONE;
  }
  if (form == kFormBuffer) return SetBuffer(ram, *reinterpret_cast<const GrxBuffer*>(handle));
  if (uint32_t key = 0; form & (kLineForms | kFormExtra)) {
    // The key itself isn't used: the query tests that the handle is an image at all, before
    // anything held is freed.
    TARNEL_TRY(GRXIMAGEGET(handle, GrxAttribute::kKey, key));
  }

  // The extra image stands beside the others; any other form replaces them all.
  const uint32_t replaced = form == kFormExtra ? uint32_t{kFormExtra} : kAllForms;
  for (size_t index = 0; index < kFormCount; ++index) {
    // The handle may already sit in a slot, as when a raw image is set again as run lengths.
    // Clearing it there keeps RamFreeImages from destroying the image about to be stored.
    if (replaced & FormAt(index) && ram.slots[index] == handle) ram.slots[index] = 0;
  }
  const StorageError freed = RamFreeImages(ram, replaced);
  ram.Slot(form) = handle;
  if (form != kFormExtra) ram.writingLines = false;
  // Both conversions read their source from its slot, so they can run only after the handle is
  // stored. If one fails, its error is returned and the object still owns the handle.
  if (form == kFormBitmap) TARNEL_TRY(RamBitmapToImage(ram));
  if (form == kFormPackedBitmap) TARNEL_TRY(RamDibToImage(ram));
  return freed;
}

StorageError RamSetPitch(RamInstance& ram, const RamFormat& format) {
  uint16_t pitch = 0;
  // The pitch is worked out before anything is assigned, so format and line length change together
  // or not at all.
  TARNEL_TRY(GRXIMAGEWIDTHTOALIGNPITCH(format.width, format.bits, format.samples, pitch));
  ram.format = format;
  ram.codes.Set(SFI_BYTESPERLINE, pitch);
  return SFE_NONE;
}

void RamPublishFormat(const RamInstance& ram) {
  ram.codes.Set(SFI_WIDTH, ram.format.width);
  ram.codes.Set(SFI_HEIGHT, ram.format.height);
  ram.codes.Set(SFI_BITS, ram.format.bits);
  ram.codes.Set(SFI_SAMPLES, ram.format.samples);
}

StorageError RamCreateImage(const RamInstance& ram, const RamFormat& format, uint32_t key,
                            OwnedImage& image) {
  // The handle belongs to the caller's owner from the start, so an error in shaping leaves it
  // there to be cleaned up.
  GRXIMAGEOPEN(image.slot());
  return RamShapeImage(ram, format, key, image.get());
}

StorageError RamShapeImage(const RamInstance& ram, const RamFormat& format, uint32_t key,
                           Handle image) {
  const std::array<std::pair<GrxAttribute, uint32_t>, 7> attributes = {{
      {GrxAttribute::kKey, key},
      {GrxAttribute::kWidth, format.width},
      {GrxAttribute::kHeight, format.height},
      {GrxAttribute::kBits, format.bits},
      {GrxAttribute::kSamples, format.samples},
      {GrxAttribute::kXResolution, ram.codes.Get(SFI_XRES)},
      {GrxAttribute::kYResolution, ram.codes.Get(SFI_YRES)},
  }};
  for (const auto& [attribute, value] : attributes) {
    TARNEL_TRY(GRXIMAGESET(image, attribute, value));
  }
  // Allocation comes last because it is given no sizes of its own and depends on the attributes
  // set above.
  return GRXIMAGEALLOCATE(image);
}

}  // namespace tarnel::filters
