#pragma once

#include "platform/db/connection.h"
#include "platform/value/errors.h"

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdio>

// What the benchmarks of a year's export share: the installation's books and one child
// process per configuration, so that each measures its own peak memory from a cold start.
namespace murav::bench {

// The accounting database of the newest year of a demo installation (ARQ<year>/DORV<year>.FDB).
inline QString livrosDoAno(const QString& instalacao) {
  const QStringList bases = QDir(instalacao).entryList({QStringLiteral("ARQ*")}, QDir::Dirs, QDir::Name);
  if (bases.isEmpty()) throw Error(QStringLiteral("sem pasta ARQ<ano> em ") + instalacao);
  const QString ano = bases.last().mid(3);
  return QDir(instalacao).filePath(bases.last() + QStringLiteral("/DORV") + ano + QStringLiteral(".FDB"));
}

// The connection a year benchmark's work runs on: the books as the database owner, with the
// accounting databases' character set.
inline db::ConnectionParams conexaoDosLivros(const QString& livros) {
  db::ConnectionParams p;
  p.database = livros;
  p.user = QStringLiteral("SYSDBA");
  p.password = QStringLiteral("masterkey");
  p.charset = QStringLiteral("NONE");
  return p;
}

// What a year benchmark is told: the installation folders, "--passes N" and "--entity N";
// `usage` is printed and the result empty when no installation or no pass is given.
struct OpcoesDoAno {
  QStringList instalacoes;
  int passes = 0;
  int empresa = 0;
};
inline OpcoesDoAno leOpcoesDoAno(const QStringList& args, int passes, int empresa, const char* usage) {
  OpcoesDoAno o{{}, passes, empresa};
  for (int i = 1; i < args.size(); ++i) {
    if (args.at(i) == u"--passes" && i + 1 < args.size()) o.passes = args.at(++i).toInt();
    else if (args.at(i) == u"--entity" && i + 1 < args.size()) o.empresa = args.at(++i).toInt();
    else o.instalacoes << args.at(i);
  }
  if (o.instalacoes.isEmpty() || o.passes < 1) {
    std::fputs(usage, stderr);
    o.instalacoes.clear();
  }
  return o;
}

// Runs `programa --one <livros> <passes> <empresa> 1 12`, then the same for January alone,
// each in a child of its own whose output goes where this one's goes.
inline void medeAnoEJaneiro(const QString& programa, const QString& instalacao, const QString& livros, int passes,
                            int empresa) {
  for (const auto& [de, ate] : {std::pair{1, 12}, std::pair{1, 1}}) {
    const QString titulo = QStringLiteral("==== %1, months %2-%3 ====").arg(instalacao).arg(de).arg(ate);
    std::printf("%s\n", titulo.toLocal8Bit().constData());
    std::fflush(stdout);
    QProcess filho;
    filho.setProcessChannelMode(QProcess::ForwardedChannels);
    filho.start(programa, {QStringLiteral("--one"), livros, QString::number(passes), QString::number(empresa),
                           QString::number(de), QString::number(ate)});
    if (!filho.waitForFinished(-1) || filho.exitCode() != 0) throw Error(QStringLiteral("a medida falhou"));
  }
}

}  // namespace murav::bench
