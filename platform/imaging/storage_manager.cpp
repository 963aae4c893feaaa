#include "platform/imaging/storage_manager.h"

#include <dlfcn.h>

#include <algorithm>
#include <limits>
#include <map>
#include <vector>

namespace tarnel {
namespace {

struct Object {
  StorageProc* proc;
  std::vector<std::byte> instance;

  StorageReply Send(uint32_t message, intptr_t param = 0, int16_t word = 0) {
    return CallStorageProc(proc, instance.data(), message, param, word);
  }

  intptr_t SendToManager(StorageClass messageClass, StorageCode code, intptr_t param = 0) {
    return DEFSTORAGEPROC(instance.data(), StorageMessage(messageClass, code), param, nullptr);
  }

  bool IsOpen() { return SendToManager(SFM_GETINFO, SFI_STATE) & kStateOpen; }
};

std::map<StorageHandle, Object>& Objects() {
  static std::map<StorageHandle, Object> objects;
  return objects;
}

Object* Find(StorageHandle handle) {
  const auto found = Objects().find(handle);
  return found == Objects().end() ? nullptr : &found->second;
}

// Handles go round, so that one that is used after its end hardly ever names another object.
StorageHandle UnusedHandle() {
  static StorageHandle last = 0;
  if (Objects().size() == std::numeric_limits<StorageHandle>::max()) return 0;
  do {
    ++last;
  } while (last == 0 || Find(last));
  return last;
}

uint16_t TransferSize(size_t size) {
  return static_cast<uint16_t>(std::min<size_t>(size, kMaxStorageSize));
}

}  // namespace

StorageReply STORAGECREATE(StorageProc* proc) {
  if (!proc) return SFE_NULLPOINTER;
  const StorageReply size = CallStorageProc(proc, nullptr, StorageMessage(SFM_INSTANCESIZE));
  if (size.error) return size.error;
  if (size.result <= 0) return SFE_BADVALUE;
  const StorageHandle handle = UnusedHandle();
  if (!handle) return SFE_NOMEMORY;

  Object& object = Objects()[handle] = {proc, std::vector<std::byte>(size.result)};
  object.SendToManager(SFM_SETINFO, SFI_HANDLE, handle);
  if (const StorageError error = object.Send(StorageMessage(SFM_INIT)).error) {
    STORAGEDESTROY(handle);
    return error;
  }
  return handle;
}

StorageReply STORAGESEND(StorageHandle handle, uint32_t message, intptr_t param, int16_t word) {
  Object* object = Find(handle);
  if (!object) return SFE_NOTFOUND;
  const uint16_t messageClass = HighWord(message);
  const bool opens = messageClass == SFM_OPENREAD || messageClass == SFM_OPENWRITE;
  if (opens && object->IsOpen()) return SFE_BUSY;

  const StorageReply reply = object->Send(message, param, word);
  if (opens && !reply.error) {
    object->SendToManager(SFM_SETBITS, SFI_STATE, kStateOpen);
    if (messageClass == SFM_OPENWRITE) object->SendToManager(SFM_SETBITS, SFI_STATE, kStateWriting);
  } else if (messageClass == SFM_CLOSE) {
    object->SendToManager(SFM_CLEARBITS, SFI_STATE, kStateOpen | kStateWriting);
  }
  return reply;
}

StorageReply STORAGEGETINFO(StorageHandle handle, StorageCode code) {
  return STORAGESEND(handle, StorageMessage(SFM_GETINFO, code));
}

StorageReply STORAGESETINFO(StorageHandle handle, StorageCode code, intptr_t value) {
  return STORAGESEND(handle, StorageMessage(SFM_SETINFO, code), value);
}

StorageError STORAGEOPEN(StorageHandle handle) {
  return STORAGESEND(handle, StorageMessage(SFM_OPENREAD)).error;
}

StorageError STORAGECLONE(StorageHandle handle, StorageHandle source) {
  Object* object = Find(handle);
  const Object* model = Find(source);
  if (!object || !model) return SFE_NOTFOUND;
  if (object->proc != model->proc) return SFE_BADVALUE;
  if (object->IsOpen()) return SFE_BUSY;
  return object->Send(StorageMessage(SFM_CLONE), AsParam(model->instance.data())).error;
}

void STORAGEDESTROY(StorageHandle handle) {
  Object* object = Find(handle);
  if (!object) return;
  if (object->IsOpen()) STORAGESEND(handle, StorageMessage(SFM_CLOSE));
  object->Send(StorageMessage(SFM_TERM));
  Objects().erase(handle);
}

namespace imaging {

void Filter::Unload::operator()(void* library) const {
  constexpr int kLibraryIsFreed = 0;
  if (auto* exitProcedure = reinterpret_cast<int (*)(int)>(::dlsym(library, "WEP"))) {
    exitProcedure(kLibraryIsFreed);
  }
  ::dlclose(library);
}

StorageError Filter::Load(const std::string& nativePath) {
  proc_ = nullptr;
  library_.reset(::dlopen(nativePath.c_str(), RTLD_NOW | RTLD_LOCAL));
  if (!library_) return SFE_NOTFOUND;
  proc_ = reinterpret_cast<StorageProc*>(::dlsym(library_.get(), "STORAGEPROC"));
  return proc_ ? SFE_NONE : SFE_BADFILE;
}

StorageReply StorageObject::Read(std::span<uint8_t> buffer) const {
  return Send(SFM_READ, TransferSize(buffer.size()), AsParam(buffer.data()));
}

StorageReply StorageObject::Write(std::span<const uint8_t> data, StorageError blockFlag) const {
  const uint16_t size = TransferSize(data.size());
  return Send(SFM_WRITE, size, AsParam(data.data()), size == data.size() ? blockFlag : SFE_NONE);
}

}  // namespace imaging
}  // namespace tarnel
