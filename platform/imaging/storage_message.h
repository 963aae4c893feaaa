// The messages that pass between a host, the filter manager and a storage filter.
#pragma once

#include <cstdint>

extern "C" {

// The shape of a filter's STORAGEPROC. `message` holds a StorageClass in its high word and, in its
// low word, the information code, byte count, line length or page that the class takes. `error` may
// be null; on entry it holds the buffer length of a text or the block flag of a write.
using StorageProc = intptr_t(void* instance, uint32_t message, intptr_t param, int16_t* error);

// Answers what a filter passes on. It keeps the manager's codes of each instance, from the first
// message up to SFM_TERM. A set, and a change of bits, gives the previous value; SFM_CLONE copies
// the codes of the instance `param`. Any other code or class gives SFE_NOTSUPPORTED.
StorageProc DEFSTORAGEPROC;
}

namespace tarnel {

enum StorageClass : uint16_t {
  SFM_INIT = 1,
  SFM_INSTANCESIZE = 2,  // The only one that needs no instance.
  SFM_TERM = 3,
  SFM_GETINFO = 4,
  SFM_SETINFO = 5,
  SFM_CLEARBITS = 7,
  SFM_SETBITS = 8,
  SFM_OPENREAD = 10,
  SFM_CLOSE = 11,
  SFM_OPENWRITE = 12,
  SFM_DELETE = 13,
  SFM_SEEK = 14,  // Low word: the caller's bytes per line, or 0 for coded data. Param: the line.
  SFM_READ = 15,
  SFM_WRITE = 16,
  SFM_CLONE = 17,
  SFM_DELETEPAGE = 18,
};

constexpr uint16_t HighWord(uint32_t value) { return static_cast<uint16_t>(value >> 16); }
constexpr uint16_t LowWord(uint32_t value) { return static_cast<uint16_t>(value); }

constexpr uint32_t StorageMessage(StorageClass messageClass, uint16_t lowWord = 0) {
  return uint32_t{messageClass} << 16 | lowWord;
}

enum StorageCode : uint16_t {
  // Kept by the manager.
  SFI_STATE = 2,
  SFI_DOSERROR = 8,
  SFI_WIDTH = 10,
  SFI_HEIGHT = 11,
  SFI_INFO12 = 12,
  SFI_ROWSPERSTRIP = 13,
  SFI_BYTESPERLINE = 14,
  SFI_XRES = 15,  // Dots per inch.
  SFI_YRES = 16,
  SFI_XPOS = 17,
  SFI_YPOS = 18,
  SFI_SAMPLES = 25,
  SFI_BITS = 26,
  SFI_COMPRESSION = 143,
  SFI_OPTIONS = 144,
  SFI_HANDLE = 202,

