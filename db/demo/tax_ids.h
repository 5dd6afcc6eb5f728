#pragma once

#include <QString>

// Brazilian tax ids with valid check digits, for the demo's people and companies.
namespace murav::demo {

// The CPF of the nine base digits `base` (0 to 999999999): "529.982.247-25".
QString formattedCpf(qint64 base);
// The CNPJ of the eight root digits `root` and the order number `order` (0001 is a
// head office, its branches count up from 0002): "11.222.333/0001-81".
QString formattedCnpj(qint64 root, int order);
// The digits of a formatted id.
QString digitsOf(const QString& text);

// The tax ids the demo and the test fixtures give their people and companies; db/README.md
// says why they are nobody's.
//
// A CNPJ of order number 0000 (the root `root`, 1 to 99999999): the registry never hands
// that order number out.
QString inventedCnpj(qint64 root);
// A CPF of the fiscal region 4 (AL, PB, PE, RN) whose eight-digit sequence number is
// 99 followed by `serial` (0 to 999999): "99s.sss.ss4-dd", a number far beyond the
// region's count of people.
QString inventedCpf(qint64 serial);

}  // namespace murav::demo
