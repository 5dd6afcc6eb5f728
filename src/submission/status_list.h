#pragma once

#include "core/util/tamanho_arquivo.h"
#include "submission/sagres_run.h"

#include <QList>
#include <QString>

// The status list of a run: one row per file, added while the file is written and completed
// with its outcome, line count, date, size and path.
namespace murav::submission {

class ListaStatus {
 public:
  // `pasta` is the output folder; a row's path is that folder and the row's file name.
  // The files are read (lines, size) where the run writes them, `escrita`: by default the
  // output folder itself.
  void inicia(const QString& pasta, const QString& escrita = {});
  void limpa() { linhas_.clear(); }

  // "2" adds a row for the file being written; "3" marks it as nothing found; "1" and "0"
  // complete it from the file on disk (an empty file shows as nothing found).
  void ESCREVE_ESTATUS(const QString& ARQ, const QString& CONDICAO);

  const QList<StatusRow>& linhas() const { return linhas_; }

 private:
  StatusRow& atual();

  QString pasta_;
  QString escrita_;
  QList<StatusRow> linhas_;
};

}  // namespace murav::submission
