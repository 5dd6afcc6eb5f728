/*
 * Holds a zip package as bytes in memory and lets callers list, read, replace and remove entries,
 * staging every change in maps until bytes() writes a new package. The constructor opens the bytes
 * once, only to collect entry names; read opens the original buffer again on each call unless the
 * entry is staged. replace and remove keep entries_, staged_ and removed_ in step. bytes() copies
 * the original into a buffer libzip owns, applies the staged contents and then the removals,
 * closes the archive to write it, and reads the result back. libzip failures become murav::Error,
 * blaming either the template's bytes or the assembly.
 */
#include "platform/workbook/package.h"

#include "platform/value/errors.h"

#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <memory>

namespace murav::workbook {

namespace {

// What libzip found wrong, in the person's words. A package held in memory fails for
// what its bytes are, not for a disk: all but a want of memory mean a damaged file.
QString zipReason(const zip_error_t* error) {
  switch (zip_error_code_zip(error)) {
    case ZIP_ER_MEMORY:
      return QStringLiteral("não há memória suficiente");
    case ZIP_ER_NOZIP:
    case ZIP_ER_EOF:
      return QStringLiteral("o arquivo está incompleto ou não é um pacote zip");
    case ZIP_ER_INCONS:
    case ZIP_ER_MULTIDISK:
      return QStringLiteral("o índice do pacote zip não confere com o seu conteúdo");
    case ZIP_ER_CRC:
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
      return QStringLiteral("o conteúdo compactado está corrompido");
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
      return QStringLiteral("o pacote zip está protegido por senha ou usa uma compactação que o programa não lê");
    default:
      return QStringLiteral("erro %1 da biblioteca zip").arg(zip_error_code_zip(error));
  }
}

// A want of memory says the template could not be read; every other code calls it damaged through
// damagedTemplate, with the same reason phrase.
Error zipError(const QString& origin, const zip_error_t* error) {
  if (zip_error_code_zip(error) == ZIP_ER_MEMORY)
    return Error(QStringLiteral("A planilha modelo \"%1\" não pôde ser lida: %2.").arg(origin, zipReason(error)));
  return damagedTemplate(origin, zipReason(error));
}

// The filled package could not be put together: nothing in the template's bytes is wrong.
Error assemblyError(const QString& origin, const zip_error_t* error) {
  return Error(QStringLiteral("A planilha preenchida a partir de \"%1\" não pôde ser montada: %2.").arg(origin, zipReason(error)));
}

// Deleter for Archive: zip_discard frees the archive without writing, which suits the read-only
// opens and an unwinding bytes(); the one write goes through zip_close before release.
struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

// Opens the bytes read-only; the bytes must outlive the archive.
Archive openArchive(const QByteArray& bytes, const QString& origin) {
  zip_error_t error;
  zip_error_init(&error);
  // The last 0 keeps libzip from freeing the buffer, which is why the bytes must outlive the
  // archive.
  zip_source_t* source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
  if (!source) throw zipError(origin, &error);
  // ZIP_CHECKCONS makes libzip run its stricter consistency checks at open, so a damaged index
  // fails here rather than on a later read.
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!archive) {
    // A source that a failed open did not take stays with the caller to free.
    zip_source_free(source);
    const Error failure = zipError(origin, &error);
    zip_error_fini(&error);
    throw failure;
  }
  return Archive(archive);
}

}  // namespace

Error damagedTemplate(const QString& path, const QString& why) {
  return Error(QStringLiteral("A planilha modelo \"%1\" está danificada: %2.").arg(path, why));
}

// Only the names are kept: the archive is discarded when the constructor returns, and read and
// bytes() open original_ again.
Package::Package(QByteArray bytes, const QString& origin) : original_(std::move(bytes)), origin_(origin) {
  Archive archive = openArchive(original_, origin_);
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    // ZIP_FL_ENC_GUESS gives UTF-8 names whether or not the entry is flagged as UTF-8; an index
    // whose name libzip cannot give is skipped.
    const char* name = zip_get_name(archive.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
    if (name) entries_ << QString::fromUtf8(name);
  }
}

QStringList Package::entries() const { return entries_; }

bool Package::contains(const QString& name) const { return entries_.contains(name); }


