#include "platform/workbook/compound_file.h"

#include <QString>

#include <algorithm>
#include <optional>
#include <vector>

namespace murav::workbook {

namespace {

constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr qsizetype kHeader = 512;
constexpr qsizetype kDirectoryEntry = 128;
constexpr int kStream = 2;
constexpr int kRoot = 5;

quint16 le16(QByteArrayView b, qsizetype at) {
  return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8);
}
quint32 le32(QByteArrayView b, qsizetype at) { return quint32(le16(b, at)) | quint32(le16(b, at + 2)) << 16; }

class Container {
 public:
  explicit Container(QByteArrayView bytes) : bytes_(bytes) {}

  bool whole() {
    if (bytes_.size() < kHeader || le16(bytes_, 0x1C) != 0xFFFE || le16(bytes_, 0x20) != 6) return false;
    const quint16 major = le16(bytes_, 0x1A);
    shift_ = le16(bytes_, 0x1E);
    if (!((major == 3 && shift_ == 9) || (major == 4 && shift_ == 12))) return false;
    sector_ = qsizetype(1) << shift_;
    if (!readAllocationTable()) return false;

    std::vector<QByteArrayView> directory;
    const auto chain = chainFrom(fat_, le32(bytes_, 0x30));
    if (!chain || chain->empty()) return false;
    for (quint32 n : *chain) {
      const QByteArrayView s = sectorAt(n);
      if (s.size() < sector_) return false;
      for (qsizetype at = 0; at + kDirectoryEntry <= sector_; at += kDirectoryEntry)
        directory.push_back(s.sliced(at, kDirectoryEntry));
    }
    if (quint8(directory.front()[0x42]) != kRoot) return false;

    const auto workbook = std::find_if(directory.begin(), directory.end(), [](QByteArrayView e) {
      if (quint8(e[0x42]) != kStream) return false;
      // The name's length in bytes counts its closing null.
      const qsizetype characters = std::clamp<qsizetype>(le16(e, 0x40) / 2 - 1, 0, 31);
      QString name;
      for (qsizetype i = 0; i < characters; ++i) name += QChar(le16(e, 2 * i));
      return name.compare(QLatin1String("Workbook"), Qt::CaseInsensitive) == 0 ||
             name.compare(QLatin1String("Book"), Qt::CaseInsensitive) == 0;
    });
    if (workbook == directory.end()) return false;
    const quint64 size = streamSize(*workbook);
    if (size == 0) return false;
    if (size >= le32(bytes_, 0x38)) return holds(le32(*workbook, 0x74), size);

    // A small stream lies in the mini stream (the root's own stream), in sectors of 64
    // bytes chained by the mini allocation table.
    const std::optional<QByteArray> mini = read(le32(directory.front(), 0x74), streamSize(directory.front()));
    const std::optional<QByteArray> miniTable = read(le32(bytes_, 0x3C), quint64(le32(bytes_, 0x40)) * quint64(sector_));
    if (!mini || !miniTable) return false;
    std::vector<quint32> miniFat;
    for (qsizetype at = 0; at + 4 <= miniTable->size(); at += 4) miniFat.push_back(le32(*miniTable, at));
    const auto miniChain = chainFrom(miniFat, le32(*workbook, 0x74));
    if (!miniChain || quint64(miniChain->size()) * 64 < size) return false;
    for (quint32 m : *miniChain)
      if ((qint64(m) + 1) * 64 > mini->size()) return false;
    return true;
  }

 private:
  QByteArrayView bytes_;
  int shift_ = 0;
  qsizetype sector_ = 0;
  std::vector<quint32> fat_;

  // What the file holds of a sector: fewer bytes than a sector at a cut end, none past it.
  QByteArrayView sectorAt(quint32 n) const {
    const qint64 start = (qint64(n) + 1) << shift_;
    if (start >= bytes_.size()) return {};
    return bytes_.sliced(start, std::min<qint64>(sector_, bytes_.size() - start));
  }

  // The sectors of the allocation table, from the header's list and the chain of further
  // lists; each must be in the file whole.
  bool readAllocationTable() {
    const quint32 count = le32(bytes_, 0x2C);
    if (count == 0 || qint64(count) > bytes_.size() / sector_) return false;
    std::vector<quint32> sectors;
    for (qsizetype i = 0; i < 109 && sectors.size() < count; ++i) sectors.push_back(le32(bytes_, 0x4C + 4 * i));
    quint32 next = le32(bytes_, 0x44);
    for (quint32 lists = 0; sectors.size() < count; ++lists) {
      const QByteArrayView s = sectorAt(next);
      if (s.size() < sector_ || lists >= count) return false;
      for (qsizetype at = 0; at + 4 < sector_ && sectors.size() < count; at += 4) sectors.push_back(le32(s, at));
      next = le32(s, sector_ - 4);
    }
    for (quint32 n : sectors) {
      const QByteArrayView s = sectorAt(n);
      if (s.size() < sector_) return false;
      for (qsizetype at = 0; at < sector_; at += 4) fat_.push_back(le32(s, at));
    }
    return true;
  }

  // The sectors of a chain; none when it runs off the table, loops or breaks.
  static std::optional<std::vector<quint32>> chainFrom(const std::vector<quint32>& table, quint32 first) {
    std::vector<quint32> chain;
    for (quint32 n = first; n != kEndOfChain; n = table[n]) {
      if (n >= table.size() || chain.size() >= table.size()) return std::nullopt;
      chain.push_back(n);
    }
    return chain;
  }

  quint64 streamSize(QByteArrayView entry) const {
    const quint64 low = le32(entry, 0x78);
    // Version 3 files may leave garbage in the high half.
    return shift_ == 9 ? low : low | quint64(le32(entry, 0x7C)) << 32;
  }

  // Whether the chain from `first` holds `size` bytes that are all in the file.
  bool holds(quint32 first, quint64 size) const {
    const auto chain = chainFrom(fat_, first);
    if (!chain || quint64(chain->size()) * quint64(sector_) < size) return false;
    quint64 left = size;
    for (quint32 n : *chain) {
      const quint64 needed = std::min<quint64>(left, quint64(sector_));
      if (quint64(sectorAt(n).size()) < needed) return false;
      left -= needed;
    }
    return true;
  }

  std::optional<QByteArray> read(quint32 first, quint64 size) const {
    if (size > quint64(bytes_.size()) || !holds(first, size)) return std::nullopt;
    QByteArray content;
    content.reserve(qsizetype(size));
    for (quint32 n = first; quint64(content.size()) < size; n = fat_[n]) {
      const QByteArrayView s = sectorAt(n);
      content.append(s.first(std::min<qsizetype>(s.size(), qsizetype(size) - content.size())));
    }
    return content;
  }
};

}  // namespace

bool isWholeBinaryWorkbook(QByteArrayView bytes) { return Container(bytes).whole(); }

}  // namespace murav::workbook
