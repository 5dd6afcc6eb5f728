#include "cp1252.h"

#include <array>

namespace murav::text {
namespace {

// Bytes 0x80-0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr bool isUndefinedC1(char16_t c) {
  return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

}  // namespace

QString fromCp1252(QByteArrayView bytes) {
  QString out(bytes.size(), Qt::Uninitialized);
  QChar* dst = out.data();
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    dst[i] = QChar(b >= 0x80 && b <= 0x9F ? kHigh[b - 0x80] : char16_t(b));
  }
  return out;
}

char toCp1252(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF) || isUndefinedC1(c)) return static_cast<char>(c);
  for (std::size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == c) return static_cast<char>(0x80 + i);
  return '?';
}

QByteArray toCp1252(QStringView text) {
  // One byte per UTF-16 code unit, as the fixed-width fields count them: a character
  // outside the Basic Multilingual Plane gives two "?", so no later field of a record
  // shifts.
  QByteArray out;
  out.reserve(text.size());
  for (const QChar c : text) out.append(toCp1252(c.unicode()));
  return out;
}

namespace {

bool pairAt(QStringView text, qsizetype i) {
  return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
}

}  // namespace

QByteArray toCp1252Text(QStringView text) {
  QByteArray out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (pairAt(text, i)) {
      out.append('?');
      ++i;
      continue;
    }
    out.append(toCp1252(text[i].unicode()));
  }
  return out;
}

qsizetype cp1252Length(QStringView text) {
  qsizetype n = text.size();
  for (qsizetype i = 0; i + 1 < text.size(); ++i)
    if (pairAt(text, i)) --n, ++i;
  return n;
}

QString firstNotInCp1252(QStringView text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'?' || toCp1252(c.unicode()) != '?') continue;
    return text.sliced(i, pairAt(text, i) ? 2 : 1).toString();
  }
  return {};
}

}  // namespace murav::text
