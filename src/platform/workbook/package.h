#pragma once

#include "platform/value/errors.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// A zip package held in memory (the container of an Office Open XML workbook): its entries
// are read by name, some are replaced, and the new package keeps every other entry as it
// was, its compressed bytes copied, never unpacked and packed again.
namespace murav::workbook {

// A template that cannot be read whole, cut short or spoilt on its way: "A planilha modelo
// "<path>" está danificada: <why>."
Error damagedTemplate(const QString& path, const QString& why);

class Package {
 public:
  // Raises murav::Error when the bytes are not a whole zip package (damagedTemplate);
  // `origin` names it in the message.
  Package(QByteArray bytes, const QString& origin);

  QStringList entries() const;
  bool contains(const QString& name) const;
  // The entry's content, replaced or not; raises when there is no such entry.
  QByteArray read(const QString& name) const;
  // Stages a new content for the entry (added when it is not there yet).
  void replace(const QString& name, QByteArray content);
  // Leaves the entry out of the new package.
  void remove(const QString& name);
  bool changed() const { return !staged_.isEmpty() || !removed_.isEmpty(); }

  // The package with the staged entries in place.
  QByteArray bytes() const;

 private:
  QByteArray original_;
  QString origin_;
  QStringList entries_;
  QMap<QString, QByteArray> staged_;
  QStringList removed_;
};

}  // namespace murav::workbook
