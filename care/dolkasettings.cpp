/*
 * Reads the backup archive password from registry value ZipPassword.
 */
#include "care/dolkasettings.h"

#include "common/frame_registry.h"

namespace care {

QString archivePassword() { return common::regGet(common::RegKey::ZipPassword); }

}  // namespace care
