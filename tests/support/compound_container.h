#pragma once

#include <QByteArray>
#include <QString>

namespace murav::testing {

// Sector marks of the container's allocation table: a chain's end, a free sector.
inline constexpr quint32 kEnd = 0xFFFFFFFE;
inline constexpr quint32 kFree = 0xFFFFFFFF;

// Little-endian numbers written into a container.
void put16(QByteArray& b, qsizetype at, quint16 v);
void put32(QByteArray& b, qsizetype at, quint32 v);

// The smallest container of version 3 (sectors of 512 bytes) with one stream of `size`
// bytes under `name`: sector 0 the allocation table, 1 the directory, 2 the mini table,
// 3 the mini stream, the sectors after them a large stream's. A stream under 4096 bytes
// goes in the mini stream, in sectors of 64 bytes; the mini stream is one sector, so a
// small stream is at most 512 bytes.
QByteArray container(const QString& name, quint32 size);

}  // namespace murav::testing
