#include "embedded_engine.h"

#include "connection.h"
#include "platform/files/file_writing.h"
#include "platform/value/errors.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

namespace murav::db {
namespace {

// Remote first, so that "host:path" goes to a server; a plain path falls through to the
// engine in this process. A server that does not answer a new connection is given up after
// a few seconds, as every attachment also asks, so that nothing is left to the library's
// default of three minutes.
//
// Each attachment has a page cache of its own in this mode; the engine's default of 256
// pages (2 MB of the books' 8 KB pages) is far below what a month's run goes over again
// and again (a December SAGRES run of a city-sized year read 69 thousand pages with it,
// under 9 thousand with 2,048). 2,048 pages (16 MB an attachment, taken as pages are used)
// keep most of that work in memory; twice as many save little more and cost twice as much.
QByteArray configuration() {
  return QByteArrayLiteral(
             "# Written by MURAV: the embedded engine opens databases shared between processes.\n"
             "ServerMode = SuperClassic\n"
             "Providers = Remote,Engine12,Loopback\n"
             "DefaultDbCachePages = 2048\n"
             "ConnectionTimeout = ") +
         QByteArray::number(kConnectTimeoutSeconds) + '\n';
}

[[noreturn]] void fail(const QString& why) {
  throw DatabaseError(QStringLiteral("Não foi possível preparar o Firebird embutido: ") + why);
}

QString systemError() { return files::systemReason(errno); }

// One entry of our root: a link to the installation's own file or folder, or a copy.
struct Entry {
  QString path;  // relative to both roots
  bool copy = false;
};

// Everything the installation has but its configuration is linked, except the character
// set modules: the engine loads them from $(root)/intl and accepts a module only where its
// real path is, so those are copied.
QList<Entry> plannedEntries(const QString& installRoot) {
  for (const char* needed : {"plugins", "firebird.msg"})
    if (!QFileInfo::exists(installRoot + u'/' + QLatin1String(needed)))
      fail(installRoot + u'/' + QLatin1String(needed) + QStringLiteral(" não encontrado"));
  const auto listing = [](const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
  };
  QList<Entry> entries;
  for (const QString& name : listing(installRoot)) {
    if (name == u"firebird.conf") continue;
    if (name != u"intl") {
      entries.append({name});
      continue;
    }
    for (const QString& file : listing(installRoot + QStringLiteral("/intl")))
      entries.append({QStringLiteral("intl/") + file, file.endsWith(QStringLiteral(".so"))});
  }
  return entries;
}

// The name changes with the installation, its layout, the copied modules and our
// configuration, so a root written for other settings is never reused.
QString rootName(const QString& installRoot, const QList<Entry>& entries) {
  QCryptographicHash hash(QCryptographicHash::Sha1);
  hash.addData(QFile::encodeName(installRoot));
  for (const Entry& e : entries) {
    hash.addData(QFile::encodeName(e.path));
    if (e.copy) {
      const QFileInfo source(installRoot + u'/' + e.path);
      hash.addData(QByteArray::number(source.size()) + ':' +
                   QByteArray::number(source.lastModified().toMSecsSinceEpoch()));
    }
  }
  hash.addData(configuration());
  return QStringLiteral("firebird-") + QString::fromLatin1(hash.result().toHex().left(12));
}

void fillRoot(const QString& dir, const QString& installRoot, const QList<Entry>& entries) {
  try {
    files::saveFile(dir + QStringLiteral("/firebird.conf"), configuration());
  } catch (const Error& e) {
    fail(e.message());
  }
  for (const Entry& e : entries) {
    const QString source = installRoot + u'/' + e.path;
    const QString target = dir + u'/' + e.path;
    if (!QDir().mkpath(QFileInfo(target).path())) fail(QStringLiteral("não foi possível criar ") + target);
    const bool done = e.copy ? QFile::copy(source, target) : QFile::link(source, target);
    if (!done) fail(QStringLiteral("não foi possível preparar ") + target);
  }
}

QString installedFirebird() { return QStringLiteral(MURAV_FIREBIRD_INSTALL_ROOT); }

}  // namespace

QString ensureEngineRoot(const QString& base, const QString& installRoot) {
  const QList<Entry> entries = plannedEntries(installRoot);
  const QString root = base + u'/' + rootName(installRoot, entries);
  const auto complete = [&] { return QFileInfo::exists(root + QStringLiteral("/firebird.conf")); };
  if (complete()) return root;
  if (!QDir().mkpath(base)) fail(QStringLiteral("não foi possível criar ") + base);

  // Filled under a private name and renamed at once: a process that finds the root finds
  // it whole, and when two create it together one rename wins and the other is dropped.
  QTemporaryDir staging(base + QStringLiteral("/.firebird-XXXXXX"));
  if (!staging.isValid()) fail(staging.errorString());
  fillRoot(staging.path(), installRoot, entries);
  if (std::rename(QFile::encodeName(staging.path()).constData(), QFile::encodeName(root).constData()) == 0) {
    staging.setAutoRemove(false);
    return root;
  }
  if ((errno == EEXIST || errno == ENOTEMPTY) && complete()) return root;
  fail(root + QStringLiteral(": ") + systemError());
}

void ensureLockFolder(const QString& path) {
  const QByteArray native = QFile::encodeName(path);
  if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) fail(path + QStringLiteral(": ") + systemError());
  struct stat st {};
  if (::lstat(native.constData(), &st) != 0) fail(path + QStringLiteral(": ") + systemError());
  if (!S_ISDIR(st.st_mode)) fail(path + QStringLiteral(" não é uma pasta"));
  if (st.st_uid != ::geteuid()) fail(path + QStringLiteral(" pertence a outro usuário"));
  if ((st.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0)
    fail(path + QStringLiteral(": ") + systemError());
}

EngineFolders prepareEmbeddedEngine() {
  // A failure leaves the static unset, so the next connection tries again.
  static const EngineFolders folders = [] {
    QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty()) cache = QDir::tempPath();
    EngineFolders f;
    f.root = ensureEngineRoot(cache + QStringLiteral("/murav"), installedFirebird());
    // Fixed by the user id alone, not by any variable of the session, so that every
    // process of the user meets in the same lock files whatever environment started it.
    f.lock = QStringLiteral("/tmp/murav-firebird-%1").arg(::geteuid());
    ensureLockFolder(f.lock);
    qputenv("FIREBIRD", QFile::encodeName(f.root));
    qputenv("FIREBIRD_LOCK", QFile::encodeName(f.lock));
    return f;
  }();
  return folders;
}

}  // namespace murav::db
