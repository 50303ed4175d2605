/*
 * Gives each DiskStatus a short phrase that reads well after a file name and a colon in a message.
 */
#include "platform/disk.h"

namespace platform {

const char* describe(DiskStatus status) {
  switch (status) {
    case DiskStatus::ok:
      return "ok";
    case DiskStatus::not_found:
      return "file not found";
    case DiskStatus::exists:
      return "file already exists";
    case DiskStatus::not_ready:
      return "drive not ready";
    case DiskStatus::write_protected:
      return "write protected";
    case DiskStatus::disk_full:
      return "disk full";
    case DiskStatus::invalid_name:
      return "invalid file name";
    case DiskStatus::not_a_file:
      return "not a file";
    case DiskStatus::io_error:
      return "disk error";
    case DiskStatus::no_current_folder:
      return "the current folder no longer exists";
  }
  // Reached only by a value outside the enumeration; the switch has no default, so compilers can
  // warn when a new status lacks its phrase.
  return "disk error";
}

}  // namespace platform
