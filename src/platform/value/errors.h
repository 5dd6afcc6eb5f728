#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// The program's exception kinds. The application's exception handler tells them apart the
// way the person sees them: a dataset misuse, a failed conversion of typed text, a database
// server error, or anything else.
namespace murav {

class Error : public std::exception {
 public:
  explicit Error(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
  const QString& message() const noexcept { return message_; }
  const char* what() const noexcept override { return utf8_.constData(); }

 private:
  QString message_;
  QByteArray utf8_;
};

// A text that is not a number, a date or another value asked of it. The person reads the
// message, so it names the typed text between single quotes in Portuguese:
// "'31/13/2024' não é uma data válida".
class ConvertError : public Error {
 public:
  using Error::Error;

  static ConvertError notInteger(const QString& typed) { return worded(typed, u"não é um número inteiro válido"); }
  static ConvertError notNumber(const QString& typed) { return worded(typed, u"não é um número válido"); }
  static ConvertError notDate(const QString& typed) { return worded(typed, u"não é uma data válida"); }
  static ConvertError notTime(const QString& typed) { return worded(typed, u"não é um horário válido"); }
  static ConvertError notBoolean(const QString& typed) { return worded(typed, u"não é um valor lógico válido"); }

 private:
  static ConvertError worded(const QString& typed, const char16_t* what) {
    return ConvertError(QStringLiteral("'%1' %2").arg(typed, QString::fromUtf16(what)));
  }
};

// Misuse of an in-memory dataset or its fields ("Field 'X' not found",
// "Field 'X' must have a value", "Dataset not in edit or insert mode", ...).
class DatasetError : public Error {
 public:
  using Error::Error;
};

// An error reported by the database engine or its client library. The message is the
// engine's status text, its lines joined with LF.
class DatabaseError : public Error {
 public:
  DatabaseError(QString message, int sqlCode = 0, QString sqlState = {}, long gdsCode = 0)
      : Error(std::move(message)), sqlCode_(sqlCode), sqlState_(std::move(sqlState)), gdsCode_(gdsCode) {}
  int sqlCode() const noexcept { return sqlCode_; }
  const QString& sqlState() const noexcept { return sqlState_; }
  long gdsCode() const noexcept { return gdsCode_; }

 private:
  int sqlCode_;
  QString sqlState_;
  long gdsCode_;
};

}  // namespace murav
