// The installation's run directory, and addresses for the Unix sockets in it.
#pragma once

#include <sys/socket.h>
#include <sys/un.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/os/descriptor.h"
#include "platform/os/error.h"

namespace tarnel::os {

// The native path of $TARNEL_ROOT/run.
std::string RunDirectory();

// Makes the run directory when it is missing, and opens it only to those who may write the root.
Error MakeRunDirectory();

// The address of the socket `name` in the run directory, however long that directory's path is. It
// is good while this object lives; when the directory is missing, using it fails with ENOENT.
class SocketPath {
 public:
  // `name` is a bare file name of at most 64 bytes.
  explicit SocketPath(std::string_view name);

  const sockaddr* address() const { return reinterpret_cast<const sockaddr*>(&address_); }
  socklen_t size() const { return sizeof address_; }

  // Binds `socket` here, for all who may enter the run directory, and notes the file that it made
  // there. An existing name gives kFileExists.
  Error Bind(const Descriptor& socket);

  // Removes the socket's name. One that is missing is no failure.
  Error Unlink() const;

  // Removes the name only while it still holds the file that Bind made, so that whoever took the
  // name since keeps it. No other file can have that inode while the socket is bound or the name
  // holds the file; past both, those who may make a file at the name must take turns with the
  // caller.
  Error UnlinkBound() const;

 private:
  struct FileId {
    dev_t device = 0;
    ino_t inode = 0;

    bool operator==(const FileId&) const = default;
  };

  Descriptor directory_;
  sockaddr_un address_{};
  std::optional<FileId> bound_;
};

}  // namespace tarnel::os
