/*
 * Picks a folder for the files of one user's run: XDG_RUNTIME_DIR if it passes the privacy test,
 * otherwise tempolaris/run below the user's cache folder, which is created and checked on the way.
 * The result holds either a path and an empty message, or no path and a German sentence with the
 * reason. Nothing is remembered between calls, so environment and file system are read anew each
 * time.
 */
#include "qt_platform/runtime_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>

namespace tempolaris::platform {

namespace {

constexpr mode_t kPrivateMode = 0700;
constexpr mode_t kGroupAndOthers = 0077;

// A HOME that is unset, empty or relative gives way to the password database's entry for the real
// user id; empty when that yields nothing either.
QString HomeFolder() {
  const QString home = qEnvironmentVariable("HOME");
  if (home.startsWith(QLatin1Char('/'))) {
    return home;
  }
  const passwd* entry = getpwuid(getuid());
  return entry != nullptr && entry->pw_dir != nullptr ? QFile::decodeName(entry->pw_dir)
                                                      : QString();
}

// Empty when no home folder is known.
QString CacheFolder() {
  const QString xdg = qEnvironmentVariable("XDG_CACHE_HOME");
  if (xdg.startsWith(QLatin1Char('/'))) {
    return xdg;  // a relative one is to be ignored, as the XDG rules say
  }
  const QString home = HomeFolder();
  return home.isEmpty() ? QString() : home + QStringLiteral("/.cache");
}

QString SystemErrorText(int error) {
  return QString::fromLocal8Bit(std::strerror(error));
}

// Each missing folder on the way is made closed to other users.
int MakeFolders(const QString& path) {
  int error = 0;
  // The search starts at 1 to skip the root slash: "/a/b" makes "/a", then, with no slash left,
  // the whole path, and stops.
  for (qsizetype slash = path.indexOf(QLatin1Char('/'), 1); error == 0;
       slash = path.indexOf(QLatin1Char('/'), slash + 1)) {
    const QByteArray native = QFile::encodeName(slash < 0 ? path : path.left(slash));
    // EEXIST also comes for a plain file, so success does not prove that the last step is a
    // folder; the caller's lstat does.
    if (mkdir(native.constData(), kPrivateMode) != 0 && errno != EEXIST) {
      error = errno;
    }
    if (slash < 0) {
      break;
    }
  }
  return error;
}

// what: why the fallback folder cannot be had, as the end of a sentence.
RuntimeFolder Refused(const QString& what) {
  return {std::nullopt,
          QStringLiteral("Kein privater Ordner für die Sperre gegen einen zweiten Start: "
                         "XDG_RUNTIME_DIR ist nicht gesetzt oder nicht privat, und %1. Ein "
                         "zweiter Start des Programms wird nicht verhindert.")
              .arg(what)};
}

RuntimeFolder OwnFallbackFolder() {
  const QString cache = CacheFolder();
  if (cache.isEmpty()) {
    return Refused(QStringLiteral("es ist kein Heimatordner bekannt"));
  }
  // With a cache folder of "/c/" the joined "/c//tempolaris/run" becomes "/c/tempolaris/run".
  const QString path = QDir::cleanPath(cache + QStringLiteral("/tempolaris/run"));
  if (const int error = MakeFolders(path); error != 0) {
    return Refused(
        QStringLiteral("%1 kann nicht angelegt werden (%2)").arg(path, SystemErrorText(error)));
  }
  const QByteArray native = QFile::encodeName(path);
  struct stat st {};
  // lstat looks at the last step itself, so a symbolic link there is refused even when it leads to
  // a folder.
  if (lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    return Refused(QStringLiteral("%1 ist kein Ordner").arg(path));
  }
  if (st.st_uid != getuid()) {
    return Refused(QStringLiteral("%1 gehört einem anderen Benutzer").arg(path));
  }
  // Our own folder with loose rights is tightened rather than given up.
  if ((st.st_mode & kGroupAndOthers) != 0 && chmod(native.constData(), kPrivateMode) != 0) {
    // Saved first, since building the message may change errno.
    const int error = errno;
    return Refused(
        QStringLiteral("%1 ist für andere Benutzer offen (%2)").arg(path, SystemErrorText(error)));
  }
  return {path, {}};
}

}  // namespace

bool IsPrivateFolder(const QString& path) {
  struct stat st {};
  const QByteArray native = QFile::encodeName(path);
  return lstat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
         (st.st_mode & kGroupAndOthers) == 0;
}

RuntimeFolder UserRuntimeFolder() {
  const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
  // Loose rights are not tightened here: a folder with 0755 leaves 0055 under the mask and is
  // passed over unchanged.
  if (!xdg.isEmpty() && IsPrivateFolder(xdg)) {
    return {xdg, {}};
  }
  return OwnFallbackFolder();
}

}  // namespace tempolaris::platform
