// The filter manager: it loads filters, and makes the storage objects that they serve.
//
// Like everything in this layer it is meant for one thread.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "platform/imaging/storage_message.h"

namespace tarnel {

// Zero is no object. A handle that names none gives SFE_NOTFOUND.
using StorageHandle = uint16_t;

// Makes an object that `proc` serves: zero-filled memory of the size that it answers, then
// SFM_INIT. The result is the handle.
StorageReply STORAGECREATE(StorageProc* proc);

// Sends a message; `word` is the error word on entry. The manager keeps SFI_STATE in step with the
// opens and closes that pass here, and answers an open of an open object with SFE_BUSY.
StorageReply STORAGESEND(StorageHandle handle, uint32_t message, intptr_t param = 0,
                         int16_t word = 0);

StorageReply STORAGEGETINFO(StorageHandle handle, StorageCode code);
StorageReply STORAGESETINFO(StorageHandle handle, StorageCode code, intptr_t value);

// Opens the object for reading, which for the memory filter is as good as for writing.
StorageError STORAGEOPEN(StorageHandle handle);

// Gives the object the settings of `source`, which the same filter must serve (else SFE_BADVALUE).
StorageError STORAGECLONE(StorageHandle handle, StorageHandle source);

// Closes the object if it is open, and ends it.
void STORAGEDESTROY(StorageHandle handle);

namespace imaging {

// A loaded plug-in. It must outlive the objects that it serves.
class Filter {
 public:
  // SFE_NOTFOUND when the file cannot be loaded, SFE_BADFILE when it has no STORAGEPROC.
  StorageError Load(const std::string& nativePath);

  // Null unless loaded.
  StorageProc* proc() const { return proc_; }

 private:
  struct Unload {
    void operator()(void* library) const;
  };

  std::unique_ptr<void, Unload> library_;
  StorageProc* proc_ = nullptr;
};

// Owns a storage object.
class StorageObject {
 public:
  // If the object cannot be made, error() tells why and every message gives SFE_NOTFOUND.
  explicit StorageObject(StorageProc* proc) : created_(STORAGECREATE(proc)) {}
  StorageObject(const StorageObject&) = delete;
  StorageObject& operator=(const StorageObject&) = delete;
  ~StorageObject() { STORAGEDESTROY(handle()); }

  StorageHandle handle() const { return static_cast<StorageHandle>(created_.result); }
  StorageError error() const { return created_.error; }

  StorageReply Send(StorageClass messageClass, uint16_t lowWord = 0, intptr_t param = 0,
                    int16_t word = 0) const {
    return STORAGESEND(handle(), StorageMessage(messageClass, lowWord), param, word);
  }
  StorageReply Get(StorageCode code) const { return STORAGEGETINFO(handle(), code); }
  StorageReply Set(StorageCode code, intptr_t value) const {
    return STORAGESETINFO(handle(), code, value);
  }

  // One transfer, of at most kMaxStorageSize bytes. The result tells how many were moved.
  StorageReply Read(std::span<uint8_t> buffer) const;
  StorageReply Write(std::span<const uint8_t> data, StorageError blockFlag = SFE_NONE) const;

 private:
  StorageReply created_;
};

}  // namespace imaging
}  // namespace tarnel
