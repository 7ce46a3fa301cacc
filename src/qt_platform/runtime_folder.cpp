#include "qt_platform/runtime_folder.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include <QDir>
#include <QFile>

namespace tempolaris::platform {

namespace {

constexpr mode_t kPrivateMode = 0700;
constexpr mode_t kGroupAndOthers = 0077;

std::optional<QString> OwnFallbackFolder() {
  const QString path =
      QDir::tempPath() + QStringLiteral("/tempolaris-%1").arg(static_cast<qulonglong>(getuid()));
  const QByteArray native = QFile::encodeName(path);
  if (mkdir(native.constData(), kPrivateMode) != 0 && errno != EEXIST) {
    return std::nullopt;
  }
  struct stat st {};
  if (lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) {
    return std::nullopt;
  }
  // Our own folder with loose rights is tightened rather than given up.
  if ((st.st_mode & kGroupAndOthers) != 0 && chmod(native.constData(), kPrivateMode) != 0) {
    return std::nullopt;
  }
  return path;
}

}  // namespace

bool IsPrivateFolder(const QString& path) {
  struct stat st {};
  const QByteArray native = QFile::encodeName(path);
  return lstat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
         (st.st_mode & kGroupAndOthers) == 0;
}

std::optional<QString> UserRuntimeFolder() {
  const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!xdg.isEmpty() && IsPrivateFolder(xdg)) {
    return xdg;
  }
  return OwnFallbackFolder();
}

}  // namespace tempolaris::platform
