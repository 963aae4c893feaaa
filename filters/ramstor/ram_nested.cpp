// The image library decodes and draws only what it reads from a storage object. It is given nested
// ones, since the object itself may be of a host's own manager, which the library cannot reach.
#include <initializer_list>
#include <utility>

#include "filters/ramstor/ram_instance.h"
#include "platform/imaging/transfer.h"

namespace tarnel::filters {
namespace {

using imaging::Handle;
using imaging::StorageObject;

constexpr uint32_t kLinesPerBand = 64;

StorageError SetCodes(const StorageObject& object,
                      std::initializer_list<std::pair<StorageCode, intptr_t>> codes) {
  TARNEL_TRY(object.error());
  for (const auto& [code, value] : codes) TARNEL_TRY(object.Set(code, value).error);
  return SFE_NONE;
}

StorageError OpenWithResolution(const StorageObject& object, const RamInstance& ram) {
  TARNEL_TRY(
      SetCodes(object, {{SFI_XRES, ram.codes.Get(SFI_XRES)}, {SFI_YRES, ram.codes.Get(SFI_YRES)}}));
  return STORAGEOPEN(object.handle());
}

// A nested object that shows one of the forms without ever owning it.
class StandIn {
 public:
  explicit StandIn(ImageForm form) : form_(form) {}
  // Runs before object_ is destroyed, so the nested object has let go of the handle by then and
  // cannot free what the RamInstance still owns.
  ~StandIn() { Hold(0); }

  StorageError Open(RamInstance& ram, uint32_t key) const {
    // The key comes before the options, for setting a key on an object that holds nothing can
    // replace the options (see SetKey).
    TARNEL_TRY(SetCodes(object_, {{SFI_WIDTH, ram.format.width},
                                  {SFI_HEIGHT, ram.format.height},
                                  {SFI_COMPRESSION, key},
                                  {SFI_SAMPLES, ram.format.samples},
                                  {SFI_BITS, ram.format.bits},
                                  {SFI_PALETTE, AsParam(&ram.palette)},
                                  {SFI_OPTIONS, ram.codes.Get(SFI_OPTIONS)}}));
    TARNEL_TRY(OpenWithResolution(object_, ram));
    return Hold(ram.Slot(form_));
  }

  StorageHandle handle() const { return object_.handle(); }

 private:
  StorageError Hold(Handle content) const {
    return SetCodes(object_, {{SFI_IMAGEFORM, form_}, {SFI_IMAGEHANDLE, content}});
  }

  ImageForm form_;
  StorageObject object_{STORAGEPROC};
};

}  // namespace

StorageError RamDecodeBuffer(RamInstance& ram, uint32_t key, ImageForm form) {
  const StandIn coded(kFormBuffer);
  TARNEL_TRY(coded.Open(ram, key));
  const StorageObject decoded(STORAGEPROC);
  TARNEL_TRY(OpenWithResolution(decoded, ram));

  OwnedSettings settings;
  GRXSETTINGSOPEN(settings.slot());
  TARNEL_TRY(GRXSETTINGSSET(settings.get(), GrxSetting::kBandLines, kLinesPerBand));
  TARNEL_TRY(GRXIMAGECOPY(coded.handle(), decoded.handle(), settings.get()));

  TARNEL_TRY(decoded.Set(SFI_IMAGEFORM, form).error);
  const StorageReply image = decoded.Get(SFI_IMAGEHANDLE);
  TARNEL_TRY(image.error);
  // Setting 0 makes the nested object give the image up unfreed. The instance takes it only after
  // that, so the two never own it at once.
  TARNEL_TRY(decoded.Set(SFI_IMAGEHANDLE, 0).error);
  ram.Slot(form) = image.result;
  return SFE_NONE;
}

StorageError RamDrawImage(RamInstance& ram, Handle context) {
  if (!(RamHeldForms(ram) & kLineForms)) return SFE_NOTFOUND;
  // With no raw image, the mask tested above leaves the run-length one.
  const StandIn lines(ram.Slot(kFormRaw) ? kFormRaw : kFormRunLength);
  TARNEL_TRY(lines.Open(ram, SFK_NONE));

  OwnedSettings settings;
  GRXSETTINGSOPEN(settings.slot());
  TARNEL_TRY(GRXSETTINGSSET(settings.get(), GrxSetting::kInvert, 0));
  return GRXIMAGEDISPLAY(lines.handle(), settings.get(), context);
}

}  // namespace tarnel::filters