  // Kept by the filters.
  SFI_FILENAME = 128,
  SFI_FILENAMELEN = 129,
  SFI_ACCESS = 130,
  SFI_FILEOPTION = 131,
  SFI_RESUNIT = 132,
  SFI_DATASIZE = 133,
  SFI_POSHIGH = 141,
  SFI_POSLOW = 142,
  SFI_PAGECOUNT = 145,
  SFI_PAGE = 146,
  SFI_DESCRIPTION = 148,
  SFI_DESC150 = 150,
  SFI_DESC151 = 151,
  SFI_DESC152 = 152,
  SFI_DESC153 = 153,
  SFI_EXTENSION = 154,
  SFI_DESC155 = 155,
  SFI_DESC156 = 156,
  SFI_PALETTECOUNT = 211,
  SFI_HPALETTE = 215,
  SFI_PALETTE = 216,
  SFI_AUXIMAGE = 217,
  SFI_QUALITY = 218,
  SFI_BOTTOMUP = 219,
  SFI_KEEPFLAGS = 220,
  SFI_IMAGEFORM = 221,
  SFI_IMAGEHANDLE = 222,
  SFI_HELDFORMS = 223,
  SFI_HDC = 224,
};

// The bits of SFI_STATE.
enum StorageState : uint32_t { kStateOpen = 0x1, kStateWriting = 0x2, kStateReadOnly = 0x4 };

// The values of SFI_ACCESS. A filter takes kAccessWrite as kAccessReadWrite.
enum StorageAccess : uint16_t { kAccessRead = 0, kAccessWrite = 1, kAccessReadWrite = 2 };

// The bits of SFI_OPTIONS.
enum StorageOption : uint32_t {
  SFO_BLACKISZERO = 0x1,    // Of one-bit pixels; without it, 0 is white.
  SFO_MSBFIRST = 0x2,       // Uncompressed data has its first pixel in the high bit.
  SFO_CCITTMSBFIRST = 0x8,  // Coded data has its first bit in the high bit.
  SFO_T4FILLBITS = 0x40000,
  SFO_DITHERED = 0x200000,
};

// The values of SFI_COMPRESSION.
enum StorageKey : uint32_t {
  SFK_G3 = 1,
  SFK_G32D = 2,
  SFK_CCITTRLE = 4,
  SFK_G4 = 8,
  SFK_NONE = 16,
  SFK_PACKBITS = 32,
  SFK_LZW = 128,
  SFK_RLELINES = 1024,
  SFK_JPEG = 8192,
  SFK_RAW = 0x4000,
  SFK_RUNS = 0x10000,
};

inline constexpr uint32_t kCcittKeys = 0x30F;

// The values of SFI_IMAGEFORM, and the bits of SFI_HELDFORMS and SFI_KEEPFLAGS.
enum ImageForm : uint32_t {
  kFormBuffer = 1,  // The coded stream: the address of a GrxBuffer.
  kFormRaw = 2,
  kFormRunLength = 4,
  kFormRotated = 8,
  kFormExtra = 16,
  kFormBitmap = 32,
  kFormPackedBitmap = 64,  // A global block: header, colour table and rows.
};

// The error word: a failure when negative, the status of a transfer when positive.
enum StorageError : int16_t {
  SFE_NONE = 0,
  SFS_END = 1,       // No more data. As a block flag: the last block.
  SFS_STRIPEND = 2,  // The block ends a strip, and more strips follow.

  SFE_FAIL = -1,
  SFE_NOTSUPPORTED = -2,
  SFE_ACCESS = -3,
  SFE_BUSY = -5,
  SFE_NOTFOUND = -7,
  SFE_NOPAGE = -8,
  SFE_NOMEMORY = -9,
  SFE_LOCK = -10,
  SFE_READONLY = -11,
  SFE_READ = -12,
  SFE_WRITE = -13,
  SFE_BADFILE = -14,
  SFE_BADPOSITION = -15,
  SFE_NOSOURCE = -16,
  SFE_PASTEND = -19,
  SFE_BADDATA = -22,
  SFE_NULLPOINTER = -24,
  SFE_BADVALUE = -26,
  SFE_TRUNCATED = -27,
  SFE_BADMODE = -33,
  SFE_NOMORELINES = -83,
  SFE_IFDSEEK = -142,
  SFE_PALETTE = -146,
  SFE_BADFORMAT = -147,
  SFE_GDI = -160,
  SFE_BADRUNS = -209,
  SFE_NOFORM = static_cast<int16_t>(0x810A),
  SFE_NOCONVERT = static_cast<int16_t>(0x810D),
  SFE_BADLINELEN = static_cast<int16_t>(0x8115),
  SFE_BADKEY = static_cast<int16_t>(0x8175),
};

// The most that a width, a height, a line length or the byte count of a transfer can be.
inline constexpr uint32_t kMaxStorageSize = 0xFFFF;

// The answer to a message. A result alone converts to it, and so does an error word.
struct StorageReply {
  constexpr StorageReply(intptr_t value = 0, StorageError word = SFE_NONE)
      : result(value), error(word) {}
  constexpr StorageReply(StorageError word) : error(word) {}

  bool operator==(const StorageReply&) const = default;

  intptr_t result = 0;
  StorageError error = SFE_NONE;
};

// An address as the parameter of a message.
inline intptr_t AsParam(const void* address) { return reinterpret_cast<intptr_t>(address); }

inline StorageReply CallStorageProc(StorageProc* proc, void* instance, uint32_t message,
                                    intptr_t param = 0, int16_t word = 0) {
  const intptr_t result = proc(instance, message, param, &word);
  return {result, static_cast<StorageError>(word)};
}

}  // namespace tarnel
