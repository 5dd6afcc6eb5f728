/*
 * Keeps one status row per written file: a "2" call opens a row, and a later call completes the
 * last opened row from that file in the writing folder, so each completing call needs an opened
 * row first.
 */
#include "submission/status_list.h"

#include "platform/files/paths.h"
#include "platform/text/formats.h"
#include "platform/value/errors.h"
#include "submission/file_registry.h"
#include "submission/gera_arquivo_txt.h"

#include <QDate>
#include <QFileInfo>

namespace murav::submission {

void ListaStatus::inicia(const QString& pasta, const QString& escrita) {
  pasta_ = pasta;
  escrita_ = escrita.isEmpty() ? pasta : escrita;
  linhas_.clear();
}

StatusRow& ListaStatus::atual() {
  // A completing call before any "2" call has no row to fill and throws.
  if (linhas_.isEmpty()) throw Error(QStringLiteral("Nenhum arquivo em andamento na lista de status"));
  return linhas_.last();
}

void ListaStatus::ESCREVE_ESTATUS(const QString& ARQ, const QString& CONDICAO) {
  if (CONDICAO == QLatin1String("2")) {
    StatusRow linha;
    linha.arquivo = ARQ;
    linha.estado = 2;
    linhas_.append(linha);
    return;
  }
  StatusRow& linha = atual();
  const QString caminho = files::joinPath(pasta_, ARQ);
  const QString escrito = files::joinPath(escrita_, ARQ);
  // A file with no lines is marked as "3", nothing found, and its count, date, size and path stay
  // unset.
  const int n = CONDICAO == QLatin1String("3") ? 0 : TdmGeraArquivoTxt::QuantasLin(escrito);
  if (n < 1) {
    linha.estado = 3;
    return;
  }
  linha.linhas = QString::number(n);
  linha.data = text::formatDateTime(u"dd/mm/yyyy", QDate::currentDate());
  linha.tamanho = textoTamanho(escrito);
  linha.caminho = caminho;
  linha.estado = CONDICAO.toInt();
}

}  // namespace murav::submission