QByteArray Package::read(const QString& name) const {
  // Left out by the filling itself: nothing wrong with the template.
  if (removed_.contains(name) && !staged_.contains(name))
    throw Error(QStringLiteral("A planilha \"%1\" não tem mais a parte \"%2\".").arg(origin_, name));
  // Staged content wins, so a read after replace returns it without touching the zip.
  if (auto staged = staged_.find(name); staged != staged_.end()) return staged.value();
  Archive archive = openArchive(original_, origin_);
  const QByteArray utf8 = name.toUtf8();
  zip_stat_t stat;
  zip_stat_init(&stat);
  // A name not in the archive and an entry whose size libzip cannot tell are both reported as a
  // missing part.
  if (zip_stat(archive.get(), utf8.constData(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
    throw damagedTemplate(origin_, QStringLiteral("falta a parte \"%1\"").arg(name));
  zip_file_t* file = zip_fopen(archive.get(), utf8.constData(), 0);
  if (!file) throw zipError(origin_, zip_get_error(archive.get()));
  QByteArray content(qsizetype(stat.size), Qt::Uninitialized);
  const zip_int64_t read = zip_fread(file, content.data(), stat.size);
  // The file is closed before the check so the handle goes on both paths; a short count means the
  // data did not expand to its recorded size.
  zip_fclose(file);
  if (read < 0 || zip_uint64_t(read) != stat.size)
    throw damagedTemplate(origin_, QStringLiteral("a parte \"%1\" não pôde ser descompactada").arg(name));
  return content;
}

void Package::replace(const QString& name, QByteArray content) {
  // Dropping the name from removed_ lets replace bring back an entry removed earlier; a new name
  // is appended to entries_ so entries() and contains() see it.
  removed_.removeAll(name);
  staged_.insert(name, std::move(content));
  if (!entries_.contains(name)) entries_ << name;
}

void Package::remove(const QString& name) {
  // Staged content is dropped too, so remove after replace leaves the entry out even when replace
  // had added it.
  staged_.remove(name);
  entries_.removeAll(name);
  if (!removed_.contains(name)) removed_ << name;
}

QByteArray Package::bytes() const {
  if (!changed()) return original_;
  zip_error_t error;
  zip_error_init(&error);
  // libzip writes the new package into this source when the archive is closed. It is
  // given a copy of its own to free: when the new package begins as the old one did, it
  // keeps the old buffer's start as the new one's and frees it with the source, which a
  // buffer of ours would not survive.
  void* copy = std::malloc(size_t(std::max<qsizetype>(original_.size(), 1)));
  if (!copy) {
    zip_error_set(&error, ZIP_ER_MEMORY, 0);
    throw assemblyError(origin_, &error);
  }
  std::memcpy(copy, original_.constData(), size_t(original_.size()));
  // The 1 hands copy to the source, which frees it from here on.
  zip_source_t* source = zip_source_buffer_create(copy, zip_uint64_t(original_.size()), 1, &error);
  if (!source) {
    std::free(copy);
    throw assemblyError(origin_, &error);
  }
  // The extra reference keeps the source alive after zip_close lets go of it, so the written
  // package can be read from it below; sourceGuard drops that reference on every exit.
  zip_source_keep(source);
  std::unique_ptr<zip_source_t, decltype(&zip_source_free)> sourceGuard(source, &zip_source_free);
  zip_t* archive = zip_open_from_source(source, 0, &error);
  if (!archive) throw assemblyError(origin_, &error);
  Archive guard(archive);
  for (auto it = staged_.cbegin(); it != staged_.cend(); ++it) {
    zip_source_t* content = zip_source_buffer(archive, it.value().constData(), zip_uint64_t(it.value().size()), 0);
    const QByteArray name = it.key().toUtf8();
    // A name already in the archive is replaced at its index; any other is added with its name
    // flagged as UTF-8.
    const zip_int64_t index = zip_name_locate(archive, name.constData(), 0);
    const bool ok = index >= 0 ? zip_file_replace(archive, zip_uint64_t(index), content, 0) == 0
                               : zip_file_add(archive, name.constData(), content, ZIP_FL_ENC_UTF_8) >= 0;
    if (!ok) {
      zip_source_free(content);
      throw assemblyError(origin_, zip_get_error(archive));
    }
  }
  for (const QString& name : removed_) {
    const zip_int64_t index = zip_name_locate(archive, name.toUtf8().constData(), 0);
    if (index >= 0 && zip_delete(archive, zip_uint64_t(index)) != 0)
      throw assemblyError(origin_, zip_get_error(archive));
  }
  // zip_close writes the new archive into the source; on success the handle no longer exists, so
  // the guard lets go of it.
  if (zip_close(guard.get()) != 0) throw assemblyError(origin_, zip_get_error(guard.get()));
  guard.release();

  if (zip_source_open(source) != 0) throw assemblyError(origin_, zip_source_error(source));
  zip_source_seek(source, 0, SEEK_END);
  const zip_int64_t size = zip_source_tell(source);
  zip_source_seek(source, 0, SEEK_SET);
  QByteArray result(qsizetype(size), Qt::Uninitialized);
  const zip_int64_t read = zip_source_read(source, result.data(), zip_uint64_t(size));
  zip_source_close(source);
  if (read != size) throw assemblyError(origin_, zip_source_error(source));
  return result;
}

}  // namespace murav::workbook
